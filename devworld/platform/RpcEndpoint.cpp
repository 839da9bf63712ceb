/*
 * Turns the body of one RPC request into a reply, either by running the real service or by acting
 * out a fault. Handle reads the message header to learn the method, then asks the fault plan
 * whether this call is to fail. Without a fault, Process reads the same body again from its start
 * and lets the generated processor call the service. Some faults alter or delay a real answer,
 * while others build a reply by hand and never reach the service. Malformed messages get a
 * plain-text 400.
 */
#include "devworld/platform/RpcEndpoint.h"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <zlib.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "platform/rpc/Service.h"

namespace devworld {
namespace {

using apache::thrift::TApplicationException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TMessageType;
using apache::thrift::transport::TMemoryBuffer;
using Drelt::Platform::TKClient::ErrorCode;
using Drelt::Platform::TKClient::ServiceError;

// Not a Thrift message: a lenient binary reader takes the first four bytes, "<htm", as a method
// name length of 1013478509.
constexpr const char* kGarbagePage =
    "<html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";

// What a handwritten reply needs from the call: the method name and sequence id are sent back so
// the client can match the answer to its request.
struct MessageHeader {
    std::string method;
    TMessageType type;
    std::int32_t sequenceId;
};

// Wraps the body without copying it, so the string must outlive the buffer. The const_cast is
// needed for the constructor's signature; the buffer is only read from.
std::shared_ptr<TMemoryBuffer> Observe(const std::string& body) {
    return std::make_shared<TMemoryBuffer>(reinterpret_cast<std::uint8_t*>(const_cast<char*>(body.data())),
                                           static_cast<std::uint32_t>(body.size()));
}

// A protocol that reads either header form and never believes a length longer than the body.
std::shared_ptr<TBinaryProtocol> Reader(const std::shared_ptr<TMemoryBuffer>& buffer, std::size_t bodySize) {
    // The last two arguments are strict read and strict write. With strict read off, headers
    // without a version word are accepted as well.
    auto protocol = std::make_shared<TBinaryProtocol>(buffer, 0, 0, false, true);
    // A 40-byte body claiming a string of a billion bytes is thus refused before memory is set
    // aside for it. For an empty body the limit is 0, which Thrift takes as none, but the first
    // read then fails for lack of data.
    protocol->setStringSizeLimit(static_cast<std::int32_t>(bodySize));
    protocol->setContainerSizeLimit(static_cast<std::int32_t>(bodySize));
    return protocol;
}

MessageHeader ReadHeader(const std::string& body) {
    auto protocol = Reader(Observe(body), body.size());
    MessageHeader header;
    protocol->readMessageBegin(header.method, header.type, header.sequenceId);
    // Replies, exceptions and one-way messages are refused too; Handle turns this throw into a
    // 400.
    if (header.type != apache::thrift::protocol::T_CALL) {
        throw std::invalid_argument("the message is not a call");
    }
    return header;
}

RpcReply ThriftReply(std::string body) {
    RpcReply reply;
    reply.body = std::move(body);
    return reply;
}

RpcReply Text(int status, std::string body) {
    RpcReply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    reply.body = std::move(body);
    return reply;
}

// The reason goes both to the log and to the client, as plain text rather than as a Thrift
// exception.
RpcReply BadRequest(const std::string& why) {
    engine::Log::Warning("[PlatformServer] Malformed RPC request: " + why);
    return Text(400, "Malformed Thrift message: " + why);
}

// A reply written without the processor; `writeFields` writes what follows the header.
template <typename WriteFields>
std::string Reply(const MessageHeader& header, TMessageType type, WriteFields writeFields) {
    // `writeFields` must write a complete struct including its stop field, since nothing here adds
    // one.
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol protocol(buffer);
    protocol.writeMessageBegin(header.method, type, header.sequenceId);
    writeFields(protocol);
    protocol.writeMessageEnd();
    return buffer->getBufferAsString();
}

// Stands in for a method's result struct. With an error, it is written as field 1; with null the
// struct is empty, carrying neither a return value nor an error. The names passed here do not
// reach the wire in the binary protocol, only types and ids do.
std::string ResultRecord(const MessageHeader& header, const ServiceError* error) {
    return Reply(header, apache::thrift::protocol::T_REPLY, [&](TBinaryProtocol& protocol) {
        protocol.writeStructBegin("result");
        if (error != nullptr) {
            protocol.writeFieldBegin("error", apache::thrift::protocol::T_STRUCT, 1);
            error->write(&protocol);
            protocol.writeFieldEnd();
        }
        protocol.writeFieldStop();
        protocol.writeStructEnd();
    });
}

std::string Gzip(const std::string& data) {
    z_stream stream{};
    // 15 is zlib's largest window; adding 16 asks for a gzip header and trailer instead of the
    // zlib ones.
    constexpr int kGzipWindowBits = 15 + 16;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip: cannot start");
    }
    // deflateBound gives an upper limit for this stream, so one deflate call with Z_FINISH can
    // complete, and the string is cut to the real size afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Released before the result is checked, so the throw below does not leak the stream.
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) {
        throw std::runtime_error("gzip: cannot compress");
    }
    return out;
}

