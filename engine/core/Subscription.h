#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

// Identifies one subscription of one event; 0 never names a subscription.
using EventHandle = std::uint64_t;

// One subscription to an Event, held as a value: destroying or resetting it unsubscribes.
//
// The handle refers to the event's subscriber list weakly, so it never reaches a destroyed
// event: once the event is gone, resetting the handle does nothing. Resetting is safe on any
// thread while another thread raises; a raise already under way still calls the subscriber,
// since a raise calls exactly the subscribers present when it began. Static events live for the
// whole process, so a handle to one may be held by anything that ends before exit.
class Subscription {
public:
    // What a subscription is removed from; an Event's subscriber list implements it.
    class Source {
    public:
        virtual bool Unsubscribe(EventHandle handle) = 0;

    protected:
        ~Source() = default;
    };

    Subscription() = default;
    Subscription(std::weak_ptr<Source> source, EventHandle handle) : _source(std::move(source)), _handle(handle) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _source(std::move(other._source)), _handle(std::exchange(other._handle, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::move(other._source);
            _handle = std::exchange(other._handle, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Unsubscribes now; the handle is empty afterwards.
    void Reset() {
        const EventHandle handle = std::exchange(_handle, 0);
        if (handle == 0) {
            return;
        }
        if (const auto source = std::exchange(_source, {}).lock()) {
            source->Unsubscribe(handle);
        }
    }

    // Gives the subscription up without unsubscribing: it lasts as long as the event, or until
    // Event::Unsubscribe is called with the returned handle.
    EventHandle Release() {
        _source.reset();
        return std::exchange(_handle, 0);
    }

    // True while the handle holds a subscription (whether or not the event still exists).
    bool Active() const { return _handle != 0; }

private:
    std::weak_ptr<Source> _source;
    EventHandle _handle = 0;
};

}  // namespace engine
