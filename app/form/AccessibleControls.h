#pragma once

#include <string_view>

#include "form/FormDesign.h"

// What a screen reader meets in the window, the same in every toolkit's
// window: each control by its name, with its role and the name it is read by.
// A label is read by its whole text as sent, never by the part it shows nor
// by its tooltip; a caption comes right before its value, which it labels.
namespace design {

enum class AccessibleRole { Window, Panel, Separator, Label, Picture, Animation, Button };

struct AccessibleControl {
    const char* name;  // the control's object name
    AccessibleRole role;
    // What it is read as; null for a label or a window, read by its own text.
    const char16_t* accessibleName;
};

inline constexpr AccessibleControl kAccessibleControls[] = {
    {kFormName, AccessibleRole::Window, kCaption},
    {kInformationBandName, AccessibleRole::Panel, nullptr},
    {kSeparatorName, AccessibleRole::Separator, nullptr},
    {kPictureBandName, AccessibleRole::Panel, nullptr},
    {kLogoName, AccessibleRole::Picture, kLogoAccessibleName},
    {kIndicatorName, AccessibleRole::Animation, nullptr},
    {kEmblemName, AccessibleRole::Picture, kEmblemAccessibleName},
    {kStatusBandName, AccessibleRole::Panel, nullptr},
    {kStatusName, AccessibleRole::Label, nullptr},
    {kCloseButtonName, AccessibleRole::Button, kCloseCaption},
};

// What every caption and value is.
inline constexpr AccessibleControl kItemLabel{"", AccessibleRole::Label, nullptr};

// The control named `name`: one of the table's, or an item's caption or value
// (labels); null for any other.
constexpr const AccessibleControl* AccessibleControlNamed(std::string_view name) {
    for (const AccessibleControl& control : kAccessibleControls)
        if (name == control.name) return &control;
    for (const Item& item : kItems)
        if (name == item.captionName || name == item.valueName) return &kItemLabel;
    return nullptr;
}

}  // namespace design
