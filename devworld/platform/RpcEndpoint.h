#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devworld/platform/FaultPlan.h"
#include "engine/platform/Background.h"

namespace Drelt::Platform::TKClient::Generated {
class ServiceIf;
}

namespace devworld {

// What the HTTP layer sends back for one POST /rpc.
struct RpcReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/x-thrift";
    std::vector<std::pair<std::string, std::string>> headers;
    bool dropConnection = false;  // close the connection before the body
};

// Turns one request body (one Thrift binary message) into the reply, through the generated
// processor or through the fault planned for the call's method.
class RpcEndpoint {
public:
    RpcEndpoint(std::shared_ptr<Drelt::Platform::TKClient::Generated::ServiceIf> service, FaultPlan& faults);

    // `stop` cuts a planned delay short when the server stops.
    RpcReply Handle(const std::string& body, engine::CancellationToken stop) const;

private:
    RpcReply Process(const std::string& body, bool strictHeader) const;

    std::shared_ptr<Drelt::Platform::TKClient::Generated::ServiceIf> _service;
    FaultPlan& _faults;
};

}  // namespace devworld
