/*
 * Fills a LineView from the grass image of a line by taking the children of its object at fixed
 * positions. From checks the number of children first, then Part fetches each component a line
 * cannot do without and throws when one is missing, so a wrongly built view stops at once with its
 * name and child index in the message. The pointers refer to objects of the scene and are not
 * owned here.
 */
#include "game/controller/LineView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

template <typename T>
T* Part(const engine::GameObject& view, int index) {
    T* part = view.GetChild(index)->GetComponent<T>();
    if (part == nullptr) {
        throw std::invalid_argument("line view " + view.Name() + " lacks the part at child " + std::to_string(index));
    }
    return part;
}

}  // namespace

LineView LineView::From(engine::Image& grass) {
    const engine::GameObject& view = *grass.GetGameObject();
    // Has to come before the first GetChild, as Part does not check its index. The highest
    // position used is RESET_BUTTON, 20, so 21 children suffice and extra ones are accepted.
    if (view.ChildCount() < CHILD_COUNT) {
        throw std::invalid_argument("line view " + view.Name() + " has " + std::to_string(view.ChildCount()) +
                                    " children, not " + std::to_string(CHILD_COUNT));
    }
    LineView parts;
    parts.lineGrass = &grass;
    parts.linePlatImg = Part<engine::Image>(view, PLATFORM);
    parts.lineNameText = Part<engine::Text>(view, NAME);
    parts.lineDescText = Part<engine::Text>(view, DESCRIPTION);
    parts.linePeopleCounter = Part<engine::Text>(view, PEOPLE_COUNTER);
    parts.lineRoadImg = Part<engine::Image>(view, ROAD);
    parts.lineConvImg = Part<engine::Image>(view, CONVEYOR);
    parts.lineTree = view.GetChild(TREE);
    parts.rotPos = view.GetChild(ROT_POS)->GetTransform();
    parts.linesPos = view.GetChild(LINES_POS)->GetTransform();
    parts.planeStartPoint = view.GetChild(PLANE_START_POINT)->GetTransform();
    parts.lineUpgradeBtn = Part<engine::Image>(view, UPGRADE_BUTTON);
    parts.lineUnlockBtn = Part<engine::Image>(view, UNLOCK_BUTTON);
    parts.arrowUpgrade = view.GetChild(ARROW_UPGRADE);
    parts.lineUnlockPlus = view.GetChild(UNLOCK_PLUS);
    parts.lineArrowSpeed = Part<engine::Image>(view, ARROW_SPEED);
    parts.smallHallway2 = view.GetChild(SMALL_HALLWAY_2);
    parts.hallway2 = view.GetChild(HALLWAY_2);
    parts.lineResetBtn = Part<engine::Image>(view, RESET_BUTTON);
    // The animators are optional, so they are fetched without Part and may stay null.
    parts.upgradeBtnAnimation = parts.lineUpgradeBtn->GetGameObject()->GetComponent<engine::Animator>();
    parts.arrowUpgradeAnimation = parts.arrowUpgrade->GetComponent<engine::Animator>();
    return parts;
}

}  // namespace game
