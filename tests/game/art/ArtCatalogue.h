/*
 * Builds one list of named sprite makers, so that a test can walk the game's pictures without
 * knowing which art class paints which. Catalogue() stores functions only: no sprite is made until
 * a caller runs an entry's make. Loops over the counts declared by the art classes add the clouds,
 * planes, buses and passengers, so a new variant of those joins the list by itself. The other
 * pictures are named by hand and have to be added here. The order of the entries is fixed, and it
 * decides each picture's place on the sheet.
 */
#pragma once

#include "game/art/AirportArt.h"
#include "game/art/PeopleArt.h"
#include "game/art/SkyArt.h"
#include "game/art/UiArt.h"
#include "game/art/VehicleArt.h"

#include "engine/render/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace arttest {

// The make function has to bear repeated calls: the sheet test runs it three times per entry to
// see that the same texture comes back.
struct ArtEntry {
    std::string name;
    std::function<engine::Sprite()> make;
};

// Every picture of the game's art, each with a name for failure messages and the sheet.
inline std::vector<ArtEntry> Catalogue() {
    using namespace game;
    std::vector<ArtEntry> entries{
        {"sky", SkyArt::Sky},
        {"sun", SkyArt::Sun},
        {"star", SkyArt::Star},
    };
    for (int shape = 0; shape < SkyArt::kCloudShapes; ++shape) {
        // The lambda captures the index by value because the entry outlives the loop; a reference
        // to the counter would dangle by the time make is called.
        entries.push_back(
            {"cloud " + std::to_string(shape), [shape] { return SkyArt::Cloud(shape); }});
    }
    for (int line = 0; line < VehicleArt::kLiveryCount; ++line) {
        entries.push_back(
            {"plane " + std::to_string(line), [line] { return VehicleArt::Plane(line); }});
    }
    entries.push_back({"smoke", VehicleArt::SmokePuff});
    for (int colour = 0; colour < VehicleArt::kBusColourCount; ++colour) {
        entries.push_back(
            {"bus " + std::to_string(colour), [colour] { return VehicleArt::Bus(colour); }});
    }
    for (int outfit = 0; outfit < PeopleArt::kOutfitCount; ++outfit) {
        entries.push_back({"passenger " + std::to_string(outfit),
                           [outfit] { return PeopleArt::Passenger(outfit); }});
    }
    entries.push_back({"vip", PeopleArt::Vip});
    // The table's type takes plain functions without parameters. Pictures that need an argument,
    // such as the buttons below, have to be wrapped in a lambda instead.
    for (const auto& [name, make] : std::vector<std::pair<const char*, engine::Sprite (*)()>>{
             {"runway", AirportArt::Runway},
             {"grand runway", AirportArt::GrandRunway},
             {"road", AirportArt::Road},
             {"platform", AirportArt::Platform},
             {"queue", AirportArt::QueueArea},
             {"conveyor", AirportArt::Conveyor},
             {"twin conveyor", AirportArt::TwinConveyor},
             {"tree", AirportArt::Tree},
             {"hallway", AirportArt::Hallway},
             {"glass hallway", AirportArt::GlassHallway},
             {"terminal", AirportArt::Terminal},
             {"grass", AirportArt::Grass},
             {"coin", UiArt::Coin},
             {"upgrade arrow", UiArt::UpgradeArrow},
             {"plus", UiArt::Plus},
             {"star particle", UiArt::StarParticle},
             {"away clock", UiArt::AwayClock},
             {"panel", UiArt::Panel},
             {"bar frame", UiArt::ProgressFrame},
             {"bar fill", UiArt::ProgressFill}}) {
        entries.push_back({name, make});
    }
    for (const auto& [name, look] : std::vector<std::pair<const char*, ButtonLook>>{
             {"button cannot afford", ButtonLook::CannotAfford},
             {"button affordable", ButtonLook::Affordable},
             {"button unlock", ButtonLook::Unlock},
             {"button reset", ButtonLook::Reset}}) {
        // Copying the look into the lambda matters: the table it is read from is a temporary that
        // is gone once the loop ends.
        entries.push_back({name, [look] { return UiArt::Button(look); }});
    }
    // Medals count from 1, unlike the indexes above. The looks test expects 0 to give medal 1 and
    // 9 to give medal 3, so a wider range would only repeat pictures.
    for (int prestige = 1; prestige <= 3; ++prestige) {
        entries.push_back(
            {"medal " + std::to_string(prestige), [prestige] { return UiArt::Medal(prestige); }});
    }
    entries.push_back({"speed arrow", [] { return UiArt::SpeedArrow(SpeedArrowLook::Idle); }});
    entries.push_back({"speed arrow burst", [] { return UiArt::SpeedArrow(SpeedArrowLook::Burst); }});
    entries.push_back({"grown speed arrow", [] { return UiArt::SpeedArrow(SpeedArrowLook::Idle, true); }});
    entries.push_back({"grown speed arrow burst", [] { return UiArt::SpeedArrow(SpeedArrowLook::Burst, true); }});
    return entries;
}

}  // namespace arttest
