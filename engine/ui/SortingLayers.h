#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named layers drawables sort in, in drawing order, "Default" first: a drawable in a later
// layer is drawn over every drawable of an earlier one, and its sorting order counts within its
// layer. The game names its layers once, before it builds its scene. Main thread.
class SortingLayers {
public:
    static constexpr std::string_view DEFAULT = "Default";

    // The layers after "Default", in drawing order; replaces any named before.
    static void Define(std::vector<std::string> layersAfterDefault);
    // The layer's place in drawing order (0 for "Default"); a name never defined throws
    // std::invalid_argument.
    static int IndexOf(std::string_view name);
};

}  // namespace engine
