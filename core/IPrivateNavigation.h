#pragma once
// Page navigation: what a page, and through it every page nested in it, answers about its
// controls. The documentation asks an uninitialised page for its parameter controls; the page
// framework uses the rest. The base members are the empty answers of a page that takes no part.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/Collection.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace QDV730DTM {

namespace navdispid {
inline constexpr int32_t InitControl = 0x60030000;
inline constexpr int32_t FindParameters = 0x60030001;
inline constexpr int32_t GetDictKeys = 0x60030002;
inline constexpr int32_t ShowControl = 0x60030003;
inline constexpr int32_t GetParameters = 0x60030004;
}  // namespace navdispid

struct IPrivateNavigation : virtual com::Object {
    virtual void InitControl(const com::Variant& data) {}
    // Search records (clsSearchItem) keyed by their control path; nullptr: no collection.
    virtual std::shared_ptr<com::Collection> FindParameters(const std::string& parTag, const std::string& ctlName) {
        return nullptr;
    }
    virtual std::shared_ptr<com::Collection> GetDictKeys(const std::string& ctlName) { return nullptr; }
    // Brings the control of the dotted path to the front; False when it is not this page's.
    virtual bool ShowControl(const std::string& controlPfad, const std::string& ctlName) { return false; }
    // The parameter controls: those of the nested pages first, then the page's own. Works on a
    // page that was never initialised.
    virtual std::shared_ptr<com::Collection> GetParameters(const std::string& ctlName) { return nullptr; }
};

}  // namespace QDV730DTM
