// A directory entry that counts as a file but that nobody can open, root
// included, in the form each kind of system allows.
#pragma once

#ifdef _WIN32
#include "UnopenableFileWindows.h"
#else
#include "UnopenableFilePosix.h"
#endif
