/*
 * Implements the life cycle that every page shares. Init stores the DTM, the invoke id and the
 * function call, registers the page with the GUI manager, runs InitControls, and on a host starts
 * the nested pages before or after it. InitControls, the language update and the IPrivateGUI
 * notifications are mostly handed on by dispatch id to ctlParamSite1, together with a template
 * link set up from the traits. PrepareToRelease undoes Init in reverse order. Once m_InvokeId is
 * cleared, focus, ambient and terminate callbacks do nothing. The COM member table exposes the
 * help pane and BlockIndex.
 */
#include "pages/common/PageBase.h"

#include "core/PlatformHelpers.h"
#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "dtm/DTMMain.h"
#include "pages/common/DeviceWrite.h"
#include "pages/common/clsParamLink.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Window.h"

namespace QDV730DTM {

namespace {
constexpr int32_t kDispTitle = 0x68030004;
constexpr int32_t kDispDTMTag = 0x68030003;
}  // namespace

PageBase::PageBase(std::string className, std::span<const ui::LayoutRow> layout, PageTraits traits)
    : UserControl(std::move(className)), traits_(traits) {
    // When both block-index traits are set, the link's default wins over 0. When neither is set,
    // the member keeps its initial 1.
    if (traits_.blockIndexField) blockIndex_ = 0;
    if (traits_.blockIndexLink) blockIndex_ = traits_.blockIndexDefault;
    // The helper is created with the page, but its group only exists from InitControls to
    // ExitControls.
    if (traits_.ownTransferGroup) write_ = std::make_shared<DeviceWrite>(*this);
    buildLayout(layout);
    // The button is looked up after buildLayout, so only a layout that has a CommandButton named
    // HelpButton gets the click handler.
    if (auto help = std::dynamic_pointer_cast<ui::CommandButton>(find("HelpButton", std::nullopt)))
        help->Click.connect([this] { HelpButton_Click(); });
}

PageBase::PageBase(std::string className, const PageLayout& layout, PageTraits traits)
    : PageBase(std::move(className), std::span<const ui::LayoutRow>(layout.rows), traits) {
    // The page is sized after the delegated constructor has built the layout.
    move(0, 0, layout.size.width, layout.size.height);
}

PageBase::~PageBase() = default;

void PageBase::Trace(const std::string& procedure, const std::string& message) const {
    WriteTrace(className() + "-" + procedure, message, GetDTMContext());
}

void PageBase::TraceNoContext(const std::string& procedure, const std::string& message) const {
    WriteTrace(className() + "-" + procedure, message, nullptr);
}

// Null before Init and after release, so helpers that can run outside that window check for it.
PXKRT02::IDTMContextPtr PageBase::GetDTMContext() const { return m_DTM ? m_DTM->Context() : nullptr; }

ui::ControlPtr PageBase::GetParamHelpCtl() const { return find("ctlParamHelp1", std::nullopt); }

void PageBase::callSite(int32_t dispid, std::vector<com::Variant> args) const {
    com::invoke(item("ctlParamSite1"), dispid, args);
}

// --- Init and release -----------------------------------------------------------------------

bool PageBase::Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) {
    // Any object other than this library's DTMMain is refused, in the same way as an empty id.
    auto main = std::dynamic_pointer_cast<DTMMain>(dtm);
    // Only this library's DTM object is taken; the frame never sees an error from here.
    if (invokeId.empty() || !main) {
        WriteTrace(className() + "-IDtmActiveXControl_Init", "ReturnValue = FALSE", main ? main->Context() : nullptr);
        return false;
    }
    m_DTM = main;
    m_InvokeId = invokeId;
    m_FunctionCall = functionCall;
    // back() only runs on an id already known to be non-empty. Example: "P1" registers as
    // top-level, while "P1.2$" and any page with alwaysNested register as nested.
    const bool topLevel = !traits_.alwaysNested && invokeId.back() != '$';
    GetDTMContext()->GUIs()->RegisterGUI(m_InvokeId,
                                         std::dynamic_pointer_cast<PXKRT02::IPrivateGUI>(shared_from_this()), topLevel);
    // With nestedFirst, the nested pages are already registered when the host's InitControls runs.
    if (traits_.host && traits_.nestedFirst) initNested(functionCall, dtm);
    InitControls();
    if (traits_.host && !traits_.nestedFirst) initNested(functionCall, dtm);
    Trace("IDtmActiveXControl_Init", "ReturnValue = TRUE");
    return true;
}

