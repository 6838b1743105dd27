// FDT parameter documents handed to the instance by the frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInstance.h"
#include "platform/com/Error.h"
#include "platform/runtime/IParameterXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    auto ctx = fuzz::makeInstance();
    auto px = ctx->ParameterXml();
    try {
        px->SetParameters(document, ctx, "", 0);
    } catch (const com::Error&) {
        return 0;
    }
    // Every value an element took must be written back out.
    (void)px->GetParameters(ctx, "", 0);
    return 0;
}
