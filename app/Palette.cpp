#include "Palette.h"

#include "ColourContrast.h"

namespace colours {

Palette Of(bool highContrast, const Scheme& scheme) {
    namespace skin = design::skin;
    if (!highContrast)
        return {false,
                skin::kWindow,
                skin::kInformationBand,
                skin::kRule,
                skin::kPanel,
                skin::kPanelFrame,
                skin::kText,
                design::kStatusRed,
                skin::kDots,
                skin::kButton,
                skin::kButtonFrame,
                skin::kButtonHover,
                skin::kButtonHoverFrame,
                skin::kButtonPressed,
                skin::kButtonPressedFrame,
                skin::kSelection,
                skin::kSelectedText};
    // Texts, frames and the dots in the scheme's text colour on its window
    // colour; what is pressed or selected in its highlight.
    const design::Colour window = scheme.window;
    const design::Colour text = scheme.text;
    return {true,
            window,
            window,
            text,
            window,
            text,
            text,
            contrast::ReadableOn(window, design::kStatusRed, text),
            text,
            window,
            text,
            window,
            scheme.highlight,
            window,
            scheme.highlight,
            scheme.highlight,
            scheme.highlightedText};
}

}  // namespace colours
