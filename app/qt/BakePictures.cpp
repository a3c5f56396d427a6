// Draws the window's pictures at build time, with the same Qt code the window
// used to draw them at start, and writes them as C++ arrays of pixels:
//   bake-pictures <logo.png> <emblem.svg> <output.cpp> <icon.png>...
// Each picture at the size the design shows it (PictureSizes.cmake), at 1 and
// 2 device pixels per pixel. The window's icons are taken at their own sizes.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "form/FormDesign.h"

namespace {

QSize ToQSize(design::Size size) {
    return QSize(size.width, size.height);
}

QImage Logo(const QString& png, qreal ratio) {
    return QImage(png)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(ToQSize(design::kLogoSize) * ratio, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
}

QImage Emblem(const QString& svg, qreal ratio) {
    const QSize size = ToQSize(design::kEmblemSize);
    QSvgRenderer renderer(svg);
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.scale(ratio, ratio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

void Write(std::ofstream& out, const char* name, const std::vector<QImage>& pictures) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& picture = pictures[i];
        out << "static const std::uint32_t " << name << i << "[] = {";
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                out << (x % 8 ? " " : "\n    ") << row[x] << "u,";
        }
        out << "\n};\n";
    }
    out << "const BakedPicture kBaked" << name << "[" << pictures.size() << "] = {\n";
    for (std::size_t i = 0; i < pictures.size(); ++i)
        out << "    {" << pictures[i].width() << ", " << pictures[i].height() << ", " << name << i
            << "},\n";
    out << "};\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: bake-pictures <logo.png> <emblem.svg> <output.cpp> <icon.png>...\n",
                   stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString png = QString::fromLocal8Bit(argv[1]);
    const QString svg = QString::fromLocal8Bit(argv[2]);
    const std::vector<QImage> logo = {Logo(png, 1), Logo(png, 2)};
    const std::vector<QImage> emblem = {Emblem(svg, 1), Emblem(svg, 2)};
    std::vector<QImage> icons;
    for (int i = 4; i < argc; ++i)
        icons.push_back(QImage(QString::fromLocal8Bit(argv[i]))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const auto unread = [](const QImage& picture) { return picture.isNull(); };
    if (logo[0].isNull() || emblem[0].isNull() || std::any_of(icons.begin(), icons.end(), unread)) {
        std::fputs("bake-pictures: cannot read the pictures\n", stderr);
        return 1;
    }
    std::ofstream out(argv[3]);
    out << "// Made by bake-pictures from the window's pictures; do not edit.\n"
           "#include \"BakedPicture.h\"\n\n";
    Write(out, "Logo", logo);
    Write(out, "Emblem", emblem);
    Write(out, "Icons", icons);
    out << "const int kBakedIconCount = " << icons.size() << ";\n";
    return out ? 0 : 1;
}
