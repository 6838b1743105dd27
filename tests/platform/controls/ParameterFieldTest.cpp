// The parameter field on its own: what each kind raises for the user's actions, what a locked,
// disabled or masked field does, and its stored design properties.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ctlParameter.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"

namespace {

using PXKCTL01::ctlParameter;

// Records each ObjectEvent as one string: the event name, then each parameter's text after a
// blank. A whole sequence then compares as one vector; for example, a KeyDown with 112 and 1 is
// recorded as "KeyDown 112 1".
struct Recorder {
    std::vector<std::string> events;
    void attach(ctlParameter& f) {
        // The handler captures this, so a Recorder must stay alive while the field it is attached
        // to can still raise events; in these tests both live in the same scope.
        f.ObjectEvent.connect([this](const std::string& name, std::vector<com::Variant>& p) {
            std::string e = name;
            for (auto& v : p) e += " " + v.toString();
            events.push_back(e);
        });
    }
};

// Creates a field through the factory by its registered name, gives it the requested kind and the
// same three-entry value list. Each entry is key, colon, text, so kind 3 can show "On" for a typed
// "1".
std::shared_ptr<ctlParameter> newField(int16_t kind) {
    auto f = std::dynamic_pointer_cast<ctlParameter>(ui::ControlFactory::create("PXKCTL01.ctlParameter"));
    f->setControlType(kind);
    f->setValueList("1:On|2:Off|x:bad");
    return f;
}

TEST(ParameterField, EachKindRaisesItsEventsForTheUsersInputAndSaysWhyItDidNotTakeAText) {
    using ui::Typed;
    // One row per action: the field's kind, a click or a text to type, whether the field takes it,
    // the events raised in order, the display text afterwards and, for a text, the reason
    // lastTyped reports (Taken unless given).
    struct Case {
        int16_t kind;
        const char* action;  // "click" or text to type
        bool taken;
        std::vector<std::string> events;
        const char* shown;
        Typed typed = Typed::Taken;  // after a text
    };
    // Kind 1 takes committed text with StartEdit, Change, EndEdit True and refuses a click. Kind 2
    // shows "[x]" after a click and "[ ]" for "False". Kind 3 takes a choice by text or key. Kind
    // 4 takes "1|0|1" but not "1|2". Kind 5 takes only clicks.
    const Case cases[] = {
        {1, "12.5", true, {"StartEdit", "Change", "EndEdit True"}, "12.5"},
        {1, "click", false, {}, ""},
        {2, "click", true, {"Click"}, "[x]"},
        {2, "False", true, {"Click"}, "[ ]"},
        {2, "maybe", false, {}, "", Typed::Unreadable},
        {3, "Off", true, {"Click"}, "Off"},
        {3, "1", true, {"Click"}, "On"},
        {3, "Maybe", false, {}, "", Typed::NotAChoice},
        {4, "1|0|1", true, {"Click"}, "1|0|1"},
        {4, "1|2", false, {}, "", Typed::Character},
        {5, "click", true, {"Click"}, ""},
        {5, "text", false, {}, "", Typed::NoText},
    };
    // Each row gets a fresh field and recorder, so no value or event carries over from one row to
    // the next.
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.action);
        auto f = newField(c.kind);
        Recorder r;
        r.attach(*f);
        const bool click = std::string(c.action) == "click";
        // The true argument commits the typed text, which is what makes a text edit end with
        // "EndEdit True".
        bool taken = click ? f->userClick() : f->userType(c.action, true);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(r.events, c.events);
        EXPECT_EQ(f->displayText(), c.shown);
        // Only rows that typed text have a typing reason to compare.
        if (!click) {
            EXPECT_EQ(f->lastTyped(), c.typed);
        }
    }
    // A locked field takes no text at all; the next text it takes is said taken again.
    auto f = newField(1);
    // Locking turns any text into ReadOnly. Unlocking makes the next accepted text report Taken,
    // so the refusal reason does not stick.
    f->setLocked(true);
    EXPECT_FALSE(f->userType("1", true));
    EXPECT_EQ(f->lastTyped(), Typed::ReadOnly);
    f->setLocked(false);
    EXPECT_TRUE(f->userType("1", true));
    EXPECT_EQ(f->lastTyped(), Typed::Taken);
}

