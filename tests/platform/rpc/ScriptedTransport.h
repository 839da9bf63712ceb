#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TVirtualTransport.h>

#include "platform/rpc/ServiceTransport.h"

// An in-memory transport that records each flushed request and answers it with the next scripted
// reply, accounting the reply's size the way the HTTP transport does.
class ScriptedTransport
    : public apache::thrift::transport::TVirtualTransport<ScriptedTransport, Drelt::Platform::TKClient::ServiceTransport> {
public:
    bool isOpen() const override { return true; }
    void close() override {}

    void write(const std::uint8_t* buffer, std::uint32_t length) { _pending.append(reinterpret_cast<const char*>(buffer), length); }

    void flush() override {
        requests.push_back(std::move(_pending));
        _pending.clear();
        _reply = replies.empty() ? std::string() : std::move(replies.front());
        if (!replies.empty()) {
            replies.pop_front();
        }
        _position = 0;
        resetConsumedMessageSize();
        resetConsumedMessageSize(static_cast<long>(_reply.size()));
    }

    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length) {
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(length, _reply.size() - _position));
        std::memcpy(buffer, _reply.data() + _position, count);
        _position += count;
        countConsumedMessageBytes(count);
        return count;
    }

    std::vector<std::string> requests;
    std::deque<std::string> replies;

private:
    std::string _pending;
    std::string _reply;
    std::size_t _position = 0;
};

// Builds reply messages with Thrift's own binary protocol.
class ReplyWriter {
public:
    explicit ReplyWriter(bool strict = true)
        : _buffer(std::make_shared<apache::thrift::transport::TMemoryBuffer>()),
          _protocol(_buffer) {
        _protocol.setStrict(false, strict);
    }

    apache::thrift::protocol::TBinaryProtocol& Protocol() { return _protocol; }

    // A whole reply: header, then `body` writes the record, then the end of the message.
    template <typename WriteBody>
    std::string Message(const std::string& name, apache::thrift::protocol::TMessageType type, std::int32_t seqid,
                        WriteBody&& body) {
        _protocol.writeMessageBegin(name, type, seqid);
        body(_protocol);
        _protocol.writeMessageEnd();
        std::string bytes = _buffer->getBufferAsString();
        _buffer->resetBuffer();
        return bytes;
    }

private:
    std::shared_ptr<apache::thrift::transport::TMemoryBuffer> _buffer;
    apache::thrift::protocol::TBinaryProtocol _protocol;
};
