/*
 * Holds a simulated device's memory image as sorted maps and converts it to and from its
 * line-based text form. parse strips comments, splits each line into fields and passes good lines
 * to the same setters callers use, so their rules hold for loaded images too; bad lines are only
 * counted. toText writes the maps back in the form parse reads, and load and save add the file
 * access. Each setter calls changed, so the stamp moves on every call, even one that changes
 * nothing.
 */
#include "host/DeviceImage.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/com/Error.h"
#include "platform/com/SafeFile.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "platform/os/Files.h"

namespace host {

namespace {

constexpr const char* kSource = "host.DeviceImage";

// All-whitespace text gives an empty view; otherwise a trailing '\r' of a CRLF line is cut as
// well.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// "17" gives 17, while "256", "17x", "-1" or "" give false and leave out untouched.
bool byteNumber(std::string_view s, uint8_t& out) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v > 255) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

// from_chars also reads "inf" and "nan", which the isfinite check keeps out; a field with trailing
// text such as "0.15s" fails too.
bool realNumber(std::string_view s, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Splits on blanks and tabs; at most six fields so that garbage is noticed.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t k = 0;
    // Past five words the count only has to exceed what any line kind allows, so splitting stops
    // at six.
    while (k < line.size() && out.size() < 6) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
        if (k > start) out.push_back(line.substr(start, k - start));
    }
    return out;
}

// Shortest text that reads back as the same number.
std::string numberText(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// An option's name or value is one word of visible characters.
bool word(std::string_view s) {
    // The cast lets bytes above 127 pass, so UTF-8 letters count as visible; '#' fails because it
    // would start a comment when read back.
    if (s.empty()) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == '#') return false;
    return true;
}

}  // namespace

const DeviceImage::Rate* DeviceImage::rate(uint8_t slot, uint8_t index) const {
    auto it = rates_.find({slot, index});
    return it == rates_.end() ? nullptr : &it->second;
}

void DeviceImage::setRate(uint8_t slot, uint8_t index, Rate rate) {
    // Only perSecond decides removal: a zero rate that has a period is dropped too.
    if (rate.perSecond == 0)
        rates_.erase({slot, index});
    else
        rates_[{slot, index}] = rate;
    changed();
}

std::string DeviceImage::option(const std::string& name) const {
    auto it = options_.find(name);
    return it == options_.end() ? std::string() : it->second;
}

void DeviceImage::setOption(const std::string& name, std::string value) {
    // Checked before any change, so a throw leaves the maps and the stamp as they were; "" passes
    // because it means removal.
    if (!word(name) || (!value.empty() && !word(value)))
        throw com::Error(com::err::InvalidProcedureCall, kSource, "An option is one word and its value another");
    if (value.empty())
        options_.erase(name);
    else
        options_[name] = std::move(value);
    changed();
}

std::string DeviceImage::state(const std::string& name) const {
    auto it = states_.find(name);
    return it == states_.end() ? std::string() : it->second;
}

void DeviceImage::setState(const std::string& name, std::string value) {
    if (!word(name) || (!value.empty() && !word(value)))
        throw com::Error(com::err::InvalidProcedureCall, kSource, "A state is one word and its value another");
    if (value.empty())
        states_.erase(name);
    else
        states_[name] = std::move(value);
    changed();
}

const DeviceImage::Bytes* DeviceImage::find(uint8_t slot, uint8_t index) const {
    auto it = entries_.find({slot, index});
    return it == entries_.end() ? nullptr : &it->second;
}

