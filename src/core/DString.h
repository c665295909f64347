// The program folder, where both data files live, and the names derived from
// the program's own file.
#pragma once

#include <string>
#include <string_view>

namespace sovrell {

#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
inline constexpr std::string_view kPathSeparators = "\\:";
#else
inline constexpr char kPathDelimiter = '/';
inline constexpr std::string_view kPathSeparators = "/";
#endif

// Returns the text unchanged when it ends in the path delimiter, otherwise
// with one appended; an empty text gives a lone delimiter.
std::string AddTrailingDelimiter(std::string text);

// The path cut after its last separator (empty when it has none).
std::string ExtractFolderPart(std::string_view path);

// The running program's folder, always ending in the path delimiter.
std::string GetAppFolder();

// The title of the application: the program file's name without its folder,
// cut before its first ".", its first character unchanged and the rest in
// lower case.
std::string ApplicationTitle(std::string_view programPath);

} // namespace sovrell
