#include "WindowFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

// Only a face that the system has is named: each missing name would cost a
// search for its substitutes at start. The faces are looked up in the list of
// the system's families, not one by one with QFontDatabase::hasFamily, which
// asks fontconfig for the aliases of every missing name (3 % of the start-up's
// instructions on Linux). The size is given in points, so that the font's height
// follows the screen's resolution (12 pixels at 96 dots per inch, 18 at 144),
// and the layout with it.
QFont DesignFont() {
    const QStringList preferred = {
        QString::fromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                          "\xE3\x83\x83\xE3\x82\xAF"), // MS PGothic in its Japanese name
        QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const QString& family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

double LayoutScale(const QFont& font) {
    constexpr int kDesignTextHeight = 12;
    const int height = QFontMetrics(font).height();
    return height > 0 ? static_cast<double>(height) / kDesignTextHeight : 1.0;
}
