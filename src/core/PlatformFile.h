// The few file operations of the system that the data files need. Paths are
// byte strings: the system's own bytes on Linux, UTF-8 on Windows.
#pragma once

#include <string>
#include <string_view>

namespace sovrell {

// True when a file of that name exists; a folder of that name does not count.
bool DataFileExists(const std::string& path);

// Reads the whole file. While it is open, other programs may read it but not
// write it (on Windows; Linux has no such sharing modes). Throws FileError.
std::string ReadWholeFile(const std::string& path);

// Replaces the file with the given bytes so that the old contents stay whole
// until the new ones are complete on disk: the bytes go to a new file beside
// it, which then takes the old file's place in one rename. On failure the old
// file is untouched, the new one is removed, and FileError is thrown.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// The full path of the running program's own file, as the system reports it.
std::string RunningProgramPath();

} // namespace sovrell
