// Installs the runtime's document, language and identity services into every new context.

#include "platform/runtime/Channels.h"
#include "platform/runtime/DeviceIdentity.h"
#include "platform/runtime/LanguageDictionary.h"
#include "platform/runtime/ParameterXml.h"
#include "platform/runtime/RuntimeFactory.h"
#include "platform/runtime/UserInformation.h"
#include "platform/runtime/XmlHelper.h"

namespace PXKRT02 {

namespace {

const bool installed = [] {
    auto& f = RuntimeFactory::instance();
    f.dictionary = [](const IDTMContextPtr&) { return std::make_shared<LanguageDictionary>(); };
    f.deviceIdentity = [](const IDTMContextPtr&) { return std::make_shared<DeviceIdentity>(); };
    f.user = [](const IDTMContextPtr&) { return std::make_shared<UserInformation>(); };
    f.xmlHelper = [](const IDTMContextPtr&) { return std::make_shared<XmlHelper>(); };
    f.parameterXml = [](const IDTMContextPtr&) { return std::make_shared<ParameterXml>(); };
    f.channels = [](const IDTMContextPtr&) { return std::make_shared<Channels>(); };
    return true;
}();

}  // namespace

}  // namespace PXKRT02
