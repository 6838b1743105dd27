/*
 * Holds the links of one page's parameter fields. Init gets a new link from the template for each
 * ctlParameter among the host page's controls and keeps those whose InitLink yields an element; it
 * locks and blanks the rest. SetLanguage, ParameterChanged, ParameterSetChanged and
 * ValidateParameters reach the bound links through forEachLink. Exit ends the links and undoes the
 * site's own locking, and Init calls it first whenever anything is still held. members() exposes
 * the same calls to late binding and writes the invoke id back into the caller's argument.
 */
#include "platform/controls/ctlParamSite.h"

#include <exception>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"

namespace PXKCTL01 {

namespace {
const ui::Registration kReg{"PXKCTL01.ctlParamSite", [] { return std::make_shared<ctlParamSite>(); }};
}

// Fourteen keys, added to the status image list in this order; each link receives that list in
// InitLink.
const char* const ctlParamSite::kStatusImageKeys[14] = {
    "CommErr",  "AnyErr",        "RangeErr", "InputErr", "Needed",     "Changed",     "Dynamic1",
    "Dynamic2", "OptionalParam", "Locked",   "Initial",  "SavedValue", "OnlineValue", "Blank"};

ctlParamSite::ctlParamSite() : UserControl("ctlParamSite"), images_(std::make_shared<ui::ImageList>()) {
    Control::setVisible(false);  // never shown at run time
    images_->setName("imgStatus");
    for (const char* key : kStatusImageKeys) images_->add(key);
}

std::vector<std::shared_ptr<ctlParameter>> ctlParamSite::hostFields() const {
    std::vector<std::shared_ptr<ctlParameter>> out;
    // Without a host page there are no fields, so Init binds nothing and Enable does nothing.
    if (!page()) return out;
    for (auto& c : page()->controls())
        if (auto f = std::dynamic_pointer_cast<ctlParameter>(c)) out.push_back(f);
    return out;
}

template <class F, class Keep>
void ctlParamSite::forEachLink(F f, Keep keep) {
    // Only the first error is kept, and later ones are dropped, so every chosen link still runs.
    std::exception_ptr first;
    // A copy: a link's work may reach back into the site.
    std::vector<IPrivateParamLinkPtr> chosen;
    for (const auto& link : links_)
        if (keep(*link)) chosen.push_back(link);
    for (auto& link : chosen) {
        try {
            f(*link);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void ctlParamSite::Init(const PXKRT02::IDTMContextPtr& context, std::string& invokeId,
                        const IPrivateParamLinkPtr& linkTemplate) {
    // A site that still holds links or unbound fields ends them first. An error from that Exit
    // propagates before anything new is bound, although Exit has already cleared the site.
    if (!links_.empty() || !unbound_.empty()) Exit();
    if (!linkTemplate) throw com::Error(com::err::ObjectVariableNotSet, "ctlParamSite", "Object variable not set");
    context_ = context;
    for (auto& field : hostFields()) {
        IPrivateParamLinkPtr link = linkTemplate->GetNewParamLink();
        bool bound = false;
        try {
            // A template that yields no link raises here, is caught below, and the field is left
            // unbound like a failed bind.
            if (!link) throw com::Error(com::err::ObjectVariableNotSet, "ctlParamSite", "Object variable not set");
            link->InitLink(context, field, images_, invokeId);
            // A page may hold fields for elements this device does not have: they stay unbound.
            bound = link->DataElement() != nullptr;
        } catch (const com::Error&) {
        }
        // Only com::Error is caught. Any other exception leaves Init midway: fields handled before
        // it stay bound or locked.
        if (bound) {
            links_.push_back(link);
            continue;
        }
        // A field is recorded only if its own design did not already lock it, so Exit unlocks
        // exactly the fields the site locked. A field designed as locked stays locked after Exit.
        if (!field->Locked()) lockedBySite_.push_back(field);
        field->setLocked(true);
        // The empty Variant clears the value, so displayText shows nothing for the field.
        field->setValue({});
        unbound_.push_back(field);
    }
}

void ctlParamSite::SetLanguage(int32_t& languageId) {
    // The reference parameter is only read, never written back.
    int32_t id = languageId;
    forEachLink([id](IPrivateParamLink& l) { l.InitLanguageDependent(id); });
}

void ctlParamSite::Exit() {
    // The links are moved out first, so links_ is already empty while TerminateLink runs; a link
    // that calls back into the site finds no links.
    auto links = std::move(links_);
    links_.clear();
    unbound_.clear();
    // A field that binds at the next start must not look locked by design.
    for (auto& field : lockedBySite_) field->setLocked(false);
    lockedBySite_.clear();
    // As in forEachLink, every link is terminated. The first error is raised only after context_
    // is released.
    std::exception_ptr first;
    for (auto& link : links) {
        try {
            link->TerminateLink();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    context_.reset();
    if (first) std::rethrow_exception(first);
}

void ctlParamSite::ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element) {
    // A null element refreshes nothing. Otherwise, only links whose DataElement is the same
    // pointer update.
    if (!element) return;
    forEachLink([](IPrivateParamLink& l) { l.UpdateParameter(); },
                [&](IPrivateParamLink& l) { return l.DataElement() == element; });
}

void ctlParamSite::ParameterSetChanged() {
    forEachLink([](IPrivateParamLink& l) { l.UpdateParameter(); });
}

void ctlParamSite::ValidateParameters() {
    forEachLink([](IPrivateParamLink& l) { l.ValidateParameter(); });
}

void ctlParamSite::Enable(bool& enabled) {
    // This walks the page's current fields, not the links, so unbound fields are enabled or
    // disabled too.
    for (auto& field : hostFields()) field->setEnabled(enabled);
}

const com::MemberTable* ctlParamSite::members() const {
    using M = com::Members<ctlParamSite>;
    using V = com::Variant;
    // Accessor for the call's arguments: a call with fewer arguments than a member reads raises
    // InvalidProcedureCall instead of indexing past the end.
    auto arg = [](std::vector<V>& a, size_t i) -> V& {
        if (a.size() <= i)
            throw com::Error(com::err::InvalidProcedureCall, "ctlParamSite", "Invalid procedure call or argument");
        return a[i];
    };
    // The table is built once, on the first call, and shared by every site. The capture by
    // reference reaches arg only during that first construction, which copies arg into each
    // lambda.
    static const com::MemberTable table([&] {
        std::vector<com::Member> m = Control::extenderMembers();
        std::vector<com::Member> own = {
            M::method("Init", kDispInit,
                      [arg](ctlParamSite& s, std::vector<V>& a) {
                          // Argument 1 is the invoke id, passed by reference. It is read before
                          // Init and written back after, so a change Init makes reaches the
                          // caller; if Init raises, nothing is written back.
                          std::string id = arg(a, 1).toString();
                          s.Init(arg(a, 0).toObject<PXKRT02::IDTMContext>(), id,
                                 arg(a, 2).toObject<IPrivateParamLink>());
                          a[1] = id;
                      }),
            M::method("SetLanguage", kDispSetLanguage,
                      [arg](ctlParamSite& s, std::vector<V>& a) {
                          int32_t id = arg(a, 0).toLong();
                          s.SetLanguage(id);
                      }),
            M::method("Exit", kDispExit, &ctlParamSite::Exit),
            M::method("ParameterChanged", kDispParameterChanged,
                      [arg](ctlParamSite& s, std::vector<V>& a) {
                          s.ParameterChanged(arg(a, 0).toObject<PXKRT02::IPrivateDataElement>());
                      }),
            M::method("ParameterSetChanged", kDispParameterSetChanged, &ctlParamSite::ParameterSetChanged),
            M::method("ValidateParameters", kDispValidateParameters, &ctlParamSite::ValidateParameters),
            M::method("Enable", kDispEnable,
                      [arg](ctlParamSite& s, std::vector<V>& a) {
                          bool e = arg(a, 0).toBool();
                          s.Enable(e);
                      }),
        };
        m.insert(m.end(), own.begin(), own.end());
        return m;
    }());
    return &table;
}

std::string ctlParamSite::state() const {
    // For a page of five fields where two tags name no element, this reads "bound=3 unbound=2".
    return "bound=" + std::to_string(links_.size()) + " unbound=" + std::to_string(unbound_.size());
}

}  // namespace PXKCTL01
