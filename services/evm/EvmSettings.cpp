/*
 * Looks up the "evm" settings through engine::Settings on each call and keeps no copy, adding the
 * base folder for a relative ABI path and a default for the timeout.
 */
#include "services/evm/EvmSettings.h"

#include "engine/platform/Settings.h"

namespace services {
namespace {

constexpr double kDefaultTimeoutSeconds = 10.0;

}  // namespace

std::vector<std::string> EvmSettings::RpcUrls() { return engine::Settings::GetStringList("evm.rpc_urls"); }

std::string EvmSettings::ContractAddress() { return engine::Settings::GetString("evm.contract_address"); }

std::filesystem::path EvmSettings::AbiFile() {
    const std::filesystem::path file = engine::Settings::GetString("evm.abi_file");
    return file.is_absolute() ? file : engine::Settings::ResourcesDirectory() / file;
}

std::chrono::milliseconds EvmSettings::Timeout() {
    double seconds = engine::Settings::GetDouble("evm.timeout_seconds", kDefaultTimeoutSeconds);
    // Negated rather than written as <= 0.0 so that NaN, for which comparisons are false, also
    // gets the default.
    if (!(seconds > 0.0)) {
        seconds = kDefaultTimeoutSeconds;
    }
    // 2.5 seconds become 2500 ms; the cast drops any fraction of a millisecond.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

}  // namespace services
