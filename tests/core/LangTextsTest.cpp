/*
 * Checks the language-text services against the language texts the fixture's context provides.
 * Covered are placeholder and $(key) expansion in GetLangText, captions set on a list of controls
 * by SetLangCaptions, picking a text from a value list, locale-id arithmetic, and cutting
 * parameter labels. Each test builds its own context and controls, so no state carries over
 * between them.
 */
#include "core/LangTexts.h"
#include "platform/controls/ctlParameter.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/DtmFixture.h"

using com::Variant;
using namespace QDV730DTM;

namespace {

class LangTexts : public dtmtest::DtmFixture {};

// Every control starts with the caption "designed", so a test can tell a caption that was replaced
// from one left alone. The optional index makes it a member of a control array.
template <class T>
std::shared_ptr<T> control(const std::string& name, std::optional<int16_t> index = std::nullopt,
                           const std::string& caption = "designed") {
    auto c = std::make_shared<T>();
    c->setName(name);
    c->setIndex(index);
    c->setCaption(caption);
    return c;
}

}  // namespace

TEST_F(LangTexts, PlaceholdersAndReferences) {
    struct Case {
        const char* key;
        // An empty LangArg stands for an argument not given. Its placeholder then stays in the
        // text, while an Empty Variant replaces it with nothing.
        LangArg p1, p2, p3;
        const char* expected;
    };
    // A "%2" given as the first argument comes out as the second argument, so placeholders are
    // replaced in turn over text already substituted. An unknown key returns the key itself.
    // References to unknown keys and an unclosed "$(" stay as written, while complete references
    // are expanded, nested ones included.
    const Case cases[] = {
        {"greeting", Variant("Ann"), Variant(int16_t{2}), Variant(3.5), "Hello Ann, you have 2 of 3.5"},
        {"greeting", Variant("%2"), Variant("x"), {}, "Hello x, you have x of %3"},
        {"greeting", Variant(), {}, {}, "Hello , you have %2 of %3"},
        {"missing_key", Variant("a"), Variant("b"), {}, "missing_key"},
        {"nested", {}, {}, {}, "see kg/h"},
        {"refs", {}, {}, {}, "[kg/h] [$(missing)] [kg/h]"},
        {"outer", {}, {}, {}, "<see $(unit)>"},
        {"unclosed", {}, {}, {}, "a kg/h b $(unit"},
        // A text from outside (a device's answer, a document) is inserted as it stands.
        {"greeting", Variant("$(unit)"), Variant("$(nested)"), {}, "Hello $(unit), you have $(nested) of %3"},
    };
    const auto ctx = makeContext();
    for (const auto& c : cases) EXPECT_EQ(GetLangText(ctx, c.key, c.p1, c.p2, c.p3), c.expected) << c.key;
    // Without a context there are no texts, so the key itself comes back.
    EXPECT_EQ(GetLangText(nullptr, "nested"), "nested");
}

TEST_F(LangTexts, CaptionsByKeyScheme) {
    const auto ctx = makeContext();
    auto ok = control<ui::CommandButton>("cmdOk");
    auto unit1 = control<ui::Label>("lblUnit", 1);
    auto unit2 = control<ui::Label>("lblUnit", 2);
    auto unnamed = control<ui::Frame>("");
    auto text = control<ui::TextBox>("txtValue");
    auto field = control<PXKCTL01::ctlParameter>("lblUnit", 2);
    auto strip = control<ui::TabStrip>("TabStrip");
    // Each tab gets a key and a default caption "tab <key>", which shows whether a tab caption was
    // kept or replaced.
    for (const char* key : {"a", "b", "c"}) strip->add(key, std::string("tab ") + key);
    auto unnamedStrip = control<ui::TabStrip>("");  // its tab keys still carry the tab number
    for (const char* key : {"a", "b"}) unnamedStrip->add(key, std::string("tab ") + key);

    // The list mixes a nullptr with controls that must keep their captions: an unnamed frame, a
    // text box and a parameter control. The call must skip these without failing.
    SetLangCaptions(ctx, "ctlReset_", {ok, unit1, unit2, unnamed, text, field, nullptr, strip, unnamedStrip});

    EXPECT_EQ(ok->caption(), "OK (kg/h)");
    // Only index 2 of the label array has a text, so index 1 keeps its designed caption.
    EXPECT_EQ(unit1->caption(), "designed");
    EXPECT_EQ(unit2->caption(), "Unit two");
    EXPECT_EQ(unnamed->caption(), "designed");
    EXPECT_EQ(text->caption(), "designed");
    EXPECT_EQ(field->caption(), "designed");
    // Tabs are looked up by their 1-based number. Tab 2 of the named strip and tab 1 of the
    // unnamed strip have no text and keep their own captions.
    EXPECT_EQ(strip->item(1)->caption(), "First");
    EXPECT_EQ(strip->item(2)->caption(), "tab b");
    EXPECT_EQ(strip->item(3)->caption(), "Third");
    EXPECT_EQ(unnamedStrip->item(1)->caption(), "tab a");
    EXPECT_EQ(unnamedStrip->item(2)->caption(), "Unnamed second");
}

