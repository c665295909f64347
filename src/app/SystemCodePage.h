// The system's 8-bit code page, in which weapon names that are not UTF-8 are
// read: one form for each kind of system (SystemCodePagePosix.cpp,
// SystemCodePageWindows.cpp).
#pragma once

#include <QString>

#include <string_view>

// The bytes decoded from the system's 8-bit code page: on Windows the ANSI
// code page, by Windows; elsewhere the locale's character set, by the system's
// converters, or code page 932 where that cannot hold such bytes (UTF-8,
// ASCII), by the program itself (CodePage932.h). A system whose own code page
// is UTF-8 takes code page 932 too.
QString FromSystemCodePage(std::string_view bytes);

// True for the bytes that lead a double-byte character in that code page.
// (On Linux only code page 932 is taken for one: the multi-byte character
// sets of common locales, UTF-8 and EUC, never use an ASCII byte inside a
// character; a locale in GBK or Big5 is not catered for.)
bool LeadsDoubleByteInSystemCodePage(unsigned char byte);

// The system's upper-casing of a byte that stands for a character of its own in
// that code page: in a single-byte code page by the system's rules (on Windows
// those of the ANSI code page, elsewhere those of the locale's character set),
// in a double-byte one only a to z. a to z always become A to Z.
unsigned char UpperCaseInSystemCodePage(unsigned char byte);
