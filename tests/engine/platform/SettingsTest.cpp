/*
 * Checks how a setting is looked up through four layers: shipped defaults, the user's file,
 * environment variables and values set by the program, each overriding the ones before it. The
 * fixture writes the two JSON files into a temporary folder and points Settings and Application at
 * them; the tests then add upper layers and read back through the typed getters. LogCapture shows
 * what is reported about unusable input, which must name the key or file but not the value.
 * Environment changes last for the whole process and are not undone here, so the expected values
 * assume that no earlier test has set the same names.
 */
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Settings;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // The keys a to d are given in one more layer each: a only here, b also in the user file,
        // c also in the environment, d also by Set. What each returns shows which layer won.
        folder.Write("resources/settings.json", R"({
            "layer": {"a": "defaults", "b": "defaults", "c": "defaults", "d": "defaults"},
            "number": {"count": 3, "ratio": 0.5, "text": "seven"},
            "hosts": ["one", "two"],
            "flag": false
        })");
        folder.Write("data/settings.json", R"({"layer": {"b": "user", "c": "user", "d": "user"}, "number": {"count": 5}})");
        Settings::SetResourcesDirectory(folder.Path() / "resources");
        engine::Application::SetDataDirectory(folder.Path() / "data");
    }

    TempFolder folder;
};

TEST_F(SettingsTest, EachLayerOverridesTheOnesBelowIt) {
    setenv("SKYPORT_LAYER__C", "environment", 1);
    setenv("SKYPORT_LAYER__D", "environment", 1);
    Settings::Set("layer.d", "command line");

    EXPECT_EQ(Settings::GetString("layer.a"), "defaults");
    EXPECT_EQ(Settings::GetString("layer.b"), "user");
    EXPECT_EQ(Settings::GetString("layer.c"), "environment");
    EXPECT_EQ(Settings::GetString("layer.d"), "command line");
    EXPECT_EQ(Settings::GetString("layer.missing", "fallback"), "fallback");
    EXPECT_FALSE(Settings::Has("layer.missing"));
    EXPECT_TRUE(Settings::Has("layer.a"));
}

TEST_F(SettingsTest, EnvironmentNamesWriteDotsAsDoubleOrSingleUnderscores) {
    setenv("SKYPORT_LAYER_A", "single", 1);
    // The second setenv below must show up in the next lookup, so environment values can't be kept
    // from an earlier read. With both spellings present, the double underscore wins.
    EXPECT_EQ(Settings::GetString("layer.a"), "single");
    setenv("SKYPORT_LAYER__A", "double", 1);
    EXPECT_EQ(Settings::GetString("layer.a"), "double");
}

TEST_F(SettingsTest, TextValuesConvertToTheAskedType) {
    Settings::Set("typed.int", " 42 ");
    Settings::Set("typed.double", "2.5");
    Settings::Set("typed.yes", "Yes");
    Settings::Set("typed.off", "off");
    Settings::Set("typed.list", "a, b ,c");

    EXPECT_EQ(Settings::GetInt("typed.int"), 42);
    EXPECT_DOUBLE_EQ(Settings::GetDouble("typed.double"), 2.5);
    EXPECT_TRUE(Settings::GetBool("typed.yes"));
    // The default is true, so false can only come from "off" having been understood.
    EXPECT_FALSE(Settings::GetBool("typed.off", true));
    EXPECT_EQ(Settings::GetStringList("typed.list"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Settings::GetStringList("hosts"), (std::vector<std::string>{"one", "two"}));
    EXPECT_DOUBLE_EQ(Settings::GetDouble("number.ratio"), 0.5);
    // Conversion also goes the other way, from a JSON number to text. The 5 is from the user file,
    // which overrides the 3 in the defaults.
    EXPECT_EQ(Settings::GetString("number.count"), "5");
}

TEST_F(SettingsTest, UnusableValueFallsThroughToTheNextLayerWithAWarningThatHidesIt) {
    engine::LogCapture log;
    setenv("SKYPORT_NUMBER__COUNT", "secret-looking-text", 1);
    Settings::Set("flag", "maybe");

    // The text from the environment is no integer, so the lookup goes one layer down and finds the
    // user's 5.
    EXPECT_EQ(Settings::GetInt("number.count"), 5);
    // "maybe" is skipped and the false in the defaults file is found, so the caller's true is not
    // used.
    EXPECT_FALSE(Settings::GetBool("flag", true));
    // No layer holds a usable number here: "seven" is text and "layer" is a whole object, so both
    // give the caller's default.
    EXPECT_EQ(Settings::GetInt("number.text", -1), -1);
    EXPECT_EQ(Settings::GetInt("layer", -1), -1);
    EXPECT_TRUE(log.Contains("'number.count'"));
    EXPECT_TRUE(log.Contains("'flag'"));
    EXPECT_FALSE(log.Contains("secret-looking-text"));
    EXPECT_FALSE(log.Contains("maybe"));
}

TEST_F(SettingsTest, DamagedUserFileIsReportedWithoutItsTextAndDefaultsStillApply) {
    engine::LogCapture log;
    // Both closing braces are missing. The file is replaced after SetUp has named the data
    // directory, so the lookup has to see the new text.
    folder.Write("data/settings.json", R"({"layer": {"b": "token-abc123")");
    EXPECT_EQ(Settings::GetString("layer.b"), "defaults");
    EXPECT_TRUE(log.Contains("is not valid JSON"));
    EXPECT_FALSE(log.Contains("token-abc123"));
}

TEST_F(SettingsTest, UnreadableUserFileIsOneLineAndTheDefaultsApply) {
    std::filesystem::remove(folder.Path() / "data/settings.json");
    // A folder under the file's name can't be read as a file even by the superuser, unlike one
    // with its permissions removed.
    std::filesystem::create_directories(folder.Path() / "data/settings.json");
    engine::LogCapture log;
    EXPECT_EQ(Settings::GetString("layer.b"), "defaults");
    EXPECT_EQ(Settings::GetInt("number.count"), 3);
    // Two lookups, one line: the failure is not reported again for each key.
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("settings.json is not a regular file"));
}

