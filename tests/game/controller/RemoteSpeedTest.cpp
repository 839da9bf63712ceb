/*
 * Checks that a plane speed given as text in the remote configuration file ends up in the store,
 * with 1 replacing text that is not a positive number.
 */
#include "tests/game/AirportFixture.h"

#include "game/controller/SaveKeys.h"

#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace game {
namespace {

struct RemoteSpeedCase {
    const char* name;
    const char* remote;
    float stored;
};

// The remote configuration is read once per process, so each case runs in its own.
class RemoteSpeedTest : public testing::AirportFixture, public ::testing::WithParamInterface<RemoteSpeedCase> {};

TEST_P(RemoteSpeedTest, RemotePlaneSpeedIsStoredOnceTheConfigurationIsReady) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Launch.
    std::ofstream(DataDirectory() / "remote_config.json") << R"({"planesSpeed": ")" << GetParam().remote << R"("})";
    Launch();
    RunFrames(2);
    // The -1 default tells a key that was never written from a stored 1.
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(SaveKeys::PLANE_SPEED_MULT, -1.0f), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, RemoteSpeedTest,
                         ::testing::Values(RemoteSpeedCase{"Decimal", "2.5", 2.5f}, RemoteSpeedCase{"Word", "fast", 1.0f},
                                           RemoteSpeedCase{"Negative", "-3", 1.0f}, RemoteSpeedCase{"Zero", "0", 1.0f}),
                         [](const ::testing::TestParamInfo<RemoteSpeedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
