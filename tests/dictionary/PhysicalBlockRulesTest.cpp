// The physical block's rules as the change road runs them: the diagnosis extension split, the
// operating-time text and the ident-number switch.

#include <string>
#include <vector>

#include "core/Conversions.h"
#include "dictionary/Rules_PB.h"
#include "platform/com/Error.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;
using namespace QDV730DTM;

constexpr const char* kQdv = "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv";
constexpr const char* kProfibus = "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus";

class PhysicalBlockRulesTest : public RulesFixture {
  protected:
    void change(const std::string& name) { parameters->NotifyChanged(element(name), ""); }
};

TEST_F(PhysicalBlockRulesTest, DiagnosisExtensionSplitsIntoItsParts) {
    const auto ext = element("PHYS/DIAGNOSIS_EXTENSION");
    const com::Variant read(bytes({1, 2, 3, 4, 5, 6}));
    ext->TransientValue(read);
    ext->DeviceValue(read);
    element(kQdv)->PersistentValue(com::Variant(bytes({9, 9, 9, 9})));
    change("PHYS/DIAGNOSIS_EXTENSION");

    // As read from the device: the parts count as read too.
    const auto q = element(kQdv);
    const auto p = element(kProfibus);
    EXPECT_TRUE(q->TransientValue().same(com::Variant(bytes({1, 2, 3, 4}))));
    EXPECT_TRUE(p->TransientValue().same(com::Variant(bytes({5, 6}))));
    EXPECT_TRUE(q->DeviceValue().same(q->TransientValue()));
    EXPECT_TRUE(p->DeviceValue().same(p->TransientValue()));
    EXPECT_TRUE(q->PersistentValue().isEmpty());
    const auto changes = takeChanges();
    EXPECT_TRUE(announced(changes, kQdv));
    EXPECT_TRUE(announced(changes, kProfibus));

    // Edited in the DTM: only the parts' transient values follow.
    ext->TransientValue(com::Variant(bytes({0xA, 0xB, 0xC, 0xD, 0xE, 0xF})));
    change("PHYS/DIAGNOSIS_EXTENSION");
    EXPECT_TRUE(q->TransientValue().same(com::Variant(bytes({0xA, 0xB, 0xC, 0xD}))));
    EXPECT_TRUE(p->TransientValue().same(com::Variant(bytes({0xE, 0xF}))));
    EXPECT_TRUE(q->DeviceValue().same(com::Variant(bytes({1, 2, 3, 4}))));
}

TEST_F(PhysicalBlockRulesTest, DiagnosisExtensionThatCannotBeSplit) {
    const auto q = element(kQdv);
    const com::Variant before = q->TransientValue();

    // No byte array: nothing to split, the parts are announced all the same.
    element("PHYS/DIAGNOSIS_EXTENSION")->TransientValue(com::Variant());
    change("PHYS/DIAGNOSIS_EXTENSION");
    EXPECT_TRUE(q->TransientValue().same(before));
    EXPECT_TRUE(announced(takeChanges(), kQdv));

    // Shorter than its length: an error, and neither part changes or is announced.
    element("PHYS/DIAGNOSIS_EXTENSION")->TransientValue(com::Variant(bytes({1, 2, 3})));
    EXPECT_THROW(OnDataChanged(element("PHYS/DIAGNOSIS_EXTENSION"), ctx, 1), com::Error);
    EXPECT_TRUE(q->TransientValue().same(before));
    EXPECT_TRUE(element(kProfibus)->TransientValue().same(com::Variant(bytes({0, 0}))));
    EXPECT_FALSE(announced(takeChanges(), kQdv));
}

TEST_F(PhysicalBlockRulesTest, OtherElementsOfTheBlockChangeNothing) {
    element("PHYS/STRATEGY")->TransientValue(com::Variant(int16_t{7}));
    change("PHYS/STRATEGY");
    const auto changes = takeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "PHYS/STRATEGY");
}

TEST_F(PhysicalBlockRulesTest, IdentNumberSelectorSwitchesTheSlaveParameterSet) {
    const auto selector = element("PHYS/IDENT_NUMBER_SELECTOR");
    const auto identNumber = [this] {
        return ByteArrayToHexStr(element("~/BusMasterConfigurationPart")->TransientValue()).substr(44, 4);
    };
    EXPECT_EQ(identNumber(), "E801");
    selector->TransientValue(com::Variant(int16_t{0}));
    change("PHYS/IDENT_NUMBER_SELECTOR");
    EXPECT_EQ(identNumber(), "9742");
    selector->TransientValue(com::Variant(int16_t{1}));
    change("PHYS/IDENT_NUMBER_SELECTOR");
    EXPECT_EQ(identNumber(), "E801");
}

TEST_F(PhysicalBlockRulesTest, OperationTimeShowsDaysAndTimeOfDay) {
    struct Case {
        com::Variant days, ms;
        const char* text;
    };
    const Case cases[] = {
        {com::Variant(int32_t{0}), com::Variant(0.0), "0;00:00:00"},
        {com::Variant(int32_t{1}), com::Variant(3600000.0), "1;01:00:00"},
        {com::Variant(int32_t{412}), com::Variant(86399999.0), "412;23:59:59"},
    };
    const auto t = element("PHYS/OPERATION_TIME");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        element("PHYS/MANU/OPERATION_HOUR/days")->TransientValue(c.days);
        element("PHYS/MANU/OPERATION_HOUR/milliseconds")->TransientValue(c.ms);
        change("PHYS/MANU/OPERATION_HOUR/milliseconds");
        EXPECT_EQ(t->TransientValue().toString(), c.text);
        EXPECT_TRUE(announced(takeChanges(), "PHYS/OPERATION_TIME"));
    }
}

