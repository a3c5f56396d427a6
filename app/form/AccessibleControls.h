#pragma once

#include <array>
#include <string_view>

#include "form/FormDesign.h"

// What a screen reader meets in the window, the same in every toolkit's
// window: each control by its name, with its role, the name it is read by and
// the control it stands in. A label is read by its whole text as sent, never
// by the part it shows nor by its tooltip; a caption comes right before its
// value, which it labels. The groups of the information band, which have no
// frame of their own, are nothing to a screen reader: their items stand in
// the band, the separator between the left group's and the right group's.
namespace design {

enum class AccessibleRole { Window, Panel, Separator, Label, Picture, Animation, Button };

struct AccessibleControl {
    const char* name = "";  // the control's object name
    AccessibleRole role = AccessibleRole::Label;
    // What it is read as; null for a label or a window, read by its own text.
    const char16_t* accessibleName = nullptr;
    const char* parent = nullptr;  // the control it stands in; null for the window
};

namespace accessible_detail {

// The window, the bands, the separator and the controls in the bands but the
// information band's items.
inline constexpr std::size_t kFixedControls = 10;

constexpr auto Table() {
    using enum AccessibleRole;
    std::array<AccessibleControl, kFixedControls + 2 * kItems.size()> table{};
    std::size_t next = 0;
    const auto add = [&](const AccessibleControl& control) { table[next++] = control; };
    const auto items = [&](Group group) {
        for (const Item& item : kItems) {
            if (item.group != group) continue;
            add({item.captionName, Label, nullptr, kInformationBandName});
            add({item.valueName, Label, nullptr, kInformationBandName});
        }
    };
    add({kFormName, Window, kCaption, nullptr});
    add({kInformationBandName, Panel, nullptr, kFormName});
    items(Group::Left);
    add({kSeparatorName, Separator, nullptr, kInformationBandName});
    items(Group::Right);
    add({kPictureBandName, Panel, nullptr, kFormName});
    add({kLogoName, Picture, kLogoAccessibleName, kPictureBandName});
    add({kIndicatorName, Animation, nullptr, kPictureBandName});
    add({kEmblemName, Picture, kEmblemAccessibleName, kPictureBandName});
    add({kStatusBandName, Panel, nullptr, kFormName});
    add({kStatusName, Label, nullptr, kStatusBandName});
    add({kCloseButtonName, Button, kCloseCaption, kStatusBandName});
    if (next != table.size()) throw "the table's size counts every control once";
    return table;
}

}  // namespace accessible_detail

// Every control a screen reader meets, in the order it reads them: each
// control before what stands in it, the children of each in their order.
inline constexpr auto kAccessibleControls = accessible_detail::Table();

// The control named `name`; null for any other.
constexpr const AccessibleControl* AccessibleControlNamed(std::string_view name) {
    for (const AccessibleControl& control : kAccessibleControls)
        if (name == control.name) return &control;
    return nullptr;
}

// Calls `each` with every control that stands in `parent`, in reading order.
template <typename Each>
constexpr void ForEachAccessibleChild(std::string_view parent, Each each) {
    for (const AccessibleControl& control : kAccessibleControls)
        if (control.parent && parent == control.parent) each(control);
}

}  // namespace design
