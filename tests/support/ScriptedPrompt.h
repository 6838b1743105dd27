#pragma once
// Message boxes for tests: each is kept with its style and answered from a script; with the
// script empty, by a fixed answer when one is set, else by the box's default button. What the
// instance reports of its commands is kept too.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/IPrompt.h"

namespace testsupport {

class ScriptedPrompt : public PXKRT02::IPrompt {
  public:
    struct Box {
        std::string text;
        int32_t style;
    };

    std::string typeName() const override { return "ScriptedPrompt"; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    int32_t MsgBox(const std::string& text, int32_t style, const std::string&) override {
        boxes.push_back({text, style});
        if (answers.empty()) return otherwise.value_or(PXKRT02::msgbox::defaultAnswer(style));
        const int32_t a = answers.front();
        answers.pop_front();
        return a;
    }

    void ReportCommand(const PXKRT02::CommandReport& report) override { reports.push_back(report); }

    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes) t.push_back(b.text);
        return t;
    }
    std::vector<int32_t> styles() const {
        std::vector<int32_t> s;
        for (const auto& b : boxes) s.push_back(b.style);
        return s;
    }

    std::deque<int32_t> answers;
    std::optional<int32_t> otherwise;
    std::vector<Box> boxes;
    std::vector<std::string> errors;
    std::vector<PXKRT02::CommandReport> reports;
};

}  // namespace testsupport
