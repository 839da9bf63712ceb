#include "tests/e2e/E2eWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devworld/chain/ChainFault.h"
#include "devworld/chain/ChainServer.h"
#include "devworld/platform/PlatformServer.h"
#include "devworld/wallet/WalletApp.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "game/autoplay/Autoplay.h"
#include "game/controller/SaveKeys.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/core/UserLoginData.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixContractMethods.h"
#include "services/walletconnect/ConnectionUri.h"

namespace e2etest {
namespace {

using game::Autoplay;

// Ten minutes of game time, in the autoplay's own fixed frames.
constexpr long long kGameFrames = static_cast<long long>(10 * 60 / Autoplay::FRAME_SECONDS);
constexpr const char* kProbeEvent = "Soak_Probe";

// The error lines the platform client and the SDK write when an analytics call fails: the
// transport's ([WX], [IOX], [EX]), the track handler's, the request queue's and the SDK's own
// report of the failed batch. A line is an injected fault's own when it is one of these and is
// written between the fault's injection and the client's recovery from it.
const std::vector<std::string_view> kFailedCallReports = {
    "[WX] ",
    "[IOX] ",
    "[EX] ",
    "Track Failed with ",
    "[TRACK ANALYTICS EVENTS] Failed with unknown reason.",
    "Request Failed Due To ",
    "[TarvixSelfQA] Analytic event/s Request Failed with Status:",
    "TrackAnalyticsEventsRequestHandler:status:Failed",
};

bool ReportsAFailedCall(const std::string& line) {
    return std::any_of(kFailedCallReports.begin(), kFailedCallReports.end(),
                       [&](std::string_view report) { return line.find(report) != std::string::npos; });
}

// One fault switched on during the run.
struct PlannedFault {
    const char* what;
    long long atFrame;
    json request;  // a body for /admin/faults; null: expire every session instead
    // Text one of the fault's error lines carries, proving the call met it; null: the fault
    // fails no call, so its window holds no error line at all.
    const char* evidence;
};

const std::vector<PlannedFault> kFaults = {
    {"a server error", 3000, {{"method", "trackEvents"}, {"kind", "Http500WithB3"}, {"count", 1}}, "500"},
    {"a declared service error", 7000, {{"method", "trackEvents"}, {"kind", "ServiceError"}, {"count", 1}},
     "ServiceError(Code: UnknownError, Msg: Injected fault)"},
    {"slow replies", 11000, {{"method", "*"}, {"kind", "Delay"}, {"delayMs", 1500}, {"count", 2}}, nullptr},
    {"an expired session", 15000, nullptr, "Request Failed Due To Expired Session"},
    {"garbage from the RPC endpoint", 19000, {{"method", "trackEvents"}, {"kind", "GarbageBytes"}, {"count", 1}},
     "TProtocolException"},
    {"a dropped connection", 23000, {{"method", "trackEvents"}, {"kind", "DropConnection"}, {"count", 1}},
     "[IOX] "},
    {"an application exception", 27000,
     {{"method", "trackEvents"}, {"kind", "ApplicationException"}, {"count", 1}}, "TApplicationException: Injected fault"},
};

// After the platform's faults, the chain's endpoints fail in turn.
constexpr long long kChainFaultsAtFrame = 31000;

// The app's headless autoplay against the in-process devworld with a wallet connected, and
// faults switched on along the way.
class SoakTest : public E2eWorldTest {
protected:
    void SetUp() override {
        Autoplay::Seed(7);
        // The headless renderer's screen, as `skyport --headless` sets it.
        engine::Application::SetScreen(540, 960, engine::Application::ScreenDpi());
        E2eWorldTest::SetUp();
        DreltPlatformClient::LoginSuccessfulEvent.Subscribe([this] {
            const std::lock_guard lock(secretMutex);
            secrets.insert(DreltPlatformClient::SessionId());
            ++logins;
        });
        // The wallet app takes the link as before; the test keeps the session key it carries.
        engine::Application::RegisterUrlHandler("wc", [this](const std::string& url) {
            if (const auto uri = services::ConnectionUri::Parse(url)) {
                const std::lock_guard lock(secretMutex);
                secrets.insert(uri->keyHex);
                ++walletConnectKeys;
            }
            world->Wallet().HandleUrl(url);
        });
    }

