#pragma once

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"
#include "tests/engine/ui/PointerInput.h"

#include <string>

// A 540 x 960 screen with one canvas whose units are pixels and whose centre is the screen's
// centre, so a rectangle at anchored position (x, y) is centred on screen point (270 + x, 480 - y).
class UiFixture {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    UiFixture() {
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
        view.Attach(loop);
    }

    // A plain image under the parent (the canvas by default).
    engine::Image* AddImage(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                            engine::GameObject* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, (parent != nullptr ? parent : canvasObject)->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return object->AddComponent<engine::Image>();
    }

    void Pointer(engine::InputEventType type, float x, float y) { QueuePointer(renderer, type, {x, y}); }

    void Tap(float x, float y) {
        Pointer(engine::InputEventType::PointerDown, x, y);
        Pointer(engine::InputEventType::PointerUp, x, y);
        loop.RunFrames(1, Frame);
    }

    engine::NullRenderer renderer;
    engine::FrameLoop loop;
    engine::SceneView view{renderer};
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
