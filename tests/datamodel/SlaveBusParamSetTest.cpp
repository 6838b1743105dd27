// The slave parameter set in its three forms, the channels that follow its modules and the
// switch of the ident number.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "datamodel/ChannelList.h"
#include "datamodel/SlaveBusParamSet.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IParameterXml.h"
#include "platform/runtime/IPrivateChannel.h"
#include "platform/runtime/IProfibusChannelParameter.h"
#include "tests/support/Documents.h"
#include "tests/support/ModelFixture.h"

namespace PXKRT02 {

inline void PrintTo(const RefusedVariable& r, std::ostream* os) {
    *os << "'" << r.name << "' (" << static_cast<int>(r.reason) << "): " << r.detail;
}

}  // namespace PXKRT02

namespace {

using namespace modeltest;
namespace vt = QDV730DTM::vt;

// The default set with position 2 emptied: configuration length 1D, total length 3D.
constexpr const char* kPosition2Empty =
    "003D0000000000000000000000000000000C00640A00E80100000000001D42840805004284080541848542840805428408054284"
    "080541"
    "848500020002";

class SlaveBusParamSetTest : public ModelFixture {
  protected:
    SlaveBusParamSetTest() {
        com::Variant initial;
        QDV730DTM::HexStrToByteArray(initial, QDV730DTM::kDefaultSlaveBusParamSet);
        // In the model's order: a bulk change runs the rules in it.
        setBytes = add(QDV730DTM::kBusMasterConfigurationPart, vt::OctetString, 64);
        setBytes->TransientValue(initial);
        for (int n = 1; n <= 8; ++n)
            add("SlaveBusParamSet_FB" + std::to_string(n), vt::Unsigned8)
                ->TransientValue(com::Variant(uint8_t(n == 4 || n == 8 ? 5 : 4)));
        whole = add(QDV730DTM::kSlaveBusParamSetWholeString, vt::VisibleString);
        whole->TransientValue(com::Variant(QDV730DTM::kDefaultSlaveBusParamSet));
        QDV730DTM::CreateCyclicChannels(context);
    }

    ElementPtr fb(int n) const {
        return std::dynamic_pointer_cast<clsDataElement>(parameters()->Item("SlaveBusParamSet_FB" + std::to_string(n)));
    }
    int selectorOf(int n) const { return fb(n)->TransientValue().toLong(); }
    void userSets(const ElementPtr& e, const com::Variant& value) {
        e->TransientValue(value);
        parameters()->NotifyChanged(e, "");
    }
    // Holds text as the set in both its forms, as a project does, without running the rules.
    void holdSet(const std::string& text) {
        com::Variant bytes;
        QDV730DTM::HexStrToByteArray(bytes, text);
        setBytes->TransientValue(bytes);
        whole->TransientValue(com::Variant(text));
    }
    std::string wholeText() const { return whole->TransientValue().toString(); }
    std::string bytesText() const { return QDV730DTM::ByteArrayToHexStr(setBytes->TransientValue()); }

    // Active channel numbers with their bit offsets, inactive ones as -1.
    std::vector<int> offsets() const {
        std::vector<int> out;
        auto channels = parameters()->Channels();
        for (int n = 1; n <= channels->Count(); ++n) {
            auto channel = channels->Item(n);
            const int offset = QDV730DTM::ChannelParameter(channel)->BitOffset().toLong();
            out.push_back(channel->Active() ? offset : -1);
        }
        return out;
    }
    void synchronize() { QDV730DTM::SynchronizeChannelsWithSlaveBusParamSet(context); }

