#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Typed lookups of dotted keys ("web.timeout_seconds"). Each lookup takes the first layer that
// holds the key with a usable value, in this order:
//
//   1. overrides set through Set (the app passes `--set key=value` here);
//   2. environment variables: "SKYPORT_" + the key upper-cased, each dot written "__" or "_"
//      (web.ca_file -> SKYPORT_WEB__CA_FILE, or SKYPORT_WEB_CA_FILE; the "__" form wins);
//   3. the user settings file: settings.json in the data directory, or the file given to
//      SetUserFile (the app's settings flag);
//   4. the shipped defaults, resources/settings.json.
//
// Values from overrides and the environment are text: numbers in decimal, booleans as
// true/false, 1/0, yes/no or on/off, string lists separated by commas. A value that does not
// convert to the asked type is skipped with a warning naming the key, and the next layer decides.
// Values are never logged, because secrets are settings too.
class Settings {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static double GetDouble(std::string_view key, double fallback = 0.0);
    static bool GetBool(std::string_view key, bool fallback = false);
    static std::vector<std::string> GetStringList(std::string_view key, std::vector<std::string> fallback = {});
    static bool Has(std::string_view key);

    // Overrides one key for the rest of the process.
    static void Set(std::string_view key, std::string_view value);
    // Applies a "key=value" assignment; false (with a logged error) when it has no key or no '='.
    static bool ApplyAssignment(std::string_view assignment);

    // The folder holding the shipped resources: the one given here, else SKYPORT_RESOURCES, else
    // share/skyport/resources beside the installed program, else the source tree's resources/.
    static std::filesystem::path ResourcesDirectory();
    static void SetResourcesDirectory(std::filesystem::path folder);

    // Reads the user settings from this file instead of the data directory's settings.json;
    // a file given here that is missing is reported as an error.
    static void SetUserFile(std::filesystem::path file);
};

}  // namespace engine
