/*
 * Checks how Application routes URLs and where it keeps its data and log. OpenURL hands a URL to a
 * handler registered for its scheme, passes accepted schemes on to a launcher, or refuses it with
 * a log line. One fixture replaces the launcher with a lambda that records the URLs; the other
 * puts a script named xdg-open on PATH and reads back what it was given. The remaining tests
 * follow the data directory through the environment and an explicit setting, and find the log file
 * inside it.
 */
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

#include "Eventually.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using engine::Application;

class OpenUrlTest : public testing::Test {
protected:
    void SetUp() override {
        // The result of the launcher stands for a successful launch. Nothing outside the process
        // is started by the tests of this fixture.
        Application::SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
        Application::RegisterUrlHandler("wc", [this](const std::string& url) { handled.push_back(url); });
    }

    // Kept apart from `handled`, so a test can tell which of the two routes a URL took and that it
    // did not take both.
    std::vector<std::string> launched;
    std::vector<std::string> handled;
};

TEST_F(OpenUrlTest, RegisteredSchemeGoesToItsHandlerInAnyCase) {
    EXPECT_TRUE(Application::OpenURL("wc:session@1?bridge=x&key=k"));
    EXPECT_TRUE(Application::OpenURL("WC:other@1"));
    // The scheme is matched without regard to case, but the handler gets the URL as it was
    // written: "WC:other@1" keeps its capitals.
    EXPECT_EQ(handled, (std::vector<std::string>{"wc:session@1?bridge=x&key=k", "WC:other@1"}));
    EXPECT_TRUE(launched.empty());

    // With no wallet in this process the link goes to the system, which hands it to a wallet app.
    Application::UnregisterUrlHandler("wc");
    EXPECT_TRUE(Application::OpenURL("wc:session@1"));
    EXPECT_EQ(handled.size(), 2u);
    EXPECT_EQ(launched, (std::vector<std::string>{"wc:session@1"}));
}

TEST_F(OpenUrlTest, WebAndMailUrlsGoToTheLauncher) {
    for (const std::string url : {"https://example.org/a?b=c", "HTTP://example.org", "mailto:a@example.org"}) {
        EXPECT_TRUE(Application::OpenURL(url)) << url;
    }
    EXPECT_EQ(launched.size(), 3u);
}

TEST_F(OpenUrlTest, OtherUrlsAreRefusedWithALineNamingOnlyTheScheme) {
    engine::LogCapture log;
    // The first three have a scheme that is not accepted. The other four have no valid one: no
    // colon, an empty text, a scheme that starts with a digit, and nothing before the colon.
    for (const std::string url : {"file:///etc/passwd?key=hidden", "javascript:alert(1)", "intent://x#Intent;end",
                                  "no scheme at all", "", "1http://example.org", ":empty"}) {
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    }
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(handled.empty());
    // The query of the first URL holds "hidden", so the log may name the scheme but must not
    // repeat the rest.
    EXPECT_TRUE(log.Contains("'file'"));
    EXPECT_TRUE(log.Contains("'javascript'"));
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_EQ(log.Count("OpenURL refused"), 7u);
}

// The default launcher runs the first xdg-open on PATH; a stand-in script records its arguments.
class XdgOpenTest : public testing::Test {
protected:
    void SetUp() override {
        record = folder.Path() / "arguments.txt";
        // The script writes the number of arguments and the first one to a temporary name and then
        // renames it, so once the record exists it is complete. It sets its own PATH because the
        // test's PATH holds only the folder of the script, where mv would not be found.
        const auto script = folder.Write("bin/xdg-open", "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$#\" \"$1\" > \"" +
                                                              record.string() + ".tmp\"\nmv \"" + record.string() +
                                                              ".tmp\" \"" + record.string() + "\"\n");
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder.Path() / "bin").c_str(), 1);
        // No desktop session: no portal, and private pages go to a runtime folder of the test's own.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        runtime = folder.Path() / "run";
        std::filesystem::create_directories(runtime);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    // The script runs in a process of its own and may finish after OpenURL has returned, hence the
    // polling.
    std::string WaitForRecord() const {
        Eventually([this] { return std::filesystem::exists(record); }, std::chrono::seconds(10));
        return ReadFile(record);
    }

    TempFolder folder;
    std::filesystem::path record;
    std::filesystem::path runtime;
};

