// The text the window shows for a weapon name. The name stays the weapon
// file's bytes everywhere else; only what is shown is decoded: bytes that are
// valid UTF-8 as UTF-8 on every system, any other name in the system's 8-bit
// code page.
#pragma once

#include <QString>

#include <string_view>

QString ShownName(std::string_view bytes);
