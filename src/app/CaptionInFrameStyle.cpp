/*
 * Lays out and paints group boxes itself and hands every other control to the wrapped style.
 * Painting asks subControlRect for the frame and caption, so what is drawn agrees with the layout
 * that Qt gets from the same method. All measures follow the font's height, so the caption stays
 * on the frame's top edge at any text size.
 */
#include "CaptionInFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The design's caption indent, 8 pixels for a text height of 12.
int CaptionIndent(int textHeight) {
    // Adding 6, half the divisor, rounds to the nearest pixel: a height of 16 gives 134 / 12 = 11,
    // where plain division would give 10.
    return (8 * textHeight + 6) / 12;
}

// The frame is 2 pixels wide: a shadow line and a light line.
constexpr int kFrameWidth = 2;

} // namespace

// A new instance is made by name because QProxyStyle takes ownership of its base, and the style in
// use already belongs to the application.
CaptionInFrameStyle::CaptionInFrameStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QRect CaptionInFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                          SubControl part, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const int textHeight = box->fontMetrics.height();
    switch (part) {
    // With a text height of 16 the edge starts 7 pixels down and covers rows 7 and 8. The lower
    // bound keeps a height below 2 from moving it above the box.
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

void CaptionInFrameStyle::drawComplexControl(ComplexControl control,
                                             const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const {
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
    // The clip must be gone before the caption is drawn, since it shuts out the very area the text
    // goes into.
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