    bool Admin(const std::string& path, const json& body) {
        const auto reply = admin->Post(path, body.dump(), "application/json");
        return reply && reply->status == 200;
    }

    // The replay ids of every event the SDK handed to the platform client, resends included.
    std::set<std::string> ReportedReplayIds() const {
        static const std::regex sending(R"(Sending An Event With Name:\S+ and data:\[AnalyticsEvent\] \S+ ([0-9a-f-]{36}):)");
        std::set<std::string> ids;
        for (const engine::LogRecord& record : log.Records()) {
            std::smatch match;
            if (std::regex_search(record.message, match, sending)) {
                ids.insert(match[1]);
            }
        }
        return ids;
    }

    // Every event the SDK reported is stored, and so is the probe sent for `fault`.
    bool Delivered(const char* fault = nullptr) {
        const json events = StoredEvents();
        std::set<std::string> stored;
        bool probeStored = fault == nullptr;
        for (const json& event : events) {
            stored.insert(event.value("replayId", ""));
            probeStored = probeStored || (event.value("name", "") == kProbeEvent &&
                                          event.value("data", json::object()).value("fault", "") == fault);
        }
        const std::set<std::string> reported = ReportedReplayIds();
        return probeStored && std::includes(stored.begin(), stored.end(), reported.begin(), reported.end());
    }

    // One autoplay frame; `paced` gives the servers and the client's retries real time to run.
    void PlayFrame(bool paced) {
        loop.RunFrames(1, Autoplay::FRAME_SECONDS);
        ++frame;
        if (paced || frame % 60 == 0) {
            std::this_thread::sleep_for(paced ? 5ms : 1ms);
        }
    }

    // Plays paced frames until `done` holds; the client retries within 1 to 16 seconds.
    bool PlayUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (int step = 0; step < 20; ++step) {
                PlayFrame(true);
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> ErrorLinesFrom(std::size_t first) const {
        const std::vector<engine::LogRecord> records = log.Records();
        std::vector<std::string> lines;
        for (std::size_t at = first; at < records.size(); ++at) {
            if (records[at].level == engine::LogLevel::Error) {
                lines.push_back(records[at].message);
            }
        }
        return lines;
    }

    long long frame = 0;
    std::mutex secretMutex;
    std::set<std::string> secrets;
    std::atomic<int> logins{0};
    std::atomic<int> walletConnectKeys{0};
};

TEST_F(SoakTest, TenMinutesOfAutoplayThroughFaultsDeliverEveryEventSaveTheGameAndLogNoSecret) {
    // As in `skyport --headless --autoplay`, the player starts at once and the SDK logs in meanwhile.
    auto* player = engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
    ASSERT_TRUE(PlayUntil([] { return TarvixController::IsSdkInitialized() && TarvixController::IsSocketConnected(); }));
    Root().OpenDeepLink();
    ASSERT_TRUE(PlayUntil([&] { return !refreshes.empty(); })) << "the wallet connects";

    std::size_t logChecked = 0;
    for (const PlannedFault& fault : kFaults) {
        while (frame < fault.atFrame) {
            PlayFrame(false);
        }
        const std::vector<std::string> before = ErrorLinesFrom(logChecked);
        EXPECT_TRUE(before.empty()) << "an error line before " << fault.what << ": " << before.front();
        logChecked = log.Records().size();
        const int loginsBefore = logins;

        ASSERT_TRUE(fault.request.is_null() ? Admin("/admin/expire-sessions", json::object())
                                            : Admin("/admin/faults", fault.request))
            << fault.what;
        // The game reports something at once, so a call meets the fault now.
        Tarvix::TarvixEvent::SendCustomEvent(kProbeEvent, {{"fault", fault.what}});
        ASSERT_TRUE(PlayUntil([&] { return Delivered(fault.what); })) << "the client recovers from " << fault.what;

        const std::vector<std::string> errors = ErrorLinesFrom(logChecked);
        logChecked = log.Records().size();
        for (const std::string& line : errors) {
            EXPECT_TRUE(ReportsAFailedCall(line)) << fault.what << " brought an error line of its own: " << line;
        }
        if (fault.evidence == nullptr) {
            EXPECT_TRUE(errors.empty()) << fault.what << " failed a call: " << errors.front();
        } else {
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                    [&](const std::string& line) { return line.find(fault.evidence) != std::string::npos; }))
                << "no call met " << fault.what;
        }
        if (fault.request.is_null()) {
            EXPECT_GT(logins, loginsBefore) << "the client logs in again after its session expired";
        }
    }

