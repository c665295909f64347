// The main window: every input and every output of the calculator, and the
// handlers that tie them to the weapon file, the settings file and the
// swing-speed table.
#pragma once

#include "DInifile.h"
#include "LineList.h"
#include "SwingSpeed.h"
#include "Version.h"
#include "WeaponFile.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

class NumberField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class WeaponCombo;

// The controls keep their design names. What each one holds:
//   ComboBox1          the weapon
//   Label19            the weapon's base speed
//   SpinEdit1          the character's stamina
//   SpinEdit3          the weapon's speed addition, percent
//   SpinEdit4          the equipment's speed addition, percent
//   SpinEdit5          the accessory's speed addition, percent
//   SpinEdit6          the potion, percent
//                      (their keys, steps and start values: kNumberFields)
//   CheckBox1          "Divine Fury"
//   CheckBox2          "Use Pot": whether the potion counts
//   Edit1 to Edit16    the stamina each swing delay needs, 1.25 to 5.00 s
//                      (captioned by Label2 to Label17)
//   Edit17             the attained speed
//   GroupBox1 to 4     the frames "Weapon", "Additional speed",
//                      "Attach speed list" and "player"
// The other labels are captions only.
// The two credit lines at the window's top right: their names, their designed
// places in the window (in design pixels) and their whole texts. A long base
// speed moves them right (ArrangeBaseSpeed).
struct CreditLine {
    const char* name;
    int left;
    int top;
    const char* text;
};
inline constexpr std::array<CreditLine, 2> kCreditLines = {{
    {"Label25", 272, 24, "Sovrell " SOVRELL_VERSION},
    {"Label26", 288, 40, "Stamina for every swing"},
}};

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // Runs at the start of every pass of Recalculate, given the pass's
    // number (from 1); an error that it raises is an error of that pass. The
    // program sets none; the window tests make passes fail with it.
    using PassProbe = std::function<void(int pass)>;

    // Builds the window and its controls, then runs FormCreate. The data
    // files are looked up in appFolder, which ends in the path delimiter.
    explicit TForm1(std::string appFolder, QWidget* parent = nullptr,
                    PassProbe beforeEachPass = {});
    ~TForm1() override;

    // How many passes of Recalculate have run since the window was built.
    int RecalculationCount() const { return recalculations_; }

    // The controls, named as in the window's design.
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    WeaponCombo* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    NumberField* SpinEdit1 = nullptr;
    NumberField* SpinEdit3 = nullptr;
    NumberField* SpinEdit4 = nullptr;
    NumberField* SpinEdit5 = nullptr;
    NumberField* SpinEdit6 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Edit17 = nullptr;
    // Edit1 to Edit16: speed row k (0 to 15) is Edit<k+1>.
    std::array<QLineEdit*, sovrell::kSpeedRowCount> RequirementBoxes{};
    // The five number fields in the order of kNumberFields.
    std::array<NumberField*, sovrell::kNumberKeys.size()> NumberFields{};

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void SetTabOrder();
    // The requirement boxes', the attained-speed box's and the base speed's
    // colours, chosen for the system's palette.
    void ApplyColours();
    void ConnectHandlers();

    void FormCreate();
    bool FormClose();
    void ComboBox1Change();
    void SpinEdit3Change();
    void CheckBox1Click();

    void RunHandler(const std::function<void()>& handler);
    void RaiseHandlerError();

    void FillWeaponCombo();
    std::int32_t GetBaseSpeed(const std::string& name) const;
    void ShowBaseSpeed();
    void SetBaseSpeedCaption(const QString& caption);
    void ArrangeBaseSpeed();
    void Recalculate();
    void RestoreLastInputs();
    void SaveLastInputs();

    // Label25 and Label26, in the order of kCreditLines.
    std::array<QLabel*, kCreditLines.size()> creditLabels_{};
    std::string appFolder_;
    sovrell::LineList WeaponList;
    sovrell::WeaponTable weapons_;
    int recalculations_ = 0;
    PassProbe beforeEachPass_;
    // While the create sequence runs, the first error of a handler that one
    // of its steps fired, until the sequence raises it again.
    bool creating_ = false;
    std::exception_ptr handlerError_;
    // Set when the application is told to quit while the window is open,
    // which is how the end of the session (the user logging off, the system
    // shutting down) reaches it: the close that follows is not the user's.
    bool sessionEnding_ = false;
};

// The five number fields, in the order in which the settings file writes and
// restores them: each one's control, its name, what it holds (its member of
// the swing-speed inputs), its settings key, how far one step moves it, and
// the value it shows before anything is restored.
struct NumberFieldFacts {
    using ControlMember = NumberField* TForm1::*;
    using InputMember = std::int32_t sovrell::SwingSpeedInputs::*;
    ControlMember control;
    const char* name;
    InputMember role;
    std::string_view settingsKey;
    int step;
    std::int32_t start;
};
inline constexpr std::array<NumberFieldFacts, sovrell::kNumberKeys.size()> kNumberFields = {{
    {&TForm1::SpinEdit1, "SpinEdit1", &sovrell::SwingSpeedInputs::stamina, sovrell::kStaminaKey, 1,
     0},
    {&TForm1::SpinEdit3, "SpinEdit3", &sovrell::SwingSpeedInputs::weaponAdd, sovrell::kWeaponAddKey,
     5, 0},
    {&TForm1::SpinEdit4, "SpinEdit4", &sovrell::SwingSpeedInputs::equipAdd, sovrell::kEquipAddKey,
     5, 0},
    {&TForm1::SpinEdit5, "SpinEdit5", &sovrell::SwingSpeedInputs::accessoryAdd,
     sovrell::kAccessoryAddKey, 5, 0},
    {&TForm1::SpinEdit6, "SpinEdit6", &sovrell::SwingSpeedInputs::potion, sovrell::kPotionKey, 5,
     0},
}};

// The fields follow the settings file's order of keys.
static_assert([] {
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        if (kNumberFields[i].settingsKey != sovrell::kNumberKeys[i]) {
            return false;
        }
    }
    return true;
}());
