// The data-set state "~/DataStatus" through the life of a data set, the runtime's data-set
// state, and the nesting of changes.

#include <gtest/gtest.h>

#include "platform/com/PropertyBag.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/runtime/Transaction.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;
namespace vt = QDV730DTM::vt;
namespace sf = QDV730DTM::sf;

class DataModelStateTest : public ModelFixture {
  protected:
    DataModelStateTest() {
        for (auto [name, index] : {std::pair{"FLOW", 20}, std::pair{"DENSITY", 21}}) {
            auto e = addDevice(name, vt::Float, 9, static_cast<int16_t>(index));
            e->ElementMode(QDV730DTM::em::FactoryDefault | QDV730DTM::em::Upload | QDV730DTM::em::Download);
            e->InitialValue(com::Variant(1.0f));
            e->InitNew(context);
        }
        flow = std::dynamic_pointer_cast<clsDataElement>(parameters()->Item("FLOW"));
        density = std::dynamic_pointer_cast<clsDataElement>(parameters()->Item("DENSITY"));
    }

    com::Variant state() const { return status->TransientValue(); }
    void evaluate() { model->EvaluateDataSetState(context); }
    void readFromDevice(const ElementPtr& e, std::initializer_list<uint8_t> raw) {
        auto t = std::make_shared<PXKRT02::Transaction>();
        t->Slot(com::Variant(9));
        t->Index(com::Variant(static_cast<int32_t>(e->index())));
        t->Data(bytes(raw));
        ASSERT_TRUE(model->ReadTransactionResponse(context, t, false, e, nullptr));
    }
    void edit(const ElementPtr& e, const com::Variant& value) {
        e->TransientValue(value);
        parameters()->NotifyChanged(e, "");
    }

    ElementPtr flow, density;
};

TEST_F(DataModelStateTest, TheStateFollowsLoadUploadEditAndSave) {
    evaluate();
    EXPECT_TRUE(state().same(com::Variant(uint8_t{3}))) << "new: neither saved nor read";

    com::PropertyBag bag;
    context->WriteToPropBag(bag);
    context->ReadFromPropBag(bag);
    EXPECT_TRUE(state().same(com::Variant(uint8_t{0}))) << "loaded";

    readFromDevice(flow, {0x3F, 0x80, 0x00, 0x00});
    EXPECT_TRUE(state().same(com::Variant(uint8_t{3}))) << "half uploaded";
    readFromDevice(density, {0x40, 0x00, 0x00, 0x00});
    EXPECT_TRUE(state().same(com::Variant(uint8_t{1}))) << "uploaded";

    edit(flow, com::Variant(5.0f));
    EXPECT_TRUE(state().same(com::Variant(uint8_t{2}))) << "edited";
    edit(flow, com::Variant(1.0f));
    EXPECT_TRUE(state().same(com::Variant(uint8_t{1}))) << "edit undone";
    edit(flow, com::Variant(5.0f));

    context->WriteToPropBag(bag);
    evaluate();
    EXPECT_TRUE(state().same(com::Variant(uint8_t{0}))) << "saved";
}

TEST_F(DataModelStateTest, PagesHearOfTheStateOnlyWhenItChanges) {
    evaluate();
    evaluate();
    EXPECT_EQ(page->count("~/DataStatus"), 1);
    edit(flow, com::Variant(5.0f));
    edit(density, com::Variant(6.0f));
    EXPECT_EQ(page->count("~/DataStatus"), 2);
}

TEST_F(DataModelStateTest, InputErrorsAndPendingWritesMarkOnlyTheRuntimeState) {
    for (int32_t flags : {0x4000, sf::Needed}) {
        com::PropertyBag bag;
        context->WriteToPropBag(bag);
        density->StatusFlags(flags);
        evaluate();
        EXPECT_EQ(parameters()->DataSetState(), 2) << flags;
        EXPECT_EQ(state().toLong(), 0);
        density->StatusFlags(0);
        evaluate();
        EXPECT_EQ(parameters()->DataSetState(), 1);
    }
}

