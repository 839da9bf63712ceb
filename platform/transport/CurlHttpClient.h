#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Background.h"

namespace Drelt::Platform {

struct HttpResponse {
    long status = 0;
    std::string body;  // decoded when the server compressed it
    std::vector<std::string> b3Values;  // every "B3" header of the response
};

// Why a request produced no response.
enum class HttpFailureKind {
    InputOutput,  // the connection broke while sending or receiving, or the body could not be decoded
    Request,      // no connection could be made (name, connect, TLS)
    Other,        // time limit, cancellation, anything else
};

class HttpFailure : public std::runtime_error {
public:
    HttpFailure(HttpFailureKind kind, const std::string& text) : std::runtime_error(text), _kind(kind) {}
    HttpFailureKind Kind() const { return _kind; }

private:
    HttpFailureKind _kind;
};

// POSTs bodies to one URL over one curl handle, so connections are kept alive between requests.
// gzip and deflate response bodies are decoded; TLS peers are always verified. Only http and
// https are allowed and redirects are not followed.
class CurlHttpClient {
public:
    struct Settings {
        std::string url;
        std::string userAgent;
        std::string accept;
        std::string contentType;
        std::int32_t timeoutMs = 0;  // whole request; 0 for no limit
        std::filesystem::path caFile;  // empty: the system's trust store
        std::size_t maxBodyBytes = 0;  // larger responses fail as InputOutput
    };

    explicit CurlHttpClient(Settings settings);
    ~CurlHttpClient();
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Sends the body and waits for the whole response. Cancelling the token from another thread
    // aborts the transfer at once. Throws HttpFailure.
    HttpResponse Post(const std::vector<std::uint8_t>& body, engine::CancellationToken token);

private:
    struct Handles;
    std::unique_ptr<Handles> _handles;
};

}  // namespace Drelt::Platform