    ElementPtr setBytes, whole;
};

TEST_F(SlaveBusParamSetTest, TheDefaultSetFeedsEveryInputAndNoOutput) {
    synchronize();
    EXPECT_EQ(offsets(), (std::vector<int>{0,   32,  40,  72,  80,  112, 120, 152, 160, 192,
                                           200, 232, 240, 272, 280, 312, -1,  -1,  -1,  -1}));
}

TEST_F(SlaveBusParamSetTest, AUserSelectorEditRebuildsTextAndBytesAndMovesTheChannels) {
    userSets(fb(2), com::Variant(uint8_t{1}));
    EXPECT_EQ(wholeText(), kPosition2Empty);
    EXPECT_EQ(bytesText(), kPosition2Empty);
    EXPECT_EQ(selectorOf(2), 1);
    EXPECT_EQ(selectorOf(4), 5);

    synchronize();
    const auto o = offsets();
    EXPECT_EQ(std::vector<int>(o.begin(), o.begin() + 8), (std::vector<int>{0, 32, -1, -1, 40, 72, 80, 112}));
    EXPECT_EQ(o[15], 272);
}

TEST_F(SlaveBusParamSetTest, ASelectorSetByTheRulesIsNotFedBack) {
    fb(2)->TransientValue(com::Variant(uint8_t{1}));
    QDV730DTM::OnSlaveBusParamSetChanged(fb(2), parameters(), 2);
    EXPECT_EQ(wholeText(), QDV730DTM::kDefaultSlaveBusParamSet);
}

TEST_F(SlaveBusParamSetTest, AnEditedTextOrByteFormReachesTheOtherForms) {
    // Lower-case digits read like upper-case ones.
    std::string text = kPosition2Empty;
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    userSets(whole, com::Variant(text));
    EXPECT_EQ(selectorOf(2), 1);
    EXPECT_EQ(bytesText(), kPosition2Empty);

    com::Variant defaults;
    QDV730DTM::HexStrToByteArray(defaults, QDV730DTM::kDefaultSlaveBusParamSet);
    userSets(setBytes, defaults);
    EXPECT_EQ(wholeText(), QDV730DTM::kDefaultSlaveBusParamSet);
    EXPECT_EQ(selectorOf(2), 4);
}

TEST_F(SlaveBusParamSetTest, EveryModuleIsReadBackFromTheText) {
    // Positions 1-8 with modules 2, 3, 6, 7, 10, 11, 12 and 15: 29 bytes of configuration.
    const std::string cfg =
        "94"
        "14"
        "C1808485"
        "C1818485"
        "C280848583"
        "C280848585"
        "C281848587"
        "82818586";
    const std::string text = std::string(QDV730DTM::kDefaultSlaveBusParamSet).substr(0, 56) + "001F" + cfg + "00020002";
    userSets(whole, com::Variant(text));
    const int expected[] = {2, 3, 6, 7, 10, 11, 12, 15};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(selectorOf(n), expected[n - 1]) << n;

    const std::string more = std::string(QDV730DTM::kDefaultSlaveBusParamSet).substr(0, 56) + "0016" + "42848181" +
                             "42848581" + "82808582" + "82808584" + "00" + "00" + "00" + "00" + "00020002";
    userSets(whole, com::Variant(more));
    const int expectedMore[] = {8, 9, 13, 14, 1, 1, 1, 1};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(selectorOf(n), expectedMore[n - 1]) << n;
}

TEST_F(SlaveBusParamSetTest, AnUnknownModuleLeavesItsPositionAsItWas) {
    // Position 2 holds "42" with an unknown rest: it keeps its selector, the others are read.
    const std::string text = std::string(QDV730DTM::kDefaultSlaveBusParamSet).substr(0, 56) + "000D" + "00" +
                             "42999999" + "00" + "00" + "00" + "00" + "00" + "00" + "00020002";
    userSets(whole, com::Variant(text));
    EXPECT_EQ(selectorOf(1), 1);
    EXPECT_EQ(selectorOf(2), 4);
    EXPECT_EQ(selectorOf(3), 1);

    // A text that is no hex fails towards the caller.
    whole->TransientValue(com::Variant(std::string(QDV730DTM::kDefaultSlaveBusParamSet).substr(0, 56) + "00ZZ"));
    EXPECT_THROW(QDV730DTM::OnSlaveBusParamSetChanged(whole, parameters(), 1), com::Error);
}

// A value of the set is one the rules keep as given, or what disagrees is named: lengths are the
// value's own, the configuration is eight identifiers of the module table.
TEST_F(SlaveBusParamSetTest, AValueTheRulesWouldChangeNamesWhatDisagrees) {
    const std::string held = QDV730DTM::kDefaultSlaveBusParamSet;  // 64 bytes: header 28, configuration 32, 4 more
    const std::string header = held.substr(4, 52);
    const std::string modules = held.substr(60, 60);
    // A set around a configuration, with both lengths counted.
    const auto counted = [&](const std::string& cfg, const std::string& tail = "00020002") {
        char lengths[2][5];
        std::snprintf(lengths[0], 5, "%04X", static_cast<unsigned>((56 + 4 + cfg.size() + tail.size()) / 2));
        std::snprintf(lengths[1], 5, "%04X", static_cast<unsigned>(cfg.size() / 2 + 2));
        return lengths[0] + header + lengths[1] + cfg + tail;
    };
    struct Case {
        const char* what;
        std::string value;
        const char* says;  // nullptr: kept as given
    };
    std::vector<Case> cases = {
        {"the held set", held, nullptr},
        {"a longer tail, counted", counted(modules, "0002000200020002"), nullptr},
        {"fewer bytes than the header", held.substr(0, 40),
         "it holds 20 bytes, fewer than the 30 of its header and configuration length"},
        {"one byte short of the header", held.substr(0, 58),
         "it holds 29 bytes, fewer than the 30 of its header and configuration length"},
        {"30 bytes", held.substr(0, 60),
         "its total length says 64 bytes, but it holds 30; its configuration length says 32 bytes, but only 2 "
         "follow the header"},
        {"40 bytes", held.substr(0, 80),
         "its total length says 64 bytes, but it holds 40; its configuration length says 32 bytes, but only 12 "
         "follow the header"},
        {"longer, not counted", held + "0002", "its total length says 64 bytes, but it holds 66"},
        {"total length 40", "0028" + held.substr(4), "its total length says 40 bytes, but it holds 64"},
        {"configuration length 30", held.substr(0, 56) + "001E" + held.substr(60),
         "its configuration's module 8 is 41, which is no module identifier"},
        {"module 1 none", counted("42840806" + modules.substr(8)),
         "its configuration's module 1 is 42840806, which is no module identifier"},
        {"module 3 begins with no identifier's byte", counted(modules.substr(0, 16) + "FF" + modules.substr(24)),
         "its configuration's module 3 begins with FF, which no module identifier does"},
        {"C1 with an unknown rest", counted("C1FFFFFF" + modules.substr(8)),
         "its configuration's module 1 is C1FFFFFF, which is no module identifier"},
        {"seven modules", counted(modules.substr(0, 54)), "its configuration holds 7 modules, not 8"},
        {"nine modules", counted(modules + "00"), "its configuration holds more than 8 modules"},
        // Behind the configuration, blocks that each count their own length, up to the set's end or
        // to zero bytes alone (padding).
        {"no blocks", counted(modules, ""), nullptr},
        {"zero bytes behind the blocks", counted(modules, "00020002" + std::string(44, '0')), nullptr},
        {"a zero byte behind the blocks", counted(modules, "0002000200"), nullptr},
        {"eight empty positions padded to 64 bytes",
         "0040" + header + "000A" + std::string(16, '0') + "00020002" + std::string(44, '0'), nullptr},
        {"a block of no bytes before others", counted(modules, "00000102"),
         "its block at byte 60 says 0 bytes, fewer than its length's own 2"},
        {"a block of one byte", counted(modules, "00010002"),
         "its block at byte 60 says 1 byte, fewer than its length's own 2"},
        {"the last block one byte longer than what follows", counted(modules, "00020004AB"),
         "its block at byte 62 says 4 bytes, but only 3 follow"},
        {"a byte behind the blocks", counted(modules, "0002000201"),
         "its block at byte 64 has 1 byte, too few for its length"},
    };
    // Every module of the table stands at any position.
    for (const auto& m : QDV730DTM::kSlaveModules)
        cases.push_back({m.identifier, counted(std::string(m.identifier) + modules.substr(8)), nullptr});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holdSet(c.value);
        for (const auto& e : {setBytes, whole}) {
            const auto says = QDV730DTM::SlaveBusParamSetNotKept(*e, *parameters());
            if (c.says)
                EXPECT_EQ(says.value_or("(kept)"), c.says) << e->Name();
            else
                EXPECT_FALSE(says) << e->Name() << ": " << *says;
        }
    }
    // Other elements are none of the set's business.
    EXPECT_FALSE(QDV730DTM::SlaveBusParamSetNotKept(*selector, *parameters()));

