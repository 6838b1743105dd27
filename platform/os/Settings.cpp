#include "platform/os/Settings.h"

#include "platform/os/Files.h"

namespace os {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// One pair of matching quotes around the whole value is dropped.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string defaultText(std::string_view d) {
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return std::string(d);
}

}  // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& fileName) {
    ProfileFile file(fileName);
    return file.value(section, key, defaultValue);
}

ProfileFile::ProfileFile(const std::string& fileName) {
    if (auto text = readFile(fileName)) {
        parse(*text);
        loaded_ = true;
    }
}

ProfileFile ProfileFile::fromText(std::string_view text) {
    ProfileFile f;
    f.parse(text);
    f.loaded_ = true;
    return f;
}

void ProfileFile::parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            line.remove_prefix(1);
            size_t close = line.find(']');
            if (close != std::string_view::npos) line = line.substr(0, close);
            sections_.push_back(Section{std::string(trim(line)), {}});
            current = &sections_.back();
            continue;
        }
        size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos) continue;
        current->entries.push_back(
            Entry{std::string(trim(line.substr(0, eq))), std::string(unquote(trim(line.substr(eq + 1))))});
    }
}

const ProfileFile::Section* ProfileFile::findSection(std::string_view name) const {
    name = trim(name);
    for (const auto& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

bool ProfileFile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

bool ProfileFile::hasKey(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (s == nullptr) return false;
    key = trim(key);
    for (const auto& e : s->entries)
        if (sameName(e.key, key)) return true;
    return false;
}

std::string ProfileFile::value(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    if (const Section* s = findSection(section)) {
        key = trim(key);
        for (const auto& e : s->entries)
            if (sameName(e.key, key)) return e.value;
    }
    return defaultText(defaultValue);
}

}  // namespace os
