// The frame application stand-in: the project file, the terminal prompt and the whole life of a
// DTM instance driven through the FDT interfaces.

#include <gtest/gtest.h>

#include <sstream>

#include "host/FrameApplication.h"
#include "host/ProjectStore.h"
#include "host/PromptScript.h"
#include "host/PromptTerminal.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/fdt/IDtmActiveXInformation.h"
#include "platform/fdt/IDtmChannel.h"
#include "platform/fdt/IDtmDocumentation.h"
#include "platform/fdt/IDtmInformation.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IPrompt.h"
#include "tests/support/Documents.h"
#include "tests/support/DtmLibraryFolder.h"

namespace {

using testsupport::functionCall;
using testsupport::kDeviceType;

// Builds a bag holding one property, so a project entry carries a single value the test can find
// again after a reload.
com::PropertyBag bagWith(const std::string& name, const com::Variant& value) {
    com::PropertyBag bag;
    bag.WriteProperty(name, value);
    return bag;
}

// Each test gets its own library folder, and the project file lives inside it, so no two tests
// share a file.
class ProjectStoreTest : public ::testing::Test {
  protected:
    testsupport::DtmLibraryFolder folder;
    std::string file = folder.path("project.qdv");
};

TEST_F(ProjectStoreTest, InstancesSurviveTheFile) {
    host::ProjectStore store(file);
    // Loading a file that does not exist yet does not throw; the project simply starts with no
    // system tags.
    store.load();  // no file yet: an empty project
    EXPECT_TRUE(store.systemTags().empty());
    // A tag containing a space and a value containing a newline and a tab check that the file
    // format keeps these characters through a save and a load.
    store.put("QDV730DTM.DTMMain", "FT 101", bagWith("~/Tag", com::Variant("line\nbreak\tand tab")));
    // A float value checks that the variant type survives the file as well as the text: the reread
    // expects Single back.
    store.put("QDV730DTM.DTMMain", "FT-102", bagWith("X", com::Variant(1.5f)));
    store.save();

    host::ProjectStore reread(file);
    reread.load();
    EXPECT_EQ(reread.systemTags(), (std::vector<std::string>{"FT 101", "FT-102"}));
    EXPECT_EQ(reread.progId("FT 101"), "QDV730DTM.DTMMain");
    EXPECT_EQ(reread.bag("FT 101").ReadProperty("~/Tag").toString(), "line\nbreak\tand tab");
    // A bag is handed out as often as it is asked for, the same each time.
    EXPECT_EQ(reread.bag("FT-102").save(), reread.bag("FT-102").save());
    EXPECT_EQ(reread.bag("FT-102").ReadProperty("X").type(), com::VarType::Single);
    // An unknown tag throws com::Error; it does not yield an empty bag.
    EXPECT_THROW(reread.bag("FT-103"), com::Error);
    // A tag containing a tab is refused by put itself, before anything reaches the file.
    EXPECT_THROW(reread.put("QDV730DTM.DTMMain", "bad\ttag", com::PropertyBag()), com::Error);
}

TEST_F(ProjectStoreTest, ADamagedFileIsRefusedAndTheProjectKept) {
    host::ProjectStore store(file);
    store.put("QDV730DTM.DTMMain", "FT-101", bagWith("~/Tag", com::Variant("inlet")));
    store.save();
    // The exact text the store wrote; each damaged variant below is built from it.
    const std::string good = folder.read("project.qdv");
    // Loading the good file first sets the project the damaged loads must leave untouched: FT-101
    // with the tag "inlet".
    store.load();

    // Empty text, unrelated text, the file less its last four characters, its first half only, and
    // the file with text appended.
    std::vector<std::string> damaged = {"", "something else\nend\n", good.substr(0, good.size() - 4),
                                        good.substr(0, good.size() / 2), good + "more\n"};
    std::string longer = good;
    // Replaces the character just after the tab-delimited tag with '9', so the text keeps its
    // length but no longer matches what was written.
    longer.replace(longer.find("\tFT-101\t") + 8, 1, "9");
    damaged.push_back(longer);
    std::string badBag = good;
    // Changes the first character of the line after the one naming FT-101, damaging the stored bag
    // while the lines stay in place.
    badBag[badBag.find('\n', badBag.find("FT-101")) + 1] ^= 0x55;
    damaged.push_back(badBag);
    for (const auto& text : damaged) {
        ASSERT_TRUE(folder.write("project.qdv", text));
        // Every variant must throw; a load that returns is reported as a failure, together with
        // the text that got through.
        try {
            store.load();
            ADD_FAILURE() << "loaded: " << text;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), com::err::BadFileFormat);
            EXPECT_NE(e.description().find("The project file is damaged"), std::string::npos);
        }
        // After each refused load the earlier project is still there, so a failed load neither
        // clears nor partly replaces the store.
        EXPECT_EQ(store.bag("FT-101").ReadProperty("~/Tag").toString(), "inlet");
    }
}

