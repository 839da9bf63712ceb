/*
 * Builds a function's signature text from its name and input types, and hashes that text to get
 * the selector. Neither result is stored, so each request for a selector parses the input types
 * and hashes again.
 */
#include "services/evm/AbiFunction.h"

#include "services/evm/AbiType.h"
#include "services/evm/Keccak256.h"

#include <utility>

namespace services {
namespace {

std::string CanonicalTypeName(const std::string& type) {
    // Refuses types the codec cannot encode, whose signature it could not vouch for either.
    AbiType::Parse(type);
    // The selector depends on every character of the signature, so the alias has to be spelled
    // out: f(uint) would hash to other bytes than f(uint256).
    if (type == "uint") return "uint256";
    if (type == "uint[]") return "uint256[]";
    return type;
}

}  // namespace

AbiFunction::AbiFunction(std::string name, std::vector<AbiParameter> inputs, std::vector<AbiParameter> outputs)
    : _name(std::move(name)), _inputs(std::move(inputs)), _outputs(std::move(outputs)) {}

std::string AbiFunction::Signature() const {
    std::string signature = _name + "(";
    for (std::size_t i = 0; i < _inputs.size(); ++i) {
        if (i > 0) signature += ",";
        signature += CanonicalTypeName(_inputs[i].type);
    }
    return signature + ")";
}

AbiFunction::Selector AbiFunction::SelectorBytes() const {
    const Keccak256::Digest hash = Keccak256::Of(Signature());
    return {hash[0], hash[1], hash[2], hash[3]};
}

}  // namespace services
