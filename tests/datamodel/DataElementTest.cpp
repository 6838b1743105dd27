/*
 * Exercises clsDataElement's status word, its choice of upload, download and device-command
 * transfers, and the mapping between unit codes and unit text. Each test builds a fresh element.
 * Where the element must look something up, the test passes the fixture's fake context, after
 * first setting that context's user level, registered parameters or unit tables. The selection
 * test reads the identification selector from a parameter registered in that context, so the
 * selector's transient value must be set before each query.
 */
#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/com/TextLocale.h"
#include "tests/support/FakeContext.h"
#include "tests/support/VariantKinds.h"

using namespace QDV730DTM;
using com::Variant;
using com::VarType;

namespace {

using namespace varkind;

// Modes with the factory's defaults and the transfer bits named.
constexpr int32_t kUpDown = em::FactoryDefault | em::Upload | em::Download;
// Pairs a download with a device command; the selection table shows that such an element counts
// only as a command and never as a download.
constexpr int32_t kDownCommand = em::FactoryDefault | em::Download | em::DeviceCommand;
constexpr int32_t kCommand = em::FactoryDefault | em::DeviceCommand;

// Each test gets its own fake context, so a user level or parameter set in one test cannot leak
// into another.
class DataElementTest : public ::testing::Test {
  protected:
    std::shared_ptr<fake::Context> ctx = std::make_shared<fake::Context>();
    // Returns the same object the test changes through ctx, so the element's queries see every
    // change made before the call.
    PXKRT02::IDTMContextPtr context() const { return ctx; }
};

}  // namespace

// --- status word, validity ---------------------------------------------------------------------

TEST_F(DataElementTest, NewElementHasItsDefaults) {
    clsDataElement e;
    EXPECT_TRUE(e.Validity());
    EXPECT_FALSE(e.ParamOptional());
    EXPECT_EQ(0, e.StatusFlags());
    EXPECT_EQ(-1, e.Slot());
    EXPECT_EQ(-1, e.index());
    EXPECT_EQ(pbfNoneBlock, e.BlockType());
    EXPECT_EQ(255, e.AccessMask());
    EXPECT_EQ(-1, e.ValueTypeLength());
    EXPECT_EQ(1, e.RequiredUserLevel());
    EXPECT_TRUE(e.TransientValue().isEmpty());
}

TEST_F(DataElementTest, PrivateStatusBitsOnlyChangeThroughTheirProperties) {
    clsDataElement e;
    // Writing all ones reads back a masked word and leaves Validity, ParamOptional and
    // StoredValueFault unchanged, so those are held apart from the generic flag bits.
    e.StatusFlags(~0);
    EXPECT_EQ(static_cast<int32_t>(0xB0FFFFFF), e.StatusFlags());
    EXPECT_TRUE(e.Validity());
    EXPECT_FALSE(e.ParamOptional());
    EXPECT_EQ(0, e.StoredValueFault());
    e.StatusFlags(0);
    EXPECT_EQ(0, e.StatusFlags());
    EXPECT_TRUE(e.Validity());

    // Clearing sf::Valid through the generic call does nothing; only Validity(false) turns
    // validity off, and setting sf::Valid again through SetStatusFlag does not turn it back on.
    e.ClearStatusFlag(sf::Valid);
    EXPECT_TRUE(e.Validity());
    e.Validity(false);
    e.SetStatusFlag(sf::Valid | sf::Needed);
    EXPECT_FALSE(e.Validity());
    EXPECT_EQ(sf::Needed, e.StatusFlags());

    // ParamDynamic, unlike Validity, is a plain bit of the word: it shows up in StatusFlags, and
    // ClearStatusFlag removes it.
    e.ParamDynamic(true);
    EXPECT_EQ(sf::Needed | sf::Dynamic, e.StatusFlags());
    e.ClearStatusFlag(sf::Dynamic);
    EXPECT_FALSE(e.ParamDynamic());
}

