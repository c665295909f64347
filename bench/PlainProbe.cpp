// Sovrell's window built plainly: the same 55 controls with their captions, at
// their designed places and sizes in the window's font, but Qt's own classes
// with nothing of ours (no style, no colours, no handlers, no files read, no
// values shown but the weapons' names), ending once it has painted itself. What
// the window would cost with nothing more than its controls.
#include "FirstPaint.h"
#include "SpeedGrid.h"
#include "Unit1.h"
#include "WindowFont.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Sovrell"));
    window.setWindowFlags(DialogFrameFlags());
    window.setFont(DesignFont());
    const double scale = LayoutScale(window.font());
    const auto px = [scale](int designPixels) { return qRound(designPixels * scale); };
    const auto place = [&px](QWidget* control, int left, int top, int width, int height) {
        control->setGeometry(px(left), px(top), px(width), px(height));
    };
    const auto label = [&px](QWidget* parent, int left, int top, const QString& caption) {
        auto* text = new QLabel(caption, parent);
        text->move(px(left), px(top));
        text->adjustSize();
    };
    window.setFixedSize(px(433), px(306));
    CentreOnScreen(window);

    auto* weapon = new QGroupBox(QStringLiteral("Weapon"), &window);
    place(weapon, 8, 8, 257, 49);
    auto* additional = new QGroupBox(QStringLiteral("Additional speed"), &window);
    place(additional, 8, 64, 417, 49);
    auto* speeds = new QGroupBox(QStringLiteral("Attach speed list"), &window);
    place(speeds, 8, 168, 417, 129);
    auto* player = new QGroupBox(QStringLiteral("player"), &window);
    place(player, 8, 120, 417, 41);
    for (const CreditLine& line : kCreditLines) {
        label(&window, line.left, line.top, QString::fromUtf8(line.text));
    }

    // The names of the sample weapon file's weapons.
    auto* combo = new QComboBox(weapon);
    combo->addItems({QStringLiteral("Shortbow"), QStringLiteral("Longbow"),
                     QStringLiteral("Hunting Bow"), QStringLiteral("Crossbow"),
                     QStringLiteral("Heavy Crossbow"), QStringLiteral("Sling"),
                     QStringLiteral("Throwing Knives"), QString::fromUtf8("\xE5\xBC\x93")});
    place(combo, 8, 20, 145, 20);
    label(weapon, 160, 24, QStringLiteral("Base speed"));
    new QLabel(weapon); // the base speed, shown by the program
    const struct {
        QGroupBox* group;
        const char* caption;
        int labelLeft;
        int left;
        int width;
    } numbers[] = {
        {player, "Stamina", 8, 56, 57},      {additional, "Weapon", 8, 56, 41},
        {additional, "Equip", 104, 152, 41}, {additional, "Accessory", 200, 264, 41},
        {additional, "Pot", 320, 344, 41},
    };
    for (const auto& number : numbers) {
        label(number.group, number.labelLeft, 19, QLatin1String(number.caption));
        place(new QSpinBox(number.group), number.left, 16, number.width, 21);
    }

    place(new QCheckBox(QStringLiteral("Divine Fury"), player), 120, 18, 81, 17);
    place(new QCheckBox(QStringLiteral("Use Pot"), player), 208, 18, 73, 17);
    auto* attained = new QLineEdit(player);
    attained->setReadOnly(true);
    place(attained, 352, 16, 57, 20);
    label(player, 304, 19, QStringLiteral("Speed"));
    for (int row = 0; row < sovrell::kSpeedRowCount; ++row) {
        const auto [column, line] = sovrell::SpeedRowPlace(row);
        auto* box = new QLineEdit(speeds);
        box->setReadOnly(true);
        place(box, 40 + 96 * column, 24 + 24 * line, 49, 20);
        const std::string_view caption = sovrell::SpeedRowText(row);
        label(speeds, 8 + 96 * column, 27 + 24 * line,
              QLatin1String(caption.data(), static_cast<qsizetype>(caption.size())));
    }

    new QuitAfterFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