TEST_F(XdgOpenTest, UrlReachesXdgOpenAsOneArgumentWithoutAShell) {
    // A shell would split this at the semicolon and expand the rest. The count of 1 and the
    // unchanged text show that no shell came between.
    const std::string url = "https://example.org/?q=1;touch${IFS}pwned&x=$(id)|`id`";
    ASSERT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned"));
}

TEST_F(XdgOpenTest, AWalletLinkReachesXdgOpenAsAPageOnlyTheUserCanReadNeverOnTheCommandLine) {
    const std::string key = "4f2a9c6e0b8d7a1f3e5c9b2d6a8f0e4c1b7d3a9e5f2c8b6d0a4e7f1c3b9d5a2e";
    const std::string url = "wc:8a5e5bdc-a0e4-4702-ba63-8f1a5655744f@1?bridge=https%3A%2F%2Fbridge.example&key=" + key;
    ASSERT_TRUE(Application::OpenURL(url));
    const std::string recorded = WaitForRecord();
    EXPECT_EQ(recorded.find(key), std::string::npos) << "the key stands on xdg-open's command line";
    ASSERT_TRUE(recorded.starts_with("1\n"));
    // The record is "1\n", the path and a final newline. Skipping two characters and taking three
    // less than the whole size leaves the path alone.
    const std::filesystem::path page = recorded.substr(2, recorded.size() - 3);
    EXPECT_EQ(page.parent_path(), runtime / "skyport");
    EXPECT_EQ(page.extension(), ".html");

    struct stat pageStatus {};
    struct stat folderStatus {};
    ASSERT_EQ(stat(page.c_str(), &pageStatus), 0);
    ASSERT_EQ(stat(page.parent_path().c_str(), &folderStatus), 0);
    // The mask leaves the permission bits: read and write for the owner on the page, and access
    // for the owner alone on its folder.
    EXPECT_EQ(pageStatus.st_mode & 0777, 0600u);
    EXPECT_EQ(folderStatus.st_mode & 0777, 0700u);
    // Inside an HTML attribute the "&" has to be written as "&amp;"; the browser turns it back
    // before it follows the link.
    const std::string escaped = "wc:8a5e5bdc-a0e4-4702-ba63-8f1a5655744f@1?bridge=https%3A%2F%2Fbridge.example&amp;key=" + key;
    EXPECT_NE(ReadFile(page).find("<meta http-equiv=\"refresh\" content=\"0;url=" + escaped + "\">"), std::string::npos)
        << ReadFile(page);
}

TEST_F(XdgOpenTest, MissingXdgOpenIsAFailure) {
    // The only folder on PATH is now one without the script.
    setenv("PATH", (folder.Path() / "empty").c_str(), 1);
    engine::LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains("xdg-open was not found"));
}

TEST(DataDirectoryTest, FollowsXdgDataHomeThenHomeUnlessSet) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Application::DataDirectory(), "/data/xdg/skyport");
    // A relative XDG_DATA_HOME counts as unset, so the path falls back to the one below HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Application::DataDirectory(), "/home/player/.local/share/skyport");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Application::DataDirectory(), "/home/player/.local/share/skyport");
    // A directory that has been set wins over the environment, so the checks of the environment
    // have to come before this call.
    Application::SetDataDirectory("/chosen");
    EXPECT_EQ(Application::DataDirectory(), "/chosen");
}

TEST(FileLogTest, LogLinesLandInTheDataDirectory) {
    TempFolder folder;
    // Set before the log is installed, because the path of the log file is derived from it.
    Application::SetDataDirectory(folder.Path());
    Application::InstallFileLog();
    engine::Log::Warning("file log marker");
    // Read back without a flush: the warning must be in the file by the time the call returns.
    EXPECT_NE(ReadFile(folder.Path() / "logs" / "skyport.log").find("file log marker"), std::string::npos);
}

}  // namespace
