/*
 * Drives cyclic reading through one transfer group. Ticking the box opens the group, raises
 * OnAddRequests so the host can fill it, and runs it once straight away and then at every timer
 * tick. Unticking raises OnRemoveRequests, closes the group and stops the timer. Init must come
 * first: the click handler, execute and most other steps do nothing without a context and a group.
 * The first run after each start gets its own FirstReading callback and a reported CommandRun.
 * Later runs report back to the control itself, and only a lost connection among their ends is
 * acted on.
 */
#include "pages/common/ctlCycle.h"

#include <utility>

#include "core/LangTexts.h"
#include "core/TransferOnce.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/DeviceWrite.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/RuntimeFactory.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {

// Built once and shared by every instance; the timer starts disabled with the default interval and
// only a successful start enables it.
const std::vector<ui::LayoutRow>& layout() {
    static const std::vector<ui::LayoutRow> rows = {
        {"ui.CheckBox", "chkCycle", -1, "", 0, 0, 4000, 255, 0, "Cyclic"},
        {"ui.Timer",
         "tmrCycle",
         -1,
         "",
         0,
         0,
         0,
         0,
         0,
         "",
         true,
         {{"interval", ctlCycle::kDefaultInterval}, {"enabled", false}}},
    };
    return rows;
}

}  // namespace

// The first reading runs with a callback of its own that holds its run: the end that arrives on it
// is that run's, whatever ends of runs a stop gave up arrive meanwhile.
class ctlCycle::FirstReading : public PXKRT02::IPrivateProcess {
  public:
    // Holds the control weakly, so a group that keeps this callback after the control is gone
    // neither keeps the control alive nor calls into it.
    explicit FirstReading(const std::shared_ptr<ctlCycle>& cycle) : cycle_(cycle) {}

    // Set by execute only after the group has accepted the run; emptied when takeFirstReading
    // moves it out.
    std::optional<PXKRT02::CommandRun> run;

    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string& processId, int32_t result) override {
        // Passes itself so RunFinished can tell whether it is still the current first reading.
        // After takeFirstReading or a newer start, firstReading_ no longer points here, and its
        // end is then dropped unless it reports a lost connection.
        if (auto cycle = cycle_.lock()) cycle->RunFinished(processId, result, this);
    }

  private:
    std::weak_ptr<ctlCycle> cycle_;
};

ctlCycle::ctlCycle() : UserControl("ctlCycle") {
    move(0, 0, 4005, 255);
    buildLayout(layout());
    // The names must match the layout rows; both controls are fetched once and kept for the
    // control's lifetime.
    chk_ = get<ui::CheckBox>("chkCycle");
    tmr_ = get<ui::Timer>("tmrCycle");
    chk_->Click.connect([this] { chkCycle_Click(); });
    tmr_->Tick.connect([this] { tmrCycle_Timer(); });
}

// Any nonzero state of the box counts as ticked.
int16_t ctlCycle::Value() const { return chk_->value() == 0 ? 0 : 1; }

int32_t ctlCycle::Interval() const { return tmr_->interval(); }

void ctlCycle::Interval(int32_t ms) { tmr_->setInterval(ms); }

void ctlCycle::Init(const PXKRT02::IDTMContextPtr& context, startCycleMode cycleMode) {
    context_ = context;
    auto& make = PXKRT02::RuntimeFactory::instance().transferGroup;
    // Without a registered factory the group stays null, and clicks, AddRequests, RemoveRequests
    // and Clear then do nothing.
    group_ = make ? make() : nullptr;
    if (group_) group_->Init(context_);

    // scmStart always ticks, scmStartIfConnected ticks only when a frame communication already
    // exists, and scmDoNotStart never ticks. Context and group are stored before this because
    // ticking runs chkCycle_Click at once, and that needs both.
    bool tick = cycleMode == scmStart;
    if (cycleMode == scmStartIfConnected && context_)
        if (auto comm = context_->Communication()) tick = comm->FrameCommunication() != nullptr;
    if (tick) chk_->setValue(1);  // runs the start branch

    if (context_)
        if (auto guis = context_->GUIs()) SetLanguage(guis->Language());
}

// The language id is not used: captions come from language texts keyed by the class name followed
// by an underscore.
void ctlCycle::SetLanguage(int32_t) {
    if (!context_) return;
    SetLangCaptions(context_, className() + "_", controls());
}