void PageBase::initNested(const std::string& functionCall, const com::ObjectPtr& dtm) {
    int n = 1;
    // The numbering restarts from the host's own id on each call. Example: with id "X" and
    // controls [label, pageA, button, pageB], the pages receive "X.1$" and "X.2$".
    const std::string id = m_InvokeId;
    // Loops over a copied vector, so anything a nested Init does to the control list does not
    // affect the iteration.
    for (const auto& c : std::vector<ui::ControlPtr>(controls())) {
        auto page = com::query<FDT::IDtmActiveXControl>(c);
        if (!page) continue;
        page->Init(id + "." + std::to_string(n) + "$", functionCall, dtm);
        ++n;
    }
}

bool PageBase::PrepareToRelease() {
    const std::string proc = "IDtmActiveXControl_PrepareToRelease";
    // A page that was never started, or was already released, reports success with nothing to
    // undo.
    if (m_InvokeId.empty()) {
        TraceNoContext(proc, "m_InvokeId not available-Return Value = TRUE");
        return true;
    }
    if (traits_.host) {
        for (const auto& c : std::vector<ui::ControlPtr>(controls()))
            if (auto page = com::query<FDT::IDtmActiveXControl>(c); page && !page->PrepareToRelease()) return false;
    }
    if (!ExitControls()) {
        TraceNoContext(proc, "ExitControls failed-Return Value = FALSE");
        return false;
    }
    // A window that was never created has no handle and is not hidden.
    if (traits_.hideOnRelease && hWnd() != 0) ui::ShowWindow(hWnd(), ui::SW_HIDE);
    // Unregistering needs the context, so it runs before m_DTM is dropped.
    GetDTMContext()->GUIs()->UnregisterGUI(m_InvokeId);
    m_DTM.reset();
    // Clearing the id makes a second release return true at its first check.
    m_InvokeId.clear();
    m_FunctionCall.clear();
    TraceNoContext(proc, "ExitControls successfull-Return Value = TRUE");
    return true;
}

// --- IPrivateGUI ----------------------------------------------------------------------------

bool PageBase::CloseGUI() {
    // A page without an id is reported as closed, with only the trace saying that it failed.
    if (m_InvokeId.empty()) {
        Trace("IPrivateGUI_CloseGUI", "failed");
        return true;
    }
    const bool result = PrepareToRelease();
    Trace("IPrivateGUI_CloseGUI", "successful");
    return result;
}

void PageBase::ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element) {
    // An element that is not a clsDataElement reaches the site as nullptr.
    ParameterChangedCtl(std::dynamic_pointer_cast<clsDataElement>(element));
}

void PageBase::SetLanguage(int32_t languageId) {
    Trace("IPrivateGUI_SetLanguage", "");
    InitLanguageDependedControls(languageId);
}

// --- The steps ------------------------------------------------------------------------------

std::shared_ptr<clsParamLink> PageBase::NewLinkTemplate() {
    auto link = std::make_shared<clsParamLink>();
    if (traits_.onlineLink) link->bOnlineMode = true;
    if (write_)
        link->holdTyped = [write = std::weak_ptr<DeviceWrite>(write_)](const std::shared_ptr<clsDataElement>& e,
                                                                       const com::Variant& value) {
            auto helper = write.lock();
            return helper && helper->Typed(e, value);
        };
    // The index is copied at InitControls time, so a BlockIndex change made later only takes
    // effect on the next InitControls.
    if (traits_.blockIndexLink || traits_.blockIndexField) link->index = blockIndex_;
    if (traits_.dpv1IndexLink) link->bDisplayDPV1Index = true;
    return link;
}

void PageBase::InitControls() {
    Trace("InitControls", "");
    auto context = GetDTMContext();
    // The page's own group is started before the site is initialised with the template link.
    if (write_) write_->Init();
    std::shared_ptr<PXKCTL01::IPrivateParamLink> link = NewLinkTemplate();
    callSite(PXKCTL01::ctlParamSite::kDispInit, {com::Variant(context), com::Variant(m_InvokeId), com::Variant(link)});
    InitLanguageDependedControls(context->GUIs()->Language());
    // Passing false disables the fields, which matches the LockStateChanged mapping of locked to
    // !locked.
    if (traits_.lockCheckAtStart && context->GUIs()->IsLocked()) LockStateChangedCtl(false);
    // Every InitControls ends with a full parameter-set refresh through the site.
    ParameterSetChangedCtl();
    if (traits_.helpPane) {
        std::vector<com::Variant> none;
        // The help pane is told with no arguments, after all the other start-up steps.
        if (auto pane = GetParamHelpCtl()) com::invoke(pane, ui::kDispZOrder, none);
    }
}

