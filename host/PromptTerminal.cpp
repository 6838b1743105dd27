#include "host/PromptTerminal.h"

#include <istream>
#include <ostream>

#include "platform/com/Variant.h"
#include "platform/ui/Driver.h"

namespace host {

void PromptTerminal::ShowError(const std::string& text) { out_ << "Error: " << ui::printable(text) << std::endl; }

int32_t PromptTerminal::MsgBox(const std::string& text, int32_t style, const std::string& title) {
    const auto buttons = PXKRT02::msgbox::buttons(style);
    const int32_t fallback = PXKRT02::msgbox::defaultAnswer(style);
    while (true) {
        if (!title.empty()) out_ << ui::printable(title) << ": ";
        out_ << ui::printable(text) << " [";
        for (size_t i = 0; i < buttons.size(); ++i) out_ << (i ? "/" : "") << buttons[i].name;
        out_ << "] " << std::flush;
        std::string line;
        if (!std::getline(in_, line)) {
            out_ << std::endl;
            return fallback;
        }
        const std::string answer = com::lcase(com::trim(line));
        if (answer.empty()) return fallback;
        for (const auto& b : buttons) {
            const std::string name = com::lcase(b.name);
            if (answer == name || answer == name.substr(0, 1)) return b.answer;
        }
    }
}

}  // namespace host
