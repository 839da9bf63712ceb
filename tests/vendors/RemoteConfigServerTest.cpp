/*
 * Checks over HTTP who may change the remote config server's values and which bodies it takes.
 * Every case starts a new server in its own data directory, posts one change to the admin path and
 * then reads the public values to see whether the change took hold. The reply's status and the
 * value afterwards are checked separately, so a refusal that still changed something would fail.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devworld/SecretFile.h"
#include "devworld/remoteconfig/RemoteConfigServer.h"
#include "tests/vendors/TempDataDirectory.h"

namespace {

// One admin request with its expected outcome. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct AdminCase {
    const char* name;
    bool withToken;
    // Null means the server's real token is sent; it has no effect when withToken is false.
    const char* wrongToken;
    const char* body;
    int status;
    // The flag starts out true on a new server, so true here means that the request changed
    // nothing.
    bool activeAfter;
};

void PrintTo(const AdminCase& scenario, std::ostream* out) { *out << scenario.name; }

class RemoteConfigAdminTest : public testing::TestWithParam<AdminCase> {};

TEST_P(RemoteConfigAdminTest, SwitchesTheValueOnlyWithTheAdminToken) {
    const AdminCase& scenario = GetParam();
    vendors::test::TempDataDirectory data;
    devworld::RemoteConfigServer server({data.Path()});
    server.Start();
    // Read from the file and not from the server object, which proves that another process could
    // find the token there.
    const auto token = devworld::SecretFile::Read(server.AdminTokenFile());
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(*token, server.AdminToken());

    httplib::Client client("127.0.0.1", server.Port());
    httplib::Headers headers;
    if (scenario.withToken) {
        headers.emplace("Authorization", "Bearer " + (scenario.wrongToken != nullptr ? std::string(scenario.wrongToken) : *token));
    }
    const auto reply = client.Post("/admin/values", headers, scenario.body, "application/json");
    // The result is empty when no answer arrived at all, and must be checked before it is
    // dereferenced.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, scenario.status);
    // The token must not appear in a reply, whether the request was accepted or refused.
    EXPECT_EQ(reply->body.find(*token), std::string::npos);

    // Sent without the token: reading the values needs none.
    const auto values = client.Get("/remote-config");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->status, 200);
    EXPECT_EQ(nlohmann::json::parse(values->body).at("tarvixActive"), scenario.activeAfter);
}

// NestedValue carries a valid flag next to a nested object. The value staying true shows that a
// body is taken whole or not at all.
INSTANTIATE_TEST_SUITE_P(
    Requests, RemoteConfigAdminTest,
    testing::Values(AdminCase{"WithToken", true, nullptr, R"({"tarvixActive": false})", 200, false},
                    AdminCase{"WithoutToken", false, nullptr, R"({"tarvixActive": false})", 401, true},
                    AdminCase{"WrongToken", true, "0123", R"({"tarvixActive": false})", 401, true},
                    AdminCase{"NotAnObject", true, nullptr, R"([false])", 400, true},
                    AdminCase{"NestedValue", true, nullptr, R"({"tarvixActive": false, "x": {"y": 1}})", 400, true}),
    [](const testing::TestParamInfo<AdminCase>& info) { return info.param.name; });

}  // namespace
