#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skyport {

struct AppOptions {
    bool headless = false;
    // Set: run this many fixed steps instead of real frames.
    std::optional<int> frames;
    double frameSeconds = 1.0 / 60.0;
    std::string screenshot;
    // With autoplay: the frame halfway through, as a PNG.
    std::string midwayScreenshot;
    // With an autoplay: leave the SDK's wallet overlay alone.
    bool noWallet = false;
    std::string dataDirectory;
    std::string settingsFile;
    std::vector<std::string> settingOverrides;
    bool debug = false;
    // The console shows every log entry, not only warnings, errors and milestones.
    bool verbose = false;
    // A JSON file of game-analytics remote values, over the shipped and saved ones.
    std::string remoteConfigFile;
    // "embedded": the devworld runs in this process; "external": the settings name real endpoints.
    std::string world = "embedded";
    // Set: play as a player would for this many minutes of game time (headless only), then report.
    std::optional<double> autoplayMinutes;
    std::uint32_t seed = 1;
};

// The command shown when no window can open.
inline constexpr const char* HeadlessCommand = "skyport --headless --frames 600 --screenshot out/skyport.png";

// Reads the command line. Returns the options, or the exit code when the program should stop
// (help printed: 0; bad arguments, with the reason printed: non-zero).
struct ParsedCommandLine {
    AppOptions options;
    std::optional<int> exitCode;
};
ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace skyport
