#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/FontFiles.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Measures and renders single runs of text with SDL_ttf, which needs no display, so every
// backend draws text the same way: a run becomes a white Texture that the backend tints.
//
// Rendered runs and measured widths are cached by face, size and text; a label drawn every
// frame is shaped and rendered once and dropped when it has not been used for a few seconds of
// frames. Measures are in logical
// pixels and match the size a run is drawn at. Main thread only.
class TextRasterizer {
public:
    explicit TextRasterizer(FontFiles files = {});
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Switches fonts; the cache is dropped and the new files are opened on next use.
    void SetFontFiles(FontFiles files);
    // Device pixels per logical pixel: runs are rendered this much finer so text stays sharp on
    // high-density screens.
    void SetPixelScale(float scale);
    float PixelScale() const;

    // The size the run takes when drawn; a zero width for empty text. Zero when the font is
    // missing (see Error).
    Vector2 Measure(std::string_view text, const TextStyle& style);
    FontMetrics Metrics(const TextStyle& style);

    // The run in white at the pixel scale, its alpha carrying the glyph coverage; null for empty
    // text or when the font is missing.
    std::shared_ptr<const Texture> Render(std::string_view text, const TextStyle& style);

    // Ages the cache; call once per presented frame.
    void EndFrame();
    std::size_t CachedRunCount() const;

    // Why text cannot be drawn (a font file that does not open), or empty.
    const std::string& Error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
