#include "devworld/chain/ChainServer.h"

#include "devworld/chain/ChainRpc.h"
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

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kJsonContentType = "application/json";
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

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
    return request.is_object() ? request.value("id", nlohmann::json()) : nlohmann::json();
}

}  // namespace

struct ChainServer::Impl {
    explicit Impl(ChainServerOptions chosen)
        : options(std::move(chosen)),
          contract(services::ContractAbi::Load(options.abiFile.empty() ? services::EvmSettings::AbiFile()
                                                                       : options.abiFile)),
          rpc(contract, options.contractAddress, options.chainId),
          faults(static_cast<std::size_t>(options.endpointCount)),
          requests(static_cast<std::size_t>(options.endpointCount)) {}

    void Route();
    std::optional<ChainFault> TakeFault(std::size_t endpoint);
    void Answer(std::size_t endpoint, const httplib::Request& request, httplib::Response& response);

    ChainServerOptions options;
    AssociationContract contract;
    ChainRpc rpc;
    mutable std::mutex faultsMutex;
    std::vector<std::deque<PendingFault>> faults;
    std::vector<std::atomic<int>> requests;
    std::unique_ptr<httplib::Server> http;
    std::jthread listener;
    std::atomic<bool> listenerEnded{false};
    std::stop_source stopping;
    std::uint16_t port = 0;
};

ChainServer::ChainServer(ChainServerOptions options) {
    if (options.endpointCount < 1) {
        throw std::invalid_argument("The chain needs at least one endpoint");
    }
    _impl = std::make_unique<Impl>(std::move(options));
}

ChainServer::~ChainServer() { Stop(); }

void ChainServer::Start() {
    Impl& impl = *_impl;
    if (impl.http) {
        throw std::logic_error("The chain is already running");
    }
    impl.http = std::make_unique<httplib::Server>();
    impl.Route();
    const int bound = impl.options.port == 0
                          ? impl.http->bind_to_any_port(kLoopback)
                          : (impl.http->bind_to_port(kLoopback, impl.options.port) ? impl.options.port : -1);
    if (bound <= 0) {
        impl.http.reset();
        throw std::runtime_error("The chain cannot listen on " + std::string(kLoopback) + ":" +
                                 std::to_string(impl.options.port));
    }
    impl.port = static_cast<std::uint16_t>(bound);
    impl.stopping = std::stop_source();
    impl.listenerEnded = false;
    impl.listener = std::jthread([&impl] {
        impl.http->listen_after_bind();
        impl.listenerEnded = true;
    });
    // Stop() only reaches a server whose accept loop has begun.
    while (!impl.http->is_running()) {
        if (impl.listenerEnded) {
            impl.listener = std::jthread();
            impl.http.reset();
            throw std::runtime_error("The chain stopped listening at once");
        }
        std::this_thread::yield();
    }
    engine::Log::Info("[ChainServer] Listening on http://" + std::string(kLoopback) + ":" + std::to_string(impl.port) +
                      " with " + std::to_string(impl.options.endpointCount) + " endpoints");
}

void ChainServer::Stop() {
    Impl& impl = *_impl;
    if (!impl.http) {
        return;
    }
    // Wakes delayed answers first, so their workers end with the server.
    impl.stopping.request_stop();
    impl.http->stop();
    impl.listener = std::jthread();
    impl.http.reset();
    engine::Log::Info("[ChainServer] Stopped");
}

void ChainServer::Impl::Route() {
    http->set_payload_max_length(kMaxRequestBytes);
    http->set_tcp_nodelay(true);
    http->set_keep_alive_max_count(1);
    http->Post(R"(/rpc/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string number = request.matches[1].str();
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
    ChainFault fault = pending.front().fault;
    if (--pending.front().remaining == 0) {
        pending.pop_front();
    }
    return fault;
}

void ChainServer::Impl::Answer(std::size_t endpoint, const httplib::Request& request, httplib::Response& response) {
    ++requests[endpoint];
    const auto fault = TakeFault(endpoint);
    if (fault) {
        switch (fault->kind) {
            case ChainFaultKind::ErrorReply:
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
                if (!engine::Clock::System().SleepFor(fault->delay, stopping.get_token())) {
                    response.status = 503;
                    return;
                }
                break;
        }
    }
    response.set_content(rpc.Handle(request.body), kJsonContentType);
}

std::uint16_t ChainServer::Port() const { return _impl->port; }

std::vector<std::string> ChainServer::EndpointUrls() const {
    std::vector<std::string> urls;
    for (int i = 0; i < _impl->options.endpointCount; ++i) {
        urls.push_back("http://" + std::string(kLoopback) + ":" + std::to_string(_impl->port) + "/rpc/" + std::to_string(i));
    }
    return urls;
}

const std::string& ChainServer::ContractAddress() const { return _impl->options.contractAddress; }

AssociationContract& ChainServer::Contract() { return _impl->contract; }

void ChainServer::InjectFault(int endpoint, const ChainFault& fault, int count) {
    if (endpoint < 0 || endpoint >= _impl->options.endpointCount) {
        throw std::out_of_range("The chain has no endpoint " + std::to_string(endpoint));
    }
    if (count < 1) {
        return;
    }
    std::lock_guard lock(_impl->faultsMutex);
    _impl->faults[static_cast<std::size_t>(endpoint)].push_back({fault, count});
}

int ChainServer::RequestCount(int endpoint) const {
    if (endpoint < 0 || endpoint >= _impl->options.endpointCount) {
        throw std::out_of_range("The chain has no endpoint " + std::to_string(endpoint));
    }
    return _impl->requests[static_cast<std::size_t>(endpoint)].load();
}

}  // namespace devworld
