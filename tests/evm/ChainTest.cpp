/*
 * Runs the EVM client against a local chain server over real HTTP. The fixture fills the contract
 * before starting the server, and tests then either call through the client, which yields a text
 * for results and errors alike, or post raw JSON-RPC to see the server's own replies. Faults are
 * set per endpoint, and request counts show how often the client really went to the network. The
 * last test awaits calls inside a routine, which needs the frame loop to keep running.
 */
#include "devworld/chain/ChainServer.h"
#include "engine/core/Awaiters.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/evm/EvmTestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace services::test {
namespace {

using namespace std::chrono_literals;
using devworld::ChainFault;
using devworld::ChainServer;
using devworld::ChainToken;

// The devworld chain holding the reference contract state, and a client for it.
class ChainTest : public ::testing::Test {
protected:
    // Token 7 belongs to another owner but is associated with the wallet, so ownership and
    // association are separate facts here. The third token has the largest possible id and an
    // empty URI.
    void SetUp() override {
        auto& contract = chain.Contract();
        ChainToken twelve{"12", kWallet, "https://meta.example.org/nft/12.json", "1700000000000"};
        ChainToken seven{"7", kOwnerOf7, "ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/7.json",
                         "1700003600000", "2", "1700007200", "12", true};
        ChainToken largest{kMaxUint256, kOwnerOfMaxId, ""};
        for (const auto& token : {twelve, seven, largest}) contract.AddToken(token);
        // The order of these two calls sets the indices: 12 is at index 0 and 7 at index 1.
        contract.Associate(kWallet, "12");
        contract.Associate(kWallet, "7");
        // Started last, so that no request can meet a half-filled contract.
        chain.Start();
    }

    // An index out of range, including a negative one that turns huge in the cast, makes at()
    // throw.
    std::string Endpoint(int index = 0) const { return chain.EndpointUrls().at(static_cast<std::size_t>(index)); }

    std::string Call(std::string_view method, const std::vector<std::string>& arguments, int endpoint = 0) {
        return CallOnce(client, method, arguments, Endpoint(endpoint));
    }

    // The chain's own reply to a raw JSON-RPC body, before any client reads it.
    nlohmann::json RawReply(const nlohmann::json& request, int endpoint = 0) {
        // Only a failed connection counts as no reply; the HTTP status is not looked at, so error
        // bodies can be read too. A body that is not JSON gives a discarded value instead of an
        // exception, because the last argument of parse turns exceptions off.
        httplib::Client http("127.0.0.1", chain.Port());
        const auto reply = http.Post("/rpc/" + std::to_string(endpoint), request.dump(), "application/json");
        EXPECT_TRUE(reply);
        return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
    }

    static nlohmann::json EthCallRequest(const std::string& to, const std::string& data) {
        // A braced list becomes a JSON object only when each element is a pair starting with a
        // string. The to and data pairs therefore form an object, while "latest" beside it makes
        // params an array.
        return {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "eth_call"}, {"params", {{{"to", to}, {"data", data}}, "latest"}}};
    }

    ChainServer chain;
    EvmClient client{ShippedAbi(), kContract, 2s};
};

