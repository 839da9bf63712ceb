// The platform client reading a reply: the first byte picks the call, the rest is the reply body
// the server sent back. A reply that is not a valid answer must fail with one of the errors the
// client declares; anything else escaping, a sanitizer report, a large allocation or a hang is a bug.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>
#include <thrift/transport/TVirtualTransport.h>

#include "platform/rpc/ServiceTransport.h"

#include "platform/rpc/ServiceClient.h"

namespace {

using namespace Drelt::Platform::TKClient;

// Swallows the request and answers every flush with the same reply, counting the reply's size for
// the protocol's length checks the way the HTTP transport does.
class ReplyTransport
    : public apache::thrift::transport::TVirtualTransport<ReplyTransport, Drelt::Platform::TKClient::ServiceTransport> {
public:
    explicit ReplyTransport(std::string reply) : _reply(std::move(reply)) {}

    bool isOpen() const override { return true; }

    void write(const std::uint8_t*, std::uint32_t) {}

    void flush() override {
        _position = 0;
        resetConsumedMessageSize();
        resetConsumedMessageSize(static_cast<long>(_reply.size()));
    }

    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length) {
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(length, _reply.size() - _position));
        std::memcpy(buffer, _reply.data() + _position, count);
        _position += count;
        countConsumedMessageBytes(count);
        return count;
    }

private:
    std::string _reply;
    std::size_t _position = 0;
};

// One call of each method of the service; the input's first byte picks one.
using CallOf = void (*)(ServiceClient& client, const engine::CancellationToken& token);
constexpr CallOf kCalls[] = {
    [](ServiceClient& client, const engine::CancellationToken& token) {
        LoginRequest request;
        request.__set_apiKey("key");
        client.login(request, token);
    },
    [](ServiceClient& client, const engine::CancellationToken& token) {
        AnalyticsEvent event;
        event.__set_name("launch");
        client.trackEvents("session", {event}, token);
    },
    [](ServiceClient& client, const engine::CancellationToken& token) {
        client.getTokenBalance("session", "0x00", "nft", token);
    },
    [](ServiceClient& client, const engine::CancellationToken& token) {
        client.getRewardingWindow("session", "nft", token);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    auto transport = std::make_shared<ReplyTransport>(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    ServiceClient client(transport);
    try {
        kCalls[data[0] % std::size(kCalls)](client, engine::CancellationToken());
    } catch (const ServiceError&) {
    } catch (const apache::thrift::TApplicationException&) {
    } catch (const apache::thrift::protocol::TProtocolException&) {
    } catch (const apache::thrift::transport::TTransportException&) {
    }
    return 0;
}
