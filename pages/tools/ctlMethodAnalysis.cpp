/*
 * Runs the method analysis as a state machine driven by OK and Cancel. ChangeState moves through
 * idle (0), started (1), file announced (2), file written (3) and the two result states (4 errors,
 * 5 none), and sets the step text, progress and icon timer for each one. Entering state 1 takes
 * the DTM-wide lock item through SetRunningFlag, and a return to 0 from a running state gives it
 * back through ResetRunningFlag, so the lock follows methodState_. State 3 calls
 * WriteAnalysisFile, which dumps the device identity and every data element and fills errorFlag_
 * and errorReport_ for state 4.
 */
#include "pages/tools/ctlMethodAnalysis.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/DtmSettings.h"
#include "core/TransferOnce.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/LayoutRows.h"
#include "pages/tools/ToolTexts.h"
#include "platform/com/Error.h"
#include "platform/com/SafeFile.h"
#include "platform/os/LibraryFolder.h"
#include "platform/os/Settings.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Timer.h"

namespace QDV730DTM {

namespace {

// Data set item whose transient value is the lock shared by every page of this DTM; only one
// method runs at a time.
constexpr const char* kLockItem = "IsMethodRunning";
constexpr const char* kFileName = "Analysis.txt";
// Each tick shows the next of four icon frames, so one full turn of the icon takes two seconds.
constexpr int32_t kIconIntervalMs = 500;
// Status flags from the one above the element's state bits up report an error.
constexpr int32_t kFirstErrorFlag = sf::CommandInProgress << 1;

// Needs both write and search permission, because the file is created inside the folder; an empty
// path never counts as writable.
bool writableFolder(const std::string& folder) { return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0; }

// The fallback when the library folder is not writable: the INI entry Paths/OutputFolder, then
// $XDG_DATA_HOME/QDV730DTM, then $HOME/.local/share/QDV730DTM. It returns empty when none of these
// is set.
std::string outputFolder() {
    std::string folder = os::getPrivateProfileString("Paths", "OutputFolder", "", DtmIniPath());
    if (folder.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            folder = std::string(xdg) + "/QDV730DTM";
        else if (const char* home = std::getenv("HOME"); home && *home)
            folder = std::string(home) + "/.local/share/QDV730DTM";
    }
    return folder;
}

// One "*" a character; an empty value stays empty.
std::string masked(const std::string& value) {
    // Counts UTF-8 characters rather than bytes by skipping continuation bytes (10xxxxxx). For
    // example, "é" is C3 A9 and gives one star, not two.
    size_t characters = 0;
    for (unsigned char c : value)
        if ((c & 0xC0) != 0x80) ++characters;
    return std::string(characters, '*');
}

std::string hexUpper(int32_t value) {
    char buffer[16];
    // The cast makes negative flag words print as their 32-bit pattern, so -1 becomes FFFFFFFF and
    // not a signed value.
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<uint32_t>(value));
    return buffer;
}

}  // namespace

const PageLayout& ctlMethodAnalysisLayout() {
    using namespace layout;
    // The dialog's controls sit in the frame; the timer starts inactive.
    static const PageLayout layout{{6495, 5310},
                                   {
                                       tabbed(ownControl("ctlHeadline", "ctlHeadline1", {0, 0, 6495, 1095}), 7),
                                       frame("method_Analysis", "", {120, 1200, 6255, 3495}),
                                       tabbed(logBox("txt_window", "method_Analysis", {240, 360, 5055, 2175}, true), 3),
                                       tabbed(picture("PictureBox", "method_Analysis", {5520, 360, 615, 615}), 4),
                                       tabbed(pageTimer("IconTimer", 0), 9),
                                       tabbed(textLabel("lblProgBar", "method_Analysis", {240, 2640, 1215, 255}), 6),
                                       tabbed(row("ui.ProgressBar", "ProgBar", -1, "method_Analysis",
                                                  {1680, 2640, 3615, 255}, "", true, {{"min", 0}, {"max", 100}}),
                                              5),
                                       tabbed(button("cmdOk", "method_Analysis", {2520, 3000, 1335, 375}), 2),
                                       tabbed(button("cmdCancel", "method_Analysis", {3960, 3000, 1335, 375}), 1),
                                       tabbed(paramSite(), 10),
                                       tabbed(button("HelpButton", "", {4560, 4800, 1815, 375}), 8),
                                   }};
    return layout;
}

