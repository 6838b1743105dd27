/*
 * Drives a page as a user would and renders it as text. A dotted path is split at its top-level
 * dots, and each part is looked up as a child of the user control found before it. The control
 * found then gets the simulated action: the toolkit's own kinds through their own methods, other
 * controls through UserInput. Dumps print one describeControl line per control, indented by
 * container and by nested page. All text goes through one escaping, which hex-escapes invalid
 * UTF-8 and characters that break or reorder a line.
 */
#include "platform/ui/Driver.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "platform/com/Error.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Timer.h"

namespace ui {

namespace {

// Dots inside parentheses stay in the part, so "grid(3).cell" gives "grid(3)" and "cell"; an empty
// path gives one empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    for (char ch : path) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == '.' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    parts.push_back(cur);
    return parts;
}

// "name" or "name(index)" with the index in digits only, as a control array numbers its members;
// anything else names no control (rather than some other member).
ControlPtr child(const UserControl& uc, const std::string& ref) {
    auto open = ref.find('(');
    if (open != std::string::npos) {
        // The characters between the opening parenthesis and the last character; for "Box(12)"
        // that is "12".
        const std::string digits = ref.substr(open + 1, ref.size() - open - 2);
        // Checking the length first keeps stoi from overflowing: at most five digits, then a value
        // of at most 32767, so "Box(40000)" is refused.
        const bool wellFormed = ref.back() == ')' && !digits.empty() && digits.size() <= 5 &&
                                digits.find_first_not_of("0123456789") == std::string::npos &&
                                std::stoi(digits) <= INT16_MAX;
        if (!wellFormed) throw com::Error(kControlNotFound, ref, "Control not found: " + ref);
        return uc.item(ref.substr(0, open), static_cast<int16_t>(std::stoi(digits)));
    }
    // Without parentheses a single control of that name is tried first, then item with the name
    // alone.
    ControlPtr c = uc.find(ref, std::nullopt);
    return c ? c : uc.item(ref);
}

// Default stream formatting with six significant digits: 50 prints "50" and 0.25 prints "0.25".
std::string number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// The key comes first, then the file name after the last slash; with no slash, npos + 1 wraps to 0
// and the whole path is printed.
std::string pictureText(const PicturePtr& p) {
    if (!p) return "none";
    if (!p->key.empty()) return printable(p->key);
    if (!p->file.empty()) return printable(p->file.substr(p->file.find_last_of('/') + 1));
    return "blank";
}

// Kind-specific fields come first, then the control's own state(), joined by a space when both are
// present.
std::string kindState(const Control& c) {
    std::string s;
    switch (c.kind()) {
        case ControlKind::CheckBox:
            // Each static_cast relies on kind() matching the control's concrete class.
            s = "value=" + std::to_string(static_cast<const CheckBox&>(c).value());
            break;
        case ControlKind::OptionButton:
            s = static_cast<const OptionButton&>(c).value() ? "value=True" : "value=False";
            break;
        case ControlKind::TextBox: {
            auto& t = static_cast<const TextBox&>(c);
            s = "text=" + quoted(t.displayText());
            if (t.locked()) s += " locked";
            break;
        }
        case ControlKind::PictureBox:
            if (auto& p = static_cast<const PictureBox&>(c).picture()) s = "picture=" + pictureText(p);
            break;
        case ControlKind::Image:
            if (auto& p = static_cast<const Image&>(c).picture()) s = "picture=" + pictureText(p);
            break;
        case ControlKind::VScrollBar: {
            auto& v = static_cast<const VScrollBar&>(c);
            s = "value=" + std::to_string(v.value()) + " range=" + std::to_string(v.min()) + ".." +
                std::to_string(v.max());
            break;
        }
        case ControlKind::Timer: {
            auto& t = static_cast<const Timer&>(c);
            s = "interval=" + std::to_string(t.interval()) + (t.running() ? " running" : " stopped");
            break;
        }
        case ControlKind::Menu:
            if (static_cast<const Menu&>(c).checked()) s = "checked";
            break;
        case ControlKind::TabStrip: {
            auto& t = static_cast<const TabStrip&>(c);
            s = "tabs:";
            for (auto& tab : t.tabs())
                s += std::string(" ") + (tab->selected() ? "*" : "") + "[" + printable(tab->key()) + "] " +
                     quoted(tab->caption());
            break;
        }
        case ControlKind::StatusBar: {
            auto& b = static_cast<const StatusBar&>(c);
            s = "panels:";
            for (auto& p : b.panels()) {
                s += " [" + printable(p->key) + "] " + quoted(p->text);
                if (p->picture) s += " image=" + pictureText(p->picture);
                if (!p->visible) s += " hidden";
            }
            break;
        }
        case ControlKind::ImageList: {
            auto& l = static_cast<const ImageList&>(c);
            s = "images:";
            for (auto& p : l.images()) s += " " + pictureText(p);
            break;
        }
        case ControlKind::ProgressBar: {
            auto& p = static_cast<const ProgressBar&>(c);
            s = "value=" + number(p.value()) + " range=" + number(p.min()) + ".." + number(p.max());
            break;
        }
        default:
            break;
    }
    std::string own = c.state();
    if (!own.empty()) s += (s.empty() ? "" : " ") + own;
    return s;
}

// Lists only the controls whose container is the given one, so each control appears once, under
// its frame or picture box.
void dumpInto(std::ostringstream& out, const UserControl& page, const Control* container, int depth) {
    for (auto& c : page.controls()) {
        if (c->container() != container) continue;
        out << std::string(depth * 2, ' ') << describeControl(*c) << "\n";
        if (c->isContainer()) dumpInto(out, page, c.get(), depth + 1);
        // A nested user control's own controls are listed beneath it, starting again from its top
        // level.
        if (auto uc = std::dynamic_pointer_cast<UserControl>(c)) dumpInto(out, *uc, nullptr, depth + 1);
    }
}

// Outermost page first; the control itself goes last when it is a user control, so a field on a
// page gives [page, field].
std::vector<UserControl*> chainOf(const Control& c) {
    std::vector<UserControl*> chain;
    for (UserControl* p = c.page(); p; p = p->page()) chain.insert(chain.begin(), p);
    if (c.kind() == ControlKind::UserControl)
        chain.push_back(const_cast<UserControl*>(static_cast<const UserControl*>(&c)));
    return chain;
}

}  // namespace

