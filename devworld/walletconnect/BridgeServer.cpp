/*
 * Accepts loopback connections and relays WebSocket text frames between them by topic. Each
 * accepted socket becomes a StreamPeer, which completes its handshakes, joins the Hub and then
 * reads in a loop; the Hub asks the TopicTable who listens and sends the frame to those peers.
 * Start creates a Run, whose single thread does all socket and Hub work, so neither has a lock;
 * calls from other threads are posted to it through OnServerThread. The table, port, certificate
 * and counters live in Impl, outside the Run, and so last from one Run to the next.
 */
#include "devworld/walletconnect/BridgeServer.h"

#include "devworld/SelfSignedCertificate.h"
#include "devworld/walletconnect/TopicTable.h"
#include "services/walletconnect/SocketMessage.h"

#include "engine/platform/Log.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

namespace devworld {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using ErrorCode = beast::error_code;
using SubscriberId = TopicTable::SubscriberId;

// Applied to the TLS and the WebSocket handshake separately, so a TLS client can take up to 10
// seconds for each.
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);

// Hides the stream type, so that the Hub can keep plain and TLS sockets in one map.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void Start() = 0;
    virtual void Send(const std::string& frame) = 0;
    virtual void Abort() = 0;
};

// The sockets of one run of the server and what passes between them; used on the run's thread only.
class Hub {
public:
    Hub(TopicTable& table, std::atomic<std::size_t>& openSockets, std::atomic<std::size_t>& closingHandshakes)
        : _table(table), _openSockets(openSockets), _closingHandshakes(closingHandshakes) {}

    // Called once the WebSocket handshake succeeds, so a connection still shaking hands is not
    // counted as open.
    void Joined(SubscriberId id, std::shared_ptr<Peer> peer) {
        _peers[id] = std::move(peer);
        ++_openSockets;
    }

    void Left(SubscriberId id, bool saidGoodbye) {
        // CloseAll may have removed the peer before its aborted read reports back. Without this
        // check the unsigned socket count would be lowered twice and wrap around.
        if (_peers.erase(id) == 0) return;
        if (saidGoodbye) ++_closingHandshakes;
        _table.Remove(id);
        --_openSockets;
    }

    void Received(SubscriberId id, const std::string& text) {
        const auto message = services::SocketMessage::Parse(text);
        if (!message) return;
        if (message->type == "sub") {
            const auto peer = _peers.find(id);
            // Held frames go only to the socket that has just subscribed.
            for (const auto& frame : _table.Subscribe(id, message->topic)) {
                if (peer != _peers.end()) peer->second->Send(frame);
            }
        } else if (message->type == "pub") {
            // The original text is passed on, not a rebuilt message. A publisher that also listens
            // on the topic gets its own frame back.
            for (const SubscriberId listener : _table.Publish(message->topic, text)) {
                if (const auto peer = _peers.find(listener); peer != _peers.end()) peer->second->Send(text);
            }
        }
    }

    void SendToAll(const std::string& text) {
        for (const auto& [id, peer] : _peers) peer->Send(text);
    }

    void CloseAll() {
        for (const auto& [id, peer] : _peers) {
            peer->Abort();
            // Removes subscriptions only; frames held in the table stay for the next run.
            _table.Remove(id);
        }
        _openSockets -= _peers.size();
        _peers.clear();
    }

private:
    TopicTable& _table;
    std::atomic<std::size_t>& _openSockets;
    std::atomic<std::size_t>& _closingHandshakes;
    std::map<SubscriberId, std::shared_ptr<Peer>> _peers;
};

// One WebSocket connection, with at most one read and one write under way. Each pending handler
// holds a shared pointer to the peer, so it outlives its removal from the Hub until the last
// handler is gone.
template <typename Stream>
class StreamPeer final : public Peer, public std::enable_shared_from_this<StreamPeer<Stream>> {
public:
    template <typename... Args>
    StreamPeer(Hub& hub, SubscriberId id, std::chrono::milliseconds pingInterval, tcp::socket socket, Args&... args)
        : _hub(hub), _id(id), _pingInterval(pingInterval), _ws(std::move(socket), args...) {}

