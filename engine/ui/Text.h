#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A label in its rectangle: lines broken at "\n" and, with word wrap, at the rectangle's width;
// aligned across and from top to bottom; rich-text tags read unless turned off (see RichText).
// The font size is in canvas units. Text that does not fit overflows the rectangle.
class Text : public ComponentOf<Text, Graphic> {
public:
    enum class VerticalAlign { Top, Middle, Bottom };

    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextAlign Alignment() const { return _alignment; }
    void SetAlignment(TextAlign alignment) { _alignment = alignment; }
    VerticalAlign GetVerticalAlign() const { return _verticalAlign; }
    void SetVerticalAlign(VerticalAlign align) { _verticalAlign = align; }
    bool WordWrap() const { return _wordWrap; }
    void SetWordWrap(bool wrap) { _wordWrap = wrap; }
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool enabled) { _richText = enabled; }

    void Draw(Renderer& renderer, const DrawContext& context) override;

private:
    std::string _text;
    float _fontSize = 36.0f;
    bool _bold = false;
    TextAlign _alignment = TextAlign::Left;
    VerticalAlign _verticalAlign = VerticalAlign::Top;
    bool _wordWrap = true;
    bool _richText = true;
};

}  // namespace engine
