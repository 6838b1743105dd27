// Language texts bound to parameters from the dictionary: lookup keys shared by block
// instances, the manufacturer section first, references, defaults and the diagnosis list.

#include <gtest/gtest.h>

#include "datamodel/TextBinding.h"
#include "platform/runtime/LanguageDictionary.h"
#include "platform/xml/Node.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/WrittenXml.h"

namespace {

using namespace modeltest;
namespace vt = QDV730DTM::vt;

constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <language id="1033" name="English">
    <section name="keys">
      <entry key="errorCodes" text="161:Write error|182:Access denied"/>
      <entry key="kg" text="kilogram"/>
    </section>
    <section name="parameters">
      <entry key="FUNC/i/TOT/TOTAL" label="Total" description="Sum in $(kg) and $(none)" help="Total help"/>
      <entry key="FUNC/i/AI/OUT" label="Out" description="d" help="h" cmdErrList=""/>
      <entry key="PHYS/TAG_DESC" label="Tag" description="d" help="h" valueList="0:x" iconList="0:i"
             cmdErrList="1:own" valueLists="1:{0:a}"/>
      <entry key="TRANS/i/FlowCori/MASS_FLOW" label="Profile label" description="d" help="h"/>
      <entry key="PHYS/DIAGNOSIS" label="Diagnosis" description="d" help="h" valueList="0:a|1:b|2:c|3:d"/>
      <entry key="PHYS/DIAGNOSIS_MASK" label="Mask" description="d" help="h" valueList="0:a|1:b|2:c|3:d"/>
    </section>
    <section name="parameters_manu_spec">
      <entry key="TRANS/i/FlowCori/MASS_FLOW" label="Manufacturer label" description="md" help="mh"/>
    </section>
  </language>
</DTMDictionary>)xml";

class TextBindingTest : public ModelFixture {
  protected:
    TextBindingTest() {
        auto dictionary = std::dynamic_pointer_cast<PXKRT02::LanguageDictionary>(context->Dictionary());
        EXPECT_TRUE(dictionary && dictionary->LoadText(kDictionary));
    }
    ElementPtr block(const std::string& name, QDV730DTM::ProfibusBlockFlags type, int16_t number) {
        auto e = add(name, vt::Unsigned8);
        e->BlockType(type);
        e->BlockNumber(number);
        return e;
    }
};

TEST_F(TextBindingTest, BlockInstancesShareTheKeyOfTheirKindButThePhysicalBlockKeepsItsName) {
    struct Case {
        const char* name;
        QDV730DTM::ProfibusBlockFlags type;
        int16_t number;
        const char* key;
    };
    for (const auto& c : {
             Case{"FUNC/4/TOT/TOTAL", QDV730DTM::pbfFunctionTOTBlock, 4, "FUNC/i/TOT/TOTAL"},
             Case{"FUNC/1/AI/BLK_OBJ/Block_Object", QDV730DTM::pbfFunctionAIBlock, 1, "FUNC/i/AI/BLK_OBJ/Block_Object"},
             Case{"TRANS/1/FlowCori/MANU/_converter_status", QDV730DTM::pbfTransducerBlock, 1,
                  "TRANS/i/FlowCori/MANU/_converter_status"},
             Case{"PHYS/0/X", QDV730DTM::pbfPhysicalBlock, 0, "PHYS/0/X"},
             Case{"DEVICE_DIR/Comp_List_Dir_Entries/Number_FB", QDV730DTM::pbfDeviceDirectory, -1,
                  "DEVICE_DIR/Comp_List_Dir_Entries/Number_FB"},
             Case{"~/Tag", QDV730DTM::pbfNoneBlock, -1, "~/Tag"},
         }) {
        clsDataElement e;
        e.Name(c.name);
        e.BlockType(c.type);
        e.BlockNumber(c.number);
        EXPECT_EQ(QDV730DTM::LookupKey(e), c.key);
    }
}

