/*
 * Runs HTTP transfers on one background thread that drives a libcurl multi handle. Start puts a
 * transfer in a queue under a mutex and wakes the thread. Run empties that queue, lets Add set up
 * an easy handle for each transfer, moves all of them forward together and passes finished ones to
 * Complete, which reports the outcome through the transfer's Finish. A sweep then frees the
 * entries whose transfer is done, whether completed here or ended elsewhere. Apart from the queue
 * and the wake-up call, libcurl state is touched by the worker thread alone once it runs.
 */
#include "engine/platform/WebWorker.h"

#include "engine/platform/WebTransfer.h"
#include "engine/render/ImageDecoder.h"

#include <curl/curl.h>

#include <list>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Applied to the first URL and again to redirects, so a redirect cannot lead to another scheme
// such as file.
constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr int kIdlePollMilliseconds = 1000;

// One transfer on the multi handle, with what only the worker thread touches.
struct Active {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    bool oversize = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Active() {
        // The easy handle goes first because it still points at the header list. It must already
        // be detached from the multi handle, which Remove sees to.
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// libcurl's write callback, run on the worker thread inside curl_multi_perform. Returning less
// than was offered makes libcurl end the transfer with CURLE_WRITE_ERROR, which is how both
// cancellation and the size limit stop a download.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& active = *static_cast<Active*>(context);
    const std::size_t length = size * count;
    if (active.transfer->cancelled.load()) return 0;
    // The chunk is checked before it is stored, so received never grows past the limit. With a
    // limit of 1000 and 900 bytes held, a chunk of 100 is kept and one of 200 is refused.
    if (active.received.size() + length > active.transfer->maxBodyBytes) {
        active.oversize = true;
        return 0;
    }
    active.received.append(data, length);
    return length;
}

std::string TooLarge(const WebTransfer& transfer) {
    return "The response body is larger than the limit of " + std::to_string(transfer.maxBodyBytes) + " bytes.";
}

// False when libcurl could not take the header; the list keeps what it had.
bool AddHeader(Active& active, const std::string& header) {
    curl_slist* longer = curl_slist_append(active.headers, header.c_str());
    if (longer == nullptr) return false;
    active.headers = longer;
    return true;
}

// Sets up the easy handle; false when libcurl refuses an option.
bool Configure(Active& active) {
    const WebTransfer& transfer = *active.transfer;
    CURL* easy = active.easy;
    // After the first refusal ok stays false and the remaining options are skipped. libcurl copies
    // the URL and other string options, but keeps plain pointers to the header list, the error
    // buffer, the request body and active itself, so these must outlive the transfer.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    // Keeps libcurl from using signals for timeouts, which would affect the whole process while
    // other threads run.
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeout.count())) == CURLE_OK;
    // Lets libcurl refuse early when the server announces too large a body. Receive still counts,
    // because the length may be unknown and a compressed body grows when unpacked.
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(transfer.maxBodyBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    // With no file given, libcurl keeps its default certificate authorities.
    if (!transfer.caFile.empty()) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, transfer.caFile.c_str()) == CURLE_OK;
    }
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active.errorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, &active) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, transfer.userAgent.c_str()) == CURLE_OK;
    if (!transfer.accept.empty()) ok = ok && AddHeader(active, "Accept: " + transfer.accept);
    if (transfer.post) ok = ok && AddHeader(active, "Content-Type: application/json");
    if (active.headers != nullptr) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active.headers) == CURLE_OK;
    }
    if (transfer.post) {
        // The explicit size lets the body contain zero bytes. POSTFIELDS does not copy, so
        // requestBody must not change while the transfer runs.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(transfer.requestBody.size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.requestBody.data()) == CURLE_OK;
    }
    return ok;
}

