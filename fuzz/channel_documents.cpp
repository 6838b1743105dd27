// Channel parameter documents, as a frame sets a channel's and a project keeps them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/ProfibusChannelParameter.h"

namespace {

bool sameItems(const PXKRT02::ProfibusChannelParameter& a, const PXKRT02::ProfibusChannelParameter& b) {
    for (int32_t n = 1; n <= PXKRT02::kChannelItemCount; ++n)
        if (!a.Item(n).same(b.Item(n))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PXKRT02::ProfibusChannelParameter record;
    if (!record.Read(text).empty()) {
        // A refused document changes nothing.
        if (!sameItems(record, PXKRT02::ProfibusChannelParameter())) __builtin_trap();
        return 0;
    }
    // What a document gave is written to one that is taken whole; characters XML cannot carry are
    // written as U+FFFD, so from the written form on, writing and reading change nothing.
    std::string written;
    record.ToXml(nullptr, written);
    PXKRT02::ProfibusChannelParameter again;
    if (!again.Read(written).empty()) __builtin_trap();
    again.ToXml(nullptr, written);
    PXKRT02::ProfibusChannelParameter third;
    if (!third.Read(written).empty() || !sameItems(again, third)) __builtin_trap();
    return 0;
}
