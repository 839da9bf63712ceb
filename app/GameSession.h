#pragma once

#include "app/CommandLine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameStatistics.h"
#include "engine/ui/SceneView.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Renderer;
}

namespace skyport {

class EmbeddedWorld;

// The game as `skyport` runs it, up to its first frame: the settings and log chosen by the
// options, the window or the offscreen renderer, the devworld (when embedded), the SDK's load
// hooks and the airport scene, seeded for an autoplay, drawn through a view attached to the frame
// loop, whose frame costs go to Frames() (and, with --debug, to a readout on screen). Ending the
// session broadcasts the quit, closes the window, ends the SDK and then the world it talks to.
class GameSession {
public:
    // The frame statistics' window: the readout shows the last second.
    static constexpr double FRAME_WINDOW_SECONDS = 1.0;

    // The running session, or null when it cannot start; the reason has been printed or logged,
    // and exitCode tells how the program should end.
    static std::unique_ptr<GameSession> Start(const AppOptions& options, int& exitCode);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::FrameLoop& Loop() { return _loop; }
    engine::SceneView& View() { return _view; }
    const engine::FrameStatistics& Frames() const { return _frames; }
    // Frames for which this holds waited on purpose (an autoplay keeping to real time) and are left
    // out of Frames(); empty counts every frame.
    void LeaveOutFramesWhen(std::function<bool()> waited) { _waited = std::move(waited); }

    // The last frame as a PNG; a window's frame is drawn again offscreen. False, logged, when it
    // cannot be written.
    bool SaveScreenshot(const std::string& path);

private:
    GameSession(std::unique_ptr<engine::Renderer> renderer, std::unique_ptr<EmbeddedWorld> world);

    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<EmbeddedWorld> _world;
    engine::FrameLoop _loop;
    engine::SceneView _view;
    engine::FrameStatistics _frames{FRAME_WINDOW_SECONDS};
    std::function<bool()> _waited;
    // The --debug readout, which reads _frames.
    engine::GameObject* _readout = nullptr;
};

}  // namespace skyport
