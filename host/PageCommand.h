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
// Each click is judged (platform/runtime/Verdict) by what its page reported of it and what the
// frame's channel saw while its work lasted, and said on a line of its own; a click the page refuses
// for what was entered, while a field of it holds a text typed that it did not take, is refused for
// that text.
// Queued answers that no box took are said at the end. Answers queued before the first action
// serve the boxes the pages show while they open (the check of a foreign device). Before a click
// the frame waits until every page has its connection and the data it reads first and no page's
// command is under way, as a person would; after it, until the work it started has ended. The
// pages' cyclic reading holds nothing back. The patience is per answer, not per command: an answer
// that does not come within the channel's bound ends the connection; a page that waits that long
// with nothing on its way has its connections ended by the frame, which says so, and its run ends
// with what it got.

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
#include "host/PagePrompt.h"
#include "platform/com/Object.h"
#include "platform/runtime/Verdict.h"

namespace ui {
class Scheduler;
}

namespace host {

// The frame judges every command with the one judge beside the runtime.
using PXKRT02::failedLine;
using PXKRT02::goingOn;
using PXKRT02::Happened;
using PXKRT02::judge;
using PXKRT02::Verdict;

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

// A bad action on the command line (exit status 2); its message as it is shown (escaped, each
// echo with ui::echo).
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

struct PageToOpen {
    int32_t function = 0;
    com::ObjectPtr page;  // the page object, not yet initialised
    std::string invokeId;
    std::string functionCall;
};

struct PageRun {
    std::vector<PageToOpen> pages = {};  // in the order they open
    com::ObjectPtr dtm = {};             // the instance
    ui::Scheduler* loop = nullptr;
    std::shared_ptr<PagePrompt> prompt = {};
    // The frame's channel to the device: what it saw judges each click, and ending its
    // connections ends the runs of a page that waits for good (none: no device).
    std::shared_ptr<FrameCommunication> channel = {};
};

struct PageOutcome {
    bool changed = false;  // the data set changed: the caller saves the project
    // The clicks not carried out (or perhaps not) and the texts typed that the page held back (for
    // the user level, say), in order.
    std::vector<Verdict> failed;
    // The texts typed that their fields did not take, each as its line says it (as shown), in order.
    std::vector<std::string> notTaken = {};
};

// Opens the pages, runs the actions, lets a confirmed command finish on the pages' clock, prints
// the pages and releases them, the last opened first. A bad action raises PageUsageError, a page
// that cannot open PageRefused, after the open pages have been released.
PageOutcome runPage(const PageRun& run, const std::vector<PageAction>& actions, std::ostream& out);

}  // namespace host
