#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Texture;

// What a WebRequest shares with the network worker. The request fields are set before the
// transfer is handed over and never change; the outcome is published once, by Finish, and is
// immutable after IsDone() turns true, so readers on other threads need no lock.
struct WebTransfer {
    enum class Result { Text, Texture };

    std::string url;
    bool post = false;
    std::string requestBody;
    Result result = Result::Text;
    std::chrono::milliseconds timeout{};
    std::size_t maxBodyBytes = 0;
    std::string caFile;
    std::string userAgent;
    // The Accept header; empty leaves libcurl's */*.
    std::string accept;

    std::atomic<bool> cancelled{false};

    bool error = false;
    std::string errorText;
    long responseCode = 0;
    std::string body;
    std::shared_ptr<Texture> texture;

    bool IsDone() const { return _done.load(std::memory_order_acquire); }

    // Publishes an outcome; false when an earlier one (a cancellation) already stands.
    bool Finish(bool failed, std::string text, long code = 0, std::string received = {},
                std::shared_ptr<Texture> image = nullptr) {
        std::lock_guard lock(_finishing);
        if (_done.load(std::memory_order_relaxed)) return false;
        error = failed;
        errorText = std::move(text);
        responseCode = code;
        body = std::move(received);
        texture = std::move(image);
        _done.store(true, std::memory_order_release);
        return true;
    }

private:
    std::mutex _finishing;
    std::atomic<bool> _done{false};
};

}  // namespace engine
