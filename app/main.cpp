#include "app/CommandLine.h"
#include "app/EmbeddedWorld.h"
#include "app/WalletLinkForwarder.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Settings.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/SceneView.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/WalletAutoplay.h"
#include "game/scene/AirportScene.h"
#include "sdk/public/TarvixStartup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using skyport::AppOptions;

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

// Applies the data directory, settings and log choices; false when a setting override is malformed.
bool Configure(const AppOptions& options) {
    engine::Log::SetConsoleVerbose(options.verbose);
    if (!options.dataDirectory.empty()) {
        engine::Application::SetDataDirectory(options.dataDirectory);
    }
    if (!options.settingsFile.empty()) {
        engine::Settings::SetUserFile(options.settingsFile);
    }
    for (const std::string& assignment : options.settingOverrides) {
        if (!engine::Settings::ApplyAssignment(assignment)) {
            return false;
        }
    }
    if (options.debug) {
        engine::Settings::Set("app.debug", "true");
    }
    if (!options.remoteConfigFile.empty()) {
        engine::Settings::Set(services::GameAnalyticsRemoteConfig::FILE_SETTING, options.remoteConfigFile);
    }
    engine::Application::InstallFileLog();
    return true;
}

// The fonts the settings name; a setting left empty keeps the built-in default.
engine::FontFiles FontsOfSettings() {
    engine::FontFiles fonts;
    if (std::string regular = engine::Settings::GetString("render.font_regular_path"); !regular.empty()) {
        fonts.regular = regular;
    }
    if (std::string bold = engine::Settings::GetString("render.font_bold_path"); !bold.empty()) {
        fonts.bold = bold;
    }
    return fonts;
}

std::unique_ptr<engine::Renderer> OpenRenderer(const AppOptions& options) {
    if (options.headless) {
        return std::make_unique<engine::SoftwareRenderer>(engine::SoftwareRenderer::kDefaultWidth,
                                                          engine::SoftwareRenderer::kDefaultHeight, FontsOfSettings());
    }
    std::string error;
    if (!engine::SdlRenderer::DisplayAvailable(error)) {
        std::fprintf(stderr,
                     "No display is available, so no window can open (%s).\n"
                     "Run without a window instead:\n  %s\n",
                     error.c_str(), skyport::HeadlessCommand);
        return nullptr;
    }
    engine::WindowOptions windowOptions;
    windowOptions.fonts = FontsOfSettings();
    auto window = engine::SdlRenderer::Create(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "The window could not open: %s\nRun without a window instead:\n  %s\n", error.c_str(),
                     skyport::HeadlessCommand);
    }
    return window;
}