TEST(PromptTerminalTest, ReadsTheAnswerByButtonNameOrLetter) {
    struct Case {
        const char* input;
        int32_t style;
        int32_t answer;
    };
    // The cases: a single letter; an unknown word, then a button name in capitals padded with
    // spaces; an empty line, which takes the default button (No under DefaultButton2); end of
    // input, which gives OK for OKCancel; and a full button name.
    const Case cases[] = {
        {"y\n", PXKRT02::msgbox::YesNo, PXKRT02::msgbox::Yes},
        {"maybe\n NO \n", PXKRT02::msgbox::YesNo, PXKRT02::msgbox::No},
        {"\n", PXKRT02::msgbox::YesNo | PXKRT02::msgbox::DefaultButton2, PXKRT02::msgbox::No},
        {"", PXKRT02::msgbox::OKCancel, PXKRT02::msgbox::OK},  // end of input
        {"retry\n", PXKRT02::msgbox::AbortRetryIgnore, PXKRT02::msgbox::Retry},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        host::PromptTerminal prompt(in, out);
        EXPECT_EQ(prompt.MsgBox("Go on?", c.style, ""), c.answer) << c.input;
        // Whatever the answer, the question itself must be written to the output.
        EXPECT_NE(out.str().find("Go on?"), std::string::npos);
    }
}

// The scripted frame: the stand-in with scripted prompts over a library folder of its own.
class FrameApplicationTest : public ::testing::Test {
  protected:
    // The library comes from QDV_LIBRARY_DIR, or from the current directory when that variable is
    // unset. Registry and project files sit in the test's folder, so a second frame made in the
    // same test reads what the first one saved.
    std::shared_ptr<host::FrameApplication> makeFrame() {
        const char* dir = std::getenv("QDV_LIBRARY_DIR");
        host::FrameApplication::Options options;
        options.libraryPath = std::string(dir ? dir : ".") + "/libQDV730DTM.so";
        options.registryFile = folder.path("registry.txt");
        options.projectFile = folder.path("project.qdv");
        auto frame = std::make_shared<host::FrameApplication>(options, prompt, loop);
        frame->loadLibrary();
        return frame;
    }

    testsupport::DtmLibraryFolder folder;
    // The virtual clock moves only when the test drives it; installLoop must be declared after
    // loop, because members are built in declaration order and it takes loop.
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    ui::Scheduler::Install installLoop{loop};
    std::shared_ptr<host::PromptScript> prompt = std::make_shared<host::PromptScript>();
};

TEST_F(FrameApplicationTest, ALibraryThatIsNoServerIsRefused) {
    host::FrameApplication::Options options;
    // Points the library path at an ini file; loading it fails with DllLoadError rather than
    // returning a frame without a library.
    options.libraryPath = folder.path("Resources/DTM.ini");
    auto frame = std::make_shared<host::FrameApplication>(options, prompt, loop);
    try {
        frame->loadLibrary();
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), com::err::DllLoadError);
    }
}

