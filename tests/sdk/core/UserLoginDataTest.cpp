/*
 * Checks where login values are kept: the two tokens in the credential store, the user id in the
 * plain preferences, both behind static accessors of UserLoginData. A token still found in the
 * preferences has to leave them, either by moving over when it is read or by being dropped when a
 * new one is set.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/Preferences.h"
#include "sdk/core/UserLoginData.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::CredentialStore;
using engine::Preferences;
using Tarvix::UserLoginData;

class UserLoginDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::SetDataDirectory(data.Path()); }

    TempFolder data;
};

TEST_F(UserLoginDataTest, TokensGoToTheCredentialStoreAndTheUserIdToThePreferences) {
    // A value that was never saved reads as an empty string.
    EXPECT_EQ(UserLoginData::AuthToken(), "");
    EXPECT_EQ(UserLoginData::DeviceToken(), "");
    EXPECT_EQ(UserLoginData::TkUserId(), "");

    ASSERT_TRUE(UserLoginData::SetAuthToken("auth-1"));
    ASSERT_TRUE(UserLoginData::SetDeviceToken("device-1"));
    ASSERT_TRUE(UserLoginData::SetTkUserId("user-1"));

    EXPECT_EQ(CredentialStore::Shared().Get("save-key-auth-token"), "auth-1");
    EXPECT_EQ(CredentialStore::Shared().Get("save-key-device-token"), "device-1");
    // Both places use the same key text, so a token written to the wrong one, or to both, shows up
    // here.
    EXPECT_FALSE(Preferences::HasKey("save-key-auth-token"));
    EXPECT_FALSE(Preferences::HasKey("save-key-device-token"));
    EXPECT_EQ(Preferences::GetString("save-key-tk-user-id"), "user-1");
    EXPECT_FALSE(CredentialStore::Shared().Get("save-key-tk-user-id"));
}

TEST_F(UserLoginDataTest, ATokenLeftInThePlainPreferencesMovesToTheCredentialStore) {
    Preferences::SetString("save-key-auth-token", "legacy-auth");
    Preferences::SetString("save-key-device-token", "legacy-device");

    // This read does the move: it returns the old value, stores it as a credential and removes the
    // preference. The second read below can then only be answered from the credential store.
    EXPECT_EQ(UserLoginData::AuthToken(), "legacy-auth");
    EXPECT_FALSE(Preferences::HasKey("save-key-auth-token"));
    EXPECT_EQ(CredentialStore::Shared().Get("save-key-auth-token"), "legacy-auth");
    EXPECT_EQ(UserLoginData::AuthToken(), "legacy-auth");

    // A new token written before the legacy one was read must not be undone by it.
    ASSERT_TRUE(UserLoginData::SetDeviceToken("new-device"));
    // The old device token was never read, so setting the new one must remove it; left behind,
    // "legacy-device" could be moved over "new-device" by a later read.
    EXPECT_FALSE(Preferences::HasKey("save-key-device-token"));
    EXPECT_EQ(UserLoginData::DeviceToken(), "new-device");
}

}  // namespace
