#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Background.h"
#include "platform/rpc/ServiceTransport.h"
#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::TKClient {

class DreltBinaryProtocol;

// The client of the platform's Service. Each call is one message: a Call header carrying the next
// sequence id (shared by all methods, the first call carries 1), the argument record, a flush, and
// the reply read back from the same transport. Replies are not matched by name or sequence id.
//
// Failures are thrown: ServiceError when the server declares one; TApplicationException for an
// Exception reply or a reply with no result; TTransportException and TProtocolException for
// transport and protocol failures; engine::OperationCancelled when the token was cancelled before
// or between the steps of a call (a token cancelled during the HTTP request fails the flush as a
// transport error). One call at a time; the token may be cancelled from any thread.
class ServiceClient {
public:
    explicit ServiceClient(std::shared_ptr<ServiceTransport> transport);
    virtual ~ServiceClient();
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    virtual LoginResponse login(const LoginRequest& req, engine::CancellationToken token);
    virtual bool trackEvents(const std::string& sessionID, const std::vector<AnalyticsEvent>& events,
                             engine::CancellationToken token);
    virtual TokenBalance getTokenBalance(const std::string& sessionID, const std::string& walletAddr,
                                         const std::string& nftID, engine::CancellationToken token);
    virtual RewardingWindow getRewardingWindow(const std::string& sessionID, const std::string& nftID,
                                               engine::CancellationToken token);

    // Opens the transport (ServiceTransport::Open).
    virtual void OpenTransport(engine::CancellationToken token);
    // Releases the protocol and the transport; later calls fail with a NotOpen transport error.
    virtual void Dispose();

protected:
    // For scripted substitutes in tests, which override every call.
    ServiceClient();

private:
    template <typename Result, typename Args>
    void Call(const char* method, const Args& args, Result& result, engine::CancellationToken token);

    std::shared_ptr<ServiceTransport> _transport;
    std::shared_ptr<DreltBinaryProtocol> _protocol;
    std::int32_t _sequenceId = 0;
};

}  // namespace Drelt::Platform::TKClient
