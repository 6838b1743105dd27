#include "platform/xml/Document.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "platform/xml/Characters.h"
#include "platform/xml/Encoding.h"
#include "platform/xml/Prolog.h"
#include "platform/xml/TreeCheck.h"

namespace xml {
namespace {

// Entities are never expanded beyond the predefined five; a DOCTYPE is parsed only so that it
// can be refused. A declaration is parsed so that one inside an element is an error of the parse
// and one after the root is found at the document's level.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration;
// A document from outside is checked by the walk over its tree, which reads its references (the
// parser would cut a value at "&#0;" and keep an unknown "&foo;" as text) and sees its comments,
// its processing instructions and the text at the document's level, which the parser would drop
// unseen.
constexpr unsigned kCheckedParseOptions =
    (kParseOptions & ~pugi::parse_escapes) | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

constexpr const char* kNoDoctype = "document type declarations (DTD) are not allowed";

LoadResult refused(const std::string& where, std::ptrdiff_t offset, const std::string& why) {
    LoadResult out;
    out.offset = offset;
    out.message =
        "XML document refused" + where + (offset >= 0 ? " at offset " + std::to_string(offset) : "") + ": " + why;
    return out;
}

LoadResult parseError(Document& doc, const std::string& where, std::ptrdiff_t offset, const std::string& why) {
    doc.reset();
    LoadResult out;
    out.message = "XML parse error" + where + (offset >= 0 ? " at offset " + std::to_string(offset) : "") + ": " + why;
    out.offset = offset;
    return out;
}

// The stages in the order a reader meets them: how the document is written and what stands before
// its root, its encoding, the one pass over its bytes, the parse, the tree.
LoadResult load(Document& doc, std::string_view text, const std::string& where, bool whole) {
    doc.reset();
    const Written written = writtenIn(text);
    std::ptrdiff_t at = -1;
    if (const std::string fault = prologFault(Units(text, written), at); !fault.empty())
        return refused(where, at, fault);
    const Decoded decoded = decode(text, written);
    if (!decoded.fault.empty()) return refused(where, decoded.offset, decoded.fault);
    const std::string_view utf8 = decoded.utf8();
    // The parser takes any bytes for UTF-8, and ends its strings at a NUL, which would hide what
    // follows it.
    Scanned scanned;
    scanned.plain = false;
    if (whole) {
        scanned = scanBytes(utf8);
        const auto bad = static_cast<std::ptrdiff_t>(scanned.at);
        if (scanned.fault == Scanned::NotUtf8) return refused(where, bad, "it is not UTF-8" + decoded.notUtf8);
        if (scanned.fault == Scanned::Nul)
            return refused(where, bad, "it holds the character U+0000, which XML does not allow");
    }
    const pugi::xml_parse_result r =
        doc.load_buffer(utf8.data(), utf8.size(), whole ? kCheckedParseOptions : kParseOptions, pugi::encoding_utf8);
    // A declaration the parser cannot place is refused as one, not reported as a mere syntax error.
    if (r.status == pugi::status_bad_doctype) {
        doc.reset();
        return refused(where, r.offset, kNoDoctype);
    }
    if (!r) return parseError(doc, where, r.offset, r.description());
    const TreeFault fault = treeFault(doc, scanned, whole, kMaxDepth);
    if (fault.kind == TreeFault::None) {
        LoadResult out;
        out.ok = true;
        return out;
    }
    doc.reset();
    switch (fault.kind) {
        case TreeFault::Doctype:
            return refused(where, fault.offset, kNoDoctype);
        case TreeFault::NoRoot:
            return parseError(doc, where, -1, fault.why);
        default:
            return refused(where, fault.offset, fault.why);
    }
}

std::unique_ptr<Document> orThrow(std::unique_ptr<Document> doc, const LoadResult& r) {
    if (!r) throw com::Error(kParseError, "xml", r.message);
    return doc;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

LoadResult loadText(Document& doc, std::string_view text) { return load(doc, text, "", true); }

LoadResult loadTextReadAtFixedDepth(Document& doc, std::string_view text) { return load(doc, text, "", false); }

LoadResult loadFile(Document& doc, const std::string& path) {
    doc.reset();
    const std::string where = " in \"" + path + "\"";
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text;
    if (in) {
        text.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (!in) {
        LoadResult out;
        out.message = "XML document" + where + " cannot be read";
        return out;
    }
    return load(doc, text, where, true);
}

std::unique_ptr<Document> parseText(std::string_view text) {
    auto doc = std::make_unique<Document>();
    LoadResult r = loadText(*doc, text);
    return orThrow(std::move(doc), r);
}

std::unique_ptr<Document> parseFile(const std::string& path) {
    auto doc = std::make_unique<Document>();
    LoadResult r = loadFile(*doc, path);
    return orThrow(std::move(doc), r);
}

std::string toString(const Node& node, WriteOptions options) {
    StringWriter w;
    if (options.declaration) {
        w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        if (options.indent) w.out += '\n';
    }
    unsigned flags = pugi::format_no_declaration | (options.indent ? pugi::format_indent : pugi::format_raw);
    node.print(w, "  ", flags, pugi::encoding_utf8);
    // Values keep whatever bytes they hold; the text that leaves is always well-formed.
    return takeWellFormed(std::move(w.out));
}

}  // namespace xml
