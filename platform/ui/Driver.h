#pragma once
// Drives a page as a user would, for tests and for the command-line frame: find a control by
// its path, click it, type into it, select a tab, scroll, move the focus, let time pass, and
// write the page's controls as plain text.
//
// A path names controls from the page down through nested user controls, separated by ".";
// a member of a control array is written name(index): "ctlInput.ctlInpMeasLimits.ctlParameter(3)".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UserControl.h"

namespace ui {

class Driver {
  public:
    explicit Driver(UserControlPtr page);

    const UserControlPtr& page() const { return page_; }

    // The control at path; Control not found (730) when there is none.
    ControlPtr find(const std::string& path) const;
    template <class T>
    std::shared_ptr<T> get(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }

    // The user's actions; False when the control did not take it (disabled, hidden, locked,
    // or a kind that has no such action). After type, the control's lastTyped says whether it
    // took the text and why not (a field may take the keys and still refuse the text).
    bool click(const std::string& path);
    bool type(const std::string& path, const std::string& text, bool commit = true);
    bool key(const std::string& path, int16_t keyCode, int16_t shift = 0);
    bool menu(const std::string& path, int16_t item);
    bool selectTab(const std::string& path, int16_t position);
    bool selectTab(const std::string& path, const std::string& key);
    bool scroll(const std::string& path, int16_t value);
    // Moves the focus to the control at path: ExitFocus on the user controls that lose it
    // (innermost first), EnterFocus on those that gain it (outermost first).
    void focus(const std::string& path);

    // Runs what is queued and lets ms pass on the current scheduler.
    void advance(int64_t ms);

    // One control as its dump line shows it (without indentation).
    std::string state(const std::string& path) const;

  private:
    UserControlPtr page_;
    std::vector<UserControl*> focusChain_;  // outermost first
};

// The length of the UTF-8 character at pos (1 to 4); 0 when the bytes there are no UTF-8
// (overlong forms and surrogates included).
size_t utf8Length(std::string_view text, size_t pos);
// True when the character of that length at pos can break a line or reorder it on a terminal: a
// control character (C0, DEL, C1 with U+0085), the line and paragraph separators (U+2028, U+2029)
// and the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
bool breaksLine(std::string_view text, size_t pos, size_t length);

// Text as a terminal may show it on one line, each escape reading one way: every character that
// breaksLine, and bytes that are no UTF-8, written as \xNN byte by byte, and a backslash doubled
// (so a text that holds "\x0D" does not pass for an escaped CR). Every text the frame prints goes
// through it.
std::string printable(std::string_view text);
// A quoted field of a page dump: the text as printable gives it with `"` written as \", in
// quotes; whatever the text holds, the field ends at its closing quote.
std::string quoted(std::string_view text);
// A text a one-line message echoes: the text as printable gives it with `'` written as \', in
// single quotes; the echo ends at its closing quote. The message around it is escaped piece by
// piece (printable), not again as a whole.
std::string echo(std::string_view text);

// The controls of a page as plain text, one line per control, indented by container and by
// nested user control, in the order of each collection.
std::string dumpPage(const UserControl& page);
// The dump line of one control (without indentation). Its texts are escaped field by field, so
// a control's own state writes its texts with quoted or printable.
std::string describeControl(const Control& c);

}  // namespace ui
