/*
 * Covers the way from marked-up text to placed lines. Parsing turns a string into runs of text,
 * sprites and line breaks, and layout measures those runs and breaks them into lines of positioned
 * pieces. The parser tests compare whole lists of runs, and the layout tests feed parsed text to
 * the layout with a renderer whose character widths are fixed, so positions can be worked out by
 * hand.
 */
#include "engine/render/NullRenderer.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteAssets.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::RichText;
using engine::RichTextRun;
using Kind = RichTextRun::Kind;

// These four helpers fill a run's fields by position: kind, text, colour, sprite name, sprite
// index. Fields that a kind does not use stay empty, and they take part in the comparison.
RichTextRun Plain(std::string text) { return {Kind::Text, std::move(text), {}, {}, 0}; }
// The expected colour goes through FromHex as well, so the cases test how tags are read, not how
// hex digits are converted.
RichTextRun Colored(std::string text, const char* hex) { return {Kind::Text, std::move(text), Color::FromHex(hex), {}, 0}; }
RichTextRun SpriteRun(std::string name, int index) { return {Kind::Sprite, {}, {}, std::move(name), index}; }
RichTextRun Break() { return {Kind::LineBreak, {}, {}, {}, 0}; }

struct ParseCase {
    const char* name;
    std::string input;
    std::vector<RichTextRun> expected;
};

class RichTextParseTest : public testing::TestWithParam<ParseCase> {};

// Comparing the full list means that text split into two runs fails even if the characters are
// right.
TEST_P(RichTextParseTest, ReadsTheTagsItKnowsAndKeepsTheRestAsText) {
    EXPECT_EQ(RichText::Parse(GetParam().input), GetParam().expected);
}

// A tag that cannot be read stays in the text character for character and does not split the run
// around it. Tag names match in either case, quotes are optional, a missing sprite index means 0,
// and closing a nested colour brings back the outer one. An open colour also carries on across a
// line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    testing::Values(
        ParseCase{"plain", "Level 12", {Plain("Level 12")}},
        ParseCase{"empty", "", {}},
        ParseCase{"colour_span", "a<color=#FF8000>b</color>c", {Plain("a"), Colored("b", "#FF8000"), Plain("c")}},
        ParseCase{"colour_with_alpha_and_quotes", "<COLOR=\"#00ff0080\">x</Color>", {Colored("x", "#00ff0080")}},
        ParseCase{"sprite_then_amount", "<sprite=\"coin\" index=0> 1,250", {SpriteRun("coin", 0), Plain(" 1,250")}},
        ParseCase{"sprite_without_index", "<sprite=coin>", {SpriteRun("coin", 0)}},
        ParseCase{"sprite_index", "<sprite=\"medal\" index=3>", {SpriteRun("medal", 3)}},
        ParseCase{"nested_colours",
                  "<color=#FF0000>r<color=#00FF00>g</color>r</color>",
                  {Colored("r", "#FF0000"), Colored("g", "#00FF00"), Colored("r", "#FF0000")}},
        ParseCase{"unclosed_colour_runs_to_the_end", "<color=#0000FF>blue\nstill", {Colored("blue", "#0000FF"), Break(), Colored("still", "#0000FF")}},
        ParseCase{"stray_close_is_text", "a</color>b", {Plain("a</color>b")}},
        ParseCase{"unknown_tag_is_text", "<b>bold</b>", {Plain("<b>bold</b>")}},
        ParseCase{"bad_colour_is_text", "<color=red>x", {Plain("<color=red>x")}},
        ParseCase{"bad_sprite_index_is_text", "<sprite=\"coin\" index=-1>", {Plain("<sprite=\"coin\" index=-1>")}},
        ParseCase{"unterminated_tag_is_text", "1 < 2", {Plain("1 < 2")}},
        ParseCase{"line_breaks", "one\n\ntwo", {Plain("one"), Break(), Break(), Plain("two")}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(RichTextTest, PlainModeReadsOnlyLineBreaks) {
    // Even a valid colour tag is kept as text here; only the newline splits the string.
    EXPECT_EQ(RichText::Plain("<color=#FF0000>a\nb"), (std::vector<RichTextRun>{Plain("<color=#FF0000>a"), Break(), Plain("b")}));
}

// NullRenderer measures every character as half the font size: 10 pixels at size 20.
class TextLayoutTest : public testing::Test {
protected:
    // Measures at size 20, so a line's width is ten times its characters. A maxWidth of 0 means no
    // wrapping.
    std::vector<engine::TextLine> Lay(const std::string& text, float maxWidth) {
        return engine::TextLayout::Lay(RichText::Parse(text), maxWidth, 20.0f,
                                       [this](std::string_view run) { return renderer.MeasureText(run, {20.0f, false}).x; });
    }

    // Joins the pieces of each line into one string so that tests can compare where lines break
    // without regard to how they are cut into pieces.
    static std::vector<std::string> Texts(const std::vector<engine::TextLine>& lines) {
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            std::string text;
            for (const auto& piece : line.pieces) {
                text += piece.sprite != nullptr ? "[sprite]" : piece.text;
            }
            texts.push_back(text);
        }
        return texts;
    }

    engine::NullRenderer renderer;
};

TEST_F(TextLayoutTest, WrapsBetweenWordsAndDropsTheSpacesAtTheWrap) {
    // The words "one two" take 70 of the 75 pixels and " three" no longer fits. The space at the
    // wrap is dropped, so the first line is 70 wide, not 80. The newline then breaks after
    // "three".
    const auto lines = Lay("one two three\nfour", 75.0f);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"one two", "three", "four"}));
    EXPECT_FLOAT_EQ(lines[0].width, 70.0f);
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineOverflowsOnItsOwnLine) {
    // The long word needs 80 pixels where 40 are allowed. It is not cut; it gets a line to itself
    // and "b" starts the next.
    EXPECT_EQ(Texts(Lay("a enormous b", 40.0f)), (std::vector<std::string>{"a", "enormous", "b"}));
}

TEST_F(TextLayoutTest, InlineSpriteTakesTheTextHeightTimesItsAspectAndJoinsColourRuns) {
    auto texture = engine::TexturePainter::NewTexture(64, 32);
    // Registered before the layout runs, since the text refers to the sprite only by its name.
    engine::SpriteAssets::Register("coin", {engine::Sprite::FromTexture(texture)});
    // The sprite is 20 * 64 / 32 = 40 wide, "5" follows at x = 40 and the red part at x = 50. The
    // two red zeros come from separate tags of the same colour and become one piece. The space
    // ends the line at 40 + 10 + 20 + 10 = 80, and the unregistered sprite adds neither a piece
    // nor width.
    const auto lines = Lay("<sprite=\"coin\" index=0>5<color=#FF0000>0</color><color=#FF0000>0</color> <sprite=\"none\">", 0.0f);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 4u);
    EXPECT_FLOAT_EQ(lines[0].pieces[0].width, 40.0f);
    EXPECT_EQ(lines[0].pieces[2].text, "00");
    EXPECT_FLOAT_EQ(lines[0].pieces[2].x, 50.0f);
    EXPECT_FLOAT_EQ(lines[0].width, 80.0f);
}

}  // namespace
