/*
 * Runs an HTTP platform server inside the test process and tallies the analytics events it gets. A
 * POST to /rpc first takes the next queued misbehaviour, if there is one, and then goes through
 * the RPC endpoint to CountingService, which hands the events to Receive. One mutex guards the
 * queue, the copy counts and the events, because requests are handled on the server's threads
 * while the test reads the results. RpcUrl is usable only after the first Start, which settles the
 * port.
 */
#include "tests/sdk/analytics/CountingPlatformServer.h"

#include <httplib.h>

#include <chrono>

#include "platform/rpc/Service.h"

namespace analyticstest {
namespace {

namespace TKClient = Drelt::Platform::TKClient;

// Serves login and analytics; every other method gives the generated empty answer.
class CountingService final : public TKClient::Generated::ServiceNull {
public:
    explicit CountingService(CountingPlatformServer& server) : _server(server) {}

    void login(TKClient::LoginResponse& response, const TKClient::LoginRequest&) override {
        response.__set_sessionID("counting-session");
        response.__set_tkUserID("counting-user");
        response.__set_serverTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    }
    bool trackEvents(const std::string&, const std::vector<TKClient::AnalyticsEvent>& events) override {
        // Counted before the answer exists, so a call whose answer is dropped later has still left
        // its events here.
        _server.Receive(events);
        return true;
    }

private:
    CountingPlatformServer& _server;
};

}  // namespace

CountingPlatformServer::CountingPlatformServer()
    : _rpc(std::make_unique<devworld::RpcEndpoint>(std::make_shared<CountingService>(*this), _noFaults)) {}

// Stops the listener before any member goes, since the request handler reaches _rpc and the queue
// through this.
CountingPlatformServer::~CountingPlatformServer() { Stop(); }

void CountingPlatformServer::Start() {
    auto http = std::make_unique<httplib::Server>();
    http->set_tcp_nodelay(true);
    // A connection per call, so a stop does not wait for a kept connection to time out.
    http->set_keep_alive_max_count(1);
    http->Post("/rpc", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<Misbehaviour> misbehaviour;
        {
            // Held only while the queue is read: Receive locks the same mutex during Handle, and
            // keeping it until then would deadlock.
            std::lock_guard lock(_mutex);
            if (!_misbehaviours.empty()) {
                misbehaviour = _misbehaviours.front();
                _misbehaviours.erase(_misbehaviours.begin());
            }
        }
        // Answered before Handle, so the events of a failed call are not counted.
        if (misbehaviour == Misbehaviour::Fail) {
            response.status = 500;
            return;
        }
        const devworld::RpcReply reply = _rpc->Handle(request.body, {});
        if (misbehaviour == Misbehaviour::DropAfterStoring) {
            // Announces one byte and then refuses to provide it, which makes httplib break off the
            // connection without a complete answer.
            response.set_content_provider(1, reply.contentType,
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType);
    });
    // The first start passes port 0 and keeps the port it was given; later starts ask for that
    // same one.
    _listener.Start(std::move(http), _port, "The counting platform server");
    _port = _listener.Port();
}

void CountingPlatformServer::Stop() { _listener.Stop(); }

void CountingPlatformServer::Misbehave(Misbehaviour misbehaviour, int count) {
    std::lock_guard lock(_mutex);
    // One entry for each call, added at the end, so misbehaviours queued earlier are used up
    // first.
    _misbehaviours.insert(_misbehaviours.end(), static_cast<std::size_t>(count), misbehaviour);
}

std::string CountingPlatformServer::RpcUrl() const {
    return "http://" + std::string(devworld::LoopbackListener::Host) + ":" + std::to_string(_port) + "/rpc";
}

std::map<std::string, int> CountingPlatformServer::Copies() const {
    std::lock_guard lock(_mutex);
    return _copies;
}

std::vector<Drelt::Platform::TKClient::AnalyticsEvent> CountingPlatformServer::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}

std::size_t CountingPlatformServer::DistinctEventsNamed(const std::string& prefix) const {
    std::lock_guard lock(_mutex);
    std::size_t count = 0;
    for (const auto& event : _events) {
        // rfind from position 0 can match only at the very beginning, so "Away_7" counts for
        // "Away_".
        count += event.name.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

void CountingPlatformServer::Receive(const std::vector<Drelt::Platform::TKClient::AnalyticsEvent>& events) {
    std::lock_guard lock(_mutex);
    for (const auto& event : events) {
        // A replay id not seen before starts at 0, and the comparison uses the count before the
        // increment. The first copy is stored; a second finds 1 and only raises the count.
        if (_copies[event.replay_id]++ == 0) {
            _events.push_back(event);
        }
    }
}

}  // namespace analyticstest