    void Start() override {
        if constexpr (kTls) {
            // The WebSocket timeouts are not in force yet, so the TCP layer's deadline limits the
            // TLS handshake. If that fails, no handler keeps the peer and it is destroyed.
            beast::get_lowest_layer(_ws).expires_after(kHandshakeTimeout);
            _ws.next_layer().async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](ErrorCode error) {
                if (!error) self->Accept();
            });
        } else {
            Accept();
        }
    }

    void Send(const std::string& frame) override {
        _outbox.push_back(frame);
        // The front of the outbox is the frame being written, and Beast allows one write at a
        // time. Sending A and then B starts A at size 1 and leaves B waiting at size 2; when A
        // completes it is popped and B is written.
        if (_outbox.size() == 1) WriteNext();
    }

    void Abort() override {
        // Drops the connection without a WebSocket close frame; pending operations then finish
        // with an error.
        ErrorCode ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

private:
    static constexpr bool kTls = !std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>;

    void Accept() {
        // Clears the deadline set for the TLS handshake, which would otherwise cut off later
        // traffic; from here the WebSocket stream keeps time itself.
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = kHandshakeTimeout;
        // Beast pings after half the idle time without traffic and drops the socket when the
        // whole idle time passes without an answer.
        timeout.idle_timeout = 2 * _pingInterval;
        // With a ping interval of 10 seconds the idle limit is 20, and a ping goes out after 10
        // quiet seconds. Without pings, a live but silent peer would be dropped.
        timeout.keep_alive_pings = true;
        _ws.set_option(timeout);
        _ws.async_accept([self = this->shared_from_this()](ErrorCode error) {
            if (error) return;
            self->_hub.Joined(self->_id, self);
            self->ReadNext();
        });
    }

    void ReadNext() {
        _ws.async_read(_buffer, [self = this->shared_from_this()](ErrorCode error, std::size_t) {
            // The read loop is the one place that reports a departure. The closed error means the
            // peer sent a close frame; other errors count as a lost connection.
            if (error) return self->_hub.Left(self->_id, error == websocket::error::closed);
            std::string text = beast::buffers_to_string(self->_buffer.data());
            // Beast appends to the buffer, so without this the next message would begin with the
            // previous one.
            self->_buffer.consume(self->_buffer.size());
            self->_hub.Received(self->_id, text);
            self->ReadNext();
        });
    }

    void WriteNext() {
        _ws.text(true);
        // The buffer refers to the string in the deque without copying it. Adding frames at the
        // back does not move the front element, so it stays valid until it is popped.
        _ws.async_write(net::buffer(_outbox.front()), [self = this->shared_from_this()](ErrorCode error, std::size_t) {
            // The failed frame stays at the front, so no further write is started.
            if (error) return;
            self->_outbox.pop_front();
            if (!self->_outbox.empty()) self->WriteNext();
        });
    }

    Hub& _hub;
    SubscriberId _id;
    std::chrono::milliseconds _pingInterval;
    Stream _ws;
    beast::flat_buffer _buffer;
    std::deque<std::string> _outbox;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// One listening period between Start and Stop. The io context is declared first so that the
// sockets go before it.
struct Run {
    Run(TopicTable& table, std::atomic<std::size_t>& openSockets, std::atomic<std::size_t>& closingHandshakes)
        : hub(table, openSockets, closingHandshakes) {}

    net::io_context io;
    tcp::acceptor acceptor{io};
    Hub hub;
    // Declared last and so destroyed first: the thread is joined before the Hub and the acceptor
    // go.
    std::jthread thread;
};

}  // namespace

struct BridgeServer::Impl {
    explicit Impl(BridgeServerOptions options)
        : options(options), table(*options.clock, options.holdTime) {
        if (options.tls) {
            // Made once per server, so the certificate stays the same after a Stop and a new
            // Start.
            const auto identity = SelfSignedCertificate::Generate();
            certificatePem = identity.CertificatePem();
            tlsContext.emplace(ssl::context::tls_server);
            tlsContext->use_certificate_chain(net::buffer(identity.CertificatePem()));
            tlsContext->use_private_key(net::buffer(identity.PrivateKeyPem()), ssl::context::pem);
        }
    }

