/*
 * Loads the game from the preferences, range-checking its numbers, and writes it back.
 * ConvertLegacyBalance and RepairStoredLevel rewrite older stores and belong before LoadState,
 * which reads the keys they change. SaveGame runs WriteState inside one batch, tells _stored
 * whether the batch was kept and sets the time of the next save, which Autosave waits for.
 * LoadState also needs the lines to exist already, since it fills them and takes their count as a
 * limit.
 */
#include "game/controller/Controller.h"

#include "game/controller/SaveClocks.h"
#include "game/controller/SaveKeys.h"

#include "sdk/public/TarvixEvent.h"

#include "engine/core/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace game {

namespace {

using engine::Preferences;

constexpr int INT_MAX_VALUE = std::numeric_limits<int>::max();
// The highest level whose experience requirement still fits the 80 groups.
constexpr int MAX_LEVEL = 2803;
// The speeds a save can hold: the port's grows to about 12 and the buses take up to 115; a
// line's grows to about 2.5 and bursts add 3. Saves from before bursts were left out of them may
// hold a burst or two more.
constexpr float MAX_PORT_SPEED = 115.0f;
constexpr float MAX_LINE_SPEED = 100.0f;
constexpr float MAX_VIP_CHANCE = 100.0f;

// A stored number, or the fallback when the key is missing. A stored value outside min..max (NaN
// and the infinities are outside every range) cannot come from the game; it is logged and read as
// the fallback, so a damaged store never stops the game from starting.
template <typename Number>
Number ReadSaved(const std::string& key, Number fallback, Number min, Number max) {
    Number value = fallback;
    // Only int has its own reader; another Number type is read as a float.
    if constexpr (std::is_same_v<Number, int>) {
        value = Preferences::GetInt(key, fallback);
    } else {
        value = Preferences::GetFloat(key, fallback);
    }
    // Written as a negated range test so that NaN fails it: comparisons with NaN are false, and
    // testing for below min or above max would let it through.
    if (!(value >= min && value <= max)) {
        engine::Log::Warning("saved " + key + " = " + std::to_string(value) + " is outside " + std::to_string(min) +
                             ".." + std::to_string(max) + "; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

// Whole milliseconds since the epoch in decimal, the form ReadStamp parses.
std::string StampText(std::chrono::system_clock::time_point time) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// The stamp of the stored game; none for a game saved before stamps were written, and none (with
// a warning) for a stamp that is not a time from the epoch to the year 2200, the clock's range.
std::optional<std::chrono::system_clock::time_point> ReadStamp() {
    constexpr long long LAST_STAMP = 7258118400000;
    if (!Preferences::HasKey(SaveKeys::SAVED_AT)) {
        return std::nullopt;
    }
    const std::string text = Preferences::GetString(SaveKeys::SAVED_AT);
    long long milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    // from_chars stops at the first character that is not part of the number, so comparing end
    // with the end of the text rejects "123abc". Empty text is rejected through the error code.
    if (error != std::errc{} || end != text.data() + text.size() || milliseconds < 0 || milliseconds > LAST_STAMP) {
        engine::Log::Warning("saved " + std::string(SaveKeys::SAVED_AT) + " = \"" + text +
                             "\" is not a time; no time away is credited");
        return std::nullopt;
    }
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(milliseconds));
}

// Writes a legacy single-integer number as base-1000 groups under key + i, lowest first.
void WriteLegacyGroups(std::string_view legacyKey, std::string_view groupKey) {
    int value = Preferences::GetInt(legacyKey, 0);
    // With nothing to convert, the groups already stored are left alone.
    if (value <= 0) {
        return;
    }
    int group = 0;
    // The lowest group is written even when the number is small; the loop adds the higher ones.
    // 1234567 gives 567 in group 0, then 1234 is left and gives 234 in group 1, then 1 is left and
    // goes to group 2.
    Preferences::SetInt(SaveKeys::Indexed(groupKey, group), value % GroupArray::GROUP_BASE);
    while (value >= GroupArray::GROUP_BASE) {
        value /= GroupArray::GROUP_BASE;
        ++group;
        Preferences::SetInt(SaveKeys::Indexed(groupKey, group), value % GroupArray::GROUP_BASE);
    }
}

void LoadGroups(std::string_view key, GroupArray& groups) {
    for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
        // Each group is checked by itself, so a damaged one reads as 0 while the others keep their
        // values.
        groups.SetGroup(i, ReadSaved(SaveKeys::Indexed(key, i), 0, 0, GroupArray::GROUP_BASE - 1));
    }
}

void SaveGroups(StoredValues& stored, std::string_view key, const GroupArray& groups) {
    for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
        stored.SetInt(SaveKeys::Indexed(key, i), groups[i]);
    }
}

}  // namespace

