/*
 * Checks how the outcome of an HTTP request becomes either return data or a failure text, and what
 * request body goes out. The reply tests hand made-up outcomes straight to the reader, so the
 * JSON-RPC rules are checked without a server. The last test prepares calls through the client and
 * compares their text without sending them.
 */
#include "services/evm/AbiError.h"
#include "services/evm/JsonRpcReply.h"
#include "tests/evm/EvmTestSupport.h"

#include <gtest/gtest.h>

namespace services::test {
namespace {

using namespace std::chrono_literals;

// The bodies below spell 41 out as text, so changing this number alone would turn the valid ones
// into id mismatches.
constexpr std::int64_t kId = 41;

// An answer that did arrive: the time-out flag is off and the transport message empty. The rows
// without any answer fill in all four members themselves, with status 0.
HttpOutcome Http(long status, std::string body) { return {status, std::move(body), false, {}}; }

JsonRpcResult Read(const HttpOutcome& outcome) { return JsonRpcReply::Read(outcome, kId, 2500ms); }

// The search is case-sensitive. The raw transport message "The request timed out after 2500 ms."
// holds none of these words, so it could not pass unchanged.
bool CarriesAnErrorWord(const std::string& text) {
    for (const char* word : {"Error", "Timeout", "Invalid", "Fatal", "RPC Error"}) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

TEST(JsonRpcReply, EveryFailureBecomesATextWithAnErrorWord) {
    // It begins with 08c379a0, the selector of Error(string). The expected text for this row is
    // made of the code and message members alone; nothing of this data is added to it.
    const std::string revertData =
        "0x08c379a0000000000000000000000000000000000000000000000000000000000000002000000000000000000000000000000000000"
        "000000000000000000000000000184552433732313a20696e76616c696420746f6b656e2049440000000000000000";
    // The rows also fix which check wins. A JSON-RPC error is reported even with a null id. An
    // HTTP status other than 200 is put before the error code when the body holds an error, as in
    // 429/-32005, and otherwise stands alone, even for 204 or for a 500 that carries a result.
    const struct {
        const char* what;
        HttpOutcome outcome;
        const char* text;
    } cases[] = {
        {"geth revert", Http(200, R"({"jsonrpc":"2.0","id":41,"error":{"code":3,"message":"execution reverted: ERC721: invalid token ID","data":")" + revertData + R"("}})"),
         "RPC Error 3: execution reverted: ERC721: invalid token ID"},
        {"ganache revert", Http(200, R"({"id":41,"jsonrpc":"2.0","error":{"message":"VM Exception while processing transaction: revert ERC721: invalid token ID","code":-32000,"data":"0x08c3"}})"),
         "RPC Error -32000: VM Exception while processing transaction: revert ERC721: invalid token ID"},
        {"rate limit at HTTP 200", Http(200, R"({"jsonrpc":"2.0","id":41,"error":{"code":-32005,"message":"Your app has reached maximum qps limit"}})"),
         "RPC Error -32005: Your app has reached maximum qps limit"},
        {"error for an unreadable request", Http(200, R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error"}})"),
         "RPC Error -32700: parse error"},
        {"error member without detail", Http(200, R"({"jsonrpc":"2.0","id":41,"error":{}})"), "RPC Error no code or message"},
        {"error member not an object", Http(200, R"({"jsonrpc":"2.0","id":41,"error":"busy"})"), "RPC Error malformed error member"},
        {"429 with a JSON-RPC body", Http(429, R"({"jsonrpc":"2.0","id":41,"error":{"code":-32005,"message":"rate limit exceeded","data":{"rate":{"allowed_rps":1,"backoff_seconds":30}}}})"),
         "RPC Error 429/-32005: rate limit exceeded"},
        {"503 from a CDN", Http(503, "<html><body>Service Unavailable</body></html>"), "RPC Error HTTP 503"},
        {"403 without a body", Http(403, ""), "RPC Error HTTP 403"},
        {"non-200 success status", Http(204, ""), "RPC Error HTTP 204"},
        {"a result behind an error status", Http(500, R"({"jsonrpc":"2.0","id":41,"result":"0x01"})"), "RPC Error HTTP 500"},
        {"time-out", {0, "", true, "The request timed out after 2500 ms."}, "Timeout: no reply from the endpoint within 2.5 s"},
        {"refused connection", {0, "", false, "Couldn't connect to server"}, "RPC Error transport: Couldn't connect to server"},
        {"no response and no reason", {0, "", false, ""}, "RPC Error transport: no response"},
        {"HTML at 200", Http(200, "<html>hello</html>"), "Invalid reply: the body is not JSON"},
        {"empty body", Http(200, ""), "Invalid reply: the body is not JSON"},
        {"batch reply", Http(200, R"([{"jsonrpc":"2.0","id":41,"result":"0x01"}])"), "Invalid reply: the body is not a JSON-RPC object"},
        {"stale id", Http(200, R"({"jsonrpc":"2.0","id":40,"result":"0x01"})"), "Invalid reply: the id does not match the request"},
        {"id as text", Http(200, R"({"jsonrpc":"2.0","id":"41","result":"0x01"})"), "Invalid reply: the id does not match the request"},
        {"no id", Http(200, R"({"jsonrpc":"2.0","result":"0x01"})"), "Invalid reply: the id does not match the request"},
        {"no result", Http(200, R"({"jsonrpc":"2.0","id":41})"), "Invalid reply: no result"},
        {"numeric result", Http(200, R"({"jsonrpc":"2.0","id":41,"result":2})"), "Invalid reply: the result is not a hex string"},
        {"result without 0x", Http(200, R"({"jsonrpc":"2.0","id":41,"result":"02"})"), "Invalid reply: the result does not start with 0x"},
        {"odd digits", Http(200, R"({"jsonrpc":"2.0","id":41,"result":"0x123"})"), "Invalid reply: the result is not an even number of hex digits"},
        {"non-hex digits", Http(200, R"({"jsonrpc":"2.0","id":41,"result":"0xzz"})"), "Invalid reply: the result is not an even number of hex digits"},
        {"no code at the address", Http(200, R"({"jsonrpc":"2.0","id":41,"result":"0x"})"),
         "Invalid reply: the result is empty (no contract code at the address, or a revert without data)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonRpcResult result = Read(c.outcome);
        EXPECT_FALSE(result.Succeeded());
        // A failed reply must hand out no bytes, or a caller could decode them as an answer.
        EXPECT_TRUE(result.returnData.empty());
        EXPECT_EQ(result.failure, c.text);
        // This tests the table too: a new row whose text lacks such a word would match its own
        // expectation above and still fail here.
        EXPECT_TRUE(CarriesAnErrorWord(result.failure));
    }
}

TEST(JsonRpcReply, SuccessGivesTheReturnDataWhateverTheMemberOrderOrCase) {
    // A 32-byte word holding the number 2: 63 zeros and one digit make 64 hex digits.
    const std::vector<std::uint8_t> two = Bytes("0x" + std::string(63, '0') + "2");
    for (const std::string& body : {R"({"jsonrpc":"2.0","id":41,"result":"0x)" + std::string(63, '0') + R"(2"})",
                                   R"({"result":"0X)" + std::string(63, '0') + R"(2","id":41,"jsonrpc":"2.0","extra":[1]})"}) {
        SCOPED_TRACE(body);
        const JsonRpcResult result = Read(Http(200, body));
        EXPECT_TRUE(result.Succeeded()) << result.failure;
        EXPECT_EQ(result.returnData, two);
    }
    // Two bytes are enough here: the reader checks the hex form and does not demand whole 32-byte
    // words.
    const JsonRpcResult mixedCase = Read(Http(200, R"({"jsonrpc":"2.0","id":41,"result":"0xAbCd"})"));
    EXPECT_EQ(mixedCase.returnData, (std::vector<std::uint8_t>{0xab, 0xcd}));
}

TEST(EvmClient, RequestBodyIsOneEthCallWithTheLatestBlockAndAFreshId) {
    // The contract address is sent in lower case whatever case the setting has.
    const EvmClient client(ShippedAbi(), "0xE78A0F7E598CC8B0BB87894B0F60DD2A88D6A8AB", 1s);
    const std::string wallet = kWallet;
    const EthCall first = client.Prepare("getAssociationCount", std::vector<std::string>{wallet});
    const EthCall second = client.Prepare("getAssociationCount", std::vector<std::string>{wallet});
    // Both calls have the same method and arguments, so the id alone can tell their replies apart.
    EXPECT_NE(first.id, second.id);
    // The comparison is on exact text, so member order and spacing count. The data is the 4-byte
    // selector d23ff963, then the 20-byte wallet address in lower case, padded on the left with 12
    // zero bytes to fill a 32-byte word.
    EXPECT_EQ(first.body, R"({"jsonrpc":"2.0","id":)" + std::to_string(first.id) +
                              R"(,"method":"eth_call","params":[{"to":"0xe78a0f7e598cc8b0bb87894b0f60dd2a88d6a8ab",)"
                              R"("data":"0xd23ff9630000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed"},"latest"]})");
    EXPECT_EQ(first.function.Name(), "getAssociationCount");
    // Two digits short, 38 instead of 40. The constructor refuses it, so a bad address shows up
    // before any call is prepared.
    EXPECT_THROW(EvmClient(ShippedAbi(), "0xe78a0f7e598cc8b0bb87894b0f60dd2a88d6a8", 1s), AbiError);
}

}  // namespace
}  // namespace services::test
