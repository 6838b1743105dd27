#include "host/PromptScript.h"

namespace host {

int32_t PromptScript::MsgBox(const std::string& text, int32_t style, const std::string&) {
    int32_t a = PXKRT02::msgbox::defaultAnswer(style);
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    boxes.push_back({text, style, a});
    return a;
}

}  // namespace host