void Controller::ConvertLegacyBalance() {
    // Runs once per store: converting again would overwrite the current balance with the old one.
    if (Preferences::GetInt(SaveKeys::NEW_MONEY_SYSTEM, 0) != 0) {
        return;
    }
    const bool converted = Preferences::Batch([] {
        WriteLegacyGroups(SaveKeys::LEGACY_MONEY, SaveKeys::MONEY);
        WriteLegacyGroups(SaveKeys::LEGACY_XP, SaveKeys::XP);
        // Set in the same batch as the groups, so a batch that fails leaves the flag unset and the
        // next launch tries again.
        Preferences::SetInt(SaveKeys::NEW_MONEY_SYSTEM, 1);
    });
    if (!converted) {
        engine::Log::Error("the legacy balance could not be converted; it stays stored for the next launch");
    }
}

void Controller::RepairStoredLevel() {
    // LoadState accepts levels from 1 up and would report a stored 0 as damage at each start until
    // the next save. A missing key reads as 1 and is not written.
    if (Preferences::GetInt(SaveKeys::LEVEL, 1) == 0) {
        level = 1;
        Preferences::SetInt(SaveKeys::LEVEL, 1);
    }
}

void Controller::LoadState() {
    LoadGroups(SaveKeys::MONEY, money);
    LoadGroups(SaveKeys::XP, xp);
    level = ReadSaved(std::string(SaveKeys::LEVEL), 1, 1, MAX_LEVEL);
    // The requirement is not part of the save; it is worked out anew once the level is known.
    xpMax = xpRequired();
    tutorial = Preferences::GetInt(SaveKeys::TUTORIAL, 1) != 0;
    notif = Preferences::GetInt(SaveKeys::NOTIF, 1) != 0;
    vibrate = Preferences::GetInt(SaveKeys::VIBRATE, 1) != 0;
    portSpeed = ReadSaved(std::string(SaveKeys::PORT_SPEED), 1.0f, 1.0f, MAX_PORT_SPEED);
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        // A missing key means one aboard, while a stored 0 is valid and stays 0.
        _buses[bus].aboard = ReadSaved(SaveKeys::Indexed(SaveKeys::BUS_COUNT, bus), 1, 0, MAX_BUS_SEATS);
    }
    portLevel = ReadSaved(std::string(SaveKeys::PORT_LEVEL), 1, 1, MAX_PORT_LEVEL);
    portUpgradeCost = CostAirport(portLevel);
    vipChance = ReadSaved(std::string(SaveKeys::VIP_CHANCE), 1.0f, 0.0f, MAX_VIP_CHANCE);
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        _buses[bus].seats = ReadSaved(SaveKeys::Indexed(SaveKeys::MAX_BUS, bus), DEFAULT_BUS_SEATS[bus], 1, MAX_BUS_SEATS);
    }
    // A number above the scene's line count falls back to 1, not to that count.
    linesUnlocked = ReadSaved(std::string(SaveKeys::LINES_UNLOCKED), 1, 1, std::max(1, LineCount()));
    for (LineState& line : _lines) {
        // Saved speeds leave bursts out, so no line may still count as boosted when they are
        // loaded.
        line.speedBoosted = false;
    }
    for (int line = 0; line < linesUnlocked; ++line) {
        LoadOpenLine(line);
    }
    planeSpeedMult = ReadSaved(std::string(SaveKeys::PLANE_SPEED_MULT), 1.0f, MIN_PLANE_SPEED_MULT, MAX_PLANE_SPEED_MULT);
    _savedAt = ReadStamp();
}

void Controller::LoadOpenLine(int line) {
    LineState& state = _lines[line];
    state.level = ReadSaved(SaveKeys::Indexed(SaveKeys::LINE_LEVEL, line), 0, 0, MAX_LINE_LEVEL);
    state.speed = ReadSaved(SaveKeys::Indexed(SaveKeys::LINE_SPEED, line), 1.0f, 1.0f, MAX_LINE_SPEED);
    state.planesCount = ReadSaved(SaveKeys::Indexed(SaveKeys::LINE_PLANES_COUNT, line), 1, 1, MAX_PLANES);
    // The price already in the line, set by the scene, serves as the fallback.
    state.ticketPrice = ReadSaved(SaveKeys::Indexed(SaveKeys::TICKET_PRICE, line), state.ticketPrice, 0, INT_MAX_VALUE);
    state.prestige = ReadSaved(SaveKeys::Indexed(SaveKeys::LINE_PRESTIGE, line),
                                 engine::Mathf::Clamp(state.prestige, 0, MAX_PRESTIGE), 0, MAX_PRESTIGE);
    // Cost and look both depend on the level, so they follow once it has been read.
    state.upgradeCost = Costs(state.level, line);
    LineDecor(line);
}

