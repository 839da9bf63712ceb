/*
 * Reads a contract's JSON ABI into AbiFunction objects and finds them by name. Load hands the
 * file's text to Parse, which walks the array and builds each function from its name and two
 * parameter lists, using Parameters and StringMember. Malformed structure throws AbiError here,
 * but type names are stored unchecked; inputs are parsed once a signature or call data is made.
 */
#include "services/evm/ContractAbi.h"

#include "services/evm/AbiError.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace services {
namespace {

using Json = nlohmann::json;

std::string StringMember(const Json& entry, const char* name) {
    const auto found = entry.find(name);
    // A missing member gives an empty string and leaves the decision to the caller: Parameters
    // refuses an empty type but accepts an empty name.
    if (found == entry.end()) return {};
    if (!found->is_string()) throw AbiError(std::string("an ABI entry's ") + name + " is not a string");
    return found->get<std::string>();
}

std::vector<AbiParameter> Parameters(const Json& entry, const char* member) {
    std::vector<AbiParameter> parameters;
    const auto found = entry.find(member);
    // A missing list counts as an empty one.
    if (found == entry.end()) return parameters;
    if (!found->is_array()) throw AbiError(std::string("an ABI entry's ") + member + " is not an array");
    for (const Json& parameter : *found) {
        if (!parameter.is_object()) throw AbiError(std::string("an ABI entry's ") + member + " holds a non-object");
        std::string type = StringMember(parameter, "type");
        if (type.empty()) throw AbiError(std::string("a parameter in ") + member + " has no type");
        parameters.push_back({StringMember(parameter, "name"), std::move(type)});
    }
    return parameters;
}

}  // namespace

ContractAbi ContractAbi::Parse(std::string_view json) {
    // With exceptions switched off, bad JSON gives a discarded value, which is not an array, so
    // the next check covers syntax errors too.
    const Json document = Json::parse(json, nullptr, false);
    if (!document.is_array()) {
        throw AbiError("an ABI is a JSON array of entries");
    }
    std::vector<AbiFunction> functions;
    for (const Json& entry : document) {
        if (!entry.is_object()) throw AbiError("an ABI entry is not a JSON object");
        // An entry without a type is a function.
        const std::string type = entry.contains("type") ? StringMember(entry, "type") : "function";
        // Skipped before the name is read, because a constructor entry has no name and would be
        // refused below.
        if (type != "function") continue;
        std::string name = StringMember(entry, "name");
        if (name.empty()) throw AbiError("an ABI function has no name");
        functions.emplace_back(std::move(name), Parameters(entry, "inputs"), Parameters(entry, "outputs"));
    }
    return ContractAbi(std::move(functions));
}

ContractAbi ContractAbi::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // reported here as unreadable.
    if (!in.is_open() || !(text << in.rdbuf())) {
        throw AbiError("cannot read the ABI file " + file.string());
    }
    return Parse(text.str());
}

const AbiFunction& ContractAbi::Function(std::string_view name) const {
    const AbiFunction* match = nullptr;
    for (const AbiFunction& function : _functions) {
        if (function.Name() != name) continue;
        // The search goes on after a hit so that an overload is reported rather than the first
        // match being picked.
        if (match != nullptr) throw AbiError("the ABI has several functions named " + std::string(name));
        match = &function;
    }
    if (match == nullptr) throw AbiError("the ABI has no function named " + std::string(name));
    // The reference points into _functions and is valid only while this ContractAbi lives.
    return *match;
}

}  // namespace services
