/*
 * Loads wallet apps from a JSON file and looks them up by id or name. Load checks from the outside
 * in: the file, the JSON, the list, then each wallet. It fills a local registry and returns it
 * only after the whole list has passed, so one bad wallet fails the load and no partial list gets
 * out.
 */
#include "services/walletconnect/WalletRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace services {
namespace {

using Json = nlohmann::json;

// A null group reads from the object itself. A missing group, a missing name and a value that is
// not a string all give an empty string.
std::string Text(const Json& object, const char* group, const char* name) {
    const Json* node = &object;
    if (group != nullptr) {
        const auto found = object.find(group);
        if (found == object.end() || !found->is_object()) return {};
        node = &*found;
    }
    const auto found = node->find(name);
    return found != node->end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The casts are needed because std::tolower is undefined for negative char values other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

WalletRegistry WalletRegistry::Load(const std::filesystem::path& file) {
    const auto fail = [&](const std::string& fault) {
        return std::runtime_error("The wallet registry " + file.string() + " " + fault + ".");
    };
    std::ifstream stream(file);
    if (!stream) throw fail("could not be opened");
    // With false as the last argument, bad input gives a discarded value instead of a parse
    // exception.
    const Json document = Json::parse(stream, nullptr, false);
    if (document.is_discarded()) throw fail("is not valid JSON");
    const auto wallets = document.is_object() ? document.find("wallets") : document.end();
    if (!document.is_object() || wallets == document.end() || !wallets->is_array()) throw fail("has no \"wallets\" list");

    WalletRegistry registry;
    for (const Json& wallet : *wallets) {
        if (!wallet.is_object()) throw fail("holds a wallet that is not an object");
        WalletEntry entry{Text(wallet, nullptr, "id"),          Text(wallet, nullptr, "name"),
                          Text(wallet, nullptr, "homepage"),    Text(wallet, "mobile", "native"),
                          Text(wallet, "mobile", "universal"),  Text(wallet, "app", "android"),
                          Text(wallet, "app", "ios")};
        if (entry.id.empty() || entry.name.empty()) throw fail("holds a wallet without an id or a name");
        registry._entries.push_back(std::move(entry));
    }
    return registry;
}

// Scans in file order, so the first of several matches wins. The pointer leads into _entries and
// is usable only while those entries exist.
const WalletEntry* WalletRegistry::Find(std::string_view idOrName) const {
    const auto found = std::find_if(_entries.begin(), _entries.end(), [&](const WalletEntry& entry) {
        return EqualNoCase(entry.id, idOrName) || EqualNoCase(entry.name, idOrName);
    });
    return found == _entries.end() ? nullptr : &*found;
}

}  // namespace services
