#pragma once

#include <string>

namespace game {

// Numbers written as the window labels show them; no form depends on the locale.
class NumberText {
public:
    // The fewest digits that read back as the same float, without an exponent below 1e15:
    // 2.5f gives "2.5", 3.0f gives "3", 12345678.0f gives "12345678", 1e20f gives "1E+20".
    static std::string Shortest(float value);
};

}  // namespace game
