#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One piece of a label after its tags are read.
struct RichTextRun {
    enum class Kind { Text, Sprite, LineBreak };

    Kind kind = Kind::Text;
    // Text runs: the characters.
    std::string text;
    // Text runs: the colour of the innermost open colour tag; none means the label's colour.
    std::optional<Color> color;
    // Sprite runs: the sprite asset's name and the index of the picture in it.
    std::string spriteName;
    int spriteIndex = 0;

    bool operator==(const RichTextRun&) const = default;
};

// Reads the two tags labels use: <color=#RRGGBB> (or #RRGGBBAA) ... </color>, which nest, and
// <sprite="name" index=N> (index 0 when left out). Tag names ignore case and values may be
// quoted. Anything else that looks like a tag, a malformed one, or a </color> with no open
// colour is kept as text; a colour left open runs to the end. "\n" breaks the line.
class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text);
    // No tags: only line breaks are read.
    static std::vector<RichTextRun> Plain(std::string_view text);
};

}  // namespace engine