DeviceImage DeviceImage::parse(std::string_view text, LoadReport* report) {
    DeviceImage image;
    LoadReport r;
    size_t lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // lineNo counts blank and comment lines too, so skippedLines holds the text's own 1-based
        // numbers.
        ++lineNo;
        // "0 17 000C  # PHYS/ST_REV" becomes "0 17 000C".
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // The trimmed line is non-empty and starts non-blank, so f[0] exists.
        auto f = fields(line);
        uint8_t slot = 0, index = 0;
        if (f[0] == "rate") {
            Rate rate;
            if (f.size() < 4 || f.size() > 5 || !byteNumber(f[1], slot) || !byteNumber(f[2], index) ||
                !realNumber(f[3], rate.perSecond) ||
                (f.size() == 5 && (!realNumber(f[4], rate.periodSeconds) || rate.periodSeconds <= 0))) {
                r.skippedLines.push_back(lineNo);
                continue;
            }
            // Going through setRate, "rate 4 26 0" removes a rate an earlier line set.
            image.setRate(slot, index, rate);
            continue;
        }
        if (f[0] == "option" || f[0] == "state") {
            // fields splits only on blanks and tabs, so a field holding a control character can
            // reach here; checking word skips the line instead of letting setOption or setState
            // throw.
            if (f.size() != 3 || !word(f[1]) || !word(f[2])) {
                r.skippedLines.push_back(lineNo);
                continue;
            }
            if (f[0] == "option")
                image.setOption(std::string(f[1]), std::string(f[2]));
            else
                image.setState(std::string(f[1]), std::string(f[2]));
            continue;
        }
        if (f[0] == "factory") {
            // "factory 0 18" keeps this empty data; "-" resets it below to nullopt, no entry at
            // all.
            std::optional<Bytes> data = Bytes{};
            if (f.size() < 3 || f.size() > 4 || !byteNumber(f[1], slot) || !byteNumber(f[2], index) ||
                (f.size() == 4 && f[3] != "-" && !(data = FDT::fromHex(f[3])))) {
                r.skippedLines.push_back(lineNo);
                continue;
            }
            if (f.size() == 4 && f[3] == "-") data.reset();
            image.factory_[{slot, index}] = std::move(data);
            image.changed();
            continue;
        }
        std::optional<Bytes> data = Bytes{};
        // Lines with no keyword, and any unknown keyword, land here; an unknown word fails
        // byteNumber and the line is skipped.
        if (f.size() < 2 || f.size() > 3 || !byteNumber(f[0], slot) || !byteNumber(f[1], index) ||
            (f.size() == 3 && !(data = FDT::fromHex(f[2])))) {
            r.skippedLines.push_back(lineNo);
            continue;
        }
        image.set(slot, index, std::move(*data));
        // Counts lines, not keys: two lines for one entry count 2 while the image holds 1.
        ++r.entries;
    }
    if (report) *report = std::move(r);
    return image;
}

DeviceImage DeviceImage::load(const std::string& path, LoadReport* report) {
    // A device or pipe would be read without end.
    com::requireRegularOrMissing(path);
    const auto text = os::readFile(path);
    if (!text) throw com::Error(com::err::FileNotFound, kSource, "Cannot read the device image \"" + path + "\"");
    return parse(*text, report);
}

std::string DeviceImage::toText(const std::function<std::string(uint8_t, uint8_t)>& name) const {
    std::string out =
        "# Device image: <slot> <index> <hex data>\n"
        "# then: rate <slot> <index> <per second> [<period s>], option <name> <value>,\n"
        "# state <name> <value> and factory <slot> <index> [<hex data>|-]\n";
    // Sorted keys put entries by slot then index as numbers, 0 9 before 0 17, so equal maps give
    // equal text.
    for (const auto& [key, bytes] : entries_) {
        out += std::to_string(key.first) + ' ' + std::to_string(key.second);
        if (!bytes.empty()) out += ' ' + FDT::toHex(bytes);
        if (name) {
            std::string n = name(key.first, key.second);
            if (!n.empty()) out += "  # " + n;
        }
        out += '\n';
    }
    for (const auto& [key, rate] : rates_) {
        out +=
            "rate " + std::to_string(key.first) + ' ' + std::to_string(key.second) + ' ' + numberText(rate.perSecond);
        if (rate.periodSeconds > 0) out += ' ' + numberText(rate.periodSeconds);
        out += '\n';
    }
    for (const auto& [option, value] : options_) out += "option " + option + ' ' + value + '\n';
    for (const auto& [state, value] : states_) out += "state " + state + ' ' + value + '\n';
    for (const auto& [key, bytes] : factory_) {
        out += "factory " + std::to_string(key.first) + ' ' + std::to_string(key.second);
        // nullopt becomes "-" and empty data no field at all, the two forms parse keeps apart.
        if (!bytes)
            out += " -";
        else if (!bytes->empty())
            out += ' ' + FDT::toHex(*bytes);
        out += '\n';
    }
    return out;
}

void DeviceImage::save(const std::string& path, const std::function<std::string(uint8_t, uint8_t)>& name) const {
    try {
        com::replaceFileAtomically(path, toText(name));
    } catch (const com::Error& e) {
        // Any com::Error from writing becomes err::PathFileAccess carrying the first error's
        // description.
        throw com::Error(com::err::PathFileAccess, kSource, "Cannot write the device image: " + e.description());
    }
}

}  // namespace host
