/*
 * Shows the archive of eight measured values of the transducer block. InitControls first has
 * InitArchive build one curve per measured value, each tied to its value, limit and record
 * elements, and attach them, together with the context's archive object, to the archive control.
 * UpdateCurves then sets each curve's caption and unit, and it runs again on language, parameter
 * and parameter-set changes. Most page events are forwarded to the archive control after the
 * page's own handling.
 */
#include "pages/tools/ctlArchive.h"

#include "datamodel/clsDataElement.h"
#include "pages/common/LayoutRows.h"
#include "platform/archive/IArchive.h"
#include "platform/archive/clsArchiveCurve.h"
#include "platform/archive/ctlDTMArchive.h"
#include "platform/com/Collection.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// The measured values of the transducer block, in curve order; each has "/Value", the limits
// "_HI_LIMIT" and "_LO_LIMIT" and the record node "/".
constexpr const char* kMeasuredValues[] = {
    "TRANS/1/FlowCori/MASS_FLOW",
    "TRANS/1/FlowCori/VOLUME_FLOW",
    "TRANS/1/FlowCori/DENSITY",
    "TRANS/1/FlowCori/TEMPERATURE",
    "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION",
    "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION",
    "TRANS/1/FlowCori/MANU/DEG_BAUME",
    "TRANS/1/FlowCori/MANU/SOLUTE_FLOW",
};

}  // namespace

const PageLayout& ctlArchiveLayout() {
    using namespace layout;
    // The status bar is docked at the bottom and does not cycle here.
    static const PageLayout layout{
        {9360, 8700},
        {
            ownControl("ctlStatus", "ctlStatus", {0, 8325, 9360, 375}, {{"cyclicrefresh", false}, {"align", 2}}),
            helpPane({0, 6960, 855, 1095}),
            button("HelpButton", "", {7440, 7920, 1815, 375}),
            ownControl("ctlHeadline", "ctlHeadline1", {0, 0, 9375, 975}, {{"title", ""}}),
            row("NKTDTMArchive.ctlDTMArchive", "ctlDTMArchive", -1, "", {120, 1080, 9135, 6675}, "", true,
                {{"minheight", 6675.0f},
                 {"minwidth", 9135.0f},
                 {"curvecount", int16_t{8}},
                 {"updateactranges", true},
                 {"propcolwidth", 2300}}),
            paramSite(),
        }};
    return layout;
}

ctlArchive::ctlArchive() : PageBase("ctlArchive", ctlArchiveLayout(), PageTraits{.host = true}) {}

std::shared_ptr<NKTDTMArchive::ctlDTMArchive> ctlArchive::archiveControl() const {
    return std::dynamic_pointer_cast<NKTDTMArchive::ctlDTMArchive>(find("ctlDTMArchive", std::nullopt));
}

void ctlArchive::InitControls() {
    // A failure here is traced, and the page goes on with its base setup without curves.
    try {
        InitArchive();
    } catch (const std::exception& e) {
        // The page stays open without curves.
        Trace("InitArchive", std::string("Archive not set up: ") + e.what());
    }
    PageBase::InitControls();
    // Applies the lock state the page starts in; the archive control is initialized only after
    // Attach.
    LockStateChangedCtl(!IsLocked());
    if (auto control = archiveControl()) control->InitControls();
}

