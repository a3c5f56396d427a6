#include "BandPainting.h"

#include <stdexcept>

#include "ColourScheme.h"

namespace {

gdi::Brush MakeBrush(design::Colour colour) {
    gdi::Brush made(CreateSolidBrush(colours::Ref(colour)));
    if (!made) throw std::runtime_error("The system could not make the window's brushes");
    return made;
}

}  // namespace

PaletteBrushes::PaletteBrushes(const colours::Palette& palette)
    : window(MakeBrush(palette.window)),
      informationBand(MakeBrush(palette.informationBand)),
      rule(MakeBrush(palette.rule)),
      panel(MakeBrush(palette.panel)),
      panelFrame(MakeBrush(palette.panelFrame)) {}

void PaintBands(HDC dc, const layout::FormLayout& placed, const PaletteBrushes& brushes) {
    const auto fill = [dc](const layout::Rect& rect, HBRUSH brush) {
        const RECT area = {rect.left, rect.top, rect.Right(), rect.Bottom()};
        FillRect(dc, &area, brush);
    };
    // Information band: a rule along its bottom edge and between its groups.
    fill(placed.informationBand, brushes.InformationBand());
    fill(placed.informationRule, brushes.Rule());
    fill(placed.separator, brushes.Rule());
    // Picture band: the look's panel in its frame.
    const layout::Rect& band = placed.pictureBand;
    fill(band, brushes.PanelFrame());
    fill({band.left + design::kPanelBorder, band.top + design::kPanelBorder,
          band.width - 2 * design::kPanelBorder, band.height - 2 * design::kPanelBorder},
         brushes.Panel());
    fill(placed.statusBand, brushes.Window());
}
