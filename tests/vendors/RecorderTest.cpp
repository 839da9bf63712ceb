/*
 * Checks that records are written one JSON object to a line and read back unchanged, first with
 * NdjsonRecorder itself and then through the analytics and social events classes that record their
 * calls. Each test makes a TempDataDirectory first, because the record files lie in the
 * application's data directory. The records are then read with ReadAll and compared in the order
 * of the calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/firebase/FirebaseAnalytics.h"
#include "services/recording/NdjsonRecorder.h"
#include "services/social/SocialAppEvents.h"
#include "tests/vendors/TempDataDirectory.h"

namespace {

using nlohmann::ordered_json;
using services::NdjsonRecorder;

// Counts the lines of the raw file without parsing, so a line break that slipped unescaped into a
// record would show as an extra line.
int LineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

TEST(NdjsonRecorderTest, KeepsOneLinePerRecordWhateverTheTextHolds) {
    vendors::test::TempDataDirectory data;
    NdjsonRecorder recorder("records.ndjson");
    // Holds the characters that JSON must escape; the raw line break is the one that could split a
    // record in two.
    const std::string awkward = "say \"hi\"\nand\\or\r\ttab";
    ASSERT_TRUE(recorder.Append({{"text", awkward}}));
    // The byte C3 opens a two-byte UTF-8 sequence that never ends. The JSON library throws on such
    // text by default, so Append must replace the byte to succeed.
    ASSERT_TRUE(recorder.Append({{"bad", std::string("caf\xC3")}, {"n", 1}}));

    EXPECT_EQ(recorder.File(), data.Path() / "records.ndjson");
    EXPECT_EQ(LineCount(recorder.File()), 2);
    const auto records = NdjsonRecorder::ReadAll(recorder.File());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["text"], awkward);
    EXPECT_EQ(records[1]["bad"], "caf\xEF\xBF\xBD");  // the broken byte becomes U+FFFD
    // A file that does not exist reads as no records, not as an error.
    EXPECT_TRUE(NdjsonRecorder::ReadAll(data.Path() / "missing.ndjson").empty());

    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // next read. One unreadable line makes the whole read throw, despite the two good records
    // before it.
    std::ofstream(recorder.File(), std::ios::app) << "{not json\n";
    EXPECT_THROW(NdjsonRecorder::ReadAll(recorder.File()), std::runtime_error);
}

TEST(NdjsonRecorderTest, FirebaseAnalyticsKeepsParameterOrderAndTypes) {
    vendors::test::TempDataDirectory data;
    // 2^53 + 1 = 9007199254740993 is the first whole number a double cannot hold. Had it passed
    // through one, it would come back as 9007199254740992.
    constexpr std::int64_t kBeyondDouble = (std::int64_t{1} << 53) + 1;
    services::FirebaseAnalytics::SetUserId("user-7");
    services::FirebaseAnalytics::SetUserProperty("tarvix_version", "0.1.2");
    services::FirebaseAnalytics::LogEvent("SDKSession_Pause", {{"session_id", "17"}, {"session_length", kBeyondDouble}});
    services::FirebaseAnalytics::LogEvent("Custom");

    const auto records = NdjsonRecorder::ReadAll(services::FirebaseAnalytics::RecordFile());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], ordered_json({{"kind", "user_id"}, {"value", "user-7"}}));
    EXPECT_EQ(records[1], ordered_json({{"kind", "user_property"}, {"name", "tarvix_version"}, {"value", "0.1.2"}}));
    const auto& parameters = records[2]["parameters"];
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters.begin().key(), "session_id");
    // The text "17" must stay a string and not turn into a number because it looks like one.
    EXPECT_TRUE(parameters["session_id"].is_string());
    EXPECT_EQ(parameters["session_length"].get<std::int64_t>(), kBeyondDouble);
    // An event logged without parameters still carries an empty object, so readers need not handle
    // a missing key.
    EXPECT_EQ(records[3]["parameters"], ordered_json::object());
}

TEST(NdjsonRecorderTest, SocialAppEventsRecordsWhatTheGameTellsIt) {
    vendors::test::TempDataDirectory data;
    using services::SocialAppEvents;
    EXPECT_FALSE(SocialAppEvents::IsInitialized());
    bool answered = false;
    SocialAppEvents::Init([&answered](bool initialized) { answered = initialized; });
    // Checked without running any frames, so Init has to call back before it returns.
    EXPECT_TRUE(answered);
    SocialAppEvents::ActivateApp();
    SocialAppEvents::SetDataProcessingOptions({"LDU"}, 1, 1000);
    SocialAppEvents::LogAppEvent(SocialAppEvents::LevelAchievedEvent, {{SocialAppEvents::LevelParameter, std::int64_t{12}}});

    const auto records = NdjsonRecorder::ReadAll(SocialAppEvents::RecordFile());
    // Three records for four calls: Init itself leaves none.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["kind"], "activate_app");
    EXPECT_EQ(records[1], ordered_json({{"kind", "data_processing_options"},
                                        {"options", {"LDU"}},
                                        {"country", 1},
                                        {"state", 1000}}));
    // The single pair in nested braces becomes an object, {"to": 12}, while {"LDU"} above becomes
    // an array of one.
    EXPECT_EQ(records[2], ordered_json({{"kind", "app_event"}, {"name", "level_achieved"}, {"parameters", {{"to", 12}}}}));
}

}  // namespace