    // The ident number is the one of the selector in force: the one the document gives, else the
    // one held; one that is neither selector's is no ident number of the device.
    const std::string profile = "its ident number is 97 42, the profile's, but PHYS/IDENT_NUMBER_SELECTOR is ";
    const std::string manufacturer =
        "its ident number is E8 01, the manufacturer's, but PHYS/IDENT_NUMBER_SELECTOR is 0";
    const std::string neither =
        "its ident number is 12 34, neither the profile's 97 42 nor the manufacturer's E8 01 "
        "(PHYS/IDENT_NUMBER_SELECTOR is ";
    const struct {
        const char* ident;
        int held;
        const char* given;  // nullptr: the document gives no selector
        std::string says;   // "": kept
    } idents[] = {
        {"E801", 1, nullptr, ""},
        {"9742", 1, nullptr, profile + "1"},
        {"9742", 1, "0", ""},
        {"9742", 0, nullptr, ""},
        {"9742", 0, "1", profile + "1"},
        {"9742", 0, "2", profile + "2"},
        {"E801", 0, nullptr, manufacturer},
        {"E801", 1, "0", manufacturer},
        {"E801", 0, "1", ""},
        {"1234", 0, nullptr, neither + "0)"},
        {"1234", 1, "0", neither + "0)"},
        {"1234", 1, nullptr, neither + "1)"},
    };
    for (const auto& c : idents) {
        SCOPED_TRACE(std::string(c.ident) + ", held " + std::to_string(c.held) + ", given " +
                     (c.given ? c.given : "none"));
        const std::string value = held.substr(0, 44) + c.ident + held.substr(48);
        holdSet(value);
        selector->TransientValue(com::Variant(static_cast<uint8_t>(c.held)));
        std::vector<PXKRT02::DocumentValue> document;
        if (c.given) document.push_back({selector.get(), {PXKRT02::VariableValue::Form::Display, c.given}});
        for (const auto& e : {setBytes, whole})
            EXPECT_EQ(QDV730DTM::SlaveBusParamSetNotKept(*e, *parameters(), document, context).value_or(""), c.says)
                << e->Name();
    }
}

