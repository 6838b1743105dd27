#include "platform/xml/Document.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <new>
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

// A buffer of the parser's allocator, freed by it until the parser takes the buffer over.
struct ParserFree {
    void operator()(char* buffer) const { pugi::get_memory_deallocation_function()(buffer); }
};
using ParserBuffer = std::unique_ptr<char, ParserFree>;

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

// The stages in the order a reader meets them: how the document is written, its declaration and
// what else stands before its root, its encoding, the one pass over its bytes, the parse, the
// tree. Every offset a refusal names is one in the bytes given.
LoadResult load(Document& doc, std::string_view text, const std::string& where, bool whole) {
    doc.reset();
    const Written written = writtenIn(text);
    const Units units(text, written);
    const Declaration declaration = readDeclaration(units);
    if (!declaration.fault.empty()) return refused(where, declaration.offset, declaration.fault);
    std::ptrdiff_t at = -1;
    if (const std::string fault = prologFault(units, declaration.end, at); !fault.empty())
        return refused(where, at, fault);
    const Decoded decoded = decode(text, written, declaration.encoding);
    if (!decoded.fault.empty()) return refused(where, decoded.offset, decoded.fault);
    // The declaration has been read: the parse starts after it.
    const size_t start = decoded.asciiOffset(declaration.end);
    const std::string_view utf8 = decoded.utf8(), parsed = utf8.substr(start);
    pugi::xml_parse_result r;
    // The parser takes any bytes for UTF-8, and ends its strings at a NUL, which would hide what
    // follows it: one pass over the bytes looks at them first, and copies them for the parser,
    // which parses the copy where it stands and keeps it.
    Scanned scanned;
    scanned.plain = false;
    scanned.asciiNames = false;
    if (whole) {
        // The parser takes the last byte of a buffer it parses where it stands for its own end,
        // as it does in a copy of its own: one more, a NUL, is that end.
        ParserBuffer copy(static_cast<char*>(pugi::get_memory_allocation_function()(parsed.size() + 1)));
        if (!copy) throw std::bad_alloc();
        copy.get()[parsed.size()] = '\0';
        scanned = scanBytes(parsed, copy.get());
        if (scanned.fault != Scanned::Nothing) {
            const std::ptrdiff_t bad = decoded.inputOffset(static_cast<std::ptrdiff_t>(start + scanned.at));
            if (scanned.fault == Scanned::NotUtf8) return refused(where, bad, "it is not UTF-8" + decoded.notUtf8);
            return refused(where, bad, "it holds the character U+0000, which XML does not allow");
        }
        // The document owns the copy from here on, whatever the parse finds.
        r = doc.load_buffer_inplace_own(copy.release(), parsed.size() + 1, kCheckedParseOptions, pugi::encoding_utf8);
    } else {
        r = doc.load_buffer(parsed.data(), parsed.size(), kParseOptions, pugi::encoding_utf8);
    }
    const auto parsedAt = [&](std::ptrdiff_t offset) {
        return decoded.inputOffset(offset + static_cast<std::ptrdiff_t>(start));
    };
    // A declaration the parser cannot place is refused as one, not reported as a mere syntax error.
    if (r.status == pugi::status_bad_doctype) {
        doc.reset();
        return refused(where, parsedAt(r.offset), kNoDoctype);
    }
    if (!r) return parseError(doc, where, parsedAt(r.offset), r.description());
    const TreeFault fault = treeFault(doc, start, scanned, whole, kMaxDepth);
    if (fault.kind == TreeFault::None) {
        LoadResult out;
        out.ok = true;
        return out;
    }
    doc.reset();
    switch (fault.kind) {
        case TreeFault::Doctype:
            return refused(where, decoded.inputOffset(fault.offset), kNoDoctype);
        case TreeFault::NoRoot:
            return parseError(doc, where, -1, fault.why);
        default:
            return refused(where, decoded.inputOffset(fault.offset), fault.why);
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
