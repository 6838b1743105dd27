// Instances of one process hold one copy of what describes their elements, and nothing else in
// common: what one instance changes, texts or values, the other never sees.

#include <algorithm>

#include "datamodel/clsDataModel.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/com/ProcessCaches.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;

// Two languages under the same keys but with different labels and diagnosis value lists, so a
// language switch shows in Label and ValueList.
constexpr const char* kTwoLanguages = R"xml(<DTMDictionary>
  <language id="1033" name="English">
    <section name="keys"><entry key="key_QDV730" text="QDV730 Coriolis"/></section>
    <section name="parameters">
      <entry key="PHYS/TAG_DESC" label="Tag" description="d" help="h"/>
      <entry key="PHYS/DIAGNOSIS" label="Diagnosis" description="d" help="h" valueList="0:a|1:b|2:c|3:d"/>
      <entry key="PHYS/DIAGNOSIS_MASK" label="Mask" description="d" help="h" valueList="0:a|1:b|2:c|3:d"/>
    </section>
  </language>
  <language id="1031" name="Deutsch">
    <section name="keys"><entry key="key_QDV730" text="QDV730 Coriolis"/></section>
    <section name="parameters">
      <entry key="PHYS/TAG_DESC" label="Messstelle" description="d" help="h"/>
      <entry key="PHYS/DIAGNOSIS" label="Diagnose" description="d" help="h" valueList="0:w|1:x|2:y|3:z"/>
      <entry key="PHYS/DIAGNOSIS_MASK" label="Maske" description="d" help="h" valueList="0:w|1:x|2:y|3:z"/>
    </section>
  </language>
</DTMDictionary>)xml";

// Two instances of the DTM's own data model on one dictionary.
class SharedDescriptionTest : public DictionaryFixture {
  protected:
    // The base setup runs first, because instance() takes its dictionary from the fixture's ctx;
    // both instances are built on that one dictionary.
    void SetUp() override {
        DictionaryFixture::SetUp();
        mineCtx = instance();
        otherCtx = instance();
    }
    // Builds a context as a new DTM instance starts: init with a fresh data model, set the
    // dictionary and a new channel set, create the model, then InitNew every element, so each
    // instance starts from the same initial values.
    std::shared_ptr<PXKRT02::DTMContext> instance() {
        auto c = std::make_shared<PXKRT02::DTMContext>();
        c->Init(nullptr, std::make_shared<QDV730DTM::clsDataModel>(QDV730DTM::DictionaryAssembly()), nullptr, nullptr);
        c->SetDictionary(ctx->Dictionary());
        c->SetChannels(std::make_shared<PXKRT02::Channels>());
        c->Parameters()->DataModel()->CreateModel(c);
        for (const auto& e : c->Parameters()->Elements()) e->InitNew(c);
        return c;
    }
    // Looks up an element by its path in the first instance; other() does the same in the second.
    std::shared_ptr<QDV730DTM::clsDataElement> mine(const std::string& name) const {
        return QDV730DTM::GetElement(*mineCtx->Parameters(), name);
    }
    std::shared_ptr<QDV730DTM::clsDataElement> other(const std::string& name) const {
        return QDV730DTM::GetElement(*otherCtx->Parameters(), name);
    }

    std::shared_ptr<PXKRT02::DTMContext> mineCtx;
    std::shared_ptr<PXKRT02::DTMContext> otherCtx;
};

// Walks both element lists index by index, so the two models must list their elements in the same
// order; each pair must be two distinct objects that share a description, so the shared count must
// equal the full size.
TEST_F(SharedDescriptionTest, EqualElementsOfTwoInstancesHoldOneDescription) {
    const auto mineAll = mineCtx->Parameters()->Elements();
    const auto theirs = otherCtx->Parameters()->Elements();
    ASSERT_EQ(mineAll.size(), theirs.size());
    size_t shared = 0;
    for (size_t i = 0; i < mineAll.size(); ++i) {
        auto a = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(mineAll[i]);
        auto b = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(theirs[i]);
        ASSERT_TRUE(a && b);
        // Compares the pointers, that is the objects themselves, not their contents.
        EXPECT_NE(a, b);
        if (a->SharesDescriptionWith(*b)) ++shared;
    }
    EXPECT_EQ(shared, mineAll.size());
}