// A parameter document's selector of a position is a module of the table or refused naming the
// position and the value: alone, beside the set as held, and beside an edit of the set (where a
// module that differs from both is two values). A selector left out would move every later module
// up a place.
TEST_F(SlaveBusParamSetTest, ADocumentsSelectorNamesAModuleOrIsRefused) {
    using PXKRT02::RefusedVariable;
    using PXKRT02::VariableAnswer;
    using Selectors = std::array<int, 8>;
    const Selectors usual{4, 4, 4, 5, 4, 4, 4, 5};
    const Selectors edited{9, 2, 3, 10, 8, 1, 13, 12};  // every position another module
    const std::string header = std::string(QDV730DTM::kDefaultSlaveBusParamSet).substr(4, 52);
    const auto setOf = [&](const Selectors& selectors) {
        std::string cfg;
        for (const int s : selectors) cfg += QDV730DTM::kSlaveModules[s - 1].identifier;
        char lengths[2][5];
        std::snprintf(lengths[0], 5, "%04X", static_cast<unsigned>((56 + 4 + cfg.size() + 8) / 2));
        std::snprintf(lengths[1], 5, "%04X", static_cast<unsigned>(cfg.size() / 2 + 2));
        return lengths[0] + header + lengths[1] + cfg + "00020002";
    };
    ASSERT_EQ(setOf(usual), QDV730DTM::kDefaultSlaveBusParamSet);
    const auto hold = [&](const Selectors& selectors) {
        holdSet(setOf(selectors));
        for (int n = 1; n <= 8; ++n) fb(n)->TransientValue(com::Variant(static_cast<int16_t>(selectors[n - 1])));
        page->changes.clear();
    };
    const auto held = [&] {
        Selectors s{};
        for (int n = 1; n <= 8; ++n) s[n - 1] = selectorOf(n);
        return s;
    };
    auto px = context->ParameterXml();
    ASSERT_TRUE(px);
    for (const auto& e : parameters()->Elements())  // the context has no user
        std::static_pointer_cast<clsDataElement>(e)->RequiredUserLevel(0);
    // The rules run as each value is taken. The DTM's bulk bracket, whose end runs every rule once
    // more, only for the ident cases: in the sweep it would cost ten times the rest.
    const auto apply = [&](const std::string& variables, std::vector<RefusedVariable>& refused, bool bulk = false) {
        if (bulk) parameters()->BeginUpdate();
        const bool ok = px->SetParameters(testsupport::parameterDocument(variables), context, "", 0, &refused);
        if (bulk) parameters()->EndUpdate();
        return ok;
    };
    enum Beside { alone, theSetAsHeld, theSetEdited };
    for (const Beside beside : {alone, theSetAsHeld, theSetEdited})
        for (int n = 1; n <= 8; ++n)
            for (int v = 0; v <= 255; ++v) {
                const std::string name = "SlaveBusParamSet_FB" + std::to_string(n);
                const bool module = v >= 1 && v <= 15;
                std::string variables = testsupport::parameterVariable(name, std::to_string(v));
                if (beside != alone) {
                    const std::string set = testsupport::parameterVariable(
                        QDV730DTM::kBusMasterConfigurationPart, setOf(beside == theSetEdited ? edited : usual));
                    variables = v % 2 ? set + variables : variables + set;  // either order
                }
                Selectors after = usual;
                std::vector<RefusedVariable> says;
                if (!module) {
                    says = {{name, VariableAnswer::OutOfRange,
                             "position " + std::to_string(n) + " is given " + std::to_string(v) +
                                 ", which names no module (the modules are 1 to 15); it keeps the value it had"}};
                    if (beside == theSetEdited) after = edited;
                } else if (beside != theSetEdited) {
                    after[n - 1] = v;
                    if (v == usual[n - 1]) says = {{"", VariableAnswer::Unchanged, ""}};
                } else if (v == edited[n - 1] || v == usual[n - 1]) {
                    after = edited;  // one edit, or the selector as held standing by the set's
                } else {
                    says = {{name, VariableAnswer::Conflicting, QDV730DTM::kBusMasterConfigurationPart}};
                }
                hold(usual);
                std::vector<RefusedVariable> refused;
                const bool ok = apply(variables, refused);
                if (ok == (says.empty() || says[0].name.empty()) && refused == says && held() == after &&
                    bytesText() == setOf(after) && wholeText() == setOf(after))
                    continue;
                ADD_FAILURE() << name << " = " << v << " beside " << beside << ": " << (ok ? "taken" : "refused")
                              << ", " << ::testing::PrintToString(refused) << "; the set now " << bytesText();
            }

    // The DTM's own document with the ident number's selector changed: the set repeats what is held
    // and stands by, and the ident number follows the selector, whether the set comes first or last.
    selector->BlockType(QDV730DTM::pbfPhysicalBlock);
    const std::string own = setOf(usual);
    const std::string profiles = own.substr(0, 44) + "9742" + own.substr(48);
    for (const bool setFirst : {true, false}) {
        SCOPED_TRACE(setFirst ? "the set first" : "the set last");
        hold(usual);
        selector->TransientValue(com::Variant(uint8_t{1}));
        const std::string set = testsupport::parameterVariable(QDV730DTM::kBusMasterConfigurationPart, own) +
                                testsupport::parameterVariable(QDV730DTM::kSlaveBusParamSetWholeString, own);
        const std::string ident = testsupport::parameterVariable("PHYS/IDENT_NUMBER_SELECTOR", "0");
        std::vector<RefusedVariable> refused;
        EXPECT_TRUE(apply(setFirst ? set + ident : ident + set, refused, true));
        EXPECT_EQ(refused, std::vector<RefusedVariable>{});
        EXPECT_EQ(selector->TransientValue().toLong(), 0);
        EXPECT_EQ(bytesText(), profiles);
        EXPECT_EQ(wholeText(), profiles);
        EXPECT_EQ(setBytes->StoredValueFault(), 0);  // judged against the selector the document leaves
        EXPECT_EQ(whole->StoredValueFault(), 0);
    }
}

