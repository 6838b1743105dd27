#include <gtest/gtest.h>

#include <cstdio>

#include "platform/xml/Document.h"
#include "platform/xml/Node.h"
#include "tests/support/NestedElements.h"
#include "tests/support/WrittenXml.h"

namespace {

TEST(XmlLoad, DocumentTypeDeclarationsAreRefused) {
    const char* const refused[] = {
        // external entity
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
        // external DTD
        "<!DOCTYPE FDT SYSTEM \"http://example.invalid/fdt.dtd\"><FDT/>",
        // entity expansion bomb
        "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>",
        // a plain internal subset
        "<!DOCTYPE r><r/>",
        // inside the root element
        "<r><!DOCTYPE r></r>",
    };
    for (const char* text : refused) {
        xml::Document doc;
        const auto r = xml::loadText(doc, text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_NE(r.message.find("DTD"), std::string::npos) << r.message;
        EXPECT_FALSE(doc.first_child()) << "refused document left content: " << text;
    }
}

TEST(XmlLoad, DocumentTypeIsRefusedInAnyEncoding) {
    const std::string utf8 = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>";
    std::string utf16 = "\xFF\xFE";  // little-endian byte order mark
    for (char c : utf8) {
        utf16 += c;
        utf16 += '\0';
    }
    xml::Document doc;
    EXPECT_FALSE(xml::loadText(doc, utf16).ok);
}

// A document is read in the encoding it declares, or refused naming it: never taken for UTF-8
// when it says it is something else.
TEST(XmlLoad, ADocumentIsReadInTheEncodingItDeclaresOrRefusedNamingIt) {
    const auto declared = [](const std::string& encoding, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=" + encoding + "?><r a=\"" + body + "\"/>";
    };
    std::string utf16 = "\xFF\xFE";  // little-endian byte order mark
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"\xE4\"/>")) {
        utf16 += c;
        utf16 += '\0';
    }
    struct Case {
        const char* what;
        std::string text;
        const char* value;    // the attribute as read, nullptr: refused
        const char* refusal;  // part of the message when refused
    };
    const Case cases[] = {
        {"no declaration", "<r a=\"Z\xC3\xA4hler\"/>", "Z\xC3\xA4hler", ""},
        {"no encoding", "<?xml version=\"1.0\"?><r a=\"Z\xC3\xA4hler\"/>", "Z\xC3\xA4hler", ""},
        {"UTF-8", declared("\"UTF-8\"", "Z\xC3\xA4hler"), "Z\xC3\xA4hler", ""},
        {"utf-8 in single quotes", declared("'utf-8'", "Z\xC3\xA4hler"), "Z\xC3\xA4hler", ""},
        {"windows-1252", declared("\"windows-1252\"", "Z\xE4hler \x80 5"), "Z\xC3\xA4hler \xE2\x82\xAC 5", ""},
        {"Windows-1252 after a byte order mark", "\xEF\xBB\xBF" + declared("'Windows-1252'", "\x93x\x94"),
         "\xE2\x80\x9Cx\xE2\x80\x9D", ""},
        {"ISO-8859-1", declared("\"ISO-8859-1\"", "Z\xE4hler"), "Z\xC3\xA4hler", ""},
        {"UTF-16 with its byte order mark", utf16, "\xC3\xA4", ""},
        {"Shift_JIS", declared("\"Shift_JIS\"", "x"), nullptr, "the encoding \"Shift_JIS\""},
        {"UTF-16 in 8-bit bytes", declared("\"UTF-16\"", "x"), nullptr, "the encoding \"UTF-16\""},
        {"EBCDIC", declared("\"IBM037\"", "x"), nullptr, "the encoding \"IBM037\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc;
        const auto r = xml::loadText(doc, c.text);
        ASSERT_EQ(r.ok, c.value != nullptr) << r.message;
        if (c.value) {
            EXPECT_STREQ(doc.document_element().attribute("a").value(), c.value);
        } else {
            EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
            EXPECT_FALSE(doc.document_element());
        }
    }
    // Files the same way.
    const std::string path = ::testing::TempDir() + "qdv_xml_encoding.xml";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\xE4\"/>", f);
    std::fclose(f);
    xml::Document doc;
    ASSERT_TRUE(xml::loadFile(doc, path).ok);
    EXPECT_STREQ(doc.document_element().attribute("a").value(), "\xC3\xA4");
    std::remove(path.c_str());
}