TEST_F(SharedDescriptionTest, AnEditStaysWithItsInstance) {
    const std::string path = "FUNC/1/AI/OUT_SCALE/Up_Val";
    const auto a = mine(path);
    const auto b = other(path);
    // Snapshot of b's value, label, format and user level, taken before a is touched.
    const com::Variant before = b->TransientValue();
    const std::string label = b->Label();
    const std::string format = b->ValueFormat();
    const int32_t level = b->RequiredUserLevel();

    // Each setter changes something the description can hold; afterwards a no longer shares with
    // b, and b must still match every snapshot.
    a->TransientValue(com::Variant(1234.5f));
    a->Label("mine only");
    a->ValueFormat("0.000");
    a->RequiredUserLevel(3);
    a->SetRange(0, com::Variant(1.0f), com::Variant(2.0f));

    EXPECT_TRUE(com::equals(a->TransientValue(), com::Variant(1234.5f)));
    EXPECT_EQ(a->Label(), "mine only");
    EXPECT_FALSE(a->SharesDescriptionWith(*b));
    EXPECT_TRUE(b->TransientValue().same(before));
    EXPECT_EQ(b->Label(), label);
    EXPECT_EQ(b->ValueFormat(), format);
    EXPECT_EQ(b->RequiredUserLevel(), level);
    com::Variant low, high;
    b->GetRange(0, low, high);
    // Passes for any range on b except exactly 1.0 to 2.0, the pair given to a.
    EXPECT_FALSE(com::equals(low, com::Variant(1.0f)) && com::equals(high, com::Variant(2.0f)));
}

// Writing back the very label, format and slot that b already holds must not split a's description
// off from b's.
TEST_F(SharedDescriptionTest, SettingWhatAnElementHoldsAlreadyKeepsItShared) {
    const auto a = mine("PHYS/TAG_DESC");
    const auto b = other("PHYS/TAG_DESC");
    a->Label(std::string(b->Label()));
    a->ValueFormat(std::string(b->ValueFormat()));
    a->Slot(b->Slot());
    EXPECT_TRUE(a->SharesDescriptionWith(*b));
}

// Each instance's elements, pages and rules reach the unit table its own model made, however the
// instances ask in turn.
TEST_F(SharedDescriptionTest, EachInstanceReachesItsOwnModelsUnitTable) {
    const std::string path = "FUNC/1/AI/OUT_SCALE/Up_Val";
    // Both model unit tables get unit 2001, with different texts; each element must read the text
    // through its own context.
    QDV730DTM::ModelUnitTable(*mineCtx->Parameters())->SetUnitInformation(2001, 0, 0, "mine", "help");
    QDV730DTM::ModelUnitTable(*otherCtx->Parameters())->SetUnitInformation(2001, 0, 0, "other", "help");
    mine(path)->nTransientUnit(2001);
    other(path)->nTransientUnit(2001);
    // Asks twice in turn; the second round must still give each instance its own text and its own
    // table.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mine(path)->UnitString(mineCtx), "mine");
        EXPECT_EQ(other(path)->UnitString(otherCtx), "other");
        EXPECT_EQ(QDV730DTM::UnitTableOf(mineCtx), QDV730DTM::ModelUnitTable(*mineCtx->Parameters()));
        EXPECT_EQ(QDV730DTM::UnitTableOf(otherCtx), QDV730DTM::ModelUnitTable(*otherCtx->Parameters()));
    }
    EXPECT_NE(QDV730DTM::UnitTableOf(mineCtx), QDV730DTM::UnitTableOf(otherCtx));
}

