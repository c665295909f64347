// The line list: how both data files are read and written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sovrell {

using LineList = std::vector<std::string>;

// Cuts bytes into lines. A line ends at CR LF, at a CR that no LF follows, or
// at an LF (so LF CR ends two lines). A break at the very end adds no empty
// line. A NUL byte ends the text. Nothing else is converted: a byte-order mark
// stays at the start of the first line.
LineList SplitIntoLines(std::string_view bytes);

// Every line followed by CR LF, the last one too.
std::string JoinLines(const LineList& lines);

// Reads a file whole as a line list. Throws FileError.
LineList LoadLineList(const std::string& path);

// A data file that is present (a folder of that name does not count) is
// loaded into the list; an absent one leaves it empty. Returns whether it was
// present. Throws FileError.
bool LoadDataFile(LineList& lines, const std::string& path);

// Replaces the file by the lines, each followed by CR LF; the old contents
// survive any failure. Throws FileError.
void SaveLineList(const std::string& path, const LineList& lines);

} // namespace sovrell
