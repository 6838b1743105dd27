// The model's language switch: once per primary language, texts bound, failures shown and
// tried again on the next call.

#include <gtest/gtest.h>

#include "platform/runtime/LanguageDictionary.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;
namespace vt = QDV730DTM::vt;

// German (1031) and English (1033) each give FLOW its own label. The entries carry label,
// description and help; the failure test shows that leaving out help makes the switch fail.
constexpr const char* kTwoLanguages = R"(<DTMDictionary>
  <language id="1033" name="English">
    <section name="parameters"><entry key="FLOW" label="Flow" description="d" help="h"/></section>
  </language>
  <language id="1031" name="Deutsch">
    <section name="parameters"><entry key="FLOW" label="Durchfluss" description="d" help="h"/></section>
  </language>
</DTMDictionary>)";

class DataModelLanguageTest : public ModelFixture {
  protected:
    DataModelLanguageTest() {
        dictionary = std::dynamic_pointer_cast<PXKRT02::LanguageDictionary>(context->Dictionary());
        // The dictionary is loaded before FLOW is added, so the label comes only from the first
        // SetLanguage call.
        EXPECT_TRUE(dictionary && dictionary->LoadText(kTwoLanguages));
        flow = add("FLOW", vt::Float);
    }
    std::shared_ptr<PXKRT02::LanguageDictionary> dictionary;
    ElementPtr flow;
};

TEST_F(DataModelLanguageTest, SwitchesOncePerPrimaryLanguage) {
    model->SetLanguage(context, 1031);
    EXPECT_EQ(flow->Label(), "Durchfluss");
    // The model keeps the primary language: the expectations show 1031 giving 7 and 1033 giving 9.
    EXPECT_EQ(model->LanguageId(), 7);

    // Changing the label by hand reveals whether the next call binds texts again.
    flow->Label("changed meanwhile");
    model->SetLanguage(context, 2055);  // German (Switzerland): the same primary language
    // 2055 has primary language 7 as well, so no texts are bound again and the manual label
    // survives.
    EXPECT_EQ(flow->Label(), "changed meanwhile");

    model->SetLanguage(context, 1033);
    EXPECT_EQ(flow->Label(), "Flow");
    EXPECT_EQ(model->LanguageId(), 9);
    EXPECT_TRUE(prompt->errors.empty());
}

TEST_F(DataModelLanguageTest, AFailureIsShownAndTheNextCallTriesAgain) {
    // This entry lacks help, so binding FLOW for 1031 fails.
    ASSERT_TRUE(dictionary->LoadText(R"(<DTMDictionary><language id="1031"><section name="parameters">
        <entry key="FLOW" label="Durchfluss" description="d"/></section></language></DTMDictionary>)"));
    model->SetLanguage(context, 1031);
    EXPECT_EQ(prompt->errors, std::vector<std::string>{"Error setting LanguageId 7"});
    // The failed id is not recorded, which is what lets the next call with the same language try
    // again instead of being skipped as unchanged.
    EXPECT_EQ(model->LanguageId(), 0);

    ASSERT_TRUE(dictionary->LoadText(kTwoLanguages));
    model->SetLanguage(context, 1031);
    EXPECT_EQ(model->LanguageId(), 7);
    // The retry adds no error; the single error is still the one from the first attempt.
    EXPECT_EQ(prompt->errors.size(), 1u);
}

}  // namespace
