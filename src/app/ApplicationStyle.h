// The application's style: the style the program runs with (the system's, or
// one chosen with -style or QApplication::setStyle), with what the window's
// controls need of every style:
// - a number field's held button steps again after 400 ms, then every 100 ms,
//   and no modifier key makes a step larger;
// - a combo box's open list drops down below it, at most maxVisibleItems()
//   entries tall, also under styles (Fusion) whose own list would cover the
//   screen;
// - a group box's caption stands in the frame's top edge, a few pixels in from
//   the left, as the window is designed (Fusion, for one, draws it above the
//   frame).
// Everything else is drawn by the style in use. One proxy serves the whole
// application, and a later change of the application's style is wrapped in
// turn, so that the controls follow it.
#pragma once

#include <QProxyStyle>

class ApplicationStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // Takes the base style over.
    explicit ApplicationStyle(QStyle* base);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

// Makes the application's style an ApplicationStyle around the style in use,
// and every style set later one too. Each control that needs it calls this
// when it is made; only the first call does anything.
void UseApplicationStyle();
