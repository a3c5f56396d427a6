/*
 * Turns pixel arrays built into the program into Qt pictures. ImageOf wraps a BakedPicture's
 * premultiplied ARGB pixels in a QImage that reads the array in place. Picture picks made[0] at
 * ratio 1, made[1] at ratio 2, or scales made[1] for any other ratio. ProgramIcon adds each baked
 * icon to one QIcon.
 */
#include "Pictures.h"

#include <QImage>
#include <cmath>

#include "BakedPicture.h"

namespace {

QImage ImageOf(const BakedPicture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  QImage::Format_ARGB32_Premultiplied);
}

// The picture made for this pixel ratio; for a ratio it was not made for, the
// larger one scaled to it.
QPixmap Picture(const BakedPicture (&made)[2], qreal pixelRatio) {
    QPixmap pixmap;
    if (pixelRatio == 1 || pixelRatio == 2) {
        pixmap = QPixmap::fromImage(ImageOf(made[pixelRatio == 1 ? 0 : 1]));
    } else {
        // The target size is made[0]'s size times the ratio: a 100x40 picture at ratio 1.5 becomes
        // 150x60 device pixels, scaled from made[1].
        const QSize size(std::lround(made[0].width * pixelRatio),
                         std::lround(made[0].height * pixelRatio));
        pixmap = QPixmap::fromImage(
            ImageOf(made[1]).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Declaring the ratio makes the pixmap draw at made[0]'s logical size whatever its pixel
    // count.
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

}  // namespace

QPixmap LogoPicture(qreal pixelRatio) {
    return Picture(kBakedLogo, pixelRatio);
}

QPixmap EmblemPicture(qreal pixelRatio) {
    return Picture(kBakedEmblem, pixelRatio);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int i = 0; i < kBakedIconCount; ++i)
        icon.addPixmap(QPixmap::fromImage(ImageOf(kBakedIcons[i])));
    return icon;
}
