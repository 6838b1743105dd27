// The change dispatch: the ident-number guard, the tag mirror, record error classes, and the
// unit conversion the block rules share.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/ICommunicationManager.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;
using namespace QDV730DTM;

// Uses the rules fixture's element(), takeChanges(), announced() and ctx. Each test calls
// takeChanges() to drop the changes recorded so far, so that a later check sees only what the
// dispatch under test reported.
class DispatchTest : public RulesFixture {};

// The three layers get different texts, so the test can tell that each layer was copied on its own
// into PHYS/TAG_DESC rather than one value being spread over all three.
TEST_F(DispatchTest, UserEditOfTheTagIsMirroredOnceIntoTheDevice) {
    const auto tag = element("~/Tag");
    tag->DeviceValue(com::Variant("DEVICE"));
    tag->TransientValue(com::Variant("PLANT-7"));
    tag->PersistentValue(com::Variant("SAVED"));
    parameters->NotifyChanged(tag, "");

    const auto desc = element("PHYS/TAG_DESC");
    EXPECT_EQ(desc->DeviceValue().toString(), "DEVICE");
    EXPECT_EQ(desc->TransientValue().toString(), "PLANT-7");
    EXPECT_EQ(desc->PersistentValue().toString(), "SAVED");
    // Two entries are expected: the user's edit of ~/Tag, and the mirrored PHYS/TAG_DESC reported
    // one level deeper (level 2). A third entry would mean the copy had been mirrored back.
    const auto changes = takeChanges();
    ASSERT_EQ(changes.size(), 2u);  // the copy is not copied back
    EXPECT_EQ(changes[1].name, "PHYS/TAG_DESC");
    EXPECT_EQ(changes[1].level, 2);
}

TEST_F(DispatchTest, TagMirrorDirectionsAndLevels) {
    const auto tag = element("~/Tag");
    const auto desc = element("PHYS/TAG_DESC");

    // A bulk update keeps an edit of the DTM's tag to itself.
    parameters->BeginUpdate();
    tag->TransientValue(com::Variant("BULK"));
    parameters->NotifyChanged(tag, "");
    EXPECT_NE(desc->TransientValue().toString(), "BULK");
    // The device's tag is mirrored whatever the runtime is doing.
    desc->TransientValue(com::Variant("FROM-DEVICE"));
    parameters->NotifyChanged(desc, "");
    EXPECT_EQ(tag->TransientValue().toString(), "FROM-DEVICE");
    // The bulk section ends here. The checks below run outside it, so anything left unmirrored
    // there is due to the level passed, not to an update in progress.
    parameters->EndUpdate();

    // Changes made by rules (level 2 and deeper) are mirrored in neither direction.
    desc->TransientValue(com::Variant("NESTED"));
    // Calling OnDataChanged directly with level 2 or 3 stands in for a change made by a rule. The
    // tag therefore still holds FROM-DEVICE from the bulk step, and the description keeps NESTED.
    OnDataChanged(desc, ctx, 2);
    EXPECT_EQ(tag->TransientValue().toString(), "FROM-DEVICE");
    tag->TransientValue(com::Variant("NESTED-TAG"));
    OnDataChanged(tag, ctx, 3);
    EXPECT_EQ(desc->TransientValue().toString(), "NESTED");
}

// A record of function block n with a read-only and a writable member.
// The record's comm-error field differs from its members', so that a copy shows.
constexpr int32_t kRecordError = PXKRT02::commerror::BadResponse;
// After a processed record, Value's flags become BadResponse plus WriteProtected. The member's
// comm-error part is replaced by the record's, and its write protection is kept.
constexpr int32_t kMemberFlags = PXKRT02::commerror::NoResponse | sf::WriteProtected;

// Builds the record node (upload only) and two Float members under FUNC/n/AI/TEST_RECORD/.
// RelIndex 10 with SetSlotAndIndex places all three in slot n. Only the node carries the record
// error in its flags.
void addRecord(PXKRT02::IParameters& parameters, int16_t n) {
    const std::string base = "FUNC/" + std::to_string(n) + "/AI/TEST_RECORD/";
    const std::pair<const char*, int32_t> rows[] = {
        {"", em::Upload},
        {"Value", em::FactoryDefault},
        {"Status", em::FactoryDefault | em::Upload | em::Download},
    };
    for (const auto& [name, mode] : rows) {
        // The first character of the name tells the node from the members: the empty name yields
        // the Node type and the record path itself, which ends in '/'.
        auto e = AddDataElement(parameters, base + name, {}, name[0] ? vt::Float : vt::Node, -1);
        e->ElementMode(mode);
        e->BlockType(pbfFunctionAIBlock);
        e->BlockNumber(n);
        e->RelIndex(10);
        SetSlotAndIndex(*e);
        e->StatusFlags(name[0] ? kMemberFlags : kRecordError);
    }
}

