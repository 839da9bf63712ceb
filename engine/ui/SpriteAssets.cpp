#include "engine/ui/SpriteAssets.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, std::vector<Sprite>, std::less<>>& Sets() {
    // Never destroyed: labels may still look sprites up while the process exits.
    static auto* sets = new std::map<std::string, std::vector<Sprite>, std::less<>>;
    return *sets;
}

}  // namespace

void SpriteAssets::Register(std::string name, std::vector<Sprite> sprites) {
    Sets()[std::move(name)] = std::move(sprites);
}

const Sprite* SpriteAssets::Find(std::string_view name, int index) {
    const auto found = Sets().find(name);
    if (found == Sets().end() || index < 0 || index >= static_cast<int>(found->second.size())) {
        return nullptr;
    }
    return &found->second[static_cast<std::size_t>(index)];
}

}  // namespace engine
