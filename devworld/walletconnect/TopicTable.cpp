/*
 * Keeps subscriptions and undelivered frames in two maps keyed by topic, under one mutex. Publish
 * either names the current listeners or stores the frame with its time; a later Subscribe takes
 * the stored frames out. Both sweep expired frames from all topics as they go, so no timer is
 * needed.
 */
#include "devworld/walletconnect/TopicTable.h"

#include <algorithm>

namespace devworld {

TopicTable::TopicTable(engine::Clock& clock, std::chrono::milliseconds holdTime) : _clock(clock), _holdTime(holdTime) {}

std::vector<std::string> TopicTable::Subscribe(SubscriberId subscriber, const std::string& topic) {
    std::lock_guard lock(_mutex);
    _subscribers[topic].insert(subscriber);
    // Sweeping before the lookup keeps expired frames from being delivered.
    DropExpired();
    std::vector<std::string> frames;
    if (const auto held = _held.find(topic); held != _held.end()) {
        for (auto& entry : held->second) frames.push_back(std::move(entry.frame));
        _held.erase(held);
    }
    return frames;
}

std::vector<TopicTable::SubscriberId> TopicTable::Publish(const std::string& topic, const std::string& frame) {
    std::lock_guard lock(_mutex);
    if (const auto listeners = _subscribers.find(topic); listeners != _subscribers.end() && !listeners->second.empty()) {
        return {listeners->second.begin(), listeners->second.end()};
    }
    DropExpired();
    _held[topic].push_back(HeldFrame{frame, _clock.Now()});
    return {};
}

void TopicTable::Remove(SubscriberId subscriber) {
    std::lock_guard lock(_mutex);
    for (auto topic = _subscribers.begin(); topic != _subscribers.end();) {
        topic->second.erase(subscriber);
        // Erasing returns the next iterator; topics left without listeners are removed.
        topic = topic->second.empty() ? _subscribers.erase(topic) : std::next(topic);
    }
}

std::size_t TopicTable::HeldCount(const std::string& topic) const {
    std::lock_guard lock(_mutex);
    const auto held = _held.find(topic);
    if (held == _held.end()) return 0;
    const auto now = _clock.Now();
    // Being const, it skips expired frames instead of dropping them. A frame exactly as old as the
    // hold time still counts, matching the strict comparison in DropExpired.
    return static_cast<std::size_t>(std::count_if(held->second.begin(), held->second.end(),
                                                  [&](const HeldFrame& entry) { return now - entry.heldAt <= _holdTime; }));
}

void TopicTable::DropExpired() {
    const auto now = _clock.Now();
    for (auto held = _held.begin(); held != _held.end();) {
        std::erase_if(held->second, [&](const HeldFrame& entry) { return now - entry.heldAt > _holdTime; });
        held = held->second.empty() ? _held.erase(held) : std::next(held);
    }
}

}  // namespace devworld
