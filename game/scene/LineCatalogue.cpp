/*
 * Holds a fixed table of ten flight lines and hands out a read-only view of it, which stays valid
 * for the whole run.
 */
#include "game/scene/LineCatalogue.h"

#include <array>

namespace game {

namespace {

// Sets name and ticket price only; the rest keeps LineData's defaults, such as level 0 and one
// plane.
constexpr std::array<LineData, 10> LINES{{
    {"Sunny Hop", 10},
    {"Coastal Express", 120},
    {"Mountain Air", 2080},
    {"Island Shuttle", 9600},
    {"Desert Wind", 48000},
    {"Polar Route", 1040000},
    {"Jungle Jet", 2600000},
    {"Metro Link", 11200000},
    {"Sunset Charter", 230000000},
    {"Comet Line", 600000000},
}};

}  // namespace

std::span<const LineData> LineCatalogue::Lines() { return LINES; }

}  // namespace game