// Where a selector that names no module is held (a project written by hand or by an earlier
// version), the rules keep that position's part of the configuration: no later module moves, and
// the position's selector is read back from it.
TEST_F(SlaveBusParamSetTest, AHeldSelectorWithoutAModuleKeepsItsPartOfTheConfiguration) {
    for (const int held : {0, 16, 99}) {
        SCOPED_TRACE(held);
        whole->TransientValue(com::Variant(QDV730DTM::kDefaultSlaveBusParamSet));
        for (int n = 1; n <= 8; ++n) fb(n)->TransientValue(com::Variant(uint8_t(n == 4 || n == 8 ? 5 : 4)));
        fb(3)->TransientValue(com::Variant(static_cast<uint8_t>(held)));
        userSets(fb(1), com::Variant(uint8_t{1}));
        const std::string expected = "003D" + std::string(QDV730DTM::kDefaultSlaveBusParamSet).substr(4, 52) + "001D" +
                                     "00" + "42840805" + "42840805" + "418485" + "42840805" + "42840805" + "42840805" +
                                     "418485" + "00020002";
        EXPECT_EQ(wholeText(), expected);
        EXPECT_EQ(bytesText(), expected);
        // The text read back gives the position the module of its part.
        EXPECT_EQ(selectorOf(3), 4);
        EXPECT_EQ(selectorOf(4), 5);

        // A project load: every rule runs once at the end of the bulk change, the set stays as stored.
        holdSet(QDV730DTM::kDefaultSlaveBusParamSet);
        fb(1)->TransientValue(com::Variant(uint8_t{4}));
        fb(3)->TransientValue(com::Variant(static_cast<uint8_t>(held)));
        parameters()->BeginUpdate();
        parameters()->EndUpdate();
        EXPECT_EQ(wholeText(), QDV730DTM::kDefaultSlaveBusParamSet);
        EXPECT_EQ(bytesText(), QDV730DTM::kDefaultSlaveBusParamSet);
        EXPECT_EQ(selectorOf(3), 4);
    }
}

