#pragma once

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The parts of one line view, taken from the view's children by position when the scene starts.
struct LineView {
    // Child positions of the parts in a line view.
    static constexpr int PLATFORM = 1;
    static constexpr int NAME = 2;
    static constexpr int DESCRIPTION = 3;
    static constexpr int PEOPLE_COUNTER = 4;
    static constexpr int ROAD = 5;
    static constexpr int CONVEYOR = 6;
    static constexpr int TREE = 7;
    static constexpr int ROT_POS = 8;
    static constexpr int LINES_POS = 10;
    static constexpr int PLANE_START_POINT = 11;
    static constexpr int UPGRADE_BUTTON = 12;
    static constexpr int UNLOCK_BUTTON = 13;
    static constexpr int ARROW_UPGRADE = 14;
    static constexpr int UNLOCK_PLUS = 15;
    static constexpr int ARROW_SPEED = 16;
    static constexpr int SMALL_HALLWAY_2 = 18;
    static constexpr int HALLWAY_2 = 19;
    static constexpr int RESET_BUTTON = 20;
    static constexpr int CHILD_COUNT = 21;

    engine::Image* lineGrass = nullptr;
    engine::Image* linePlatImg = nullptr;
    engine::Text* lineNameText = nullptr;
    engine::Text* lineDescText = nullptr;
    engine::Text* linePeopleCounter = nullptr;
    engine::Image* lineRoadImg = nullptr;
    engine::Image* lineConvImg = nullptr;
    engine::GameObject* lineTree = nullptr;
    engine::Transform* rotPos = nullptr;
    engine::Transform* linesPos = nullptr;
    engine::Transform* planeStartPoint = nullptr;
    engine::Image* lineUpgradeBtn = nullptr;
    engine::Image* lineUnlockBtn = nullptr;
    engine::GameObject* arrowUpgrade = nullptr;
    engine::GameObject* lineUnlockPlus = nullptr;
    engine::Image* lineArrowSpeed = nullptr;
    engine::GameObject* smallHallway2 = nullptr;
    engine::GameObject* hallway2 = nullptr;
    engine::Image* lineResetBtn = nullptr;
    // The animators of the upgrade button and arrow, when they have one.
    engine::Animator* upgradeBtnAnimation = nullptr;
    engine::Animator* arrowUpgradeAnimation = nullptr;

    // Reads the parts of a view object. Throws std::invalid_argument when the view has fewer
    // children than a line view holds or a part lacks its component.
    static LineView From(engine::Image& view);
};

}  // namespace game
