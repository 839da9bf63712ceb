/*
 * Exercises a table that passes published frames to a topic's subscribers, or holds them while the
 * topic has none. Publishing returns the ids to deliver to, and subscribing returns the frames
 * held so far, in the order they came. A manual clock decides when held frames expire.
 */
#include "devworld/walletconnect/TopicTable.h"

#include <gtest/gtest.h>

namespace devworld {
namespace {

using namespace std::chrono_literals;

TEST(TopicTable, HoldsFramesUntilTheFirstSubscriberTakesThem) {
    engine::ManualClock clock;
    TopicTable table(clock, 10min);
    EXPECT_TRUE(table.Publish("t", "one").empty());
    EXPECT_TRUE(table.Publish("t", "two").empty());
    EXPECT_EQ(table.HeldCount("t"), 2u);

    // The first subscriber empties the hold, so the second gets nothing old, and both are named
    // for the next frame.
    EXPECT_EQ(table.Subscribe(1, "t"), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(table.Subscribe(2, "t").empty());
    EXPECT_EQ(table.Publish("t", "three"), (std::vector<TopicTable::SubscriberId>{1, 2}));
    EXPECT_EQ(table.HeldCount("t"), 0u);
}

TEST(TopicTable, SubscriptionsEndWithTheirSocket) {
    engine::ManualClock clock;
    TopicTable table(clock, 10min);
    table.Subscribe(1, "a");
    table.Subscribe(1, "b");
    table.Subscribe(2, "b");
    table.Remove(1);
    // Subscriber 1 was the only one on "a", so its removal makes the topic hold frames again; "b"
    // still has subscriber 2.
    EXPECT_TRUE(table.Publish("a", "held").empty());
    EXPECT_EQ(table.Publish("b", "live"), (std::vector<TopicTable::SubscriberId>{2}));
    EXPECT_EQ(table.Subscribe(3, "a"), (std::vector<std::string>{"held"}));
}

TEST(TopicTable, DropsFramesHeldLongerThanTheHoldTime) {
    engine::ManualClock clock;
    TopicTable table(clock, 10min);
    table.Publish("old", "stale");
    clock.Advance(9min);
    table.Publish("new", "fresh");
    // Now "old" has been held for 9 + 2 = 11 minutes, over the limit of 10, and "new" for only 2.
    clock.Advance(2min);
    EXPECT_EQ(table.HeldCount("old"), 0u);
    EXPECT_TRUE(table.Subscribe(1, "old").empty());
    EXPECT_EQ(table.Subscribe(1, "new"), (std::vector<std::string>{"fresh"}));
}

}  // namespace
}  // namespace devworld
