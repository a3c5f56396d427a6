#include "StyleSheet.h"

#include <QStringList>

#include "form/FormDesign.h"

namespace {

QString Css(design::Colour colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

// The window's own labels by name: a tooltip is a label too, and keeps the
// desktop's colours.
QString OwnLabels() {
    QStringList names;
    for (const design::Item& item : design::kItems)
        names << QStringLiteral("#%1").arg(QLatin1String(item.captionName))
              << QStringLiteral("#%1").arg(QLatin1String(item.valueName));
    names << QStringLiteral("#%1").arg(QLatin1String(design::kStatusName));
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString LookStyleSheet(const colours::Palette& palette) {
    using namespace design;
    const colours::Palette& p = palette;
    QString sheet;
    sheet += QStringLiteral("TForm1 { background-color: %1; }\n").arg(Css(p.window));
    sheet += QStringLiteral("#%1 { background-color: %2; border: none; }\n")
                 .arg(kInformationBandName, Css(p.informationBand));
    sheet += QStringLiteral("#%1, #%2, #%3 { background: transparent; }\n")
                 .arg(kRootGroupName, kLeftGroupName, kRightGroupName);
    sheet += QStringLiteral("#%1 { border: none; background-color: %2; }\n")
                 .arg(kSeparatorName, Css(p.rule));
    sheet += QStringLiteral("#%1 { background-color: %2; border: %3px solid %4; }\n")
                 .arg(kPictureBandName, Css(p.panel))
                 .arg(kPanelBorder)
                 .arg(Css(p.panelFrame));
    sheet += QStringLiteral("#%1 { background-color: %2; border: none; }\n")
                 .arg(kStatusBandName, Css(p.window));
    sheet += QStringLiteral("QLabel { background: transparent; }\n");
    sheet += QStringLiteral("%1 { color: %2; }\n").arg(OwnLabels(), Css(p.text));
    sheet += QStringLiteral(
                 "QPushButton { background-color: %1; border: 1px solid %2; border-radius: %3px; "
                 "padding: 0 %4px; color: %5; }\n")
                 .arg(Css(p.button), Css(p.buttonFrame))
                 .arg(look::kButtonRadius)
                 .arg(look::kButtonPadding)
                 .arg(Css(p.text));
    sheet += QStringLiteral("QPushButton:hover { background-color: %1; border-color: %2; }\n")
                 .arg(Css(p.buttonHover), Css(p.buttonHoverFrame));
    sheet += QStringLiteral("QPushButton:pressed { background-color: %1; border-color: %2; }\n")
                 .arg(Css(p.buttonPressed), Css(p.buttonPressedFrame));
    sheet +=
        QStringLiteral("QPushButton:focus { border-color: %1; }\n").arg(Css(p.buttonPressedFrame));
    return sheet;
}
