// The game's remote-configuration file (the data directory's remote_config.json or the file of
// --remote-config): read as a layer of text values, each then read the way the game reads its
// remote numbers (money multiplier, plane speed). A document that is no
// object gives no layer; no value may crash, and a multiplier is never negative or not finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/economy/MoneyMult.h"
#include "game/economy/RemoteFloat.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;

    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const auto layer = services::GameAnalyticsRemoteConfig::LayerValues(document, "remote_config.json");
    if (!layer) {
        return 0;
    }
    for (const auto& [key, text] : *layer) {
        if (const auto number = game::ParseRemoteFloat(text); number && !std::isfinite(*number)) {
            std::abort();
        }
        const float mult = game::MoneyMult::FromText(text);
        if (!(mult >= 0.0f) || !std::isfinite(mult)) {
            std::abort();
        }
    }
    return 0;
}
