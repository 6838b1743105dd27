#include "platform/xml/Document.h"

namespace xml {
namespace {

// Entities are never expanded beyond the predefined five; a DOCTYPE is parsed only so that it
// can be refused.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

LoadResult refuseDoctype(Document& doc, std::ptrdiff_t offset, const std::string& where) {
    doc.reset();
    LoadResult out;
    out.offset = offset;
    out.message = "XML document refused" + where + " at offset " + std::to_string(offset) +
                  ": document type declarations (DTD) are not allowed";
    return out;
}

LoadResult check(Document& doc, const pugi::xml_parse_result& r, const std::string& where) {
    LoadResult out;
    // A declaration the parser cannot place is refused as one, not reported as a mere syntax error.
    if (r.status == pugi::status_bad_doctype) return refuseDoctype(doc, r.offset, where);
    if (!r) {
        doc.reset();
        out.message =
            "XML parse error" + where + " at offset " + std::to_string(r.offset) + ": " + r.description();
        out.offset = r.offset;
        return out;
    }
    for (Node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) return refuseDoctype(doc, n.offset_debug(), where);
    }
    if (!doc.document_element()) {
        doc.reset();
        out.message = "XML parse error" + where + ": no root element";
        return out;
    }
    out.ok = true;
    return out;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::unique_ptr<Document> orThrow(std::unique_ptr<Document> doc, const LoadResult& r) {
    if (!r) throw com::Error(kParseError, "xml", r.message);
    return doc;
}

}  // namespace

LoadResult loadText(Document& doc, std::string_view text) {
    doc.reset();
    return check(doc, doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto), "");
}

LoadResult loadFile(Document& doc, const std::string& path) {
    doc.reset();
    return check(doc, doc.load_file(path.c_str(), kParseOptions, pugi::encoding_auto),
                 " in \"" + path + "\"");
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
    return w.out;
}

}  // namespace xml