// Wires the three handlers; the whole flow of the method runs through cmdOk_Click, cmdCancel_Click
// and the icon timer.
ctlMethodAnalysis::ctlMethodAnalysis() : PageBase("ctlMethodAnalysis", ctlMethodAnalysisLayout(), kNoHelpPage) {
    get<ui::CommandButton>("cmdOk")->Click.connect([this] { cmdOk_Click(); });
    get<ui::CommandButton>("cmdCancel")->Click.connect([this] { cmdCancel_Click(); });
    get<ui::Timer>("IconTimer")->Tick.connect([this] { IconTimer_Timer(); });
}

void ctlMethodAnalysis::InitControls() {
    PageBase::InitControls();
    // Zeroing methodState_ first makes ChangeState(0) skip ResetRunningFlag, so opening the page
    // never clears a lock that another page holds.
    methodState_ = 0;
    ChangeState(0);
}

void ctlMethodAnalysis::InitLanguageDependedControls(int32_t languageId) {
    PageBase::InitLanguageDependedControls(languageId);
    item("cmdOk")->setCaption(LangText("button_Ok"));
    item("cmdCancel")->setCaption(LangText("button_Cancel"));
    item("lblProgBar")->setCaption(LangText("lbl_progbar"));
    auto frame = item("method_Analysis");
    frame->setCaption(LangText("method_analysis"));
    frame->setToolTipText(LangText("method_analysis_tooltip"));
}

bool ctlMethodAnalysis::ExitControls() {
    // A running method keeps the page open; leaving it would strand the lock item and the
    // half-done steps.
    if (methodState_ != 0) {
        Message("err_cant_terminate_method_in_process", PXKRT02::msgbox::OKOnly);
        Trace("ExitControls", "MethodeState > 0, ReturnValue = FALSE, Method in process");
        return false;
    }
    Trace("ExitControls", "MethodeState = 0, ReturnValue = TRUE");
    return PageBase::ExitControls();
}

void ctlMethodAnalysis::onTerminate() {
    // Only an invoked page that is mid-method holds the lock. Errors are swallowed so termination
    // always reaches PageBase::onTerminate.
    if (!m_InvokeId.empty() && methodState_ != 0) {
        try {
            setLock(false);
        } catch (...) {
        }
        methodState_ = 0;
    }
    PageBase::onTerminate();
}

void ctlMethodAnalysis::setLock(bool running) const {
    GetDTMContext()->Parameters()->Item(kLockItem)->TransientValue(com::Variant(running));
}

bool ctlMethodAnalysis::SetRunningFlag() {
    // An empty, null or non-Boolean value counts as free; toBool's com::Error on other types is
    // caught below.
    const com::Variant running = GetDTMContext()->Parameters()->Item(kLockItem)->TransientValue();
    bool held = false;
    try {
        held = !running.isEmpty() && !running.isNull() && running.toBool();
    } catch (const com::Error&) {
        // a value that is no Boolean holds nothing
    }
    // A set lock that no other open analysis page reports as running is stale, so this page takes
    // it rather than refusing forever.
    if (held && !AnotherMethodRuns()) {
        // Left by a page that went without ending its method, or restored with a saved project:
        // no open page holds it.
        Trace("SetRunningFlag", "Lock held by no open page, taken over");
        held = false;
    }
    if (held) {
        RefuseCommand(GetDTMContext(), PXKRT02::CommandReport::Cause::Running, LangText("unable_to_start_method"),
                      PXKRT02::msgbox::Exclamation);
        return false;
    }
    // Taken here, inside state 1, so the lock is held exactly while methodState_ is 1 to 5.
    setLock(true);
    return true;
}

bool ctlMethodAnalysis::AnotherMethodRuns() const {
    auto guis = GetDTMContext()->GUIs();
    if (!guis) return false;
    // Checks every open GUI of the DTM and skips this page itself, so the page's own earlier state
    // never blocks it.
    for (const auto& id : guis->OpenGUIs()) {
        auto page = std::dynamic_pointer_cast<ctlMethodAnalysis>(guis->GetGUI(id));
        if (page && page.get() != this && page->IsMethodRunning()) return true;
    }
    return false;
}

void ctlMethodAnalysis::ResetRunningFlag() {
    // Relies on methodState_ still holding the old state: ChangeState calls this before
    // MethodState(newState), so the lock is released only when leaving a running state.
    if (methodState_ > 0) setLock(false);
}

void ctlMethodAnalysis::cmdOk_Click() {
    switch (methodState_) {
        case 0:
            // Starting needs at least maintenance user level; lower levels get a refusal report
            // and the state stays 0.
            if (UserLevel() < PXKRT02::userlevel::Maintenance)
                RefuseCommand(GetDTMContext(), PXKRT02::CommandReport::Cause::UserLevel,
                              LangText("error_user_level_too_low"), PXKRT02::msgbox::Exclamation);
            else
                ChangeState(1);
            break;
        case 1:
        case 2:
            // Steps 1 to 2 and 2 to 3; the OK press after the file is written chooses the result
            // step.
            ChangeState(static_cast<int16_t>(methodState_ + 1));
            break;
        case 3:
            ChangeState(errorFlag_ ? 4 : 5);
            break;
        default:
            // From either result state, OK returns to idle and releases the lock.
            ChangeState(0);
            break;
    }
}

