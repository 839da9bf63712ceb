#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devworld/LoopbackListener.h"
#include "devworld/platform/FaultPlan.h"
#include "devworld/platform/RpcEndpoint.h"
#include "platform/rpc/drelt_types.h"

namespace analyticstest {

// A platform server of the tests' own on 127.0.0.1, over plain HTTP: it logs anyone in and
// counts every analytics event it receives, each copy, by replay id. It can be down (nothing
// listens on its port), fail calls with a status 500 without looking at them, or take a call's
// events and then drop the connection before its answer, as a server does that loses a
// connection after the work.
class CountingPlatformServer {
public:
    enum class Misbehaviour { Fail, DropAfterStoring };

    CountingPlatformServer();
    ~CountingPlatformServer();

    // Listens on the port of the first start again after a stop.
    void Start();
    void Stop();
    // The next `count` trackEvents calls meet `misbehaviour`.
    void Misbehave(Misbehaviour misbehaviour, int count);

    std::uint16_t Port() const { return _port; }
    std::string RpcUrl() const;

    // Copies received of each replay id, and the events, first copy of each.
    std::map<std::string, int> Copies() const;
    std::vector<Drelt::Platform::TKClient::AnalyticsEvent> Events() const;
    std::size_t DistinctEventsNamed(const std::string& prefix) const;

    // Called by the service: counts one call's events.
    void Receive(const std::vector<Drelt::Platform::TKClient::AnalyticsEvent>& events);

private:
    mutable std::mutex _mutex;
    std::map<std::string, int> _copies;
    std::vector<Drelt::Platform::TKClient::AnalyticsEvent> _events;
    std::vector<Misbehaviour> _misbehaviours;

    devworld::FaultPlan _noFaults;
    std::unique_ptr<devworld::RpcEndpoint> _rpc;
    devworld::LoopbackListener _listener;
    std::uint16_t _port = 0;
};

}  // namespace analyticstest
