#pragma once

#include <windows.h>

#include "GdiObjects.h"
#include "form/FormLayout.h"
#include "form/Palette.h"

// The window draws its bands itself, in the palette's colours: brushes made
// once for each palette, not in every paint.
class PaletteBrushes {
public:
    PaletteBrushes() = default;
    // Throws std::runtime_error when the system cannot make them.
    explicit PaletteBrushes(const colours::Palette& palette);

    HBRUSH Window() const { return window.get(); }
    HBRUSH InformationBand() const { return informationBand.get(); }
    HBRUSH Rule() const { return rule.get(); }
    HBRUSH Panel() const { return panel.get(); }
    HBRUSH PanelFrame() const { return panelFrame.get(); }

private:
    gdi::Brush window, informationBand, rule, panel, panelFrame;
};

// The information band with its rules, the picture band in its frame and the
// status band, where the layout has them.
void PaintBands(HDC dc, const layout::FormLayout& placed, const PaletteBrushes& brushes);
