/*
 * Builds web requests and hands them to the shared network worker, leaving the caller a handle to
 * poll. Each factory fills a WebTransfer completely, and Launch then either starts it or finishes
 * it with an error. From then on handle and worker share that object, and the accessors read its
 * outcome only after IsDone. A moved-from handle has no transfer and reads as done with an error.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlScheme.h"
#include "engine/platform/WebTransfer.h"
#include "engine/platform/WebWorker.h"

#include <algorithm>

namespace engine {
namespace {

constexpr double kDefaultTimeoutSeconds = 30.0;
// 16 MiB, or 16,777,216 bytes.
constexpr int kDefaultMaxBodyBytes = 16 * 1024 * 1024;
// The pictures the image decoder reads, before anything else a server may offer.
constexpr const char* kImageAccept = "image/png, image/jpeg;q=0.9, */*;q=0.1";
constexpr const char* kJsonAccept = "application/json";

// The accessors return references, so the empty answer has to be an object that outlives the call.
const std::string kNoText;

std::shared_ptr<WebTransfer> MakeTransfer(std::string url, WebTransfer::Result result, const WebRequestOptions& options) {
    auto transfer = std::make_shared<WebTransfer>();
    transfer->url = std::move(url);
    transfer->result = result;
    // Seconds become whole milliseconds: 2.5 gives 2500, and 0.0004 is cut to 0 and so replaced
    // below.
    transfer->timeout = options.timeout.value_or(std::chrono::milliseconds(
        static_cast<long long>(Settings::GetDouble("web.timeout_seconds", kDefaultTimeoutSeconds) * 1000.0)));
    // libcurl reads a zero time limit as none at all.
    if (transfer->timeout <= std::chrono::milliseconds::zero()) {
        // Uses the constant rather than the setting, because the setting may be the very source of
        // the zero.
        transfer->timeout = std::chrono::milliseconds(static_cast<long long>(kDefaultTimeoutSeconds * 1000.0));
    }
    // A negative setting becomes 0 here; converted straight to size_t it would turn into an
    // enormous limit.
    transfer->maxBodyBytes = options.maxBodyBytes.value_or(
        static_cast<std::size_t>(std::max(0, Settings::GetInt("web.max_body_bytes", kDefaultMaxBodyBytes))));
    transfer->caFile = Settings::GetString("web.ca_file");
    // Public endpoints behind CDNs refuse requests that do not say who makes them.
    transfer->userAgent = Application::UserAgent();
    return transfer;
}

// URLs come from outside (metadata documents, servers), so anything but http and https ends here,
// before libcurl sees it; the worker also limits libcurl itself, redirects included.
std::shared_ptr<WebTransfer> Launch(std::shared_ptr<WebTransfer> transfer) {
    const std::string scheme = UrlScheme(transfer->url);
    if (scheme != "http" && scheme != "https") {
        transfer->Finish(true, "Only http and https URLs are fetched.");
    } else {
        WebWorker::Shared().Start(transfer);
    }
    return transfer;
}

}  // namespace

WebRequest WebRequest::Get(std::string url, const WebRequestOptions& options) {
    return WebRequest(Launch(MakeTransfer(std::move(url), WebTransfer::Result::Text, options)));
}

WebRequest WebRequest::GetTexture(std::string url, const WebRequestOptions& options) {
    auto transfer = MakeTransfer(std::move(url), WebTransfer::Result::Texture, options);
    transfer->accept = kImageAccept;
    return WebRequest(Launch(std::move(transfer)));
}

WebRequest WebRequest::PostJson(std::string url, std::string json, const WebRequestOptions& options) {
    auto transfer = MakeTransfer(std::move(url), WebTransfer::Result::Text, options);
    transfer->post = true;
    transfer->requestBody = std::move(json);
    transfer->accept = kJsonAccept;
    return WebRequest(Launch(std::move(transfer)));
}

WebRequest::WebRequest(std::shared_ptr<WebTransfer> transfer) : _transfer(std::move(transfer)) {}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

// The request held until now is cancelled first, as nobody could poll it afterwards. Without the
// self-check, moving a request onto itself would cancel it.
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        Cancel();
        _transfer = std::move(other._transfer);
    }
    return *this;
}

WebRequest::~WebRequest() { Cancel(); }

bool WebRequest::IsDone() const { return !_transfer || _transfer->IsDone(); }

bool WebRequest::IsError() const { return !_transfer || (_transfer->IsDone() && _transfer->error); }

const std::string& WebRequest::Error() const {
    static const std::string moved = "The request was moved to another object.";
    if (!_transfer) return moved;
    return _transfer->IsDone() ? _transfer->errorText : kNoText;
}

const std::string& WebRequest::Url() const { return _transfer ? _transfer->url : kNoText; }

// IsDone comes first because its acquiring load makes the worker's plain fields readable without a
// lock. It is also true for a moved-from handle, hence the second test.
long WebRequest::ResponseCode() const { return IsDone() && _transfer ? _transfer->responseCode : 0; }

const std::string& WebRequest::Text() const { return IsDone() && _transfer ? _transfer->body : kNoText; }

// A view of the same buffer as Text, not a copy, so it must not be used after this request is
// destroyed or reassigned.
std::span<const std::uint8_t> WebRequest::Bytes() const {
    const std::string& text = Text();
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::shared_ptr<engine::Texture> WebRequest::Texture() const {
    return IsDone() && _transfer ? _transfer->texture : nullptr;
}

// The worker may finish between the check and the call to Finish. Finish then returns false, the
// real outcome stands and no wake is needed. The flag is set before Wake so that the worker can
// already see it when it runs.
void WebRequest::Cancel() {
    if (!_transfer || _transfer->IsDone()) return;
    _transfer->cancelled = true;
    if (_transfer->Finish(true, "The request was cancelled.")) WebWorker::Shared().Wake();
}

}  // namespace engine
