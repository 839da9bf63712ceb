/*
 * Reads Thrift binary messages while checking each string length against what the transport can
 * still deliver. Message headers come in two forms, told apart by the sign of their first word,
 * and both end in the same name, type and sequence id. Strings, binaries and header names all pass
 * through ReadStringBody, and skipped strings through SkipBytes; both call RequireAvailable before
 * touching the data. Read methods return the number of bytes they consumed, so callers can add the
 * results up.
 */
#include "platform/rpc/DreltBinaryProtocol.h"

#include <algorithm>
#include <array>

#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

namespace Drelt::Platform::TKClient {

using apache::thrift::protocol::TInputRecursionTracker;
using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TTransport;
using apache::thrift::transport::TTransportException;

namespace {

// The upper 16 bits of a versioned header word hold the version and the lowest byte the message
// type: 0x80010002 splits into version 0x80010000 and type 2, a reply.
constexpr std::uint32_t VersionMask = 0xffff0000;
constexpr std::uint32_t Version1 = 0x80010000;
// Far above any real reply, and low enough that Thrift's byte estimate for a container
// (element count times the smallest element size) cannot overflow.
constexpr std::int32_t ContainerSizeLimit = 1 << 24;

}  // namespace

DreltBinaryProtocol::DreltBinaryProtocol(std::shared_ptr<TTransport> transport)
    : TVirtualProtocol(std::move(transport)) {
    // The first flag is strict read, the second strict write. The recursion limit takes effect
    // through the TInputRecursionTracker objects in skip, and the container limit in the base
    // class's map, set and list headers.
    setStrict(false, true);
    setRecurisionLimit(DepthLimit);
    setContainerSizeLimit(ContainerSizeLimit);
}

std::uint32_t DreltBinaryProtocol::readMessageBegin(std::string& name, TMessageType& messageType,
                                                    std::int32_t& seqid) {
    std::int32_t first = 0;
    std::uint32_t result = readI32(first);
    // Version1 has its top bit set, so a versioned header reads as a negative number, while a name
    // length cannot be negative. A page starting with "<htm" reads as 0x3c68746d, or 1013478509:
    // it takes the old-form branch and is refused there as a length beyond the message.
    if (first < 0) {
        const std::uint32_t version = static_cast<std::uint32_t>(first) & VersionMask;
        if (version != Version1) {
            throw TProtocolException(TProtocolException::BAD_VERSION,
                                     "Bad version in ReadMessageBegin: " + std::to_string(version));
        }
        messageType = static_cast<TMessageType>(static_cast<std::uint32_t>(first) & 0xff);
        result += readString(name);
        result += readI32(seqid);
    } else {
        // The old form: the first word is the name's length.
        std::int8_t type = 0;
        result += ReadStringBody(name, first);
        result += readByte(type);
        messageType = static_cast<TMessageType>(type);
        result += readI32(seqid);
    }
    return result;
}

std::uint32_t DreltBinaryProtocol::readString(std::string& str) {
    std::int32_t size = 0;
    const std::uint32_t result = readI32(size);
    return result + ReadStringBody(str, size);
}

// Binary and string share one wire form, a four-byte length and then the bytes, so binaries get
// the same length check.
std::uint32_t DreltBinaryProtocol::readBinary(std::string& str) { return readString(str); }

// Consumes one value of the given type and returns its size in bytes. Containers and structs
// recurse, so the stream ends up exactly behind the value and the next field can be read.
std::uint32_t DreltBinaryProtocol::skip(TType type) {
    switch (type) {
        case apache::thrift::protocol::T_BOOL: {
            bool value = false;
            return readBool(value);
        }
        case apache::thrift::protocol::T_BYTE: {
            std::int8_t value = 0;
            return readByte(value);
        }
        case apache::thrift::protocol::T_I16: {
            std::int16_t value = 0;
            return readI16(value);
        }
        case apache::thrift::protocol::T_I32: {
            std::int32_t value = 0;
            return readI32(value);
        }
        case apache::thrift::protocol::T_I64: {
            std::int64_t value = 0;
            return readI64(value);
        }
        case apache::thrift::protocol::T_DOUBLE: {
            double value = 0;
            return readDouble(value);
        }
        case apache::thrift::protocol::T_STRING: {
            std::int32_t size = 0;
            const std::uint32_t result = readI32(size);
            return result + SkipBytes(size);
        }
        case apache::thrift::protocol::T_STRUCT: {
            // Counts one nesting level until this case is left, by return or by exception, so deep
            // nesting throws before it can exhaust the call stack.
            TInputRecursionTracker tracker(*this);
            std::string name;
            std::uint32_t result = readStructBegin(name);
            while (true) {
                TType fieldType = apache::thrift::protocol::T_STOP;
                std::int16_t fieldId = 0;
                result += readFieldBegin(name, fieldType, fieldId);
                // A stop marker has no value and no field end, so the loop must leave before
                // skipping anything.
                if (fieldType == apache::thrift::protocol::T_STOP) {
                    break;
                }
                result += skip(fieldType);
                result += readFieldEnd();
            }
            return result + readStructEnd();
        }
        case apache::thrift::protocol::T_MAP: {
            TInputRecursionTracker tracker(*this);
            TType keyType = apache::thrift::protocol::T_STOP;
            TType valueType = apache::thrift::protocol::T_STOP;
            std::uint32_t size = 0;
            std::uint32_t result = readMapBegin(keyType, valueType, size);
            for (std::uint32_t i = 0; i < size; ++i) {
                // Each key is followed directly by its value, so the two must be skipped in this
                // order.
                result += skip(keyType);
                result += skip(valueType);
            }
            return result + readMapEnd();
        }
        case apache::thrift::protocol::T_SET: {
            TInputRecursionTracker tracker(*this);
            TType elementType = apache::thrift::protocol::T_STOP;
            std::uint32_t size = 0;
            std::uint32_t result = readSetBegin(elementType, size);
            for (std::uint32_t i = 0; i < size; ++i) {
                result += skip(elementType);
            }
            return result + readSetEnd();
        }
        case apache::thrift::protocol::T_LIST: {
            TInputRecursionTracker tracker(*this);
            TType elementType = apache::thrift::protocol::T_STOP;
            std::uint32_t size = 0;
            std::uint32_t result = readListBegin(elementType, size);
            // A list of three 32-bit integers takes 1 byte for the type, 4 for the count and 3 * 4
            // for the elements, 17 in all. An empty list ends after its header.
            for (std::uint32_t i = 0; i < size; ++i) {
                result += skip(elementType);
            }
            return result + readListEnd();
        }
        default:
            // Without a known type the value's length is unknown, so there is no position from
            // which reading could go on.
            throw TProtocolException(TProtocolException::INVALID_DATA,
                                     "Unknown field type " + std::to_string(static_cast<int>(type)));
    }
}

// Only checks; it consumes nothing. Call it before allocating or converting the size to unsigned,
// as a negative size would turn into a huge one. Zero passes the sign check.
void DreltBinaryProtocol::RequireAvailable(std::int32_t size, const char* what) {
    if (size < 0) {
        throw TProtocolException(TProtocolException::NEGATIVE_SIZE,
                                 std::string("Negative ") + what + " length " + std::to_string(size));
    }
    try {
        trans_->checkReadBytesAvailable(size);
    } catch (const TTransportException&) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT, std::string(what) + " length " +
                                                                     std::to_string(size) +
                                                                     " exceeds the rest of the message");
    }
}

// The result leaves out the four length bytes, which readString adds. Any old content of str is
// overwritten, and a size of 0 leaves it empty without a transport read.
std::uint32_t DreltBinaryProtocol::ReadStringBody(std::string& str, std::int32_t size) {
    RequireAvailable(size, "String");
    str.resize(static_cast<std::size_t>(size));
    if (size > 0) {
        trans_->readAll(reinterpret_cast<std::uint8_t*>(str.data()), static_cast<std::uint32_t>(size));
    }
    return static_cast<std::uint32_t>(size);
}

std::uint32_t DreltBinaryProtocol::SkipBytes(std::int32_t size) {
    RequireAvailable(size, "String");
    // A fixed scratch buffer keeps memory use constant for any length: 1300 bytes are read as 512,
    // 512 and 276.
    std::array<std::uint8_t, 512> scratch{};
    auto left = static_cast<std::uint32_t>(size);
    while (left > 0) {
        const std::uint32_t chunk = std::min<std::uint32_t>(left, scratch.size());
        trans_->readAll(scratch.data(), chunk);
        left -= chunk;
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace Drelt::Platform::TKClient
