/*
 * Runs the program's main window as a user would and checks what it shows, from the place and
 * colour of its controls to the speeds it works out. Where a test needs input files, it writes
 * them into the folder of its WindowFixture before starting the window, because the weapon list is
 * filled at the start. It then drives the window with keys, clicks and pasted text and compares
 * texts, pass counts, error boxes or grabbed pixels. The helpers ahead of the class pick weapons,
 * find the focused control and measure drawn colours. Fixtures are local to a test, but style and
 * palette belong to the whole application, so the tests that change them restore them through
 * scope guards.
 */
#include "WindowFixture.h"

#include "ErrorBox.h"
#include "ProgramIconPixels.h"
#include "SystemCodePage.h"
#include "UnopenableFile.h"
#include "Version.h"
#include "WindowColours.h"
#include "WindowFont.h"
#include "WindowFrame.h"

#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Tests pick these weapons by position, counted from 0 without the comment line: 0 is Shortbow
// (30), 1 Long Bow (60), 3 Cannon (0). Reordering the lines breaks their expected numbers. The
// text also covers the forms an entry may take: a comma or a space before the speed, a quoted name
// that holds a space, and a speed of 0.
const char* const kSampleWeapons = "; name and base speed\r\n"
                                   "Shortbow,30\r\n"
                                   "\"Long Bow\" 60\r\n"
                                   "Crossbow,20\r\n"
                                   "Cannon,0\r\n"
                                   "Sling,50\r\n";

// The credit lines' whole texts.
const std::pair<const char*, const char*> kCreditLines[] = {{"Label25", "Sovrell " SOVRELL_VERSION},
                                                            {"Label26", "Stamina for every swing"}};

// The file has to exist before Start, which fills the weapon list from it. Callers keep the
// fixture alive for as long as they use the returned form.
TForm1& StartWithSampleWeapons(WindowFixture& window) {
    window.folder.Write("kesp.txt", kSampleWeapons);
    return window.Start();
}

// Selects the entry with the keyboard, as a user does.
void PickWeapon(TForm1& form, int position) {
    // Position counts from 0. The steps are counted here and the box is not asked again, so the
    // loops end even if a key has no effect; the caller's comparison then shows the wrong weapon.
    form.ComboBox1->setFocus();
    int current = form.ComboBox1->currentIndex();
    if (current < 0) {
        // With nothing selected the index is -1 and the first Down selects entry 0. Reaching
        // position 1 from there takes two key presses, passing through entry 0, and each entry
        // passed on the way is a selection of its own that recalculates.
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);
        current = 0;
    }
    while (current < position) {
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);
        ++current;
    }
    while (current > position) {
        QTest::keyClick(form.ComboBox1, Qt::Key_Up);
        --current;
    }
}

// The control that owns the focus widget (a number field's inner edit box
// belongs to the field).
QString FocusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("Edit")) || name.startsWith(QLatin1String("SpinEdit")) ||
            name.startsWith(QLatin1String("CheckBox")) || name == QLatin1String("ComboBox1")) {
            return name;
        }
    }
    return QStringLiteral("<none>");
}

// The channels lie between 0 and 255, so the casts lose nothing; they are spelled out because a
// braced initializer refuses an implicit narrowing from int. Alpha is dropped.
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
    // QColor takes a QRgb without its alpha, so 0x222020 gives an opaque colour although its top
    // byte is 0.
    const QColor face(window);
    // The arguments go by position: window text, button, light, dark, mid, text, bright text,
    // base, window. The face serves as both button and window. The shades are derived from it, and
    // for a black or a white face the lighter shade is the face itself.
    QPalette palette(QColor(windowText), face, face.lighter(150), face.darker(200),
                     face.darker(150), QColor(fieldText), QColor(windowText), QColor(field), face);
    // Setting a role without naming a colour group sets it for active, inactive and disabled
    // widgets alike, so the result doesn't depend on which window is active.
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, QColor(highlightedText));
    return palette;
}

// A new palette of the system's, as the event loop delivers it to the open
// windows.
void SetSystemPalette(const QPalette& palette) {
    QApplication::setPalette(palette);
    // Delivers what is still waiting in the event queue now. Without it, a grab right after this
    // call could still show the old colours, since no event loop runs between the two.
    QCoreApplication::sendPostedEvents();
}

// The colours drawn on a control: its background is the colour of most of
// its pixels (less an inset for its frame), its text the pixel that contrasts
// most with that.
struct Drawn {
    QColor background;
    QColor text;
};

// The control must be a descendant of the window and larger than twice the inset in both
// directions, because the search for the commonest colour needs at least one pixel. With an inset
// of 3, a box of 49 × 20 is measured on the 43 × 14 pixels inside its frame.
Drawn DrawnColours(QWidget& window, const QWidget* control, int inset) {
    const QRect area(control->mapTo(&window, QPoint(inset, inset)),
                     control->size() - QSize(2 * inset, 2 * inset));
    // Grabbing through the window, not from the control, measures a label without a background of
    // its own against what the window paints behind it.
    const QImage image = window.grab(area).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // Compares the counts, not the colours. The hash has no fixed order, so if two colours were
    // equally common either could win; the result relies on the text covering fewer pixels than
    // the background.
    const auto most = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                       [](auto a, auto b) { return a.second < b.second; });
    // Both colours start as the background. A control that draws no text therefore comes back with
    // two equal colours, which the contrast limits of the callers reject.
    Drawn drawn{QColor::fromRgb((*most).first), QColor::fromRgb((*most).first)};
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        // Smoothed glyph edges lie between the text colour and the background, so the pixel
        // furthest from the background in contrast is the one nearest to the true text colour.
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
    // The probe is never shown or given the focus, so no cursor is drawn that could pass for text.
    // The font is set before the size hint is asked for, because the hint depends on it.
    QLineEdit probe(QStringLiteral("88"));
    probe.setFont(DesignFont());
    probe.resize(probe.sizeHint());
    const QImage image = probe.grab().toImage();
    // The middle pixel serves as reference whether it falls on a glyph or beside one: if text is
    // drawn, some pixel differs from it either way. The loops leave out 3 pixels at each side,
    // where the frame would differ even without text.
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
    // Each channel is judged by itself: against black, (24, 24, 24) is near and (25, 0, 0) is not.
    return std::abs(drawn.red() - colour.red()) <= 24 &&
           std::abs(drawn.green() - colour.green()) <= 24 &&
           std::abs(drawn.blue() - colour.blue()) <= 24;
}