void ctlCycle::chkCycle_Click() {
    if (!context_ || !group_) return;
    // The host hears of the click before anything starts or stops, even when the start is then
    // refused.
    Click.raise();
    if (chk_->value() != 0) {
        // A group still busy leaves the box ticked with the timer off, which state() reports as
        // held, until a later start.
        if (group_->IsBusy()) return;
        if (!startRequests()) return;
        // Flags are cleared only after the host has added its requests, since
        // ClearRequestStatusFlags walks the group's current requests.
        ClearRequestStatusFlags();
        tmr_->setEnabled(true);
        execute(true);
    } else {
        stopRequests(true);
    }
}

bool ctlCycle::startRequests() {
    // A nonzero result means the open failed; the host is then not asked for requests and no marks
    // are set.
    if (group_->OpenConnection() != 0) {
        untickWithMessage(PXKRT02::CommandReport::Cause::NoConnection, true);
        return false;
    }
    OnAddRequests.raise(group_);
    // Marks come after the host's requests because UpdateDynamicMarks reads them from the
    // communication by the group's process id.
    UpdateDynamicMarks(true);
    return true;
}

void ctlCycle::stopRequests(bool clearFlags) {
    // A first reading still under way ends here, as Closed: its answers no longer count.
    takeFirstReading();
    // Removal is raised while the group is still open. The marks are taken off the list remembered
    // at the start, not off whatever the host left in the group.
    OnRemoveRequests.raise(group_);
    UpdateDynamicMarks(false);
    // Only a click clears the status flags here; RemoveRequests keeps them.
    if (clearFlags) ClearRequestStatusFlags();
    group_->CloseConnection();
    tmr_->setEnabled(false);
}

std::optional<PXKRT02::CommandRun> ctlCycle::takeFirstReading() {
    // Empty when no first reading is under way; the caller either ends the returned run with a
    // report or discards it.
    if (!firstReading_) return std::nullopt;
    auto run = std::move(firstReading_->run);
    firstReading_.reset();
    return run;
}

void ctlCycle::untickWithMessage(PXKRT02::CommandReport::Cause cause, bool atStart, const std::string& runId) {
    // The failure ends a first reading under way, so the stop has none left to end.
    auto reading = takeFirstReading();
    chk_->setValue(0);  // the stop branch runs before the message
    if (!context_) return;
    // A start whose connection could not be made read nothing: it is told so, as a one-shot command
    // tells it. Later the cycle's reading failed, whatever lost it the device.
    const char* key =
        atStart && cause == PXKRT02::CommandReport::Cause::NoConnection ? "error_at_connect" : "error_at_read_status";
    const std::string text = GetLangText(context_, key);
    context_->MsgBox(text, PXKRT02::msgbox::OKOnly, "");
    const PXKRT02::CommandReport failed{.event = PXKRT02::CommandReport::Event::Failed, .cause = cause, .text = text};
    // When execute(true) is refused while an earlier first reading is still stored, that earlier
    // run is the one ended as failed; FailAtOnce is used only when none is stored.
    if (reading)
        reading->End(failed);
    else if (runId.empty())
        FailAtOnce(context_, cause, text, PXKRT02::CommandReport::Work::Reading);
    else
        // The cyclic reading after the first is no run of its own: its failure names the group's
        // run, so the frame tells it apart from a click's work beside it.
        ReportCommand(context_, {.event = failed.event,
                                 .work = PXKRT02::CommandReport::Work::Reading,
                                 .cause = cause,
                                 .id = runId,
                                 .text = text});
}

void ctlCycle::tmrCycle_Timer() { execute(false); }

// First readings get a fresh FirstReading callback; later runs use the control itself, whose
// OnProcessFinished passes no reading. shared_from_this requires the control to be owned by a
// shared_ptr.
void ctlCycle::execute(bool first) {
    if (!context_ || !group_) return;
    auto self = std::dynamic_pointer_cast<ctlCycle>(shared_from_this());
    auto reading = first ? std::make_shared<FirstReading>(self) : nullptr;
    const std::shared_ptr<PXKRT02::IPrivateProcess> callback =
        reading ? std::shared_ptr<PXKRT02::IPrivateProcess>(reading) : self;
    const int32_t result = group_->ExecuteDataExchangeRequests(callback, 0, 0);
    // Busy skips this run silently: a tick during a running run reports nothing and cycling goes
    // on, and a first reading refused as busy begins no run.
    if (result == PXKRT02::groupresult::Busy) return;
    if (result != 0) {
        // Any other nonzero result stops cycling, with the cause derived from the result.
        untickWithMessage(StartFailureCause(result), first);
        return;
    }
    if (!reading) return;
    // An earlier first reading whose end has not come yet no longer counts.
    takeFirstReading();
    reading->run = PXKRT02::CommandRun::Begin(context_, group_->ProcessId(), PXKRT02::CommandReport::Work::Reading);
    firstReading_ = std::move(reading);
}

