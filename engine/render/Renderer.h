#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/FontFiles.h"
#include "engine/render/GradientDirection.h"
#include "engine/render/InputEvent.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureDrawOptions.h"

#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };

// Draws one frame at a time in logical pixels: origin at the top left, y down, the size given
// by Size(). Colours have straight alpha and blend source-over: every backend produces
// colour = source * alpha + destination * (1 - alpha).
//
// A frame is Clear, any number of draws, then Present. Circles, ellipses, rounded rectangles,
// lines and polygons get a one-pixel soft edge; rectangles and textures keep hard edges, so
// whole-pixel rectangles cover exactly their pixels. Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    // The logical size of the frame.
    virtual Vector2 Size() const = 0;

    // Fills the whole frame, ignoring the clip.
    virtual void Clear(Color color) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void FillGradientRect(const Rect& rect, Color from, Color to,
                                  GradientDirection direction) = 0;
    // The radius is limited to half the shorter side.
    virtual void FillRoundedRect(const Rect& rect, float radius, Color color) = 0;
    virtual void FillEllipse(Vector2 centre, Vector2 radii, Color color) = 0;
    virtual void DrawLine(Vector2 from, Vector2 to, float width, Color color) = 0;
    // The points outline a convex polygon, in either winding.
    virtual void FillPolygon(std::span<const Vector2> points, Color color) = 0;
    virtual void DrawTexture(const Texture& texture, const Rect& destination,
                             const TextureDrawOptions& options = {}) = 0;

    // Intersects the clip with the rectangle until the matching PopClip; the stack belongs to
    // one frame.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;

    // Text is one run on one line; line breaking is up to the caller.
    virtual Vector2 MeasureText(std::string_view text, const TextStyle& style) = 0;
    virtual FontMetrics MeasureFont(const TextStyle& style) = 0;
    // The run's box (width from MeasureText, height the font's line height) starts at topLeft.
    virtual void DrawText(std::string_view text, Vector2 topLeft, const TextStyle& style,
                          Color color) = 0;
    virtual void SetFontFiles(const FontFiles& files) = 0;

    virtual void Present() = 0;

    // Appends the input and window events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& events) = 0;

    void FillCircle(Vector2 centre, float radius, Color color) {
        FillEllipse(centre, Vector2{radius, radius}, color);
    }
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
        const Vector2 points[] = {a, b, c};
        FillPolygon(points, color);
    }
    // Draws the sprite's rectangle of its texture; options.source, when set, is a part of it.
    void DrawSprite(const Sprite& sprite, const Rect& destination,
                    const TextureDrawOptions& options = {});
    // Draws the run inside the box, aligned across and centred from top to bottom.
    void DrawTextInRect(std::string_view text, const Rect& box, const TextStyle& style,
                        Color color, TextAlign align);
};

}  // namespace engine
