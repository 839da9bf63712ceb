#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace services {

struct AbiParameter {
    std::string name;
    std::string type;  // as the ABI writes it: "uint256", "address", "uint256[]", ...
};

// One function entry of a contract ABI.
class AbiFunction {
public:
    using Selector = std::array<std::uint8_t, 4>;

    AbiFunction(std::string name, std::vector<AbiParameter> inputs, std::vector<AbiParameter> outputs);

    const std::string& Name() const { return _name; }
    const std::vector<AbiParameter>& Inputs() const { return _inputs; }
    const std::vector<AbiParameter>& Outputs() const { return _outputs; }

    // "name(type1,type2)": no spaces, no parameter names, no outputs; "uint" written as uint256.
    // Throws AbiError when an input type is not supported.
    std::string Signature() const;
    // The first four bytes of the signature's Keccak-256.
    Selector SelectorBytes() const;

private:
    std::string _name;
    std::vector<AbiParameter> _inputs;
    std::vector<AbiParameter> _outputs;
};

}  // namespace services
