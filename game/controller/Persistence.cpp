#include "game/controller/Controller.h"

#include "game/controller/SaveKeys.h"

#include "sdk/core/TarvixEvent.h"

#include "engine/core/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

namespace {

using engine::Preferences;

constexpr std::array<int, Controller::BUS_TOTAL> DEFAULT_BUS_SEATS{1, 2, 1};
constexpr int INT_MAX_VALUE = std::numeric_limits<int>::max();

// A stored integer, or the fallback when the key is missing. A stored value outside min..max
// cannot come from the game; it is logged and read as the fallback, so a damaged store never
// stops the game from starting.
int ReadInt(const std::string& key, int fallback, int min, int max) {
    const int value = Preferences::GetInt(key, fallback);
    if (value < min || value > max) {
        engine::Log::Warning("saved " + key + " = " + std::to_string(value) + " is outside " + std::to_string(min) +
                             ".." + std::to_string(max) + "; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

// Writes a legacy single-integer number as base-1000 groups under key + i, lowest first.
void WriteLegacyGroups(std::string_view legacyKey, std::string_view groupKey) {
    int value = Preferences::GetInt(legacyKey, 0);
    if (value <= 0) {
        return;
    }
    int group = 0;
    Preferences::SetInt(SaveKeys::Indexed(groupKey, group), value % GroupArray::GROUP_BASE);
    while (value >= GroupArray::GROUP_BASE) {
        value /= GroupArray::GROUP_BASE;
        ++group;
        Preferences::SetInt(SaveKeys::Indexed(groupKey, group), value % GroupArray::GROUP_BASE);
    }
}

void LoadGroups(std::string_view key, GroupArray& groups) {
    for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
        groups.SetGroup(i, ReadInt(SaveKeys::Indexed(key, i), 0, 0, GroupArray::GROUP_BASE - 1));
    }
}

void SaveGroups(std::string_view key, const GroupArray& groups) {
    for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
        Preferences::SetInt(SaveKeys::Indexed(key, i), groups[i]);
    }
}

}  // namespace

void Controller::ConvertLegacyBalance() {
    if (Preferences::GetInt(SaveKeys::NEW_MONEY_SYSTEM, 0) != 0) {
        return;
    }
    const bool converted = Preferences::Batch([] {
        WriteLegacyGroups(SaveKeys::LEGACY_MONEY, SaveKeys::MONEY);
        WriteLegacyGroups(SaveKeys::LEGACY_XP, SaveKeys::XP);
        Preferences::SetInt(SaveKeys::NEW_MONEY_SYSTEM, 1);
    });
    if (!converted) {
        engine::Log::Error("the legacy balance could not be converted; it stays stored for the next launch");
    }
}

void Controller::RepairStoredLevel() {
    if (Preferences::GetInt(SaveKeys::LEVEL, 1) == 0) {
        level = 1;
        Preferences::SetInt(SaveKeys::LEVEL, 1);
    }
}

void Controller::LoadState() {
    LoadGroups(SaveKeys::MONEY, money);
    LoadGroups(SaveKeys::XP, xp);
    level = ReadInt(std::string(SaveKeys::LEVEL), 1, 1, INT_MAX_VALUE);
    xpMax = xpRequired();
    tutorial = Preferences::GetInt(SaveKeys::TUTORIAL, 1) != 0;
    notif = Preferences::GetInt(SaveKeys::NOTIF, 1) != 0;
    vibrate = Preferences::GetInt(SaveKeys::VIBRATE, 1) != 0;
    portSpeed = Preferences::GetFloat(SaveKeys::PORT_SPEED, 1.0f);
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        busCount[bus] = ReadInt(SaveKeys::Indexed(SaveKeys::BUS_COUNT, bus), 1, 0, MAX_BUS_SEATS);
    }
    portLevel = Preferences::GetInt(SaveKeys::PORT_LEVEL, 1);
    portUpgradeCost = CostAirport(portLevel);
    vipChance = Preferences::GetFloat(SaveKeys::VIP_CHANCE, 1.0f);
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        busMax[bus] = ReadInt(SaveKeys::Indexed(SaveKeys::MAX_BUS, bus), DEFAULT_BUS_SEATS[bus], 1, MAX_BUS_SEATS);
    }
    linesUnlocked = ReadInt(std::string(SaveKeys::LINES_UNLOCKED), 1, 1, std::max(1, LineCount()));
    lineSpeedBoosted.assign(LineCount(), false);
    for (int line = 0; line < linesUnlocked; ++line) {
        LoadOpenLine(line);
    }
}

