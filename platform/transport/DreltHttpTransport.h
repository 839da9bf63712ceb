#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <thrift/transport/TVirtualTransport.h>

#include "engine/platform/Background.h"
#include "platform/rpc/ServiceTransport.h"

namespace Drelt::Platform {

class CurlHttpClient;

// Carries Thrift messages over HTTPS: writes are buffered, a flush POSTs the buffer as one request
// and keeps the whole response body, and reads come from that body. One curl handle serves every
// request, so connections are kept alive. TLS verification is always on; `caFile` adds a
// certificate authority (a local server's), an empty path keeps the system's trust store.
//
// Flush failures are logged once ("[IOX] ", "[WX] " or "[EX] " and the error text) and thrown as
// TTransportException of type UNKNOWN; the output buffer is fresh after every flush either way.
class DreltHttpTransport
    : public apache::thrift::transport::TVirtualTransport<DreltHttpTransport, TKClient::ServiceTransport> {
public:
    static constexpr std::int32_t DefaultRequestTimeoutMs = 30000;
    static constexpr const char* DefaultContentType = "application/x-thrift";

    struct Options {
        std::string uri;  // "https://<host>/rpc"
        bool debugMode = false;
        std::filesystem::path caFile;
        std::int32_t requestTimeoutMs = DefaultRequestTimeoutMs;  // whole request; 0 for no limit
        std::string contentType;  // empty: DefaultContentType
    };

    DreltHttpTransport(std::string uri, bool debugMode, std::filesystem::path caFile);
    explicit DreltHttpTransport(Options options);
    ~DreltHttpTransport() override;
    DreltHttpTransport(const DreltHttpTransport&) = delete;
    DreltHttpTransport& operator=(const DreltHttpTransport&) = delete;

    // The identification every request carries.
    static const std::string UserAgent;

    bool isOpen() const override { return true; }
    void open() override {}
    void close() override {}

    // Fails with engine::OperationCancelled when the token is already cancelled.
    void Open(engine::CancellationToken token) override;

    // Appends to the output buffer; nothing is sent.
    void write(const std::uint8_t* buffer, std::uint32_t length);

    // POSTs the buffered bytes and keeps the response body for reading. Cancelling the token
    // from another thread aborts the request in flight.
    void flush() override;
    void Flush(engine::CancellationToken token) override;

    // Reads up to `length` bytes of the last response body; 0 at its end.
    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length);
    // Reads exactly `length` bytes; fails with END_OF_FILE when the body ends first.
    std::uint32_t readAll(std::uint8_t* buffer, std::uint32_t length);

    // Releases the response body, the output buffer and the HTTP client; a second call does nothing.
    void Dispose() override;
    bool IsDisposed() const { return _isDisposed; }

    // Bytes written since the last flush.
    std::size_t BufferedBytes() const { return _outputStream.size(); }

private:
    Options _options;
    std::unique_ptr<CurlHttpClient> _httpClient;
    std::vector<std::uint8_t> _outputStream;
    std::optional<std::string> _inputStream;  // none before the first successful flush
    std::size_t _inputPosition = 0;
    bool _isDisposed = false;
};

}  // namespace Drelt::Platform
