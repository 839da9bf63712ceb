#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using services::GameAnalyticsRemoteConfig;

class GameAnalyticsRemoteConfigTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  ("skyport-remote-config-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        engine::Application::SetDataDirectory(_folder);
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path Write(const std::string& name, const std::string& json) const {
        const auto file = _folder / name;
        std::ofstream(file) << json;
        return file;
    }

    static std::string Value(std::string_view key) {
        return GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(key, "default");
    }

    std::filesystem::path _folder;
};

TEST_F(GameAnalyticsRemoteConfigTest, LaterLayersOverrideEarlierOnesKeyByKey) {
    engine::Settings::Set(GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
    Write("remote_config.json", R"({"MONEY_MULT": "2", "INTER_DELAY": 45})");
    const auto flagFile = Write("flag.json", R"({"MONEY_MULT": "3.5", "extra": true})");
    engine::Settings::Set(GameAnalyticsRemoteConfig::FILE_SETTING, flagFile.string());

    EXPECT_TRUE(GameAnalyticsRemoteConfig::IsRemoteConfigsReady());
    EXPECT_EQ(Value("MONEY_MULT"), "3.5");
    EXPECT_EQ(Value("INTER_DELAY"), "45");
    EXPECT_EQ(Value("extra"), "true");
    // From the shipped defaults.
    EXPECT_EQ(Value("planesSpeed"), "1");
    EXPECT_EQ(Value("no-such-key"), "default");
}

TEST_F(GameAnalyticsRemoteConfigTest, AnswersWithDefaultsUntilTheDelayHasPassed) {
    engine::Settings::Set(GameAnalyticsRemoteConfig::DELAY_SETTING, "1.5");
    Write("remote_config.json", R"({"MONEY_MULT": "2"})");
    engine::FrameLoop loop;
    loop.RunFrames(1, 0.1);
    EXPECT_FALSE(GameAnalyticsRemoteConfig::IsRemoteConfigsReady());
    EXPECT_EQ(Value("MONEY_MULT"), "default");
    loop.RunFrames(14, 0.1);
    EXPECT_FALSE(GameAnalyticsRemoteConfig::IsRemoteConfigsReady());
    loop.RunFrames(1, 0.1);
    EXPECT_TRUE(GameAnalyticsRemoteConfig::IsRemoteConfigsReady());
    EXPECT_EQ(Value("MONEY_MULT"), "2");
}

TEST_F(GameAnalyticsRemoteConfigTest, AnUnreadableLayerIsReportedAndSkipped) {
    engine::Settings::Set(GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
    Write("remote_config.json", R"({"MONEY_MULT": )");
    engine::Settings::Set(GameAnalyticsRemoteConfig::FILE_SETTING, (_folder / "missing.json").string());
    engine::LogCapture log;
    EXPECT_EQ(Value("MONEY_MULT"), "1");
    EXPECT_TRUE(log.Contains("is not a JSON object"));
    EXPECT_TRUE(log.Contains("missing.json does not exist"));
}

}  // namespace
