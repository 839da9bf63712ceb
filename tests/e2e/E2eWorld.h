#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/EmbeddedWorld.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/controller/Controller.h"
#include "game/scene/AirportScene.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixStartup.h"
#include "sdk/wallet/TarvixDataController.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"
#include "tests/engine/platform/Eventually.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/sdk/core/SettledFrames.h"

namespace e2etest {

using namespace std::chrono_literals;
using Drelt::Platform::DreltPlatformClient;
using nlohmann::json;
using Tarvix::NftData;
using Tarvix::TarvixController;
using Tarvix::TarvixDataController;

// The fixture of the whole-system tests. The app as `skyport --headless` runs it: the devworld in-process on a fresh data directory, the
// SDK's load hooks around the airport scene, and the fixed-step frame driver. Frames pass in an
// instant while the servers and the platform client's threads run in real time. What the platform
// stored is read back through the platform server's admin endpoint, the way an operator would.
class E2eWorldTest : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 0.125;

    void SetUp() override {
        engine::Application::SetDataDirectory(appData.Path());
        // The game-analytics remote values otherwise arrive after a pretend network delay, and the
        // level-up needs none of them.
        engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
        world = std::make_unique<skyport::EmbeddedWorld>(appData.Path() / "devworld", true);

        TarvixDataController::AllNftDatasUpdateCompleted.Subscribe(
            [this](const std::vector<std::shared_ptr<NftData>>& nfts) { refreshes.push_back(nfts); });
        TarvixDataController::RewardsForLevelReceived.Subscribe(
            [this](const std::string& current, const std::string& earned) { rewards.emplace_back(current, earned); });
        DreltPlatformClient::TokenBalanceRequestResulted.Subscribe(
            [this](const std::string& nftId, const std::optional<std::string>& tokens, auto) {
                if (nftId == "12") {
                    const std::lock_guard lock(balanceMutex);
                    lastBalanceOf12 = tokens.value_or("none");
                    ++balancesOf12;
                }
            });

        Tarvix::RegisterLoadHooks();
        engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
        game::AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
        engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);

        admin = std::make_unique<httplib::Client>("https://" + engine::Settings::GetString("platform.host_name"));
        admin->set_ca_cert_path(engine::Settings::GetString("platform.ca_file"));
        admin->enable_server_certificate_verification(true);
        std::string adminToken = ReadFile(appData.Path() / "devworld" / "platform" / "platform-admin-token");
        while (!adminToken.empty() && adminToken.back() == '\n') adminToken.pop_back();
        admin->set_bearer_token_auth(adminToken);
        admin->set_read_timeout(10, 0);
    }

    void TearDown() override {
        engine::SceneManager::BroadcastApplicationQuit();
        Tarvix::ShutDown();
        admin.reset();
        world.reset();
    }

    std::string LastBalanceOf12() {
        const std::lock_guard lock(balanceMutex);
        return lastBalanceOf12;
    }

    static TarvixController& Root() { return *TarvixController::Instance(); }
    static game::Controller& Game() { return *game::Controller::Instance(); }

    // Runs frames until `done` holds, each settled by the platform's answers.
    bool RunSettled(const std::function<bool()>& done, int maxFrames = 2000) { return settled.Run(done, maxFrames); }

    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return Eventually(done, limit);
    }

    void StartSdk() {
        ASSERT_TRUE(RunSettled([] { return TarvixController::IsSdkInitialized() && TarvixController::IsSocketConnected(); }));
    }

    // The player earns the level's requirement, opens the level-up window and collects the plain
    // bonus, which plays behind an interstitial.
    void CollectLevelUp() {
        game::Controller& game = Game();
        const int level = game.level;
        game.AddMoney(game.xpMax);
        ASSERT_TRUE(game.views.levelUpButton->Interactable());
        game.LevelUpWindow();
        game.LevelUp(0);
        ASSERT_TRUE(RunSettled([&] { return game.level == level + 1 && !game::AdManager::Instance()->IsShowing(); }));
    }

    // The events the platform server stored, in the order they arrived.
    json StoredEvents() {
        const auto reply = admin->Get("/admin/events");
        if (!reply || reply->status != 200) {
            ADD_FAILURE() << "the admin endpoint did not answer";
            return json::array();
        }
        return json::parse(reply->body);
    }

    // Runs frames until the server holds an event named `name` whose "level" is `level`; returns
    // every stored event then.
    json RunUntilStored(const std::string& name, const std::string& level) {
        json events;
        const bool stored = RunSettled([&] {
            events = StoredEvents();
            return PositionOf(events, name, level).has_value();
        });
        EXPECT_TRUE(stored) << name << " " << level << " never reached the platform";
        return events;
    }

    static std::optional<std::size_t> PositionOf(const json& events, const std::string& name,
                                                 const std::string& level = "") {
        for (std::size_t at = 0; at < events.size(); ++at) {
            const json& event = events[at];
            if (event.value("name", "") == name &&
                (level.empty() || event.value("data", json::object()).value("level", "") == level)) {
                return at;
            }
        }
        return std::nullopt;
    }

    TempFolder appData;
    engine::LogCapture log;
    std::unique_ptr<skyport::EmbeddedWorld> world;
    engine::FrameLoop loop;
    sdktest::SettledFrames settled{loop, log, FrameSeconds};
    std::unique_ptr<httplib::Client> admin;
    std::vector<std::vector<std::shared_ptr<NftData>>> refreshes;
    std::vector<std::pair<std::string, std::string>> rewards;
    // The platform's answers for NFT 12, which come on the platform client's thread.
    std::mutex balanceMutex;
    std::string lastBalanceOf12;
    std::atomic<int> balancesOf12{0};
};

}  // namespace e2etest