TEST(XmlLoad, MalformedInputGivesMessageAndOffset) {
    const struct {
        const char* text;
        std::ptrdiff_t offset;
    } cases[] = {
        {"<FDT><DtmInfo></FDT>", 16},
        {"<FDT attr=\"1></FDT>", 11},
        {"", -1},
        {"just text", -1},
    };
    for (const auto& c : cases) {
        xml::Document doc;
        const auto r = xml::loadText(doc, c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_FALSE(r.message.empty());
        if (c.offset >= 0) {
            EXPECT_EQ(r.offset, c.offset) << c.text;
            EXPECT_NE(r.message.find(std::to_string(c.offset)), std::string::npos) << r.message;
        }
    }
    try {
        xml::parseText("<a><b></a>");
        ADD_FAILURE() << "no error raised";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), xml::kParseError);
        EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos);
    }
}

TEST(XmlLoad, FilesLoadTheSameWay) {
    const std::string path = ::testing::TempDir() + "qdv_xml_load.xml";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<!DOCTYPE r><r/>", f);
    std::fclose(f);
    xml::Document doc;
    EXPECT_NE(xml::loadFile(doc, path).message.find("DTD"), std::string::npos);
    std::remove(path.c_str());

    const auto missing = xml::loadFile(doc, path);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find(path), std::string::npos);
    EXPECT_THROW(xml::parseFile(path), com::Error);
}

TEST(XmlWrite, BuildsAndWritesUtf8WithOrWithoutDeclaration) {
    xml::Document doc;
    xml::Node root = xml::addElement(doc, "FDT");
    EXPECT_FALSE(xml::addElement(doc, "Second")) << "a document holds one root";
    xml::Node var = xml::addElement(root, "fdt:DtmVariable");
    xml::setAttribute(var, "name", "TAG_DESC");
    xml::setAttribute(var, "descriptor", "a < b & \"c\" \xC3\xA4");
    xml::setAttribute(var, "name", "PHYS/TAG_DESC");  // replaces, no second attribute
    xml::addTextElement(var, "fdt:name", "Tag <1>");

    const std::string text = xml::toString(doc, {.declaration = false});
    EXPECT_EQ(text,
              "<FDT><fdt:DtmVariable name=\"PHYS/TAG_DESC\" descriptor=\"a &lt; b &amp; &quot;c&quot; "
              "\xC3\xA4\"><fdt:name>Tag &lt;1&gt;</fdt:name></fdt:DtmVariable></FDT>");
    EXPECT_EQ(xml::toString(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text);

    // What we write we read back unchanged.
    auto again = xml::parseText(xml::toString(doc, {.indent = true}));
    xml::Node v = testsupport::selectFirst(*again, "FDT/fdt:DtmVariable");
    EXPECT_EQ(testsupport::attribute(v, "descriptor"), "a < b & \"c\" \xC3\xA4");
    EXPECT_EQ(xml::text(testsupport::selectFirst(v, "fdt:name")), "Tag <1>");
}

// Values may hold any bytes; the written text is still read by a strict parser, with U+FFFD
// where a character could not be written.
TEST(XmlWrite, HostileTextsComeOutWellFormed) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string value;
        std::string readBack;
    } cases[] = {
        {"ok \xC3\xA4 \t\n end", "ok \xC3\xA4 \t\n end"},
        {"bell\x07 esc\x1B", "bell" + fffd + " esc" + fffd},
        {"latin1 \xE4 cut \xC3", "latin1 " + fffd + " cut " + fffd},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80", "overlong " + fffd + fffd + " surrogate " + fffd + fffd + fffd},
        {"nonchar \xEF\xBF\xBE", "nonchar " + fffd},
        {"text &#1; stays", "text &#1; stays"},
    };
    for (const auto& c : cases) {
        xml::Document doc;
        xml::Node root = xml::addElement(doc, "FDT");
        xml::setAttribute(root, "value", c.value);
        xml::addTextElement(root, "text", c.value);
        const std::string text = xml::toString(doc);
        xml::Document again;
        ASSERT_TRUE(xml::loadText(again, text)) << text;
        EXPECT_EQ(xml::wellFormedText(text), text) << "only characters XML 1.0 can carry";
        const std::string attributeBack =
            testsupport::attribute(testsupport::selectFirst(again, "FDT"), "value").value_or("?");
        // An attribute's line break is normalised by the parser; compare without it.
        if (c.value.find('\n') == std::string::npos) {
            EXPECT_EQ(attributeBack, c.readBack);
        }
        EXPECT_EQ(xml::text(testsupport::selectFirst(again, "FDT/text")), c.readBack);
    }
}

