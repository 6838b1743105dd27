#include "pages/common/ctlStatus.h"

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "pages/common/LayoutRows.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/ImageList.h"

namespace QDV730DTM {

namespace {

// A bar always registers as nested, never hides its window and has no help pane; it only
// shows values, so its fields do not edit in online mode.
constexpr PageTraits kTraits{.hideOnRelease = false, .onlineLink = false, .helpPane = false, .alwaysNested = true};

bool isZeroDiagnosis(const com::Variant& value) {
    if (value.isArray()) {
        // Compared with an array of the same bounds whose elements are all empty.
        const int32_t count = value.ubound() + 1;
        com::Variant empty =
            com::Variant::array(com::VarType::Variant, std::vector<com::Variant>(count > 0 ? count : 0), 0);
        return IsVariantEqual(value, empty);
    }
    return IsVariantEqual(value, com::Variant(int16_t(0)));
}

}  // namespace

const PageLayout& ctlStatus::Layout() {
    using namespace layout;
    // The image keys are how the bar finds its pictures; the pictures themselves are not stored.
    static const PageLayout layout{
        {9225, 510},
        {
            control("ui.ImageList", "imgList", "", {},
                    {.props = {{"images", "k_saved|k_empty|k_online|k_mixed|k_ok|k_changed|k_commErr|k_diagErr"},
                               {"imagewidth", 16},
                               {"imageheight", 16}}}),
            control("QDV730DTM.ctlCycle", "ctlCycle", "", {6240, 120, 2175, 240},
                    {.tab = 1, .props = {{"Interval", 4000}}}),
            control("ui.StatusBar", "stbar", "", {0, 180, 9225, 330},
                    {.props = {{"panels",
                                "pnlOnOffline=Offline|ctlCycle=|pnlDiagnosis=Diagnosis|"
                                "pnlParamChange=Parameter change"}}}),
            paramSite(),
        }};
    return layout;
}

ctlStatus::ctlStatus() : PageBase("ctlStatus", Layout(), kTraits) {
    cycle_ = get<ctlCycle>("ctlCycle");
    bar_ = get<ui::StatusBar>("stbar");
    cycle_->OnAddRequests.connect([this](const GroupPtr& g) { ctlCycle_OnAddRequests(g); });
    cycle_->OnRemoveRequests.connect([this](const GroupPtr& g) { ctlCycle_OnRemoveRequests(g); });
    cycle_->Click.connect([this] { ctlCycle_Click(); });
}

// --- Properties -----------------------------------------------------------------------------

bool ctlStatus::CyclicRefresh() const {
    Trace("Get CyclicRefresh", "");
    return cyclicRefresh_;
}

void ctlStatus::CyclicRefresh(bool value) {
    Trace("Let CyclicRefresh", "");
    if (value == cyclicRefresh_) return;
    cyclicRefresh_ = value;
    ShowCyclePanels();
}

void ctlStatus::AddRequests() {
    Trace("AddRequests", "");
    if (cyclicRefresh_) cycle_->AddRequests();
}

void ctlStatus::RemoveRequests() {
    Trace("RemoveRequests", "");
    if (cyclicRefresh_) cycle_->RemoveRequests();
}

void ctlStatus::onInitProperties() {
    cyclicRefresh_ = true;
    ShowCyclePanels();
}

void ctlStatus::onReadProperties(const com::PropertyBag& bag) {
    PageBase::onReadProperties(bag);
    cyclicRefresh_ = bag.ReadProperty("CyclicRefresh", com::Variant(true)).toBool();
    ShowCyclePanels();
}

void ctlStatus::onWriteProperties(com::PropertyBag& bag) {
    PageBase::onWriteProperties(bag);
    bag.WriteProperty("CyclicRefresh", com::Variant(cyclicRefresh_));
}

// --- Life cycle -----------------------------------------------------------------------------

void ctlStatus::InitControls() {
    PageBase::InitControls();
    InitStatusControls();
    if (cyclicRefresh_) cycle_->Init(GetDTMContext(), scmStartIfConnected);
}

void ctlStatus::InitStatusControls() {
    Trace("InitStatusControls", "");
    setImage("pnlOnOffline", "k_empty");
    setImage("pnlDiagnosis", "k_empty");
    UpdateStatusPanels();
    if (cyclicRefresh_) setImage("ctlCycle", "k_diagErr");
    ShowCyclePanels();
}

void ctlStatus::InitLanguageDependedControls(int32_t languageId) {
    PageBase::InitLanguageDependedControls(languageId);
    if (cyclicRefresh_) cycle_->SetLanguage(languageId);
    InitStatusLanguage();
    onResize();
}

void ctlStatus::InitStatusLanguage() {
    Trace("InitStatusLanguage", "");
    bar_->item("pnlOnOffline")->text = panelText(connected() ? "key_connected" : "key_notConnected");
    bar_->item("pnlDiagnosis")->text = panelText("ctlStatus_stbar_panel_3");
    bar_->item("pnlParamChange")->text = panelText("ctlStatus_stbar_panel_4");
    onResize();
}

bool ctlStatus::ExitControls() {
    PageBase::ExitControls();
    if (cyclicRefresh_) cycle_->Clear();
    return true;
}

void ctlStatus::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    PageBase::ParameterChangedCtl(element);
    if (!element) return;
    const std::string name = element->Name();
    if (name == "PHYS/DIAGNOSIS")
        UpdateDiagnosisPanel(*element);
    else if (name == "~/DataStatus")
        UpdateStatusPanels();
}

