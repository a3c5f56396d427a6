// Where every window places its controls, from the design and the widths its
// fonts give the captions.
#include <gtest/gtest.h>

#include <algorithm>

#include "form/FormLayout.h"
#include "form/ScreenPlacement.h"

namespace {

using layout::Rect;

// Every code unit `each` pixels wide: a narrow face, or a wide fallback face.
fitting::Measure Each(double each) {
    return [each](std::u16string_view text) { return each * static_cast<double>(text.size()); };
}

}  // namespace

namespace layout {
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << "x" << rect.height;
}
}  // namespace layout

namespace {

TEST(form_layout, bands_pictures_and_status_keep_the_design) {
    const layout::FormLayout form = layout::LayOut(Each(5));
    EXPECT_EQ(form.informationBand, (Rect{0, 0, 612, 125}));
    EXPECT_EQ(form.informationRule, (Rect{0, 124, 612, 1})) << "the band's last row";
    EXPECT_EQ(form.pictureBand, (Rect{0, 125, 612, 64}));
    EXPECT_EQ(form.statusBand, (Rect{0, 189, 612, 44}));
    EXPECT_EQ(form.logo, (Rect{1, 129, 56, 56}));
    EXPECT_EQ(form.indicator, (Rect{77, 129, 453, 56}));
    EXPECT_EQ(form.emblem, (Rect{550, 126, 61, 62}));
    EXPECT_EQ(form.closeButton, (Rect{534, 196, 75, 30}));
    EXPECT_EQ(form.Status(false), (Rect{0, 189, 612, 44})) << "the whole band";
    EXPECT_EQ(form.Status(true), (Rect{0, 189, 531, 44})) << "room for the button";
}

// The items stack in their groups, each caption right before its value; the
// left group is as wide as its widest caption and its values; the right
// values keep to the group's right edge.
TEST(form_layout, items_stand_in_rows_beside_their_captions) {
    const layout::FormLayout form = layout::LayOut(Each(5));
    const int rows[] = {10, 33, 56, 79, 102};
    int longestLeft = 0;
    for (const design::Item& item : design::kItems)
        if (item.group == design::Group::Left)
            longestLeft = std::max(longestLeft,
                                   static_cast<int>(std::u16string_view(item.caption).size()) * 5);
    int row[2] = {0, 0};
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const bool left = design::kItems[i].group == design::Group::Left;
        SCOPED_TRACE(design::kItems[i].valueName);
        const Rect caption = form.captions[i], value = form.values[i];
        const int top = rows[row[left ? 0 : 1]++];
        EXPECT_EQ(caption.top, top);
        EXPECT_EQ(value.top, top);
        EXPECT_EQ(caption.height, 14);
        EXPECT_EQ(value.height, 14);
        EXPECT_EQ(caption.Right() + 3, value.left);
        if (left) {
            EXPECT_EQ(caption.left, 6);
            EXPECT_EQ(caption.width, longestLeft);
            EXPECT_EQ(value.width, 142);
            EXPECT_EQ(value.Right() + 5, form.separator.left);
        } else {
            EXPECT_EQ(caption.left, form.separator.Right() + 5);
            EXPECT_EQ(value.width, 141);
            EXPECT_EQ(value.Right(), 606);
        }
    }
    EXPECT_EQ(form.separator.top, 10);
    EXPECT_EQ(form.separator.height, 106);
    EXPECT_EQ(form.separator.width, 1);
    EXPECT_EQ(form.leftGroup.Right(), form.values[0].Right());
    EXPECT_EQ(form.rightGroup.left, form.captions[5].left);
    EXPECT_EQ(form.rightGroup.Right(), 606);
}

// A caption is never cut, whatever face draws it: where one needs more room
// than the design leaves it, its value gives the room up (and elides its text).
TEST(form_layout, a_caption_in_a_wide_face_takes_its_room_from_its_value) {
    struct Case {
        const char* face;
        double each;
    };
    for (const Case& face :
         {Case{"narrow", 4}, Case{"wide", 9}, Case{"very wide", 14}, Case{"half pixels", 6.5}}) {
        SCOPED_TRACE(face.face);
        const layout::FormLayout form = layout::LayOut(Each(face.each));
        for (std::size_t i = 0; i < design::kItems.size(); ++i) {
            SCOPED_TRACE(design::kItems[i].valueName);
            const double needed = face.each * std::u16string_view(design::kItems[i].caption).size();
            const Rect caption = form.captions[i], value = form.values[i];
            EXPECT_GE(caption.width, needed) << "the caption shows whole";
            EXPECT_GE(value.width, 0);
            if (design::kItems[i].group == design::Group::Right) {
                EXPECT_EQ(value.Right(), 606) << "the value keeps to the edge";
                EXPECT_EQ(value.width, std::max(0, std::min(141, 606 - caption.Right() - 3)));
            }
        }
    }
}

}  // namespace

namespace {

// The window's frame meets the work area's bottom-right corner, wherever the
// panels leave the work area, whatever the frame.
TEST(form_layout, the_frame_meets_the_work_areas_corner) {
    struct Case {
        const char* name;
        Rect workArea;
        design::Margins frame;
        placement::Point client;
    };
    const Case cases[] = {
        {"no frame", {0, 0, 1024, 768}, {0, 0, 0, 0}, {1024 - 612, 768 - 233}},
        {"panel at the bottom", {0, 0, 1024, 728}, {1, 20, 1, 1}, {1024 - 1 - 612, 728 - 1 - 233}},
        {"panel at the right", {0, 0, 984, 768}, {4, 24, 4, 4}, {984 - 4 - 612, 768 - 4 - 233}},
        {"panel at the left", {40, 0, 984, 768}, {4, 24, 4, 4}, {1024 - 4 - 612, 768 - 4 - 233}},
        {"second monitor", {1920, 30, 1280, 994}, {2, 30, 2, 2}, {3200 - 2 - 612, 1024 - 2 - 233}},
    };
    for (const Case& c : cases) {
        const placement::Point client =
            placement::ClientAtWorkAreaCorner(c.workArea, 612, 233, c.frame);
        EXPECT_EQ(client.x, c.client.x) << c.name;
        EXPECT_EQ(client.y, c.client.y) << c.name;
    }
}

}  // namespace

namespace {

// The rule under the information band is its own last row: no caption, value
// or group of the band reaches it, whatever the fonts make of the captions.
TEST(form_layout, the_rule_under_the_information_band_stays_clear) {
    for (double each : {5.0, 9.0}) {
        SCOPED_TRACE(each);
        const layout::FormLayout form = layout::LayOut(Each(each));
        const Rect& rule = form.informationRule;
        EXPECT_EQ(rule.Bottom(), form.informationBand.Bottom());
        EXPECT_EQ(rule.width, form.informationBand.width);
        for (const Rect& above : {form.rootGroup, form.leftGroup, form.separator, form.rightGroup})
            EXPECT_LE(above.Bottom(), rule.top);
        for (std::size_t i = 0; i < design::kItems.size(); ++i) {
            EXPECT_LE(form.captions[i].Bottom(), rule.top);
            EXPECT_LE(form.values[i].Bottom(), rule.top);
        }
    }
}

}  // namespace