TEST_F(PhysicalBlockRulesTest, OperationTimeCountsAsReadWhenTheDaysWereRead) {
    const auto d = element("PHYS/MANU/OPERATION_HOUR/days");
    const auto ms = element("PHYS/MANU/OPERATION_HOUR/milliseconds");
    const auto t = element("PHYS/OPERATION_TIME");
    t->PersistentValue(com::Variant("saved"));
    d->TransientValue(com::Variant(int32_t{3}));
    d->DeviceValue(com::Variant(int32_t{3}));
    ms->TransientValue(com::Variant(60000.0));
    ms->DeviceValue(com::Variant(1.0));  // only has to be there
    change("PHYS/MANU/OPERATION_HOUR/days");
    EXPECT_EQ(t->DeviceValue().toString(), "3;00:01:00");
    EXPECT_TRUE(t->PersistentValue().isEmpty());

    d->TransientValue(com::Variant(int32_t{4}));
    change("PHYS/MANU/OPERATION_HOUR/days");
    EXPECT_EQ(t->TransientValue().toString(), "4;00:01:00");
    EXPECT_EQ(t->DeviceValue().toString(), "3;00:01:00");
}

TEST_F(PhysicalBlockRulesTest, OperationTimeRefreshEdges) {
    const auto ms = element("PHYS/MANU/OPERATION_HOUR/milliseconds");
    const auto t = element("PHYS/OPERATION_TIME");
    element("PHYS/MANU/OPERATION_HOUR/days")->TransientValue(com::Variant(int32_t{5}));

    // A language change rebuilds the text without announcing it.
    ms->TransientValue(com::Variant(7200000.0));
    RefreshDependentValues(ms, parameters, true);
    EXPECT_EQ(t->TransientValue().toString(), "5;02:00:00");
    EXPECT_TRUE(takeChanges().empty());

    // Without milliseconds the text stays, and is announced all the same.
    ms->TransientValue(com::Variant());
    RefreshDependentValues(ms, parameters, false);
    EXPECT_EQ(t->TransientValue().toString(), "5;02:00:00");
    EXPECT_TRUE(announced(takeChanges(), "PHYS/OPERATION_TIME"));

    // A count beyond a Long stops the refresh quietly, before anything changes.
    ms->TransientValue(com::Variant(3e9));
    EXPECT_NO_THROW(RefreshDependentValues(ms, parameters, false));
    EXPECT_EQ(t->TransientValue().toString(), "5;02:00:00");
    EXPECT_TRUE(takeChanges().empty());

    // Elements that are not members of the counter are passed by.
    t->TransientValue(com::Variant("kept"));
    RefreshDependentValues(element("PHYS/MANU/EEPROM_WRITE_CYCLES"), parameters, false);
    EXPECT_EQ(t->TransientValue().toString(), "kept");
    EXPECT_TRUE(takeChanges().empty());
}

TEST_F(PhysicalBlockRulesTest, FailedRefreshLeavesATraceLine) {
    writeIni("[TimeCritical]\nTrace=ExternalFile\n");
    ResetTraceSwitches();
    const auto ms = element("PHYS/MANU/OPERATION_HOUR/milliseconds");
    ms->TransientValue(com::Variant(3e9));
    EXPECT_NO_THROW(RefreshDependentValues(ms, parameters, false));

    const auto trace = os::readFile(path("TraceInfoFile.txt").string());
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find(": Validate Attributes: Error at element PHYS/MANU/OPERATION_HOUR/milliseconds\r\n"),
              std::string::npos)
        << *trace;
}

// A download writes the write lock first only where the project holds the device unlocked (2457);
// any other value, the locked 0 and those a device refuses alike, goes after every other write, so
// that it never shuts the writes behind it out. Other elements keep the model's order.
TEST_F(PhysicalBlockRulesTest, OnlyTheUnlockedWriteLockGoesFirstInADownload) {
    using PXKRT02::DownloadPlace;
    const auto lock = element("PHYS/WRITE_LOCKING");
    const struct {
        com::Variant value;
        DownloadPlace place;
    } cases[] = {
        {com::Variant(int32_t{2457}), DownloadPlace::First}, {com::Variant(2457.0), DownloadPlace::First},
        {com::Variant(int32_t{0}), DownloadPlace::Last},     {com::Variant(int32_t{1}), DownloadPlace::Last},
        {com::Variant(int32_t{0x99}), DownloadPlace::Last},  {com::Variant(int32_t{2456}), DownloadPlace::Last},
        {com::Variant(int32_t{65535}), DownloadPlace::Last},
    };
    for (const auto& c : cases) {
        lock->TransientValue(c.value);
        EXPECT_EQ(DownloadPlace_PhysicalBlock(*lock), c.place) << c.value.toString();
    }
    EXPECT_EQ(DownloadPlace_PhysicalBlock(*element("PHYS/TAG_DESC")), DownloadPlace::InOrder);
}

}  // namespace
