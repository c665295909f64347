#include "PlatformFile.h"

#include "FileError.h"

#ifdef _WIN32
#include "PlatformFileWindows.inc"
#else
#include "PlatformFilePosix.inc"
#endif
