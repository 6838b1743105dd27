/*
 * Serves the function manager the DTM forwards to: it builds the function list, answers page
 * ProgIDs, carries out the open-GUI request, passes the pages' print and save requests to the
 * frame, and builds documentation. GetDocumentation ties the pieces together: it picks a flag bit
 * from the call's selector or the function's table entry, creates the function's page only to read
 * its parameter tags, sets that bit in the ElementMode of each element those tags name, lets the
 * runtime build the document from the template, and then clears the upper sixteen mode bits of all
 * elements.
 */
#include "dtm/clsFunctionMan.h"

#include "core/IPrivateNavigation.h"
#include "core/Trace.h"
#include "dtm/ClassTable.h"
#include "dtm/GuiFunctions.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/DocumentBuilder.h"
#include "platform/runtime/FunctionCall.h"
#include "platform/runtime/FunctionList.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IOperationPhase.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"

namespace QDV730DTM {

namespace {

constexpr const char* kDocumentTemplate = "DTMDocQDV730";
// Covers every bit GetDocumentation can set: the selector bits 0x10000 to 0x8000000 and the
// table's documentation flags.
constexpr int32_t kDocumentationMarks = 0xFFFF0000;

// Raises ObjectVariableNotSet instead of returning null, so callers dereference the result
// directly.
std::shared_ptr<FDT::IDtmEvents> frameEvents(const PXKRT02::IDTMContextPtr& context) {
    auto events = context->DTMEvents();
    if (!events) throw com::Error(com::err::ObjectVariableNotSet, "clsFunctionMan");
    return events;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    // Searching resumes after the inserted text, so a replacement that contains the searched text
    // is not expanded again.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// Blocks 4 and 8 are totalizers; all others are analog inputs.
bool isTotalizer(int block) { return block == 4 || block == 8; }

void markPath(const PXKRT02::IDTMContextPtr& context, const std::string& path, int32_t flags) {
    // A path that names no element (an analog input path formed for a totalizer slot, a page
    // ahead of the model) is skipped; the document is built all the same.
    if (auto element = context->Parameters()->Find(path))
        element->ElementMode(element->ElementMode() | flags);
    else
        WriteTrace("clsFunctionMan-GetDocumentation", "No element for " + path, context);
}

// Marks the elements that one parameter control of a page shows.
void markTag(const PXKRT02::IDTMContextPtr& context, const std::string& tag, int32_t flags) {
    // A tag with neither placeholder names one element and is marked as it stands.
    const bool perBlock = tag.find("%d") != std::string::npos;
    const bool blockPath = tag.find("%blk") != std::string::npos;
    if (!perBlock && !blockPath) return markPath(context, tag, flags);

    // Read anew for every control: the number of function blocks follows the selector.
    const auto selector = context->Parameters()->Find("PHYS/IDENT_NUMBER_SELECTOR");
    const com::Variant value = selector ? selector->TransientValue() : com::Variant();
    // An empty selector or a numeric zero means four blocks; any other value, including a
    // non-numeric one, means eight.
    const bool profileOnly = value.isEmpty() || (com::isNumeric(value) && value.toDouble() == 0);
    const int blocks = profileOnly ? 4 : 8;
    // Example with four blocks: "FUNC/%d/%ch/OUT" marks FUNC/1/AI/OUT through FUNC/3/AI/OUT and
    // FUNC/4/TOT/OUT; "%blk/MODE" marks FUNC/1/AI/MODE onwards in the same way.
    for (int i = 1; i <= blocks; ++i) {
        std::string path = tag;
        replaceAll(path, "%d", std::to_string(i));
        replaceAll(path, "%ch", isTotalizer(i) ? "TOT" : "AI");
        replaceAll(path, "%blk", "FUNC/" + std::to_string(i) + (isTotalizer(i) ? "/TOT" : "/AI"));
        markPath(context, path, flags);
    }
    // The block placeholder also stands for the physical and transducer blocks, each marked once
    // after the function blocks, e.g. PHYS/MODE and TRANS/1/FlowCori/MODE.
    if (blockPath) {
        std::string physical = tag, transducer = tag;
        replaceAll(physical, "%blk", "PHYS");
        replaceAll(transducer, "%blk", "TRANS/1/FlowCori");
        markPath(context, physical, flags);
        markPath(context, transducer, flags);
    }
}

// The parameter tags of the page of progId, created only from the class table and never shown.
std::vector<std::string> pageParameterTags(const std::string& progId) {
    std::vector<std::string> tags;
    std::shared_ptr<IPrivateNavigation> navigation;
    try {
        // A page that cannot be created or does not support IPrivateNavigation yields no tags, so
        // the document is built without marks from it.
        navigation = com::query<IPrivateNavigation>(CreateFromClassTable(progId));
    } catch (const com::Error&) {
    }
    if (!navigation) return tags;
    // Only the creation is forgiven: a page that cannot list its controls fails the call.
    const std::shared_ptr<com::Collection> controls = navigation->GetParameters("");
    if (!controls) return tags;
    for (const com::Variant& item : *controls) {
        // Only parameter controls carry a tag; anything else is skipped.
        try {
            if (!item.isObject() || item.isNothing()) continue;
            const com::ObjectPtr control = item.asObject();
            // Non-parameter controls, and items whose tag cannot be read, are dropped without
            // ending the loop.
            if (!com::query<PXKCTL01::ctlParameter>(control)) continue;
            tags.push_back(com::getProperty(control, "parameterTag").toString());
        } catch (const com::Error&) {
        }
    }
    return tags;
}

}  // namespace

const com::MemberTable* clsFunctionMan::members() const {
    using M = com::Members<clsFunctionMan>;
    // Built once on first use and shared by all instances; the numbers are the member ids under
    // which late-bound callers reach the two properties.
    static const com::MemberTable table{
        M::property(
            "OperationPhase", 1, [](clsFunctionMan& f) { return com::ObjectPtr(f.operationPhase_); },
            [](clsFunctionMan& f, const com::Variant& v) {
                f.operationPhase_ = com::query<PXKRT02::IOperationPhase>(com::fromVariant<com::ObjectPtr>(v));
            }),
        M::property(
            "ControlPfad", 0x40030002, [](clsFunctionMan& f) { return f.controlPfad_; },
            [](clsFunctionMan& f, const com::Variant& v) { f.controlPfad_ = v.toString(); }),
    };
    return &table;
}

bool clsFunctionMan::OnGUIRequest(const PXKRT02::IDTMContextPtr& context, const std::string&, int32_t requestCode,
                                  const com::Variant& param) {
    switch (requestCode) {
        // The request parameter carries the GUI function id; the frame is asked to open that page
        // just as for an invoked open-GUI function.
        case PXKRT02::drcPrintRequest: {
            PXKRT02::FunctionCall call;
            call.FunctionId(param.toLong());
            frameEvents(context)->RequestOpenGUI(context->SystemTag(), call.ToXml(context));
            return true;
        }
        // Without a frame container this raises; otherwise the container's answer is returned.
        case PXKRT02::drcSaveRequest: {
            auto container = context->FrameContainer();
            if (!container) throw com::Error(com::err::ObjectVariableNotSet, "clsFunctionMan");
            return container->SaveRequest(context->SystemTag());
        }
        // Unknown request codes report false and touch nothing.
        default:
            return false;
    }
}

std::string clsFunctionMan::GetFunctions(const PXKRT02::IDTMContextPtr& context,
                                         const std::shared_ptr<PXKRT02::IOperationPhase>&) {
    PXKRT02::FunctionList list;
    ConfigureFunctions(context, list);
    // Availability depends only on the settings and the connection; the operation phase is not
    // consulted.
    return list.Build(context, "DTMFunctions");
}

bool clsFunctionMan::InvokeFunctionRequest(const PXKRT02::IDTMContextPtr& context, const std::string& invokeId,
                                           const std::shared_ptr<PXKRT02::IFunctionCall>& functionCall) {
    // A second request while one is running is refused with false, not queued.
    if (!currentInvokeId_.empty()) return false;  // one request at a time
    currentInvokeId_ = invokeId;
    // Cleared on every way out, so a frame call that raises does not block later requests.
    struct Clear {
        std::string& id;
        ~Clear() { id.clear(); }
    } clear{currentInvokeId_};

    bool result = true;
    if (functionCall->FunctionId() == kFunctionOpenGui)
        frameEvents(context)->RequestOpenGUI(context->SystemTag(), functionCall->ToXml(context));
    else
        result = false;
    // The finished event goes out before Clear runs, so it still carries the request's invoke id;
    // other function ids get neither the open request nor the event.
    if (result) frameEvents(context)->InvokedFunctionFinished(currentInvokeId_, true);
    return result;
}

std::string clsFunctionMan::GetActiveXProgId(const PXKRT02::IDTMContextPtr& context,
                                             const std::shared_ptr<PXKRT02::IFunctionCall>& functionCall) {
    return GetPageProgId(context, functionCall->FunctionId());
}

std::string clsFunctionMan::GetDocumentation(const PXKRT02::IDTMContextPtr& context,
                                             const std::shared_ptr<PXKRT02::IFunctionCall>& functionCall) {
    auto parameters = context->Parameters();
    // The marks are removed on every way out, so none survives a failed lookup.
    struct ClearMarks {
        std::shared_ptr<PXKRT02::IParameters> parameters;
        ~ClearMarks() {
            try {
                for (const auto& e : parameters->Elements()) e->ElementMode(e->ElementMode() & ~kDocumentationMarks);
            } catch (const com::Error&) {
            }
        }
    } clearMarks{parameters};

    int32_t flags = 0;
    const com::Variant selector = functionCall->Selector();
    // A numeric selector n from 0 to 11 picks bit 0x10000 << n, e.g. 3 gives 0x80000; a numeric
    // selector outside that range leaves flags 0 and skips the table, while a missing or
    // non-numeric selector uses the function's table flag.
    if (!selector.isEmpty() && com::isNumeric(selector)) {
        const int32_t n = selector.toLong();
        if (n >= 0 && n <= 11) flags = 0x10000 << n;
    } else {
        GetDocumentationFlags(flags, functionCall->FunctionId());
    }

    // Goes through GetPageProgId, so under the old-Windows rule an already open page turns the
    // lookup to the substitute page.
    const std::string progId = GetActiveXProgId(context, functionCall);
    if (!progId.empty())
        for (const std::string& tag : pageParameterTags(progId)) markTag(context, tag, flags);

    PXKRT02::DocumentBuilder builder;
    // The marks are still set here; ClearMarks removes them only when the function returns, after
    // the builder has read them.
    return builder.Build(context, kDocumentTemplate, flags, "");
}

}  // namespace QDV730DTM
