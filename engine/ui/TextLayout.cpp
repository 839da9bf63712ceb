/*
 * Breaks runs of text and sprites into lines of positioned pieces. Lay cuts the runs into measured
 * tokens and feeds them in order to a LineBuilder, which starts a new line when the next token
 * would pass the maximum width. When a line ends, its tokens are joined back into as few pieces as
 * their colours and sprites allow, and those are measured again for their final positions.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/SpriteAssets.h"

namespace engine {

namespace {

// The smallest unit that is kept whole on a line: a word, a stretch of spaces or one sprite. A
// word with a colour change inside it makes several tokens.
struct Token {
    std::string text;
    std::optional<Color> color;
    const Sprite* sprite = nullptr;
    bool space = false;
    float width = 0.0f;
};

class LineBuilder {
public:
    // The measure is held by reference, so it must outlive the builder.
    LineBuilder(float maxWidth, const TextLayout::Measure& measure) : _maxWidth(maxWidth), _measure(measure) {}

    void Add(Token token) {
        // With a maximum of 100 and 70 already used, a word 40 wide wraps. A token that is too
        // wide by itself does not wrap on a line without content, so it overflows instead of
        // leaving an empty line. Spaces do not start a wrap.
        const bool wraps = _maxWidth > 0.0f && !token.space && _hasContent && _x + token.width > _maxWidth;
        if (wraps) {
            Break(true);
        }
        if (token.space && _wrapped && !_hasContent) {
            return;
        }
        _x += token.width;
        _hasContent = _hasContent || !token.space;
        _tokens.push_back(std::move(token));
    }

    // Ends the line; at a wrap the spaces around the break are dropped.
    void Break(bool atWrap = false) {
        while (atWrap && !_tokens.empty() && _tokens.back().space) {
            _tokens.pop_back();
        }
        // Runs even without tokens, so two line breaks in a row leave a blank line between them.
        _lines.push_back(Join());
        _tokens.clear();
        _x = 0.0f;
        _hasContent = false;
        _wrapped = atWrap;
    }

    std::vector<TextLine> Finish() {
        // Closes the last line, so even an empty list of runs gives one line.
        Break();
        return std::move(_lines);
    }

private:
    // Joins neighbouring text of one colour and measures the joined runs.
    TextLine Join() const {
        TextLine line;
        for (const Token& token : _tokens) {
            if (token.sprite != nullptr) {
                line.pieces.push_back(TextPiece{{}, {}, token.sprite, 0.0f, token.width});
            } else if (!line.pieces.empty() && line.pieces.back().sprite == nullptr &&
                       line.pieces.back().color == token.color) {
                // Spaces are joined in as well, so words of one colour are drawn as a single
                // string.
                line.pieces.back().text += token.text;
            } else {
                line.pieces.push_back(TextPiece{token.text, token.color, nullptr, 0.0f, 0.0f});
            }
        }
        for (TextPiece& piece : line.pieces) {
            if (piece.sprite == nullptr) {
                // Measured as a whole, because the width of a joined string can differ from the
                // sum of its words, for instance through kerning.
                piece.width = _measure(piece.text);
            }
            // Each piece starts where the one before it ended: pieces 30 and 20 wide sit at 0 and
            // 30.
            piece.x = line.width;
            line.width += piece.width;
        }
        return line;
    }

    float _maxWidth;
    const TextLayout::Measure& _measure;
    std::vector<Token> _tokens;
    std::vector<TextLine> _lines;
    float _x = 0.0f;
    bool _hasContent = false;
    // The current line began at a wrap, so spaces at its start are dropped.
    bool _wrapped = false;
};

}  // namespace

std::vector<TextLine> TextLayout::Lay(const std::vector<RichTextRun>& runs, float maxWidth, float spriteHeight,
                                      const Measure& measure) {
    LineBuilder builder(maxWidth, measure);
    for (const RichTextRun& run : runs) {
        switch (run.kind) {
            case RichTextRun::Kind::LineBreak: builder.Break(); break;
            case RichTextRun::Kind::Sprite: {
                const Sprite* sprite = SpriteAssets::Find(run.spriteName, run.spriteIndex);
                // An unknown sprite takes no room in the line, and the height test also guards the
                // division below.
                if (sprite != nullptr && sprite->source.height > 0.0f) {
                    // Keeps the picture's proportions: a 64 by 32 source at height 20 becomes 40
                    // wide.
                    const float width = spriteHeight * sprite->source.width / sprite->source.height;
                    builder.Add(Token{{}, {}, sprite, false, width});
                }
                break;
            }
            case RichTextRun::Kind::Text: {
                std::size_t start = 0;
                while (start < run.text.size()) {
                    const bool space = run.text[start] == ' ';
                    std::size_t end = start;
                    // Extends the token while the characters stay of one sort: "to  be" gives
                    // "to", two spaces and "be". Only ' ' counts as a space, so a tab stays inside
                    // its word.
                    while (end < run.text.size() && (run.text[end] == ' ') == space) {
                        ++end;
                    }
                    std::string word = run.text.substr(start, end - start);
                    // Measured before the word is moved into the token.
                    const float width = measure(word);
                    builder.Add(Token{std::move(word), run.color, nullptr, space, width});
                    start = end;
                }
                break;
            }
        }
    }
    return builder.Finish();
}

}  // namespace engine
