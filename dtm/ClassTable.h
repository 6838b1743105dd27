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
    {"QDV730DTM.ctlIdent", "{F1B5ED0B-E424-47E8-9477-C5116A1E47E1}"},
    {"QDV730DTM.ctlInput", "{1EBD5EDF-0490-4B54-AF7A-3C591C879217}"},
    {"QDV730DTM.ctlInpCtrlParam", "{91D3098F-D885-4FC7-BA22-0607A0ED4970}"},
    {"QDV730DTM.ctlInpMeasLimits", "{6913B5A6-C1DB-45A4-AD37-2D9447430F7B}"},
    {"QDV730DTM.ctlInpMeasConLimits", "{EE6CFB70-0207-4E8F-9F18-F791263268E6}"},
    {"QDV730DTM.ctlIOp", "{0F75D1D6-0557-408F-B601-7D0E25A027CE}"},
    {"QDV730DTM.ctlIOpFuncAI", "{F7357CF4-41C9-4EAD-86C8-26896C3C1B85}"},
    {"QDV730DTM.ctlIOpFuncTOT", "{D4FA3E88-EE3F-41EF-81A5-EA6B00FA6A2C}"},
    {"QDV730DTM.ctlOnline", "{545570F9-953D-4034-9177-3EBA8AA61EF1}"},
    {"QDV730DTM.ctlMeasure", "{DE993762-390B-4453-B3FA-1030ED59B789}"},
    {"QDV730DTM.ctlMeasOutputs", "{7BF5A474-3471-4E6A-AFD3-46A1F7D0B027}"},
    {"QDV730DTM.ctlArchive", "{26C91D56-4847-417F-9A73-64898192A884}"},
    {"QDV730DTM.ctlAlarm", "{67536677-6DA3-416B-97E9-AB66F53FEAB8}"},
    {"QDV730DTM.ctlSimulation", "{4B1C6636-E3A2-4B99-B3B0-5A6DFA782D03}"},
    {"QDV730DTM.ctlDiagnosis", "{3A368632-2D16-4F97-8DBD-ADA1CA031005}"},
    {"QDV730DTM.ctlSimuCh", "{31598A08-1A4D-4EE3-BD88-2DC6D69193F5}"},
    {"QDV730DTM.ctlDiagBlock", "{512015EA-4A7B-4AF5-AF5B-2A24C81DE93D}"},
    {"QDV730DTM.ctlAlarmAI", "{D6DED8E4-3F0C-41BB-86E5-D6CD0426C58C}"},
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
