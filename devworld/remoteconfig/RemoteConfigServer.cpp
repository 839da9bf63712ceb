/*
 * Serves a set of JSON values over HTTP, with a public read route and a write route behind a
 * bearer token. Start makes the token, writes it to its file, installs the routes and only then
 * listens, because the handlers read the token without a lock. The handlers reach the values,
 * token and options through the Impl they capture, so the listener has to stop before Impl goes
 * away.
 */
#include "devworld/remoteconfig/RemoteConfigServer.h"

#include <httplib.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "devworld/SecretFile.h"
#include "devworld/SecretText.h"
#include "devworld/remoteconfig/RemoteValues.h"
#include "devworld/LoopbackListener.h"
#include "engine/platform/Log.h"

namespace devworld {
namespace {

constexpr const char* kAdminTokenFile = "remoteconfig-admin-token";
constexpr const char* kJsonContentType = "application/json";
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
constexpr std::size_t kAdminTokenBytes = 32;

}  // namespace

struct RemoteConfigServer::Impl {
    explicit Impl(RemoteConfigServerOptions options) : options(std::move(options)) {}

    void Route(httplib::Server& http);
    // Compares the whole header, scheme included. A request without the header yields an empty
    // string, which cannot match because the expected text begins with "Bearer ".
    bool Authorized(const httplib::Request& request) const {
        return SecretText::Equal(request.get_header_value("Authorization"), "Bearer " + adminToken);
    }

    RemoteConfigServerOptions options;
    RemoteValues values;
    LoopbackListener listener;
    std::string adminToken;
};

RemoteConfigServer::RemoteConfigServer(RemoteConfigServerOptions options) {
    // Checked before the options are moved into Impl, since the token file's path is built from
    // this directory.
    if (options.dataDirectory.empty()) {
        throw std::invalid_argument("The remote config server needs a data directory");
    }
    _impl = std::make_unique<Impl>(std::move(options));
}

// The body runs before _impl is destroyed, so the handlers' captured pointer stays valid until the
// listener has been stopped.
RemoteConfigServer::~RemoteConfigServer() { Stop(); }

void RemoteConfigServer::Start() {
    Impl& impl = *_impl;
    std::filesystem::create_directories(impl.options.dataDirectory);
    impl.adminToken = SecretText::RandomHex(kAdminTokenBytes);
    SecretFile::Write(AdminTokenFile(), impl.adminToken);

    auto server = std::make_unique<httplib::Server>();
    impl.Route(*server);
    // The listener takes ownership of the server. Url() is logged after this call because it asks
    // the listener for the port, which matters when the configured port is 0.
    impl.listener.Start(std::move(server), impl.options.port, "The remote config server");
    engine::Log::Info("[RemoteConfigServer] Listening on " + Url());
}

void RemoteConfigServer::Stop() {
    Impl& impl = *_impl;
    // Makes a repeated call harmless, such as an explicit Stop() followed by the destructor's.
    if (!impl.listener.Running()) {
        return;
    }
    impl.listener.Stop();
    engine::Log::Info("[RemoteConfigServer] Stopped");
}

void RemoteConfigServer::Impl::Route(httplib::Server& http) {
    http.set_payload_max_length(kMaxRequestBytes);
    // One request per connection: a fetch comes once per process, and an idle kept-alive
    // connection would hold Stop() until it timed out.
    http.set_keep_alive_max_count(1);
    http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // rfind with position 0 is a prefix test: "/admin/values" needs the token,
        // "/remote-config" does not. Unhandled lets routing go on to the handlers below, while
        // Handled sends the 401 as it stands.
        if (request.path.rfind("/admin", 0) != 0 || Authorized(request)) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = 401;
        response.set_content(R"({"error": "missing or wrong admin token"})", kJsonContentType);
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Get("/remote-config", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(values.Document(), kJsonContentType);
    });
    http.Post("/admin/values", [this](const httplib::Request& request, httplib::Response& response) {
        try {
            response.set_content(values.Merge(request.body), kJsonContentType);
        } catch (const std::invalid_argument& error) {
            response.status = 400;
            // Built through the JSON library so that quotes in the message, such as those around a
            // rejected key, are escaped.
            response.set_content(nlohmann::json{{"error", error.what()}}.dump(), kJsonContentType);
        }
    });
}

std::uint16_t RemoteConfigServer::Port() const { return _impl->listener.Port(); }

std::string RemoteConfigServer::Url() const {
    return "http://" + std::string(LoopbackListener::Host) + ":" + std::to_string(_impl->listener.Port()) + "/remote-config";
}

std::string RemoteConfigServer::AdminToken() const { return _impl->adminToken; }

std::filesystem::path RemoteConfigServer::AdminTokenFile() const {
    return _impl->options.dataDirectory / kAdminTokenFile;
}

// Takes no token, and a malformed argument reaches the caller as std::invalid_argument instead of
// a 400.
std::string RemoteConfigServer::MergeValues(const std::string& changes) { return _impl->values.Merge(changes); }

}  // namespace devworld