TEST_F(SettingsTest, UserFileGivenExplicitlyReplacesTheDataDirectoryOneAndMustExist) {
    const auto file = folder.Write("elsewhere.json", R"({"layer": {"a": "explicit"}})");
    Settings::SetUserFile(file);
    EXPECT_EQ(Settings::GetString("layer.a"), "explicit");
    // The data directory's file has "user" for this key, so getting "defaults" shows that the
    // explicit file replaces it and is not merged with it.
    EXPECT_EQ(Settings::GetString("layer.b"), "defaults");

    engine::LogCapture log;
    Settings::SetUserFile(folder.Path() / "absent.json");
    EXPECT_EQ(Settings::GetString("layer.a"), "defaults");
    EXPECT_TRUE(log.Contains("absent.json"));
}

TEST(SettingsAssignmentTest, AppliesKeyValueTextAndRejectsMalformedOnes) {
    // The text is split at the first equals sign, so the value may contain more of them: the key
    // is web.ca_file and the value /a=b.
    EXPECT_TRUE(Settings::ApplyAssignment("web.ca_file=/a=b"));
    EXPECT_EQ(Settings::GetString("web.ca_file"), "/a=b");
    EXPECT_TRUE(Settings::ApplyAssignment("web.empty="));
    // An empty value counts as set and hides the caller's default.
    EXPECT_EQ(Settings::GetString("web.empty", "unset"), "");

    engine::LogCapture log;
    EXPECT_FALSE(Settings::ApplyAssignment("novalue"));
    EXPECT_FALSE(Settings::ApplyAssignment("=value"));
    EXPECT_EQ(log.Count("key=value"), 2u);
}

TEST(SettingsResourcesTest, ShippedDefaultsAreFoundInTheSourceTree) {
    // An empty data directory, so no user file can cover the shipped values.
    TempFolder data;
    engine::Application::SetDataDirectory(data.Path());
    unsetenv("SKYPORT_RESOURCES");
    EXPECT_TRUE(std::filesystem::exists(Settings::ResourcesDirectory() / "settings.json"));
    EXPECT_EQ(engine::Application::Version(), "0.1.0");
    EXPECT_EQ(engine::Application::PackageIdentifier(), "com.skyport.idleairport");
    EXPECT_GT(Settings::GetInt("web.max_body_bytes"), 0);
}

TEST(SettingsResourcesTest, EnvironmentVariableMovesTheResourcesFolder) {
    TempFolder folder;
    engine::Application::SetDataDirectory(folder.Path());
    // This folder is also the data directory, so the file serves as defaults and user file at
    // once; the ResourcesDirectory check is what ties the result to the variable.
    folder.Write("settings.json", R"({"app": {"version": "9.9.9"}})");
    setenv("SKYPORT_RESOURCES", folder.Path().c_str(), 1);
    EXPECT_EQ(Settings::ResourcesDirectory(), folder.Path());
    EXPECT_EQ(engine::Application::Version(), "9.9.9");
}

}  // namespace
