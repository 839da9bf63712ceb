#pragma once

#include <functional>
#include <string>
#include <utility>

namespace apache::thrift::protocol {
class TProtocol;
}

namespace Drelt::Platform::TKClient {

// A generated record or exception: it writes itself to and reads itself from a Thrift protocol.
template <typename Record>
concept ThriftRecord = requires(Record& record, apache::thrift::protocol::TProtocol* protocol) {
    std::as_const(record).write(protocol);
    record.read(protocol);
};

// Runs a record's write on the binary protocol, or its read on the bytes given.
std::string EncodeBinary(const std::function<void(apache::thrift::protocol::TProtocol*)>& write);
void DecodeBinary(const std::string& bytes, const std::function<void(apache::thrift::protocol::TProtocol*)>& read);

// A record in the binary protocol, as it travels on the wire: only set fields are written, so the
// bytes of two records are equal exactly when the records are, and set-flags survive being kept on
// disk.
template <ThriftRecord Record>
std::string ToBytes(const Record& record) {
    return EncodeBinary([&record](apache::thrift::protocol::TProtocol* protocol) { record.write(protocol); });
}

// Throws a Thrift protocol or transport error when the bytes are not such a record.
template <ThriftRecord Record>
Record FromBytes(const std::string& bytes) {
    Record record;
    DecodeBinary(bytes, [&record](apache::thrift::protocol::TProtocol* protocol) { record.read(protocol); });
    return record;
}

}  // namespace Drelt::Platform::TKClient
