#include "services/walletconnect/BridgeSocket.h"

#include "engine/platform/Log.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <thread>

namespace services {
namespace {

using engine::Log;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using ErrorCode = beast::error_code;

constexpr auto kConnectTimeout = std::chrono::seconds(10);
// A bridge that sends nothing, not even a pong to our ping, for this long is taken as gone.
constexpr auto kIdleTimeout = std::chrono::seconds(30);

struct Endpoint {
    bool tls = false;
    std::string host;
    std::string port;
    std::string authority;  // host[:port], the Host header
    std::string target;     // path and query
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::optional<Endpoint> ParseWebSocketUrl(std::string_view url) {
    Endpoint endpoint;
    if (StartsWithNoCase(url, "wss://")) {
        endpoint.tls = true;
        url.remove_prefix(6);
    } else if (StartsWithNoCase(url, "ws://")) {
        url.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    const auto authorityEnd = url.find_first_of("/?#");
    endpoint.authority = std::string(url.substr(0, authorityEnd));
    std::string_view rest = authorityEnd == std::string_view::npos ? std::string_view{} : url.substr(authorityEnd);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    if (endpoint.authority.empty() || endpoint.authority.find('@') != std::string::npos) return std::nullopt;

    std::string_view authority = endpoint.authority;
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port = authority.substr(close + 2);
        }
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty() || (!port.empty() && !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))) {
        return std::nullopt;
    }
    endpoint.host = std::string(host);
    endpoint.port = port.empty() ? (endpoint.tls ? "443" : "80") : std::string(port);
    endpoint.target = rest.empty() || rest.front() == '?' ? "/" + std::string(rest) : std::string(rest);
    return endpoint;
}

bool IsIpAddress(const std::string& host) {
    ErrorCode error;
    net::ip::make_address(host, error);
    return !error;
}

// The two kinds of socket behind one interface, so the session logic is written once.
class Connection {
public:
    using Done = std::function<void(ErrorCode)>;
    using Received = std::function<void(ErrorCode, std::string)>;
    virtual ~Connection() = default;
    virtual void Open(const Endpoint& endpoint, Done opened) = 0;
    virtual void Read(Received received) = 0;
    virtual void Write(const std::string& text, Done written) = 0;
    virtual void CloseGracefully(Done closed) = 0;
    virtual void Abort() = 0;
};

template <typename Stream>
class StreamConnection final : public Connection, public std::enable_shared_from_this<StreamConnection<Stream>> {
public:
    template <typename... Args>
    explicit StreamConnection(net::io_context& io, Args&... args) : _resolver(io), _ws(io, args...) {}

    void Open(const Endpoint& endpoint, Done opened) override {
        _endpoint = endpoint;
        _resolver.async_resolve(endpoint.host, endpoint.port,
                                [self = this->shared_from_this(), opened = std::move(opened)](ErrorCode error, tcp::resolver::results_type results) mutable {
                                    if (error) return opened(error);
                                    self->Connect(results, std::move(opened));
                                });
    }

    void Read(Received received) override {
        _ws.async_read(_buffer, [self = this->shared_from_this(), received = std::move(received)](ErrorCode error, std::size_t) {
            std::string text = beast::buffers_to_string(self->_buffer.data());
            self->_buffer.consume(self->_buffer.size());
            received(error, std::move(text));
        });
    }

    void Write(const std::string& text, Done written) override {
        auto frame = std::make_shared<std::string>(text);
        _ws.async_write(net::buffer(*frame), [self = this->shared_from_this(), frame, written = std::move(written)](ErrorCode error, std::size_t) {
            written(error);
        });
    }

    void CloseGracefully(Done closed) override {
        _ws.async_close(websocket::close_code::normal,
                        [self = this->shared_from_this(), closed = std::move(closed)](ErrorCode error) { closed(error); });
    }

