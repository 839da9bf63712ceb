/*
 * Sends platform calls as single HTTP POSTs and turns the replies back into values or exceptions.
 * A typed method fills a generated argument record and points the result record's success field at
 * a local variable; Call encodes, posts and decodes, and Finish then chooses between the value,
 * the service's own error and a missing result. Post, Encode and Decode are public too, so a test
 * can send bytes or content types that the typed methods would not produce.
 */
#pragma once

#include <httplib.h>
#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TTransportException.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devworld/platform/PlatformServer.h"
#include "platform/rpc/Service.h"

namespace devworld::test {

// Speaks to the platform server the plainest way: the generated argument and result records,
// the binary protocol in memory, and one POST per call. Failures are thrown the way a Thrift
// client reports them: ServiceError, TApplicationException, or TTransportException for HTTP trouble.
class RawRpcClient {
public:
    explicit RawRpcClient(const PlatformServer& server) : _http(BaseUrl(server)) {
        // CaFile decides two things that must agree: here it turns on the certificate check, and
        // in BaseUrl it selects https. An empty path means plain http and no check.
        if (!server.CaFile().empty()) {
            _http.set_ca_cert_path(server.CaFile().string());
            _http.enable_server_certificate_verification(true);
        }
        _http.set_read_timeout(10, 0);
    }

    // Hands back the raw result without throwing on a bad status or a missing response; Call adds
    // those checks for the typed methods.
    httplib::Result Post(const std::string& body, const std::string& contentType = "application/x-thrift") {
        return _http.Post("/rpc", body, contentType);
    }

    // `strictHeader` false writes the old header form (name length first, no version word).
    template <typename Args>
    static std::string Encode(const std::string& method, const Args& args, bool strictHeader = true) {
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
        // The zeros set no protocol limit on string or container sizes. The last two flags are
        // strict reading and strict writing, so only the second matters when encoding.
        apache::thrift::protocol::TBinaryProtocol protocol(buffer, 0, 0, false, strictHeader);
        protocol.writeMessageBegin(method, apache::thrift::protocol::T_CALL, 1);
        args.write(&protocol);
        protocol.writeMessageEnd();
        return buffer->getBufferAsString();
    }

    // Reads a reply into a generated "presult" record; an Exception reply is thrown.
    template <typename Result>
    static void Decode(const std::string& body, Result& result) {
        // The buffer observes the body's bytes and does not copy them, so `body` must stay alive
        // until reading ends. The const_cast serves the constructor's signature; the bytes are
        // only read.
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
            reinterpret_cast<std::uint8_t*>(const_cast<char*>(body.data())), static_cast<std::uint32_t>(body.size()));
        apache::thrift::protocol::TBinaryProtocol protocol(buffer, 0, 0, false, true);
        std::string name;
        apache::thrift::protocol::TMessageType type;
        std::int32_t sequenceId = 0;
        protocol.readMessageBegin(name, type, sequenceId);
        // An exception message carries a TApplicationException in place of the result record, so
        // the type must be looked at before the rest is read.
        if (type == apache::thrift::protocol::T_EXCEPTION) {
            apache::thrift::TApplicationException error;
            error.read(&protocol);
            throw error;
        }
        result.read(&protocol);
    }

    Drelt::Platform::TKClient::LoginResponse Login(const Drelt::Platform::TKClient::LoginRequest& request) {
        Drelt::Platform::TKClient::Generated::Service_login_args args;
        args.req = request;
        Drelt::Platform::TKClient::LoginResponse response;
        Drelt::Platform::TKClient::Generated::Service_login_presult result;
        // A "presult" holds a pointer to its value, so decoding writes straight into `response`,
        // which must exist before Call runs.
        result.success = &response;
        // Finish takes both arguments by reference, so Call has filled `response` by the time
        // Finish copies it, whichever argument is evaluated first.
        return Finish(Call("login", args, result), response);
    }

    bool TrackEvents(const std::string& sessionId, const std::vector<Drelt::Platform::TKClient::AnalyticsEvent>& events) {
        Drelt::Platform::TKClient::Generated::Service_trackEvents_args args;
        args.sessionID = sessionId;
        args.events = events;
        bool accepted = false;
        Drelt::Platform::TKClient::Generated::Service_trackEvents_presult result;
        result.success = &accepted;
        return Finish(Call("trackEvents", args, result), accepted);
    }

    Drelt::Platform::TKClient::TokenBalance GetTokenBalance(const std::string& sessionId, const std::string& nftId) {
        Drelt::Platform::TKClient::Generated::Service_getTokenBalance_args args;
        args.sessionID = sessionId;
        args.walletAddr = "0x00000000000000000000000000000000000000a1";
        args.nftID = nftId;
        Drelt::Platform::TKClient::TokenBalance balance;
        Drelt::Platform::TKClient::Generated::Service_getTokenBalance_presult result;
        result.success = &balance;
        return Finish(Call("getTokenBalance", args, result), balance);
    }

    Drelt::Platform::TKClient::RewardingWindow GetRewardingWindow(const std::string& sessionId, const std::string& nftId) {
        Drelt::Platform::TKClient::Generated::Service_getRewardingWindow_args args;
        args.sessionID = sessionId;
        args.nftID = nftId;
        Drelt::Platform::TKClient::RewardingWindow window;
        Drelt::Platform::TKClient::Generated::Service_getRewardingWindow_presult result;
        result.success = &window;
        return Finish(Call("getRewardingWindow", args, result), window);
    }

private:
    static std::string BaseUrl(const PlatformServer& server) {
        return (server.CaFile().empty() ? "http://" : "https://") + server.HostName();
    }

    template <typename Args, typename Result>
    Result& Call(const std::string& method, const Args& args, Result& result) {
        auto reply = Post(Encode(method, args));
        // An empty result means no HTTP response came at all; it has to be ruled out before
        // `reply->` is used.
        if (!reply) {
            throw apache::thrift::transport::TTransportException("no response: " + httplib::to_string(reply.error()));
        }
        // Other statuses throw before decoding, because their body need not be a Thrift message.
        if (reply->status != 200) {
            throw apache::thrift::transport::TTransportException("HTTP status " + std::to_string(reply->status));
        }
        Decode(reply->body, result);
        return result;
    }

    template <typename Result, typename Value>
    static Value Finish(const Result& result, const Value& value) {
        // Errors the service declares arrive in an ordinary reply as a field of the result record,
        // not as an exception message, so Decode lets them through and they are thrown here. A
        // reply with neither field set becomes MISSING_RESULT.
        if (result.__isset.success) {
            return value;
        }
        if (result.__isset.error) {
            throw result.error;
        }
        throw apache::thrift::TApplicationException(apache::thrift::TApplicationException::MISSING_RESULT,
                                                    "unknown result");
    }

    httplib::Client _http;
};

}  // namespace devworld::test
