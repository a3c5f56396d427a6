// What a screen reader meets in every window.
#include <gtest/gtest.h>

#include "form/AccessibleControls.h"

namespace {

using design::AccessibleRole;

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
        SCOPED_TRACE(c.name);
        const design::AccessibleControl* control = design::AccessibleControlNamed(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role, c.role);
        if (c.accessibleName)
            EXPECT_EQ(std::u16string_view(control->accessibleName), c.accessibleName);
        else
            EXPECT_EQ(control->accessibleName, nullptr) << "read by its own text";
    }
    EXPECT_EQ(design::AccessibleControlNamed("dxLayoutControl1Group_Root"), nullptr)
        << "a group without a frame of its own is nothing to a screen reader";
}

}  // namespace
