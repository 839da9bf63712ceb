// The airport's frame on the main thread with the SDK logged in to the in-process devworld:
// idle, and while a backlog of thousands of analytics events is delivered to a platform server
// that fails every fourth call; and the cost of reporting one event with the platform client's
// request queue nearly empty and with a backlog of 10,000 events in it. The platform client runs
// on the real clock, as in the game: batches go out one at a time, with a second of back-off after each
// failure, so the backlog lasts through the measurement. Passengers pile up in an airport nobody
// plays, so each frame measurement runs a fixed number of frames of a freshly loaded airport with
// the same seed, repeated; prints the ratio of the two median frame times.

#include "bench/BenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/EmbeddedWorld.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/controller/GameRandom.h"
#include "game/scene/AirportScene.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/public/TarvixStartup.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

namespace {

using namespace std::chrono_literals;

constexpr double FRAME = 1.0 / 60.0;
constexpr int WARM_UP_FRAMES = 60;
constexpr int MEASURED_FRAMES = 6000;
constexpr std::uint32_t GAME_SEED = 7;
constexpr const char* PROBE_EVENT = "Load_Probe";

std::string ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
    return content;
}

// The game as `skyport --headless` runs it, logged in to the devworld in the same process, whose
// platform server fails every fourth analytics call.
class World {
public:
    World() {
        char pattern[] = "/tmp/skyport-analytics-bench-XXXXXX";
        _data = mkdtemp(pattern);
        engine::Application::SetDataDirectory(_data);
        engine::Log::SetConsoleEnabled(false);
        engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
        _devworld = std::make_unique<skyport::EmbeddedWorld>(_data / "devworld", true);

        Tarvix::RegisterLoadHooks();
        engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
        game::AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
        engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);

        _admin = std::make_unique<httplib::Client>("https://" + engine::Settings::GetString("platform.host_name"));
        _admin->set_ca_cert_path(engine::Settings::GetString("platform.ca_file"));
        _admin->enable_server_certificate_verification(true);
        _admin->set_bearer_token_auth(ReadTrimmed(_data / "devworld" / "platform" / "platform-admin-token"));
        const auto rate = _admin->Post("/admin/fault-rates",
                                       R"({"method": "trackEvents", "kind": "Http500WithB3", "every": 4})",
                                       "application/json");
        if (!rate || rate->status != 200) {
            throw std::runtime_error("the platform server refused the fault rate");
        }

        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!(Tarvix::TarvixController::IsSdkInitialized() && Tarvix::TarvixController::IsSocketConnected())) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the SDK did not log in");
            }
            _loop.RunFrames(1, FRAME);
            std::this_thread::sleep_for(2ms);
        }
        // The first start differs from every later one (first-start events, a new save); the
        // measured airports are all later ones.
        LoadFreshAirport();
    }

    ~World() {
        engine::SceneManager::BroadcastApplicationQuit();
        Tarvix::ShutDown();
        _admin.reset();
        _devworld.reset();
        std::filesystem::remove_all(_data);
    }

    void RunFrame() { _loop.RunFrames(1, FRAME); }

    void LoadFreshAirport() {
        game::GameRandom::Seed(GAME_SEED);
        engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
        _loop.RunFrames(WARM_UP_FRAMES, FRAME);
    }

    void ReportProbe() {
        Tarvix::TarvixEvent::SendCustomEvent(PROBE_EVENT, {{"sequence", std::to_string(_reported++)}});
    }

    // Probes reported and not yet stored by the platform.
    long long Backlog() {
        const auto reply = _admin->Get("/admin/event-counts");
        if (!reply || reply->status != 200) {
            throw std::runtime_error("the admin endpoint did not answer");
        }
        return _reported - nlohmann::json::parse(reply->body).value(PROBE_EVENT, 0LL);
    }

    void TopUpBacklog(long long events) {
        for (long long missing = events - Backlog(); missing > 0; --missing) {
            ReportProbe();
        }
    }

private:
    std::filesystem::path _data;
    std::unique_ptr<skyport::EmbeddedWorld> _devworld;
    engine::FrameLoop _loop;
    std::unique_ptr<httplib::Client> _admin;
    long long _reported = 0;
};

std::unique_ptr<World> world;

World& TheWorld() {
    if (!world) world = std::make_unique<World>();
    return *world;
}

constexpr int REPETITIONS = 5;

// Each repetition's mean frame time, idle and delivering.
std::vector<double> idleFrameMicroseconds;
std::vector<double> deliveringFrameMicroseconds;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The argument is the backlog of events to have queued before measuring; 0 leaves the SDK idle.
void BM_AirportFrame(benchmark::State& state) {
    World& game = TheWorld();
    game.TopUpBacklog(state.range(0));
    game.LoadFreshAirport();
    state.counters["backlog_before"] = static_cast<double>(game.Backlog());
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game.RunFrame();
    }
    const double frameMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() /
        static_cast<double>(state.iterations());
    (state.range(0) == 0 ? idleFrameMicroseconds : deliveringFrameMicroseconds).push_back(frameMicroseconds);
    state.counters["backlog_after"] = static_cast<double>(game.Backlog());
}

// One custom event through the public API, with the argument's backlog ahead of it: the mean,
// and the median and 99th percentile of the single calls (goal: p99 at most 2 us, whatever the
// backlog).
void BM_ReportEvent(benchmark::State& state) {
    World& game = TheWorld();
    game.TopUpBacklog(state.range(0));
    state.counters["backlog_before"] = static_cast<double>(game.Backlog());
    std::vector<double> calls;
    calls.reserve(static_cast<std::size_t>(state.max_iterations));
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        game.ReportProbe();
        calls.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    // Page faults of the main thread while reporting: fresh heap the calls touched first.
    state.counters["page_faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt);
    std::sort(calls.begin(), calls.end());
    state.counters["p50_us"] = calls[calls.size() / 2];
    state.counters["p99_us"] = calls[calls.size() * 99 / 100];
}

// Idle first: the backlog only drains in minutes.
BENCHMARK(BM_AirportFrame)
    ->Arg(0)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_ReportEvent)->Arg(0)->Iterations(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AirportFrame)
    ->Arg(5000)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_ReportEvent)->Arg(10000)->Iterations(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::RunBenchmarks(argc, argv);
    if (status != 0) {
        return status;
    }
    // Before the statics go: the SDK ends its session and shuts down.
    world.reset();
    const double idle = Median(idleFrameMicroseconds);
    const double delivering = Median(deliveringFrameMicroseconds);
    if (idle > 0 && delivering > 0) {
        std::printf("median airport frame while delivering / idle: %.2f (aim: about 1)\n", delivering / idle);
    }
    return 0;
}
