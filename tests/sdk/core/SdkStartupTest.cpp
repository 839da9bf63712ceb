/*
 * Runs the SDK from start to end against a local platform server and checks logins, retries, saved
 * identities, life cycle and shut-down. A test first registers its recording types and injects
 * server faults, then starts the app and runs frames until a login count, a log line or a stored
 * event shows that the step is done. Order is checked through one shared list of what controllers
 * and listeners saw, and through positions in the captured log. A second launch is played within
 * the same process by ending the SDK and running the load hooks again, so counters such as
 * loggedIn go on from the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "devworld/SecretText.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/IController.h"
#include "sdk/core/IMono.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixController.h"
#include "sdk/core/TarvixFirebaseController.h"
#include "sdk/public/TarvixStartup.h"
#include "sdk/core/TypeRegistry.h"
#include "sdk/core/UserLoginData.h"
#include "services/firebase/FirebaseWorker.h"
#include "tests/sdk/core/SdkStartupFixture.h"

namespace sdktest {
namespace {

using devworld::Fault;
using devworld::FaultKind;
using Drelt::Platform::DreltPlatformClient;
using Tarvix::TarvixController;
using Tarvix::TKPlatformController;
using Tarvix::UserLoginData;
namespace TKClient = Drelt::Platform::TKClient;

// What the SDK did, in order, as the test controllers and listeners saw it.
std::vector<std::string>& Seen() {
    // One list serves the whole process, because the registry creates the controllers and
    // listeners itself and the tests have no other way to hand them a place to write.
    static std::vector<std::string> seen;
    return seen;
}

// The letter makes each instantiation a class of its own. The registry refuses a class it already
// holds, so two controllers need two types.
template <char Name>
class RecordingController : public Tarvix::IController {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init() override {
        Seen().push_back(std::string(1, Name) + ".Init");
        _initialized = true;
    }
    void Dispose() override { Seen().push_back(std::string(1, Name) + ".Dispose"); }

private:
    bool _initialized = false;
};

class RecordingListener : public Tarvix::IMono {
public:
    void OnApplicationPause(bool pauseStatus) override { Seen().push_back(pauseStatus ? "paused" : "continued"); }
    void OnApplicationQuit() override { Seen().push_back("quit"); }
};

using SdkStartupTest = SdkStartupFixture;

// Where the first entry holding the text is in the captured log; -1 when none holds it.
long IndexOf(const engine::LogCapture& log, const std::string& text) {
    // The records are fetched once, so that all positions refer to the same state of the log even
    // while background threads add to it.
    const auto records = log.Records();
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (records[index].message.find(text) != std::string::npos) return static_cast<long>(index);
    }
    return -1;
}

TEST_F(SdkStartupTest, AFreshInstallLogsInSavesTheCredentialsAndRaisesLoggedInOnTheMainThread) {
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn > 0; }));

    // RunUntil stops at the first login, so a count of 1 here means that this login was raised on
    // the main thread and not on one of the client's threads.
    EXPECT_EQ(loggedInOnMainThread, 1);
    EXPECT_TRUE(TKPlatformController::LoggedIn());
    EXPECT_TRUE(TarvixController::IsSdkInitialized());
    const auto response = DreltPlatformClient::LoginResponse();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->newUser) << "a first login carries no credentials";
    EXPECT_EQ(UserLoginData::AuthToken(), response->authToken);
    EXPECT_EQ(UserLoginData::DeviceToken(), response->deviceToken);
    EXPECT_EQ(engine::Preferences::GetString("save-key-tk-user-id"), response->tkUserID);
    EXPECT_EQ(engine::CredentialStore::Shared().Get("save-key-auth-token"), response->authToken);
    // The tokens belong in the credential store and only the user id in the preferences, so a
    // token key must not turn up here.
    EXPECT_FALSE(engine::Preferences::HasKey("save-key-auth-token"));
    EXPECT_FALSE(engine::Preferences::HasKey("save-key-device-token"));
    EXPECT_TRUE(engine::Preferences::HasKey("tk_install_time"));
    EXPECT_TRUE(log.Contains("[TarvixSDK] IDFA:"));
}

TEST_F(SdkStartupTest, StartUpRunsInOrderAndRaisesInitializedOnce) {
    Tarvix::TypeRegistry<Tarvix::IController>::Register<RecordingController<'A'>>();
    Tarvix::TypeRegistry<Tarvix::IController>::Register<RecordingController<'B'>>();
    // Subscribed before the start because the wallet data is cleared while the SDK starts, ahead
    // of the controllers.
    TarvixController::GetWalletData().PropertyChanged.Subscribe(
        [](Tarvix::WalletData&, std::string_view name) { Seen().push_back("cleared " + std::string(name)); });
    TarvixController::Initialized.Subscribe([] {
        // The flag is read inside the handler, at the moment the event is raised; reading it after
        // the frame would not show an event that came too early.
        Seen().push_back(TarvixController::IsSdkInitialized() ? "Initialized when ready" : "Initialized too early");
    });
    // The SDK is not ready yet, so this callback is held back; the list below places it after the
    // subscribers of Initialized.
    TarvixController::SubscribeToInit([] { Seen().push_back("deferred"); });

    StartApp();
    ASSERT_TRUE(RunUntil([&] { return TarvixController::IsSdkInitialized(); }));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"cleared NftId", "cleared OwnerAddress", "A.Init", "B.Init",
                                                "Initialized when ready", "deferred"}));
    const long waiting = IndexOf(log, "[TarvixSDK] Waiting to login");
    const long loggedInLine = IndexOf(log, "[TarvixSDK] [LOGIN] Login successful.");
    const long initializing = IndexOf(log, "[TarvixSDK] Logged in, now initializing the TARVIX");
    const long initialized = IndexOf(log, "[TarvixSDK]|[TarvixSelfQA] Tarvix SDK Initialized");
    // A missing line has position -1, which would pass as smaller than the others. Once this one
    // is known to be found, the chain of comparisons covers the rest.
    EXPECT_GE(waiting, 0);
    EXPECT_LT(waiting, loggedInLine);
    EXPECT_LT(loggedInLine, initializing);
    EXPECT_LT(initializing, initialized);

    Seen().clear();
    // Raising the event by hand stands for a later login and reaches the SDK's own subscriber
    // without another round trip to the server.
    TKPlatformController::DreltPlatformLoggedIn.Raise();
    EXPECT_TRUE(Seen().empty()) << "a later login starts nothing";
    EXPECT_EQ(log.Count("[TarvixSDK] Tarvix Already Initialized, Not Initializing Again"), 1u);
}

// A controller whose start fails.
class FailingController : public Tarvix::IController {
public:
    // Stays false for good, so the test can show that the SDK becomes ready even though one
    // controller never does.
    bool IsInitialized() const override { return false; }
    void Init() override {
        Seen().push_back("failing.Init");
        throw std::runtime_error("controller broke");
    }
    void Dispose() override { Seen().push_back("failing.Dispose"); }
};

enum class StartUpFault { ControllerInit, InitializedSubscriber };

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
std::string FaultName(StartUpFault fault) {
    return fault == StartUpFault::ControllerInit ? "ControllerInit" : "InitializedSubscriber";
}
// GoogleTest finds this overload through the namespace of the enum, so it has to stay beside the
// type.
void PrintTo(StartUpFault fault, std::ostream* out) { *out << FaultName(fault); }

class FailingStartUpTest : public SdkStartupFixture, public ::testing::WithParamInterface<StartUpFault> {};

TEST_P(FailingStartUpTest, TheFailureIsLoggedOnceAndNothingRunsAgain) {
    // The failing controller is registered between A and B, so B.Init in the list shows that the
    // controllers after a failure are still started.
    Tarvix::TypeRegistry<Tarvix::IController>::Register<RecordingController<'A'>>();
    if (GetParam() == StartUpFault::ControllerInit) {
        Tarvix::TypeRegistry<Tarvix::IController>::Register<FailingController>();
    } else {
        TarvixController::Initialized.Subscribe([] { throw std::runtime_error("subscriber broke"); });
    }
    Tarvix::TypeRegistry<Tarvix::IController>::Register<RecordingController<'B'>>();
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));
    // The condition never holds, so this simply runs 40 frames, or 5 s on the engine's clock, in
    // which a repeated start would appear.
    RunUntil([] { return false; }, 40);

    const bool controllerFails = GetParam() == StartUpFault::ControllerInit;
    const std::vector<std::string> started = controllerFails
                                                 ? std::vector<std::string>{"A.Init", "failing.Init", "B.Init"}
                                                 : std::vector<std::string>{"A.Init", "B.Init"};
    EXPECT_EQ(Seen(), started);
    EXPECT_EQ(log.Count(controllerFails ? "A controller's start failed: std::runtime_error: controller broke"
                                        : "A subscriber of Initialized failed: std::runtime_error: subscriber broke"),
              1u);
    EXPECT_EQ(log.Count("[TarvixSDK] [LOGIN] Login successful."), 1u) << "the credentials are saved once";
    EXPECT_EQ(log.Count("[TarvixSDK] Logged in, now initializing the TARVIX"), 1u);
    EXPECT_EQ(log.Count("Sending An Event With Name:SDKSession_Start"), 1u) << "one analytics session";
    EXPECT_EQ(loggedIn, 1);
    EXPECT_TRUE(TarvixController::IsSdkInitialized());
    // Measured in real time over the whole run, so neither the start nor the handling of the error
    // may hold up a frame for 100 ms.
    EXPECT_LT(longestFrame, std::chrono::milliseconds(100));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingStartUpTest,
                         ::testing::Values(StartUpFault::ControllerInit, StartUpFault::InitializedSubscriber),
                         [](const auto& info) { return FaultName(info.param); });

// The SDK makes the platform client before anything of it runs and destroys it at shut-down; a
// client the host installed first is the one the SDK uses, and it is the host's to end.
TEST_F(SdkStartupTest, TheSdkOwnsThePlatformClientItMadeAndLeavesAHostsOwnAlone) {
    ASSERT_EQ(DreltPlatformClient::Current(), nullptr);
    StartApp();
    ASSERT_NE(DreltPlatformClient::Current(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));
    // The fixture calls ShutDown once more in TearDown, so a call on an SDK that is already down
    // has to be harmless.
    Tarvix::ShutDown();
    EXPECT_EQ(DreltPlatformClient::Current(), nullptr);
    EXPECT_FALSE(DreltPlatformClient::Initialized());

    // Installs a client that belongs to the test until this variable goes out of scope at its end,
    // after both checks of Current.
    const DreltPlatformClient::Installed hosts;
    // The hooks registered by StartApp are still there, so running the two stages is enough for a
    // new start.
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    EXPECT_EQ(DreltPlatformClient::Current(), &hosts.Client());
    // The count continues from the first start: 1 came from the SDK's own client, and the second
    // login goes through the host's.
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 2; }));
    EXPECT_TRUE(hosts.Client().LoginResponse().has_value());
    Tarvix::ShutDown();
    EXPECT_EQ(DreltPlatformClient::Current(), &hosts.Client());
}

// The SDK's Firebase worker lives from start-up to shut-down, and a start after a shut-down in
// the same process makes a new one that answers Firebase again.
TEST_F(SdkStartupTest, FirebaseAnswersAgainAfterAShutDownAndASecondStart) {
    int firebaseInitialized = 0;
    // Declared after the counter it writes to, so the subscription ends before the counter does.
    const engine::Subscription counted =
        Tarvix::TarvixFirebaseController::Initialized.SubscribeScoped([&] { ++firebaseInitialized; });
    StartApp();
    ASSERT_NE(services::FirebaseWorker::Current(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return firebaseInitialized == 1; }));
    Tarvix::ShutDown();
    EXPECT_EQ(services::FirebaseWorker::Current(), nullptr);

    StartApp();
    // The worker is checked straight after the hooks and before any frame, so it has to be made by
    // the start itself.
    ASSERT_NE(services::FirebaseWorker::Current(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return firebaseInitialized == 2; }));
}

TEST_F(SdkStartupTest, ASecondLaunchSendsTheSavedCredentialsAndTheServerSeesTheSameUser) {
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));
    // Copied while the first session is still up, to be compared with what the second launch
    // receives and loads.
    const std::string userId = UserLoginData::TkUserId();
    ASSERT_FALSE(userId.empty());

    // The app ends: its SDK object goes, which closes the client; only the data directory stays.
    engine::Object::Destroy(TarvixController::Instance()->GetGameObject());
    // The destruction takes effect during a frame, so one has to run before the instance is gone.
    loop.RunFrames(1, FrameSeconds);
    ASSERT_EQ(TarvixController::Instance(), nullptr);

    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 2; }));

    const auto response = DreltPlatformClient::LoginResponse();
    ASSERT_TRUE(response);
    // The server knows the user only if the saved credentials were sent; without them it would
    // register a new one, as on a first login.
    EXPECT_FALSE(response->newUser);
    EXPECT_EQ(response->tkUserID, userId);
    EXPECT_EQ(UserLoginData::TkUserId(), userId);
    EXPECT_FALSE(UserLoginData::AuthToken().empty());
    EXPECT_TRUE(TarvixController::IsSdkInitialized());
}

TEST_F(SdkStartupTest, FailedLoginsWaitLongerEachTimeAndStartOverAfterTheSeventh) {
    // The first seven logins are refused and the eighth goes through, which is just enough to see
    // the delay start over.
    server->InjectFault("login", Fault::ServiceErrorWith(TKClient::ErrorCode::InvalidCredentials), 7);
    StartApp();
    // Waits without frames, so the first login is still due when the measurement starts, however
    // long the connection took.
    ASSERT_TRUE(WaitFor([&] { return transportsOpened == 1; }));

    // From the moment the SDK queued the next login to the frame in which it was tried.
    std::vector<double> delays;
    double queuedAt = engine::Time::UnscaledTime();
    for (std::size_t attempt = 1; attempt <= 8; ++attempt) {
        // The limit of 1000 frames is 125 s on the engine's clock, which leaves room for the
        // longest delay of 64 s.
        ASSERT_TRUE(RunUntil([&] { return log.Count("[TarvixSDK] Trying To Login") == attempt; }, 1000)) << attempt;
        delays.push_back(engine::Time::UnscaledTime() - queuedAt);
        // The eighth login is not refused, so there is no failure to wait for.
        if (attempt == 8) break;
        // The refusal is awaited in real time while the engine's clock stands still. The server's
        // answering time therefore does not count towards the next delay.
        ASSERT_TRUE(WaitFor([&] { return loginsFailed == static_cast<int>(attempt); })) << attempt;
        queuedAt = engine::Time::UnscaledTime();
    }

    // The delay doubles with each failure, from 1 s up to 64 s after the sixth. The seventh
    // failure sets the counter back to 0, so the eighth login waits 1 s again.
    const std::vector<double> expected = {1, 2, 4, 8, 16, 32, 64, 1};
    ASSERT_EQ(delays.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        // A delay counts from the frame that moves the login in, so it may end a frame later.
        EXPECT_NEAR(delays[index], expected[index], FrameSeconds * 1.01) << "login " << index + 1;
    }
    EXPECT_EQ(log.Count("[TarvixSDK] Login Failed"), 7u);
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));
    EXPECT_EQ(TKPlatformController::LoginAttempts(), 0) << "the seventh failure wrapped the counter";
}

TEST_F(SdkStartupTest, ALoginRefusedForAnUnknownSessionStartsOneRetry) {
    // The code differs from that of the refused credentials, but the login must still follow the
    // ordinary retry and not the path for a session that expires later.
    server->InjectFault("login", Fault::ServiceErrorWith(TKClient::ErrorCode::InvalidSession), 1);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));
    // Long enough for a second retry, two seconds after the failure, to show.
    RunUntil([] { return false; }, 40);

    // One failure raises the counter to 1, and the login that then succeeds does not set it back.
    EXPECT_EQ(TKPlatformController::LoginAttempts(), 1);
    EXPECT_EQ(log.Count("[TarvixSDK] Login Failed"), 1u);
    EXPECT_EQ(log.Count("[TarvixSDK] Trying To Login"), 2u);
    EXPECT_EQ(log.Count("[LOGIN] Attempting Login."), 2u);
    EXPECT_EQ(log.Count("Trying To Re-Login"), 0u);
    // The retry uses the connection that is already open, so the transport is opened once for both
    // logins.
    EXPECT_EQ(transportsOpened, 1);
    EXPECT_EQ(loggedIn, 1);
}

// A kept identity the platform keeps refusing as invalid credentials.
struct RefusedIdentityCase {
    const char* name;
    const char* userId;
    const char* credentialFile;  // none: no file
    // True if the file cannot be read as credentials and is therefore expected to be set aside
    // under another name.
    bool damaged;
};

void PrintTo(const RefusedIdentityCase& refused, std::ostream* out) { *out << refused.name; }

class RefusedIdentityTest : public SdkStartupFixture, public ::testing::WithParamInterface<RefusedIdentityCase> {};

TEST_P(RefusedIdentityTest, TheDeviceRegistersAfreshAndKeepsADamagedFileAside) {
    // Written after SetUp has chosen the data directory and before the start, so the SDK finds it
    // as if an earlier run had left it.
    engine::Preferences::SetString("save-key-tk-user-id", GetParam().userId);
    const auto credentialFile = appData.Path() / "credentials.json";
    if (GetParam().credentialFile != nullptr) {
        appData.Write("credentials.json", GetParam().credentialFile);
    }
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));

    const auto response = DreltPlatformClient::LoginResponse();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->newUser);
    // Three refusals use up the kept identity. The fourth login carries none and is the one that
    // makes a new user.
    EXPECT_EQ(log.Count("[TarvixSDK] Login Failed"), 3u) << "the kept identity is refused three times first";
    EXPECT_EQ(log.Count("this device registers as a new user"), 1u);
    EXPECT_EQ(UserLoginData::TkUserId(), response->tkUserID);
    EXPECT_EQ(UserLoginData::AuthToken(), response->authToken);
    EXPECT_EQ(UserLoginData::DeviceToken(), response->deviceToken);

    std::vector<std::filesystem::path> keptAside;
    for (const auto& entry : std::filesystem::directory_iterator(appData.Path())) {
        // The name goes on after this prefix with a part the test does not know, so the directory
        // is searched instead of opening a fixed path.
        if (entry.path().filename().string().starts_with("credentials.json.damaged-")) keptAside.push_back(entry.path());
    }
    if (GetParam().damaged) {
        ASSERT_EQ(keptAside.size(), 1u);
        std::ifstream stream(keptAside.front());
        // The file set aside must hold exactly what was written, so nothing of the user's old data
        // is lost when a new file is made.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), GetParam().credentialFile);
        EXPECT_TRUE(log.Contains("The credential file could not be used; it is kept as"));
    } else {
        EXPECT_TRUE(keptAside.empty());
    }

    // The new identity is the one the next launch sends.
    engine::Object::Destroy(TarvixController::Instance()->GetGameObject());
    loop.RunFrames(1, FrameSeconds);
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 2; }));
    // This shows that the new identity was saved over the refused one; otherwise the second launch
    // would be refused or register yet another user.
    EXPECT_FALSE(DreltPlatformClient::LoginResponse()->newUser);
    EXPECT_EQ(DreltPlatformClient::LoginResponse()->tkUserID, response->tkUserID);
}

// The damaged file breaks off inside a key, so it is not valid JSON. The garbage id has control
// characters and no file with it. The forgotten user has a well-formed file whose tokens the
// server does not know, so that file is not set aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedIdentityTest,
    ::testing::Values(RefusedIdentityCase{"DamagedCredentialFile", "tk-user-of-an-earlier-run", "{\"save-key-auth", true},
                      RefusedIdentityCase{"GarbageUserId", "\x01\x02 not an id", nullptr, false},
                      RefusedIdentityCase{"UserTheServerForgot", "tk-user-the-server-forgot",
                                          R"({"save-key-auth-token":"old-auth","save-key-device-token":"old-device"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkStartupTest, AnEmptyApiKeyLogsTheErrorOnceAndNeverLogsIn) {
    // Replaces the key that SetUp stored. This has to happen before StartApp, as the SDK looks at
    // it during the start.
    engine::Settings::Set("platform.api_key", "");
    StartApp();
    ASSERT_TRUE(WaitFor([&] { return transportsOpened == 1; }));
    // The 200 frames are 25 s on the engine's clock, longer than the first four retry delays of 1,
    // 2, 4 and 8 s together, so a login started by mistake would be logged.
    RunUntil([] { return false; }, 200);

    EXPECT_EQ(log.Count("[TarvixSDK]|[TarvixSelfQA] TK Api Key is null or empty. Please login and fetch your configs and try again"),
              1u);
    EXPECT_EQ(log.Count("Trying To Login"), 0u);
    EXPECT_EQ(loggedIn, 0);
    EXPECT_FALSE(TarvixController::IsSdkInitialized());
}

TEST_F(SdkStartupTest, AnExpiredSessionLogsInAgainAndTheQueuedRequestIsSentAfterwards) {
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));

    // A server error first: only the expired session that follows may log in again.
    server->InjectFault("trackEvents", Fault::Of(FaultKind::Http500WithB3), 1);
    server->ExpireAllSessions();
    // The SDK sends events of its own, so a random id is what tells this one apart in the server's
    // store.
    const std::string replayId = "replay-" + devworld::SecretText::RandomHex(8);
    std::vector<TKClient::AnalyticsEvent> events(1);
    events[0].__set_name("Level_Start");
    events[0].__set_replay_id(replayId);
    DreltPlatformClient::TrackAnalyticsEvent(events);

    const auto stored = [&] {
        // The store is read anew on each call, because RunUntil asks after every frame and the
        // event arrives only after the new login.
        for (const auto& event : server->StoredEvents()) {
            if (event.replay_id == replayId) return true;
        }
        return false;
    };
    ASSERT_TRUE(RunUntil(stored));
    EXPECT_EQ(log.Count("status:FailedSessionExpired\nTrying To Re-Login"), 1u);
    // The total is 1 as well, so the one new login came from the expired session and the server
    // error before it caused none.
    EXPECT_EQ(log.Count("Trying To Re-Login"), 1u);
    EXPECT_EQ(loggedIn, 2) << "every login raises the event";
    EXPECT_EQ(log.Count("[TarvixSDK] Tarvix Already Initialized, Not Initializing Again"), 1u);
    EXPECT_TRUE(TKPlatformController::LoggedIn());
}

TEST_F(SdkStartupTest, LifecycleReachesTheListenersOnlyOnceTheSdkIsReady) {
    Tarvix::TypeRegistry<Tarvix::IController>::Register<RecordingController<'A'>>();
    Tarvix::TypeRegistry<Tarvix::IMono>::Register<RecordingListener>();
    StartApp();
    // After a single frame the objects exist but the login is not finished, so both messages
    // arrive at an SDK that is not ready and must not be passed on.
    loop.RunFrames(1, FrameSeconds);
    engine::SceneManager::BroadcastApplicationPause(true);
    engine::SceneManager::BroadcastApplicationQuit();
    EXPECT_FALSE(log.Contains("Application Paused"));

    ASSERT_TRUE(RunUntil([&] { return TarvixController::IsSdkInitialized(); }));
    // Removes the A.Init entry of the start, so that the list holds only the life cycle calls.
    Seen().clear();
    engine::SceneManager::BroadcastApplicationPause(true);
    engine::SceneManager::BroadcastApplicationPause(false);
    engine::SceneManager::BroadcastApplicationQuit();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"paused", "continued", "quit"}));
    EXPECT_TRUE(log.Contains("[TarvixSDK] Application Paused"));
    EXPECT_TRUE(log.Contains("[TarvixSDK] Application Continued"));
    EXPECT_TRUE(log.Contains("[TarvixSDK] Application Quit"));

    // The remote switch: on changes nothing; off ends the session and takes the SDK down.
    Seen().clear();
    TarvixController::Instance()->OnRemoteValuesActivated(true);
    EXPECT_TRUE(Seen().empty());
    // The listener hears the end of the session within this call. The controllers are disposed
    // only in the next frame, when the SDK object is really destroyed.
    TarvixController::Instance()->OnRemoteValuesActivated(false);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"quit"}));
    loop.RunFrames(1, FrameSeconds);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"quit", "A.Dispose"}));
    EXPECT_EQ(TarvixController::Instance(), nullptr);
    EXPECT_FALSE(TarvixController::IsSdkInitialized());
    // The client closes on its own threads, so this waits in real time and runs no more frames.
    EXPECT_TRUE(WaitFor([] { return !DreltPlatformClient::Initialized(); })) << "the platform client is closed";
}

// The app quits, or the remote switch turns the SDK off, while the platform does not answer, as
// behind a network that drops everything.
enum class SdkEnding { Quit, SwitchOff };

std::string EndingName(SdkEnding ending) { return ending == SdkEnding::Quit ? "Quit" : "SwitchOff"; }
void PrintTo(SdkEnding ending, std::ostream* out) { *out << EndingName(ending); }

class OfflineEndingTest : public SdkStartupFixture, public ::testing::WithParamInterface<SdkEnding> {};

TEST_P(OfflineEndingTest, TheFrameGoesOnAndTheSessionEndIsWaitedForAfterwards) {
    StartApp();
    ASSERT_TRUE(RunUntil([] { return TarvixController::IsSdkInitialized(); }));
    // The start event must have been stored before the fault is set; otherwise the delay would be
    // spent on that batch and not on the one that ends the session.
    ASSERT_TRUE(RunUntil([&] {
        const auto events = server->StoredEvents();
        return std::any_of(events.begin(), events.end(), [](const auto& event) { return event.name == "SDKSession_Start"; });
    }));
    // The answer takes 5 s, longer than the 2000 ms that the shut-down is willing to wait, so the
    // limit is certain to be reached.
    server->InjectFault("trackEvents", Fault::DelayFor(std::chrono::seconds(5)), 1);

    // Forgets the frames of the start, so that only those from the ending on are measured.
    longestFrame = {};
    const auto ending = std::chrono::steady_clock::now();
    if (GetParam() == SdkEnding::Quit) {
        engine::SceneManager::BroadcastApplicationQuit();
    } else {
        TarvixController::Instance()->OnRemoteValuesActivated(false);
    }
    const auto endingTook = std::chrono::steady_clock::now() - ending;
    // Eight frames are one second on the engine's clock, enough for the switched-off SDK object to
    // be destroyed.
    RunUntil([] { return false; }, 8);
    EXPECT_LT(endingTook, std::chrono::milliseconds(100));
    EXPECT_LT(longestFrame, std::chrono::milliseconds(100));
    // Quitting leaves the SDK object in the scene, while the remote switch removes it.
    EXPECT_EQ(TarvixController::Instance() == nullptr, GetParam() == SdkEnding::SwitchOff);
    // The waiting must not have begun yet: during these frames the unanswered batch is neither
    // waited for nor reported.
    EXPECT_FALSE(log.Contains("still unanswered"));

    // The app ends the SDK once its window is gone: that waits for the session's end, within the limit.
    Tarvix::ShutDown();
    EXPECT_TRUE(log.Contains("analytics batch(es) still unanswered after 2000 ms"));
    // The client is closed even though the last batch got no answer within the limit.
    EXPECT_TRUE(log.Contains("Client is disconnected"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OfflineEndingTest, ::testing::Values(SdkEnding::Quit, SdkEnding::SwitchOff),
                         [](const auto& info) { return EndingName(info.param); });

TEST_F(SdkStartupTest, NoCredentialReachesTheLog) {
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 1; }));
    // Proves that the login was captured, so that finding no secret below does not merely mean an
    // empty log.
    ASSERT_TRUE(log.Contains("[TarvixSDK] [LOGIN] Login successful."));

    const std::vector<std::string> secrets = {UserLoginData::AuthToken(), UserLoginData::DeviceToken(),
                                              DreltPlatformClient::SessionId(), apiKey, developerKey};
    for (const std::string& secret : secrets) {
        // A secret that is empty or very short would make the search in the log meaningless, so
        // its length is checked first.
        ASSERT_GE(secret.size(), 8u);
        EXPECT_EQ(log.Count(secret), 0u);
    }
}

}  // namespace
}  // namespace sdktest
