#pragma once
// The frame's prompt while pages are open: every message box is printed with the answer it got,
// answers the command queued go to the boxes that offer them, and what the pages report of their
// commands is gathered for the frame's verdict and its wait.
//
// A queued answer goes to the next box that offers its button; a box that offers none of the
// queued answers (an OK-only error box while a Yes waits) is answered by the frame's own prompt,
// as with no queue, and the queued answers wait for a box that offers them.

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/IPrompt.h"

namespace host {

class PagePrompt : public PXKRT02::IPrompt {
  public:
    // prompt answers what no queued answer does (nullptr: each box's default); boxes print to out.
    PagePrompt(std::shared_ptr<PXKRT02::IPrompt> prompt, std::ostream& out) : prompt_(std::move(prompt)), out_(out) {}

    std::string typeName() const override { return "PagePrompt"; }
    void ShowError(const std::string& text) override;
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
    void ReportCommand(const PXKRT02::CommandReport& report) override;

    void queue(int32_t answer) { answers_.push_back(answer); }
    // The queued answers no box has taken, in the order queued.
    const std::deque<int32_t>& unused() const { return answers_; }

    // What the pages reported since the last call, in order.
    std::vector<PXKRT02::CommandReport> take() { return std::exchange(reports_, {}); }
    // A page's work is under way: a command, or the reading of the data it shows first. Work the
    // device goes on with alone is no longer, once seen going on.
    bool working() const { return !open_.empty(); }

  private:
    std::shared_ptr<PXKRT02::IPrompt> prompt_;
    std::ostream& out_;
    std::deque<int32_t> answers_;
    std::vector<PXKRT02::CommandReport> reports_;
    std::set<std::pair<PXKRT02::CommandReport::Work, std::string>> open_;  // begun, not ended nor going on
};

}  // namespace host
