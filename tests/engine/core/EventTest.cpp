/*
 * Pins down how events call their subscribers and how long a subscription lasts. The first tests
 * use raw handles: call order, changes made during a raise, exceptions and one-shots. The later
 * ones use owning handles, sets of them and components, whose subscriptions end with their owner.
 * A raise works on the list as it stood when the raise began, and several tests rest on that.
 */
#include "engine/core/Event.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/core/Subscriptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(EventTest, RaisesSubscribersInOrderAndNothingWhenEmpty) {
    engine::Event<int> event;
    // Nobody listens yet, so this raise must pass without effect; the expected calls below start
    // with the 7.
    event.Raise(1);
    std::vector<std::string> calls;
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(EventTest, ChangesDuringRaiseApplyFromTheNextRaise) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first subscriber, which captures it by reference and reads the handle
    // assigned further down.
    engine::EventHandle second = 0;
    engine::EventHandle first = event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });

    // During this raise the first callback removes the second and adds a third. The second still
    // runs and the third does not, since both changes wait for the next raise.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    // Without this the first callback would run again and add another late subscriber. Now the one
    // added during the previous raise is alone in the list.
    event.Unsubscribe(first);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(EventTest, UnsubscribeReportsUnknownHandles) {
    engine::Event<> event;
    const auto handle = event.Subscribe([] {});
    EXPECT_TRUE(event.Unsubscribe(handle));
    // The handle was used up by the call above, so a second attempt reports false instead of
    // failing.
    EXPECT_FALSE(event.Unsubscribe(handle));
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, ThrowingSubscriberStopsThatRaiseOnly) {
    engine::Event<> event;
    int later = 0;
    bool fail = true;
    event.Subscribe([&] {
        if (fail) throw std::runtime_error("boom");
    });
    event.Subscribe([&] { ++later; });
    // The exception leaves Raise at once, so the subscriber after the throwing one is skipped.
    // Both stay subscribed, which is why the next raise gets through to the second.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(later, 0);
    fail = false;
    event.Raise();
    EXPECT_EQ(later, 1);
}

TEST(EventTest, AOneShotHearsTheNextRaiseOnlyEvenWhenItRaisesAgainItself) {
    engine::Event<int> event;
    std::vector<int> heard;
    event.SubscribeOnce([&](int value) {
        heard.push_back(value);
        // The one-shot must be out of the list before its callback runs. This nested raise of 2
        // then finds no subscriber; otherwise the callback would call itself without end.
        event.Raise(value + 1);
    });
    event.Raise(1);
    event.Raise(3);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, AOneShotRaisedOnTwoThreadsAtOnceRunsOnce) {
    // Whether the two raises overlap is up to the scheduler, so the race is repeated many times
    // with a fresh event.
    for (int round = 0; round < 200; ++round) {
        engine::Event<> event;
        std::atomic<int> calls{0};
        event.SubscribeOnce([&] { calls.fetch_add(1); });
        std::thread other([&] { event.Raise(); });
        event.Raise();
        // The count is settled only after the join; before it the other thread might still be
        // raising.
        other.join();
        ASSERT_EQ(calls.load(), 1) << "round " << round;
    }
}

