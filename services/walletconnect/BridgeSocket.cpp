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
#include <condition_variable>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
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
    // Connects to the first of the addresses that answers, then makes the handshakes.
    virtual void Open(const Endpoint& endpoint, const std::vector<tcp::endpoint>& addresses, Done opened) = 0;
    virtual void Read(Received received) = 0;
    virtual void Write(const std::string& text, Done written) = 0;
    virtual void CloseGracefully(Done closed) = 0;
    virtual void Abort() = 0;
};

template <typename Stream>
class StreamConnection final : public Connection, public std::enable_shared_from_this<StreamConnection<Stream>> {
public:
    template <typename... Args>
    explicit StreamConnection(net::io_context& io, Args&... args) : _ws(io, args...) {}

    void Open(const Endpoint& endpoint, const std::vector<tcp::endpoint>& addresses, Done opened) override {
        _endpoint = endpoint;
        Connect(addresses, std::move(opened));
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
        ErrorCode ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

private:
    static constexpr bool kTls = !std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>;

    void Connect(const std::vector<tcp::endpoint>& results, Done opened) {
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

    Stream _ws;
    Endpoint _endpoint;
    beast::flat_buffer _buffer;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

std::vector<std::string> SystemResolve(const std::string& host, const std::string& port) {
    net::io_context io;
    tcp::resolver resolver(io);
    std::vector<std::string> addresses;
    for (const auto& entry : resolver.resolve(host, port)) {
        addresses.push_back(entry.endpoint().address().to_string());
    }
    return addresses;
}

// Joins the threads of sockets that were closed, and of host lookups that were given up, away
// from whoever closed them: a lookup may sit in the system's resolver for many seconds. The
// process waits for them when it exits.
class Reaper {
public:
    Reaper() : _worker([this](std::stop_token stop) { Run(stop); }) {}
    ~Reaper() {
        _worker.request_stop();
        _worker.join();
    }

    void Adopt(std::jthread thread) {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(_mutex);
            _threads.push_back(std::move(thread));
        }
        _changed.notify_one();
    }

    static Reaper& Process() {
        static Reaper reaper;
        return reaper;
    }

private:
    // Ends once asked to and nothing is left to join.
    void Run(const std::stop_token& stop) {
        std::unique_lock lock(_mutex);
        while (true) {
            _changed.wait(lock, stop, [this] { return !_threads.empty(); });
            if (_threads.empty()) return;
            std::jthread thread = std::move(_threads.front());
            _threads.pop_front();
            lock.unlock();
            thread.join();
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable_any _changed;
    std::deque<std::jthread> _threads;
    std::jthread _worker;
};

}  // namespace

// Everything below runs on the socket's thread; the public calls only post to it. Handlers
// take the state by plain pointer: only the io context calls them, and the thread running it
// holds the state until it ends.
struct BridgeSocket::Impl : std::enable_shared_from_this<BridgeSocket::Impl> {
    Impl(BridgeSocketOptions options, Endpoint endpoint, MessageHandler onMessage, OpenHandler onOpen)
        : options(std::move(options)), endpoint(std::move(endpoint)), onMessage(std::move(onMessage)), onOpen(std::move(onOpen)) {
        if (!this->options.resolve) this->options.resolve = SystemResolve;
        // Loading the system's CAs takes a while; plain ws needs none of it.
        if (!this->endpoint.tls) return;
        tlsContext.set_default_verify_paths();
        if (!this->options.caFile.empty()) tlsContext.load_verify_file(this->options.caFile.string());
    }

    void Connect() {
        if (ending) return;
        if (connection) connection->Abort();
        ++generation;
        open = false;
        writing = false;
        if (endpoint.tls) {
            connection = std::make_shared<StreamConnection<TlsStream>>(io, tlsContext);
        } else {
            connection = std::make_shared<StreamConnection<PlainStream>>(io);
        }
        if (IsIpAddress(endpoint.host)) return ConnectTo({endpoint.host});
        Resolve();
    }

    // The lookup gets a thread of its own, so that a slow one holds up neither this socket's
    // closing nor whoever closes it; its answer is dropped when the socket has moved on.
    void Resolve() {
        Reaper::Process().Adopt(std::jthread([weak = weak_from_this(), resolve = options.resolve, host = endpoint.host,
                                              port = endpoint.port, generation = generation] {
            std::vector<std::string> addresses;
            std::string failure;
            try {
                addresses = resolve(host, port);
                if (addresses.empty()) failure = "the host name has no address";
            } catch (const std::exception& error) {
                failure = error.what();
            }
            if (const auto self = weak.lock()) {
                net::post(self->io, [self = self.get(), generation, addresses = std::move(addresses), failure = std::move(failure)] {
                    if (generation != self->generation || self->ending) return;
                    if (!failure.empty()) return self->Lost("could not look up its host", failure);
                    self->ConnectTo(addresses);
                });
            }
        }));
    }

    void ConnectTo(const std::vector<std::string>& addresses) {
        std::vector<tcp::endpoint> endpoints;
        ErrorCode error;
        const auto port = static_cast<unsigned short>(std::stoul(endpoint.port));
        for (const std::string& address : addresses) {
            const auto parsed = net::ip::make_address(address, error);
            if (!error) endpoints.emplace_back(parsed, port);
        }
        if (endpoints.empty()) return Lost("could not look up its host", "no usable address");
        connection->Open(endpoint, endpoints, [self = this, generation = generation](ErrorCode error) {
            if (generation != self->generation || self->ending) return;
            if (error) return self->Lost("could not connect", error.message());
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
        if (onOpen) CallHandler(onOpen);
    }

    void ReadNext() {
        connection->Read([self = this, generation = generation](ErrorCode error, std::string text) {
            if (generation != self->generation || self->ending) return;
            if (error) return self->Lost("lost the socket", error.message());
            self->Received(text);
            if (generation == self->generation && !self->ending) self->ReadNext();
        });
    }

    void Received(const std::string& text) {
        const auto message = SocketMessage::Parse(text);
        if (!message || message->type != "pub" || std::find(topics.begin(), topics.end(), message->topic) == topics.end()) {
            return;
        }
        Enqueue(SocketMessage::Acknowledgement(message->topic).ToJson());
        if (onMessage) CallHandler([&] { onMessage(*message); });
    }

    void Enqueue(std::string frame) {
        if (ending) return;
        queue.push_back(std::move(frame));
        WriteNext();
    }

    void WriteNext() {
        if (!open || writing || ending) return;
        if (queue.empty()) {
            if (whenDrained) FinishClosing();
            return;
        }
        writing = true;
        connection->Write(queue.front(), [self = this, generation = generation](ErrorCode error) {
            if (generation != self->generation) return;
            self->writing = false;
            // Closing waited for this write to finish.
            if (self->ending) return self->SendCloseFrame();
            // The frame stays queued until written, so a lost socket sends it again after the reconnect.
            if (error) return self->Lost("could not write", error.message());
            self->queue.pop_front();
            self->WriteNext();
        });
    }

    // CloseAfterSending: the queue is written; the closing handshake follows, then `closed`.
    void FinishClosing() {
        ending = true;
        StopTimer(closeDeadline);
        StopTimer(reconnectTimer);
        connection->CloseGracefully([self = this, closed = std::move(whenDrained)](ErrorCode) {
            if (closed) self->CallHandler(closed);
            self->Finish();
        });
        whenDrained = nullptr;
    }

    // The reconnecting socket did not come back in time for CloseAfterSending.
    void GiveUpClosing() {
        if (ending || !whenDrained) return;
        Log::Warning("WalletConnect bridge " + options.bridgeUrl + " did not come back within " +
                     std::to_string(options.closeWaitLimit.count()) + " ms; " + std::to_string(queue.size()) +
                     " frame(s) were not sent.");
        ending = true;
        StopTimer(reconnectTimer);
        const auto closed = std::move(whenDrained);
        whenDrained = nullptr;
        if (closed) CallHandler(closed);
        Finish();
    }

    void Lost(const char* what, const std::string& reason) {
        // A read and a write may both fail on one socket: only the first counts.
        ++generation;
        open = false;
        writing = false;
        if (!reportedLoss) {
            Log::Warning("WalletConnect bridge " + options.bridgeUrl + " " + what + " (" + reason + "); trying again every " +
                         std::to_string(options.reconnectDelay.count()) + " ms.");
            reportedLoss = true;
        }
        connection->Abort();
        StartTimer(reconnectTimer, options.reconnectDelay, [self = this] { self->Connect(); });
    }

    // Close: an open socket says goodbye with a close frame, after the write under way if any;
    // nothing else happens any more.
    void End() {
        if (ending) return;
        ending = true;
        whenDrained = nullptr;
        StopTimer(closeDeadline);
        StopTimer(reconnectTimer);
        if (!open) return Finish();
        if (!writing) SendCloseFrame();
    }

    void SendCloseFrame() {
        connection->CloseGracefully([self = this](ErrorCode) { self->Finish(); });
    }

    // Lets the thread end.
    void Finish() {
        if (connection) connection->Abort();
        work.reset();
        io.stop();
    }

    // Runs a handler of the owner unless the owner has gone; the owner's destructor waits for a
    // handler under way on another thread.
    template <typename Handler>
    void CallHandler(const Handler& handler) {
        std::lock_guard lock(handlersMutex);
        if (!handlersGone) handler();
    }

    void ForgetHandlers() {
        std::lock_guard lock(handlersMutex);
        handlersGone = true;
    }

    // Timers sleep on the owner's clock, which may go with the owner: they are stopped before the
    // owner's destructor returns, and none starts after. A timer runs `action` on this thread; it
    // belongs to this state and is stopped before the state goes, so the pointer stays valid.
    void StartTimer(std::unique_ptr<engine::Timer>& slot, std::chrono::milliseconds delay, std::function<void()> action) {
        std::unique_ptr<engine::Timer> replaced;
        std::lock_guard lock(timersMutex);
        if (timersStopped) return;
        replaced = std::move(slot);
        slot = std::make_unique<engine::Timer>(*options.clock, delay, [self = this, action = std::move(action)] {
            net::post(self->io, action);
        });
    }

    void StopTimer(std::unique_ptr<engine::Timer>& slot) {
        std::unique_ptr<engine::Timer> stopped;
        std::lock_guard lock(timersMutex);
        stopped = std::move(slot);
    }

    void StopTimers() {
        std::unique_ptr<engine::Timer> reconnect;
        std::unique_ptr<engine::Timer> deadline;
        std::lock_guard lock(timersMutex);
        timersStopped = true;
        reconnect = std::move(reconnectTimer);
        deadline = std::move(closeDeadline);
    }

    ssl::context tlsContext{ssl::context::tls_client};
    net::io_context io;
    net::executor_work_guard<net::io_context::executor_type> work{io.get_executor()};
    BridgeSocketOptions options;
    Endpoint endpoint;
    MessageHandler onMessage;
    OpenHandler onOpen;
    // Recursive: a handler may destroy the owner on this thread.
    std::recursive_mutex handlersMutex;
    bool handlersGone = false;
    // Guards the timers, which the owner's destructor stops from its own thread.
    std::mutex timersMutex;
    bool timersStopped = false;

    std::shared_ptr<Connection> connection;
    std::uint64_t generation = 0;
    bool open = false;
    bool writing = false;
    // Closed or closing: no more frames, reconnects or handler calls of the socket's own.
    bool ending = false;
    bool reportedLoss = false;
    std::vector<std::string> topics;
    std::deque<std::string> queue;
    std::function<void()> whenDrained;
    std::unique_ptr<engine::Timer> closeDeadline;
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
    _impl->ForgetHandlers();
    _impl->StopTimers();
    Reaper::Process().Adopt(std::move(_impl->thread));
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
        if (impl->ending || impl->whenDrained) return;
        impl->whenDrained = std::move(closed);
        if (impl->open) return impl->WriteNext();
        // The frames go out once the socket is back, if that is soon enough.
        impl->StartTimer(impl->closeDeadline, impl->options.closeWaitLimit, [impl] { impl->GiveUpClosing(); });
    });
}

void BridgeSocket::Close() {
    if (_impl->thread.get_id() == std::this_thread::get_id()) {
        _impl->End();
    } else {
        net::post(_impl->io, [impl = _impl.get()] { impl->End(); });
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