// An empty text is a valid result here, as the URI of the largest id shows, and does not signal an
// error.
TEST_F(ChainTest, TheSevenReadsGiveTheReferenceTexts) {
    const struct {
        const char* method;
        std::vector<std::string> arguments;
        const char* text;
    } cases[] = {
        {"getAssociationCount", {kWallet}, "2"},
        {"getAssociationCount", {kEmptyWallet}, "0"},
        {"getAssociationByAddressIndex", {kWallet, "1"}, "7"},
        {"getAddressAssociations", {kWallet}, R"(["12","7"])"},
        {"getAddressAssociations", {kEmptyWallet}, "[]"},
        {"tokenURI", {"12"}, "https://meta.example.org/nft/12.json"},
        {"tokenURI", {kMaxUint256}, ""},
        {"ownerOf", {"7"}, kOwnerOf7},
        {"ownerOf", {kMaxUint256}, kOwnerOfMaxId},
        {"gameplayLock", {}, "3600"},
        {"items", {"7"},
         R"({"dob":"1700003600000","summonCount":"2","lastSummoned":"1700007200","summonedFrom":"12","summoned":"true"})"},
        {"items", {"12"},
         R"({"dob":"1700000000000","summonCount":"0","lastSummoned":"0","summonedFrom":"0","summoned":"false"})"},
        // A mapping getter reads an unknown key as zeros.
        {"items", {"999"}, R"({"dob":"0","summonCount":"0","lastSummoned":"0","summonedFrom":"0","summoned":"false"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(Call(c.method, c.arguments), c.text);
    }
}

// The client is left out on purpose: if both ends shared the same encoding mistake, a call through
// the client would still give the right text.
TEST_F(ChainTest, TheChainEncodesRepliesAndRevertsByteForByte) {
    const struct {
        const char* data;
        const char* result;
    } calls[] = {
        {"0xd23ff9630000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed",
         "0x0000000000000000000000000000000000000000000000000000000000000002"},
        {"0xc87b56dd000000000000000000000000000000000000000000000000000000000000000c",
         "0x0000000000000000000000000000000000000000000000000000000000000020000000000000000000000000000000000000000000000"
         "000000000000000002468747470733a2f2f6d6574612e6578616d706c652e6f72672f6e66742f31322e6a736f6e0000000000000000000"
         "0000000000000000000000000000000000000"},
        {"0x0d0fd2080000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed",
         "0x0000000000000000000000000000000000000000000000000000000000000020000000000000000000000000000000000000000000000"
         "0000000000000000002000000000000000000000000000000000000000000000000000000000000000c00000000000000000000000000000"
         "00000000000000000000000000000000007"},
        {"0x6352211e0000000000000000000000000000000000000000000000000000000000000007",
         "0x000000000000000000000000fb6916095ca1df60bb79ce92ce3ea74c37c5d359"},
        {"0xbfb231d20000000000000000000000000000000000000000000000000000000000000007",
         "0x0000000000000000000000000000000000000000000000000000018bd01c56800000000000000000000000000000000000000000000000"
         "0000000000000000020000000000000000000000000000000000000000000000000000000065540d200000000000000000000000000000000"
         "00000000000000000000000000000000c0000000000000000000000000000000000000000000000000000000000000001"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.data);
        EXPECT_EQ(RawReply(EthCallRequest(kContract, call.data))["result"], call.result);
    }

    // The argument 3e7 is 999, an id that no token has. The revert data is the standard
    // Error(string) form: selector, offset 0x20, length 0x18 and then the 24 bytes of the message
    // without its "execution reverted: " prefix.
    const auto missingToken = RawReply(EthCallRequest(kContract, "0x6352211e00000000000000000000000000000000000000000000000000000000000003e7"));
    EXPECT_EQ(missingToken["error"]["code"], 3);
    EXPECT_EQ(missingToken["error"]["message"], "execution reverted: ERC721: invalid token ID");
    EXPECT_EQ(missingToken["error"]["data"],
              "0x08c379a0000000000000000000000000000000000000000000000000000000000000002000000000000000000000000000000000"
              "000000000000000000000000000000184552433732313a20696e76616c696420746f6b656e2049440000000000000000");
    // The wallet has two associations, so index 2 is the first one past the end. The contract
    // answers with the standard Panic(uint256) form and code 0x32, which stands for an array index
    // out of bounds.
    const auto pastTheEnd = RawReply(EthCallRequest(
        kContract, "0x5b452c960000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed"
                   "0000000000000000000000000000000000000000000000000000000000000002"));
    EXPECT_EQ(pastTheEnd["error"]["data"], "0x4e487b710000000000000000000000000000000000000000000000000000000000000032");
}

// The codes are those of JSON-RPC: -32601 for an unknown method, -32600 for a request that is not
// a single object, even a batch of one, and -32602 for bad parameters, here hex data with an odd
// number of digits.
TEST_F(ChainTest, AnswersLikeANodeOutsideTheContractsReads) {
    EXPECT_EQ(RawReply({{"jsonrpc", "2.0"}, {"id", 7}, {"method", "eth_chainId"}})["result"], "0x89");
    EXPECT_EQ(RawReply({{"jsonrpc", "2.0"}, {"id", 7}, {"method", "eth_cal"}})["error"]["code"], -32601);
    EXPECT_EQ(RawReply(nlohmann::json::array({EthCallRequest(kContract, "0xf19f8d5a")}))["error"]["code"], -32600);
    EXPECT_EQ(RawReply(EthCallRequest(kContract, "0xf19f8d5"))["error"]["code"], -32602);
    // Unknown selector and short call data revert without data.
    EXPECT_FALSE(RawReply(EthCallRequest(kContract, "0x12345678"))["error"].contains("data"));
    // One byte follows the selector where ownerOf needs a full 32-byte word.
    EXPECT_FALSE(RawReply(EthCallRequest(kContract, "0x6352211e00"))["error"].contains("data"));
}

TEST_F(ChainTest, RevertsAndMissingCodeBecomeErrorTexts) {
    EXPECT_EQ(Call("ownerOf", {"999"}), "RPC Error 3: execution reverted: ERC721: invalid token ID");
    EXPECT_EQ(Call("tokenURI", {"999"}), "RPC Error 3: execution reverted: ERC721: invalid token ID");
    // This revert carries only a panic code, so the readable reason has to be derived from the
    // number.
    EXPECT_EQ(Call("getAssociationByAddressIndex", {kWallet, "2"}),
              "RPC Error 3: execution reverted: out-of-bounds access of an array or bytesN");
    // The address is that of a token owner and has no contract behind it. An empty result looks
    // the same for a missing contract and for a revert without data, so the text names both.
    const EvmClient wrongContract(ShippedAbi(), kOwnerOf7, 2s);
    EXPECT_EQ(CallOnce(wrongContract, "gameplayLock", {}, Endpoint()),
              "Invalid reply: the result is empty (no contract code at the address, or a revert without data)");
}

TEST_F(ChainTest, EachEndpointFailsOnItsOwnAndRecovers) {
    const struct {
        const char* what;
        ChainFault fault;
        const char* text;
    } cases[] = {
        {"429", ChainFault::RateLimited(), "RPC Error 429/-32005: rate limit exceeded"},
        {"error reply", ChainFault::ErrorReply(-32000, "header not found"), "RPC Error -32000: header not found"},
        {"proxy text", ChainFault::PlainTextError(502), "RPC Error HTTP 502"},
        {"empty result", ChainFault::EmptyResult(),
         "Invalid reply: the result is empty (no contract code at the address, or a revert without data)"},
    };
    constexpr int kFaulty = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault covers the next two requests to this endpoint only. Endpoint 2 must answer
        // normally in between, and the third request to the faulty one succeeds again.
        chain.InjectFault(kFaulty, c.fault, 2);
        const int before = chain.RequestCount(kFaulty);
        EXPECT_EQ(Call("getAssociationCount", {kWallet}, 2), "2");
        EXPECT_EQ(Call("getAssociationCount", {kWallet}, kFaulty), c.text);
        EXPECT_EQ(Call("getAssociationCount", {kWallet}, kFaulty), c.text);
        EXPECT_EQ(Call("getAssociationCount", {kWallet}, kFaulty), "2");
        // Three calls make exactly three requests, so the client does not retry by itself after a
        // failure.
        EXPECT_EQ(chain.RequestCount(kFaulty), before + 3);
    }
    // Index 6 is past the last endpoint.
    EXPECT_THROW(chain.InjectFault(6, ChainFault::RateLimited()), std::out_of_range);
}

