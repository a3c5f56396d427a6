#include "form/FormLayout.h"

#include <algorithm>
#include <cmath>

namespace layout {

FormLayout LayOut(const fitting::Measure& captionWidth) {
    using namespace design;
    FormLayout form;
    std::array<int, kItems.size()> captionWidths{};
    int leftCaptionWidth = 0;
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        // A caption drawn in part of a pixel still needs the whole of it.
        captionWidths[i] = static_cast<int>(std::ceil(captionWidth(kItems[i].caption)));
        if (kItems[i].group == Group::Left)
            leftCaptionWidth = std::max(leftCaptionWidth, captionWidths[i]);
    }

    const int width = kClientSize.width;

    // Information band: the items stack from the top of each group; the left
    // group is as wide as its items, the right one takes the rest.
    form.informationBand = {0, 0, width, kInformationBandHeight};
    form.informationRule = {0, kInformationBandHeight - kRuleWidth, width, kRuleWidth};
    const int top = kRootGroupMargins.top;
    const int groupsHeight = kInformationBandHeight - top - kRootGroupMargins.bottom;
    const int leftGroup = kRootGroupMargins.left;
    const int leftValue = leftGroup + leftCaptionWidth + kCaptionSpacing;
    const int leftEnd = leftValue + kLeftValueSize.width;
    const int rightEnd = width - kRootGroupMargins.right;
    form.rootGroup = {leftGroup, top, rightEnd - leftGroup, groupsHeight};
    form.leftGroup = {leftGroup, top, leftEnd - leftGroup, groupsHeight};
    form.separator = {leftEnd + kGroupSpacing, top, kSeparatorWidth, groupsHeight};
    const int rightGroup = form.separator.Right() + kGroupSpacing;
    form.rightGroup = {rightGroup, top, std::max(0, rightEnd - rightGroup), groupsHeight};
    const int rightValue = rightEnd - kRightValueSize.width;
    int rows[2] = {0, 0};
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const bool left = kItems[i].group == Group::Left;
        const Size value = ValueSize(kItems[i].group);
        const int y = top + rows[left ? 0 : 1]++ * (value.height + kItemSpacing);
        if (left) {
            form.captions[i] = {leftGroup, y, leftCaptionWidth, value.height};
            form.values[i] = {leftValue, y, value.width, value.height};
        } else {
            const int room = rightValue - kCaptionSpacing - rightGroup;
            const int caption = std::max(room, captionWidths[i]);
            const int valueLeft = std::min(rightGroup + caption + kCaptionSpacing, rightEnd);
            form.captions[i] = {rightGroup, y, caption, value.height};
            form.values[i] = {valueLeft, y, rightEnd - valueLeft, value.height};
        }
    }

    // Picture band: logo at the left, emblem at the right, both inside the
    // panel's frame; the dots fill the space between, within their margins.
    form.pictureBand = {0, kInformationBandHeight, width, kPictureBandHeight};
    const int innerTop = form.pictureBand.top + kPanelBorder;
    const int innerHeight = kPictureBandHeight - 2 * kPanelBorder;
    form.logo = {kPanelBorder, innerTop + (innerHeight - kLogoBox.height) / 2, kLogoBox.width,
                 kLogoBox.height};
    form.emblem = {width - kPanelBorder - kEmblemBox.width, innerTop, kEmblemBox.width,
                   innerHeight};
    const int indicatorLeft = form.logo.Right() + kIndicatorMargins.left;
    form.indicator = {indicatorLeft, innerTop + kIndicatorMargins.top,
                      form.emblem.left - kIndicatorMargins.right - indicatorLeft,
                      innerHeight - kIndicatorMargins.top - kIndicatorMargins.bottom};

    // Status band: the status text fills it; the close button, once shown,
    // stands at its right edge within the default margins.
    form.statusBand = {0, form.pictureBand.Bottom(), width, kStatusBandHeight};
    form.status = form.statusBand;
    form.closeButton = {width - kDefaultMargin - kCloseButtonSize.width,
                        form.statusBand.top + (kStatusBandHeight - kCloseButtonSize.height) / 2,
                        kCloseButtonSize.width, kCloseButtonSize.height};
    form.statusBesideButton = form.statusBand;
    form.statusBesideButton.width = form.closeButton.left - kDefaultMargin;
    return form;
}

}  // namespace layout
