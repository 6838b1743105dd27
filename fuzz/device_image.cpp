// Device image files, and a device that starts from one: no number of the file wraps its clock.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/DeviceImage.h"
#include "host/SimulatedDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::DeviceImage::LoadReport report;
    const host::DeviceImage image = host::DeviceImage::parse(text, &report);
    if (report.entries < image.size()) __builtin_trap();
    // The text form reads back to the same image, with nothing skipped.
    host::DeviceImage::LoadReport again;
    if (host::DeviceImage::parse(image.toText(), &again) != image || !again.skippedLines.empty()) __builtin_trap();
    host::SimulatedDevice::imageProblems(image);
    host::SimulatedDevice device(image);
    int64_t clock = 0;
    device.setClock([&clock] { return clock; });
    for (const auto& [key, rate] : image.rates()) device.read(key.first, key.second);
    clock = host::SimulatedDevice::kMaxAnswerDelayMs;
    for (const auto& [key, rate] : image.rates()) device.read(key.first, key.second);
    device.remembered();
    return 0;
}