// The first instance changes a value, the validity, an element's initial state and a unit text;
// none of this may show in an instance made afterwards.
TEST_F(SharedDescriptionTest, ANewInstanceStartsAsTheOthersDidWhateverTheyChangedSince) {
    const std::string path = "FUNC/1/AI/OUT_SCALE/Up_Val";
    mine(path)->TransientValue(com::Variant(1234.5f));
    mine(path)->Validity(false);
    mine("PHYS/TAG_DESC")->InitNew(mineCtx);
    QDV730DTM::ModelUnitTable(*mineCtx->Parameters())->SetUnitInformation(2001, 0, 0, "mine", "help");

    const auto freshCtx = instance();
    // The fresh instance is compared with the untouched second instance, not the changed first
    // one.
    const auto before = otherCtx->Parameters()->Elements();
    const auto after = freshCtx->Parameters()->Elements();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        auto a = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(before[i]);
        auto b = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(after[i]);
        ASSERT_TRUE(a && b);
        SCOPED_TRACE(a->Name());
        EXPECT_NE(a, b);
        EXPECT_TRUE(a->SharesDescriptionWith(*b));
        EXPECT_TRUE(a->TransientValue().same(b->TransientValue()));
        EXPECT_TRUE(a->PersistentValue().same(b->PersistentValue()));
        EXPECT_TRUE(a->DeviceValue().same(b->DeviceValue()));
        EXPECT_EQ(a->StatusFlags(), b->StatusFlags());
        EXPECT_EQ(a->nTransientUnit(), b->nTransientUnit());
    }
    const auto units = QDV730DTM::ModelUnitTable(*freshCtx->Parameters());
    ASSERT_TRUE(units);
    // The fresh table still knows unit 902 as "days", and 2001 must not carry the text set on the
    // first instance's table.
    EXPECT_EQ(units->PROFIBUSProfil3UnitString(902), "days");
    EXPECT_NE(units->PROFIBUSProfil3UnitString(2001), "mine");
    EXPECT_EQ(freshCtx->Parameters()->Channels()->Count(), otherCtx->Parameters()->Channels()->Count());

    // The new one's edits stay its own as well.
    QDV730DTM::GetElement(*freshCtx->Parameters(), path)->TransientValue(com::Variant(7.0f));
    // The fresh instance's edit must not reach the second instance either.
    EXPECT_FALSE(com::equals(other(path)->TransientValue(), com::Variant(7.0f)));
}

TEST_F(SharedDescriptionTest, ALanguageSwitchGivesEachInstanceTheTextsOfThatLanguageAndItsOwnDiagnosisList) {
    // Each call builds an instance and then replaces its dictionary with a separately loaded copy
    // of the two-language text.
    const auto withTexts = [this] {
        auto c = instance();
        auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
        EXPECT_TRUE(dictionary->LoadText(kTwoLanguages));
        c->SetDictionary(dictionary);
        return c;
    };
    const auto a = withTexts();
    const auto b = withTexts();
    const auto in = [](const std::shared_ptr<PXKRT02::DTMContext>& c, const char* name) {
        return QDV730DTM::GetElement(*c->Parameters(), name);
    };
    in(a, "PHYS/DIAGNOSIS_MASK")->TransientValue(com::Variant(5));  // bits 0 and 2
    // With a mask of 1 only bit 0 is set, so b's diagnosis list keeps a single entry.
    in(b, "PHYS/DIAGNOSIS_MASK")->TransientValue(com::Variant(1));
    // This label is overwritten by the switch: after each switch b must show that language's text.
    in(b, "PHYS/TAG_DESC")->Label("b's own");

    // The second instance and every later switch take what the first switch made.
    for (int32_t language : {1031, 1033, 1031}) {
        SCOPED_TRACE(language);
        // The order 1031, 1033, 1031 returns to German, so a repeated switch must give the German
        // texts again.
        const bool german = language == 1031;
        for (const auto& c : {a, b}) {
            c->Parameters()->DataModel()->SetLanguage(c, language);
            EXPECT_EQ(in(c, "PHYS/TAG_DESC")->Label(), german ? "Messstelle" : "Tag");
        }
        // After every switch the two tag elements share one description, even though b held its
        // own label before.
        EXPECT_TRUE(in(a, "PHYS/TAG_DESC")->SharesDescriptionWith(*in(b, "PHYS/TAG_DESC")));
        // Mask 5 narrows the four entries to 0 and 2: "0:a|1:b|2:c|3:d" becomes "0:a|2:c", while b
        // with mask 1 keeps only "0:a". Each instance keeps its own list, so this part is not
        // shared.
        EXPECT_EQ(in(a, "PHYS/DIAGNOSIS")->ValueList(), german ? "0:w|2:y" : "0:a|2:c");
        EXPECT_EQ(in(b, "PHYS/DIAGNOSIS")->ValueList(), german ? "0:w" : "0:a");
    }
}

