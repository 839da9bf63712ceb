#pragma once

#include <string>
#include <string_view>

namespace game {

// The preference keys of the game's saved state. Keys are case-sensitive; an indexed key has
// its index appended in decimal ("money0", "lineLevel3").
class SaveKeys {
public:
    static constexpr std::string_view MONEY = "money";
    static constexpr std::string_view XP = "xp";
    static constexpr std::string_view LEVEL = "level";
    static constexpr std::string_view TUTORIAL = "tutorial";
    static constexpr std::string_view NOTIF = "notif";
    static constexpr std::string_view VIBRATE = "vibrate";
    static constexpr std::string_view PORT_SPEED = "portSpeed";
    static constexpr std::string_view BUS_COUNT = "busCount";
    static constexpr std::string_view PORT_LEVEL = "portLevel";
    static constexpr std::string_view VIP_CHANCE = "vipChance";
    static constexpr std::string_view MAX_BUS = "maxBus";
    static constexpr std::string_view LINES_UNLOCKED = "linesUnlocked";
    static constexpr std::string_view LINE_LEVEL = "lineLevel";
    static constexpr std::string_view LINE_SPEED = "lineSpeed";
    static constexpr std::string_view LINE_PLANES_COUNT = "linePlanesCount";
    static constexpr std::string_view TICKET_PRICE = "ticketPrice";
    static constexpr std::string_view LINE_PRESTIGE = "linePrestige";
    static constexpr std::string_view FIRST_TARVIX_EVENT = "FirstTarvixEvent";
    static constexpr std::string_view NEW_MONEY_SYSTEM = "NewMoneySystem";
    // The balance and experience of the first releases, each one plain integer.
    static constexpr std::string_view LEGACY_MONEY = "Money";
    static constexpr std::string_view LEGACY_XP = "xp";
    static constexpr std::string_view PLANE_SPEED_MULT = "PlaneSpeedMult";
    // The wall-clock time of the last save, decimal milliseconds since the Unix epoch: where the
    // time away starts.
    static constexpr std::string_view SAVED_AT = "savedAt";

    static std::string Indexed(std::string_view key, int index) { return std::string(key) + std::to_string(index); }
};

}  // namespace game