void ctlCycle::RunFinished(const std::string& processId, int32_t result, const FirstReading* reading) {
    // Ends of other processes, and ends that arrive after the box was unticked, are ignored; the
    // stop has already dealt with the run.
    if (!group_ || !group_->IsOwnProcess(processId)) return;
    if (chk_->value() == 0) return;
    // Only NotConnected and ConnectionLost stop the cycle. For a timer run atStart is false, so
    // the message is error_at_read_status, and the report carries processId unless a first reading
    // is still stored.
    if (result == PXKRT02::processresult::NotConnected || result == PXKRT02::processresult::ConnectionLost) {
        // The first reading of a start is where its connection is made.
        untickWithMessage(PXKRT02::failureCause(result), reading && reading == firstReading_.get(), processId);
        return;
    }
    // Other results matter only for the current first reading, which is ended by its result. Ends
    // of timer runs and of replaced first readings are dropped.
    if (!reading || reading != firstReading_.get()) return;
    if (auto run = takeFirstReading()) run->End(run->ByResult(result));
}

void ctlCycle::AddRequests() {
    // Unlike a click, this raises no Click event, clears no status flags and does nothing while
    // unticked.
    if (!group_ || chk_->value() == 0) return;
    if (group_->IsBusy()) return;
    if (!startRequests()) return;
    tmr_->setEnabled(true);
    execute(true);
}

void ctlCycle::RemoveRequests() {
    if (!group_ || chk_->value() == 0) return;
    stopRequests(false);
}

// Unticking runs the stop branch before Exit ends the group; the later UpdateDynamicMarks(false)
// does nothing when the stop has already removed the marks.
void ctlCycle::Clear() {
    if (!group_) return;
    chk_->setValue(0);
    group_->Exit();
    UpdateDynamicMarks(false);
}

std::vector<PXKRT02::IPrivateDataElementPtr> ctlCycle::requestedElements(
    const std::vector<std::shared_ptr<PXKRT02::IDataExchangeRequest>>& requests) const {
    std::vector<PXKRT02::IPrivateDataElementPtr> out;
    auto params = context_ ? context_->Parameters() : nullptr;
    for (const auto& r : requests) {
        auto e = r ? r->Element() : nullptr;
        if (!e) continue;
        const std::string name = e->Name();
        // A name ending in '/' is a record node: its children from the parameters stand in for it,
        // and without parameters it adds nothing. Null requests and requests without an element
        // are skipped.
        if (!name.empty() && name.back() == '/') {
            if (params)
                for (auto& m : params->GetChildren(name)) out.push_back(m);
        } else {
            out.push_back(e);
        }
    }
    return out;
}

void ctlCycle::UpdateDynamicMarks(bool add) {
    if (!automateDynamicIcons_ || !group_ || !context_ || !context_->Communication()) return;
    std::vector<std::shared_ptr<PXKRT02::IDataExchangeRequest>> list;
    if (add) {
        if (marked_) return;  // an element is never counted twice for one control
        // The list is remembered so the removal decrements exactly the elements that were
        // incremented, even if the group's requests have changed since.
        marked_ = context_->Communication()->GetProcessRequests(group_->ProcessId());
        list = *marked_;
    } else {
        if (!marked_) return;
        list = std::move(*marked_);
        marked_.reset();
    }
    auto guis = context_->GUIs();
    for (auto& e : requestedElements(list)) {
        auto de = std::dynamic_pointer_cast<clsDataElement>(e);
        if (!de) continue;
        // Counters add up across controls: two controls reading one element leave it at 2, and it
        // stays dynamic until both have removed their marks.
        de->DynamicCounter(static_cast<int16_t>(de->DynamicCounter() + (add ? 1 : -1)));
        de->ParamDynamic(de->DynamicCounter() != 0);
        if (guis) guis->ParameterChanged(e, "");
    }
}

