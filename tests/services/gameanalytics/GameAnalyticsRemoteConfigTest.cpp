/*
 * Checks how the remote configuration is put together from the shipped defaults, the user's
 * remote_config.json and a file named in the settings. Each test writes its files and settings
 * into a fresh data directory before asking for the first value, since the configuration is read
 * once per process. Answers are held back until a set delay has passed, and an unreadable layer
 * drops the other files' values as well.
 */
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
    // The test's name and the process id keep tests running side by side out of each other's
    // folder, and a leftover from an earlier process with the same id is removed first. A
    // parameterised test has a slash in its name, so create_directories is needed to make both
    // levels.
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

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when its path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& json) const {
        const auto file = _folder / name;
        std::ofstream(file) << json;
        return file;
    }

    // The fallback "default" differs from the shipped values checked here, so a test can tell a
    // missing key from a shipped one.
    static std::string Value(std::string_view key) {
        return GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(key, "default");
    }

    std::filesystem::path _folder;
};

// MONEY_MULT goes from 2 in the user's file to 3.5 in the named one, while INTER_DELAY stays 45
// because the later file does not mention it. Numbers and booleans come back as their JSON text.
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
    // Before the delay has passed even a shipped key gives the caller's fallback, not the shipped
    // value 1.
    EXPECT_EQ(Value("MONEY_MULT"), "default");
    // With the frame above this makes 15 frames of 0.1 s, which is not yet enough for the 1.5 s
    // delay. The sixteenth is.
    loop.RunFrames(14, 0.1);
    EXPECT_FALSE(GameAnalyticsRemoteConfig::IsRemoteConfigsReady());
    loop.RunFrames(1, 0.1);
    EXPECT_TRUE(GameAnalyticsRemoteConfig::IsRemoteConfigsReady());
    EXPECT_EQ(Value("MONEY_MULT"), "2");
}

// A layer that cannot be read leaves the shipped defaults, never a mix of the layers that could.
// The remote configuration is read once per process, so each case runs in its own.
struct UnreadableLayer {
    // Becomes part of the test's name, so it may hold letters and digits but no spaces or
    // punctuation.
    const char* name;
    // Makes the user's file or the named one unreadable, next to a readable other layer.
    void (*damage)(const std::filesystem::path& folder);
    // A piece of text the error line has to contain.
    const char* problem;
};

class UnreadableLayerTest : public GameAnalyticsRemoteConfigTest, public testing::WithParamInterface<UnreadableLayer> {};

TEST_P(UnreadableLayerTest, IsOneErrorLineAndTheDefaultsApply) {
    engine::Settings::Set(GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
    GetParam().damage(_folder);
    // Starts before the first value is asked for, because that is when the files are read and the
    // error is logged. The later questions must not log it again.
    engine::LogCapture log;
    EXPECT_EQ(Value("MONEY_MULT"), "1");
    // The shipped defaults have no INTER_DELAY, so the caller's fallback here shows that the
    // readable layer was not used either.
    EXPECT_EQ(Value("INTER_DELAY"), "default");
    EXPECT_EQ(Value("planesSpeed"), "1");
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, engine::LogLevel::Error);
    EXPECT_NE(records[0].message.find(GetParam().problem), std::string::npos) << records[0].message;
    EXPECT_NE(records[0].message.find("keep their defaults"), std::string::npos) << records[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Layers, UnreadableLayerTest,
    testing::Values(
        UnreadableLayer{"UserFileIsADirectory",
                        [](const std::filesystem::path& folder) {
                            // A directory under the file's name exists but cannot be read as a
                            // file. The flag file beside it is fine, yet its 3 and 10 must not get
                            // through.
                            std::filesystem::create_directories(folder / "remote_config.json");
                            std::ofstream(folder / "flag.json") << R"({"MONEY_MULT": "3", "INTER_DELAY": "10"})";
                            engine::Settings::Set(GameAnalyticsRemoteConfig::FILE_SETTING, (folder / "flag.json").string());
                        },
                        "is not a file"},
        UnreadableLayer{"UserFileIsBrokenJson",
                        [](const std::filesystem::path& folder) {
                            // The text stops after the colon, so parsing fails at the end of the
                            // input.
                            std::ofstream(folder / "remote_config.json") << R"({"MONEY_MULT": )";
                        },
                        "is not a JSON object"},
        UnreadableLayer{"NamedFileIsMissing",
                        [](const std::filesystem::path& folder) {
                            // Here the user's file is the good one, and its 2 and 5 must be
                            // dropped because the later layer is missing.
                            std::ofstream(folder / "remote_config.json") << R"({"MONEY_MULT": "2", "INTER_DELAY": "5"})";
                            engine::Settings::Set(GameAnalyticsRemoteConfig::FILE_SETTING, (folder / "missing.json").string());
                        },
                        "missing.json does not exist"}),
    [](const testing::TestParamInfo<UnreadableLayer>& info) { return std::string(info.param.name); });

}  // namespace
