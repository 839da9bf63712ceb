// Eight hours of seeded autoplay as `skyport --headless --autoplay --minutes 480 --seed 3
// --no-wallet` plays them (the same session: engine, game, SDK and the embedded devworld), with the
// whole process on one core. The wallet player stays out: after a level it paces the frames to real
// time until the level's reward shows, which is waiting, not what a frame costs. At game minutes
// 10, 60, 240 and 480 it takes the median and p99 of the frames of the minute just played and the
// resident memory, and prints each against minute 10. A run that has used up its wall-clock budget
// stops at the next game minute, takes the same figures there and says which marks it missed.
//
//   long_session_bench [--minutes 480] [--seed 3] [--budget-seconds 600] [--json results.json]

#include "app/GameSession.h"
#include "engine/core/FrameStatistics.h"
#include "engine/platform/Log.h"
#include "game/autoplay/Autoplay.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int MARKS[] = {10, 60, 240, 480};
constexpr double MINUTE_SECONDS = 60.0;
constexpr double MEGABYTE = 1024.0 * 1024.0;

struct Mark {
    int minute = 0;
    engine::FrameSummary frames;
    double residentMegabytes = 0.0;
    int figuresAlive = 0;
    double wallSeconds = 0.0;
};

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / MEGABYTE;
}

// Pins the process to the last CPU it may use, before any thread starts: every thread made later
// inherits the one CPU. Returns the CPU, or nothing when the pin was refused.
std::optional<int> PinToOneCpu() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0) {
                return std::nullopt;
            }
            return cpu;
        }
    }
    return std::nullopt;
}

double Ratio(double value, double base) { return base > 0.0 ? value / base : 0.0; }

nlohmann::json ToJson(const Mark& mark) {
    return {{"minute", mark.minute},
            {"frames", mark.frames.frames},
            {"frame_p50_ms", mark.frames.frame.p50 * 1000.0},
            {"frame_p99_ms", mark.frames.frame.p99 * 1000.0},
            {"rss_mb", mark.residentMegabytes},
            {"figures_alive", mark.figuresAlive},
            {"wall_seconds", mark.wallSeconds}};
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 480.0;
    std::uint32_t seed = 3;
    double budgetSeconds = 600.0;
    std::string jsonPath;
    CLI::App app{"Long-session benchmark: frame cost and memory over hours of autoplay"};
    app.add_option("--minutes", minutes, "Minutes of game time to play")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the autoplay");
    app.add_option("--budget-seconds", budgetSeconds, "Wall-clock seconds after which the run stops")
        ->check(CLI::PositiveNumber);
    app.add_option("--json", jsonPath, "Write the results to this JSON file");
    CLI11_PARSE(app, argc, argv);

    const std::optional<int> cpu = PinToOneCpu();
    // The whole run, as a player's command takes it: from the start of the session to its end.
    const auto started = std::chrono::steady_clock::now();
    const auto wallSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    char pattern[] = "/tmp/skyport-long-session-XXXXXX";
    const std::filesystem::path data = ::mkdtemp(pattern);
    engine::Log::SetConsoleEnabled(false);

    skyport::AppOptions options;
    options.headless = true;
    options.autoplayMinutes = minutes;
    options.seed = seed;
    options.dataDirectory = data.string();
    int exitCode = 0;
    auto session = skyport::GameSession::Start(options, exitCode);
    if (!session) {
        std::fprintf(stderr, "the game did not start\n");
        std::filesystem::remove_all(data);
        return exitCode;
    }
    // As the autoplay of `skyport` runs: no frame is drawn until the end.
    session->Loop().SetRenderHook({});
    engine::FrameStatistics lastMinute(MINUTE_SECONDS);
    session->Loop().SetTimingHook([&](const engine::FrameTiming& timing) { lastMinute.Add(timing); });

    std::vector<Mark> marks;
    bool outOfBudget = false;
    int minutesPlayed = 0;
    const auto takeMark = [&](int minute, const game::AutoplayReport& report) {
        marks.push_back({minute, lastMinute.Window(), ResidentMegabytes(), report.figuresAlive, wallSeconds()});
        const Mark& mark = marks.back();
        std::printf("minute %3d: frame p50 %s p99 %s | RSS %.1f MB | figures %d | %.0f s of wall time\n", minute,
                    engine::MillisecondsText(mark.frames.frame.p50).c_str(),
                    engine::MillisecondsText(mark.frames.frame.p99).c_str(), mark.residentMegabytes, mark.figuresAlive,
                    mark.wallSeconds);
        std::fflush(stdout);
    };
    game::Autoplay::Play(session->Loop(), minutes, [&](int minute, const game::AutoplayReport& report) {
        minutesPlayed = minute;
        outOfBudget = wallSeconds() > budgetSeconds;
        // A run its budget stops also marks the minute it stopped at, to show how far the cost had come.
        if (std::find(std::begin(MARKS), std::end(MARKS), minute) != std::end(MARKS) || outOfBudget) {
            takeMark(minute, report);
        }
        return !outOfBudget;
    });
    session->View().Render();
    session.reset();
    const double totalSeconds = wallSeconds();
    std::filesystem::remove_all(data);

    const bool finished = !outOfBudget;
    const std::string where = cpu ? "CPU " + std::to_string(*cpu) : "every CPU (the pin was refused)";
    if (finished) {
        std::printf("%.0f game minutes played in %.1f s of wall time on %s (goal: 480 minutes in under 300 s on one core)\n",
                    minutes, totalSeconds, where.c_str());
    } else {
        std::printf("NOT finished: the wall-clock budget of %.0f s ran out at game minute %d of %.0f, after %.1f s on %s\n",
                    budgetSeconds, minutesPlayed, minutes, totalSeconds, where.c_str());
    }
    if (!marks.empty()) {
        const Mark& base = marks.front();
        for (const Mark& mark : marks) {
            std::printf("minute %3d / minute %d: frame p50 %.2f, p99 %.2f (goal: at most 1.2); RSS %+.1f MB\n", mark.minute,
                        base.minute, Ratio(mark.frames.frame.p50, base.frames.frame.p50),
                        Ratio(mark.frames.frame.p99, base.frames.frame.p99), mark.residentMegabytes - base.residentMegabytes);
        }
    }
    for (const int wanted : MARKS) {
        if (wanted <= minutes && (marks.empty() || marks.back().minute < wanted)) {
            std::printf("minute %3d: not reached\n", wanted);
        }
    }

    if (!jsonPath.empty()) {
        nlohmann::json results{{"minutes", minutes},
                               {"seed", seed},
                               {"one_cpu", cpu.has_value()},
                               {"budget_seconds", budgetSeconds},
                               {"finished", finished},
                               {"minutes_played", minutesPlayed},
                               {"wall_seconds", totalSeconds},
                               {"marks", nlohmann::json::array()}};
        for (const Mark& mark : marks) {
            results["marks"].push_back(ToJson(mark));
        }
        std::ofstream(jsonPath) << results.dump(2) << "\n";
    }
    return 0;
}
