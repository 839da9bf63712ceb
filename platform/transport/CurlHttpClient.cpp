#include "platform/transport/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

#include <curl/curl.h>

namespace Drelt::Platform {

namespace {

constexpr int PollIntervalMs = 1000;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsRequestFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

bool IsInputOutputFailure(CURLcode code) {
    switch (code) {
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
            return true;
        default:
            return false;
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

namespace {

constexpr long MAX_IDLE_SECONDS_BEFORE_REUSE = 3;

}  // namespace

struct CurlHttpClient::Handles {
    Settings settings;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    bool bodyTooLarge = false;
    int attempts = 0;  // of the current request

    // Everything a request needs but its body.
    void ApplyOptions() {
        curl_easy_setopt(easy, CURLOPT_URL, settings.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // When a kept-alive connection dies after the request went out, libcurl would post it
        // again on a fresh connection, and a server that did the work and lost the connection
        // would get the call twice. Each request gets one attempt instead: a second one is
        // refused (after libcurl opened the fresh connection, which it then closes unused) and
        // the request fails.
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Handles::OnAttempt);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
        // Servers close kept-alive connections after a few idle seconds (the devworld's after 5),
        // and a request sent as that happens would fail rather than go again: a connection idle
        // for longer than this is not reused, so calls seconds apart open a fresh one.
        curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, MAX_IDLE_SECONDS_BEFORE_REUSE);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "deflate, gzip");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
        }
        if (settings.timeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutMs));
        }
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Handles::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Handles::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Handles*>(user);
        const std::size_t length = size * count;
        if (self->settings.maxBodyBytes > 0 && self->response.body.size() + length > self->settings.maxBodyBytes) {
            self->bodyTooLarge = true;
            return 0;
        }
        self->response.body.append(data, length);
        return length;
    }

    static int OnAttempt(void* user, char*, char*, int, int) {
        auto* self = static_cast<Handles*>(user);
        return ++self->attempts == 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Handles*>(user);
        const std::size_t length = size * count;
        const std::string_view line(data, length);
        if (line.starts_with("HTTP/")) {
            // A new response (after an interim one) starts its own header list.
            self->response.b3Values.clear();
        } else if (StartsWithNoCase(line, "b3:")) {
            self->response.b3Values.emplace_back(Trim(line.substr(3)));
        }
        return length;
    }
};

CurlHttpClient::CurlHttpClient(Settings settings) : _handles(std::make_unique<Handles>()) {
    InitCurlOnce();
    Handles& h = *_handles;
    h.settings = std::move(settings);
    h.easy = curl_easy_init();
    h.multi = curl_multi_init();
    if (!h.easy || !h.multi) {
        curl_easy_cleanup(h.easy);
        curl_multi_cleanup(h.multi);
        throw std::runtime_error("Could not create the HTTP client");
    }
    h.headers = curl_slist_append(h.headers, ("Accept: " + h.settings.accept).c_str());
    h.headers = curl_slist_append(h.headers, ("Content-Type: " + h.settings.contentType).c_str());
    // No "Expect: 100-continue" round trip before each body.
    h.headers = curl_slist_append(h.headers, "Expect:");
    h.ApplyOptions();
}

CurlHttpClient::~CurlHttpClient() {
    curl_multi_cleanup(_handles->multi);
    curl_easy_cleanup(_handles->easy);
    curl_slist_free_all(_handles->headers);
}

HttpResponse CurlHttpClient::Post(const std::vector<std::uint8_t>& body, engine::CancellationToken token) {
    Handles& h = *_handles;
    h.response = HttpResponse{};
    h.bodyTooLarge = false;
    h.attempts = 0;
    h.errorText[0] = '\0';
    curl_easy_setopt(h.easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));

    // The multi handle keeps the connection cache, so the connection survives between requests,
    // and its poll can be woken from another thread when the token is cancelled.
    curl_multi_add_handle(h.multi, h.easy);
    bool cancelled = false;
    CURLMcode multiCode = CURLM_OK;
    {
        std::stop_callback wake(token, [&h] { curl_multi_wakeup(h.multi); });
        int running = 1;
        while (running > 0) {
            if (token.stop_requested()) {
                cancelled = true;
                break;
            }
            multiCode = curl_multi_perform(h.multi, &running);
            if (multiCode == CURLM_OK && running > 0) {
                multiCode = curl_multi_poll(h.multi, nullptr, 0, PollIntervalMs, nullptr);
            }
            if (multiCode != CURLM_OK) {
                break;
            }
        }
    }
    CURLcode code = CURLE_OK;
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(h.multi, &pending)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == h.easy) {
            code = message->data.result;
        }
    }
    curl_multi_remove_handle(h.multi, h.easy);
    curl_easy_setopt(h.easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &h.response.status);
    // Debian's libcurl (7.88) counts, across all of a handle's requests, the times a kept-alive
    // connection turned out dead (here: the refused second attempts), and the sixth time in the
    // handle's life fails with another error. Only a failed request adds to the count, so the
    // handle is reset after one, which starts the count afresh; the multi handle keeps the
    // connections, and requests that succeed skip the cost of a reset.
    if (code != CURLE_OK || cancelled || multiCode != CURLM_OK) {
        curl_easy_reset(h.easy);
        h.ApplyOptions();
    }

    if (cancelled) {
        throw HttpFailure(HttpFailureKind::Other, engine::OperationCancelled().what());
    }
    if (multiCode != CURLM_OK) {
        throw HttpFailure(HttpFailureKind::Other, curl_multi_strerror(multiCode));
    }
    if (h.bodyTooLarge) {
        throw HttpFailure(HttpFailureKind::InputOutput,
                          "The response body is larger than " + std::to_string(h.settings.maxBodyBytes) + " bytes");
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        throw HttpFailure(HttpFailureKind::Request,
                          "The connection closed before the server answered; the request is not sent again");
    }
    if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        if (h.errorText[0] != '\0') {
            text += ": ";
            text += h.errorText;
        }
        const HttpFailureKind kind = IsRequestFailure(code)       ? HttpFailureKind::Request
                                     : IsInputOutputFailure(code) ? HttpFailureKind::InputOutput
                                                                  : HttpFailureKind::Other;
        throw HttpFailure(kind, text);
    }
    return std::move(h.response);
}

}  // namespace Drelt::Platform
