/*
 * Checks how a multiplier is read from text: which texts count as numbers, which fall back to 1,
 * which are capped at MoneyMult::MAX, and how often an unusable one is logged.
 */
#include "game/economy/MoneyMult.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace game {
namespace {

TEST(MoneyMultTest, FromTextParsesNumbersAndFallsBackToOne) {
    // 3.4e38 still fits a float, whose largest value is about 3.403e38, so it is a number and gets
    // capped. 1e39 does not fit and falls back to 1, as do negative values and numbers with
    // trailing characters.
    const std::pair<std::string_view, float> cases[] = {
        {"1", 1.0f},     {"2", 2.0f},   {"0.5", 0.5f}, {" 2 ", 2.0f}, {"+2", 2.0f},  {"0", 0.0f},
        {"1e1", 10.0f},  {"", 1.0f},    {"abc", 1.0f}, {"2x", 1.0f},  {"1,5", 1.0f}, {"nan", 1.0f},
        {"inf", 1.0f},   {"1e39", 1.0f}, {"-2", 1.0f}, {"+-2", 1.0f}, {"+", 1.0f}, {"100", 100.0f},
        {"3.4e38", MoneyMult::MAX}, {"101", MoneyMult::MAX},
    };
    for (const auto& [text, mult] : cases) {
        EXPECT_EQ(MoneyMult::FromText(text), mult) << '"' << text << '"';
    }
}

// The multiplier is read afresh on every use: each text it cannot take as it is warns once.
TEST(MoneyMultTest, AnUnusableTextWarnsOnceForAllItsReads) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    for (int read = 0; read < 31; ++read) {
        MoneyMult::FromText("3.4e38");
        MoneyMult::FromText("2");
    }
    MoneyMult::FromText("lots");
    MoneyMult::FromText("lots");
    EXPECT_EQ(log.Count("MONEY_MULT"), 2u);
    EXPECT_EQ(log.Count("\"3.4e38\" is above 100; using 100"), 1u);
    EXPECT_EQ(log.Count("\"lots\" is not a number; using 1"), 1u);
}

}  // namespace
}  // namespace game
