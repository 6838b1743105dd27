// Pages built from stored layout tables: order, containers, nested pages and design properties,
// all available right after creation by ProgID, before anything else is called.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/UserControl.h"

namespace {

// Shared by every test in this file; tests that inspect it clear it first.
std::vector<std::string> events;

// A small field: its tag is a design property of the host's layout.
class Field : public ui::UserControl {
  public:
    Field() : UserControl("Field") {}
    std::string tag;
    // Passing the tag through ui::printable keeps a field's state on one dump line whatever the
    // tag holds.
    std::string state() const override { return "tag=" + ui::printable(tag); }

  protected:
    void onInitialize() override { events.push_back(name() + ".Initialize"); }
    void onInitProperties() override { events.push_back(name() + ".InitProperties"); }
    void onReadProperties(const com::PropertyBag& bag) override {
        // The rows store the key as "parametertag", so this lookup of "ParameterTag" matches only
        // because it ignores case; a missing key gives "".
        tag = bag.ReadProperty("ParameterTag", "").toString();  // stored as "parametertag"
        // displayName carries the index, e.g. "fld(0)", while onInitialize logs name(), which is
        // plain "fld" for every field.
        events.push_back(displayName() + ".ReadProperties");
    }
};

class Inner : public ui::UserControl {
  public:
    Inner() : UserControl("Inner") {
        // Row fields by position: ProgID, name, index (-1 for none), container name, left, top,
        // width, height, a number, caption, visible, then design properties.
        static const ui::LayoutRow kLayout[] = {
            {"ui.Frame", "frmInner", -1, "", 0, 0, 2000, 1000},
            {"test.Field", "fld", -1, "frmInner", 100, 100, 1800, 300, 0, "", true, {{"parametertag", "INNER/A"}}},
        };
        // Building in the constructor makes controls and their design properties exist right after
        // creation, before any other call.
        buildLayout(kLayout);
    }
    int resizes = 0;
    int32_t lastLocale = 0;

  protected:
    void onResize() override { ++resizes; }
    void onAmbientChanged(const std::string& name) override {
        // Only LocaleID changes are recorded, so lastLocale follows the host's ambient value.
        if (name == "LocaleID") lastLocale = ambientLocaleID();
    }
};

class Outer : public ui::UserControl {
  public:
    Outer() : UserControl("Outer") {
        static const ui::LayoutRow kLayout[] = {
            {"ui.TabStrip", "TabStrip", -1, "", 0, 0, 6000, 400, 0, "", true, {{"tabs", "frmA|picB|ctlInner"}}},
            {"ui.Frame", "frmA", -1, "", 0, 400, 6000, 3000, 0, "frmA"},
            {"test.Field", "fld", 0, "frmA", 100, 100, 2000, 300, 1, "", true, {{"parametertag", "PHYS/A"}}},
            {"test.Field", "fld", 1, "frmA", 100, 500, 2000, 300, 2, "", true, {{"parametertag", "FUNC/%d/AI/B"}}},
            {"ui.PictureBox", "picB", -1, "", 0, 400, 6000, 3000, 0, "", false},
            {"ui.Frame", "frmInB", -1, "picB", 0, 0, 3000, 1000},
            {"test.Field", "fld", 2, "frmInB", 100, 100, 2000, 300, 3, "", true, {{"parametertag", "PHYS/C"}}},
            {"ui.CheckBox", "chkX", -1, "", 0, 3500, 1000, 255, 4, "chkX", true, {{"value", 1}}},
            {"test.Inner", "ctlInner", -1, "", 0, 400, 6000, 3000, 5, "", false},
        };
        buildLayout(kLayout);
    }
};

// Maps the test ProgIDs used by create() and by the layout rows to factories.
const ui::Registration kRegs[] = {
    {"test.Field", [] { return std::make_shared<Field>(); }},
    {"test.Inner", [] { return std::make_shared<Inner>(); }},
    {"test.Outer", [] { return std::make_shared<Outer>(); }},
};

std::vector<std::string> names(const ui::UserControl& uc) {
    std::vector<std::string> out;
    for (auto& c : uc.controls()) out.push_back(c->displayName());
    return out;
}

TEST(Layout, BuildsControlsInStoredOrderWithContainersAndNestedPages) {
    auto page = std::dynamic_pointer_cast<Outer>(ui::ControlFactory::create("test.Outer"));
    ASSERT_TRUE(page);
    // The list is flat and in table order, with nested containers' children where their rows
    // stand, not grouped under their container.
    EXPECT_EQ(names(*page), (std::vector<std::string>{"TabStrip", "frmA", "fld(0)", "fld(1)", "picB", "frmInB",
                                                      "fld(2)", "chkX", "ctlInner"}));
    // An index argument picks that member of the "fld" control array.
    auto fld2 = page->item("fld", int16_t(2));
    EXPECT_EQ(fld2->container(), page->item("frmInB").get());
    EXPECT_EQ(fld2->container()->container(), page->item("picB").get());
    EXPECT_FALSE(fld2->shown());  // its picture box is hidden
    EXPECT_TRUE(fld2->visible());
    EXPECT_EQ(page->item("fld", int16_t(1))->top(), 500);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::CheckBox>(page->item("chkX"))->value(), 1);

