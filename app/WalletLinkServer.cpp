/*
 * Serves one POST route that checks a JSON body and passes its link to the wallet. Start builds
 * the HTTP server and hands it to the listener; each request then goes through Impl::Take, which
 * tests the body's shape, then the token, then the link. The address is known only once Start has
 * returned, while the token exists from construction and survives a Stop.
 */
#include "app/WalletLinkServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devworld/LoopbackListener.h"
#include "devworld/SecretText.h"
#include "devworld/wallet/WalletApp.h"
#include "engine/platform/Log.h"

namespace skyport {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr const char* kJsonContentType = "application/json";

void Answer(httplib::Response& response, int status, const std::string& error) {
    response.status = status;
    response.set_content(nlohmann::json{{"error", error}}.dump(), kJsonContentType);
}

}  // namespace

// Holds the wallet by reference, so the wallet must outlive the server.
struct WalletLinkServer::Impl {
    explicit Impl(devworld::WalletApp& wallet) : wallet(wallet) {}

    void Take(const httplib::Request& request, httplib::Response& response) {
        // With exceptions turned off, a body that is not JSON becomes a discarded value, which is
        // no object and gets the 400 below.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        // is_object comes first because value() throws on other types. A missing key yields null,
        // which is not a string.
        if (!body.is_object() || !body.value("token", nlohmann::json()).is_string() ||
            !body.value("uri", nlohmann::json()).is_string()) {
            Answer(response, 400, "the body must be {\"token\": ..., \"uri\": ...}");
            return;
        }
        if (!devworld::SecretText::Equal(body["token"].get<std::string>(), token)) {
            Answer(response, 403, "wrong link token");
            return;
        }
        if (!wallet.HandleUrl(body["uri"].get<std::string>())) {
            Answer(response, 400, "not a WalletConnect connection URI");
            return;
        }
        // No status is set here; httplib then sends 200, which the forwarder counts as delivered.
        response.set_content("{}", kJsonContentType);
    }

    devworld::WalletApp& wallet;
    devworld::LoopbackListener listener;
    std::string token = devworld::SecretText::RandomHex(kTokenBytes);
};

WalletLinkServer::WalletLinkServer(devworld::WalletApp& wallet) : _impl(std::make_unique<Impl>(wallet)) {}

WalletLinkServer::~WalletLinkServer() { Stop(); }

void WalletLinkServer::Start() {
    auto server = std::make_unique<httplib::Server>();
    server->set_payload_max_length(kMaxRequestBytes);
    // One request per connection, so Stop never waits on an idle kept-alive connection.
    server->set_keep_alive_max_count(1);
    // The handler keeps this pointer, so the server must be stopped before the object goes; the
    // destructor sees to that.
    server->Post(Path, [this](const httplib::Request& request, httplib::Response& response) {
        _impl->Take(request, response);
    });
    _impl->listener.Start(std::move(server), 0, "The wallet link server");
    engine::Log::Info("[WalletLinkServer] Listening on " + Url());
}

void WalletLinkServer::Stop() {
    // Lets the destructor call Stop again after an explicit one, or without any Start.
    if (_impl->listener.Running()) {
        _impl->listener.Stop();
        engine::Log::Info("[WalletLinkServer] Stopped");
    }
}

std::string WalletLinkServer::Url() const {
    return "http://" + std::string(devworld::LoopbackListener::Host) + ":" + std::to_string(_impl->listener.Port());
}

const std::string& WalletLinkServer::Token() const { return _impl->token; }

}  // namespace skyport
