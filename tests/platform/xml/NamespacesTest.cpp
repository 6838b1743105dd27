#include "platform/xml/Namespaces.h"

#include <gtest/gtest.h>

#include "platform/xml/Node.h"

namespace {

constexpr std::string_view kSchema = "x-schema:DTMParameterSchema.xml";
constexpr std::string_view kTypes = "x-schema:FDTDataTypesSchema.xml";

xml::Node rootOf(xml::Document& doc, const char* text) {
    EXPECT_TRUE(xml::loadText(doc, text)) << text;
    return doc.document_element();
}

// One document as several tools write it: the variable and its attribute are found by URI and
// local name in every form, and in none where the names are bound elsewhere.
TEST(XmlNamespaces, NamesAreFoundByUriAndLocalNameWhateverThePrefix) {
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
              <fdt:DtmVariable fdt:name="a"/></FDT>)",
         true},
        {R"(<p:FDT xmlns:p="x-schema:DTMParameterSchema.xml" xmlns:dt="x-schema:FDTDataTypesSchema.xml">
              <dt:DtmVariable dt:name="a"/></p:FDT>)",
         true},
        // the data types as the default namespace of an inner element
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml">
              <DtmVariable xmlns="x-schema:FDTDataTypesSchema.xml" xmlns:t="x-schema:FDTDataTypesSchema.xml" t:name="a"/>
            </FDT>)",
         true},
        // a prefix bound again on the way down
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="urn:other">
              <x xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmVariable fdt:name="a"/></x></FDT>)",
         true},
        // the familiar prefix bound to another namespace
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="urn:other">
              <fdt:DtmVariable fdt:name="a"/></FDT>)",
         false},
    };
    for (const auto& c : cases) {
        xml::Document doc;
        xml::Node root = rootOf(doc, c.text);
        EXPECT_TRUE(xml::isElement(root, c.found ? kSchema : xml::namespaceUri(root), "FDT")) << c.text;
        xml::Node variable = xml::descendant(doc, kTypes, "DtmVariable");
        EXPECT_EQ(static_cast<bool>(variable), c.found) << c.text;
        if (variable) {
            EXPECT_EQ(xml::attribute(variable, kTypes, "name"), "a") << c.text;
        }
    }
}

// "The schema's namespace or none" holds the schema's names and unnamespaced ones, and nothing
// else: not another namespace, not a prefix that binds nothing (which only a tree built in code can
// hold: a loaded document with one is refused). Every lookup keeps that one rule.
TEST(XmlNamespaces, TheSchemaOrNoneRuleIsTheSameForEveryLookup) {
    constexpr xml::Space kRule = xml::schemaOrNone(kSchema);
    struct Case {
        const char* text;
        bool held;
        bool built = false;  // built in code: a load refuses a prefix no declaration binds
    };
    const Case cases[] = {
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml"><a n="1"/></FDT>)", true},
        {R"(<p:FDT xmlns:p="x-schema:DTMParameterSchema.xml"><p:a n="1"/></p:FDT>)", true},
        {R"(<FDT><a n="1"/></FDT>)", true},
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml"><a xmlns="" n="1"/></FDT>)", true},
        {R"(<FDT xmlns="urn:other"><a n="1"/></FDT>)", false},
        {R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:a n="1"/></FDT>)", false},
        {R"(<FDT><p:a n="1"/></FDT>)", false, true},
    };
    for (const auto& c : cases) {
        xml::Document doc;
        if (c.built) xml::setAttribute(xml::addElement(xml::addElement(doc, "FDT"), "p:a"), "n", "1");
        const xml::Node root = c.built ? doc.document_element() : rootOf(doc, c.text);
        const xml::Node element = root.first_child();
        EXPECT_EQ(xml::isElement(element, kRule, "a"), c.held) << c.text;
        EXPECT_EQ(static_cast<bool>(xml::child(root, kRule, "a")), c.held) << c.text;
        EXPECT_EQ(xml::children(root, kRule, "a").size(), c.held ? 1u : 0u) << c.text;
        EXPECT_EQ(static_cast<bool>(xml::descendant(doc, kRule, "a")), c.held) << c.text;
        EXPECT_EQ(xml::descendants(doc, kRule, "a").size(), c.held ? 1u : 0u) << c.text;
        // Exactly the schema's namespace is another space: none is not in it.
        EXPECT_EQ(static_cast<bool>(xml::child(root, kSchema, "a")), c.held && xml::namespaceUri(element) == kSchema)
            << c.text;
    }
    // Attributes: an unprefixed one is in none, so the rule takes it as well as a prefixed one.
    xml::Document doc;
    const xml::Node v =
        rootOf(doc, R"(<v xmlns:t="x-schema:FDTDataTypesSchema.xml" xmlns:o="urn:o" o:s="x" t:s="y"/>)");
    EXPECT_EQ(xml::attribute(v, xml::schemaOrNone(kTypes), "s"), "y");
    EXPECT_EQ(xml::attribute(v, kTypes, "s"), "y");
    EXPECT_FALSE(xml::attribute(v, "", "s"));
}

