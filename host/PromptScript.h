#pragma once
// The frame's answers to an instance's messages, from a script: the answers are taken in
// order, the default button answers once the script is used up. Every message is kept, and every
// report of a command.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/runtime/IPrompt.h"

namespace host {

class PromptScript : public PXKRT02::IPrompt {
  public:
    struct Box {
        std::string text;
        int32_t style;
        int32_t answer;
    };

    std::string typeName() const override { return "PromptScript"; }

    void ShowError(const std::string& text) override { errors.push_back(text); }
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override;
    void ReportCommand(const PXKRT02::CommandReport& report) override { reports.push_back(report); }

    void answer(int32_t a) { answers.push_back(a); }

    std::deque<int32_t> answers;
    std::vector<Box> boxes;
    std::vector<std::string> errors;
    std::vector<PXKRT02::CommandReport> reports;
};

}  // namespace host
