// The library's in-process server: its class table and its four entry points.

#include "server/Server.h"

#include <string>

#include "dtm/DTMMain.h"
#include "pages/common/clsSearchItem.h"
#include "pages/common/ctlBar.h"
#include "pages/common/ctlCycle.h"
#include "pages/common/ctlHeadline.h"
#include "pages/common/ctlNoMoreWindows.h"
#include "pages/common/ctlScrollPane.h"
#include "pages/common/ctlStatus.h"
#include "pages/config/ctlAddress.h"
#include "pages/config/ctlChannelAssign.h"
#include "pages/config/ctlProfilFunctionBlockAI.h"
#include "pages/config/ctlProfilFunctionBlockTOT.h"
#include "pages/config/ctlProfilPhysicalBlock.h"
#include "pages/config/ctlProfilTBFlowCoriolis.h"
#include "pages/config/ctlProfilViewDyn.h"
#include "pages/diagnosis/ctlAlarm.h"
#include "pages/diagnosis/ctlAlarmAI.h"
#include "pages/diagnosis/ctlDiagBlock.h"
#include "pages/diagnosis/ctlDiagnosis.h"
#include "pages/measure/ctlMeasConc.h"
#include "pages/measure/ctlMeasFlow.h"
#include "pages/measure/ctlMeasOView.h"
#include "pages/measure/ctlMeasOutAI.h"
#include "pages/measure/ctlMeasOutOView.h"
#include "pages/measure/ctlMeasOutTOT.h"
#include "pages/measure/ctlMeasOutputs.h"
#include "pages/measure/ctlMeasure.h"
#include "pages/offline/ctlIOp.h"
#include "pages/offline/ctlIOpFuncAI.h"
#include "pages/offline/ctlIOpFuncTOT.h"
#include "pages/offline/ctlIdent.h"
#include "pages/offline/ctlInpCtrlParam.h"
#include "pages/offline/ctlInpMeasConLimits.h"
#include "pages/offline/ctlInpMeasLimits.h"
#include "pages/offline/ctlInput.h"
#include "pages/offline/ctlOffline.h"
#include "pages/online/ctlCalib.h"
#include "pages/online/ctlOnline.h"
#include "pages/online/ctlProtect.h"
#include "pages/online/ctlReset.h"
#include "pages/online/ctlSimuCh.h"
#include "pages/online/ctlSimulation.h"
#include "pages/tools/ctlAbout.h"
#include "pages/tools/ctlArchive.h"
#include "pages/tools/ctlMethodAnalysis.h"
#include "pages/tools/ctl_TR_Monitor.h"
#include "platform/com/InProcServer.h"
#include "platform/os/LibraryFolder.h"

