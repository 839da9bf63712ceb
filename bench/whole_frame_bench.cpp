// The busy airport's whole frame as `skyport --headless` runs it: the engine, the game with every
// line open, all its planes flying and full queues, the SDK logged in to the embedded devworld and
// its overlay, in the session skyport starts. Nothing is drawn, as in an autoplay; game_bench
// measures the software renderer's frame apart.

#include "bench/BusyAirport.h"

#include "app/GameSession.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/controller/Controller.h"
#include "sdk/core/TarvixController.h"

#include "bench/BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr double FRAME = 1.0 / 60.0;
constexpr int SETTLE_FRAMES = 600;
constexpr int QUEUE_TOP_UP_FRAMES = 60;

class BusySession {
public:
    BusySession() {
        char pattern[] = "/tmp/skyport-whole-frame-bench-XXXXXX";
        _data = ::mkdtemp(pattern);
        engine::Log::SetConsoleEnabled(false);
        engine::Application::SetDataDirectory(_data);
        bench::StoreBusyAirport();
        skyport::AppOptions options;
        options.headless = true;
        options.dataDirectory = _data.string();
        int exitCode = 0;
        _session = skyport::GameSession::Start(options, exitCode);
        if (!_session) {
            throw std::runtime_error("the game did not start");
        }
        _session->Loop().SetRenderHook({});
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!(Tarvix::TarvixController::IsSdkInitialized() && Tarvix::TarvixController::IsSocketConnected())) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the SDK did not log in");
            }
            RunFrame();
            std::this_thread::sleep_for(2ms);
        }
        bench::FillQueues(Airport());
        _session->Loop().RunFrames(SETTLE_FRAMES, FRAME);
    }

    ~BusySession() {
        _session.reset();
        std::filesystem::remove_all(_data);
    }

    void RunFrame() { _session->Loop().RunFrames(1, FRAME); }
    game::Controller& Airport() { return *game::Controller::Instance(); }

private:
    std::filesystem::path _data;
    std::unique_ptr<skyport::GameSession> _session;
};

std::unique_ptr<BusySession> session;

void BM_BusyAirportWholeFrame(benchmark::State& state) {
    if (!session) {
        session = std::make_unique<BusySession>();
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % QUEUE_TOP_UP_FRAMES == 0) {
            state.PauseTiming();
            bench::FillQueues(session->Airport());
            state.ResumeTiming();
        }
        session->RunFrame();
    }
    bench::CountBusyAirport(state, session->Airport());
}
BENCHMARK(BM_BusyAirportWholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::RunBenchmarks(argc, argv);
    if (status != 0) {
        return status;
    }
    // The SDK ends while the world it talks to still runs, before the statics go.
    session.reset();
    return 0;
}
