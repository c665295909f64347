// Code page 932, Shift-JIS as Windows writes Japanese, decoded by the program
// itself with Microsoft's table (CodePage932Table.h), so that it needs no
// converter of the system's: the C library of a Linux system may leave that
// one out.
#pragma once

#include <string>
#include <string_view>

namespace sovrell {

// The bytes of code page 932 in UTF-16. Every byte that stands for a character
// of its own (ASCII, the half-width katakana 0xA1 to 0xDF, and 0x80, 0xA0 and
// 0xFD to 0xFF as Windows maps them) and every double byte that the table
// defines decode as Windows decodes them; the user-defined area (lead bytes
// 0xF0 to 0xF9) becomes the private use area from U+E000 on. A lead byte
// whose next byte makes no character with it, or that ends the text, shows as
// U+FFFD, and decoding goes on with the next byte.
std::u16string FromCodePage932(std::string_view bytes);

} // namespace sovrell
