/*
 * Runs the game as a child process and judges it from outside, by its exit code, captured console,
 * log file and saved preferences. Start spawns the child and Wait polls until it ends or the limit
 * passes; Run joins the two. The signal test calls them separately, because it has to act while
 * the child is running. The child's data directory and console files lie under the fixture's
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "game/controller/SaveKeys.h"
#include "tests/engine/platform/TempFolder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The information lines the console still shows without --verbose.
const std::vector<std::string> kMilestones = {"Devworld running", "Logged In Completed",
                                              "Session Connected Event Received", "[Autoplay] ", "Quitting on"};

std::vector<std::string> Lines(const std::string& text) {
    // A final newline adds no empty entry, so the last element is the last line written, which the
    // SIGTERM test relies on.
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

bool IsMilestone(const std::string& line) {
    for (const std::string& milestone : kMilestones) {
        // The text may stand anywhere in the line, so whatever the logger puts before it does not
        // matter.
        if (line.find(milestone) != std::string::npos) return true;
    }
    return false;
}

// The game as a shell starts it: its own process, a data directory of its own, the console
// captured to files.
class AppProcessTest : public testing::Test {
protected:
    std::filesystem::path DataDirectory() const { return folder.Path() / "data"; }
    std::filesystem::path LogFile() const { return DataDirectory() / "logs" / "skyport.log"; }
    std::string Console() const { return ReadFile(folder.Path() / "stderr.txt"); }

    pid_t Start(std::vector<std::string> arguments) {
        // The program's path must come first: it becomes argv[0], which is also the file that gets
        // spawned. The test's own arguments follow the fixed ones.
        arguments.insert(arguments.begin(), {SKYPORT_APP_FILE, "--headless", "--data-dir", DataDirectory().string()});
        std::vector<char*> argv;
        // These pointers refer into the strings of `arguments`, which must not be changed or moved
        // until the spawn call has returned. The null pointer added next ends the list.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = {std::string("SKYPORT_RESOURCES=") + SKYPORT_RESOURCES_DIR};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            // An inherited value is dropped so that the child does not get the variable twice,
            // with the outcome depending on which entry it finds first.
            if (std::string_view(*variable).starts_with("SKYPORT_RESOURCES=")) continue;
            variables.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (folder.Path() / "stdout.txt").string();
        const std::string err = (folder.Path() / "stderr.txt").string();
        // The files are opened in the child before the program starts, so its earliest output is
        // captured too. O_TRUNC keeps an earlier run's text out.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = -1;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "could not start " << argv[0];
        return spawned == 0 ? child : -1;
    }

    // The exit code, or -1 when the process ended otherwise or did not end within the limit
    // (it is then killed).
    static int Wait(pid_t child, std::chrono::seconds limit = 60s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        // With WNOHANG the call returns 0 while the child is still running, which lets the loop
        // watch the deadline between polls.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                // The killed child still has to be collected, or it would remain as a zombie. This
                // wait may block, since SIGKILL cannot be ignored.
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        // A child ended by a signal has no exit code and gives -1, so a 0 after SIGTERM shows that
        // the game caught the signal and left by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Run(std::vector<std::string> arguments) { return Wait(Start(std::move(arguments))); }

    TempFolder folder;
};

TEST_F(AppProcessTest, ConsoleShowsWarningsErrorsAndMilestonesAndTheFileKeepsEverything) {
    ASSERT_EQ(Run({"--frames", "60"}), 0) << Console();

    const std::string console = Console();
    EXPECT_NE(console.find("Devworld running"), std::string::npos) << console;
    for (const std::string& line : Lines(console)) {
        // Only information lines are held to the milestone list; warnings and errors may appear
        // freely.
        if (line.find("[info]") != std::string::npos) {
            EXPECT_TRUE(IsMilestone(line)) << "an information line on the quiet console: " << line;
        }
    }
    const std::string file = ReadFile(LogFile());
    EXPECT_NE(file.find("Devworld running"), std::string::npos);
    // Neither this text nor the next is a milestone, so finding them shows that the file is not
    // cut down to the console's selection.
    EXPECT_NE(file.find("starting headless"), std::string::npos);
    EXPECT_NE(file.find("Skyport stopped"), std::string::npos);
}

TEST_F(AppProcessTest, VerboseConsoleShowsEverything) {
    ASSERT_EQ(Run({"--frames", "60", "--verbose"}), 0) << Console();

    const std::string console = Console();
    EXPECT_NE(console.find("starting headless"), std::string::npos) << console;
    EXPECT_NE(console.find("Skyport stopped"), std::string::npos) << console;
}

TEST_F(AppProcessTest, SettingsFileThatIsAFolderStartsWithTheDefaultsAndOneLine) {
    // A folder under the file's name makes the path exist while it cannot be read as a settings
    // file.
    std::filesystem::create_directories(DataDirectory() / "settings.json");
    ASSERT_EQ(Run({"--frames", "60"}), 0) << Console();

    std::vector<std::string> mentions;
    for (const std::string& line : Lines(Console())) {
        if (line.find("settings.json") != std::string::npos) mentions.push_back(line);
    }
    ASSERT_EQ(mentions.size(), 1u) << Console();
    EXPECT_NE(mentions[0].find("[error]"), std::string::npos);
    EXPECT_NE(ReadFile(LogFile()).find("Skyport stopped"), std::string::npos);
}

// SIGTERM ends the run through the normal quit path: the game is saved, the SDK and the world
// shut down, and the log file keeps its last line.
TEST_F(AppProcessTest, SigtermQuitsCleanlyWithACompleteLogAndASavedGame) {
    // The frame count is far too high to be reached during the test, so the signal is what ends
    // the run.
    const pid_t child = Start({"--frames", "100000000"});
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // The user id checked at the end needs a finished login, so the signal waits for it. After 30
    // seconds the loop just stops, and the assertions below decide the outcome.
    while (ReadFile(LogFile()).find("Logged In Completed") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(kill(child, SIGTERM), 0);
    ASSERT_EQ(Wait(child), 0) << Console();

    const std::vector<std::string> lines = Lines(ReadFile(LogFile()));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Skyport stopped"), std::string::npos) << lines.back();
    EXPECT_NE(Console().find("Quitting on SIGTERM"), std::string::npos) << Console();
    // The store is opened only after the child has ended, so it shows what the quit left behind.
    engine::PreferenceStore saved(DataDirectory() / "preferences.db");
    EXPECT_TRUE(saved.HasKey(game::SaveKeys::PORT_LEVEL)) << "only the save at quit writes the port level";
    EXPECT_FALSE(saved.GetString("save-key-tk-user-id").empty());
}

}  // namespace
