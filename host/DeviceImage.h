#pragma once
// The memory of a simulated device: raw bytes by DP-V1 slot and index.
//
// Text form, one entry a line:
//
//   # anything after a '#' is a comment
//   <slot> <index> <hex data>      e.g.  "0 17 000C  # PHYS/ST_REV"
//
// slot and index are decimal 0..255, the data upper- or lower-case hexadecimal, two digits a
// byte (none for an empty entry). A line that does not have this form is skipped and counted;
// a later line for the same slot and index replaces the earlier one.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class DeviceImage {
  public:
    using Key = std::pair<uint8_t, uint8_t>;  // slot, index
    using Bytes = std::vector<uint8_t>;

    struct LoadReport {
        size_t entries = 0;
        std::vector<size_t> skippedLines;  // 1-based line numbers
    };

    bool contains(uint8_t slot, uint8_t index) const { return entries_.count({slot, index}) != 0; }
    // nullptr when the image holds no such entry.
    const Bytes* find(uint8_t slot, uint8_t index) const;
    void set(uint8_t slot, uint8_t index, Bytes bytes) { entries_[{slot, index}] = std::move(bytes); }
    bool erase(uint8_t slot, uint8_t index) { return entries_.erase({slot, index}) != 0; }
    size_t size() const { return entries_.size(); }
    const std::map<Key, Bytes>& entries() const { return entries_; }

    static DeviceImage parse(std::string_view text, LoadReport* report = nullptr);
    // Raises com::Error 53 when the file cannot be read, 75 when it is no regular file.
    static DeviceImage load(const std::string& path, LoadReport* report = nullptr);

    // The text form; name, when given, supplies a comment for each entry ("" for none).
    std::string toText(const std::function<std::string(uint8_t, uint8_t)>& name = {}) const;
    // Replaces the file whole with the text form (os::replaceFileAtomically); raises com::Error 75
    // when it cannot be written.
    void save(const std::string& path, const std::function<std::string(uint8_t, uint8_t)>& name = {}) const;

    friend bool operator==(const DeviceImage&, const DeviceImage&) = default;

  private:
    std::map<Key, Bytes> entries_;
};

}  // namespace host
