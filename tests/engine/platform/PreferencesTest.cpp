/*
 * Exercises the key-value store on a real file, including what is left when the writing process is
 * killed, hits a size limit or may not write. The fixture gives every test a fresh folder, and
 * File() names the one database path inside it. Crash cases run the writer in a forked child
 * through Spawn, kill it or let it end, then reopen the file in the parent and read it back.
 * Failed checks in a child cannot reach the parent's test result, so such children report through
 * their exit code. No test has a store of its own open when it forks, so parent and child share no
 * handle.
 */
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

using engine::PreferenceStore;

// The disk-full test writes 4096 bytes for each of these keys, 8,192,000 in all, against a limit
// of 262,144. Lowering the count far enough would let that batch fit and the test would lose its
// case.
constexpr int kBatchKeys = 2000;

std::string BatchKey(int index) { return "line" + std::to_string(index); }

class PreferencesTest : public testing::Test {
protected:
    std::filesystem::path File() const { return folder.Path() / "preferences.db"; }

    // Runs `body` in a child process and returns its pid; the child never returns into the test.
    template <typename Body>
    pid_t Spawn(Body body) {
        // The body runs on a copy of the test's memory, so changes it makes to captured variables
        // stay in the child. Only files, pipes and the exit code carry results back.
        const pid_t child = fork();
        if (child == 0) {
            body();
            // Leaves without unwinding or exit handlers; a plain return would let the child carry
            // on with the rest of the test run.
            _exit(0);
        }
        return child;
    }

    // Blocks until the child has written its byte, which marks the point it has reached. The
    // assertion returns from this helper only, not from the test that calls it.
    static void WaitForByte(int descriptor) {
        char byte = 0;
        ASSERT_EQ(read(descriptor, &byte, 1), 1);
    }

    // Waits for the child and reaps it. A child ended by a signal has no exit code and gives -1,
    // so a crash can't pass for the 0 that means success.
    static int ExitCode(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder folder;
};

TEST_F(PreferencesTest, KeysHoldOneTypeAndOtherTypesReadAsTheDefault) {
    PreferenceStore store(File());
    ASSERT_TRUE(store.SetInt("level", 7));
    ASSERT_TRUE(store.SetFloat("portSpeed", 1.25f));
    ASSERT_TRUE(store.SetString("name", "Skyport"));

    EXPECT_EQ(store.GetInt("level", 1), 7);
    // Reading under another type gives the caller's default, not a conversion: the stored 7 must
    // not come back as 7.0 or "7".
    EXPECT_FLOAT_EQ(store.GetFloat("level", 3.5f), 3.5f);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_FLOAT_EQ(store.GetFloat("portSpeed"), 1.25f);
    EXPECT_EQ(store.GetInt("portSpeed", -1), -1);
    EXPECT_EQ(store.GetString("name"), "Skyport");
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetInt("Level", -1), -1) << "keys are case-sensitive";

    // Writing another type replaces the entry, so the key is not left holding an int and a string
    // side by side.
    ASSERT_TRUE(store.SetString("level", "eight"));
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "eight");
}

TEST_F(PreferencesTest, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store(File());
    store.SetInt("money0", 1);
    store.SetInt("Money0", 2);
    // An empty string is still a stored value, so the key must count as present.
    store.SetString("xp0", "");
    EXPECT_TRUE(store.HasKey("xp0"));

    ASSERT_TRUE(store.DeleteKey("money0"));
    EXPECT_FALSE(store.HasKey("money0"));
    EXPECT_TRUE(store.HasKey("Money0"));
    // Deleting a key that does not exist succeeds.
    EXPECT_TRUE(store.DeleteKey("never-there"));

    ASSERT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("Money0"));
    EXPECT_FALSE(store.HasKey("xp0"));
}