TEST_F(DataElementTest, InitNewStartsFromTheInitialValue) {
    clsDataElement e;
    e.InitialValue(L(7));
    e.nInitUnit(1088);
    e.TransientValue(L(1));
    e.PersistentValue(L(2));
    e.DeviceValue(L(3));
    // InitNew replaces the transient 1 with the initial 7, empties the persistent and device
    // values, and carries the initial unit 1088 over as the transient unit.
    EXPECT_TRUE(e.InitNew(context()));
    EXPECT_TRUE(e.TransientValue().same(L(7)));
    EXPECT_TRUE(e.PersistentValue().isEmpty());
    EXPECT_TRUE(e.DeviceValue().isEmpty());
    EXPECT_EQ(1088, e.nTransientUnit());
}

// --- selection for upload, download and commands ---------------------------------------------------

TEST_F(DataElementTest, SelectsTransfersByModeUserLevelAndIdentNumber) {
    // Each row fixes the element's mode, required level, slot and block type, together with the
    // user's level and the selector's value, and then gives the three answers expected.
    struct Case {
        int32_t mode;
        int32_t required;
        int32_t user;
        int16_t slot;
        ProfibusBlockFlags block;
        Variant selector;
        bool upload, download, command;
    };
    // Reading the rows: with level 2 required, user level 1 still uploads but cannot download,
    // while levels 2 and 4 can do both. With selector 0, function blocks in slot 5 and
    // pbfFunctionTOTBlock in slot 8 drop out, slot 4 stays and a transducer block stays. The text
    // "0" excludes just as L(0) does, and Empty and Null exclude nothing.
    const Case cases[] = {
        {kUpDown, 2, 1, 1, pbfPhysicalBlock, L(1), true, false, false},  // level too low to download
        {kUpDown, 2, 2, 1, pbfPhysicalBlock, L(1), true, true, false},
        {kUpDown, 2, 4, 1, pbfPhysicalBlock, L(1), true, true, false},
        {kDownCommand, 1, 1, 1, pbfPhysicalBlock, L(1), false, false, true},   // download and command: a command
        {kDownCommand, 3, 1, 1, pbfPhysicalBlock, L(1), false, false, false},  // command: level alone decides
        {kUpDown, 1, 1, 5, pbfFunctionAIBlock, L(0), false, false, false},     // block 5 absent with the profile id
        {kUpDown, 1, 1, 4, pbfFunctionAIBlock, L(0), true, true, false},
        {kUpDown, 1, 1, 8, pbfFunctionTOTBlock, L(0), false, false, false},
        {kUpDown, 1, 1, 5, pbfTransducerBlock, L(0), true, true, false},  // only function blocks vanish
        {kUpDown, 1, 1, 5, pbfFunctionAIBlock, L(1), true, true, false},
        {kUpDown, 1, 1, 5, pbfFunctionAIBlock, Variant(), true, true, false},  // Empty does not exclude
        {kUpDown, 1, 1, 5, pbfFunctionAIBlock, Variant::null(), true, true, false},
        {kUpDown, 1, 1, 5, pbfFunctionAIBlock, T("0"), false, false, false},  // a Variant comparison
        {kCommand, 1, 1, 5, pbfFunctionAIBlock, L(0), false, false, true},    // commands are never excluded
        {em::FactoryDefault, 1, 5, 1, pbfPhysicalBlock, L(1), false, false, false},
    };
    // Registered once for the whole table; each row overwrites its transient value, so the
    // selection always reads the current row's selector.
    auto selector = ctx->add("PHYS/IDENT_NUMBER_SELECTOR", vt::Unsigned8);
    for (const auto& c : cases) {
        selector->TransientValue(c.selector);
        ctx->user->level = c.user;
        clsDataElement e;
        e.ElementMode(c.mode);
        e.RequiredUserLevel(c.required);
        e.Slot(c.slot);
        e.BlockType(c.block);
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " slot " << c.slot << " user " << c.user);
        EXPECT_EQ(c.upload, e.IsUploadParam(context()));
        EXPECT_EQ(c.download, e.IsDownloadParam(context()));
        EXPECT_EQ(c.command, e.IsDeviceCommand(context()));
    }
}