TEST(XmlNamespaces, ARootThatIsNotTheOneAskedForSaysWhatItIs) {
    struct Case {
        const char* text;
        const char* why;  // "" when taken
    };
    const Case cases[] = {
        {R"(<FDT xmlns="x-schema:DTMParameterSchema.xml"/>)", ""},
        {"<FDT/>", ""},
        {"<Other/>", "its root is Other, not FDT"},
        {R"(<FDT xmlns="urn:other"/>)",
         "its root is in the namespace urn:other, not x-schema:DTMParameterSchema.xml or none"},
    };
    for (const auto& c : cases) {
        xml::Document doc;
        ASSERT_TRUE(xml::loadText(doc, c.text)) << c.text;
        std::string why;
        const xml::Node root = xml::rootElement(doc, xml::schemaOrNone(kSchema), "FDT", &why);
        EXPECT_EQ(static_cast<bool>(root), !*c.why) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    // Only a tree built in code holds a prefix no declaration binds: a load refuses it.
    xml::Document built;
    xml::addElement(built, "p:FDT");
    std::string why;
    EXPECT_FALSE(xml::rootElement(built, xml::schemaOrNone(kSchema), "FDT", &why));
    EXPECT_EQ(why, "its root's prefix is bound to no namespace");
    xml::Document empty;
    EXPECT_FALSE(xml::rootElement(empty, "", "FDT", &why));
    EXPECT_EQ(why, "it holds no element");
}

TEST(XmlNamespaces, UnprefixedAttributesAreInNoNamespace) {
    xml::Document doc;
    xml::Node root =
        rootOf(doc, R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"
        fdt:tag="T" tag="plain" slot="3"/>)");
    EXPECT_EQ(xml::attribute(root, kTypes, "tag"), "T");
    EXPECT_EQ(xml::attribute(root, "", "tag"), "plain");
    EXPECT_EQ(xml::attribute(root, "", "slot"), "3");
    EXPECT_FALSE(xml::attribute(root, kSchema, "slot"));
    EXPECT_FALSE(xml::attribute(root, "", "xmlns"));  // a declaration is no attribute
    EXPECT_FALSE(xml::attribute(root, "", "missing"));
    // A name given as text of any kind, and several names at once, give the same in every space
    // (the first in document order where a space holds two).
    const std::string_view names[] = {"tag", "slot", "xmlns", "missing", "fdt", ""};
    for (const xml::Space space :
         {xml::Space(kTypes), xml::Space(""), xml::Space(kSchema), xml::schemaOrNone(kTypes)}) {
        std::optional<std::string_view> found[std::size(names)];
        xml::attributes(root, space, names, found);
        for (size_t k = 0; k < std::size(names); ++k) {
            const std::string name(names[k]);
            EXPECT_EQ(found[k], xml::attribute(root, space, names[k])) << space.uri() << " " << name;
            EXPECT_EQ(xml::attribute(root, space, name.c_str()), xml::attribute(root, space, names[k]))
                << space.uri() << " " << name;
        }
    }
}

TEST(XmlNamespaces, ChildrenAndSiblingsSkipOtherNamespacesAndText) {
    xml::Document doc;
    xml::Node root = rootOf(doc, R"(<r xmlns="urn:a" xmlns:b="urn:b">
        text <b:v n="1"/> <v n="2"/>
        <!-- note --> <v n="3" xmlns="urn:b"/></r>)");
    xml::Node first = xml::child(root, "urn:b", "v");
    ASSERT_TRUE(first);
    EXPECT_STREQ(first.attribute("n").value(), "1");
    xml::Node second = xml::nextSibling(first, "urn:b", "v");
    ASSERT_TRUE(second);
    EXPECT_STREQ(second.attribute("n").value(), "3");
    EXPECT_FALSE(xml::nextSibling(second, "urn:b", "v"));
    EXPECT_STREQ(xml::child(root, "urn:a", "v").attribute("n").value(), "2");
    EXPECT_EQ(xml::namespaceOf(root, "undeclared"), std::nullopt);
    EXPECT_EQ(xml::namespaceOf(root, "xml"), "http://www.w3.org/XML/1998/namespace");
}

TEST(XmlNamespaces, DescendantStaysBelowItsStart) {
    xml::Document doc;
    rootOf(doc, R"(<r><a><x/></a><b/><x id="outside"/></r>)");
    xml::Node a = doc.document_element().child("a");
    xml::Node b = doc.document_element().child("b");
    EXPECT_TRUE(xml::descendant(a, "", "x"));
    EXPECT_FALSE(xml::descendant(b, "", "x"));
    EXPECT_STREQ(xml::descendant(doc, "", "x").attribute("id").value(), "");
}

// The walks keep no stack of their own: a document built deeper than any loader would let in
// (a thread's stack would not hold a recursive walk of it) is walked to its end.
TEST(XmlNamespaces, WalksBelowAnElementTakeNoStackPerLevel) {
    xml::Document doc;
    xml::Node n = doc.append_child("r");
    for (int k = 0; k < 200000; ++k) n = n.append_child("n");
    n.append_child("x");
    n.parent().append_child("x");
    EXPECT_TRUE(xml::descendant(doc, "", "x"));
    EXPECT_EQ(xml::descendants(doc, "", "x").size(), 2u);
    EXPECT_EQ(xml::descendants(doc, "", "n").size(), 1u);  // nothing inside a found one
    size_t count = 0;
    xml::forEachBelow(doc, [&](const xml::Node&) { ++count; });
    EXPECT_EQ(count, 200003u);
    EXPECT_TRUE(xml::firstBelow(doc.document_element(), [](const xml::Node& e) { return !e.first_child(); }));
}

// The root every written document starts with, built as a tree or as text, binds the same names:
// the schema's unprefixed (none for a root without a schema) and the data types' under fdt. A
// document that held something before holds the root alone.
TEST(XmlNamespaces, TheWrittenRootBindsTheSchemaAndTheDataTypesAlikeAsTreeAndAsText) {
    for (const std::string_view schema :
         {xml::schema::kParameter, xml::schema::kDpv1Communication, std::string_view()}) {
        SCOPED_TRACE(std::string(schema));
        xml::Document built;
        ASSERT_TRUE(xml::loadText(built, "<old><fdt:x xmlns:fdt='urn:other'/></old>"));
        xml::Node root = xml::newFdtDocument(built, schema);
        xml::addElement(root, "Element");
        xml::addElement(root, "fdt:Element");
        const std::string tree = xml::toString(built, {.declaration = false});
        xml::Document fromText;
        ASSERT_TRUE(xml::loadText(fromText, xml::fdtStartTag(schema) + "<Element/><fdt:Element/></FDT>"));
        EXPECT_EQ(xml::toString(fromText, {.declaration = false}), tree);
        for (const xml::Document* doc : {&built, &fromText}) {
            const xml::Node r = xml::rootElement(*doc, schema, "FDT");
            ASSERT_TRUE(r) << tree;
            EXPECT_TRUE(xml::child(r, schema, "Element")) << tree;
            EXPECT_TRUE(xml::child(r, xml::schema::kDataTypes, "Element")) << tree;
        }
    }
}

}  // namespace
