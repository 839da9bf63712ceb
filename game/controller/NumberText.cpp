/*
 * Writes a float as the shortest text that reads back the same, using std::to_chars, and turns to
 * an exponent from 1e15 on.
 */
#include "game/controller/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace game {

std::string NumberText::Shortest(float value) {
    // Leaves room for the longest fixed forms, those of tiny values: 1e-45f takes 47 characters.
    std::array<char, 64> digits{};
    const bool large = std::fabs(value) >= 1e15f && std::isfinite(value);
    const auto format = large ? std::chars_format::scientific : std::chars_format::fixed;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, format);
    std::string text(digits.data(), written.ptr);
    if (large) {
        // "1e+20" reads "1E+20" on the labels.
        if (const auto exponent = text.find('e'); exponent != std::string::npos) {
            text[exponent] = 'E';
        }
    }
    return text;
}

}  // namespace game