TEST_F(TextBindingTest, EntriesGiveTextsListsAndCommandErrors) {
    auto total = block("FUNC/8/TOT/TOTAL", QDV730DTM::pbfFunctionTOTBlock, 8);
    auto out = block("FUNC/5/AI/OUT", QDV730DTM::pbfFunctionAIBlock, 5);
    out->CmdErrList("9:builder's");
    auto tag = block("PHYS/TAG_DESC", QDV730DTM::pbfPhysicalBlock, 0);
    auto mass = block("TRANS/1/FlowCori/MASS_FLOW", QDV730DTM::pbfTransducerBlock, 1);
    auto unbound = block("FUNC/5/AI/PV_FTIME", QDV730DTM::pbfFunctionAIBlock, 5);
    unbound->Label("kept");
    unbound->ValueList("0:kept");
    total->ValueList("0:from the builder");

    QDV730DTM::SetLanguageTexts(context);

    EXPECT_EQ(total->Label(), "Total");
    EXPECT_EQ(total->Description(), "Sum in kilogram and $(none)");
    EXPECT_EQ(total->Help(), "Total help");
    EXPECT_EQ(total->ValueList(), "0:from the builder") << "no list in the entry keeps the builder's";
    EXPECT_EQ(total->CmdErrList(), "161:Write error|182:Access denied") << "the common list fills an empty one";
    EXPECT_EQ(out->CmdErrList(), "161:Write error|182:Access denied") << "an empty list in the entry too";

    EXPECT_EQ(tag->ValueList(), "0:x");
    EXPECT_EQ(tag->IconList(), "0:i");
    EXPECT_EQ(tag->CmdErrList(), "1:own");
    EXPECT_TRUE(tag->ValueLists().same(com::Variant("1:{0:a}")));

    EXPECT_EQ(mass->Label(), "Manufacturer label");
    EXPECT_EQ(mass->Help(), "mh");
    EXPECT_EQ(unbound->Label(), "kept");
    EXPECT_EQ(unbound->ValueList(), "0:kept");
}

TEST_F(TextBindingTest, TheDiagnosisListKeepsTheMaskedBitsAgainAndAgain) {
    auto diagnosis = block("PHYS/DIAGNOSIS", QDV730DTM::pbfPhysicalBlock, 0);
    diagnosis->bBitEncoding(true);
    auto mask = block("PHYS/DIAGNOSIS_MASK", QDV730DTM::pbfPhysicalBlock, 0);
    mask->TransientValue(com::Variant(5));  // bits 0 and 2
    for (int round = 0; round < 2; ++round) {
        QDV730DTM::SetLanguageTexts(context);
        EXPECT_EQ(diagnosis->ValueList(), "0:a|2:c") << round;
        EXPECT_EQ(mask->ValueList(), "0:a|1:b|2:c|3:d");
    }
}

