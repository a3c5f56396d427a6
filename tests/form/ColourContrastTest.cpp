/*
 * Checks contrast::Ratio against known figures, checks that the look's text colour reaches
 * contrast::kReadable on each of the look's backgrounds, and checks that ReadableOn keeps the
 * status red only on window colours where it reads, giving the scheme's text colour otherwise.
 */
#include <gtest/gtest.h>

#include "form/ColourContrast.h"
#include "form/FormDesign.h"

namespace {

constexpr design::Colour kBlack{0, 0, 0};
constexpr design::Colour kWhite{255, 255, 255};
constexpr design::Colour kRed = design::kStatusRed;

// The ratio ignores argument order and runs from 1 for a colour against itself up to 21 for black
// against white; the grey 0x767676 lands just above 4.5 on white.
TEST(colour_contrast, ratios_match_the_guidelines_figures) {
    EXPECT_DOUBLE_EQ(contrast::Ratio(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(contrast::Ratio(kWhite, kBlack), 21.0) << "the order does not matter";
    EXPECT_DOUBLE_EQ(contrast::Ratio(kRed, kRed), 1.0);
    EXPECT_NEAR(contrast::Ratio(kRed, kWhite), 4.0, 0.01);
    EXPECT_NEAR(contrast::Ratio(kRed, kBlack), 5.25, 0.01);
    EXPECT_NEAR(contrast::Ratio({0x76, 0x76, 0x76}, kWhite), 4.54, 0.01);
}

TEST(colour_contrast, the_looks_text_is_readable_on_every_background_of_the_look) {
    namespace look = design::look;
    for (const design::Colour background :
         {look::kWindow, look::kInformationBand, look::kPanel, look::kButton}) {
        EXPECT_GE(contrast::Ratio(look::kText, background), contrast::kReadable);
    }
}

// The status's red, in a high-contrast scheme, against the scheme's window
// colour: kept on black, given up on white and on a dark red.
TEST(colour_contrast, red_stays_only_where_it_is_readable) {
    struct Case {
        design::Colour window, text;
        bool red;
    };
    // Each case lists the scheme's window colour, its text colour and whether the red should
    // survive; the dark blue case keeps red although its text colour is yellow.
    const Case cases[] = {
        {kBlack, kWhite, true},
        {kWhite, kBlack, false},
        {{0x80, 0, 0}, kWhite, false},
        {{0, 0, 0x40}, {0xff, 0xff, 0}, true},
    };
    for (const Case& scheme : cases) {
        const design::Colour chosen = contrast::ReadableOn(scheme.window, kRed, scheme.text);
        const design::Colour expected = scheme.red ? kRed : scheme.text;
        // The colours are compared channel by channel, so a failure names the channel that
        // differs.
        EXPECT_EQ(chosen.red, expected.red);
        EXPECT_EQ(chosen.green, expected.green);
        EXPECT_EQ(chosen.blue, expected.blue);
    }
}

}  // namespace
