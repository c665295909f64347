// The main window's create and close sequences and its event handlers.
#include "Unit1.h"

#include "DInifile.h"
#include "ErrorBox.h"
#include "IntegerText.h"
#include "NumberField.h"
#include "WeaponCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Replacing a text with the same text changes nothing.
void WriteText(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        box->setText(text);
    }
}

} // namespace

TForm1::TForm1(std::string appFolder, QWidget* parent, PassProbe beforeEachPass)
    : QWidget(parent), appFolder_(std::move(appFolder)),
      beforeEachPass_(std::move(beforeEachPass)) {
    BuildControls();
    SetTabOrder();
    // Handlers are attached only once every control has its design settings,
    // so building the window runs none of them.
    ConnectHandlers();
    QCoreApplication::instance()->installEventFilter(this);
    ComboBox1->setFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
    connect(ComboBox1, &WeaponCombo::userChanged, this, &TForm1::ComboBox1Change);
    for (NumberField* field : NumberFields) {
        connect(field, &NumberField::changed, this, &TForm1::SpinEdit3Change);
    }
    for (QCheckBox* box : {CheckBox1, CheckBox2}) {
        connect(box, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    }
}

// Only the user's request to close runs the close sequence. When the session
// ends, the program ends without it and nothing is saved.
void TForm1::closeEvent(QCloseEvent* event) {
    if (sessionEnding_ || FormClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// While the window is shown, the application is told to quit only when the
// session ends (Windows ending the session, an X session manager's last
// request); it then closes its windows. (After the user's close it is told to
// quit too, but the window is no longer shown then.)
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && isVisible()) {
        sessionEnding_ = true;
    }
    return QWidget::eventFilter(watched, event);
}

// An error in any step shows the error box once and skips the steps after it,
// also when it arises in a handler that a step fired (each restore write runs
// a pass); the window opens all the same.
void TForm1::FormCreate() {
    creating_ = true;
    RunGuarded(this, [this] {
        sovrell::LoadDataFile(WeaponList, appFolder_ + std::string(sovrell::kWeaponFileName));
        FillWeaponCombo();
        // The events waiting now are handled before the restore: the
        // controls' requests to be polished by the style, and the weapon
        // list's delayed updates. The window is not shown yet, so no input of
        // the user's can be among them.
        QCoreApplication::processEvents();
        RaiseHandlerError();
        RestoreLastInputs();
        ShowBaseSpeed();
    });
    creating_ = false;
    handlerError_ = nullptr;
}

// A handler's error is shown at once while the window runs. While the create
// sequence runs, it is kept for the sequence, because no error may travel
// through the signal that called the handler.
void TForm1::RunHandler(const std::function<void()>& handler) {
    if (!creating_) {
        RunGuarded(this, handler);
        return;
    }
    try {
        handler();
    } catch (...) {
        if (!handlerError_) {
            handlerError_ = std::current_exception();
        }
    }
}

// Raises again the error that a handler kept during the create sequence.
void TForm1::RaiseHandlerError() {
    if (handlerError_) {
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
    }
}

// Returns whether the window may close: not when the inputs could not be saved.
bool TForm1::FormClose() {
    if (!RunGuarded(this, [this] { SaveLastInputs(); })) {
        return false;
    }
    WeaponList.clear();
    weapons_ = sovrell::WeaponTable();
    return true;
}

void TForm1::ComboBox1Change() {
    RunHandler([this] {
        ShowBaseSpeed();
        Recalculate();
    });
}

void TForm1::SpinEdit3Change() {
    RunHandler([this] { Recalculate(); });
}

void TForm1::CheckBox1Click() {
    RunHandler([this] { Recalculate(); });
}

void TForm1::FillWeaponCombo() {
    ComboBox1->RemoveAllEntries();
    weapons_ = sovrell::WeaponTable(WeaponList);
    ComboBox1->AppendEntries(weapons_.Names());
}

std::int32_t TForm1::GetBaseSpeed(const std::string& name) const {
    return weapons_.GetBaseSpeed(name);
}

void TForm1::ShowBaseSpeed() {
    SetBaseSpeedCaption(Latin1(sovrell::DecimalText(GetBaseSpeed(ComboBox1->SelectedName()))));
}

// The label takes the size of each new caption in its bold face, so that
// every number shows whole.
void TForm1::SetBaseSpeedCaption(const QString& caption) {
    Label19->setText(caption);
    Label19->adjustSize();
    ArrangeBaseSpeed();
}

// One pass: the sixteen requirements, then the fastest delay that the
// effective stamina reaches. When the weapon's adjusted speed is 0 no delay can
// be reached, and every box is emptied; when the stamina meets no row, the
// speed box is emptied.
void TForm1::Recalculate() {
    ++recalculations_;
    if (beforeEachPass_) {
        beforeEachPass_(recalculations_);
    }
    sovrell::SwingSpeedInputs inputs{.baseSpeed = GetBaseSpeed(ComboBox1->SelectedName()),
                                     .divineFury = CheckBox1->isChecked(),
                                     .usePot = CheckBox2->isChecked()};
    for (const NumberFieldFacts& field : kNumberFields) {
        inputs.*field.role = (this->*field.control)->Value();
    }
    const sovrell::SwingSpeedTable table = sovrell::ComputeSwingSpeedTable(inputs);
    for (int row = 0; row < sovrell::kSpeedRowCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        WriteText(RequirementBoxes[index],
                  table.requirements ? Latin1(sovrell::DecimalText((*table.requirements)[index]))
                                     : QString());
    }
    WriteText(Edit17,
              table.attainedRow ? Latin1(sovrell::SpeedRowText(*table.attainedRow)) : QString());
}

// The last inputs: the weapon is selected first, then each number is written
// into its field, whose change runs a pass before the next number is read. An
// error of that pass ends the restore there.
void TForm1::RestoreLastInputs() {
    sovrell::LineList lines;
    if (!sovrell::LoadIniLines(lines, appFolder_ + std::string(sovrell::kSettingsFileName))) {
        return;
    }
    ComboBox1->SelectPosition(
        ComboBox1->FindEntry(sovrell::ReadIniText(lines, sovrell::kLastSelectKey)));
    for (const NumberFieldFacts& field : kNumberFields) {
        (this->*field.control)->WriteValue(sovrell::ReadIniNumber(lines, field.settingsKey));
        RaiseHandlerError();
    }
}

void TForm1::SaveLastInputs() {
    sovrell::SavedInputs inputs{ComboBox1->SelectedName(), {}};
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        inputs.numbers[i] = (this->*kNumberFields[i].control)->Value();
    }
    sovrell::SaveLineList(appFolder_ + std::string(sovrell::kSettingsFileName),
                          sovrell::BuildSettingsLines(inputs));
}
