/*
 * Checks how the advertising identifier is created, stored, reset and withheld. Each test points
 * the data directory at its own temporary folder, asks through Ask and compares the answer with
 * the "advertising-id" file there.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "services/device/AdvertisingIdentifier.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using services::AdvertisingIdentifier;

struct Answer {
    std::string advertisingId;
    bool trackingEnabled = false;
    std::string errorMsg;
};

// The callback writes to a local variable by reference, so this depends on Request calling it
// before returning.
Answer Ask() {
    Answer answer;
    AdvertisingIdentifier::Request([&](const std::string& id, bool tracking, const std::string& error) {
        answer = {id, tracking, error};
    });
    return answer;
}

class AdvertisingIdentifierTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::SetDataDirectory(folder.Path()); }

    TempFolder folder;
};

TEST_F(AdvertisingIdentifierTest, IsARandomUuidKeptInTheDataDirectoryUntilReset) {
    const Answer first = Ask();
    EXPECT_TRUE(first.trackingEnabled);
    EXPECT_EQ(first.errorMsg, "");
    // The fixed 4 is the UUID version for random identifiers, and the digit from 8, 9, a or b
    // carries the variant.
    EXPECT_TRUE(std::regex_match(first.advertisingId,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(ReadFile(folder.Path() / "advertising-id"), first.advertisingId);
    EXPECT_EQ(Ask().advertisingId, first.advertisingId);

    ASSERT_TRUE(AdvertisingIdentifier::Reset());
    const Answer afterReset = Ask();
    EXPECT_NE(afterReset.advertisingId, first.advertisingId);
    EXPECT_EQ(ReadFile(folder.Path() / "advertising-id"), afterReset.advertisingId);
}

TEST_F(AdvertisingIdentifierTest, ADamagedFileIsReplacedByANewIdentifier) {
    folder.Write("advertising-id", "not an identifier");
    const Answer answer = Ask();
    // A UUID in text is 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(answer.advertisingId.size(), 36u);
    EXPECT_EQ(ReadFile(folder.Path() / "advertising-id"), answer.advertisingId);
}

TEST_F(AdvertisingIdentifierTest, LimitedTrackingGivesNoIdentifier) {
    engine::Settings::Set("device.limit_ad_tracking", "true");
    const Answer answer = Ask();
    EXPECT_EQ(answer.advertisingId, "");
    EXPECT_FALSE(answer.trackingEnabled);
    // Refusing has to leave no trace on disk either, so no identifier may be created and then
    // merely held back.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "advertising-id"));
}

TEST_F(AdvertisingIdentifierTest, AnUnwritableDataDirectoryIsReportedAsAnError) {
    folder.Write("blocked", "a file where the data directory should be");
    // The path names a regular file, so nothing can be created beneath it and storing the
    // identifier must fail.
    engine::Application::SetDataDirectory(folder.Path() / "blocked");
    const Answer answer = Ask();
    EXPECT_EQ(answer.advertisingId, "");
    EXPECT_NE(answer.errorMsg, "");
}

}  // namespace
