#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "devworld/chain/ChainServer.h"
#include "devworld/nfthost/NftHost.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/platform/Log.h"
#include "sdk/core/TarvixController.h"
#include "tests/engine/platform/TempFolder.h"

namespace wallettest {

// The devworld chain (six endpoints) and NFT host on 127.0.0.1, the SDK's settings pointing at
// them, and the SDK's persistent object (dispatcher and root) made as the app makes it before the
// first scene. No platform login runs. Frames of 1/8 s drive the main thread while the servers
// answer in real time.
class ChainFixture : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 0.125;
    // Short, so a delayed endpoint reply is a time-out without a long wait.
    static constexpr double CallTimeoutSeconds = 1.0;

    void SetUp() override;

    // Runs frames until `done` holds, sleeping a little between them for the servers; false when
    // it did not hold within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000);

    // Runs the task as a routine on the SDK's object until it has finished.
    template <typename T>
    T Await(engine::Task<T> task) {
        auto result = std::make_shared<std::optional<T>>();
        auto failure = std::make_shared<std::exception_ptr>();
        TarvixHost().StartRoutine(Drive(std::move(task), result, failure));
        EXPECT_TRUE(RunUntil([&] { return result->has_value() || *failure; }));
        if (*failure) std::rethrow_exception(*failure);
        return std::move(result->value());
    }

    // The endpoint URL the SDK names in its rotation lines.
    std::string Endpoint(int index) const { return chain.EndpointUrls().at(static_cast<std::size_t>(index)); }
    // Adds a token associated with `wallet` whose metadata is `nft` on the host.
    void AddHostedToken(const std::string& wallet, const std::string& id, const std::string& dob = "0");

    static Tarvix::TarvixController& TarvixHost();

    TempFolder appData;
    TempFolder hostData;
    devworld::ChainServer chain;
    std::unique_ptr<devworld::NftHost> host;
    engine::FrameLoop loop;
    engine::LogCapture log;

private:
    template <typename T>
    static engine::Routine Drive(engine::Task<T> task, std::shared_ptr<std::optional<T>> result,
                                 std::shared_ptr<std::exception_ptr> failure) {
        try {
            result->emplace(co_await task);
        } catch (...) {
            *failure = std::current_exception();
        }
    }
};

}  // namespace wallettest
