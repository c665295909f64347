#include "WeaponFile.h"

#include "IntegerText.h"

namespace sovrell {

namespace {

bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x20;
}

class FieldReader {
  public:
    explicit FieldReader(std::string_view line) : line_(line) {}

    // Reads fields into the list until it holds `limit`; returns whether
    // another field begins after them, which is then left unread.
    bool Read(std::vector<std::string>& fields, std::size_t limit) {
        SkipBlanks();
        while (!AtEnd()) {
            if (fields.size() == limit) {
                return true;
            }
            fields.push_back(Current() == '"' ? ReadQuoted() : ReadUnquoted());
            SkipBlanks();
            if (!AtEnd() && Current() == ',') {
                if (pos_ + 1 == line_.size()) {
                    if (fields.size() == limit) {
                        return true;
                    }
                    fields.emplace_back();
                }
                ++pos_;
                SkipBlanks();
            }
        }
        return false;
    }

  private:
    bool AtEnd() const { return pos_ >= line_.size(); }
    char Current() const { return line_[pos_]; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Current())) {
            ++pos_;
        }
    }

    // Starts on the opening quote; a line that ends first closes the field.
    std::string ReadQuoted() {
        std::string field;
        ++pos_;
        while (!AtEnd()) {
            if (Current() != '"') {
                field.push_back(line_[pos_++]);
            } else if (pos_ + 1 < line_.size() && line_[pos_ + 1] == '"') {
                field.push_back('"');
                pos_ += 2;
            } else {
                ++pos_;
                break;
            }
        }
        return field;
    }

    std::string ReadUnquoted() {
        const std::size_t start = pos_;
        while (!AtEnd() && !IsBlank(Current()) && Current() != ',') {
            ++pos_;
        }
        return std::string(line_.substr(start, pos_ - start));
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    FieldReader(line).Read(fields, fields.max_size());
    return fields;
}

// A line is read only as far as its third field, if any: a line of megabytes
// of commas costs no more than one of two fields.
WeaponTable::WeaponTable(const LineList& lines) {
    std::vector<std::string> fields;
    for (const auto& line : lines) {
        fields.clear();
        if (FieldReader(line).Read(fields, 2) || fields.size() != 2) {
            continue;
        }
        speeds_.insert_or_assign(fields[0], IntegerTextValue(fields[1]));
        names_.push_back(std::move(fields[0]));
    }
}

std::int32_t WeaponTable::GetBaseSpeed(std::string_view name) const {
#if defined(__cpp_lib_generic_unordered_lookup)
    const auto found = speeds_.find(name);
#else
    // GCC 10's library (the Linux release is built with it) looks up an
    // unordered map by its own key type only.
    const auto found = speeds_.find(std::string(name));
#endif
    return found == speeds_.end() ? 0 : found->second;
}

} // namespace sovrell
