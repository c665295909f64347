// The text the window shows for a weapon name. The name stays the weapon
// file's bytes everywhere else; only what is shown is decoded: bytes that are
// valid UTF-8 as UTF-8 on every system, any other name in the system's 8-bit
// code page.
#pragma once

#include <QString>

#include <string_view>

QString ShownName(std::string_view bytes);

// The bytes decoded from the system's 8-bit code page: on Windows the ANSI
// code page; elsewhere the locale's character set, or code page 932 where that
// cannot hold such bytes (UTF-8, ASCII). A system whose own code page is UTF-8
// takes code page 932 too.
QString FromSystemCodePage(std::string_view bytes);
