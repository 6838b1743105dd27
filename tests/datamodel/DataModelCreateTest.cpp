// The model as the dictionary builds it: what creation leaves behind, the unit texts of a
// language, and the slave parameter set and channels of a new instance.

#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "datamodel/ChannelList.h"
#include "datamodel/SlaveBusParamSet.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IProfibusChannelParameter.h"
#include "platform/runtime/LanguageDictionary.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;

class DataModelCreateTest : public ModelFixture {
  protected:
    // Wraps the given unit entries in a dictionary with one language, 1031, and one units section,
    // so each test names only its entries. A fatal assertion here ends this helper only, not the
    // calling test.
    void loadDictionary(const char* units) {
        auto dictionary = std::dynamic_pointer_cast<PXKRT02::LanguageDictionary>(context->Dictionary());
        ASSERT_TRUE(dictionary);
        ASSERT_TRUE(dictionary->LoadText(std::string(R"(<DTMDictionary><language id="1031"><section name="units">)") +
                                         units + "</section></language></DTMDictionary>"));
    }
    // Reads the transient value of the named parameter. Item is dereferenced unchecked, so the
    // name must exist in the parameter set.
    com::Variant value(const std::string& name) const { return parameters()->Item(name)->TransientValue(); }
};

TEST_F(DataModelCreateTest, CreationLeavesASavedModelWithItsUnitTableAndChannels) {
    // The state is set to 3 first, so that reading 0 afterwards shows creation reset it rather
    // than leaving an untouched default.
    parameters()->DataSetState(3);
    // Before creation there is no unit table, so the later non-null check proves CreateModel
    // builds it.
    EXPECT_EQ(model->PROFIBUSProfil3Units(), nullptr);
    model->CreateModel(context);

    EXPECT_EQ(parameters()->DataSetState(), 0);
    EXPECT_EQ(communication->first, 1);
    EXPECT_EQ(communication->second, 2);
    ASSERT_NE(model->PROFIBUSProfil3Units(), nullptr);
    // With no dictionary loaded, code 1088 still yields the built-in text "kg".
    EXPECT_EQ(model->PROFIBUSProfil3Units()->PROFIBUSProfil3UnitString(1088), "kg");
    EXPECT_NE(parameters()->Find("~/DataStatus"), nullptr);
    // Creation leaves exactly 20 channels; the test of a new instance expects 16 of them to become
    // active.
    EXPECT_EQ(parameters()->Channels()->Count(), 20);

    // Creating again makes a new table: texts of an earlier language do not survive.
    auto first = model->PROFIBUSProfil3Units();
    model->CreateModel(context);
    // Only the pointer is compared: a second creation must allocate a new table and not refill the
    // old one.
    EXPECT_NE(model->PROFIBUSProfil3Units(), first);
}

TEST_F(DataModelCreateTest, ANewInstanceHoldsTheDefaultSetInAllThreeFormsAndItsChannels) {
    model->CreateModel(context);
    // InitNew on every element puts the default values in place, which the three forms of the
    // slave set are then read from.
    for (const auto& e : parameters()->Elements()) e->InitNew(context);

    EXPECT_EQ(value("SlaveBusParamSet_WholeString").toString(), QDV730DTM::kDefaultSlaveBusParamSet);
    EXPECT_EQ(QDV730DTM::ByteArrayToHexStr(value("~/BusMasterConfigurationPart")), QDV730DTM::kDefaultSlaveBusParamSet);
    // Function blocks 4 and 8 default to 5 and the other six to 4, so n=3 expects 4 and n=8
    // expects 5.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(value("SlaveBusParamSet_FB" + std::to_string(n)).toLong(), n == 4 || n == 8 ? 5 : 4);

    QDV730DTM::SynchronizeChannelsWithSlaveBusParamSet(context);
    auto channels = parameters()->Channels();
    for (int n = 1; n <= 20; ++n) {
        auto channel = channels->Item(n);
        // Only the first 16 of the 20 channels are active after synchronizing with the default
        // set.
        EXPECT_EQ(channel->Active(), n <= 16) << n;
        if (n <= 16) {
            // Channels come in pairs of 40 bits, the even one starting 32 bits into its pair: n=1
            // gives 0, n=2 gives 32, n=3 gives 40, n=4 gives 72.
            EXPECT_EQ(QDV730DTM::ChannelParameter(channel)->BitOffset().toLong(),
                      40 * ((n - 1) / 2) + (n % 2 ? 0 : 32));
        }
    }
}

TEST_F(DataModelCreateTest, TheLanguageGivesTheUnitTexts) {
    // The 1380 entry checks that a text given for a code out of use is ignored.
    loadDictionary(R"(<entry key="unit_1088" text="Kilogramm"/><entry key="unit_901" text="Millisekunden"/>
                      <entry key="unit_1380" text="unused"/>)");
    model->CreateModel(context);
    model->SetLanguage(context, 1031);
    const auto units = model->PROFIBUSProfil3Units();
    EXPECT_EQ(units->PROFIBUSProfil3UnitString(1088), "Kilogramm");
    // 1089 has no entry, so it keeps its built-in text "g" even after the switch.
    EXPECT_EQ(units->PROFIBUSProfil3UnitString(1089), "g");
    EXPECT_EQ(units->PROFIBUSProfil3UnitString(1380), "") << "a code out of use stays out of use";
    EXPECT_TRUE(prompt->errors.empty());
}

TEST_F(DataModelCreateTest, AUnitEntryWithoutTextFailsTheSwitch) {
    // The entry has a key but no text attribute, and that alone fails the whole switch.
    loadDictionary(R"(<entry key="unit_1088"/>)");
    model->CreateModel(context);
    model->SetLanguage(context, 1031);
    EXPECT_EQ(prompt->errors, std::vector<std::string>{"Error setting LanguageId 7"});
    // After a failed switch the language id stays 0, the value before any switch.
    EXPECT_EQ(model->LanguageId(), 0);
}

TEST_F(DataModelCreateTest, SwitchingTheIdentNumberOfTheFullModelKeepsTheFormsInStep) {
    model->CreateModel(context);
    for (const auto& e : parameters()->Elements()) e->InitNew(context);
    auto selectorItem = parameters()->Item("PHYS/IDENT_NUMBER_SELECTOR");
    // Selector value 0 is written as a uint8_t and then announced, as an edit would be; without
    // NotifyChanged neither form would follow.
    selectorItem->TransientValue(com::Variant(uint8_t{0}));
    parameters()->NotifyChanged(selectorItem, "");

    // Characters 44 to 47 of the hex string, which are bytes 22 and 23, must read the same in both
    // forms, showing the switch rewrote the byte form and the string form alike.
    EXPECT_EQ(QDV730DTM::ByteArrayToHexStr(value("~/BusMasterConfigurationPart")).substr(44, 4), "9742");
    EXPECT_EQ(value("SlaveBusParamSet_WholeString").toString().substr(44, 4), "9742");
    int blockFive = 0;
    for (const auto& p : parameters()->Elements()) {
        auto e = std::dynamic_pointer_cast<clsDataElement>(p);
        // Only elements of analog-input function block 5 are checked. The count below ensures that
        // at least one such element existed.
        if (!e || e->BlockType() != QDV730DTM::pbfFunctionAIBlock || e->BlockNumber() != 5) continue;
        ++blockFive;
        EXPECT_FALSE(e->Validity()) << e->Name();
    }
    EXPECT_GT(blockFive, 0);
}

}  // namespace
