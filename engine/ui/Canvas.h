#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/ScreenMapping.h"

#include <optional>
#include <vector>

namespace engine {

class GameObject;
class IDrawable;
class Renderer;

// The root of a screen overlay drawn over the world. Its rectangle is the screen divided by the
// scale factor, so a layout made for the reference resolution fits any window; one canvas unit
// is scaleFactor logical pixels. Graphics below it are drawn in hierarchy order (later on top);
// canvases are drawn by increasing sorting order. A canvas below another canvas is drawn as
// part of the outer one.
class Canvas : public ComponentOf<Canvas> {
public:
    enum class ScaleMode {
        // One unit per logical pixel times the scale factor.
        ConstantPixelSize,
        // Scales the reference resolution to the screen, matching its width (0), its height (1)
        // or a blend in between.
        ScaleWithScreenSize,
    };

    // One drawable met by a walk, with what the objects above it say about it.
    struct Item {
        IDrawable* drawable = nullptr;
        GameObject* object = nullptr;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        // The screen area masks leave visible; empty when nothing clips.
        std::optional<Rect> clip;
    };

    // Called for each drawable, and when a mask begins and ends, in drawing order.
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void Visit(const Item& item) = 0;
        virtual void BeginMask(const Rect& /*screenArea*/) {}
        virtual void EndMask() {}
    };

    ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Logical pixels per canvas unit on a screen of this size.
    float EffectiveScale(Vector2 screenSize) const;
    // Sizes the canvas's rectangle to the screen and returns how the canvas maps onto it.
    ScreenMapping Fit(Vector2 screenSize);
    // The mapping of the last Fit.
    const ScreenMapping& Mapping() const { return _mapping; }
    // Walks the active objects below the canvas in drawing order.
    void Walk(Visitor& visitor) const;
    void Draw(Renderer& renderer);

    // Active and enabled canvases that lie below no other canvas, by sorting order, then by
    // hierarchy order.
    static std::vector<Canvas*> RootCanvases();
    // The outermost canvas at or above the object, whose space the object lies in; null for a
    // world object.
    static Canvas* Of(const GameObject& object);

protected:
    void Awake() override;

private:
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 0.5f;
    float _scaleFactor = 1.0f;
    int _sortingOrder = 0;
    ScreenMapping _mapping;
};

}  // namespace engine
