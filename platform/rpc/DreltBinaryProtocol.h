#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TVirtualProtocol.h>

namespace Drelt::Platform::TKClient {

// Thrift's binary protocol as the platform speaks it: strict write on, strict read off (the old
// header form without a version word is accepted), and reads that never trust a length more than
// the bytes the transport still holds, so a reply that is not Thrift at all (an HTML error page
// whose first bytes read as a huge length) fails at once instead of allocating that length.
// Skipping an unknown field consumes its bytes without building strings, under the same nesting
// limit as records.
class DreltBinaryProtocol
    : public apache::thrift::protocol::TVirtualProtocol<
          DreltBinaryProtocol, apache::thrift::protocol::TBinaryProtocolT<apache::thrift::transport::TTransport>> {
public:
    static constexpr std::uint32_t DepthLimit = 64;
    static constexpr const char* DepthLimitText = "Depth limit exceeded";

    explicit DreltBinaryProtocol(std::shared_ptr<apache::thrift::transport::TTransport> transport);

    std::uint32_t readMessageBegin(std::string& name, apache::thrift::protocol::TMessageType& messageType,
                                   std::int32_t& seqid);
    std::uint32_t readString(std::string& str);
    std::uint32_t readBinary(std::string& str);
    std::uint32_t skip(apache::thrift::protocol::TType type);

private:
    // Fails unless `size` bytes can still be read from the current message.
    void RequireAvailable(std::int32_t size, const char* what);
    std::uint32_t ReadStringBody(std::string& str, std::int32_t size);
    std::uint32_t SkipBytes(std::int32_t size);
};

}  // namespace Drelt::Platform::TKClient