// Turns a finished libcurl transfer into the request's outcome.
void Complete(Active& active, CURLcode result) {
    WebTransfer& transfer = *active.transfer;
    // Stays 0 when the transfer failed before any response arrived.
    long code = 0;
    curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &code);
    // CURLE_OK only means the exchange worked: a 404 arrives here too, and is reported as an error
    // with its body kept.
    if (result == CURLE_OK) {
        if (code >= 400) {
            transfer.Finish(true, "The server answered with HTTP status " + std::to_string(code) + ".", code,
                            std::move(active.received));
            return;
        }
        // Decoding happens on the worker thread, so other transfers make no progress until it
        // ends.
        if (transfer.result == WebTransfer::Result::Texture) {
            std::string decodeError;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(active.received.data());
            auto texture = DecodeImage(std::span(bytes, active.received.size()), decodeError);
            if (!texture) {
                transfer.Finish(true, "The image could not be decoded: " + decodeError, code, std::move(active.received));
                return;
            }
            transfer.Finish(false, {}, code, std::move(active.received), std::move(texture));
            return;
        }
        transfer.Finish(false, {}, code, std::move(active.received));
        return;
    }
    std::string text;
    // A write error alone is ambiguous, since Receive also causes one on cancellation; the
    // oversize flag tells the two apart.
    if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && active.oversize)) {
        text = TooLarge(transfer);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        text = "The request timed out after " + std::to_string(transfer.timeout.count()) + " ms.";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
        text = "Only http and https URLs are fetched, also on redirects.";
    } else {
        // libcurl does not fill the buffer for every error, so the generic text for the code
        // stands in when it is empty.
        text = active.errorBuffer[0] != '\0' ? std::string(active.errorBuffer) : curl_easy_strerror(result);
    }
    transfer.Finish(true, std::move(text), code);
}

}  // namespace

struct WebWorker::Impl {
    CURLM* multi = nullptr;
    // Guards incoming only; active belongs to the worker thread and needs no lock.
    std::mutex mutex;
    std::vector<std::shared_ptr<WebTransfer>> incoming;
    // A list, because libcurl holds pointers to the entries and they must not move when others are
    // added or erased.
    std::list<Active> active;
    std::jthread thread;

    Impl() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // Started last, since Run uses the multi handle and the other members at once.
        thread = std::jthread([this](std::stop_token token) { Run(token); });
    }

    ~Impl() {
        // The stop request comes before the wake-up so that the woken loop sees it, instead of
        // sleeping out its poll of up to 1000 ms. The multi handle is freed only after the join,
        // when Run can no longer use it.
        thread.request_stop();
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Add(std::shared_ptr<WebTransfer> transfer) {
        if (transfer->IsDone()) return;
        // The entry is built in its final place before Configure hands its address to libcurl.
        Active& entry = active.emplace_back();
        entry.transfer = std::move(transfer);
        entry.easy = curl_easy_init();
        // Whichever step fails, the handle is not in the multi handle, so dropping the entry is
        // enough and Remove is not needed.
        if (entry.easy == nullptr || !Configure(entry) || curl_multi_add_handle(multi, entry.easy) != CURLM_OK) {
            entry.transfer->Finish(true, "The request could not be set up.");
            active.pop_back();
        }
    }

    void Remove(std::list<Active>::iterator entry) {
        // Detached first, because erasing the entry destroys its easy handle.
        curl_multi_remove_handle(multi, entry->easy);
        active.erase(entry);
    }

    void Run(std::stop_token token) {
        while (!token.stop_requested()) {
            std::vector<std::shared_ptr<WebTransfer>> added;
            {
                // The lock covers just the swap, so Start never waits for network work or image
                // decoding.
                std::lock_guard lock(mutex);
                added.swap(incoming);
            }
            for (auto& transfer : added) Add(std::move(transfer));

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            // Entries are not removed inside this loop: taking a handle out of the multi handle
            // invalidates its message.
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                Active* entry = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &entry);
                const CURLcode result = message->data.result;
                Complete(*entry, result);
            }
            for (auto entry = active.begin(); entry != active.end();) {
                // Taken before Remove, which invalidates the current iterator.
                const auto next = std::next(entry);
                // Completed above, or cancelled by its owner.
                if (entry->transfer->IsDone()) Remove(entry);
                entry = next;
            }
            // Sleeps until there is socket activity, a libcurl timer or a wake-up. A wake-up sent
            // before the poll begins is remembered, so a transfer queued after the swap above is
            // picked up without delay.
            curl_multi_poll(multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
        for (auto& entry : active) entry.transfer->Finish(true, "The network worker stopped.");
        while (!active.empty()) Remove(active.begin());
    }
};

WebWorker& WebWorker::Shared() {
    static WebWorker worker;
    return worker;
}

WebWorker::WebWorker() : _impl(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
WebWorker::~WebWorker() = default;

void WebWorker::Start(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->incoming.push_back(std::move(transfer));
    }
    // Follows the push, so the woken worker finds the transfer in the queue.
    Wake();
}

void WebWorker::Wake() { curl_multi_wakeup(_impl->multi); }

}  // namespace engine
