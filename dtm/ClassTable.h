#pragma once
// The classes this library serves, by fixed ProgID and class id. Objects of the library are
// made only from this table: never from a ProgID or a file name that comes from outside. A
// class's code supplies its factory with RegisterClassFactory (once, at library load).

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Registry.h"

namespace QDV730DTM {

inline constexpr const char* kProjectName = "QDV730DTM";
inline constexpr const char* kDTMMainProgId = "QDV730DTM.DTMMain";

struct ClassEntry {
    const char* progId;
    const char* classId;
};

inline constexpr ClassEntry kClassTable[] = {
    {"QDV730DTM.DTMMain", "{3187E862-D23C-4027-A596-68BF9625F65F}"},
    {"QDV730DTM.ctlOffline", "{DF8ED762-A54E-464C-84E2-E0076E3A8FA2}"},
    {"QDV730DTM.ctlOnline", "{545570F9-953D-4034-9177-3EBA8AA61EF1}"},
    {"QDV730DTM.ctlMeasure", "{DE993762-390B-4453-B3FA-1030ED59B789}"},
    {"QDV730DTM.ctlMeasOutputs", "{7BF5A474-3471-4E6A-AFD3-46A1F7D0B027}"},
    {"QDV730DTM.ctlArchive", "{26C91D56-4847-417F-9A73-64898192A884}"},
    {"QDV730DTM.ctlAlarm", "{67536677-6DA3-416B-97E9-AB66F53FEAB8}"},
    {"QDV730DTM.ctlSimulation", "{4B1C6636-E3A2-4B99-B3B0-5A6DFA782D03}"},
    {"QDV730DTM.ctlDiagnosis", "{3A368632-2D16-4F97-8DBD-ADA1CA031005}"},
    {"QDV730DTM.ctlAddress", "{881DDC1F-62DE-4921-A3FB-FD83E15AB341}"},
    {"QDV730DTM.ctlChannelAssign", "{40545B9F-5C5B-426A-A196-2ED60C8C4FFE}"},
    {"QDV730DTM.ctlProfilViewDyn", "{DAD50794-6652-4FA9-9CDB-493E22BAC670}"},
    {"QDV730DTM.ctl_TR_Monitor", "{2335E921-B84B-44CB-B1D6-426EA348F250}"},
    {"QDV730DTM.ctlMethodAnalysis", "{B8FA28E0-5C41-4472-AA42-FF7AA4DE72B5}"},
    {"QDV730DTM.ctlAbout", "{01930083-8336-467E-8BA2-65195584CB01}"},
    {"QDV730DTM.ctlStatus", "{67316C50-DF95-435E-B4B4-5D2023C46C95}"},
    {"QDV730DTM.ctlNoMoreWindows", "{94E2ACD6-89CE-405F-BC87-5A0241E40D19}"},
    {"QDV730DTM.clsSearchItem", "{B5E942A9-7092-49D4-8224-A72936E94609}"},
};

// The table row of a ProgID (compared without regard to case); nullptr when it has none.
const ClassEntry* FindClassEntry(std::string_view progId);

// Supplies (or replaces) the factory of a class of the table; False for a ProgID not in it.
bool RegisterClassFactory(std::string_view progId, com::Factory factory);

// A new object of a class of the table; nullptr when the ProgID is not in the table or its
// class has no factory yet. Errors of the factory pass on.
com::ObjectPtr CreateFromClassTable(std::string_view progId);

// Every class of the table, for the in-process server.
com::Server ServerDescription();

}  // namespace QDV730DTM
