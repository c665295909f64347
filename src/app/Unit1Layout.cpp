// The window's controls: their kinds, captions, places, sizes and tab order,
// as designed for a 12-pixel font and scaled to the real one. Their colours
// follow the system's palette (Unit1Colours.cpp).
#include "ApplicationStyle.h"
#include "NumberField.h"
#include "SpeedGrid.h"
#include "TextBox.h"
#include "Unit1.h"
#include "WeaponCombo.h"
#include "WindowFont.h"
#include "WindowFrame.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Places controls at design pixels, scaled to the font in use.
class Placer {
  public:
    explicit Placer(double scale) : scale_(scale) {}

    int Px(int designPixels) const { return qRound(designPixels * scale_); }

    // Each control is made with its parent, so that it takes the window's
    // font from the start and nothing is measured in another font first.
    template <typename Control>
    Control* Make(const char* name, int left, int top, int width, int height,
                  Control* control) const {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(Px(left), Px(top), Px(width), Px(height));
        return control;
    }

    // A label is sized to its text.
    QLabel* Label(QWidget* parent, const QString& name, int left, int top,
                  const QString& caption) const {
        auto* label = new QLabel(caption, parent);
        label->setObjectName(name);
        label->move(Px(left), Px(top));
        label->adjustSize();
        return label;
    }

  private:
    double scale_;
};

// Its colours are the window's (ApplyColours).
QLineEdit* ReadOnlyBox(QWidget* parent) {
    return new TextBox(parent);
}

} // namespace

void TForm1::BuildControls() {
    // The group boxes' captions in their frames, the number fields' timing
    // and the weapon list's drop-down come from the application's style.
    UseApplicationStyle();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sovrell"));
    setWindowFlags(DialogFrameFlags());
    setFont(DesignFont());
    const Placer at(LayoutScale(font()));
    setFixedSize(at.Px(433), at.Px(306));
    // Centred on the screen from the start, so that an error box of the
    // create sequence stands in the middle of the screen too.
    CentreOnScreen(*this);

    GroupBox1 = at.Make("GroupBox1", 8, 8, 257, 49, new QGroupBox(tr("Weapon"), this));
    GroupBox2 = at.Make("GroupBox2", 8, 64, 417, 49, new QGroupBox(tr("Additional speed"), this));
    GroupBox3 =
        at.Make("GroupBox3", 8, 168, 417, 129, new QGroupBox(tr("Attach speed list"), this));
    GroupBox4 = at.Make("GroupBox4", 8, 120, 417, 41, new QGroupBox(tr("player"), this));
    // The credit lines keep their whole text as their accessible name (a long
    // base speed may leave room for less of it, see ArrangeBaseSpeed).
    for (std::size_t i = 0; i < kCreditLines.size(); ++i) {
        const CreditLine& line = kCreditLines[i];
        QLabel* credit = at.Label(this, QLatin1String(line.name), line.left, line.top,
                                  QString::fromUtf8(line.text));
        credit->setAccessibleName(credit->text());
        creditLabels_[i] = credit;
    }

    // Weapon
    ComboBox1 = at.Make("ComboBox1", 8, 20, 145, 20, new WeaponCombo(GroupBox1));
    ComboBox1->setAccessibleName(tr("Weapon"));
    // The open list, and the window it opens in, read by the selector's name.
    ComboBox1->view()->setAccessibleName(ComboBox1->accessibleName());
    ComboBox1->view()->window()->setAccessibleName(ComboBox1->accessibleName());
    at.Label(GroupBox1, QStringLiteral("Label18"), 160, 24, tr("Base speed"));
    Label19 = new QLabel(GroupBox1);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->move(at.Px(224), at.Px(24));
    QFont bold = font();
    bold.setBold(true);
    Label19->setFont(bold);
    Label19->setAccessibleDescription(tr("Base speed"));
    SetBaseSpeedCaption(QStringLiteral("xxx"));

    // The number fields, each with its caption: the stamina in "player"; the
    // weapon, equipment and accessory additions and the potion in
    // "Additional speed". In the order of kNumberFields.
    const struct {
        QGroupBox* group;
        const char* labelName;
        QString caption;
        int labelLeft;
        int left;
        int width;
    } places[] = {
        {GroupBox4, "Label1", tr("Stamina"), 8, 56, 57},
        {GroupBox2, "Label21", tr("Weapon"), 8, 56, 41},
        {GroupBox2, "Label22", tr("Equip"), 104, 152, 41},
        {GroupBox2, "Label23", tr("Accessory"), 200, 264, 41},
        {GroupBox2, "Label24", tr("Pot"), 320, 344, 41},
    };
    static_assert(std::size(places) == kNumberFields.size());
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        const NumberFieldFacts& facts = kNumberFields[i];
        const auto& place = places[i];
        QLabel* label = at.Label(place.group, QLatin1String(place.labelName), place.labelLeft, 19,
                                 place.caption);
        auto* field = at.Make(facts.name, place.left, 16, place.width, 21,
                              new NumberField(facts.step, place.group));
        field->WriteValue(facts.start);
        label->setBuddy(field);
        this->*facts.control = field;
        NumberFields[i] = field;
    }

    // player
    CheckBox1 = at.Make("CheckBox1", 120, 18, 81, 17, new QCheckBox(tr("Divine Fury"), GroupBox4));
    CheckBox2 = at.Make("CheckBox2", 208, 18, 73, 17, new QCheckBox(tr("Use Pot"), GroupBox4));
    Edit17 = at.Make("Edit17", 352, 16, 57, 20, ReadOnlyBox(GroupBox4));
    at.Label(GroupBox4, QStringLiteral("Label20"), 304, 19, tr("Speed"))->setBuddy(Edit17);

    // Attach speed list: the grid of speed rows.
    for (int row = 0; row < sovrell::kSpeedRowCount; ++row) {
        const auto [column, line] = sovrell::SpeedRowPlace(row);
        const auto caption =
            QLatin1String(sovrell::SpeedRowText(row).data(),
                          static_cast<qsizetype>(sovrell::SpeedRowText(row).size()));
        auto* box = ReadOnlyBox(GroupBox3);
        box->setObjectName(QStringLiteral("Edit%1").arg(row + 1));
        box->setGeometry(at.Px(40 + 96 * column), at.Px(24 + 24 * line), at.Px(49), at.Px(20));
        QLabel* label = at.Label(GroupBox3, QStringLiteral("Label%1").arg(row + 2), 8 + 96 * column,
                                 27 + 24 * line, caption);
        label->setBuddy(box);
        RequirementBoxes[static_cast<std::size_t>(row)] = box;
    }
    ApplyColours();
}

