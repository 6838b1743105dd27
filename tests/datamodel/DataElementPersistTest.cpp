/*
 * Checks how clsDataElement saves and restores its value: into a property bag and back through the
 * bag's saved text, into and out of FDT DtmVariable nodes, into documentation parameter nodes, and
 * through TakeDtmVariable's answer when a frame's document offers a value. The fixture gives each
 * test a fresh fake context that carries an XmlHelper, plus one xml::Document. The variable helper
 * appends a DtmVariable under a new FDT root, and attr reads one attribute. Most tests run a table
 * of cases through a single loop and label each failure with the case's text. Loops reset the
 * document before they build a node.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "core/Conversions.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/PropertyBag.h"
#include "platform/com/TextLocale.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/runtime/XmlHelper.h"
#include "platform/xml/Node.h"
#include "tests/support/FakeContext.h"
#include "tests/support/VariantKinds.h"
#include "tests/support/WrittenXml.h"

using namespace QDV730DTM;
using com::Variant;

namespace {

// Builds a byte-array Variant from hex text through HexStrToByteArray, so octet-string cases can
// state their bytes in the form the diagnostic messages print them.
com::Variant octets(const char* hex) {
    com::Variant bytes;
    QDV730DTM::HexStrToByteArray(bytes, hex);
    return bytes;
}

using namespace varkind;

// gtest builds a new fixture for each test, so a change to ctx such as the user level made in one
// test never reaches another.
class ElementDocuments : public ::testing::Test {
  protected:
    // Runs before every test body, so each element written or read here finds an XmlHelper in its
    // context.
    void SetUp() override { ctx->xmlHelper = std::make_shared<PXKRT02::XmlHelper>(); }

    // A DtmVariable node as the runtime hands it over.
    xml::Node variable(const char* name) {
        // Each call appends another FDT root to doc, which is why the looping tests call
        // doc.reset() before they build the next variable.
        xml::Node root = doc.append_child("FDT");
        root.append_attribute("xmlns:fdt") = "x-schema:FDTDataTypesSchema.xml";
        xml::Node v = root.append_child("fdt:DtmVariable");
        // A null name leaves the node without a name attribute; the name-matching test uses this
        // for its nullptr case.
        if (name) v.append_attribute("name") = name;
        return v;
    }
    std::string attr(const xml::Node& n, const char* name) {
        return testsupport::attribute(n, name).value_or("<none>");
    }

    // Shared by every fixture test; tests that need another user level set ctx->user->level on
    // this object.
    std::shared_ptr<fake::Context> ctx = std::make_shared<fake::Context>();
    xml::Document doc;
};

// Saves one element into a bag the way the project does, and loads a fresh copy from the
// saved text form.
com::PropertyBag roundTrip(const com::PropertyBag& bag) { return com::PropertyBag::fromSaved(bag.save()); }

}  // namespace

// --- property bag ---------------------------------------------------------------------------------

TEST(ElementPersistence, KeepsTheSavedBitsAndClearsTheErrorFields) {
    // The property-bag tests use a context of their own because they are not fixture tests.
    auto ctx = std::make_shared<fake::Context>();
    clsDataElement saved;
    saved.Name("PHYS/TAG_DESC");
    saved.ValueType(vt::Float);
    saved.TransientValue(S(12.5f));
    saved.nTransientUnit(1324);
    // Mixes bits the bag keeps (Needed), bits it leaves out (Changed) and an input error, so the
    // later checks can tell which bits survive a save.
    saved.StatusFlags(sf::Changed | sf::Needed | ie::OutOfRange);
    com::PropertyBag bag;
    // Writing also copies the transient value and unit into the persistent ones, as the next two
    // checks show.
    EXPECT_TRUE(saved.WriteToPropBag(bag, ctx));
    EXPECT_TRUE(saved.PersistentValue().same(S(12.5f)));
    EXPECT_EQ(1324, saved.nPersistentUnit());
    // The saved flags are Valid|Needed: Changed and the error bit are left out and Valid is added,
    // even though Valid was not among the flags set.
    EXPECT_TRUE(bag.ReadProperty("PHYS/TAG_DESC.Flags").same(L(sf::Valid | sf::Needed)));

    // The loaded element starts with protection, Changed, both error masks and ParamOptional all
    // set, so the checks below show which bits come from the bag and which stay as they were.
    clsDataElement loaded;
    loaded.Name("PHYS/TAG_DESC");
    loaded.ValueType(vt::Float);
    loaded.StatusFlags(sf::WriteProtected | sf::Changed | sf::InputErrorMask | sf::TransferErrorMask);
    loaded.ParamOptional(true);
    // Reading the bag rebuilt from its saved text shows that the value's kind (a Single) and the
    // unit survive the text form, not only an in-memory copy.
    com::PropertyBag reread = roundTrip(bag);
    EXPECT_TRUE(loaded.ReadFromPropBag(reread, ctx));
    EXPECT_TRUE(loaded.TransientValue().same(S(12.5f)));  // still a Single
    EXPECT_TRUE(loaded.PersistentValue().same(S(12.5f)));
    EXPECT_EQ(1324, loaded.nTransientUnit());
    EXPECT_EQ(1324, loaded.nPersistentUnit());
    // Unsaved bits keep their values, the error fields are cleared.
    EXPECT_EQ(sf::WriteProtected | sf::Changed | sf::Needed, loaded.StatusFlags());
    // Validity comes back true because the bag held the Valid bit.
    EXPECT_TRUE(loaded.Validity());
    EXPECT_FALSE(loaded.ParamOptional());  // private bits come from the bag
}

TEST(ElementPersistence, LoadsWhatItCanAndFallsBackToInitialValues) {
    // Each case gives the bag's entries under "E", "E.Unit" and "E.Flags", followed by the
    // transient value, persistent value, unit and validity expected after reading; an empty
    // Variant stands for no value.
    const struct Case {
        const char* what;
        int32_t type;
        std::vector<std::pair<const char*, Variant>> stored;
        Variant transient, persistent;
        int32_t unit;
        bool valid;
    } cases[] = {
        {"no keys: initial value, nothing saved", vt::Unsigned8, {}, L(3), Variant(), 1088, true},
        {"octet string from hex",
         vt::OctetString,
         {{"E", T("000AFF")}, {"E.Unit", Variant(int16_t{0})}},
         Variant(std::vector<uint8_t>{0, 10, 255}),
         Variant(std::vector<uint8_t>{0, 10, 255}),
         0,
         true},
        {"bad hex gives the initial value", vt::OctetString, {{"E", T("0G")}}, L(3), Variant(), 1088, true},
        {"empty text is no value", vt::Unsigned8, {{"E", T("")}}, Variant(), Variant(), 1088, true},
        {"empty text is a value for strings", vt::VisibleString, {{"E", T("")}}, T(""), T(""), 1088, true},
        {"unit by text", vt::Unsigned8, {{"E", L(1)}, {"E.Unit", T("kg/h")}}, L(1), L(1), 1324, true},
        {"unit of another kind", vt::Unsigned8, {{"E", L(1)}, {"E.Unit", Variant(1.5)}}, L(1), L(1), 1088, true},
        {"flags unreadable",
         vt::Unsigned8,
         {{"E", L(1)}, {"E.Unit", Variant(int16_t{1349})}, {"E.Flags", T("x")}},
         L(3),
         L(1),
         1088,
         true},
        {"invalid element", vt::Unsigned8, {{"E", L(1)}, {"E.Flags", L(0)}}, L(1), L(1), 1088, false},
    };
    // One context serves every case because reading a bag here depends only on the bag and the
    // element.
    auto ctx = std::make_shared<fake::Context>();
    for (const auto& c : cases) {
        com::PropertyBag bag;
        // Only the keys listed in a case are written, so the "no keys" case reads from an empty
        // bag.
        for (const auto& [k, v] : c.stored) bag.WriteProperty(k, v);
        clsDataElement e;
        e.Name("E");
        e.ValueType(c.type);
        // The initial value 3 with unit 1088 differs from the transient 99 set next, so a case
        // that expects L(3) shows the initial value was used, and 99 never appears in any
        // expectation. For example, "flags unreadable" keeps the persistent value 1 but falls back
        // to transient 3 and unit 1088, even though unit 1349 was stored.
        e.InitialValue(L(3));
        e.nInitUnit(1088);
        e.TransientValue(L(99));
        // ReadFromPropBag returns true in every case, including bad hex and unreadable flags;
        // failures show only as fallback values.
        EXPECT_TRUE(e.ReadFromPropBag(bag, ctx)) << c.what;
        EXPECT_TRUE(e.TransientValue().same(c.transient)) << c.what;
        EXPECT_TRUE(e.PersistentValue().same(c.persistent)) << c.what;
        EXPECT_EQ(c.unit, e.nTransientUnit()) << c.what;
        // Only a stored Flags of 0 makes the element invalid; every other case stays valid.
        EXPECT_EQ(c.valid, e.Validity()) << c.what;
    }
}

// Unlike the "no keys" case above, a value saved as empty is read back as empty and not replaced
// by the initial value.
TEST(ElementPersistence, SavedEmptyValueStaysEmpty) {
    auto ctx = std::make_shared<fake::Context>();
    clsDataElement e;
    e.Name("E");
    e.ValueType(vt::Unsigned8);
    e.InitialValue(L(3));
    com::PropertyBag bag;
    // The element has no transient value yet, so what gets written is an empty value.
    e.WriteToPropBag(bag, ctx);
    com::PropertyBag reread = roundTrip(bag);
    // Set after the save so that reading has to overwrite 9 for the check to pass.
    e.TransientValue(L(9));
    e.ReadFromPropBag(reread, ctx);
    EXPECT_TRUE(e.TransientValue().isEmpty());
}

// A secret element is written without its value and falls back to its initial value when read.
TEST(ElementPersistence, SecretValueNeverReachesTheProject) {
    auto ctx = std::make_shared<fake::Context>();
    clsDataElement e;
    e.Name("PHYS/MANU/SERVICE_PASSWORD");
    e.ValueType(vt::VisibleString);
    e.Secret(true);
    e.InitialValue(T("0000"));
    e.TransientValue(T("s3cret"));
    com::PropertyBag bag;
    e.WriteToPropBag(bag, ctx);
    // The key is missing altogether, not stored as an empty entry.
    EXPECT_FALSE(bag.contains("PHYS/MANU/SERVICE_PASSWORD"));
    // Searching the whole saved text shows that the value does not appear under any other key
    // either.
    EXPECT_EQ(std::string::npos, bag.save().find("s3cret"));

    // An older project holding it in clear is not believed either.
    bag.WriteProperty("PHYS/MANU/SERVICE_PASSWORD", T("s3cret"));
    // The bag now holds the secret in clear under the element's own key, yet the read below
    // ignores it.
    e.ReadFromPropBag(bag, ctx);
    // "0000" is the initial value, so the stored "s3cret" was passed over.
    EXPECT_TRUE(e.TransientValue().same(T("0000")));
    EXPECT_TRUE(e.PersistentValue().same(T("0000")));  // a loaded data set counts as saved
}

// --- parameter documents -----------------------------------------------------------------------------

TEST_F(ElementDocuments, FloatDisplayTextRoundTripsValueAndUnit) {
    // The element is registered in the fake context here, unlike the tests that build a bare
    // clsDataElement.
    auto e = ctx->add("TRANS/1/FlowCori/MASS_FLOW", vt::Float);
    e->Description("Mass flow");
    e->RelIndex(10);
    e->TransientValue(S(12.5f));
    e->nTransientUnit(1324);
    xml::Node v = variable("MASS_FLOW");
    // WriteToDtmVariable fills the node built by the fixture helper and returns true on success.
    EXPECT_TRUE(e->WriteToDtmVariable(v, ctx));
    xml::Node value = v.child("fdt:Value");
    // The display text is the value followed by the unit's text in brackets; unit 1324 prints as
    // kg/h.
    EXPECT_EQ("12.5[kg/h]", attr(value.child("fdt:Display"), "string"));
    // A valid element is marked readable and writable; the local-items test below shows that an
    // invalid one gets "0" for both.
    EXPECT_EQ("1", attr(value, "readAccess"));
    EXPECT_EQ("1", attr(value, "writeAccess"));
    EXPECT_EQ("Mass flow", attr(v, "descriptor"));
    EXPECT_EQ("ok", attr(v, "statusFlag"));

    // All three fields are overwritten before the read, so each check below proves the read
    // restored it.
    e->TransientValue(S(1.0f));
    e->nTransientUnit(0);
    e->Description("");
    // Reading the node just written gives back the value, the unit and the description.
    EXPECT_TRUE(e->ReadFromDtmVariable(v, ctx));
    EXPECT_TRUE(e->TransientValue().same(S(12.5f)));
    EXPECT_EQ(1324, e->nTransientUnit());
    EXPECT_EQ("Mass flow", e->Description());
}

// The guard switches the decimal separator to a comma for the rest of this test, yet every
// expected DtmVariable text below uses a point.
TEST_F(ElementDocuments, DisplayTextIsTheSameInEveryLocale) {
    com::TextLocale comma;
    comma.decimalSeparator = ",";
    com::TextLocaleGuard guard(comma);
    // Floats and doubles carry a bracketed unit: unit 0 gives "[]", and a unit without a text,
    // 1380 here, prints as "#1380". Integers and booleans carry no brackets, even with unit 1088,
    // and true prints as "1".
    const struct {
        int32_t type;
        Variant value;
        int32_t unit;
        const char* expected;
    } cases[] = {
        {vt::Float, S(0.1f), 0, "0.1[]"},
        {vt::Float, S(-1.5e20f), 1088, "-1.5E+20[kg]"},
        {vt::Float, S(1e-5f), 1380, "1E-05[#1380]"},
        {vt::Double, Variant(0.123456789012345), 0, "0.123456789012345[]"},
        {vt::Unsigned8, Variant(uint8_t{7}), 1088, "7"},
        {vt::Boolean, Variant(true), 0, "1"},
    };
    // Each case writes into a fresh variable appended to doc; doc is not reset here, and only the
    // new node is read back.
    for (const auto& c : cases) {
        clsDataElement e;
        e.ValueType(c.type);
        e.TransientValue(c.value);
        e.nTransientUnit(c.unit);
        xml::Node v = variable("X");
        e.WriteToDtmVariable(v, ctx);
        EXPECT_EQ(c.expected, attr(v.child("fdt:Value").child("fdt:Display"), "string"));
    }
}

// Cases: the whole name and its part after the last slash are taken; a shorter tail ("AG_DESC"),
// another part, an empty name or no name are refused.
TEST_F(ElementDocuments, NodeNamesMatchTheWholeNameOrItsLastPart) {
    const struct {
        const char* node;
        bool taken;
    } cases[] = {{"PHYS/TAG_DESC", true}, {"TAG_DESC", true}, {"AG_DESC", false},
                 {"DESC", false},         {"", false},        {nullptr, false}};
    for (const auto& c : cases) {
        clsDataElement e;
        e.Name("PHYS/TAG_DESC");
        e.ValueType(vt::VisibleString);
        e.TransientValue(T("old"));
        // The document is reset so that each case's variable is the only root.
        doc.reset();
        xml::Node v = variable(c.node);
        // The node marks the value invalid, so a node that is taken leaves the element invalid,
        // and one that is refused leaves it valid.
        v.append_attribute("statusFlag") = "invalid";
        v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = "new";
        // ReadFromDtmVariable returns whether the node was taken, and a refused node changes
        // neither the value nor the validity.
        EXPECT_EQ(c.taken, e.ReadFromDtmVariable(v, ctx)) << (c.node ? c.node : "no name");
        EXPECT_EQ(c.taken ? "new" : "old", e.TransientValue().toString());
        EXPECT_EQ(!c.taken, e.Validity());
    }
}

// A read whose value does not fit still applies the descriptor and status. TakeDtmVariable below
// behaves differently: it applies the descriptor only together with a value it takes.
TEST_F(ElementDocuments, UnusableValueKeepsTheOldOneButTakesDescriptorAndStatus) {
    clsDataElement e;
    e.Name("X");
    e.ValueType(vt::Unsigned8);
    e.TransientValue(L(4));
    e.Validity(false);
    xml::Node v = variable("X");
    v.append_attribute("descriptor") = "new text";
    v.append_attribute("statusFlag") = "ok";
    // 300 does not fit an Unsigned8, so the read fails and the old value 4 stays.
    v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = "300";
    EXPECT_FALSE(e.ReadFromDtmVariable(v, ctx));
    EXPECT_TRUE(e.TransientValue().same(L(4)));
    EXPECT_EQ("new text", e.Description());
    // The node's "ok" status makes the element valid again, even though its value was refused.
    EXPECT_TRUE(e.Validity());
}

// An invalid element without a name is written as unreadable, unwritable and invalid.
TEST_F(ElementDocuments, LocalItemsAreNeitherReadableNorWritable) {
    clsDataElement e;
    e.ValueType(vt::Unsigned8);
    e.Validity(false);
    xml::Node v = variable("X");
    e.WriteToDtmVariable(v, ctx);
    EXPECT_EQ("0", attr(v.child("fdt:Value"), "readAccess"));
    EXPECT_EQ("0", attr(v.child("fdt:Value"), "writeAccess"));
    EXPECT_EQ("invalid", attr(v, "statusFlag"));
}

// Both kinds of document are written for a secret element, and the serialized document as a whole
// must not contain the value.
TEST_F(ElementDocuments, SecretIsWrittenWithoutItsValue) {
    clsDataElement e;
    e.ValueType(vt::VisibleString);
    e.Secret(true);
    e.TransientValue(T("s3cret"));
    xml::Node v = variable("X");
    e.WriteToDtmVariable(v, ctx);
    // The documentation node is appended to the same doc, so the search below covers both writes.
    xml::Node doc2 = doc.append_child("Doc");
    e.WriteToDocVariable(doc2, ctx);
    EXPECT_EQ(std::string::npos, xml::toString(doc).find("s3cret"));
    // The status stays "ok": leaving out the value does not mark the element invalid.
    EXPECT_EQ("ok", attr(v, "statusFlag"));
}

TEST_F(ElementDocuments, DocumentationDisplayText) {
    const struct {
        const char* what;
        int32_t type;
        Variant value;
        int32_t unit;
        const char* list;
        bool bits;
        const char* expected;
    } cases[] = {
        {"float without unit", vt::Float, S(12.5f), 0, "", false, "12.5"},
        {"float with unit", vt::Float, S(12.5f), 1324, "", false, "12.5 [kg/h]"},
        {"at least one decimal", vt::Double, Variant(3.0), 0, "", false, "3.0"},
        {"at most three", vt::Double, Variant(3.14159), 0, "", false, "3.142"},
        {"list entry", vt::Unsigned8, Variant(uint8_t{1}), 0, "0:off|1:on", false, "on"},
        {"check list", vt::Unsigned8, Variant(uint8_t{2}), 0, "0:a|1:b", true, "[ ] a, [x] b"},
        {"unsigned 32 bit 31", vt::Unsigned32, Variant(2147483648.0), 0, "31:top", true, "[x] top"},
        {"without list", vt::Unsigned8, Variant(uint8_t{1}), 0, "", false, "1"},
    };
    for (const auto& c : cases) {
        clsDataElement e;
        e.ValueType(c.type);
        e.TransientValue(c.value);
        e.nTransientUnit(c.unit);
        e.ValueList(c.list);
        e.bBitEncoding(c.bits);
        e.Label("Label");
        e.Description("Descr");
        // Reset so that the DtmParameter node is the document's only root.
        doc.reset();
        xml::Node v = doc.append_child("fdt:DtmParameter");
        // Besides the display text, each case checks that the label goes into a child element and
        // the description and status go into prefixed attributes.
        EXPECT_TRUE(e.WriteToDocVariable(v, ctx));
        EXPECT_EQ(c.expected, attr(v, "fdt:display")) << c.what;
        EXPECT_EQ("Label", xml::text(v.child("fdt:name")));
        EXPECT_EQ("Descr", attr(v, "fdt:descriptor"));
        EXPECT_EQ("ok", attr(v, "fdt:statusFlag"));
    }
    // The documentation follows the user's decimal separator.
    com::TextLocale comma;
    // Unlike DtmVariable text, the documentation uses the user's separator, so 12.5 shows as
    // "12,5".
    comma.decimalSeparator = ",";
    com::TextLocaleGuard guard(comma);
    clsDataElement e;
    e.ValueType(vt::Float);
    e.TransientValue(S(12.5f));
    doc.reset();
    xml::Node v = doc.append_child("fdt:DtmParameter");
    e.WriteToDocVariable(v, ctx);
    EXPECT_EQ("12,5", attr(v, "fdt:display"));
}

// A "none" entry gives the text for a value of zero, and any other entry gives the text for its
// bit. Worked values: 3 sets bits 0 and 1, giving "Service, Supervisor". 5 sets bits 0 and 2; bit
// 2 has no text, so only "Service" shows. 4 sets only bit 2, so the number "4" stands. 152 =
// 128+16+8 sets bits 7, 4 and 3.
TEST_F(ElementDocuments, ABitFieldIsDocumentedByTheTextsOfItsSetBits) {
    constexpr const char* kRights = "none:Operator|0:Service|1:Supervisor";
    constexpr const char* kAlarms = "none:No alarm|9:High-high limit alarm|10:High limit warning";
    constexpr const char* kBlockAlarms = "none:No alarm|1:High-high limit alarm|2:High limit warning";
    constexpr const char* kDiagnosis = "none:No diagnosis pending|0:Hardware failure|9:Power supply failure|31:More";
    // length is set only for octet-string cases and stays 0 otherwise.
    const struct {
        int32_t type;
        const char* list;
        Variant value;
        const char* expected;
        int32_t length = 0;  // bytes of an octet string
    } cases[] = {
        {vt::Unsigned8, kRights, Variant(uint8_t{0}), "Operator"},
        {vt::Unsigned8, kRights, Variant(uint8_t{1}), "Service"},
        {vt::Unsigned8, kRights, Variant(uint8_t{2}), "Supervisor"},
        {vt::Unsigned8, kRights, Variant(uint8_t{3}), "Service, Supervisor"},
        // A set bit without a text is left out; with none of them named, the value stands.
        {vt::Unsigned8, kRights, Variant(uint8_t{5}), "Service"},
        {vt::Unsigned8, kRights, Variant(uint8_t{4}), "4"},
        {vt::Unsigned8, "3:Auto|4:Man|7:O/S", Variant(uint8_t{152}), "Auto, Man, O/S"},
        {vt::Unsigned8, "3:Auto|4:Man|7:O/S", Variant(uint8_t{0}), "0"},
        {vt::Unsigned16, kAlarms, Variant(int32_t{0}), "No alarm"},
        {vt::Unsigned16, kAlarms, Variant(int32_t{0x600}), "High-high limit alarm, High limit warning"},
        {vt::Integer16, kAlarms, Variant(int16_t{0x200}), "High-high limit alarm"},
        // Bits held as bytes, the first byte's bits first, as the page shows them: never as hex.
        {vt::OctetString, kDiagnosis, octets("00000000"), "No diagnosis pending", 4},
        {vt::OctetString, kDiagnosis, octets("01020080"), "Hardware failure, Power supply failure, More", 4},
        {vt::OctetString, kDiagnosis, Variant(int32_t{0}), "No diagnosis pending", 4},  // not read yet
        {vt::OctetString, kBlockAlarms, octets("0600"), "High-high limit alarm, High limit warning", 2},
        {vt::OctetString, kBlockAlarms, octets("0000"), "No alarm", 2},
        // What is set has no text, or the list (the device's diagnosis as its mask leaves it) none.
        {vt::OctetString, kDiagnosis, octets("00000100"), "", 4},
        {vt::OctetString, "0:Hardware failure|31:More", octets("00000000"), "", 4},
        {vt::OctetString, "", octets("00000000"), "", 4},
    };
    // For octet strings, bit numbers count from the first byte's lowest bit. For "01020080", byte
    // 0 = 01 gives bit 0, byte 1 = 02 gives bit 9 and byte 3 = 80 gives bit 31. For "0600", byte 0
    // = 06 gives bits 1 and 2. For "00000100", byte 2 = 01 gives bit 16, which has no text, so the
    // display is empty and not the value.
    for (const auto& c : cases) {
        clsDataElement e;
        e.ValueType(c.type);
        // Only octet strings get a length; ValueTypeLength is left as it is for the numeric kinds.
        if (c.length) e.ValueTypeLength(c.length);
        e.ControlType(PXKCTL01::ctBitEnum);
        e.ValueList(c.list);
        // Runs on the list that was just set, before the value is assigned.
        e.ReplaceValueListEntries();
        e.TransientValue(c.value);
        doc.reset();
        xml::Node v = doc.append_child("fdt:DtmParameter");
        // ASSERT ends the test at the first failed write, since the display check would mean
        // nothing after it.
        ASSERT_TRUE(e.WriteToDocVariable(v, ctx));
        // Octet values print as hex in the failure message, and all others print as text.
        EXPECT_EQ(c.expected, attr(v, "fdt:display"))
            << c.list << " at " << (c.value.isByteArray() ? ByteArrayToHexStr(c.value) : c.value.toString());
    }
}

// --- a frame's document, checked ----------------------------------------------------------------

// A variable of a frame's document offered as the runtime offers it: its value read once.
PXKRT02::VariableAnswer offer(clsDataElement& e, const xml::Node& v, const PXKRT02::IDTMContextPtr& ctx,
                              bool unitsSettled = false) {
    // The variable's value is parsed once by rtxml::variableValue, just as the runtime offers it.
    // By default the units count as not yet settled, and the null pointer means the take keeps
    // nothing to put back.
    return e.TakeDtmVariable(v, PXKRT02::rtxml::variableValue(v), ctx, unitsSettled, nullptr);
}

// The fake context's default user may change level-1 elements but not level-3 ones; the last part
// of this test raises the user to reach level 3.
TEST_F(ElementDocuments, AFramesVariableIsTakenOnlyWhenAllowedAndFitting) {
    using PXKRT02::VariableAnswer;
    // length -1 means no length applies; level is the required user level; a null text means the
    // variable has no fdt:Value.
    struct Case {
        const char* what;
        int32_t type;
        int32_t length;
        int32_t level;
        bool writeProtected;
        bool secret;
        Variant value;
        const char* text;  // nullptr: a variable without fdt:Value
        VariableAnswer answer;
    };
    // The answer order shown by the cases: a value equal to the held one is Unchanged at any
    // level, even under write protection. Otherwise the right is checked before the text is
    // converted, so "x" at level 3 is NotAllowed, not NotConvertible. Equality is equality of
    // values: "1.25E+01" equals the held 12.5. "1234.5665" reads as different bits from the held
    // single, so it is refused at level 3.
    const Case cases[] = {
        {"plain text", vt::VisibleString, 8, 1, false, false, T("old"), "new", VariableAnswer::Taken},
        {"empty text clears it", vt::VisibleString, 8, 1, false, false, T("old"), "", VariableAnswer::Taken},
        {"text longer than the element", vt::VisibleString, 8, 1, false, false, T("old"), "123456789",
         VariableAnswer::OutOfRange},
        {"invalid UTF-8", vt::VisibleString, 8, 1, false, false, T("old"), "a\xff", VariableAnswer::NotConvertible},
        {"no code in the device's code page", vt::VisibleString, 8, 1, false, false, T("old"), "\xe6\xbc\xa2",
         VariableAnswer::NotConvertible},
        {"number beyond the kind", vt::Unsigned8, -1, 1, false, false, L(4), "300", VariableAnswer::OutOfRange},
        {"negative for an unsigned kind", vt::Unsigned16, -1, 1, false, false, L(4), "-1", VariableAnswer::OutOfRange},
        {"fraction for a whole kind", vt::Unsigned8, -1, 1, false, false, L(4), "1.5", VariableAnswer::NotConvertible},
        {"no number", vt::Float, -1, 1, false, false, S(1.0f), "abc", VariableAnswer::NotConvertible},
        {"empty for a number", vt::Unsigned8, -1, 1, false, false, L(4), "", VariableAnswer::NotConvertible},
        {"above the user's level", vt::Unsigned8, -1, 3, false, false, L(4), "5", VariableAnswer::NotAllowed},
        {"unreadable above the user's level", vt::Unsigned8, -1, 3, false, false, L(4), "x",
         VariableAnswer::NotAllowed},
        {"write protected", vt::Unsigned8, -1, 1, true, false, L(4), "5", VariableAnswer::NotAllowed},
        {"no value", vt::Unsigned8, -1, 1, false, false, L(4), nullptr, VariableAnswer::NothingToTake},
        // The value the element holds needs no right.
        {"the value it has, above the user's level", vt::Unsigned8, -1, 3, false, false, L(4), "4",
         VariableAnswer::Unchanged},
        {"the value it has, write protected", vt::Unsigned8, -1, 1, true, false, L(4), "4", VariableAnswer::Unchanged},
        {"the empty text it has, above the user's level", vt::VisibleString, 8, 3, false, false, T(""), "",
         VariableAnswer::Unchanged},
        {"the value it has in another spelling", vt::Float, -1, 3, false, false, S(12.5f), "1.25E+01",
         VariableAnswer::Unchanged},
        {"another single that prints alike, above the user's level", vt::Float, -1, 3, false, false,
         S(std::bit_cast<float>(0x449A5225u)), "1234.5665", VariableAnswer::NotAllowed},
        {"a record's own empty text", vt::Node, -1, 3, false, false, Variant(), "", VariableAnswer::Unchanged},
        // An octet string is whole bytes; one not read yet is written empty.
        {"octets not read yet, given empty", vt::OctetString, 4, 3, true, false, Variant(), "",
         VariableAnswer::Unchanged},
        {"empty for octets it holds", vt::OctetString, 4, 1, false, false, octets("0A0B"), "",
         VariableAnswer::NotConvertible},
        {"an odd number of digits", vt::OctetString, 4, 1, false, false, octets("0A0B"), "0A0",
         VariableAnswer::NotConvertible},
        {"whole bytes", vt::OctetString, 4, 1, false, false, octets("0A0B"), "0A0C", VariableAnswer::Taken},
        {"a value for a record", vt::Node, -1, 1, false, false, Variant(), "1", VariableAnswer::NotConvertible},
        // A secret is never taken from a document, nor told apart by what it holds.
        {"secret", vt::VisibleString, 9, 0, false, true, T("old"), "123456", VariableAnswer::NotAllowed},
        {"secret, its own value", vt::VisibleString, 9, 0, false, true, T("old"), "old", VariableAnswer::NotAllowed},
        {"secret as written, without a value", vt::VisibleString, 9, 0, false, true, T("old"), nullptr,
         VariableAnswer::Unchanged},
    };
    // Every case starts from a fresh element with the same name and description, so only the
    // listed fields vary.
    for (const auto& c : cases) {
        clsDataElement e;
        e.Name("PHYS/X");
        e.ValueType(c.type);
        e.ValueTypeLength(c.length);
        e.RequiredUserLevel(c.level);
        e.Secret(c.secret);
        e.Description("own words");
        // SetStatusFlag adds protection without clearing any other bit.
        if (c.writeProtected) e.SetStatusFlag(sf::WriteProtected);
        e.TransientValue(c.value);
        doc.reset();
        xml::Node v = variable("X");
        v.append_attribute("descriptor") = "from outside";
        // Without text the variable has no fdt:Value child, which gives NothingToTake, or
        // Unchanged for a secret.
        if (c.text) v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = c.text;
        EXPECT_EQ(c.answer, offer(e, v, ctx)) << c.what;
        // Any answer other than Taken must leave the held value exactly as it was.
        if (c.answer != VariableAnswer::Taken) {
            EXPECT_TRUE(e.TransientValue().same(c.value)) << c.what;
        }
        // The descriptor goes with a value taken, never alone.
        EXPECT_EQ(c.answer == VariableAnswer::Taken ? "from outside" : "own words", e.Description()) << c.what;
    }
    // A user at the element's level may change it.
    ctx->user->level = PXKRT02::userlevel::PlanningEngineer;
    clsDataElement e;
    e.Name("X");
    e.ValueType(vt::Unsigned8);
    e.RequiredUserLevel(3);
    e.TransientValue(L(4));
    xml::Node v = variable("X");
    v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = "5";
    // At the required level, a different value is taken and held as the element's own kind.
    EXPECT_EQ(VariableAnswer::Taken, offer(e, v, ctx));
    EXPECT_EQ(5, e.TransientValue().toLong());

    // Octets not read yet, given empty as binary data: the value they hold, in another form.
    clsDataElement directory;
    // A write-protected 16-byte octet string that has not been read has no value yet.
    directory.Name("X");
    directory.ValueType(vt::OctetString);
    directory.ValueTypeLength(16);
    directory.SetStatusFlag(sf::WriteProtected);
    doc.reset();
    xml::Node binary = variable("X");
    xml::Node variant = binary.append_child("fdt:Value").append_child("fdt:Variant");
    variant.append_attribute("dataType") = "binary";
    variant.append_child("fdt:BinaryVariable").append_attribute("binData") = "";
    // Empty binary data counts as the same empty value that a display text of "" gives, so even
    // protection does not refuse it.
    EXPECT_EQ(VariableAnswer::Unchanged, offer(directory, binary, ctx));
}

// The inner loops cross every descriptor with an equal or a new value and with a user level below
// or at the required one.
TEST_F(ElementDocuments, ADescriptorIsALabelThatNeverDecides) {
    using PXKRT02::VariableAnswer;
    // Descriptors of another language, of the frame's own words, empty or absent: none makes a
    // variable an edit or a refusal, and an empty one clears no label.
    const struct {
        const char* descriptor;  // nullptr: none
        const char* after;       // the description once a new value was taken
    } cases[] = {
        {"own words", "own words"}, {"Eigene Worte", "Eigene Worte"}, {"", "own words"}, {nullptr, "own words"}};
    for (const auto& c : cases) {
        for (const bool sameValue : {true, false}) {
            for (const int32_t level : {PXKRT02::userlevel::Observer, PXKRT02::userlevel::PlanningEngineer}) {
                ctx->user->level = level;
                clsDataElement e;
                e.Name("X");
                e.ValueType(vt::VisibleString);
                e.ValueTypeLength(16);
                // Operator is required, so the Observer pass is refused a new value and the
                // PlanningEngineer pass may take it.
                e.RequiredUserLevel(PXKRT02::userlevel::Operator);
                e.Description("own words");
                e.TransientValue(T("old"));
                doc.reset();
                xml::Node v = variable("X");
                if (c.descriptor) v.append_attribute("descriptor") = c.descriptor;
                v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") =
                    sameValue ? "old" : "new";
                const bool allowed = level >= PXKRT02::userlevel::Operator;
                // An equal value is Unchanged at either level. A new value is Taken when allowed
                // and NotAllowed otherwise, and the descriptor never changes this.
                const VariableAnswer expected = sameValue ? VariableAnswer::Unchanged
                                                : allowed ? VariableAnswer::Taken
                                                          : VariableAnswer::NotAllowed;
                const std::string what = std::string(c.descriptor ? c.descriptor : "(none)") +
                                         (sameValue ? ", same value" : ", new value") + ", level " +
                                         std::to_string(level);
                EXPECT_EQ(expected, offer(e, v, ctx)) << what;
                // The description changes only with a Taken value, and then only to a non-empty
                // descriptor.
                EXPECT_EQ(expected == VariableAnswer::Taken ? c.after : "own words", e.Description()) << what;
            }
        }
    }
}

// The element holds its value in unit 1322; "1[kg/s]" is Unchanged, so 1322 is kg/s. 12.5 kg/h is
// therefore held as 12.5/3600. Another quantity, an unknown unit name, or a result too small for a
// float (1e-42/3600) is NotConvertible.
TEST_F(ElementDocuments, AValueInAnotherUnitIsConvertedOnceTheUnitsAreSettled) {
    using PXKRT02::VariableAnswer;
    const struct {
        const char* text;
        VariableAnswer answer;
        float value;
    } cases[] = {
        {"12.5[kg/h]", VariableAnswer::Taken, 12.5f / 3600},
        {"12.5[kg/s]", VariableAnswer::Taken, 12.5f},
        {"12.5[]", VariableAnswer::Taken, 12.5f},
        {"1[kg/s]", VariableAnswer::Unchanged, 1.0f},          // its own value and unit
        {"12.5[m³/h]", VariableAnswer::NotConvertible, 1.0f},  // another quantity
        {"12.5[furlongs]", VariableAnswer::NotConvertible, 1.0f},
        {"1e-42[kg/h]", VariableAnswer::NotConvertible, 1.0f},  // in kg/s too small for a float
    };
    for (const auto& c : cases) {
        clsDataElement e;
        e.Name("TB/LIMIT");
        e.ValueType(vt::Float);
        // The initial and the transient unit are both 1322, so the check below shows that a take
        // converts into the unit and never changes it.
        e.nInitUnit(1322);
        e.nTransientUnit(1322);
        e.TransientValue(S(1.0f));
        doc.reset();
        xml::Node v = variable("TB/LIMIT");
        v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = c.text;
        // "[]" names no unit; every other text in the table names one.
        const bool inUnit = std::string(c.text).find("[]") == std::string::npos;
        if (inUnit) {
            // While the units are not settled, a value that names a unit is put off with Later.
            EXPECT_EQ(VariableAnswer::Later, offer(e, v, ctx)) << c.text;
        }
        // The second offer settles the units only for texts that name a unit; a "[]" text is
        // answered at once either way.
        EXPECT_EQ(c.answer, offer(e, v, ctx, inUnit)) << c.text;
        EXPECT_FLOAT_EQ(c.value, e.TransientValue().toSingle()) << c.text;
        EXPECT_EQ(1322, e.nTransientUnit()) << c.text;
    }
}

// A number from a document is what the element's type holds of it, as a typed number is: each type
// at its edges takes the same numbers from either and holds them as the same value; a number the
// type cannot hold (a fraction of a whole number, one too small for a float that it would hold as
// 0) is not convertible, never stored rounded; and no zero keeps a minus sign for the device.
TEST_F(ElementDocuments, ANumberAtTheEdgesOfItsTypeIsTakenFromADocumentAsTyped) {
    using PXKRT02::VariableAnswer;
    // Short names keep the case table readable.
    constexpr VariableAnswer kTaken = VariableAnswer::Taken, kNotConvertible = VariableAnswer::NotConvertible,
                             kOutOfRange = VariableAnswer::OutOfRange;
    // value is the number held after a Taken answer. asTyped false marks the cases where typing
    // the same text gives a different answer or value.
    const struct {
        int32_t type;
        const char* text;
        VariableAnswer answer;
        double value = 0;     // taken: the value held
        bool asTyped = true;  // typed, the same number gives the same answer and value
    } cases[] = {
        {vt::Unsigned8, "0", kTaken, 0},
        {vt::Unsigned8, "255", kTaken, 255},
        {vt::Unsigned8, "-1", kOutOfRange},
        {vt::Unsigned8, "256", kOutOfRange},
        {vt::Unsigned16, "65535", kTaken, 65535},
        {vt::Unsigned16, "65536", kOutOfRange},
        {vt::Unsigned24, "16777215", kTaken, 16777215},
        {vt::Unsigned24, "16777216", kOutOfRange},
        {vt::Integer16, "-32768", kTaken, -32768},
        {vt::Integer16, "32767", kTaken, 32767},
        {vt::Integer16, "-32769", kOutOfRange},
        {vt::Integer16, "32768", kOutOfRange},
        {vt::Integer24, "-8388608", kTaken, -8388608},
        {vt::Integer24, "8388607", kTaken, 8388607},
        {vt::Integer24, "-8388609", kOutOfRange},
        {vt::Integer24, "8388608", kOutOfRange},
        {vt::Integer32, "-2147483648", kTaken, -2147483648.0},
        {vt::Integer32, "2147483647", kTaken, 2147483647},
        {vt::Integer32, "-2147483649", kOutOfRange},
        {vt::Integer32, "2147483648", kOutOfRange},
        {vt::Unsigned32, "4294967295", kTaken, 4294967295.0},
        {vt::Unsigned32, "4294967296", kOutOfRange},
        {vt::Unsigned32, "-1", kOutOfRange},
        // A whole number: a fraction, however small, is none; a zero is one without a sign.
        {vt::Unsigned8, "0.5", kNotConvertible},
        {vt::Integer16, "1e-46", kNotConvertible},
        {vt::Integer32, "-1e-400", kNotConvertible},
        {vt::Unsigned32, "2.5", kNotConvertible},
        {vt::Integer16, "-0", kTaken, 0},
        {vt::Integer32, "1e2", kTaken, 100},
        // A float: its largest and its smallest values, and those beyond. A document gives every
        // finite single, as the DTM's own documents write them, and the sign of a zero; typed, a
        // number keeps the type's limits and a zero has no sign.
        {vt::Float, "3.402823e38", kTaken, 3.4028230607370965e38},
        {vt::Float, "-3.402823e38", kTaken, -3.4028230607370965e38},
        {vt::Float, "3.4028235e38", kTaken, 3.4028234663852886e38, false},
        {vt::Float, "-3.4028235e38", kTaken, -3.4028234663852886e38, false},
        {vt::Float, "3.4028236e38", kOutOfRange},
        {vt::Float, "-3.5e38", kOutOfRange},
        {vt::Float, "1.1754944e-38", kTaken, 1.1754943508222875e-38},
        {vt::Float, "1.5e-45", kTaken, 1.401298464324817e-45},
        {vt::Float, "1e-46", kNotConvertible},
        {vt::Float, "-1e-46", kNotConvertible},
        {vt::Float, "1e-400", kNotConvertible},
        {vt::Float, "-0", kTaken, -0.0, false},
        {vt::Float, "-0.0e5", kTaken, -0.0, false},
        {vt::Float, "+0", kTaken, 0},
        // A double: its largest and its smallest values, and those beyond.
        {vt::Double, "1.79769313486231e308", kTaken, 1.79769313486231e308},
        {vt::Double, "-1.79769313486231e308", kTaken, -1.79769313486231e308},
        {vt::Double, "1.7976931348623157e308", kOutOfRange},
        {vt::Double, "4.9e-324", kTaken, 4.9406564584124654e-324},
        {vt::Double, "1e-46", kTaken, 1e-46},
        {vt::Double, "1e-400", kNotConvertible},
        {vt::Double, "-0", kTaken, 0},
    };
    // SCOPED_TRACE labels every failure in the iteration with its text and type code.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(c.type));
        clsDataElement e;
        e.Name("TB/X");
        e.ValueType(c.type);
        // 7 converted to the element's own kind gives a held value of the right kind, so "no
        // change" can be checked with same().
        const Variant held = e.GetTypedValue(Variant(int16_t{7}));
        e.TransientValue(held);
        doc.reset();
        xml::Node v = variable("TB/X");
        v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = c.text;
        // The units count as settled, so no case gets Later.
        EXPECT_EQ(offer(e, v, ctx, true), c.answer);
        if (c.answer != kTaken) {
            EXPECT_TRUE(e.TransientValue().same(held));
        } else {
            // The signbit check separates -0 from 0: a Float "-0" keeps its sign, while Integer16
            // and Double "-0" are held as +0.
            EXPECT_EQ(e.TransientValue().toDouble(), c.value);
            EXPECT_EQ(std::signbit(e.TransientValue().toDouble()), std::signbit(c.value));
        }
        // Cases at the float's limits or with a signed zero differ when typed, so they stop here.
        if (!c.asTyped) continue;
        // As typed: the same number taken, the same value held.
        const Variant typed = e.GetTypedValue(T(c.text));
        // A typed text counts as taken when GetTypedValue gives a value and CalcParamErrorFlags
        // finds no error in it.
        const bool typedTaken = !typed.isNull() && e.CalcParamErrorFlags(ctx, typed) == 0;
        EXPECT_EQ(typedTaken, c.answer == kTaken) << typeName(typed);
        if (c.answer == kTaken) {
            // A typed value must match in kind and in value, not only when compared as a double.
            EXPECT_TRUE(typed.same(e.TransientValue())) << typeName(typed) << " " << typeName(e.TransientValue());
        }
    }
}

// A float goes out of a document as the shortest text that reads back as its bits, in the form the
// documents always wrote where that form gives them back; the element of another project takes the
// same bits from it, and the element that wrote it takes it as no change.
TEST_F(ElementDocuments, AFloatsTextGivesItsBitsBackToAnyProject) {
    using PXKRT02::VariableAnswer;
    // Each case gives the bits of a single and the shortest text that reads back as those bits.
    // For example, "1234.567" gives 449A5225, so 449A5221 needs the eight digits of "1234.5665".
    const struct {
        uint32_t bits;
        const char* text;
    } cases[] = {
        {0x3DCCCCCD, "0.1"},
        {0x41480000, "12.5"},
        {0x449A5225, "1234.567"},
        {0x449A5221, "1234.5665"},  // seven digits would give 449A5225
        {0x3EAAAAAB, "0.33333334"},
        {0x3F800001, "1.0000001"},
        {0x38D1B717, "0.0001"},
        {0x3727C5AC, "1E-05"},
        {0x4B189680, "1E+07"},
        {0x4B800000, "16777216"},  // whole numbers above 2^24
        {0x4B800001, "16777218"},
        {0xCB800001, "-16777218"},
        {0x7E967699, "1E+38"},
        {0x7F7FFFFD, "3.402823E+38"},
        {0x7F7FFFFF, "3.4028235E+38"},  // the largest finite
        {0xFF7FFFFF, "-3.4028235E+38"},
        {0x00800000, "1.1754944E-38"},  // the smallest normal
        {0x007FFFFF, "1.1754942E-38"},  // the largest denormal
        {0x006CE3EE, "1E-38"},
        {0x15AE43FD, "7.038531E-26"},  // read as a double first, it would round twice, to 15AE43FE
        {0x00000001, "1E-45"},         // the smallest denormal
        {0x80000001, "-1E-45"},
        {0x00000000, "0"},
        {0x80000000, "-0"},
    };
    // Source and target are set up the same way, so they differ only in the value they hold.
    const auto holding = [](clsDataElement& e, float value) {
        e.Name("FUNC/4/TOT/PRESET_TOT");
        e.ValueType(vt::Float);
        e.RelIndex(16);
        e.TransientValue(S(value));
    };
    // Each case writes from one element and offers the text back to it and to three others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clsDataElement source;
        holding(source, std::bit_cast<float>(c.bits));
        doc.reset();
        xml::Node v = variable("FUNC/4/TOT/PRESET_TOT");
        ASSERT_TRUE(source.WriteToDtmVariable(v, ctx));
        // Unit 0 adds "[]" after the text.
        EXPECT_EQ(std::string(c.text) + "[]", attr(v.child("fdt:Value").child("fdt:Display"), "string"));
        // The writer reads its own text as its own bits, so it sees no change.
        EXPECT_EQ(offer(source, v, ctx, true), VariableAnswer::Unchanged);
        // Targets that hold 7, -0 and +0 must all end with the case's bits. The signed zeros are
        // told apart, so a target holding -0 that is offered "0" answers Taken.
        for (const float other : {7.0f, -0.0f, 0.0f}) {
            clsDataElement target;
            holding(target, other);
            EXPECT_EQ(offer(target, v, ctx, true),
                      std::bit_cast<uint32_t>(other) == c.bits ? VariableAnswer::Unchanged : VariableAnswer::Taken);
            // Bits are compared, not values, so -0 against 0 and adjacent singles both count.
            EXPECT_EQ(std::bit_cast<uint32_t>(target.TransientValue().asSingle()), c.bits);
        }
    }
    // Other writers' texts are rounded once, to the nearest single: never through a double first.
    const struct {
        const char* text;
        uint32_t bits;
    } read[] = {
        {"1.00000005960464477539062500000001", 0x3F800001},  // just above the middle of 1 and 1.0000001
        {"1.000000059604644775390625", 0x3F800000},          // the middle: to the even one
        {"3.40282356e38", 0x7F7FFFFF},
        {"0.1[]", 0x3DCCCCCD},
    };
    // Each target holds 7, so every text in the table must give Taken.
    for (const auto& c : read) {
        SCOPED_TRACE(c.text);
        clsDataElement target;
        holding(target, 7.0f);
        doc.reset();
        xml::Node v = variable("FUNC/4/TOT/PRESET_TOT");
        v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = c.text;
        // The units are settled, and a "[]" suffix on "0.1[]" is read just like the bare text.
        EXPECT_EQ(offer(target, v, ctx, true), VariableAnswer::Taken);
        EXPECT_EQ(std::bit_cast<uint32_t>(target.TransientValue().asSingle()), c.bits);
    }
}

// Blanks around a document's number are no part of it: the number between them is read whole, as
// its schema type collapses them.
TEST_F(ElementDocuments, BlanksAroundADocumentsNumberAreNoPartOfIt) {
    using PXKRT02::VariableAnswer;
    // value is used only when the answer is Taken; otherwise the held 7 must remain.
    const struct {
        int32_t type;
        const char* text;
        VariableAnswer answer;
        double value = 0;
    } cases[] = {
        {vt::Unsigned8, " 5 ", VariableAnswer::Taken, 5},
        {vt::Unsigned8, "\t5\n", VariableAnswer::Taken, 5},
        {vt::Float, "  12.5  ", VariableAnswer::Taken, 12.5},
        {vt::Float, " -0.5[]", VariableAnswer::Taken, -0.5},
        {vt::Unsigned8, " 1.5 ", VariableAnswer::NotConvertible},
        {vt::Unsigned8, "5 5", VariableAnswer::NotConvertible},
        {vt::Unsigned8, "  ", VariableAnswer::NotConvertible},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clsDataElement e;
        e.Name("TB/X");
        e.ValueType(c.type);
        // Every case starts from 7 in the element's own kind.
        e.TransientValue(e.GetTypedValue(Variant(int16_t{7})));
        doc.reset();
        xml::Node v = variable("TB/X");
        v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = c.text;
        EXPECT_EQ(offer(e, v, ctx, true), c.answer);
        // A refused text leaves 7, as the failure cases show: an inner blank between digits, a
        // fraction, or nothing but blanks.
        EXPECT_EQ(e.TransientValue().toDouble(), c.answer == VariableAnswer::Taken ? c.value : 7.0);
    }
}

// A value a project file gave that the element cannot hold stays marked until a value it holds comes
// in its place: a document's value taken ends the mark, and the element reads ok; put back, the
// value and its mark return.
TEST_F(ElementDocuments, ADocumentsValueTakenEndsTheMarkOfAValueTheElementCannotHold) {
    // A bag value that does not fit the type is kept but marked.
    clsDataElement e;
    e.Name("TB/X");
    e.ValueType(vt::Unsigned8);
    com::PropertyBag bag;
    // 300 does not fit an Unsigned8, yet the read still returns true.
    bag.WriteProperty("TB/X", L(300));
    ASSERT_TRUE(e.ReadFromPropBag(bag, ctx));
    // The mark is kept apart from the status flags as the stored-value fault.
    ASSERT_EQ(e.StoredValueFault(), ie::OutOfRange);
    xml::Node v = variable("TB/X");
    v.append_child("fdt:Value").append_child("fdt:Display").append_attribute("string") = "5";
    // Receives what the take replaces, so PutBack can restore it.
    PXKRT02::ReplacedByTake replaced;
    // Units are settled, and the fake context's default user may change this element, so "5" is
    // taken.
    ASSERT_EQ(e.TakeDtmVariable(v, PXKRT02::rtxml::variableValue(v), ctx, true, &replaced),
              PXKRT02::VariableAnswer::Taken);
    // The take clears both the stored-value fault and the input error bits.
    EXPECT_EQ(e.StoredValueFault(), 0);
    EXPECT_EQ(e.StatusFlags() & sf::InputErrorMask, 0);
    EXPECT_EQ(e.TransientValue().toLong(), 5);
    doc.reset();
    xml::Node written = variable("TB/X");
    e.WriteToDtmVariable(written, ctx);
    // With the mark gone, the element is written with an "ok" status.
    EXPECT_EQ(attr(written, "statusFlag"), "ok");

    // PutBack consumes what was replaced and restores both the value 300 and its OutOfRange mark.
    e.PutBack(std::move(replaced), ctx);
    EXPECT_EQ(e.TransientValue().toLong(), 300);
    EXPECT_EQ(e.StoredValueFault(), ie::OutOfRange);
}

// A time is read in every form of the schema's dateTime and date as the time it states, and
// compared as a time: the one the element holds, in any form, is no edit at any level, and a form
// no time parameter reads is not convertible before any right is asked. A text takes a TimeData
// as that time without a zone, a date as the day it states; a display text stays the text it is.
TEST_F(ElementDocuments, TimesAreReadInEveryFormOfTheSchemaAndComparedAsTimes) {
    using PXKRT02::VariableAnswer;
    // Every non-text case holds this time without a zone. Level 5 is set for those cases, so any
    // different time is refused.
    const com::Date held{2.0};  // 1900-01-01 00:00
    const struct {
        const char* what;
        int32_t type;
        bool timeData;  // else a display text
        const char* text;
        VariableAnswer answer;
        // An empty Variant in after means the value must remain what it was.
        Variant after;  // nullptr kind: as it was
    } cases[] = {
        {"the held time", vt::DateTime, false, "1900-01-01T00:00:00", VariableAnswer::Unchanged, {}},
        {"with a fraction", vt::DateTime, false, "1900-01-01T00:00:00.000", VariableAnswer::Unchanged, {}},
        {"in UTC", vt::DateTime, false, "1900-01-01T00:00:00Z", VariableAnswer::Unchanged, {}},
        {"with a zero offset", vt::DateTime, true, "1900-01-01T00:00:00+00:00", VariableAnswer::Unchanged, {}},
        {"as a date", vt::DateTime, true, "1900-01-01", VariableAnswer::Unchanged, {}},
        {"as a date in UTC", vt::DateTimeReadOnly, true, "1900-01-01Z", VariableAnswer::Unchanged, {}},
        {"the same time in another zone",
         vt::DateTime17,
         true,
         "1899-12-31T19:00:00-05:00",
         VariableAnswer::Unchanged,
         {}},
        {"the same clock time in another zone, a later time",
         vt::DateTime,
         true,
         "1900-01-01T00:00:00-05:00",
         VariableAnswer::NotAllowed,
         {}},
        {"a millisecond later", vt::DateTime, false, "1900-01-01T00:00:00.001", VariableAnswer::NotAllowed, {}},
        {"no time of the schema", vt::DateTime, false, "01.01.1900", VariableAnswer::NotConvertible, {}},
        {"no time of the schema as TimeData",
         vt::DateTime17,
         true,
         "1900-01-01T00:00",
         VariableAnswer::NotConvertible,
         {}},
        {"a date into a text", vt::VisibleString, true, "2024-02-29Z", VariableAnswer::Taken, T("2024-02-29")},
        {"a date with an offset into a text is that day", vt::VisibleString, true, "2024-02-29+14:00",
         VariableAnswer::Taken, T("2024-02-29")},
        {"a time with an offset into a text", vt::VisibleString, true, "2024-02-29T10:00:00.50-05:00",
         VariableAnswer::Taken, T("2024-02-29T15:00:00.5")},
        {"a time too long for the text",
         vt::VisibleString,
         true,
         "2024-02-29T10:00:00.123456789012345Z",
         VariableAnswer::OutOfRange,
         {}},
        {"no time of the schema into a text",
         vt::VisibleString,
         true,
         "29.02.2024",
         VariableAnswer::NotConvertible,
         {}},
        {"a display text of a time stays a text", vt::VisibleString, false, "2024-02-29Z", VariableAnswer::Taken,
         T("2024-02-29Z")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsDataElement e;
        e.Name("PHYS/X");
        e.ValueType(c.type);
        // Text elements take a changed time as text. All other kinds compare the offered time with
        // the held one.
        const bool text = c.type == vt::VisibleString;
        // 32 characters is enough for every text in the table except the one with a fifteen-digit
        // fraction, which gives OutOfRange.
        e.ValueTypeLength(text ? 32 : -1);
        // Times are the device's: no user changes them.
        e.RequiredUserLevel(text ? 1 : 5);
        e.TransientValue(text ? T("old") : Variant(held));
        doc.reset();
        xml::Node v = variable("X");
        xml::Node value = v.append_child("fdt:Value");
        // A TimeData variant and a display text are built alike. Only TimeData is turned into a
        // text for a string element; a display text is taken as written.
        if (c.timeData)
            value.append_child("fdt:Variant").append_child("fdt:TimeData").append_attribute("time") = c.text;
        else
            value.append_child("fdt:Display").append_attribute("string") = c.text;
        // Kept before the offer so that the "as it was" cases can be compared.
        const Variant was = e.TransientValue();
        EXPECT_EQ(c.answer, offer(e, v, ctx));
        EXPECT_TRUE(e.TransientValue().same(c.after.isEmpty() ? was : c.after)) << e.TransientValue().toString();
        // The time a variable gives is the same value in any of its forms.
        if (!text && c.answer == VariableAnswer::Unchanged) {
            const PXKRT02::VariableValue given = PXKRT02::rtxml::variableValue(v);
            EXPECT_TRUE(e.HoldsDtmValue(given, ctx));
            EXPECT_TRUE(e.SameDtmValue(given, {PXKRT02::VariableValue::Form::Display, "1900-01-01T00:00:00"}, ctx));
        }
    }
}
