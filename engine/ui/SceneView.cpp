/*
 * Connects a renderer to the frame loop through two hooks. The input hook polls the renderer's
 * events and passes each one to Input, then to the window handling, then to the pointer
 * dispatcher. The render hook clears the screen, draws the world through the main camera, draws
 * the root canvases over it and presents the frame.
 */
#include "engine/ui/SceneView.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDrawable.h"
#include "engine/ui/Input.h"

#include <algorithm>

namespace engine {

// Both hooks capture this object's address.
void SceneView::Attach(FrameLoop& loop) {
    _loop = &loop;
    loop.SetInputHook([this] { ProcessInput(); });
    loop.SetRenderHook([this] { Render(); });
}

void SceneView::ProcessInput() {
    // The buffer is a member so that its storage is reused from frame to frame.
    _events.clear();
    _renderer.PollEvents(_events);
    Input::BeginFrame();
    const Vector2 screenSize = _renderer.Size();
    for (const InputEvent& event : _events) {
        // Input takes the event first, so code run by the two calls below finds it already
        // applied.
        Input::Apply(event);
        HandleWindowEvent(event);
        _pointer.Handle(event, screenSize);
    }
}

void SceneView::HandleWindowEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::Quit:
            _quitRequested = true;
            // The loop is null until Attach is called; the quit flag is set either way.
            if (_loop != nullptr) {
                _loop->RequestStop();
            }
            break;
        case InputEventType::FocusGained: SceneManager::BroadcastApplicationFocus(true); break;
        case InputEventType::FocusLost: SceneManager::BroadcastApplicationFocus(false); break;
        case InputEventType::Minimised: SceneManager::BroadcastApplicationPause(true); break;
        case InputEventType::Restored: SceneManager::BroadcastApplicationPause(false); break;
        default: break;
    }
}

void SceneView::Render() {
    const Camera* camera = Camera::Main();
    // Without a main camera the screen is cleared to black and the world is skipped, but the
    // canvases are still drawn.
    _renderer.Clear(camera != nullptr ? camera->BackgroundColor() : Color::Black());
    if (camera != nullptr) {
        DrawWorld(*camera);
    }
    for (Canvas* canvas : Canvas::RootCanvases()) {
        // Fitted on each frame, before drawing, so that a changed window size takes effect at
        // once.
        canvas->Fit(_renderer.Size());
        canvas->Draw(_renderer);
    }
    _renderer.Present();
}

void SceneView::DrawWorld(const Camera& camera) {
    struct Entry {
        IDrawable* drawable;
        std::pair<int, int> key;
        float z;
    };
    std::vector<Entry> entries;
    for (IDrawable* drawable : SceneManager::FindComponents<IDrawable>()) {
        const auto* component = dynamic_cast<const Component*>(drawable);
        // Graphics and whatever sits under a canvas are left out here, since they belong to the
        // canvas pass.
        if (component == nullptr || !component->IsActiveAndEnabled() || dynamic_cast<Graphic*>(drawable) != nullptr ||
            Canvas::Of(*component->GetGameObject()) != nullptr) {
            continue;
        }
        entries.push_back(Entry{drawable, SortingKey(*drawable), component->GetTransform()->Position().z});
    }
    // Keys compare first; with equal keys z 10 is drawn before z 2, so the nearer one covers it. A
    // stable sort keeps the found order for full ties.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.z > b.z;
    });
    const DrawContext context{camera.Mapping(_renderer.Size()), 1.0f};
    for (const Entry& entry : entries) {
        entry.drawable->Draw(_renderer, context);
    }
}

}  // namespace engine
