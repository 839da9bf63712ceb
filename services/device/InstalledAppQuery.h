#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace services {

// Whether an app is installed on the device, standing in for the phone's package query: the
// setting device.installed_apps lists the installed apps by package name (or, for the iOS
// build, by app identifier). The list is read when the query is made.
class InstalledAppQuery {
public:
    InstalledAppQuery();

    // True when the app with exactly this identifier is installed.
    bool CheckInstalledApp(std::string_view identifier) const;

private:
    std::vector<std::string> _installedApps;
};

}  // namespace services
