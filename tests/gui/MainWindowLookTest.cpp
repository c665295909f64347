// The main window's look: every control's place, size, caption and face, the
// font, the icon, the group boxes' captions under every style, the credit
// lines, the colours under every palette, a base speed of any length, and the
// names a screen reader gives. What the window does is MainWindowBehaviourTest.
#include "WindowFixture.h"

#include "ProgramIconPixels.h"
#include "Version.h"
#include "WindowColours.h"
#include "WindowFont.h"
#include "WindowFrame.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

sovrell::Rgb ToRgb(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

double Contrast(const QColor& first, const QColor& second) {
    return sovrell::ContrastRatio(ToRgb(first), ToRgb(second));
}

// A system palette as a colour scheme gives it: the window (the button face
// too) with its text, the fields with theirs, and the selection.
QPalette Scheme(QRgb window, QRgb windowText, QRgb field, QRgb fieldText, QRgb highlight,
                QRgb highlightedText) {
    const QColor face(window);
    QPalette palette(QColor(windowText), face, face.lighter(150), face.darker(200),
                     face.darker(150), QColor(fieldText), QColor(windowText), QColor(field), face);
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, QColor(highlightedText));
    return palette;
}

// A new palette of the system's, as the event loop delivers it to the open
// windows.
void SetSystemPalette(const QPalette& palette) {
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents();
}

// The colours drawn on a control: its background is the colour of most of
// its pixels (less an inset for its frame), its text the pixel that contrasts
// most with that.
struct Drawn {
    QColor background;
    QColor text;
};

Drawn DrawnColours(QWidget& window, const QWidget* control, int inset) {
    const QRect area(control->mapTo(&window, QPoint(inset, inset)),
                     control->size() - QSize(2 * inset, 2 * inset));
    const QImage image = window.grab(area).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const auto most = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                       [](auto a, auto b) { return a.second < b.second; });
    Drawn drawn{QColor::fromRgb((*most).first), QColor::fromRgb((*most).first)};
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        if (Contrast(QColor::fromRgb(*it), drawn.background) >
            Contrast(drawn.text, drawn.background)) {
            drawn.text = QColor::fromRgb(*it);
        }
    }
    return drawn;
}

// Whether this platform draws the text of a line edit in the window's font at
// all. Wine under a Japanese locale, with Qt's default font engine and without
// a Gothic face that the window names, draws none.
bool LineEditTextIsDrawn() {
    QLineEdit probe(QStringLiteral("88"));
    probe.setFont(DesignFont());
    probe.resize(probe.sizeHint());
    const QImage image = probe.grab().toImage();
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            if (image.pixel(x, y) != middle) {
                return true;
            }
        }
    }
    return false;
}

// Whether a drawn colour is the given one, but for the smoothing of a glyph's
// edges where no pixel lies wholly inside a stroke.
bool Near(const QColor& drawn, const QColor& colour) {
    return std::abs(drawn.red() - colour.red()) <= 24 &&
           std::abs(drawn.green() - colour.green()) <= 24 &&
           std::abs(drawn.blue() - colour.blue()) <= 24;
}

QString Described(const QString& name, const Drawn& drawn) {
    return QStringLiteral("%1: %2 on %3, %4:1")
        .arg(name, drawn.text.name(), drawn.background.name())
        .arg(Contrast(drawn.text, drawn.background), 0, 'f', 2);
}