TEST_F(LangTexts, ValueTextFromValueList) {
    struct Case {
        const char* list;
        Variant value;
        const char* expected;
    };
    // Entries are "n:text" joined by '|'. Everything after the first colon is the text, so
    // "Off:now" is kept whole. A value is rounded to an integer with halves going to the even
    // number: 2.5 becomes 2, and 3.5 becomes 4, which has no entry. Entries without a numeric key
    // are skipped, numeric text is accepted, and out-of-range or non-numeric values give "".
    const Case cases[] = {
        {"1:On|2:Off:now", Variant(int16_t{2}), "Off:now"},
        {"1:On|2:Off|3:Three", Variant(2.5), "Off"},  // halves go to the even number
        {"1:On|2:Off|3:Three", Variant(3.5), ""},
        {"x|3:Three", Variant(int32_t{3}), "Three"},
        {"a:On|3:Three", Variant("3"), "Three"},
        {"", Variant(int16_t{1}), ""},
        {"1:On", Variant("On"), ""},
        {"1:On", Variant(1e12), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetValueText(c.list, c.value), c.expected) << c.list << " / " << c.value.toString();
}

TEST_F(LangTexts, LocaleIds) {
    // The primary language is the low 10 bits: 1031 is 0x407 and gives 7. MakeLCID puts the
    // sublanguage above those bits and the sort id at bit 16. So (7, 2, 0) is 2*1024 + 7 = 2055,
    // and (9, 1, 1) is 0x10000 + 0x400 + 9.
    EXPECT_EQ(PrimaryLangId(1031), 7);
    EXPECT_EQ(PrimaryLangId(1033), 9);
    EXPECT_EQ(PrimaryLangId(7), 7);
    EXPECT_EQ(MakeLCID(7, 0, 0), 7);
    EXPECT_EQ(MakeLCID(7, 2, 0), 2055);
    EXPECT_EQ(MakeLCID(PrimaryLangId(2055), 0, 0), 7);
    EXPECT_EQ(MakeLCID(9, 1, 1), 0x10409);
}

// Parameter labels are cut at the first '(' with the space before it kept, so "Flow (kg/h)"
// becomes "Flow ". A label starting with '(' becomes empty. Plain labels and nullptr entries are
// left as they are.
TEST_F(LangTexts, ParameterLabelsCutBeforeParenthesis) {
    auto make = [](const std::string& label) {
        auto f = std::make_shared<PXKCTL01::ctlParameter>();
        f->setLabelText(label);
        return f;
    };
    auto flow = make("Flow (kg/h)"), density = make("Density"), bare = make("(x) y");
    auto label = control<ui::Label>("lblNote", std::nullopt, "Note (1)");
    TrimParamLabelTexts({flow, density, bare, label, nullptr});
    EXPECT_EQ(flow->LabelText(), "Flow ");
    EXPECT_EQ(density->LabelText(), "Density");
    EXPECT_EQ(bare->LabelText(), "");
    EXPECT_EQ(label->caption(), "Note (1)");
}
