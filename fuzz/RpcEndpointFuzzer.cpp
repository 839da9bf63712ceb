// The devworld platform server answering one POST /rpc body, without sockets. The first byte picks
// the fault planned for the call (or none), the rest is the body. Every body must come back as a
// reply; an exception escaping Handle, a crash or a sanitizer report is a bug. Events the server
// stored must read back from its store.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

#include "devworld/platform/FaultPlan.h"
#include "devworld/platform/NftTable.h"
#include "devworld/platform/PlatformService.h"
#include "devworld/platform/PlatformStore.h"
#include "devworld/platform/RpcEndpoint.h"
#include "devworld/platform/SessionTable.h"
#include "engine/platform/Background.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Drelt::Platform::TKClient;

constexpr const char* kApiKey = "fuzz-api-key";
// Every session the harness's server opens has this id, so fuzzed calls can name a live one.
constexpr const char* kSessionId = "fuzz-session";

constexpr std::array kFaults{
    devworld::FaultKind::NoFault,        devworld::FaultKind::Http500WithB3,
    devworld::FaultKind::Delay,          devworld::FaultKind::DropConnection,
    devworld::FaultKind::GarbageBytes,   devworld::FaultKind::ServiceError,
    devworld::FaultKind::ApplicationException, devworld::FaultKind::EmptyResult,
    devworld::FaultKind::OldHeaderForm,  devworld::FaultKind::GzipBody,
};

// A fresh server state for each input, so an input behaves the same whatever ran before it.
struct Server {
    engine::ManualClock clock;
    devworld::PlatformStore store{":memory:"};
    devworld::SessionTable sessions{clock, std::chrono::hours(1), [] { return std::string(kSessionId); }};
    devworld::NftTable nfts{clock};
    devworld::FaultPlan faults;
    std::unique_ptr<devworld::RpcEndpoint> endpoint;

    Server() {
        nfts.Seed(devworld::SeededNft{"nft-1", "1250", std::chrono::seconds(600)});
        auto service = std::make_shared<devworld::PlatformService>(kApiKey, std::chrono::milliseconds(0), store,
                                                                   sessions, nfts);
        // Opens the live session the fuzzed calls name.
        LoginRequest request;
        request.__set_apiKey(kApiKey);
        LoginResponse response;
        service->login(response, request);
        endpoint = std::make_unique<devworld::RpcEndpoint>(std::move(service), faults);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const fuzzsupport::QuietLog quietLog;

    Server server;
    const auto fault = kFaults[data[0] % kFaults.size()];
    if (fault != devworld::FaultKind::NoFault) {
        server.faults.Add(devworld::FaultPlan::kAnyMethod, devworld::Fault::Of(fault), 1);
    }
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::stop_source stop;
    server.endpoint->Handle(body, stop.get_token());
    server.store.Events();
    return 0;
}
