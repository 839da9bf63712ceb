/*
 * Carries each Thrift message as one HTTP POST, with memory buffers on both sides. write collects
 * bytes, Flush posts them and stores the reply body, and read and readAll consume that body from a
 * moving position. A flush must therefore succeed before anything can be read, and the next
 * successful one replaces whatever was left unread. HTTP client failures and statuses outside 200
 * to 299 both become transport exceptions, and after Dispose flushing and reading are refused.
 */
#include "platform/transport/DreltHttpTransport.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <thrift/TConfiguration.h>
#include <thrift/transport/TTransportException.h>

#include "engine/platform/Log.h"
#include "platform/transport/CurlHttpClient.h"

namespace Drelt::Platform {

using apache::thrift::transport::TTransportException;

namespace {

void ThrowIfCancelled(const engine::CancellationToken& token) {
    if (token.stop_requested()) {
        throw engine::OperationCancelled();
    }
}

// Builds the debug text for a rejected status. A 503 without B3 values gives the status line
// followed by the note that the header is absent; otherwise each value gets its own line.
std::string Diagnostic(const HttpResponse& response) {
    std::ostringstream text;
    text << "A response didn't return with 200.\n"
         << "Request: POST\n"
         << "Status Code: " << response.status;
    if (response.b3Values.empty()) {
        text << "\nResponse does not have a B3 header.";
    }
    for (const std::string& value : response.b3Values) {
        text << "\nB3: " << value;
    }
    return text.str();
}

// Gives the output buffer back empty however the flush ends.
class FreshBufferOnExit {
public:
    explicit FreshBufferOnExit(std::vector<std::uint8_t>& buffer) : _buffer(buffer) {}
    // Assigning a new vector, unlike clear(), also gives up the capacity a large message needed.
    ~FreshBufferOnExit() { _buffer = std::vector<std::uint8_t>(); }
    FreshBufferOnExit(const FreshBufferOnExit&) = delete;
    FreshBufferOnExit& operator=(const FreshBufferOnExit&) = delete;

private:
    std::vector<std::uint8_t>& _buffer;
};

}  // namespace

const std::string DreltHttpTransport::UserAgent = "Thrift/0.17.0 (C++/THttpClient)";

DreltHttpTransport::DreltHttpTransport(std::string uri, bool debugMode, std::filesystem::path caFile)
    : DreltHttpTransport(Options{std::move(uri), debugMode, std::move(caFile), DefaultRequestTimeoutMs, {}}) {}

DreltHttpTransport::DreltHttpTransport(Options options) : _options(std::move(options)) {
    // An empty content type, which the shorter constructor passes, is replaced before the client
    // copies its settings below.
    if (_options.contentType.empty()) {
        _options.contentType = DefaultContentType;
    }
    // Accept stays at the default even when the options name another content type. A negative
    // timeout such as -5 becomes 0, meaning no limit, and the body limit follows Thrift's own
    // maximum message size.
    _httpClient = std::make_unique<CurlHttpClient>(CurlHttpClient::Settings{
        .url = _options.uri,
        .userAgent = UserAgent,
        .accept = DefaultContentType,
        .contentType = _options.contentType,
        .timeoutMs = std::max<std::int32_t>(_options.requestTimeoutMs, 0),
        .caFile = _options.caFile,
        .maxBodyBytes = static_cast<std::size_t>(getConfiguration()->getMaxMessageSize()),
    });
}

// Defined here because the unique_ptr needs the complete CurlHttpClient, which the header only
// forward declares.
DreltHttpTransport::~DreltHttpTransport() = default;

// Makes no connection; that happens when a request is posted.
void DreltHttpTransport::Open(engine::CancellationToken token) { ThrowIfCancelled(token); }

void DreltHttpTransport::write(const std::uint8_t* buffer, std::uint32_t length) {
    _outputStream.insert(_outputStream.end(), buffer, buffer + length);
}

// An empty token can never be cancelled, so this form runs until the request ends or times out.
void DreltHttpTransport::flush() { Flush(engine::CancellationToken()); }

void DreltHttpTransport::Flush(engine::CancellationToken token) {
    if (_isDisposed) {
        throw TTransportException(TTransportException::NOT_OPEN, "The transport has been disposed");
    }
    // Placed before the request so that every exit below, thrown or normal, drops the sent bytes
    // and none of them lead the next message.
    FreshBufferOnExit freshBuffer(_outputStream);
    HttpResponse response;
    try {
        response = _httpClient->Post(_outputStream, std::move(token));
    } catch (const HttpFailure& failure) {
        const std::string text = failure.what();
        // The kind decides the log tag and the wording, while the exception type stays UNKNOWN. A
        // cancelled request arrives as Other, so callers see a transport error rather than
        // OperationCancelled.
        switch (failure.Kind()) {
            case HttpFailureKind::InputOutput:
                engine::Log::Error("[IOX] " + text);
                throw TTransportException(TTransportException::UNKNOWN, text);
            case HttpFailureKind::Request:
                engine::Log::Error("[WX] " + text);
                throw TTransportException(TTransportException::UNKNOWN, "Couldn't connect to server: " + text);
            case HttpFailureKind::Other:
                break;
        }
        engine::Log::Error("[EX] " + text);
        throw TTransportException(TTransportException::UNKNOWN, text);
    }
    // Redirects are not followed, so a 302 fails here just as a 500 does. The stored reply is left
    // untouched on this path.
    if (response.status < 200 || response.status > 299) {
        if (_options.debugMode) {
            engine::Log::Warning(Diagnostic(response));
        }
        const std::string text = "Response status code does not indicate success: " + std::to_string(response.status);
        engine::Log::Error("[WX] " + text);
        throw TTransportException(TTransportException::UNKNOWN, "Couldn't connect to server: " + text);
    }
    _inputStream = std::move(response.body);
    _inputPosition = 0;
    // Lets the protocol check a claimed length against what the reply really holds.
    resetConsumedMessageSize();
    // The full reset above has to come first, because Thrift lets a known message size shrink but
    // not grow: after a 40-byte reply, a 200-byte one would be refused.
    resetConsumedMessageSize(static_cast<long>(_inputStream->size()));
}

std::uint32_t DreltHttpTransport::read(std::uint8_t* buffer, std::uint32_t length) {
    if (_isDisposed) {
        throw TTransportException(TTransportException::NOT_OPEN, "The transport has been disposed");
    }
    if (!_inputStream) {
        throw TTransportException(TTransportException::NOT_OPEN, "No request has been sent");
    }
    // With a 10-byte body at position 8, a request for 4 bytes returns 2 and the next one returns
    // 0.
    const std::size_t available = _inputStream->size() - _inputPosition;
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(available, length));
    std::memcpy(buffer, _inputStream->data() + _inputPosition, count);
    _inputPosition += count;
    countConsumedMessageBytes(count);
    return count;
}

std::uint32_t DreltHttpTransport::readAll(std::uint8_t* buffer, std::uint32_t length) {
    // One read is enough, since the whole body is already in memory and a short count can only
    // mean its end. The bytes before that end are consumed even when this throws.
    if (read(buffer, length) < length) {
        throw TTransportException(TTransportException::END_OF_FILE, "No more data available");
    }
    return length;
}

void DreltHttpTransport::Dispose() {
    // The HTTP client is gone after the first call, so the flag also keeps Flush from using a null
    // pointer.
    if (_isDisposed) {
        return;
    }
    _inputStream.reset();
    _outputStream = std::vector<std::uint8_t>();
    _httpClient.reset();
    _isDisposed = true;
}

}  // namespace Drelt::Platform