void ctlCycle::ClearRequestStatusFlags() {
    if (!group_ || !context_ || !context_->Communication()) return;
    // Uses the group's current requests, not the remembered list, so it sees whatever the host has
    // added so far.
    for (auto& e : requestedElements(context_->Communication()->GetProcessRequests(group_->ProcessId())))
        if (auto de = std::dynamic_pointer_cast<clsDataElement>(e)) ReleaseCommandMark(*context_->Parameters(), *de);
}

void ctlCycle::onInitProperties() {
    BackColor(kDefaultBackColor);
    Interval(kDefaultInterval);
    AutomateDynamicIcons(false);
}

void ctlCycle::onReadProperties(const ui::PropertyBag& bag) {
    BackColor(bag.ReadProperty("BackColor", com::Variant(kDefaultBackColor)).toLong());
    Interval(bag.ReadProperty("Interval", com::Variant(kDefaultInterval)).toLong());
    AutomateDynamicIcons(bag.ReadProperty("AutomateDynamicIcons", com::Variant(false)).toBool());
}

void ctlCycle::onWriteProperties(ui::PropertyBag& bag) {
    bag.WriteProperty("BackColor", com::Variant(backColor_), com::Variant(kDefaultBackColor));
    bag.WriteProperty("Interval", com::Variant(Interval()), com::Variant(kDefaultInterval));
    bag.WriteProperty("AutomateDynamicIcons", com::Variant(automateDynamicIcons_), com::Variant(false));
}

void ctlCycle::onTerminate() {
    // On teardown the first reading is dropped and the marks are removed even while ticked; the
    // group is neither closed nor exited here.
    takeFirstReading();
    UpdateDynamicMarks(false);
}

std::string ctlCycle::state() const {
    std::string s = chk_->value() ? "cycling" : "idle";
    // Ticked with the timer off counts as held, for example after a click while the group was busy
    // or after RemoveRequests; the result then reads "held, interval 4000 ms".
    if (chk_->value() && !tmr_->running()) s = "held";
    return s + ", interval " + std::to_string(Interval()) + " ms";
}

const com::MemberTable* ctlCycle::members() const {
    using M = com::Members<ctlCycle>;
    using V = com::Variant;
    static const com::MemberTable table([] {
        // Extender members come first, then the control's own.
        std::vector<com::Member> m = Control::extenderMembers();
        std::vector<com::Member> own = {
            M::property("Value", kDispValue, [](ctlCycle& c) { return c.Value(); }),
            M::property(
                "Interval", kDispInterval, [](ctlCycle& c) { return c.Interval(); },
                [](ctlCycle& c, const V& v) { c.Interval(v.toLong()); }),
            M::property(
                "BackColor", kDispBackColor, [](ctlCycle& c) { return c.BackColor(); },
                [](ctlCycle& c, const V& v) { c.BackColor(v.toLong()); }),
            M::property(
                "AutomateDynamicIcons", kDispAutomateDynamicIcons, [](ctlCycle& c) { return c.AutomateDynamicIcons(); },
                [](ctlCycle& c, const V& v) { c.AutomateDynamicIcons(v.toBool()); }),
            M::method("Init", kDispInit,
                      [](ctlCycle& c, std::vector<V>& a) {
                          // Init needs both arguments. An empty first argument passes a null
                          // context, and the second is cast to startCycleMode as it is.
                          if (a.size() < 2)
                              throw com::Error(com::err::InvalidProcedureCall, "ctlCycle",
                                               "Invalid procedure call or argument");
                          c.Init(a[0].isEmpty() ? nullptr : a[0].toObject<PXKRT02::IDTMContext>(),
                                 static_cast<startCycleMode>(a[1].toInteger()));
                      }),
            M::method("SetLanguage", kDispSetLanguage,
                      [](ctlCycle& c, std::vector<V>& a) { c.SetLanguage(a.empty() ? 0 : a[0].toLong()); }),
            M::method("Clear", kDispClear, &ctlCycle::Clear),
            M::method("AddRequests", kDispAddRequests, &ctlCycle::AddRequests),
            M::method("RemoveRequests", kDispRemoveRequests, &ctlCycle::RemoveRequests),
        };
        m.insert(m.end(), own.begin(), own.end());
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