TEST_F(DataModelStateTest, TheStatusItemNeverCountsItself) {
    com::PropertyBag bag;
    context->WriteToPropBag(bag);
    status->InitialValue(com::Variant(uint8_t{7}));
    evaluate();
    EXPECT_EQ(state().toLong(), 0);
}

// Opening the transaction monitor or running a method analysis writes the items through which
// pages coordinate; the user changed nothing, so the state stays. Another local item counts.
TEST_F(DataModelStateTest, ItemsThroughWhichPagesCoordinateAreNoChange) {
    auto monitor = add("InvokeId_ctl_TR_Monitor", vt::VisibleString);
    auto method = add("IsMethodRunning", vt::Boolean);
    auto note = add("~/Note", vt::VisibleString);
    for (const auto& e : {monitor, method, note}) e->ElementMode(0);
    com::PropertyBag bag;
    context->WriteToPropBag(bag);
    context->ReadFromPropBag(bag);
    ASSERT_EQ(state().toLong(), 0);
    for (int round = 0; round < 2; ++round) {  // the second round: on the cached path
        edit(monitor, com::Variant("7"));
        edit(method, com::Variant(true));
        EXPECT_EQ(state().toLong(), 0) << round;
        edit(monitor, com::Variant(""));
        edit(method, com::Variant(false));
    }
    edit(note, com::Variant("x"));
    EXPECT_EQ(state().toLong(), 2);
}

TEST_F(DataModelStateTest, AnAnswerAndABulkChangeAreEvaluatedOnceAtTheirEnd) {
    // Two members of one record, saved: after the first member alone the set would be mixed.
    flow->ElementMode(0);
    density->ElementMode(0);
    addDevice("REC/", vt::Node, 9, 30, -1);
    for (auto [name, position] : {std::pair{"REC/A", 0}, std::pair{"REC/B", 4}}) {
        auto e = addDevice(name, vt::Float, 9, 30, static_cast<int16_t>(position));
        e->ElementMode(QDV730DTM::em::FactoryDefault | QDV730DTM::em::Upload | QDV730DTM::em::Download);
        e->InitialValue(com::Variant(1.0f));
        e->InitNew(context);
    }
    com::PropertyBag bag;
    context->WriteToPropBag(bag);
    evaluate();
    ASSERT_EQ(state().toLong(), 0);
    page->changes.clear();

    auto answer = std::make_shared<PXKRT02::Transaction>();
    answer->Slot(com::Variant(9));
    answer->Index(com::Variant(30));
    answer->Data(bytes({0x3F, 0x80, 0, 0, 0x40, 0, 0, 0}));
    ASSERT_TRUE(model->ReadTransactionResponse(
        context, answer, false, std::dynamic_pointer_cast<clsDataElement>(parameters()->Item("REC/")), nullptr));
    const std::vector<std::pair<std::string, int32_t>> heard = {{"REC/A", 0}, {"REC/B", 0}, {"~/DataStatus", 0}};
    EXPECT_EQ(page->changes, heard);
    EXPECT_EQ(state().toLong(), 1);

    // Within a bulk change the state waits for its end, then follows every change made in it.
    page->changes.clear();
    parameters()->BeginUpdate();
    edit(flow, com::Variant(5.0f));
    EXPECT_EQ(state().toLong(), 1);
    parameters()->EndUpdate();
    EXPECT_EQ(state().toLong(), 2);
    EXPECT_EQ(page->count("~/DataStatus"), 1);
}

