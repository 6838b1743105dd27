/*
 * Checks xml::loadText and xml::loadFile, which read text into an xml::Document and return ok, a
 * message and a byte offset, and the writing side: addElement, setAttribute, toString and
 * wellFormedText. Loading takes the encoding from a byte order mark or else from the declaration.
 * It refuses DTDs and every form that is not well-formed under XML and its namespaces. On refusal
 * it leaves the document empty and names the fault with its offset in the bytes as given.
 * testsupport::widened and encoded write the same text in UTF-16 or UTF-32 so that each rule is
 * checked across encodings.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/xml/Characters.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"
#include "tests/support/Encodings.h"
#include "tests/support/NestedElements.h"
#include "tests/support/WrittenXml.h"

namespace {

// Whether text is read into doc; when refusal names a part of the message, it must be refused so,
// and leave doc empty.
bool loadsAsExpected(xml::Document& doc, const std::string& text, const char* refusal) {
    // r.ok must agree with whether a refusal was expected; on a mismatch the message is printed.
    const auto r = xml::loadText(doc, text);
    EXPECT_EQ(r.ok, refusal == nullptr) << r.message;
    if (refusal) {
        EXPECT_NE(r.message.find(refusal), std::string::npos) << r.message;
        // A refused load leaves no node at all, not a partial tree.
        EXPECT_FALSE(doc.first_child());
    }
    // Returns the actual outcome, so callers compare read values only when the load succeeded.
    return r.ok;
}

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
    // Each form, a bare DOCTYPE with no subset and one inside the root included, must be refused
    // with a message that names DTD.
    for (const char* text : refused) {
        xml::Document doc;
        const auto r = xml::loadText(doc, text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_NE(r.message.find("DTD"), std::string::npos) << r.message;
        // A fresh Document per form, so content left by one refusal cannot be mistaken for
        // another's.
        EXPECT_FALSE(doc.first_child()) << "refused document left content: " << text;
    }
}

TEST(XmlLoad, DocumentTypeIsRefusedInAnyEncoding) {
    const std::string text = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>";
    xml::Document doc;
    // The refusal does not depend on the text being 8-bit: the same document in UTF-16LE after its
    // mark is refused too.
    EXPECT_FALSE(xml::loadText(doc, testsupport::widened(text, 2, false, true)).ok);
}

// One document in each form: each encoding with and without a byte order mark, the mark and the
// declaration agreeing or not. A mark decides the encoding; without one the declaration does; with
// neither the text is UTF-8. Every form read gives the same value; every other is refused as what
// it is, never taken for UTF-8 or read by one and not the other.
TEST(XmlLoad, AByteOrderMarkOrElseTheDeclarationDecidesTheEncoding) {
    using testsupport::widened;
    // Builds <r a="value"/>, with a declaration only when an encoding name is given; an empty name
    // means no declaration at all.
    const auto document = [](const std::string& encoding, const std::string& value) {
        return (encoding.empty() ? "" : "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>") + "<r a=\"" + value +
               "\"/>";
    };
    const std::string latin1 = "Z\xE4hler";  // as ISO-8859-1 and Windows-1252 write it
    const std::string utf8 = "Z\xC3\xA4hler";
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // part of the message; nullptr: read as "Zähler"
    };
    // widened(text, width, bigEndian, mark) writes each byte as one code unit of 2 or 4 bytes in
    // the byte order given, with a mark first when the last argument is true. The Latin-1 value
    // widened therefore reads back as the same characters as the UTF-8 one.
    const Case cases[] = {
        {"UTF-8", document("", utf8), nullptr},
        {"UTF-8 declared", document("UTF-8", utf8), nullptr},
        {"utf-8 declared in single quotes", "<?xml version='1.0' encoding='utf-8'?><r a='" + utf8 + "'/>", nullptr},
        {"UTF-8 after its mark", mark + document("", utf8), nullptr},
        {"UTF-8 after its mark, declared", mark + document("utf-8", utf8), nullptr},
        {"ISO-8859-1 declared", document("ISO-8859-1", latin1), nullptr},
        {"windows-1252 declared", document("windows-1252", latin1), nullptr},
        {"UTF-16LE after its mark", widened(document("", latin1), 2, false, true), nullptr},
        {"UTF-16LE after its mark, declared UTF-16", widened(document("UTF-16", latin1), 2, false, true), nullptr},
        {"UTF-16BE after its mark, declared UTF-16", widened(document("UTF-16", latin1), 2, true, true), nullptr},
        {"UTF-16BE after its mark, declared UTF-16BE", widened(document("UTF-16BE", latin1), 2, true, true), nullptr},
        {"UTF-16LE without a mark, declared UTF-16", widened(document("UTF-16", latin1), 2, false, false), nullptr},
        {"UTF-32LE after its mark", widened(document("", latin1), 4, false, true), nullptr},
        {"UTF-32BE after its mark, declared UTF-32", widened(document("UTF-32", latin1), 4, true, true), nullptr},

        {"UTF-8 mark, declared ISO-8859-1", mark + document("ISO-8859-1", utf8),
         "its byte order mark is UTF-8, but it declares the encoding \"ISO-8859-1\""},
        {"UTF-8 mark, declared windows-1252", mark + document("windows-1252", utf8),
         "its byte order mark is UTF-8, but it declares the encoding \"windows-1252\""},
        {"UTF-8 mark, declared UTF-16", mark + document("UTF-16", utf8),
         "its byte order mark is UTF-8, but it declares the encoding \"UTF-16\""},
        {"UTF-8 mark, declared Shift_JIS", mark + document("Shift_JIS", utf8),
         "its byte order mark is UTF-8, but it declares the encoding \"Shift_JIS\""},
        {"UTF-16LE mark, declared ISO-8859-1", widened(document("ISO-8859-1", latin1), 2, false, true),
         "its byte order mark is UTF-16LE, but it declares the encoding \"ISO-8859-1\""},
        {"UTF-16BE mark, declared windows-1252", widened(document("windows-1252", latin1), 2, true, true),
         "its byte order mark is UTF-16BE, but it declares the encoding \"windows-1252\""},
        {"UTF-16LE mark, declared UTF-16BE", widened(document("UTF-16BE", latin1), 2, false, true),
         "its byte order mark is UTF-16LE, but it declares the encoding \"UTF-16BE\""},
        {"UTF-16LE mark, declared UTF-8", widened(document("UTF-8", latin1), 2, false, true),
         "its byte order mark is UTF-16LE, but it declares the encoding \"UTF-8\""},
        {"UTF-32LE mark, declared UTF-16", widened(document("UTF-16", latin1), 4, false, true),
         "its byte order mark is UTF-32LE, but it declares the encoding \"UTF-16\""},
        {"UTF-16LE without a mark or a declaration", widened(document("", latin1), 2, false, false),
         "it is not UTF-8 and declares no encoding (it is written in UTF-16LE without a byte order mark)"},
        {"UTF-16BE without a mark, declared ISO-8859-1", widened(document("ISO-8859-1", latin1), 2, true, false),
         "it is written in UTF-16BE without a byte order mark, but it declares the encoding \"ISO-8859-1\""},
        {"Latin-1 without a mark or a declaration", document("", latin1),
         "at offset 7: it is not UTF-8 and declares no encoding"},
        {"Latin-1 declared UTF-8", document("UTF-8", latin1),
         "at offset 45: it is not UTF-8, though it declares the encoding \"UTF-8\""},
        {"Latin-1 declared US-ASCII", document("US-ASCII", latin1),
         "at offset 48: it declares the encoding \"US-ASCII\", which gives the byte 0xE4 no character: it is not "
         "convertible"},
        {"Latin-1 after a UTF-8 mark", mark + document("", latin1),
         "at offset 10: it is not UTF-8, though its byte order mark says so"},
        {"8-bit text declared UTF-16", document("UTF-16", latin1),
         "it declares the encoding \"UTF-16\" but is written in 8-bit bytes"},
        {"Shift_JIS", document("Shift_JIS", latin1), "it declares the encoding \"Shift_JIS\", which is not read"},
        {"EBCDIC", document("IBM037", latin1), "it declares the encoding \"IBM037\", which is not read"},
    };
    // Offsets in the refusals count bytes. "Latin-1 declared UTF-8" fails at 45: the 38 bytes of
    // the declaration plus the 7 of <r a="Z. Declaring US-ASCII adds three letters, giving 48.
    // After a UTF-8 mark the bad byte stands at 3 + 7 = 10, and with nothing before it at 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc;
        // Only a load that succeeded is compared, against the UTF-8 form of the value.
        if (loadsAsExpected(doc, c.text, c.refusal)) {
            EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"), utf8);
        }
    }
    // Windows-1252 is not ISO-8859-1 where the two differ; files are read the same way.
    xml::Document doc;
    // The encoding name is matched regardless of case ("Windows-1252" here, "windows-1252" above).
    // The bytes 0x93, 0x80 and 0x94 read as the three-byte characters expected on the next line.
    ASSERT_TRUE(xml::loadText(doc, document("Windows-1252", "\x93\x80 5\x94")));
    EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"), "\xE2\x80\x9C\xE2\x82\xAC 5\xE2\x80\x9D");
    const std::string path = ::testing::TempDir() + "qdv_xml_encoding.xml";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file holds a UTF-8 mark followed by a document that declares ISO-8859-1.
    std::fputs(("\xEF\xBB\xBF" + document("ISO-8859-1", utf8)).c_str(), f);
    std::fclose(f);
    // loadFile refuses it with the same words as loadText would and adds the path to the message.
    const auto fromFile = xml::loadFile(doc, path);
    EXPECT_NE(fromFile.message.find("its byte order mark is UTF-8, but it declares the encoding \"ISO-8859-1\""),
              std::string::npos)
        << fromFile.message;
    EXPECT_NE(fromFile.message.find(path), std::string::npos) << fromFile.message;
    std::remove(path.c_str());
}

// A declaration stands only at the very start, after one byte order mark at most; before the root
// only comments, processing instructions and blanks, and after it no second root. Anything else is
// not well-formed: refused naming the fault and where it stands, in every encoding.
TEST(XmlLoad, ADeclarationOnlyAtTheVeryStartAndOneRoot) {
    using testsupport::widened;
    const std::string mark = "\xEF\xBB\xBF", declaration = "<?xml version=\"1.0\"?>";
    const std::string declaration16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // the message from the offset on; nullptr: read
    };
    // Offsets count bytes from the start, mark included. A blank after the 3-byte mark puts the
    // declaration at 4, and a 10-byte comment puts it at 10. In UTF-32 the 4-byte mark plus 7
    // characters of 4 bytes each gives 32.
    const Case cases[] = {
        {"the root alone", "<r a=\"1\"/>", nullptr},
        {"a mark and a declaration", mark + declaration + "<r a=\"1\"/>", nullptr},
        {"comments, instructions and blanks around the root",
         declaration + "\n<!-- c -->\n<?pi x?>\n<?xml-stylesheet href='s'?>\r\n<r a=\"1\"/>\n<!-- after -->\n<?pi?> ",
         nullptr},
        {"UTF-16 with its mark, a declaration and a comment",
         widened(declaration16 + "<!--c--><r a=\"1\"/>", 2, true, true), nullptr},

        {"two marks", mark + mark + declaration + "<r a=\"1\"/>", "at offset 3: it carries a second byte order mark"},
        {"two marks without a declaration", mark + mark + "<r a=\"1\"/>",
         "at offset 3: it carries a second byte order mark"},
        {"a blank between the mark and the declaration", mark + " " + declaration + "<r a=\"1\"/>",
         "at offset 4: a declaration may stand only at the very start of the document"},
        {"a line break before the declaration", "\n" + declaration + "<r a=\"1\"/>",
         "at offset 1: a declaration may stand only at the very start of the document"},
        {"a comment before the declaration", "<!-- c -->" + declaration + "<r a=\"1\"/>",
         "at offset 10: a declaration may stand only at the very start of the document"},
        {"an instruction before the declaration", "<?pi?>" + declaration + "<r a=\"1\"/>",
         "at offset 6: a declaration may stand only at the very start of the document"},
        {"two declarations", declaration + declaration + "<r a=\"1\"/>",
         "at offset 21: a declaration may stand only at the very start of the document"},
        {"a declaration after the root", "<r a=\"1\"/>" + declaration,
         "at offset 12: a declaration may stand only at the very start of the document"},
        {"a declaration inside the root", "<r a=\"1\">" + declaration + "</r>",
         "Error parsing document declaration/processing instruction"},
        {"a declaration in capitals", "<?XML version=\"1.0\"?><r a=\"1\"/>",
         "at offset 0: its declaration is not well-formed"},
        {"a declaration of nothing", "<?xml?><r a=\"1\"/>", "at offset 0: its declaration is not well-formed"},
        {"text before the root", "x<r a=\"1\"/>", "at offset 0: it holds text before its root element"},
        {"text after the declaration", declaration + "x<r a=\"1\"/>",
         "at offset 21: it holds text before its root element"},
        {"a second root", "<r a=\"1\"/><s/>", "at offset 11: it holds a second root element \"s\""},
        {"UTF-16 with two marks", "\xFF\xFE" + widened(declaration16 + "<r a=\"1\"/>", 2, false, true),
         "at offset 2: it carries a second byte order mark"},
        {"UTF-16 with a blank before the declaration", widened(" " + declaration16 + "<r a=\"1\"/>", 2, true, true),
         "at offset 4: a declaration may stand only at the very start of the document"},
        {"UTF-32 with a comment before the declaration",
         widened("<!---->" + declaration16 + "<r a=\"1\"/>", 4, false, true),
         "at offset 32: a declaration may stand only at the very start of the document"},
    };
    // A declaration inside the root, like an instruction named "XmL" there, is refused with a
    // message in other words that carries no offset. At the top level "<?XML" is refused as a
    // declaration that is not well-formed. An instruction whose target only begins with xml, such
    // as xml-stylesheet, is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc;
        if (loadsAsExpected(doc, c.text, c.refusal)) {
            // The declaration is read where it stands: the document holds its root alone.
            EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"), "1");
            // The type check shows that the instructions and comments before the root leave no
            // node in front of it either.
            EXPECT_EQ(doc.first_child().type(), pugi::node_element);
        }
    }
}

// What XML asks of a whole document beyond its start: nothing but comments, processing
// instructions and blanks after the root, a declaration that begins with its version and says
// standalone yes or no, a declaration in scope for every prefix, "--" only at a comment's end.
TEST(XmlLoad, ADocumentThatIsNotWellFormedIsRefusedNamingTheRule) {
    using testsupport::widened;
    // Declaration rules: version first, then encoding, then standalone, each once, with a blank
    // before each and "=" and a quoted value after it. Standalone is lower-case yes or no;
    // versions 1.0 and 1.1 are read, while 2.0 is refused. The declaration is checked before
    // anything after it, so its fault is named even where a later byte would fail too.
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // part of the message; nullptr: read
    };
    // Offsets count bytes. Text after <r a="1"/> stands at 10, its length. A prefix is named at
    // the element's name, one past its "<": <q:r> fails at 1, and <q:x/> after <r a="1"><e/> fails
    // at 14. An attribute's prefix is named at its element's name, 10 in <r a="1"><e q:b.
    const Case cases[] = {
        {"blanks, comments and instructions after the root", "<r a=\"1\"/>\n<!-- c -->\t<?pi x?>\r\n", nullptr},
        {"text after the root", "<r a=\"1\"/>garbage", "at offset 10: it holds text after its root element"},
        {"text after a comment after the root", "<r a=\"1\"/><!-- c -->x", "it holds text after its root element"},
        {"a reference after the root", "<r a=\"1\"/>&#32;", "it holds text after its root element"},
        {"CDATA after the root", "<r a=\"1\"/><![CDATA[x]]>", "it holds text after its root element"},

        {"version, encoding, standalone", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r a=\"1\"/>",
         nullptr},
        {"standalone no", "<?xml version='1.0' standalone='no'?><r a=\"1\"/>", nullptr},
        {"version 1.1", "<?xml version=\"1.1\"?><r a=\"1\"/>", nullptr},
        {"no version", "<?xml encoding=\"UTF-8\"?><r a=\"1\"/>",
         "at offset 0: its declaration does not begin with its version"},
        {"nothing declared", "<?xml ?><r a=\"1\"/>", "its declaration does not begin with its version"},
        {"the version after the encoding", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><r a=\"1\"/>",
         "its declaration does not begin with its version"},
        {"standalone maybe", "<?xml version=\"1.0\" standalone=\"maybe\"?><r a=\"1\"/>",
         "its declaration gives standalone=\"maybe\", which is neither \"yes\" nor \"no\""},
        {"standalone in capitals", "<?xml version=\"1.0\" standalone=\"YES\"?><r a=\"1\"/>",
         "its declaration gives standalone=\"YES\""},
        {"the encoding after standalone", "<?xml version=\"1.0\" standalone=\"no\" encoding=\"UTF-8\"?><r a=\"1\"/>",
         "it gives \"encoding\" where only version, encoding and standalone stand, once each and in that order"},
        {"the version twice", "<?xml version=\"1.0\" version=\"1.0\"?><r a=\"1\"/>", "it gives \"version\" where"},
        {"a name of its own", "<?xml version=\"1.0\" lang=\"de\"?><r a=\"1\"/>", "it gives \"lang\" where"},
        {"version 2.0", "<?xml version=\"2.0\"?><r a=\"1\"/>", "its declaration gives the version \"2.0\", not 1.0"},
        {"in UTF-16 without a version", widened("<?xml encoding=\"UTF-16\"?><r a=\"1\"/>", 2, false, true),
         "its declaration does not begin with its version"},
        // The declaration is read once, before anything else: a fault in it is named before one
        // further on, and an encoding is taken from its own place alone.
        {"standalone maybe before a NUL",
         std::string("<?xml version=\"1.0\" standalone=\"maybe\"?><r a=\"1\"/>") + '\0',
         "at offset 0: its declaration gives standalone=\"maybe\""},
        {"an encoding that is no name before bytes that are not UTF-8",
         "<?xml version=\"1.0\" encoding=\"8 bit\"?><r a=\"\xE4\"/>", "which is no encoding name"},
        {"\"encoding\" inside another name", "<?xml version=\"1.0\" xencoding=\"ISO-8859-1\"?><r a=\"\xC3\xA4\"/>",
         "its declaration is not well-formed: it gives \"xencoding\" where only"},
        {"no blank between two", "<?xml version=\"1.0\"encoding=\"UTF-8\"?><r a=\"1\"/>",
         "no blank stands before \"encoding\""},
        {"no \"=\"", "<?xml version \"1.0\"?><r a=\"1\"/>", "\"version\" is not followed by \"=\""},
        {"a value not quoted", "<?xml version=1.0?><r a=\"1\"/>", "the value of \"version\" is not quoted"},
        {"a value that does not end", "<?xml version=\"1.0?><r a=\"1\"/>", "the value of \"version\" does not end"},
        {"a declaration that does not end", "<?xml version=\"1.0\" ", "it does not end with \"?>\""},
        {"a quote of the other kind", "<?xml version='1.0\"?><r a=\"1\"/>", "does not end"},
        {"blanks around \"=\" and before the end", "<?xml version = '1.0'\tencoding\r\n=\"UTF-8\"  ?><r a=\"1\"/>",
         nullptr},
        {"a long value named short", "<?xml version=\"" + std::string(5000, '9') + "\"?><r a=\"1\"/>",
         "gives the version \"9999999999999999999999999999999999999999...\", not 1.0"},

        {"prefixes declared where they are used",
         "<r xmlns:p=\"u\" a=\"1\"><p:e p:x=\"1\" xml:lang=\"de\"><q:f xmlns:q=\"v\" q:y=\"1\"/></p:e><e q:z=\"1\" "
         "xmlns:q=\"w\"/></r>",
         nullptr},
        {"the root's prefix", "<q:r a=\"1\"/>",
         "at offset 1: no declaration binds the prefix \"q\" of the element \"q:r\""},
        {"an inner element's prefix", "<r a=\"1\"><e/><q:x/></r>",
         "at offset 14: no declaration binds the prefix \"q\" of the element \"q:x\""},
        {"a prefix declared on a sibling", "<r a=\"1\"><e xmlns:q=\"u\"/><q:x/></r>",
         "no declaration binds the prefix \"q\" of the element \"q:x\""},
        {"a prefix declared below", "<q:r a=\"1\"><e xmlns:q=\"u\"/></q:r>", "the prefix \"q\" of the element \"q:r\""},
        {"a prefix bound to nothing again", "<r xmlns:q=\"u\" a=\"1\"><e xmlns:q=\"\"><q:x/></e></r>",
         "the declaration \"xmlns:q\" on the element \"e\" declares the prefix \"q\" empty"},
        {"the default namespace undeclared", "<r xmlns=\"u\" a=\"1\"><e xmlns=\"\"/></r>", nullptr},
        {"xml bound to its own namespace", "<r xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" a=\"1\"/>", nullptr},
        {"xml bound to another name", "<r xmlns:xml=\"urn:x\" a=\"1\"/>",
         "at offset 1: the declaration \"xmlns:xml\" on the element \"r\" binds the prefix xml to \"urn:x\""},
        {"xmlns declared", "<r xmlns:xmlns=\"urn:x\" a=\"1\"/>", "declares the prefix xmlns, which XML reserves"},
        {"xmlns as an element's prefix", "<r a=\"1\"><xmlns:e/></r>",
         "the element \"xmlns:e\" takes the prefix xmlns, which XML reserves for declarations"},
        {"another prefix bound to xml's namespace", "<r xmlns:p=\"http://www.w3.org/XML/1998/namespace\" a=\"1\"/>",
         "binds the prefix \"p\" to \"http://www.w3.org/XML/1998/namespace\", which XML reserves for the prefix xml"},
        {"the default namespace bound to xmlns's", "<r xmlns=\"http://www.w3.org/2000/xmlns/\" a=\"1\"/>",
         "which XML reserves for the prefix xmlns"},
        // A declaration binds the name its references give.
        {"xml bound to its own namespace by a reference",
         "<r xmlns:xml=\"http://www.w3.org/XML/1998/namespac&#101;\" a=\"1\"/>", nullptr},
        {"another prefix bound to xml's namespace by a reference",
         "<r xmlns:p=\"http://www.w3.org/XML/1998/namespac&#x65;\" a=\"1\"/>",
         "binds the prefix \"p\" to \"http://www.w3.org/XML/1998/namespace\", which XML reserves for the prefix xml"},
        {"the default namespace bound to xmlns's by a reference",
         "<r xmlns=\"http://www.w3.org/2000/xmlns&#47;\" a=\"1\"/>", "which XML reserves for the prefix xmlns"},
        {"a prefix whose declaration's element has ended", "<r a=\"1\"><e xmlns:p=\"u\"><p:x/></e><p:y/></r>",
         "no declaration binds the prefix \"p\" of the element \"p:y\""},
        {"an attribute's prefix whose declaration's element has ended",
         "<r a=\"1\"><e xmlns:p=\"u\" p:b=\"1\"/><f p:c=\"1\"/></r>",
         "no declaration binds the prefix \"p\" of the attribute \"p:c\""},
        {"a prefix bound again below, then as before",
         "<r xmlns:p=\"u\" a=\"1\"><e xmlns:p=\"v\"><p:x p:b=\"1\"/></e><f p:b=\"1\" q:b=\"1\" xmlns:q=\"u\"/></r>",
         "carries the attribute \"b\" of one namespace twice, as \"p:b\" and \"q:b\""},
        {"a prefix bound anew where it was last resolved",
         "<r xmlns:p=\"u\" xmlns:q=\"v\" a=\"1\"><p:x/><e xmlns:p=\"v\" p:b=\"1\" q:b=\"1\"/></r>",
         "carries the attribute \"b\" of one namespace twice, as \"p:b\" and \"q:b\""},
        {"two colons after the prefix last resolved", "<r xmlns:p=\"u\" a=\"1\"><p:a/><p:b:c/></r>",
         "the element name \"p:b:c\" holds two colons"},
        {"nothing after the prefix last resolved", "<r xmlns:p=\"u\" a=\"1\"><p:a/><p:/></r>",
         "the element name \"p:\" ends with a colon"},
        {"a digit after the prefix last resolved", "<r xmlns:p=\"u\" a=\"1\"><p:a/><p:1/></r>",
         "the element name \"p:1\" begins its local part with the character U+0031"},
        {"an element name with two colons", "<r xmlns:p=\"u\" a=\"1\"><p:a:b/></r>",
         "at offset 22: the element name \"p:a:b\" holds two colons"},
        {"an unbound element name with two colons", "<r a=\"1\"><a:b:c/></r>",
         "the element name \"a:b:c\" holds two colons"},
        {"an element name ending in a colon", "<r a=\"1\"><a:/></r>", "the element name \"a:\" ends with a colon"},
        {"an attribute name with two colons", "<r xmlns:p=\"u\" a=\"1\"><e p:x:y=\"1\"/></r>",
         "the attribute name \"p:x:y\" on the element \"e\" holds two colons"},
        {"an attribute's prefix", "<r a=\"1\"><e q:b=\"2\"/></r>",
         "at offset 10: no declaration binds the prefix \"q\" of the attribute \"q:b\" on the element \"e\""},
        {"two attributes' prefixes", "<r a=\"1\"><e a:x=\"1\" b:x=\"2\"/></r>",
         "the prefix \"a\" of the attribute \"a:x\""},

        {"\"<\" in an attribute's value", "<r a=\"1\"><e b=\"x<y\"/></r>",
         "at offset 10: the attribute \"b\" of the element \"e\" is not well-formed: it holds \"<\", which a value "
         "holds only as \"&lt;\""},
        {"\"<\" in an attribute's value after a reference", "<r a=\"1\"><e b=\"&amp;<\"/></r>", "it holds \"<\""},
        {"\"&lt;\" and \">\" in an attribute's value", "<r a=\"1\"><e b=\"&lt;>\"/></r>", nullptr},
        {"\"]]>\" in text", "<r a=\"1\"><e>x]]>y</e></r>",
         "the text of the element \"e\" is not well-formed: it holds \"]]>\", which only ends a CDATA section"},
        {"\"]]>\" in text with a reference", "<r a=\"1\">&amp;]]></r>", "it holds \"]]>\""},
        {"\"]]>\" in CDATA's neighbours and values", "<r a=\"1\" b=\"]]>\"><![CDATA[x]]]]><![CDATA[>]]>]] ></r>",
         nullptr},
        {"NUL after the root", std::string("<r a=\"1\"/>") + '\0' + "<x/>",
         "at offset 10: it holds the character U+0000, which XML does not allow"},
        {"NUL in a value", std::string("<r a=\"1") + '\0' + "\"/>", "at offset 7: it holds the character U+0000"},
        {"an instruction in the root", "<r a=\"1\"><?pi x?></r>", nullptr},
        {"a control character in an instruction",
         "<r a=\"1\"><?pi a\x01"
         "b?></r>",
         "the processing instruction \"pi\" is not well-formed: it holds the character U+0001"},
        {"a control character in an instruction after the root", "<r a=\"1\"/><?pi \x1F?>",
         "it holds the character U+001F"},
        {"U+FFFF in an instruction before the root", "<?pi \xEF\xBF\xBF?><r a=\"1\"/>",
         "it holds the character U+FFFF"},
        {"an instruction's target with a colon", "<r a=\"1\"><?p:i x?></r>",
         "the processing instruction \"p:i\" has a colon in its target"},
        {"an instruction's target xml in capitals in the root", "<r a=\"1\"><?XmL x?></r>",
         "Error parsing document declaration/processing instruction"},
        {"an empty encoding", "<?xml version=\"1.0\" encoding=\"\"?><r a=\"1\"/>",
         "its declaration gives encoding=\"\", which is no encoding name"},
        {"an encoding that is no name", "<?xml version=\"1.0\" encoding=\"8 bit\"?><r a=\"1\"/>",
         "its declaration gives encoding=\"8 bit\", which is no encoding name"},
        {"an empty encoding in UTF-16", widened("<?xml version=\"1.0\" encoding=\"\"?><r a=\"1\"/>", 2, false, true),
         "its declaration gives encoding=\"\""},

        {"comments that close as they should", "<!-- a - b --><r a=\"1\"><!----><!-- - --></r><!-- -c- -->", nullptr},
        {"\"--\" in a comment before the root", "<!-- a -- b --><r a=\"1\"/>",
         "at offset 4: a comment holds \"--\" before its end"},
        {"\"--\" in a comment in the root", "<r a=\"1\"><!-- a -- b --></r>", "a comment holds \"--\" before its end"},
        {"\"--\" in a comment after the root", "<r a=\"1\"/><!--a--b-->", "a comment holds \"--\" before its end"},
        {"a comment ending in \"-\"", "<r a=\"1\"><e><!-- a ---></e></r>", "a comment holds \"--\" before its end"},
    };
    // Namespace scope: a declaration binds only inside its element, so a prefix declared on a
    // sibling, or on an element that has ended, is unbound. Attributes are compared after binding,
    // so p:b and q:b clash wherever both resolve to one namespace. References in a declaration's
    // value are resolved before the reserved namespaces are checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc;
        // A "<" in a value and a "]]>" in text are refused even after a reference. "]]>" may stand
        // in an attribute value, split across two CDATA sections, or with a blank inside it.
        // Within a comment "--" is allowed only as part of the closing "-->", so "--->" is refused
        // as well.
        if (loadsAsExpected(doc, c.text, c.refusal)) {
            EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"), "1");
            // The first and last child being equal shows that the blanks, comments and
            // instructions after the root leave no node beside it.
            EXPECT_EQ(doc.first_child(), doc.last_child()) << "the root alone";
        }
    }
}

// Readers see the tree they always saw: the comments are checked and dropped, the text around
// them stays as it was written.
TEST(XmlLoad, CommentsAreCheckedAndDropped) {
    xml::Document doc;
    // Comments stand before, inside and after the root; the load keeps none of them.
    ASSERT_TRUE(xml::loadText(doc, "<!-- a --><r>x<!-- b -->y<e/><!-- c --></r><!-- d -->"));
    std::string texts;
    // The root's children are walked one by one: no comment node is met, and the text nodes on
    // either side of the comment join to the text as written.
    for (xml::Node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        EXPECT_NE(n.type(), pugi::node_comment);
        texts += n.value();
    }
    EXPECT_EQ(texts, "xy");
    // The comments before and after the root leave the root as the only top-level node.
    EXPECT_EQ(doc.first_child(), doc.last_child());
}

// A reference gives the character it names, in an attribute's value and in text alike; one to a
// character XML does not allow, to an entity never declared, and an "&" that starts none make the
// document not well-formed: refused naming the reference and where it stands, never cut at it nor
// kept as text.
TEST(XmlLoad, AReferenceIsItsCharacterOrTheDocumentIsRefusedNamingIt) {
    struct Case {
        const char* reference;
        const char* character;  // nullptr: refused
        // refusal is the part of the message expected; it stays null for references that are read.
        const char* refusal = nullptr;
    };
    // Code points outside XML's Char are refused: those below 0x20 other than tab, line feed and
    // carriage return, the surrogates 0xD800 to 0xDFFF, 0xFFFE, 0xFFFF, anything past 0x10FFFF,
    // and a number wider than 64 bits.
    constexpr const char* kNoCharacter = "is no XML character";
    // Malformed references: no digits, an upper-case X, a letter among decimal digits, or a sign.
    constexpr const char* kMalformed = "is not well-formed";
    // Any name but the five predefined entities is undeclared, since DTDs are refused; names match
    // case-sensitively, so &AMP; fails.
    constexpr const char* kUndeclared = "names an entity never declared (only amp, lt, gt, quot and apos are)";
    // A bare "&": one followed by a blank, one whose name never reaches ";", and one with nothing
    // between "&" and ";".
    constexpr const char* kNoReference = "an \"&\" starts no reference (an ampersand is written \"&amp;\")";
    // The references that are read cover leading zeros, tab, line feed, carriage return, both
    // sides of the surrogate gap, U+FFFD and the last code point 0x10FFFF; each expected character
    // is given as its UTF-8 bytes.
    const Case cases[] = {
        {"&#65;", "A"},
        {"&#x41;", "A"},
        {"&#x00041;", "A"},
        {"&#xe4;", "\xC3\xA4"},
        {"&#9;", "\t"},
        {"&#10;", "\n"},
        {"&#13;", "\r"},
        {"&#xD7FF;", "\xED\x9F\xBF"},
        {"&#xE000;", "\xEE\x80\x80"},
        {"&#65533;", "\xEF\xBF\xBD"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#1114111;", "\xF4\x8F\xBF\xBF"},
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&apos;", "'"},

        {"&#0;", nullptr, kNoCharacter},
        {"&#x0;", nullptr, kNoCharacter},
        {"&#1;", nullptr, kNoCharacter},
        {"&#x1F;", nullptr, kNoCharacter},
        {"&#xFFFE;", nullptr, kNoCharacter},
        {"&#65535;", nullptr, kNoCharacter},
        {"&#xD800;", nullptr, kNoCharacter},
        {"&#57343;", nullptr, kNoCharacter},
        {"&#x110000;", nullptr, kNoCharacter},
        {"&#99999999999999999999;", nullptr, kNoCharacter},

        {"&#;", nullptr, kMalformed},
        {"&#x;", nullptr, kMalformed},
        {"&#X41;", nullptr, kMalformed},
        {"&#12a;", nullptr, kMalformed},
        {"&#-1;", nullptr, kMalformed},

        {"&foo;", nullptr, kUndeclared},
        {"&nbsp;", nullptr, kUndeclared},
        {"&AMP;", nullptr, kUndeclared},

        {"& ", nullptr, kNoReference},
        {"&amp", nullptr, kNoReference},
        {"&;", nullptr, kNoReference},
    };
    // Each place wraps the reference between "before" and "after", so a value cut at the
    // reference, or a reference kept as text, would show in what is read.
    struct Place {
        const char* what;
        std::string start, end;
        const char* named;      // where the refusal says it stands
        const char* element;    // where the value is read: the root's child of that name, or the root
        const char* attribute;  // the attribute read; nullptr: the element's text
    };
    // The root's prefixed attribute is read under its full name "p:a"; a null element means the
    // root itself is read.
    const Place places[] = {
        {"an attribute", "<r><e a=\"before", "after\"/></r>", "the attribute \"a\" of the element \"e\"", "e", "a"},
        {"a prefixed attribute of the root", "<r xmlns:p=\"u\" p:a=\"before", "after\"/>",
         "the attribute \"p:a\" of the element \"r\"", nullptr, "p:a"},
        {"text", "<r><e>before", "after</e></r>", "the text of the element \"e\"", "e", nullptr},
        {"text beside elements", "<r><x/>before", "after<x/></r>", "the text of the element \"r\"", nullptr, nullptr},
    };
    // Every case is tried in every place.
    for (const auto& place : places) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(place.what) + ": " + c.reference);
            xml::Document doc;
            const auto r = xml::loadText(doc, place.start + c.reference + place.end);
            // ASSERT ends the whole test at the first pairing that loads when it should not, or
            // the reverse, since the checks after it would read a missing tree.
            ASSERT_EQ(r.ok, c.character != nullptr) << r.message;
            if (c.character) {
                const xml::Node at =
                    place.element ? doc.document_element().child(place.element) : doc.document_element();
                // Attribute values are read directly and element text through xml::text.
                EXPECT_EQ(place.attribute ? std::string(at.attribute(place.attribute).value()) : xml::text(at),
                          std::string("before") + c.character + "after");
                continue;
            }
            // A refusal names where the reference stands in the words the place gives, followed by
            // " is not well-formed: ".
            EXPECT_NE(r.message.find(std::string(place.named) + " is not well-formed: "), std::string::npos)
                << r.message;
            EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
            // The reference must appear quoted in the message, except for a bare "&", whose
            // message need not quote it.
            if (c.refusal != kNoReference) {
                EXPECT_NE(r.message.find("\"" + std::string(c.reference) + "\""), std::string::npos) << r.message;
            }
            // The offset must lie past the start of the text, where a reference can stand at the
            // earliest.
            EXPECT_GT(r.offset, 0);
            EXPECT_FALSE(doc.first_child());
        }
    }
}

// A character XML does not allow is refused wherever it is written, in every encoding read; what
// holds no references (CDATA, a comment) holds an "&" as it stands.
TEST(XmlLoad, ACharacterXmlDoesNotAllowIsRefusedWhereverItIsWritten) {
    struct Character {
        std::string bytes;
        const char* refusal;  // nullptr: read
    };
    // Read: tab, DEL (0x7F is a Char in XML 1.0), the code points on either side of the surrogate
    // gap, and U+FFFD. Refused: the other C0 controls, U+FFFE and U+FFFF.
    const Character characters[] = {
        {"\t", nullptr},
        {"\x7F", nullptr},
        {"\xED\x9F\xBF", nullptr},
        {"\xEE\x80\x80", nullptr},
        {"\xEF\xBF\xBD", nullptr},
        {"\x01", "it holds the character U+0001, which XML does not allow"},
        {"\x08", "it holds the character U+0008"},
        {"\x0B", "it holds the character U+000B"},
        {"\x0C", "it holds the character U+000C"},
        {"\x1F", "it holds the character U+001F"},
        {"\xEF\xBF\xBE", "it holds the character U+FFFE"},
        {"\xEF\xBF\xBF", "it holds the character U+FFFF"},
    };
    // Where the character stands: at "@".
    const std::pair<const char*, std::string> places[] = {
        {"an attribute", "<r a=\"x@y\"/>"},
        {"text", "<r>x@y</r>"},
        {"CDATA", "<r><![CDATA[x@y]]></r>"},
        {"a comment in the root", "<r><e><!-- x@y --></e></r>"},
        {"a comment before the root", "<!-- x@y --><r/>"},
        {"a comment after the root", "<r/><!-- x@y -->"},
    };
    // Every character goes into every place, CDATA and comments included: they hold no references,
    // but still may not hold a forbidden character.
    for (const auto& [where, form] : places) {
        for (const auto& c : characters) {
            SCOPED_TRACE(std::string(where) + ": " + testing::PrintToString(c.bytes));
            std::string text = form;
            // Each form holds a single "@", so replacing the first one is enough.
            text.replace(text.find('@'), 1, c.bytes);
            xml::Document doc;
            loadsAsExpected(doc, text, c.refusal);
        }
    }
    using testsupport::widened;
    // A forbidden character is refused in converted text too: in two 8-bit encodings that are
    // declared, and in UTF-16 and UTF-32 after their marks.
    const std::pair<const char*, std::string> encoded[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"x\x01y\"/>"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>x\x01y</r>"},
        {"UTF-16LE", widened("<r a=\"x\x01y\"/>", 2, false, true)},
        {"UTF-32BE", widened("<r>x\x01y</r>", 4, true, true)},
    };
    for (const auto& [encoding, text] : encoded) {
        SCOPED_TRACE(encoding);
        xml::Document doc;
        loadsAsExpected(doc, text, "it holds the character U+0001, which XML does not allow");
    }
    xml::Document doc;
    // Inside CDATA and a comment, "&#0;", "&foo;" and a bare "&" are plain characters. The comment
    // is dropped, so the CDATA text is all the root holds.
    ASSERT_TRUE(xml::loadText(doc, "<r><![CDATA[&#0; &foo; & ]]><!-- &#0; &foo; & --></r>"));
    EXPECT_EQ(xml::text(doc.document_element()), "&#0; &foo; & ");
}

// What XML and its namespaces refuse is refused in every encoding a document is read in, naming
// what it found; a code unit of UTF-16 or UTF-32 that gives no character is refused where it stands,
// never dropped from the value.
TEST(XmlLoad, EveryFormNotWellFormedIsRefusedInEveryEncoding) {
    using testsupport::widened;
    // Each form breaks one rule and must give the same refusal in UTF-8, behind an ISO-8859-1
    // declaration, and in UTF-16 and UTF-32 of both byte orders after a mark.
    const std::pair<std::string, const char*> forms[] = {
        {"<r a=\"x<y\"/>", "it holds \"<\""},
        {"<r>x]]>y</r>", "it holds \"]]>\""},
        {std::string("<r/>") + '\0' + "<x/>", "it holds the character U+0000"},
        {"<r xmlns:xml=\"urn:x\"/>", "binds the prefix xml to \"urn:x\""},
        {"<r xmlns:xmlns=\"urn:x\"/>", "declares the prefix xmlns"},
        {"<r><xmlns:e/></r>", "takes the prefix xmlns"},
        {"<r xmlns:p=\"\"/>", "declares the prefix \"p\" empty"},
        {"<r xmlns:p=\"u\"><p:a:b/></r>", "holds two colons"},
        {"<r><?pi \x01?></r>", "it holds the character U+0001"},
    };
    for (const auto& [form, refusal] : forms) {
        SCOPED_TRACE(testing::PrintToString(form));
        // doc is reused for all six loads, and each refusal is checked to leave it empty.
        xml::Document doc;
        loadsAsExpected(doc, form, refusal);
        loadsAsExpected(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + form, refusal);
        loadsAsExpected(doc, widened(form, 2, false, true), refusal);
        loadsAsExpected(doc, widened(form, 2, true, true), refusal);
        loadsAsExpected(doc, widened(form, 4, false, true), refusal);
        loadsAsExpected(doc, widened(form, 4, true, true), refusal);
    }
    // Code units as written: "LsA", the unit, "B" in a value.
    const auto value = [](std::initializer_list<uint32_t> units, size_t width, bool bigEndian) {
        // The head gets the mark, the raw units follow in the byte order requested, and the tail
        // is widened without a second mark. With width 2 the first unit stands at byte 2 + 9 × 2 =
        // 20, and with width 4 at 4 + 9 × 4 = 40, the offsets the refusals name.
        std::string text = widened("<r a=\"LsA", width, bigEndian, true);
        for (const uint32_t u : units)
            for (size_t k = 0; k < width; ++k)
                text += static_cast<char>((u >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
        return text + widened("B\"/>", width, bigEndian, false);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // nullptr: read, with "LsA", the character and "B"
    };
    // 0xD83D followed by 0xDE00 is the surrogate pair for U+1F600, which the UTF-32 case writes as
    // one unit; all three read back as its four UTF-8 bytes. A trailing odd byte ends the text
    // inside a UTF-16 unit.
    const Case cases[] = {
        {"a pair in UTF-16LE", value({0xD83D, 0xDE00}, 2, false), nullptr},
        {"a pair in UTF-16BE", value({0xD83D, 0xDE00}, 2, true), nullptr},
        {"U+1F600 in UTF-32", value({0x1F600}, 4, false), nullptr},
        {"a lone high surrogate in UTF-16LE", value({0xD800}, 2, false),
         "at offset 20: it holds a lone surrogate 0xD800, which is no character in UTF-16"},
        {"a lone low surrogate in UTF-16BE", value({0xDC00}, 2, true), "it holds a lone surrogate 0xDC00"},
        {"two high surrogates in UTF-16", value({0xD800, 0xD800}, 2, false), "it holds a lone surrogate 0xD800"},
        {"a surrogate in UTF-32", value({0xD800}, 4, false),
         "at offset 40: it holds the surrogate 0xD800, which is no character in UTF-32"},
        {"past Unicode in UTF-32", value({0x110000}, 4, true), "it holds 0x110000, which is beyond Unicode"},
        {"NUL in UTF-16", value({0}, 2, false), "at offset 20: it holds the character U+0000"},
        {"UTF-16 cut inside a unit", widened("<r a=\"1\"/>", 2, false, true) + "x",
         "it ends inside a code unit of UTF-16LE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc;
        if (loadsAsExpected(doc, c.text, c.refusal)) {
            EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"),
                      "LsA\xF0\x9F\x98\x80"
                      "B");
        }
    }
}

// An 8-bit encoding declared is read with its own characters; a byte it gives none refuses the
// document as not convertible, naming the byte where it stands: past 0x7F in US-ASCII, and the five
// Windows-1252 leaves without one, whose neighbours are read.
TEST(XmlLoad, ADocumentHoldsOnlyTheBytesItsEncodingGivesCharacters) {
    // For each encoding name and one byte, the value "x" plus that byte either reads as the UTF-8
    // given or is refused at the byte.
    const struct {
        const char* encoding;
        unsigned char byte;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"windows-1252", 0x80, "\xE2\x82\xAC"},
        {"windows-1252", 0x81, nullptr},
        {"windows-1252", 0x82, "\xE2\x80\x9A"},
        {"windows-1252", 0x8C, "\xC5\x92"},
        {"windows-1252", 0x8D, nullptr},
        {"windows-1252", 0x8E, "\xC5\xBD"},
        {"windows-1252", 0x8F, nullptr},
        {"windows-1252", 0x90, nullptr},
        {"windows-1252", 0x91, "\xE2\x80\x98"},
        {"windows-1252", 0x9C, "\xC5\x93"},
        {"windows-1252", 0x9D, nullptr},
        {"windows-1252", 0x9E, "\xC5\xBE"},
        {"windows-1252", 0x9F, "\xC5\xB8"},
        {"windows-1252", 0xA0, "\xC2\xA0"},
        {"cp1252", 0x9D, nullptr},
        {"windows-1252", 0xFF, "\xC3\xBF"},
        {"US-ASCII", 0x7E, "~"},
        {"US-ASCII", 0x80, nullptr},
        {"ascii", 0xE4, nullptr},
        {"US-ASCII", 0xFF, nullptr},
        {"ISO-8859-1", 0x80, "\xC2\x80"},
        {"ISO-8859-1", 0x9F, "\xC2\x9F"},
        {"latin1", 0xE4, "\xC3\xA4"},
        {"ISO-8859-1", 0xFF, "\xC3\xBF"},
    };
    // Windows-1252 refuses exactly 0x81, 0x8D, 0x8F, 0x90 and 0x9D among the bytes tried, and
    // reads their neighbours. ISO-8859-1 reads each byte as the code point of that value, so 0x80
    // becomes U+0080. The names cp1252, ascii and latin1 are taken as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + std::to_string(c.byte));
        const std::string start = "<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) + "\"?><r a=\"x";
        xml::Document doc;
        // The byte is appended raw after "x", so it stands at offset start.size().
        const auto r = xml::loadText(doc, start + static_cast<char>(c.byte) + "\"/>");
        ASSERT_EQ(r.ok, c.read != nullptr) << r.message;
        if (c.read) {
            EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"), std::string("x") + c.read);
            continue;
        }
        // The expected message uses that offset, the encoding name as written and the byte as two
        // upper-case hex digits, e.g. 0x9D.
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "at offset %zu: it declares the encoding \"%s\", which gives the byte 0x%02X no character: it is "
                      "not convertible",
                      start.size(), c.encoding, c.byte);
        EXPECT_NE(r.message.find(expected), std::string::npos) << r.message;
    }
}

// The check for UTF-8 passes ASCII over in blocks: a byte that starts no character is found at its
// own offset wherever it falls, and a character of several bytes is taken wherever it falls.
TEST(XmlLoad, TextThatIsNotUtf8IsFoundWhereverItFalls) {
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } sequences[] = {
        {"two bytes", "\xC3\xA4", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"Latin-1", "\xE4", false},
        {"a continuation byte alone", "\x80", false},
        {"a lead byte alone", "\xC3", false},
        {"overlong", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut off by the end", "\xF0\x9F\x98", false},
    };
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.what);
        // The prefix <r a=" is 6 bytes, so the sequence starts at byte at. Moving it from 6 to 79
        // places it at every position within a block, and a bad sequence must be found at its
        // first byte each time.
        for (size_t at = 6; at < 80; ++at) {
            const std::string text = "<r a=\"" + std::string(at - 6, 'x') + s.bytes + "\"/>";
            xml::Document doc;
            const auto r = xml::loadText(doc, text);
            // ASSERT stops at the first position that goes wrong, naming it.
            ASSERT_EQ(r.ok, s.utf8) << "at " << at << ": " << r.message;
            if (!s.utf8) {
                ASSERT_EQ(r.offset, static_cast<std::ptrdiff_t>(at));
            }
        }
        // The document's last bytes, after a complete root and 40 blanks: the offset is still the
        // first byte of the sequence, the size minus its length.
        if (!s.utf8) {  // the last bytes of the text
            const std::string text = "<r/>" + std::string(40, ' ') + s.bytes;
            xml::Document doc;
            EXPECT_EQ(xml::loadText(doc, text).offset, static_cast<std::ptrdiff_t>(text.size() - s.bytes.size()));
        }
    }
}

// Whether a value is read closer is decided by the pass over the bytes, which passes ASCII over in
// blocks: a reference or a character XML does not allow is found wherever it falls, after ASCII
// alone or after a character of several bytes, and blanks alone leave the text as written.
TEST(XmlLoad, AReferenceOrAForbiddenCharacterIsFoundWhereverItFalls) {
    const struct {
        const char* what;
        std::string bytes;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"a predefined entity", "&amp;", "&"},
        {"a character reference", "&#xE4;", "\xC3\xA4"},
        {"an entity never declared", "&foo;", nullptr},
        {"a control character", "\x01", nullptr},
        {"U+FFFF", "\xEF\xBF\xBF", nullptr},
        {"blanks", "\t\ny", "\t\ny"},
    };
    // Every case is tried at 0 to 79 ASCII letters in, with and without a two-byte letter first,
    // which shifts where the ASCII run falls.
    for (const auto& c : cases) {
        for (const std::string before : {"", "\xC3\xA4"}) {
            SCOPED_TRACE(std::string(c.what) + (before.empty() ? "" : " after a letter of two bytes"));
            for (size_t at = 0; at < 80; ++at) {
                const std::string start = before + std::string(at, 'x');
                xml::Document doc;
                const auto r = xml::loadText(doc, "<r>" + start + c.bytes + "</r>");
                ASSERT_EQ(r.ok, c.read != nullptr) << "at " << at << ": " << r.message;
                if (c.read) {
                    // A value that is read gives the letters unchanged followed by the reference's
                    // character; blanks with a letter after them stay as written.
                    ASSERT_EQ(xml::text(doc.document_element()), start + c.read) << "at " << at;
                }
            }
        }
    }
}

// The parser keeps both of an attribute written twice, and a reader would take the first: the
// document is refused naming the element and the attribute, and an element's place. Two prefixes
// bound to one namespace make one attribute of one local name.
TEST(XmlLoad, AnAttributeWrittenTwiceOnOneElementIsRefusedNamingIt) {
    std::string many;  // more than an element usually carries
    // Forty distinct attributes, n0 to n39, each with an empty value.
    for (int i = 0; i < 40; ++i) many += " n" + std::to_string(i) + "=\"\"";
    struct Case {
        const char* what;
        std::string text;
        const char* element;  // the element refused, as its start tag begins; nullptr: read
        const char* refusal;
    };
    // Attributes are compared by namespace and local name. Two prefixes bound to one namespace
    // make one attribute, whether the binding comes from an ancestor, the element itself, or a
    // prefix bound again there. A prefixed x and an unprefixed x differ.
    const Case cases[] = {
        {"on the root", "<r a=\"1\" b=\"2\" a=\"3\"/>", "r", "the element \"r\" carries the attribute \"a\" twice"},
        {"on a nested element", "<r a=\"1\"><e/><e b=\"1\"><f x=\"1\" y=\"2\" x=\"1\"/></e></r>", "f x",
         "the element \"f\" carries the attribute \"x\" twice"},
        {"with one prefix", "<r xmlns:p=\"u\"><p:e p:x=\"1\" p:x=\"2\"/></r>", "p:e",
         "the element \"p:e\" carries the attribute \"p:x\" twice"},
        {"with two prefixes of one namespace", "<r xmlns:a=\"u\" xmlns:b=\"u\"><e b:x=\"1\" a:x=\"2\"/></r>", "e",
         "the element \"e\" carries the attribute \"x\" of one namespace twice, as \"b:x\" and \"a:x\""},
        {"with a prefix bound on the element", "<r xmlns:a=\"u\"><e xmlns:b=\"u\" a:x=\"1\" b:x=\"2\"/></r>", "e",
         "as \"a:x\" and \"b:x\""},
        {"with a prefix bound again to the other's namespace",
         "<r xmlns:a=\"u\" xmlns:b=\"v\"><e xmlns:b=\"u\" a:x=\"1\" b:x=\"2\"/></r>", "e", "as \"a:x\" and \"b:x\""},
        {"a prefix declared twice", "<r xmlns:a=\"u\" xmlns:a=\"v\"/>", "r", "the attribute \"xmlns:a\" twice"},
        {"the default namespace declared twice", "<r xmlns=\"u\" xmlns=\"u\"/>", "r", "the attribute \"xmlns\" twice"},
        {"far apart among many", "<r" + many + " n7=\"\"/>", "r", "the attribute \"n7\" twice"},
        {"among many, with two prefixes of one namespace",
         "<r xmlns:a=\"u\" xmlns:b=\"u\"><e" + many + " b:x=\"1\" m0=\"\" m1=\"\" a:x=\"2\"/></r>", "e",
         "as \"b:x\" and \"a:x\""},

        {"two prefixes of two namespaces", "<r xmlns:a=\"u\" xmlns:b=\"v\"><e a:x=\"1\" b:x=\"2\"/></r>", nullptr, ""},
        {"a prefixed and an unprefixed", "<r xmlns:a=\"u\"><e a:x=\"1\" x=\"2\"/></r>", nullptr, ""},
        {"one name on two elements", "<r a=\"1\"><e a=\"1\"/></r>", nullptr, ""},
        {"many, each once", "<r" + many + "/>", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document doc;
        const auto r = xml::loadText(doc, c.text);
        ASSERT_EQ(r.ok, c.element == nullptr) << r.message;
        if (c.element) {
            EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
            // The offset names the refused element's name, one past its "<": 1 for the root, and
            // 23 for <f after <r a="1"><e/><e b="1">.
            EXPECT_EQ(r.offset, static_cast<std::ptrdiff_t>(c.text.find(std::string("<") + c.element) + 1));
            // A refused document has no root element left.
            EXPECT_FALSE(doc.document_element());
        }
    }
}

// Which declaration binds a prefix is settled alike whether a few prefixes are in scope or many
// (which are found by their hash): the innermost one, and only while its element lasts.
TEST(XmlLoad, APrefixIsBoundByTheInnermostDeclarationAmongFewOrMany) {
    const struct {
        const char* what;
        const char* text;     // "%" stands for more declarations, on the root and inside
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"declared where used", "<r%><e xmlns:p=\"u\"%><p:x p:a=\"1\"/></e></r>", nullptr},
        {"declared on a sibling", "<r%><e xmlns:p=\"u\"%/><p:x/></r>", "no declaration binds the prefix \"p\""},
        {"used after its element ended", "<r%><e xmlns:p=\"u\"%><p:x/></e><p:y/></r>",
         "no declaration binds the prefix \"p\" of the element \"p:y\""},
        {"an attribute's, after its element ended", "<r%><e xmlns:p=\"u\" p:a=\"1\"%/><f p:b=\"1\"/></r>",
         "no declaration binds the prefix \"p\" of the attribute \"p:b\""},
        {"bound again below, then as before",
         "<r xmlns:p=\"u\"%><e xmlns:p=\"v\"%><p:x p:b=\"1\"/></e><f p:b=\"1\" q:b=\"1\" xmlns:q=\"u\"/></r>",
         "carries the attribute \"b\" of one namespace twice, as \"p:b\" and \"q:b\""},
        {"bound anew where last resolved",
         "<r xmlns:p=\"u\" xmlns:q=\"v\"%><p:x/><e xmlns:p=\"v\" p:b=\"1\" q:b=\"1\"%/></r>",
         "carries the attribute \"b\" of one namespace twice, as \"p:b\" and \"q:b\""},
        {"bound below to another namespace",
         "<r xmlns:p=\"u\" xmlns:q=\"u\"%><e xmlns:p=\"v\"%><f p:b=\"1\" q:b=\"1\"/></e></r>", nullptr},
        {"declared twice on one element", "<r%><e xmlns:p=\"u\" xmlns:p=\"v\"%/></r>",
         "carries the attribute \"xmlns:p\" twice"},
        {"the default namespace undeclared below", "<r xmlns=\"u\"%><e xmlns=\"\"%><f/></e></r>", nullptr},
    };
    // Twelve declarations of the prefixes z0 to z11 go in at each "%", on the root and on inner
    // elements, so the same cases run with many prefixes in scope.
    std::string many;
    for (int k = 0; k < 12; ++k) many += " xmlns:z" + std::to_string(k) + "=\"urn:z" + std::to_string(k) + "\"";
    for (const auto& c : cases) {
        for (const std::string& more : {std::string(), many}) {
            SCOPED_TRACE(std::string(c.what) + (more.empty() ? "" : ", among many"));
            std::string text = c.text;
            // The search resumes after the inserted text, so a "%" is never looked for inside it.
            // With an empty insertion it resumes at the same place, which the removal has already
            // moved past.
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + more.size()))
                text.replace(at, 1, more);
            xml::Document doc;
            loadsAsExpected(doc, text, c.refusal);
        }
    }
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
        // Offsets count bytes. In <FDT><DtmInfo></FDT> the closing name that does not match starts
        // at 16, after "</", and the unclosed value begins at 11. The empty text and the bare text
        // need only give some message.
        if (c.offset >= 0) {
            EXPECT_EQ(r.offset, c.offset) << c.text;
            EXPECT_NE(r.message.find(std::to_string(c.offset)), std::string::npos) << r.message;
        }
    }
    // parseText throws instead of returning a result: a com::Error carrying xml::kParseError, with
    // the offset in its text.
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
    // The file holds a bare DOCTYPE and is refused as loadText refuses one.
    std::fputs("<!DOCTYPE r><r/>", f);
    std::fclose(f);
    xml::Document doc;
    EXPECT_NE(xml::loadFile(doc, path).message.find("DTD"), std::string::npos);
    std::remove(path.c_str());

    // With the file removed, loadFile returns a failed result that names the path, and parseFile
    // throws.
    const auto missing = xml::loadFile(doc, path);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find(path), std::string::npos);
    EXPECT_THROW(xml::parseFile(path), com::Error);
}

// A name is XML's Name: a NameStartChar first, NameChar after it; under namespaces a prefix and a
// local part each begin as a name does. The parser takes every character past ASCII in a name, and
// a digit after a colon: each kind of name is checked alike, in every encoding read.
TEST(XmlLoad, ANameHoldsOnlyTheCharactersXmlGivesNames) {
    // Where the character stands: at "@", at the start of a name or inside it.
    struct Form {
        const char* what;
        std::u32string text;
        bool start;
    };
    // Each form puts "@" in one kind of name, at its start or inside it. In the prefix forms the
    // prefix and its declaration get the same character, so the prefix stays bound.
    const Form forms[] = {
        {"an element name", U"<@e a=\"1\"/>", true},
        {"an element name", U"<e@ a=\"1\"/>", false},
        {"an attribute name", U"<r @b=\"1\" a=\"1\"/>", true},
        {"an attribute name", U"<r b@=\"1\" a=\"1\"/>", false},
        {"an element's prefix", U"<@p:e xmlns:@p=\"u\" a=\"1\"/>", true},
        {"an element's prefix", U"<p@:e xmlns:p@=\"u\" a=\"1\"/>", false},
        {"a prefix declared", U"<r xmlns:@p=\"u\" a=\"1\"/>", true},
        {"an element's local part", U"<p:@e xmlns:p=\"u\" a=\"1\"/>", true},
        {"an element's local part", U"<p:e@ xmlns:p=\"u\" a=\"1\"/>", false},
        {"an attribute's local part", U"<r xmlns:p=\"u\" p:@b=\"1\" a=\"1\"/>", true},
        {"an attribute's local part", U"<r xmlns:p=\"u\" p:b@=\"1\" a=\"1\"/>", false},
        {"an instruction's target", U"<r a=\"1\"><?@t x?></r>", true},
        {"an instruction's target", U"<r a=\"1\"><?t@ x?></r>", false},
        {"an instruction's target before the root", U"<?t@ x?><r a=\"1\"/>", false},
    };
    struct Character {
        char32_t c;
        bool starts;  // may begin a name
        bool holds;   // may stand inside one
    };
    // The characters lie inside or just outside XML's NameStartChar and NameChar ranges. U+00D7
    // and U+037E fall in gaps between the start ranges, and U+0300, U+00B7, U+203F, digits, "-"
    // and "." may only follow. Private use, noncharacters and plane 15 are in neither.
    const Character characters[] = {
        {U'\u00C0', true, true},   {U'\u00E9', true, true},     {U'\u037F', true, true},
        {U'\u200C', true, true},   {U'\u3001', true, true},     {U'\uF900', true, true},
        {U'\uFDF0', true, true},   {U'\U00010000', true, true}, {U'\U000EFFFF', true, true},
        {U'\u0300', false, true},  {U'\u00B7', false, true},    {U'\u203F', false, true},
        {U'1', false, true},       {U'-', false, true},         {U'.', false, true},
        {U'\u00D7', false, false}, {U'\u037E', false, false},   {U'\u2000', false, false},
        {U'\uE000', false, false}, {U'\uFDD0', false, false},   {U'\U000F0000', false, false},
        {U'\uFFFE', false, false}, {U'\uFFFF', false, false},
    };
    const struct {
        const char* name;
        size_t width;
        bool bigEndian;
    } encodings[] = {{"UTF-8", 1, false}, {"UTF-16LE", 2, false}, {"UTF-32BE", 4, true}};
    for (const auto& form : forms) {
        for (const auto& c : characters) {
            std::u32string text = form.text;
            // Every "@" is replaced: find searches again from the start, since each replacement
            // removes one.
            for (size_t at = text.find(U'@'); at != std::u32string::npos; at = text.find(U'@'))
                text.replace(at, 1, 1, c.c);
            // A start position takes only a start character; an inner position takes any name
            // character.
            const bool taken = form.start ? c.starts : c.holds;
            for (const auto& e : encodings) {
                SCOPED_TRACE(std::string(form.what) + (form.start ? ", first: " : ", inside: ") +
                             xml::codePointText(c.c) + " in " + e.name);
                xml::Document doc;
                // The UTF-32 string is written in UTF-8, UTF-16LE or UTF-32BE as width and byte
                // order give, with a mark.
                const auto r = xml::loadText(doc, testsupport::encoded(text, e.width, e.bigEndian, true));
                EXPECT_EQ(r.ok, taken) << r.message;
                if (taken) {
                    EXPECT_EQ(testsupport::attribute(doc.document_element(), "a"), "1");
                } else if (c.c >= 0x80) {
                    EXPECT_NE(r.message.find("the character " + xml::codePointText(c.c) + ", which XML does not allow"),
                              std::string::npos)
                        << r.message;
                }
            }
        }
    }
    // What each refusal says of the name.
    const std::pair<std::string, const char*> said[] = {
        {"<r a=\"1\"><e\xC3\x97/></r>",
         "at offset 10: the element name \"e\xC3\x97\" holds the character U+00D7, which XML does not allow in a name"},
        {"<r a=\"1\"><e \xCC\x80x=\"1\"/></r>",
         "the attribute name \"\xCC\x80x\" on the element \"e\" begins with the character U+0300, which XML does not "
         "allow at the start of a name"},
        {"<r xmlns:1p=\"u\"/>",
         "the attribute name \"xmlns:1p\" on the element \"r\" begins its local part with the character U+0031"},
        {"<r a=\"1\"><?t\xEF\xBF\xBE x?></r>",
         "the processing instruction \"t\xEF\xBF\xBE\" has a target that holds the character U+FFFE"},
    };
    // Each refusal names the kind of name, the name itself and the character, and whether the
    // start, the local part or the inside failed.
    for (const auto& [text, refusal] : said) {
        xml::Document doc;
        loadsAsExpected(doc, text, refusal);
    }
}

// A character reference gives its character however many digits it is written with; one past
// Unicode is refused however many, and a refusal names a long one by its start and its end.
TEST(XmlLoad, ACharacterReferenceOfAnyLengthIsRead) {
    const struct {
        std::string reference;
        const char* character;  // nullptr: refused
        std::string named = "";
    } cases[] = {
        {"&#x" + std::string(35, '0') + "41;", "A"},
        {"&#" + std::string(1000, '0') + "65;", "A"},
        {"&#x" + std::string(100000, '0') + "10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&#x" + std::string(50, 'F') + ";", nullptr,
         "\"&#x" + std::string(26, 'F') + "..." + std::string(7, 'F') + ";\" is no XML character"},
        {"&#" + std::string(1000, '9') + ";", nullptr, "is no XML character"},
        {"&#x" + std::string(40, '0') + "110000;", nullptr, "is no XML character"},
        {"&#x" + std::string(40, '0') + "0;", nullptr, "is no XML character"},
        {"&#x" + std::string(40, '0') + "G;", nullptr, "is not well-formed"},
        {"&" + std::string(60, 'a') + ";", nullptr, "names an entity never declared"},
        {"&#x" + std::string(60, '0'), nullptr, "starts no reference"},
    };
    // Thousands of leading zeros still give the character. 50 F digits are named by the first 29
    // characters of the reference, "...", and its last 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference.substr(0, 60));
        // Each reference is tried both in an attribute value and in text.
        for (const bool inAttribute : {true, false}) {
            xml::Document doc;
            const auto r = xml::loadText(
                doc, (inAttribute ? "<r a=\"x" : "<r>x") + c.reference + (inAttribute ? "y\"/>" : "y</r>"));
            ASSERT_EQ(r.ok, c.character != nullptr) << r.message.substr(0, 300);
            if (c.character) {
                const xml::Node root = doc.document_element();
                EXPECT_EQ(inAttribute ? testsupport::attribute(root, "a") : xml::text(root),
                          std::string("x") + c.character + "y");
            } else {
                EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message.substr(0, 300);
                // Even the reference of 100000 digits gives a message shorter than 300 characters.
                EXPECT_LT(r.message.size(), 300u) << "a long reference is named short";
            }
        }
    }
}

// The offset a refusal names is where the fault stands in the bytes read, whatever the encoding:
// every stage (the pass over the characters, the parse, the tree) names the same character.
TEST(XmlLoad, ARefusalNamesTheOffsetInTheBytesRead) {
    // Characters past ASCII before the fault, which the encodings write in different lengths.
    const std::u32string before = U"<r a=\"\u00E4\u20AC\U0001F600\"><x>\u00E4\u00E4</x>";
    const struct {
        const char* what;
        std::u32string fault;  // the fault's first character stands first
    } faults[] = {
        {"NUL", std::u32string(1, U'\0') + U"</r>"},
        {"a character XML does not allow", U"\u0001</r>"},
        {"a reference to an entity never declared", U"&foo;</r>"},
        {"a start tag the parse cannot read", U"<=/></r>"},
        {"a prefix no declaration binds", U"<p:e/></r>"},
        {"a character no name holds", U"<e\u00D7/></r>"},
        {"an attribute written twice", U"<e b=\"1\" b=\"2\"/></r>"},
        {"text after the root", U"</r>x"},
    };
    const struct {
        const char* name;
        size_t width;
        bool bigEndian;
    } wide[] = {{"UTF-8", 1, false},
                {"UTF-16LE", 2, false},
                {"UTF-16BE", 2, true},
                {"UTF-32LE", 4, false},
                {"UTF-32BE", 4, true}};
    // With a declaration before the root, which every stage reads past, and without.
    for (const bool declared : {false, true})
        for (const auto& f : faults) {
            // Each fault follows a head whose characters take one to four bytes in UTF-8, so byte
            // and character offsets differ. The head is encoded with a mark and the fault without
            // one.
            for (const auto& e : wide) {
                SCOPED_TRACE(std::string(f.what) + " in " + e.name + (declared ? ", declared" : ""));
                std::u32string text = before;
                if (declared) {
                    // When declared, the declaration names the encoding actually used, so it
                    // agrees with the mark.
                    const std::string declaration = "<?xml version=\"1.0\" encoding=\"" + std::string(e.name) + "\"?>";
                    text = std::u32string(declaration.begin(), declaration.end()) + before;
                }
                const std::string head = testsupport::encoded(text, e.width, e.bigEndian, true);
                xml::Document doc;
                const auto r = xml::loadText(doc, head + testsupport::encoded(f.fault, e.width, e.bigEndian, false));
                ASSERT_FALSE(r.ok);
                // The element's name, the text after the root: where the parse and the tree place them.
                const size_t unit = e.width == 1 ? 1 : e.width;
                // The expected offset is the head's byte length plus the characters skipped. That
                // is 4 for the "</r>" before text after the root, 1 for the "<" before a name, and
                // none where the fault's first character is the fault; each skipped character
                // takes width bytes.
                const size_t skip = f.fault.starts_with(U"</r>") ? 4 : f.fault.starts_with(U"<") ? 1 : 0;
                EXPECT_EQ(r.offset, static_cast<std::ptrdiff_t>(head.size() + skip * unit)) << r.message;
            }
        }
    // 8-bit text: Latin-1 and Windows-1252 give each character one byte, which UTF-8 writes in two or
    // three.
    for (const char* encoding : {"ISO-8859-1", "windows-1252"}) {
        SCOPED_TRACE(encoding);
        const std::string head =
            "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?><r a=\"\xE4\xFC\"><x>\xE4</x>";
        xml::Document doc;
        const auto r = xml::loadText(doc, head + "\x01</r>");
        // In these two encodings every character of the head is one byte, so the offset is
        // head.size().
        EXPECT_EQ(r.offset, static_cast<std::ptrdiff_t>(head.size())) << r.message;
    }
    // 143 characters into a UTF-16LE file the fault stands at byte 288.
    const std::string text = testsupport::widened("<r>" + std::string(139, '\xE4') + "<\x01/></r>", 2, false, true);
    xml::Document doc;
    const auto r = xml::loadText(doc, text);
    EXPECT_NE(r.message.find("at offset 288: "), std::string::npos) << r.message;
}

TEST(XmlWrite, BuildsAndWritesUtf8WithOrWithoutDeclaration) {
    xml::Document doc;
    xml::Node root = xml::addElement(doc, "FDT");
    EXPECT_FALSE(xml::addElement(doc, "Second")) << "a document holds one root";
    xml::setAttribute(root, "xmlns:fdt", "urn:t");
    xml::Node var = xml::addElement(root, "fdt:DtmVariable");
    xml::setAttribute(var, "name", "TAG_DESC");
    // On writing, "<", "&" and the double quotes in a value are escaped, as the expected text
    // shows, and the UTF-8 letter stays as its bytes.
    xml::setAttribute(var, "descriptor", "a < b & \"c\" \xC3\xA4");
    xml::setAttribute(var, "name", "PHYS/TAG_DESC");  // replaces, no second attribute
    xml::addTextElement(var, "fdt:name", "Tag <1>");

    // Without a declaration; by default toString puts the UTF-8 declaration before the same text.
    const std::string text = xml::toString(doc, {.declaration = false});
    EXPECT_EQ(
        text,
        "<FDT xmlns:fdt=\"urn:t\"><fdt:DtmVariable name=\"PHYS/TAG_DESC\" descriptor=\"a &lt; b &amp; &quot;c&quot; "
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
    // Each value goes into an attribute and into an element's text. The written document must
    // load, pass wellFormedText unchanged, and read back with each character XML cannot carry as
    // U+FFFD.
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
        // "text &#1; stays" comes back as written: its "&" is escaped on writing, so it never
        // forms a reference.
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
        {"a&amp;b&#10;c&#x1;&#", "a&amp;b&#10;c" + r + "&#"},
        {"&#0;" + run + "&#65534;", r + run + r},
        {"&#1234567890;&#12345678901;", r + r},
        {"&#65;&foo;&#;& &#x41", "&#65;&foo;&#;& &#x41"},  // what names a character or none stays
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
    // Bad bytes are replaced one by one: a 3-byte surrogate gives three U+FFFD and a 2-byte
    // overlong two, while a noncharacter such as U+FFFE gives one. A reference to a forbidden code
    // point is replaced whole; references to allowed characters, and text that names no character,
    // stay as written.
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
    // kMaxDepth levels load, and one more is refused; text and a comment at the deepest level add
    // no level. The sibling case puts kMaxDepth levels under <r> after a shallow <a/>, one deeper
    // than allowed.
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
            // Even this refusal carries an offset and leaves the document empty.
            EXPECT_GE(r.offset, 0);
            EXPECT_FALSE(doc.first_child());
        }
    }
}

}  // namespace

namespace {

TEST(XmlLoad, AReaderOfFixedDepthMayLoadDeeperDocuments) {
    std::string deep = "<r>";
    // kMaxDepth + 10 levels of <e> under <r>, past the bound loadText keeps.
    for (int i = 0; i < xml::kMaxDepth + 10; ++i) deep += "<e>";
    for (int i = 0; i < xml::kMaxDepth + 10; ++i) deep += "</e>";
    deep += "</r>";
    xml::Document doc;
    EXPECT_FALSE(xml::loadText(doc, deep));
    // loadTextReadAtFixedDepth lifts only the depth bound: a DTD and a UTF-8 mark before an
    // ISO-8859-1 declaration are still refused.
    EXPECT_TRUE(xml::loadTextReadAtFixedDepth(doc, deep));
    // The other rules hold.
    EXPECT_FALSE(xml::loadTextReadAtFixedDepth(doc, "<r><!DOCTYPE r></r>"));
    EXPECT_FALSE(xml::loadTextReadAtFixedDepth(doc, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"));
}

}  // namespace
