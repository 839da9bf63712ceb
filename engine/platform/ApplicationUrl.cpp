#include "engine/platform/Application.h"

#include "engine/platform/Log.h"
#include "engine/platform/UrlScheme.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr const char* kUrlOpener = "xdg-open";
constexpr int kPortalTimeoutMs = 1000;
// Long enough for the browser to read a redirect page; the rest go when the process ends.
constexpr auto kRedirectPageLifetime = std::chrono::minutes(2);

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

// Web and mail links carry nothing private and go to the opener as they are; any other link (a
// wallet link carries its session key) goes through a private channel or a private file.
bool IsPublicLink(std::string_view scheme) { return scheme == "http" || scheme == "https" || scheme == "mailto"; }

// The session bus the desktop's portal listens on; none outside a desktop session, and then no
// bus is started on our behalf.
std::optional<std::string> SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return std::string(address);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const auto bus = std::filesystem::path(runtime) / "bus";
        std::error_code error;
        if (std::filesystem::is_socket(bus, error)) return "unix:path=" + bus.string();
    }
    return std::nullopt;
}

// Hands the URL to the desktop portal's OpenURI (org.freedesktop.portal.OpenURI), as sandboxed
// desktop apps do: the URL travels in a message on the user's session bus, on no command line.
// False, quietly, when there is no bus or no portal.
bool LaunchThroughPortal(const std::string& url) {
    const auto address = SessionBusAddress();
    if (!address) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address->c_str(), &error);
    if (bus == nullptr || !dbus_bus_register(bus, &error)) {
        dbus_error_free(&error);
        if (bus != nullptr) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
        return false;
    }
    bool handedOver = false;
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                     "org.freedesktop.portal.OpenURI", "OpenURI");
    if (call != nullptr) {
        const char* parentWindow = "";
        const char* uri = url.c_str();
        DBusMessageIter arguments;
        DBusMessageIter options;
        dbus_message_iter_init_append(call, &arguments);
        const bool built = dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parentWindow) &&
                           dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &uri) &&
                           dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options) &&
                           dbus_message_iter_close_container(&arguments, &options);
        if (built) {
            DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kPortalTimeoutMs, &error);
            handedOver = reply != nullptr;
            if (reply != nullptr) dbus_message_unref(reply);
        }
        dbus_message_unref(call);
    }
    if (dbus_error_is_set(&error)) {
        // The error's name only: its message may quote the link.
        Log::Warning(std::string("OpenURL: the desktop portal did not take the link (") + error.name + ").");
        dbus_error_free(&error);
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return handedOver;
}

std::string HtmlAttribute(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A folder only the user can enter: $XDG_RUNTIME_DIR/skyport (memory-backed, emptied at logout),
// else one made under the temporary folder.
std::optional<std::filesystem::path> PrivateFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const auto folder = std::filesystem::path(runtime) / "skyport";
        if ((mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && chmod(folder.c_str(), 0700) == 0) return folder;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "skyport-links-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return std::filesystem::path(pattern);
}

// A page, readable by the user alone, that sends the browser on to the URL: what xdg-open is given
// instead of the URL, which would otherwise stand on its command line for every local user to read.
std::optional<std::filesystem::path> WriteRedirectPage(const std::string& url) {
    const auto folder = PrivateFolder();
    if (!folder) return std::nullopt;
    std::string path = (*folder / "link-XXXXXX.html").string();
    const int file = mkstemps(path.data(), 5);
    if (file < 0) return std::nullopt;
    const std::string target = HtmlAttribute(url);
    const std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0;url=" +
                             target + "\"><title>Opening your wallet</title></head><body><a href=\"" + target +
                             "\">Open your wallet</a></body></html>\n";
    bool written = fchmod(file, 0600) == 0;
    std::size_t done = 0;
    while (written && done < page.size()) {
        const ssize_t count = write(file, page.data() + done, page.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<std::size_t>(count);
    }
    close(file);
    if (!written) {
        unlink(path.c_str());
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

// Starts xdg-open with the URL as its only argument, without a shell. The opener runs as a
// grandchild so it never lingers as a zombie of ours; a close-on-exec pipe tells whether exec
// succeeded. Only async-signal-safe calls happen between fork and exec.
bool RunXdgOpen(const std::string& argument) {
    const auto program = FindOnPath(kUrlOpener);
    if (!program) {
        Log::Error(std::string("OpenURL: ") + kUrlOpener + " was not found on PATH.");
        return false;
    }
    const std::string programText = program->string();
    char* const arguments[] = {const_cast<char*>(kUrlOpener), const_cast<char*>(argument.c_str()), nullptr};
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

// The redirect pages handed to xdg-open: each goes once the browser has had time to read it, and
// those left go when the process ends.
class RedirectPages {
public:
    ~RedirectPages() {
        for (const auto& page : _pages) unlink(page.path.c_str());
    }

    void Keep(std::filesystem::path page) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(_mutex);
        std::erase_if(_pages, [now](const Page& kept) {
            if (now - kept.written < kRedirectPageLifetime) return false;
            unlink(kept.path.c_str());
            return true;
        });
        _pages.push_back({std::move(page), now});
    }

    static RedirectPages& Process() {
        static RedirectPages pages;
        return pages;
    }

private:
    struct Page {
        std::filesystem::path path;
        std::chrono::steady_clock::time_point written;
    };
    std::mutex _mutex;
    std::vector<Page> _pages;
};

// The system's way of opening a link: web and mail links go to xdg-open as they are; other links
// go to the desktop portal, or else to xdg-open as a private redirect page, so that no command line
// shows them.
bool LaunchWithSystem(const std::string& url) {
    if (IsPublicLink(UrlScheme(url))) return RunXdgOpen(url);
    if (LaunchThroughPortal(url)) return true;
    auto page = WriteRedirectPage(url);
    if (!page) {
        Log::Error(std::string("OpenURL: could not write a private page for the link: ") + std::strerror(errno));
        return false;
    }
    const std::string argument = page->string();
    RedirectPages::Process().Keep(std::move(*page));
    return RunXdgOpen(argument);
}

struct UrlState {
    std::mutex mutex;
    std::map<std::string, Application::UrlHandler> handlers;
    Application::UrlLauncher launcher = LaunchWithSystem;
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