// What a transfer covers depends on the user's level and the ident number; a state kept from
// earlier evaluations must follow either, though no element changed.
TEST_F(DataModelStateTest, TheStateFollowsTheUserLevelAndTheIdentNumber) {
    struct User : PXKRT02::IUserInformation {
        int32_t level = PXKRT02::userlevel::Observer;
        std::string name;
        int32_t UserLevel() const override { return level; }
        const std::string& UserName() const override { return name; }
        bool SetUserInformation(const std::string&, const PXKRT02::IDTMContextPtr&) override { return false; }
    };
    auto user = std::make_shared<User>();
    context->SetUser(user);
    // Neither has been read from the device: each spoils "online" once it is transferred.
    auto levelled = addDevice("LEVELLED", vt::Float, 9, 40);
    levelled->ElementMode(QDV730DTM::em::Download);
    levelled->RequiredUserLevel(PXKRT02::userlevel::PlanningEngineer);
    auto block5 = addDevice("AI5", vt::Float, 5, 40);
    block5->ElementMode(QDV730DTM::em::Upload);
    block5->BlockType(QDV730DTM::pbfFunctionAIBlock);
    readFromDevice(flow, {0x3F, 0x80, 0x00, 0x00});
    readFromDevice(density, {0x40, 0x00, 0x00, 0x00});

    struct Case {
        int32_t level;
        uint8_t selector;  // 0: the profile ident number, blocks 1 to 4 only
        int32_t expected;
    };
    const Case cases[] = {{PXKRT02::userlevel::Observer, 0, 1},
                          {PXKRT02::userlevel::PlanningEngineer, 0, 3},
                          {PXKRT02::userlevel::Observer, 1, 3},
                          {PXKRT02::userlevel::Observer, 0, 1}};
    for (const auto& c : cases) {
        user->level = c.level;
        // As its own initial value, so that the selector itself counts as unchanged.
        selector->InitialValue(com::Variant(c.selector));
        selector->TransientValue(com::Variant(c.selector));
        evaluate();
        EXPECT_EQ(state().toLong(), c.expected) << "level " << c.level << ", selector " << int(c.selector);
        EXPECT_EQ(model->ComputeDataSetState(context), model->ComputeDataSetStateByWalk(context));
    }
}

TEST_F(DataModelStateTest, OnlyTheOutermostChangeEvaluatesAndNestedChangesGoOneLevelDeeper) {
    // A selector edit rebuilds the hex text (one level down), which rebuilds the bytes and the
    // selectors (further down); the state is evaluated once all of it returned.
    auto whole = add("SlaveBusParamSet_WholeString", vt::VisibleString);
    whole->TransientValue(com::Variant(QDV730DTM::kDefaultSlaveBusParamSet));
    auto setBytes = add("~/BusMasterConfigurationPart", vt::OctetString, 64);
    for (int n = 1; n <= 8; ++n)
        add("SlaveBusParamSet_FB" + std::to_string(n), vt::Unsigned8)
            ->TransientValue(com::Variant(uint8_t(n == 4 || n == 8 ? 5 : 4)));
    page->changes.clear();

    edit(std::dynamic_pointer_cast<clsDataElement>(parameters()->Item("SlaveBusParamSet_FB2")),
         com::Variant(uint8_t{1}));

    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"SlaveBusParamSet_FB2", 0}, {"SlaveBusParamSet_WholeString", 1}, {"SlaveBusParamSet_FB1", 2},
        {"SlaveBusParamSet_FB2", 2}, {"SlaveBusParamSet_FB3", 2},         {"SlaveBusParamSet_FB4", 2},
        {"SlaveBusParamSet_FB5", 2}, {"SlaveBusParamSet_FB6", 2},         {"SlaveBusParamSet_FB7", 2},
        {"SlaveBusParamSet_FB8", 2}, {"~/BusMasterConfigurationPart", 2}, {"SlaveBusParamSet_WholeString", 3},
        {"~/DataStatus", 0},
    };
    EXPECT_EQ(page->changes, expected);
    EXPECT_EQ(model->NestLevel(), 0);
    EXPECT_TRUE(setBytes->TransientValue().isByteArray());
}

TEST_F(DataModelStateTest, AFailingRuleReachesTheCallerWithTheNestingUndone) {
    // A selector item without the rest of the set makes the rules fail.
    auto lonely = add("SlaveBusParamSet_FB1", vt::Unsigned8);
    lonely->TransientValue(com::Variant(uint8_t{2}));
    EXPECT_THROW(model->DataChanged(lonely, context), com::Error);
    EXPECT_EQ(model->NestLevel(), 0);
    EXPECT_THROW(model->DataSetChanged(context), com::Error);
    EXPECT_FALSE(model->ProcessingCompleteValidation());
}

}  // namespace
