#pragma once

#include <memory>

namespace engine {

struct WebTransfer;

// The engine's network thread: one libcurl multi handle driven by a std::jthread, which runs
// every WebRequest's transfer and finishes it. Started on first use, stopped at exit.
class WebWorker {
public:
    static WebWorker& Shared();

    WebWorker();
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    void Start(std::shared_ptr<WebTransfer> transfer);
    // Makes the worker look at its transfers now, for example after a cancellation.
    void Wake();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