// Builds the line for a failure message, such as "Edit17: #ffffff on #3d3d3d" followed by the
// ratio with two decimals. The three texts go in with one call, and the number fills the remaining
// place.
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
    // An empty list means that everything is readable. An empty box counts as a failure too, so
    // the caller must first bring the window to a state where all sixteen requirements and the
    // attained speed have a value.
    QStringList found;
    const bool textDrawn = LineEditTextIsDrawn();
    // The background is measured from pixels in either case; only the text colour falls back to
    // the palette. The inset of 3 keeps the box's frame out of the count.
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
        // The boxes run down the columns, four to a column, so the whole-number division gives the
        // column: boxes 0 to 3 are column 0, box 5 is column 1 and box 15 is column 3.
        const sovrell::Rgb designed = sovrell::kColumnBackgrounds[row / 4];
        // With a white window text on a pale column the first condition fails, and white doesn't
        // contrast more than black, so black is expected. With a black window text on the same
        // column the first condition holds and the text stays as it is. A tie between black and
        // white goes to black.
        const QColor expected =
            Contrast(windowText, drawn.background) >= 3.0                           ? windowText
            : Contrast(white, drawn.background) > Contrast(black, drawn.background) ? white
                                                                                    : black;
        // The background must match exactly because it is a flat fill. The text is compared with a
        // tolerance, since thin strokes may have no pixel in the pure colour.
        if (box->text().isEmpty() || ToRgb(drawn.background) != designed ||
            Contrast(drawn.text, drawn.background) < 3.0 || !Near(drawn.text, expected)) {
            found << Described(box->objectName(), drawn);
        }
    }
    // A label has no frame to leave out, so its whole area is measured.
    const Drawn baseSpeed = DrawnColours(form, form.Label19, 0);
    if (form.Label19->text().isEmpty() ||
        baseSpeed.background != form.palette().color(QPalette::Window) ||
        Contrast(baseSpeed.text, baseSpeed.background) < 4.5) {
        found << Described(QStringLiteral("Label19"), baseSpeed);
    }
    // Unlike the requirement boxes, this box has no colour of its own: its background must follow
    // the system's field colour, whatever the palette.
    const Drawn speed = drawnBox(form.Edit17);
    if (form.Edit17->text().isEmpty() || speed.background != form.palette().color(QPalette::Base) ||
        Contrast(speed.text, speed.background) < 4.5) {
        found << Described(QStringLiteral("Edit17"), speed);
    }
    return found;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test of the same name. The comparison macros leave the running function at the first
