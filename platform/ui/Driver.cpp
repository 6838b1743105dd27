#include "platform/ui/Driver.h"

#include <algorithm>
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

ControlPtr child(const UserControl& uc, const std::string& ref) {
    auto open = ref.find('(');
    if (open != std::string::npos && ref.back() == ')') {
        int16_t index = static_cast<int16_t>(std::stoi(ref.substr(open + 1, ref.size() - open - 2)));
        return uc.item(ref.substr(0, open), index);
    }
    ControlPtr c = uc.find(ref, std::nullopt);
    return c ? c : uc.item(ref);
}

// Control characters a user typed (escape sequences among them) are shown as \xNN, never sent
// to the terminal; line breaks and tabs of multi-line texts stay.
std::string printable(const std::string& s) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char ch : s) {
        if ((ch < 0x20 && ch != '\n' && ch != '\r' && ch != '\t') || ch == 0x7F) {
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 0xF];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

std::string pictureText(const PicturePtr& p) {
    if (!p) return "none";
    if (!p->key.empty()) return p->key;
    if (!p->file.empty()) return p->file.substr(p->file.find_last_of('/') + 1);
    return "blank";
}

std::string kindState(const Control& c) {
    std::string s;
    switch (c.kind()) {
        case ControlKind::CheckBox:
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
                s += std::string(" ") + (tab->selected() ? "*" : "") + "[" + tab->key() + "] " +
                     quoted(tab->caption());
            break;
        }
        case ControlKind::StatusBar: {
            auto& b = static_cast<const StatusBar&>(c);
            s = "panels:";
            for (auto& p : b.panels()) {
                s += " [" + p->key + "] " + quoted(p->text);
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

void dumpInto(std::ostringstream& out, const UserControl& page, const Control* container, int depth) {
    for (auto& c : page.controls()) {
        if (c->container() != container) continue;
        out << std::string(depth * 2, ' ') << describeControl(*c) << "\n";
        if (c->isContainer()) dumpInto(out, page, c.get(), depth + 1);
        if (auto uc = std::dynamic_pointer_cast<UserControl>(c)) dumpInto(out, *uc, nullptr, depth + 1);
    }
}

std::vector<UserControl*> chainOf(const Control& c) {
    std::vector<UserControl*> chain;
    for (UserControl* p = c.page(); p; p = p->page()) chain.insert(chain.begin(), p);
    if (c.kind() == ControlKind::UserControl)
        chain.push_back(const_cast<UserControl*>(static_cast<const UserControl*>(&c)));
    return chain;
}

}  // namespace

std::string describeControl(const Control& c) {
    std::string line = c.displayName() + ": " + c.typeName();
    if (!c.caption().empty()) line += " " + quoted(c.caption());
    std::string st = kindState(c);
    if (!st.empty()) line += " " + st;
    if (!c.visible()) line += " hidden";
    if (!c.enabled() && c.kind() != ControlKind::Timer) line += " disabled";
    return printable(line);
}

std::string dumpPage(const UserControl& page) {
    std::ostringstream out;
    out << page.typeName() << "\n";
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
        if (!at) throw com::Error(kControlNotFound, path, "Control not found: " + path);
        c = child(*at, part);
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
            if (auto in = std::dynamic_pointer_cast<UserInput>(c)) return in->userClick();
            return false;
    }
}

bool Driver::type(const std::string& path, const std::string& text, bool commit) {
    ControlPtr c = find(path);
    if (auto t = std::dynamic_pointer_cast<TextBox>(c)) {
        if (!t->userType(text)) return false;
        if (commit) t->userLeave();
        return true;
    }
    if (auto in = std::dynamic_pointer_cast<UserInput>(c)) return in->userType(text, commit);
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
    return tab && strip->userSelect(tab->index());
}

bool Driver::scroll(const std::string& path, int16_t value) {
    auto bar = std::dynamic_pointer_cast<VScrollBar>(find(path));
    return bar && bar->userScroll(value);
}

void Driver::focus(const std::string& path) {
    std::vector<UserControl*> next = chainOf(*find(path));
    size_t common = 0;
    while (common < next.size() && common < focusChain_.size() && next[common] == focusChain_[common])
        ++common;
    auto old = focusChain_;
    focusChain_ = next;
    for (size_t i = old.size(); i-- > common;) old[i]->raiseExitFocus();
    for (size_t i = common; i < next.size(); ++i) next[i]->raiseEnterFocus();
}

void Driver::advance(int64_t ms) {
    Scheduler::current().advance(ms);
}

std::string Driver::state(const std::string& path) const {
    return describeControl(*find(path));
}

}  // namespace ui
