/*
 * Follows events from TarvixEvent through the analytics worker and its outbox on disk to a
 * platform server, while that server is down, fails or loses connections, or while the reporting
 * process is killed. The client talks over loopback to a server that counts copies by replay id,
 * so both lost and repeated events show. Tests of delivery log in first and wait for the server's
 * counts. Tests of the outbox's limits and of a damaged file start no client, so their events stay
 * on disk, where a second connection reads them after a flush.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/rpc/ServiceClient.h"
#include "platform/transport/DreltHttpTransport.h"
#include "sdk/core/TKAnalyticsOutbox.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/public/TarvixEvent.h"
#include "tests/sdk/analytics/AnalyticsFixture.h"
#include "tests/sdk/analytics/CountingPlatformServer.h"
#include "tests/sdk/analytics/FastClock.h"

namespace analyticstest {
namespace {

using namespace std::chrono_literals;
using Drelt::Platform::DreltPlatformClient;
using Misbehaviour = CountingPlatformServer::Misbehaviour;
using Tarvix::TarvixAnalyticsController;
using Tarvix::TarvixEvent;
using Tarvix::TKAnalyticsOutbox;
using Tarvix::TKAnalyticsWorker;

// Polls every 5 ms against real time, not the fast or the manual clock. The condition is tried
// before the deadline is looked at, so one that already holds costs no wait; it may run many times
// and must bear repetition.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void Report(const std::string& name, int sequence) {
    TarvixEvent::SendCustomEvent(name, {{"sequence", std::to_string(sequence)}});
}

// The analytics and the platform client against a counting server of the test's own, on a clock
// that runs the client's polls and retry delays 50 times faster.
class AnalyticsDeliveryTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Bound once, so a stopped server comes back on the same port.
        server.Start();
    }

    void TearDown() override {
        // Both steps run while this class's members still exist: the subscribed callback writes to
        // loggedIn, and the base class with the platform client is destroyed after them.
        DreltPlatformClient::Close();
        DreltPlatformClient::LoginSuccessfulEvent.Unsubscribe(loggedInSubscription);
    }

    // The client of this process talks to the server's port, whether it listens or not.
    void StartClient() {
        // The factory keeps a copy of the URL, so the server must have started once before this
        // call to have a port. Later stops and starts leave the URL valid.
        DreltPlatformClient::Initialize(
            Drelt::Platform::EnvironmentMode::Live, false,
            [url = server.RpcUrl()](const std::string&, bool debugMode) {
                return std::make_shared<Drelt::Platform::TKClient::ServiceClient>(
                    std::make_shared<Drelt::Platform::DreltHttpTransport>(url, debugMode, std::filesystem::path()));
            },
            Clock());
        DreltPlatformClient::OpenTransport();
        // A failed assertion leaves only this method, so LogIn would still go on to wait for a
        // login that was never requested.
        ASSERT_TRUE(WaitFor([] { return DreltPlatformClient::Initialized(); }));
        Drelt::Platform::TKClient::LoginRequest request;
        request.__set_apiKey("counting-api-key");
        DreltPlatformClient::Login(request);
    }

    bool LogIn() {
        StartClient();
        return WaitFor([this] { return loggedIn.load(); });
    }

    // Outlives the fixture's platform client, which the base class destroys after this class's members.
    static FastClock& Clock() {
        static auto* clock = new FastClock;
        return *clock;
    }

    static std::filesystem::path OutboxFile() {
        return engine::Application::DataDirectory() / TKAnalyticsOutbox::FILE_NAME;
    }

    // What the outbox holds, read through a connection of its own.
    static std::vector<TKAnalyticsOutbox::AnalyticsEvent> OutboxEvents() {
        // Flushing first lets the worker finish with the events reported so far, so the second
        // connection does not read too early.
        TKAnalyticsWorker::Flush();
        return TKAnalyticsOutbox(OutboxFile(), TKAnalyticsOutbox::Limits::FromSettings()).Load(StartMs);
    }

    // Counts over the whole test's log, so a caller waiting for a new failure compares with an
    // earlier count.
    std::size_t FailedAttempts() const { return log.Count("Request Failed Due To Unknown Error"); }

    CountingPlatformServer server;
    std::atomic<bool> loggedIn{false};
    const engine::EventHandle loggedInSubscription =
        DreltPlatformClient::LoginSuccessfulEvent.Subscribe([this] { loggedIn = true; });
};

TEST_F(AnalyticsDeliveryTest, WhileThePlatformIsAwayEveryEventIsSentInOneCopyAndArrivesWhenItIsBack) {
    ASSERT_TRUE(LogIn());
    TarvixAnalyticsController controller;
    controller.Init();
    ASSERT_TRUE(WaitFor([&] { return server.DistinctEventsNamed("SDKSession_Start") == 1; }));

    // Down through six back-off steps, with events made all along; then failing, then losing
    // connections after it stored a call's events.
    server.Stop();
    constexpr int kEvents = 30;
    for (int sequence = 0; sequence < kEvents; ++sequence) {
        Report("Away_" + std::to_string(sequence), sequence);
        // True for sequences 4, 9, 14, 19, 24 and 29, so the loop waits six times for one more
        // failed attempt.
        if (sequence % 5 == 4) {
            const std::size_t failed = FailedAttempts();
            ASSERT_TRUE(WaitFor([&] { return FailedAttempts() > failed; }));
        }
    }
    EXPECT_EQ(OutboxEvents().size(), static_cast<std::size_t>(kEvents)) << "every unanswered event is kept";
    // Queued while nothing listens, so no call can slip in between. The first two calls after the
    // start get a status 500, and the next two are processed but lose their answers.
    server.Misbehave(Misbehaviour::Fail, 2);
    server.Misbehave(Misbehaviour::DropAfterStoring, 2);
    server.Start();
    ASSERT_TRUE(WaitFor([&] { return server.DistinctEventsNamed("Away_") == kEvents; }));

    int copies = 0;
    int mostCopies = 0;
    // The total may reach 51: the session's start, the 30 reports and two repeated batches of 10.
    for (const auto& [replayId, count] : server.Copies()) {
        copies += count;
        mostCopies = std::max(mostCopies, count);
    }
    // Six failures were awaited while the server was down, and the two status 500 answers make
    // eight.
    EXPECT_GE(FailedAttempts(), 8u);
    // Each of the two dropped answers makes the client send that batch of at most 10 again.
    EXPECT_LE(copies, 1 + kEvents + 2 * 10) << "no flood of queued copies when the platform comes back";
    // An event caught in both dropped batches arrives twice without an answer and a third time
    // with one.
    EXPECT_LE(mostCopies, 3);
    EXPECT_EQ(log.Count("re-enqueuing those events"), 0u);
    EXPECT_TRUE(WaitFor([] { return OutboxEvents().empty(); })) << "answered events leave the outbox";
}

// Reports events for ever against a platform that is down, telling the parent the highest
// sequence each outbox write holds.
[[noreturn]] void ReportUntilKilled(int written) {
    for (int sequence = 0; sequence < 100000; ++sequence) {
        Report("Kill_Probe", sequence);
        // Tells the parent 6, 13, 20 and so on. The flush comes before the write, so a number
        // stands for itself and every lower sequence having gone through the worker.
        if (sequence % 7 == 6) {
            TKAnalyticsWorker::Flush();
            if (write(written, &sequence, sizeof sequence) != sizeof sequence) {
                // _exit skips the exit handlers and static destructors that the forked child
                // inherited from the test process.
                _exit(2);
            }
        }
    }
    _exit(0);
}

TEST_F(AnalyticsDeliveryTest, EventsOfAProcessKilledWhileThePlatformIsDownArriveOnceOnTheNextStart) {
    // The port is already known from SetUp, so the child's client calls an address where nothing
    // listens.
    server.Stop();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // A random point from 20 to 400 lets the kill land at a different moment of the child's work
    // on each run.
    const int killAfter = std::uniform_int_distribution(20, 400)(*std::make_unique<std::random_device>());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        StartClient();
        TarvixAnalyticsController().Init();
        ReportUntilKilled(pipeEnds[1]);
    }
    // While the parent held its own write end open, the reads below would never see the end of the
    // pipe after the child's death.
    close(pipeEnds[1]);
    int lastWritten = -1;
    int sequence = 0;
    // Stops at the first number told that is not below killAfter: 20 for a killAfter of 20, 27 for
    // one of 21.
    while (lastWritten < killAfter && read(pipeEnds[0], &sequence, sizeof sequence) == sizeof sequence) {
        lastWritten = sequence;
    }
    kill(child, SIGKILL);
    // The child may have told more between the last read and the kill. Those numbers are still in
    // the pipe, and their events must arrive as well.
    while (read(pipeEnds[0], &sequence, sizeof sequence) == sizeof sequence) {
        lastWritten = sequence;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells the kill apart from the child's own _exit with 0 or 2.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ran to its end or failed on its own";
    ASSERT_GE(lastWritten, killAfter);

    // The next start, with the platform up.
    server.Start();
    ASSERT_TRUE(LogIn());
    TarvixAnalyticsController().Init();
    std::set<int> arrived;
    ASSERT_TRUE(WaitFor([&] {
        // The condition runs repeatedly and Events returns the full list each time, so the set is
        // rebuilt from nothing.
        arrived.clear();
        for (const auto& event : server.Events()) {
            if (event.name == "Kill_Probe") arrived.insert(std::stoi(event.data.at("sequence")));
        }
        // Sequences start at 0, so lastWritten of 27 asks for 28 events. More may come, from
        // events that were stored but not yet told, which is why each expected number is checked
        // separately below.
        return arrived.size() > static_cast<std::size_t>(lastWritten);
    })) << arrived.size() << " of " << lastWritten + 1;

    for (int expected = 0; expected <= lastWritten; ++expected) {
        ASSERT_TRUE(arrived.contains(expected)) << expected;
    }
    // An event sent again under a new replay id would make this count larger than the set of
    // sequences.
    EXPECT_EQ(server.DistinctEventsNamed("Kill_Probe"), arrived.size()) << "one replay id per event made";
    for (const auto& [replayId, count] : server.Copies()) {
        EXPECT_EQ(count, 1) << replayId;
    }
}

TEST_F(AnalyticsDeliveryTest, AFullOutboxDropsTheOldestEventsWithAWarning) {
    engine::Settings::Set("tarvix.analytics_outbox_max_events", "5");
    TarvixAnalyticsController().Init();
    for (int sequence = 0; sequence < 8; ++sequence) {
        Report("Capped", sequence);
        // A flush for each report makes each its own outbox write. The session's start and 8
        // reports are 9 events against a limit of 5, so the last four writes drop one event each.
        TKAnalyticsWorker::Flush();
    }

    // The session's start went first, then the three oldest reports.
    std::vector<std::string> kept;
    // at would throw for the session's start, which carries no sequence, so this also fails if
    // that event was kept.
    for (const auto& event : OutboxEvents()) kept.push_back(event.data.at("sequence"));
    EXPECT_EQ(kept, (std::vector<std::string>{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(log.Count("The analytics outbox holds more than 5 events; dropped the 1 oldest"), 4u);
}

TEST_F(AnalyticsDeliveryTest, AnOutboxOlderThanItsAgeLimitIsDroppedWithAWarning) {
    engine::Settings::Set("tarvix.analytics_outbox_max_age_days", "1");
    Report("Old", 0);
    TKAnalyticsWorker::Flush();
    // Jumps 25 hours without sleeping, past the limit of 24, so the first event is too old by the
    // time the second is written.
    Advance(std::chrono::hours(25));
    Report("New", 1);
    TKAnalyticsWorker::Flush();

    const auto kept = OutboxEvents();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().name, "New");
    EXPECT_TRUE(log.Contains("Dropped 1 unanswered analytics events older than 24 hours"));
}

TEST_F(AnalyticsDeliveryTest, ADamagedOutboxIsSetAsideAndANewOneKeepsTheEvents) {
    appData.Write(TKAnalyticsOutbox::FILE_NAME, "not a database, just some bytes that lie where the outbox should be");
    Report("After_Damage", 0);
    TKAnalyticsWorker::Flush();

    EXPECT_TRUE(log.Contains("[AnalyticsOutbox] The analytics outbox " + OutboxFile().string() + " cannot be used"));
    // The damaged file keeps its full name with the suffix added, and its bytes must be unchanged.
    std::ifstream aside(OutboxFile().string() + TKAnalyticsOutbox::DAMAGED_SUFFIX);
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a database, just some bytes that lie where the outbox should be");
    const auto events = OutboxEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().name, "After_Damage");
}

}  // namespace
}  // namespace analyticstest
