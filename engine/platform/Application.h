#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Facts about the app and the device it runs on, and opening URLs with the operating system.
class Application {
public:
    // Receives a URL whose scheme was registered with RegisterUrlHandler.
    using UrlHandler = std::function<void(const std::string& url)>;
    // Hands a URL to the operating system; true when it was handed over.
    using UrlLauncher = std::function<bool(const std::string& url)>;

    static std::string Platform();
    // From the settings app.version and app.package_identifier.
    static std::string Version();
    static std::string PackageIdentifier();
    // "Skyport/<version>", what the app's web requests name themselves with.
    static std::string UserAgent();

    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);

    // Opens a URL: a scheme registered in this process goes to its handler; otherwise http,
    // https, mailto and wc go to the launcher. Anything else is refused with a log line naming
    // only the scheme, since URLs may carry keys. True when the URL was handed on.
    // The default launcher gives web and mail links to xdg-open; a wc link, which carries its
    // session key, goes to the desktop portal over the session bus, or else to xdg-open as a
    // redirect page only the user can read, so that no command line shows the key.
    static bool OpenURL(const std::string& url);
    // Scheme names are compared without regard to case. A later registration replaces an earlier.
    static void RegisterUrlHandler(std::string_view scheme, UrlHandler handler);
    static void UnregisterUrlHandler(std::string_view scheme);
    // Replaces the default launcher, for embedders and tests.
    static void SetUrlLauncher(UrlLauncher launcher);

    // $XDG_DATA_HOME/skyport, else ~/.local/share/skyport, unless set (the app's --data-dir).
    static std::filesystem::path DataDirectory();
    static void SetDataDirectory(std::filesystem::path folder);
    // Adds the log file logs/skyport.log in the data directory to the process log.
    static void InstallFileLog();

    // The machine type reported by the kernel (for example "x86_64").
    static std::string DeviceModel();
    // The distribution's name from /etc/os-release and the kernel's name and release.
    static std::string OperatingSystem();

    // Screen facts; the app sets them from its window, headless runs keep the phone-like defaults.
    static int ScreenWidth();
    static int ScreenHeight();
    static float ScreenDpi();
    static void SetScreen(int width, int height, float dpi);
};

}  // namespace engine
