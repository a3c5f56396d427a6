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
    // Information band: a rule under it and between its groups.
    layout::Rect band = placed.informationBand;
    fill(band, brushes.InformationBand());
    fill({band.left, band.Bottom() - 1, band.width, 1}, brushes.Rule());
    fill(placed.separator, brushes.Rule());
    // Picture band: the skin's panel in its frame.
    band = placed.pictureBand;
    fill(band, brushes.PanelFrame());
    fill({band.left + design::kPanelBorder, band.top + design::kPanelBorder,
          band.width - 2 * design::kPanelBorder, band.height - 2 * design::kPanelBorder},
         brushes.Panel());
    fill(placed.statusBand, brushes.Window());
}
