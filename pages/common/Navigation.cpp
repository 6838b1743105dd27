#include "pages/common/Navigation.h"

#include "core/Conversions.h"

#include <charconv>

#include "core/IPrivateNavigation.h"
#include "dtm/clsFunctionMan.h"
#include "pages/common/clsSearchItem.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/ui/TabStrip.h"

namespace QDV730DTM {

namespace {

std::shared_ptr<IPrivateNavigation> navOf(const ui::ControlPtr& c) { return com::query<IPrivateNavigation>(c); }

std::string ownPath(const std::string& prefix, const ui::Control& c) {
    std::string p = prefix + "." + c.name();
    if (c.index()) p += "." + std::to_string(*c.index());
    return p;
}

void addKeyed(com::Collection& out, const std::shared_ptr<clsSearchItem>& item) {
    if (out.contains(item->Pfad)) return;
    out.Add(com::Variant(item), com::Variant(item->Pfad));
}

// Items of a nested page's answer, their paths prefixed with ctlName.
void addNested(com::Collection& out, const std::shared_ptr<com::Collection>& sub, const std::string& ctlName) {
    if (!sub) return;
    for (const com::Variant& v : *sub) {
        auto item = v.isObject() ? v.toObject<clsSearchItem>() : nullptr;
        if (!item) continue;
        item->Pfad = ctlName + "." + item->Pfad;
        addKeyed(out, item);
    }
}

bool captioned(ui::ControlKind k) {
    using K = ui::ControlKind;
    return k == K::Frame || k == K::Label || k == K::CommandButton || k == K::CheckBox || k == K::OptionButton ||
           k == K::Menu;
}

bool focusable(ui::ControlKind k, const ui::Control& c) {
    using K = ui::ControlKind;
    return k == K::CommandButton || k == K::CheckBox || k == K::OptionButton || k == K::TabStrip ||
           dynamic_cast<const PXKCTL01::ctlParameter*>(&c) != nullptr;
}

}  // namespace

void NavInitControl(const ControlList& controls) {
    for (const auto& c : controls)
        if (auto nav = navOf(c)) nav->InitControl(com::Variant(""));
}

std::shared_ptr<com::Collection> NavFindParameters(const std::string& ctlName, const std::string& parTag,
                                                   const ControlList& controls) {
    auto result = std::make_shared<com::Collection>();
    for (const auto& c : controls) {
        try {
            if (auto nav = navOf(c)) addNested(*result, nav->FindParameters(parTag, c->name()), ctlName);
        } catch (const com::Error&) {
        }
    }
    for (const auto& c : controls) {
        auto field = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(c);
        if (!field || field->parameterTag() != parTag) continue;
        auto item = std::make_shared<clsSearchItem>();
        item->Pfad = ownPath(ctlName, *c);
        addKeyed(*result, item);
    }
    return result;
}

std::shared_ptr<com::Collection> NavGetDictKeys(const std::string& ctlName, const std::string& keyPrefix,
                                                const ControlList& controls) {
    auto result = std::make_shared<com::Collection>();
    for (const auto& c : controls) {
        try {
            if (auto nav = navOf(c)) addNested(*result, nav->GetDictKeys(c->name()), ctlName);
        } catch (const com::Error&) {
        }
    }
    for (const auto& c : controls) {
        if (captioned(c->kind())) {
            auto item = std::make_shared<clsSearchItem>();
            item->ItemType = std::string("key_") + ui::kindName(c->kind());
            item->DictKey = keyPrefix + c->name() + (c->index() ? "_" + std::to_string(*c->index()) : "");
            item->Pfad = ownPath(ctlName, *c);
            addKeyed(*result, item);
        } else if (auto strip = std::dynamic_pointer_cast<ui::TabStrip>(c)) {
            for (size_t i = 1; i <= strip->tabs().size(); ++i) {
                auto item = std::make_shared<clsSearchItem>();
                item->ItemType = "key_TabStrip";
                item->DictKey = keyPrefix + c->name() + "." + std::to_string(i);
                item->Pfad = ctlName + "." + c->name() + "." + std::to_string(i);
                addKeyed(*result, item);
            }
        }
    }
    return result;
}

std::shared_ptr<com::Collection> NavGetParameters(const ControlList& controls) {
    auto result = std::make_shared<com::Collection>();
    for (const auto& c : controls) {
        auto nav = navOf(c);
        if (!nav) continue;
        if (auto sub = nav->GetParameters(c->name()))
            for (const com::Variant& v : *sub) result->Add(v);
    }
    for (const auto& c : controls)
        if (std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(c)) result->Add(com::Variant(com::ObjectPtr(c)));
    return result;
}

bool NavIsOwnPfad(const PXKRT02::IDTMContextPtr& context, const std::string& pageName, std::string& path) {
    std::shared_ptr<clsFunctionMan> functions;
    bool pending = false;
    if (path.empty()) {
        if (!context) return false;
        functions = std::dynamic_pointer_cast<clsFunctionMan>(context->Functions());
        if (!functions || functions->ControlPfad().empty()) return false;
        path = functions->ControlPfad();
        pending = true;
    }
    if (NavPfadHead(path) != pageName) return false;
    if (pending) functions->ControlPfad("");
    const size_t dot = path.find('.');
    path = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    return true;
}

std::string NavPfadHead(const std::string& path) { return path.substr(0, path.find('.')); }

std::string NavPfadSecond(const std::string& path) {
    const size_t first = path.find('.');
    if (first == std::string::npos) return "";
    const size_t second = path.find('.', first + 1);
    return path.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void NavSelectTab(ui::TabStrip& strip, const std::string& path) {
    if (NavPfadHead(path) != "TabStrip") return;
    const std::string number = NavPfadSecond(path);
    int16_t n = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec == std::errc() && end == number.data() + number.size() && n >= 1 && n <= strip.count())
        strip.setSelectedItem(strip.item(n));
}

bool NavShowControl(const std::string& path, const ControlList& controls, ui::ControlPtr& found) {
    auto items = Split(path, '.');
    if (items.empty()) items.emplace_back();  // an empty path names no control here
    std::optional<int16_t> index;
    bool here = items.size() == 1;
    if (items.size() == 2) {
        int16_t n = 0;
        const auto& t = items[1];
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (!t.empty() && ec == std::errc() && ptr == t.data() + t.size()) {
            index = n;
            here = true;
        }
    }
    if (here) {
        for (const auto& c : controls) {
            if (c->name() != items[0]) continue;
            if (index && c->index() && *c->index() != *index) continue;
            found = c;
            break;
        }
        if (found && focusable(found->kind(), *found)) found->setFocus();
        return true;
    }
    for (const auto& c : controls) {
        if (c->name() != items[0]) continue;
        try {
            if (auto nav = navOf(c); nav && nav->ShowControl(path, c->name())) return true;
        } catch (const com::Error&) {
        }
    }
    return false;
}

}  // namespace QDV730DTM
