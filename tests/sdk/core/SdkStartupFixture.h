#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "devworld/platform/PlatformServer.h"
#include "devworld/walletconnect/BridgeServer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoadHooks.h"
#include "engine/platform/Log.h"
#include "tests/engine/platform/TempFolder.h"

namespace sdktest {

// The app's start against the devworld's platform server on 127.0.0.1: the settings point the
// SDK at the server with keys made for the test and at a WalletConnect bridge of its own, the
// SDK's load hooks run as the app runs them, and frames of 1/8 s drive the main thread. The
// platform client's threads and the servers run in real time. Each test runs in its own process,
// so the SDK starts fresh.
class SdkStartupFixture : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 0.125;

    void SetUp() override;
    void TearDown() override;

    // The app's start: the hooks before the first scene, then those after it.
    void StartApp();
    // Runs frames until `done` holds, giving the background threads a moment between frames;
    // false when it did not hold within `maxFrames`. Notes the longest frame in real time.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000);
    // Waits in real time, without running frames.
    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

    TempFolder appData;
    TempFolder serverData;
    std::string apiKey;
    std::string developerKey;
    std::unique_ptr<devworld::PlatformServer> server;
    devworld::BridgeServer bridge;
    engine::FrameLoop loop;
    engine::LogCapture log;
    std::chrono::steady_clock::duration longestFrame{};

    // DreltPlatformLoggedIn raises, and those that came on the main thread.
    int loggedIn = 0;
    int loggedInOnMainThread = 0;
    // Requests of the platform client's main loop, counted once the SDK's handlers have run.
    std::atomic<int> transportsOpened{0};
    std::atomic<int> loginsFailed{0};
};

}  // namespace sdktest