void ctlMethodAnalysis::cmdCancel_Click() {
    // Cancel only works before the file is written; from state 3 onwards the button is disabled
    // and OK finishes.
    if (methodState_ == 1 || methodState_ == 2) ChangeState(0);
}

void ctlMethodAnalysis::showIcon(int number) {
    auto picture = get<ui::PictureBox>("PictureBox");
    const std::string file = "\\Resources\\Comm" + std::to_string(number) + ".ico";
    try {
        picture->loadPictureFile(file);
    } catch (const com::Error& e) {
        // A missing icon clears the picture and is only traced, so the method goes on without it.
        picture->setPicture(nullptr);
        Trace("ChangeState", "Icon not loaded: " + file + ": " + e.description());
    }
}

void ctlMethodAnalysis::IconTimer_Timer() {
    // Cycles 1, 2, 3, 4, 1: a counter of 0 (start) or out of range restarts at frame 1, and after
    // 4 the modulo gives 4 % 4 + 1 = 1.
    if (iconCounter_ < 1 || iconCounter_ > 4) iconCounter_ = 1;
    showIcon(iconCounter_);
    iconCounter_ = iconCounter_ % 4 + 1;
}

void ctlMethodAnalysis::setStep(const std::string& text, bool cancel, int progress) {
    get<ui::TextBox>("txt_window")->setText(text);
    item("cmdCancel")->setEnabled(cancel);
    // OK stays enabled at every step because it is the only way forward and back to idle.
    item("cmdOk")->setEnabled(true);
    get<ui::ProgressBar>("ProgBar")->setValue(progress);
}

void ctlMethodAnalysis::ChangeState(int16_t newState) {
    Trace("IDDMethod_ChangeState", "NewState = " + std::to_string(newState));
    auto timer = get<ui::Timer>("IconTimer");
    auto picture = item("PictureBox");
    switch (newState) {
        case 0:
            // Runs before the state is updated, so this releases the lock only if the page was
            // running (see ResetRunningFlag).
            ResetRunningFlag();
            textColor_ = 0;
            setStep(LangText("txt_analysis_state_0"), false, 0);
            showIcon(0);
            picture->setToolTipText(LangText("method_icon_tooltip_state_0"));
            timer->setEnabled(false);
            // Interval 0 as well as disabled keeps the timer from firing until state 1 sets it
            // again.
            timer->setInterval(0);
            break;
        case 1:
            // A refused lock leaves the page idle and returns before MethodState, so the controls
            // keep their state-0 look.
            if (!SetRunningFlag()) {
                methodState_ = 0;
                return;
            }
            setStep(LangText("txt_analysis_state_1"), true, 20);
            picture->setToolTipText(LangText("method_icon_tooltip_state_not_0"));
            timer->setInterval(kIconIntervalMs);
            timer->setEnabled(true);
            break;
        case 2:
            // Shows the target path before anything is written, so the user can still cancel.
            setStep(LangText("txt_analysis_state_2") + "\r\n" + AnalysisFilePath(), true, 40);
            break;
        case 3: {
            std::string header;
            try {
                header = WriteAnalysisFile();
            } catch (const std::exception& e) {
                // A file that cannot be written ends the method; the lock goes with it.
                Trace("WriteAnalysisFile", std::string("Analysis file not written: ") + e.what());
                // The method ran up to here: it failed, nothing was refused.
                const std::string text = LangText("error_analysis_file_not_written", AnalysisFilePath());
                // A write failure shows a message box and reports the command as failed, not
                // refused, because the user was allowed to run it.
                GetDTMContext()->MsgBox(text, PXKRT02::msgbox::OKOnly);
                FailAtOnce(GetDTMContext(), PXKRT02::CommandReport::Cause::None, text);
                // Runs while methodState_ is still 2, so the lock is released; the return then
                // skips MethodState(3).
                ChangeState(0);
                return;
            }
            setStep(LangText("txt_analysis_state_3") + "\r\n" + header, false, 60);
            break;
        }
        case 4:
            // Red step text for the error list; StepTextColor exposes it.
            textColor_ = 255;
            setStep(LangText("txt_analysis_state_4") + "\r\n\r\n" + errorReport_, false, 80);
            break;
        case 5:
            setStep(LangText("txt_analysis_state_5"), false, 90);
            break;
        default:
            break;
    }
    MethodState(newState);
}

