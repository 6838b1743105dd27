// Device image files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/DeviceImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::DeviceImage::LoadReport report;
    const host::DeviceImage image = host::DeviceImage::parse(text, &report);
    if (report.entries < image.size()) __builtin_trap();
    // The text form reads back to the same image, with nothing skipped.
    host::DeviceImage::LoadReport again;
    if (host::DeviceImage::parse(image.toText(), &again) != image || !again.skippedLines.empty()) __builtin_trap();
    return 0;
}
