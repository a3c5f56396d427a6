// The status text as every window lays it out in its band.
#include <gtest/gtest.h>

#include "form/FormDesign.h"
#include "form/StatusText.h"

namespace {

int TenEach(std::u16string_view text) {
    return static_cast<int>(text.size()) * 10;
}

// As many lines as the band's whole height holds, at least one, centred
// between its top and bottom; the side margins narrow the lines.
TEST(status_text, lines_fill_the_band_and_stand_in_its_middle) {
    struct Case {
        double lineHeight;
        std::size_t lines;
        double top;
    };
    const std::u16string text(200, u'x');  // more than any band holds
    for (const Case& c : {Case{21, 2, 1}, Case{19, 2, 3}, Case{18.4, 2, 3.6}, Case{15, 2, 7},
                          Case{14, 3, 1}, Case{50, 1, 0}}) {
        SCOPED_TRACE(c.lineHeight);
        const status_text::Placed placed = status_text::Place(text, 531, 44, c.lineHeight, TenEach);
        EXPECT_EQ(placed.lines.lines.size(), c.lines);
        EXPECT_NEAR(placed.top, c.top, 1e-9);
        EXPECT_TRUE(placed.lines.cut);
        EXPECT_EQ(placed.left, design::kStatusTextMargins.left);
        EXPECT_EQ(placed.width,
                  531 - design::kStatusTextMargins.left - design::kStatusTextMargins.right);
        for (const std::u16string& line : placed.lines.lines)
            EXPECT_LE(TenEach(line), placed.width);
    }
    const status_text::Placed one = status_text::Place(u"Нэг мөр.", 612, 44, 19, TenEach);
    EXPECT_EQ(one.lines.lines, std::vector<std::u16string>{u"Нэг мөр."});
    EXPECT_NEAR(one.top, 12.5, 1e-9);
    EXPECT_FALSE(one.lines.cut);
}

// A letter the font lacks comes from a face that may need taller lines; the
// lines shown are laid out again at that height, every window alike.
TEST(status_text, lines_are_as_high_as_the_faces_of_what_they_show) {
    struct Case {
        const char* name;
        std::u16string text;
        std::size_t lines;
        double lineHeight;
    };
    const auto height = [](std::u16string_view shown) {
        return shown.find(u'漢') == std::u16string_view::npos ? 21.0 : 23.0;
    };
    for (const Case& c :
         {Case{"the font's own", std::u16string(60, u'x'), 2, 21},
          Case{"a taller face", u"漢" + std::u16string(60, u'x'), 1, 23},
          Case{"taller beyond what is shown", std::u16string(200, u'x') + u"漢", 2, 21}}) {
        SCOPED_TRACE(c.name);
        const status_text::Placed placed = status_text::Place(c.text, 531, 44, height, TenEach);
        EXPECT_EQ(placed.lines.lines.size(), c.lines);
        EXPECT_EQ(placed.lineHeight, c.lineHeight);
        EXPECT_NEAR(placed.top, (44 - c.lineHeight * static_cast<double>(c.lines)) / 2, 1e-9);
    }
}

}  // namespace
