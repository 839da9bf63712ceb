/*
 * Turns a label's string into a flat list of text, sprite and line-break runs in one left-to-right
 * pass. Plain characters gather in a pending buffer, which becomes a text run at a line break, at
 * a recognised tag or at the end of the input. Open colours sit on a stack, and its top colours
 * the text being flushed. A tag that cannot be read consumes nothing: its '<' joins the buffer as
 * an ordinary character and scanning goes on right behind it.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size test must come first, because std::equal reads prefix.size() characters from the
    // text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // bytes above 127.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<Color> ColorValue(std::string_view value) {
    // Spaces outside the quotes are dropped, those inside them stay.
    value = Unquote(Trim(value));
    if (value.empty() || value.front() != '#') {
        return std::nullopt;
    }
    return Color::FromHex(value);
}

struct SpriteTag {
    std::string name;
    int index = 0;
};

// The part after "sprite=": a name, quoted or not, then optionally " index=N".
std::optional<SpriteTag> SpriteValue(std::string_view value) {
    value = Trim(value);
    SpriteTag tag;
    std::string_view rest;
    if (!value.empty() && value.front() == '"') {
        const auto close = value.find('"', 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        tag.name = value.substr(1, close - 1);
        rest = value.substr(close + 1);
    } else {
        // An unquoted name ends at the first space: "coins index=2" gives the name "coins" and the
        // rest " index=2". Without a space, substr up to npos takes the whole value.
        const auto space = value.find(' ');
        tag.name = value.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view{} : value.substr(space);
    }
    if (tag.name.empty()) {
        return std::nullopt;
    }
    rest = Trim(rest);
    if (rest.empty()) {
        return tag;
    }
    if (!StartsWithIgnoringCase(rest, "index=")) {
        return std::nullopt;
    }
    const std::string_view number = Unquote(Trim(rest.substr(6)));
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), tag.index);
    // The end check refuses trailing characters, so "2x" fails although from_chars reads the 2. A
    // number too large for an int comes back as an error.
    if (error != std::errc{} || end != number.data() + number.size() || tag.index < 0) {
        return std::nullopt;
    }
    return tag;
}

class Parser {
public:
    explicit Parser(bool readTags) : _readTags(readTags) {}

    std::vector<RichTextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                // Flushed first so that the text before the break stays ahead of it in the list.
                Flush();
                _runs.push_back(RichTextRun{RichTextRun::Kind::LineBreak, {}, {}, {}, 0});
                ++i;
            } else if (c == '<' && _readTags && ReadTag(text, i)) {
                continue;
            } else {
                _pending.push_back(c);
                ++i;
            }
        }
        Flush();
        // Moves the result out, so a parser serves for one run; Parse and Plain each build a fresh
        // one.
        return std::move(_runs);
    }

private:
    // Reads the tag starting at text[at]; on success moves `at` past it.
    bool ReadTag(std::string_view text, std::size_t& at) {
        const auto close = text.find('>', at);
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view body = text.substr(at + 1, close - at - 1);
        if (StartsWithIgnoringCase(body, "color=")) {
            const auto color = ColorValue(body.substr(6));
            if (!color) {
                return false;
            }
            // The text gathered so far belongs to the colour outside this tag, so it is flushed
            // before the stack changes. "a<color=#FF0000>b</color>c" thus gives "a" without a
            // colour, "b" in red and "c" without a colour.
            Flush();
            _colors.push_back(*color);
        } else if (StartsWithIgnoringCase(body, "/color") && Trim(body.substr(6)).empty()) {
            if (_colors.empty()) {
                return false;
            }
            Flush();
            _colors.pop_back();
        } else if (StartsWithIgnoringCase(body, "sprite=")) {
            auto sprite = SpriteValue(body.substr(7));
            if (!sprite) {
                return false;
            }
            Flush();
            _runs.push_back(RichTextRun{RichTextRun::Kind::Sprite, {}, {}, std::move(sprite->name), sprite->index});
        } else {
            return false;
        }
        // Written only on success, so after a refusal the caller still stands on the '<'.
        at = close + 1;
        return true;
    }

    void Flush() {
        if (_pending.empty()) {
            return;
        }
        std::optional<Color> color;
        if (!_colors.empty()) {
            color = _colors.back();
        }
        _runs.push_back(RichTextRun{RichTextRun::Kind::Text, std::move(_pending), color, {}, 0});
        // A moved-from string has unspecified contents; clearing it makes the buffer empty for the
        // next run.
        _pending.clear();
    }

    bool _readTags;
    std::vector<RichTextRun> _runs;
    std::vector<Color> _colors;
    std::string _pending;
};

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text) { return Parser(true).Run(text); }

std::vector<RichTextRun> RichText::Plain(std::string_view text) { return Parser(false).Run(text); }

}  // namespace engine
