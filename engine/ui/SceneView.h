#pragma once

#include "engine/render/InputEvent.h"
#include "engine/ui/PointerDispatcher.h"

#include <vector>

namespace engine {

class Camera;
class FrameLoop;
class Renderer;

// Shows both scenes through a renderer and feeds them its events. Attached to a frame loop, it
// takes the loop's input hook, where it fills Input, hands pointer events to the handlers and
// window events to the application broadcasts (focus gained and lost to OnApplicationFocus,
// minimised and restored to OnApplicationPause), and the render hook, where it draws:
//   the main camera's background; every active world drawable by sorting order, then from the
//   farthest z to the nearest, then in hierarchy order; then each canvas by sorting order.
// A quit from the window stops the loop's real-time run; whoever runs the loop broadcasts
// OnApplicationQuit once it returns.
class SceneView {
public:
    explicit SceneView(Renderer& renderer) : _renderer(renderer) {}
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // The view must outlive the loop's use of its hooks.
    void Attach(FrameLoop& loop);
    void ProcessInput();
    void Render();

    bool QuitRequested() const { return _quitRequested; }

private:
    void HandleWindowEvent(const InputEvent& event);
    void DrawWorld(const Camera& camera);

    Renderer& _renderer;
    FrameLoop* _loop = nullptr;
    PointerDispatcher _pointer;
    std::vector<InputEvent> _events;
    bool _quitRequested = false;
};

}  // namespace engine
