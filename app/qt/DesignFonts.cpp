#include "DesignFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {

// Where a designed face is missing, as Tahoma and Segoe UI are on most Linux
// systems, faces of like metrics take its place: a taller fallback would clip
// the underline and descenders of the 14-pixel value labels. Liberation Sans
// lacks the Mongolian letters Ө, Ү and their small forms, which DejaVu Sans
// then draws. The faces are chosen once, from the font database that Qt reads
// anyway, so that the font matcher is never asked for a face it does not have:
// each miss costs it a sort of every font on the system. Only the installed
// families are looked at: asking fontconfig for its aliases of a name costs
// as much as a miss.
bool Installed(const QString& face) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(face, Qt::CaseInsensitive);
}

QStringList FacesFor(const QString& designed) {
    if (Installed(designed)) return {designed};
    QStringList faces;
    for (const QString& alike : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
        if (Installed(alike)) faces.append(alike);
    return faces.isEmpty() ? QStringList{designed} : faces;  // else the matcher's own choice
}

}  // namespace

QFont DesignFont(const design::Font& designed) {
    static QHash<QString, QStringList> faces;  // the UI thread's alone
    const QString face = QString::fromUtf16(designed.face);
    auto known = faces.constFind(face);
    if (known == faces.constEnd()) known = faces.insert(face, FacesFor(face));
    QFont font;
    font.setFamilies(*known);
    font.setPixelSize(designed.pixelHeight);
    font.setBold(designed.bold);
    font.setUnderline(designed.underline);
    return font;
}
