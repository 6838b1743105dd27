#pragma once
// What the parameter site calls on the link of one parameter field. The site gets one unbound
// link from its page as a template and makes every bound link with GetNewParamLink.

#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace ui {
class ImageList;
}

namespace PXKCTL01 {

class ctlParameter;

struct IPrivateParamLink : virtual com::Object {
    // A new unbound link with this one's settings.
    virtual std::shared_ptr<IPrivateParamLink> GetNewParamLink() = 0;
    // The bound element; nullptr before InitLink and after TerminateLink.
    virtual PXKRT02::IPrivateDataElementPtr DataElement() = 0;
    // The field the link is bound to.
    virtual std::shared_ptr<ctlParameter> ParameterCtl() = 0;
    // Binds the link to a field. A tag that names no element leaves the link unbound
    // (DataElement stays nullptr); other faults raise.
    virtual void InitLink(const PXKRT02::IDTMContextPtr& context, const std::shared_ptr<ctlParameter>& field,
                          const std::shared_ptr<ui::ImageList>& statusImages, const std::string& text) = 0;
    virtual void TerminateLink() = 0;
    virtual void InitLanguageDependent(int32_t languageId) = 0;
    virtual void UpdateParameter() = 0;
    virtual void ValidateParameter() = 0;
};

using IPrivateParamLinkPtr = std::shared_ptr<IPrivateParamLink>;

}  // namespace PXKCTL01
