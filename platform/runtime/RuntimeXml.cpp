#include "platform/runtime/RuntimeXml.h"

#include <sys/stat.h>
#include <time.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>

#include "platform/com/Calendar.h"
#include "platform/com/Error.h"
#include "platform/com/ProcessCaches.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IXmlHelper.h"
#include "platform/runtime/XsdTime.h"
#include "platform/xml/Characters.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02::rtxml {

namespace {

template <class F>
std::string numberText(F v, int precision) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    std::string s(buf, r.ptr);
    for (auto& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// The shortest digits that read back as v, laid out as numberText lays out `digits` significant
// digits: a value those digits already give is written as it always was ("0.1", "1234.567",
// "1E+07"), one that needs more gets them ("16777216", "3.4028235E+38").
template <class F>
std::string shortestText(F v, int digits) {
    if (!std::isfinite(v)) return numberText(v, digits);
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    // "-d.ddde+XX": the digits, and the power of ten of the first one.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, r.ptr);
    const size_t e = sci.find('e');
    std::string sign, mantissa;
    for (char c : sci.substr(0, e)) {
        if (c == '-') sign = "-";
        if (c >= '0' && c <= '9') mantissa += c;
    }
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    const int n = static_cast<int>(mantissa.size());
    if (exponent < -4 || exponent >= std::max(n, digits)) {
        char power[16];
        std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return sign + mantissa.substr(0, 1) + (n > 1 ? "." + mantissa.substr(1) : "") + power;
    }
    if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + mantissa;
    if (n <= exponent + 1) return sign + mantissa + std::string(exponent + 1 - n, '0');
    return sign + mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
}

// Days since 1899-12-30 <-> civil date (proleptic Gregorian).
void civilFromDays(int64_t z, int& y, int& m, int& d) { com::civilFromDays(z + com::kOleEpochDays, y, m, d); }

std::string dateText(com::Date date) {
    // Before day 0 the time of day counts away from zero.
    const double v = date.value;
    int64_t days = static_cast<int64_t>(v < 0 ? std::ceil(v) : std::floor(v));
    const double frac = std::fabs(v - static_cast<double>(days));
    int64_t secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += v < 0 ? -1 : 1;
    }
    int y, m, d;
    civilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    return buf;
}

// The form dateText writes, and every other form of the schema's dateTime and date; a blank for
// the "T" too, as earlier versions wrote it.
std::optional<com::Date> parseDate(std::string_view t) {
    std::string spaced;
    if (t.size() > 10 && t[10] == ' ') {
        spaced = t;
        spaced[10] = 'T';
        t = spaced;
    }
    const auto time = readXsdTime(t);
    if (!time) return std::nullopt;
    return time->time;
}

template <class I>
std::optional<I> wholeNumber(std::string_view t) {
    long long v = 0;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) return std::nullopt;
    return static_cast<I>(v);
}

