#pragma once
// The frame's page command: opens the pages of GUI functions of the one instance headlessly, runs
// the user's actions on them with ui::Driver, prints every message box with its answer, prints
// the pages as text and releases them.
//
//   page ID[+ID]... [[@ID] ACTION]...
//   click PATH | type PATH TEXT | tab PATH KEY | wait MS | answer yes|no|ok|cancel
//
// The pages open in the order named, so a page opened after the transaction monitor shows its
// traffic there. "@ID" names the page a click, type or tab acts on; without it the action acts
// on the first page. With several pages each is printed under a heading naming its function.
// PATH is the driver's path ("ctlInput.ctlInpMeasLimits.ctlParameter(3)"). "answer" queues an
// answer for the next message box that offers it; a box with none queued for it is answered by
// the frame's own prompt. "wait" moves the loop's clock, which the device shares. The words are
// checked before any action runs; each PATH is resolved when its action runs, so a control an
// earlier action made can be named, and only a control a person could reach (shown and enabled)
// is acted on. A bad action ends the run with PageUsageError: the caller then writes nothing back.
//
// Each click is judged by what the frame's channel saw while its work lasted and what its page
// said (judgeClick); queued answers that no box took are said at the end. Before a click the
// frame waits until the pages have their connection and their data, as a person would; after
// it, until the pages' work has ended: no hourglass, no answer on its way. The patience is per
// answer, not per command: an answer that does not come within the channel's bound ends the
// connection, and a page that shows the hourglass that long with nothing on its way has its
// connections ended too; its run then ends with what it got.

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/FrameCommunication.h"
#include "platform/com/Object.h"
#include "platform/runtime/IPrompt.h"

namespace ui {
class Scheduler;
}

namespace host {

// What the waits of one command may come to: a day of the device's time.
inline constexpr int64_t kMaxPageWaitMs = 24LL * 60 * 60 * 1000;

struct PageAction {
    enum class Kind { Click, Type, Tab, Wait, Answer };
    Kind kind;
    std::string path;             // Click, Type, Tab
    std::string text;             // Type: the text; Tab: the key
    int64_t ms = 0;               // Wait
    int32_t answer = 0;           // Answer
    std::optional<int32_t> page;  // the function of the page acted on; none: the first page
};

// The command's words after "page": the functions whose pages open, and the actions.
struct PageCommand {
    std::vector<int32_t> functions;
    std::vector<PageAction> actions;
};

// A bad action on the command line (exit status 2).
struct PageUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The page of a function could not be served (exit status 1).
struct PageRefused : std::runtime_error {
    PageRefused(int32_t id, const std::string& what) : std::runtime_error(what), function(id) {}
    int32_t function;
};

// Raises PageUsageError for a function id that is no whole number or is named twice, an unknown
// word, a missing argument, a wait that is not a whole number of milliseconds (digits only) or
// that takes the command's waits above kMaxPageWaitMs, an unknown answer, or "@ID" before an
// action that acts on no page or naming a page the command does not open.
PageCommand parsePageCommand(const std::vector<std::string>& words);

// What the page's message boxes said while one click's work lasted.
struct BoxesSeen {
    bool asked = false;      // a question (Yes/No) was put to the user
    bool confirmed = false;  // a question was answered Yes
    std::string warning;     // the first warning box (exclamation or critical icon), "" for none
};

// Message boxes of the page, each printed with the answer it got. A queued answer goes to the
// next box that offers its button; a box that offers none of the queued answers (an OK-only error
// box while a Yes waits) is answered by the frame's prompt, as with no queue, and the queued
// answers wait for a box that offers them.
class PageMessageBoxes : public PXKRT02::IPrompt {
  public:
    PageMessageBoxes(std::shared_ptr<PXKRT02::IPrompt> prompt, std::ostream& out)
        : prompt_(std::move(prompt)), out_(out) {}
    std::string typeName() const override { return "PageMessageBoxes"; }
    void ShowError(const std::string& text) override;
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
    void ReportCommand(const PXKRT02::CommandReport&) override {}
    void queue(int32_t answer) { answers_.push_back(answer); }
    // What the boxes since the last call said.
    BoxesSeen take() { return std::exchange(seen_, BoxesSeen()); }
    // The queued answers no box has taken, in the order queued.
    const std::deque<int32_t>& unused() const { return answers_; }

  private:
    std::shared_ptr<PXKRT02::IPrompt> prompt_;
    std::ostream& out_;
    std::deque<int32_t> answers_;
    BoxesSeen seen_;
};

struct PageToOpen {
    int32_t function = 0;
    com::ObjectPtr page;  // the page object, not yet initialised
    std::string invokeId;
    std::string functionCall;
};

struct PageRun {
    std::vector<PageToOpen> pages;  // in the order they open
    com::ObjectPtr dtm;             // the instance
    ui::Scheduler* loop = nullptr;
    std::shared_ptr<PageMessageBoxes> boxes;
    // The frame's channel to the device: what it saw judges each click, and ending its
    // connections ends the runs of a page that waits for good (none: no device).
    std::shared_ptr<FrameCommunication> channel;
};

// What became of a click, judged by what the frame's channel saw while its work lasted and by
// what its page said.
struct ClickVerdict {
    enum class Kind {
        Nothing,        // the click did not reach the device
        CarriedOut,     // text: what was cut off after its writes were answered, "" for nothing
        NotCarriedOut,  // text: the frame's error line, "partly carried out" where writes went through
        Unknown,        // a write got no answer: the device may have carried it out; text as above
    };
    Kind kind = Kind::Nothing;
    std::string text;
};

// What the frame saw of one click.
struct ClickSeen {
    // The channel's exchanges while the click's work lasted.
    std::span<const FrameCommunication::Exchange> during = {};
    // The click was confirmed or started a run of its page.
    bool command = false;
    // The click put a question, whatever it got.
    bool asked = false;
    // The page's own failure report during the click, "" for none.
    std::string warning = {};
    // The page had no connection when the click ran: the exchange that ended it.
    std::optional<FrameCommunication::Exchange> connectionGone = {};
};

// A click on a page whose connection was gone is not carried out unless the click made a new
// one. A click that wrote is judged by its writes: each answered without an error and the page
// reporting no failure, it was carried out (reads after them that failed only cut its read-back
// off); a write refused, answered busy or lost, or a failure the page reports (its writes stopped
// before all went out), and it was not: "partly" where writes went through; a write left without
// an answer, its outcome is unknown. A click that only read (a read button) was not carried out
// when a read or the connection was left without an answer. A command that sent nothing was not
// carried out when its page says so.
ClickVerdict judgeClick(const std::string& path, const ClickSeen& seen);

struct PageOutcome {
    bool changed = false;       // the data set changed: the caller saves the project
    std::string notCarriedOut;  // a command or click that was not carried out, and why
};

// Opens the pages, runs the actions, lets a confirmed command finish on the pages' clock, prints
// the pages and releases them, the last opened first. A bad action raises PageUsageError, a page
// that cannot open PageRefused, after the open pages have been released.
PageOutcome runPage(const PageRun& run, const std::vector<PageAction>& actions, std::ostream& out);

}  // namespace host
