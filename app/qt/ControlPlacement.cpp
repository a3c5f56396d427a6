// Where TForm1's controls stand: each where the shared layout puts it, in the
// window's base font, whatever the fonts make of the captions.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ActivityIndicator.h"
#include "InformationBand.h"
#include "Main.h"
#include "TextMeasure.h"

namespace {

// `rect`, in the window's coordinates, within a parent that stands at `parent`.
QRect Within(const layout::Rect& rect, const layout::Rect& parent) {
    return QRect(rect.left - parent.left, rect.top - parent.top, rect.width, rect.height);
}

}  // namespace

void TForm1::PlaceControls() {
    // A caption is as wide as a label takes it to be on one line.
    const QFontMetrics metrics(font());
    placed = layout::LayOut([&metrics](std::u16string_view caption) {
        return metrics
            .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignVCenter,
                          text_measure::ToQString(caption))
            .width();
    });
    const layout::Rect window{0, 0, design::kClientSize.width, design::kClientSize.height};

    dxLayoutControl1->setGeometry(Within(placed.informationBand, window));
    dxLayoutControl1->SetRulePlace(Within(placed.informationRule, placed.informationBand));
    dxLayoutControl1Group_Root->setGeometry(Within(placed.rootGroup, placed.informationBand));
    dxLayoutGroup1->setGeometry(Within(placed.leftGroup, placed.rootGroup));
    dxLayoutSeparatorItem1->setGeometry(Within(placed.separator, placed.rootGroup));
    dxLayoutGroup2->setGeometry(Within(placed.rightGroup, placed.rootGroup));
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const design::Item& item = design::kItems[i];
        const layout::Rect& group =
            item.group == design::Group::Left ? placed.leftGroup : placed.rightGroup;
        captions[i]->setGeometry(Within(placed.captions[i], group));
        ValueLabel(item.value)->setGeometry(Within(placed.values[i], group));
    }

    Panel2->setGeometry(Within(placed.pictureBand, window));
    Image2->setGeometry(Within(placed.logo, placed.pictureBand));
    ActivityIndicator1->setGeometry(Within(placed.indicator, placed.pictureBand));
    Image4->setGeometry(Within(placed.emblem, placed.pictureBand));

    cxGroupBox1->setGeometry(Within(placed.statusBand, window));
    btnClose->setGeometry(Within(placed.closeButton, placed.statusBand));
    PlaceStatus();
}

void TForm1::PlaceStatus() {
    lblStatus->setGeometry(Within(placed.Status(btnClose->isVisibleTo(this)), placed.statusBand));
}
