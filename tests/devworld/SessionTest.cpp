/*
 * Checks when the platform stops honouring a session id: once its lifetime is over, when the id
 * was never issued, and after all sessions are expired together. Each test logs in first and then
 * makes session calls, expecting InvalidSession for the ids that must not work.
 */
#include <gtest/gtest.h>

#include "tests/devworld/PlatformServerTest.h"

namespace devworld::test {
namespace {

using Drelt::Platform::TKClient::ErrorCode;

class SessionTest : public PlatformServerTest {
protected:
    // Every method that needs a session, called with `sessionId`.
    void ExpectEveryMethodRefuses(const std::string& sessionId) {
        EXPECT_EQ(ErrorOf([&] { Client().TrackEvents(sessionId, {}); }), ErrorCode::InvalidSession);
        EXPECT_EQ(ErrorOf([&] { Client().GetTokenBalance(sessionId, "7"); }), ErrorCode::InvalidSession);
        EXPECT_EQ(ErrorOf([&] { Client().GetRewardingWindow(sessionId, "7"); }), ErrorCode::InvalidSession);
    }
};

TEST_F(SessionTest, SessionExpiresAfterItsLifetime) {
    StartServer();  // 10-minute sessions on the manual clock
    const auto session = Client().Login(FirstLogin()).sessionID;

    // At 9:59.999 the session still works; the second advance lands exactly on 10:00.000, so the
    // limit itself already counts as expired.
    _clock.Advance(std::chrono::minutes(10) - std::chrono::milliseconds(1));
    EXPECT_TRUE(Client().TrackEvents(session, {}));
    _clock.Advance(std::chrono::milliseconds(1));
    ExpectEveryMethodRefuses(session);
}

TEST_F(SessionTest, UnknownSessionsAreRefused) {
    StartServer();
    const auto session = Client().Login(FirstLogin()).sessionID;
    // The last id is a real one short of its final character, so matching by prefix would be
    // caught.
    for (const std::string& unknown : {std::string(), std::string("0"), session.substr(0, session.size() - 1)}) {
        SCOPED_TRACE(unknown);
        ExpectEveryMethodRefuses(unknown);
    }
}

TEST_F(SessionTest, ExpiringAllSessionsNeedsANewLogin) {
    StartServer();
    const auto user = Client().Login(FirstLogin());
    Server().ExpireAllSessions();
    ExpectEveryMethodRefuses(user.sessionID);

    const auto again = Client().Login(LoginAgain(user));
    EXPECT_TRUE(Client().TrackEvents(again.sessionID, {}));
}

}  // namespace
}  // namespace devworld::test
