/*
 * These tests cover clsArchive, which keeps sample lists by curve id under a curve mask and a
 * sample limit, and clsArchiveCurve. They check that CheckCurveEnabled and curvemask are one
 * property, and that data round-trips exactly through the property bag's saved text. They also
 * check that an empty bag loads as a new archive, that damaged data is refused with nothing
 * changed, that the oldest samples are trimmed, and how the curve's element collection behaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/archive/clsArchive.h"
#include "platform/archive/clsArchiveCurve.h"
#include "platform/com/Dispatch.h"
#include "platform/com/PropertyBag.h"

namespace {

using NKTDTMArchive::clsArchive;
using NKTDTMArchive::clsArchiveCurve;
using NKTDTMArchive::Sample;

TEST(Archive, CheckCurveEnabledAndTheCurveMaskAreOneProperty) {
    auto a = std::make_shared<clsArchive>();
    // A new archive's mask is -1, with every bit set.
    EXPECT_EQ(a->CurveMask(), -1);
    a->CurveMask(5);
    com::putProperty(a, "CheckCurveEnabled",
                     com::Variant(int16_t(-1)));  // as the DTM sets it on a new instance
    // The 16-bit -1 widens to a 32-bit -1, not 65535, so the mask stays all ones.
    EXPECT_EQ(a->CurveMask(), -1);
    // Names are looked up regardless of case, and both names read the same value.
    com::putProperty(a, "curvemask", com::Variant(int32_t(255)));
    EXPECT_EQ(com::getProperty(a, "CheckCurveEnabled").toLong(), 255);
}

TEST(Archive, SavedDataLoadsBackExactly) {
    clsArchive a;
    a.CurveMask(0x2D);
    a.MaxSamples(50);
    // Each value tests exact text round-tripping: 0.1 has no exact binary form, 1e-300 is tiny,
    // the long fraction uses every digit, and max is the largest double.
    const double awkward[] = {0.1, 1e-300, -123456.789012345678, std::numeric_limits<double>::max(), 0.0};
    for (double v : awkward) a.AddSample(0, 46000.5 + v, v);
    // The float 42 comes back as the double 42.0.
    a.AddSample(7, 46001.25, 42.0f);
    com::PropertyBag bag;
    ASSERT_TRUE(a.WriteToPropBag(bag));
    auto reloaded = com::PropertyBag::fromSaved(bag.save());  // through the project's text form

    clsArchive b;
    ASSERT_TRUE(b.ReadFromPropBag(reloaded));
    EXPECT_EQ(b.CurveMask(), 0x2D);
    EXPECT_EQ(b.MaxSamples(), 50);
    EXPECT_EQ(b.CurveIds(), (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(b.Samples(0), a.Samples(0));
    EXPECT_EQ(b.Samples(7), (std::vector<Sample>{{46001.25, 42.0}}));
}

// A bag with no archive keys reads successfully and leaves the defaults: mask -1 and no curves.
TEST(Archive, AProjectWithoutArchiveDataLoadsAsANewArchive) {
    clsArchive a;
    com::PropertyBag empty;
    ASSERT_TRUE(a.ReadFromPropBag(empty));
    EXPECT_EQ(a.CurveMask(), -1);
    EXPECT_TRUE(a.CurveIds().empty());
}

// Each case writes one kind of bad entry: a text mask, a sample without its ';' separator, a
// non-number, a missing counted curve, a repeated id, a negative count or a zero limit. The read
// must fail and leave the old mask and samples untouched.
TEST(Archive, DamagedDataIsRefusedAndTheArchiveKeepsWhatItHad) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, com::Variant>> entries;
    };
    const Case cases[] = {
        {"text as mask", {{"Archive_CurveMask", com::Variant("all")}}},
        {"no sample separator",
         {{"Archive_CurveCount", com::Variant(int32_t(1))},
          {"Archive_Curve1_Id", com::Variant(int32_t(1))},
          {"Archive_Curve1_Samples", com::Variant("1.0")}}},
        {"sample not a number",
         {{"Archive_CurveCount", com::Variant(int32_t(1))},
          {"Archive_Curve1_Id", com::Variant(int32_t(1))},
          {"Archive_Curve1_Samples", com::Variant("1;x")}}},
        {"fewer curves than counted",
         {{"Archive_CurveCount", com::Variant(int32_t(2))},
          {"Archive_Curve1_Id", com::Variant(int32_t(1))},
          {"Archive_Curve1_Samples", com::Variant("1;2")}}},
        {"one id twice",
         {{"Archive_CurveCount", com::Variant(int32_t(2))},
          {"Archive_Curve1_Id", com::Variant(int32_t(1))},
          {"Archive_Curve1_Samples", com::Variant("1;2")},
          {"Archive_Curve2_Id", com::Variant(int32_t(1))},
          {"Archive_Curve2_Samples", com::Variant("3;4")}}},
        {"negative count", {{"Archive_CurveCount", com::Variant(int32_t(-1))}}},
        {"no sample limit", {{"Archive_MaxSamples", com::Variant(int32_t(0))}}},
    };
    // A fresh archive for each case keeps one case's damage from masking another's.
    for (auto& c : cases) {
        clsArchive a;
        a.CurveMask(3);
        a.AddSample(2, 1.0, 9.0);
        com::PropertyBag bag;
        for (auto& [k, v] : c.entries) bag.WriteProperty(k, v);
        EXPECT_FALSE(a.ReadFromPropBag(bag)) << c.what;
        EXPECT_EQ(a.CurveMask(), 3) << c.what;
        EXPECT_EQ(a.Samples(2), (std::vector<Sample>{{1.0, 9.0}})) << c.what;
    }
}

// With a limit of 3, samples 1 to 5 leave times 3, 4 and 5. Lowering the limit to 2 drops time 3,
// and a limit of 0 is refused.
TEST(Archive, KeepsTheNewestSamplesUpToItsLimit) {
    clsArchive a;
    a.MaxSamples(3);
    for (int i = 1; i <= 5; ++i) a.AddSample(1, i, i * 10.0);
    EXPECT_EQ(a.Samples(1), (std::vector<Sample>{{3, 30}, {4, 40}, {5, 50}}));
    a.MaxSamples(2);
    EXPECT_EQ(a.Samples(1).front().time, 4);
    EXPECT_THROW(a.MaxSamples(0), com::Error);
    // InitNew clears the samples and restores the default limit.
    ASSERT_TRUE(a.InitNew(nullptr));
    EXPECT_TRUE(a.Samples(1).empty());
    EXPECT_EQ(a.MaxSamples(), clsArchive::kDefaultMaxSamples);
}

// The curve starts unbound, and SetBounds' first two values come back from bounds().
TEST(ArchiveCurve, HoldsWhatThePageBindsToIt) {
    auto c = std::make_shared<clsArchiveCurve>();
    EXPECT_EQ(c->DataElement(), nullptr);
    c->CurveId(2);
    c->Enabled(true);
    c->SetBounds(100000.0, -100000.0, 0.0, 0.0);
    EXPECT_EQ(c->bounds()[0], 100000.0);
    EXPECT_EQ(c->bounds()[1], -100000.0);
    auto node = std::make_shared<clsArchiveCurve>();  // any object stands for a record node
    c->Elements()->Add(node, "");
    // Elements is 1-based and counts a null node, so Item(1) is the node and Item(3) is out of
    // range.
    c->Elements()->Add(nullptr, "");  // a missing node is kept as none
    EXPECT_EQ(c->Elements()->Count(), 2);
    EXPECT_EQ(c->Elements()->Item(1), node);
    EXPECT_THROW(c->Elements()->Item(3), com::Error);
    c->Elements()->Add(node, "k");
    // A repeated key "k" is refused.
    EXPECT_THROW(c->Elements()->Add(node, "k"), com::Error);
    // Caption and Enabled are also reached late bound by name.
    com::putProperty(c, "Caption", com::Variant("Density"));
    EXPECT_EQ(c->Caption(), "Density");
    EXPECT_TRUE(com::getProperty(c, "Enabled").toBool());
}

}  // namespace
