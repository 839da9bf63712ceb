#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

class Texture;
struct WebTransfer;

// Limits of one request; unset fields come from the settings web.timeout_seconds and
// web.max_body_bytes. A time limit of zero or less means the default of 30 seconds, never none.
struct WebRequestOptions {
    std::optional<std::chrono::milliseconds> timeout = std::nullopt;
    std::optional<std::size_t> maxBodyBytes = std::nullopt;
};

// An asynchronous HTTP request, run by the engine's network worker and polled from the main thread
// (or awaited by a routine, which polls IsDone). Only http and https URLs are fetched, redirects
// included; any other URL ends at once in an error without being touched. TLS peers are always
// verified, against the system's certificates or the file named by the setting web.ca_file.
// gzip and deflate bodies are decoded. Destroying the request cancels it.
class WebRequest {
public:
    static WebRequest Get(std::string url, const WebRequestOptions& options = {});
    // Decodes the body into a texture on completion; a body that is no image is an error.
    static WebRequest GetTexture(std::string url, const WebRequestOptions& options = {});
    // Sends `json` with the content type application/json.
    static WebRequest PostJson(std::string url, std::string json, const WebRequestOptions& options = {});

    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    bool IsDone() const;
    // Once done: true for network errors, refused URLs, exceeded limits, cancellation, undecodable
    // images and HTTP statuses of 400 and above.
    bool IsError() const;
    // Once done with an error: a sentence naming the cause.
    const std::string& Error() const;
    const std::string& Url() const;
    // The HTTP status once done, 0 when no response arrived.
    long ResponseCode() const;
    // The response body once done (also for HTTP error statuses), empty before.
    const std::string& Text() const;
    std::span<const std::uint8_t> Bytes() const;
    // The decoded image of a GetTexture request that succeeded, else null.
    std::shared_ptr<engine::Texture> Texture() const;

    // Stops the transfer; the request is then done with the error "The request was cancelled.".
    // Does nothing once the request is done.
    void Cancel();

private:
    explicit WebRequest(std::shared_ptr<WebTransfer> transfer);

    std::shared_ptr<WebTransfer> _transfer;
};

}  // namespace engine
