#include <gtest/gtest.h>

#include "form/Characters.h"
#include "form/TextFitting.h"

namespace {

using fitting::ElideStart;
using fitting::WrapLines;

// Every code unit 10 pixels wide, the ellipsis too: widths are easy to reckon.
int TenEach(std::u16string_view text) {
    return static_cast<int>(text.size()) * 10;
}

// Surrogate pairs and combining marks count as one glyph of 10 pixels.
int TenPerGlyph(std::u16string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (characters::IsBoundary(text, i)) width += 10;
    return width;
}

TEST(text_fitting, value_that_fits_is_kept_whole) {
    EXPECT_EQ(ElideStart(u"C:\\db", 50, TenEach), u"C:\\db");
    EXPECT_EQ(ElideStart(u"", 0, TenEach), u"");
}

TEST(text_fitting, long_value_keeps_its_end_after_an_ellipsis) {
    EXPECT_EQ(ElideStart(u"C:\\Users\\Kassa\\db", 60, TenEach), u"…sa\\db");
}

TEST(text_fitting, value_is_never_cut_inside_a_character) {
    // U+1F600 (a surrogate pair) and "e" with a combining acute accent.
    const std::u16string text = u"ab\U0001F600e\u0301cd";
    for (int width = 10; width <= 80; width += 10) {
        const std::u16string shown = ElideStart(text, width, TenPerGlyph);
        ASSERT_FALSE(shown.empty());
        const std::u16string_view rest = std::u16string_view(shown).substr(shown[0] == u'…');
        EXPECT_TRUE(text.ends_with(rest)) << width;
        EXPECT_TRUE(characters::IsBoundary(text, text.size() - rest.size())) << width;
        EXPECT_LE(TenPerGlyph(shown), std::max(width, 10)) << width;
    }
}

TEST(text_fitting, lines_break_after_blanks_and_at_line_feeds) {
    const std::vector<std::u16string> expected{u"one two", u"three", u"four"};
    EXPECT_EQ(WrapLines(u"one two three\r\nfour", 80, 5, TenEach).lines, expected);
    EXPECT_EQ(WrapLines(u"one two   three\nfour", 80, 5, TenEach).lines, expected);
}

TEST(text_fitting, word_longer_than_a_line_breaks_inside) {
    const std::vector<std::u16string> expected{u"abcd", u"efgh", u"ij"};
    EXPECT_EQ(WrapLines(u"abcdefghij", 40, 5, TenEach).lines, expected);
    // Narrower than one glyph: still one glyph a line, so the text ends.
    EXPECT_EQ(WrapLines(u"ab", 5, 5, TenEach).lines, (std::vector<std::u16string>{u"a", u"b"}));
}

TEST(text_fitting, text_beyond_the_last_line_ends_it_with_an_ellipsis) {
    // The last line holds as much as fits beside the ellipsis.
    EXPECT_EQ(WrapLines(u"one two three four five", 80, 2, TenEach).lines,
              (std::vector<std::u16string>{u"one two", u"three f…"}));
    EXPECT_EQ(WrapLines(u"one two threefourfive six", 80, 2, TenEach).lines,
              (std::vector<std::u16string>{u"one two", u"threefo…"}));
    // Blanks before the ellipsis are dropped.
    EXPECT_EQ(WrapLines(u"one two three  four", 80, 2, TenEach).lines,
              (std::vector<std::u16string>{u"one two", u"three…"}));
    // A line feed after the last visible line counts as more text.
    EXPECT_EQ(WrapLines(u"a\nb\nc", 80, 2, TenEach).lines,
              (std::vector<std::u16string>{u"a", u"b…"}));
}

TEST(text_fitting, text_that_fits_has_no_ellipsis) {
    EXPECT_EQ(WrapLines(u"one two three", 80, 2, TenEach).lines,
              (std::vector<std::u16string>{u"one two", u"three"}));
    EXPECT_TRUE(WrapLines(u"", 80, 2, TenEach).lines.empty());
    EXPECT_FALSE(WrapLines(u"one two three", 80, 2, TenEach).cut);
    // Its own "…" at the end is no sign of a cut.
    EXPECT_FALSE(WrapLines(u"one…", 80, 1, TenEach).cut);
    EXPECT_TRUE(WrapLines(u"one two three", 80, 1, TenEach).cut);
}

TEST(text_fitting, huge_text_is_laid_out_by_few_measures) {
    const std::u16string huge(1'000'000, u'x');
    int measures = 0;
    const auto counting = [&](std::u16string_view text) {
        ++measures;
        return TenEach(text);
    };
    const fitting::Lines wrapped = WrapLines(huge, 600, 2, counting);
    const std::vector<std::u16string>& lines = wrapped.lines;
    EXPECT_TRUE(wrapped.cut);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 60u);
    EXPECT_EQ(lines[1], std::u16string(59, u'x') + u"…");
    EXPECT_LT(measures, 200);
}

}  // namespace

namespace {

// A value label is one line: each line break shows as one blank, so that the
// words do not run together; the label's tooltip keeps the text as sent.
TEST(text_fitting, a_value_shows_each_line_break_as_one_blank) {
    struct Case {
        const char16_t* sent;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Хэвийн\r\nбус", u"Хэвийн бус"},
        {u"a\nb", u"a b"},
        {u"a\rb", u"a b"},
        {u"a\n\nb", u"a  b"},
        {u"a\r\n\r\nb", u"a  b"},
        {u"a\u2028b\u2029c", u"a b c"},
        {u"\r\n", u" "},
        {u"no break", u"no break"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitting::OnOneLine(c.sent), c.shown);
        const fitting::Lines value = fitting::ValueLine(c.sent, 1000, TenEach);
        ASSERT_EQ(value.lines.size(), 1u);
        EXPECT_EQ(value.lines.front(), c.shown);
        EXPECT_EQ(value.flattened, c.shown != c.sent);
    }
    // Cut where it does not fit, from the one line.
    EXPECT_EQ(fitting::ValueLine(u"C:\\Users\r\nKassa\\db", 80, TenEach).lines.front(),
              u"…assa\\db");
}

// Each line says where it begins in the text: the status label selects and
// copies the text as sent from what it shows.
TEST(text_fitting, lines_know_where_they_begin) {
    const fitting::Lines wrapped = WrapLines(u"one two three\r\nfour five six", 80, 3, TenEach);
    EXPECT_EQ(wrapped.lines, (std::vector<std::u16string>{u"one two", u"three", u"four fi…"}));
    EXPECT_EQ(wrapped.starts, (std::vector<std::size_t>{0, 8, 15}));
}

}  // namespace
