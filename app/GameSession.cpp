/*
 * Sets up a run, ties the frame loop to the view and the renderer, and takes it all down again.
 * Start applies the options, opens a renderer, brings up the chosen world, and then loads the
 * airport scene between two rounds of load hooks. The constructor hangs input and timing hooks on
 * the loop, and the destructor undoes the setup in an order that keeps an embedded world running
 * until the SDK has ended. SaveScreenshot needs the session's renderer, so it belongs before
 * destruction.
 */
#include "app/GameSession.h"

#include "app/EmbeddedWorld.h"
#include "app/WalletLinkForwarder.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Settings.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/FrameTimeReadout.h"
#include "game/autoplay/Autoplay.h"
#include "game/scene/AirportScene.h"
#include "sdk/public/TarvixStartup.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include <cstdio>
#include <filesystem>

namespace skyport {

namespace {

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
        // Stops at the first malformed assignment. Those before it stay applied, and Start gives
        // exit code 2.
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
    // Comes after the data directory is chosen, because the log goes there.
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

// Null means the reason has been printed already, and Start turns it into exit code 1. The
// headless branch returns before the display is asked for, so it works on a machine without one.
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
                     error.c_str(), HeadlessCommand);
        return nullptr;
    }
    engine::WindowOptions windowOptions;
    windowOptions.fonts = FontsOfSettings();
    auto window = engine::SdlRenderer::Create(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "The window could not open: %s\nRun without a window instead:\n  %s\n", error.c_str(),
                     HeadlessCommand);
    }
    return window;
}

}  // namespace

// exitCode is set on each return: 2 for a malformed override, 1 when the renderer or the world
// fails, 0 with a session. On a failure the local pointers release what was already opened.
std::unique_ptr<GameSession> GameSession::Start(const AppOptions& options, int& exitCode) {
    if (!Configure(options)) {
        exitCode = 2;
        return nullptr;
    }
    auto renderer = OpenRenderer(options);
    if (!renderer) {
        exitCode = 1;
        return nullptr;
    }
    const engine::Vector2 size = renderer->Size();
    // The window shows the phone's screen at its own size: the dots per inch scale with it, so what
    // is sized in points (the banner) takes the same share of the screen.
    const float dpi = engine::Application::ScreenDpi() * size.y / static_cast<float>(engine::Application::ScreenHeight());
    // The dpi has to be worked out before this call replaces the screen height it divides by. With
    // 400 dots per inch at a height of 1920, a window 960 high gets 400 * 960 / 1920 = 200.
    engine::Application::SetScreen(static_cast<int>(size.x), static_cast<int>(size.y), dpi);
    engine::Log::Info("Skyport " + engine::Application::Version() + " starting " +
                      (options.headless ? "headless" : "in a window") + " at " + std::to_string(static_cast<int>(size.x)) +
                      "x" + std::to_string(static_cast<int>(size.y)));

    std::unique_ptr<EmbeddedWorld> world;
    if (options.world == "embedded") {
        try {
            // The world comes up before the SDK's load hooks run, so that its addresses are in the
            // settings by then.
            world = std::make_unique<EmbeddedWorld>(engine::Application::DataDirectory() / "devworld", options.headless);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("The devworld could not start: ") + error.what());
            exitCode = 1;
            return nullptr;
        }
    } else if (WalletLinkForwarder::RegisterFromSettings()) {
        engine::Log::Info("Connection links go to the devworld wallet named in the settings");
    }
    std::unique_ptr<GameSession> session(new GameSession(std::move(renderer), std::move(world)));

    // Has to come first, or the round of hooks that follows would miss the SDK's.
    Tarvix::RegisterLoadHooks();
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    game::AirportScene::Register();
    if (options.autoplayMinutes) {
        // Seeded before the scene loads, so that chance used while the scene is built repeats too.
        game::Autoplay::Seed(options.seed);
    }
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    if (options.debug) {
        session->_readout = engine::FrameTimeReadout::Create(session->_frames)->GetGameObject();
    }
    exitCode = 0;
    return session;
}

// The view is built on the member _renderer, since the parameter is empty after the move. The
// hooks hold this, so the session must stay at one address; Start hands it out behind a
// unique_ptr.
GameSession::GameSession(std::unique_ptr<engine::Renderer> renderer, std::unique_ptr<EmbeddedWorld> world)
    : _renderer(std::move(renderer)), _world(std::move(world)), _view(*_renderer) {
    _view.Attach(_loop);
    // SIGINT and SIGTERM end the run at the next frame; the quit path then runs as usual.
    _loop.SetInputHook([this] {
        _view.ProcessInput();
        if (engine::QuitSignal::Received() != 0) {
            _loop.RequestStop();
        }
    });
    _loop.SetTimingHook([this](const engine::FrameTiming& timing) {
        // _waited is optional. Unset, each frame's timing is kept; set, a frame for which it
        // returns true is left out of _frames.
        if (!_waited || !_waited()) {
            _frames.Add(timing);
        }
    });
}

GameSession::~GameSession() {
    if (_readout != nullptr) {
        engine::Object::DestroyImmediate(_readout);
    }
    // Sent while the renderer, the SDK and the world are still there for the objects that react to
    // it.
    engine::SceneManager::BroadcastApplicationQuit();
    // The window closes at once; nothing is drawn after the last frame. The SDK then ends, which
    // may wait a moment for its last analytics, while the world it talks to still runs.
    _renderer.reset();
    Tarvix::ShutDown();
    _world.reset();
    engine::Log::Info("Skyport stopped");
}

// A software renderer is saved as it is, with the frame it drew last. A window is not read back:
// the scene is drawn again offscreen at the same size, as it stands at the time of the call.
bool GameSession::SaveScreenshot(const std::string& path) {
    std::string error;
    std::error_code folderError;
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to make. folderError only keeps create_directories from
    // throwing; a folder that could not be made shows up as a failed SavePng.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, folderError);
    }
    if (auto* software = dynamic_cast<engine::SoftwareRenderer*>(_renderer.get())) {
        if (software->SavePng(path, error)) {
            engine::Log::Info("Screenshot written to " + path);
            return true;
        }
    } else {
        const engine::Vector2 size = _renderer->Size();
        engine::SoftwareRenderer offscreen(static_cast<int>(size.x), static_cast<int>(size.y), FontsOfSettings());
        engine::SceneView(offscreen).Render();
        if (offscreen.SavePng(path, error)) {
            engine::Log::Info("Screenshot written to " + path);
            return true;
        }
    }
    // Both kinds of renderer come here when SavePng fails, with its reason in error.
    engine::Log::Error("Screenshot not written: " + error);
    return false;
}

}  // namespace skyport