// The set held is judged as a document's set is, wherever its bytes came from: a project's (whose
// load runs every rule at the end of a bulk change) and one a position's module rebuilt stay as they
// are, and read invalid in both forms where a document that gave them would be refused. Zero bytes
// behind the last block are padding: kept, and the set reads ok.
TEST_F(SlaveBusParamSetTest, TheSetHeldIsJudgedAsADocumentsSetIs) {
    const std::string held = QDV730DTM::kDefaultSlaveBusParamSet;
    const struct {
        const char* what;
        std::string value;
        bool invalid;
    } cases[] = {
        {"the default set", held, false},
        {"padded with zero bytes", "0046" + held.substr(4) + std::string(12, '0'), false},
        {"a block of no bytes before others", "0044" + held.substr(4) + "00000102", true},
        {"an ident number of neither selector", held.substr(0, 44) + "1234" + held.substr(48), true},
    };
    const auto expectHeld = [&](const std::string& value, bool invalid) {
        EXPECT_EQ(bytesText(), value);
        EXPECT_EQ(wholeText(), value);
        EXPECT_EQ(setBytes->StoredValueFault() != 0, invalid);
        EXPECT_EQ(whole->StoredValueFault() != 0, invalid);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holdSet(c.value);
        for (int n = 1; n <= 8; ++n) fb(n)->TransientValue(com::Variant(uint8_t(n == 4 || n == 8 ? 5 : 4)));
        parameters()->BeginUpdate();
        parameters()->EndUpdate();
        expectHeld(c.value, c.invalid);

        // Position 2 emptied: its module's four bytes become one, the blocks behind stay as they were.
        userSets(fb(2), com::Variant(uint8_t{1}));
        char total[5];
        std::snprintf(total, sizeof total, "%04X", static_cast<unsigned>(c.value.size() / 2 - 3));
        expectHeld(total + c.value.substr(4, 52) + "001D" + c.value.substr(60, 8) + "00" + c.value.substr(76),
                   c.invalid);
    }

    // The profile's ident number taken while the manufacturer's selector is held reads invalid until
    // the selector that runs it follows.
    const std::string profiles = held.substr(0, 44) + "9742" + held.substr(48);
    selector->TransientValue(com::Variant(uint8_t{1}));
    com::Variant bytes;
    QDV730DTM::HexStrToByteArray(bytes, profiles);
    userSets(setBytes, bytes);
    expectHeld(profiles, true);
    selector->TransientValue(com::Variant(uint8_t{0}));
    QDV730DTM::SwitchIdentNumber(selector, parameters());
    expectHeld(profiles, false);
}

