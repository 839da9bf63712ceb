/*
 * Runs a caller's write or read function against Thrift's binary protocol over an in-memory
 * buffer, turning records into byte strings and back.
 */
#include "platform/rpc/RecordBytes.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <memory>

namespace Drelt::Platform::TKClient {

std::string EncodeBinary(const std::function<void(apache::thrift::protocol::TProtocol*)>& write) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    write(&protocol);
    return buffer->getBufferAsString();
}

void DecodeBinary(const std::string& bytes, const std::function<void(apache::thrift::protocol::TProtocol*)>& read) {
    // The buffer only observes the string, neither copying nor changing it, which is why the
    // const_cast is acceptable and bytes must stay alive until read returns.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data())), static_cast<std::uint32_t>(bytes.size()));
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    read(&protocol);
}

}  // namespace Drelt::Platform::TKClient
