#pragma once

#include "engine/platform/Background.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace devworld {

// The bridge's book of who listens on which topic, and of the frames published to a topic while
// nobody listened. Held frames are given to the next subscriber and forgotten; a frame held
// longer than the hold time is dropped unseen, as public bridges did.
class TopicTable {
public:
    using SubscriberId = std::uint64_t;

    TopicTable(engine::Clock& clock, std::chrono::milliseconds holdTime);

    // Records the subscriber and returns the frames held for the topic, oldest first.
    std::vector<std::string> Subscribe(SubscriberId subscriber, const std::string& topic);
    // The subscribers to deliver the frame to; with none, the frame is held.
    std::vector<SubscriberId> Publish(const std::string& topic, const std::string& frame);
    // Forgets the subscriber's subscriptions (its socket closed).
    void Remove(SubscriberId subscriber);

    std::size_t HeldCount(const std::string& topic) const;

private:
    struct HeldFrame {
        std::string frame;
        engine::Clock::TimePoint heldAt;
    };

    // Sweeps every topic, so frames for topics nobody ever asks for do not pile up.
    void DropExpired();

    engine::Clock& _clock;
    const std::chrono::milliseconds _holdTime;
    mutable std::mutex _mutex;
    std::map<std::string, std::set<SubscriberId>> _subscribers;
    std::map<std::string, std::vector<HeldFrame>> _held;
};

}  // namespace devworld
