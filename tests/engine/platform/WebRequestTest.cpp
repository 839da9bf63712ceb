/*
 * Runs WebRequest against a real HTTP server on the loopback address, covering status codes,
 * timeouts, size limits, refused schemes, redirects, headers, decoding and cancelling. The fixture
 * starts the server on its own thread with one handler per situation, and tests start a request,
 * poll it with Wait and inspect the result. A listening socket nobody serves and a named pipe act
 * as traps that show whether a forbidden URL was followed. The flag release, guarded by mutex and
 * signalled through released, holds back the slow handler until teardown.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/Settings.h"
#include "engine/render/Texture.h"

#include "Eventually.h"
#include "LoopbackListener.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <poll.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::WebRequest;
using engine::WebRequestOptions;

// Bitwise CRC-32 with the reflected polynomial, as gzip uses it. The subtraction makes a mask: all
// ones when the low bit is set, zero otherwise, so the polynomial is applied without a branch.
// Empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A gzip member holding `text` in one stored (uncompressed) deflate block.
std::string Gzip(std::string_view text) {
    // The length is given because the bytes include zeros, which would otherwise end the string
    // after the third byte.
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff\x01", 11);
    // A stored block gives its length in 16 bits, so the text may hold at most 65,535 bytes. The
    // length is followed by its complement, low byte first: the 13 bytes of "unpacked text" give
    // 0D 00 F2 FF.
    const auto length = static_cast<std::uint16_t>(text.size());
    for (const std::uint32_t word : {std::uint32_t(length), std::uint32_t(~length & 0xFFFFu)}) {
        out += static_cast<char>(word & 0xFF);
        out += static_cast<char>((word >> 8) & 0xFF);
    }
    out += text;
    // The trailer is the checksum of the unpacked text and then its size, four bytes each, low
    // byte first.
    for (const std::uint32_t word : {Crc32(text), std::uint32_t(text.size())}) {
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFF);
    }
    return out;
}

// A 3 x 2 PNG whose top-left pixel is opaque red.
std::string Png() {
    std::array<std::uint8_t, 3 * 2 * 4> pixels{};
    // The other pixels are 40 in every channel, so a picture that came out flipped or shifted
    // would not show red at the top left.
    pixels.fill(40);
    pixels[0] = 255;
    pixels[1] = pixels[2] = 0;
    pixels[3] = 255;
    int size = 0;
    unsigned char* encoded = stbi_write_png_to_mem(pixels.data(), 3 * 4, 3, 2, 4, &size);
    std::string png(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
    // The encoder allocated this buffer; the string above has its own copy.
    STBIW_FREE(encoded);
    return png;
}

// A listening TCP socket nobody accepts on: a connection attempt shows up as pending.
class Tripwire {
public:
    int Port() const { return _listener.Port(); }
    bool Touched() const {
        pollfd pending{_listener.Socket(), POLLIN, 0};
        // A zero timeout looks at the present state without waiting, so ask only after the
        // requests in question are done. A pending connection stays visible, as nothing accepts
        // it.
        return poll(&pending, 1, 0) > 0;
    }

private:
    LoopbackListener _listener;
};

class WebRequestTest : public testing::Test {
protected:
    void SetUp() override {
        server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            // Holds the answer back until TearDown or for ten seconds, far longer than the 200 ms
            // the timeout test allows.
            released.wait_for(lock, 10s, [this] { return release; });
            response.set_content("late", "text/plain");
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'x'), "text/plain");
        });
        // Sends the same 5000 bytes as /large but in chunks, with no length announced, so the
        // client can find the excess only while counting what arrives.
        server.Get("/large-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(1000, 'x');
                for (int i = 0; i < 5; ++i) sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        server.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(Gzip("unpacked text"), "text/plain");
        });
        server.Get("/image", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(Png(), "image/png");
        });
        // What the request said about itself, also as the body of a picture that does not decode.
        const auto headers = [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("User-Agent") + "|" + request.get_header_value("Accept"),
                                 "text/plain");
        };
        server.Get("/headers", headers);
        server.Post("/headers", headers);
        server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        // The handlers read tripwire and fifo through the fixture when they are called, so the
        // pipe may be created after the server has started.
        server.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1:" + std::to_string(tripwire.Port()) + "/");
        });
        server.Get("/to-file", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file://" + fifo.string());
        });
        // One request per connection, so stopping the server does not wait out an idle keep-alive.
        server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known here and can go into URLs.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
        // Whoever opens this for reading blocks until a writer comes, so touching it would hang.
        fifo = folder.Path() / "pipe";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }

    // The order matters: the slow handler is let go first, because a handler still waiting would
    // hold up the join for as much as ten seconds.
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // The 20 seconds exceed the timeouts the tests set themselves, so those limits are what ends a
    // request. A failure here returns from this helper only.
    static void Wait(const WebRequest& request) {
        ASSERT_TRUE(Eventually([&request] { return request.IsDone(); }, 20s)) << request.Url();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    // Read and written under mutex, since the handler waits for it on a server thread.
    bool release = false;
    Tripwire tripwire;
    TempFolder folder;
    std::filesystem::path fifo;
};

TEST_F(WebRequestTest, StatusesOfFourHundredAndAboveAreErrorsThatKeepTheBody) {
    struct Case {
        const char* path;
        bool error;
        long code;
        const char* body;
    };
    // The 404 keeps its body and code, so a caller can still read what the server said about the
    // error.
    for (const Case& c : {Case{"/text", false, 200, "hello"}, Case{"/missing", true, 404, "no such page"}}) {
        const auto request = WebRequest::Get(Url(c.path));
        Wait(request);
        EXPECT_EQ(request.IsError(), c.error) << c.path << ": " << request.Error();
        EXPECT_EQ(request.ResponseCode(), c.code) << c.path;
        EXPECT_EQ(request.Text(), c.body) << c.path;
        EXPECT_EQ(request.Url(), Url(c.path));
    }
}

TEST_F(WebRequestTest, RequestThatTakesLongerThanItsLimitTimesOut) {
    const auto request = WebRequest::Get(Url("/slow"), {.timeout = 200ms});
    Wait(request);
    EXPECT_TRUE(request.IsError());
    EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
}

TEST_F(WebRequestTest, BodyOverTheLimitIsAnErrorWhetherAnnouncedOrNot) {
    struct Case {
        const char* path;
        std::size_t limit;
        bool error;
    };
    // The limit itself is allowed: 5000 bytes pass with a limit of 5000 and fail with 1000,
    // whichever way the body is sent.
    for (const Case& c : {Case{"/large", 1000, true}, Case{"/large-chunked", 1000, true}, Case{"/large", 5000, false},
                          Case{"/large-chunked", 5000, false}}) {
        const auto request = WebRequest::Get(Url(c.path), {.maxBodyBytes = c.limit});
        Wait(request);
        EXPECT_EQ(request.IsError(), c.error) << c.path << " limit " << c.limit << ": " << request.Error();
        if (c.error) {
            EXPECT_NE(request.Error().find("larger than the limit of 1000 bytes"), std::string::npos) << request.Error();
        } else {
            EXPECT_EQ(request.Text().size(), 5000u);
        }
    }
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedWithoutBeingTouched) {
    const std::string tripwireAddress = "127.0.0.1:" + std::to_string(tripwire.Port());
    // Besides other schemes the list has an upper-case one, an address with no scheme at all and
    // an empty string; all must get the same answer.
    const std::vector<std::string> urls = {"file://" + fifo.string(), "FILE://" + fifo.string(), "ftp://" + tripwireAddress + "/",
                                  "gopher://" + tripwireAddress + "/", "data:text/plain,hello", "dict://" + tripwireAddress,
                                  "telnet://" + tripwireAddress, "127.0.0.1:" + std::to_string(port) + "/text", ""};
    for (const std::string& url : urls) {
        const auto request = WebRequest::GetTexture(url);
        // There is no Wait here: the refusal has to be complete when GetTexture returns.
        ASSERT_TRUE(request.IsDone()) << url;
        EXPECT_TRUE(request.IsError()) << url;
        EXPECT_EQ(request.Error(), "Only http and https URLs are fetched.") << url;
    }
    EXPECT_FALSE(tripwire.Touched());
}

TEST_F(WebRequestTest, RedirectsToOtherSchemesAreRefused) {
    for (const char* path : {"/to-ftp", "/to-file"}) {
        // The first URL is acceptable, so the refusal can come only once the redirect arrives. If
        // the pipe were opened, the request would hang until the five seconds ran out and the
        // error text would not match.
        const auto request = WebRequest::Get(Url(path), {.timeout = 5s});
        Wait(request);
        EXPECT_TRUE(request.IsError()) << path;
        EXPECT_NE(request.Error().find("Only http and https"), std::string::npos) << path << ": " << request.Error();
    }
    EXPECT_FALSE(tripwire.Touched());
}

TEST_F(WebRequestTest, PostSendsTheJsonBody) {
    const std::string json = R"({"event":"level_complete","level":3})";
    const auto request = WebRequest::PostJson(Url("/echo"), json);
    Wait(request);
    ASSERT_FALSE(request.IsError()) << request.Error();
    EXPECT_EQ(request.Text(), "application/json|" + json);
}

TEST_F(WebRequestTest, RequestsNameTheProductAndAcceptWhatTheyRead) {
    // Has to precede the requests below, whose User-Agent carries this version.
    engine::Settings::Set("app.version", "2.4.1");
    struct Case {
        const char* kind;
        WebRequest request;
        const char* accept;
    };
    Case cases[] = {
        {"text", WebRequest::Get(Url("/headers")), "*/*"},
        {"picture", WebRequest::GetTexture(Url("/headers")), "image/png, image/jpeg;q=0.9, */*;q=0.1"},
        {"JSON-RPC", WebRequest::PostJson(Url("/headers"), "{}"), "application/json"},
    };
    for (const Case& c : cases) {
        Wait(c.request);
        // The reply is plain text, so the picture request can't decode it, yet its Text must still
        // hold the body.
        EXPECT_EQ(c.request.Text(), std::string("Skyport/2.4.1|") + c.accept) << c.kind;
    }
}

