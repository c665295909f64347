// The text the window shows for a weapon name. The name stays the weapon
// file's bytes everywhere else; only what is shown is decoded: bytes that are
// valid UTF-8 as UTF-8 on every system, any other name in the system's 8-bit
// code page.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString ShownName(std::string_view bytes);

// The bytes decoded from the system's 8-bit code page: on Windows the ANSI
// code page; elsewhere the locale's character set, or code page 932 where that
// cannot hold such bytes (UTF-8, ASCII). A system whose own code page is UTF-8
// takes code page 932 too.
QString FromSystemCodePage(std::string_view bytes);

#ifndef _WIN32
// The bytes decoded from the named encoding (a C library name, such as
// "ISO-8859-1" or "CP932"): with Qt's decoder where Qt knows the encoding,
// otherwise with the C library's iconv. What the encoding does not define
// shows as U+FFFD.
QString FromEncoding(std::string_view bytes, const std::string& encoding);
QString FromEncodingWithIconv(std::string_view bytes, const std::string& encoding);
#endif
