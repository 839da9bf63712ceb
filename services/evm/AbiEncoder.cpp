/*
 * Turns text arguments into the call data of a contract function. EncodeCall checks the argument
 * count, starts the buffer with the four selector bytes, then parses each input's type name and
 * passes it with its text to EncodeStatic, which picks the conversion by kind and returns one
 * 32-byte word. An AbiError from either step is thrown again with the function's name and the
 * argument's position in front.
 */
#include "services/evm/AbiEncoder.h"

#include "services/evm/AbiError.h"
#include "services/evm/AbiType.h"
#include "services/evm/AbiWord.h"
#include "services/evm/EthereumAddress.h"

#include <algorithm>

namespace services {
namespace {

AbiWord::Bytes EncodeStatic(const AbiType& type, const std::string& argument) {
    switch (type.kind) {
        case AbiType::Kind::Uint:
            return AbiWord::FromDecimal(argument, type.bits);
        case AbiType::Kind::Bool:
            if (argument == "true") return AbiWord::FromUint64(1);
            if (argument == "false") return AbiWord::FromUint64(0);
            throw AbiError("a bool is true or false");
        case AbiType::Kind::Address: {
            // Left-padded: the address sits in the low 20 bytes.
            const EthereumAddress::Bytes address = EthereumAddress::Parse(argument);
            // Zero-initialised, so the 12 bytes in front of the address stay zero.
            AbiWord::Bytes word{};
            std::copy(address.begin(), address.end(), word.end() - EthereumAddress::kSize);
            return word;
        }
        // A dynamic input would take an offset here and its content after all the words, while
        // EncodeCall appends exactly one word per input.
        case AbiType::Kind::String:
        case AbiType::Kind::Array:
            break;
    }
    throw AbiError("inputs of a dynamic type are not supported");
}

}  // namespace

std::vector<std::uint8_t> AbiEncoder::EncodeCall(const AbiFunction& function, std::span<const std::string> arguments) {
    const auto& inputs = function.Inputs();
    // Must come before the loop, which indexes arguments by the position of the input.
    if (arguments.size() != inputs.size()) {
        throw AbiError(function.Name() + " takes " + std::to_string(inputs.size()) + " argument(s), " +
                       std::to_string(arguments.size()) + " given");
    }
    const AbiFunction::Selector selector = function.SelectorBytes();
    std::vector<std::uint8_t> data(selector.begin(), selector.end());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        try {
            const AbiWord::Bytes word = EncodeStatic(AbiType::Parse(inputs[i].type), arguments[i]);
            data.insert(data.end(), word.begin(), word.end());
        } catch (const AbiError& error) {
            throw AbiError(function.Name() + " argument " + std::to_string(i + 1) + ": " + error.what());
        }
    }
    return data;
}

}  // namespace services
