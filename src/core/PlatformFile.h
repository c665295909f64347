// The few file operations of the system that the data files need. Paths are
// byte strings: the system's own bytes on Linux, UTF-8 on Windows.
#pragma once

#include <string>
#include <string_view>

namespace sovrell {

// True when a file of that name exists; a folder of that name does not count.
bool DataFileExists(const std::string& path);

// Reads the whole file. While it is open, other programs may read it but not
// write it (on Windows; Linux has no such sharing modes). Only a regular file
// is read: anything else (a named pipe, a socket, a device) is refused without
// blocking. Throws FileError.
std::string ReadWholeFile(const std::string& path);

// Replaces the file with the given bytes so that the old contents stay whole
// until the new ones are complete on disk: the bytes go to a new file beside
// it ("<name>.new"), which then takes the old file's place in one rename. On
// failure the old file is untouched, the new one is removed, and FileError is
// thrown, naming the file that failed and the system's reason.
// - A file this user may not write (read-only) is refused before anything is
//   written; so is anything that is not a regular file.
// - A symbolic link is followed: its target is replaced, in the target's
//   folder, and the link stays. On Linux a link to a file not there yet
//   creates that file; on Windows a link whose target cannot be reached is
//   refused.
// - The new file keeps what the old one had: on Linux its permission bits
//   (and owner and group, where allowed); on Windows its attributes Hidden,
//   System and Not content indexed (Archive is set, as on every file written)
//   and its access rules (where allowed), but not its other streams.
// - Where the file may be written but the new file beside it may not be made
//   (the folder is read-only), or made but not renamed over it, the file is
//   written in place instead (emptied, written, flushed): not atomic. On
//   Windows a "<name>.new" already there that may not be written (read-only,
//   another user's) is passed over the same way; on Linux it is refused.
// - Another copy of the program saving at the same moment is waited for a
//   short, bounded time, then reported as a file in use.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// The full path of the running program's own file, as the system reports it.
std::string RunningProgramPath();

} // namespace sovrell
