/*
 * Maps GUI function ids to page ProgIDs and documentation flags through the kGuiFunctions table,
 * and sets which named functions the function list offers from two DTM switches and the current
 * connection. GetPageProgId and GetDocumentationFlags both resolve an id with FindGuiFunction.
 */
#include "dtm/GuiFunctions.h"

#include "core/DtmSettings.h"
#include "dtm/ClassTable.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IFunctionList.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"

namespace QDV730DTM {

namespace {

// Offered while a device is connected (or always, with ViewCtrlsOffline).
constexpr const char* kOnlineFunctions[] = {"Measure",     "FunctionBlockOutput", "Alarm",
                                            "OnlineParam", "Simulation",          "Diagnosis"};

// A context without a communication manager counts as not connected.
bool isConnected(const PXKRT02::IDTMContextPtr& context) {
    auto communication = context->Communication();
    return communication && communication->IsConnected();
}

}  // namespace

const GuiFunction* FindGuiFunction(int32_t functionId) {
    // Linear search in table order; the first entry with the id wins.
    for (const auto& f : kGuiFunctions)
        if (f.id == functionId) return &f;
    return nullptr;
}

std::string GetPageProgId(const PXKRT02::IDTMContextPtr& context, int32_t functionId) {
    // Example: with the flag set and one page already open, function 31 yields the substitute
    // page, while 80 still yields its own page; with no page open, 31 yields kProjectName followed
    // by ".ctlMeasure".
    const bool oldWindows = context->Parameters()->Item("Is95_98_Or_Me")->TransientValue().toBool();
    const size_t open = context->GUIs()->OpenGUIs().size();
    if (oldWindows && open >= 1 && functionId != kFunctionTransactionMonitor) return kNoMoreWindowsProgId;
    const GuiFunction* f = FindGuiFunction(functionId);
    return f ? std::string(kProjectName) + "." + f->pageClass : std::string();
}

void ConfigureFunctions(const PXKRT02::IDTMContextPtr& context, PXKRT02::IFunctionList& list) {
    if (IsDtmSwitchOn(settings::DTMFeatures))
        list.EnableFunction("DTM_TR_Monitor");
    else
        list.DisableFunction("DTM_TR_Monitor", PXKRT02::functionflag::Hidden, 0);

    const bool viewOffline = IsDtmSwitchOn(settings::ViewCtrlsOffline);
    const bool online = viewOffline || isConnected(context);
    for (const char* name : kOnlineFunctions) {
        if (online)
            list.EnableFunction(name);
        else
            list.DisableFunction(name, 0, 0);
    }
    // Channel assignment is the inverse of the online functions: it is offered only when
    // ViewCtrlsOffline is off and no device is connected.
    if (online)
        list.DisableFunction("ChannelAssignment", 0, 0);
    else
        list.EnableFunction("ChannelAssignment");

    // The connection is asked again here, as the trend follows it even with ViewCtrlsOffline.
    const bool connected = isConnected(context);
    if (viewOffline || connected)
        list.EnableFunction("Trend");
    else
        list.DisableFunction("Trend", 0, 0);
}

void GetDocumentationFlags(int32_t& flags, int32_t functionId) {
    // Ids 80, 90 and 110 carry flag 0 and, like unknown ids, leave flags untouched.
    if (const GuiFunction* f = FindGuiFunction(functionId); f && f->documentationFlag != 0)
        flags = f->documentationFlag;
}

}  // namespace QDV730DTM