void Controller::SaveGame() {
    bool kept = false;
    // Filled by the batch but adopted only after the batch is known to be kept.
    std::optional<std::chrono::system_clock::time_point> stamp;
    try {
        kept = Preferences::Batch([this, &stamp] { stamp = WriteState(); });
        if (!kept) {
            engine::Log::Error("the game could not be saved; the previous save is kept");
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("the game could not be saved (") + error.what() + "); the previous save is kept");
    }
    // Runs after a failure as well: _stored writes only what changed, so it has to know whether
    // this batch's values really reached the store.
    _stored.Settle(kept);
    // _savedAt moves only together with a stamp that was stored; otherwise it still dates the
    // previous one.
    if (kept && stamp) {
        _savedAt = stamp;
    }
    // Also after a failure, so that a store that refuses writes is tried again after the usual
    // interval and not on each call of Autosave.
    ScheduleAutosave();
}

void Controller::ScheduleAutosave() {
    // The steady clock is used because a change of the device's time must neither hold back nor
    // trigger a save.
    _nextAutosave = SaveClocks::Steady().Now() +
                    std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<double>(AUTOSAVE_SECONDS));
}

// Only what changed since the last save is written; the stamp goes last, with the state it dates.
std::optional<std::chrono::system_clock::time_point> Controller::WriteState() {
    SaveGroups(_stored, SaveKeys::MONEY, money);
    SaveGroups(_stored, SaveKeys::XP, xp);
    _stored.SetInt(SaveKeys::LEVEL, level);
    _stored.SetInt(SaveKeys::NOTIF, notif ? 1 : 0);
    _stored.SetInt(SaveKeys::TUTORIAL, tutorial ? 1 : 0);
    _stored.SetInt(SaveKeys::VIBRATE, vibrate ? 1 : 0);
    // The base speed is stored, here and for the lines below, so that a passing boost does not
    // become permanent through a save.
    _stored.SetFloat(SaveKeys::PORT_SPEED, BasePortSpeed());
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        _stored.SetInt(SaveKeys::Indexed(SaveKeys::BUS_COUNT, bus), _buses[bus].aboard);
    }
    _stored.SetInt(SaveKeys::PORT_LEVEL, portLevel);
    _stored.SetFloat(SaveKeys::VIP_CHANCE, vipChance);
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        _stored.SetInt(SaveKeys::Indexed(SaveKeys::MAX_BUS, bus), _buses[bus].seats);
    }
    _stored.SetInt(SaveKeys::LINES_UNLOCKED, linesUnlocked);
    // Locked lines are not written, matching LoadState, which reads open lines only.
    for (int line = 0; line < linesUnlocked; ++line) {
        _stored.SetInt(SaveKeys::Indexed(SaveKeys::LINE_LEVEL, line), _lines[line].level);
        _stored.SetFloat(SaveKeys::Indexed(SaveKeys::LINE_SPEED, line), BaseLineSpeed(line));
        _stored.SetInt(SaveKeys::Indexed(SaveKeys::LINE_PLANES_COUNT, line), _lines[line].planesCount);
        _stored.SetInt(SaveKeys::Indexed(SaveKeys::TICKET_PRICE, line), _lines[line].ticketPrice);
        _stored.SetInt(SaveKeys::Indexed(SaveKeys::LINE_PRESTIGE, line), _lines[line].prestige);
    }
    // While _awayPending is set, the state is saved but the stored stamp stays as it is, so the
    // earlier time can still be used to work out the time away.
    if (_awayPending) {
        return std::nullopt;
    }
    const auto now = SaveClocks::WallNow();
    _stored.SetString(SaveKeys::SAVED_AT, StampText(now));
    // The same instant that was stored goes back to SaveGame, so _savedAt and the store agree.
    return now;
}

void Controller::Autosave() {
    if (SaveClocks::Steady().Now() >= _nextAutosave) {
        SaveGame();
    }
}

void Controller::ReportFirstLevelStart() {
    if (Preferences::GetInt(SaveKeys::FIRST_TARVIX_EVENT, 0) != 0) {
        return;
    }
    Tarvix::TarvixEvent::OnLevelStarted(level, 0);
    // Set after the report, so if reporting throws, the flag stays unset and the next call reports
    // again.
    Preferences::SetInt(SaveKeys::FIRST_TARVIX_EVENT, 1);
    engine::Log::Info("reported the start of level " + std::to_string(level));
}

}  // namespace game