    void AcceptNext() {
        run->acceptor.async_accept([this](ErrorCode error, tcp::socket socket) {
            // Closing the acceptor in Stop also ends here, which breaks the accept loop.
            if (error) return;
            ErrorCode ignored;
            // Sends small frames at once instead of letting TCP gather them.
            socket.set_option(tcp::no_delay(true), ignored);
            std::shared_ptr<Peer> peer;
            if (tlsContext) {
                // The counter lives in Impl, so ids are not reused by a later run.
                peer = std::make_shared<StreamPeer<TlsStream>>(run->hub, ++lastId, options.pingInterval, std::move(socket), *tlsContext);
            } else {
                peer = std::make_shared<StreamPeer<PlainStream>>(run->hub, ++lastId, options.pingInterval, std::move(socket));
            }
            peer->Start();
            AcceptNext();
        });
    }

    // Runs a call on the server's thread and waits for it; nothing happens when not running.
    template <typename Call>
    void OnServerThread(Call call) const {
        if (!run) return;
        std::promise<void> done;
        // Capturing by reference works because the caller waits below until the call is done. It
        // must not be used from the server's own thread, which would wait for itself.
        net::post(run->io, [&] {
            call();
            done.set_value();
        });
        done.get_future().wait();
    }

    BridgeServerOptions options;
    TopicTable table;
    std::optional<ssl::context> tlsContext;
    std::string certificatePem;
    std::atomic<std::size_t> openSockets{0};
    std::atomic<std::size_t> closingHandshakes{0};
    SubscriberId lastId = 0;
    std::uint16_t port = 0;
    std::unique_ptr<Run> run;
};

BridgeServer::BridgeServer(BridgeServerOptions options) : _impl(std::make_unique<Impl>(options)) {
    _impl->port = options.port;
}

BridgeServer::~BridgeServer() { Stop(); }

void BridgeServer::Start() {
    if (_impl->run) return;
    // Kept local until listening succeeds, so a failed bind leaves the server stopped and Start
    // can be tried again.
    auto run = std::make_unique<Run>(_impl->table, _impl->openSockets, _impl->closingHandshakes);
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), _impl->port);
    run->acceptor.open(endpoint.protocol());
    // Allows binding the same port again while connections of the previous run linger in the
    // system.
    run->acceptor.set_option(tcp::acceptor::reuse_address(true));
    ErrorCode error;
    run->acceptor.bind(endpoint, error);
    if (error) throw std::runtime_error("The WalletConnect bridge could not listen on port " + std::to_string(_impl->port) + ": " + error.message());
    run->acceptor.listen();
    // Replaces a requested port 0 with the one the system chose, so the next Start binds that same
    // port.
    _impl->port = run->acceptor.local_endpoint().port();
    _impl->run = std::move(run);
    // Must come before the thread starts, because the io context's run returns at once when it has
    // no pending work.
    _impl->AcceptNext();
    _impl->run->thread = std::jthread([io = &_impl->run->io] { io->run(); });
    engine::Log::Info("WalletConnect bridge listening on " + Url());
}

void BridgeServer::Stop() {
    if (!_impl->run) return;
    // Sockets are closed on their own thread while it still runs; only then is the context
    // stopped, the thread joined and the Run destroyed.
    _impl->OnServerThread([this] {
        ErrorCode ignored;
        _impl->run->acceptor.close(ignored);
        _impl->run->hub.CloseAll();
    });
    _impl->run->io.stop();
    _impl->run->thread.join();
    _impl->run.reset();
}

std::uint16_t BridgeServer::Port() const { return _impl->port; }

std::string BridgeServer::Url() const {
    return std::string(_impl->tlsContext ? "https" : "http") + "://127.0.0.1:" + std::to_string(_impl->port);
}

std::string BridgeServer::CertificatePem() const { return _impl->certificatePem; }

// Needs no hop to the server thread, since the table has its own lock, and it also works while
// stopped.
std::size_t BridgeServer::HeldCount(const std::string& topic) const { return _impl->table.HeldCount(topic); }

std::size_t BridgeServer::OpenSockets() const { return _impl->openSockets.load(); }

std::size_t BridgeServer::ClosingHandshakes() const { return _impl->closingHandshakes.load(); }

void BridgeServer::SendToAll(const std::string& text) {
    _impl->OnServerThread([this, &text] { _impl->run->hub.SendToAll(text); });
}

}  // namespace devworld
