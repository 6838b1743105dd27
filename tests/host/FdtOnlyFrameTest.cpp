// A frame that offers the DTM only the FDT interfaces hears what a transfer or a parameter document
// left out, and why, through IDtmEvents::OnErrorMessage: the same words a frame with the runtime's
// prompt gets in the transfer's end or its texts, each once, and nothing on the other way.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/PromptScript.h"
#include "host/SimulatedDevice.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/IParameters.h"
#include "tests/support/FrameFixture.h"

namespace {

using Strings = std::vector<std::string>;
constexpr const char* kTag = "FT-301";
constexpr const char* kOperator = R"(<FDT><UserInformation userLevel="operator"/></FDT>)";

class FdtOnlyFrameTest : public testsupport::FrameFixture {
  protected:
    // A frame of the kind asked for, on the test's library folder, with a prompt of its own.
    struct Frame {
        std::shared_ptr<host::PromptScript> prompt = std::make_shared<host::PromptScript>();
        std::shared_ptr<host::FrameApplication> app;
        std::shared_ptr<FDT::IDtm> dtm;
        PXKRT02::IDTMContextPtr ctx;
    };
    Frame open(bool fdtOnly, const char* user, const std::shared_ptr<host::SimulatedDevice>& on) {
        Frame f;
        host::FrameApplication::Options options;
        options.libraryPath = testsupport::builtLibraryDir() + "/libQDV730DTM.so";
        options.linkedServer = &testsupport::LinkedServer();
        options.registryFile = folder.path("registry.txt");
        options.projectFile = folder.path("project.qdv");
        options.fdtOnly = fdtOnly;
        f.app = std::make_shared<host::FrameApplication>(options, f.prompt, loop);
        f.app->loadLibrary();
        f.dtm = f.app->newInstance(kTag, testsupport::kDeviceType);
        EXPECT_NE(f.dtm, nullptr);
        EXPECT_TRUE(f.dtm->Config(user));
        EXPECT_TRUE(f.app->connect(kTag, std::make_shared<host::FrameCommunication>(on, &loop)));
        f.ctx = context(f.dtm);
        return f;
    }
    static std::shared_ptr<QDV730DTM::clsDataElement> element(const Frame& f, const std::string& path) {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(f.ctx->Parameters()->Item(path));
    }
    // A value the element cannot hold, held as a project file gives it.
    static void unfit(const Frame& f, const std::string& path, const com::Variant& value, int32_t error) {
        const auto e = element(f, path);
        e->TransientValue(value);
        e->StoredValueFault(error);
    }
};

TEST_F(FdtOnlyFrameTest, EveryFrameHearsWhatATransferLeftOutOnceInTheSameWords) {
    namespace ie = QDV730DTM::ie;
    const struct {
        const char* name;
        bool upload;
        const char* user;
        std::function<void(host::SimulatedDevice&)> device;
        std::function<void(const Frame&)> project;
        Strings said;
        Strings notTaken;     // said by the end's verdict, beside the rest
        std::string verdict;  // the DTM's own, for a transfer not carried out
    } cases[] = {
        {"a download leaving out what holds no value and a record's member it cannot hold",
         false,
         testsupport::kWritingUser,
         {},
         [](const Frame& f) {
             element(f, "FUNC/1/AI/PV_FTIME")->TransientValue(com::Variant());
             unfit(f, "FUNC/1/AI/BATCH/RUP", com::Variant(2.5), ie::NotValid);
         },
         {"FUNC/1/AI/PV_FTIME holds no value: it was left out of the download",
          "FUNC/1/AI/BATCH/RUP holds a value it cannot hold: it was left out of the download and keeps that value in "
          "the project"},
         {},
         ""},
        {"a download the user's level keeps in the project",
         false,
         kOperator,
         {},
         {},
         {"133 of the 140 parameters of the download need a higher user level: they stay in the project only"},
         {},
         ""},
        {"an upload of a value without a value, one it cannot hold and a text not taken",
         true,
         testsupport::kWritingUser,
         [](host::SimulatedDevice& d) {
             d.image().set(1, 32, {0x7F, 0xFF, 0xFF, 0xFF});
             d.image().set(0, 18, std::vector<uint8_t>(32, 0x81));
             d.image().set(9, 168, {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0x30, 0x20, 0x20, 0x20, 0x20});
         },
         [](const Frame& f) {
             // The device gives the element what it already holds and cannot hold.
             unfit(f, "TRANS/1/FlowCori/MANU/_Instrument_tag_no",
                   com::Variant("\x7F\xC3\xBF\xC3\xBF\xC3\xBF"
                                "30"),
                   ie::CharNotAllowed);
         },
         {"the device has no value for FUNC/1/AI/PV_FTIME: it keeps the value it had",
          "the device gave TRANS/1/FlowCori/MANU/_Instrument_tag_no a value it cannot hold: it is kept flagged and "
          "left out of downloads"},
         {"PHYS/TAG_DESC not taken: the device's text holds byte 0x81, which has no character; it keeps the value it "
          "had"},
         "The upload was partly carried out: PHYS/TAG_DESC not taken: the device's text holds byte 0x81, which has no "
         "character; it keeps the value it had; 453 of 453 transactions answered"},
    };
    for (const auto& c : cases) {
        for (const bool fdtOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fdtOnly ? ", FDT interfaces alone" : ", with the prompt"));
            auto on = std::make_shared<host::SimulatedDevice>();
            if (c.device) c.device(*on);
            const Frame f = open(fdtOnly, c.user, on);
            if (c.project) c.project(f);
            f.prompt->errors.clear();
            c.upload ? f.app->upload(kTag) : f.app->download(kTag);
            ASSERT_TRUE(f.app->transferFinished());
            if (fdtOnly) {
                // Every word through the frame's error messages, once, and no report of the end: a
                // transfer not carried out ends with the DTM's verdict, which says the answers not
                // taken.
                Strings all = c.said;
                if (!c.verdict.empty()) all.push_back(c.verdict);
                EXPECT_EQ(f.prompt->errors, all);
                EXPECT_FALSE(f.app->transferReport().has_value());
                EXPECT_TRUE(f.prompt->reports.empty());
                continue;
            }
            ASSERT_TRUE(f.app->transferReport().has_value());
            Strings said, notTaken;
            for (const auto& note : f.app->transferReport()->notes)
                (note.notTaken ? notTaken : said).push_back(note.text.plain());
            EXPECT_EQ(said, c.said);
            EXPECT_EQ(notTaken, c.notTaken);
            EXPECT_EQ(f.app->transferReport()->verdict, c.verdict);
            EXPECT_EQ(f.prompt->errors, Strings{}) << "nothing comes twice";
        }
    }
}

// What a parameter document could not take reaches a frame without the prompt as error messages,
// in words, each once; the prompt gets the same texts, all at once.
TEST_F(FdtOnlyFrameTest, EveryFrameHearsWhatAParameterDocumentDidNotTakeOnce) {
    const std::string document = testsupport::parameterDocument(
        testsupport::parameterVariable("PHYS/TAG_DESC", "NEW TAG") + testsupport::parameterVariable("NO'SUCH", "1"));
    const Strings said{"Parameter 'NO'SUCH' not taken: unknown", "Parameter 'PHYS/TAG_DESC' not taken: not allowed"};
    for (const bool fdtOnly : {false, true}) {
        SCOPED_TRACE(fdtOnly ? "FDT interfaces alone" : "with the prompt");
        const Frame f = open(fdtOnly, kOperator, device);
        f.prompt->errors.clear();
        EXPECT_FALSE(com::query<FDT::IDtmParameter>(f.dtm)->SetParameters("", document));
        EXPECT_EQ(f.prompt->errors, said);
    }
}

}  // namespace