void PageBase::InitLanguageDependedControls(int32_t languageId) {
    Trace("InitLanguageDependedControls", "");
    auto context = GetDTMContext();
    callSite(PXKCTL01::ctlParamSite::kDispSetLanguage, {com::Variant(languageId)});
    // Captions are set even without a context; the title bar and the help caption below need one.
    SetLangCaptions(context, className() + "_", controls());
    if (!context) return;
    // The title bar is "ctlHeadline1" on most pages, "ctlHeadline" on a few.
    ShowTitleBar(find("ctlHeadline1", std::nullopt) ? "ctlHeadline1" : "ctlHeadline");
    if (auto help = find("HelpButton", std::nullopt)) {
        com::Variant caption;
        if (auto dict = context->Dictionary())
            caption = dict->GetValue(com::Variant("keys"), "help_button_text", "text");
        // A dictionary entry that is missing or not a string leaves the button with an empty
        // caption.
        help->setCaption(caption.isString() ? caption.asString() : "");
    }
}

void PageBase::ShowTitleBar(const std::string& headlineName) const {
    auto context = GetDTMContext();
    auto headline = find(headlineName, std::nullopt);
    if (!headline || !context) return;
    com::Variant name;
    if (auto identity = context->DeviceIdentity()) name = identity->DeviceName();
    // An empty or null device name is shown as an empty string, and the tag below is treated the
    // same way.
    com::putProperty(headline, kDispTitle, com::Variant(name.isEmpty() || name.isNull() ? "" : name.toString()));
    com::Variant tag = context->Parameters()->Item("~/Tag")->TransientValue();
    com::putProperty(headline, kDispDTMTag, com::Variant(tag.isEmpty() || tag.isNull() ? "" : tag.toString()));
}

bool PageBase::ExitControls() {
    Trace("ExitControls", "");
    callSite(PXKCTL01::ctlParamSite::kDispExit);
    if (write_) write_->Exit();
    // Always succeeds here; only an override can refuse, and a refusal stops PrepareToRelease.
    return true;
}

void PageBase::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    callSite(PXKCTL01::ctlParamSite::kDispParameterChanged, {com::Variant(element)});
}

void PageBase::ParameterSetChangedCtl() { callSite(PXKCTL01::ctlParamSite::kDispParameterSetChanged); }

void PageBase::ValidateParametersCtl() { callSite(PXKCTL01::ctlParamSite::kDispValidateParameters); }

void PageBase::LockStateChangedCtl(bool enabled) {
    callSite(PXKCTL01::ctlParamSite::kDispEnable, {com::Variant(enabled)});
}

void PageBase::HelpButton_Click() { ShowHelp(GetDTMContext(), hWnd()); }

// --- Toolkit callbacks ----------------------------------------------------------------------

void PageBase::onEnterFocus() {
    // Focus before Init or after release neither activates the page nor runs ShowStep.
    if (m_InvokeId.empty()) return;
    GetDTMContext()->GUIs()->ActivateGUI(m_InvokeId);
    ShowStep();
}

void PageBase::onExitFocus() {
    if (m_InvokeId.empty()) return;
    GetDTMContext()->GUIs()->DeactivateGUI(m_InvokeId);
}

void PageBase::onShow() { ShowStep(); }

void PageBase::onAmbientChanged(const std::string& propertyName) {
    // Only a LocaleID change reloads the texts, using the primary language of the new locale.
    if (m_InvokeId.empty() || propertyName != "LocaleID") return;
    InitLanguageDependedControls(PrimaryLangId(ambientLocaleID()));
}

void PageBase::onTerminate() {
    TraceNoContext("UserControl_Terminate", "");
    if (m_InvokeId.empty()) return;
    // A com::Error from unregistering is swallowed, so termination always goes on to drop the DTM
    // and the id.
    try {
        if (auto context = GetDTMContext()) context->GUIs()->UnregisterGUI(m_InvokeId);
    } catch (const com::Error&) {
        // the page is going away whatever the registry says
    }
    m_DTM.reset();
    m_InvokeId.clear();
}