// What the window draws less readably than it must, as drawn: a requirement
// box whose text contrasts less than 3:1 with its column's background, or is
// not the window's text colour where that reaches 3:1 (else black or white,
// whichever contrasts more); the base speed below 4.5:1 against the window;
// the attained-speed box not in the system's field colour. Where the platform
// draws no text in line edits, a box's text colour is taken from its palette.
QStringList Unreadable(TForm1& form) {
    QStringList found;
    const bool textDrawn = LineEditTextIsDrawn();
    const auto drawnBox = [&form, textDrawn](const QLineEdit* box) {
        Drawn drawn = DrawnColours(form, box, 3);
        if (!textDrawn) {
            drawn.text = box->palette().color(QPalette::Text);
        }
        return drawn;
    };
    const QColor windowText = form.palette().color(QPalette::WindowText);
    const QColor black(Qt::black), white(Qt::white);
    for (std::size_t row = 0; row < form.RequirementBoxes.size(); ++row) {
        QLineEdit* box = form.RequirementBoxes[row];
        const Drawn drawn = drawnBox(box);
        const sovrell::Rgb designed = sovrell::RowBackground(static_cast<int>(row));
        const QColor expected =
            Contrast(windowText, drawn.background) >= 3.0                           ? windowText
            : Contrast(white, drawn.background) > Contrast(black, drawn.background) ? white
                                                                                    : black;
        if (box->text().isEmpty() || ToRgb(drawn.background) != designed ||
            Contrast(drawn.text, drawn.background) < 3.0 || !Near(drawn.text, expected)) {
            found << Described(box->objectName(), drawn);
        }
    }
    const Drawn baseSpeed = DrawnColours(form, form.Label19, 0);
    if (form.Label19->text().isEmpty() ||
        baseSpeed.background != form.palette().color(QPalette::Window) ||
        Contrast(baseSpeed.text, baseSpeed.background) < 4.5) {
        found << Described(QStringLiteral("Label19"), baseSpeed);
    }
    const Drawn speed = drawnBox(form.Edit17);
    if (form.Edit17->text().isEmpty() || speed.background != form.palette().color(QPalette::Base) ||
        Contrast(speed.text, speed.background) < 4.5) {
        found << Described(QStringLiteral("Edit17"), speed);
    }
    return found;
}

} // namespace

class MainWindowLookTest : public QObject {
    Q_OBJECT

