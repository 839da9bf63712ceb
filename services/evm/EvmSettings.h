#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace services {

// The "evm" settings: where the association contract is read and how.
class EvmSettings {
public:
    EvmSettings() = delete;

    // evm.rpc_urls: the JSON-RPC endpoints in their fixed order, each used exactly as written.
    static std::vector<std::string> RpcUrls();
    // evm.contract_address: 0x and 40 hex digits.
    static std::string ContractAddress();
    // evm.abi_file: the contract's JSON ABI; a relative path is taken from the resources folder.
    static std::filesystem::path AbiFile();
    // evm.timeout_seconds: the time limit of one call (10 s when unset or not above zero).
    static std::chrono::milliseconds Timeout();
};

}  // namespace services
