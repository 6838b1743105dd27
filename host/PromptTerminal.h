#pragma once
// The frame's answers to an instance's messages on a terminal: errors are written out, a
// message box shows its text and buttons and reads the answer as a line (the button's first
// letter or name, either case; an empty line or the end of input takes the default button).

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/runtime/IPrompt.h"

namespace host {

class PromptTerminal : public PXKRT02::IPrompt {
  public:
    PromptTerminal(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::string typeName() const override { return "PromptTerminal"; }

    void ShowError(const std::string& text) override;
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
    // A person sees what became of a command on the page itself.
    void ReportCommand(const PXKRT02::CommandReport&) override {}

  private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace host