// Takes the library folder when it is writable, otherwise the configured or home-based folder, and
// "./Analysis.txt" when neither gives a path.
std::string ctlMethodAnalysis::AnalysisFilePath() const {
    std::string folder = os::libraryFolder();
    if (!writableFolder(folder)) folder = outputFolder();
    return (folder.empty() ? std::string(".") : folder) + "/" + kFileName;
}

std::string ctlMethodAnalysis::WriteAnalysisFile() {
    auto context = GetDTMContext();
    auto parameters = context->Parameters();
    // Cleared on every run so a second analysis does not keep the errors of the first.
    errorFlag_ = false;
    errorReport_.clear();

    auto identity = context->DeviceIdentity();
    // Calls an identity getter through a member-function pointer; with no identity object, each
    // header field stays empty.
    const auto id = [&](com::Variant (PXKRT02::IDeviceIdentity::*getter)() const) {
        return identity ? VariantText(((*identity).*getter)()) : std::string();
    };
    using I = PXKRT02::IDeviceIdentity;
    const std::string header =
        "Device Name= " + id(&I::DeviceName) + "\r\nClassification ID = " + id(&I::ClassificationId) +
        "\r\nDevice Date = " + id(&I::Date) + "\r\nDevice Descriptor = " + id(&I::Descriptor) +
        "\r\nDevice Type Id = " + id(&I::DeviceTypeId) + "\r\nDevice Vendor = " + id(&I::Vendor) +
        "\r\nDevice Version= " + LibraryVersionText(context) + "\r\nManufacturer Id= " + id(&I::ManufacturerId) +
        "\r\nSubDeviceType= " + id(&I::SubDeviceType) +
        "\r\nDataSetState= " + std::to_string(parameters->DataSetState());

    std::string out = header + "\r\n\r\n";
    for (const auto& e : parameters->Elements()) {
        auto element = std::dynamic_pointer_cast<clsDataElement>(e);
        // Values of secret elements are written as stars of the same character count; the unit,
        // status and error text are written as they are.
        const bool secret = element && IsSecretElement(*element);
        const auto value = [&](const com::Variant& v) { return secret ? masked(VariantText(v)) : VariantText(v); };
        out += "[" + e->Name() + "]\r\n";
        // InitialValue, unit, validity, CmdErr and label exist only on clsDataElement; other
        // elements get empty fields and Validity False.
        out += "InitialValue = " + (element ? value(element->InitialValue()) : std::string()) + "\r\n";
        out += "DeviceValue = " + value(e->DeviceValue()) + "\r\n";
        out += "PersistentValue = " + value(e->PersistentValue()) + "\r\n";
        out += "TransientValue = " + value(e->TransientValue()) + "\r\n";
        out += "StrUnit = " + (element ? element->UnitString(context) : std::string()) + "\r\n";
        out += std::string("Validity = ") + (element && element->Validity() ? "True" : "False") + "\r\n";
        out += "CmdErr = " + (element ? element->CmdErr() : std::string()) + "\r\n";
        const int32_t flags = e->StatusFlags();
        out += "StatusFlags = " + std::to_string(flags) + "\r\n\r\n\r\n";
        // Any flag word that reaches the bit above sf::CommandInProgress holds an error bit,
        // because the lower bits are the element's state bits.
        if (flags >= kFirstErrorFlag) {
            errorFlag_ = true;
            errorReport_ += "Surface Label = " + (element ? element->Label() : std::string()) +
                            "\r\nInternal Name = " + e->Name() + "\r\nError Code = " + std::to_string(flags) + ", " +
                            hexUpper(flags) + " (Hex)\r\n\r\n";
        }
    }

    const std::string path = AnalysisFilePath();
    // The folder may not exist yet when the path comes from the output folder; failures here
    // propagate to ChangeState case 3.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    com::FileLock lock(path, com::FileLock::kDefaultWaitMs, com::NamedBy::System);
    // Held under the file lock and written with mode 0600, so only the owner can read the dump.
    // The file is replaced whole, never appended.
    com::replaceFileAtomically(path, out, 0600, com::NamedBy::System);
    return header;
}

const com::MemberTable* ctlMethodAnalysis::members() const {
    using M = com::Members<ctlMethodAnalysis>;
    // Built once from the base table plus IsMethodRunning, so other components can ask this page
    // whether its method is running.
    static const com::MemberTable table([base = PageBase::members()] {
        std::vector<com::Member> m = base->all();
        m.push_back(M::method("IsMethodRunning", 0x60030015, [](ctlMethodAnalysis& p) { return p.IsMethodRunning(); }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