  private slots:
    // Every control of the window: its parent, its place and size (scaled by
    // the font's text height over 12), its caption or start text, its face
    // and its colours. A size of 0 × 0 stands for a label sized to its caption.
    void everyControlIsAsDesigned() {
        WindowFixture window;
        TForm1& form = window.Start();
        const QColor text = form.palette().color(QPalette::WindowText);
        const QColor field = QApplication::palette().color(QPalette::Base);
        const QColor sky(166, 202, 240), pale(192, 220, 192), teal(0, 128, 128), green(0, 128, 0);
        struct Control {
            const char* name;
            const char* parent;
            int left, top, width, height;
            const char* caption;
            QColor background; // of a box; invalid for the others
        };
        const Control controls[] = {
            {"GroupBox1", "Form1", 8, 8, 257, 49, "Weapon", {}},
            {"GroupBox2", "Form1", 8, 64, 417, 49, "Additional speed", {}},
            {"GroupBox3", "Form1", 8, 168, 417, 129, "Attach speed list", {}},
            {"GroupBox4", "Form1", 8, 120, 417, 41, "player", {}},
            {"Label25", "Form1", 272, 24, 0, 0, "Sovrell " SOVRELL_VERSION, {}},
            {"Label26", "Form1", 288, 40, 0, 0, "Stamina for every swing", {}},
            // No weapon: "0".
            {"Label19", "GroupBox1", 224, 24, 0, 0, "0", {}},
            {"ComboBox1", "GroupBox1", 8, 20, 145, 20, "", {}},
            {"Label18", "GroupBox1", 160, 24, 0, 0, "Base speed", {}},
            {"Label21", "GroupBox2", 8, 19, 0, 0, "Weapon", {}},
            {"SpinEdit3", "GroupBox2", 56, 16, 41, 21, "0", field},
            {"Label22", "GroupBox2", 104, 19, 0, 0, "Equip", {}},
            {"SpinEdit4", "GroupBox2", 152, 16, 41, 21, "0", field},
            {"Label23", "GroupBox2", 200, 19, 0, 0, "Accessory", {}},
            {"SpinEdit5", "GroupBox2", 264, 16, 41, 21, "0", field},
            {"Label24", "GroupBox2", 320, 19, 0, 0, "Pot", {}},
            {"SpinEdit6", "GroupBox2", 344, 16, 41, 21, "0", field},
            {"Label1", "GroupBox4", 8, 19, 0, 0, "Stamina", {}},
            {"SpinEdit1", "GroupBox4", 56, 16, 57, 21, "0", field},
            {"CheckBox1", "GroupBox4", 120, 18, 81, 17, "Divine Fury", {}},
            {"CheckBox2", "GroupBox4", 208, 18, 73, 17, "Use Pot", {}},
            {"Label20", "GroupBox4", 304, 19, 0, 0, "Speed", {}},
            {"Edit17", "GroupBox4", 352, 16, 57, 20, "", field},
            {"Label2", "GroupBox3", 8, 27, 0, 0, "1.25", {}},
            {"Edit1", "GroupBox3", 40, 24, 49, 20, "", sky},
            {"Label3", "GroupBox3", 8, 51, 0, 0, "1.50", {}},
            {"Edit2", "GroupBox3", 40, 48, 49, 20, "", sky},
            {"Label4", "GroupBox3", 8, 75, 0, 0, "1.75", {}},
            {"Edit3", "GroupBox3", 40, 72, 49, 20, "", sky},
            {"Label5", "GroupBox3", 8, 99, 0, 0, "2.00", {}},
            {"Edit4", "GroupBox3", 40, 96, 49, 20, "", sky},
            {"Label6", "GroupBox3", 104, 27, 0, 0, "2.25", {}},
            {"Edit5", "GroupBox3", 136, 24, 49, 20, "", pale},
            {"Label7", "GroupBox3", 104, 51, 0, 0, "2.50", {}},
            {"Edit6", "GroupBox3", 136, 48, 49, 20, "", pale},
            {"Label8", "GroupBox3", 104, 75, 0, 0, "2.75", {}},
            {"Edit7", "GroupBox3", 136, 72, 49, 20, "", pale},
            {"Label9", "GroupBox3", 104, 99, 0, 0, "3.00", {}},
            {"Edit8", "GroupBox3", 136, 96, 49, 20, "", pale},
            {"Label10", "GroupBox3", 200, 27, 0, 0, "3.25", {}},
            {"Edit9", "GroupBox3", 232, 24, 49, 20, "", teal},
            {"Label11", "GroupBox3", 200, 51, 0, 0, "3.50", {}},
            {"Edit10", "GroupBox3", 232, 48, 49, 20, "", teal},
            {"Label12", "GroupBox3", 200, 75, 0, 0, "3.75", {}},
            {"Edit11", "GroupBox3", 232, 72, 49, 20, "", teal},
            {"Label13", "GroupBox3", 200, 99, 0, 0, "4.00", {}},
            {"Edit12", "GroupBox3", 232, 96, 49, 20, "", teal},
            {"Label14", "GroupBox3", 296, 27, 0, 0, "4.25", {}},
            {"Edit13", "GroupBox3", 328, 24, 49, 20, "", green},
            {"Label15", "GroupBox3", 296, 51, 0, 0, "4.50", {}},
            {"Edit14", "GroupBox3", 328, 48, 49, 20, "", green},
            {"Label16", "GroupBox3", 296, 75, 0, 0, "4.75", {}},
            {"Edit15", "GroupBox3", 328, 72, 49, 20, "", green},
            {"Label17", "GroupBox3", 296, 99, 0, 0, "5.00", {}},
            {"Edit16", "GroupBox3", 328, 96, 49, 20, "", green},
        };
        QCOMPARE(std::size(controls), std::size_t{55});
        // The window holds these controls and no other of their names: a
        // kind of control and its number.
        const auto isDesignName = [](const QString& name) {
            for (const char* kind :
                 {"GroupBox", "Label", "Edit", "SpinEdit", "CheckBox", "ComboBox"}) {
                const QString number = name.mid(static_cast<qsizetype>(std::strlen(kind)));
                if (name.startsWith(QLatin1String(kind)) && !number.isEmpty() &&
                    std::all_of(number.begin(), number.end(),
                                [](QChar c) { return c >= u'0' && c <= u'9'; })) {
                    return true;
                }
            }
            return false;
        };
        QStringList built;
        for (const QWidget* child : form.findChildren<QWidget*>()) {
            if (isDesignName(child->objectName())) {
                built << child->objectName();
            }
        }
        QStringList designed;
        for (const Control& c : controls) {
            designed << QLatin1String(c.name);
        }
        built.sort();
        designed.sort();
        QCOMPARE(built, designed);

        const double scale = QFontMetrics(form.font()).height() / 12.0;
        const auto px = [scale](int design) { return qRound(design * scale); };
        QCOMPARE(form.size(), QSize(px(433), px(306)));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        for (const Control& c : controls) {
            const QString name = QLatin1String(c.name);
            const QWidget* control = window.Find(name);
            QVERIFY2(control != nullptr, c.name);
            QCOMPARE(control->parentWidget()->objectName(), QLatin1String(c.parent));
            QCOMPARE(control->pos(), QPoint(px(c.left), px(c.top)));
            QString caption;
            if (auto* group = qobject_cast<const QGroupBox*>(control)) {
                caption = group->title();
            } else if (auto* label = qobject_cast<const QLabel*>(control)) {
                caption = label->text();
            } else if (auto* box = qobject_cast<const QCheckBox*>(control)) {
                caption = box->text();
                QVERIFY(!box->isTristate() && !box->isChecked());
            } else if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
                caption = edit->text();
                QVERIFY2(edit->isReadOnly(), c.name);
            } else if (auto* number = qobject_cast<const NumberField*>(control)) {
                caption = number->Text();
            } else if (auto* combo = qobject_cast<const WeaponCombo*>(control)) {
                caption = combo->currentText();
                QVERIFY(!combo->isEditable());
            }
            QCOMPARE(caption, QLatin1String(c.caption));
            if (c.width > 0) {
                QCOMPARE(control->size(), QSize(px(c.width), px(c.height)));
            } else {
                // Sized to its caption in its own face.
                QCOMPARE(control->size(), control->sizeHint());
                QVERIFY2(control->width() >=
                             QFontMetrics(control->font()).horizontalAdvance(caption),
                         c.name);
            }
            const bool baseSpeed = name == QLatin1String("Label19");
            QCOMPARE(control->font().family(), form.font().family());
            QCOMPARE(control->font().pointSize(), form.font().pointSize());
            QCOMPARE(control->font().bold(), baseSpeed);
            QCOMPARE(control->palette().color(QPalette::WindowText),
                     baseSpeed ? QColor(0, 0, 255) : text);
            if (c.background.isValid()) {
                QCOMPARE(control->palette().color(QPalette::Base), c.background);
                QCOMPARE(control->palette().color(QPalette::Text), text);
            }
        }
        QCOMPARE(form.ComboBox1->maxVisibleItems(), 8);
        QCOMPARE(form.windowTitle(), QStringLiteral("Sovrell"));
        // The window with its frame stands in the middle of the screen. (The
        // offscreen platform draws no frame; a window manager that adds one
        // later moves the window by that frame's width at most.)
        const QPoint offCentre = form.frameGeometry().center() - form.screen()->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.ComboBox1));
    }

    // The face that the window is designed for when the system has it, then
    // IPAPGothic (which scripts/setup.sh installs), at 12 pixels on this
    // 96 dots-per-inch screen; the window is scaled by its text height.
    void theWindowUsesTheDesignedFaceOrIPAPGothic() {
        WindowFixture window;
        TForm1& form = window.Start();
        QCOMPARE(form.logicalDpiY(), 96);
        const QString faces[] = {QString::fromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0"
                                                   "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
                                                   "\xE3\x82\xAF"),
                                 QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")};
        const QStringList installed = QFontDatabase::families();
        const auto found = std::find_if(std::begin(faces), std::end(faces), [&](const QString& f) {
            return installed.contains(f, Qt::CaseInsensitive);
        });
        if (found == std::end(faces)) {
            QSKIP("neither the designed face nor IPAPGothic is installed; "
                  "scripts/setup.sh installs fonts-ipafont-gothic");
        }
        QCOMPARE(form.font().family(), *found);
        QCOMPARE(QFontInfo(form.font()).pixelSize(), 12);
        QVERIFY(!form.font().bold());
        const int textHeight = QFontMetrics(form.font()).height();
        QCOMPARE(form.width(), qRound(433 * textHeight / 12.0));
        QCOMPARE(form.height(), qRound(306 * textHeight / 12.0));
    }

