// The library's in-process server: its class table and its four entry points.

#include "dtm/Server.h"

#include <string>

#include "dtm/DTMMain.h"
#include "platform/com/InProcServer.h"
#include "platform/os/LibraryFolder.h"

namespace QDV730DTM {

namespace {

com::ObjectPtr createDTMMain() {
    return std::static_pointer_cast<FDT::IDtm>(DTMMain::Create());
}

// A page class is served once its page is in the library; until then its row only registers.
constexpr ClassEntry kServerClasses[] = {
    {kDTMMainProgId, "{3187E862-D23C-4027-A596-68BF9625F65F}", &createDTMMain},
    {"QDV730DTM.ctlOffline", "{DF8ED762-A54E-464C-84E2-E0076E3A8FA2}", nullptr},
    {"QDV730DTM.ctlOnline", "{545570F9-953D-4034-9177-3EBA8AA61EF1}", nullptr},
    {"QDV730DTM.ctlMeasure", "{DE993762-390B-4453-B3FA-1030ED59B789}", nullptr},
    {"QDV730DTM.ctlMeasOutputs", "{7BF5A474-3471-4E6A-AFD3-46A1F7D0B027}", nullptr},
    {"QDV730DTM.ctlArchive", "{26C91D56-4847-417F-9A73-64898192A884}", nullptr},
    {"QDV730DTM.ctlAlarm", "{67536677-6DA3-416B-97E9-AB66F53FEAB8}", nullptr},
    {"QDV730DTM.ctlSimulation", "{4B1C6636-E3A2-4B99-B3B0-5A6DFA782D03}", nullptr},
    {"QDV730DTM.ctlDiagnosis", "{3A368632-2D16-4F97-8DBD-ADA1CA031005}", nullptr},
    {"QDV730DTM.ctlAddress", "{881DDC1F-62DE-4921-A3FB-FD83E15AB341}", nullptr},
    {"QDV730DTM.ctlChannelAssign", "{40545B9F-5C5B-426A-A196-2ED60C8C4FFE}", nullptr},
    {"QDV730DTM.ctlProfilViewDyn", "{DAD50794-6652-4FA9-9CDB-493E22BAC670}", nullptr},
    {"QDV730DTM.ctl_TR_Monitor", "{2335E921-B84B-44CB-B1D6-426EA348F250}", nullptr},
    {"QDV730DTM.ctlMethodAnalysis", "{B8FA28E0-5C41-4472-AA42-FF7AA4DE72B5}", nullptr},
    {"QDV730DTM.ctlAbout", "{01930083-8336-467E-8BA2-65195584CB01}", nullptr},
    {"QDV730DTM.ctlNoMoreWindows", "{94E2ACD6-89CE-405F-BC87-5A0241E40D19}", nullptr},
};

com::ServerModule& serverModule() {
    // Built at the first entry-point call.
    static com::ServerModule module(ServerDescription(), reinterpret_cast<const void*>(&serverModule));
    return module;
}

}  // namespace

std::span<const ClassEntry> ServerClasses() {
    return kServerClasses;
}

com::Server ServerDescription() {
    UseClassTable(kServerClasses);
    os::setLibraryFileName(kLibraryFileName);
    com::Server server{kProjectName, {}};
    for (const auto& entry : kServerClasses) {
        // Every class registers; one without a factory cannot be created yet.
        const std::string progId = entry.progId;
        server.classes.push_back(
            {entry.progId, entry.classId, [progId] { return CreateFromClassTable(progId); }});
    }
    return server;
}

}  // namespace QDV730DTM

QDV_DEFINE_INPROC_SERVER(QDV730DTM::serverModule())