void Controller::LoadOpenLine(int line) {
    lineLevel[line] = Preferences::GetInt(SaveKeys::Indexed(SaveKeys::LINE_LEVEL, line), 0);
    lineSpeed[line] = Preferences::GetFloat(SaveKeys::Indexed(SaveKeys::LINE_SPEED, line), 1.0f);
    linePlanesCount[line] = ReadInt(SaveKeys::Indexed(SaveKeys::LINE_PLANES_COUNT, line), 1, 1, MAX_PLANES);
    ticketPrice[line] = ReadInt(SaveKeys::Indexed(SaveKeys::TICKET_PRICE, line), ticketPrice[line], 0, INT_MAX_VALUE);
    linePrestige[line] = ReadInt(SaveKeys::Indexed(SaveKeys::LINE_PRESTIGE, line),
                                 engine::Mathf::Clamp(linePrestige[line], 0, MAX_PRESTIGE), 0, MAX_PRESTIGE);
    lineUpgradeCost[line] = Costs(lineLevel[line], line);
    LineDecor(line);
}

void Controller::SaveGame() {
    const bool saved = Preferences::Batch([this] {
        SaveGroups(SaveKeys::MONEY, money);
        SaveGroups(SaveKeys::XP, xp);
        Preferences::SetInt(SaveKeys::LEVEL, level);
        Preferences::SetInt(SaveKeys::NOTIF, notif ? 1 : 0);
        Preferences::SetInt(SaveKeys::TUTORIAL, tutorial ? 1 : 0);
        Preferences::SetInt(SaveKeys::VIBRATE, vibrate ? 1 : 0);
        Preferences::SetFloat(SaveKeys::PORT_SPEED, portSpeed);
        for (int bus = 0; bus < BUS_TOTAL; ++bus) {
            Preferences::SetInt(SaveKeys::Indexed(SaveKeys::BUS_COUNT, bus), busCount[bus]);
        }
        Preferences::SetInt(SaveKeys::PORT_LEVEL, portLevel);
        Preferences::SetFloat(SaveKeys::VIP_CHANCE, vipChance);
        for (int bus = 0; bus < BUS_TOTAL; ++bus) {
            Preferences::SetInt(SaveKeys::Indexed(SaveKeys::MAX_BUS, bus), busMax[bus]);
        }
        Preferences::SetInt(SaveKeys::LINES_UNLOCKED, linesUnlocked);
        for (int line = 0; line < linesUnlocked; ++line) {
            Preferences::SetInt(SaveKeys::Indexed(SaveKeys::LINE_LEVEL, line), lineLevel[line]);
            Preferences::SetFloat(SaveKeys::Indexed(SaveKeys::LINE_SPEED, line), lineSpeed[line]);
            Preferences::SetInt(SaveKeys::Indexed(SaveKeys::LINE_PLANES_COUNT, line), linePlanesCount[line]);
            Preferences::SetInt(SaveKeys::Indexed(SaveKeys::TICKET_PRICE, line), ticketPrice[line]);
            Preferences::SetInt(SaveKeys::Indexed(SaveKeys::LINE_PRESTIGE, line), linePrestige[line]);
        }
    });
    if (!saved) {
        engine::Log::Error("the game could not be saved; the previous save is kept");
    }
}

void Controller::ReportFirstLevelStart() {
    if (Preferences::GetInt(SaveKeys::FIRST_TARVIX_EVENT, 0) != 0) {
        return;
    }
    Tarvix::TarvixEvent::OnLevelStarted(level, 0);
    Preferences::SetInt(SaveKeys::FIRST_TARVIX_EVENT, 1);
    engine::Log::Info("reported the start of level " + std::to_string(level));
}

}  // namespace game
