#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription of one event; 0 never names a subscription.
using EventHandle = std::uint64_t;

// A multicast callback list that may be subscribed to and raised from any thread.
//
// The subscriber list is an immutable vector replaced by compare-and-swap, so a raise reads it
// once and calls exactly the subscribers present at that moment, in subscription order. A
// subscriber added or removed while a raise is running does not change that raise. An exception
// thrown by a subscriber leaves Raise and skips the subscribers after it; callers whose loop must
// keep running catch it there.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : _subscribers(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventHandle Subscribe(Callback callback) {
        const EventHandle handle = _nextHandle.fetch_add(1, std::memory_order_relaxed);
        auto current = _subscribers.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back(Entry{handle, std::move(callback)});
            std::shared_ptr<const List> replacement = next;
            if (_subscribers.compare_exchange_weak(current, replacement)) {
                return handle;
            }
            callback = std::move(next->back().callback);
        }
    }

    // Removes the subscription; returns false when the handle was not subscribed.
    bool Unsubscribe(EventHandle handle) {
        auto current = _subscribers.load();
        for (;;) {
            auto next = std::make_shared<List>();
            next->reserve(current->size());
            bool found = false;
            for (const Entry& entry : *current) {
                if (entry.handle == handle) {
                    found = true;
                } else {
                    next->push_back(entry);
                }
            }
            if (!found) {
                return false;
            }
            std::shared_ptr<const List> replacement = std::move(next);
            if (_subscribers.compare_exchange_weak(current, replacement)) {
                return true;
            }
        }
    }

    void Raise(Args... args) const {
        const auto subscribers = _subscribers.load();
        for (const Entry& entry : *subscribers) {
            entry.callback(args...);
        }
    }

    bool HasSubscribers() const { return !_subscribers.load()->empty(); }
    std::size_t SubscriberCount() const { return _subscribers.load()->size(); }

private:
    struct Entry {
        EventHandle handle;
        Callback callback;
    };
    using List = std::vector<Entry>;

    std::atomic<std::shared_ptr<const List>> _subscribers;
    std::atomic<EventHandle> _nextHandle{1};
};

}  // namespace engine
