// libFuzzer entry point for what an endpoint sends back: the bytes are read as the body of an
// HTTP 200 eth_call reply, and also straight as return data, and decoded as the outputs of each
// association-contract read. Any input must end in a value or a clear failure, never a crash, a
// hang or a huge allocation.

#include "services/evm/AbiDecoder.h"
#include "services/evm/AbiError.h"
#include "services/evm/AbiFunction.h"
#include "services/evm/JsonRpcReply.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

const std::vector<services::AbiFunction>& Reads() {
    using services::AbiFunction;
    static const std::vector<AbiFunction> reads = {
        AbiFunction("getAddressAssociations", {{"_address", "address"}}, {{"", "uint256[]"}}),
        AbiFunction("getAssociationCount", {{"_address", "address"}}, {{"", "uint256"}}),
        AbiFunction("tokenURI", {{"_tokenId", "uint256"}}, {{"", "string"}}),
        AbiFunction("ownerOf", {{"tokenId", "uint256"}}, {{"", "address"}}),
        AbiFunction("gameplayLock", {}, {{"", "uint32"}}),
        AbiFunction("items", {{"", "uint256"}},
                    {{"dob", "uint256"}, {"summonCount", "uint256"}, {"lastSummoned", "uint256"},
                     {"summonedFrom", "uint256"}, {"summoned", "bool"}}),
    };
    return reads;
}

void DecodeAsEveryRead(std::span<const std::uint8_t> returnData) {
    for (const auto& read : Reads()) {
        try {
            services::AbiDecoder::DecodeResult(read, returnData);
        } catch (const services::AbiError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    DecodeAsEveryRead(bytes);

    services::HttpOutcome outcome;
    outcome.status = 200;
    outcome.body.assign(reinterpret_cast<const char*>(data), size);
    const services::JsonRpcResult result = services::JsonRpcReply::Read(outcome, 1, std::chrono::seconds(10));
    if (result.Succeeded()) {
        DecodeAsEveryRead(result.returnData);
    }
    return 0;
}
