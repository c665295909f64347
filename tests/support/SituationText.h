// What the file-situation tables of each system share: the two folders a
// situation is set up in, and the texts that describe what it left behind, so
// that a failing row prints what the file system holds.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sovrell::testing {

// The program folder and a second folder beside it, both ending in the
// system's separator.
struct Places {
    std::string program;
    std::string other;
};

// The bytes with carriage returns and line feeds written as \r and \n.
inline std::string Escaped(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return text;
}

// A folder's entry names, sorted, as "[a b c]".
inline std::string ListedNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : " ") + name;
    }
    return "[" + text + "]";
}

// The text with {program} and {other} replaced by the folders, and each
// further placeholder by its value.
inline std::string
Substituted(std::string text, const Places& places,
            std::initializer_list<std::pair<std::string, std::string>> more = {}) {
    std::vector<std::pair<std::string, std::string>> replacements = {{"{program}", places.program},
                                                                     {"{other}", places.other}};
    replacements.insert(replacements.end(), more.begin(), more.end());
    for (const auto& [key, value] : replacements) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            text.replace(at, key.size(), value);
            at += value.size();
        }
    }
    return text;
}

} // namespace sovrell::testing
