/*
 * The base user control. It keeps its child controls in one ordered vector, looked up by name and
 * optional index, and add allows each (name, index) pair only once. Children come either from
 * buildLayout, from stored rows, or from addControl at run time, and only the names recorded by
 * addControl can be removed. Lifecycle calls go through raise...() wrappers that guard against
 * repeats and set live_, showing_ and terminated_. Show, Terminate and ambient changes are passed
 * down to nested user controls.
 */
#include "platform/ui/UserControl.h"

#include <algorithm>

#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The locale used when neither this control nor its page gives one.
constexpr int32_t kDefaultLocale = 1033;

[[noreturn]] void notFound(std::string_view name) {
    throw com::Error(kControlNotFound, std::string(name), "Control not found: " + std::string(name));
}

// "name" or "name(3)".
std::pair<std::string, std::optional<int16_t>> parseRef(std::string_view ref) {
    auto open = ref.find('(');
    if (open == std::string_view::npos || ref.back() != ')') return {std::string(ref), std::nullopt};
    // Takes the text between the parentheses: for "btn(12)", open = 3 and size = 7, so the length
    // is 7 - 3 - 2 = 2, giving "12". std::stoi throws when that text is not a number, as in "x()".
    std::string num(ref.substr(open + 1, ref.size() - open - 2));
    return {std::string(ref.substr(0, open)), static_cast<int16_t>(std::stoi(num))};
}

}  // namespace

UserControl::UserControl() : UserControl("UserControl") {}

UserControl::UserControl(std::string className) : Control(ControlKind::UserControl), className_(std::move(className)) {}

UserControl::~UserControl() = default;

// Returns the first match by name, whatever its index.
ControlPtr UserControl::find(std::string_view name) const {
    for (auto& c : controls_)
        if (c->name() == name) return c;
    return nullptr;
}

// Name and index must both match, so an empty index does not pick a member of a control array.
ControlPtr UserControl::find(std::string_view name, std::optional<int16_t> index) const {
    for (auto& c : controls_)
        if (c->name() == name && c->index() == index) return c;
    return nullptr;
}

ControlPtr UserControl::item(std::string_view name, std::optional<int16_t> index) const {
    ControlPtr c = find(name, index);
    // The error text names the index too, as in "opt(2)".
    if (!c) notFound(index ? std::string(name) + "(" + std::to_string(*index) + ")" : std::string(name));
    return c;
}

bool UserControl::isInside(const Control& control, const Control* c) const {
    for (const Control* p = control.container(); p; p = p->container())
        if (p == c) return true;
    // The loop ends at the top of the container chain without a match. A null c stands for the
    // page itself, so every control is inside it.
    return c == nullptr;
}

void UserControl::add(const ControlPtr& control, Control* container) {
    if (!control) throw com::Error(com::err::ObjectVariableNotSet, className_, "Object variable not set");
    // Both checks run before attach, so a refused control is left as it was.
    if (find(control->name(), control->index()))
        throw com::Error(kAlreadyLoaded, className_, "Object already loaded: " + control->displayName());
    // The container must already belong to this page.
    if (container && container->page() != this) notFound(container->name());
    control->attach(this);
    control->setContainer(container);
    controls_.push_back(control);
}

ControlPtr UserControl::addControl(const std::string& progId, const std::string& name, Control* container) {
    ControlPtr c = ControlFactory::construct(progId);
    c->setName(name);
    add(c, container);
    // Only names recorded here can be removed later; controls from the layout cannot.
    runtimeNames_.push_back(name);
    // A user control created at run time gets Initialize and then InitProperties, never
    // ReadProperties.
    if (auto uc = std::dynamic_pointer_cast<UserControl>(c)) {
        uc->raiseInitialize();
        uc->raiseInitProperties();
    }
    return c;
}

void UserControl::removeControl(std::string_view name) {
    auto rn = std::find(runtimeNames_.begin(), runtimeNames_.end(), name);
    // A control loaded from the layout with the same name is not removable, and raises 730.
    if (rn == runtimeNames_.end()) notFound(name);
    auto it = std::find_if(controls_.begin(), controls_.end(), [&](auto& c) { return c->name() == name; });
    if (it == controls_.end()) notFound(name);
    ControlPtr gone = *it;
    controls_.erase(it);
    runtimeNames_.erase(rn);
    // The removed control and its nested controls get Terminate before anything is moved to a new
    // container.
    if (auto uc = std::dynamic_pointer_cast<UserControl>(gone)) uc->terminate();
    // Controls that sat inside the removed one fall back to the page.
    for (auto& c : controls_)
        if (c->container() == gone.get()) c->setContainer(nullptr);
}

