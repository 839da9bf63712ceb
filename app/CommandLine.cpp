/*
 * Turns the program's arguments into an AppOptions, or into an exit code when the program should
 * stop. CLI11 checks each option alone, with the two validators here for numbers, and writes
 * straight into the bound variables; the rules that tie options together follow after the parse.
 * Values whose absence matters go through locals first, so that frames and autoplayMinutes are set
 * only when the run calls for them.
 */
#include "app/CommandLine.h"

#include <cstdio>

#include <CLI/CLI.hpp>

namespace skyport {

namespace {

// CLI11's own number checks print the whole range of a double; these say what is wanted.
CLI::Validator AtLeastZero() {
    // Looks only at the first character: "-5" is refused here, while "abc" passes and is refused
    // by CLI11's conversion to int, which comes after the validators.
    return CLI::Validator(
        [](std::string& text) {
            return !text.empty() && text.front() != '-' ? std::string() : "must be 0 or more, not " + text;
        },
        "NUMBER >= 0");
}

CLI::Validator AboveZero() {
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            // The bound of 1e9 also turns away infinity, and a NaN fails the comparisons. "0.02"
            // passes, "0" and "1e9" do not.
            return CLI::detail::lexical_cast(text, value) && value > 0.0 && value < 1e9 ? std::string()
                                                                                       : "must be a number above 0, not " + text;
        },
        "SECONDS > 0");
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    AppOptions& options = parsed.options;
    // A plain int for CLI11 to fill. options.frames stays empty unless the count below shows the
    // option was given, so --frames 0 differs from no --frames.
    int frames = 0;
    CLI::App app{"Skyport: an idle airport game"};
    app.add_flag("--headless", options.headless, "Draw offscreen with the software renderer; no window");
    auto* framesOption = app.add_option("--frames", frames,
                                        "Run this many fixed-step frames (600 with --headless); in a window, then print "
                                        "the frames' update and draw times")
                             ->check(AtLeastZero());
    app.add_option("--dt", options.frameSeconds, "Seconds per fixed-step frame")->check(AboveZero());
    app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    app.add_option("--data-dir", options.dataDirectory, "Data directory (preferences, log)");
    app.add_option("--settings", options.settingsFile, "User settings file")->check(CLI::ExistingFile);
    app.add_option("--set", options.settingOverrides, "Override a setting: key=value (repeatable)");
    app.add_flag("--debug", options.debug, "Debug mode: the debug panel, and the last second's frame times on screen");
    app.add_flag("--verbose", options.verbose,
                 "Show every log entry on the console, not only warnings, errors and milestones");
    app.add_option("--remote-config", options.remoteConfigFile, "JSON file of remote values (MONEY_MULT, planesSpeed, ...)")
        ->check(CLI::ExistingFile);
    // GameSession compares this with "embedded" and takes any other word as external, so a
    // misspelt value has to stop here.
    app.add_option("--world", options.world, "Where the platform lives: embedded (the devworld, in-process) or external")
        ->check(CLI::IsMember({"embedded", "external"}));
    bool autoplay = false;
    double minutes = 10.0;
    app.add_flag("--autoplay", autoplay,
                 "Play as a player would (needs --headless), with a progress line every 10 game minutes, and print a "
                 "summary");
    app.add_option("--minutes", minutes, "Minutes of game time to autoplay")->check(AboveZero());
    auto* midwayOption = app.add_option("--midway-screenshot", options.midwayScreenshot,
                                        "With --autoplay: also write the frame halfway through to this PNG file");
    app.add_option("--seed", options.seed, "Seed of the game's chance, for repeatable autoplay runs");
    auto* noWalletOption = app.add_flag("--no-wallet", options.noWallet,
                                        "With --autoplay: do not connect a wallet or pick an NFT in the SDK's overlay");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 prints the help or the error itself. The options may be half filled by now, so a
        // caller has to look at exitCode first.
        parsed.exitCode = app.exit(error);
        return parsed;
    }
    if ((midwayOption->count() > 0 || noWalletOption->count() > 0) && !autoplay) {
        std::fprintf(stderr, "--midway-screenshot and --no-wallet belong to an --autoplay run\n");
        parsed.exitCode = 2;
        return parsed;
    }
    if (autoplay) {
        if (!options.headless || framesOption->count() > 0) {
            std::fprintf(stderr, "--autoplay runs headless and sets its own frames: use --headless and --minutes\n");
            parsed.exitCode = 2;
            return parsed;
        }
        // Returning here keeps the headless default of 600 frames below from applying: an autoplay
        // run carries minutes and no frame count.
        options.autoplayMinutes = minutes;
        return parsed;
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    } else if (options.headless) {
        options.frames = 600;
    }
    return parsed;
}

}  // namespace skyport
