#include "ApplicationStyle.h"

#include <QApplication>
#include <QChildEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The design's caption indent, 8 pixels for a text height of 12.
int CaptionIndent(int textHeight) {
    return (8 * textHeight + 6) / 12;
}

// The frame is 2 pixels wide: a shadow line and a light line.
constexpr int kFrameWidth = 2;

// Wraps each style that becomes the application's. QApplication::setStyle
// first makes the new style a child of the application, which hears of it
// before any widget is polished with that style or told of the change: wrapped
// there, the change goes on with the wrapper.
class StyleFollower : public QObject {
  public:
    explicit StyleFollower(QObject* application) : QObject(application) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded || watched != QCoreApplication::instance() ||
            wrapping_) {
            return false;
        }
        auto* added = qobject_cast<QStyle*>(static_cast<QChildEvent*>(event)->child());
        if (added != nullptr && added == QApplication::style() &&
            qobject_cast<ApplicationStyle*>(added) == nullptr) {
            wrapping_ = true;
            QApplication::setStyle(new ApplicationStyle(QApplication::style()));
            wrapping_ = false;
        }
        return false;
    }

  private:
    // Set while the wrapper itself (or a style made around it) arrives.
    bool wrapping_ = false;
};

} // namespace

ApplicationStyle::ApplicationStyle(QStyle* base) : QProxyStyle(base) {}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_SpinBox_ClickAutoRepeatThreshold:
        return 400;
    case SH_SpinBox_ClickAutoRepeatRate:
        return 100;
    case SH_SpinBox_StepModifier:
        return Qt::NoModifier;
    case SH_ComboBox_Popup:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl part, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const int textHeight = box->fontMetrics.height();
    switch (part) {
    case SC_GroupBoxFrame:
        // The top edge runs through the middle of the caption.
        return box->rect.adjusted(0, std::max(0, textHeight / 2 - 1), 0, 0);
    case SC_GroupBoxLabel:
        return {box->rect.left() + CaptionIndent(textHeight), box->rect.top(),
                box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width(), textHeight};
    case SC_GroupBoxContents:
        return box->rect.adjusted(kFrameWidth, textHeight, -kFrameWidth, -kFrameWidth);
    default:
        return {};
    }
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->save();
    if (!box->text.isEmpty()) {
        // The frame's line stops a little before and after the caption.
        painter->setClipRegion(QRegion(box->rect) - caption.adjusted(-2, 0, 2, 0));
    }
    qDrawShadeRect(painter, frame, box->palette, true, 1, 0);
    painter->restore();
    if (!box->text.isEmpty()) {
        const bool underline = proxy()->styleHint(SH_UnderlineShortcut, option, widget) != 0;
        proxy()->drawItemText(painter, caption,
                              Qt::AlignLeft | Qt::AlignVCenter |
                                  (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                              box->palette, (box->state & State_Enabled) != 0, box->text,
                              QPalette::WindowText);
    }
}

void UseApplicationStyle() {
    // Ends with the application, which owns it.
    static QPointer<StyleFollower> follower;
    if (follower != nullptr) {
        return;
    }
    QStyle* current = QApplication::style();
    follower = new StyleFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
    if (qobject_cast<ApplicationStyle*>(current) == nullptr) {
        QApplication::setStyle(new ApplicationStyle(current));
    }
}