void UserControl::raiseInitialize() {
    if (initialized_) return;
    // The flag is set before the hook, so a call from inside onInitialize does nothing.
    initialized_ = true;
    onInitialize();
}

void UserControl::raiseInitProperties() {
    onInitProperties();
    // live_ is set only after the hook, so a resize during InitProperties does not call onResize
    // early.
    live_ = true;
}

void UserControl::raiseReadProperties(const PropertyBag& bag) {
    onReadProperties(bag);
    live_ = true;
    // Once live_ is set, onResize runs one time for the properties just read, and later size
    // changes run it too.
    onResize();
}

void UserControl::raiseWriteProperties(PropertyBag& bag) { onWriteProperties(bag); }

void UserControl::loadDesign(const PropertyBag& bag) {
    // Design data means Initialize (skipped when already raised) and then ReadProperties;
    // InitProperties never runs here.
    raiseInitialize();
    raiseReadProperties(bag);
}

void UserControl::raiseShow() {
    // showing_ is set before onShow, and nested shown user controls follow in collection order.
    showing_ = true;
    onShow();
    for (auto& c : controls_)
        if (auto uc = std::dynamic_pointer_cast<UserControl>(c); uc && uc->shown()) uc->raiseShow();
}

void UserControl::setVisible(bool v) {
    bool was = visible();
    Control::setVisible(v);
    // Show is raised only when the control goes from hidden to visible while its page is showing.
    // Hiding clears showing_ and raises nothing.
    if (v && !was && page() && page()->isShowing()) raiseShow();
    if (!v) showing_ = false;
}

void UserControl::terminate() {
    if (terminated_) return;
    // The flag is set first, and children end before this control's own onTerminate.
    terminated_ = true;
    for (auto& c : controls_)
        if (auto uc = std::dynamic_pointer_cast<UserControl>(c)) uc->terminate();
    onTerminate();
}

int32_t UserControl::ambientLocaleID() const {
    // The control's own locale comes first, then the page's, then the default.
    if (localeId_) return *localeId_;
    return page() ? page()->ambientLocaleID() : kDefaultLocale;
}

void UserControl::setAmbientLocaleID(int32_t lcid) {
    // AmbientChanged is raised even when the new value equals the old one.
    localeId_ = lcid;
    ambientChanged("LocaleID");
}

void UserControl::ambientChanged(const std::string& name) {
    onAmbientChanged(name);
    for (auto& c : controls_)
        if (auto uc = std::dynamic_pointer_cast<UserControl>(c); uc && !uc->localeId_) uc->ambientChanged(name);
}

// A fixed six pixels per character: "abc" gives com::len("abc") * 6 * kTwipsPerPixel twips.
double UserControl::textWidth(std::string_view text) { return com::len(text) * 6.0 * kTwipsPerPixel; }

bool UserControl::windowShown() const { return isWindowShown(hWnd()); }

void UserControl::sizeChanged() {
    // Size changes are ignored until the properties are in (InitProperties or ReadProperties).
    if (live_) onResize();
}

void UserControl::buildLayout(std::span<const LayoutRow> rows) {
    for (const LayoutRow& row : rows) {
        ControlPtr c = ControlFactory::construct(row.progId);
        c->setName(row.name);
        // A negative row index means the control is not a member of a control array.
        if (row.index >= 0) c->setIndex(row.index);
        Control* container = nullptr;
        // A null or empty container means the page. A named container must come from an earlier
        // row, or item raises 730.
        if (row.container && *row.container) {
            auto [name, index] = parseRef(row.container);
            container = item(name, index).get();
        }
        c->move(row.left, row.top, row.width, row.height);
        c->setTabIndex(row.tabIndex);
        c->setCaption(row.caption ? row.caption : "");
        c->setVisible(row.visible);
        c->setHostVisible(row.visible);
        // The control is attached before its design properties load, so ControlFactory::load sees
        // it in its page.
        add(c, container);
        PropertyBag bag;
        for (auto& p : row.props) bag.WriteProperty(p.key, p.value.toVariant());
        ControlFactory::load(*c, bag);
    }
}

}  // namespace ui
