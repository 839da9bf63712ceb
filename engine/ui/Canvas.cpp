/*
 * Lays a canvas over the screen and visits what lies below it in drawing order. Fit sizes the
 * rectangle and stores the mapping that Walk and Draw then use, so it has to run before them and
 * again when the screen size changes. WalkObject does the recursion, handing alpha, raycast
 * blocking and clip area down the hierarchy, and reports to a Visitor; DrawVisitor turns those
 * reports into renderer calls. RootCanvases and Of settle which canvas is the outermost.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IDrawable.h"
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

// Narrows the clip by the area; with no clip yet the area itself is the result. Rectangles that do
// not meet give a size of 0 and not a negative one: x ranges 0..10 and 20..30 give left 20 and
// right max(20, 10) = 20.
std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& area) {
    if (!clip) {
        return area;
    }
    const float left = std::max(clip->XMin(), area.XMin());
    const float top = std::max(clip->YMin(), area.YMin());
    const float right = std::max(left, std::min(clip->XMax(), area.XMax()));
    const float bottom = std::max(top, std::min(clip->YMax(), area.YMax()));
    return Rect{left, top, right - left, bottom - top};
}

// inherited is a copy, so what an object changes in it reaches its own subtree and not its
// siblings.
void WalkObject(const GameObject& object, const ScreenMapping& mapping, Canvas::Item inherited,
                Canvas::Visitor& visitor) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->Enabled()) {
            // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
            inherited.alpha *= group->Alpha();
            inherited.blocksRaycasts = inherited.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    inherited.object = const_cast<GameObject*>(&object);
    std::vector<IDrawable*> own;
    std::optional<std::pair<int, int>> lowestOwnKey;
    for (IDrawable* drawable : object.GetComponents<IDrawable>()) {
        const auto* component = dynamic_cast<const Component*>(drawable);
        if (component != nullptr && component->IsActiveAndEnabled()) {
            own.push_back(drawable);
            // The smallest key among the object's active drawables, for beneath to compare with.
            // It stays unset when there are none, and then no child counts as beneath.
            lowestOwnKey = std::min(lowestOwnKey.value_or(SortingKey(*drawable)), SortingKey(*drawable));
        }
    }
    const auto* mask = object.GetComponent<RectMask>();
    const auto* rect = dynamic_cast<const RectTransform*>(object.GetTransform());
    const bool masks = mask != nullptr && mask->Enabled() && rect != nullptr;
    // A child that sorts below this object's drawables is drawn, and hit, beneath them, as a shadow
    // is beneath what casts it. Children of a mask always come after it.
    const auto beneath = [&](const GameObject& child) {
        const IDrawable* drawable = child.GetComponent<IDrawable>();
        return !masks && lowestOwnKey && drawable != nullptr && SortingKey(*drawable) < *lowestOwnKey;
    };
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (beneath(*object.GetChild(i))) {
            WalkObject(*object.GetChild(i), mapping, inherited, visitor);
        }
    }
    for (IDrawable* drawable : own) {
        inherited.drawable = drawable;
        visitor.Visit(inherited);
    }
    // Begun after the object's own drawables, so a mask clips its children but not its own
    // graphic. The area passed on is already cut by the masks further up.
    if (masks) {
        inherited.clip = Intersect(inherited.clip, mapping.ToScreen(rect->WorldRect()));
        visitor.BeginMask(*inherited.clip);
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (!beneath(*object.GetChild(i))) {
            WalkObject(*object.GetChild(i), mapping, inherited, visitor);
        }
    }
    // masks was fixed before the children were walked, so each BeginMask is matched by one EndMask
    // and the renderer's clips stay paired.
    if (masks) {
        visitor.EndMask();
    }
}

class DrawVisitor final : public Canvas::Visitor {
public:
    DrawVisitor(Renderer& renderer, const ScreenMapping& mapping) : _renderer(renderer), _mapping(mapping) {}

    void Visit(const Canvas::Item& item) override {
        // The skip is made here and not in the walk, so other visitors still meet items with alpha
        // 0.
        if (item.alpha > 0.0f) {
            item.drawable->Draw(_renderer, DrawContext{_mapping, item.alpha});
        }
    }
    void BeginMask(const Rect& screenArea) override { _renderer.PushClip(screenArea); }
    void EndMask() override { _renderer.PopClip(); }

private:
    Renderer& _renderer;
    ScreenMapping _mapping;
};

}  // namespace

void Canvas::SetMatchWidthOrHeight(float match) { _match = Mathf::Clamp01(match); }

void Canvas::SetScaleFactor(float factor) {
    if (!(factor > 0.0f)) {
        throw std::invalid_argument("canvas scale factor must be above 0, not " + std::to_string(factor));
    }
    _scaleFactor = factor;
}

float Canvas::EffectiveScale(Vector2 screenSize) const {
    // A size of zero or less has no usable logarithm below, so the plain factor stands in for it.
    if (_scaleMode == ScaleMode::ConstantPixelSize || _referenceResolution.x <= 0.0f ||
        _referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
        return _scaleFactor;
    }
    // Blending in log space keeps a 2x wider and 2x shorter screen at the same scale.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    // With the reference 1080 x 1920 and match 0.5, a 2160 x 1920 screen gives logs 1 and 0,
    // blended to 0.5, and so a scale of about 1.41.
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, _match));
}

ScreenMapping Canvas::Fit(Vector2 screenSize) {
    const float scale = EffectiveScale(screenSize);
    auto* rect = GetGameObject()->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(screenSize / scale);
    const Rect area = rect->WorldRect();
    // Screen y runs down and canvas y up, so the screen's origin lies at the rectangle's XMin and
    // YMax.
    _mapping = ScreenMapping{Vector2{area.XMin(), area.YMax()}, scale};
    return _mapping;
}

void Canvas::Walk(Visitor& visitor) const {
    WalkObject(*GetGameObject(), _mapping, Item{}, visitor);
}

void Canvas::Draw(Renderer& renderer) {
    DrawVisitor visitor(renderer, _mapping);
    Walk(visitor);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : SceneManager::FindComponents<Canvas>()) {
        const GameObject* parent = canvas->GetGameObject()->Parent();
        if (canvas->IsActiveAndEnabled() && (parent == nullptr || Of(*parent) == nullptr)) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->_sortingOrder < b->_sortingOrder; });
    return roots;
}

Canvas* Canvas::Of(const GameObject& object) {
    Canvas* outermost = nullptr;
    // Climbs to the root without stopping at the first canvas, so the last one found is the
    // outermost.
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (auto* canvas = node->GetComponent<Canvas>()) {
            outermost = canvas;
        }
    }
    return outermost;
}

void Canvas::Awake() { GetGameObject()->AddComponent<RectTransform>(); }

}  // namespace engine