void TForm1::SetTabOrder() {
    std::vector<QWidget*> order = {ComboBox1, SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6};
    order.insert(order.end(), RequirementBoxes.begin(), RequirementBoxes.end());
    order.insert(order.end(), {CheckBox1, SpinEdit1, Edit17, CheckBox2});
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    setTabOrder(order.back(), order.front());
}

// The base speed shows whole in "Weapon" however long it is (as many as eleven
// characters): while it keeps clear of the frame's right edge everything
// stands as designed; a longer number widens the frame to hold it, and each
// credit line to the right of the frame moves right as far as it must to keep
// the designed distance of 7 pixels from the frame's edge, so that nothing
// covers anything. A credit line so moved that no longer fits in the window
// shows as much of its text as fits, ending in "…".
void TForm1::ArrangeBaseSpeed() {
    const Placer at(LayoutScale(font()));
    const int designedRight = at.Px(8 + 257);
    const int numberRight = GroupBox1->x() + Label19->geometry().right() + 1;
    const int frameRight = std::max(designedRight, numberRight + at.Px(6));
    GroupBox1->resize(frameRight - GroupBox1->x(), GroupBox1->height());
    for (std::size_t i = 0; i < kCreditLines.size(); ++i) {
        const CreditLine& credit = kCreditLines[i];
        QLabel* label = creditLabels_[i];
        const QString whole = label->accessibleName();
        const int designedLeft = at.Px(credit.left);
        const int left = std::max(designedLeft, frameRight + at.Px(7));
        const int room = width() - left;
        const QFontMetrics metrics(label->font());
        label->setText(left == designedLeft || metrics.horizontalAdvance(whole) <= room
                           ? whole
                           : metrics.elidedText(whole, Qt::ElideRight, room));
        label->move(left, at.Px(credit.top));
        label->adjustSize();
        if (left != designedLeft) {
            label->resize(std::min(label->width(), room), label->height());
        }
    }
}