    // The nested page's page() is the outer page, while its own field's page() is the nested page
    // and not the outer one.
    auto inner = page->get<Inner>("ctlInner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->page(), page.get());
    EXPECT_EQ(inner->get<Field>("fld")->page(), inner.get());
}

TEST(Layout, DesignPropertiesAreReadWithoutAnyInitialisation) {
    // Cleared because events is global and earlier tests also append to it.
    events.clear();
    auto page = std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.Outer"));
    std::vector<std::string> tags;
    for (auto& c : page->controls())
        if (auto f = std::dynamic_pointer_cast<Field>(c)) tags.push_back(f->tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"PHYS/A", "FUNC/%d/AI/B", "PHYS/C"}));
    EXPECT_EQ(page->get<Inner>("ctlInner")->get<Field>("fld")->tag, "INNER/A");
    // Stored controls are loaded, never initialised as new instances.
    EXPECT_EQ(events[0], "fld.Initialize");
    EXPECT_EQ(events[1], "fld(0).ReadProperties");
    EXPECT_EQ(std::count(events.begin(), events.end(), "fld.InitProperties"), 0);
}

TEST(Layout, ErrorsOfATableNameTheirCause) {
    struct Bad : ui::UserControl {
        // buildLayout throws from the constructor, so constructing Bad with the rows is the whole
        // check.
        explicit Bad(std::vector<ui::LayoutRow> rows) { buildLayout(rows); }
    };
    struct Case {
        const char* what;
        std::vector<ui::LayoutRow> rows;
        int32_t error;
    };
    // Omitted row fields take their defaults. A label cannot hold controls, a name without an
    // index cannot be loaded twice, and a negative size is an invalid property value.
    const Case cases[] = {
        {"unknown ProgID", {{"nobody.Nothing", "x"}}, com::err::ClassNotRegistered},
        {"unknown container", {{"ui.Label", "lbl", -1, "frmMissing"}}, ui::kControlNotFound},
        {"label as container", {{"ui.Label", "l1"}, {"ui.Label", "l2", -1, "l1"}}, ui::kInvalidPropertyValue},
        {"same name twice", {{"ui.Label", "l1"}, {"ui.Label", "l1"}}, ui::kAlreadyLoaded},
        {"negative width", {{"ui.Label", "l1", -1, "", 0, 0, -5, 10}}, ui::kInvalidPropertyValue},
    };
    for (auto& c : cases) {
        try {
            Bad b(c.rows);
            // ADD_FAILURE rather than FAIL, because FAIL would return from the test and skip the
            // remaining cases.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error) << c.what;
        }
    }
}

