/*
 * Checks that a remote value, tarvixActive, can turn the SDK off, and that the SDK stays on when
 * the value is absent or can't be read. A local server supplies the values, Firebase fetches them
 * as the app starts, and their activation leads either to normal running or to the end of the
 * session and the SDK's removal. A probe component reacts to the switch as an overlay widget
 * would. The server's values and the settings must be in place before StartApp, and results are
 * read from Firebase's record file, the platform server and the log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "devworld/remoteconfig/RemoteConfigServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Settings.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/core/TarvixFirebaseController.h"
#include "sdk/core/TarvixRemoteController.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/recording/NdjsonRecorder.h"
#include "tests/sdk/core/SdkStartupFixture.h"

namespace analyticstest {
namespace {

using Tarvix::TarvixController;
using Tarvix::TarvixRemoteController;

// An overlay widget as the overlay's widgets treat the switch: gone at once when the SDK was
// torn down, otherwise gone when the activated values say the SDK is off.
class OverlayWidgetProbe : public engine::ComponentOf<OverlayWidgetProbe> {
protected:
    // After a teardown it destroys its object at once and does not subscribe. Before that it can't
    // know the value yet, so it leaves the decision to the init callback.
    void Awake() override {
        if (TarvixRemoteController::IsDisposed()) {
            engine::Object::Destroy(GetGameObject());
            return;
        }
        // The callback may run long after Awake, when the widget could already be gone. The weak
        // reference turns that case into a no-op where a plain this would dangle.
        TarvixRemoteController::SubscribeToInit([self = engine::WeakRef<OverlayWidgetProbe>(this)] {
            if (self && !TarvixRemoteController::IsTarvixActive()) {
                engine::Object::Destroy(self->GetGameObject());
            }
        });
    }
};

// The SDK with Firebase fetching the devworld's remote values.
class RemoteSwitchTest : public sdktest::SdkStartupFixture {
protected:
    // The server is started before its URL is read, and the URL is set before a test calls
    // StartApp. Counting activations lets tests tell "activated with defaults" from "not activated
    // at all".
    void SetUp() override {
        SdkStartupFixture::SetUp();
        remoteValues = std::make_unique<devworld::RemoteConfigServer>(devworld::RemoteConfigServerOptions{serverData.Path()});
        remoteValues->Start();
        engine::Settings::Set("firebase.remote_config_url", remoteValues->Url());
        TarvixRemoteController::RemoteValuesActivated.Subscribe([this] { ++activations; });
    }

    // The SDK is taken down first, so the values server is still there for as long as the app may
    // use it.
    void TearDown() override {
        SdkStartupFixture::TearDown();
        remoteValues->Stop();
    }

    // Reads the whole record file again on each call, so it can be polled while the worker is
    // still writing. The kind is compared as well, so other records of the same name don't count.
    static std::size_t FirebaseEventCount(const std::string& name) {
        std::size_t count = 0;
        for (const auto& record : services::NdjsonRecorder::ReadAll(services::FirebaseAnalytics::RecordFile())) {
            if (record.at("kind") == "event" && record.at("name") == name) ++count;
        }
        return count;
    }

    std::size_t StoredEventCount(const std::string& name) const {
        const auto events = server->StoredEvents();
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const auto& event) { return event.name == name; }));
    }

    std::unique_ptr<devworld::RemoteConfigServer> remoteValues;
    int activations = 0;
};

TEST_F(RemoteSwitchTest, WithoutRemoteValuesTheSwitchReadsTrueAndTheSdkStaysOn) {
    remoteValues->Stop();  // offline: the fetch fails
    auto* widget = engine::GameObject::Create("TopSideWidget");
    widget->AddComponent<OverlayWidgetProbe>();
    StartApp();
    // A failed fetch still leads to one activation, with the default value True in place of a
    // remote one.
    ASSERT_TRUE(RunUntil([&] { return activations == 1; }));
    RunUntil([] { return false; }, 4);

    EXPECT_TRUE(TarvixController::IsSdkInitialized());
    EXPECT_NE(TarvixController::Instance(), nullptr);
    EXPECT_FALSE(widget->IsDestroyed());
    EXPECT_TRUE(log.Contains("[TarvixSDK] tarvixActive Couldn't Fetched From Remote, Using Default Value:True"));
    EXPECT_EQ(FirebaseEventCount("SDKSession_End"), 0u);
}

TEST_F(RemoteSwitchTest, ASwitchReadingFalseEndsTheSessionOnceAndTakesTheSdkDown) {
    remoteValues->MergeValues(R"({"tarvixActive": false})");
    // Held weakly because the switch destroys this object during the test; a raw pointer could not
    // be checked afterwards.
    engine::WeakRef<engine::GameObject> widget = engine::GameObject::Create("TopSideWidget");
    widget->AddComponent<OverlayWidgetProbe>();
    StartApp();
    ASSERT_TRUE(RunUntil([] { return TarvixController::Instance() == nullptr; }));
    RunUntil([] { return false; }, 4);

    EXPECT_TRUE(log.Contains("[TarvixSDK] tarvixActive Fetched From Remote With Value:False"));
    // The analytics worker writes the event after the frame that made it.
    EXPECT_TRUE(WaitFor([] { return FirebaseEventCount("SDKSession_End") >= 1; }));
    // The wait above accepts one or more, so a session end that was recorded twice fails here with
    // its real count.
    EXPECT_EQ(FirebaseEventCount("SDKSession_End"), 1u);
    EXPECT_TRUE(WaitFor([&] { return log.Contains("Client is disconnected"); }));
    EXPECT_EQ(StoredEventCount("SDKSession_End"), 1u) << "the platform answered it before the client was closed";
    EXPECT_FALSE(TarvixController::IsSdkInitialized());
    EXPECT_TRUE(TarvixRemoteController::IsDisposed());
    EXPECT_FALSE(widget) << "the overlay removed itself";

    engine::WeakRef<engine::GameObject> lateWidget = engine::GameObject::Create("GalleryWidget");
    lateWidget->AddComponent<OverlayWidgetProbe>();
    RunUntil([] { return false; }, 1);
    EXPECT_FALSE(lateWidget) << "a widget made after the switch-off removes itself";

    // The game goes on; its reports no longer reach the platform.
    const auto storedBefore = server->StoredEvents().size();
    // Removes the send messages of the SDK's active time, such as the session events, which would
    // otherwise match the broad text searched for below.
    log.Clear();
    Tarvix::TarvixEvent::OnLevelStarted(2, 0);
    Tarvix::TarvixEvent::OnLevelCompleted(2, 0);
    RunUntil([] { return false; }, 8);
    EXPECT_FALSE(log.Contains("Sending An Event With Name:"));
    EXPECT_EQ(server->StoredEvents().size(), storedBefore);
}

TEST_F(RemoteSwitchTest, MissingFirebaseDependenciesLeaveTheSwitchUnreadAndTheSdkOn) {
    engine::Settings::Set("firebase.dependencies_available", "false");
    // The value says off on purpose: had it been read, the SDK would be taken down, so a running
    // SDK proves that it was not.
    remoteValues->MergeValues(R"({"tarvixActive": false})");
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Could not resolve all Firebase dependencies"); }));
    RunUntil([] { return false; }, 16);

    EXPECT_TRUE(log.Contains("[TarvixSDK] Could not resolve all Firebase dependencies: UnavailableMissing"));
    // Unlike a failed fetch, which activates defaults once, missing dependencies lead to no
    // activation.
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(TarvixController::IsSdkInitialized());
    EXPECT_NE(TarvixController::Instance(), nullptr);
}

}  // namespace
}  // namespace analyticstest
