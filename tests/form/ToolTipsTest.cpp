// A label's tooltip: its whole text where the label does not show it as sent,
// known from the fitting itself, in every window alike.
#include <gtest/gtest.h>

#include "form/ToolTips.h"

namespace {

double TenEach(std::u16string_view text) {
    return static_cast<double>(text.size()) * 10;
}

TEST(tooltips, a_value_gets_its_whole_text_only_where_it_is_not_shown_as_sent) {
    struct Case {
        const char* name;
        std::u16string_view text;
        double width;
        bool cut;
        bool flattened;
    };
    for (const Case& c : {
             Case{"fits", u"001", 100, false, false},
             Case{"fits exactly", u"0123456789", 100, false, false},
             Case{"cut", u"C:\\PosAPI\\db", 100, true, false},
             Case{"line breaks as blanks", u"a\r\nb", 100, false, true},
             Case{"both", u"Хэвийн\r\nбус байна", 100, true, true},
             // A text that only looks like a cut one is shown as sent.
             Case{"ends like a cut", u"…12", 100, false, false},
         }) {
        SCOPED_TRACE(c.name);
        const fitting::Lines shown = fitting::ValueLine(c.text, c.width, TenEach);
        EXPECT_EQ(shown.cut, c.cut);
        EXPECT_EQ(shown.flattened, c.flattened);
        EXPECT_EQ(tooltip::TextOf(shown, c.text), c.cut || c.flattened ? c.text : u"");
    }
}

TEST(tooltips, the_status_gets_its_whole_text_only_where_it_is_cut) {
    const std::u16string text = u"aaaa bbbb cccc dddd";
    EXPECT_EQ(tooltip::TextOf(fitting::WrapLines(text, 100, 2, TenEach), text), u"");
    EXPECT_EQ(tooltip::TextOf(fitting::WrapLines(text, 40, 2, TenEach), text), text);
    EXPECT_EQ(tooltip::TextOf(fitting::ValueLine(u"", 40, TenEach), u""), u"");
}

}  // namespace