TEST(Layout, NestedControlsFollowTheHostsAmbientLocaleAndResize) {
    auto page = std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.Outer"));
    auto inner = page->get<Inner>("ctlInner");
    // One resize comes from loading the stored properties.
    EXPECT_EQ(inner->resizes, 1);  // once after its stored properties were read
    // The nested page starts with the host's ambient locale and follows a change through
    // onAmbientChanged.
    EXPECT_EQ(inner->ambientLocaleID(), 1033);
    page->setAmbientLocaleID(1031);
    EXPECT_EQ(inner->lastLocale, 1031);
    inner->setWidth(7000);
    inner->setWidth(7000);  // same size: no event
    // Only the first setWidth changed the size, so the count goes from 1 to 2.
    EXPECT_EQ(inner->resizes, 2);
}

TEST(Layout, RunTimeControlsAreCreatedByProgIdAndRemovedByName) {
    auto page = std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.Outer"));
    events.clear();
    // A control added at run time goes to the end of the list and is set up as a new instance:
    // Initialize then InitProperties, unlike stored ones.
    auto added = page->addControl("test.Field", "fldNew");
    EXPECT_EQ(page->controls().back(), added);
    EXPECT_EQ(events, (std::vector<std::string>{"fldNew.Initialize", "fldNew.InitProperties"}));
    page->removeControl("fldNew");
    EXPECT_EQ(page->find("fldNew"), nullptr);
    // Stored controls are not removable.
    EXPECT_THROW(page->removeControl("frmA"), com::Error);
}

TEST(Dump, ShowsEveryControlUnderItsContainerAndNestedPage) {
    auto page = std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.Outer"));
    // Each level of container or nested page indents two spaces; "hidden" marks a control whose
    // visible flag is false, and a Field adds its state.
    EXPECT_EQ(ui::dumpPage(*page),
              "Outer\n"
              "  TabStrip: TabStrip tabs: *[frmA] \"frmA\" [picB] \"picB\" [ctlInner] \"ctlInner\"\n"
              "  frmA: Frame \"frmA\"\n"
              "    fld(0): Field tag=PHYS/A\n"
              "    fld(1): Field tag=FUNC/%d/AI/B\n"
              "  picB: PictureBox hidden\n"
              "    frmInB: Frame\n"
              "      fld(2): Field tag=PHYS/C\n"
              "  chkX: CheckBox \"chkX\" value=1\n"
              "  ctlInner: Inner hidden\n"
              "    frmInner: Frame\n"
              "      fld: Field tag=INNER/A\n");
}

