/*
 * Checks how the platform server creates users, recognises returning ones and refuses bad
 * credentials. A first login sends empty credentials and gets new ones; LoginAgain sends those
 * back to be recognised. The remaining tests cover the server time sent with a login and what the
 * log may contain. Users live in the data directory, which outlasts a server restart within a
 * test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "tests/devworld/PlatformServerTest.h"

namespace devworld::test {
namespace {

using Drelt::Platform::TKClient::ErrorCode;
using Drelt::Platform::TKClient::LoginRequest;
using Drelt::Platform::TKClient::LoginResponse;

class LoginTest : public PlatformServerTest {};

TEST_F(LoginTest, FirstLoginCreatesAUserWithFreshRandomCredentials) {
    StartServer();
    const LoginResponse first = Client().Login(FirstLogin());
    const LoginResponse second = Client().Login(FirstLogin());

    EXPECT_TRUE(first.newUser);
    // The length is only a lower bound, so longer secrets also pass.
    for (const std::string* secret : {&first.sessionID, &first.authToken, &first.deviceToken}) {
        EXPECT_GE(secret->size(), 32u);
    }
    EXPECT_FALSE(first.tkUserID.empty());
    EXPECT_NE(first.tkUserID, second.tkUserID);
    EXPECT_NE(first.sessionID, second.sessionID);
    EXPECT_NE(first.authToken, second.authToken);
    EXPECT_NE(first.authToken, first.deviceToken);
    EXPECT_TRUE(first.__isset.serverTime && first.__isset.batchSize && first.__isset.debugPanel);
}

TEST_F(LoginTest, ReturningUserIsRecognisedAcrossARestart) {
    StartServer();
    const LoginResponse first = Client().Login(FirstLogin());
    // The old server is destroyed before the new one opens the same directory, so the user can be
    // known only from what was stored on disk.
    StartServer();  // same data directory, new process state

    const LoginResponse again = Client().Login(LoginAgain(first));

    EXPECT_FALSE(again.newUser);
    EXPECT_EQ(again.tkUserID, first.tkUserID);
    EXPECT_EQ(again.authToken, first.authToken);
    EXPECT_EQ(again.deviceToken, first.deviceToken);
    EXPECT_NE(again.sessionID, first.sessionID);
    // The new session must also be usable, and an empty batch is enough to show it.
    EXPECT_TRUE(Client().TrackEvents(again.sessionID, {}));
}

TEST_F(LoginTest, RefusesWrongKeysAndCredentials) {
    StartServer();
    const LoginResponse user = Client().Login(FirstLogin());
    // Each case spoils one aspect of a login that would otherwise succeed, so the error can come
    // only from that change.
    struct Case {
        const char* name;
        std::function<void(LoginRequest&)> spoil;
        ErrorCode::type expected;
    };
    const Case cases[] = {
        {"wrong API key", [](LoginRequest& r) { r.__set_apiKey("devworld-test-api-kez"); }, ErrorCode::InvalidSDKAPIKey},
        {"empty API key", [](LoginRequest& r) { r.__set_apiKey(""); }, ErrorCode::InvalidSDKAPIKey},
        {"no API key", [](LoginRequest& r) { r.__isset.apiKey = false; }, ErrorCode::InvalidSDKAPIKey},
        {"wrong auth token", [](LoginRequest& r) { r.authToken.back() ^= 1; }, ErrorCode::InvalidCredentials},
        {"wrong device token", [](LoginRequest& r) { r.__set_deviceToken(r.authToken); }, ErrorCode::InvalidCredentials},
        {"empty tokens", [](LoginRequest& r) { r.__set_authToken(""); r.__set_deviceToken(""); },
         ErrorCode::InvalidCredentials},
        {"unknown user", [](LoginRequest& r) { r.__set_tkUserID("0123456789abcdef"); }, ErrorCode::InvalidCredentials},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one change from reaching the next.
        LoginRequest request = LoginAgain(user);
        c.spoil(request);
        EXPECT_EQ(ErrorOf([&] { Client().Login(request); }), c.expected);
    }
}

TEST_F(LoginTest, ServerTimeCarriesTheConfiguredOffset) {
    StartServer([](PlatformServerOptions& options) { options.serverTimeOffset = std::chrono::hours(1); });
    // The server reads its clock somewhere between the two readings, so its time must lie between
    // them once the hour is added to both.
    const auto before = std::chrono::system_clock::now();
    const LoginResponse response = Client().Login(FirstLogin());
    const auto after = std::chrono::system_clock::now();

    const auto toMs = [](auto time) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    };
    EXPECT_GE(response.serverTime, toMs(before + std::chrono::hours(1)));
    EXPECT_LE(response.serverTime, toMs(after + std::chrono::hours(1)));
}

TEST_F(LoginTest, NoSecretReachesTheLog) {
    engine::LogCapture log;
    StartServer();
    const LoginResponse user = Client().Login(FirstLogin());
    Client().Login(LoginAgain(user));
    LoginRequest wrong = LoginAgain(user);
    wrong.authToken.back() ^= 1;
    // ErrorOf catches the expected error, so the test goes on to search the log.
    ErrorOf([&] { Client().Login(wrong); });

    for (const std::string& secret : {std::string(kApiKey), user.sessionID, user.authToken, user.deviceToken,
                                      wrong.authToken, Server().AdminToken()}) {
        EXPECT_FALSE(log.Contains(secret));
    }
    // Shows that the capture did record the logins; with an empty log the checks above would pass
    // without meaning anything.
    EXPECT_TRUE(log.Contains(user.tkUserID));
}

}  // namespace
}  // namespace devworld::test