// What instances share lives in the process's caches; emptied, they fill again from the next one.
TEST_F(SharedDescriptionTest, EmptyingTheProcessCachesLeavesANewInstanceAsBeforeAndEachCacheIsListed) {
    // Each named cache must appear in the process list and must state when it empties; a missing
    // name fails with that name printed.
    const auto caches = com::ProcessCaches();
    for (const char* name :
         {"class registry", "element names", "collection name order", "device information", "language dictionary",
          "element descriptions", "element translations", "built model", "trace switches"}) {
        const auto it = std::find_if(caches.begin(), caches.end(), [&](const auto& c) { return c.name == name; });
        ASSERT_NE(it, caches.end()) << name;
        EXPECT_FALSE(it->emptiesWhen.empty()) << name;
    }

    // After emptying, the first new instance fills the caches again and the second finds them
    // filled, so those two share descriptions.
    com::EmptyProcessCaches();
    const auto freshCtx = instance();
    const auto laterCtx = instance();
    const auto before = otherCtx->Parameters()->Elements();
    const auto after = freshCtx->Parameters()->Elements();
    const auto later = laterCtx->Parameters()->Elements();
    ASSERT_EQ(before.size(), after.size());
    ASSERT_EQ(later.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        auto a = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(before[i]);
        auto b = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(after[i]);
        auto c = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(later[i]);
        ASSERT_TRUE(a && b && c);
        SCOPED_TRACE(a->Name());
        // The second instance was built before the emptying, so its description only has to be
        // equal in content, not the same object.
        EXPECT_TRUE(a->SharedDescription()->sameAs(*b->SharedDescription()));
        EXPECT_TRUE(c->SharesDescriptionWith(*b));
        EXPECT_TRUE(a->TransientValue().same(b->TransientValue()));
        EXPECT_EQ(a->StatusFlags(), b->StatusFlags());
        EXPECT_EQ(a->nTransientUnit(), b->nTransientUnit());
    }
    EXPECT_EQ(freshCtx->Parameters()->Channels()->Count(), otherCtx->Parameters()->Channels()->Count());

    // A language switch after emptying gives the texts of that language, shared again.
    auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
    ASSERT_TRUE(dictionary->LoadText(kTwoLanguages));
    // Both instances get the same dictionary object and switch to 1031, so they come out sharing
    // again.
    for (const auto& c : {freshCtx, laterCtx}) {
        c->SetDictionary(dictionary);
        c->Parameters()->DataModel()->SetLanguage(c, 1031);
        EXPECT_EQ(QDV730DTM::GetElement(*c->Parameters(), "PHYS/TAG_DESC")->Label(), "Messstelle");
    }
    EXPECT_TRUE(QDV730DTM::GetElement(*freshCtx->Parameters(), "PHYS/TAG_DESC")
                    ->SharesDescriptionWith(*QDV730DTM::GetElement(*laterCtx->Parameters(), "PHYS/TAG_DESC")));
}

}  // namespace
