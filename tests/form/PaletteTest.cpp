// The colours every window draws with: the look's, whatever the desktop's
// scheme, or a high-contrast scheme's, with the failure's red only where it
// stays readable.
#include <gtest/gtest.h>

#include "form/ColourContrast.h"
#include "form/Palette.h"

namespace {

constexpr design::Colour kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr design::Colour kRed = design::kStatusRed;
const colours::Scheme kLightOnDark{{32, 32, 32}, kWhite, {0, 120, 215}};
const colours::Scheme kHighContrastBlack{kBlack, kWhite, {26, 235, 255}};
const colours::Scheme kHighContrastWhite{kWhite, kBlack, {55, 0, 110}};

// The look's own, also under a light-on-dark scheme: its light backgrounds
// with its dark text, readable on each.
TEST(palette, without_high_contrast_the_look_keeps_its_colours) {
    for (const colours::Scheme& scheme : {kLightOnDark, kHighContrastBlack}) {
        const colours::Palette palette = colours::Of(false, scheme);
        EXPECT_EQ(palette.text, design::look::kText);
        EXPECT_EQ(palette.window, design::look::kWindow);
        EXPECT_EQ(palette.dots, design::look::kDots);
        EXPECT_EQ(colours::StatusColour(palette, true), kRed);
        EXPECT_EQ(colours::StatusColour(palette, false), design::look::kText);
        for (const design::Colour background :
             {palette.window, palette.informationBand, palette.panel, palette.button})
            EXPECT_GE(contrast::Ratio(palette.text, background), contrast::kReadable);
    }
}

// A high-contrast scheme takes over every colour: texts, frames, dots in its
// text colour on its window colour, what is pressed in its highlight; the red stays
// on black and gives way to the text colour on white.
TEST(palette, a_high_contrast_scheme_takes_over_every_colour) {
    struct Case {
        const char* name;
        colours::Scheme scheme;
        design::Colour status;
    };
    for (const Case& c :
         {Case{"black", kHighContrastBlack, kRed}, Case{"white", kHighContrastWhite, kBlack},
          Case{"dark red", {{0x80, 0, 0}, kWhite, kWhite}, kWhite}}) {
        SCOPED_TRACE(c.name);
        const colours::Palette palette = colours::Of(true, c.scheme);
        for (const design::Colour background :
             {palette.window, palette.informationBand, palette.panel, palette.button,
              palette.buttonHover, palette.buttonPressed})
            EXPECT_EQ(background, c.scheme.window);
        for (const design::Colour ink :
             {palette.text, palette.rule, palette.panelFrame, palette.dots, palette.buttonFrame})
            EXPECT_EQ(ink, c.scheme.text);
        for (const design::Colour frame : {palette.buttonHoverFrame, palette.buttonPressedFrame})
            EXPECT_EQ(frame, c.scheme.highlight);
        EXPECT_EQ(colours::StatusColour(palette, true), c.status);
        EXPECT_EQ(colours::StatusColour(palette, false), c.scheme.text);
    }
}

}  // namespace