#ifndef Q_OS_WIN
    // On Linux the window carries the program's icon in the sizes a title
    // bar and a task bar use, pixel for pixel the pictures it is drawn from
    // (on Windows the icon is the program file's own).
    void theWindowIconIsTheIconsPictures() {
        SetProgramIcon();
        WindowFixture window;
        TForm1& form = window.Start();
        const QIcon icon = form.windowIcon();
        QCOMPARE(icon.availableSizes(),
                 QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
        for (const ProgramIconSize& compiled : kProgramIconSizes) {
            const int side = compiled.side;
            const QImage picture = QImage(QStringLiteral(":/icons/sovrell-%1.png").arg(side))
                                       .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(picture.size(), QSize(side, side));
            // The compiled pixels are the picture's, exactly...
            for (int y = 0; y < side; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
                QVERIFY2(std::equal(row, row + side, compiled.pixels + y * side),
                         qPrintable(QStringLiteral("%1 pixels, row %2").arg(side).arg(y)));
            }
            // ...and the window shows them as it would show the picture.
            QCOMPARE(icon.pixmap(QSize(side, side)).toImage(),
                     QPixmap::fromImage(picture).toImage());
        }
    }
#endif

    // Under every style the program may run with, each group box's caption
    // stands in the frame's top edge, and its controls inside the frame; also
    // when the style becomes the application's while the window is open. The
    // application's one style draws every control.
    void groupBoxCaptionsStandInTheFramesTopEdge_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("whileOpen");
        for (const char* style : {"fusion", "windows"}) {
            for (const bool whileOpen : {false, true}) {
                QTest::addRow("%s%s", style, whileOpen ? " chosen while open" : "")
                    << QString::fromLatin1(style) << whileOpen;
            }
        }
    }

    void groupBoxCaptionsStandInTheFramesTopEdge() {
        QFETCH(QString, style);
        QFETCH(bool, whileOpen);
        const QString previous = StyleName(QApplication::style());
        const auto restore = qScopeGuard([&previous] { QApplication::setStyle(previous); });
        QApplication::setStyle(whileOpen ? OtherStyle(style) : style);
        WindowFixture window;
        TForm1& form = window.Start();
        QApplication::setStyle(style);
        for (const QWidget* control : form.findChildren<QWidget*>()) {
            QVERIFY2(control->style() == QApplication::style(), qPrintable(control->objectName()));
        }
        for (QGroupBox* group : {form.GroupBox1, form.GroupBox2, form.GroupBox3, form.GroupBox4}) {
            const auto* proxy = qobject_cast<const QProxyStyle*>(group->style());
            QVERIFY(proxy != nullptr);
            QCOMPARE(proxy->baseStyle()->name(), style);
            const QImage image = group->grab().toImage();
            const QRgb background = group->palette().color(QPalette::Window).rgb();
            const auto drawn = [&](int x, int y) { return image.pixel(x, y) != background; };
            // The frame's top edge, found at its right end, away from the caption.
            int edge = 0;
            while (edge < image.height() && !drawn(image.width() - 8, edge)) {
                ++edge;
            }
            // The caption's rows: rows above the first control in which the
            // caption's columns hold pixels unlike the row's right end.
            const int captionLeft = qRound(8 * group->fontMetrics().height() / 12.0);
            const int captionRight =
                captionLeft + group->fontMetrics().horizontalAdvance(group->title());
            int firstControl = image.height();
            for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                firstControl = std::min(firstControl, child->y());
            }
            int captionTop = -1;
            int captionBottom = -1;
            for (int y = 0; y < firstControl; ++y) {
                for (int x = captionLeft; x < captionRight; ++x) {
                    if (image.pixel(x, y) != image.pixel(image.width() - 8, y)) {
                        captionTop = captionTop < 0 ? y : captionTop;
                        captionBottom = y;
                    }
                }
            }
            const QString where = QStringLiteral("%1: edge %2, caption %3 to %4")
                                      .arg(group->objectName())
                                      .arg(edge)
                                      .arg(captionTop)
                                      .arg(captionBottom);
            QVERIFY2(captionTop >= 0 && captionTop < edge && edge < captionBottom,
                     qPrintable(where));
            // The edge's line is broken where the caption stands.
            QVERIFY2(!drawn(captionLeft - 1, edge) || !drawn(captionLeft + 1, edge),
                     qPrintable(where));
            for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect inside = QRect(QPoint(0, edge), group->size()).adjusted(2, 2, -2, -2);
                QVERIFY2(inside.contains(child->geometry()),
                         qPrintable(where + QLatin1Char(' ') + child->objectName()));
            }
        }
    }

    // The credit lines name the program and its version, and no address.
    void theCreditLinesSayWhatTheProgramIs() {
        WindowFixture window;
        TForm1& form = window.Start();
        const auto* credit = window.Find<QLabel>(QStringLiteral("Label25"));
        const auto* second = window.Find<QLabel>(QStringLiteral("Label26"));
        QCOMPARE(credit->text(), QStringLiteral("Sovrell " SOVRELL_VERSION));
        const QStringList versionParts = QStringLiteral(SOVRELL_VERSION).split(QLatin1Char('.'));
        QCOMPARE(versionParts.size(), 3);
        for (const QString& part : versionParts) {
            bool isNumber = false;
            part.toUInt(&isNumber);
            QVERIFY2(isNumber, qPrintable(part));
        }
        for (const QLabel* label : {credit, second}) {
            QVERIFY2(!label->text().contains(QLatin1String("www")) &&
                         !label->text().contains(QLatin1String(".org")) &&
                         !label->text().contains(QLatin1String(".com")) &&
                         !label->text().contains(QLatin1String("http")),
                     qPrintable(label->text()));
            QVERIFY(form.rect().contains(label->geometry()));
        }
    }

    // Under the light palette as designed, a dark one and two of high
    // contrast, every number is readable as drawn: in a window opened under
    // that palette, and in one that was open under the light palette when the
    // system changed to it. Changing back draws the light window as before.
    void everyNumberIsReadableUnderEveryPalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light, as designed") << QApplication::palette();
        QTest::newRow("dark (qt6ct's \"darker\")")
            << Scheme(0x222020, 0xffffff, 0x3d3d3d, 0xffffff, 0x12608a, 0xf9f9f9);
        QTest::newRow("high contrast, white on black")
            << Scheme(0x000000, 0xffffff, 0x000000, 0xffffff, 0x1aebff, 0x000000);
        QTest::newRow("high contrast, black on white")
            << Scheme(0xffffff, 0x000000, 0xffffff, 0x000000, 0x37006e, 0xffffff);
    }

    void everyNumberIsReadableUnderEveryPalette() {
        QFETCH(QPalette, palette);
        const QPalette light = QApplication::palette();
        const auto restore = qScopeGuard([&light] { SetSystemPalette(light); });
        const auto startCalculating = [](WindowFixture& window) -> TForm1& {
            TForm1& form = StartWithSampleWeapons(window);
            PickWeapon(form, 0);
            PasteText(form.SpinEdit1, QStringLiteral("100"));
            return form;
        };
        // Wine 10 draws the corners of the themed frames otherwise after the
        // first change of palette that a window lives through, and so for as
        // long as the program runs (Wine 8 does not): one such change first,
        // so that the light window below is drawn as it is drawn again.
        {
            WindowFixture window;
            startCalculating(window);
            SetSystemPalette(palette);
            SetSystemPalette(light);
        }
        SetSystemPalette(palette);
        {
            WindowFixture window;
            const QStringList unreadable = Unreadable(startCalculating(window));
            QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
        }

        SetSystemPalette(light);
        WindowFixture window;
        TForm1& form = startCalculating(window);
        const QImage lightWindow = form.grab().toImage();
        SetSystemPalette(palette);
        const QStringList unreadable = Unreadable(form);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
        SetSystemPalette(light);
        QCOMPARE(form.grab().toImage(), lightWindow);
    }

    // Every 32-bit base speed shows whole in the bold label, however long,
    // inside the "Weapon" frame, which widens for a long number; the credit
    // lines keep clear of the frame and the number, inside the window, and
    // show their whole text or as much as the window holds.
    void theBaseSpeedShowsWholeForEveryValue() {
        WindowFixture window;
        window.folder.Write("kesp.txt", "Short,5\r\nLowest,-2147483648\r\nThousand,1000\r\n"
                                        "Highest,2147483647\r\nNone,0\r\nSix,123456\r\n"
                                        "Eight,-1234567\r\n");
        TForm1& form = window.Start();
        const QStringList expected = {"5", "-2147483648", "1000",     "2147483647",
                                      "0", "123456",      "-1234567", "5"};
        const int positions[] = {0, 1, 2, 3, 4, 5, 6, 0};
        const double scale = form.fontMetrics().height() / 12.0;
        QHash<QString, QPoint> designed;
        for (const CreditLine& line : kCreditLines) {
            designed.insert(QLatin1String(line.name),
                            QPoint(qRound(line.left * scale), qRound(line.top * scale)));
        }
        for (int i = 0; i < expected.size(); ++i) {
            PickWeapon(form, positions[i]);
            QLabel* label = form.Label19;
            QCOMPARE(label->text(), expected[i]);
            const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY2(label->width() >= advance, qPrintable(expected[i]));
            const QRect inWindow(label->mapTo(&form, QPoint(0, 0)), label->size());
            QVERIFY(form.rect().contains(inWindow));
            QCOMPARE(label->visibleRegion(), QRegion(label->rect()));
            // The last blue pixel stands near the caption's right end.
            const QImage image = form.grab(inWindow).toImage();
            int rightmost = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.blue() > 160 && pixel.red() < 120 && pixel.green() < 120) {
                        rightmost = std::max(rightmost, x);
                    }
                }
            }
            QVERIFY2(rightmost >= advance - 4, qPrintable(QStringLiteral("%1: drawn to %2 of %3")
                                                              .arg(expected[i])
                                                              .arg(rightmost)
                                                              .arg(advance)));
            // Inside the frame, clear of its right edge; the frame as designed
            // while the number fits it.
            const QRect frame = form.GroupBox1->geometry();
            const int edge = qRound(4 * scale);
            QVERIFY2(frame.adjusted(0, 0, -edge, 0).contains(inWindow), qPrintable(expected[i]));
            QVERIFY(frame.width() >= qRound(257 * scale));
            for (const auto& [name, left, top, whole] : kCreditLines) {
                const auto* credit = window.Find<QLabel>(QLatin1String(name));
                const QString where = expected[i] + QLatin1Char(' ') + QLatin1String(name);
                QVERIFY2(!credit->geometry().intersects(frame), qPrintable(where));
                // At its designed place with its whole text, or moved right of
                // the frame, inside the window, whole or cut short with "…".
                const QString shown = credit->text();
                if (credit->pos() == designed.value(QLatin1String(name))) {
                    QCOMPARE(shown, QLatin1String(whole));
                    continue;
                }
                QVERIFY2(credit->x() > designed.value(QLatin1String(name)).x(), qPrintable(where));
                QVERIFY2(form.rect().contains(credit->geometry()), qPrintable(where));
                QVERIFY2(shown == whole || (shown.endsWith(QChar(0x2026)) &&
                                            QString(whole).startsWith(shown.chopped(1))),
                         qPrintable(where + QLatin1Char(' ') + shown));
            }
        }
        // Back at a short number, everything stands as designed.
        QCOMPARE(form.GroupBox1->width(), qRound(257 * scale));
        for (const auto& [name, left, top, whole] : kCreditLines) {
            const auto* credit = window.Find<QLabel>(QLatin1String(name));
            QCOMPARE(credit->text(), QLatin1String(whole));
            QCOMPARE(credit->pos(), designed.value(QLatin1String(name)));
        }
    }

    void aScreenReaderNamesEveryInputAndResult() {
        WindowFixture window;
        TForm1& form = window.Start();
        const std::pair<QWidget*, const char*> named[] = {
            {form.ComboBox1, "Weapon"},
            {form.ComboBox1->view(), "Weapon"},
            {form.ComboBox1->view()->window(), "Weapon"},
            {form.SpinEdit1, "Stamina"},
            {form.SpinEdit3, "Weapon"},
            {form.SpinEdit4, "Equip"},
            {form.SpinEdit5, "Accessory"},
            {form.SpinEdit6, "Pot"},
            {form.Edit17, "Speed"},
            {form.RequirementBoxes[0], "1.25"},
            {form.RequirementBoxes[15], "5.00"},
            {form.CheckBox1, "Divine Fury"},
            {form.CheckBox2, "Use Pot"}};
        for (const auto& [control, name] : named) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), QLatin1String(name));
        }
    }
};

QTEST_MAIN(MainWindowLookTest)
#include "MainWindowLookTest.moc"
