/*
 * Joins the game and the simulated world only through a settings file and a wallet link server,
 * although both run in this one process. The first test writes the file, lets the game's settings
 * read it, and follows the login and a wallet connection through to the world's wallet. The second
 * posts to the link server directly and checks which bodies it refuses. The servers work in real
 * time, so RunUntil alternates simulated frames with short real pauses.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/EmbeddedWorld.h"
#include "app/WalletLinkForwarder.h"
#include "app/WalletLinkServer.h"
#include "app/WorldSettingsFile.h"
#include "devworld/wallet/WalletApp.h"
#include "devworld/walletconnect/BridgeServer.h"
#include "devworld/wallet/WalletSession.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/scene/AirportScene.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixStartup.h"
#include "services/walletconnect/ConnectionUri.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Tarvix::TarvixController;

// The world as skyport-devworld runs it, for a game in another process: nothing in this
// process's settings points at it until the game reads the settings file the world wrote.
class DevworldSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Game and world get separate data folders, so neither can pick up the other's files by
        // sharing a directory.
        engine::Application::SetDataDirectory(folder.Path() / "game");
        engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
        skyport::WorldOptions options;
        options.dataDirectory = folder.Path() / "world";
        // With this off the world leaves this process's settings alone, which the first test
        // checks through the empty host name.
        options.inProcess = false;
        world = std::make_unique<skyport::EmbeddedWorld>(options);
        walletLinks = std::make_unique<skyport::WalletLinkServer>(world->Wallet());
        walletLinks->Start();
    }

    void TearDown() override {
        // The game and SDK stop first, while the servers they talk to are still up. The link
        // server goes before the world, because it was built on the world's wallet.
        engine::SceneManager::BroadcastApplicationQuit();
        Tarvix::ShutDown();
        engine::Application::UnregisterUrlHandler("wc");
        walletLinks.reset();
        world.reset();
    }

    // Runs at most 4000 frames of 0.125 seconds, which is 500 seconds of game time but at least 8
    // real seconds through the 2 ms pauses. The condition is tested after each frame, so at least
    // one frame runs even if it already holds.
    bool RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 4000; ++frame) {
            loop.RunFrames(1, 0.125);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    TempFolder folder;
    std::unique_ptr<skyport::EmbeddedWorld> world;
    std::unique_ptr<skyport::WalletLinkServer> walletLinks;
    engine::FrameLoop loop;
};

TEST_F(DevworldSettingsFileTest, AGameReadingTheWrittenFileLogsInAndItsConnectionLinkReachesTheWorldsWallet) {
    const auto file = folder.Path() / "skyport-settings.json";
    skyport::WorldSettingsFile::Write(file, world->WorldSettings(), *walletLinks);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask removes the file type bits and leaves the permissions; 0600 lets only the owner
    // read and write.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the file holds the API key";
    EXPECT_EQ(engine::Settings::GetString("platform.host_name"), "") << "the world left this process's settings alone";

    // The file must be in place before the forwarder is registered and the load hooks run, since
    // both depend on the values it supplies.
    engine::Settings::SetUserFile(file);
    ASSERT_TRUE(skyport::WalletLinkForwarder::RegisterFromSettings());
    Tarvix::RegisterLoadHooks();
    // The hooks run on either side of the scene load, as their stages require; the SDK's must be
    // registered before the first stage runs.
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    game::AirportScene::Register();
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    ASSERT_TRUE(RunUntil([] { return TarvixController::IsSdkInitialized() && TarvixController::IsSocketConnected(); }))
        << "the SDK logs in with the file's host, CA file and API key";

    TarvixController::Instance()->OpenDeepLink();
    ASSERT_TRUE(RunUntil([] { return TarvixController::IsConnected(); }));
    // The SDK already reports a connection; this looks at the same connection from the wallet's
    // side, to show that the link reached this world.
    const auto session = world->Wallet().CurrentSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->CurrentState(), devworld::WalletSession::State::Connected);
}

TEST_F(DevworldSettingsFileTest, TheWalletLinkServerTakesOnlyConnectionLinksCarryingItsToken) {
    services::ConnectionUri uri;
    uri.handshakeTopic = "8a5e5bdc-a0e4-4702-ba63-8f1a5655744f";
    uri.bridgeUrl = world->Bridge().Url();
    uri.keyHex = "41791102999c339c844880b23950704cc43aa840f3739e365323cda4dfa89e7a";
    const std::string link = uri.ToString();
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // A body that lacks a usable part gets 400, while a complete one with the wrong token gets
    // 403: token "0123" with a valid link gives 403, but the right token with an https address
    // gives 400.
    const Case cases[] = {
        {"no token", nlohmann::json{{"uri", link}}.dump(), 400},
        {"a wrong token", nlohmann::json{{"token", "0123"}, {"uri", link}}.dump(), 403},
        {"no connection URI", nlohmann::json{{"token", walletLinks->Token()}, {"uri", "https://example.org"}}.dump(), 400},
        {"no JSON", "wc:" + link, 400},
    };
    httplib::Client client(walletLinks->Url());
    for (const Case& c : cases) {
        const auto reply = client.Post(skyport::WalletLinkServer::Path, c.body, "application/json");
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what;
    }
    // This has to come before the accepted post below, which does create a session.
    EXPECT_EQ(world->Wallet().CurrentSession(), nullptr) << "no refused link reached the wallet";

    // The link is the one refused above with a wrong token, so the token alone makes the
    // difference between 403 and 200.
    const auto taken = client.Post(skyport::WalletLinkServer::Path,
                                   nlohmann::json{{"token", walletLinks->Token()}, {"uri", link}}.dump(), "application/json");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
    EXPECT_NE(world->Wallet().CurrentSession(), nullptr);
}

}  // namespace
