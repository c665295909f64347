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
// thrown, naming the file that failed and the system's reason. These are the
// save's promises in full; the guides (README.md, docs/DEVELOPING.md and the
// release's README.txt) refer here.
// - A file this user may not write (read-only) is refused before anything is
//   written; so is anything that is not a regular file.
// - A symbolic link is followed: its target is replaced, in the target's
//   folder, and the link stays. On Linux a link to a file not there yet
//   creates that file; on Windows a link whose target cannot be reached, or
//   whose target's path the system cannot give, is refused.
// - A "<name>.new" that is a symbolic link (on Windows also a junction or
//   another reparse point) is never written through: refused, what it leads
//   to untouched. On Windows the save's own files (that one and the copy
//   below) are opened as the entries themselves, never as what a link leads
//   to, so that no file is made or emptied at a link's target.
// - The new file keeps what the old one had, where the file system lets it:
//   on Linux its permission bits (and owner and group, where allowed); on
//   Windows its attributes Hidden, System and Not content indexed (Archive is
//   set, as on every file written) and its access rules, but not its other
//   streams. What the file system refuses to set is not kept, and the save
//   goes on: the inputs are saved all the same.
// - Another program that holds the file for a moment (on Windows a virus
//   scanner, a search indexer or a sync client; on both systems another copy
//   of the program that is saving) is waited for, tried again every
//   kSaveRetryInterval, then reported as a file in use. One deadline holds
//   for the whole save, however many files it waits for: it waits
//   SavePatience() in all at most (SavePatience.h), and no longer than the
//   holder holds on. A file that another program holds is never written in
//   place.
// - Where the file cannot be replaced but may be written, it is written in
//   place instead (emptied, written, flushed): not atomic. That is so where
//   the folder refuses the new file or its rename (a read-only folder), or a
//   "<name>.new" is there that may not be written (on Windows; on Linux that
//   is refused), and on Windows also where the rename is refused with
//   "access denied" and no other program has the file open. Windows gives
//   "access denied" for a file that another program has open too, so the
//   cause is established by the file itself (whether a handle that shares
//   nothing can be had), once per save; the save makes no entry of its own
//   but "<name>.new" and the copy below.
// - While the file is written in place, a whole copy of the new contents
//   stays until it is written and flushed: the "<name>.new" beside it where
//   there is one, which stays where the folder does not let it be removed;
//   on Windows, where none may be written beside it, a copy in the user's
//   folder for temporary files (%TEMP%), removed once the file is written.
//   That copy is named after the file's full path, each character that a
//   name may not hold (and "%") written as "%" and its code in hexadecimal
//   digits, then ".new": C:\Games\kesp.ini has C%3A%5CGames%5Ckesp.ini.new.
//   So every file has a copy of its own, and a copy says whose it is.
//   Where no copy can be made there (no such folder, one that refuses it, a
//   link in its place, a name too long, a copy that another copy of the
//   program holds past the deadline), the file is written in place all the
//   same, without a copy: the save is never refused for want of one. On
//   Linux a read-only folder with no "<name>.new" in it leaves no copy. A
//   failure part-way leaves the file partly written and any copy whole.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// The full path of the running program's own file, as the system reports it.
std::string RunningProgramPath();

} // namespace sovrell
