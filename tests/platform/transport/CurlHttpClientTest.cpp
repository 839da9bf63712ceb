#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/transport/CurlHttpClient.h"
#include "tests/engine/platform/LoopbackListener.h"

namespace {

using Drelt::Platform::CurlHttpClient;
using Drelt::Platform::HttpFailure;

// Answers the first request of each connection and closes the connection, unanswered, when the
// next request arrives on it: what a client meets when a server or a proxy drops kept-alive
// connections while the client is sending on them. One connection at a time, as the client
// under test makes them.
class OneAnswerPerConnectionServer {
public:
    OneAnswerPerConnectionServer() : _thread([this] { Serve(); }) {}
    ~OneAnswerPerConnectionServer() {
        _listener.ShutDown();
        _thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_listener.Port()) + "/rpc"; }
    int Connections() const { return _connections; }

private:
    void Serve() {
        for (;;) {
            const int connection = accept(_listener.Socket(), nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            ++_connections;
            if (ReadRequest(connection)) {
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                if (send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(reply.size())) {
                    // The next request on this connection is read whole, so the close is a clean one.
                    ReadRequest(connection);
                }
            }
            close(connection);
        }
    }

    // Reads one request with a Content-Length body; false when the peer closed first.
    static bool ReadRequest(int connection) {
        std::string received;
        char chunk[4096];
        std::size_t wanted = std::string::npos;
        while (wanted == std::string::npos || received.size() < wanted) {
            const ssize_t count = recv(connection, chunk, sizeof(chunk), 0);
            if (count <= 0) {
                return false;
            }
            received.append(chunk, static_cast<std::size_t>(count));
            const std::size_t headersEnd = received.find("\r\n\r\n");
            if (wanted == std::string::npos && headersEnd != std::string::npos) {
                const std::size_t field = received.find("Content-Length: ");
                const std::size_t bodyLength =
                    field < headersEnd ? std::stoul(received.substr(field + 16)) : 0;
                wanted = headersEnd + 4 + bodyLength;
            }
        }
        return true;
    }

    LoopbackListener _listener;
    std::atomic<int> _connections{0};
    std::thread _thread;
};

TEST(CurlHttpClientTest, EveryRequestIsAnsweredWhenTheServerDropsEachKeptConnection) {
    OneAnswerPerConnectionServer server;
    {
        CurlHttpClient::Settings settings;
        settings.url = server.Url();
        settings.timeoutMs = 10000;
        CurlHttpClient client(settings);
        const std::vector<std::uint8_t> body{1, 2, 3};
        // libcurl retries a request once on a fresh connection when a kept one turns out dead; it
        // must do so for every request of a long-lived client, not for the first five only.
        for (int request = 0; request < 12; ++request) {
            try {
                EXPECT_EQ(client.Post(body, {}).body, "ok") << "request " << request;
            } catch (const HttpFailure& failure) {
                ADD_FAILURE() << "request " << request << " failed: " << failure.what();
            }
        }
    }
    EXPECT_EQ(server.Connections(), 12) << "each request after the first met a dropped connection";
}

}  // namespace
