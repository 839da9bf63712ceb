#pragma once

#include "engine/render/Sprite.h"

#include <array>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Sprites the controller swaps onto the line and port views.
struct ControllerSprites {
    // [0] the inactive look, [1] the active look.
    std::array<engine::Sprite, 2> classicButton;
    std::array<engine::Sprite, 3> roadSp;
    std::array<engine::Sprite, 2> hallwaySp;
    std::array<engine::Sprite, 2> smallHallwaySp;
    // One per prestige level 1..3.
    std::array<engine::Sprite, 3> medalSp;
    // [0] idle arrow of a young line, [1] its boosted look, [2] idle arrow of a grown line, [3] its
    // boosted look.
    std::array<engine::Sprite, 4> arrowRoadSp;
};

// Templates the controller and the actors create objects from.
struct ControllerPrefabs {
    const engine::GameObject* passenger = nullptr;
    // One per line view.
    std::vector<const engine::GameObject*> planes;
    const engine::GameObject* bird = nullptr;
    // Floating labels: "+1" over the passenger counter, the fare beside a departing plane. The
    // fare label shows its text on its first child.
    const engine::GameObject* leftMoneyText = nullptr;
    const engine::GameObject* rightMoneyText = nullptr;
    const engine::GameObject* starParticle = nullptr;
    const engine::GameObject* planeSmoke = nullptr;
};

// The line window: its upgrade panel (the next level's figures and the buy button) and its
// prestige panel.
struct LineWindowViews {
    engine::GameObject* window = nullptr;
    engine::GameObject* upgradePanel = nullptr;
    engine::GameObject* resetPanel = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* planesText = nullptr;
    engine::Text* ticketText = nullptr;
    engine::Text* priceText = nullptr;
    engine::Image* buyBtn = nullptr;
    engine::GameObject* buyArrow = nullptr;
};

// The port window's figures; its buy button, arrow and price are in ControllerViews.
struct PortWindowViews {
    engine::GameObject* window = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* seatsText = nullptr;
    engine::Text* vipText = nullptr;
};

// A window offering a bonus plainly or fourfold after an advertisement: the level-up and the
// bird windows.
struct BonusWindowViews {
    engine::GameObject* window = nullptr;
    engine::Text* plainText = nullptr;
    engine::Text* fourfoldText = nullptr;
};

// The "Welcome back" window: the time away, the credit on its collect button and twice the credit
// on the button behind a rewarded video.
struct WelcomeBackViews {
    engine::GameObject* window = nullptr;
    engine::Text* awayText = nullptr;
    engine::Text* collectText = nullptr;
    engine::Text* doubleText = nullptr;
};

// The settings tab and the animators of its two switches.
struct SettingsViews {
    engine::GameObject* tab = nullptr;
    engine::Animator* notifSwitch = nullptr;
    engine::Animator* vibrateSwitch = nullptr;
};

// The scene objects the controller shows its state on. Parts a scene leaves out are skipped.
struct ControllerViews {
    engine::Text* moneyLargeText = nullptr;
    engine::Text* moneySmallText = nullptr;
    // Replayed from the start whenever the balance changes.
    engine::Animator* moneyLargeAnimation = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* passCountText = nullptr;
    engine::Transform* passCountCanvas = nullptr;

    // The scrolling content that holds the line views, the planes and the figures in the hall.
    engine::Transform* content = nullptr;
    // One view per line; their number is the number of lines.
    std::vector<engine::Image*> lineGrass;
    engine::Transform* terminalSpawnPoint = nullptr;
    std::array<engine::Transform*, 3> buses{};

    engine::Transform* sun = nullptr;
    engine::SpriteRenderer* sky = nullptr;
    std::vector<engine::SpriteRenderer*> stars;

    // One pointer per tutorial step.
    std::vector<engine::GameObject*> tutorPoints;

    engine::Image* levelUpBtn = nullptr;
    engine::Button* levelUpButton = nullptr;
    engine::Animator* levelUpAnimation = nullptr;
    engine::GameObject* levelUpArrow = nullptr;
    engine::Transform* progressBarImg = nullptr;

    // The port window's buy button and the port button on the airport.
    engine::Image* portBuyBtn = nullptr;
    engine::Image* portSecondaryBtn = nullptr;
    engine::Animator* portSecondaryAnimation = nullptr;
    engine::GameObject* portArrow = nullptr;
    engine::Animator* portArrowAnimation = nullptr;
    engine::GameObject* portBuyArrow = nullptr;
    engine::Text* portPriceText = nullptr;
    // Tapped for a short burst of bus speed.
    engine::Image* portSpeedBtn = nullptr;

    LineWindowViews lineWindow;
    PortWindowViews portWindow;
    BonusWindowViews levelUpWindow;
    BonusWindowViews birdWindow;
    WelcomeBackViews welcomeBackWindow;
    SettingsViews settings;

    engine::GameObject* doubleBoostPanel = nullptr;
    engine::GameObject* doubleBoostOffer = nullptr;
    engine::GameObject* leftTimer = nullptr;
    engine::Text* leftTimerText = nullptr;
    engine::GameObject* rightTimer = nullptr;
    engine::Text* rightTimerText = nullptr;
    engine::GameObject* boomBtn = nullptr;
    engine::GameObject* twoxBtn = nullptr;
    engine::GameObject* fourxBtn = nullptr;
    engine::Image* settingsBtn = nullptr;

    // Presents a newly opened line: its first child holds the plane, its second the line's name.
    engine::GameObject* newPlanePanel = nullptr;

    // Where the bonus bird is created.
    engine::Transform* birdCanvas = nullptr;
};

}  // namespace game

namespace game {

// Names the controller's views are driven by.
struct ViewNames {
    // The animator flag of buttons and arrows that can be used now.
    static constexpr const char* ACTIVE = "Active";
    // The state of the money label's animator replayed on every balance change.
    static constexpr const char* MONEY_CHANGED = "Changed";
    static constexpr const char* BUTTON_ZONE = "Prefabs/ButtonZone";
    static constexpr const char* SMOKE_TRAIL = "Prefabs/SmokeTrail";
};

}  // namespace game