TEST_F(FrameApplicationTest, AnInstanceLivesOfflineFromCreationToRelease) {
    auto frame = makeFrame();
    // A device type of "<FDT/>" makes newInstance return null, not throw.
    EXPECT_EQ(frame->newInstance("FT-101", "<FDT/>"), nullptr);  // the device type is refused
    auto dtm = frame->newInstance("FT-101", kDeviceType);
    ASSERT_NE(dtm, nullptr);
    EXPECT_TRUE(prompt->errors.empty());
    EXPECT_TRUE(dtm->Config(R"(<FDT><UserInformation userLevel="planningEngineer"/></FDT>)"));
    // Configuring with user information sends exactly one OnFunctionChanged event for the tag.
    EXPECT_EQ(frame->count("OnFunctionChanged FT-101"), 1u);
    EXPECT_TRUE(dtm->SetLanguage(1033));

    const std::string info = com::query<FDT::IDtmInformation>(dtm)->GetInformation();
    EXPECT_NE(info.find(folder.path("Resources/device.ico")), std::string::npos);
    EXPECT_NE(dtm->GetFunctions(R"(<FDT><OperationPhase phase="engineering"/></FDT>)").find("ChannelAssignment"),
              std::string::npos);
    auto activeX = com::query<FDT::IDtmActiveXInformation>(dtm);
    EXPECT_EQ(activeX->GetActiveXProgId(functionCall(70)), "QDV730DTM.ctlProfilViewDyn");
    // 38 characters is the length of a braced GUID in text form, so the class was registered with
    // a GUID.
    EXPECT_EQ(activeX->GetActiveXGuid(functionCall(70)).size(), 38u);  // registered by loading the library
    EXPECT_TRUE(dtm->InvokeFunctionRequest("inv-501", functionCall(501)));
    EXPECT_EQ(frame->count("InvokedFunctionFinished inv-501 true"), 1u);

    auto parameters = com::query<FDT::IDtmParameter>(dtm);
    const std::string tag = parameters->GetParameters("PHYS/TAG_DESC");
    EXPECT_NE(tag.find("name=\"PHYS/TAG_DESC\""), std::string::npos);
    EXPECT_TRUE(parameters->SetParameters("PHYS/TAG_DESC", tag));
    EXPECT_NE(com::query<FDT::IDtmDocumentation>(dtm)->GetDocumentation(functionCall(10)), "");
    // The channel collection is queried for IChannelList; there are twenty channels, and Item(1)
    // is expected to be FT-101/AI1.
    auto channels = com::query<PXKRT02::IChannelList>(com::query<FDT::IDtmChannel>(dtm)->GetChannels());
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->Count(), 20);
    EXPECT_EQ(channels->Item(1)->GetChannelPath(), "FT-101/AI1");

    // The instance is saved before its full parameter document is taken, so the reopened instance
    // must give back the same document.
    frame->saveInstance("FT-101");
    const std::string document = parameters->GetParameters("");
    EXPECT_TRUE(frame->releaseCommunication("FT-101"));
    EXPECT_TRUE(frame->release("FT-101"));
    EXPECT_EQ(frame->count("OnPreparedToRelease FT-101"), 1u);

    // A second frame opens the saved project.
    auto again = makeFrame();
    // The second frame shares the folder, so this load reads the project file the first frame
    // wrote.
    again->project().load();
    auto reopened = again->openInstance("FT-101");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(com::query<FDT::IDtmParameter>(reopened)->GetParameters(""), document);
}

TEST_F(FrameApplicationTest, AProjectNamingAForeignClassIsRefused) {
    auto frame = makeFrame();
    // The entry is stored under another class name, and openInstance throws for it rather than
    // creating an instance.
    frame->project().put("Other.Class", "FT-101", com::PropertyBag());
    EXPECT_THROW(frame->openInstance("FT-101"), com::Error);
}

}  // namespace
