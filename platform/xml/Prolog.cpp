#include "platform/xml/Prolog.h"

#include <iterator>
#include <string_view>

#include "platform/com/CodePage.h"
#include "platform/xml/Characters.h"

namespace xml {
namespace {

bool blank(uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool letter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(uint32_t c) { return c >= '0' && c <= '9'; }

// The units from..to as text a refusal can name: a unit that is no character XML allows, or any
// past ASCII in 8-bit text (which is not known to be UTF-8 yet), as U+FFFD.
std::string textOf(const Units& u, size_t from, size_t to, bool wide) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        const uint32_t c = u[i];
        if (c >= 0x20 && c < 0x80)
            out += static_cast<char>(c);
        else
            com::appendUtf8(out, allowedInXml(c) && (wide || c < 0x80) ? c : 0xFFFD);
    }
    return out;
}

// A refusal names a value of any length by its start.
std::string shown(const std::string& value) {
    constexpr size_t kShown = 40;
    if (value.size() <= kShown) return value;
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return value.substr(0, cut) + "...";
}

bool versionNumber(std::string_view v) {
    return v.size() > 2 && v.starts_with("1.") && v.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

// An encoding's name as XML writes one: a letter, then letters, digits, '.', '_' and '-'.
bool encodingName(std::string_view name) {
    if (name.empty() || !letter(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name.substr(1))
        if (!letter(static_cast<unsigned char>(c)) && !digit(static_cast<unsigned char>(c)) && c != '.' && c != '_' &&
            c != '-')
            return false;
    return true;
}

}  // namespace

Declaration readDeclaration(const Units& u) {
    Declaration out;
    if (!u.at(0, "<?xml") || u.size() <= 5 || !blank(u[5])) return out;
    const bool wide = u.wide();
    const auto refuse = [&](std::string why) {
        out.fault = std::move(why);
        out.offset = u.offset(0);
        return out;
    };
    const auto malformed = [&](const std::string& why) { return refuse("its declaration is not well-formed: " + why); };
    static constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
    constexpr size_t kPlaces = std::size(kOrder);
    size_t i = 5, next = 0;
    for (;;) {
        const size_t blanks = i;
        while (i < u.size() && blank(u[i])) ++i;
        if (u.at(i, "?>")) break;
        const size_t nameStart = i;
        while (i < u.size() && letter(u[i])) ++i;
        const std::string name = textOf(u, nameStart, i, wide);
        if (name.empty())
            return malformed(i == u.size() ? "it does not end with \"?>\"" : "it holds what is no pseudo-attribute");
        if (nameStart == blanks) return malformed("no blank stands before \"" + shown(name) + "\"");
        size_t k = next;
        while (k < kPlaces && kOrder[k] != name) ++k;
        if (next == 0 && k != 0) return refuse("its declaration does not begin with its version");
        if (k == kPlaces)
            return malformed("it gives \"" + shown(name) +
                             "\" where only version, encoding and standalone stand, once each and in that order");
        while (i < u.size() && blank(u[i])) ++i;
        if (i == u.size() || u[i] != '=') return malformed("\"" + name + "\" is not followed by \"=\"");
        ++i;
        while (i < u.size() && blank(u[i])) ++i;
        if (i == u.size() || (u[i] != '"' && u[i] != '\''))
            return malformed("the value of \"" + name + "\" is not quoted");
        const uint32_t quote = u[i];
        const size_t valueStart = ++i;
        while (i < u.size() && u[i] != quote && u[i] != '<' && u[i] != '>') ++i;
        if (i == u.size() || u[i] != quote) return malformed("the value of \"" + name + "\" does not end");
        const std::string value = textOf(u, valueStart, i++, wide);
        if (k == 0 && !versionNumber(value))
            return refuse("its declaration gives the version \"" + shown(value) + "\", not 1.0");
        if (k == 1 && !encodingName(value))
            return refuse("its declaration gives encoding=\"" + shown(value) + "\", which is no encoding name");
        if (k == 2 && value != "yes" && value != "no")
            return refuse("its declaration gives standalone=\"" + shown(value) +
                          "\", which is neither \"yes\" nor \"no\"");
        if (k == 1) out.encoding = value;
        next = k + 1;
    }
    if (next == 0) return refuse("its declaration does not begin with its version");
    out.end = i + 2;
    return out;
}

std::string prologFault(const Units& u, size_t from, std::ptrdiff_t& offset) {
    const auto fault = [&](size_t at, std::string why) {
        offset = u.offset(at);
        return why;
    };
    for (size_t i = from;;) {
        while (i < u.size() && blank(u[i])) ++i;
        if (i == u.size()) return {};
        if (u.at(i, "<!--")) {
            i = u.find("-->", i + 4);
            if (i == u.size()) return {};
            i += 3;
            continue;
        }
        if (u.at(i, "<?")) {
            // The target "xml", in any letter case, is the declaration's alone.
            const auto lower = [&](size_t k) { return u[k] | 0x20u; };
            if (i + 5 <= u.size() && lower(i + 2) == 'x' && lower(i + 3) == 'm' && lower(i + 4) == 'l' &&
                (i + 5 == u.size() || blank(u[i + 5]) || u.at(i + 5, "?>")))
                return fault(i, i == 0 ? "its declaration is not well-formed" : kDeclarationNotFirst);
            i = u.find("?>", i + 2);
            if (i == u.size()) return {};
            i += 2;
            continue;
        }
        if (u[i] == '<') return {};  // the root, or a document type declaration, which is refused
        return fault(i, u.markAt(i) ? "it carries a second byte order mark" : "it holds text before its root element");
    }
}

}  // namespace xml
