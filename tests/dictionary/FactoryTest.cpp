// The element factory, the slot/index rule and the common element builders, on a bare collection.

#include <optional>
#include <string>
#include <vector>

#include "dictionary/DataModel_P3_General.h"
#include "platform/com/Error.h"
#include "platform/runtime/ICommunicationManager.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;
using namespace QDV730DTM;

using FactoryTest = DictionaryFixture;

// Each row gives a type, a requested length and an initial value, together with the length and
// initial value the factory should end with. The factory's fixed defaults are checked on every
// row.
TEST_F(FactoryTest, DerivesLengthsAndOctetStringValues) {
    const com::Variant array(bytes({7, 8}));
    struct Case {
        int32_t type, length;
        com::Variant initial;
        int32_t expectedLength;
        com::Variant expectedInitial;
    };
    // A length of -1 stays -1 for VisibleString, becomes the type's size for DateTime17 (17) and
    // Unsigned32 (4), and becomes 0 for Decimal, for the unknown type 99 and for OctetString. A
    // numeric initial value for an OctetString is expanded to length copies of that byte, e.g. 3
    // and 255 give 255 255 255. Empty or byte-array values are kept.
    const Case cases[] = {
        {vt::VisibleString, -1, com::Variant(""), -1, com::Variant("")},
        {vt::DateTime17, -1, com::Variant(), 17, com::Variant()},
        {vt::Decimal, -1, com::Variant(), 0, com::Variant()},
        {99, -1, com::Variant(), 0, com::Variant()},
        {vt::Unsigned32, -1, com::Variant(int16_t{0}), 4, com::Variant(int16_t{0})},
        {vt::OctetString, 4, com::Variant(int16_t{0}), 4, com::Variant(bytes({0, 0, 0, 0}))},
        {vt::OctetString, 3, com::Variant(int16_t{255}), 3, com::Variant(bytes({255, 255, 255}))},
        {vt::OctetString, 12, com::Variant(), 12, com::Variant()},
        {vt::OctetString, 6, array, 6, array},
        {vt::OctetString, -1, com::Variant(int16_t{5}), 0, com::Variant(int16_t{5})},
    };
    // n names the elements E0, E1 and so on, so every row gets a fresh name; it also labels the
    // trace.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const auto e = AddDataElement(*parameters, "E" + std::to_string(n++), c.initial, c.type, c.length);
        EXPECT_EQ(e->ValueTypeLength(), c.expectedLength);
        EXPECT_TRUE(e->InitialValue().same(c.expectedInitial));
        EXPECT_EQ(e->RawByteOrder(), c.type == vt::OctetString);
        EXPECT_EQ(e->ElementMode(), 144);
        EXPECT_EQ(e->RequiredUserLevel(), 1);
        EXPECT_EQ(e->ControlType(), 1);
        EXPECT_EQ(e->BlockType(), pbfNoneBlock);
    }
    // 256 does not fit in one byte, and text cannot fill an octet string, so both calls are
    // expected to throw com::Error.
    EXPECT_THROW(AddDataElement(*parameters, "Big", com::Variant(int16_t{256}), vt::OctetString, 2), com::Error);
    EXPECT_THROW(AddDataElement(*parameters, "Text", com::Variant("x"), vt::OctetString, 2), com::Error);
}

// The sixth argument names the element to insert before, and the seventh the one to insert after.
// C lands before D and B after A, giving A B C D. An anchor that does not exist throws.
TEST_F(FactoryTest, PlacesBeforeOrAfterAnElement) {
    AddDataElement(*parameters, "A", {}, vt::Unsigned8, -1);
    AddDataElement(*parameters, "D", {}, vt::Unsigned8, -1);
    AddDataElement(*parameters, "C", {}, vt::Unsigned8, -1, com::Variant("D"));
    AddDataElement(*parameters, "B", {}, vt::Unsigned8, -1, {}, com::Variant("A"));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_THROW(AddDataElement(*parameters, "E", {}, vt::Unsigned8, -1, com::Variant("missing")), com::Error);
}