TEST_F(PreferencesTest, ValuesSurviveAProcessThatEndsWithoutClosingTheStore) {
    // The length is explicit because the text contains a null: without it the string would stop at
    // "null". The 17 bytes are the 16 written out plus the literal's own terminator, so the value
    // has a null in the middle and one at the end.
    const std::string text("null\0inside \xF0\x9F\x9B\xAB", 17);
    const pid_t child = Spawn([&] {
        PreferenceStore store(File());
        const bool written = store.SetInt("level", 12) && store.SetFloat("vipChance", 0.75f) &&
                             store.SetString("label", text);
        // Ends the process inside the body, so the store's destructor never runs and only what the
        // setters already put in the file can be read back.
        _exit(written ? 0 : 1);
    });
    ASSERT_EQ(ExitCode(child), 0);

    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("level"), 12);
    EXPECT_FLOAT_EQ(reopened.GetFloat("vipChance"), 0.75f);
    EXPECT_EQ(reopened.GetString("label"), text);
}

TEST_F(PreferencesTest, BatchKilledInsideItsTransactionLeavesTheOldStateWhole) {
    {
        // Lays down the old state, 1 under every key. The braces close this store before the fork.
        PreferenceStore store(File());
        ASSERT_TRUE(store.Batch([&] {
            for (int i = 0; i < kBatchKeys; ++i) store.SetInt(BatchKey(i), 1);
        }));
    }
    int midway[2];
    ASSERT_EQ(pipe(midway), 0);
    const pid_t child = Spawn([&] {
        PreferenceStore store(File());
        store.Batch([&] {
            for (int i = 0; i < kBatchKeys; ++i) {
                store.SetInt(BatchKey(i), 2);
                store.SetInt("added" + std::to_string(i), 2);
                // At index 1000 the child has overwritten 1001 old keys and added 1001 new ones.
                // It then reports and sleeps with the transaction still open.
                if (i == kBatchKeys / 2) {
                    [[maybe_unused]] const auto written = write(midway[1], "x", 1);
                    pause();
                }
            }
        });
    });
    WaitForByte(midway[0]);
    // SIGKILL cannot be caught, so the child gets no chance to roll back; the next open has to
    // find the old state by itself.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(midway[0]);
    close(midway[1]);

    PreferenceStore reopened(File());
    for (int i = 0; i < kBatchKeys; ++i) {
        ASSERT_EQ(reopened.GetInt(BatchKey(i)), 1) << BatchKey(i);
        ASSERT_FALSE(reopened.HasKey("added" + std::to_string(i)));
    }
}

