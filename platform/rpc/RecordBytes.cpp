#include "platform/rpc/RecordBytes.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <memory>

namespace Drelt::Platform::TKClient {

std::string ToBytes(const AnalyticsEvent& event) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    event.write(&protocol);
    return buffer->getBufferAsString();
}

AnalyticsEvent AnalyticsEventFromBytes(const std::string& bytes) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data())), static_cast<std::uint32_t>(bytes.size()));
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    AnalyticsEvent event;
    event.read(&protocol);
    return event;
}

}  // namespace Drelt::Platform::TKClient