// For the physical, transducer and function blocks the index is 16 plus the relative index (AI 7
// with rel 10 gives 26, and TOT 4 with rel 14 gives 30). The directory's index equals the relative
// index. The slot is the block number for function blocks, 0 for the physical block, 1 for the
// directory and 9 for transducer block 1. A block of type none keeps -1/-1.
TEST_F(FactoryTest, SlotAndIndexFollowTheBlock) {
    struct Case {
        ProfibusBlockFlags type;
        int16_t number, relIndex, slot, index;
    };
    const Case cases[] = {
        {pbfDeviceDirectory, 0, 1, 1, 1},   {pbfPhysicalBlock, 0, 25, 0, 41},    {pbfTransducerBlock, 1, 0, 9, 16},
        {pbfFunctionAIBlock, 7, 10, 7, 26}, {pbfFunctionTOTBlock, 4, 14, 4, 30}, {pbfNoneBlock, 3, 5, -1, -1},
    };
    for (const auto& c : cases) {
        clsDataElement e;
        e.BlockType(c.type);
        e.BlockNumber(c.number);
        e.RelIndex(c.relIndex);
        SetSlotAndIndex(e);
        EXPECT_EQ(e.Slot(), c.slot) << c.type;
        EXPECT_EQ(e.index(), c.index) << c.type;
    }
}

// The prefix is passed without BLK_OBJ. The builder appends BLK_OBJ/ and creates a node plus
// twelve members, and every one of them carries the given block type and number.
TEST_F(FactoryTest, BlockObjectPrefixIsNormalised) {
    CreateBlockObject(*parameters, "FUNC/2/AI", pbfFunctionAIBlock, 2, com::Variant(int16_t{2}),
                      com::Variant(int16_t{1}), com::Variant(int16_t{1}), com::Variant(int16_t{36}),
                      com::Variant(int16_t{752}));
    const auto all = names();
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.front(), "FUNC/2/AI/BLK_OBJ/");
    EXPECT_EQ(all[1], "FUNC/2/AI/BLK_OBJ/Reserved");
    // Reserved is expected to be 250, while Number_of_Parameters takes the 36 passed in.
    EXPECT_EQ(element("FUNC/2/AI/BLK_OBJ/Reserved")->InitialValue().toLong(), 250);
    EXPECT_EQ(element("FUNC/2/AI/BLK_OBJ/Number_of_Parameters")->InitialValue().toLong(), 36);
    EXPECT_EQ(element("FUNC/2/AI/BLK_OBJ/Number_of_Views")->DataPosition(), 19);
    for (const auto& n : all) {
        EXPECT_EQ(element(n)->BlockType(), pbfFunctionAIBlock);
        EXPECT_EQ(element(n)->BlockNumber(), 2);
    }
}

