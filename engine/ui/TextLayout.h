#pragma once

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RichText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A run or an inline sprite placed on a line; x is measured from the line's start.
struct TextPiece {
    std::string text;
    std::optional<Color> color;
    // Set for an inline sprite, which is width wide.
    const Sprite* sprite = nullptr;
    float x = 0.0f;
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0.0f;
};

// Breaks parsed runs into lines: at every line break, and with a maximum width also between
// words, so no line is wider than it unless a single word is. Spaces at a wrap are dropped.
// Neighbouring runs of one colour are joined so each is measured and drawn as one piece.
// Inline sprites are spriteHeight high and as wide as their picture's aspect asks; a sprite
// missing from SpriteAssets takes no room.
class TextLayout {
public:
    // The width of a run of text.
    using Measure = std::function<float(std::string_view)>;

    // A maxWidth of 0 or below never wraps.
    static std::vector<TextLine> Lay(const std::vector<RichTextRun>& runs, float maxWidth, float spriteHeight,
                                     const Measure& measure);
};

}  // namespace engine
