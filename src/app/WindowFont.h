// The window's font and the scale of its layout. The layout is designed in
// pixels for a font whose text height is 12 pixels; with another font every
// position and size grows or shrinks with the font's real text height.
#pragma once

#include <QFont>

// "ＭＳ Ｐゴシック" at a character height of 12 pixels, or a Japanese Gothic
// face that the system has in its place.
QFont DesignFont();

// The font's text height divided by the design's 12 pixels.
double LayoutScale(const QFont& font);
