// The analog input rules: channel-dependent units, the output unit, unit texts, display formats
// and the write protection of OUT.

#include <string>
#include <vector>

#include "datamodel/ModelAssembly.h"
#include "platform/runtime/ICommunicationManager.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;

// refresh runs RefreshDependentValues for a single element. With languageChanged true the rules
// recompute without announcing anything, as a test below checks.
class AnalogInputRulesTest : public RulesFixture {
  protected:
    void refresh(const std::string& path, bool languageChanged = false) {
        QDV730DTM::RefreshDependentValues(element(path), parameters, languageChanged);
    }
};

// True when every item of part occurs in whole, in the same order.
bool inOrder(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
    // Walks whole once and advances through part at each match, so other items may lie in between;
    // an empty part is always in order.
    size_t i = 0;
    for (const auto& w : whole)
        if (i < part.size() && w == part[i]) ++i;
    return i == part.size();
}

// Editing CHANNEL to 281 sets the output unit to 1103 and moves the channel-unit elements to it.
// They are announced after CHANNEL in this order.
TEST_F(AnalogInputRulesTest, ChannelTakesTheUnitOfItsTransducerVariable) {
    edit("FUNC/1/AI/CHANNEL", com::Variant(int16_t{281}));  // density, in kg/L

    EXPECT_EQ(element("FUNC/1/AI/OUT_SCALE/Unit")->TransientValue().toLong(), 1103);
    for (const char* p : {"PV_SCALE/Up_Val", "PV_SCALE/Lo_Val", "SIMULATE/Value"})
        EXPECT_EQ(element(std::string("FUNC/1/AI/") + p)->nTransientUnit(), 1103) << p;
    EXPECT_TRUE(inOrder(announcedNames(), {"FUNC/1/AI/CHANNEL", "FUNC/1/AI/OUT_SCALE/Unit", "FUNC/1/AI/PV_SCALE/Up_Val",
                                           "FUNC/1/AI/PV_SCALE/Lo_Val", "FUNC/1/AI/SIMULATE/Value"}));
    // The output unit, announced in turn, carries the output values along (mass flow and density
    // are different quantities: the numbers stay).
    EXPECT_EQ(element("FUNC/1/AI/HI_LIM")->nTransientUnit(), 1103);
    EXPECT_FLOAT_EQ(element("FUNC/1/AI/HI_LIM")->TransientValue().toSingle(), 0.16666665f);
}

