#pragma once

#include "services/evm/AbiFunction.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace services {

// The function entries of a contract's JSON ABI (events, errors and the constructor are skipped).
class ContractAbi {
public:
    // Throws AbiError when the text is not a JSON array of ABI entries.
    static ContractAbi Parse(std::string_view json);
    // Throws AbiError when the file cannot be read or does not hold an ABI.
    static ContractAbi Load(const std::filesystem::path& file);

    // Throws AbiError when no function has that name, or several do (an overload needs its
    // signature, which the reads here never need).
    const AbiFunction& Function(std::string_view name) const;
    const std::vector<AbiFunction>& Functions() const { return _functions; }

private:
    explicit ContractAbi(std::vector<AbiFunction> functions) : _functions(std::move(functions)) {}

    std::vector<AbiFunction> _functions;
};

}  // namespace services
