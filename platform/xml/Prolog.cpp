#include "platform/xml/Prolog.h"

#include <iterator>
#include <string_view>

namespace xml {
namespace {

bool blank(uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string prologFault(const Units& u, std::ptrdiff_t& offset) {
    const auto fault = [&](size_t at, std::string why) {
        offset = u.offset(at);
        return why;
    };
    size_t i = 0;
    if (u.at(0, "<?xml") && u.size() > 5 && blank(u[5])) {
        i = u.find("?>", 5);
        if (i == u.size()) return {};
        i += 2;
    }
    for (;;) {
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

std::string declarationFault(const Node& declaration) {
    static constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
    constexpr size_t kPlaces = std::size(kOrder);
    size_t next = 0;
    for (pugi::xml_attribute a = declaration.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name(), value = a.value();
        size_t k = next;
        while (k < kPlaces && kOrder[k] != name) ++k;
        if (next == 0 && k != 0) break;
        if (k == kPlaces)
            return "its declaration is not well-formed: it gives \"" + std::string(name) +
                   "\" where only version, encoding and standalone stand, once each and in that order";
        if (k == 0 && !(value.starts_with("1.") && value.size() > 2 &&
                        value.find_first_not_of("0123456789", 2) == std::string_view::npos))
            return "its declaration gives the version \"" + std::string(value) + "\", not 1.0";
        if (k == 2 && value != "yes" && value != "no")
            return "its declaration gives standalone=\"" + std::string(value) +
                   "\", which is neither \"yes\" nor \"no\"";
        next = k + 1;
    }
    if (next == 0) return "its declaration does not begin with its version";
    return {};
}

}  // namespace xml