// The last frame as a PNG. A window's frame is drawn again offscreen, through the same drawing
// calls, since a window cannot be read back.
bool SaveScreenshot(engine::Renderer& renderer, const std::string& path) {
    std::string error;
    std::error_code folderError;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, folderError);
    }
    if (auto* software = dynamic_cast<engine::SoftwareRenderer*>(&renderer)) {
        if (software->SavePng(path, error)) {
            engine::Log::Info("Screenshot written to " + path);
            return true;
        }
    } else {
        const engine::Vector2 size = renderer.Size();
        engine::SoftwareRenderer offscreen(static_cast<int>(size.x), static_cast<int>(size.y), FontsOfSettings());
        engine::SceneView(offscreen).Render();
        if (offscreen.SavePng(path, error)) {
            engine::Log::Info("Screenshot written to " + path);
            return true;
        }
    }
    engine::Log::Error("Screenshot not written: " + error);
    return false;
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
    if (!Configure(options)) {
        return 2;
    }
    auto renderer = OpenRenderer(options);
    if (!renderer) {
        return 1;
    }
    const engine::Vector2 size = renderer->Size();
    // The window shows the phone's screen at its own size: the dots per inch scale with it, so what
    // is sized in points (the banner) takes the same share of the screen.
    const float dpi = engine::Application::ScreenDpi() * size.y / static_cast<float>(engine::Application::ScreenHeight());
    engine::Application::SetScreen(static_cast<int>(size.x), static_cast<int>(size.y), dpi);
    engine::Log::Info("Skyport " + engine::Application::Version() + " starting " +
                      (options.headless ? "headless" : "in a window") + " at " + std::to_string(static_cast<int>(size.x)) +
                      "x" + std::to_string(static_cast<int>(size.y)));

    std::unique_ptr<skyport::EmbeddedWorld> world;
    if (options.world == "embedded") {
        try {
            world = std::make_unique<skyport::EmbeddedWorld>(engine::Application::DataDirectory() / "devworld",
                                                     options.headless);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("The devworld could not start: ") + error.what());
            return 1;
        }
    } else if (skyport::WalletLinkForwarder::RegisterFromSettings()) {
        engine::Log::Info("Connection links go to the devworld wallet named in the settings");
    }

    Tarvix::RegisterLoadHooks();
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    game::AirportScene::Register();
    if (options.autoplayMinutes) {
        game::Autoplay::Seed(options.seed);
    }
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    engine::FrameLoop loop;
    engine::SceneView view(*renderer);
    view.Attach(loop);
    // SIGINT and SIGTERM end the run at the next frame; the quit path below then runs as usual.
    loop.SetInputHook([&] {
        view.ProcessInput();
        if (engine::QuitSignal::Received() != 0) {
            loop.RequestStop();
        }
    });
    bool midwaySaved = true;
    if (options.autoplayMinutes) {
        game::WalletAutoplay* walletPlayer =
            options.noWallet ? nullptr : engine::GameObject::Create("WalletAutoplay")->AddComponent<game::WalletAutoplay>();
        // The autoplay runs its own fixed frames; only the middle (when asked) and the end are drawn.
        // The middle waits for the gallery or a "tokens earned" notice on screen, when the wallet plays.
        long long frame = 0;
        bool midwayTaken = options.midwayScreenshot.empty();
        const long long middle = static_cast<long long>(*options.autoplayMinutes * 60.0 / game::Autoplay::FRAME_SECONDS) / 2;
        loop.SetRenderHook([&] {
            if (++frame >= middle && !midwayTaken && (walletPlayer == nullptr || walletPlayer->ShowsWalletMoment())) {
                midwayTaken = true;
                view.Render();
                midwaySaved = SaveScreenshot(*renderer, options.midwayScreenshot);
            }
        });
        const game::AutoplayReport report = game::Autoplay::Play(loop, *options.autoplayMinutes);
        view.Render();
        if (!midwayTaken) {
            midwaySaved = SaveScreenshot(*renderer, options.midwayScreenshot);
        }
        std::printf("%s\n", report.ToString().c_str());
        if (walletPlayer != nullptr) {
            std::printf("%s\n", walletPlayer->Report().ToString().c_str());
        }
    } else if (options.frames) {
        const int frames = *options.frames;
        int frame = 0;
        if (options.headless) {
            // Nobody sees the frames in between: only the last one is drawn, for the screenshot.
            loop.SetRenderHook([&] {
                if (frame == frames - 1) {
                    view.Render();
                }
            });
        }
        for (; frame < frames && !loop.StopRequested(); ++frame) {
            loop.RunFrames(1, options.frameSeconds);
        }
    } else {
        loop.RunRealTime(120);
    }

    if (engine::QuitSignal::Received() != 0) {
        engine::Log::Milestone(std::string("Quitting on ") + engine::QuitSignal::ReceivedName());
    }
    const bool screenshotSaved = options.screenshot.empty() || SaveScreenshot(*renderer, options.screenshot);
    engine::SceneManager::BroadcastApplicationQuit();
    // The window closes at once; nothing is drawn after the last frame. The SDK then ends, which
    // may wait a moment for its last analytics, while the world it talks to still runs.
    renderer.reset();
    Tarvix::ShutDown();
    world.reset();
    engine::Log::Info("Skyport stopped");
    return screenshotSaved && midwaySaved ? 0 : 1;
}
