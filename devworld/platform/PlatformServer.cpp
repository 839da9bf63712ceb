/*
 * Runs the platform's HTTP or HTTPS server, with Thrift calls on /rpc and JSON administration
 * under /admin behind a bearer token. Start builds the store and the two endpoints the first time
 * and keeps them across a stop and restart, while the admin token and the certificate are new each
 * time. The sessions, NFTs and faults exist from construction and are shared by the endpoints and
 * the in-process methods. Stop signals running calls first, then ends the listener and its
 * connections.
 */
#include "devworld/platform/PlatformServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "devworld/SecretFile.h"
#include "devworld/SecretText.h"
#include "devworld/SelfSignedCertificate.h"
#include "devworld/platform/AdminEndpoint.h"
#include "devworld/platform/FaultPlan.h"
#include "devworld/platform/NftTable.h"
#include "devworld/platform/PlatformService.h"
#include "devworld/platform/PlatformStore.h"
#include "devworld/platform/RpcEndpoint.h"
#include "devworld/platform/SessionTable.h"
#include "devworld/LoopbackListener.h"
#include "engine/platform/Log.h"

namespace devworld {
namespace {

constexpr const char* kDatabaseFile = "platform.sqlite3";
constexpr const char* kCaFile = "platform-ca.pem";
constexpr const char* kAdminTokenFile = "platform-admin-token";
constexpr const char* kThriftContentType = "application/x-thrift";
constexpr const char* kJsonContentType = "application/json";
// Far above any analytics batch; a larger body is refused before it is read.
constexpr std::size_t kMaxRequestBytes = 1 << 20;
// Lets a client keep one connection, and one TLS handshake, for a long run of calls.
constexpr std::size_t kKeepAliveRequests = 10000;
constexpr std::size_t kAdminTokenBytes = 32;

// Writes beside the target and renames over it, so a client reading the certificate finds the old
// one or the new one whole, not half a file.
void WriteCertificate(const std::filesystem::path& file, const std::string& pem) {
    const auto partial = std::filesystem::path(file).concat(".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << pem;
        // A failed open or write leaves the stream in a failed state, so this one check covers
        // those as well as the flush. The block then closes the file before the rename.
        if (!out.flush()) {
            throw std::runtime_error("Cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, file);
}

// Both PEM texts are parsed from memory, so no key file is needed. The deleters release the
// OpenSSL objects on the throwing paths too.
std::unique_ptr<httplib::Server> TlsServer(const SelfSignedCertificate& identity) {
    std::unique_ptr<BIO, decltype(&BIO_free)> certIn(
        BIO_new_mem_buf(identity.CertificatePem().data(), static_cast<int>(identity.CertificatePem().size())),
        &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyIn(
        BIO_new_mem_buf(identity.PrivateKeyPem().data(), static_cast<int>(identity.PrivateKeyPem().size())),
        &BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(certIn.get(), nullptr, nullptr, nullptr),
                                                     &X509_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(keyIn.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!cert || !key) {
        throw std::runtime_error("Cannot load the TLS certificate");
    }
    // The server's context takes its own references to both.
    auto server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    // The server's constructor reports a failed TLS setup through is_valid and not by throwing.
    if (!server->is_valid()) {
        throw std::runtime_error("Cannot set up TLS");
    }
    // Handshakes below TLS 1.2 are refused.
    SSL_CTX_set_min_proto_version(server->ssl_context(), TLS1_2_VERSION);
    return server;
}

// httplib's stop() closes only the listening socket; a worker keeps an idle keep-alive connection
// until its keep-alive timeout. Shutting the accepted connections down lets the workers end at once.
// They are the sockets whose local end is the server's port and which have a peer.
void ShutDownConnections(std::uint16_t port) {
    std::error_code error;
    // Each entry is named after an open descriptor of this process. If the directory cannot be
    // opened, the error code makes the loop run zero times instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{};
        socklen_t length = sizeof local;
        // Descriptors that are not sockets fail getsockname and are skipped. A client socket in
        // this same process has the server's port at its far end, not its local one, so it is
        // skipped too.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET ||
            ntohs(local.sin_port) != port) {
            continue;
        }
        sockaddr_in peer{};
        length = sizeof peer;
        // The listening socket shares the local port but has no peer, so it fails here and is left
        // alone.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
            // Shut down but not closed: the descriptor still belongs to httplib, and closing it
            // here could let its number be reused while a worker holds it.
            shutdown(fd, SHUT_RDWR);
        }
    }
}

}  // namespace

// Members are initialised in the order declared, so options must stay ahead of sessions and nfts,
// which take the clock from it. The store, sessions and faults likewise come before the endpoints
// that refer to them, so they are destroyed after them.
struct PlatformServer::Impl {
    // The parameter hides the member of the same name and has been moved from by the time sessions
    // is built, hence this->options.
    explicit Impl(PlatformServerOptions options)
        : options(std::move(options)),
          sessions(*this->options.clock, this->options.sessionLifetime),
          nfts(*this->options.clock) {}

    void Route(httplib::Server& http);
    void Reply(const RpcReply& reply, httplib::Response& response) const;
    bool Authorized(const httplib::Request& request) const;

    PlatformServerOptions options;
    SessionTable sessions;
    NftTable nfts;
    FaultPlan faults;
    std::unique_ptr<PlatformStore> store;
    std::unique_ptr<RpcEndpoint> rpc;
    std::unique_ptr<AdminEndpoint> admin;
    LoopbackListener listener;
    // Its token goes to each /rpc call, which can learn from it that the server is stopping.
    std::stop_source stopping;
    std::string adminToken;
};

PlatformServer::PlatformServer(PlatformServerOptions options) {
    if (options.apiKey.empty()) {
        throw std::invalid_argument("The platform server needs an API key");
    }
    if (options.dataDirectory.empty()) {
        throw std::invalid_argument("The platform server needs a data directory");
    }
    // Checked before Impl is built, because Impl's constructor dereferences the clock.
    if (options.clock == nullptr) {
        throw std::invalid_argument("The platform server needs a clock");
    }
    _impl = std::make_unique<Impl>(std::move(options));
}

// Ends the listener before the members its handlers use are destroyed.
PlatformServer::~PlatformServer() { Stop(); }

void PlatformServer::Start() {
    Impl& impl = *_impl;
    if (impl.listener.Running()) {
        throw std::logic_error("The platform server is already running");
    }
    const auto& dataDirectory = impl.options.dataDirectory;
    std::filesystem::create_directories(dataDirectory);
    // Built once and kept, so stored events, sessions and planned faults carry over a stop and
    // restart of the same object.
    if (!impl.store) {
        impl.store = std::make_unique<PlatformStore>(dataDirectory / kDatabaseFile);
        auto service = std::make_shared<PlatformService>(impl.options.apiKey, impl.options.serverTimeOffset,
                                                         *impl.store, impl.sessions, impl.nfts);
        impl.rpc = std::make_unique<RpcEndpoint>(std::move(service), impl.faults);
        impl.admin = std::make_unique<AdminEndpoint>(*impl.store, impl.sessions, impl.faults);
    }
    // A token read before a restart stops working after it. The file is written before listening
    // begins, so a client that can connect can already read the current one.
    impl.adminToken = SecretText::RandomHex(kAdminTokenBytes);
    SecretFile::Write(AdminTokenFile(), impl.adminToken);

    std::unique_ptr<httplib::Server> server;
    if (impl.options.plainHttp) {
        server = std::make_unique<httplib::Server>();
    } else {
        // A new identity on every start, so clients must load the CA file again after a restart.
        const auto identity = SelfSignedCertificate::Generate();
        WriteCertificate(dataDirectory / kCaFile, identity.CertificatePem());
        server = TlsServer(identity);
    }
    // Requests can arrive as soon as the listener starts, so the routes come first.
    impl.Route(*server);
    // A stop request cannot be withdrawn; with the old source, every call after a restart would be
    // told to stop at once.
    impl.stopping = std::stop_source();
    impl.listener.Start(std::move(server), impl.options.port, "The platform server");
    engine::Log::Info("[PlatformServer] Listening on " + RpcUrl());
}

void PlatformServer::Stop() {
    Impl& impl = *_impl;
    if (!impl.listener.Running()) {
        return;
    }
    // Signalled before the listener is stopped, so a call still in progress gets the chance to
    // finish early.
    impl.stopping.request_stop();
    impl.listener.Stop([&impl] { ShutDownConnections(impl.listener.Port()); });
    engine::Log::Info("[PlatformServer] Stopped");
}

void PlatformServer::Impl::Route(httplib::Server& http) {
    http.set_payload_max_length(kMaxRequestBytes);
    // Replies are small; without this, Nagle and delayed acknowledgements add ~40 ms to each call.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(kKeepAliveRequests);
    // The log gets the reason, the client just a general text. Bad admin input does not come this
    // far, since jsonRoute answers it with 400.
    http.set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                   std::exception_ptr error) {
        std::string what = "unknown error";
        // Rethrowing is how an exception_ptr is inspected; anything not derived from
        // std::exception keeps the text "unknown error".
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        engine::Log::Error("[PlatformServer] " + request.path + " failed: " + what);
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
    });
    // Runs before a route is chosen, so a new route under /admin is covered without further work,
    // and an unknown /admin path without the token answers 401, not 404. The test is a plain
    // prefix, so "/administer" would need the token as well. Unhandled lets normal routing go on.
    http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind("/admin", 0) != 0 || Authorized(request)) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = 401;
        response.set_content(R"({"error": "missing or wrong admin token"})", kJsonContentType);
        return httplib::Server::HandlerResponse::Handled;
    });

    http.Post("/rpc", [this](const httplib::Request& request, httplib::Response& response) {
        // A prefix test, so parameters after the media type are accepted; a missing header reads
        // as empty text and gets 415.
        if (request.get_header_value("Content-Type").rfind(kThriftContentType, 0) != 0) {
            response.status = 415;
            response.set_content(std::string("Expected ") + kThriftContentType, "text/plain");
            return;
        }
        Reply(rpc->Handle(request.body, stopping.get_token()), response);
    });

    // Wraps a function returning JSON text into a handler. Only std::invalid_argument becomes a
    // 400 with its message; other exceptions go on to the handler above and become a 500. The
    // function is captured by copy because the route outlives this call.
    const auto jsonRoute = [](auto answer) {
        return [answer](const httplib::Request& request, httplib::Response& response) {
            try {
                response.set_content(answer(request), kJsonContentType);
            } catch (const std::invalid_argument& error) {
                response.status = 400;
                response.set_content(nlohmann::json{{"error", error.what()}}.dump(), kJsonContentType);
            }
        };
    };
    http.Get("/admin/users", jsonRoute([this](const httplib::Request&) { return admin->Users(); }));
    http.Get("/admin/sessions", jsonRoute([this](const httplib::Request&) { return admin->Sessions(); }));
    http.Get("/admin/events", jsonRoute([this](const httplib::Request&) { return admin->Events(); }));
    http.Get("/admin/event-counts", jsonRoute([this](const httplib::Request&) { return admin->EventCounts(); }));
    http.Post("/admin/faults", jsonRoute([this](const httplib::Request& request) { return admin->AddFault(request.body); }));
    http.Post("/admin/fault-rates",
              jsonRoute([this](const httplib::Request& request) { return admin->SetFaultRate(request.body); }));
    http.Delete("/admin/fault-rates", jsonRoute([this](const httplib::Request&) { return admin->ClearFaultRates(); }));
    http.Post("/admin/expire-sessions", jsonRoute([this](const httplib::Request&) { return admin->ExpireSessions(); }));
}

