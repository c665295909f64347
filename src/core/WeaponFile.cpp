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

    std::vector<std::string> ReadAll() {
        std::vector<std::string> fields;
        SkipBlanks();
        while (!AtEnd()) {
            fields.push_back(Current() == '"' ? ReadQuoted() : ReadUnquoted());
            SkipBlanks();
            if (!AtEnd() && Current() == ',') {
                if (pos_ + 1 == line_.size()) {
                    fields.emplace_back();
                }
                ++pos_;
                SkipBlanks();
            }
        }
        return fields;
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
    return FieldReader(line).ReadAll();
}

WeaponTable::WeaponTable(const LineList& lines) {
    for (const auto& line : lines) {
        auto fields = SplitFields(line);
        if (fields.size() != 2) {
            continue;
        }
        speeds_.insert_or_assign(fields[0], IntegerTextValue(fields[1]));
        names_.push_back(std::move(fields[0]));
    }
}

std::int32_t WeaponTable::GetBaseSpeed(std::string_view name) const {
    const auto found = speeds_.find(name);
    return found == speeds_.end() ? 0 : found->second;
}

} // namespace sovrell
