#pragma once

#include <filesystem>

namespace engine {

// The two font files text is drawn with; the defaults are the Debian DejaVu fonts
// (fonts-dejavu-core). Any TrueType or OpenType file works.
struct FontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine
