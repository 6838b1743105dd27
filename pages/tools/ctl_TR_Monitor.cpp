/*
 * Shows a filtered, capped log of communication responses for one DTM. Init records the (slot,
 * index) addresses of secret elements and writes this page's invoke id into the monitor item,
 * which is how the DTM object finds the page to call DisplayTransactionResponse. Each response
 * becomes one line through TransactionResponseLine, which uses the six kind boxes and a predicate
 * over the secret addresses. PrepareToRelease and onTerminate clear the monitor item only while it
 * still names this page.
 */
#include "pages/tools/ctl_TR_Monitor.h"

#include <charconv>

#include "datamodel/clsDataElement.h"
#include "pages/common/LayoutRows.h"
#include "pages/tools/ToolTexts.h"
#include "pages/tools/TransactionLine.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

constexpr const char* kMonitorItem = "InvokeId_ctl_TR_Monitor";
// The six kind boxes that "display all" ticks or clears together.
constexpr const char* kKindBoxes[] = {"chkDisplayAbort",           "chkDisplayComErr",
                                      "chkDisplayConnectResponse", "chkDisplayDisconnectResponse",
                                      "chkDisplayReadResponse",    "chkDisplayWriteResponse"};

// The whole text must be digits: "12" gives 12, while "12a" or "" give -1, which matches no secret
// address.
int number(const std::string& text) {
    int n = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() ? n : -1;
}

}  // namespace

const PageLayout& ctl_TR_MonitorLayout() {
    using namespace layout;
    // Every kind box starts unticked.
    static const PageLayout layout{
        {9135, 7470},
        {
            tabbed(ownControl("ctlHeadline", "ctlHeadline", {0, 0, 9135, 975}), 9),
            tabbed(logBox("txt_TransResps", "", {120, 1080, 8895, 4455}, false), 8),
            tabbed(named("ui.CheckBox", "chkDisplayConnectResponse", "", {240, 5640, 3375, 255}), 6),
            tabbed(named("ui.CheckBox", "chkDisplayDisconnectResponse", "", {240, 5880, 3375, 255}), 5),
            tabbed(named("ui.CheckBox", "chkDisplayReadResponse", "", {240, 6240, 3375, 255}), 4),
            tabbed(named("ui.CheckBox", "chkDisplayWriteResponse", "", {240, 6480, 3375, 255}), 3),
            tabbed(named("ui.CheckBox", "chkDisplayAbort", "", {240, 6840, 3375, 255}), 2),
            tabbed(named("ui.CheckBox", "chkDisplayComErr", "", {240, 7080, 3375, 255}), 1),
            named("ui.CheckBox", "chkDisplayAll", "", {3840, 5640, 2895, 255}),
            tabbed(button("cmdClearAll", "", {7440, 5640, 1575, 375}), 7),
            tabbed(paramSite(), 10),
        }};
    return layout;
}

ctl_TR_Monitor::ctl_TR_Monitor() : PageBase("ctl_TR_Monitor", ctl_TR_MonitorLayout(), PageTraits{.helpPane = false}) {
    get<ui::CheckBox>("chkDisplayAll")->Click.connect([this] { chkDisplayAll_Click(); });
    get<ui::CommandButton>("cmdClearAll")->Click.connect([this] { cmdClearAll_Click(); });
}

bool ctl_TR_Monitor::Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) {
    if (!PageBase::Init(invokeId, functionCall, dtm)) return false;
    auto parameters = GetDTMContext()->Parameters();
    // Rebuilt on each Init so the set matches the current data set.
    secretAddresses_.clear();
    for (const auto& e : parameters->Elements())
        if (auto element = std::dynamic_pointer_cast<clsDataElement>(e); element && IsSecretElement(*element))
            secretAddresses_.emplace(element->Slot(), element->index());
    // Set only after the base Init succeeds, so a failed page never becomes the monitor.
    parameters->Item(kMonitorItem)->TransientValue(com::Variant(m_InvokeId));
    return true;
}

void ctl_TR_Monitor::releaseMonitorItem(const PXKRT02::IDTMContextPtr& context, const std::string& ownId) {
    if (!context || ownId.empty()) return;
    try {
        auto monitor = context->Parameters()->Item(kMonitorItem);
        // Compared first so a newer monitor that took the item over is not cleared.
        if (VariantText(monitor->TransientValue()) == ownId) monitor->TransientValue(com::Variant(""));
    } catch (...) {
        // a data set without the item has no monitor to forget
    }
}

bool ctl_TR_Monitor::PrepareToRelease() {
    // The id and context are taken before the base release, and the item is cleared only once the
    // base agrees. If it refuses, the item still names this page.
    const std::string ownId = m_InvokeId;
    const auto context = GetDTMContext();
    if (!PageBase::PrepareToRelease()) return false;
    releaseMonitorItem(context, ownId);
    return true;
}

void ctl_TR_Monitor::onTerminate() {
    releaseMonitorItem(GetDTMContext(), m_InvokeId);
    PageBase::onTerminate();
}

bool ctl_TR_Monitor::ticked(const char* box) const { return get<ui::CheckBox>(box)->value() == 1; }

void ctl_TR_Monitor::DisplayTransactionResponse(const std::string& response) {
    // A page that was never invoked does not log.
    if (m_InvokeId.empty()) return;
    const MonitorKinds kinds{ticked("chkDisplayConnectResponse"), ticked("chkDisplayDisconnectResponse"),
                             ticked("chkDisplayReadResponse"),    ticked("chkDisplayWriteResponse"),
                             ticked("chkDisplayAbort"),           ticked("chkDisplayComErr")};
    const std::string line =
        TransactionResponseLine(response, kinds, [this](const std::string& slot, const std::string& index) {
            // Tells TransactionResponseLine whether a response's address belongs to a secret
            // element; unparsable numbers give -1 and never match.
            return secretAddresses_.count({number(slot), number(index)}) != 0;
        });
    if (line.empty()) return;
    auto log = get<ui::TextBox>("txt_TransResps");
    std::string text = log->text() + line + "\r\n";
    // The oldest lines go once the log holds more than it keeps.
    size_t count = 0;
    // Every line ends in CRLF, so the count of CRLFs is the line count, the new line included.
    for (size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2)) ++count;
    size_t cut = 0;
    // Each excess line moves cut past one more CRLF. With 2002 lines and kMaxLogLines 2000, cut
    // lands after the second line, and the newest 2000 lines stay.
    for (; count > kMaxLogLines; --count) cut = text.find("\r\n", cut) + 2;
    log->setText(text.substr(cut));
}

void ctl_TR_Monitor::chkDisplayAll_Click() {
    // Read after the click has toggled the box, so its new value is copied to all six kind boxes.
    const int16_t value = ticked("chkDisplayAll") ? 1 : 0;
    get<ui::CheckBox>("chkDisplayAll")->setValue(value);
    for (const char* box : kKindBoxes) get<ui::CheckBox>(box)->setValue(value);
}

void ctl_TR_Monitor::cmdClearAll_Click() { get<ui::TextBox>("txt_TransResps")->setText(""); }

void ctl_TR_Monitor::InitLanguageDependedControls(int32_t languageId) {
    PageBase::InitLanguageDependedControls(languageId);
    ShowTitleBar("ctlHeadline");
}

const com::MemberTable* ctl_TR_Monitor::members() const {
    using M = com::Members<ctl_TR_Monitor>;
    static const com::MemberTable table([base = PageBase::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(
            M::method("DisplayTransactionResponse", 0x60030016, [](ctl_TR_Monitor& p, std::vector<com::Variant>& args) {
                // A missing argument passes an empty response instead of raising.
                p.DisplayTransactionResponse(args.empty() ? std::string() : args[0].toString());
            }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