void PlatformServer::Impl::Reply(const RpcReply& reply, httplib::Response& response) const {
    // Status and headers are set before the drop is considered, so a dropped reply still carries
    // them.
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name, value);
    }
    // The length of 1 announces a byte that is not sent, so the client sees a reply cut short; an
    // empty body would look complete.
    if (reply.dropConnection) {
        // A body provider that fails makes the server close the connection before any body byte.
        response.set_content_provider(
            1, kThriftContentType, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.set_content(reply.body, reply.contentType);
}

bool PlatformServer::Impl::Authorized(const httplib::Request& request) const {
    // The whole header value must match, including the "Bearer " prefix and its single space.
    return SecretText::Equal(request.get_header_value("Authorization"), "Bearer " + adminToken);
}

std::uint16_t PlatformServer::Port() const { return _impl->listener.Port(); }

std::string PlatformServer::HostName() const { return std::string(LoopbackListener::Host) + ":" + std::to_string(_impl->listener.Port()); }

// The port is the listener's, so the URL is of use once Start has returned.
std::string PlatformServer::RpcUrl() const {
    return std::string(_impl->options.plainHttp ? "http://" : "https://") + HostName() + "/rpc";
}

std::filesystem::path PlatformServer::CaFile() const {
    // With plain HTTP there is no certificate, and the empty path says so.
    return _impl->options.plainHttp ? std::filesystem::path() : _impl->options.dataDirectory / kCaFile;
}

// Empty until the first Start and replaced by each later one.
std::string PlatformServer::AdminToken() const { return _impl->adminToken; }

std::filesystem::path PlatformServer::AdminTokenFile() const { return _impl->options.dataDirectory / kAdminTokenFile; }

// Works before Start too, since the plan exists from construction. A count of zero or less adds
// nothing.
void PlatformServer::InjectFault(const std::string& method, const Fault& fault, int count) {
    _impl->faults.Add(method, fault, count);
}

// The plan's std::invalid_argument for an unusable rate reaches the caller unchanged.
void PlatformServer::SetFaultRate(const std::string& method, const Fault& fault, const FaultRate& rate) {
    _impl->faults.SetRate(method, fault, rate);
}

void PlatformServer::ClearFaultRates() { _impl->faults.ClearRates(); }

void PlatformServer::SeedNft(const SeededNft& nft) { _impl->nfts.Seed(nft); }

std::vector<Drelt::Platform::TKClient::AnalyticsEvent> PlatformServer::StoredEvents() const {
    std::vector<Drelt::Platform::TKClient::AnalyticsEvent> events;
    // There is no store until the first Start, which gives an empty list. Stop keeps the store, so
    // events can still be read after it.
    if (_impl->store) {
        for (auto& stored : _impl->store->Events()) {
            events.push_back(std::move(stored.event));
        }
    }
    return events;
}

void PlatformServer::ExpireAllSessions() { _impl->sessions.ExpireAll(); }

}  // namespace devworld
