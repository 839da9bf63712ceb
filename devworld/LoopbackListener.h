#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}  // namespace httplib

namespace devworld {

// Serves one HTTP(S) server of the devworld on 127.0.0.1 from a thread of its own. Each server
// routes its own requests; this class binds, runs the accept loop and stops it.
class LoopbackListener {
public:
    static constexpr const char* Host = "127.0.0.1";

    LoopbackListener() = default;
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Binds `server` to `port` (0 picks a free one) and returns once its accept loop runs. Throws
    // std::logic_error when already running and std::runtime_error, naming `what`, when the port
    // cannot be bound or the loop ends at once.
    void Start(std::unique_ptr<httplib::Server> server, std::uint16_t port, const std::string& what);
    // Stops the accept loop and waits for the server's workers; does nothing when not running.
    // `beforeJoin` runs once the loop no longer accepts, before the wait.
    void Stop(const std::function<void()>& beforeJoin = {});

    bool Running() const { return _server != nullptr; }
    // The bound port; 0 before the first start.
    std::uint16_t Port() const { return _port; }
    httplib::Server* Server() const { return _server.get(); }

private:
    std::unique_ptr<httplib::Server> _server;
    std::jthread _thread;
    std::atomic<bool> _ended{false};
    std::atomic<std::uint16_t> _port{0};
};

}  // namespace devworld