TEST_F(WebRequestTest, GzipBodyIsDecoded) {
    const auto request = WebRequest::Get(Url("/gzip"));
    Wait(request);
    ASSERT_FALSE(request.IsError()) << request.Error();
    EXPECT_EQ(request.Text(), "unpacked text");
}

TEST_F(WebRequestTest, ImageIsDecodedIntoATextureAndOtherBodiesAreErrors) {
    const auto image = WebRequest::GetTexture(Url("/image"));
    const auto text = WebRequest::GetTexture(Url("/text"));
    Wait(image);
    Wait(text);
    // Both requests go through GetTexture; the one whose body is plain text must end as an error
    // with no texture.
    ASSERT_FALSE(image.IsError()) << image.Error();
    ASSERT_NE(image.Texture(), nullptr);
    EXPECT_EQ(image.Texture()->Width(), 3);
    EXPECT_EQ(image.Texture()->Height(), 2);
    EXPECT_EQ(image.Texture()->GetPixel(0, 0).r, 255);
    EXPECT_EQ(image.Texture()->GetPixel(0, 0).g, 0);

    EXPECT_TRUE(text.IsError());
    EXPECT_EQ(text.Texture(), nullptr);
    EXPECT_NE(text.Error().find("could not be decoded"), std::string::npos) << text.Error();
}

