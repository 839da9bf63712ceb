/*
 * Stands in for a real renderer by counting calls, keeping the drawn strings and computing text
 * sizes by formula. Events queued by hand come back from the next PollEvents.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

NullRenderer::NullRenderer(Vector2 size) : _size(size) {}

void NullRenderer::Clear(Color) { ++_counts.clears; }
void NullRenderer::FillRect(const Rect&, Color) { ++_counts.rects; }
void NullRenderer::FillGradientRect(const Rect&, Color, Color, GradientDirection) {
    ++_counts.gradientRects;
}
void NullRenderer::FillRoundedRect(const Rect&, float, Color) { ++_counts.roundedRects; }
void NullRenderer::FillEllipse(Vector2, Vector2, Color) { ++_counts.ellipses; }
void NullRenderer::DrawLine(Vector2, Vector2, float, Color) { ++_counts.lines; }
void NullRenderer::FillPolygon(std::span<const Vector2>, Color) { ++_counts.polygons; }
void NullRenderer::DrawTexture(const Texture&, const Rect&, const TextureDrawOptions&) {
    ++_counts.textures;
}
void NullRenderer::PushClip(const Rect&) { ++_counts.clipPushes; }
void NullRenderer::PopClip() { ++_counts.clipPops; }

// At size 20, a two-character text containing one two-byte character has 3 bytes but 2 code
// points, so it measures 20 by 25. Empty text has width 0 but keeps the line height.
Vector2 NullRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    std::size_t codePoints = 0;
    for (const char c : text) {
        // Continuation bytes (10xxxxxx) do not start a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++codePoints;
        }
    }
    return Vector2{static_cast<float>(codePoints) * style.size * 0.5f, style.size * 1.25f};
}

FontMetrics NullRenderer::MeasureFont(const TextStyle& style) {
    // The first two values add up to the third, and the third equals the height from MeasureText.
    return FontMetrics{style.size, style.size * 0.25f, style.size * 1.25f};
}

void NullRenderer::DrawText(std::string_view text, Vector2, const TextStyle&, Color) {
    ++_counts.texts;
    // Copies the text, since the view may not outlive the call.
    _texts.emplace_back(text);
}

void NullRenderer::SetFontFiles(const FontFiles&) {}
void NullRenderer::Present() { ++_counts.presents; }

void NullRenderer::QueueEvent(const InputEvent& event) { _queued.push_back(event); }

void NullRenderer::PollEvents(std::vector<InputEvent>& events) {
    // Appends after whatever the caller's vector holds; clearing the queue then delivers each
    // event once.
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
}

// Queued events are kept.
void NullRenderer::ResetCounts() {
    _counts = {};
    _texts.clear();
}

}  // namespace engine