template <class F>
std::optional<F> realNumber(std::string_view t) {
    F v{};
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string exactNumberText(float v) { return shortestText(v, 7); }
std::string exactNumberText(double v) { return shortestText(v, 15); }

std::string valueText(const com::Variant& value) {
    switch (value.type()) {
        case com::VarType::Empty:
        case com::VarType::Null:
            return "";
        case com::VarType::Boolean:
            return booleanText(value.asBool());
        case com::VarType::Byte:
            return std::to_string(value.asByte());
        case com::VarType::Integer:
            return std::to_string(value.asInteger());
        case com::VarType::Long:
            return std::to_string(value.asLong());
        case com::VarType::Single:
            return exactNumberText(value.asSingle());
        case com::VarType::Double:
            return exactNumberText(value.asDouble());
        case com::VarType::Currency:
        case com::VarType::Decimal:
            return numberText(value.toDouble(), 15);
        case com::VarType::Date:
            return dateText(value.asDate());
        case com::VarType::String:
            return value.asString();
        case com::VarType::Array:
            if (value.isByteArray()) {
                static const char* hex = "0123456789ABCDEF";
                std::string s;
                for (uint8_t b : value.asBytes()) {
                    s += hex[b >> 4];
                    s += hex[b & 15];
                }
                return s;
            }
            break;
        default:
            break;
    }
    throw com::Error(com::err::TypeMismatch, "PXKRT02", "A value of this kind has no text form");
}

std::optional<com::Variant> typedValue(std::string_view t, com::VarType type) {
    switch (type) {
        case com::VarType::Empty:
            if (t.empty()) return com::Variant();
            return std::nullopt;
        case com::VarType::Null:
            return com::Variant::null();
        case com::VarType::Boolean:
            if (t == "true" || t == "1" || t == "-1") return com::Variant(true);
            if (t == "false" || t == "0") return com::Variant(false);
            return std::nullopt;
        case com::VarType::Byte:
            if (auto v = wholeNumber<uint8_t>(t)) return com::Variant(*v);
            return std::nullopt;
        case com::VarType::Integer:
            if (auto v = wholeNumber<int16_t>(t)) return com::Variant(*v);
            return std::nullopt;
        case com::VarType::Long:
            if (auto v = wholeNumber<int32_t>(t)) return com::Variant(*v);
            return std::nullopt;
        case com::VarType::Single:
            if (auto v = realNumber<float>(t)) return com::Variant(*v);
            return std::nullopt;
        case com::VarType::Double:
            if (auto v = realNumber<double>(t)) return com::Variant(*v);
            return std::nullopt;
        case com::VarType::Date:
            if (auto v = parseDate(t)) return com::Variant(*v);
            return std::nullopt;
        case com::VarType::String:
        case com::VarType::Variant:
            return com::Variant(std::string(t));
        case com::VarType::Array: {
            if (t.size() % 2) return std::nullopt;
            std::vector<uint8_t> bytes;
            for (size_t i = 0; i < t.size(); i += 2) {
                int hi = hexDigit(t[i]), lo = hexDigit(t[i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
            return com::Variant(std::move(bytes));
        }
        default:
            return std::nullopt;
    }
}

std::string expandReferences(std::string_view text,
                             const std::function<std::optional<std::string>(const std::string&)>& lookup) {
    std::string s(text);
    size_t pos = 0;
    for (;;) {
        size_t p = s.find("$(", pos);
        if (p == std::string::npos) return s;
        size_t q = s.find(')', p + 2);
        if (q == std::string::npos) return s;
        auto v = lookup(s.substr(p + 2, q - p - 2));
        if (v) {
            s.replace(p, q - p + 1, *v);
            pos = p + v->size();
        } else {
            pos = q + 1;
        }
    }
}

bool translateReferences(const xml::Node& root, const ILanguageDictionary& dictionary, const std::string& section,
                         const std::string& attribute) {
    const auto s = dictionary.GetSection(section);
    auto lookup = [&](const std::string& key) -> std::optional<std::string> {
        if (!s) return std::nullopt;
        const auto a = EntryAttribute(s->Entry(key), attribute.c_str());
        if (!a) return std::nullopt;
        return std::string(*a);
    };
    bool changed = false;
    auto expand = [&](auto item) {
        std::string_view v = item.value();
        if (v.find("$(") == std::string_view::npos) return;
        std::string t = expandReferences(v, lookup);
        if (t != v) {
            item.set_value(t.c_str());
            changed = true;
        }
    };
    auto translate = [&](const xml::Node& node) {
        for (pugi::xml_attribute a : node.attributes()) expand(a);
        for (xml::Node child : node.children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) expand(child);
    };
    translate(root);
    xml::forEachBelow(root, translate);
    return changed;
}

namespace {

// The children that carry a Variant's data, each with the attribute that holds it, the form of
// what it holds and whether its type collapses blanks (all but a text), beside our own Variant@data.
constexpr struct {
    std::string_view element;
    const char* attribute;
    VariableValue::Form form;
    bool collapses;
} kVariantData[] = {{"StringData", "string", VariableValue::Form::Variant, false},
                    {"NumberData", "number", VariableValue::Form::Variant, true},
                    {"TimeData", "time", VariableValue::Form::Time, true},
                    {"BinaryVariable", "binData", VariableValue::Form::Variant, true}};

// The Variant children whose value is made of parts no single element holds.
constexpr std::string_view kOpenVariants[] = {"BitEnumeratorVariable", "StructuredVariable"};

// A value's text: in the data types' namespace or unprefixed.
std::optional<std::string_view> valueAttribute(const xml::Node& element, const char* local) {
    return xml::attribute(element, xml::schemaOrNone(xml::schema::kDataTypes), local);
}

// Each child of parent in parent's namespace with that local name, in document order. The first
// is found the cheap way; the siblings after it are rare (a value given twice) and are looked at
// by their namespace.
template <class Visit>
void eachPart(const xml::Node& parent, std::string_view local, Visit&& visit) {
    const xml::Node first = xml::childOfSameNamespace(parent, local);
    if (!first) return;
    visit(first);
    std::optional<std::string_view> uri;
    for (xml::Node n = first.next_sibling(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || xml::localName(n) != local) continue;
        if (!uri) uri = xml::namespaceUri(first);
        if (xml::namespaceUri(n) == *uri) visit(n);
    }
}

void variantValues(const xml::Node& variant, std::vector<VariableValue>& values) {
    using Form = VariableValue::Form;
    const size_t before = values.size();
    if (const auto data = valueAttribute(variant, "data")) values.push_back({Form::Variant, *data});
    for (const auto& carried : kVariantData)
        eachPart(variant, carried.element, [&](const xml::Node& carrier) {
            if (const auto data = valueAttribute(carrier, carried.attribute))
                values.push_back({carried.form, carried.collapses ? xml::collapsed(*data) : *data});
        });
    for (const std::string_view open : kOpenVariants)
        if (xml::childOfSameNamespace(variant, open)) values.push_back({Form::Unreadable, open});
    if (values.size() == before) values.push_back({Form::Unreadable, {}});
}

}  // namespace

void variableValues(const xml::Node& variable, std::vector<VariableValue>& values) {
    using Form = VariableValue::Form;
    values.clear();
    // The value's parts are the variable's namespace: a part that keeps its prefix needs no look
    // up the tree.
    eachPart(variable, "Value", [&values](const xml::Node& value) {
        const size_t before = values.size();
        xml::Node alone;
        eachPart(value, "Display", [&values, &alone](const xml::Node& display) {
            alone = display.previous_sibling() || display.next_sibling() ? xml::Node() : display;
            if (const auto text = valueAttribute(display, "string")) values.push_back({Form::Display, *text});
        });
        // A value that holds its display text alone, as most do, holds no Variant to look for.
        if (!alone) eachPart(value, "Variant", [&values](const xml::Node& variant) { variantValues(variant, values); });
        if (values.size() == before) values.push_back({Form::Unreadable, {}});
    });
}

VariableValue variableValue(const xml::Node& variable) {
    std::vector<VariableValue> values;
    variableValues(variable, values);
    for (const VariableValue& v : values)
        if (v.form == VariableValue::Form::Unreadable) return v;
    return values.empty() ? VariableValue{} : values.front();
}

std::vector<xml::Node> deviceTypes(const xml::Document& information) {
    constexpr xml::Space kInformation = xml::schemaOrNone(xml::schema::kInformation);
    const xml::Node root = xml::rootElement(information, kInformation, "FDT");
    const xml::Node types = xml::child(xml::child(root, kInformation, "DtmInfo"), kInformation, "DtmDeviceTypes");
    return xml::children(types, xml::schema::kDataTypes, "DtmDeviceType");
}

std::optional<bool> booleanText(std::string_view text) {
    text = xml::collapsed(text);
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

std::string dataFile(const IDTMContextPtr& context, const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        throw com::Error(com::err::InvalidProcedureCall, "PXKRT02", "Not a plain file name: " + name);
    std::string path;
    if (context)
        if (auto helper = context->XmlHelper()) path = helper->DataPath();
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name + ".xml";
}

FileStamp FileStamp::of(const std::string& path) {
    FileStamp stamp;
    stamp.path = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    const auto nanos = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uintmax_t>(st.st_size);
    stamp.written = nanos(st.st_mtim);
    stamp.changed = nanos(st.st_ctim);
    // File times move in coarse steps: a file written just now may be written again within the
    // same step with the same size. Only a file that has been left alone a while is trusted.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr int64_t kSettled = 2'000'000'000;
    stamp.valid = nanos(now) - std::max(stamp.written, stamp.changed) > kSettled;
    return stamp;
}

namespace {

// The device information (and any other data file read this way), by path.
struct DocumentCache {
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const xml::Document> doc;
    };
    std::mutex guard;
    std::map<std::string, Entry> byPath;
};

DocumentCache& documentCache() {
    static auto* cache = new DocumentCache;  // lives as long as the process
    return *cache;
}

[[maybe_unused]] const bool documentCacheNamed = com::RegisterProcessCache(
    "device information", "an entry, when its file changed, was just written or no longer reads", [] {
        DocumentCache& c = documentCache();
        const std::lock_guard lock(c.guard);
        c.byPath.clear();
    });

}  // namespace

std::shared_ptr<const xml::Document> cachedDocument(const std::string& path) {
    DocumentCache& c = documentCache();
    const FileStamp stamp = FileStamp::of(path);
    const std::lock_guard lock(c.guard);
    DocumentCache::Entry& entry = c.byPath[path];
    if (stamp.valid && entry.doc && entry.stamp == stamp) return entry.doc;
    auto doc = std::make_shared<xml::Document>();
    if (!xml::loadFile(*doc, path)) {
        c.byPath.erase(path);
        return nullptr;
    }
    entry = {stamp, std::move(doc)};
    return entry.doc;
}

std::string toText(const xml::Document& doc) { return xml::toString(doc, {.declaration = false, .indent = true}); }

}  // namespace PXKRT02::rtxml
