/*
 * Matches identifiers against a list copied from the settings at construction.
 */
#include "services/device/InstalledAppQuery.h"

#include <algorithm>

#include "engine/platform/Settings.h"

namespace services {

InstalledAppQuery::InstalledAppQuery() : _installedApps(engine::Settings::GetStringList("device.installed_apps")) {}

bool InstalledAppQuery::CheckInstalledApp(std::string_view identifier) const {
    // Without the first test, a blank entry in the list would match an empty identifier.
    return !identifier.empty() &&
           std::find(_installedApps.begin(), _installedApps.end(), identifier) != _installedApps.end();
}

}  // namespace services
