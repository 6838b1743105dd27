// Communication documents as they cross between the DTM and the frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Error.h"
#include "platform/fdt/CommunicationDocuments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    FDT::CommunicationDocument doc;
    try {
        doc = FDT::parseCommunicationDocument(xml);
    } catch (const com::Error& e) {
        if (e.number() != FDT::kMalformedDocument || FDT::tryParseCommunicationDocument(xml)) __builtin_trap();
        return 0;
    }
    // A document in the writer's own form is read without a tree; with a blank after it, the
    // same text takes the tree, and the two readings agree.
    std::string blank(xml);
    blank += '\n';
    if (FDT::parseCommunicationDocument(blank) != doc) __builtin_trap();
    // A document that parsed is written back to one that parses; characters XML cannot carry are
    // written as U+FFFD, so from the written form on, writing and reading change nothing.
    const FDT::CommunicationDocument written = FDT::parseCommunicationDocument(FDT::toXml(doc));
    if (FDT::parseCommunicationDocument(FDT::toXml(written)) != written) __builtin_trap();
    return 0;
}