TEST_F(WebRequestTest, CancelledRequestEndsAtOnceAndTheWorkerGoesOn) {
    auto slow = WebRequest::Get(Url("/slow"));
    {
        // Dropped at the end of this block while the server is still holding its answer, to show
        // that destroying an unfinished request is allowed.
        auto abandoned = WebRequest::Get(Url("/slow"));
    }
    slow.Cancel();
    // Checked straight after Cancel with no waiting, although the server has not replied.
    EXPECT_TRUE(slow.IsDone());
    EXPECT_TRUE(slow.IsError());
    EXPECT_EQ(slow.Error(), "The request was cancelled.");
    EXPECT_TRUE(slow.Text().empty());

    // Both slow handlers are still blocked on the server, so a client that waited for them would
    // hold this request back.
    const auto next = WebRequest::Get(Url("/text"));
    Wait(next);
    EXPECT_EQ(next.Text(), "hello");
    // Whatever the worker does with the cancelled transfer afterwards must not replace the result.
    EXPECT_EQ(slow.Error(), "The request was cancelled.");
}

TEST_F(WebRequestTest, UnreachableServerIsAnErrorWithoutAStatus) {
    // Takes port 1, or 2 should the tripwire itself have been given port 1, so the address is
    // never that of the tripwire.
    const auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(tripwire.Port() == 1 ? 2 : 1) + "/");
    Wait(request);
    EXPECT_TRUE(request.IsError());
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_FALSE(request.Error().empty());
}

}  // namespace