    // Errors from the chain's endpoints, one after another: the SDK moves on to the next endpoint
    // each time, and the refresh still names the wallet's NFTs without an error line.
    while (frame < kChainFaultsAtFrame) {
        PlayFrame(false);
    }
    const std::vector<std::string> beforeChain = ErrorLinesFrom(logChecked);
    EXPECT_TRUE(beforeChain.empty()) << "an error line before the chain's faults: " << beforeChain.front();
    logChecked = log.Records().size();
    const std::vector<devworld::ChainFault> chainFaults = {devworld::ChainFault::PlainTextError(),
                                                           devworld::ChainFault::RateLimited(),
                                                           devworld::ChainFault::ErrorReply(-32000, "header not found")};
    const int endpoints = static_cast<int>(world->Chain().EndpointUrls().size());
    const int firstEndpoint = Tarvix::TarvixContractMethods::RpcIndex();
    const int faultyEndpoints = static_cast<int>(chainFaults.size());
    for (int step = 0; step < faultyEndpoints; ++step) {
        world->Chain().InjectFault((firstEndpoint + step) % endpoints, chainFaults[static_cast<std::size_t>(step)]);
    }
    const std::size_t refreshesBefore = refreshes.size();
    Tarvix::TarvixCallsController::RefreshNftDatas(TarvixController::GetWalletData().WalletAddress);
    ASSERT_TRUE(PlayUntil([&] { return refreshes.size() > refreshesBefore; })) << "the NFTs are read past the chain's faults";
    EXPECT_EQ(refreshes.back().size(), refreshes.front().size());
    EXPECT_EQ(Tarvix::TarvixContractMethods::RpcIndex(), (firstEndpoint + faultyEndpoints) % endpoints)
        << "each faulty endpoint was tried once";
    const std::vector<std::string> chainErrors = ErrorLinesFrom(logChecked);
    EXPECT_TRUE(chainErrors.empty()) << "the chain's faults brought an error line: " << chainErrors.front();
    logChecked = log.Records().size();

    while (frame < kGameFrames) {
        PlayFrame(false);
    }
    EXPECT_GT(player->Report().level, 2) << "the autoplay got on through the faults";

    // The player quits as the app does: the game saves and the SDK ends its session.
    const int level = Game().level;
    const int portLevel = Game().portLevel;
    const int linesUnlocked = Game().linesUnlocked;
    engine::SceneManager::BroadcastApplicationQuit();
    EXPECT_TRUE(WaitFor([&] { return Delivered(); }, 20s)) << "every event the SDK reported reaches the platform";
    EXPECT_TRUE(PositionOf(StoredEvents(), "SDKSession_End").has_value());
    EXPECT_GT(ReportedReplayIds().size(), kFaults.size()) << "the SDK's sending lines are read";
    const std::vector<std::string> late = ErrorLinesFrom(logChecked);
    EXPECT_TRUE(late.empty()) << "an error line after the last fault: " << late.front();

    const engine::PreferenceStore saved(appData.Path() / "preferences.db");
    ASSERT_TRUE(saved.IsOpen());
    EXPECT_EQ(saved.GetInt(game::SaveKeys::LEVEL), level);
    EXPECT_EQ(saved.GetInt(game::SaveKeys::PORT_LEVEL), portLevel);
    EXPECT_EQ(saved.GetInt(game::SaveKeys::LINES_UNLOCKED), linesUnlocked);

    secrets.insert(engine::Settings::GetString("platform.api_key"));
    secrets.insert(world->Platform().AdminToken());
    secrets.insert(Tarvix::UserLoginData::AuthToken());
    secrets.insert(Tarvix::UserLoginData::DeviceToken());
    secrets.erase("");
    EXPECT_GE(logins, 2) << "two sessions were issued";
    EXPECT_EQ(walletConnectKeys, 1) << "the wallet connected through its link";
    EXPECT_GE(secrets.size(), 7u) << "API key, admin token, auth and device tokens, two session ids, WalletConnect key";
    for (const engine::LogRecord& record : log.Records()) {
        for (const std::string& secret : secrets) {
            ASSERT_EQ(record.message.find(secret), std::string::npos) << "a secret in the log: " << record.message;
        }
    }
}

}  // namespace
}  // namespace e2etest
