// The totalizer blocks: their parameters and defaults, and the rules that keep the total unit,
// the remembered units per kind of channel and the formats of the limits.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/ModelAssembly.h"
#include "datamodel/TextBinding.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;

// Extends the rules fixture with two helpers: one loads the shipped dictionary into the context so
// unit lists carry texts, and one reads the units that UNIT_TOT remembers for each kind of
// channel.
class TotalizerTest : public RulesFixture {
  protected:
    // The texts the product ships, unit lists included.
    void bindShippedTexts() {
        // Installed beside the test program by the build.
        const char* dir = std::getenv("QDV_LIBRARY_DIR");
        // Uses QDV_LIBRARY_DIR when it is set; otherwise it uses the folder of the running
        // program, read through the Linux /proc/self/exe link. So without the variable the lookup
        // only works where that link exists.
        const std::filesystem::path file =
            (dir ? std::filesystem::path(dir) : std::filesystem::read_symlink("/proc/self/exe").parent_path()) /
            "XMLData" / "DTMDictionary.xml";
        auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
        // An ASSERT in a void helper only returns from the helper. The test that calls it wraps it
        // in ASSERT_NO_FATAL_FAILURE so that a missing or unreadable file also stops the test.
        ASSERT_TRUE(dictionary->LoadFile(file.string())) << file;
        ASSERT_TRUE(dictionary->SetLanguage(1033, false));
        ctx->SetDictionary(dictionary);
        // Runs after SetDictionary, so the language texts and unit lists are taken from the
        // dictionary just loaded.
        QDV730DTM::SetLanguageTexts(ctx);
    }
    // Entry 0 is the unit remembered for the volume flow (channel 273) and entry 1 the one for the
    // mass flow (channel 277). The defaults are {1034, 1088}; editing to 1089 under channel 277
    // changes entry 1, and editing to 1038 under 273 changes entry 0. at() throws if fewer than
    // two values are held.
    std::vector<int32_t> remembered(const std::string& prefix) const {
        const auto& v = element(prefix + "UNIT_TOT")->TransientValues();
        return {v.at(0).toLong(), v.at(1).toLong()};
    }
};

// The eleven values in the total unit.
constexpr const char* kInTotalUnit[] = {"TOTAL/Value",  "PRESET_TOT",   "ALARM_HYS",      "HI_HI_LIM",
                                        "HI_LIM",       "LO_LIM",       "LO_LO_LIM",      "HI_HI_ALM/Value",
                                        "HI_ALM/Value", "LO_ALM/Value", "LO_LO_ALM/Value"};

