#pragma once

#include "engine/platform/WebRequest.h"
#include "services/evm/ContractAbi.h"
#include "services/evm/EvmClient.h"
#include "services/evm/EvmSettings.h"
#include "services/evm/Hex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace services::test {

// The shipped ABI file, the one the app reads.
inline const ContractAbi& ShippedAbi() {
    static const ContractAbi abi = ContractAbi::Load(EvmSettings::AbiFile());
    return abi;
}

// Bytes of "0x..." hex text; fails the test for text that is not hex.
inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    auto bytes = Hex::Decode(text.substr(2));
    EXPECT_TRUE(bytes.has_value()) << text;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Polls a loopback request until it is done; these answer within milliseconds.
inline void AwaitDone(const engine::WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request.IsDone()) << request.Url();
}

// One call through the client's pieces, as a routine would drive them.
inline std::string CallOnce(const EvmClient& client, std::string_view method, const std::vector<std::string>& arguments,
                            const std::string& rpcUrl) {
    const EthCall call = client.Prepare(method, arguments);
    const engine::WebRequest request = client.Send(call, rpcUrl);
    AwaitDone(request);
    return request.IsDone() ? client.ReplyText(call, request) : std::string("(not done)");
}

// The reference contract state the test vectors were taken from.
inline constexpr const char* kContract = "0xe78a0f7e598cc8b0bb87894b0f60dd2a88d6a8ab";
inline constexpr const char* kWallet = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
inline constexpr const char* kEmptyWallet = "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB";
inline constexpr const char* kOwnerOf7 = "0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359";
inline constexpr const char* kOwnerOfMaxId = "0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb";
inline constexpr const char* kMaxUint256 =
    "115792089237316195423570985008687907853269984665640564039457584007913129639935";

}  // namespace services::test
