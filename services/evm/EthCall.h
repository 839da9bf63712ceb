#pragma once

#include "services/evm/AbiFunction.h"

#include <cstdint>
#include <string>

namespace services {

// One eth_call ready to go out: the function it reads, the request id its reply must echo, and
// the JSON-RPC request body.
struct EthCall {
    AbiFunction function;
    std::int64_t id = 0;
    std::string body;
};

}  // namespace services