TEST(ParameterField, TypingWithoutCommitAndTypingTheSameTextRaiseNoChange) {
    auto f = newField(1);
    // With upper-casing on, the typed "abcd" becomes "ABCD", the value already held. Since the
    // text is also not committed, only StartEdit and EndEdit False are raised, with no Change.
    f->setValueUpperCase(true);
    f->setValue("ABCD");
    Recorder r;
    r.attach(*f);
    f->userType("abcd", false);  // upper-cased: the same text as before
    EXPECT_EQ(r.events, (std::vector<std::string>{"StartEdit", "EndEdit False"}));
    // Setting the value from code raises no event, so the count stays at the two from the edit.
    f->setValue("other");  // code raises nothing
    EXPECT_EQ(r.events.size(), 2u);
}

// The element judges the length: a field that cut the text would have it taken as typed.
TEST(ParameterField, TextLongerThanTheElementIsHandedOnWhole) {
    auto f = newField(1);
    // A limit of 4 with six typed characters: Value still reads all six, because the field leaves
    // the length check to the element.
    f->setValueMaxLength(4);
    f->userType("abcdef", true);
    EXPECT_EQ(f->Value().toString(), "abcdef");
}

TEST(ParameterField, ALockedFieldRaisesOnlyKeysAndMenuAndADisabledOneNothing) {
    // A kind 5 field with one menu item. Kind 5 takes clicks when unlocked, so the refused click
    // below is due to the lock alone.
    auto f = newField(5);
    f->AddMenuItem("Help");
    Recorder r;
    r.attach(*f);
    f->setLocked(true);
    EXPECT_FALSE(f->userClick());
    EXPECT_TRUE(f->userKey(112, 1));
    EXPECT_TRUE(f->userMenu(1));
    // Menu indexes count from 1; with a single item, index 2 is refused and raises nothing.
    EXPECT_FALSE(f->userMenu(2));  // no such item
    EXPECT_EQ(r.events, (std::vector<std::string>{"KeyDown 112 1", "MenuClick 1"}));
    // Disabling refuses keys and menu items even while the field is locked. Unlocking a disabled
    // field still refuses a click, so the two earlier events stay the only ones.
    f->setEnabled(false);
    EXPECT_FALSE(f->userKey(112, 1));
    EXPECT_FALSE(f->userMenu(1));
    f->setLocked(false);
    EXPECT_FALSE(f->userClick());
    EXPECT_EQ(r.events.size(), 2u);
}

TEST(ParameterField, AHandlerCanConsumeAKey) {
    auto f = newField(1);
    int16_t seenAfter = -1;
    // Handlers receive the parameter vector by reference. This first handler zeroes the key code,
    // and the second, connected after it, sees 0. That relies on handlers running in connection
    // order over the same vector.
    f->ObjectEvent.connect([](const std::string& name, std::vector<com::Variant>& p) {
        if (name == "KeyDown") p[0] = int16_t(0);
    });
    f->ObjectEvent.connect([&](const std::string& name, std::vector<com::Variant>& p) {
        if (name == "KeyDown") seenAfter = p[0].toInteger();
    });
    f->userKey(112, 1);
    EXPECT_EQ(seenAfter, 0);
}

TEST(ParameterField, AMaskedFieldNeverShowsItsValueNorItsLength) {
    auto f = newField(1);
    f->setMasked(true);
    // Both the set value and the typed value contain "secret". The description line must contain
    // neither value, but it must contain kMask, so the mask is shown in place of the text and does
    // not reveal its length.
    f->setValue("s3cret-code");
    EXPECT_EQ(f->displayText(), ctlParameter::kMask);
    EXPECT_TRUE(f->userType("typed-secret", true));
    EXPECT_EQ(f->Value().toString(), "typed-secret");  // the link still reads it
    std::string line = ui::describeControl(*f);
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_NE(line.find(ctlParameter::kMask), std::string::npos);
}

