/*
 * Wraps the platform's GUID, ProgID, text and help-file services so that each of them reports
 * failure through its result instead of raising com::Error. The GUID functions build on one
 * another: NewGuidString makes a GUID with CreateGuid, turns it into text with GuidToString and
 * strips the braces when asked to. ShowHelp tries the help file of the user-interface language,
 * then the English one, and then tells the user that neither opened.
 */
#include "core/PlatformHelpers.h"

#include "core/LangTexts.h"
#include "core/Trace.h"
#include "platform/com/Error.h"
#include "platform/com/Registry.h"
#include "platform/com/Variant.h"
#include "platform/os/LibraryFolder.h"
#include "platform/os/Shell.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"

namespace QDV730DTM {

namespace {
constexpr int32_t kEnglish = 1033;

std::string helpFile(int32_t lcid) { return os::libraryPath("\\DTMHelp" + std::to_string(lcid) + ".chm"); }
}  // namespace

bool IsProgIdRegistered(const std::string& progId, os::Guid& clsid) {
    try {
        // When the lookup yields no GUID, the result is False and clsid is left as it was.
        const auto id = os::guidFromString(com::classIdFromProgId(progId));
        if (!id) return false;
        clsid = *id;
        return true;
    } catch (const com::Error&) {
        return false;
    }
}

bool CreateGuid(os::Guid& guid) {
    try {
        guid = os::createGuid();
        // A nil GUID counts as a failure, just like an exception.
        return !guid.isNil();
    } catch (const com::Error&) {
        return false;
    }
}

std::string GuidToString(const os::Guid& guid) {
    try {
        return os::guidToString(guid);
    } catch (const com::Error&) {
        return "";
    }
}

std::string NewGuidString(bool withBraces) {
    os::Guid guid;
    if (!CreateGuid(guid)) return "";
    std::string text = GuidToString(guid);
    // Braces are removed only when the text both starts with "{" and ends with "}".
    if (!withBraces && text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    return text;
}

// An empty a never matches anything, not even an empty b.
bool IsSameText(const std::string& a, const std::string& b) { return !a.empty() && com::lcase(a) == com::lcase(b); }

void ShowHelp(const PXKRT02::IDTMContextPtr& context, intptr_t window) {
    try {
        int32_t lcid = kEnglish;
        try {
            // Any failure to read the language keeps the English locale 1033.
            if (const auto guis = context ? context->GUIs() : nullptr) lcid = guis->Language();
        } catch (const com::Error&) {
        }
        // A bare primary language id (7) names the language's default locale (1031).
        if (lcid > 0 && lcid < 0x400) lcid = MakeLCID(static_cast<int16_t>(lcid), 1, 0);
        // Fixed names beside the library; the viewer gets the path as one argument.
        if (os::shell().open(helpFile(lcid))) return;
        // The English file is the fallback when the localised one does not open.
        if (os::shell().open(helpFile(kEnglish))) return;
        // The user is told only when there is a context; any com::Error on this path is traced
        // instead.
        if (context) context->MsgBox(GetLangText(context, "error_help_file_not_found"), 0);
    } catch (const com::Error&) {
        WriteTrace("PlatformHelpers-ShowHelp", "help file not shown", context);
    }
}

}  // namespace QDV730DTM