TEST(SubscriptionTest, EndsWithItsValueAndMovesWithIt) {
    engine::Event<int> event;
    int calls = 0;
    {
        // The handle owns the subscription, so the end of this block ends it and the raise of 2
        // goes unheard.
        const engine::Subscription scoped = event.SubscribeScoped([&](int) { ++calls; });
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());

    std::vector<std::string> calls2;
    engine::Subscription first = event.SubscribeScoped([&](int v) { calls2.push_back("first" + std::to_string(v)); });
    engine::Subscription moved = std::move(first);
    first.Reset();  // the moved-from handle holds nothing and must not end the subscription
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(moved.Active());
    event.Raise(1);

    // Assigning over a live handle ends the subscription it held.
    moved = event.SubscribeScoped([&](int v) { calls2.push_back("second" + std::to_string(v)); });
    event.Raise(2);
    moved.Reset();
    event.Raise(3);
    // The raise of 1 reaches the first callback through the moved handle, the raise of 2 reaches
    // only its replacement, and the raise of 3 comes after the reset and reaches neither.
    EXPECT_EQ(calls2, (std::vector<std::string>{"first1", "second2"}));
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(SubscriptionTest, ReleaseKeepsTheSubscriptionUntilUnsubscribedByHandle) {
    engine::Event<> event;
    int calls = 0;
    engine::EventHandle handle = 0;
    {
        engine::Subscription scoped = event.SubscribeScoped([&] { ++calls; });
        // Release hands over the raw handle and leaves the owner empty, so the end of the block no
        // longer unsubscribes. From here on the caller must do that with the handle.
        handle = scoped.Release();
        EXPECT_FALSE(scoped.Active());
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Unsubscribe(handle));
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(SubscriptionTest, OutlivesItsEventSafely) {
    auto event = std::make_unique<engine::Event<>>();
    engine::Subscriptions set;
    set.Subscribe(*event, [] {});
    engine::Subscription single = event->SubscribeScoped([] {});
    // The event goes first while a set and a single handle still refer to it. Ending them
    // afterwards must work without touching the destroyed event.
    event.reset();
    single.Reset();
    set.Clear();
    EXPECT_FALSE(single.Active());
    EXPECT_TRUE(set.Empty());
}

TEST(SubscriptionTest, EndingDuringARaiseAppliesFromTheNextRaise) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Declared empty before the first subscriber, whose callback captures it by reference and
    // resets it.
    engine::Subscription second;
    const engine::Subscription first = event.SubscribeScoped([&] {
        calls.push_back("first");
        second.Reset();
    });
    second = event.SubscribeScoped([&] { calls.push_back("second"); });
    event.Raise();
    event.Raise();
    // The first raise still calls both, although the second was ended midway; the second raise
    // calls the first alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

// Handles made and destroyed on this thread while another raises without pause: every raise sees
// a whole list, and once the handles are gone nothing is left subscribed.
TEST(SubscriptionTest, EndsOnOneThreadWhileAnotherRaises) {
    engine::Event<int> event;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop.load()) {
            event.Raise(1);
        }
    });
    for (int round = 0; round < 2000; ++round) {
        engine::Subscriptions set;
        set.Subscribe(event, [&](int v) { calls.fetch_add(v); });
        // Both subscriptions end at the close of each round, quite possibly while the other thread
        // is in the middle of a raise.
        engine::Subscription single = event.SubscribeScoped([&](int v) { calls.fetch_add(v); });
    }
    stop = true;
    // The join comes before the checks, so no raise is still under way when the count is read and
    // compared.
    raiser.join();
    EXPECT_FALSE(event.HasSubscribers());
    const int seen = calls.load();
    event.Raise(1);
    EXPECT_EQ(calls.load(), seen);
}

// A function-local static, shared by every test in this program that calls it. The subscriber
// counts checked below hold only if no earlier listener was left behind.
engine::Event<int>& Ticks() {
    static engine::Event<int> ticks;
    return ticks;
}

// Counts the ticks it hears; subscribes in Awake and never unsubscribes by hand.
class TickListener : public engine::ComponentOf<TickListener> {
public:
    int heard = 0;

protected:
    void Awake() override {
        // This goes through the component's own Subscribe, which ties the subscription to the
        // component's life. The callback captures this, so it must not outlast the component.
        Subscribe(Ticks(), [this](int) { ++heard; });
    }
};

TEST(SubscriptionTest, ComponentSubscriptionsEndWithTheComponent) {
    engine::FrameLoop loop;
    engine::GameObject* object = engine::GameObject::Create("Listener");
    TickListener* listener = object->AddComponent<TickListener>();
    engine::GameObject* copy = engine::Object::Instantiate(*object);
    loop.RunFrames(1, 1.0 / 60.0);
    // The copy subscribes in its own Awake; it does not inherit the original's subscription.
    EXPECT_EQ(Ticks().SubscriberCount(), 2u);
    Ticks().Raise(1);
    // Had the copy also taken over the original's subscription, the original would hear this one
    // tick twice.
    EXPECT_EQ(listener->heard, 1);

    engine::Object::DestroyImmediate(object);
    // Destroying the original ends its own subscription and leaves that of the copy in place.
    EXPECT_EQ(Ticks().SubscriberCount(), 1u);
    engine::Object::DestroyImmediate(copy);
    EXPECT_FALSE(Ticks().HasSubscribers());
}

TEST(SubscriptionTest, ASetEndsItsSubscriptionsWhenClearedAndCopiesStartEmpty) {
    engine::Event<> event;
    int calls = 0;
    engine::Subscriptions set;
    set.Subscribe(event, [&] { ++calls; });
    // Add takes over a handle made elsewhere, so the set ends it just like the one it subscribed
    // itself.
    set.Add(event.SubscribeScoped([&] { ++calls; }));
    const engine::Subscriptions copy(set);
    EXPECT_TRUE(copy.Empty());
    event.Raise();
    set.Clear();
    event.Raise();
    // One raise reaches two callbacks, which makes 2. The raise after Clear adds nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
