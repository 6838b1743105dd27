// Function list, page selection, function requests and the pages' requests.

#include "dtm/ClassTable.h"
#include "dtm/GuiFunctions.h"
#include "dtm/clsFunctionMan.h"
#include "platform/com/InProcServer.h"
#include "platform/com/Registry.h"
#include "platform/runtime/FunctionList.h"
#include "tests/support/DTMMainFixture.h"
#include "tests/support/WrittenXml.h"

namespace dtmmaintest {
namespace {

// "name:enabled" for every function the list offers, in list order.
std::vector<std::string> offered(const std::string& list) {
    std::vector<std::string> out;
    xml::Document doc;
    EXPECT_TRUE(xml::loadText(doc, list));
    for (const auto& f : testsupport::selectAll(doc, "FDT/Functions/Function"))
        out.push_back(*testsupport::attribute(f, "fdt:name") + ":" +
                      *testsupport::attribute(f.child("Status"), "enabled"));
    return out;
}

TEST_F(DTMMainTest, FunctionListFollowsTheSettingsAndTheConnection) {
    struct Case {
        const char* ini;
        bool connected;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> offline = {"OfflineParam:1",        "OnlineParam:0", "Measure:0",
                                              "FunctionBlockOutput:0", "Trend:0",       "Alarm:0",
                                              "Simulation:0",          "Diagnosis:0",   "ChannelAssignment:1"};
    const std::vector<std::string> online = {"OfflineParam:1",        "OnlineParam:1", "Measure:1",
                                             "FunctionBlockOutput:1", "Trend:1",       "Alarm:1",
                                             "Simulation:1",          "Diagnosis:1",   "ChannelAssignment:0"};
    std::vector<std::string> withMonitor = online;
    withMonitor.push_back("DTM_TR_Monitor:1");
    const Case cases[] = {
        {"", false, offline},
        {"[Advanced]\nViewCtrlsOffline=true\nDTMFeatures=dtmdeveloper\n", false, offline},  // exact values only
        {"[Advanced]\nViewCtrlsOffline=True\n", false, online},
        {"", true, online},
        {"[Advanced]\nDTMFeatures=DTMDeveloper\n", true, withMonitor},
    };
    for (const auto& c : cases) {
        writeIni(c.ini);
        newInstance();
        scriptCommunication()->connected = c.connected;
        EXPECT_EQ(offered(dtm->GetFunctions(kPhase)), c.expected) << c.ini << c.connected;
    }
}

// The list does not depend on the operation phase: whatever the frame names, or a phase argument
// we cannot read at all, gives the one list.
TEST_F(DTMMainTest, TheFunctionListIsTheSameInEveryPhase) {
    newInstance();
    const std::string list = dtm->GetFunctions(kPhase);
    ASSERT_FALSE(offered(list).empty());
    for (const char* phase : {
             "",
             "<broken",
             "<FDT/>",
             R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml"><OperationPhase phase=""/></FDT>)",
             R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml"><OperationPhase phase="noSuchPhase"/></FDT>)",
             R"(<FDT xmlns="urn:other"><OperationPhase phase="engineering"/></FDT>)",
             R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:OperationPhase phase="commissioning"/></FDT>)",
         })
        EXPECT_EQ(dtm->GetFunctions(phase), list) << phase;
}

TEST_F(DTMMainTest, EveryGuiFunctionHasItsPage) {
    newInstance();
    for (const auto& f : QDV730DTM::kGuiFunctions)
        EXPECT_EQ(dtm->GetActiveXProgId(functionCall(f.id)), std::string("QDV730DTM.") + f.pageClass);
    EXPECT_EQ(dtm->GetActiveXProgId(functionCall(11)), "");
    EXPECT_EQ(dtm->GetActiveXProgId("<FDT/>"), "");
}

TEST_F(DTMMainTest, OldWindowsOffersTheSubstitutePageOnceAPageIsOpen) {
    newInstance();
    item("Is95_98_Or_Me")->TransientValue(com::Variant(true));
    EXPECT_EQ(QDV730DTM::GetPageProgId(dtm->Context(), 10), "QDV730DTM.ctlOffline");
    openPage("1");
    EXPECT_EQ(QDV730DTM::GetPageProgId(dtm->Context(), 10), "QDV730DTM.ctlNoMoreWindows");
    EXPECT_EQ(QDV730DTM::GetPageProgId(dtm->Context(), 80), "QDV730DTM.ctl_TR_Monitor");
    item("Is95_98_Or_Me")->TransientValue(com::Variant(false));
    EXPECT_EQ(QDV730DTM::GetPageProgId(dtm->Context(), 10), "QDV730DTM.ctlOffline");
}

TEST_F(DTMMainTest, ClassIdsComeFromTheRegistrationOfTheLibrary) {
    newInstance();
    EXPECT_EQ(dtm->GetActiveXGuid(functionCall(10)), "");  // not registered yet
    ASSERT_EQ(DllRegisterServer(), com::hr::Ok);
    EXPECT_EQ(dtm->GetActiveXGuid(functionCall(10)), QDV730DTM::FindClassEntry("QDV730DTM.ctlOffline")->classId);
    EXPECT_EQ(dtm->GetActiveXGuid(functionCall(11)), "");
    EXPECT_EQ(com::classIdFromProgId("QDV730DTM.DTMMain"), QDV730DTM::FindClassEntry("QDV730DTM.DTMMain")->classId);
    // The scroll pane is the profile view's own: made from its layout, never published to frames.
    EXPECT_FALSE(com::isProgIdRegistered("QDV730DTM.ctlScrollPane"));
    EXPECT_NE(QDV730DTM::CreateFromClassTable("QDV730DTM.ctlScrollPane"), nullptr);
    ASSERT_EQ(DllUnregisterServer(), com::hr::Ok);
    EXPECT_FALSE(com::isProgIdRegistered("QDV730DTM.DTMMain"));
}

TEST_F(DTMMainTest, InvokeFunctionRequestCarriesOutOnlyTheOpenGuiFunction) {
    newInstance();
    EXPECT_TRUE(dtm->InvokeFunctionRequest("inv-1", functionCall(501)));
    EXPECT_EQ(frame->events,
              (std::vector<std::string>{"RequestOpenGUI PA_FT_101", "InvokedFunctionFinished inv-1 true"}));
    EXPECT_NE(frame->openRequests.at(0).find("functionId=\"501\""), std::string::npos);

    frame->events.clear();
    EXPECT_FALSE(dtm->InvokeFunctionRequest("inv-2", functionCall(10)));
    EXPECT_FALSE(dtm->InvokeFunctionRequest("inv-3", "<junk"));
    EXPECT_TRUE(frame->events.empty());
}

TEST_F(DTMMainTest, InvokeFunctionRequestRefusesANestedRequestAndRecoversFromAFrameError) {
    newInstance();
    bool nested = true;
    frame->onRequestOpenGUI = [&] { nested = dtm->InvokeFunctionRequest("inner", functionCall(501)); };
    EXPECT_TRUE(dtm->InvokeFunctionRequest("outer", functionCall(501)));
    EXPECT_FALSE(nested);

    frame->onRequestOpenGUI = [] { throw com::Error(5, "frame"); };
    EXPECT_THROW(dtm->InvokeFunctionRequest("fails", functionCall(501)), com::Error);
    frame->onRequestOpenGUI = nullptr;
    EXPECT_TRUE(dtm->InvokeFunctionRequest("after", functionCall(501)));
}

TEST_F(DTMMainTest, PagesAskToPrintAndToSaveThroughTheFunctionManager) {
    newInstance();
    auto functions = dtm->Context()->Functions();
    EXPECT_TRUE(functions->OnGUIRequest(dtm->Context(), "", PXKRT02::drcPrintRequest, com::Variant(int16_t(20))));
    EXPECT_NE(frame->openRequests.at(0).find("functionId=\"20\""), std::string::npos);
    EXPECT_TRUE(functions->OnGUIRequest(dtm->Context(), "", PXKRT02::drcSaveRequest, com::Variant()));
    EXPECT_EQ(frame->count("SaveRequest PA_FT_101"), 1u);
    EXPECT_FALSE(functions->OnGUIRequest(dtm->Context(), "", PXKRT02::drcNoRequest, com::Variant()));

    // The page framework's pending control path, reached by name.
    com::putProperty(functions, "ControlPfad", com::Variant("ctlOffline.ctlIdent"));
    EXPECT_EQ(std::dynamic_pointer_cast<QDV730DTM::clsFunctionMan>(functions)->ControlPfad(), "ctlOffline.ctlIdent");
}

TEST_F(DTMMainTest, TheClassTableServesOnlyItsOwnProgIds) {
    EXPECT_EQ(QDV730DTM::FindClassEntry("QDV730DTM.ctlSomethingElse"), nullptr);
    EXPECT_EQ(QDV730DTM::CreateFromClassTable("/tmp/evil.so"), nullptr);
    EXPECT_NE(com::query<FDT::IDtm>(QDV730DTM::CreateFromClassTable("qdv730dtm.dtmmain")), nullptr);
}

}  // namespace
}  // namespace dtmmaintest