// With the language flag, PV_SCALE follows the channel to 1103 but OUT_SCALE/Unit stays 1322, and
// no change is announced.
TEST_F(AnalogInputRulesTest, LanguageChangeRecomputesChannelUnitsSilently) {
    element("FUNC/1/AI/CHANNEL")->TransientValue(com::Variant(int16_t{281}));
    refresh("FUNC/1/AI/CHANNEL", true);
    EXPECT_EQ(element("FUNC/1/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1103);
    EXPECT_EQ(element("FUNC/1/AI/OUT_SCALE/Unit")->TransientValue().toLong(), 1322);
    EXPECT_TRUE(takeChanges().empty());
}

// Channel 300 is not in the table, so only CHANNEL is announced and block 2 keeps 1103. Between
// BeginUpdate and EndUpdate, even the known channel 277 leaves both units as they were.
TEST_F(AnalogInputRulesTest, ChannelOutsideTheTableOrDuringABulkChangeChangesNothing) {
    edit("FUNC/2/AI/CHANNEL", com::Variant(int16_t{300}));
    EXPECT_EQ(announcedNames(), std::vector<std::string>{"FUNC/2/AI/CHANNEL"});
    EXPECT_EQ(element("FUNC/2/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1103);

    parameters->BeginUpdate();
    edit("FUNC/2/AI/CHANNEL", com::Variant(int16_t{277}));
    parameters->EndUpdate();
    EXPECT_EQ(element("FUNC/2/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1103);
    EXPECT_EQ(element("FUNC/2/AI/OUT_SCALE/Unit")->TransientValue().toLong(), 1103);
}

// DecPoint gives the number of zeros after the point, and a negative count is treated as 0. Values
// whose magnitude reaches 1000000 take the exponent form, while 999999 does not.
TEST_F(AnalogInputRulesTest, FormatsFollowTheDecimalPointAndTheSizeOfTheValue) {
    struct Case {
        int16_t decPoint;
        double value;
        const char* format;
    };
    const Case cases[] = {
        {3, 12.5, "0.000"},  {0, 12.5, "0"},       {-1, 12.5, "0"},          {2, 1234567, "0.00E+00"},
        {2, 999999, "0.00"}, {2, -999999, "0.00"}, {2, 1000000, "0.00E+00"}, {2, -1000000, "0.00E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.decPoint) + " " + std::to_string(c.value));
        element("FUNC/3/AI/OUT_SCALE/DecPoint")->TransientValue(com::Variant(c.decPoint));
        element("FUNC/3/AI/HI_LIM")->TransientValue(com::Variant(static_cast<float>(c.value)));
        refresh("FUNC/3/AI/HI_LIM");
        refresh("FUNC/3/AI/HI_LIM");  // never a second exponent
        EXPECT_EQ(element("FUNC/3/AI/HI_LIM")->ValueFormat(), c.format);
    }
    // Values shown without the decimal point keep their format.
    refresh("FUNC/3/AI/FSAFE_VALUE");
    refresh("FUNC/3/AI/HI_ALM/Value");
    EXPECT_EQ(element("FUNC/3/AI/FSAFE_VALUE")->ValueFormat(), "");
    EXPECT_EQ(element("FUNC/3/AI/HI_ALM/Value")->ValueFormat(), "");
}

// A DecPoint edit announces itself, then OUT/Value, ALARM_HYS, the four limits and the two output
// scale values, exactly in this list's order.
TEST_F(AnalogInputRulesTest, DecimalPointChangeAnnouncesTheValuesShownWithIt) {
    edit("FUNC/2/AI/OUT_SCALE/DecPoint", com::Variant(int16_t{3}));
    const std::vector<std::string> expected{
        "FUNC/2/AI/OUT_SCALE/DecPoint", "FUNC/2/AI/OUT/Value",        "FUNC/2/AI/ALARM_HYS",
        "FUNC/2/AI/HI_HI_LIM",          "FUNC/2/AI/HI_LIM",           "FUNC/2/AI/LO_LIM",
        "FUNC/2/AI/LO_LO_LIM",          "FUNC/2/AI/OUT_SCALE/Up_Val", "FUNC/2/AI/OUT_SCALE/Lo_Val"};
    EXPECT_EQ(announcedNames(), expected);
    // Announced, each is refreshed and takes the new format.
    EXPECT_EQ(element("FUNC/2/AI/LO_LIM")->ValueFormat(), "0.000");
}

// Unit 1995 puts the output values in code 956 with their numbers kept, while PV_SCALE stays in
// the channel's unit. A table unit, 1324 in block 7, converts them instead.
TEST_F(AnalogInputRulesTest, OutputUnitMovesTheThirteenOutputValues) {
    // A text unit: the block's own code, the numbers stay.
    edit("FUNC/6/AI/OUT_SCALE/Unit", com::Variant(int32_t{1995}));
    for (const char* p : {"OUT/Value", "OUT_SCALE/Up_Val", "ALARM_HYS", "LO_LO_ALM/Value", "FSAFE_VALUE"})
        EXPECT_EQ(element(std::string("FUNC/6/AI/") + p)->nTransientUnit(), 956) << p;
    EXPECT_FLOAT_EQ(element("FUNC/6/AI/HI_LIM")->TransientValue().toSingle(), 100.0f);
    EXPECT_EQ(element("FUNC/6/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1343);  // in the channel's unit

    // A unit of the table converts: kg/s to kg/h.
    edit("FUNC/7/AI/OUT_SCALE/Unit", com::Variant(int32_t{1324}));
    EXPECT_EQ(element("FUNC/7/AI/HI_HI_LIM")->nTransientUnit(), 1324);
    // The default 0.16666665 kg/s times 3600 gives 599.99994, hence the 1e-3 window around 600.
    EXPECT_NEAR(element("FUNC/7/AI/HI_HI_LIM")->TransientValue().toDouble(), 600.0, 1e-3);
    const auto changes = announcedNames();
    EXPECT_TRUE(inOrder(changes, {"FUNC/7/AI/OUT/Value", "FUNC/7/AI/OUT_SCALE/Up_Val", "FUNC/7/AI/FSAFE_VALUE"}));
}

// Editing OUT_UNIT_TEXT stores the text in the table under 957, names 1995 after the text
// element's label, and renews the 1995 entry of the output unit's value list.
TEST_F(AnalogInputRulesTest, OwnUnitTextBecomesAUnitOfTheTable) {
    const auto text = element("FUNC/7/AI/OUT_UNIT_TEXT");
    text->Label("Unit text");
    // The value list is written as code:text pairs separated by '|'.
    element("FUNC/7/AI/OUT_SCALE/Unit")->ValueList("1322:kg/s|1995:text");
    edit("FUNC/7/AI/OUT_UNIT_TEXT", com::Variant("bbl/d"));

    EXPECT_EQ(model->units->PROFIBUSProfil3UnitString(957), "bbl/d");
    EXPECT_EQ(model->units->PROFIBUSProfil3UnitString(1995), "Unit text");
    EXPECT_EQ(element("FUNC/7/AI/OUT_SCALE/Unit")->GetStrValueFromIdxList(1995), "Unit text");
    EXPECT_TRUE(announced(takeChanges(), "FUNC/7/AI/OUT_SCALE/Unit"));
}

TEST_F(AnalogInputRulesTest, ManualModeOpensOutForWriting) {
    const std::string out = "FUNC/1/AI/OUT/";
    // Error fields of the record and its members must survive the mode.
    using PXKRT02::commerror::BadResponse, PXKRT02::commerror::NoResponse;
    namespace sf = QDV730DTM::sf;
    // Error bits set on the members and on the record before the switches, to be checked after
    // each one.
    const int32_t memberError = NoResponse | BadResponse;
    element(out)->StatusFlags(NoResponse);
    for (const char* m : {"Value", "StatusQuality", "StatusLimit"})
        element(out + m)->StatusFlags(memberError | sf::WriteProtected);

    struct Case {
        int16_t mode;
        int32_t memberFlags;
        int32_t nodeFlags;
    };
    const int32_t open = memberError, closed = memberError | sf::WriteProtected;
    // Modes alternate open, closed, open, closed, so each transition runs twice. Mode 16 clears
    // WriteProtected on the members, and 8 and 128 set it again and add Dynamic to the record
    // node.
    for (const Case& c : {Case{16, open, NoResponse}, Case{8, closed, NoResponse | sf::Dynamic},
                          Case{16, open, NoResponse}, Case{128, closed, NoResponse | sf::Dynamic}}) {
        SCOPED_TRACE(c.mode);
        edit("FUNC/1/AI/MODE_BLK/Actual", com::Variant(c.mode));
        for (const char* m : {"Value", "StatusQuality", "StatusLimit"})
            EXPECT_EQ(element(out + m)->StatusFlags(), c.memberFlags) << m;
        EXPECT_EQ(element(out)->StatusFlags(), c.nodeFlags);
        EXPECT_TRUE(inOrder(announcedNames(), {out + "Value", out + "StatusQuality", out + "StatusLimit"}));
    }
}

// With IDENT_NUMBER_SELECTOR 0, block 5 ignores mode and channel edits: OUT/Value keeps flags 1
// and PV_SCALE keeps 1349. Block 1 still reacts and clears its flags.
TEST_F(AnalogInputRulesTest, BlocksFromSlotFiveAreLeftAloneUnderTheProfileIdentNumber) {
    element("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(com::Variant(int16_t{0}));
    edit("FUNC/5/AI/MODE_BLK/Actual", com::Variant(int16_t{16}));
    edit("FUNC/5/AI/CHANNEL", com::Variant(int16_t{277}));
    EXPECT_EQ(element("FUNC/5/AI/OUT/Value")->StatusFlags(), 1);
    EXPECT_EQ(element("FUNC/5/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1349);

    edit("FUNC/1/AI/MODE_BLK/Actual", com::Variant(int16_t{16}));
    EXPECT_EQ(element("FUNC/1/AI/OUT/Value")->StatusFlags(), 0);
}

}  // namespace