// failure, so cleanup has to hang on destructors and scope guards, not on lines at the end of a
// test.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Every control of the window: its parent, its place and size (scaled by
    // the font's text height over 12), its caption or start text, its face
    // and its colours. A size of 0 × 0 stands for a label sized to its caption.
    void everyControlIsAsDesigned() {
        WindowFixture window;
        TForm1& form = window.Start();
        // The text colour is read from the window and the field colour from the application, not
        // written as numbers, because both depend on the system's palette. The four column colours
        // are the design's own and therefore fixed.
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
        // Positions are relative to the parent and in design pixels. Label19 at (224, 24) in
        // GroupBox1, which itself stands at (8, 8), is thus at (232, 32) in the window before
        // scaling. An empty {} makes an invalid QColor, which switches off the colour check for
        // that row.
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
        // The comparison of names below can't notice a control that was removed from both the
        // window and this table; the count does.
        QCOMPARE(std::size(controls), std::size_t{55});
        // The window holds these controls and no other of their names: a
        // kind of control and its number.
        const auto isDesignName = [](const QString& name) {
            for (const char* kind :
                 {"GroupBox", "Label", "Edit", "SpinEdit", "CheckBox", "ComboBox"}) {
                // Taking the tail before the prefix is checked does no harm: beyond the end of a
                // short name mid gives an empty string, and the tail counts only if the prefix
                // matches.
                const QString number = name.mid(static_cast<qsizetype>(std::strlen(kind)));
                // The tail must not be empty, since all_of is true for an empty range and a bare
                // "Edit" would pass. "SpinEdit3" fails for "Edit", because the prefix must stand
                // at the start, and passes for "SpinEdit". Inner widgets of compound controls are
                // left out as long as their names lack this form.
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
        // The tree of widgets and the table list the controls in different orders, so both are
        // sorted the same way. They stay lists, not sets, so a name that occurs twice in the
        // window fails the comparison.
        built.sort();
        designed.sort();
        QCOMPARE(built, designed);

        // A text height of 12 leaves the design as it is. At a height of 16 the scale is 4/3 and
        // the window becomes 577 × 408.
        const double scale = QFontMetrics(form.font()).height() / 12.0;
        // Each number is scaled and rounded by itself, not the right or bottom edge. At 4/3 the
        // left of 8 becomes 11 and the width of 257 becomes 343, which ends at 354, although 265
        // scaled at once would give 353.
        const auto px = [scale](int design) { return qRound(design * scale); };
        QCOMPARE(form.size(), QSize(px(433), px(306)));
        // Equal limits mean that the user can't resize the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        for (const Control& c : controls) {
            const QString name = QLatin1String(c.name);
            // The null check must come before the parent is asked for, and it names the missing
            // control in the message.
            const QWidget* control = window.Find(name);
            QVERIFY2(control != nullptr, c.name);
            QCOMPARE(control->parentWidget()->objectName(), QLatin1String(c.parent));
            QCOMPARE(control->pos(), QPoint(px(c.left), px(c.top)));
            QString caption;
            // The kind of the control decides where its text is kept and what else must hold for
            // it at the start. A control of no known kind would leave the caption empty and fail
            // against a table row that has one.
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
                // The size hint alone would not show a hint that is itself too small for the text,
                // so the width is also compared with the measured text. The control's own font is
                // used because Label19 is bold and so wider than the window's font would suggest.
                QVERIFY2(control->width() >=
                             QFontMetrics(control->font()).horizontalAdvance(caption),
                         c.name);
            }
            // Label19 is the one exception in the table: bold and blue, where the others share the
            // window's weight and text colour.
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
        // The Manhattan length adds the two distances, so an offset of (5, -3) just passes with 8
        // and (5, -4) fails with 9.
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
        // The pixel size tested below holds only at this density, so the density is tested first
        // and a different screen fails here with a clear cause.
        QCOMPARE(form.logicalDpiY(), 96);
        const QString faces[] = {QString::fromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0"
                                                   "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
                                                   "\xE3\x82\xAF"),
                                 QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")};
        const QStringList installed = QFontDatabase::families();
        // The order of the array is the order of preference: the search stops at the first
        // installed face, and the window must have chosen that same one. Case is ignored in the
        // search, but the family compared below must match exactly.
        const auto found = std::find_if(std::begin(faces), std::end(faces), [&](const QString& f) {
            return installed.contains(f, Qt::CaseInsensitive);
        });
        if (found == std::end(faces)) {
            // Reports the test as skipped, not failed, and leaves the function, so the iterator is
            // not used below when it points at the end.
            QSKIP("neither the designed face nor IPAPGothic is installed; "
                  "scripts/setup.sh installs fonts-ipafont-gothic");
        }
        QCOMPARE(form.font().family(), *found);
        // QFontInfo describes the font that was really matched, whereas QFont would only repeat
        // what was asked for.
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
        // QTEST_MAIN supplies the main function of this test, so the icon has to be set here,
        // before the window opens.
        SetProgramIcon();
        WindowFixture window;
        TForm1& form = window.Start();
        const QIcon icon = form.windowIcon();
        // The comparison covers the order too: a missing, an extra or a misplaced size fails.
        QCOMPARE(icon.availableSizes(),
                 QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
        for (const ProgramIconSize& compiled : kProgramIconSizes) {
            const int side = compiled.side;
            // ARGB32 keeps each pixel in one 32-bit word, so a row of the picture can be read as
            // an array of words and compared with the compiled ones.
            const QImage picture = QImage(QStringLiteral(":/icons/sovrell-%1.png").arg(side))
                                       .convertToFormat(QImage::Format_ARGB32);
            // Catches a picture missing from the resources as well: such an image is empty, with
            // no rows to read.
            QCOMPARE(picture.size(), QSize(side, side));
            // The compiled pixels are the picture's, exactly...
            for (int y = 0; y < side; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
                // The compiled pixels lie row after row without gaps: for side 16, row 2 starts at
                // index 32.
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
    // stands in the frame's top edge, and its controls inside the frame.
    void groupBoxCaptionsStandInTheFramesTopEdge_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("fusion") << QStringLiteral("fusion");
        QTest::newRow("windows") << QStringLiteral("windows");
    }

    void groupBoxCaptionsStandInTheFramesTopEdge() {
        QFETCH(QString, style);
        const QString previous = QApplication::style()->name();
        QApplication::setStyle(style);
        // Restores the style even when a comparison leaves the function early. The fixture is
        // declared after this guard and so destroyed before it: the window is gone when the old
        // style comes back.
        const auto restore = qScopeGuard([&previous] { QApplication::setStyle(previous); });
        WindowFixture window;
        TForm1& form = window.Start();
        for (QGroupBox* group : {form.GroupBox1, form.GroupBox2, form.GroupBox3, form.GroupBox4}) {
            // The group box draws through a proxy style laid over the one under test. Checking the
            // base style proves that the proxy was built on the style of this row and not on the
            // one set earlier.
            const auto* proxy = qobject_cast<const QProxyStyle*>(group->style());
            QVERIFY(proxy != nullptr);
            QCOMPARE(proxy->baseStyle()->name(), style);
            const QImage image = group->grab().toImage();
            const QRgb background = group->palette().color(QPalette::Window).rgb();
            const auto drawn = [&](int x, int y) { return image.pixel(x, y) != background; };
            // The frame's top edge, found at its right end, away from the caption.
            int edge = 0;
            // The search looks at a single column, 8 pixels from the right. If no line is found,
            // edge ends at the image's height, and the check of the caption's rows below fails,
            // because no caption row can lie beneath it.
            while (edge < image.height() && !drawn(image.width() - 8, edge)) {
                ++edge;
            }
            // The caption's rows: rows above the first control in which the
            // caption's columns hold pixels unlike the row's right end.
            const int captionLeft = qRound(8 * group->fontMetrics().height() / 12.0);
            const int captionRight =
                captionLeft + group->fontMetrics().horizontalAdvance(group->title());
            // The image's height is the starting value for the minimum, so every child can only
            // lower it. Stopping above the topmost control keeps the controls' own pixels from
            // being taken for the caption.
            int firstControl = image.height();
            for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                firstControl = std::min(firstControl, child->y());
            }
            int captionTop = -1;
            int captionBottom = -1;
            for (int y = 0; y < firstControl; ++y) {
                for (int x = captionLeft; x < captionRight; ++x) {
                    // Each pixel is compared with the right end of its own row, not with the
                    // background, so an unbroken frame line across the caption's columns doesn't
                    // count as caption.
                    if (image.pixel(x, y) != image.pixel(image.width() - 8, y)) {
                        // The top is set once, at the first row found, while the bottom moves on
                        // with each further row. Both stay at -1 if no caption is drawn, which the
                        // check below rejects.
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
            // The line has to run through the caption, with rows above and below it. An edge at
            // row 6 with a caption from 1 to 11 passes; a caption from 8 to 14, lying wholly under
            // the line, fails.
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
        // Exactly three parts, each a whole number: "1.2" fails by the count, "1.2.x" by its last
        // part, and "1..2" by the empty part in the middle.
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
            // Both labels are direct children of the window, so their geometry is already in the
            // window's coordinates.
            QVERIFY(form.rect().contains(label->geometry()));
        }
    }

    // Under the light palette as designed, a dark one and two of high
    // contrast, every number is readable as drawn: in a window opened under
    // that palette, and in one that was open under the light palette when the
    // system changed to it. Changing back draws the light window as before.
    void everyNumberIsReadableUnderEveryPalette_data() {
        // The rows are built before the first of them runs, so the application still has its
        // original palette when the first row copies it.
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
        // Puts the light palette back even if a check below leaves the function, as the palette is
        // shared with the tests that follow.
        const auto restore = qScopeGuard([&light] { SetSystemPalette(light); });
        // The return type is written out because a deduced one would drop the reference and try to
        // copy the form. Shortbow needs between 234 and 16 stamina, so all sixteen boxes hold a
        // number, and a stamina of 100 fills the speed box too.
        const auto startCalculating = [](WindowFixture& window) -> TForm1& {
            TForm1& form = StartWithSampleWeapons(window);
            PickWeapon(form, 0);
            PasteText(form.SpinEdit1, QStringLiteral("100"));
            return form;
        };
        SetSystemPalette(palette);
        {
            // The inner block closes this window before the palette changes back, so the second
            // half begins with a window that has never seen the other palette.
            WindowFixture window;
            const QStringList unreadable = Unreadable(startCalculating(window));
            QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
        }

        SetSystemPalette(light);
        WindowFixture window;
        TForm1& form = startCalculating(window);
        // Taken before the palette changes, as the reference for the last comparison.
        const QImage lightWindow = form.grab().toImage();
        SetSystemPalette(palette);
        const QStringList unreadable = Unreadable(form);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
        SetSystemPalette(light);
        // The images must agree in every pixel, so a colour kept from the other palette anywhere
        // in the window fails here, even on controls that Unreadable doesn't look at.
        QCOMPARE(form.grab().toImage(), lightWindow);
    }

    // Every 32-bit base speed shows whole in the bold label, however long,
    // inside the "Weapon" frame, which widens for a long number; the credit
    // lines keep clear of the frame and the number, inside the window, and
    // show their whole text or as much as the window holds.
    void theBaseSpeedShowsWholeForEveryValue() {
        WindowFixture window;
        // The first and the last value of the 32-bit range give the longest texts, one of them
        // with a sign. Short and long numbers alternate, so the frame has to shrink again as well
        // as widen.
        window.folder.Write("kesp.txt", "Short,5\r\nLowest,-2147483648\r\nThousand,1000\r\n"
                                        "Highest,2147483647\r\nNone,0\r\nSix,123456\r\n"
                                        "Eight,-1234567\r\n");
        TForm1& form = window.Start();
        // Runs parallel to the positions below. There are eight steps for seven weapons, because
        // the last step goes back to the first one.
        const QStringList expected = {"5", "-2147483648", "1000",     "2147483647",
                                      "0", "123456",      "-1234567", "5"};
        const int positions[] = {0, 1, 2, 3, 4, 5, 6, 0};
        const double scale = form.fontMetrics().height() / 12.0;
        const QHash<QString, QPoint> designed = {
            {QStringLiteral("Label25"), QPoint(qRound(272 * scale), qRound(24 * scale))},
            {QStringLiteral("Label26"), QPoint(qRound(288 * scale), qRound(40 * scale))}};
        for (int i = 0; i < expected.size(); ++i) {
            PickWeapon(form, positions[i]);
            QLabel* label = form.Label19;
            QCOMPARE(label->text(), expected[i]);
            const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
            // The label must have been resized for the new number; a size left from the previous
            // one would differ from the hint.
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY2(label->width() >= advance, qPrintable(expected[i]));
            // The label's own position is relative to the group box, so it is mapped to the window
            // before it is compared with the window's area.
            const QRect inWindow(label->mapTo(&form, QPoint(0, 0)), label->size());
            QVERIFY(form.rect().contains(inWindow));
            // The visible region is what remains after parents have clipped the label, so it
            // equals the whole area only if nothing is cut off.
            QCOMPARE(label->visibleRegion(), QRegion(label->rect()));
            // The last blue pixel stands near the caption's right end.
            const QImage image = form.grab(inWindow).toImage();
            int rightmost = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Picks out pixels from the inside of blue strokes. Pure blue (0, 0, 255)
                    // passes, while an even mix with a light grey of 240, about (120, 120, 247),
                    // is already refused, so faint edges don't count.
                    if (pixel.blue() > 160 && pixel.red() < 120 && pixel.green() < 120) {
                        rightmost = std::max(rightmost, x);
                    }
                }
            }
            // The 4 pixels allow for the blank space after the last digit and for its smoothed
            // edge: at an advance of 80 the last blue pixel must be at 76 or beyond. Without any
            // blue pixel rightmost stays at -1.
            QVERIFY2(rightmost >= advance - 4, qPrintable(QStringLiteral("%1: drawn to %2 of %3")
                                                              .arg(expected[i])
                                                              .arg(rightmost)
                                                              .arg(advance)));
            // Inside the frame, clear of its right edge; the frame as designed
            // while the number fits it.
            const QRect frame = form.GroupBox1->geometry();
            const int edge = qRound(4 * scale);
            // Only the right side is drawn in, by 4 scaled pixels, since that is the side towards
            // which the number grows.
            QVERIFY2(frame.adjusted(0, 0, -edge, 0).contains(inWindow), qPrintable(expected[i]));
            QVERIFY(frame.width() >= qRound(257 * scale));
            for (const auto& [name, whole] : kCreditLines) {
                const auto* credit = window.Find<QLabel>(QLatin1String(name));
                const QString where = expected[i] + QLatin1Char(' ') + QLatin1String(name);
                QVERIFY2(!credit->geometry().intersects(frame), qPrintable(where));
                // At its designed place with its whole text, or moved right of
                // the frame, inside the window, whole or cut short with "…".
                const QString shown = credit->text();
                // The two cases are kept apart by position: a line that wasn't moved has no reason
                // to be cut, so it must show its whole text, and the looser rules below apply only
                // to a moved one.
                if (credit->pos() == designed.value(QLatin1String(name))) {
                    QCOMPARE(shown, QLatin1String(whole));
                    continue;
                }
                QVERIFY2(credit->x() > designed.value(QLatin1String(name)).x(), qPrintable(where));
                QVERIFY2(form.rect().contains(credit->geometry()), qPrintable(where));
                // The ellipsis is a single character, so chopping one off leaves the kept part:
                // "Stamina for…" becomes "Stamina for", with which the whole text begins.
                QVERIFY2(shown == whole || (shown.endsWith(QChar(0x2026)) &&
                                            QString(whole).startsWith(shown.chopped(1))),
                         qPrintable(where + QLatin1Char(' ') + shown));
            }
        }
        // Back at a short number, everything stands as designed.
        QCOMPARE(form.GroupBox1->width(), qRound(257 * scale));
        for (const auto& [name, whole] : kCreditLines) {
            const auto* credit = window.Find<QLabel>(QLatin1String(name));
            QCOMPARE(credit->text(), QLatin1String(whole));
            QCOMPARE(credit->pos(), designed.value(QLatin1String(name)));
        }
    }

    // Asks Qt's accessibility interface, the one a screen reader is served from, for the name of
    // each control. The weapon list and SpinEdit3 share the name "Weapon", as the captions beside
    // them do. The first and last requirement boxes stand for the sixteen.
    void aScreenReaderNamesEveryInputAndResult() {
        WindowFixture window;
        TForm1& form = window.Start();
        const std::pair<QWidget*, const char*> named[] = {{form.ComboBox1, "Weapon"},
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

    // The window must cope with an empty folder: start values stand in the fields, no error box
    // appears, and the pass count of 0 shows that setting up the controls doesn't itself
    // recalculate.
    void aFirstStartWithoutFilesShowsNothingCalculated() {
        WindowFixture window;
        TForm1& form = window.Start();
        QCOMPARE(form.ComboBox1->count(), 0);
        QCOMPARE(form.Label19->text(), QStringLiteral("0"));
        for (NumberField* field :
             {form.SpinEdit1, form.SpinEdit3, form.SpinEdit4, form.SpinEdit5, form.SpinEdit6}) {
            QCOMPARE(field->Text(), QStringLiteral("0"));
        }
        QVERIFY(!form.CheckBox1->isChecked());
        QVERIFY(!form.CheckBox2->isChecked());
        // The texts of the sixteen boxes come joined by spaces, so empty boxes leave only blanks,
        // which trimming removes. Qt treats the empty and the null string as equal.
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QCOMPARE(form.Edit17->text(), QString());
        QCOMPARE(form.RecalculationCount(), 0);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    void aWeaponFileAloneListsItsWeaponsWithNothingSelected() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        // The comment line, the quotes and the line ends must not reach the list, and the weapon
        // with speed 0 must still be in it.
        QCOMPARE(ComboEntries(form),
                 (QStringList{"Shortbow", "Long Bow", "Crossbow", "Cannon", "Sling"}));
        QCOMPARE(form.ComboBox1->currentIndex(), -1);
        QCOMPARE(form.Label19->text(), QStringLiteral("0"));
        QCOMPARE(form.RecalculationCount(), 0);
        QCOMPARE(window.RequirementTexts().trimmed(), QString());

        // A weapon with an empty name answers for "no weapon selected".
        WindowFixture unnamed;
        unnamed.folder.Write("kesp.txt", "Bow,30\r\n,45\r\n");
        QCOMPARE(unnamed.Start().Label19->text(), QStringLiteral("45"));
    }

    void pickingAWeaponShowsItsBaseSpeedAndRecalculates() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        QCOMPARE(form.Label19->text(), QStringLiteral("30"));
        // The needs for the speeds 1.25 to 5.00 in steps of 0.25: Shortbow takes 234 stamina for
        // 1.25 and 16 for 5.00.
        QCOMPARE(window.RequirementTexts(),
                 QStringLiteral("234 197 167 143 123 106 91 78 67 57 49 41 34 27 22 16"));
        QCOMPARE(form.Edit17->text(), QString()); // stamina 0 meets no row
        QCOMPARE(form.RecalculationCount(), 1);

        PickWeapon(form, 1);
        QCOMPARE(form.Label19->text(), QStringLiteral("60"));
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));
        // The stamina is still 0, so a speed is attained only because the faster weapon needs no
        // stamina at all for 2.75.
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.75"));
        QCOMPARE(form.RecalculationCount(), 2);

        // Type-ahead: the first entry that begins with the letters typed.
        QTest::keyClicks(form.ComboBox1, QStringLiteral("cr"));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Crossbow"));
        QCOMPARE(form.Label19->text(), QStringLiteral("20"));
    }

    void everyInputChangeRunsAPass() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 1); // Long Bow, base speed 60
        // Picking has already run passes of its own, so the tests below count from here and not
        // from 0.
        int passes = form.RecalculationCount();

        form.SpinEdit3->stepBy(1); // weapon +5: 62, not 63
        // The macro evaluates its arguments once, so the increment moves the expected count by
        // exactly one. The same holds for the += 2 below, which covers the step back and the
        // click.
        QCOMPARE(form.RecalculationCount(), ++passes);
        QCOMPARE(window.RequirementTexts(), QStringLiteral("62 44 30 18 8 0 0 0 0 0 0 0 0 0 0 0"));

        form.SpinEdit3->stepBy(-1);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QCOMPARE(form.RecalculationCount(), passes += 2);
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("52")); // 66

        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));

        PasteText(form.SpinEdit1, QStringLiteral("30"));
        // At base speed 60 a stamina of 30 is enough for 2.00 but not for 1.75.
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.00"));
        PasteText(form.SpinEdit6, QStringLiteral("50"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.00")); // the potion is not used yet
        form.CheckBox2->setFocus();
        QTest::keyClick(form.CheckBox2, Qt::Key_Space);
        QVERIFY(form.CheckBox2->isChecked());
        // Half of 30 is added, 30 + 15 = 45, which reaches 1.75. Ticking the box with the space
        // bar must have the same effect as a mouse click.
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.75")); // 45 raised stamina
        // Four changes since the last count: the second click, the two pasted numbers and the
        // space bar. Moving the focus to the box adds none.
        QCOMPARE(form.RecalculationCount(), passes + 4);

        PasteText(form.SpinEdit4, QStringLiteral("5"));
        PasteText(form.SpinEdit5, QStringLiteral("-5"));
        // An addition of 5 and one of -5 cancel out, so the first box is back at its value without
        // additions. The potion is still in use but changes the stamina, not what a speed
        // requires.
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));
        QCOMPARE(form.RecalculationCount(), passes + 6);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // The Up key steps each field of the window by its own step: the stamina
    // by 1, the four speed additions by 5.
    void eachFieldStepsByItsOwnStep_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("step");
        QTest::newRow("stamina") << QStringLiteral("SpinEdit1") << 1;
        QTest::newRow("weapon") << QStringLiteral("SpinEdit3") << 5;
        QTest::newRow("equip") << QStringLiteral("SpinEdit4") << 5;
        QTest::newRow("accessory") << QStringLiteral("SpinEdit5") << 5;
        QTest::newRow("pot") << QStringLiteral("SpinEdit6") << 5;
    }

    void eachFieldStepsByItsOwnStep() {
        QFETCH(QString, field);
        QFETCH(int, step);
        WindowFixture window;
        window.Start();
        auto* number = window.Find<NumberField>(field);
        QVERIFY(number != nullptr);
        // Starting from 12 tells a plain step from a jump to the next multiple: a step of 5 must
        // give 17, not 15.
        PasteText(number, QStringLiteral("12"));
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Up);
        QCOMPARE(number->Text(), QString::number(12 + step));
    }

    void aZeroAdjustedSpeedEmptiesEveryBoxWithoutAnError() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        // Fills the speed box first, as 500 is above the 234 needed for 1.25; otherwise the check
        // that it is emptied would prove nothing.
        PasteText(form.SpinEdit1, QStringLiteral("500"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.25"));

        PasteText(form.SpinEdit3, QStringLiteral("-100")); // factor 0: adjusted speed 0
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QCOMPARE(form.Edit17->text(), QString());
        // Now both causes of a zero hold at once, a factor of 0 and a base speed of 0, and still
        // no error box may appear.
        PickWeapon(form, 3); // Cannon, base speed 0
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QVERIFY(window.dialogs.Shown().isEmpty());

        PickWeapon(form, 0);
        QCOMPARE(window.RequirementTexts().trimmed(), QString()); // still -100 %
        // Taking the addition away brings the normal numbers back, so the emptied state leaves
        // nothing behind.
        PasteText(form.SpinEdit3, QStringLiteral("0"));
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("234"));
    }

    void aStaminaThatMeetsNoRowEmptiesTheSpeedBox() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        // The stamina of 100 lies between the 106 needed for 2.50 and the 91 needed for 2.75, so
        // 2.75 is the fastest speed reached.
        PasteText(form.SpinEdit1, QStringLiteral("100"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.75"));
        // One below the 16 that the slowest speed needs, so no row is met.
        PasteText(form.SpinEdit1, QStringLiteral("15"));
        QCOMPARE(form.Edit17->text(), QString());
        // A lone minus sign is a number still being typed. It must give an empty box, without
        // keeping an old speed.
        PasteText(form.SpinEdit1, QStringLiteral("-"));
        QCOMPARE(form.Edit17->text(), QString());
        // Exactly the required amount is enough: the limit belongs to the row.
        PasteText(form.SpinEdit1, QStringLiteral("16"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("5.00"));
    }

    void tabWalksTheControlsInOrderAndWraps() {
        WindowFixture window;
        TForm1& form = window.Start();
        // The order doesn't follow the layout from top to bottom, so it is written out. It begins
        // after the weapon list, which has the focus at the start, and ends with it, which proves
        // the wrap.
        QStringList expected = {"SpinEdit3", "SpinEdit4", "SpinEdit5", "SpinEdit6"};
        for (int i = 1; i <= 16; ++i) {
            expected << QStringLiteral("Edit%1").arg(i);
        }
        expected << "CheckBox1"
                 << "SpinEdit1"
                 << "Edit17"
                 << "CheckBox2"
                 << "ComboBox1";
        QCOMPARE(FocusedControl(), QStringLiteral("ComboBox1"));
        QStringList walked;
        for (int i = 0; i < expected.size(); ++i) {
            // The key goes to whatever has the focus at that moment, so a control that fails to
            // pass the focus on shows up as a repeated name.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << FocusedControl();
        }
        QCOMPARE(walked, expected);

        QStringList back;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << FocusedControl();
        }
        // Walking back starts from ComboBox1, the last name of the list, so the reversed order
        // skips it and has it at the end instead: CheckBox2 comes first, ComboBox1 last.
        QStringList reversed(expected.rbegin() + 1, expected.rend());
        reversed << "ComboBox1";
        QCOMPARE(back, reversed);
        Q_UNUSED(form);
    }

    // A number field or a text box that receives the focus selects its whole
    // text, so that what is typed next replaces it; only a mouse press inside
    // it places the cursor instead.
    void theWholeTextIsSelectedOnEveryFocusGainButAMousePress_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("wholeText");
        // Two number fields and two text boxes, each with five ways of gaining the focus, make
        // twenty rows. The mouse press is the one way that expects no selection.
        for (const char* control : {"SpinEdit3", "SpinEdit1", "Edit1", "Edit17"}) {
            for (const char* way : {"Tab", "Shift+Tab", "window activation", "error box"}) {
                QTest::addRow("%s, %s", control, way)
                    << QString::fromLatin1(control) << QString::fromLatin1(way) << true;
            }
            QTest::addRow("%s, mouse press", control)
                << QString::fromLatin1(control) << QStringLiteral("mouse press") << false;
        }
    }

    void theWholeTextIsSelectedOnEveryFocusGainButAMousePress() {
        QFETCH(QString, control);
        QFETCH(QString, way);
        QFETCH(bool, wholeText);
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        // The weapon and the two numbers give each of the four controls a text. With an empty one,
        // "nothing selected" and "all selected" could not be told apart.
        PickWeapon(form, 1);
        PasteText(form.SpinEdit3, QStringLiteral("10"));
        PasteText(form.SpinEdit1, QStringLiteral("100"));
        QWidget* target = window.Find(control);
        auto* edit = qobject_cast<QLineEdit*>(target);
        // A text box is itself the line edit; a number field keeps one inside.
        if (edit == nullptr) {
            edit = target->findChild<QLineEdit*>();
        }
        QVERIFY(!edit->text().isEmpty());
        // The cursor at the end, nothing selected.
        const auto leaveCursorAtEnd = [&] {
            // The mouse is given as the reason because other ways of gaining the focus would
            // select the text, which is what the test is about to check. QVERIFY inside the lambda
            // leaves only the lambda, but the failure is still recorded.
            target->setFocus(Qt::MouseFocusReason);
            edit->end(false);
            QVERIFY(!edit->hasSelectedText());
        };
        if (way == QLatin1String("Tab") || way == QLatin1String("Shift+Tab")) {
            const bool forwards = way == QLatin1String("Tab");
            QWidget* from = forwards ? target->previousInFocusChain() : target->nextInFocusChain();
            // The neighbour in the chain may be a label, a group box or a widget that hands its
            // focus on, none of which a Tab would stop at. The walk goes on to the nearest real
            // tab stop, from which a single key press must reach the target.
            while (from->focusProxy() != nullptr || !(from->focusPolicy() & Qt::TabFocus)) {
                from = forwards ? from->previousInFocusChain() : from->nextInFocusChain();
            }
            leaveCursorAtEnd();
            // Takes the focus away from the target, so that the key press below is a new gain of
            // focus and arrives by the keyboard.
            from->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(QApplication::focusWidget(), forwards ? Qt::Key_Tab : Qt::Key_Backtab,
                            forwards ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (way == QLatin1String("window activation")) {
            leaveCursorAtEnd();
            // A second window takes the activation away. When the form gets it back, its focus
            // returns to the control that had it, without a key or a click.
            QWidget other;
            other.setGeometry(form.geometry().translated(40, 40));
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        } else if (way == QLatin1String("error box")) {
            leaveCursorAtEnd();
            ShowErrorBox(&form, "Disk full");
            // The box shows the message with a full stop that the caller didn't pass.
            QCOMPARE(window.dialogs.TakeTexts(), QStringList{"Disk full."});
            // A window manager gives the activation back to the window that
            // the box belonged to; the offscreen platform has none.
            if (!QTest::qWaitForWindowActive(&form, 500)) {
                form.activateWindow();
            }
        } else {
            // The focus must start elsewhere, or the press would not be a gain of focus.
            form.ComboBox1->setFocus();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        }
        // Activation reaches a window with some delay, so the check is repeated until it holds or
        // times out. Either widget may report the focus, as a number field shares it with its
        // inner line edit.
        QTRY_VERIFY(edit->hasFocus() || target->hasFocus());
        QCOMPARE(edit->selectedText(), wholeText ? edit->text() : QString());
    }

    void aWeaponFileThatCannotBeOpenedIsReportedAndTheWindowStillOpens() {
        WindowFixture window;
        const std::string path = window.folder.PathOf("kesp.txt");
        // Must be in place before the window starts and stay alive while it does, since the file
        // is opened during the start.
        sovrell::testing::UnopenableFile unopenable(path);
        TForm1& form = window.Start();
        window.ExpectOneErrorBoxNaming(path);
        QCOMPARE(form.ComboBox1->count(), 0);
        // Tells a file that can't be opened from one that isn't there: a missing file shows "0"
        // instead.
        QCOMPARE(form.Label19->text(), QStringLiteral("xxx"));
        QVERIFY(form.isVisible());

        // The window works on: a change recalculates (no weapon: nothing to show).
        PasteText(form.SpinEdit1, QStringLiteral("5"));
        QCOMPARE(form.RecalculationCount(), 1);
    }

    void weaponNamesStayTheBytesOfTheFile() {
        WindowFixture window;
        // Not valid UTF-8, and a Japanese name.
        window.folder.Write("kesp.txt", "\xFF\xFE"
                                        "Bow,45\r\n\xE5\xBC\x93,33\r\n\xFF\xFD"
                                        "Bow,50\r\n");
        TForm1& form = window.Start();
        QCOMPARE(form.ComboBox1->itemText(1), QString::fromUtf8("\xE5\xBC\x93"));
        PickWeapon(form, 0);
        // The literal is split because a \x escape takes in all hex digits that follow, and the B
        // of "Bow" is one.
        QCOMPARE(form.ComboBox1->SelectedName(), std::string("\xFF\xFE"
                                                             "Bow"));
        QCOMPARE(form.Label19->text(), QStringLiteral("45"));
        // The first and the third name differ only in their second byte, and neither is valid
        // UTF-8. Finding 50 here and 45 above shows that the lookup compares the bytes.
        PickWeapon(form, 2);
        QCOMPARE(form.Label19->text(), QStringLiteral("50"));
        PickWeapon(form, 1);
        QCOMPARE(form.Label19->text(), QStringLiteral("33"));
    }

    // The window tests run where names that are not UTF-8 show in code page
    // 932: in a UTF-8 locale on Linux, with LC_ALL=ja_JP.UTF-8 under Wine.
    void eachNameShowsInItsEncodingAndIsSavedAsItsBytes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("Long Bow") << QStringLiteral("Long Bow");
        QTest::newRow("UTF-8 Japanese")
            << QByteArray("\xE9\x95\xB7\xE5\xBC\x93") << QStringLiteral("\u9577\u5F13");
        // Shows the same text as the row above from different bytes, so the original bytes can't
        // be won back from the shown text and must be kept.
        QTest::newRow("Shift-JIS Japanese")
            << QByteArray("\x92\xB7\x8B\x7C") << QStringLiteral("\u9577\u5F13");
        // The last byte, 0x5C, is a backslash in ASCII, but here it is the second half of a
        // two-byte character and must not be treated as a character of its own.
        QTest::newRow("Shift-JIS half-width kana and a trail byte 0x5C")
            << QByteArray("\xB8\xDB\xBD\xCE\xDE\xB3\x95\x5C")
            << QStringLiteral("\uFF78\uFF9B\uFF7D\uFF8E\uFF9E\uFF73\u8868");
        // In this code page 0xE9 opens a two-byte character and takes the next letter with it, so
        // "l" and "g" vanish into the two kanji. The shown text is wrong for a reader, yet the
        // saved bytes must still be the original ones.
        QTest::newRow("Latin-1 bytes, read as code page 932")
            << QByteArray("Arc \xE9l\xE9gant") << QStringLiteral("Arc \u99D8\u99AEant");
    }

    void eachNameShowsInItsEncodingAndIsSavedAsItsBytes() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        // Checks the condition that the expected texts rest on, so a wrong locale fails here with
        // its cause and not as a puzzling difference in the list.
        QVERIFY2(FromSystemCodePage("\x82\xA0") == QStringLiteral("\u3042"),
                 "names that are not UTF-8 must show in code page 932 here");
        const std::string bytes = name.toStdString();
        WindowFixture window;
        window.folder.Write("kesp.txt", "Sling,50\r\n\"" + bytes + "\",33\r\n");
        TForm1& form = window.Start();
        QCOMPARE(ComboEntries(form), (QStringList{"Sling", shown}));
        PickWeapon(form, 1);
        QCOMPARE(form.ComboBox1->currentText(), shown);
        QCOMPARE(form.Label19->text(), QStringLiteral("33"));
        // Closing the window writes the settings, so the file may be read only after this.
        QVERIFY(form.close());
        // Compares the whole file, which fixes the order of the keys, the line ends and the
        // absence of quotes around a name with a space.
        QCOMPARE(window.folder.Read("kesp.ini"),
                 "LASTSELECT=" + bytes +
                     "\r\nPCSTAMINA=0\r\nWEAPONADD=0\r\nEQUIPADD=0\r\nACCADD=0\r\nPOTADD=0\r\n");

        // The same fixture keeps its folder, so the second window finds the settings of the first.
        // Nothing is picked here: the selection must come from the saved bytes alone.
        TForm1& again = window.Start();
        QCOMPARE(again.ComboBox1->SelectedName(), bytes);
        QCOMPARE(again.ComboBox1->currentText(), shown);
        QCOMPARE(again.Label19->text(), QStringLiteral("33"));
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // The sample that comes with the program is UTF-8; every system shows it
    // as such, whatever its own code page.
    void theSampleWeaponFileShowsEveryNameAsWritten() {
        QFile sample(QStringLiteral(":/sample/kesp.txt"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        WindowFixture window;
        // The bytes are copied unchanged from the resource, without a conversion through QString
        // that could hide a wrong encoding.
        window.folder.Write("kesp.txt", sample.readAll().toStdString());
        TForm1& form = window.Start();
        QCOMPARE(ComboEntries(form),
                 (QStringList{"Shortbow", "Longbow", "Hunting Bow", "Crossbow", "Heavy Crossbow",
                              "Sling", "Throwing Knives", QStringLiteral("\u5F13")}));
    }
};

// Creates the application object and runs the slots of the class. Since the class with Q_OBJECT
// stands in a .cpp file, moc's output has to be included after it, or the build lacks its
// meta-object.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
