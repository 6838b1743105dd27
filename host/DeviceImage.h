#pragma once
// The memory of a simulated device: raw bytes by DP-V1 slot and index.
//
// Text form, one entry a line:
//
//   # anything after a '#' is a comment
//   <slot> <index> <hex data>      e.g.  "0 17 000C  # PHYS/ST_REV"
//
// slot and index are decimal 0..255, the data upper- or lower-case hexadecimal, two digits a
// byte (none for an empty entry).
//
// Two more kinds of line say how the device behaves, each led by its key word:
//
//   rate <slot> <index> <per second> [<period s>]     e.g.  "rate 4 26 0.1536"
//       the number at the start of the entry (an IEEE single, a measured value or a total)
//       moves by that much per second of the device's clock; with a period it swings: up for
//       the first half of each period, down again for the second. 0 keeps it still.
//   option <name> <value>                            e.g.  "option zero-point-adjust hang"
//       a named behaviour of the device (the device lists the names it knows).
//
// Two more the device writes itself, so that a later device goes on from where it stopped:
//
//   state <name> <value>                             e.g.  "state clock 38000"
//       something the device remembers beyond its memory (its clock, a running adjustment).
//   factory <slot> <index> [<hex data>|-]            e.g.  "factory 0 18 4654..."
//       what a factory reset restores where it differs from the entry above ("-": no entry).
//
// Numbers are decimal with a "." (per second may be negative, a period is above 0); names and
// values are single words. A line that has none of these forms is skipped and counted; a later
// line for the same entry, rate or option replaces the earlier one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class DeviceImage {
  public:
    using Key = std::pair<uint8_t, uint8_t>;  // slot, index
    using Bytes = std::vector<uint8_t>;

    // How an entry's value moves on the device's clock.
    struct Rate {
        double perSecond = 0;
        double periodSeconds = 0;  // 0: steadily
        friend bool operator==(const Rate&, const Rate&) = default;
    };

    struct LoadReport {
        size_t entries = 0;
        std::vector<size_t> skippedLines;  // 1-based line numbers
    };

    bool contains(uint8_t slot, uint8_t index) const { return entries_.count({slot, index}) != 0; }
    // nullptr when the image holds no such entry.
    const Bytes* find(uint8_t slot, uint8_t index) const;
    void set(uint8_t slot, uint8_t index, Bytes bytes) {
        entries_[{slot, index}] = std::move(bytes);
        changed();
    }
    bool erase(uint8_t slot, uint8_t index) {
        changed();
        return entries_.erase({slot, index}) != 0;
    }
    size_t size() const { return entries_.size(); }
    const std::map<Key, Bytes>& entries() const { return entries_; }

    // nullptr when the entry does not move.
    const Rate* rate(uint8_t slot, uint8_t index) const;
    // A rate of 0 removes the entry's rate.
    void setRate(uint8_t slot, uint8_t index, Rate rate);
    const std::map<Key, Rate>& rates() const { return rates_; }
    void clearRates() {
        rates_.clear();
        changed();
    }

    // "" when the option is not set.
    std::string option(const std::string& name) const;
    // An empty value removes the option.
    void setOption(const std::string& name, std::string value);
    const std::map<std::string, std::string>& options() const { return options_; }

    // "" when the device remembers nothing by that name.
    std::string state(const std::string& name) const;
    // An empty value removes the state.
    void setState(const std::string& name, std::string value);
    const std::map<std::string, std::string>& states() const { return states_; }
    void clearStates() {
        states_.clear();
        changed();
    }

    // The factory's entries where they differ from the present ones; nullopt: the factory has none.
    using FactoryChanges = std::map<Key, std::optional<Bytes>>;
    const FactoryChanges& factoryChanges() const { return factory_; }
    void setFactoryChanges(FactoryChanges changes) {
        factory_ = std::move(changes);
        changed();
    }

    static DeviceImage parse(std::string_view text, LoadReport* report = nullptr);
    // Raises com::Error 53 when the file cannot be read, 75 when it is no regular file.
    static DeviceImage load(const std::string& path, LoadReport* report = nullptr);

    // The text form; name, when given, supplies a comment for each entry ("" for none).
    std::string toText(const std::function<std::string(uint8_t, uint8_t)>& name = {}) const;
    // Replaces the file whole with the text form (com::replaceFileAtomically); raises com::Error 75
    // when it cannot be written.
    void save(const std::string& path, const std::function<std::string(uint8_t, uint8_t)>& name = {}) const;

    // Every change gives an image a new stamp, and a copy takes its source's: two images with one
    // stamp hold the same (an image moved from gets a stamp of its own).
    uint64_t stamp() const { return stamp_; }

    DeviceImage() = default;
    DeviceImage(const DeviceImage&) = default;
    DeviceImage& operator=(const DeviceImage&) = default;
    DeviceImage(DeviceImage&& other) noexcept
        : entries_(std::move(other.entries_)),
          rates_(std::move(other.rates_)),
          options_(std::move(other.options_)),
          states_(std::move(other.states_)),
          factory_(std::move(other.factory_)),
          stamp_(other.stamp_) {
        other.changed();
    }
    DeviceImage& operator=(DeviceImage&& other) noexcept {
        entries_ = std::move(other.entries_);
        rates_ = std::move(other.rates_);
        options_ = std::move(other.options_);
        states_ = std::move(other.states_);
        factory_ = std::move(other.factory_);
        stamp_ = other.stamp_;
        other.changed();
        return *this;
    }

    friend bool operator==(const DeviceImage& a, const DeviceImage& b) {
        return a.entries_ == b.entries_ && a.rates_ == b.rates_ && a.options_ == b.options_ && a.states_ == b.states_ &&
               a.factory_ == b.factory_;
    }

  private:
    void changed() {
        static std::atomic<uint64_t> last{0};
        stamp_ = ++last;
    }

    std::map<Key, Bytes> entries_;
    std::map<Key, Rate> rates_;
    std::map<std::string, std::string> options_;
    std::map<std::string, std::string> states_;
    FactoryChanges factory_;
    uint64_t stamp_ = 0;  // 0: as made, empty
};

}  // namespace host