void PageBase::onReadProperties(const com::PropertyBag& bag) {
    // Only block pages read BlockIndex. When the bag has none, the page gets the traits' default.
    if (traits_.blockIndexLink)
        blockIndex_ = bag.ReadProperty("BlockIndex", com::Variant(traits_.blockIndexDefault)).toInteger();
}

void PageBase::onWriteProperties(com::PropertyBag& bag) {
    if (traits_.blockIndexLink)
        bag.WriteProperty("BlockIndex", com::Variant(blockIndex_), com::Variant(traits_.blockIndexDefault));
}

const com::MemberTable* PageBase::members() const {
    using M = com::Members<PageBase>;
    // The table is built once and shared by every page, starting from the extender members and
    // adding the two entries below.
    static const com::MemberTable table([] {
        std::vector<com::Member> m = Control::extenderMembers();
        m.push_back(M::method("GetParamHelpCtl", 0x60030010, [](PageBase& p) {
            auto pane = p.GetParamHelpCtl();
            // A page without ctlParamHelp1 raises NotSupported rather than returning an empty
            // object.
            if (!pane)
                throw com::Error(com::err::NotSupported, p.className(),
                                 "Object doesn't support this property or method");
            return com::Variant(com::ObjectPtr(pane));
        }));
        m.push_back(M::property(
            "BlockIndex", 0x68030000,
            [](PageBase& p) {
                if (!p.hasBlockIndex())
                    throw com::Error(com::err::NotSupported, p.className(),
                                     "Object doesn't support this property or method");
                return p.blockIndex_;
            },
            [](PageBase& p, const com::Variant& value) {
                // The value is converted before the support check, so a conversion error is raised
                // before NotSupported.
                const int16_t v = value.toInteger();
                if (!p.hasBlockIndex())
                    throw com::Error(com::err::NotSupported, p.className(),
                                     "Object doesn't support this property or method");
                p.blockIndex_ = v;
            }));
        return m;
    }());
    return &table;
}

// --- Helpers --------------------------------------------------------------------------------

std::string PageBase::LangText(const std::string& key, const LangArg& p1, const LangArg& p2, const LangArg& p3) const {
    return GetLangText(GetDTMContext(), key, p1, p2, p3);
}

int32_t PageBase::Message(const std::string& key, int32_t style, const LangArg& p1) const {
    auto context = GetDTMContext();
    // Without a context no box is shown and 0 is returned.
    return context ? context->MsgBox(LangText(key, p1), style) : 0;
}

int32_t PageBase::UserLevel() const {
    auto context = GetDTMContext();
    auto user = context ? context->User() : nullptr;
    // Without a context or user information, the level is 0.
    return user ? user->UserLevel() : 0;
}

bool PageBase::IsLocked() const {
    auto context = GetDTMContext();
    return context && context->GUIs()->IsLocked();
}

// Example: on an unlocked set with user level 2, Allowed(2) is true and Allowed(3) is false. On a
// locked set both are false.
bool PageBase::Allowed(int32_t minLevel) const { return !IsLocked() && UserLevel() >= minLevel; }

bool PageBase::CommandAllowed(int32_t minLevel) const {
    if (Allowed(minLevel)) return true;
    // The refusal is reported with the user-level cause, whether the lock or the level stopped the
    // command.
    ReportRefused(GetDTMContext(), PXKRT02::CommandReport::Cause::UserLevel);
    return false;
}

const std::shared_ptr<PXKRT02::ITransferGroup>& PageBase::TransferGroup() const {
    // A static empty pointer lets a reference be returned from pages without their own group.
    static const std::shared_ptr<PXKRT02::ITransferGroup> none;
    return write_ ? write_->group() : none;
}

void PageBase::GateButtons(std::initializer_list<const char*> names, int32_t minLevel) {
    // Reads the lock state from the GUI manager at the time of the call.
    GateButtons(names, minLevel, !IsLocked());
}

void PageBase::GateButtons(std::initializer_list<const char*> names, int32_t minLevel, bool unlocked) {
    const bool allowed = unlocked && UserLevel() >= minLevel;
    for (const char* name : names)
        if (auto c = find(name)) {
            c->setEnabled(allowed);
            // A disabled button records the user level as the reason it is held.
            c->setHeldFor(allowed ? ui::Hold::None : ui::Hold::UserLevel);
        }
}

}  // namespace QDV730DTM