namespace QDV730DTM {

namespace {

// The main object's factory: DTMMain::Create makes it, and the result is handed out as its
// FDT::IDtm interface pointer. Its table entry names this function in the third field. The page
// entries put nullptr there and give a Construct template in the fourth field instead.
com::ObjectPtr createDTMMain() { return std::static_pointer_cast<FDT::IDtm>(DTMMain::Create()); }

// The search item is also made by its own function in the third field. Here that is a plain
// default-constructed shared object, with no Construct template.
com::ObjectPtr createSearchItem() { return std::make_shared<clsSearchItem>(); }

// Every class the library makes, each with its factory. The frames are served the published ones.
constexpr ClassEntry kServerClasses[] = {
    {kDTMMainProgId, "{3187E862-D23C-4027-A596-68BF9625F65F}", &createDTMMain},
    {"QDV730DTM.ctlOffline", "{DF8ED762-A54E-464C-84E2-E0076E3A8FA2}", nullptr, &Construct<ctlOffline>},
    {"QDV730DTM.ctlIdent", "{F1B5ED0B-E424-47E8-9477-C5116A1E47E1}", nullptr, &Construct<ctlIdent>},
    {"QDV730DTM.ctlInput", "{1EBD5EDF-0490-4B54-AF7A-3C591C879217}", nullptr, &Construct<ctlInput>},
    {"QDV730DTM.ctlInpCtrlParam", "{91D3098F-D885-4FC7-BA22-0607A0ED4970}", nullptr, &Construct<ctlInpCtrlParam>},
    {"QDV730DTM.ctlInpMeasLimits", "{6913B5A6-C1DB-45A4-AD37-2D9447430F7B}", nullptr, &Construct<ctlInpMeasLimits>},
    {"QDV730DTM.ctlInpMeasConLimits", "{EE6CFB70-0207-4E8F-9F18-F791263268E6}", nullptr,
     &Construct<ctlInpMeasConLimits>},
    {"QDV730DTM.ctlIOp", "{0F75D1D6-0557-408F-B601-7D0E25A027CE}", nullptr, &Construct<ctlIOp>},
    {"QDV730DTM.ctlIOpFuncAI", "{F7357CF4-41C9-4EAD-86C8-26896C3C1B85}", nullptr, &Construct<ctlIOpFuncAI>},
    {"QDV730DTM.ctlIOpFuncTOT", "{D4FA3E88-EE3F-41EF-81A5-EA6B00FA6A2C}", nullptr, &Construct<ctlIOpFuncTOT>},
    {"QDV730DTM.ctlOnline", "{545570F9-953D-4034-9177-3EBA8AA61EF1}", nullptr, &Construct<ctlOnline>},
    {"QDV730DTM.ctlProtect", "{1EB5C2C7-814C-4360-8521-3B8D7D82F1D0}", nullptr, &Construct<ctlProtect>},
    {"QDV730DTM.ctlCalib", "{6DE15A90-2767-4947-8E7F-7AFAF6802BF9}", nullptr, &Construct<ctlCalib>},
    {"QDV730DTM.ctlReset", "{EBCEDC50-25A4-455E-B632-46A4693B8FBB}", nullptr, &Construct<ctlReset>},
    {"QDV730DTM.ctlMeasure", "{DE993762-390B-4453-B3FA-1030ED59B789}", nullptr, &Construct<ctlMeasure>},
    {"QDV730DTM.ctlMeasOutputs", "{7BF5A474-3471-4E6A-AFD3-46A1F7D0B027}", nullptr, &Construct<ctlMeasOutputs>},
    {"QDV730DTM.ctlArchive", "{26C91D56-4847-417F-9A73-64898192A884}", nullptr, &Construct<ctlArchive>},
    {"QDV730DTM.ctlAlarm", "{67536677-6DA3-416B-97E9-AB66F53FEAB8}", nullptr, &Construct<ctlAlarm>},
    {"QDV730DTM.ctlSimulation", "{4B1C6636-E3A2-4B99-B3B0-5A6DFA782D03}", nullptr, &Construct<ctlSimulation>},
    {"QDV730DTM.ctlDiagnosis", "{3A368632-2D16-4F97-8DBD-ADA1CA031005}", nullptr, &Construct<ctlDiagnosis>},
    {"QDV730DTM.ctlAddress", "{881DDC1F-62DE-4921-A3FB-FD83E15AB341}", nullptr, &Construct<ctlAddress>},
    {"QDV730DTM.ctlChannelAssign", "{40545B9F-5C5B-426A-A196-2ED60C8C4FFE}", nullptr, &Construct<ctlChannelAssign>},
    {"QDV730DTM.ctlProfilViewDyn", "{DAD50794-6652-4FA9-9CDB-493E22BAC670}", nullptr, &Construct<ctlProfilViewDyn>},
    {"QDV730DTM.ctl_TR_Monitor", "{2335E921-B84B-44CB-B1D6-426EA348F250}", nullptr, &Construct<ctl_TR_Monitor>},
    {"QDV730DTM.ctlMethodAnalysis", "{B8FA28E0-5C41-4472-AA42-FF7AA4DE72B5}", nullptr, &Construct<ctlMethodAnalysis>},
    {"QDV730DTM.ctlAbout", "{01930083-8336-467E-8BA2-65195584CB01}", nullptr, &Construct<ctlAbout>},
    {"QDV730DTM.ctlStatus", "{67316C50-DF95-435E-B4B4-5D2023C46C95}", nullptr, &Construct<ctlStatus>},
    {"QDV730DTM.ctlNoMoreWindows", "{94E2ACD6-89CE-405F-BC87-5A0241E40D19}", nullptr, &Construct<ctlNoMoreWindows>},
    {"QDV730DTM.ctlHeadline", "{2913E65D-B4EF-4785-8404-B72A5FCDE3BA}", nullptr, &Construct<ctlHeadline>},
    {"QDV730DTM.ctlCycle", "{263FD1B8-52AD-45FF-97D9-A5C461193C6A}", nullptr, &Construct<ctlCycle>},
    {"QDV730DTM.ctlBar", "{4475A780-C272-405D-AA12-C66D1A0D82EB}", nullptr, &Construct<ctlBar>},
    {"QDV730DTM.ctlScrollPane", "{56009E6B-E867-48E7-A159-4E3633418E81}", nullptr, &Construct<ctlScrollPane>,
     kUnpublished},
    {"QDV730DTM.ctlProfilFunctionBlockAI", "{B2E9EE0B-D082-47AC-B5EB-E65A73A674CD}", nullptr,
     &Construct<ctlProfilFunctionBlockAI>},
    {"QDV730DTM.ctlProfilFunctionBlockTOT", "{8CE7F2B3-8D96-4EC6-8964-30F701C39D72}", nullptr,
     &Construct<ctlProfilFunctionBlockTOT>},
    {"QDV730DTM.ctlProfilPhysicalBlock", "{530476DB-8C8D-4A10-9C69-453830073285}", nullptr,
     &Construct<ctlProfilPhysicalBlock>},
    {"QDV730DTM.ctlProfilTBFlowCoriolis", "{14250D48-A5BB-43A4-B574-FBE83F7E5B8D}", nullptr,
     &Construct<ctlProfilTBFlowCoriolis>},
    {"QDV730DTM.ctlMeasConc", "{45EDA411-8695-4222-B818-3A36418E8E79}", nullptr, &Construct<ctlMeasConc>},
    {"QDV730DTM.ctlMeasFlow", "{8FCBDAC4-71BA-4771-A3BA-E7DEECDB301E}", nullptr, &Construct<ctlMeasFlow>},
    {"QDV730DTM.ctlMeasOView", "{A7642223-05BB-403C-AEA5-7E4FA083BAE6}", nullptr, &Construct<ctlMeasOView>},
    {"QDV730DTM.ctlMeasOutAI", "{0D31609C-CA8A-4617-A783-079D8F4CF9DF}", nullptr, &Construct<ctlMeasOutAI>},
    {"QDV730DTM.ctlMeasOutOView", "{77F96062-76A4-4553-B3D8-71B5F591348B}", nullptr, &Construct<ctlMeasOutOView>},
    {"QDV730DTM.ctlMeasOutTOT", "{6C7E8DFE-92F8-4BD1-A63A-078410A0F11F}", nullptr, &Construct<ctlMeasOutTOT>},
    {"QDV730DTM.ctlSimuCh", "{831F5FE1-B303-46E1-8F11-67CD19F90FE7}", nullptr, &Construct<ctlSimuCh>},
    {"QDV730DTM.ctlAlarmAI", "{5F40665C-B49A-40CF-BA31-8AD298D0583F}", nullptr, &Construct<ctlAlarmAI>},
    {"QDV730DTM.ctlDiagBlock", "{13BE7841-35EE-4F1B-AF68-7612EA0DC011}", nullptr, &Construct<ctlDiagBlock>},
    {"QDV730DTM.clsSearchItem", "{B5E942A9-7092-49D4-8224-A72936E94609}", &createSearchItem},
};

// One module serves the whole library, kept in a function-local static so that C++ builds it once,
// on the first call, even if calls race. It is made from ServerDescription, so the class table is
// installed and the library file name set during that first construction. It also receives the
// address of this very function as an untyped pointer.
com::ServerModule& serverModule() {
    // Built at the first entry-point call.
    static com::ServerModule module(ServerDescription(), reinterpret_cast<const void*>(&serverModule));
    // Every later call returns this same module; nothing rebuilds it.
    return module;
}

}  // namespace

// All rows of the table, the unpublished ctlScrollPane row included, come back in the order
// written. The constexpr array converts to a span over its own storage, which lives for the whole
// program.
std::span<const ClassEntry> ServerClasses() { return kServerClasses; }

// Builds a fresh description on each call, in a fixed order. The table must be installed before
// any of the factories below can run, since those factories only look classes up by ProgID in it.
com::Server ServerDescription() {
    UseClassTable(kServerClasses);
    os::setLibraryFileName(kLibraryFileName);
    // The server starts with the project name and an empty class list, which only the loop fills.
    com::Server server{kProjectName, {}};
    for (const auto& entry : kServerClasses) {
        // Rows marked kUnpublished, here the ctlScrollPane row, stay in the table that
        // ServerClasses returns but are left out of the served class list.
        if (!entry.published) continue;
        // The lambda keeps its own string copy of the ProgID, so it holds no reference into the
        // loop's entry once the loop is over.
        const std::string progId = entry.progId;
        // Each served class is created through the installed table by ProgID rather than through
        // the row's own factory. A request for QDV730DTM.ctlBar, for example, becomes
        // CreateFromClassTable("QDV730DTM.ctlBar").
        server.classes.push_back({entry.progId, entry.classId, [progId] { return CreateFromClassTable(progId); }});
    }
    return server;
}

}  // namespace QDV730DTM

// The entry points are defined over serverModule(), so the first of them to run brings about the
// module's one construction and with it the table's installation.
QDV_DEFINE_INPROC_SERVER(QDV730DTM::serverModule())
