// The devworld's own endpoints, answering a body without sockets: the chain's JSON-RPC, the
// platform server's admin calls that plan faults, the remote values' admin merge and the
// WalletConnect bridge's relay of socket frames. The first
// byte picks the endpoint, the rest is the body. A body may be refused with std::invalid_argument
// (the endpoints answer 400 with its message); anything else escaping, a crash or a sanitizer
// report is a bug. The chain answers every body with a JSON reply.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "devworld/chain/AssociationContract.h"
#include "devworld/chain/ChainRpc.h"
#include "devworld/chain/ChainToken.h"
#include "devworld/platform/AdminEndpoint.h"
#include "devworld/platform/FaultPlan.h"
#include "devworld/platform/PlatformStore.h"
#include "devworld/platform/SessionTable.h"
#include "devworld/remoteconfig/RemoteValues.h"
#include "devworld/walletconnect/TopicTable.h"
#include "engine/platform/Background.h"
#include "fuzz/FuzzSupport.h"
#include "services/evm/ContractAbi.h"
#include "services/walletconnect/SocketMessage.h"

namespace {

constexpr const char* kContractAddress = "0xe78a0f7e598cc8b0bb87894b0f60dd2a88d6a8ab";
constexpr const char* kWallet = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

struct Chain {
    devworld::AssociationContract contract{
        services::ContractAbi::Load(std::string(SKYPORT_RESOURCES_DIR) + "/evm/AssociationContract.abi.json")};
    devworld::ChainRpc rpc{contract, kContractAddress, 137};

    Chain() {
        contract.AddToken(devworld::ChainToken{"12", kWallet, "http://127.0.0.1:1/nft/12.json", "1700000000000"});
        contract.AddToken(devworld::ChainToken{"13", kWallet, "http://127.0.0.1:1/nft/13.json"});
        contract.Associate(kWallet, "12");
        contract.Associate(kWallet, "13");
    }
};

struct Platform {
    engine::ManualClock clock;
    devworld::PlatformStore store{":memory:"};
    devworld::SessionTable sessions{clock, std::chrono::hours(1)};

    Platform() { sessions.Open("user-1"); }
};

void AskChain(const std::string& body) {
    static const Chain chain;
    const std::string reply = chain.rpc.Handle(body);
    if (!nlohmann::json::accept(reply)) {
        std::abort();
    }
}

void AskAdmin(const std::string& body, bool rate) {
    static Platform platform;
    // A fresh plan for each body, so planned faults do not pile up over the inputs.
    devworld::FaultPlan faults;
    devworld::AdminEndpoint admin(platform.store, platform.sessions, faults);
    if (rate) {
        admin.SetFaultRate(body);
    } else {
        admin.AddFault(body);
    }
    faults.Take("login");
}

// Lines of socket frames, each from the subscriber its first byte names, handled as the bridge
// handles them: a "sub" takes the frames held for its topic, a "pub" goes to the topic's
// listeners or is held.
void RelayFrames(const std::string& body) {
    engine::ManualClock clock;
    devworld::TopicTable table(clock, std::chrono::minutes(10));
    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t end = std::min(body.find('\n', start), body.size());
        const std::string line = body.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        const auto subscriber = static_cast<devworld::TopicTable::SubscriberId>(line[0] % 4);
        const std::string frame = line.substr(1);
        const auto message = services::SocketMessage::Parse(frame);
        if (!message) {
            continue;
        }
        if (message->type == "sub") {
            table.Subscribe(subscriber, message->topic);
        } else if (message->type == "pub") {
            table.Publish(message->topic, frame);
        }
        clock.Advance(std::chrono::minutes(3));
    }
}

void MergeValues(const std::string& body) {
    devworld::RemoteValues values;
    values.Merge(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;
    if (size == 0) {
        return 0;
    }
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 5) {
            case 0:
                AskChain(body);
                break;
            case 1:
                AskAdmin(body, false);
                break;
            case 2:
                AskAdmin(body, true);
                break;
            case 3:
                MergeValues(body);
                break;
            default:
                RelayFrames(body);
                break;
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
