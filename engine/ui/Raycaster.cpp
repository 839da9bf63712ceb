/*
 * Finds the object under a screen point, from which the pointer code starts its handler search.
 * Hit asks the canvases first and turns to world hit areas only when no graphic takes the point.
 * The order also matters for the mappings: HitCanvases fits the root canvases to the screen, while
 * HitWorld reads canvas mappings without fitting them.
 */
#include "engine/ui/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitArea.h"

namespace engine {

namespace {

class HitVisitor final : public Canvas::Visitor {
public:
    HitVisitor(Vector2 point, const ScreenMapping& mapping) : _point(point), _mapping(mapping) {}

    void Visit(const Canvas::Item& item) override {
        const auto* graphic = dynamic_cast<const Graphic*>(item.drawable);
        if (graphic == nullptr || !graphic->RaycastTarget() || !item.blocksRaycasts) {
            return;
        }
        if (item.clip && !item.clip->Contains(_point)) {
            return;
        }
        if (graphic->ScreenRect(_mapping).Contains(_point)) {
            // There is no early stop: each later match replaces the one before, so the last item
            // visited wins.
            hit = item.object;
        }
    }

    GameObject* hit = nullptr;

private:
    Vector2 _point;
    ScreenMapping _mapping;
};

}  // namespace

GameObject* Raycaster::Hit(Vector2 screenPoint, Vector2 screenSize) {
    if (GameObject* hit = HitCanvases(screenPoint, screenSize)) {
        return hit;
    }
    return HitWorld(screenPoint, screenSize);
}

GameObject* Raycaster::HitCanvases(Vector2 screenPoint, Vector2 screenSize) {
    const auto canvases = Canvas::RootCanvases();
    for (Canvas* canvas : canvases) {
        canvas->Fit(screenSize);
    }
    // Goes from the back of the list, so the last root canvas gets the first chance.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        HitVisitor visitor(screenPoint, (*it)->Mapping());
        (*it)->Walk(visitor);
        if (visitor.hit != nullptr) {
            return visitor.hit;
        }
    }
    return nullptr;
}

GameObject* Raycaster::HitWorld(Vector2 screenPoint, Vector2 screenSize) {
    const Camera* camera = Camera::Main();
    GameObject* best = nullptr;
    float bestZ = 0.0f;
    for (HitArea* area : SceneManager::FindComponents<HitArea>()) {
        if (!area->IsActiveAndEnabled()) {
            continue;
        }
        const Canvas* canvas = Canvas::Of(*area->GetGameObject());
        // Without a main camera, areas outside a canvas cannot be placed on screen and are
        // skipped; those under a canvas still count.
        if (canvas == nullptr && camera == nullptr) {
            continue;
        }
        const ScreenMapping mapping = canvas != nullptr ? canvas->Mapping() : camera->Mapping(screenSize);
        if (!mapping.ToScreen(area->WorldRect()).Contains(screenPoint)) {
            continue;
        }
        const float z = area->GetTransform()->Position().z;
        // Equal z goes to the later area: with z 2, 1 and 1 in that order, the third wins.
        if (best == nullptr || z <= bestZ) {
            best = area->GetGameObject();
            bestZ = z;
        }
    }
    return best;
}

}  // namespace engine
