/*
 * Checks the server's HTTP side: which request bodies, content types and tokens it accepts, what
 * the admin listings reveal, and when it speaks plain HTTP. RPC calls go through the fixture's
 * client, and admin calls through a separate HTTPS client with a bearer token. Several tests
 * finish with an ordinary login or event call, to show that the refused requests changed nothing
 * and did not stop the server.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/devworld/PlatformServerTest.h"

namespace devworld::test {
namespace {

using Drelt::Platform::TKClient::Generated::Service_login_args;

class HttpTest : public PlatformServerTest {
protected:
    // Needs a server started with HTTPS, as it reads the CA file that the server provides.
    httplib::Client AdminClient() {
        httplib::Client admin("https://" + Server().HostName());
        admin.set_ca_cert_path(Server().CaFile().string());
        return admin;
    }
    httplib::Headers AdminAuth() { return {{"Authorization", "Bearer " + Server().AdminToken()}}; }
};

TEST_F(HttpTest, MalformedCallsGetAnErrorAndTheServerKeepsServing) {
    StartServer();
    Service_login_args args;
    args.req = FirstLogin();
    // A valid call, so that its first half below is bad only because it was cut off.
    const std::string login = RawRpcClient::Encode("login", args);
    // A strict header of type Reply, then a list whose count claims far more than the body holds.
    const std::string notACall = std::string("\x80\x01\x00\x02\0\0\0\x05login\0\0\0\x01", 17);
    // The body names field 2 as a list of structs with 0x7fffffff elements and then ends. The
    // server has to refuse it without reserving room for 2147483647 of them. The explicit size is
    // needed because of the zero bytes: 4 + 4 + 11 + 4 + 4 + 4 = 31.
    const std::string hugeList = std::string("\x80\x01\x00\x01\0\0\0\x0btrackEvents\0\0\0\x01\x0f\x00\x02\x0c\x7f\xff\xff\xff", 31);
    for (const std::string& body : {std::string(), std::string("<html>hello</html>"), login.substr(0, login.size() / 2),
                                    notACall, hugeList}) {
        const auto reply = Client().Post(body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
    }
    EXPECT_TRUE(Client().Login(FirstLogin()).newUser);
}

TEST_F(HttpTest, AcceptsBothHeaderForms) {
    StartServer();
    // The same login is sent once with the version word and once in the older form. Both use empty
    // credentials, so each creates a new user.
    for (const bool strictHeader : {true, false}) {
        Service_login_args args;
        args.req = FirstLogin();
        const auto reply = Client().Post(RawRpcClient::Encode("login", args, strictHeader));
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        Drelt::Platform::TKClient::LoginResponse response;
        Drelt::Platform::TKClient::Generated::Service_login_presult result;
        result.success = &response;
        RawRpcClient::Decode(reply->body, result);
        EXPECT_TRUE(result.__isset.success && response.newUser);
    }
}

TEST_F(HttpTest, RefusesOversizedBodiesAndOtherContentTypes) {
    StartServer();
    // 2 << 20 is 2097152 bytes, or 2 MiB. The status 413 shows that the size is refused before the
    // content is read as a call.
    const auto oversized = Client().Post(std::string(2 << 20, 'x'));
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);

    Service_login_args args;
    args.req = FirstLogin();
    // The body is a valid login, so only the content type can be the reason for the refusal.
    const auto json = Client().Post(RawRpcClient::Encode("login", args), "application/json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 415);
}

TEST_F(HttpTest, AdminEndpointRefusesAMissingOrWrongToken) {
    StartServer();
    auto admin = AdminClient();
    const std::string token = Server().AdminToken();
    // In order: no header, the token without "Bearer", the token with one character too many, and
    // "Bearer" with nothing after it.
    const httplib::Headers wrongHeaders[] = {
        {}, {{"Authorization", token}}, {{"Authorization", "Bearer " + token + "0"}}, {{"Authorization", "Bearer "}}};
    for (const auto& headers : wrongHeaders) {
        for (const char* path : {"/admin/users", "/admin/sessions", "/admin/events", "/admin/event-counts"}) {
            SCOPED_TRACE(path);
            const auto reply = admin.Get(path, headers);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 401);
        }
        for (const char* path : {"/admin/faults", "/admin/fault-rates", "/admin/expire-sessions"}) {
            SCOPED_TRACE(path);
            const auto reply = admin.Post(path, headers, R"({"kind": "Delay"})", "application/json");
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 401);
        }
    }
    const auto session = Client().Login(FirstLogin()).sessionID;
    // An accepted expire-sessions call would have ended a session, so this one is opened
    // afterwards only to show that calls still work.
    EXPECT_TRUE(Client().TrackEvents(session, {}));  // nothing above expired it
}

TEST_F(HttpTest, AdminListingsShowUsersButNoSecrets) {
    StartServer();
    const auto user = Client().Login(FirstLogin());
    Drelt::Platform::TKClient::AnalyticsEvent event;
    event.__set_name("level_start");
    event.__set_replay_id("replay-1");
    // Both copies carry the same replay id, so the count below is 1 and not 2.
    ASSERT_TRUE(Client().TrackEvents(user.sessionID, {event, event}));
    auto admin = AdminClient();

    const auto counts = admin.Get("/admin/event-counts", AdminAuth());
    ASSERT_TRUE(counts);
    ASSERT_EQ(counts->status, 200);
    EXPECT_EQ(nlohmann::json::parse(counts->body), (nlohmann::json{{"level_start", 1}})) << "stored once";

    std::string listings;
    for (const char* path : {"/admin/users", "/admin/sessions", "/admin/events"}) {
        const auto reply = admin.Get(path, AdminAuth());
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        listings += reply->body;
    }
    EXPECT_NE(listings.find(user.tkUserID), std::string::npos);
    EXPECT_NE(listings.find("replay-1"), std::string::npos);
    // A session may appear as its first four characters and an ellipsis. The loop below rules out
    // the first eight, so the shortened form passes and a longer piece of any secret fails.
    EXPECT_NE(listings.find(user.sessionID.substr(0, 4) + "…"), std::string::npos);
    for (const std::string& secret : {user.sessionID, user.authToken, user.deviceToken}) {
        EXPECT_EQ(listings.find(secret.substr(0, 8)), std::string::npos);
    }

    const auto expired = admin.Post("/admin/expire-sessions", AdminAuth(), "", "application/json");
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->status, 200);
    EXPECT_EQ(ErrorOf([&] { Client().TrackEvents(user.sessionID, {}); }),
              Drelt::Platform::TKClient::ErrorCode::InvalidSession);
}

TEST_F(HttpTest, PlainHttpOnlyWhenAsked) {
    StartServer();
    EXPECT_TRUE(std::filesystem::exists(Server().CaFile()));
    httplib::Client plain("http://" + Server().HostName());
    // The port expects TLS, so a plain request gets no HTTP reply at all.
    EXPECT_FALSE(plain.Get("/admin/users"));

    // Replaces the HTTPS server. Without TLS there is no CA file, and its path is empty.
    StartServer([](PlatformServerOptions& options) { options.plainHttp = true; });
    EXPECT_TRUE(Server().CaFile().empty());
    EXPECT_EQ(Server().RpcUrl().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(Client().Login(FirstLogin()).newUser);
}

}  // namespace
}  // namespace devworld::test
