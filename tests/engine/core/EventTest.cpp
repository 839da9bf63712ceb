#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(EventTest, RaisesSubscribersInOrderAndNothingWhenEmpty) {
    engine::Event<int> event;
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
    engine::EventHandle second = 0;
    engine::EventHandle first = event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });

    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    event.Unsubscribe(first);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(EventTest, UnsubscribeReportsUnknownHandles) {
    engine::Event<> event;
    const auto handle = event.Subscribe([] {});
    EXPECT_TRUE(event.Unsubscribe(handle));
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
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(later, 0);
    fail = false;
    event.Raise();
    EXPECT_EQ(later, 1);
}

}  // namespace