TEST_F(SlaveBusParamSetTest, TotalizerOutputsCountSetBeforeModeAndPosition4Before8) {
    struct Case {
        uint8_t fb4, fb8;
        std::vector<int> outputs;  // channels 17 to 20
    };
    for (const auto& c : {Case{7, 6, {0, 8, 16, -1}}, Case{11, 12, {-1, 0, 8, 16}}, Case{13, 14, {0, -1, -1, 8}},
                          Case{5, 15, {-1, -1, 0, 8}}, Case{9, 1, {-1, -1, -1, -1}}}) {
        SCOPED_TRACE(std::to_string(c.fb4) + "/" + std::to_string(c.fb8));
        fb(4)->TransientValue(com::Variant(c.fb4));
        fb(8)->TransientValue(com::Variant(c.fb8));
        synchronize();
        const auto o = offsets();
        EXPECT_EQ(std::vector<int>(o.begin() + 16, o.end()), c.outputs);
    }
    // Modules without inputs leave the totalizer's input channels off and the others close up.
    fb(4)->TransientValue(com::Variant(uint8_t{13}));
    synchronize();
    const auto o = offsets();
    EXPECT_EQ(std::vector<int>(o.begin() + 6, o.begin() + 10), (std::vector<int>{-1, -1, 120, 152}));
}

TEST_F(SlaveBusParamSetTest, AModuleWithoutOutputsSwitchesBothOutputChannelsOff) {
    fb(4)->TransientValue(com::Variant(uint8_t{7}));
    synchronize();
    fb(4)->TransientValue(com::Variant(uint8_t{4}));  // an input-only module at a totalizer position
    synchronize();
    const auto o = offsets();
    EXPECT_EQ(o[16], -1);
    EXPECT_EQ(o[17], -1);
}

TEST_F(SlaveBusParamSetTest, TheIdentNumberSwitchKeepsAllThreeFormsInStep) {
    std::vector<ElementPtr> blocks;
    for (int n : {4, 5, 8}) {
        auto e = add("FUNC/" + std::to_string(n) + "/AI/OUT", vt::Float);
        e->BlockType(QDV730DTM::pbfFunctionAIBlock);
        e->BlockNumber(static_cast<int16_t>(n));
        blocks.push_back(e);
    }
    selector->TransientValue(com::Variant(uint8_t{0}));
    QDV730DTM::SwitchIdentNumber(selector, parameters());
    EXPECT_EQ(bytesText().substr(44, 4), "9742");
    EXPECT_EQ(wholeText().substr(44, 4), "9742");
    EXPECT_TRUE(blocks[0]->Validity());
    EXPECT_FALSE(blocks[1]->Validity());
    EXPECT_FALSE(blocks[2]->Validity());

    // A later selector edit rebuilds the text around the switched ident number.
    userSets(fb(2), com::Variant(uint8_t{1}));
    EXPECT_EQ(bytesText().substr(44, 4), "9742");
    EXPECT_EQ(bytesText().substr(56, 4), "001D");

    selector->TransientValue(com::Variant(uint8_t{1}));
    QDV730DTM::SwitchIdentNumber(selector, parameters());
    EXPECT_EQ(bytesText(), kPosition2Empty);
    EXPECT_EQ(wholeText(), kPosition2Empty);
    EXPECT_TRUE(blocks[1]->Validity());
}

}  // namespace
