#pragma once

#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/AdError.h"
#include "services/ads/AdInfo.h"
#include "services/ads/AdSimulationSettings.h"

namespace services {

// The simulated ad inventory behind the mediation stand-in: each unit (a format and an ad-unit
// id) is idle, loading or holds one loaded advertisement. A load answers after the load latency,
// filled with the fill rate's chance; showing takes the loaded advertisement, and fails with the
// display-failure rate's chance. Chance comes from a generator seeded by the settings, so a run
// is repeatable.
class AdInventory {
public:
    struct Answer {
        AdFormat format;
        std::string adUnitId;
        bool filled;
    };

    explicit AdInventory(const AdSimulationSettings& settings);

    // Starts a load unless the unit is loading or loaded; true when the unit holds an ad already.
    bool Load(AdFormat format, const std::string& adUnitId);
    // The loads whose latency ran out within `seconds`, in unit order.
    std::vector<Answer> Advance(double seconds);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    // Takes the unit's loaded advertisement for display; the reason when it cannot be shown.
    std::optional<AdErrorCode> TakeForDisplay(AdFormat format, const std::string& adUnitId);

private:
    enum class UnitState { Loading, Ready };
    struct Unit {
        UnitState state = UnitState::Loading;
        double remainingSeconds = 0.0;
    };
    using Key = std::pair<AdFormat, std::string>;

    bool Chance(double rate);

    AdSimulationSettings _settings;
    std::mt19937 _random;
    std::map<Key, Unit> _units;
};

}  // namespace services
