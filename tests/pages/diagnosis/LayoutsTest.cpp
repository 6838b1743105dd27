// The stored layouts of the diagnosis and alarm pages: every field binds an element of a new
// data model for every block the page serves, and the tables hold together.

#include <set>
#include <string>
#include <vector>

#include "pages/diagnosis/ctlAlarm.h"
#include "pages/diagnosis/ctlAlarmAI.h"
#include "pages/diagnosis/ctlDiagBlock.h"
#include "pages/diagnosis/ctlDiagnosis.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace testsupport;

class DiagnosisLayoutsTest : public dicttest::DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
    // The block class of function block n as the pages read it: "AI" or "TOT".
    std::string blockClass(int n) const {
        auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(parameters->Find("~/BLOCK/" + std::to_string(n)));
        return e ? e->InitialValue().toString() : "";
    }
    void expectBound(const std::vector<ui::LayoutRow>& rows, int index, const std::string& channel,
                     const std::string& prefix) {
        for (const auto& [ref, tag] : parameterTags(rows)) {
            const std::string path = expandTag(tag, index, channel, prefix);
            EXPECT_NE(parameters->Find(path), nullptr) << ref << ": " << tag << " -> " << path;
        }
    }
};

TEST_F(DiagnosisLayoutsTest, FieldsOfFixedPagesBindElements) {
    for (const auto* rows : {&QDV730DTM::ctlDiagnosisLayout().rows, &QDV730DTM::ctlAlarmLayout().rows}) {
        for (const auto& [ref, tag] : parameterTags(*rows)) {
            EXPECT_EQ(tag.find('%'), std::string::npos) << ref << ": " << tag;
            EXPECT_NE(parameters->Find(tag), nullptr) << ref << ": " << tag;
        }
    }
}

TEST_F(DiagnosisLayoutsTest, AlarmBlockPageBindsEveryFunctionBlock) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("block " + std::to_string(n));
        const std::string kind = blockClass(n);
        ASSERT_TRUE(kind == "AI" || kind == "TOT") << kind;
        expectBound(QDV730DTM::ctlAlarmAILayout().rows, n, kind, "");
    }
}

TEST_F(DiagnosisLayoutsTest, BlockViewBindsEveryBlockPrefix) {
    expectBound(QDV730DTM::ctlDiagBlockLayout().rows, 1, "", "PHYS");
    expectBound(QDV730DTM::ctlDiagBlockLayout().rows, 1, "", "TRANS/1/FlowCori");
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("block " + std::to_string(n));
        expectBound(QDV730DTM::ctlDiagBlockLayout().rows, n, "", "FUNC/" + std::to_string(n) + "/" + blockClass(n));
    }
}

TEST(DiagnosisLayouts, TablesHoldTogether) {
    // The last tab shows the frame of the nested block view.
    expectWellFormed(QDV730DTM::ctlDiagnosisLayout().rows, "ctlDiagnosis", {.nestedControls = {"frmDiagBlock"}});
    expectWellFormed(QDV730DTM::ctlDiagBlockLayout().rows, "ctlDiagBlock");
    expectWellFormed(QDV730DTM::ctlAlarmLayout().rows, "ctlAlarm");
    expectWellFormed(QDV730DTM::ctlAlarmAILayout().rows, "ctlAlarmAI");
}

TEST(DiagnosisLayouts, NestedPagesInInvokeIdOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(nestedPages(QDV730DTM::ctlDiagnosisLayout().rows), (V{"ctlDiagBlock", "ctlStatus"}));
    EXPECT_EQ(nestedPages(QDV730DTM::ctlAlarmLayout().rows), (V{"ctlStatus", "ctlAlarmAI"}));
    EXPECT_TRUE(nestedPages(QDV730DTM::ctlDiagBlockLayout().rows).empty());
    EXPECT_TRUE(nestedPages(QDV730DTM::ctlAlarmAILayout().rows).empty());
}

TEST(DiagnosisLayouts, ParameterArraysHoldTheirIndexes) {
    auto sorted = [](std::vector<int> v) { return std::set<int>(v.begin(), v.end()); };
    std::set<int> diagnosis;
    for (int i = 0; i <= 53; ++i)
        if (i != 8 && i != 9) diagnosis.insert(i);
    EXPECT_EQ(sorted(arrayIndexes(QDV730DTM::ctlDiagnosisLayout().rows, "ctlParameter")), diagnosis);
    EXPECT_EQ(arrayIndexes(QDV730DTM::ctlDiagnosisLayout().rows, "ctlParameter").size(), 52u);

    std::set<int> alarm;
    for (int i = 0; i <= 23; ++i) alarm.insert(i);
    EXPECT_EQ(sorted(arrayIndexes(QDV730DTM::ctlAlarmAILayout().rows, "ctlParameter")), alarm);
    EXPECT_EQ(arrayIndexes(QDV730DTM::ctlAlarmAILayout().rows, "ctlParameter").size(), 24u);

    EXPECT_EQ(arrayIndexes(QDV730DTM::ctlDiagBlockLayout().rows, "ctlParameter"),
              (std::vector<int>{15, 0, 1, 2, 3, 4, 5, 6, 7}));
}

// Each field of the block table sits in its column: the tag and simulation columns stored locked,
// no label, one value field.
TEST(DiagnosisLayouts, BlockTableColumnsKeepTheirDesign) {
    int fields = 0;
    for (const auto& r : QDV730DTM::ctlDiagnosisLayout().rows) {
        if (std::string_view(r.container) != "frmDiagBlockInfo" || r.progId != kParameterProgId) continue;
        ++fields;
        const std::string tag = designText(r, "parametertag");
        const bool lockedColumn = tag.ends_with("/TAG_DESC") || tag.ends_with("/SIMULATE/Enabled");
        EXPECT_EQ(hasDesign(r, "locked"), lockedColumn) << tag;
        EXPECT_EQ(designText(r, "labelwidth"), "0") << tag;
        EXPECT_EQ(designText(r, "controltype"), "1") << tag;
    }
    EXPECT_EQ(fields, 36);
}

// The tabs the block page strip stores name its frames; the alarm page's stored tab names its
// block page with a block digit.
TEST(DiagnosisLayouts, DesignTimeTabsNameControls) {
    const auto& ai = QDV730DTM::ctlAlarmAILayout().rows;
    ASSERT_NE(findRow(ai, "TabStrip"), nullptr);
    EXPECT_EQ(designText(*findRow(ai, "TabStrip"), "tabs"), "frmAlarmSummary|frmAlarmLimits");
    EXPECT_NE(findRow(ai, "frmAlarmSummary"), nullptr);
    EXPECT_NE(findRow(ai, "frmAlarmLimits"), nullptr);

    const auto& alarm = QDV730DTM::ctlAlarmLayout().rows;
    ASSERT_NE(findRow(alarm, "TabStrip"), nullptr);
    EXPECT_EQ(designText(*findRow(alarm, "TabStrip"), "tabs"), "ctlAlarmAI1");
}

}  // namespace
