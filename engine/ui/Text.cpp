/*
 * Draws a label in screen pixels. The string is parsed into runs, the runs are laid out into lines
 * with the renderer's own text measure, and the lines are then placed by the two alignments and
 * drawn piece by piece.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

void Text::Draw(Renderer& renderer, const DrawContext& context) {
    const Color color = DrawColor(context);
    if (_text.empty() || color.a <= 0.0f) {
        return;
    }
    const Rect area = ScreenRect(context.mapping);
    const TextStyle style{_fontSize * context.mapping.pixelsPerUnit, _bold};
    // Text under one pixel high is skipped before the cost of parsing and layout.
    if (style.size < 1.0f) {
        return;
    }
    const auto runs = _richText ? RichText::Parse(_text) : RichText::Plain(_text);
    // A width of 0 tells the layout not to wrap.
    const auto lines = TextLayout::Lay(runs, _wordWrap ? area.width : 0.0f, style.size,
                                       [&](std::string_view text) { return renderer.MeasureText(text, style).x; });
    const float lineHeight = renderer.MeasureFont(style).lineHeight;
    const float height = lineHeight * static_cast<float>(lines.size());
    float y = area.y;
    if (_verticalAlign == VerticalAlign::Middle) {
        // Goes negative when the text is taller than the rectangle: 120 in 100 starts 10 above it
        // and overflows equally at both ends.
        y += (area.height - height) * 0.5f;
    } else if (_verticalAlign == VerticalAlign::Bottom) {
        y += area.height - height;
    }
    for (const TextLine& line : lines) {
        float x = area.x;
        if (_alignment == TextAlign::Center) {
            x += (area.width - line.width) * 0.5f;
        } else if (_alignment == TextAlign::Right) {
            x += area.width - line.width;
        }
        for (const TextPiece& piece : line.pieces) {
            if (piece.sprite != nullptr) {
                TextureDrawOptions options;
                // Sprites keep their own colours and take only the label's opacity.
                options.tint = Color::White().WithAlpha(color.a);
                // The sprite is as high as the font size, centred in the line's height.
                const Rect box{x + piece.x, y + (lineHeight - style.size) * 0.5f, piece.width, style.size};
                renderer.DrawSprite(*piece.sprite, box, options);
            } else {
                // Opacities multiply: a tag colour at 0.5 in a label at 0.5 is drawn at 0.25.
                const Color pieceColor = piece.color ? piece.color->WithAlpha(piece.color->a * color.a) : color;
                renderer.DrawText(piece.text, Vector2{x + piece.x, y}, style, pieceColor);
            }
        }
        y += lineHeight;
    }
}

}  // namespace engine
