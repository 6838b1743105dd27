#pragma once
// The user-interface functions of the DTM: the page and the documentation flag of every GUI
// function id, and the availability of the named functions of the function list.

#include <cstdint>
#include <string>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

struct GuiFunction {
    int32_t id;
    const char* pageClass;
    int32_t documentationFlag;  // 0: the page is not documented
};

// The configuration pages document the fields they show, each under a flag of its own.
inline constexpr GuiFunction kGuiFunctions[] = {
    {10, "ctlOffline", 0x2000000},       {20, "ctlOnline", 0x8000000},
    {31, "ctlMeasure", 0x800000},        {32, "ctlMeasOutputs", 0x800000},
    {33, "ctlArchive", 0x800000},        {34, "ctlAlarm", 0x800000},
    {40, "ctlSimulation", 0x200000},     {50, "ctlDiagnosis", 0x100000},
    {60, "ctlAddress", 0x40000},         {65, "ctlChannelAssign", 0x400000},
    {70, "ctlProfilViewDyn", 0x1000000}, {80, "ctl_TR_Monitor", 0},
    {90, "ctlMethodAnalysis", 0},        {110, "ctlAbout", 0},
};

// The one function InvokeFunctionRequest carries out.
inline constexpr int32_t kFunctionOpenGui = 501;
// The transaction monitor may be opened whatever else is open.
inline constexpr int32_t kFunctionTransactionMonitor = 80;
inline constexpr const char* kNoMoreWindowsProgId = "QDV730DTM.ctlNoMoreWindows";

// The GUI function of an id; nullptr for an id without a page.
const GuiFunction* FindGuiFunction(int32_t functionId);

// ProgID of the page of a GUI function id ("" for none). On the old consumer Windows family a
// second page is refused in favour of the substitute page, but for the transaction monitor.
std::string GetPageProgId(const PXKRT02::IDTMContextPtr& context, int32_t functionId);

// Enables and disables the entries of the function list by the settings and the connection.
void ConfigureFunctions(const PXKRT02::IDTMContextPtr& context, PXKRT02::IFunctionList& list);

// Writes the documentation flag of a GUI function id; any other id leaves flags as it was.
void GetDocumentationFlags(int32_t& flags, int32_t functionId);

}  // namespace QDV730DTM
