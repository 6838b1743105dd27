// Project files: a saved property bag, then the instance reading its data set from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInstance.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/IParameterXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    com::PropertyBag bag;
    bag.WriteProperty("Kept", com::Variant("before"));
    try {
        bag.load(text);
    } catch (const com::Error&) {
        // Damaged data must leave the bag as it was.
        if (bag.size() != 1 || bag.ReadProperty("Kept").toString() != "before") __builtin_trap();
        return 0;
    }

    // Whatever loads saves again to a form that loads to the same bag.
    const std::string saved = bag.save();
    if (com::PropertyBag::fromSaved(saved).save() != saved) __builtin_trap();

    // The instance takes the bag, then writes it again into a project and a parameter document.
    // A value of a kind the element cannot express is refused with a com::Error, never worse.
    auto ctx = fuzz::makeInstance();
    try {
        ctx->ReadFromPropBag(bag);
        com::PropertyBag out;
        ctx->WriteToPropBag(out);
        (void)out.save();
        (void)ctx->ParameterXml()->GetParameters(ctx, "", 0);
    } catch (const com::Error&) {
    }
    return 0;
}
