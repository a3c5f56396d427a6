/*
 * Maps a control's name to its rect in a computed layout, checking the window's own name first,
 * then a table of band and control names, then each item's caption and value names.
 */
#include "form/ControlPlaces.h"

namespace layout {

std::optional<Rect> PlaceOf(const FormLayout& placed, std::string_view name) {
    using namespace design;
    const struct {
        const char* name;
        // References into `placed`, so the table lives only for this call; a match returns a copy
        // of the rect.
        const Rect& place;
    } named[] = {
        {kInformationBandName, placed.informationBand},
        {kRootGroupName, placed.rootGroup},
        {kLeftGroupName, placed.leftGroup},
        {kSeparatorName, placed.separator},
        {kRightGroupName, placed.rightGroup},
        {kPictureBandName, placed.pictureBand},
        {kLogoName, placed.logo},
        {kIndicatorName, placed.indicator},
        {kEmblemName, placed.emblem},
        {kStatusBandName, placed.statusBand},
        {kStatusName, placed.status},
        {kCloseButtonName, placed.closeButton},
    };
    // The window's rect is not stored in the layout, so it is built from the client size.
    if (name == kFormName) return Rect{0, 0, kClientSize.width, kClientSize.height};
    for (const auto& control : named)
        if (name == control.name) return control.place;
    // Index i of kItems also indexes captions and values, which LayOut fills in that order.
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        if (name == kItems[i].captionName) return placed.captions[i];
        if (name == kItems[i].valueName) return placed.values[i];
    }
    return std::nullopt;
}

}  // namespace layout
