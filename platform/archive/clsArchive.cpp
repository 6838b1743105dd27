/*
 * Keeps per-curve lists of (time, value) samples keyed by curve id, capped at a sample limit, and
 * saves and loads them through a property bag together with a mask and the limit. AddSample
 * appends a sample and drops the oldest ones, and the MaxSamples setter trims every list whenever
 * the limit changes. WriteToPropBag numbers the non-empty curves from 1 up to the count, and
 * ReadFromPropBag reads that numbering back. The read parses everything into locals first, so the
 * object changes only when every key is valid. members publishes the properties and methods by
 * name and dispatch id.
 */
#include "platform/archive/clsArchive.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"

namespace NKTDTMArchive {

namespace {

// Error number raised by the MaxSamples setter for a limit below 1.
constexpr int32_t kInvalidPropertyValue = 380;

// Key of one saved field of the n-th written curve: curveKey(2, "Id") gives "Archive_Curve2_Id".
std::string curveKey(size_t n, const char* what) { return "Archive_Curve" + std::to_string(n) + "_" + what; }

std::string numberText(double v) {
    char buf[32];
    // With 17 significant digits, from_chars reads back exactly the same double.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

std::optional<double> parseNumber(std::string_view s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Empty or unparsable text fails, and so does text with trailing characters, so "1.5x" is no
    // number.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::vector<Sample>> parseSamples(std::string_view text) {
    std::vector<Sample> out;
    // Splits on '|' into pairs and each pair at its first ';'. "1;2|3;4" gives {1,2},{3,4}. Empty
    // text gives an empty list, and a trailing '|' ends the loop without another pair. A pair
    // without ';' or with a bad number fails the whole text.
    while (!text.empty()) {
        size_t bar = text.find('|');
        std::string_view pair = text.substr(0, bar);
        size_t semi = pair.find(';');
        if (semi == std::string_view::npos) return std::nullopt;
        auto t = parseNumber(pair.substr(0, semi));
        auto v = parseNumber(pair.substr(semi + 1));
        if (!t || !v) return std::nullopt;
        out.push_back({*t, *v});
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return out;
}

// Reads a whole number stored in the bag; nullopt when it is there but is no number.
std::optional<int32_t> readLong(com::PropertyBag& bag, const std::string& key, int32_t fallback) {
    // The conversion error of toLong becomes nullopt, so the caller can reject the bag instead of
    // passing the exception on.
    try {
        return bag.ReadProperty(key, fallback).toLong();
    } catch (const com::Error&) {
        return std::nullopt;
    }
}

}  // namespace

void clsArchive::AddSample(int32_t curveId, double time, double value) {
    auto& list = samples_[curveId];
    list.push_back({time, value});
    // Keeps only the newest maxSamples_ entries: with a limit of 3, adding a fourth sample erases
    // the oldest one.
    if (list.size() > static_cast<size_t>(maxSamples_)) list.erase(list.begin(), list.end() - maxSamples_);
}

std::vector<Sample> clsArchive::Samples(int32_t curveId) const {
    auto it = samples_.find(curveId);
    // Returns a copy. An unknown id gives an empty list and adds no entry to the map.
    return it == samples_.end() ? std::vector<Sample>{} : it->second;
}

std::vector<int32_t> clsArchive::CurveIds() const {
    std::vector<int32_t> ids;
    // Ids come out in ascending order, the order of the map. Curves with an empty list are left
    // out, so WriteToPropBag does not save them.
    for (auto& [id, list] : samples_)
        if (!list.empty()) ids.push_back(id);
    return ids;
}

void clsArchive::MaxSamples(int32_t value) {
    // A limit below 1 is refused before any state changes.
    if (value < 1) throw com::Error(kInvalidPropertyValue, "clsArchive", "Invalid property value");
    maxSamples_ = value;
    // Lowering the limit trims every existing list to its newest samples at once; raising it
    // leaves every list unchanged.
    for (auto& [id, list] : samples_)
        if (list.size() > static_cast<size_t>(value)) list.erase(list.begin(), list.end() - value);
}

bool clsArchive::InitNew(const com::ObjectPtr&) {
    // -1 sets every bit of the mask, so any curve index from 0 to 31 passes the archive control's
    // mask test.
    mask_ = -1;
    maxSamples_ = kDefaultMaxSamples;
    samples_.clear();
    return true;
}

bool clsArchive::ReadFromPropBag(com::PropertyBag& bag) {
    auto mask = readLong(bag, "Archive_CurveMask", -1);
    auto maxSamples = readLong(bag, "Archive_MaxSamples", kDefaultMaxSamples);
    auto count = readLong(bag, "Archive_CurveCount", 0);
    // An unreadable number, a limit below 1 or a negative count rejects the bag before any curve
    // is read.
    if (!mask || !maxSamples || !count || *maxSamples < 1 || *count < 0) return false;
    std::map<int32_t, std::vector<Sample>> samples;
    for (int32_t n = 1; n <= *count; ++n) {
        auto id = readLong(bag, curveKey(n, "Id"), 0);
        // The id key must really be present rather than yield the fallback 0, and no id may appear
        // twice.
        if (!id || !bag.contains(curveKey(n, "Id")) || samples.count(*id)) return false;
        std::optional<std::vector<Sample>> list;
        try {
            // A missing samples key reads as "", which parses to an empty curve. A conversion
            // error leaves list as nullopt and rejects the bag.
            list = parseSamples(bag.ReadProperty(curveKey(n, "Samples"), "").toString());
        } catch (const com::Error&) {
        }
        if (!list) return false;
        samples[*id] = std::move(*list);
    }
    // Reached only when every curve has parsed, so a failed load leaves all three fields as they
    // were.
    mask_ = *mask;
    maxSamples_ = *maxSamples;
    samples_ = std::move(samples);
    // Trims any loaded list that holds more samples than the loaded limit.
    MaxSamples(maxSamples_);
    return true;
}

bool clsArchive::WriteToPropBag(com::PropertyBag& bag) {
    bag.WriteProperty("Archive_CurveMask", mask_);
    bag.WriteProperty("Archive_MaxSamples", maxSamples_);
    auto ids = CurveIds();
    // The count covers only the non-empty curves, the same ones the loop below writes.
    bag.WriteProperty("Archive_CurveCount", static_cast<int32_t>(ids.size()));
    size_t n = 0;
    for (int32_t id : ids) {
        // Numbering starts at 1, the same as the loop in ReadFromPropBag.
        ++n;
        std::string text;
        for (auto& s : samples_.at(id)) {
            // Writes "time;value" pairs joined by '|', the form parseSamples reads back.
            if (!text.empty()) text += '|';
            text += numberText(s.time) + ";" + numberText(s.value);
        }
        bag.WriteProperty(curveKey(n, "Id"), id);
        bag.WriteProperty(curveKey(n, "Samples"), text);
    }
    return true;
}

const com::MemberTable* clsArchive::members() const {
    using M = com::Members<clsArchive>;
    using V = com::Variant;
    // Built on the first call and reused after that. Each entry maps a name and a dispatch id to a
    // getter and setter, or to a method.
    static const com::MemberTable table{
        M::property(
            "CheckCurveEnabled", 1, [](clsArchive& a) { return V(a.CheckCurveEnabled()); },
            [](clsArchive& a, const V& v) { a.CheckCurveEnabled(v.toLong()); }),
        M::property(
            "CurveMask", 2, [](clsArchive& a) { return V(a.CurveMask()); },
            [](clsArchive& a, const V& v) { a.CurveMask(v.toLong()); }),
        M::property(
            "MaxSamples", 3, [](clsArchive& a) { return V(a.MaxSamples()); },
            [](clsArchive& a, const V& v) { a.MaxSamples(v.toLong()); }),
        M::method("AddSample", 4,
                  [](clsArchive& a, std::vector<V>& args) {
                      // AddSample needs a curve id, a time and a value; fewer arguments raise
                      // Invalid procedure call.
                      if (args.size() < 3) throw com::Error(com::err::InvalidProcedureCall, "clsArchive");
                      a.AddSample(args[0].toLong(), args[1].toDouble(), args[2].toDouble());
                  }),
        M::method("ClearSamples", 5, [](clsArchive& a) { a.ClearSamples(); }),
    };
    return &table;
}

}  // namespace NKTDTMArchive