// The one escaping of the frame's texts: a bare text (a message, a name) and a quoted dump field
// alike show control characters and bytes that are no UTF-8 as \xNN and a backslash as \\, so a
// text that holds "\x0D" does not pass for a CR; a quoted field and an echo escape their quote
// too, so a text cannot end its field early and fake the fields after it.
TEST(Dump, EscapesEveryTextOneWayAndAQuotedFieldEndsAtItsQuote) {
    // For each text: bare is ui::printable, field is ui::quoted and echo is ui::echo. Backslashes
    // double; control characters and bytes that are not UTF-8 become \xNN. A quoted field also
    // escapes '"' and an echo escapes "'". So "A\rB" gives A\x0DB while the literal text A\x0DB
    // gives A\\x0DB, and the two never match.
    struct Case {
        const char* text;
        const char* bare;
        const char* field;
        const char* echo;  // between single quotes in a one-line message
    } cases[] = {
        {"", "", R"("")", "''"},
        {R"(B" icon=SavedValue)", R"(B" icon=SavedValue)", R"("B\" icon=SavedValue")", R"('B" icon=SavedValue')"},
        {R"(C:\temp)", R"(C:\\temp)", R"("C:\\temp")", R"('C:\\temp')"},
        {R"(A\x0DB)", R"(A\\x0DB)", R"("A\\x0DB")", R"('A\\x0DB')"},
        {"A\rB", R"(A\x0DB)", R"("A\x0DB")", R"('A\x0DB')"},
        {R"(end\)", R"(end\\)", R"("end\\")", R"('end\\')"},
        {R"(\")", R"(\\")", R"("\\\"")", R"('\\"')"},
        {"\"\"", R"("")", R"("\"\"")", R"('""')"},
        {"it's", "it's", R"("it's")", R"('it\'s')"},
        {R"(x': y)", R"(x': y)", R"("x': y")", R"('x\': y')"},
        {R"(\')", R"(\\')", R"("\\'")", R"('\\\'')"},
        {"a\r\n\tb", R"(a\x0D\x0A\x09b)", R"("a\x0D\x0A\x09b")", R"('a\x0D\x0A\x09b')"},
        {"\x1B[2J\x7F", R"(\x1B[2J\x7F)", R"("\x1B[2J\x7F")", R"('\x1B[2J\x7F')"},
        {"nel\xC2\x85", R"(nel\xC2\x85)", R"("nel\xC2\x85")", R"('nel\xC2\x85')"},
        {"byte\xFF\"", R"(byte\xFF")", R"("byte\xFF\"")", R"('byte\xFF"')"},
        {"cut\xC3", R"(cut\xC3)", R"("cut\xC3")", R"('cut\xC3')"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "\"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\"",
         "'Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC'"},
    };
    // Each expectation streams the raw text, so a failing case is named in the output.
    for (const auto& c : cases) {
        EXPECT_EQ(ui::printable(c.text), c.bare) << c.text;
        EXPECT_EQ(ui::quoted(c.text), c.field) << c.text;
        EXPECT_EQ(ui::echo(c.text), c.echo) << c.text;
    }
}

// Every control stays on its one line of the dump whatever its texts hold: control characters
// (line breaks and tabs among them) and bytes that are no UTF-8 are escaped, in a caption, a text
// box's text and a control's own state alike.
TEST(Dump, KeepsEachControlOnItsLineWhateverItsTextsHold) {
    // Each pair is a raw text and how it must appear in the dump. An encoded C1 control such as
    // \xC2\x85 is escaped byte by byte, as are overlong and surrogate sequences, while valid
    // characters such as a non-breaking space stay.
    const std::pair<std::string, std::string> texts[] = {
        {"a\rb", "a\\x0Db"},
        {"a\nb", "a\\x0Ab"},
        {"a\tb", "a\\x09b"},
        {"\x1B]0;OWNED\x07\r\nFAKE", "\\x1B]0;OWNED\\x07\\x0D\\x0AFAKE"},
        {"\x1B[2J", "\\x1B[2J"},
        {"del\x7F", "del\\x7F"},
        {"nel\xC2\x85"
         "csi\xC2\x9B"
         "2J",
         "nel\\xC2\\x85csi\\xC2\\x9B2J"},
        {"byte\xFF", "byte\\xFF"},
        {"cut\xC3", "cut\\xC3"},
        {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
        {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
        // What is no control character stays as it is.
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\xC2\xA0!",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\xC2\xA0!"},
    };
    const std::string plain =
        ui::dumpPage(*std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.Outer")));
    // Every case must produce exactly this many newlines, so no text can add or merge a line.
    const size_t lines = std::count(plain.begin(), plain.end(), '\n') + 1;  // with the text box
    for (const auto& [text, shown] : texts) {
        auto page = std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.Outer"));
        // The same text goes into a frame caption, a field's tag and a text box's text, one path
        // for each kind of text in the dump.
        page->find("frmA")->setCaption(text);
        std::dynamic_pointer_cast<Field>(page->item("fld", int16_t(0)))->tag = text;
        auto box = std::dynamic_pointer_cast<ui::TextBox>(page->addControl("ui.TextBox", "txtValue"));
        box->setText(text);
        const std::string dump = ui::dumpPage(*page);
        EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), lines) << dump;
        // Each expected line is searched with its leading and trailing newline, so it must stand
        // as a whole line of the dump.
        for (const std::string& line :
             {"\n  frmA: Frame \"" + shown + "\"\n", "\n    fld(0): Field tag=" + shown + "\n",
              "\n  txtValue: TextBox text=\"" + shown + "\"\n"})
            EXPECT_NE(dump.find(line), std::string::npos) << line << " in\n" << dump;
    }
}

}  // namespace
