// The window's font and the scale of its layout. The layout is designed in
// pixels for a font whose text height is 12 pixels on a screen of 96 dots per
// inch; with another font or resolution every position and size grows or
// shrinks with the font's real text height.
#pragma once

#include <QFont>

// "ＭＳ Ｐゴシック" at 9 points (12 pixels at 96 dots per inch), or the
// Japanese Gothic face that the system has in its place: IPAPGothic, made to
// the same metrics, before any other.
QFont DesignFont();

// The font's text height divided by the design's 12 pixels.
double LayoutScale(const QFont& font);
