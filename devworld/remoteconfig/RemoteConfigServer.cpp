#include "devworld/remoteconfig/RemoteConfigServer.h"

#include <httplib.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "devworld/SecretFile.h"
#include "devworld/SecretText.h"
#include "devworld/remoteconfig/RemoteValues.h"
#include "engine/platform/Log.h"

namespace devworld {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kAdminTokenFile = "remoteconfig-admin-token";
constexpr const char* kJsonContentType = "application/json";
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
constexpr std::size_t kAdminTokenBytes = 32;

}  // namespace

struct RemoteConfigServer::Impl {
    explicit Impl(RemoteConfigServerOptions options) : options(std::move(options)) {}

    void Route();
    bool Authorized(const httplib::Request& request) const {
        return SecretText::Equal(request.get_header_value("Authorization"), "Bearer " + adminToken);
    }

    RemoteConfigServerOptions options;
    RemoteValues values;
    std::unique_ptr<httplib::Server> http;
    std::jthread listener;
    std::atomic<bool> listenerEnded{false};
    std::string adminToken;
    std::uint16_t port = 0;
};

RemoteConfigServer::RemoteConfigServer(RemoteConfigServerOptions options) {
    if (options.dataDirectory.empty()) {
        throw std::invalid_argument("The remote config server needs a data directory");
    }
    _impl = std::make_unique<Impl>(std::move(options));
}

RemoteConfigServer::~RemoteConfigServer() { Stop(); }

void RemoteConfigServer::Start() {
    Impl& impl = *_impl;
    if (impl.http) {
        throw std::logic_error("The remote config server is already running");
    }
    std::filesystem::create_directories(impl.options.dataDirectory);
    impl.adminToken = SecretText::RandomHex(kAdminTokenBytes);
    SecretFile::Write(AdminTokenFile(), impl.adminToken);

    impl.http = std::make_unique<httplib::Server>();
    impl.Route();
    const int bound = impl.options.port == 0 ? impl.http->bind_to_any_port(kLoopback)
                                             : (impl.http->bind_to_port(kLoopback, impl.options.port)
                                                    ? impl.options.port
                                                    : -1);
    if (bound <= 0) {
        impl.http.reset();
        throw std::runtime_error("The remote config server cannot listen on " + std::string(kLoopback) + ":" +
                                 std::to_string(impl.options.port));
    }
    impl.port = static_cast<std::uint16_t>(bound);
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
            throw std::runtime_error("The remote config server stopped listening at once");
        }
        std::this_thread::yield();
    }
    engine::Log::Info("[RemoteConfigServer] Listening on " + Url());
}

void RemoteConfigServer::Stop() {
    Impl& impl = *_impl;
    if (!impl.http) {
        return;
    }
    impl.http->stop();
    impl.listener = std::jthread();
    impl.http.reset();
    engine::Log::Info("[RemoteConfigServer] Stopped");
}

void RemoteConfigServer::Impl::Route() {
    http->set_payload_max_length(kMaxRequestBytes);
    // One request per connection: a fetch comes once per process, and an idle kept-alive
    // connection would hold Stop() until it timed out.
    http->set_keep_alive_max_count(1);
    http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind("/admin", 0) != 0 || Authorized(request)) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = 401;
        response.set_content(R"({"error": "missing or wrong admin token"})", kJsonContentType);
        return httplib::Server::HandlerResponse::Handled;
    });
    http->Get("/remote-config", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(values.Document(), kJsonContentType);
    });
    http->Post("/admin/values", [this](const httplib::Request& request, httplib::Response& response) {
        try {
            response.set_content(values.Merge(request.body), kJsonContentType);
        } catch (const std::invalid_argument& error) {
            response.status = 400;
            response.set_content(nlohmann::json{{"error", error.what()}}.dump(), kJsonContentType);
        }
    });
}

std::uint16_t RemoteConfigServer::Port() const { return _impl->port; }

std::string RemoteConfigServer::Url() const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(_impl->port) + "/remote-config";
}

std::string RemoteConfigServer::AdminToken() const { return _impl->adminToken; }

std::filesystem::path RemoteConfigServer::AdminTokenFile() const {
    return _impl->options.dataDirectory / kAdminTokenFile;
}

std::string RemoteConfigServer::MergeValues(const std::string& changes) { return _impl->values.Merge(changes); }

}  // namespace devworld
