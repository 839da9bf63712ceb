/*
 * Feeds JSON text through the session message parsers and checks what they accept, refuse and
 * preserve. Incoming text first becomes an RPC envelope with an id and a kind, and its body then
 * goes to the parser for approvals, updates or requests. Those parsers return an empty optional
 * for unusable input, so the tests tell a message that says no from one that cannot be read. The
 * last test runs the other way, writing messages and reading them back.
 */
#include "services/walletconnect/SessionMessages.h"

#include <gtest/gtest.h>

namespace services {
namespace {

// Takes the two steps a received answer needs: the envelope is parsed first, then its body as an
// approval. The EXPECT checks do not leave the function, so the explicit return is what prevents a
// failed parse from being dereferenced.
std::optional<SessionApproval> ApprovalOf(const std::string& text) {
    const auto rpc = SessionMessages::ParseRpc(text);
    EXPECT_TRUE(rpc) << text;
    if (!rpc) return std::nullopt;
    EXPECT_EQ(rpc->kind, RpcMessage::Kind::Result);
    return SessionMessages::ParseApproval(rpc->body);
}

TEST(SessionMessages, ReadsApprovalsAsDifferentWalletsWriteThem) {
    struct Case {
        const char* name;
        std::string result;
        int chainId;
        int networkId;
        bool hasMeta;
    };
    // The cases differ in what they leave out or write differently: a missing networkId reads as
    // 0, a chainId of "137" in quotes reads as the number 137, and a peerMeta of null counts as
    // absent, just like one that is not there.
    const Case cases[] = {
        {"official wallet",
         R"({"approved":true,"chainId":137,"networkId":0,"accounts":["0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"],"rpcUrl":"","peerId":"w1","peerMeta":{"description":"d","url":"https://wallet.example.com","icons":[],"name":"W"}})",
         137, 0, true},
        {"no networkId, rpcUrl or peerMeta",
         R"({"approved":true,"chainId":1,"accounts":["0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed"],"peerId":"w1"})", 1, 0, false},
        {"chain as decimal text, null metadata",
         R"({"approved":true,"chainId":"137","networkId":5,"accounts":["0xab","0xcd"],"peerId":"w1","peerMeta":null})", 137, 5, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto approval = ApprovalOf(R"({"id":1700000000000123,"jsonrpc":"2.0","result":)" + test.result + "}");
        ASSERT_TRUE(approval);
        EXPECT_TRUE(approval->approved);
        EXPECT_EQ(approval->chainId, test.chainId);
        EXPECT_EQ(approval->networkId, test.networkId);
        EXPECT_EQ(approval->peerId, "w1");
        EXPECT_FALSE(approval->accounts.empty());
        EXPECT_EQ(approval->peerMeta.has_value(), test.hasMeta);
    }
}

TEST(SessionMessages, TellsRejectionsFromUnusableApprovals) {
    // A rejection needs no chain, accounts or peer id; approved being false is enough for a usable
    // result.
    const auto rejected = SessionMessages::ParseApproval(nlohmann::json::parse(R"({"approved":false})"));
    ASSERT_TRUE(rejected);
    EXPECT_FALSE(rejected->approved);

    // Each entry has one fault: an empty account list, no peerId, no chainId, an account that is a
    // number, no approved field, and a bare string in place of an object. None may pass as a
    // rejection either, so the optional itself has to be empty.
    const char* unusable[] = {
        R"({"approved":true,"chainId":137,"accounts":[],"peerId":"w1"})",
        R"({"approved":true,"chainId":137,"accounts":["0xab"]})",
        R"({"approved":true,"accounts":["0xab"],"peerId":"w1"})",
        R"({"approved":true,"chainId":137,"accounts":[7],"peerId":"w1"})",
        R"({"chainId":137,"accounts":["0xab"],"peerId":"w1"})",
        R"("approved")",
    };
    for (const char* result : unusable) {
        EXPECT_FALSE(SessionMessages::ParseApproval(nlohmann::json::parse(result))) << result;
    }
}

TEST(SessionMessages, DecidesTheEndOfSessionOnApprovedAlone) {
    // With approved false, the other fields may be null, missing or zero without making the update
    // unreadable; otherwise a wallet's goodbye would be dropped and the session would seem to go
    // on.
    const char* ends[] = {
        R"({"approved":false,"chainId":null,"networkId":null,"accounts":null})",
        R"({"approved":false,"chainId":56,"accounts":null})",
        R"({"approved":false,"chainId":0,"networkId":0,"accounts":null})",
    };
    for (const char* parameters : ends) {
        const auto update = SessionMessages::ParseUpdate(nlohmann::json::parse(parameters));
        ASSERT_TRUE(update) << parameters;
        EXPECT_FALSE(update->approved) << parameters;
    }
    const auto change = SessionMessages::ParseUpdate(nlohmann::json::parse(R"({"approved":true,"chainId":1,"accounts":["0xab"]})"));
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->approved);
    EXPECT_EQ(change->chainId, 1);
    // Without approved, nothing says whether the session goes on or ends, so the update is refused
    // even though its chainId is fine.
    EXPECT_FALSE(SessionMessages::ParseUpdate(nlohmann::json::parse(R"({"chainId":1})")));
}

TEST(SessionMessages, KeepsLargeIdsExactAndRefusesIdsThatAreNoIntegers) {
    const auto official = SessionMessages::ParseRpc(R"({"id":1700000000000789,"jsonrpc":"2.0","method":"wc_sessionUpdate","params":[{"approved":false}]})");
    ASSERT_TRUE(official);
    // An id of this size needs more than 32 bits; a narrower integer on the way would change it,
    // and an answer could no longer be matched to its request.
    EXPECT_EQ(official->id, 1700000000000789);
    EXPECT_EQ(official->method, "wc_sessionUpdate");
    const auto milliseconds = SessionMessages::ParseRpc(R"({"id":1554098597199,"jsonrpc":"2.0","error":{"code":-32000,"message":"Session rejected"}})");
    ASSERT_TRUE(milliseconds);
    EXPECT_EQ(milliseconds->kind, RpcMessage::Kind::Error);

    // Refused in turn: an id in quotes, a fractional id, an envelope with neither method, result
    // nor error, text that is not JSON, and JSON that is not an object.
    for (const char* text : {R"({"id":"17","result":{}})", R"({"id":1.5,"result":{}})", R"({"id":17})", "not json", "[]"}) {
        EXPECT_FALSE(SessionMessages::ParseRpc(text)) << text;
    }
}

TEST(SessionMessages, TheSessionRequestReadsBackAsWritten) {
    const SessionRequest written{1700000000000123, "3f1a6c2e-8b4d-4f7a-9e21-5c6d7e8f9a0b",
                                 PeerMeta{"Example", "Example dApp", "https://example.com", {"https://example.com/icon.png"}}, 137};
    const auto rpc = SessionMessages::ParseRpc(SessionMessages::Request(written));
    ASSERT_TRUE(rpc);
    const auto read = SessionMessages::ParseRequest(*rpc);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, written.id);
    EXPECT_EQ(read->peerId, written.peerId);
    EXPECT_EQ(read->peerMeta.name, "Example");
    EXPECT_EQ(read->peerMeta.icons, written.peerMeta.icons);
    EXPECT_EQ(read->chainId, 137);
    // Both sides are compared as parsed JSON, so the order of the keys does not matter, while the
    // explicit nulls do.
    EXPECT_EQ(nlohmann::json::parse(SessionMessages::EndOfSession(5))["params"][0],
              nlohmann::json::parse(R"({"approved":false,"chainId":null,"networkId":null,"accounts":null})"));
}

}  // namespace
}  // namespace services
