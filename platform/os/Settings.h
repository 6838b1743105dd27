#pragma once
// Settings files in the INI layout, read by the rules of the classic profile-string call:
// section and key names match without regard to case, the value is returned whole (any
// length) with surrounding blanks trimmed and one pair of matching surrounding quotes (" or ')
// removed. Lines whose first non-blank character is ';' are comments. Only the first section
// of a given name is searched, and in it the first line of the key. A missing file, section or
// key gives the default (trailing blanks of the default removed). A broken file (binary bytes,
// no final line end, very long lines) is read as far as it makes sense and never fails.

#include <string>
#include <string_view>
#include <vector>

namespace os {

// One value from the file, reading the file afresh.
std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& fileName);

// A file read once and kept: for callers that look up many keys in a row.
class ProfileFile {
  public:
    ProfileFile() = default;
    // Reads fileName; a missing or unreadable file gives an empty (but usable) object.
    explicit ProfileFile(const std::string& fileName);
    static ProfileFile fromText(std::string_view text);

    bool loaded() const { return loaded_; }  // the file was read
    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::string value(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* findSection(std::string_view name) const;
    void parse(std::string_view text);

    std::vector<Section> sections_;
    bool loaded_ = false;
};

}  // namespace os
