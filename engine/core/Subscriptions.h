#pragma once

#include "engine/core/Subscription.h"

#include <utility>
#include <vector>

namespace engine {

// Subscriptions that end together, when the owner clears or destroys the set.
class Subscriptions {
public:
    Subscriptions() = default;
    // A copy starts empty: a subscription has one owner (a component copied for Instantiate
    // subscribes again in its own hooks).
    Subscriptions(const Subscriptions&) : Subscriptions() {}
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    void Add(Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }

    // Subscribes callback to event for as long as this set holds it.
    template <typename EventType, typename Callback>
    void Subscribe(EventType& event, Callback&& callback) {
        Add(event.SubscribeScoped(std::forward<Callback>(callback)));
    }

    void Clear() {
        const std::vector<Subscription> ending = std::move(_subscriptions);
        _subscriptions.clear();
    }

    bool Empty() const { return _subscriptions.empty(); }

private:
    std::vector<Subscription> _subscriptions;
};

}  // namespace engine
