#include "host/PagePrompt.h"

#include <algorithm>
#include <ostream>

#include "platform/ui/Driver.h"

namespace host {

void PagePrompt::ShowError(const std::string& text) {
    out_ << "Error: " << ui::printable(text) << '\n';
    if (prompt_) prompt_->ShowError(text);
}

int32_t PagePrompt::MsgBox(const std::string& text, int32_t style, const std::string& title) {
    const auto offered = PXKRT02::msgbox::buttons(style);
    const auto queued = std::find_if(answers_.begin(), answers_.end(), [&](int32_t a) {
        return std::any_of(offered.begin(), offered.end(), [a](const auto& b) { return b.answer == a; });
    });
    int32_t answer;
    if (queued != answers_.end()) {
        answer = *queued;
        answers_.erase(queued);
    } else {
        answer = prompt_ ? prompt_->MsgBox(text, style, title) : PXKRT02::msgbox::defaultAnswer(style);
    }
    out_ << "Message: " << ui::printable(text) << " -> " << PXKRT02::msgbox::answerName(answer) << '\n';
    return answer;
}

void PagePrompt::ReportCommand(const PXKRT02::CommandReport& report) {
    using Event = PXKRT02::CommandReport::Event;
    if (report.event == Event::Begun && !report.id.empty())
        open_.insert({report.work, report.id});
    else if (report.event == Event::CarriedOut || report.event == Event::Failed || report.event == Event::Continues)
        open_.erase({report.work, report.id});
    reports_.push_back(report);
    if (prompt_) prompt_->ReportCommand(report);
}

}  // namespace host
