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
using Drelt::Platform::HttpFailureKind;

// Answers the first request of each connection; reads the next request on it whole and closes
// the connection without answering: a server or proxy that drops a kept-alive connection after
// the request arrived, when the work may already be done. Counts every request it receives. One
// connection at a time, as the client under test makes them.
class DropsKeptConnectionServer {
public:
    DropsKeptConnectionServer() : _thread([this] { Serve(); }) {}
    ~DropsKeptConnectionServer() {
        _listener.ShutDown();
        _thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_listener.Port()) + "/rpc"; }
    int Requests() const { return _requests; }

private:
    void Serve() {
        for (;;) {
            const int connection = accept(_listener.Socket(), nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            if (ReadRequest(connection)) {
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                if (send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(reply.size())) {
                    ReadRequest(connection);
                }
            }
            close(connection);
        }
    }

    // Reads one request with a Content-Length body; false when the peer closed first.
    bool ReadRequest(int connection) {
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
        ++_requests;
        return true;
    }

    LoopbackListener _listener;
    std::atomic<int> _requests{0};
    std::thread _thread;
};

TEST(CurlHttpClientTest, OnePostIsOneRequestWhenTheServerDropsTheKeptConnectionUnanswered) {
    DropsKeptConnectionServer server;
    constexpr int Posts = 14;
    {
        CurlHttpClient::Settings settings;
        settings.url = server.Url();
        settings.timeoutMs = 10000;
        CurlHttpClient client(settings);
        const std::vector<std::uint8_t> body{1, 2, 3};
        // Every second post goes out on the kept connection, which the server then drops. It
        // fails as a lost connection, not sent again; the post after it opens a fresh connection
        // and is answered, however long the client lives.
        for (int post = 0; post < Posts; ++post) {
            const bool dropped = post % 2 == 1;
            try {
                const std::string answer = client.Post(body, {}).body;
                EXPECT_FALSE(dropped) << "post " << post << " was answered after the drop";
                EXPECT_EQ(answer, "ok") << "post " << post;
            } catch (const HttpFailure& failure) {
                EXPECT_TRUE(dropped) << "post " << post << " failed: " << failure.what();
                EXPECT_EQ(failure.Kind(), HttpFailureKind::Request) << "post " << post << ": " << failure.what();
            }
        }
    }
    EXPECT_EQ(server.Requests(), Posts);
}

}  // namespace