    void Abort() override {
        _resolver.cancel();
        ErrorCode ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

private:
    static constexpr bool kTls = !std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>;

    void Connect(const tcp::resolver::results_type& results, Done opened) {
        beast::get_lowest_layer(_ws).expires_after(kConnectTimeout);
        beast::get_lowest_layer(_ws).async_connect(results, [self = this->shared_from_this(), opened = std::move(opened)](ErrorCode error, const tcp::endpoint&) mutable {
            if (error) return opened(error);
            // Frames are small and each one waits for an answer: do not let Nagle hold them back.
            ErrorCode ignored;
            beast::get_lowest_layer(self->_ws).socket().set_option(tcp::no_delay(true), ignored);
            if constexpr (kTls) {
                self->SecureThenHandshake(std::move(opened));
            } else {
                self->Handshake(std::move(opened));
            }
        });
    }

    void SecureThenHandshake(Done opened) {
        auto& tls = _ws.next_layer();
        // Name-based servers need SNI; an IP address is never sent as a server name.
        if (!IsIpAddress(_endpoint.host) && !SSL_set_tlsext_host_name(tls.native_handle(), _endpoint.host.c_str())) {
            return opened(ErrorCode(static_cast<int>(::ERR_get_error()), net::error::get_ssl_category()));
        }
        tls.set_verify_mode(ssl::verify_peer);
        tls.set_verify_callback(ssl::host_name_verification(_endpoint.host));
        tls.async_handshake(ssl::stream_base::client, [self = this->shared_from_this(), opened = std::move(opened)](ErrorCode error) mutable {
            if (error) return opened(error);
            self->Handshake(std::move(opened));
        });
    }

    void Handshake(Done opened) {
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = kConnectTimeout;
        timeout.idle_timeout = kIdleTimeout;
        timeout.keep_alive_pings = true;
        _ws.set_option(timeout);
        _ws.text(true);
        _ws.async_handshake(_endpoint.authority, _endpoint.target,
                            [self = this->shared_from_this(), opened = std::move(opened)](ErrorCode error) { opened(error); });
    }

    tcp::resolver _resolver;
    Stream _ws;
    Endpoint _endpoint;
    beast::flat_buffer _buffer;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

// Everything below runs on the socket's thread; the public calls only post to it. Handlers
// take the state by plain pointer: only the io context calls them, and the thread running it
// holds the state until it ends.
struct BridgeSocket::Impl {
    Impl(BridgeSocketOptions options, Endpoint endpoint, MessageHandler onMessage, OpenHandler onOpen)
        : options(std::move(options)), endpoint(std::move(endpoint)), onMessage(std::move(onMessage)), onOpen(std::move(onOpen)) {
        // Loading the system's CAs takes a while; plain ws needs none of it.
        if (!this->endpoint.tls) return;
        tlsContext.set_default_verify_paths();
        if (!this->options.caFile.empty()) tlsContext.load_verify_file(this->options.caFile.string());
    }

    void Connect() {
        if (closed) return;
        if (connection) connection->Abort();
        ++generation;
        open = false;
        writing = false;
        if (endpoint.tls) {
            connection = std::make_shared<StreamConnection<TlsStream>>(io, tlsContext);
        } else {
            connection = std::make_shared<StreamConnection<PlainStream>>(io);
        }
        connection->Open(endpoint, [self = this, generation = generation](ErrorCode error) {
            if (generation != self->generation || self->closed) return;
            if (error) return self->Lost("could not connect", error);
            self->Opened();
        });
    }

    void Opened() {
        open = true;
        if (reportedLoss) Log::Info("WalletConnect bridge " + options.bridgeUrl + ": connected again.");
        reportedLoss = false;
        // Subscriptions died with the last socket: send them again before anything else.
        for (auto topic = topics.rbegin(); topic != topics.rend(); ++topic) {
            queue.push_front(SocketMessage::Subscription(*topic).ToJson());
        }
        ReadNext();
        WriteNext();
        if (onOpen) onOpen();
    }

    void ReadNext() {
        connection->Read([self = this, generation = generation](ErrorCode error, std::string text) {
            if (generation != self->generation || self->closed) return;
            if (error) return self->Lost("lost the socket", error);
            self->Received(text);
            if (generation == self->generation && !self->closed) self->ReadNext();
        });
    }

    void Received(const std::string& text) {
        const auto message = SocketMessage::Parse(text);
        if (!message || message->type != "pub" || std::find(topics.begin(), topics.end(), message->topic) == topics.end()) {
            return;
        }
        Enqueue(SocketMessage::Acknowledgement(message->topic).ToJson());
        if (onMessage) onMessage(*message);
    }

    void Enqueue(std::string frame) {
        queue.push_back(std::move(frame));
        WriteNext();
    }

    void WriteNext() {
        if (!open || writing || closed) return;
        if (queue.empty()) {
            if (whenDrained) FinishGracefully();
            return;
        }
        writing = true;
        connection->Write(queue.front(), [self = this, generation = generation](ErrorCode error) {
            if (generation != self->generation || self->closed) return;
            self->writing = false;
            // The frame stays queued until written, so a lost socket sends it again after the reconnect.
            if (error) return self->Lost("could not write", error);
            self->queue.pop_front();
            self->WriteNext();
        });
    }

    void FinishGracefully() {
        closed = true;
        auto done = std::move(whenDrained);
        connection->CloseGracefully([done = std::move(done)](ErrorCode) { done(); });
    }

    void Lost(const char* what, ErrorCode error) {
        // A read and a write may both fail on one socket: only the first counts.
        ++generation;
        open = false;
        writing = false;
        if (whenDrained) {
            Log::Warning("WalletConnect bridge " + options.bridgeUrl + " " + what + " (" + error.message() +
                         ") while closing; " + std::to_string(queue.size()) + " frame(s) were not sent.");
            closed = true;
            connection->Abort();
            std::move(whenDrained)();
            return;
        }
        if (!reportedLoss) {
            Log::Warning("WalletConnect bridge " + options.bridgeUrl + " " + what + " (" + error.message() +
                         "); trying again every " + std::to_string(options.reconnectDelay.count()) + " ms.");
            reportedLoss = true;
        }
        connection->Abort();
        // The timer belongs to this state and is stopped before it goes, so the pointer stays valid.
        reconnectTimer = std::make_unique<engine::Timer>(*options.clock, options.reconnectDelay, [self = this] {
            net::post(self->io, [self] { self->Connect(); });
        });
    }

    void Stop() {
        closed = true;
        whenDrained = nullptr;
        if (connection) connection->Abort();
        work.reset();
        io.stop();
    }

    ssl::context tlsContext{ssl::context::tls_client};
    net::io_context io;
    net::executor_work_guard<net::io_context::executor_type> work{io.get_executor()};
    BridgeSocketOptions options;
    Endpoint endpoint;
    MessageHandler onMessage;
    OpenHandler onOpen;

    std::shared_ptr<Connection> connection;
    std::uint64_t generation = 0;
    bool open = false;
    bool writing = false;
    bool closed = false;
    bool reportedLoss = false;
    std::vector<std::string> topics;
    std::deque<std::string> queue;
    std::function<void()> whenDrained;
    std::unique_ptr<engine::Timer> reconnectTimer;
    std::jthread thread;
};

BridgeSocket::BridgeSocket(BridgeSocketOptions options, MessageHandler onMessage, OpenHandler onOpen) {
    const auto url = WebSocketUrl(options.bridgeUrl);
    const auto endpoint = url ? ParseWebSocketUrl(*url) : std::nullopt;
    if (!endpoint) throw std::invalid_argument("The bridge URL " + options.bridgeUrl + " is not an http(s) or ws(s) URL.");
    _impl = std::make_shared<Impl>(std::move(options), *endpoint, std::move(onMessage), std::move(onOpen));
    net::post(_impl->io, [impl = _impl.get()] { impl->Connect(); });
    // The thread keeps the state alive, so destroying this object from a handler is safe.
    _impl->thread = std::jthread([impl = _impl] { impl->io.run(); });
}

BridgeSocket::~BridgeSocket() {
    Close();
    if (_impl->thread.get_id() == std::this_thread::get_id()) {
        _impl->thread.detach();
    } else if (_impl->thread.joinable()) {
        _impl->thread.join();
    }
}

void BridgeSocket::Subscribe(const std::string& topic) {
    net::post(_impl->io, [impl = _impl.get(), topic] {
        if (std::find(impl->topics.begin(), impl->topics.end(), topic) != impl->topics.end()) return;
        impl->topics.push_back(topic);
        if (impl->open) impl->Enqueue(SocketMessage::Subscription(topic).ToJson());
    });
}

void BridgeSocket::Publish(const std::string& topic, std::string payload) {
    net::post(_impl->io, [impl = _impl.get(), frame = SocketMessage::Publication(topic, std::move(payload)).ToJson()]() mutable {
        impl->Enqueue(std::move(frame));
    });
}

void BridgeSocket::CloseAfterSending(std::function<void()> closed) {
    net::post(_impl->io, [impl = _impl.get(), closed = std::move(closed)]() mutable {
        if (impl->closed) return;
        if (!impl->open) {
            if (!impl->queue.empty()) {
                Log::Warning("WalletConnect bridge " + impl->options.bridgeUrl + " is not reachable; " +
                             std::to_string(impl->queue.size()) + " frame(s) were not sent.");
            }
            impl->closed = true;
            if (impl->connection) impl->connection->Abort();
            closed();
            return;
        }
        impl->whenDrained = std::move(closed);
        impl->WriteNext();
    });
}

void BridgeSocket::Close() {
    if (_impl->thread.get_id() == std::this_thread::get_id()) {
        _impl->Stop();
    } else {
        net::post(_impl->io, [impl = _impl.get()] { impl->Stop(); });
    }
}

std::optional<std::string> BridgeSocket::WebSocketUrl(std::string_view bridgeUrl) {
    std::string url;
    if (StartsWithNoCase(bridgeUrl, "https://")) {
        url = "wss" + std::string(bridgeUrl.substr(5));
    } else if (StartsWithNoCase(bridgeUrl, "http://")) {
        url = "ws" + std::string(bridgeUrl.substr(4));
    } else if (StartsWithNoCase(bridgeUrl, "wss://") || StartsWithNoCase(bridgeUrl, "ws://")) {
        url = std::string(bridgeUrl);
    } else {
        return std::nullopt;
    }
    const auto endpoint = ParseWebSocketUrl(url);
    if (!endpoint) return std::nullopt;

    const auto question = endpoint->target.find('?');
    const std::string path = endpoint->target.substr(0, question);
    std::map<std::string, std::string> query;
    if (question != std::string::npos) {
        std::string_view rest = std::string_view(endpoint->target).substr(question + 1);
        while (!rest.empty()) {
            const auto amp = rest.find('&');
            const std::string_view part = rest.substr(0, amp);
            const auto equals = part.find('=');
            if (!part.empty()) {
                query[std::string(part.substr(0, equals))] = equals == std::string_view::npos ? "" : std::string(part.substr(equals + 1));
            }
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
    }
    query["env"] = "native";
    query["protocol"] = "wc";
    query["version"] = "1";
    std::string joined;
    for (const auto& [name, value] : query) {
        joined += (joined.empty() ? "" : "&") + name + "=" + value;
    }
    return std::string(endpoint->tls ? "wss://" : "ws://") + endpoint->authority + path + "?" + joined;
}

}  // namespace services
