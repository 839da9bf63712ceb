/*
 * Keeps each ad unit's state in a map, where a missing entry means idle. Load adds an entry,
 * Advance counts it down and then marks it ready or removes it, and TakeForDisplay removes a ready
 * one. Without calls to Advance no load finishes.
 */
#include "services/ads/AdInventory.h"

namespace services {

AdInventory::AdInventory(const AdSimulationSettings& settings) : _settings(settings), _random(settings.randomSeed) {}

bool AdInventory::Load(AdFormat format, const std::string& adUnitId) {
    // try_emplace leaves an existing entry alone, so a repeated Load neither restarts the
    // countdown nor replaces a loaded ad.
    const auto [unit, added] = _units.try_emplace(Key{format, adUnitId}, Unit{UnitState::Loading, _settings.loadLatencySeconds});
    return !added && unit->second.state == UnitState::Ready;
}

std::vector<AdInventory::Answer> AdInventory::Advance(double seconds) {
    std::vector<Answer> answers;
    for (auto unit = _units.begin(); unit != _units.end();) {
        Unit& state = unit->second;
        if (state.state == UnitState::Loading) {
            state.remainingSeconds -= seconds;
            // With a latency of 1.5 and steps of 1.0, the remainder goes to 0.5 and then -0.5, so
            // the second step answers.
            if (state.remainingSeconds <= 0.0) {
                const bool filled = Chance(_settings.fillRate);
                answers.push_back(Answer{unit->first.first, unit->first.second, filled});
                if (!filled) {
                    // erase returns the next entry, so the increment below must be skipped.
                    unit = _units.erase(unit);
                    continue;
                }
                state.state = UnitState::Ready;
            }
        }
        ++unit;
    }
    return answers;
}

bool AdInventory::IsReady(AdFormat format, const std::string& adUnitId) const {
    const auto unit = _units.find(Key{format, adUnitId});
    return unit != _units.end() && unit->second.state == UnitState::Ready;
}

std::optional<AdErrorCode> AdInventory::TakeForDisplay(AdFormat format, const std::string& adUnitId) {
    if (!IsReady(format, adUnitId)) {
        return AdErrorCode::NotReady;
    }
    // The ad is used up before the draw, so a failed display also needs a new Load.
    _units.erase(Key{format, adUnitId});
    if (Chance(_settings.displayFailureRate)) {
        return AdErrorCode::DisplayFailed;
    }
    return std::nullopt;
}

bool AdInventory::Chance(double rate) {
    // The ends of the range draw nothing, so they hold exactly.
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < rate;
}

}  // namespace services