// Returns the byte length of the UTF-8 sequence at pos, or 0 when it is not valid. A lead byte
// from 0x80 to 0xC1 or above 0xF4 gives 0, and so does a missing or wrong continuation byte. C3 A9
// gives 2; C3 alone at the end gives 0.
size_t utf8Length(std::string_view s, size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    for (size_t k = 1; k < length; ++k)
        if (pos + k >= s.size() || (static_cast<unsigned char>(s[pos + k]) & 0xC0) != 0x80) return 0;
    // Overlong forms and surrogates are no UTF-8 either.
    if (length >= 3) {
        const auto second = static_cast<unsigned char>(s[pos + 1]);
        if (length == 3 && ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0))) return 0;
        if (length == 4 && ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))) return 0;
    }
    return length;
}

// Whether the character at pos, of the given length, is a control character or a mark that could
// break or reorder a dump line; the caller hex-escapes every byte of such a character.
bool breaksLine(std::string_view s, size_t pos, size_t length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[pos + k]); };
    switch (length) {
        case 1:
            return byte(0) < 0x20 || byte(0) == 0x7F;
        case 2:
            // C1, and the Arabic letter mark (U+061C).
            return (byte(0) == 0xC2 && byte(1) < 0xA0) || (byte(0) == 0xD8 && byte(1) == 0x9C);
        case 3:
            // U+200E, U+200F, U+2028 to U+202E, U+2066 to U+2069.
            if (byte(0) != 0xE2) return false;
            return (byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xA8 && byte(2) <= 0xAE))) ||
                   (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9);
        default:
            return false;
    }
}

namespace {

// The one escaping of the frame's texts; a quoted field or an echo escapes its quote as well (none:
// no quote).
void escapeInto(std::string& out, std::string_view s, char quote) {
    static const char* const hex = "0123456789ABCDEF";
    auto escape = [&](unsigned char ch) {
        out += "\\x";
        out += hex[ch >> 4];
        out += hex[ch & 0xF];
    };
    for (size_t pos = 0; pos < s.size();) {
        const auto lead = static_cast<unsigned char>(s[pos]);
        const size_t length = utf8Length(s, pos);
        // A byte that starts no valid sequence is escaped alone and the scan goes on at the next
        // byte, so the characters after a bad byte survive.
        if (length == 0) {
            escape(lead);
            ++pos;
            continue;
        }
        if (breaksLine(s, pos, length)) {
            for (size_t k = 0; k < length; ++k) escape(static_cast<unsigned char>(s[pos + k]));
        } else if (lead == '\\' || (quote != 0 && lead == static_cast<unsigned char>(quote))) {
            out += '\\';
            out += static_cast<char>(lead);
        } else {
            // Valid printable sequences are copied whole, multibyte ones included.
            out.append(s, pos, length);
        }
        pos += length;
    }
}

// The text escaped between two of quote, which it escapes too.
std::string enclosed(std::string_view s, char quote) {
    std::string out;
    out.reserve(s.size() + 2);
    out += quote;
    escapeInto(out, s, quote);
    out += quote;
    return out;
}

}  // namespace

std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    escapeInto(out, s, 0);
    return out;
}

std::string quoted(std::string_view s) { return enclosed(s, '"'); }

std::string echo(std::string_view s) { return enclosed(s, '\''); }

std::string describeControl(const Control& c) {
    // Field order: name, type, caption, kind state, then the hidden and disabled flags.
    std::string line = printable(c.displayName()) + ": " + c.typeName();
    if (!c.caption().empty()) line += " " + quoted(c.caption());
    std::string st = kindState(c);
    if (!st.empty()) line += " " + st;
    if (!c.visible()) line += " hidden";
    // A disabled timer does not get the word; its kind state already prints running or stopped.
    if (!c.enabled() && c.kind() != ControlKind::Timer) line += " disabled";
    return line;
}