void ctlStatus::ParameterSetChangedCtl() {
    PageBase::ParameterSetChangedCtl();
    UpdateStatusPanels();
}

// --- Panels ---------------------------------------------------------------------------------

std::string ctlStatus::panelText(const std::string& key) const {
    auto context = GetDTMContext();
    auto dict = context ? context->Dictionary() : nullptr;
    if (!dict) return {};
    com::Variant text = dict->GetValue(com::Variant("keys"), key, "text");
    if (!text.isString()) return {};
    return ReplaceTextVariables(text.asString(), context, dict->GetSection("keys"));
}

bool ctlStatus::connected() const {
    auto context = GetDTMContext();
    auto comm = context ? context->Communication() : nullptr;
    return comm && comm->IsConnected();
}

void ctlStatus::setImage(const std::string& panel, const std::string& imageKey) {
    bar_->item(panel)->picture = get<ui::ImageList>("imgList")->item(imageKey);
}

std::string ctlStatus::PanelImage(const std::string& panel) const {
    auto p = bar_->find(panel);
    return p && p->picture ? p->picture->key : std::string();
}

void ctlStatus::UpdateStatusPanels() {
    const bool on = connected();
    bar_->item("pnlOnOffline")->text = panelText(on ? "key_connected" : "key_notConnected");
    setImage("pnlOnOffline", on ? "k_ok" : "k_empty");
    onResize();

    auto context = GetDTMContext();
    if (!context) return;
    com::Variant status = context->Parameters()->Item("~/DataStatus")->TransientValue();
    const int32_t v = status.isEmpty() ? 0 : status.toLong();
    const char* image = v == 0 ? "k_saved" : v == 1 ? "k_online" : v == 2 ? "k_changed" : "k_mixed";
    setImage("pnlParamChange", image);
}

void ctlStatus::UpdateDiagnosisPanel(const clsDataElement& diagnosis) {
    const com::Variant value = diagnosis.DeviceValue();
    const char* image = "k_diagErr";
    if (diagnosis.StatusFlags() & sf::CommErrorMask)
        image = "k_commErr";
    else if (value.isEmpty())
        image = "k_empty";
    else if (isZeroDiagnosis(value))
        image = "k_ok";
    setImage("pnlDiagnosis", image);
}

void ctlStatus::ShowCyclePanels() {
    bar_->item("pnlDiagnosis")->visible = cyclicRefresh_;
    bar_->item("ctlCycle")->visible = cyclicRefresh_;
    cycle_->setVisible(cyclicRefresh_);
}

void ctlStatus::onResize() {
    const double p4 = pixelsToTwips(4);
    const double p2 = pixelsToTwips(2);
    const double w = pixelsToTwips(get<ui::ImageList>("imgList")->imageWidth());
    for (const char* key : {"pnlOnOffline", "pnlDiagnosis"}) {
        auto panel = bar_->item(key);
        panel->width = textWidth(panel->text) + p4 + w;
    }
    auto cyclePanel = bar_->item("ctlCycle");
    cycle_->move(bar_->panelLeft(*cyclePanel) + p2 + w, bar_->top() + (bar_->height() - cycle_->height() + p2) / 2,
                 cycle_->width(), cycle_->height());
    cyclePanel->width = cycle_->width() + 2 * p2 + w;
}

// --- Relays of the cycle control ------------------------------------------------------------

void ctlStatus::ctlCycle_OnAddRequests(const GroupPtr& group) {
    Trace("ctlCycle_OnAddRequests", "");
    if (!cyclicRefresh_) return;
    OnAddDiagnoseRequests.raise(group);
    OnAddCycleRequests.raise(group);
    setImage("ctlCycle", "k_ok");
}

void ctlStatus::ctlCycle_OnRemoveRequests(const GroupPtr& group) {
    Trace("ctlCycle_OnRemoveRequests", "");
    if (!cyclicRefresh_) return;
    OnRemoveRequests.raise(group);
    if (cycle_->Value() == 0) {
        setImage("pnlDiagnosis", "k_empty");
        setImage("ctlCycle", "k_diagErr");
    }
}

void ctlStatus::ctlCycle_Click() {
    Trace("ctlCycle_Click", "");
    if (cyclicRefresh_) Click.raise();
}

// --- Late-bound members ---------------------------------------------------------------------

const com::MemberTable* ctlStatus::members() const {
    using M = com::Members<ctlStatus>;
    static const com::MemberTable table([] {
        std::vector<com::Member> m = Control::extenderMembers();
        m.push_back(M::property(
            "CyclicRefresh", kDispCyclicRefresh, [](ctlStatus& s) { return s.CyclicRefresh(); },
            [](ctlStatus& s, const com::Variant& v) { s.CyclicRefresh(v.toBool()); }));
        m.push_back(M::method("AddRequests", kDispAddRequests, &ctlStatus::AddRequests));
        m.push_back(M::method("RemoveRequests", kDispRemoveRequests, &ctlStatus::RemoveRequests));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
