/*
 * Runs an HTTP server's accept loop on its own thread and returns to the caller once that loop is
 * running. Binding happens on the calling thread, so a failed bind throws before any member
 * changes. The loop thread sets _ended when it returns, which is how the waiting Start notices an
 * early end.
 */
#include "devworld/LoopbackListener.h"

#include <httplib.h>

#include <stdexcept>

namespace devworld {

LoopbackListener::~LoopbackListener() { Stop(); }

void LoopbackListener::Start(std::unique_ptr<httplib::Server> server, std::uint16_t port, const std::string& what) {
    if (_server) {
        throw std::logic_error(what + " is already running");
    }
    const int bound = port == 0 ? server->bind_to_any_port(Host) : (server->bind_to_port(Host, port) ? port : -1);
    if (bound <= 0) {
        throw std::runtime_error(what + " cannot listen on " + std::string(Host) + ":" + std::to_string(port));
    }
    _server = std::move(server);
    _port = static_cast<std::uint16_t>(bound);
    _ended = false;
    _thread = std::jthread([this] {
        _server->listen_after_bind();
        _ended = true;
    });
    // stop() only reaches a server whose accept loop has begun.
    while (!_server->is_running()) {
        if (_ended) {
            _thread = std::jthread();
            _server.reset();
            throw std::runtime_error(what + " stopped listening at once");
        }
        std::this_thread::yield();
    }
}

void LoopbackListener::Stop(const std::function<void()>& beforeJoin) {
    if (!_server) {
        return;
    }
    _server->stop();
    if (beforeJoin) {
        beforeJoin();
    }
    // Assigning an empty jthread joins the old one, so the loop has returned before its server is
    // destroyed.
    _thread = std::jthread();
    _server.reset();
}

}  // namespace devworld