// Even though kUpDown allows upload, a secret element that requires PlanningEngineer is left out
// for a Maintenance user and uploaded for a PlanningEngineer.
TEST_F(DataElementTest, SecretIsUploadedOnlyForItsRequiredUserLevel) {
    clsDataElement e;
    e.ElementMode(kUpDown);
    e.RequiredUserLevel(PXKRT02::userlevel::PlanningEngineer);
    e.Slot(1);
    e.BlockType(pbfPhysicalBlock);
    e.Secret(true);
    ctx->user->level = PXKRT02::userlevel::Maintenance;
    EXPECT_FALSE(e.IsUploadParam(context()));
    ctx->user->level = PXKRT02::userlevel::PlanningEngineer;
    EXPECT_TRUE(e.IsUploadParam(context()));
}

// No selector parameter is registered in this context, so a function block in slot 6 is still
// selected for both transfers.
TEST_F(DataElementTest, SelectionWithoutSelectorElementExcludesNothing) {
    clsDataElement e;
    e.ElementMode(kUpDown);
    e.Slot(6);
    e.BlockType(pbfFunctionTOTBlock);
    EXPECT_TRUE(e.IsUploadParam(context()));
    EXPECT_TRUE(e.IsDownloadParam(context()));
}

// --- unit text -------------------------------------------------------------------------------------

TEST_F(DataElementTest, UnitTextComesFromTheModelsTable) {
    // Registers the model unit 20000 and the profile text for 1088. 1324 is found without any
    // registration, 0 gives empty text, and a code found in neither table reads back as "#"
    // followed by the code.
    ctx->parameters->model->units->SetUnitInformation(20000, 1, 0, "ns", "help");
    ctx->parameters->model->units->PROFIBUSProfil3UnitString(1088, "Kilogramm");
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {{0, ""}, {1324, "kg/h"}, {1088, "Kilogramm"}, {1380, "#1380"}, {20000, "ns"}, {1995, "#1995"}};
    clsDataElement e;
    for (const auto& c : cases) {
        e.nTransientUnit(c.code);
        EXPECT_EQ(c.text, e.UnitString(context())) << c.code;
    }
}

// Each code's text is written back after the unit has been spoiled to -5, and it must restore the
// same code, including the "#nnnn" form.
TEST_F(DataElementTest, UnitTextIsReadBackToTheSameCode) {
    clsDataElement e;
    for (int32_t code : {0, 1088, 1349, 1380, 1995, 12, 65535}) {
        e.nTransientUnit(code);
        const std::string text = e.UnitString(context());
        e.nTransientUnit(-5);
        e.UnitString(context(), text);
        EXPECT_EQ(code, e.nTransientUnit()) << text;
    }
    // Surrounding blanks are ignored, and a text found in no table sets the unit to 0.
    e.UnitString(context(), " kg/h ");
    EXPECT_EQ(1324, e.nTransientUnit());
    e.UnitString(context(), "no such unit");
    EXPECT_EQ(0, e.nTransientUnit());
}

// A "#" text that is not a number in 0..65535 throws com::Error and leaves the unit at its
// previous 1088.
TEST_F(DataElementTest, UnitCodeTextOutsideTheCodeRangeIsAConversionError) {
    clsDataElement e;
    e.nTransientUnit(1088);
    for (const char* bad : {"#65536", "#-1", "#abc", "#"}) {
        EXPECT_THROW(e.UnitString(context(), bad), com::Error) << bad;
        EXPECT_EQ(1088, e.nTransientUnit()) << bad;
    }
}
