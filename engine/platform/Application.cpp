/*
 * Answers questions about the app and its device from settings, environment variables, the
 * password database, the kernel and the os-release files. Values that can be set at run time live
 * in one process-wide state, while the rest is looked up on each call. The data directory has to
 * be set before the file log is installed, because the log path is worked out at that moment.
 */
#include "engine/platform/Application.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {
namespace {

struct ScreenFacts {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
};

// The mutex guards dataDirectory and screen; internetReachable is atomic and is used without it.
struct ApplicationState {
    std::mutex mutex;
    std::optional<std::filesystem::path> dataDirectory;
    ScreenFacts screen;
    std::atomic<bool> internetReachable{true};
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive together.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // Holds the strings that entry points to, so it must live until pw_dir has been copied into
    // the returned path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 can also mean that no entry exists, hence the separate check of found.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->pw_dir;
    }
    return std::filesystem::current_path();
}

std::filesystem::path DefaultDataDirectory() {
    // Relative XDG_DATA_HOME values are invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "skyport";
    }
    return HomeDirectory() / ".local" / "share" / "skyport";
}

std::string Unquote(std::string value) {
    // Strips one pair of matching quotes; the size test keeps a lone quote character from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string DistributionName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream stream(file);
        std::string line;
        std::string name;
        while (std::getline(stream, line)) {
            if (line.starts_with("PRETTY_NAME=")) return Unquote(line.substr(12));
            // Kept only as a fallback, since PRETTY_NAME may still follow; the second file is read
            // when the first yields neither.
            if (line.starts_with("NAME=")) name = Unquote(line.substr(5));
        }
        if (!name.empty()) return name;
    }
    return {};
}

}  // namespace

std::string Application::Platform() { return "Linux"; }

std::string Application::Version() { return Settings::GetString("app.version"); }

std::string Application::UserAgent() {
    const std::string version = Version();
    return version.empty() ? std::string("Skyport") : "Skyport/" + version;
}

std::string Application::PackageIdentifier() { return Settings::GetString("app.package_identifier"); }

bool Application::IsInternetReachable() { return State().internetReachable.load(); }

void Application::SetInternetReachable(bool reachable) { State().internetReachable = reachable; }

std::filesystem::path Application::DataDirectory() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Returns a copy made under the lock. The default is not stored, so it follows the environment
    // at each call.
    return state.dataDirectory ? *state.dataDirectory : DefaultDataDirectory();
}

void Application::SetDataDirectory(std::filesystem::path folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.dataDirectory = std::move(folder);
}

void Application::InstallFileLog() {
    const auto file = DataDirectory() / "logs" / "skyport.log";
    // A log file that cannot be opened is reported and the app carries on without it.
    try {
        Log::OpenFile(file);
    } catch (const std::exception& error) {
        Log::Error("The log file " + file.string() + " could not be opened: " + error.what());
    }
}

std::string Application::DeviceModel() {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    return names.machine;
}

std::string Application::OperatingSystem() {
    utsname names{};
    const std::string kernel = uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
    const std::string distribution = DistributionName();
    return distribution.empty() ? kernel : distribution + " / " + kernel;
}

int Application::ScreenWidth() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.screen.width;
}

int Application::ScreenHeight() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.screen.height;
}

float Application::ScreenDpi() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.screen.dpi;
}

void Application::SetScreen(int width, int height, float dpi) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // All three values change under one lock, but each getter locks separately, so two getter
    // calls can straddle an update.
    state.screen = {width, height, dpi};
}

}  // namespace engine
