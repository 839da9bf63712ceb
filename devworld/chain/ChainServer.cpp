/*
 * Serves one simulated contract over HTTP under several numbered paths, each with its own fault
 * queue and request counter. Start registers the route and opens the listener; each request then
 * goes through Route to Impl::Answer, which counts it, takes the endpoint's next fault if there is
 * one, and either sends that fault or passes the body to ChainRpc. InjectFault and the request
 * handlers share the queues under faultsMutex, while the counters are atomic and the contract
 * locks itself. Stop wakes delayed answers before it stops the listener.
 */
#include "devworld/chain/ChainServer.h"

#include "devworld/chain/ChainRpc.h"
#include "devworld/LoopbackListener.h"
#include "engine/platform/Background.h"
#include "engine/platform/Log.h"
#include "services/evm/EvmSettings.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace devworld {
namespace {

constexpr const char* kJsonContentType = "application/json";
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// One InjectFault call. While it is queued, remaining is at least 1.
struct PendingFault {
    ChainFault fault;
    int remaining;
};

std::string JsonRpcError(std::int64_t code, const std::string& message) {
    return nlohmann::json{{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", code}, {"message", message}}}}.dump();
}

// The id of a request, so a faulty answer still echoes it; null when the body has none.
nlohmann::json RequestId(const std::string& body) {
    const auto request = nlohmann::json::parse(body, nullptr, false);
    // An array or an unparsable body is not an object, so it gives null instead of making value()
    // throw.
    return request.is_object() ? request.value("id", nlohmann::json()) : nlohmann::json();
}

}  // namespace

// Member order matters: contract is built from options, and rpc keeps a reference to contract.
// Both vectors get their size here and are never resized, so handlers may index them without
// locking the vectors themselves.
struct ChainServer::Impl {
    explicit Impl(ChainServerOptions chosen)
        : options(std::move(chosen)),
          contract(services::ContractAbi::Load(options.abiFile.empty() ? services::EvmSettings::AbiFile()
                                                                       : options.abiFile)),
          rpc(contract, options.contractAddress, options.chainId),
          faults(static_cast<std::size_t>(options.endpointCount)),
          requests(static_cast<std::size_t>(options.endpointCount)) {}

    void Route(httplib::Server& http);
    std::optional<ChainFault> TakeFault(std::size_t endpoint);
    void Answer(std::size_t endpoint, const httplib::Request& request, httplib::Response& response);

    ChainServerOptions options;
    AssociationContract contract;
    ChainRpc rpc;
    // Guards the contents of the queues in faults.
    mutable std::mutex faultsMutex;
    std::vector<std::deque<PendingFault>> faults;
    // Atomics cannot be moved, so this vector must be created at its full size.
    std::vector<std::atomic<int>> requests;
    LoopbackListener listener;
    // Its token lets Stop interrupt the sleep of a Delay fault.
    std::stop_source stopping;
};

ChainServer::ChainServer(ChainServerOptions options) {
    // Checked before Impl is built, because a negative count cast to size_t would ask for enormous
    // vectors.
    if (options.endpointCount < 1) {
        throw std::invalid_argument("The chain needs at least one endpoint");
    }
    _impl = std::make_unique<Impl>(std::move(options));
}

// The handlers use Impl through a raw pointer, so the listener must be stopped before _impl is
// destroyed.
ChainServer::~ChainServer() { Stop(); }

void ChainServer::Start() {
    Impl& impl = *_impl;
    auto server = std::make_unique<httplib::Server>();
    impl.Route(*server);
    // A stop request cannot be withdrawn, so each start needs a fresh source; with the old one,
    // delays after a restart would end at once.
    impl.stopping = std::stop_source();
    impl.listener.Start(std::move(server), impl.options.port, "The chain");
    engine::Log::Info("[ChainServer] Listening on http://" + std::string(LoopbackListener::Host) + ":" + std::to_string(impl.listener.Port()) +
                      " with " + std::to_string(impl.options.endpointCount) + " endpoints");
}

void ChainServer::Stop() {
    Impl& impl = *_impl;
    // Makes repeated calls harmless, such as an explicit Stop followed by the destructor.
    if (!impl.listener.Running()) {
        return;
    }
    // Wakes delayed answers first, so their workers end with the server.
    impl.stopping.request_stop();
    impl.listener.Stop();
    engine::Log::Info("[ChainServer] Stopped");
}

void ChainServer::Impl::Route(httplib::Server& http) {
    // Larger bodies are refused by httplib before the handler runs, so they are not counted as
    // requests.
    http.set_payload_max_length(kMaxRequestBytes);
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1);
    http.Post(R"(/rpc/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string number = request.matches[1].str();
        // Numbers of four or more digits count as out of range, so stoul is given at most "999"
        // and cannot overflow.
        const std::size_t endpoint = number.size() < 4 ? std::stoul(number) : faults.size();
        if (endpoint >= faults.size()) {
            response.status = 404;
            response.set_content("No such endpoint", "text/plain");
            return;
        }
        Answer(endpoint, request, response);
    });
}