TEST_F(TextBindingTest, AnEntryWithoutHelpStopsTheBindingAtThatElement) {
    auto dictionary = std::dynamic_pointer_cast<PXKRT02::LanguageDictionary>(context->Dictionary());
    ASSERT_TRUE(dictionary->LoadText(R"(<DTMDictionary><language id="1033"><section name="parameters">
        <entry key="A" label="A" description="A" help="A"/>
        <entry key="B" label="B" description="B"/>
        <entry key="C" label="C" description="C" help="C"/>
      </section></language></DTMDictionary>)"));
    auto a = add("A", vt::Unsigned8);
    auto b = add("B", vt::Unsigned8);
    auto c = add("C", vt::Unsigned8);
    EXPECT_THROW(QDV730DTM::SetLanguageTexts(context), com::Error);
    EXPECT_EQ(a->Label(), "A");
    EXPECT_EQ(c->Label(), "");
}

// Texts are taken when first read or written: whatever reads them sees what binding every switch
// at once would have given, however many switches came between.
TEST_F(TextBindingTest, TextsReadLateAreThoseOfEverySwitchInTurn) {
    auto dictionary = std::dynamic_pointer_cast<PXKRT02::LanguageDictionary>(context->Dictionary());
    ASSERT_TRUE(dictionary->LoadText(R"(<DTMDictionary>
      <language id="1033"><section name="parameters">
        <entry key="X" label="X en" description="d" help="h" valueList="0:en"/>
        <entry key="Y" label="Y en" description="d" help="h"/>
      </section></language>
      <language id="1031"><section name="parameters">
        <entry key="X" label="X de" description="d" help="h"/>
      </section></language></DTMDictionary>)"));
    auto switchTo = [&](int32_t language) {
        ASSERT_TRUE(dictionary->SetLanguage(language, true));
        QDV730DTM::SetLanguageTexts(context);
    };
    for (int switches : {1, 2, 11}) {
        auto x = add("X", vt::Unsigned8);
        auto y = add("Y", vt::Unsigned8);
        for (int i = 0; i < switches; ++i) switchTo(i % 2 == 0 ? 1033 : 1031);
        x->ValueFormat("0.0");  // no text depends on it: set while the texts wait
        y->Description("own");  // after the switches, as it was written after them
        const bool german = switches % 2 == 0;
        EXPECT_EQ(x->Label(), german ? "X de" : "X en") << switches;
        EXPECT_EQ(x->ValueList(), "0:en") << "German has no list: English stays; " << switches;
        EXPECT_EQ(x->ValueFormat(), "0.0");
        EXPECT_EQ(y->Label(), "Y en") << "no German entry: English stays; " << switches;
        EXPECT_EQ(y->Description(), "own");
        ASSERT_TRUE(dictionary->SetLanguage(1033, true));
        context->Parameters()->Clear();
    }
}

// A document of the variables reads only the descriptions and leaves the other texts waiting; in
// any order of switches, with and without an entry, the description it writes and every text read
// after it are those an element bound at each switch holds.
TEST_F(TextBindingTest, ADocumentOfTheVariablesShowsTheDescriptionOfEverySwitchInTurn) {
    auto dictionary = std::dynamic_pointer_cast<PXKRT02::LanguageDictionary>(context->Dictionary());
    ASSERT_TRUE(dictionary->LoadText(R"xml(<DTMDictionary>
      <language id="1033">
        <section name="keys"><entry key="kg" text="kilogram"/></section>
        <section name="parameters">
          <entry key="FUNC/i/AI/OUT" label="Out" description="Out in $(kg)" help="h" valueList="0:en"/>
        </section>
      </language>
      <language id="1031">
        <section name="keys"><entry key="kg" text="Kilogramm"/></section>
        <section name="parameters">
          <entry key="FUNC/i/AI/OUT" label="Aus" description="Profil" help="h"/>
        </section>
        <section name="parameters_manu_spec">
          <entry key="FUNC/i/AI/OUT" label="Aus" description="Aus in $(kg)" help="h"/>
        </section>
      </language>
      <language id="1036"><section name="parameters">
        <entry key="OTHER" label="o" description="o" help="o"/>
      </section></language></DTMDictionary>)xml"));
    for (const std::vector<int32_t>& switches :
         std::vector<std::vector<int32_t>>{{1033},
                                           {1036},
                                           {1031, 1036},
                                           {1036, 1031},
                                           {1033, 1031, 1036},
                                           {1036, 1033, 1036, 1031, 1036},
                                           {1033, 1031, 1033, 1031, 1033, 1031, 1033, 1031, 1033, 1031, 1036}}) {
        const std::string order = ::testing::PrintToString(switches);
        auto lazy = block("FUNC/1/AI/OUT", QDV730DTM::pbfFunctionAIBlock, 1);
        auto eager = block("FUNC/2/AI/OUT", QDV730DTM::pbfFunctionAIBlock, 2);
        for (const auto& e : {lazy, eager}) e->Description("the builder's");
        for (int32_t language : switches) {
            ASSERT_TRUE(dictionary->SetLanguage(language, true));
            QDV730DTM::SetLanguageTexts(context);
            (void)eager->Description();
        }
        pugi::xml_document document;
        const xml::Node variable = document.append_child("fdt:Variable");
        ASSERT_TRUE(lazy->WriteToDtmVariable(variable, context));
        EXPECT_EQ(testsupport::attribute(variable, "descriptor"), eager->Description()) << order;
        EXPECT_TRUE(lazy->PendingSwitches()) << "the other texts still wait; " << order;
        EXPECT_EQ(lazy->Label(), eager->Label()) << order;
        EXPECT_EQ(lazy->Description(), eager->Description()) << order;
        EXPECT_EQ(lazy->ValueList(), eager->ValueList()) << order;
        ASSERT_TRUE(dictionary->SetLanguage(1033, true));
        context->Parameters()->Clear();
    }
}

}  // namespace
