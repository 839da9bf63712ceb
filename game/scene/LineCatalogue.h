#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// The scene's values of one flight line; saved values replace them once the line is open.
struct LineData {
    std::string_view name;
    std::int32_t ticketPrice = 0;
    int level = 0;
    float speed = 1.0f;
    int planesCount = 1;
    int prestige = 0;
};

// The airport's flight lines in the order they open (line i at level 12 x i).
class LineCatalogue {
public:
    static std::span<const LineData> Lines();
};

}  // namespace game
