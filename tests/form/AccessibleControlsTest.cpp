// What a screen reader meets in every window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/AccessibleControls.h"
#include "form/ControlPlaces.h"

namespace {

using design::AccessibleRole;

// A null expected name means the control must have no accessible name of its own, so a screen
// reader falls back to the text the control shows.
TEST(accessible_controls, every_control_has_its_role_and_name) {
    struct Case {
        const char* name;
        AccessibleRole role;
        const char16_t* accessibleName;
    };
    const Case cases[] = {
        {"Form1", AccessibleRole::Window, u"Tolvex Send Data"},
        {"dxLayoutControl1", AccessibleRole::Panel, nullptr},
        {"dxLayoutSeparatorItem1", AccessibleRole::Separator, nullptr},
        {"Panel2", AccessibleRole::Panel, nullptr},
        {"Image2", AccessibleRole::Picture, u"Лого"},
        {"ActivityIndicator1", AccessibleRole::Animation, nullptr},
        {"Image4", AccessibleRole::Picture, u"Цахим баримтын үйлчилгээний лого"},
        {"cxGroupBox1", AccessibleRole::Panel, nullptr},
        {"lblStatus", AccessibleRole::Label, nullptr},
        {"btnClose", AccessibleRole::Button, u"Хаах"},
        {"dxLayoutItem1", AccessibleRole::Label, nullptr},
        {"cxLabel1", AccessibleRole::Label, nullptr},
        {"dxLayoutItem9", AccessibleRole::Label, nullptr},
        {"cxLabel8", AccessibleRole::Label, nullptr},
    };
    for (const Case& c : cases) {
        // Tags every failure inside this iteration with the case's control name.
        SCOPED_TRACE(c.name);
        const design::AccessibleControl* control = design::AccessibleControlNamed(c.name);
        // ASSERT returns from the whole test, so a control missing from the table ends the test
        // before the later cases run.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role, c.role);
        if (c.accessibleName)
            EXPECT_EQ(std::u16string_view(control->accessibleName), c.accessibleName);
        else
            EXPECT_EQ(control->accessibleName, nullptr) << "read by its own text";
    }
    // Layout groups without a frame must be absent from the table entirely: AccessibleControlNamed
    // must give nullptr for them.
    for (const char* group : {"dxLayoutControl1Group_Root", "dxLayoutGroup1", "dxLayoutGroup2"})
        EXPECT_EQ(design::AccessibleControlNamed(group), nullptr)
            << group << ": a group without a frame of its own is nothing to a screen reader";
}

// Collects the names of the direct children of parent in the order ForEachAccessibleChild visits
// them, which these tests treat as reading order; a leaf gives an empty vector.
std::vector<std::string> ChildrenOf(const char* parent) {
    std::vector<std::string> names;
    design::ForEachAccessibleChild(
        parent, [&](const design::AccessibleControl& child) { names.push_back(child.name); });
    return names;
}

// What stands in what, in the order a screen reader reads it.
TEST(accessible_controls, each_control_stands_in_its_band_in_reading_order) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(ChildrenOf("Form1"), (Names{"dxLayoutControl1", "Panel2", "cxGroupBox1"}));
    // Each caption item comes right before its label, and the separator sits between the fifth
    // pair and the sixth.
    EXPECT_EQ(ChildrenOf("dxLayoutControl1"),
              (Names{"dxLayoutItem1", "cxLabel1", "dxLayoutItem2", "cxLabel2", "dxLayoutItem3",
                     "cxLabel3", "dxLayoutItem4", "cxLabel4", "dxLayoutItem5", "cxLabel9",
                     "dxLayoutSeparatorItem1", "dxLayoutItem6", "cxLabel5", "dxLayoutItem7",
                     "cxLabel6", "dxLayoutItem8", "cxLabel7", "dxLayoutItem9", "cxLabel8"}));
    EXPECT_EQ(ChildrenOf("Panel2"), (Names{"Image2", "ActivityIndicator1", "Image4"}));
    EXPECT_EQ(ChildrenOf("cxGroupBox1"), (Names{"lblStatus", "btnClose"}));
    // One leaf of each kind (label, separator, picture, button) must have no children.
    for (const char* leaf : {"cxLabel1", "dxLayoutSeparatorItem1", "Image4", "btnClose"})
        EXPECT_TRUE(ChildrenOf(leaf).empty()) << leaf;
}

// The table read in order is the tree walked depth first: the window first,
// every other control once, after the control it stands in.
TEST(accessible_controls, the_table_reads_as_its_tree) {
    std::vector<std::string> walked;
    // A lambda cannot name itself, so walk takes itself as self in order to recurse; it records a
    // name before visiting its children, giving a depth-first pre-order.
    const auto walk = [&](const auto& self, const char* name) -> void {
        walked.push_back(name);
        design::ForEachAccessibleChild(
            name, [&](const design::AccessibleControl& child) { self(self, child.name); });
    };
    walk(walk, "Form1");
    std::vector<std::string> table;
    for (const design::AccessibleControl& control : design::kAccessibleControls)
        table.push_back(control.name);
    EXPECT_EQ(walked, table);
    // The ten fixed controls from the window down to the close button, plus two entries (an item
    // and its label) for each design item.
    EXPECT_EQ(table.size(), 10 + 2 * design::kItems.size());
}

// A screen reader finds each control within the one it stands in, with
// captions as narrow as the design's face draws them or a little wider.
TEST(accessible_controls, each_control_lies_within_the_one_it_stands_in) {
    // Each pass measures every code unit at each pixels; 6.5 also brings in fractional caption
    // widths.
    for (double each : {5.0, 6.5}) {
        const layout::FormLayout placed = layout::LayOut(
            [each](std::u16string_view text) { return each * static_cast<double>(text.size()); });
        for (const design::AccessibleControl& control : design::kAccessibleControls) {
            SCOPED_TRACE(control.name);
            const auto place = layout::PlaceOf(placed, control.name);
            ASSERT_TRUE(place.has_value());
            EXPECT_GT(place->width, 0);
            EXPECT_GT(place->height, 0);
            // A control without a parent (the window) has nothing to lie within, so only its size
            // is checked.
            if (!control.parent) continue;
            const auto outer = layout::PlaceOf(placed, control.parent);
            ASSERT_TRUE(outer.has_value());
            EXPECT_GE(place->left, outer->left);
            EXPECT_GE(place->top, outer->top);
            EXPECT_LE(place->Right(), outer->Right());
            EXPECT_LE(place->Bottom(), outer->Bottom());
        }
        // PlaceOf gives an empty optional for a name the form does not contain.
        EXPECT_FALSE(layout::PlaceOf(placed, "Image9").has_value());
    }
}

}  // namespace
