/*
 * Registers and builds a demo scene from code alone, with its textures painted at run time.
 * RegisterDemoScene puts the coin sprite among the assets and hands over a builder, which makes
 * the world of camera, sky, clouds and plane and then the interface on a canvas. From then on
 * small components keep it moving by game time, and the button's listener answers clicks. The coin
 * has to be registered before the builder runs, since labels and the click burst look it up by
 * name.
 */
#include "app/DemoScene.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAssets.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace skyport {

namespace {

using namespace engine;

// The camera shows 10 units from bottom to top, 5.625 across on a phone-shaped screen.
constexpr float ViewHalfHeight = 5.0f;
// Half the width of a 9 to 16 screen: 5 * 9 / 16 = 2.8125. Drift and Flight wrap around a little
// past it.
constexpr float ViewHalfWidth = 2.8125f;

// Moves right at a steady speed and comes back in from the left.
class Drift : public ComponentOf<Drift> {
public:
    explicit Drift(float speed) : _speed(speed) {}

protected:
    void Update() override {
        Vector3 position = GetTransform()->Position();
        position.x += _speed * Time::DeltaTime();
        // A cloud is 160 pixels wide at 100 to the unit, so it reaches 0.8 from its centre;
        // wrapping at 2.8125 + 1.5 = 4.3125 hides the jump.
        if (position.x > ViewHalfWidth + 1.5f) {
            position.x = -ViewHalfWidth - 1.5f;
        }
        GetTransform()->SetPosition(position);
    }

private:
    float _speed;
};

// Flies from right to left, rising and sinking gently and tilting with it.
class Flight : public ComponentOf<Flight> {
protected:
    void Update() override {
        const float t = static_cast<float>(Time::GameTime());
        Vector3 position = GetTransform()->Position();
        position.x -= 1.2f * Time::DeltaTime();
        if (position.x < -ViewHalfWidth - 1.0f) {
            position.x = ViewHalfWidth + 1.0f;
        }
        // The height comes from the clock, not from the last position, so no error builds up: it
        // swings between 1.1 and 1.9, once in about 4.8 seconds.
        position.y = 1.5f + 0.4f * std::sin(t * 1.3f);
        GetTransform()->SetPosition(position);
        // The cosine is the slope of the sine above, so the tilt is greatest, 8 degrees, at
        // mid-height, and the plane is level at the top and bottom of its swing.
        GetTransform()->SetEulerAngles({0.0f, 0.0f, -8.0f * std::cos(t * 1.3f)});
    }
};

// A routine counts the seconds of game time on the label.
class SecondsCounter : public ComponentOf<SecondsCounter> {
protected:
    void Start() override { StartRoutine(Count()); }

private:
    Routine Count() {
        for (int seconds = 0;; ++seconds) {
            // Needs a Text on the same object. The first text, 0 s, is set before the first wait.
            GetGameObject()->GetComponent<Text>()->SetText("Routine: " + std::to_string(seconds) + " s");
            co_await WaitForSeconds(1.0);
        }
    }
};

// Fills the level bar over and over.
class ProgressLoop : public ComponentOf<ProgressLoop> {
protected:
    void Update() override {
        auto* image = GetGameObject()->GetComponent<Image>();
        // Six seconds of game time make one fill: at 9 seconds 9 / 6 = 1.5, and the remainder 0.5
        // shows half a bar.
        image->SetFillAmount(std::fmod(static_cast<float>(Time::GameTime()) / 6.0f, 1.0f));
    }
};

std::shared_ptr<Texture> SkyTexture() {
    // At the 16 pixels per unit used in BuildWorld this makes 5.625 by 10 units, exactly the
    // camera's view; a larger view would show the edges.
    auto texture = TexturePainter::NewTexture(90, 160);
    TexturePainter(*texture).FillRect(Rect{0, 0, 90, 160}, Paint::Linear({0, 0}, Color::FromBytes(70, 140, 225), {0, 160},
                                                                          Color::FromBytes(190, 225, 250)));
    return texture;
}

std::shared_ptr<Texture> CloudTexture() {
    auto texture = TexturePainter::NewTexture(160, 80);
    TexturePainter painter(*texture);
    const Color white = Color::White().WithAlpha(0.9f);
    // Three overlapping ellipses make one cloud. They span 14 to 150 across and 8 to 72 down,
    // which leaves room for the soft edges inside the 160 by 80 texture.
    painter.SoftEllipse({50, 50}, {36, 22}, 6, white);
    painter.SoftEllipse({85, 38}, {40, 30}, 6, white);
    painter.SoftEllipse({118, 52}, {32, 20}, 6, white);
    return texture;
}

std::shared_ptr<Texture> PlaneTexture() {
    auto texture = TexturePainter::NewTexture(200, 100);
    TexturePainter painter(*texture);
    const Color body = Color::FromBytes(245, 245, 250);
    const Color stripe = Color::FromBytes(225, 70, 60);
    const Vector2 tail[] = {{150, 50}, {178, 12}, {192, 12}, {182, 54}};
    // Painting order is the layering: the tail goes first so that the body covers its root, and
    // the stripe comes after the wing so that it runs across it. The nose points left, the way
    // Flight moves.
    painter.FillPolygon(tail, stripe);
    painter.FillRoundedRect(Rect{10, 40, 180, 26}, 13, body);
    const Vector2 wing[] = {{80, 56}, {118, 56}, {98, 92}, {82, 92}};
    painter.FillPolygon(wing, Color::FromBytes(200, 205, 215));
    painter.FillRect(Rect{30, 58, 150, 4}, stripe);
    for (int window = 0; window < 7; ++window) {
        painter.FillCircle({40.0f + 16.0f * static_cast<float>(window), 50}, 3.5f, Color::FromBytes(60, 110, 170));
    }
    return texture;
}

Sprite CoinSprite() {
    auto texture = TexturePainter::NewTexture(64, 64);
    TexturePainter painter(*texture);
    painter.FillCircle({32, 32}, 30, Paint::Radial({24, 22}, 36, Color::FromBytes(255, 230, 110), Color::FromBytes(225, 160, 20)));
    painter.StrokeEllipse({32, 32}, {22, 22}, 3, Color::FromBytes(200, 130, 10));
    return Sprite::FromTexture(texture, 64.0f);
}

GameObject* UiObject(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    auto* object = GameObject::Create(name, parent);
    // BuildScrollList casts the object's transform to RectTransform, so it relies on this
    // component being that transform.
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

Text* Label(const std::string& name, Transform* parent, Vector2 position, Vector2 size, std::string text, float fontSize) {
    auto* label = UiObject(name, parent, position, size)->AddComponent<Text>(std::move(text));
    label->SetFontSize(fontSize);
    // Keeps labels out of the hit test: the button's label covers its whole 520 by 150 area and
    // would otherwise lie between the tap and the button.
    label->SetRaycastTarget(false);
    return label;
}

void BuildWorld() {
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag(std::string(Camera::MainCameraTag));
    camera->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera->AddComponent<Camera>()->SetOrthographicSize(ViewHalfHeight);

    auto* sky = GameObject::Create("Sky")->AddComponent<SpriteRenderer>(Sprite::FromTexture(SkyTexture(), 16.0f));
    // The sky is given no position of its own, so this order is what keeps it behind the clouds
    // and the plane.
    sky->SetSortingOrder(-10);

    const auto cloud = Sprite::FromTexture(CloudTexture(), 100.0f);
    const Vector3 clouds[] = {{-1.5f, 3.4f, 2.0f}, {1.2f, 2.4f, 1.0f}, {0.0f, -0.5f, 3.0f}};
    for (int i = 0; i < 3; ++i) {
        auto* object = GameObject::Create("Cloud" + std::to_string(i));
        object->GetTransform()->SetPosition(clouds[i]);
        object->AddComponent<SpriteRenderer>(cloud);
        object->AddComponent<Drift>(0.15f + 0.1f * static_cast<float>(i));
    }

    auto* plane = GameObject::Create("Plane");
    plane->GetTransform()->SetPosition({1.0f, 1.5f, 0.0f});
    plane->GetTransform()->SetLocalScale({0.8f, 0.8f, 1.0f});
    plane->AddComponent<SpriteRenderer>(Sprite::FromTexture(PlaneTexture(), 100.0f));
    plane->AddComponent<Flight>();
}

void BuildButton(Transform* canvas) {
    auto* object = UiObject("ClickButton", canvas, {0.0f, -150.0f}, {520.0f, 150.0f});
    object->AddComponent<Image>()->SetColor(Color::FromBytes(40, 170, 90));
    auto* button = object->AddComponent<Button>();
    auto* label = Label("Label", object->GetTransform(), {}, {520.0f, 150.0f}, "Tap me", 56.0f);
    label->SetAlignment(TextAlign::Center);
    label->SetVerticalAlign(Text::VerticalAlign::Middle);
    label->SetColor(Color::White());

    auto* animator = object->AddComponent<Animator>();
    animator->AddState(AnimatorState::Still("Idle"));
    animator->AddState(AnimatorState::Pulse("Pulse", 1.2f, 0.06f));
    animator->AddTransition({"Idle", "Pulse", "Active", true, false});
    animator->AddTransition({"Pulse", "Idle", "Active", false, false});
    // The transitions follow this flag: true leads from Idle to Pulse, false leads back. The click
    // listener does not clear it, so the button goes on pulsing.
    animator->SetBool("Active", true);

    auto clicks = std::make_shared<int>(0);
    // The listener outlives this function, so the count sits in a shared int that the listener
    // keeps alive. The label and canvas are plain pointers and must last as long as the button can
    // be clicked; the label is its child and the canvas its parent.
    button->OnClick().AddListener([label, clicks, canvas] {
        ++*clicks;
        label->SetText("Clicked <color=#FFE040>" + std::to_string(*clicks) + "</color>");
        auto* burstObject = UiObject("Burst", canvas, {0.0f, -150.0f}, {1.0f, 1.0f});
        ParticleBurst::Settings burst;
        burst.count = 24;
        burst.lifetime = 0.8f;
        burst.minSpeed = 300.0f;
        burst.maxSpeed = 700.0f;
        burst.gravity = 1200.0f;
        burst.size = 26.0f;
        burst.color = Color::FromBytes(255, 215, 60);
        burst.sprite = *SpriteAssets::Find("coin", 0);
        // Each click makes a new burst object; without this they would pile up on the canvas.
        burst.destroyWhenDone = true;
        burstObject->AddComponent<ParticleBurst>(burst);
    });
}

void BuildScrollList(Transform* canvas) {
    auto* viewport = UiObject("List", canvas, {0.0f, -600.0f}, {900.0f, 560.0f});
    viewport->AddComponent<Image>()->SetColor(Color::FromBytes(20, 40, 70, 170));
    viewport->AddComponent<RectMask>();
    // Twelve rows of 100 with a gap of 10 above each, and one more gap at the end: 12 * 110 + 10 =
    // 1330. The viewport is 560 high, so 770 is left to scroll. The width of 0 is added to the
    // stretch between the anchors set below, which gives the viewport's width.
    auto* content = UiObject("Content", viewport->GetTransform(), {}, {0.0f, 12 * 110.0f + 10.0f});
    auto* contentRect = dynamic_cast<RectTransform*>(content->GetTransform());
    contentRect->SetAnchorMin({0.0f, 1.0f});
    contentRect->SetAnchorMax({1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    for (int row = 0; row < 12; ++row) {
        // With the top anchors and pivot set below, the position counts down from the content's
        // top: row 0 starts at -10, row 11 starts at -1220 and ends at -1320.
        auto* item = UiObject("Row" + std::to_string(row), content->GetTransform(), {0.0f, -10.0f - 110.0f * static_cast<float>(row)},
                              {860.0f, 100.0f});
        auto* itemRect = dynamic_cast<RectTransform*>(item->GetTransform());
        itemRect->SetAnchorMin({0.5f, 1.0f});
        itemRect->SetAnchorMax({0.5f, 1.0f});
        itemRect->SetPivot({0.5f, 1.0f});
        item->AddComponent<Image>()->SetColor(row % 2 == 0 ? Color::FromBytes(60, 95, 150) : Color::FromBytes(50, 80, 130));
        auto* label = Label("Label", item->GetTransform(), {0.0f, 0.0f}, {800.0f, 100.0f},
                            "Line " + std::to_string(row + 1) + "   <sprite=\"coin\" index=0> " + std::to_string((row + 1) * 125),
                            44.0f);
        label->SetVerticalAlign(Text::VerticalAlign::Middle);
    }
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->SetContent(contentRect);
}

void BuildInterface() {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->GetTransform();

    auto* panel = UiObject("TopPanel", canvas, {0.0f, 840.0f}, {1040.0f, 200.0f});
    panel->AddComponent<Image>()->SetColor(Color::FromBytes(20, 40, 70, 200));
    Label("Money", panel->GetTransform(), {0.0f, 40.0f}, {980.0f, 80.0f},
          "<sprite=\"coin\" index=0> 1,250   <color=#FFD040>Level 3</color>", 60.0f);
    auto* seconds = Label("Seconds", panel->GetTransform(), {0.0f, -50.0f}, {980.0f, 60.0f}, "", 42.0f);
    seconds->GetGameObject()->AddComponent<SecondsCounter>();

    auto* barBack = UiObject("LevelBar", canvas, {0.0f, 680.0f}, {900.0f, 40.0f});
    barBack->AddComponent<Image>()->SetColor(Color::FromBytes(20, 40, 70, 160));
    auto* fill = UiObject("Fill", barBack->GetTransform(), {}, {900.0f, 40.0f})->AddComponent<Image>();
    fill->SetColor(Color::FromBytes(255, 200, 50));
    // ProgressLoop's fill amount works through this type. The fill has the same 900 by 40 size as
    // the bar behind it, so an amount near 1 covers the bar.
    fill->SetType(Image::Type::FilledHorizontal);
    fill->SetRaycastTarget(false);
    fill->GetGameObject()->AddComponent<ProgressLoop>();

    BuildButton(canvas);
    BuildScrollList(canvas);
}

}  // namespace

void RegisterDemoScene() {
    SpriteAssets::Register("coin", {CoinSprite()});
    SceneManager::RegisterScene(DemoSceneName, [] {
        BuildWorld();
        BuildInterface();
    });
}

}  // namespace skyport