TEST_F(ChainTest, ASlowEndpointTimesOutWithinTheClientsLimit) {
    // Without a count the fault applies to a single request, which is why the second call below
    // succeeds.
    chain.InjectFault(1, ChainFault::DelayFor(10s));
    const EvmClient impatient(ShippedAbi(), kContract, 200ms);
    EXPECT_EQ(CallOnce(impatient, "gameplayLock", {}, Endpoint(1)), "Timeout: no reply from the endpoint within 0.2 s");
    // The first call gives up after 0.2 s, long before the delay of 10 s is over, so the server
    // has to answer this one while the earlier reply may still be pending.
    EXPECT_EQ(CallOnce(impatient, "gameplayLock", {}, Endpoint(1)), "3600");
}

TEST_F(ChainTest, AnEndpointThatIsGoneIsATransportError) {
    // The endpoint's URL is still read after the stop, so the client has an address to try.
    chain.Stop();
    const std::string text = Call("gameplayLock", {}, 0);
    // Only the start of the text is compared, since the rest describes the connection failure and
    // may differ between systems.
    EXPECT_EQ(text.rfind("RPC Error transport: ", 0), 0u) << text;
}

// Has no behaviour of its own; it exists because a routine is started on a component.
class Host : public engine::ComponentOf<Host> {};

TEST_F(ChainTest, ARoutineAwaitsTheCallOnTheMainThread) {
    engine::FrameLoop loop;
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> texts;
    // The lambda captures nothing and takes what it needs as parameters. The lambda object is gone
    // after this statement, while parameters live on in the coroutine's frame. The URL is
    // therefore passed by value, and the two references point to objects that outlive the wait.
    host->StartRoutine([](const EvmClient& evm, std::string url, std::vector<std::string>& out) -> engine::Routine {
        // Named first: GCC cannot keep a braced list's array alive across a co_await.
        const std::vector<std::string> wallet{kWallet};
        const std::vector<std::string> notAnAddress{"not an address"};
        out.push_back(co_await evm.Call("getAddressAssociations", wallet, url));
        out.push_back(co_await evm.Call("getAssociationCount", notAnAddress, url));
    }(client, Endpoint(4), texts));
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // The routine continues only while frames run, so the loop is stepped by hand. The short sleep
    // leaves time for the HTTP exchange, and the deadline turns a call that never finishes into a
    // failed check instead of a hang.
    while (texts.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        loop.RunFrames(1, 1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    // Must stop the test on failure, because the lines below index both entries.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], R"(["12","7"])");
    EXPECT_EQ(texts[1], "Invalid argument: getAssociationCount argument 1: an address is 0x followed by 40 hex digits");
    // The bad address is refused before anything is sent, so only the first call reached the
    // endpoint.
    EXPECT_EQ(chain.RequestCount(4), 1);
}

}  // namespace
}  // namespace services::test
