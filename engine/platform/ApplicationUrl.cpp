#include "engine/platform/Application.h"

#include "engine/platform/Log.h"
#include "engine/platform/UrlScheme.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace engine {
namespace {

constexpr const char* kUrlOpener = "xdg-open";

std::optional<std::filesystem::path> FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            auto candidate = std::filesystem::path(folder) / program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

// Starts xdg-open with the URL as its only argument, without a shell. The opener runs as a
// grandchild so it never lingers as a zombie of ours; a close-on-exec pipe tells whether exec
// succeeded. Only async-signal-safe calls happen between fork and exec.
bool LaunchWithXdgOpen(const std::string& url) {
    const auto program = FindOnPath(kUrlOpener);
    if (!program) {
        Log::Error(std::string("OpenURL: ") + kUrlOpener + " was not found on PATH.");
        return false;
    }
    const std::string programText = program->string();
    char* const arguments[] = {const_cast<char*>(kUrlOpener), const_cast<char*>(url.c_str()), nullptr};
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        Log::Error(std::string("OpenURL: could not create a pipe: ") + std::strerror(errno));
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(status[0]);
        if (fork() == 0) {
            execv(programText.c_str(), arguments);
            const int error = errno;
            [[maybe_unused]] const auto written = write(status[1], &error, sizeof error);
            _exit(127);
        }
        _exit(0);
    }
    close(status[1]);
    if (child < 0) {
        close(status[0]);
        Log::Error(std::string("OpenURL: could not start ") + kUrlOpener + ": " + std::strerror(errno));
        return false;
    }
    waitpid(child, nullptr, 0);
    int execError = 0;
    ssize_t readCount;
    do {
        readCount = read(status[0], &execError, sizeof execError);
    } while (readCount < 0 && errno == EINTR);
    close(status[0]);
    if (readCount > 0) {
        Log::Error(std::string("OpenURL: could not run ") + kUrlOpener + ": " + std::strerror(execError));
        return false;
    }
    return true;
}

struct UrlState {
    std::mutex mutex;
    std::map<std::string, Application::UrlHandler> handlers;
    Application::UrlLauncher launcher = LaunchWithXdgOpen;
};

UrlState& State() {
    static UrlState state;
    return state;
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Schemes the desktop may open when no handler in this process takes them: web and mail links, and
// WalletConnect links, which the system hands to an installed wallet app as a phone does.
bool OpensWithOperatingSystem(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "wc";
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    UrlHandler handler;
    UrlLauncher launcher;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (const auto found = state.handlers.find(scheme); !scheme.empty() && found != state.handlers.end()) {
            handler = found->second;
        } else if (OpensWithOperatingSystem(scheme)) {
            launcher = state.launcher;
        }
    }
    if (handler) {
        handler(url);
        return true;
    }
    if (launcher) return launcher(url);
    Log::Warning(scheme.empty() ? std::string("OpenURL refused a URL without a valid scheme.")
                                : "OpenURL refused a URL with the scheme '" + scheme + "': no handler is registered for it.");
    return false;
}

void Application::RegisterUrlHandler(std::string_view scheme, UrlHandler handler) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.handlers.insert_or_assign(Lowercase(scheme), std::move(handler));
}

void Application::UnregisterUrlHandler(std::string_view scheme) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.handlers.erase(Lowercase(scheme));
}

void Application::SetUrlLauncher(UrlLauncher launcher) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.launcher = std::move(launcher);
}

}  // namespace engine