TEST_F(TotalizerTest, BlocksTotalTheFlowOverFiveYears) {
    struct Case {
        int16_t block;
        int16_t channel;
        int16_t unit;
        double limit;
    };
    // Each limit is a flow per second times 157788000 s, which is five years of 365.25 days. For
    // block 4 that is about 52595994.7. For block 8 it is 15437.5 / 3600 × 157788000 = 15437.5 ×
    // 43830 = 676625625.
    const Case cases[] = {
        {4, 277, 1088, 0.3333333 * 157788000.0},
        // m³/h taken per second before integrating, as the mass flow is
        {8, 273, 1034, 15437.5 / 3600.0 * 157788000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        const std::string prefix = QDV730DTM::GetPathFunctionBlockTOT(c.block);
        EXPECT_TRUE(element(prefix + "CHANNEL")->InitialValue().same(com::Variant(c.channel)));
        EXPECT_TRUE(element(prefix + "UNIT_TOT")->InitialValue().same(com::Variant(int32_t{c.unit})));
        // Both blocks start with the same remembered pair, whichever channel they read.
        EXPECT_EQ(remembered(prefix), (std::vector<int32_t>{1034, 1088}));
        for (const char* hi : {"HI_HI_LIM", "HI_LIM"})
            EXPECT_NEAR(element(prefix + hi)->InitialValue().asDouble(), c.limit, 1e-3) << hi;
        for (const char* lo : {"LO_LIM", "LO_LO_LIM"})
            EXPECT_NEAR(element(prefix + lo)->InitialValue().asDouble(), -c.limit, 1e-3) << lo;
        // All eleven values share the block's total unit from the start, not just TOTAL.
        for (const char* u : kInTotalUnit) EXPECT_EQ(element(prefix + u)->nInitUnit(), c.unit) << u;
        // View 1 sits at block × 256 + 240: 1264 for block 4, 2288 for block 8.
        EXPECT_EQ(element(prefix + "BLK_OBJ/Address_of_View_1")->InitialValue().toLong(), c.block * 256 + 240);
        EXPECT_EQ(element(prefix + "BLK_OBJ/Class")->InitialValue().toLong(), 8);
    }
}

TEST_F(TotalizerTest, RowsFieldByField) {
    struct Row {
        const char* path;
        int relIndex, type, mode, flags, position, control, mask;
        com::Variant initial;
    };
    // Rows whose path ends in "/" are record headers: type 0, position -1, control 1 and no
    // initial value. StatusQuality and StatusLimit share index 10 and position 4; their masks 252
    // and 3 cover disjoint bits of one byte and add up to 255.
    const Row rows[] = {
        {"TARGET_MODE", 5, 2, 145, 1, 0, 3, 255, com::Variant(int16_t{8})},
        {"MODE_BLK/", 6, 0, 145, 0, -1, 1, 255, com::Variant()},
        {"MODE_BLK/Actual", 6, 2, 144, 1, 0, 3, 255, com::Variant(int16_t{128})},  // out of service
        {"BATCH/", 8, 0, 147, 0, -1, 1, 255, com::Variant()},
        {"TOTAL/StatusQuality", 10, 2, 144, 1, 4, 3, 252, com::Variant(int16_t{0})},
        {"TOTAL/StatusLimit", 10, 2, 144, 1, 4, 3, 3, com::Variant(int16_t{0})},
        {"SET_TOT", 13, 2, 147, 0, 0, 3, 255, com::Variant(int16_t{0})},
        {"ALARM_HYS", 17, 8, 147, 0, 0, 1, 255, com::Variant(int16_t{0})},
        {"LO_ALM/Subcode", 24, 3, 144, 1, 10, 1, 255, com::Variant()},
        {"VIEW1/TOTAL_StatusQuality", 224, 2, 144, 1, 17, 3, 252, com::Variant(int16_t{0})},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        const auto e = element(std::string("FUNC/8/TOT/") + r.path);
        EXPECT_EQ(e->BlockType(), QDV730DTM::pbfFunctionTOTBlock);
        EXPECT_EQ(e->BlockNumber(), 8);
        EXPECT_EQ(e->RelIndex(), r.relIndex);
        EXPECT_EQ(e->ValueType(), r.type);
        EXPECT_EQ(e->ElementMode(), r.mode);
        EXPECT_EQ(e->StatusFlags(), r.flags);
        EXPECT_EQ(e->DataPosition(), r.position);
        EXPECT_EQ(e->ControlType(), r.control);
        EXPECT_EQ(e->AccessMask(), r.mask);
        EXPECT_TRUE(e->InitialValue().same(r.initial)) << e->InitialValue().toString();
    }
    // BlockIndex holds the block number 8 but belongs to no block type.
    EXPECT_TRUE(element("FUNC/8/TOT/BlockIndex")->InitialValue().same(com::Variant(int16_t{8})));
    EXPECT_EQ(element("FUNC/8/TOT/BlockIndex")->BlockType(), QDV730DTM::pbfNoneBlock);
}

TEST_F(TotalizerTest, LimitsStandAheadOfFailureModeAndPreset) {
    std::vector<std::string> order;
    bool in = false;
    // Starts collecting at TOTAL/StatusLimit and stops before HI_HI_ALM/, which is not pushed
    // because the break comes first. substr(11) strips the 11 characters of "FUNC/4/TOT/".
    for (const auto& n : names()) {
        if (n == "FUNC/4/TOT/TOTAL/StatusLimit") in = true;
        if (n == "FUNC/4/TOT/HI_HI_ALM/") break;
        if (in) order.push_back(n.substr(11));
    }
    const std::vector<std::string> expected{"TOTAL/StatusLimit", "UNIT_TOT", "CHANNEL",    "SET_TOT",
                                            "MODE_TOT",          "HI_LIM",   "HI_HI_LIM",  "ALARM_HYS",
                                            "FAIL_TOT",          "LO_LIM",   "PRESET_TOT", "LO_LO_LIM"};
    EXPECT_EQ(order, expected);
}

TEST_F(TotalizerTest, TotalUnitMovesTheElevenValuesAndIsRemembered) {
    const std::string prefix = "FUNC/4/TOT/";
    // Starting from 1088 on channel 277, this edit rescales the eleven values. HI_LIM grows a
    // thousandfold, to about 5.26e10, which is why the tolerance is 1e5. Only the mass entry of
    // the remembered pair changes.
    edit(prefix + "UNIT_TOT", com::Variant(int32_t{1089}));  // kg -> g

    for (const char* u : kInTotalUnit) EXPECT_EQ(element(prefix + u)->nTransientUnit(), 1089) << u;
    EXPECT_NEAR(element(prefix + "HI_LIM")->TransientValue().toDouble(), 0.3333333 * 157788000.0 * 1000, 1e5);
    EXPECT_EQ(remembered(prefix), (std::vector<int32_t>{1034, 1089}));

    std::vector<std::string> expected{prefix + "UNIT_TOT"};
    for (const char* u : kInTotalUnit) expected.push_back(prefix + u);
    // Announces UNIT_TOT first, then the eleven values in the order of kInTotalUnit.
    EXPECT_EQ(announcedNames(), expected);

    // Totalling the volume flow: the unit is remembered for volume, the mass entry stays.
    element(prefix + "CHANNEL")->TransientValue(com::Variant(int16_t{273}));
    edit(prefix + "UNIT_TOT", com::Variant(int32_t{1038}));
    EXPECT_EQ(remembered(prefix), (std::vector<int32_t>{1038, 1089}));

    // Other elements of the block change nothing.
    takeChanges();
    edit(prefix + "SET_TOT", com::Variant(int16_t{1}));
    EXPECT_EQ(announcedNames(), std::vector<std::string>{prefix + "SET_TOT"});
}

TEST_F(TotalizerTest, ChannelOffersItsKindsUnitListAndRestoresItsUnit) {
    // Skipped when the shipped dictionary cannot be loaded, because the list contents below depend
    // on its texts.
    ASSERT_NO_FATAL_FAILURE(bindShippedTexts());
    const std::string prefix = "FUNC/4/TOT/";
    const auto unit = element(prefix + "UNIT_TOT");

    // On channel 273 the unit list is list 0, which holds 1034 and not 1088. The unit takes the
    // remembered volume unit 1034, and the change is announced.
    edit(prefix + "CHANNEL", com::Variant(int16_t{273}));
    EXPECT_EQ(unit->ValueList(), unit->GetValueLists(0));
    EXPECT_NE(unit->ValueList().find("1034:"), std::string::npos);
    EXPECT_EQ(unit->ValueList().find("1088:"), std::string::npos);
    EXPECT_EQ(unit->TransientValue().toLong(), 1034);
    EXPECT_TRUE(announced(takeChanges(), prefix + "UNIT_TOT"));

    edit(prefix + "UNIT_TOT", com::Variant(int32_t{1038}));  // remembered for volume
    // Switching to the mass channel restores its remembered 1088. Switching back restores the 1038
    // just remembered for volume.
    edit(prefix + "CHANNEL", com::Variant(int16_t{277}));
    EXPECT_EQ(unit->ValueList(), unit->GetValueLists(1));
    EXPECT_NE(unit->ValueList().find("1088:kg"), std::string::npos);
    EXPECT_EQ(unit->TransientValue().toLong(), 1088);
    edit(prefix + "CHANNEL", com::Variant(int16_t{273}));
    EXPECT_EQ(unit->TransientValue().toLong(), 1038);

    // A language switch only switches the list.
    element(prefix + "CHANNEL")->TransientValue(com::Variant(int16_t{277}));
    takeChanges();
    QDV730DTM::RefreshDependentValues(element(prefix + "CHANNEL"), parameters, true);
    EXPECT_EQ(unit->ValueList(), unit->GetValueLists(1));
    EXPECT_EQ(unit->TransientValue().toLong(), 1038);
    EXPECT_TRUE(takeChanges().empty());
}

TEST_F(TotalizerTest, LimitsSwitchToExponentNotationWhenLarge) {
    struct Case {
        const char* limit;
        com::Variant value;
        const char* format;
    };
    // A magnitude of 1000000 or more switches to exponent notation, and 999999 stays fixed, for
    // either sign. An empty value keeps the fixed format. ALARM_HYS shares the fixed format.
    const Case cases[] = {
        {"HI_LIM", com::Variant(1000000.0f), "0.0000E+00"},
        {"HI_LIM", com::Variant(999999.0f), "0.0000"},
        {"HI_LIM", com::Variant(-999999.0f), "0.0000"},
        {"HI_LIM", com::Variant(-1000000.0f), "0.0000E+00"},
        {"HI_LIM", com::Variant(), "0.0000"},
        {"HI_HI_LIM", com::Variant(2000000.0f), "0.0000E+00"},
        {"ALARM_HYS", com::Variant(10.0f), "0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.value.toString());
        const auto e = element(std::string("FUNC/8/TOT/") + c.limit);
        e->TransientValue(c.value);
        // The format must come out the same whether or not the refresh is for a language switch.
        for (bool language : {false, true}) {
            QDV730DTM::RefreshDependentValues(e, parameters, language);
            EXPECT_EQ(e->ValueFormat(), c.format);
        }
    }
    // PRESET_TOT is left with an empty format after a refresh, unlike the limits.
    QDV730DTM::RefreshDependentValues(element("FUNC/8/TOT/PRESET_TOT"), parameters, false);
    EXPECT_EQ(element("FUNC/8/TOT/PRESET_TOT")->ValueFormat(), "");
}

}  // namespace
