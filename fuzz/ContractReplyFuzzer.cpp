// The SDK reading what the association contract's calls hand back, as the chain endpoint's
// texts: the error check that moves to the next endpoint, the split of the association list,
// the gameplay lock and birth time, and the dates they become. The first byte picks which
// reading; the rest is the reply. A reply may be refused with std::invalid_argument, nothing
// may crash; the error budget always stays within its bounds.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/Extensions.h"
#include "sdk/wallet/TarvixContractMethods.h"
#include "sdk/wallet/TarvixContractReplies.h"

namespace {

using Tarvix::TarvixContractMethods;
using Tarvix::TarvixContractReplies;

void CheckErrorBudget(std::string_view reply) {
    TarvixContractMethods::AnyError(reply);
    const auto tries = TarvixContractMethods::CurrentTryCount();
    if (tries < 1 || tries > TarvixContractMethods::MAX_TRY_COUNT || TarvixContractMethods::RpcIndex() < 0 ||
        TarvixContractMethods::RpcIndex() > 2) {
        std::abort();
    }
}

void SplitList(const std::string& reply) {
    const std::string cleaned = TarvixContractReplies::WithoutListPunctuation(reply);
    TarvixContractMethods::AnyError(cleaned);
    const auto ids = TarvixContractReplies::AssociationIds(cleaned);
    // One id per comma, plus one.
    std::size_t commas = 0;
    for (const char c : cleaned) {
        commas += c == ',' ? 1 : 0;
    }
    if (ids.size() != commas + 1) {
        std::abort();
    }
}

// The reply as a gameplay lock and an items record, judged at a clock the reply also sets.
void JudgeLock(const std::string& reply) {
    const auto newline = reply.find('\n');
    const std::string lockReply = reply.substr(0, newline);
    const std::string itemsReply = newline == std::string::npos ? std::string() : reply.substr(newline + 1);
    std::int64_t nowMs = 0;
    std::memcpy(&nowMs, reply.data(), std::min(reply.size(), sizeof nowMs));
    const auto now = Drelt::Platform::DreltPlatformUtils::FromMilliseconds(nowMs);
    static_cast<void>(Tarvix::Extensions::ToUtcText(now));
    static_cast<void>(Drelt::Platform::DreltPlatformUtils::ToUnixTimeMilliseconds(now));
    try {
        const std::int64_t lockSeconds = TarvixContractReplies::WholeNumber(lockReply, "The gameplay lock");
        const std::int64_t birth = TarvixContractReplies::BirthMilliseconds(itemsReply);
        static_cast<void>(Tarvix::Extensions::ToUtcText(Tarvix::Extensions::ToDateTime(birth)));
        TarvixContractReplies::IsLockOver(lockSeconds, birth, now);
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;
    static const bool ready = [] {
        engine::Settings::SetResourcesDirectory(SKYPORT_RESOURCES_DIR);
        engine::Settings::Set("evm.rpc_urls", "http://127.0.0.1:1,http://127.0.0.1:2,http://127.0.0.1:3");
        return true;
    }();
    static_cast<void>(ready);
    if (size == 0) {
        return 0;
    }
    const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            CheckErrorBudget(reply);
            break;
        case 1:
            SplitList(reply);
            break;
        default:
            JudgeLock(reply);
            break;
    }
    return 0;
}