// The checker passes plain runs over in blocks; what it replaces must not depend on where a
// sequence falls: at the start, the end, across a block's edge or cut off by the end.
TEST(XmlWrite, WellFormedTextReplacesExactlyWhatXmlCannotCarry) {
    const std::string r = "\xEF\xBF\xBD";
    const std::string run(13, 'x');  // longer than a block and not a multiple of one
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {run, run},
        {"\t\n\r" + run + "\t\n\r", "\t\n\r" + run + "\t\n\r"},
        {"\x01" + run + "\x1F", r + run + r},
        {std::string(1, '\0') + run + std::string(1, '\0'), r + run + r},
        {run + "\x7F", run + "\x7F"},  // DEL is a character XML 1.0 carries
        {"a&amp;b&#10;c&#x1;&#", "a&amp;b&#10;c&#x1;&#"},
        {"&#0;" + run + "&#65534;", r + run + r},
        {"&#1234567890;&#12345678901;", "&#1234567890;&#12345678901;"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD"},  // around the surrogates
        {"\xED\xA0\x80\xED\xBF\xBF", r + r + r + r + r + r},                               // surrogates
        {"\xEF\xBF\xBE\xEF\xBF\xBF", r + r},                                               // U+FFFE, U+FFFF
        {"\xF4\x8F\xBF\xBF\xF4\x90\x80\x80", "\xF4\x8F\xBF\xBF" + r + r + r + r},          // U+10FFFF, past it
        {"\xC1\xBF\xE0\x9F\xBF", r + r + r + r + r},                                       // overlong
        {"\x80\xBF\xFE\xFF", r + r + r + r},                 // stray continuation bytes, never a lead
        {"1234567\xC3\xA4" + run, "1234567\xC3\xA4" + run},  // a sequence across a block's edge
        {run + "\xE2\x82", run + r + r},                     // cut off by the end
        {"\xE2\x82" + run, r + r + run},
        {"\xC3" + run + "\xF0\x9F\x98", r + run + r + r + r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xml::wellFormedText(c.in), c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(xml::wellFormedText(c.out), c.out) << "repairs once: " << testing::PrintToString(c.in);
    }
}

}  // namespace

namespace {

std::string nested(int levels, const std::string& inner = "") { return testsupport::nestedElements(levels, inner); }

TEST(XmlLoad, NestingIsBoundedAtEveryDepth) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {nested(xml::kMaxDepth), true},
        {nested(xml::kMaxDepth, "text <!-- a comment -->"), true},  // text at the deepest level is no level
        {nested(xml::kMaxDepth + 1), false},
        {"<r><a/>" + nested(xml::kMaxDepth) + "<b/></r>", false},  // deep after a shallow sibling
        {nested(200000), false},                                   // far past any stack
    };
    for (const auto& c : cases) {
        xml::Document doc;
        const auto r = xml::loadText(doc, c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text.size() << ": " << r.message;
        if (!c.ok) {
            EXPECT_NE(r.message.find("nested deeper than"), std::string::npos) << r.message;
            EXPECT_GE(r.offset, 0);
            EXPECT_FALSE(doc.first_child());
        }
    }
}

}  // namespace

namespace {

TEST(XmlLoad, AReaderOfFixedDepthMayLoadDeeperDocuments) {
    std::string deep = "<r>";
    for (int i = 0; i < xml::kMaxDepth + 10; ++i) deep += "<e>";
    for (int i = 0; i < xml::kMaxDepth + 10; ++i) deep += "</e>";
    deep += "</r>";
    xml::Document doc;
    EXPECT_FALSE(xml::loadText(doc, deep));
    EXPECT_TRUE(xml::loadTextReadAtFixedDepth(doc, deep));
    EXPECT_FALSE(xml::loadTextReadAtFixedDepth(doc, "<r><!DOCTYPE r></r>"));  // the other rules hold
}

}  // namespace
