#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "tests/engine/platform/Eventually.h"

namespace sdktest {

// Frames pass in an instant while the platform server answers in real time. Run drives frames
// until a condition holds and, after each frame, waits until every balance and window request
// sent so far has its answer, so frame time passes as if the platform were quick: the level
// reward's five-second delay then counts frames, not luck.
class SettledFrames {
public:
    using PlatformClient = Drelt::Platform::DreltPlatformClient;

    SettledFrames(engine::FrameLoop& loop, const engine::LogCapture& log, double frameSeconds)
        : _loop(loop), _log(log), _frameSeconds(frameSeconds) {
        _balanceAnswers = PlatformClient::TokenBalanceRequestResulted.Subscribe(
            [this](const std::string&, const std::optional<std::string>&, PlatformClient::RequestStatus) { ++_answers; });
        _windowAnswers = PlatformClient::RewardingWindowRequestResulted.Subscribe(
            [this](const std::string&, std::int64_t, PlatformClient::RequestStatus) { ++_answers; });
    }
    ~SettledFrames() {
        PlatformClient::TokenBalanceRequestResulted.Unsubscribe(_balanceAnswers);
        PlatformClient::RewardingWindowRequestResulted.Unsubscribe(_windowAnswers);
    }
    SettledFrames(const SettledFrames&) = delete;
    SettledFrames& operator=(const SettledFrames&) = delete;

    // False when `done` did not hold within `maxFrames`, or the platform left a request unanswered.
    bool Run(const std::function<bool()>& done, int maxFrames) {
        const auto sent = [this] {
            return _log.Count("TokenBalanceRequestHandler is ready to be sent") +
                   _log.Count("RewardingWindowRequestHandler is ready to be sent");
        };
        for (int frame = 0; frame < maxFrames; ++frame) {
            _loop.RunFrames(1, _frameSeconds);
            if (!Eventually([&] { return static_cast<std::size_t>(_answers.load()) >= sent(); },
                            std::chrono::seconds(10))) {
                return false;
            }
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    engine::FrameLoop& _loop;
    const engine::LogCapture& _log;
    const double _frameSeconds;
    std::atomic<int> _answers{0};
    engine::EventHandle _balanceAnswers{};
    engine::EventHandle _windowAnswers{};
};

}  // namespace sdktest