TEST_F(DispatchTest, RecordErrorClassReachesReadOnlyMembersUnlessTheBlockIsAbsent) {
    struct Case {
        com::Variant selector;
        int16_t block;
        bool processed;
    };
    const Case cases[] = {
        {com::Variant(int16_t{0}), 6, false},  // blocks 5-8 do not exist with the profile ident number
        {com::Variant(), 7, false},            // an Empty selector counts as 0
        {com::Variant(int16_t{0}), 2, true},
        {com::Variant(int16_t{1}), 5, true},
    };
    // Each case adds a record under a different block number. Earlier records stay in the
    // collection, but the dispatch below only touches the current base.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        addRecord(*parameters, c.block);
        const std::string base = "FUNC/" + std::to_string(c.block) + "/AI/TEST_RECORD/";
        element("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(c.selector);
        // Drops the changes from adding the record and setting the selector, so announced() below
        // sees only what the dispatch reports.
        takeChanges();

        // A level-1 dispatch of the record node. If the block exists for the selected ident
        // number, the record's error class is written into its read-only member (Value has no
        // Download mode).
        OnDataChanged(element(base), ctx, 1);
        EXPECT_EQ(element(base + "Value")->StatusFlags(),
                  c.processed ? kRecordError | sf::WriteProtected : kMemberFlags);
        EXPECT_EQ(element(base + "Status")->StatusFlags(), kMemberFlags);  // read and written on its own
        // The member is announced exactly when its flags changed, so the announcement follows the
        // case's processed column.
        EXPECT_EQ(announced(takeChanges(), base + "Value"), c.processed);

        // Nothing to change: nothing to announce.
        OnDataChanged(element(base), ctx, 1);
        EXPECT_FALSE(announced(takeChanges(), base + "Value"));
    }
}

// Works on two free-standing elements rather than on members of the collection. reset() rebuilds
// them, so every table case starts from the same layers and units.
class UnitConversionTest : public DictionaryFixture {
  protected:
    // An element in kg/s in every layer, and a unit element that switches to kg/h.
    void SetUp() override {
        DictionaryFixture::SetUp();
        reset();
    }
    void reset() {
        value = clsDataElement();
        unit = clsDataElement();
        // With completeValidation off, conversion takes place. The last case of the table turns it
        // on and expects only the unit to be recorded.
        model->completeValidation = false;
        for (auto* e : {&value, &unit}) e->ValueType(vt::Float);
        value.nDeviceUnit(1322);
        value.nTransientUnit(1322);
        // Only the persistent layer already carries 1324, the code held by the unit element, so
        // only the device and transient layers differ from the target.
        value.nPersistentUnit(1324);
        value.DeviceValue(com::Variant(1.0f));
        value.TransientValue(com::Variant(2.0f));
        value.PersistentValue(com::Variant(3.0f));
        unit.DeviceValue(com::Variant(int16_t{1324}));
        unit.TransientValue(com::Variant(int16_t{1324}));
        unit.PersistentValue(com::Variant(int16_t{1324}));
    }
    void convert() { ConvertElementUnit(model, value, unit); }
    void expectUnits(int32_t code) {
        EXPECT_EQ(value.nDeviceUnit(), code);
        EXPECT_EQ(value.nTransientUnit(), code);
        EXPECT_EQ(value.nPersistentUnit(), code);
    }
    clsDataElement value;
    clsDataElement unit;
};

TEST_F(UnitConversionTest, ConvertsEachLayerWhoseUnitChanges) {
    // The device value 1.0 kg/s becomes 1.0 × 3600 = 3600 kg/h, and the transient 2.0 becomes
    // 7200. The persistent 3.0 is untouched because its unit already matches.
    convert();
    expectUnits(1324);
    EXPECT_TRUE(value.DeviceValue().same(com::Variant(3600.0f)));
    EXPECT_TRUE(value.TransientValue().same(com::Variant(7200.0f)));
    EXPECT_TRUE(value.PersistentValue().same(com::Variant(3.0f)));  // already in kg/h
}

TEST_F(UnitConversionTest, RecordsTheUnitWithoutConvertingWhenTheValueCannotBe) {
    struct Case {
        const char* what;
        void (*arrange)(clsDataElement& value, clsDataElement& unit, TestModel& model);
    };
    const Case cases[] = {
        {"empty value", [](clsDataElement& v, clsDataElement&, TestModel&) { v.TransientValue({}); }},
        {"text value", [](clsDataElement& v, clsDataElement&, TestModel&) { v.TransientValue(com::Variant("abc")); }},
        {"not a number", [](clsDataElement& v, clsDataElement&,
                            TestModel&) { v.TransientValue(com::Variant(std::numeric_limits<float>::quiet_NaN())); }},
        {"unknown old unit", [](clsDataElement& v, clsDataElement&, TestModel&) { v.nTransientUnit(1998); }},
        {"unknown unit of the unit element",
         [](clsDataElement&, clsDataElement& u, TestModel&) { u.nTransientUnit(1998); }},
        {"complete validation", [](clsDataElement&, clsDataElement&, TestModel& m) { m.completeValidation = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // reset() runs before each arrange, so one case's change, such as the NaN or
        // completeValidation, does not carry into the next.
        reset();
        c.arrange(value, unit, *model);
        const com::Variant before = value.TransientValue();
        convert();
        // In every case the transient unit ends as the unit element's 1324, even though the value
        // is left as it was.
        EXPECT_EQ(value.nTransientUnit(), 1324);
        // The NaN case is accepted on its Single type and isnan rather than through same().
        EXPECT_TRUE(value.TransientValue().same(before) ||
                    (before.type() == com::VarType::Single && std::isnan(before.asSingle())));
    }
}

// Only a non-finite float counts: integers, text, an Empty variant and a large but finite double
// are valid, while float infinity and double NaN are not.
TEST(IsInvalidFloatTest, OnlyNonFiniteFloatsAreInvalid) {
    EXPECT_FALSE(IsInvalidFloat(com::Variant(int16_t{5})));
    EXPECT_FALSE(IsInvalidFloat(com::Variant("abc")));
    EXPECT_FALSE(IsInvalidFloat(com::Variant()));
    EXPECT_FALSE(IsInvalidFloat(com::Variant(1e300)));
    EXPECT_TRUE(IsInvalidFloat(com::Variant(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(IsInvalidFloat(com::Variant(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
