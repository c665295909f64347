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
//   creates that file; on Windows a link whose target cannot be reached, or
//   whose target's path the system cannot give, is refused.
// - A "<name>.new" that is a symbolic link (on Windows also a junction or
//   another reparse point) is never written through: refused, what it leads
//   to untouched.
// - The new file keeps what the old one had, where the file system lets it:
//   on Linux its permission bits (and owner and group, where allowed); on
//   Windows its attributes Hidden, System and Not content indexed (Archive is
//   set, as on every file written) and its access rules, but not its other
//   streams. What the file system refuses to set is not kept, and the save
//   goes on: the inputs are saved all the same.
// - Another program that holds the file for a moment (on Windows a virus
//   scanner, a search indexer or a sync client; on both systems another copy
//   of the program that is saving) is waited for, SavePatience() in all at
//   most (SavePatience.h), then reported as a file in use. A file that
//   another program holds is never written in place.
// - Only where the folder refuses the new file or its rename (a read-only
//   folder), or a "<name>.new" is there that may not be written, is the file
//   written in place instead (emptied, written, flushed): not atomic. On
//   Windows the cause is established by itself, never taken from "access
//   denied" alone (which Windows also gives for a file that another program
//   has open), and a "<name>.new" there that may not be written (read-only,
//   another user's) is passed over this way; on Linux it is refused. A whole
//   copy of the new contents stays until the file is written and flushed:
//   the "<name>.new" beside it where there is one, which stays where the
//   folder does not let it be removed; on Windows, where none may be written,
//   "<name>.new" in the user's folder for temporary files (%TEMP%), removed
//   once the file is written. On Linux a read-only folder with no
//   "<name>.new" in it leaves no such copy. A failure part-way leaves the
//   file partly written and the copy whole.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// The full path of the running program's own file, as the system reports it.
std::string RunningProgramPath();

} // namespace sovrell