// Waits in real time, as a slow network would; returns false when `stop` ended the wait.
bool Sleep(std::chrono::milliseconds delay, engine::CancellationToken stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is always false, so a spurious wakeup keeps waiting and only the timeout or
    // the stop token ends the wait. Nothing else can notify a local condition variable.
    wake.wait_for(lock, stop, delay, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace

RpcEndpoint::RpcEndpoint(std::shared_ptr<Drelt::Platform::TKClient::Generated::ServiceIf> service, FaultPlan& faults)
    : _service(std::move(service)), _faults(faults) {}

// NoFault, Delay, OldHeaderForm and GzipBody run the service, so their calls take effect as usual.
// The remaining faults answer without it: a trackEvents call that meets one stores nothing.
RpcReply RpcEndpoint::Handle(const std::string& body, engine::CancellationToken stop) const {
    MessageHeader header;
    try {
        header = ReadHeader(body);
    } catch (const std::exception& error) {
        return BadRequest(error.what());
    }
    // Taken only once the header has been read, so a malformed request does not use up an injected
    // fault.
    const auto fault = _faults.Take(header.method);
    if (!fault) {
        return Process(body, true);
    }
    engine::Log::Info(std::string("[PlatformServer] Injected fault ") + Fault::KindName(fault->kind) + " on " + header.method);
    switch (fault->kind) {
        case FaultKind::NoFault:
            return Process(body, true);
        case FaultKind::Http500WithB3: {
            RpcReply reply = Text(500, "Internal Server Error");
            reply.headers.emplace_back("B3", fault->b3);
            return reply;
        }
        case FaultKind::Delay:
            // The wait comes before the service runs, so a call cut short by stopping gets a 503
            // and has no effect.
            if (!Sleep(fault->delay, stop)) {
                return Text(503, "Stopping");
            }
            return Process(body, true);
        case FaultKind::DropConnection: {
            RpcReply reply;
            // The reply carries nothing but this flag; closing the connection is left to the
            // caller.
            reply.dropConnection = true;
            return reply;
        }
        case FaultKind::GarbageBytes:
            // Goes out through ThriftReply, with the same status and content type as a real
            // answer, so only the body gives it away.
            return ThriftReply(kGarbagePage);
        case FaultKind::ServiceError: {
            ServiceError error;
            error.__set_code(static_cast<ErrorCode::type>(fault->errorCode));
            error.__set_msg(fault->message);
            return ThriftReply(ResultRecord(header, &error));
        }
        case FaultKind::ApplicationException:
            return ThriftReply(Reply(header, apache::thrift::protocol::T_EXCEPTION, [&](TBinaryProtocol& protocol) {
                TApplicationException(TApplicationException::INTERNAL_ERROR, fault->message).write(&protocol);
            }));
        case FaultKind::EmptyResult:
            return ThriftReply(ResultRecord(header, nullptr));
        case FaultKind::OldHeaderForm:
            // The service runs normally, but the reply header is written without a version word:
            // name, type, then sequence id.
            return Process(body, false);
        case FaultKind::GzipBody: {
            RpcReply reply = Process(body, true);
            // A 400 from Process stays uncompressed, so the header is added only where the body
            // really is gzip.
            if (reply.status == 200) {
                reply.body = Gzip(reply.body);
                reply.headers.emplace_back("Content-Encoding", "gzip");
            }
            return reply;
        }
    }
    return Process(body, true);
}

// `strictHeader` affects only the reply; requests are read in either form. The processor is built
// for each call around the shared service, so calls share no protocol or buffer.
RpcReply RpcEndpoint::Process(const std::string& body, bool strictHeader) const {
    auto output = std::make_shared<TMemoryBuffer>();
    auto writer = std::make_shared<TBinaryProtocol>(output, 0, 0, false, strictHeader);
    Drelt::Platform::TKClient::Generated::ServiceProcessor processor(_service);
    try {
        processor.process(Reader(Observe(body), body.size()), writer, nullptr);
    } catch (const apache::thrift::TException& error) {
        // The processor throws only while reading the arguments; methods' own failures are replies.
        return BadRequest(error.what());
    }
    return ThriftReply(output->getBufferAsString());
}

}  // namespace devworld
