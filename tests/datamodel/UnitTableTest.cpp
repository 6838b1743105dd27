/*
 * Exercises the profile unit table clsPROFIBUSProfil3Units from several sides. It covers
 * conversions between codes of one class and quantity, the cases that pass a value through
 * unchanged, and overflow raised as a com::Error. It checks the rows from Profil3UnitRows with
 * their exact factors, round trips over the whole table, and text lookup as it follows edits and
 * copies. It also covers registration through SetUnitInformation and which table UnitTableOf hands
 * out for a context. Conversion cases share the Conversion struct and expectNear, while exact
 * checks use EXPECT_EQ so no rounding can hide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/com/Error.h"
#include "tests/support/FakeContext.h"

using namespace QDV730DTM;

namespace {

// One conversion case: a value in unit code from, the result expected in unit code to, and a
// message streamed into any failure so a failing row names itself.
struct Conversion {
    double value;
    int32_t from;
    int32_t to;
    double expected;
    const char* why;
};

// Two factors of seven significant digits each.
void expectNear(double expected, double actual, const char* why) {
    // The tolerance is a millionth of the expected magnitude, but never below 1e-9, so an expected
    // 0 (°R 491.67 to °C) still gets a nonzero window; for 543439.7 it is about 0.54.
    const double tol = std::max(1e-9, std::fabs(expected) * 1e-6);
    EXPECT_NEAR(expected, actual, tol) << why;
}

}  // namespace

// Covers plain factors and units with an offset (temperatures, gauge pressure), plus the two
// fallbacks where one side has no linear relation.
TEST(UnitTable, ConvertsWithinAClassAndQuantity) {
    const clsPROFIBUSProfil3Units units;
    // Both factor and offset of each side enter the result: 100 °C gives 212 °F, and 0 K gives
    // -273.15 °C. In the last row, 5 is taken as the reference unit and times the g/cm³ factor
    // 0.001 gives 0.005.
    const Conversion cases[] = {
        {100, 1001, 1002, 212, "°C to °F"},
        {0, 1000, 1001, -273.15, "K to °C"},
        {32, 1002, 1000, 273.15, "°F to K"},
        {491.67, 1003, 1001, 0, "°R to °C"},
        {0, 1130, 1143, -14.69595, "Pa to psig (gauge)"},
        {1, 1322, 1324, 3600, "kg/s to kg/h"},
        {1, 1324, 1332, 2.204623, "kg/h to lb/h"},
        {1, 1349, 1363, 4.402867, "m³/h to GPM"},
        {1, 1347, 1374, 543439.7, "m³/s to bbl/d"},
        {1, 1100, 1107, 62.42796, "g/cm³ to lb/ft³"},
        {1, 1137, 1141, 14.50377, "bar to psi"},
        {1, 1088, 1094, 2.204623, "kg to lb"},
        {1, 1095, 1088, 907.1847, "STon to kg"},
        {1, 1038, 1048, 0.2641721, "L to gallon"},
        {1, 1009, 1005, 360, "rev to °"},
        {1, 1084, 1086, 6.283185, "Rev/s to r/s"},
        {1, 1065, 1064, 1.852, "knot to km/h"},
        {1, 1184, 1183, 1e6, "decatherm to Btu"},
        {1, 1555, 1295, 1e6, "MOhm*cm to Ohm-cm"},
        {1, 1145, 1130, 98066.5, "kg/cm² (force) to Pa"},
        {1, 1516, 1206, 2326, "Btu/lb to J/kg"},
        {1000, 1097, 1113, 1000, "to a unit without linear relation: left in the reference unit"},
        {5, 1113, 1100, 0.005, "from a unit without linear relation: taken as the reference unit"},
    };
    // CalculateUnitValue takes the value, then the source code, then the target code.
    for (const auto& c : cases) expectNear(c.expected, units.CalculateUnitValue(c.value, c.from, c.to), c.why);
}

// Each case must hand back the input 7 untouched: same code, different classes, different
// quantities in one class, codes outside the table, and pairs with no linear relation.
TEST(UnitTable, LeavesTheValueWhereNoConversionApplies) {
    const clsPROFIBUSProfil3Units units;
    const Conversion cases[] = {
        {7, 1380, 1380, 7, "same code, not in use"},
        {7, 1001, 1088, 7, "between classes"},
        {7, 1322, 1349, 7, "mass flow to volume flow: both uccCalc, different quantities"},
        {7, 1130, 1167, 7, "pressure to energy"},
        {7, 1517, 1034, 7, "kL is no uccVolume unit"},
        {7, 900, 1054, 7, "from a DTM-own code"},
        {7, 1380, 1088, 7, "from a code not in use"},
        {7, 1088, 1600, 7, "to a code not in use"},
        {7, 1342, 1423, 7, "% to ppm: no linear relation"},
        {7, 1996, 1997, 7, "codes without a quantity"},
    };
    // Compared exactly rather than with expectNear, because a pass-through must not even round the
    // value.
    for (const auto& c : cases) EXPECT_EQ(c.expected, units.CalculateUnitValue(c.value, c.from, c.to)) << c.why;
}

// 1e308 kg scaled to mg exceeds the double range, so the call must throw com::Error carrying
// err::Overflow rather than return infinity.
TEST(UnitTable, RaisesOverflowInsteadOfAnInfiniteValue) {
    const clsPROFIBUSProfil3Units units;
    try {
        units.CalculateUnitValue(1e308, 1088, 1090);  // kg to mg
        // Reached only when CalculateUnitValue returned instead of throwing.
        FAIL() << "no error";
    } catch (const com::Error& e) {
        EXPECT_EQ(com::err::Overflow, e.number());
    }
}

// Checks the raw rows (count, distinct codes, codes left out, rows per class), then the help-key
// and text accessors.
TEST(UnitTable, HoldsTheProfileRowsWithTheirHelpKeys) {
    const auto rows = Profil3UnitRows();
    ASSERT_EQ(QDV730DTM::kProfil3UnitCount, rows.size());
    std::set<int> codes;
    for (const auto& r : rows) codes.insert(r.code);
    // Equal sizes of the row vector and the code set mean no code occurs twice.
    EXPECT_EQ(QDV730DTM::kProfil3UnitCount, codes.size());
    for (int absent : {1380, 1521, 1550, 1567, 1994, 999}) EXPECT_EQ(0u, codes.count(absent)) << absent;

    // Rows are counted per unitClass, which must lie from 0 to 13; the expected counts sum to 541
    // rows.
    int perClass[14] = {};
    for (const auto& r : rows) ++perClass[r.unitClass];
    const int expected[14] = {0, 444, 4, 6, 13, 11, 20, 7, 15, 1, 7, 3, 1, 9};
    for (int c = 0; c < 14; ++c) EXPECT_EQ(expected[c], perClass[c]) << "class " << c;

    const clsPROFIBUSProfil3Units units;
    // A code in use has a help key made from its code. 1995 is in use but has an empty key, and
    // 1380, not in use, yields an empty string too.
    EXPECT_EQ("unit_1088_help", units.PROFIBUSProfil3UnitHelpKey(1088));
    EXPECT_EQ("", units.PROFIBUSProfil3UnitHelpKey(1995));
    EXPECT_EQ("", units.PROFIBUSProfil3UnitHelpKey(1380));
    // The text accessor returns an empty string both for a code absent from the table and for 0.
    EXPECT_EQ("Special", units.PROFIBUSProfil3UnitString(1999));
    EXPECT_EQ("", units.PROFIBUSProfil3UnitString(1380));
    EXPECT_EQ("", units.PROFIBUSProfil3UnitString(0));
}

// The unit conventions and the rows of the measured quantities carry these factors exactly;
// a conversion test with a tolerance would not see a slip in the last digit.
TEST(UnitTable, CarriesTheConventionalFactorsExactly) {
    // Each case pairs a unit code with the faktor its row must hold bit for bit.
    const clsPROFIBUSProfil3Units units;
    const struct {
        int32_t code;
        double faktor;
    } cases[] = {
        {1046, 1816.166},    {1048, 264.1721},     {1049, 219.9692},     {1050, 28.37759}, {1051, 6.289811},
        {1052, 8.386415},    {1022, 0.0005399568}, {1198, 0.001359622},  {1425, 0.001},    {1139, 0.007500617},
        {1157, 0.007500617}, {1058, 0.01666666},   {1059, 0.0002777777}, {1005, 57.29578}, {1324, 3600},
        {1328, 3.6},         {1332, 7936.641},     {1331, 132.2774},     {1349, 3600},     {1352, 60000},
        {1363, 15850.32},    {1368, 13198.15},     {1374, 543439.7},     {1100, 0.001},    {1103, 0.001},
        {1107, 0.06242796},  {1108, 0.008345404},  {1094, 2.204623},     {1093, 35.27396}, {1038, 1000},
        {1043, 35.31467},    {1137, 0.00001},      {1141, 0.0001450377},
    };
    // The factors are per reference unit of the quantity. 1000 for L and 264.1721 for 1048 give
    // the 0.2641721 of L to gallon above, and 15850.32 / 3600 gives 4.402867 for m³/h to GPM.
    for (const auto& c : cases) EXPECT_EQ(c.faktor, units.GetUnitInfo(c.code).faktor) << c.code;
}

// Over the whole table: a value converted to any unit of its quantity and back is the value
// again, and a text that only one row carries finds that row.
TEST(UnitTable, EveryRowConvertsBackAndIsFoundByItsText) {
    // Every pair of rows with the same class and quantity is tried in both directions, so the
    // table's size squared bounds the calls.
    const clsPROFIBUSProfil3Units units;
    const auto rows = Profil3UnitRows();
    for (const auto& a : rows) {
        // Rows of uccConst or with no quantity have nothing to convert, so they are skipped as a
        // source.
        if (a.unitClass == uccConst || a.quantity == UnitQuantity::None) continue;
        for (const auto& b : rows) {
            if (b.unitClass != a.unitClass || b.quantity != a.quantity) continue;
            // Out to b and back to a must return 12.5 within the relative tolerance. A pair that
            // passes values through unchanged meets this too.
            const double there = units.CalculateUnitValue(12.5, a.code, b.code);
            expectNear(12.5, units.CalculateUnitValue(there, b.code, a.code), a.text);
        }
    }
    // Counts how often each text occurs, so that only texts carried by a single row are looked up;
    // a shared text resolves to another row.
    std::map<std::string, int> uses;
    for (const auto& r : rows) ++uses[r.text];
    for (const auto& r : rows) {
        const std::string text = r.text;
        // The lookup trims what it is given, so a row whose text has blanks at its ends is not found by it.
        if (!text.empty() && text.front() != ' ' && text.back() != ' ' && uses[text] == 1) {
            EXPECT_EQ(units.PROFIBUSProfil3UnitIndex(r.text), r.code) << r.text;
        }
    }
}

// Lookup trims its argument but matches case exactly. " kg " finds 1088, "KG" finds nothing (0),
// the empty text finds 1995, and "bbl (liq)" is found neither trimmed nor untrimmed.
TEST(UnitTable, FindsCodesByExactTrimmedText) {
    const clsPROFIBUSProfil3Units units;
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {
        {" kg ", 1088}, {"KG", 0},        {"pH", 1274},      {"mg/l", 1558}, {"", 1995},
        {"°F", 1002},   {"bbl (liq)", 0}, {"bbl (liq) ", 0}, {"m³/h", 1349}, {"unknown unit", 0},
    };
    // The text is quoted in the failure message so surrounding blanks stay visible.
    for (const auto& c : cases) EXPECT_EQ(c.code, units.PROFIBUSProfil3UnitIndex(c.text)) << '"' << c.text << '"';
}

// The text index must follow every edit made through PROFIBUSProfil3UnitString and
// SetUnitInformation, and a copied table must carry an index of its own.
TEST(UnitTable, TextLookupFollowsEveryChangeOfTheTable) {
    clsPROFIBUSProfil3Units units;
    EXPECT_EQ(1324, units.PROFIBUSProfil3UnitIndex("kg/h"));
    // The rename removes kg/h from the index and enters kg/Std for 1324.
    units.PROFIBUSProfil3UnitString(1324, "kg/Std");
    EXPECT_EQ(0, units.PROFIBUSProfil3UnitIndex("kg/h"));
    EXPECT_EQ(1324, units.PROFIBUSProfil3UnitIndex("kg/Std"));
    // Registering 1995 with kg/h makes it the only row with that text, so the lookup now finds it.
    units.SetUnitInformation(1995, 1, 0, "kg/h", "");
    EXPECT_EQ(1995, units.PROFIBUSProfil3UnitIndex("kg/h"));
    // 1324 and 1995 now both read kg/h.
    units.PROFIBUSProfil3UnitString(1324, "kg/h");  // the lower code wins again
    EXPECT_EQ(1324, units.PROFIBUSProfil3UnitIndex("kg/h"));
    // A row changed in anything but its text is still found by it.
    units.PROFIBUSProfil3UnitHelpKey(1322, "other");
    EXPECT_EQ(1322, units.PROFIBUSProfil3UnitIndex("kg/s"));
    // A copy (the model kept for the next instance) finds by its own texts, whatever becomes of
    // the table it was copied from.
    clsPROFIBUSProfil3Units copy;
    {
        // Copy-constructed, so original starts with 1324 and 1995 both on kg/h.
        clsPROFIBUSProfil3Units original = units;
        EXPECT_EQ(1324, original.PROFIBUSProfil3UnitIndex("kg/h"));
        original.PROFIBUSProfil3UnitString(1324, "kg/Std");
        // With 1324 renamed in original, 1995 is its only kg/h row.
        EXPECT_EQ(1995, original.PROFIBUSProfil3UnitIndex("kg/h"));
        // Copy assignment: copy must keep its own texts after original is edited below and
        // destroyed at the end of the block.
        copy = original;
        original.PROFIBUSProfil3UnitString(1324, "gone");
        original.SetUnitInformation(1995, 1, 0, "gone", "");
    }
    EXPECT_EQ(1324, copy.PROFIBUSProfil3UnitIndex("kg/Std"));
    EXPECT_EQ(1995, copy.PROFIBUSProfil3UnitIndex("kg/h"));
    EXPECT_EQ(0, copy.PROFIBUSProfil3UnitIndex("gone"));
}

// Texts and help keys are replaced only for codes in use. 1380 takes neither and stays
// unavailable, while 1995 takes "(keine)" and the empty text no longer finds it.
TEST(UnitTable, LanguageTextsReplaceOnlyCodesInUse) {
    clsPROFIBUSProfil3Units units;
    units.PROFIBUSProfil3UnitString(1995, "(keine)");
    units.PROFIBUSProfil3UnitString(1380, "x");
    units.PROFIBUSProfil3UnitHelpKey(1380, "x");
    EXPECT_EQ("(keine)", units.PROFIBUSProfil3UnitString(1995));
    // 0 is the not-found result of the text lookup.
    EXPECT_EQ(0, units.PROFIBUSProfil3UnitIndex(""));
    EXPECT_EQ(1995, units.PROFIBUSProfil3UnitIndex("(keine)"));
    EXPECT_FALSE(units.GetUnitInfo(1380).available);
    EXPECT_EQ("", units.PROFIBUSProfil3UnitString(1380));
    // The conversion of a renamed row is untouched.
    units.PROFIBUSProfil3UnitString(1324, "kg/Std");
    // Conversion reads the factors, not the texts, so 1 kg/s still gives 3600 after the rename.
    EXPECT_DOUBLE_EQ(3600, units.CalculateUnitValue(1, 1322, 1324));

    // Another table (another instance's model) still has the default texts.
    const clsPROFIBUSProfil3Units other;
    // A table constructed separately still reads kg/h for 1324, so renames stay within one
    // instance.
    EXPECT_EQ("kg/h", other.PROFIBUSProfil3UnitString(1324));
}

// 901 is registered with its text and help key, but with faktor 0 and Offset 0 and class uccConst
// whatever factor is passed. 20000 keeps its first text and is left out of the text lookup, and
// 899 is not registered at all.
TEST(UnitTable, RegistersTheDtmOwnAndOutsideCodes) {
    clsPROFIBUSProfil3Units units;
    units.SetUnitInformation(901, 5, 7, "ms", "help");
    const UnitInfo ms = units.GetUnitInfo(901);
    EXPECT_TRUE(ms.available);
    EXPECT_EQ("ms", ms.strUnit);
    EXPECT_EQ("help", ms.strHelpKey);
    EXPECT_EQ(0, ms.faktor);
    EXPECT_EQ(0, ms.Offset);
    EXPECT_EQ(uccConst, ms.unitClass);
    EXPECT_EQ(901, units.PROFIBUSProfil3UnitIndex("ms"));  // before 1056 "ms"
    // A uccConst row converts nothing, so 3 passes through unchanged.
    EXPECT_EQ(3.0, units.CalculateUnitValue(3, 901, 1056));

    units.SetUnitInformation(20000, 1, 0, "ns", "help");
    EXPECT_EQ("ns", units.PROFIBUSProfil3UnitString(20000));
    EXPECT_EQ("help", units.PROFIBUSProfil3UnitHelpKey(20000));
    // 20000 has a text but the lookup does not find it, and conversions to or from it leave the
    // value as it is.
    EXPECT_EQ(0, units.PROFIBUSProfil3UnitIndex("ns"));
    EXPECT_EQ(3.0, units.CalculateUnitValue(3, 20000, 1054));
    EXPECT_EQ(3.0, units.CalculateUnitValue(3, 1054, 20000));
    units.PROFIBUSProfil3UnitString(20000, "changed");
    // A rename of 20000 after its registration is not taken.
    EXPECT_EQ("ns", units.PROFIBUSProfil3UnitString(20000));

    units.SetUnitInformation(899, 1, 0, "x", "");
    // 899 gets no text and no lookup entry.
    EXPECT_EQ("", units.PROFIBUSProfil3UnitString(899));
    EXPECT_EQ(0, units.PROFIBUSProfil3UnitIndex("x"));

    // A block's own unit text under 1995, registered again by the rules: factor 1, no help key.
    units.SetUnitInformation(1995, 1, 0, "Liter/s", "");
    EXPECT_EQ(1995, units.PROFIBUSProfil3UnitIndex("Liter/s"));
    // Registered without a class argument, 1995 ends up in uccCalc.
    EXPECT_EQ(uccCalc, units.GetUnitInfo(1995).unitClass);

    // Overwriting a profile row with a class of its own.
    units.SetUnitInformation(1088, 1, 0, "kg", "unit_1088_help", uccMass);
    EXPECT_NEAR(1000, units.CalculateUnitValue(1, 1088, 1089), 1e-9);
}

// Each data model's elements get that model's table, however the asking alternates between models
// and whatever model comes in the place of one released; a context without a model the built-in one.
TEST(UnitTable, EachModelsElementsGetThatModelsTable) {
    // Asking the two contexts in turn, twice, shows each answer depends on the context passed, not
    // on the previous call.
    auto first = std::make_shared<fake::Context>();
    auto second = std::make_shared<fake::Context>();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QDV730DTM::UnitTableOf(first), first->parameters->model->units);
        EXPECT_EQ(QDV730DTM::UnitTableOf(second), second->parameters->model->units);
    }
    // After the model gets a new table, the next call must return that new table.
    first->parameters->model->units = std::make_shared<QDV730DTM::clsPROFIBUSProfil3Units>();
    EXPECT_EQ(QDV730DTM::UnitTableOf(first), first->parameters->model->units) << "a table the model makes anew";
    // Each context is made and released in turn, and each must get its own model's table.
    for (int i = 0; i < 3; ++i) {
        auto context = std::make_shared<fake::Context>();
        EXPECT_EQ(QDV730DTM::UnitTableOf(context), context->parameters->model->units);
    }
    // With no context, UnitTableOf returns the built-in table, which must not be null.
    const auto builtin = QDV730DTM::UnitTableOf(nullptr);
    ASSERT_NE(builtin, nullptr);
    // A model whose units pointer is null falls back to that same built-in table.
    first->parameters->model->units = nullptr;
    EXPECT_EQ(QDV730DTM::UnitTableOf(first), builtin) << "a model without a table yet";
}