std::optional<ChainFault> ChainServer::Impl::TakeFault(std::size_t endpoint) {
    std::lock_guard lock(faultsMutex);
    auto& pending = faults[endpoint];
    if (pending.empty()) {
        return std::nullopt;
    }
    // Copied out first, since pop_front destroys the entry. A fault injected with count 3 goes 3,
    // 2, 1 and is removed on the third request.
    ChainFault fault = pending.front().fault;
    if (--pending.front().remaining == 0) {
        pending.pop_front();
    }
    return fault;
}

void ChainServer::Impl::Answer(std::size_t endpoint, const httplib::Request& request, httplib::Response& response) {
    // Counted before the fault is chosen, so faulty answers are included. Requests for unknown
    // endpoints end in Route with a 404 and are not.
    ++requests[endpoint];
    const auto fault = TakeFault(endpoint);
    if (fault) {
        switch (fault->kind) {
            case ChainFaultKind::ErrorReply:
                // No status is set, and httplib sends 200 in that case.
                response.set_content(JsonRpcError(fault->code, fault->message), kJsonContentType);
                return;
            case ChainFaultKind::PlainTextError:
                response.status = fault->status;
                response.set_content(fault->message, "text/plain");
                return;
            case ChainFaultKind::RateLimited:
                response.status = fault->status;
                response.set_content(JsonRpcError(fault->code, fault->message), kJsonContentType);
                return;
            case ChainFaultKind::EmptyResult:
                response.set_content(
                    nlohmann::json{{"jsonrpc", "2.0"}, {"id", RequestId(request.body)}, {"result", "0x"}}.dump(),
                    kJsonContentType);
                return;
            case ChainFaultKind::Delay:
                // If the sleep reports false, the request ends with an empty 503 and the contract
                // is not run.
                if (!engine::Clock::System().SleepFor(fault->delay, stopping.get_token())) {
                    response.status = 503;
                    return;
                }
                // After the full delay, control leaves the switch and the request gets its normal
                // answer below.
                break;
        }
    }
    response.set_content(rpc.Handle(request.body), kJsonContentType);
}

std::uint16_t ChainServer::Port() const { return _impl->listener.Port(); }

std::vector<std::string> ChainServer::EndpointUrls() const {
    std::vector<std::string> urls;
    // With port 0 in the options the real port is known only once the listener has started, so
    // call this after Start.
    for (int i = 0; i < _impl->options.endpointCount; ++i) {
        urls.push_back("http://" + std::string(LoopbackListener::Host) + ":" + std::to_string(_impl->listener.Port()) + "/rpc/" + std::to_string(i));
    }
    return urls;
}

std::string ChainServer::EndpointUrlList() const {
    std::string list;
    for (const std::string& url : EndpointUrls()) {
        list += (list.empty() ? "" : ",") + url;
    }
    return list;
}

const std::string& ChainServer::ContractAddress() const { return _impl->options.contractAddress; }

// Callers may seed through this reference while requests are being served, as the contract takes
// its own lock.
AssociationContract& ChainServer::Contract() { return _impl->contract; }

void ChainServer::InjectFault(int endpoint, const ChainFault& fault, int count) {
    if (endpoint < 0 || endpoint >= _impl->options.endpointCount) {
        throw std::out_of_range("The chain has no endpoint " + std::to_string(endpoint));
    }
    // A count of 0 would be decremented to -1 in TakeFault and miss the test for zero, leaving the
    // fault at the head of the queue.
    if (count < 1) {
        return;
    }
    std::lock_guard lock(_impl->faultsMutex);
    // New faults wait behind earlier ones: two of one kind and then one of another meet the next
    // three requests in that order.
    _impl->faults[static_cast<std::size_t>(endpoint)].push_back({fault, count});
}

int ChainServer::RequestCount(int endpoint) const {
    if (endpoint < 0 || endpoint >= _impl->options.endpointCount) {
        throw std::out_of_range("The chain has no endpoint " + std::to_string(endpoint));
    }
    return _impl->requests[static_cast<std::size_t>(endpoint)].load();
}

}  // namespace devworld