// Here the kill lands wherever the delay puts it, between batches or within one. Each batch writes
// one number under all keys, so any mix of numbers means a torn batch. The file stays for the next
// delay, whose child starts again from 1 on top of it.
TEST_F(PreferencesTest, BatchesKilledAtAnyMomentLeaveOneWholeGeneration) {
    for (const int delayMs : {0, 3, 11, 29}) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = Spawn([&] {
            PreferenceStore store(File());
            // Sent once the store is open, so the kill does not hit the opening itself.
            [[maybe_unused]] const auto written = write(started[1], "x", 1);
            for (int generation = 1;; ++generation) {
                store.Batch([&] {
                    for (int i = 0; i < kBatchKeys; ++i) store.SetInt(BatchKey(i), generation);
                });
            }
        });
        WaitForByte(started[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(started[0]);
        close(started[1]);

        PreferenceStore reopened(File());
        // If no batch was ever committed, all keys are missing and read as the same default, which
        // also counts as whole.
        const int generation = reopened.GetInt(BatchKey(0));
        for (int i = 1; i < kBatchKeys; ++i) {
            ASSERT_EQ(reopened.GetInt(BatchKey(i)), generation) << BatchKey(i) << " after " << delayMs << " ms";
        }
    }
}

TEST_F(PreferencesTest, BatchThatThrowsKeepsNothingAndRethrows) {
    PreferenceStore store(File());
    store.SetInt("level", 1);
    EXPECT_THROW(store.Batch([&] {
        store.SetInt("level", 2);
        // The inner batch finishes normally, yet its write must vanish with the outer one: nesting
        // joins the outer transaction.
        store.Batch([&] { store.SetString("nested", "x"); });
        throw std::runtime_error("save interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_FALSE(store.HasKey("nested"));

    // A failed batch must not leave the store stuck in its transaction; the next one commits.
    EXPECT_TRUE(store.Batch([&] { store.SetInt("level", 3); }));
    EXPECT_EQ(store.GetInt("level"), 3);
}

TEST_F(PreferencesTest, UnopenableStoreFailsEveryCallAndSaysSoOnce) {
    // A regular file stands where a folder is needed, so the path cannot be created, whatever
    // rights the user running the test has.
    const auto blocker = folder.Write("not-a-folder", "file");
    // The capture starts before the store is built, because the one expected line may come from
    // opening it.
    engine::LogCapture log;
    PreferenceStore store(blocker / "preferences.db");

    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.SetInt("level", 2));
    EXPECT_FALSE(store.Batch([&] { store.SetInt("level", 2); }));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("level", 5), 5);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_TRUE(log.Contains("could not be opened"));
    EXPECT_TRUE(log.Contains("progress cannot be saved"));
}

// A disk that fills during a save fails the save as a whole, in a line or two rather than one per key.
TEST_F(PreferencesTest, DiskFillingUpDuringABatchLosesTheWholeBatchAndSaysSoBriefly) {
    const pid_t child = Spawn([&] {
        PreferenceStore store(File());
        // Codes of 100 mean the setup failed, apart from the bit sum of 1, 2 and 4, which reaches
        // 7 at most.
        if (!store.SetInt("level", 3)) _exit(100);
        // Past this size a write fails as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // Set only after the first value is stored, and only in the child, since the limit holds
        // for the whole process.
        const rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        engine::LogCapture log;
        const std::string value(4096, 'x');
        const bool saved = store.Batch([&] {
            store.SetInt("level", 4);
            for (int i = 0; i < kBatchKeys; ++i) store.SetString(BatchKey(i), value);
        });
        int failures = 0;
        if (saved) failures |= 1;
        if (store.GetInt("level") != 3 || store.HasKey(BatchKey(0))) failures |= 2;
        if (log.Records().empty() || log.Records().size() > 2) failures |= 4;
        _exit(failures);
    });
    EXPECT_EQ(ExitCode(child), 0) << "1: reported as saved, 2: part of the batch kept, 4: not one or two lines";
}

// A data directory that cannot be written (read-only, or full) still gives back what it holds.
// The store is opened by an unprivileged child, since the superuser may write anywhere.
TEST_F(PreferencesTest, ReadOnlyFolderReadsTheSavedValuesAndSaysOnceThatNothingCanBeSaved) {
    {
        PreferenceStore store(File());
        ASSERT_TRUE(store.SetInt("level", 7));
        ASSERT_TRUE(store.SetString("save-key-tk-user-id", "user-42"));
    }
    // Opens the folder to other users for reading, as mkdtemp made it private to its owner, while
    // taking away the right to write from the owner too.
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const pid_t child = Spawn([&] {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
        engine::LogCapture log;
        PreferenceStore store(File());
        int failures = 0;
        const auto check = [&](bool holds, const char* what) {
            if (!holds) {
                std::fprintf(stderr, "not so: %s\n", what);
                ++failures;
            }
        };
        check(store.IsOpen() && store.IsReadOnly(), "the store is open for reading only");
        check(store.GetInt("level", 1) == 7, "the saved level reads back");
        check(store.GetString("save-key-tk-user-id") == "user-42", "the saved user id reads back");
        check(!store.SetInt("level", 8) && !store.Batch([&] { store.SetInt("level", 8); }) && !store.Save(),
              "writes are refused");
        check(store.GetInt("level", 1) == 7, "the level is unchanged");
        check(log.Records().size() == 1 && log.Contains("progress cannot be saved"), "one line says so");
        _exit(failures);
    });
    const int failures = ExitCode(child);
    // Restored before the check, since the fixture cannot remove files from a folder it may not
    // write to.
    chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(failures, 0);
}

TEST_F(PreferencesTest, StaticFacadeOpensTheStoreInTheDataDirectory) {
    engine::Application::SetDataDirectory(folder.Path());
    EXPECT_TRUE(engine::Preferences::Batch([] {
        engine::Preferences::SetInt("level", 4);
        engine::Preferences::SetString("name", "gate");
    }));
    EXPECT_TRUE(engine::Preferences::Save());

    // Reads through a separate store, so the values must have reached preferences.db in the data
    // directory and not just the facade's memory.
    PreferenceStore direct(File());
    EXPECT_EQ(direct.GetInt("level"), 4);
    EXPECT_EQ(direct.GetString("name"), "gate");
}

}  // namespace
