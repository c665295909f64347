// A folder of its own for one test, removed with everything in it afterwards.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sovrell::testing {

// Makes a directory with a random name under the system's temporary path when constructed, and
// deletes it with its contents when destroyed. The methods between resolve names against that one
// path, so a test can plant files, run code on the folder, then compare bytes or entry names.
// Copying is deleted because two owners would each remove the same directory.
class TempFolder {
  public:
    TempFolder() {
        const auto base = std::filesystem::temp_directory_path();
        for (unsigned attempt = 0;; ++attempt) {
            path_ = base / ("sovrell-test-" + std::to_string(std::random_device{}()) + "-" +
                            std::to_string(attempt));
            // False means a directory of that name already exists, so the loop draws another;
            // other failures throw.
            if (std::filesystem::create_directory(path_)) {
                break;
            }
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        // Restores owner rights a test may have taken from the folder, without which its entries
        // could not be removed.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    // The folder's path, ending in the path delimiter, as the program folder does.
    std::string Folder() const { return (path_ / "").string(); }
    std::string PathOf(std::string_view name) const { return (path_ / name).string(); }

    void Write(std::string_view name, std::string_view bytes) const {
        // Binary mode keeps "\r\n" as exactly those two bytes on Windows too.
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string Read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names of everything in the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so sorting makes comparisons repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

} // namespace sovrell::testing
