/*
 * Checks that CredentialStore keeps secrets across instances in a private file, and that it fails
 * without harm when that file cannot be used. The tests work on real files in a temporary folder
 * and capture the log to see that secrets stay out of it and faults are reported.
 */
#include "engine/platform/Application.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/Log.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using engine::CredentialStore;

// The damaged file below holds the same text, so one search of the log serves both tests.
constexpr const char* kToken = "auth-token-5f1c9e";

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(CredentialStoreTest, KeepsSecretsInAFileOnlyTheUserCanReadAndNeverLogsThem) {
    TempFolder folder;
    const auto file = folder.Path() / "credentials.json";
    // With no mask in force, the private mode has to come from the store itself. The mask belongs
    // to the whole process, so it is put back afterwards.
    const mode_t previous = umask(0);
    engine::LogCapture log;
    {
        CredentialStore store(file);
        EXPECT_FALSE(store.Get("save-key-auth-token"));
        ASSERT_TRUE(store.Set("save-key-auth-token", kToken));
        ASSERT_TRUE(store.Set("save-key-device-token", "device-token-77"));
        ASSERT_TRUE(store.Delete("save-key-device-token"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store.Delete("never-there"));
    }
    umask(previous);

    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file is left";
    // A second store has only the file to go by, so this shows what was really written.
    CredentialStore reopened(file);
    EXPECT_EQ(reopened.Get("save-key-auth-token"), kToken);
    EXPECT_FALSE(reopened.Get("save-key-device-token"));
    EXPECT_FALSE(log.Contains(kToken));
}

TEST(CredentialStoreTest, DamagedFileIsNeitherOverwrittenNorQuoted) {
    TempFolder folder;
    // The closing brace is missing, so this is not valid JSON although the token in it is
    // readable.
    const std::string damaged = R"({"save-key-auth-token": "auth-token-5f1c9e")";
    const auto file = folder.Write("credentials.json", damaged);
    engine::LogCapture log;
    CredentialStore store(file);

    EXPECT_FALSE(store.Get("save-key-auth-token"));
    EXPECT_FALSE(store.Set("save-key-device-token", "x"));
    EXPECT_EQ(ReadFile(file), damaged);
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_FALSE(log.Contains(kToken));
}

// Asked every frame, a store that cannot be used must fail the same quiet way each time.
TEST(CredentialStoreTest, FolderInPlaceOfTheFileFailsEveryCallAndIsReportedOnce) {
    TempFolder folder;
    const auto file = folder.Path() / "credentials.json";
    // The folder has content, so a plain remove or rename could not put a file in its place.
    std::filesystem::create_directories(file / "inside");
    engine::LogCapture log;
    CredentialStore store(file);

    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(store.Get("save-key-auth-token"));
        EXPECT_FALSE(store.Set("save-key-auth-token", kToken));
        EXPECT_FALSE(store.Delete("save-key-auth-token"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    // Nine failing calls leave a single record.
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("credentials.json is not a regular file"));
}

TEST(CredentialStoreTest, SharedStoreLivesInTheDataDirectory) {
    TempFolder folder;
    // The test does not create "data"; the store has to do so when it first writes.
    engine::Application::SetDataDirectory(folder.Path() / "data");
    ASSERT_TRUE(CredentialStore::Shared().Set("save-key-auth-token", kToken));
    EXPECT_EQ(CredentialStore::Shared().File(), folder.Path() / "data" / "credentials.json");
    EXPECT_EQ(ModeOf(CredentialStore::Shared().File()), 0600u);
}

}  // namespace
