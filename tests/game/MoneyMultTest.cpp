#include "game/economy/MoneyMult.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace game {
namespace {

TEST(MoneyMultTest, FromTextParsesNumbersAndFallsBackToOne) {
    const std::pair<std::string_view, float> cases[] = {
        {"1", 1.0f},     {"2", 2.0f},   {"0.5", 0.5f}, {" 2 ", 2.0f}, {"+2", 2.0f},  {"0", 0.0f},
        {"1e1", 10.0f},  {"", 1.0f},    {"abc", 1.0f}, {"2x", 1.0f},  {"1,5", 1.0f}, {"nan", 1.0f},
        {"inf", 1.0f},   {"1e39", 1.0f}, {"-2", 1.0f}, {"+-2", 1.0f}, {"+", 1.0f},
    };
    for (const auto& [text, mult] : cases) {
        EXPECT_EQ(MoneyMult::FromText(text), mult) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace game
