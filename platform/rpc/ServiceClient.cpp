/*
 * Turns a typed service call into one Thrift message exchange and returns the decoded result or
 * throws. The service methods fill an argument record with pointers to the caller's values, pass
 * it to Call, and then choose between the success value, the declared error and a missing-result
 * exception. Call writes the message through the protocol into the transport, flushes it and reads
 * the reply back from there, so calls share one stream and must not overlap. Dispose clears both
 * the protocol and the transport, after which calls are refused.
 */
#include "platform/rpc/ServiceClient.h"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include "platform/rpc/DreltBinaryProtocol.h"
#include "platform/rpc/Service.h"

namespace Drelt::Platform::TKClient {

using apache::thrift::TApplicationException;
using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;

namespace {

void ThrowIfCancelled(const engine::CancellationToken& token) {
    if (token.stop_requested()) {
        throw engine::OperationCancelled();
    }
}

// Returned rather than thrown, so that each service method visibly ends in a throw instead of
// running off its end without a value.
TApplicationException MissingResult(const char* method) {
    return TApplicationException(TApplicationException::MISSING_RESULT,
                                 std::string(method) + " failed: unknown result");
}

}  // namespace

ServiceClient::ServiceClient() = default;

// The protocol is built from the member because the parameter is empty once moved from. This
// relies on _transport being declared before _protocol in the class.
ServiceClient::ServiceClient(std::shared_ptr<ServiceTransport> transport)
    : _transport(std::move(transport)),
      _protocol(std::make_shared<DreltBinaryProtocol>(_transport)) {}

ServiceClient::~ServiceClient() = default;

template <typename Result, typename Args>
void ServiceClient::Call(const char* method, const Args& args, Result& result, engine::CancellationToken token) {
    if (!_protocol) {
        throw TTransportException(TTransportException::NOT_OPEN, "The service client has been disposed");
    }
    // Checked before the counter moves, so a call cancelled here writes nothing and uses up no
    // sequence id. After 2147483647 the next id is -2147483648.
    ThrowIfCancelled(token);
    // Wraps around like the 32-bit counter it is, without signed overflow.
    _sequenceId = static_cast<std::int32_t>(static_cast<std::uint32_t>(_sequenceId) + 1);
    try {
        _protocol->writeMessageBegin(method, apache::thrift::protocol::T_CALL, _sequenceId);
        args.write(_protocol.get());
        _protocol->writeMessageEnd();
        // The message has to be finished before the flush, which sends what has been written so
        // far.
        _transport->writeEnd();
        _transport->Flush(token);
        // A token cancelled by now ends the call with the reply unread, although the server may
        // already have carried out the request.
        ThrowIfCancelled(token);

        std::string replyName;
        TMessageType replyType = apache::thrift::protocol::T_REPLY;
        std::int32_t replySequenceId = 0;
        _protocol->readMessageBegin(replyName, replyType, replySequenceId);
        // Such a reply holds a TApplicationException in place of the result record. It is read to
        // its end before being thrown; a reply of another type is decoded as the result.
        if (replyType == apache::thrift::protocol::T_EXCEPTION) {
            TApplicationException exception;
            exception.read(_protocol.get());
            _protocol->readMessageEnd();
            _transport->readEnd();
            throw exception;
        }
        result.read(_protocol.get());
        _protocol->readMessageEnd();
        _transport->readEnd();
    } catch (const TProtocolException& error) {
        // Thrift's own nesting check words this differently; callers see one text for it.
        if (error.getType() == TProtocolException::DEPTH_LIMIT) {
            throw TProtocolException(TProtocolException::DEPTH_LIMIT, DreltBinaryProtocol::DepthLimitText);
        }
        throw;
    }
}

LoginResponse ServiceClient::login(const LoginRequest& req, engine::CancellationToken token) {
    Generated::Service_login_pargs args;
    // The record borrows the request by pointer, which is enough because Call finishes with it
    // before this method returns.
    args.req = &req;
    Generated::Service_login_result result;
    Call("login", args, result, std::move(token));
    // The flags, not the values, tell which field the reply held; with neither set, the call ends
    // in MissingResult.
    if (result.__isset.success) {
        return result.success;
    }
    if (result.__isset.error) {
        throw result.error;
    }
    throw MissingResult("login");
}

bool ServiceClient::trackEvents(const std::string& sessionID, const std::vector<AnalyticsEvent>& events,
                                engine::CancellationToken token) {
    Generated::Service_trackEvents_pargs args;
    args.sessionID = &sessionID;
    args.events = &events;
    Generated::Service_trackEvents_result result;
    Call("trackEvents", args, result, std::move(token));
    // False is a valid answer, so the flag is what separates a reply of false from one without a
    // result.
    if (result.__isset.success) {
        return result.success;
    }
    if (result.__isset.error) {
        throw result.error;
    }
    throw MissingResult("trackEvents");
}

TokenBalance ServiceClient::getTokenBalance(const std::string& sessionID, const std::string& walletAddr,
                                            const std::string& nftID, engine::CancellationToken token) {
    Generated::Service_getTokenBalance_pargs args;
    args.sessionID = &sessionID;
    args.walletAddr = &walletAddr;
    args.nftID = &nftID;
    Generated::Service_getTokenBalance_result result;
    // The literal is sent as the message name, so it must stay the same even if the C++ method is
    // renamed.
    Call("getTokenBalance", args, result, std::move(token));
    if (result.__isset.success) {
        return result.success;
    }
    if (result.__isset.error) {
        throw result.error;
    }
    throw MissingResult("getTokenBalance");
}

RewardingWindow ServiceClient::getRewardingWindow(const std::string& sessionID, const std::string& nftID,
                                                  engine::CancellationToken token) {
    Generated::Service_getRewardingWindow_pargs args;
    args.sessionID = &sessionID;
    args.nftID = &nftID;
    Generated::Service_getRewardingWindow_result result;
    Call("getRewardingWindow", args, result, std::move(token));
    if (result.__isset.success) {
        return result.success;
    }
    if (result.__isset.error) {
        throw result.error;
    }
    throw MissingResult("getRewardingWindow");
}

void ServiceClient::OpenTransport(engine::CancellationToken token) {
    if (!_transport) {
        throw TTransportException(TTransportException::NOT_OPEN, "The service client has been disposed");
    }
    _transport->Open(std::move(token));
}

void ServiceClient::Dispose() {
    // Without a protocol, later calls stop at Call's first check. The transport is disposed
    // explicitly because other holders of the shared pointer could keep it alive after the reset.
    // A second Dispose finds it null and does nothing.
    _protocol.reset();
    if (_transport) {
        _transport->Dispose();
    }
    _transport.reset();
}

}  // namespace Drelt::Platform::TKClient
