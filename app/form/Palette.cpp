#include "form/Palette.h"

#include "form/ColourContrast.h"

namespace colours {

Palette Of(bool highContrast, const Scheme& scheme) {
    namespace skin = design::skin;
    if (!highContrast)
        return {.window = skin::kWindow,
                .informationBand = skin::kInformationBand,
                .rule = skin::kRule,
                .panel = skin::kPanel,
                .panelFrame = skin::kPanelFrame,
                .text = skin::kText,
                .statusRed = design::kStatusRed,
                .dots = skin::kDots,
                .button = skin::kButton,
                .buttonFrame = skin::kButtonFrame,
                .buttonHover = skin::kButtonHover,
                .buttonHoverFrame = skin::kButtonHoverFrame,
                .buttonPressed = skin::kButtonPressed,
                .buttonPressedFrame = skin::kButtonPressedFrame};
    // Texts, frames and the dots in the scheme's text colour on its window
    // colour; what is pressed in its highlight.
    const design::Colour window = scheme.window;
    const design::Colour text = scheme.text;
    return {.window = window,
            .informationBand = window,
            .rule = text,
            .panel = window,
            .panelFrame = text,
            .text = text,
            .statusRed = contrast::ReadableOn(window, design::kStatusRed, text),
            .dots = text,
            .button = window,
            .buttonFrame = text,
            .buttonHover = window,
            .buttonHoverFrame = scheme.highlight,
            .buttonPressed = window,
            .buttonPressedFrame = scheme.highlight};
}

}  // namespace colours
