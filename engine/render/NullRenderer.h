#pragma once

#include "engine/render/Renderer.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {

// How many times each drawing call was made.
struct RenderCallCounts {
    int clears = 0;
    int rects = 0;
    int gradientRects = 0;
    int roundedRects = 0;
    int ellipses = 0;
    int lines = 0;
    int polygons = 0;
    int textures = 0;
    int texts = 0;
    int clipPushes = 0;
    int clipPops = 0;
    int presents = 0;

    bool operator==(const RenderCallCounts&) const = default;
};

// Draws nothing and counts the calls, for tests of code that draws.
//
// Text measures are fixed and need no font: every character (UTF-8 code point) is half the
// font size wide and a line is 1.25 times the size high, so layout tests are exact.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Vector2 size = Vector2{540.0f, 960.0f});

    Vector2 Size() const override { return _size; }
    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color) override;
    void FillGradientRect(const Rect& rect, Color from, Color to,
                          GradientDirection direction) override;
    void FillRoundedRect(const Rect& rect, float radius, Color color) override;
    void FillEllipse(Vector2 centre, Vector2 radii, Color color) override;
    void DrawLine(Vector2 from, Vector2 to, float width, Color color) override;
    void FillPolygon(std::span<const Vector2> points, Color color) override;
    void DrawTexture(const Texture& texture, const Rect& destination,
                     const TextureDrawOptions& options = {}) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    Vector2 MeasureText(std::string_view text, const TextStyle& style) override;
    FontMetrics MeasureFont(const TextStyle& style) override;
    void DrawText(std::string_view text, Vector2 topLeft, const TextStyle& style,
                  Color color) override;
    void SetFontFiles(const FontFiles& files) override;
    void Present() override;
    void QueueEvent(const InputEvent& event);
    void PollEvents(std::vector<InputEvent>& events) override;

    const RenderCallCounts& Counts() const { return _counts; }
    // Every run passed to DrawText, in order.
    const std::vector<std::string>& DrawnTexts() const { return _texts; }
    // Forgets the counts and the drawn texts.
    void ResetCounts();

private:
    Vector2 _size;
    RenderCallCounts _counts;
    std::vector<std::string> _texts;
    std::deque<InputEvent> _queued;
};

}  // namespace engine
