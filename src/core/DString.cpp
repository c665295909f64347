#include "DString.h"

#include "PlatformFile.h"

namespace sovrell {

std::string AddTrailingDelimiter(std::string text) {
    if (text.empty() || text.back() != kPathDelimiter) {
        text.push_back(kPathDelimiter);
    }
    return text;
}

// On Windows the path is UTF-8, in which no byte of a multi-byte character is
// a separator, so a plain byte search is safe.
std::string ExtractFolderPart(std::string_view path) {
    const auto last = path.find_last_of(kPathSeparators);
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string GetAppFolder() {
    return AddTrailingDelimiter(ExtractFolderPart(RunningProgramPath()));
}

std::string ApplicationTitle(std::string_view programPath) {
    const auto last = programPath.find_last_of(kPathSeparators);
    std::string_view name =
        last == std::string_view::npos ? programPath : programPath.substr(last + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

} // namespace sovrell
