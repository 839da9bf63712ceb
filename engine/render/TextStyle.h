#pragma once

namespace engine {

// How a run of text is set: the font size in logical pixels (the height of a line of the
// regular face is about 1.16 times this) and the face.
struct TextStyle {
    float size = 24.0f;
    bool bold = false;
};

// Vertical measures of a face at a size, in logical pixels.
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    // Distance between the tops of two successive lines.
    float lineHeight = 0.0f;
};

}  // namespace engine
