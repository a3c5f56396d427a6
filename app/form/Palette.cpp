/*
 * Picks the window's colours: the design's own look unless high contrast is on, in which case
 * every colour comes from the system scheme's window, text and highlight colours.
 */
#include "form/Palette.h"

#include "form/ColourContrast.h"

namespace colours {

Palette Of(bool highContrast, const Scheme& scheme) {
    namespace look = design::look;
    // Outside high contrast the scheme is ignored entirely.
    if (!highContrast)
        return {.window = look::kWindow,
                .informationBand = look::kInformationBand,
                .rule = look::kRule,
                .panel = look::kPanel,
                .panelFrame = look::kPanelFrame,
                .text = look::kText,
                .statusRed = design::kStatusRed,
                .dots = look::kDots,
                .button = look::kButton,
                .buttonFrame = look::kButtonFrame,
                .buttonHover = look::kButtonHover,
                .buttonHoverFrame = look::kButtonHoverFrame,
                .buttonPressed = look::kButtonPressed,
                .buttonPressedFrame = look::kButtonPressedFrame};
    // Texts, frames and the dots in the scheme's text colour on its window
    // colour; what is pressed in its highlight.
    const design::Colour window = scheme.window;
    const design::Colour text = scheme.text;
    // The status red is kept only where it reaches 4.5:1 on the scheme's window colour: on a black
    // window pure red gives (0.2126 + 0.05) / 0.05 ≈ 5.25 and is kept, while on white it gives
    // about 4.0 and falls back to the text colour.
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
