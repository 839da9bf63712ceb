#pragma once

#include "tests/game/AirportFixture.h"

#include "game/controller/SaveClocks.h"
#include "game/controller/SaveKeys.h"
#include "game/money/GroupArray.h"

#include "services/gameanalytics/GameAnalyticsEvents.h"
#include "services/recording/NdjsonRecorder.h"

#include "engine/platform/Background.h"
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::testing {

// The airport on clocks the test moves: a wall clock for the saves' stamps and the time away,
// and a steady one for the autosave's period.
class SavedGameFixture : public AirportFixture {
protected:
    using WallTime = std::chrono::system_clock::time_point;

    void SetUp() override {
        AirportFixture::SetUp();
        SaveClocks::Set(
            [this] {
                if (_wallReadsLeft == 0) {
                    throw std::runtime_error("the wall clock failed");
                }
                if (_wallReadsLeft > 0) {
                    --_wallReadsLeft;
                }
                return _wall;
            },
            _steady);
    }

    void MoveWall(std::chrono::system_clock::duration by) { _wall += by; }
    WallTime Wall() const { return _wall; }
    // The wall clock answers that many more readings, then fails; negative for ever.
    void FailWallAfter(int readings) { _wallReadsLeft = readings; }
    void AdvanceRealTime(std::chrono::steady_clock::duration by) { _steady.Advance(by); }

    // The remote values the game reads, as a JSON object; read once per process.
    void RemoteValues(const std::string& json) const { std::ofstream(DataDirectory() / "remote_config.json") << json; }

    static GroupArray StoredMoney() {
        GroupArray stored;
        for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
            stored.SetGroup(i, engine::Preferences::GetInt(SaveKeys::Indexed(SaveKeys::MONEY, i), 0));
        }
        return stored;
    }

    static std::string StoredStamp() { return engine::Preferences::GetString(SaveKeys::SAVED_AT); }

    static std::string StampOf(WallTime time) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
    }

    // The resource events the game reported to game analytics.
    static std::vector<nlohmann::ordered_json> ResourceEvents() {
        std::vector<nlohmann::ordered_json> events;
        for (const auto& record : services::NdjsonRecorder::ReadAll(services::GameAnalyticsEvents::RecordFile())) {
            if (record["kind"] == "resource") {
                events.push_back(record);
            }
        }
        return events;
    }

private:
    WallTime _wall = WALL_CLOCK_TIME;
    int _wallReadsLeft = -1;
    engine::ManualClock _steady;
};

}  // namespace game::testing
