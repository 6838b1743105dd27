#include "host/BusLog.h"

#include <ctime>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/os/Files.h"

namespace host {

namespace {

std::string localTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

BusLog::BusLog(Sink sink, Clock clock) : sink_(std::move(sink)), clock_(clock ? std::move(clock) : localTime) {}

std::shared_ptr<BusLog> BusLog::appendingTo(const std::string& path, Clock clock) {
    auto log = std::make_shared<BusLog>(Sink{}, std::move(clock));
    log->sink_ = [path, self = log.get()](const std::string& line) {
        if (!os::appendText(path, line + '\n')) ++self->lostLines_;
    };
    return log;
}

void BusLog::transaction(bool write, uint8_t slot, uint8_t index, const std::vector<uint8_t>& data,
                         std::optional<uint8_t> error, bool secret, int64_t delayMs) {
    std::string line = clock_();
    line += write ? " write" : " read";
    line += " slot=" + std::to_string(slot) + " index=" + std::to_string(index);
    line += " data=" + (secret ? std::string("********") : FDT::toHex(data));
    line += " error=" + (error ? FDT::toHex({*error}) : std::string("lost"));
    if (delayMs > 0) line += " delay=" + std::to_string(delayMs);
    if (sink_) sink_(line);
}

void BusLog::refusedConnection(int busAddress) {
    if (sink_) sink_(clock_() + " connect address=" + std::to_string(busAddress) + " error=refused");
}

}  // namespace host
