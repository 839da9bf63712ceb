/*
 * Checks how the SDK object reacts to two debug keys, with no server or window behind it. Press
 * queues key events on the null renderer, frames of the loop carry them through the attached view
 * to the controller, and two subscribers write what is raised into one list that the test
 * compares. SetUp must come first, because it creates the dispatcher that delivers the events and
 * the controller that raises them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/SceneView.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using Tarvix::TarvixController;

// The SDK object in a scene whose view takes key presses from a null renderer.
class DebugKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetDataDirectory(data.Path());
        Tarvix::TKLogger::EnableVerboseLogging();
        auto* sdkObject = engine::GameObject::Create("TarvixController");
        sdkObject->AddComponent<Tarvix::MainThreadDispatcher>();
        root = sdkObject->AddComponent<TarvixController>();
        view.Attach(loop);
        // Both handlers write to the same list, so the list also shows the order in which connects
        // and disconnects were raised.
        TarvixController::WalletConnectedToPolygon.Subscribe([this](const std::string& address) {
            raised.push_back("connected " + address);
        });
        TarvixController::WalletDisconnected.Subscribe([this](const std::string& address) {
            raised.push_back("disconnected " + address);
        });
    }

    // A frame in which the key went down, one in which it went up, and one more: the event the
    // key queues is moved in by the next drain and raised by the one after.
    void Press(char32_t character) {
        engine::InputEvent event;
        event.key = engine::Key::Character;
        event.character = character;
        // The same event object serves twice with only its type changed, and each half gets a
        // frame of its own. With the frame after the loop, one press advances the clock by 0.3 s.
        for (const auto type : {engine::InputEventType::KeyDown, engine::InputEventType::KeyUp}) {
            event.type = type;
            renderer.QueueEvent(event);
            loop.RunFrames(1, 0.1);
        }
        loop.RunFrames(1, 0.1);
    }

    TempFolder data;
    engine::NullRenderer renderer;
    engine::SceneView view{renderer};
    engine::FrameLoop loop;
    TarvixController* root = nullptr;
    std::vector<std::string> raised;
};

TEST_F(DebugKeysTest, CConnectsTheTestWalletOnlyOnceTheSdkIsReadyAndDDisconnectsAlways) {
    // The address is set before the first press, so the refusal below can only come from the SDK
    // not being ready.
    engine::Settings::Set("tarvix.test_wallet_address", "0x00000000000000000000000000000000000000bb");
    engine::LogCapture log;
    Press(U'c');
    EXPECT_TRUE(log.Contains("[TarvixSDK] Please wait until initialization completes. Try again in couple of seconds."));
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(TarvixController::IsConnected());

    // Init is called directly in place of the login that starts the SDK in the app, so no platform
    // server is needed here.
    root->Init();
    Press(U'c');
    EXPECT_EQ(raised, (std::vector<std::string>{"connected 0x00000000000000000000000000000000000000bb"}));
    EXPECT_TRUE(TarvixController::IsConnected());

    Press(U'd');
    ASSERT_EQ(raised.size(), 2u);
    // The event still has to name the address, although the controller already counts as
    // disconnected when the test looks.
    EXPECT_EQ(raised.back(), "disconnected 0x00000000000000000000000000000000000000bb")
        << "the address that was connected";
    EXPECT_FALSE(TarvixController::IsConnected());
    EXPECT_EQ(TarvixController::GetWalletData().SelectedNftData()->NftId, "");
}

}  // namespace
