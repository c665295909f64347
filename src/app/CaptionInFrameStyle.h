// Group boxes as the window is designed: the caption stands in the frame's top
// edge, a few pixels in from the left, whatever style the program runs with
// (Fusion, for one, draws it above the frame). Everything else is drawn by the
// style in use.
#pragma once

#include <QProxyStyle>

class CaptionInFrameStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // Wraps a new instance of the application's style.
    CaptionInFrameStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};