TEST(ParameterField, DesignPropertiesRoundTripThroughTheLayoutBag) {
    // The bag holds the lowercase design keys as a layout would store them. The font is one string
    // of a name, a comma and a size, from which Font().size reads 9.75.
    com::PropertyBag bag;
    bag.WriteProperty("parametertag", "FUNC/%d/AI/OUT/Value");
    bag.WriteProperty("labeltext", "FUNC/%d/AI/OUT/Value");
    bag.WriteProperty("labelwidth", int32_t(-2000));
    bag.WriteProperty("controltype", int16_t(4));
    bag.WriteProperty("locked", true);
    bag.WriteProperty("valueformat", "0.000");
    bag.WriteProperty("font", "MS Sans Serif,9.75");
    auto f = std::dynamic_pointer_cast<ctlParameter>(ui::ControlFactory::construct("PXKCTL01.ctlParameter"));
    f->loadDesign(bag);
    EXPECT_EQ(f->parameterTag(), "FUNC/%d/AI/OUT/Value");
    EXPECT_EQ(f->LabelWidth(), -2000);
    EXPECT_EQ(f->ControlType(), 4);
    EXPECT_TRUE(f->Locked());
    // No unit was written to the bag, so UnitText reads the field's own default, "Unit".
    EXPECT_EQ(f->UnitText(), "Unit");
    EXPECT_DOUBLE_EQ(f->Font().size, 9.75);

    com::PropertyBag out;
    // What the field writes back must load into a second field with the same tag, format, kind and
    // font name, so no property is lost in the round trip.
    f->raiseWriteProperties(out);
    auto g = std::dynamic_pointer_cast<ctlParameter>(ui::ControlFactory::construct("PXKCTL01.ctlParameter"));
    g->loadDesign(out);
    EXPECT_EQ(g->parameterTag(), f->parameterTag());
    EXPECT_EQ(g->ValueFormat(), "0.000");
    EXPECT_EQ(g->ControlType(), 4);
    EXPECT_EQ(g->Font().name, "MS Sans Serif");

    com::PropertyBag bad;
    // Kind 9 is outside the kinds the field accepts, so loading that bag throws com::Error instead
    // of storing it.
    bad.WriteProperty("controltype", int16_t(9));
    EXPECT_THROW(g->loadDesign(bad), com::Error);
}

TEST(ParameterField, LateBoundMembersUseTheirDispatchIds) {
    auto f = newField(1);
    // Each numeric id is checked by reading back the property it sets. The visible property is
    // reached through the ui::kDispVisible constant instead of a literal id.
    com::putProperty(f, 0x68030006, com::Variant("7.5"));
    com::putProperty(f, 0x68030018, com::Variant("Flow"));
    com::putProperty(f, ui::kDispVisible, com::Variant(false));
    EXPECT_EQ(f->Value().toString(), "7.5");
    EXPECT_EQ(f->LabelText(), "Flow");
    EXPECT_FALSE(f->visible());
    // A field made by newField has no parameter tag, so reading it by name gives an empty text.
    EXPECT_EQ(com::getProperty(f, "parameterTag").toString(), "");
    std::vector<com::Variant> args = {com::Variant("Help")};
    com::invoke(f, "AddMenuItem", args);
    std::vector<com::Variant> index = {com::Variant(int16_t(1))};
    // Invoking by id with index 1 returns the item just added by name, so this id reads menu items
    // counting from 1.
    EXPECT_EQ(com::invoke(f, 0x68030003, index).toString(), "Help");
    // A name the field does not expose throws com::Error and does not return an empty value.
    EXPECT_THROW(com::getProperty(f, "NoSuchMember"), com::Error);
}

}  // namespace