// Each measured value takes four consecutive relative indexes: the record at the base, UNITS at
// +1, LO_LIMIT at +2 and HI_LIMIT at +3 (100 to 103 for CURRENT). With the node, Value and Status
// that makes six elements per call, so two calls give twelve.
TEST_F(FactoryTest, ManufacturerMeasuredValueTakesFourIndexes) {
    const std::string prefix = "TRANS/1/FlowCori/";
    CreateManuMeasuredValue(1, prefix, *parameters, 100, "CURRENT", 1211, 4.0f, 20.0f, false);
    // The last argument decides the UNITS element's mode and flags: false gives 145 with flags 1,
    // and true gives 147 with flags 0, as the table below shows.
    CreateManuMeasuredValue(1, prefix, *parameters, 68, "SOLUTE_FLOW", 1322, -0.3333333f, 0.3333333f, true);
    EXPECT_EQ(names().size(), 12u);

    struct Case {
        const char* path;
        int relIndex, type, mode, flags, dataPosition, unit;
    };
    // Status sits at data position 4, right after the four-byte Float value. The limits and units
    // are single values at position 0.
    const Case cases[] = {
        {"MANU/CURRENT/", 100, vt::Node, 1, 0, -1, 0},
        {"MANU/CURRENT/Value", 100, vt::Float, 144, 3, 0, 1211},
        {"MANU/CURRENT/Status", 100, vt::Unsigned8, 144, 3, 4, 0},
        {"MANU/CURRENT_UNITS", 101, vt::Unsigned16, 145, 1, 0, 0},
        {"MANU/CURRENT_LO_LIMIT", 102, vt::Float, 145, 1, 0, 1211},
        {"MANU/CURRENT_HI_LIMIT", 103, vt::Float, 145, 1, 0, 1211},
        {"MANU/SOLUTE_FLOW_UNITS", 69, vt::Unsigned16, 147, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto e = element(prefix + c.path);
        EXPECT_EQ(e->RelIndex(), c.relIndex);
        EXPECT_EQ(e->ValueType(), c.type);
        EXPECT_EQ(e->ElementMode(), c.mode);
        EXPECT_EQ(e->StatusFlags(), c.flags);
        EXPECT_EQ(e->DataPosition(), c.dataPosition);
        EXPECT_EQ(e->nInitUnit(), c.unit);
        EXPECT_EQ(e->BlockType(), pbfTransducerBlock);
        EXPECT_EQ(e->BlockNumber(), 1);
    }
    // The UNITS element takes the unit code passed in (1211) as its initial value. SOLUTE_FLOW's
    // LO_LIMIT takes the low limit argument unchanged.
    EXPECT_EQ(element(prefix + "MANU/CURRENT_UNITS")->RequiredUserLevel(), 2);
    EXPECT_TRUE(element(prefix + "MANU/CURRENT_UNITS")->InitialValue().same(com::Variant(int16_t{1211})));
    EXPECT_TRUE(element(prefix + "MANU/SOLUTE_FLOW_LO_LIMIT")->InitialValue().same(com::Variant(-0.3333333f)));
    // A base index of 32766 is expected to be rejected with com::Error.
    EXPECT_THROW(CreateManuMeasuredValue(1, prefix, *parameters, 32766, "X", 0, 0, 0, false), com::Error);
}

// The template is given a block, comm-error flags, validity, an optional mark, a unit, a label and
// a range, so that the clone shows which of these it inherits.
TEST_F(FactoryTest, CloneTakesTheTemplateButNotItsPlaceOrFlags) {
    auto t = AddDataElement(*parameters, "T/ST_REV", com::Variant(int16_t{3}), vt::Unsigned16, -1);
    t->BlockType(pbfFunctionAIBlock);
    t->BlockNumber(3);
    t->RelIndex(1);
    t->DataPosition(0);
    t->StatusFlags(sf::Dynamic | PXKRT02::commerror::NoResponse | PXKRT02::commerror::BadResponse);
    t->Validity(false);
    t->ParamOptional(true);
    t->nInitUnit(1322);
    t->Label("Revision");
    t->SetRange(0, com::Variant(int16_t{0}), com::Variant(int16_t{9}));
    AddDataElement(*parameters, "After", {}, vt::Unsigned8, -1);

    // The clone takes relative index 224 and data position 0, and it is appended at the end after
    // "After" rather than beside its template.
    const auto c = CloneDataElement(*parameters, "T/VIEW1/ST_REV", "T/ST_REV", 224, 0);
    EXPECT_EQ(names().back(), "T/VIEW1/ST_REV");
    EXPECT_EQ(c->RelIndex(), 224);
    EXPECT_EQ(c->DataPosition(), 0);
    EXPECT_EQ(c->ElementMode(), 144);
    // The template's NoResponse and BadResponse bits do not reach the clone; it ends with
    // WriteProtected plus Dynamic.
    EXPECT_EQ(c->StatusFlags(), sf::WriteProtected | sf::Dynamic);
    EXPECT_FALSE(c->Validity());
    EXPECT_TRUE(c->ParamOptional());
    EXPECT_EQ(c->BlockType(), pbfFunctionAIBlock);
    EXPECT_EQ(c->BlockNumber(), 3);
    EXPECT_EQ(c->nInitUnit(), 1322);
    EXPECT_EQ(c->Label(), "Revision");
    EXPECT_TRUE(c->InitialValue().same(com::Variant(int16_t{3})));
    com::Variant lo, hi;
    // The template's range 0..9 is not copied.
    EXPECT_FALSE(c->GetRange(0, lo, hi));
    EXPECT_THROW(CloneDataElement(*parameters, "X", "missing", 1, 0), com::Error);
}

// The two calls differ in their upper bound, their first flag and their control type. The
// read-only one (std::nullopt, false) is expected to end with mode 145, flags 3 and no range
// despite its lower bound. The writable one (true) gets 147, flags 0 and a range up to 11945.
TEST_F(FactoryTest, ParameterElementModesFlagsAndRange) {
    const auto read = CreateParameterElement("P/read", 125, vt::Float, com::Variant(int16_t{0}), 1, *parameters,
                                             com::Variant(-1.0), std::nullopt, false, true, 0, 1318, 0);
    EXPECT_EQ(read->ElementMode(), 145);
    EXPECT_EQ(read->StatusFlags(), 3);
    EXPECT_EQ(read->ControlType(), 0);
    EXPECT_EQ(read->ValueTypeLength(), 0);
    EXPECT_EQ(read->nInitUnit(), 1318);
    // This builder is expected to leave the index at -1.
    EXPECT_EQ(read->index(), -1);
    com::Variant lo, hi;
    EXPECT_FALSE(read->GetRange(0, lo, hi));

    const auto write = CreateParameterElement("P/write", 162, vt::Float, com::Variant(0.0), 1, *parameters,
                                              com::Variant(-11945.0), com::Variant(11945.0), true, true, 3, 0, 0);
    EXPECT_EQ(write->ElementMode(), 147);
    EXPECT_EQ(write->StatusFlags(), 0);
    EXPECT_EQ(write->ControlType(), 3);
    EXPECT_EQ(write->RelIndex(), 162);
    EXPECT_EQ(write->DataPosition(), 0);
    EXPECT_EQ(write->BlockType(), pbfTransducerBlock);
    ASSERT_TRUE(write->GetRange(0, lo, hi));
    EXPECT_EQ(hi.toDouble(), 11945.0);
}

// The transducer limits the function-block defaults are taken from.
class UnitDependentLimitsTest : public DictionaryFixture {
  protected:
    // Creates ±hi limit pairs with unit 0 for the six transducer quantities, except the
    // volume-flow pair, which gets 1349 (m³/h, as the selector 5 row shows).
    void SetUp() override {
        DictionaryFixture::SetUp();
        const std::pair<const char*, double> limits[] = {
            {"MASS_FLOW", 0.3333333}, {"VOLUME_FLOW", 15437.5},           {"DENSITY", 3.0},
            {"TEMPERATURE", 423.15},  {"MANU/MASS_CONCENTRATION", 100.0}, {"MANU/SOLUTE_FLOW", 0.3333333},
        };
        for (const auto& [name, hi] : limits) {
            const std::string base = std::string("TRANS/1/FlowCori/") + name;
            AddDataElement(*parameters, base + "_LO_LIMIT", com::Variant(-hi), vt::Float, -1)->nInitUnit(0);
            AddDataElement(*parameters, base + "_HI_LIMIT", com::Variant(hi), vt::Float, -1)->nInitUnit(0);
        }
        element("TRANS/1/FlowCori/VOLUME_FLOW_LO_LIMIT")->nInitUnit(1349);
        element("TRANS/1/FlowCori/VOLUME_FLOW_HI_LIMIT")->nInitUnit(1349);
    }
};

TEST_F(UnitDependentLimitsTest, SelectorPicksChannelUnitAndLimits) {
    // Five years in seconds: 5 × 365.25 × 86400 = 157788000.
    constexpr double kFiveYears = 157788000.0;
    struct Case {
        int16_t selector, channel, unit;
        const char* text;
        double hi;
    };
    // Selectors 0 and 9 fall back to selector 1's mass-flow result. Flow limits are halved
    // (0.3333333 / 2). Density, temperature and concentration take the transducer limit unchanged.
    // The totals (4 and 8) are the rate times five years, with the hourly volume limit first
    // divided by 3600.
    const Case cases[] = {
        {1, 277, 1322, "kg/s", 0.3333333 / 2},
        {0, 277, 1322, "kg/s", 0.3333333 / 2},
        {9, 277, 1322, "kg/s", 0.3333333 / 2},
        {2, 281, 1103, "kg/L", 3.0},
        {3, 285, 1000, "K", 423.15},
        {4, 277, 1088, "kg", 0.3333333 * kFiveYears},
        {5, 273, 1349, "m³/h", 15437.5 / 2},
        {6, 316, 1343, "% sol/wt", 100.0},
        {7, 324, 1322, "kg/s", 0.3333333 / 2},
        // The hourly volume-flow limit as a rate per second, integrated over five years.
        {8, 273, 1034, "m³", 15437.5 / 3600 * kFiveYears},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        com::Variant channel, unit, text, lo, hi, zero, copy;
        SetUnitDependentLimits(ctx, c.selector, channel, unit, text, lo, hi, zero, copy);
        EXPECT_TRUE(channel.same(com::Variant(c.channel)));
        EXPECT_TRUE(unit.same(com::Variant(c.unit)));
        EXPECT_EQ(text.toString(), c.text);
        // The tolerance is relative because the five-year totals reach about 5.3·10^7 and
        // 6.8·10^8. The low limit is the negated high limit, the zero output is 0.0, and the last
        // output copies the high limit.
        EXPECT_NEAR(hi.toDouble(), c.hi, std::abs(c.hi) * 1e-6);
        EXPECT_NEAR(lo.toDouble(), -c.hi, std::abs(c.hi) * 1e-6);
        EXPECT_TRUE(zero.same(com::Variant(0.0)));
        EXPECT_TRUE(copy.same(hi));
    }
}

TEST_F(UnitDependentLimitsTest, MissingTransducerLimitFails) {
    parameters->Clear();
    com::Variant channel, unit, text, lo, hi, zero, copy;
    // With the collection cleared, the transducer limits cannot be found, and the call is expected
    // to throw com::Error.
    EXPECT_THROW(SetUnitDependentLimits(ctx, 1, channel, unit, text, lo, hi, zero, copy), com::Error);
}

}  // namespace
