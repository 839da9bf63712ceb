#pragma once

#include "engine/core/Subscription.h"

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback list that may be subscribed to and raised from any thread.
//
// The subscriber list is an immutable vector replaced by compare-and-swap, so a raise reads it
// once and calls exactly the subscribers present at that moment, in subscription order. A
// subscriber added or removed while a raise is running does not change that raise. An exception
// thrown by a subscriber leaves Raise and skips the subscribers after it; callers whose loop must
// keep running catch it there.
//
// SubscribeScoped returns a Subscription that unsubscribes when destroyed; it refers to the list
// weakly, so it may outlive the event. Subscribe returns a bare handle for subscriptions that
// last as long as the event, or that are ended by Unsubscribe where the owner cannot hold a value.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : _list(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventHandle Subscribe(Callback callback) { return _list->Subscribe(std::move(callback)); }

    [[nodiscard]] Subscription SubscribeScoped(Callback callback) {
        const EventHandle handle = _list->Subscribe(std::move(callback));
        return Subscription(std::weak_ptr<Subscription::Source>(_list), handle);
    }

    // Calls `callback` at the next raise only. The subscription ends before the call, so a raise
    // the callback causes, or one on another thread at the same moment, does not call it again;
    // without a raise it lasts as long as the event.
    void SubscribeOnce(Callback callback) {
        const EventHandle handle = _list->NewHandle();
        _list->Add(handle, [list = std::weak_ptr<List>(_list), handle, callback = std::move(callback)](Args... args) {
            if (const auto subscribers = list.lock(); subscribers && subscribers->Unsubscribe(handle)) {
                callback(args...);
            }
        });
    }

    // Removes the subscription; returns false when the handle was not subscribed.
    bool Unsubscribe(EventHandle handle) { return _list->Unsubscribe(handle); }

    void Raise(Args... args) const {
        const auto subscribers = _list->subscribers.load();
        for (const Entry& entry : *subscribers) {
            entry.callback(args...);
        }
    }

    bool HasSubscribers() const { return !_list->subscribers.load()->empty(); }
    std::size_t SubscriberCount() const { return _list->subscribers.load()->size(); }

private:
    struct Entry {
        EventHandle handle;
        Callback callback;
    };
    using Entries = std::vector<Entry>;

    // Shared with the event's Subscriptions, which hold it weakly.
    struct List final : Subscription::Source {
        std::atomic<std::shared_ptr<const Entries>> subscribers{std::make_shared<const Entries>()};
        std::atomic<EventHandle> nextHandle{1};

        EventHandle Subscribe(Callback callback) { return Add(NewHandle(), std::move(callback)); }

        EventHandle NewHandle() { return nextHandle.fetch_add(1, std::memory_order_relaxed); }

        EventHandle Add(EventHandle handle, Callback callback) {
            auto current = subscribers.load();
            for (;;) {
                auto next = std::make_shared<Entries>(*current);
                next->push_back(Entry{handle, std::move(callback)});
                std::shared_ptr<const Entries> replacement = next;
                if (subscribers.compare_exchange_weak(current, replacement)) {
                    return handle;
                }
                callback = std::move(next->back().callback);
            }
        }

        bool Unsubscribe(EventHandle handle) override {
            auto current = subscribers.load();
            for (;;) {
                auto next = std::make_shared<Entries>();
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
                std::shared_ptr<const Entries> replacement = std::move(next);
                if (subscribers.compare_exchange_weak(current, replacement)) {
                    return true;
                }
            }
        }
    };

    const std::shared_ptr<List> _list;
};

}  // namespace engine