std::string dumpPage(const UserControl& page) {
    std::ostringstream out;
    out << page.typeName() << "\n";
    // Top-level controls, whose container is nullptr, start at depth 1 with a two-space indent.
    dumpInto(out, page, nullptr, 1);
    return out.str();
}

Driver::Driver(UserControlPtr page) : page_(std::move(page)) {
    if (!page_) throw com::Error(com::err::ObjectVariableNotSet, "Driver", "Object variable not set");
}

ControlPtr Driver::find(const std::string& path) const {
    ControlPtr c;
    const UserControl* at = page_.get();
    for (auto& part : splitPath(path)) {
        // A part after a control that is no user control finds nothing: "Button1.x" raises Control
        // not found.
        if (!at) throw com::Error(kControlNotFound, path, "Control not found: " + path);
        c = child(*at, part);
        // Becomes nullptr when the control found is not a user control, so only a further part
        // fails.
        at = dynamic_cast<const UserControl*>(c.get());
    }
    return c;
}

bool Driver::click(const std::string& path) {
    ControlPtr c = find(path);
    switch (c->kind()) {
        case ControlKind::Label:
            return static_cast<Label&>(*c).userClick();
        case ControlKind::CommandButton:
            return static_cast<CommandButton&>(*c).userClick();
        case ControlKind::CheckBox:
            return static_cast<CheckBox&>(*c).userClick();
        case ControlKind::OptionButton:
            return static_cast<OptionButton&>(*c).userClick();
        case ControlKind::PictureBox:
            return static_cast<PictureBox&>(*c).userClick();
        case ControlKind::Image:
            return static_cast<Image&>(*c).userClick();
        case ControlKind::Menu:
            return static_cast<Menu&>(*c).userClick();
        default:
            // Any other kind, such as a text box or a tab strip, takes the click only if it
            // implements UserInput; otherwise the result is false.
            if (auto in = std::dynamic_pointer_cast<UserInput>(c)) return in->userClick();
            return false;
    }
}

bool Driver::type(const std::string& path, const std::string& text, bool commit) {
    ControlPtr c = find(path);
    if (auto t = std::dynamic_pointer_cast<TextBox>(c)) {
        // A refused text returns false without leaving the box; with commit, a taken text is
        // followed by userLeave, which ends the edit.
        if (!t->userType(text)) return false;
        if (commit) t->userLeave();
        return true;
    }
    if (auto in = std::dynamic_pointer_cast<UserInput>(c)) return in->userType(text, commit);
    // Records on the control that it takes no text, so lastTyped accounts for the false.
    c->setLastTyped(Typed::NoText);
    return false;
}

bool Driver::key(const std::string& path, int16_t keyCode, int16_t shift) {
    ControlPtr c = find(path);
    if (auto t = std::dynamic_pointer_cast<TextBox>(c)) return t->userKey(keyCode, shift);
    if (auto in = std::dynamic_pointer_cast<UserInput>(c)) return in->userKey(keyCode, shift);
    return false;
}

bool Driver::menu(const std::string& path, int16_t item) {
    if (auto in = std::dynamic_pointer_cast<UserInput>(find(path))) return in->userMenu(item);
    return false;
}

bool Driver::selectTab(const std::string& path, int16_t position) {
    auto strip = std::dynamic_pointer_cast<TabStrip>(find(path));
    return strip && strip->userSelect(position);
}

bool Driver::selectTab(const std::string& path, const std::string& key) {
    auto strip = std::dynamic_pointer_cast<TabStrip>(find(path));
    if (!strip) return false;
    auto tab = strip->find(key);
    // Looks up the tab by key and selects it by its index; an unknown key gives false.
    return tab && strip->userSelect(tab->index());
}

bool Driver::scroll(const std::string& path, int16_t value) {
    auto bar = std::dynamic_pointer_cast<VScrollBar>(find(path));
    return bar && bar->userScroll(value);
}

void Driver::focus(const std::string& path) {
    std::vector<UserControl*> next = chainOf(*find(path));
    size_t common = 0;
    while (common < next.size() && common < focusChain_.size() && next[common] == focusChain_[common]) ++common;
    auto old = focusChain_;
    focusChain_ = next;
    // Exits run innermost first and stop above the common prefix; enters then run outermost first.
    // From [page, fieldA] to [page, fieldB], fieldA exits, fieldB enters and page gets neither
    // event.
    for (size_t i = old.size(); i-- > common;) old[i]->raiseExitFocus();
    for (size_t i = common; i < next.size(); ++i) next[i]->raiseEnterFocus();
}

// Advances the current scheduler's clock by the given milliseconds.
void Driver::advance(int64_t ms) { Scheduler::current().advance(ms); }

std::string Driver::state(const std::string& path) const { return describeControl(*find(path)); }

}  // namespace ui
