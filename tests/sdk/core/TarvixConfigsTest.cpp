/*
 * Writes the SDK's JSON records into a temporary resources folder and checks what TarvixConfigs
 * makes of them: field values, the choice of record by platform, the numeric version code and the
 * stored installation time. SetUp supplies a full set of three records, and two tests then change
 * the files and call Init so the new content is read. Messages are checked through a log capture,
 * which has to exist before the call that writes them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixConfigs.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using Tarvix::TarvixConfigs;

// The SDK's records in a resources folder of the test's own.
class TarvixConfigsTest : public ::testing::Test {
protected:
    // Only writes files and sets directories. Init is left to the tests, which can first put
    // settings in place or replace a record.
    void SetUp() override {
        resources.Write("settings.json", "{}");
        engine::Settings::SetResourcesDirectory(resources.Path());
        engine::Application::SetDataDirectory(data.Path());
        // A value of the form ${key} is replaced by the setting of that key when the record is
        // read, so the developer key here comes from the setting tarvix.developer_api_key.
        WriteBase(R"({"DeveloperApiKey": "${tarvix.developer_api_key}", "BuildNumber": "1.2.3", "VerboseLogs": true})");
        resources.Write("tarvix/AppConfigs/AndroidConfig.json",
                        R"({"Name": "Skyport", "TKApiKey": "${platform.api_key}", "AndroidId": "com.example.android"})");
        resources.Write("tarvix/AppConfigs/IosConfig.json",
                        R"({"Name": "Skyport iOS", "TKApiKey": "literal-key", "IosId": "id123"})");
    }

    // Replaces the whole file: a field missing from the new JSON is absent, not kept from the
    // record SetUp wrote.
    void WriteBase(const std::string& json) { resources.Write("tarvix/BaseConfig/BaseConfig.json", json); }

    TempFolder resources;
    TempFolder data;
};

TEST_F(TarvixConfigsTest, RecordsLoadByPathAndTakeKeysFromTheSettings) {
    // Both settings are in place before Init, so the placeholders have something to resolve to.
    engine::Settings::Set("platform.api_key", "key-from-settings");
    engine::Settings::Set("tarvix.developer_api_key", "developer-key-from-settings");
    TarvixConfigs::Init();

    EXPECT_EQ(TarvixConfigs::BaseConfig()->DeveloperApiKey, "developer-key-from-settings");
    EXPECT_EQ(TarvixConfigs::BaseConfig()->BuildNumber, "1.2.3");
    EXPECT_TRUE(TarvixConfigs::BaseConfig()->VerboseLogs);
    EXPECT_EQ(TarvixConfigs::AndroidAppConfig()->TKApiKey, "key-from-settings");
    EXPECT_EQ(TarvixConfigs::AndroidAppConfig()->StoreId(), "com.example.android");
    // A value without ${...} passes through unchanged, unlike the Android key above. The store id
    // comes from AndroidId in one record and from IosId in the other.
    EXPECT_EQ(TarvixConfigs::IosAppConfig()->TKApiKey, "literal-key");
    EXPECT_EQ(TarvixConfigs::IosAppConfig()->StoreId(), "id123");
}

TEST_F(TarvixConfigsTest, TheAndroidRecordServesAndroidAndTheIosRecordEveryOtherPlatform) {
    EXPECT_EQ(TarvixConfigs::ConfigForPlatform("Android")->Name, "Skyport");
    // Names other than "Android", the empty one included, must fall through to the iOS record and
    // not fail.
    for (const char* platform : {"IPhonePlayer", "Linux", "WindowsPlayer", ""}) {
        EXPECT_EQ(TarvixConfigs::ConfigForPlatform(platform)->Name, "Skyport iOS") << platform;
    }
    EXPECT_EQ(TarvixConfigs::GetCurrentConfig()->Name, "Skyport iOS") << "the desktop build takes the iOS record";
}

TEST_F(TarvixConfigsTest, AMissingOrBrokenRecordIsReportedAndReadsAsEmpty) {
    // The first text does not parse at all; the second is valid JSON with a number where
    // BuildNumber needs a string. Each has its own message.
    const std::vector<std::pair<const char*, const char*>> broken = {
        {"not json", "is not a JSON object"},
        {R"({"BuildNumber": 12})", "has a field of the wrong type"},
    };
    for (const auto& [content, message] : broken) {
        // Made before Init, which writes the message, and anew in each pass so that an earlier
        // message cannot satisfy a later check.
        engine::LogCapture log;
        WriteBase(content);
        TarvixConfigs::Init();
        EXPECT_TRUE(log.Contains(message)) << content;
        // BuildNumber then has no value and VerboseLogs is false, although the record from SetUp
        // held "1.2.3" and true: a failed load keeps nothing of the previous one.
        EXPECT_FALSE(TarvixConfigs::BaseConfig()->BuildNumber) << content;
        EXPECT_FALSE(TarvixConfigs::BaseConfig()->VerboseLogs) << content;
    }
    engine::LogCapture log;
    std::filesystem::remove(resources.Path() / "tarvix/AppConfigs/IosConfig.json");
    TarvixConfigs::Init();
    EXPECT_TRUE(log.Contains("SDK configuration 'AppConfigs/IosConfig' is missing"));
    // A missing file still gives a record that can be dereferenced, with an empty key.
    EXPECT_EQ(TarvixConfigs::IosAppConfig()->TKApiKey, "");
}

TEST_F(TarvixConfigsTest, TheLogSwitchStartsAsTheBaseRecordSays) {
    WriteBase(R"({"BuildNumber": "1.0.0", "VerboseLogs": false})");
    engine::LogCapture log;
    Tarvix::TKLogger::LogError("hidden");
    EXPECT_FALSE(log.Contains("hidden"));
}

TEST_F(TarvixConfigsTest, BuildVersionCodeIsTheBuildNumberWithoutItsDots) {
    // None of the records below holds VerboseLogs, so the switch is turned on here and must
    // outlast the Init calls in the loop; otherwise the expected messages would not be written.
    Tarvix::TKLogger::EnableVerboseLogging();
    struct Case {
        const char* base;
        std::int32_t code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"({"BuildNumber": "1.0.0"})", 100, nullptr},
        {R"({"BuildNumber": "1.2.3"})", 123, nullptr},
        {R"({"BuildNumber": "2.10"})", 210, nullptr},
        {R"({"BuildNumber": "45"})", 45, nullptr},
        {R"({"BuildNumber": "1.2.3-beta"})", 0, "[TarvixSDK] Could not parse build number"},
        {R"({"BuildNumber": ""})", 0, "[TarvixSDK] Could not parse build number"},
        {R"({"BuildNumber": "99.999.999.999"})", 0, "[TarvixSDK] Could not parse build number"},
        {R"({})", 0, "[TarvixSDK] Could not fetch build number.Error:"},
    };
    for (const Case& testCase : cases) {
        WriteBase(testCase.base);
        TarvixConfigs::Init();
        // Starts after Init, so it holds only what GetBuildVersionCode logs; a successful parse
        // must log nothing.
        engine::LogCapture log;
        EXPECT_EQ(TarvixConfigs::GetBuildVersionCode(), testCase.code) << testCase.base;
        if (testCase.message != nullptr) {
            EXPECT_TRUE(log.Contains(testCase.message)) << testCase.base;
        } else {
            EXPECT_TRUE(log.Records().empty()) << testCase.base;
        }
    }
}

TEST_F(TarvixConfigsTest, InstallationTimeIsTheServerTimeOfTheFirstCallAndIsWrittenOnce) {
    Tarvix::TKLogger::EnableVerboseLogging();
    engine::LogCapture log;
    // The exact time cannot be known, so two clock readings enclose the call. The bounds are
    // inclusive because all three may fall within the same millisecond.
    const auto before = Drelt::Platform::DreltPlatformUtils::ToUnixTimeMilliseconds(std::chrono::system_clock::now());
    const std::int64_t first = TarvixConfigs::GetInstallationTime();
    const auto after = Drelt::Platform::DreltPlatformUtils::ToUnixTimeMilliseconds(std::chrono::system_clock::now());

    EXPECT_GE(first, before);
    EXPECT_LE(first, after);
    // Stored as decimal text, which later calls have to parse back.
    EXPECT_EQ(engine::Preferences::GetString("tk_install_time"), std::to_string(first));
    EXPECT_EQ(log.Count("[TarvixSDK] Installation time is set to: "), 1u);

    EXPECT_EQ(TarvixConfigs::GetInstallationTime(), first);
    EXPECT_EQ(log.Count("Installation time is set to"), 1u) << "the second call writes nothing";
}

TEST_F(TarvixConfigsTest, AStoredInstallationTimeThatIsNoNumberGivesMinusOneEveryTime) {
    Tarvix::TKLogger::EnableVerboseLogging();
    // The text begins with digits on purpose: a parser that stops at the first other character
    // would return 12 instead of failing.
    engine::Preferences::SetString("tk_install_time", "12:30 yesterday");
    engine::LogCapture log;
    EXPECT_EQ(TarvixConfigs::GetInstallationTime(), -1);
    EXPECT_EQ(TarvixConfigs::GetInstallationTime(), -1);
    // The bad value is left as it is, so the second call fails in the same way and reports again,
    // which makes the two records counted below.
    EXPECT_EQ(engine::Preferences::GetString("tk_install_time"), "12:30 yesterday");
    EXPECT_EQ(log.Count("[TarvixSDK] \"tk_install_time\" can not be parsed. Current string: 12:30 yesterday. Exception: "),
              2u);
}

}  // namespace