void ctlArchive::InitArchive() {
    Trace("InitArchive", "");
    auto context = GetDTMContext();
    auto control = archiveControl();
    // A missing control or a missing archive object throws, and InitControls catches it.
    if (!control) throw com::Error(com::err::ObjectRequired, className(), "No archive control");
    auto archive = com::query<NKTDTMArchive::IArchive>(com::getProperty(context->State(), "Archive").asObject());
    if (!archive) throw com::Error(com::err::ObjectRequired, className(), "No archive object");
    auto parameters = context->Parameters();
    // A mask of -1 means none is set up yet. It then starts at 0 and each enabled curve sets bit i
    // - 1, so all eight curves give 0xFF (255). A mask that is already set up is left unchanged.
    const bool setUpMask = archive->CurveMask() == -1;
    if (setUpMask) archive->CurveMask(0);

    auto curves = std::make_shared<com::Collection>();
    // The count comes from the control (8 in the layout). Any curve past the eighth gets no data
    // element and is skipped below.
    const int n = control->CurveCount();
    for (int i = 1; i <= n; ++i) {
        auto curve = std::make_shared<NKTDTMArchive::clsArchiveCurve>();
        if (i <= 8) {
            const std::string base = kMeasuredValues[i - 1];
            curve->DataElement(parameters->Find(base + "/Value"));
            curve->CurveId(i - 1);
            curve->Enabled(true);
            curve->SetBounds(100000.0, -100000.0, 0.0, 0.0);
            curve->HiLimitElement(parameters->Find(base + "_HI_LIMIT"));
            curve->LoLimitElement(parameters->Find(base + "_LO_LIMIT"));
            curve->Elements()->Add(parameters->Find(base + "/"), "");
        }
        if (!curve->DataElement()) continue;
        const std::string name = curve->DataElement()->Name();
        // The element is looked up again by name so that its value format can be copied onto the
        // curve.
        if (auto value = std::dynamic_pointer_cast<clsDataElement>(parameters->Find(name)))
            curve->ValueFormat(value->ValueFormat());
        // CurveIndex is zero-based, so curve 1 gets index 0. Curves are keyed in the collection by
        // their data element's name.
        curve->CurveIndex(static_cast<int16_t>(i - 1));
        if (setUpMask && curve->Enabled()) archive->CurveMask(archive->CurveMask() | (1 << (i - 1)));
        curves->Add(com::Variant(com::ObjectPtr(curve)), com::Variant(name));
    }
    control->ToolbarVisible(false);
    control->GridVisible(false);
    control->Attach(context, curves, archive);
}

// With no element, every curve is refreshed. With an element, only the curve whose data element
// resolves to that same object is refreshed.
void ctlArchive::UpdateCurves(const std::shared_ptr<clsDataElement>& element) {
    Trace("UpdateCurves", "");
    auto control = archiveControl();
    auto context = GetDTMContext();
    if (!control || !control->Curves() || !context) return;
    for (const com::Variant& entry : *control->Curves()) {
        auto curve = entry.isObject() ? entry.toObject<NKTDTMArchive::IArchiveCurve>() : nullptr;
        if (!curve || !curve->DataElement()) continue;
        auto value =
            std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find(curve->DataElement()->Name()));
        if (!value || (element && value != element)) continue;
        curve->Caption(value->Label());
        curve->UnitText(value->UnitString(context));
    }
}

void ctlArchive::InitLanguageDependedControls(int32_t languageId) {
    PageBase::InitLanguageDependedControls(languageId);
    UpdateCurves();
    if (auto control = archiveControl()) control->SetLanguage(languageId);
}

bool ctlArchive::ExitControls() {
    // The archive control is exited before the page's own exit, whose result is returned.
    if (auto control = archiveControl()) control->ExitControls();
    return PageBase::ExitControls();
}

void ctlArchive::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    PageBase::ParameterChangedCtl(element);
    // A null element skips the curve refresh but is still passed on to the archive control.
    if (element) UpdateCurves(element);
    if (auto control = archiveControl()) control->ParameterChanged(element);
}

void ctlArchive::ParameterSetChangedCtl() {
    PageBase::ParameterSetChangedCtl();
    UpdateCurves();
    if (auto control = archiveControl()) control->ParameterSetChanged();
}

void ctlArchive::onResize() {
    auto archive = find("ctlDTMArchive", std::nullopt);
    auto headline = find("ctlHeadline1", std::nullopt);
    if (!archive || !headline) return;
    // The first call with both controls present only registers them with the resizer and returns.
    // Each later call stretches the archive in both directions and the headline in width only.
    if (!resizer_) {
        resizer_ = std::make_unique<clsCtlResize>();
        resizer_->Add(*this, *archive);
        resizer_->Add(*this, *headline);
        return;
    }
    resizer_->Resize(*this, *archive, crmBoth);
    resizer_->Resize(*this, *headline, crmWidth);
}

void ctlArchive::LockStateChangedCtl(bool enabled) {
    PageBase::LockStateChangedCtl(enabled);
    if (auto control = archiveControl()) control->LockStateChanged(enabled);
}

}  // namespace QDV730DTM
