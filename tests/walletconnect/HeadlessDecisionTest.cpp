/*
 * Checks the wallet decision that is made without a user: its options come from the settings, and
 * its answer comes after a delay or not at all. Decide returns before the answer is given and
 * calls back later. The delay runs on a manual clock, so the test can stop one millisecond short
 * of it without really waiting.
 */
#include "devworld/wallet/HeadlessDecision.h"

#include "engine/platform/Settings.h"
#include "tests/engine/platform/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace devworld {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessDecision, AnswersBySettings) {
    engine::Settings::Set("walletconnect.devworld_wallet.account", "0xabc");
    engine::Settings::Set("walletconnect.devworld_wallet.chain_id", "1");
    // Settings are texts; the number is read as milliseconds, and both "true" and "yes" switch an
    // option on.
    engine::Settings::Set("walletconnect.devworld_wallet.answer_delay_ms", "250");
    engine::Settings::Set("walletconnect.devworld_wallet.reject", "true");
    engine::Settings::Set("walletconnect.devworld_wallet.never_answer", "yes");
    const auto options = HeadlessDecisionOptions::FromSettings();
    EXPECT_EQ(options.account, "0xabc");
    EXPECT_EQ(options.chainId, 1);
    EXPECT_EQ(options.delay, 250ms);
    EXPECT_TRUE(options.reject);
    EXPECT_TRUE(options.neverAnswer);
}

TEST(HeadlessDecision, AnswersAfterTheDelayOrNever) {
    engine::ManualClock clock;
    HeadlessDecisionOptions options;
    options.clock = &clock;
    options.delay = 2s;
    options.chainId = 1;
    // Incremented after the answer is stored, so a test that sees the count at 1 can read the
    // answer without a lock.
    std::atomic<int> answers{0};
    std::optional<WalletAnswer> answer;
    {
        HeadlessDecision delayed(options);
        delayed.Decide({}, [&](const WalletAnswer& given) {
            answer = given;
            ++answers;
        });
        // The decision must be asleep before time moves. If the clock advanced first, the two
        // seconds would be counted from the later time.
        ASSERT_TRUE(clock.WaitForSleepers(1));
        // 1999 of 2000 milliseconds: still no answer. The one millisecond after it completes the
        // delay.
        clock.Advance(1999ms);
        EXPECT_EQ(answers, 0);
        clock.Advance(1ms);
        ASSERT_TRUE(Eventually([&] { return answers == 1; }));
    }
    // With reject left unset, the answer is an approval and carries the chain from the options.
    EXPECT_TRUE(answer->approve);
    EXPECT_EQ(answer->chainId, 1);

    options.neverAnswer = true;
    HeadlessDecision silent(options);
    silent.Decide({}, [&](const WalletAnswer&) { ++answers; });
    // No sleeper means that no delay was begun, so there is nothing that could still answer later.
    // The count therefore stays at the 1 from the first decision.
    EXPECT_EQ(clock.Sleepers(), 0u);
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace devworld
