/*
 * Drives the wallet's approval prompt the way a user would, with a null renderer and taps at
 * screen positions. A request goes into the shared PromptDecision, the next frame shows the
 * prompt, and a tap on one of its buttons sends the answer through the callback into _answer.
 * Everything runs on the test's own thread, so frames have to be run by hand before a change can
 * be seen.
 */
#include "devworld/wallet/WalletPrompt.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <optional>

namespace devworld {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kAccount = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

class WalletPromptTest : public ::testing::Test {
protected:
    WalletPromptTest() {
        _view.Attach(_loop);
        _prompt = engine::GameObject::Create("Wallet")->AddComponent<WalletPrompt>(_decision, kAccount);
    }

    // A request as the wallet's socket thread hands it over, shown by the next frame.
    void Request() {
        services::SessionRequest request;
        request.peerMeta.name = "Skyport";
        _decision->Decide(request, [this](const WalletAnswer& answer) { _answer = answer; });
        _loop.RunFrames(1, kFrame);
    }

    // Looks buttons up by the name of their object, so the tests do not depend on captions or
    // layout. Returns null if there is none.
    engine::Button* FindButton(const std::string& name) const {
        for (auto* button : _prompt->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
            if (button->GetGameObject()->Name() == name) return button;
        }
        return nullptr;
    }

    // Taps the button where it is on screen, found along the screen's vertical middle line.
    void Tap(const engine::Button& button) {
        // Steps down x = 270 in strides of 4 until the button is hit, then taps 8 further down to
        // be clear of its edge. A button whose top is at 401 is first hit at 404 and tapped at
        // 412.
        for (float y = 0.0f; y < 960.0f; y += 4.0f) {
            if (!button.HitTest({270.0f, y})) continue;
            QueueTap(_renderer, {270.0f, y + 8.0f});
            _loop.RunFrames(2, kFrame);
            return;
        }
        ADD_FAILURE() << "the button is not on screen";
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (auto* text : _prompt->GetGameObject()->GetComponentsInChildren<engine::Text>()) texts.push_back(text->GetText());
        return texts;
    }

    // The view is built with this renderer, so the renderer has to be declared before it.
    engine::NullRenderer _renderer;
    engine::FrameLoop _loop;
    engine::SceneView _view{_renderer};
    std::shared_ptr<PromptDecision> _decision = std::make_shared<PromptDecision>();
    WalletPrompt* _prompt = nullptr;
    std::optional<WalletAnswer> _answer;
};

TEST_F(WalletPromptTest, ShowsWhoAsksAndTheAccountItWillShare) {
    EXPECT_FALSE(_prompt->IsShowing());
    Request();
    ASSERT_TRUE(_prompt->IsShowing());
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Skyport wants to connect"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string("Account to share:\n") + kAccount), texts.end());
    // Showing the prompt must not answer for the user.
    EXPECT_FALSE(_answer);
}

TEST_F(WalletPromptTest, EachChoiceAnswersOnceAndClosesThePrompt) {
    struct Case {
        const char* button;
        bool approve;
        int chainId;
    };
    // All three rounds use the same prompt, so it also has to open again after each answer.
    for (const Case& test : {Case{"ApprovePolygon", true, 137}, Case{"ApproveOtherChain", true, 1}, Case{"Reject", false, 137}}) {
        SCOPED_TRACE(test.button);
        // Without the reset, the answer from the round before would satisfy the check after the
        // tap.
        _answer.reset();
        Request();
        const engine::Button* button = FindButton(test.button);
        ASSERT_NE(button, nullptr);
        Tap(*button);
        ASSERT_TRUE(_answer);
        EXPECT_EQ(_answer->approve, test.approve);
        // A rejection's chain has no meaning, so the 137 in the Reject case is not compared.
        if (test.approve) {
            EXPECT_EQ(_answer->chainId, test.chainId);
        }
        EXPECT_EQ(_answer->account, kAccount);
        EXPECT_FALSE(_prompt->IsShowing());
    }
}

}  // namespace
}  // namespace devworld
