#include <gtest/gtest.h>

#include "form/Characters.h"
#include "form/DisplayText.h"

namespace {

using display::Bounded;

TEST(DisplayText, ShortTextsStayExactlyAsSent) {
    for (std::u16string_view text : {u"", u"<b>104</b>&amp; x", u"Хэвийн\r\n\t"})
        EXPECT_EQ(Bounded(text), text);
    EXPECT_EQ(Bounded(std::u16string(display::kDisplayLimit, u'x')).size(), display::kDisplayLimit);
}

TEST(DisplayText, LongTextsAreCutAndMarked) {
    const std::u16string text(10'000'000, u'ж');
    const std::u16string bounded = Bounded(text);
    EXPECT_EQ(bounded, std::u16string(display::kDisplayLimit, u'ж') + characters::kEllipsis);
    EXPECT_EQ(Bounded(u"abcdef", 3), u"abc…");
}

TEST(DisplayText, NoCharacterIsSplit) {
    // "a" then U+1F600 as a surrogate pair: a cut after two code units would
    // keep only the pair's first half.
    EXPECT_EQ(Bounded(u"a\U0001F600b", 2), u"a…");
    EXPECT_EQ(Bounded(u"a\U0001F600b", 3), u"a\U0001F600…");
    // A combining mark belongs to the letter before it, as in a label's fitting.
    EXPECT_EQ(Bounded(u"ae\u0301\u0301b", 2), u"a…");
    EXPECT_EQ(Bounded(u"ae\u0301\u0301b", 4), u"ae\u0301\u0301…");
}

}  // namespace
