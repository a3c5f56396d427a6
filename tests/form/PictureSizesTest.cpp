// The sizes the window's pictures are made and drawn at: each fitted into its
// box, its proportions kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "form/FormLayout.h"

namespace {

TEST(picture_sizes, each_picture_is_fitted_into_its_box) {
    struct Case {
        const char* picture;
        design::Size box, shown, expectedBox, expectedShown, natural;
    };
    const Case cases[] = {
        {"logo", design::kLogoBox, design::kLogoSize, {56, 56}, {48, 56}, {50, 58}},
        {"emblem", design::kEmblemBox, design::kEmblemSize, {61, 61}, {61, 61}, {512, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(c.box.width, c.expectedBox.width);
        EXPECT_EQ(c.box.height, c.expectedBox.height);
        EXPECT_EQ(c.shown.width, c.expectedShown.width);
        EXPECT_EQ(c.shown.height, c.expectedShown.height);
        // Within its box, filling it one way, and its proportions kept to the pixel.
        EXPECT_LE(c.shown.width, c.box.width);
        EXPECT_LE(c.shown.height, c.box.height);
        EXPECT_TRUE(c.shown.width == c.box.width || c.shown.height == c.box.height);
        const long crossed = static_cast<long>(c.shown.width) * c.natural.height -
                             static_cast<long>(c.shown.height) * c.natural.width;
        EXPECT_LT(std::labs(crossed), std::max(c.natural.width, c.natural.height));
    }
}

// Each picture stands in its control: the logo's box is its control; the
// emblem's, as wide as its control, which fills the picture band within the
// panel's frame and so leaves one row below the square emblem.
TEST(picture_sizes, each_picture_stands_in_its_control) {
    const layout::FormLayout placed = layout::LayOut([](std::u16string_view) { return 50.0; });
    EXPECT_EQ(placed.logo.width, design::kLogoBox.width);
    EXPECT_EQ(placed.logo.height, design::kLogoBox.height);
    EXPECT_EQ(placed.emblem.width, design::kEmblemBox.width);
    EXPECT_EQ(placed.emblem.height, design::kPictureBandHeight - 2 * design::kPanelBorder);
    EXPECT_EQ(placed.emblem.height - design::kEmblemSize.height, 1);
}

}  // namespace
