#pragma once
// The frame's page command: opens the page of a GUI function headlessly, runs the user's
// actions on it with ui::Driver, prints every message box with its answer, prints the page as
// text and releases it.
//
//   page ID [ACTION]...
//   click PATH | type PATH TEXT | tab PATH KEY | wait MS | answer yes|no|ok|cancel
//
// PATH is the driver's path ("ctlInput.ctlInpMeasLimits.ctlParameter(3)"). "answer" queues the
// answer of the next message box; with none queued the frame's own prompt answers. "wait" moves
// the loop's clock, which the device shares. The words are checked before any action runs; each
// PATH is resolved when its action runs, so a control an earlier action made can be named, and
// only a control a person could reach (shown and enabled) is acted on. A bad action ends the run
// with PageUsageError: the caller then writes nothing back.

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
    std::string path;    // Click, Type, Tab
    std::string text;    // Type: the text; Tab: the key
    int64_t ms = 0;      // Wait
    int32_t answer = 0;  // Answer
};

// A bad action on the command line (exit status 2).
struct PageUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The page could not be served (exit status 1).
struct PageRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The actions after the function id; raises PageUsageError for an unknown word, a missing
// argument, a wait that is not a whole number of milliseconds (digits only) or that takes the
// command's waits above kMaxPageWaitMs, or an unknown answer.
std::vector<PageAction> parsePageActions(const std::vector<std::string>& words);

// Message boxes of the page: answered from the queue, else by the frame's prompt; each one is
// printed with its answer.
class PageMessageBoxes : public PXKRT02::IPrompt {
  public:
    PageMessageBoxes(std::shared_ptr<PXKRT02::IPrompt> prompt, std::ostream& out)
        : prompt_(std::move(prompt)), out_(out) {}
    std::string typeName() const override { return "PageMessageBoxes"; }
    void ShowError(const std::string& text) override;
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
    void queue(int32_t answer) { answers_.push_back(answer); }

  private:
    std::shared_ptr<PXKRT02::IPrompt> prompt_;
    std::ostream& out_;
    std::deque<int32_t> answers_;
};

struct PageRun {
    com::ObjectPtr page;  // the page object, not yet initialised
    com::ObjectPtr dtm;   // the instance
    std::string invokeId;
    std::string functionCall;
    ui::Scheduler* loop = nullptr;
    std::shared_ptr<PageMessageBoxes> boxes;
};

// Opens the page, runs the actions, prints the page and releases it. Returns whether the data
// set changed (the caller then saves the project). A bad action raises PageUsageError after the
// page has been released.
bool runPage(const PageRun& run, const std::vector<PageAction>& actions, std::ostream& out);

}  // namespace host
