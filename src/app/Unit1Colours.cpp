// The window's colours on the system's palette. The requirement boxes keep the
// backgrounds of their columns and the attained-speed box the system's field
// colour; their text, like the base speed's blue, is the colour that reads
// well on that background (WindowColours.h). Chosen when the window is built
// and again whenever the system's palette changes.
#include "Unit1.h"

#include "WindowColours.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

sovrell::Rgb ToRgb(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

QColor ToQColor(sovrell::Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}

// The roles that the program sets; every other role stays the system's.
void SetColours(QWidget* control,
                std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles) {
    QPalette colours = control->palette();
    for (const auto& [role, colour] : roles) {
        colours.setColor(role, colour);
    }
    control->setPalette(colours);
}

} // namespace

// The colours of the active window, also while another window is active (as
// the system's settings are while the user changes the scheme).
void TForm1::ApplyColours() {
    const QPalette& system = palette();
    const QColor windowText = system.color(QPalette::Active, QPalette::WindowText);
    for (int row = 0; row < sovrell::kSpeedRowCount; ++row) {
        const sovrell::Rgb background = sovrell::RowBackground(row);
        SetColours(RequirementBoxes[static_cast<std::size_t>(row)],
                   {{QPalette::Base, ToQColor(background)},
                    {QPalette::Text,
                     ToQColor(sovrell::RequirementTextColour(ToRgb(windowText), background))}});
    }
    SetColours(Edit17, {{QPalette::Base, system.color(QPalette::Active, QPalette::Base)},
                        {QPalette::Text, windowText}});
    SetColours(Label19,
               {{QPalette::WindowText, ToQColor(sovrell::BaseSpeedColour(ToRgb(
                                           system.color(QPalette::Active, QPalette::Window))))}});
}

// A new system palette (another colour scheme, or high contrast switched on or
// off) reaches the window as a change of its own palette. While the window is
// being built, its colours are chosen once the last control exists.
void TForm1::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::ApplicationPaletteChange) &&
        RequirementBoxes.back() != nullptr) {
        ApplyColours();
    }
    QWidget::changeEvent(event);
}
