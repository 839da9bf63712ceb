#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

// A TCP socket listening on 127.0.0.1, on a port the system picks, for tests that play a peer
// at the socket level. Closed when destroyed.
class LoopbackListener {
public:
    LoopbackListener() {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(_socket, 8) != 0 || getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (_socket >= 0) close(_socket);
            throw std::runtime_error("could not listen on 127.0.0.1");
        }
        _port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(_socket); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Socket() const { return _socket; }
    std::uint16_t Port() const { return _port; }
    // Wakes a thread blocked in accept, which then fails.
    void ShutDown() { shutdown(_socket, SHUT_RDWR); }

private:
    int _socket = -1;
    std::uint16_t _port = 0;
};
