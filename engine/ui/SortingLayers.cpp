/*
 * Keeps the layer names in one process-wide list, where a name's position is its drawing order.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{std::string(SortingLayers::DEFAULT)};
    return layers;
}

}  // namespace

void SortingLayers::Define(std::vector<std::string> layersAfterDefault) {
    layersAfterDefault.insert(layersAfterDefault.begin(), std::string(DEFAULT));
    // Indices handed out earlier are not updated, so a new order does not reach whoever stored
    // one.
    Layers() = std::move(layersAfterDefault);
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& layers = Layers();
    // A name listed twice resolves to its earlier place.
    const auto found = std::find(layers.begin(), layers.end(), name);
    if (found == layers.end()) {
        throw std::invalid_argument("no sorting layer is named \"" + std::string(name) + "\"");
    }
    return static_cast<int>(found - layers.begin());
}

}  // namespace engine
