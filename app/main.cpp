#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameStatistics.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/ui/SceneView.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/WalletAutoplay.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

using skyport::AppOptions;
using skyport::GameSession;

// Whatever way the process leaves (a return from main, exit, an exception nobody caught), the
// log's last lines and held repeat counts reach the file first.
void FlushTheLogOnEveryExit() {
    std::atexit([] { engine::Log::Flush(); });
    std::set_terminate([] {
        try {
            if (const std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
            engine::Log::Error("Skyport ends abnormally");
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Skyport ends on an uncaught exception: ") + error.what());
        } catch (...) {
            engine::Log::Error("Skyport ends on an uncaught exception");
        }
        engine::Log::Flush();
        std::abort();
    });
}

// A long autoplay says how it is doing this often, in minutes of game time.
constexpr int PROGRESS_MINUTES = 10;

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string AutoplayLine(const game::AutoplayReport& report, const engine::FrameStatistics& frames) {
    return report.ToString() + " | frame p99 " + engine::MillisecondsText(frames.SinceStart().frame.p99);
}

// The autoplay runs its own fixed frames; only the middle (when asked) and the end are drawn. The
// middle waits for the gallery or a "tokens earned" notice on screen, when the wallet plays.
// False when the midway screenshot could not be written.
bool RunAutoplay(GameSession& session, const AppOptions& options) {
    const double minutes = *options.autoplayMinutes;
    game::WalletAutoplay* walletPlayer =
        options.noWallet ? nullptr : engine::GameObject::Create("WalletAutoplay")->AddComponent<game::WalletAutoplay>();
    if (walletPlayer != nullptr) {
        session.LeaveOutFramesWhen([walletPlayer] { return walletPlayer->PacedThisFrame(); });
    }
    bool midwaySaved = true;
    bool midwayTaken = options.midwayScreenshot.empty();
    long long frame = 0;
    const long long middle = static_cast<long long>(minutes * 60.0 / game::Autoplay::FRAME_SECONDS) / 2;
    session.Loop().SetRenderHook([&] {
        if (++frame >= middle && !midwayTaken && (walletPlayer == nullptr || walletPlayer->ShowsWalletMoment())) {
            midwayTaken = true;
            session.View().Render();
            midwaySaved = session.SaveScreenshot(options.midwayScreenshot);
        }
    });
    const game::AutoplayReport report =
        game::Autoplay::Play(session.Loop(), minutes, [&](int minute, const game::AutoplayReport& sofar) {
            if (minute % PROGRESS_MINUTES == 0 && minute < minutes) {
                PrintLine("minute " + std::to_string(minute) + " | " + AutoplayLine(sofar, session.Frames()));
            }
            return true;
        });
    session.LeaveOutFramesWhen({});
    session.View().Render();
    if (!midwayTaken) {
        midwaySaved = session.SaveScreenshot(options.midwayScreenshot);
    }
    PrintLine(AutoplayLine(report, session.Frames()));
    if (walletPlayer != nullptr) {
        PrintLine(walletPlayer->Report().ToString());
    }
    return midwaySaved;
}

void RunFrames(GameSession& session, const AppOptions& options) {
    const int frames = *options.frames;
    int frame = 0;
    if (options.headless) {
        // Nobody sees the frames in between: only the last one is drawn, for the screenshot.
        session.Loop().SetRenderHook([&] {
            if (frame == frames - 1) {
                session.View().Render();
            }
        });
    }
    for (; frame < frames && !session.Loop().StopRequested(); ++frame) {
        session.Loop().RunFrames(1, options.frameSeconds);
    }
    if (!options.headless) {
        const engine::FrameSummary summary = session.Frames().SinceStart();
        PrintLine("frames " + std::to_string(summary.frames) + " | " + summary.ToString());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = skyport::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    const AppOptions& options = parsed.options;
    FlushTheLogOnEveryExit();
    engine::QuitSignal::Install();
    int exitCode = 0;
    std::unique_ptr<GameSession> session = GameSession::Start(options, exitCode);
    if (!session) {
        return exitCode;
    }
    bool midwaySaved = true;
    if (options.autoplayMinutes) {
        midwaySaved = RunAutoplay(*session, options);
    } else if (options.frames) {
        RunFrames(*session, options);
    } else {
        session->Loop().RunRealTime(120);
    }
    if (engine::QuitSignal::Received() != 0) {
        engine::Log::Milestone(std::string("Quitting on ") + engine::QuitSignal::ReceivedName());
    }
    const bool screenshotSaved = options.screenshot.empty() || session->SaveScreenshot(options.screenshot);
    session.reset();
    return screenshotSaved && midwaySaved ? 0 : 1;
}
