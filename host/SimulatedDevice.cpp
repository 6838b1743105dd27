#include "host/SimulatedDevice.h"

#include <bit>
#include <chrono>

#include "host/Qdv730Parameters.h"

namespace host {

namespace {

using qdv730::Address;

constexpr uint8_t kInvalidIndex = 0xB0;
constexpr uint8_t kWriteLengthError = 0xB1;
constexpr uint8_t kStateConflict = 0xB5;
constexpr uint8_t kAccessDenied = 0xB6;
constexpr uint8_t kInvalidRange = 0xB7;

constexpr float kAdjustedZeroPoint = 0.012f;
constexpr size_t kCodeLength = 9;

bool is(const Address& a, uint8_t slot, uint8_t index) {
    return a.slot == slot && a.index == index;
}

unsigned bigEndian(const std::vector<uint8_t>& d) {
    unsigned v = 0;
    for (uint8_t b : d) v = v << 8 | b;
    return v;
}

// A code as the device compares it: nine characters, blank padded.
std::string padded(std::string code) {
    code.resize(kCodeLength, ' ');
    return code;
}

}  // namespace

SimulatedDevice::SimulatedDevice() : SimulatedDevice(qdv730::defaultImage()) {}

SimulatedDevice::SimulatedDevice(DeviceImage image) : image_(image), factory_(std::move(image)) {}

int64_t SimulatedDevice::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SimulatedDevice::injectError(uint8_t code, int times) {
    if (times > 0) errors_.emplace_back(code, times);
}

void SimulatedDevice::injectErrorAt(uint8_t slot, uint8_t index, uint8_t code, int times) {
    if (times > 0) addressFaults_.push_back({slot, index, std::nullopt, code, times});
}

void SimulatedDevice::injectDataFaultAt(uint8_t slot, uint8_t index, DataFault fault, int times) {
    if (times > 0) addressFaults_.push_back({slot, index, fault, 0, times});
}

std::optional<uint8_t> SimulatedDevice::takeAddressError(uint8_t slot, uint8_t index) {
    for (auto it = addressFaults_.begin(); it != addressFaults_.end(); ++it) {
        if (it->slot != slot || it->index != index || it->data) continue;
        const uint8_t code = it->code;
        if (--it->times == 0) addressFaults_.erase(it);
        return code;
    }
    return std::nullopt;
}

void SimulatedDevice::applyDataFault(uint8_t slot, uint8_t index, Answer& answer) {
    if (answer.errorCode != 0) return;
    for (auto it = addressFaults_.begin(); it != addressFaults_.end(); ++it) {
        if (it->slot != slot || it->index != index || !it->data) continue;
        switch (*it->data) {
            case DataFault::Short:
                if (!answer.data.empty()) answer.data.pop_back();
                break;
            case DataFault::Long:
                answer.data.insert(answer.data.end(), {0xEE, 0xEE, 0xEE, 0xEE});
                break;
            case DataFault::Garbage: {
                // A quiet NaN in every float position; nonsense for any other type.
                static constexpr uint8_t kPattern[] = {0x7F, 0xC0, 0x00, 0x01};
                for (size_t k = 0; k < answer.data.size(); ++k) answer.data[k] = kPattern[k % 4];
                break;
            }
        }
        if (--it->times == 0) addressFaults_.erase(it);
        return;
    }
}

void SimulatedDevice::repair() {
    lost_ = false;
    loseAfter_ = -1;
}

bool SimulatedDevice::isSecret(uint8_t slot, uint8_t index) const {
    const qdv730::Parameter* p = qdv730::parameterAt(slot, index);
    return p && p->secret;
}

std::string SimulatedDevice::parameterName(uint8_t slot, uint8_t index) const {
    const qdv730::Parameter* p = qdv730::parameterAt(slot, index);
    return p ? p->name : std::string();
}

SimulatedDevice::ConnectAnswer SimulatedDevice::connect(std::optional<int> busAddress) {
    ConnectAnswer a;
    a.busAddress = busAddress.value_or(busAddress_);
    if (refuse_) {
        a.reason = "The device refused the connection";
    } else if (lost_) {
        a.reason = "No device answers at address " + std::to_string(a.busAddress);
    } else if (a.busAddress != busAddress_) {
        a.reason = "No device answers at address " + std::to_string(a.busAddress);
    } else {
        a.accepted = true;
        connected_ = true;
        if (const auto* id = image_.find(qdv730::kDeviceManId.slot, qdv730::kDeviceManId.index))
            a.manufacturerId = std::to_string(bigEndian(*id));
        if (const auto* type = image_.find(qdv730::kDeviceId.slot, qdv730::kDeviceId.index))
            a.deviceType.assign(type->begin(), type->end());
    }
    return a;
}

std::optional<SimulatedDevice::Answer> SimulatedDevice::fault() {
    if (!lost_ && loseAfter_ == 0) lost_ = true;
    if (lost_) return Answer{{}, 0, true};
    if (loseAfter_ > 0) --loseAfter_;
    if (busy_ > 0) {
        --busy_;
        return Answer{{}, 0xC2, false};
    }
    if (!errors_.empty()) {
        uint8_t code = errors_.front().first;
        if (--errors_.front().second == 0) errors_.erase(errors_.begin());
        return Answer{{}, code, false};
    }
    return std::nullopt;
}

void SimulatedDevice::updateAdjustment() {
    if (adjustEnd_ && now() >= *adjustEnd_) {
        adjustEnd_.reset();
        setByte(qdv730::kZeroPointAdjust.slot, qdv730::kZeroPointAdjust.index, 0);
        setFloat(qdv730::kZeroPoint.slot, qdv730::kZeroPoint.index, kAdjustedZeroPoint);
    }
}

bool SimulatedDevice::writeLocked() const {
    const auto* lock = image_.find(qdv730::kWriteLocking.slot, qdv730::kWriteLocking.index);
    return lock && bigEndian(*lock) == 0;
}

void SimulatedDevice::setByte(uint8_t slot, uint8_t index, uint8_t value) {
    image_.set(slot, index, {value});
}

void SimulatedDevice::setFloat(uint8_t slot, uint8_t index, float value) {
    const auto* old = image_.find(slot, index);
    std::vector<uint8_t> bytes = old ? *old : std::vector<uint8_t>(4, 0);
    if (bytes.size() < 4) bytes.resize(4, 0);
    auto bits = std::bit_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(bits >> (24 - 8 * k));
    image_.set(slot, index, std::move(bytes));
}

SimulatedDevice::Answer SimulatedDevice::read(uint8_t slot, uint8_t index) {
    if (auto f = fault()) return *f;
    if (auto code = takeAddressError(slot, index)) return Answer{{}, *code, false};
    Answer a = readImage(slot, index);
    applyDataFault(slot, index, a);
    return a;
}

SimulatedDevice::Answer SimulatedDevice::readImage(uint8_t slot, uint8_t index) {
    updateAdjustment();
    if (const qdv730::View* view = qdv730::viewAt(slot, index)) {
        Answer a;
        for (uint8_t member : view->members)
            if (const auto* bytes = image_.find(slot, member))
                a.data.insert(a.data.end(), bytes->begin(), bytes->end());
        return a;
    }
    const auto* bytes = image_.find(slot, index);
    if (!bytes) return Answer{{}, kInvalidIndex, false};
    if (is(qdv730::kServicePassword, slot, index))
        return Answer{std::vector<uint8_t>(kCodeLength, ' '), 0, false};
    if (is(qdv730::kSupervisorPassword, slot, index)) {
        std::string p = padded(supervisorPassword_);
        return Answer{std::vector<uint8_t>(p.begin(), p.end()), 0, false};
    }
    return Answer{*bytes, 0, false};
}

SimulatedDevice::Answer SimulatedDevice::write(uint8_t slot, uint8_t index,
                                               const std::vector<uint8_t>& data) {
    if (auto f = fault()) return *f;
    if (auto code = takeAddressError(slot, index)) return Answer{{}, *code, false};
    updateAdjustment();
    const auto* bytes = image_.find(slot, index);
    if (!bytes && !qdv730::viewAt(slot, index)) return Answer{{}, kInvalidIndex, false};
    const qdv730::Parameter* p = qdv730::parameterAt(slot, index);
    // Entries a loaded image adds beyond the device's own list are plain writable memory.
    qdv730::Access access = p ? p->access : bytes ? qdv730::Access::Writable : qdv730::Access::ReadOnly;
    if (access == qdv730::Access::ReadOnly) return Answer{{}, kAccessDenied, false};
    bool unlocking = is(qdv730::kWriteLocking, slot, index) || is(qdv730::kServicePassword, slot, index);
    if (writeLocked() && !unlocking) return Answer{{}, kAccessDenied, false};
    if (data.size() != bytes->size()) return Answer{{}, kWriteLengthError, false};
    if (access == qdv730::Access::Command) return command(slot, index, data);
    image_.set(slot, index, data);
    return {};
}

SimulatedDevice::Answer SimulatedDevice::command(uint8_t slot, uint8_t index,
                                                 const std::vector<uint8_t>& data) {
    unsigned value = bigEndian(data);
    if (is(qdv730::kFactoryReset, slot, index)) {
        switch (value) {
            case 1: {
                DeviceImage fresh = factory_;
                image_ = std::move(fresh);
                adjustEnd_.reset();
                break;
            }
            case 7097:
                setByte(qdv730::kAccessRights.slot, qdv730::kAccessRights.index, kRightsOperator);
                adjustEnd_.reset();
                setByte(qdv730::kZeroPointAdjust.slot, qdv730::kZeroPointAdjust.index, 0);
                break;
            case 7031:
            case 2712:
                busAddress_ = kDefaultBusAddress;
                break;
            case 59689:
                break;
            default:
                return Answer{{}, kInvalidRange, false};
        }
        return {};
    }
    if (is(qdv730::kServicePassword, slot, index)) {
        std::string code(data.begin(), data.end());
        uint8_t rights = kRightsOperator;
        if (!serviceCode_.empty() && code == padded(serviceCode_)) rights = kRightsService;
        if (!supervisorPassword_.empty() && code == padded(supervisorPassword_)) rights = kRightsSupervisor;
        setByte(qdv730::kAccessRights.slot, qdv730::kAccessRights.index, rights);
        return {};
    }
    if (is(qdv730::kZeroPointAdjust, slot, index)) {
        if (value > 1) return Answer{{}, kInvalidRange, false};
        if (value == 1) {
            if (adjustEnd_) return Answer{{}, kStateConflict, false};
            const auto* d = image_.find(qdv730::kZeroCalDuration.slot, qdv730::kZeroCalDuration.index);
            int64_t seconds = d && !d->empty() ? (*d)[0] : 30;
            adjustEnd_ = now() + seconds * 1000;
        } else {
            adjustEnd_.reset();
        }
        setByte(slot, index, static_cast<uint8_t>(value));
        return {};
    }
    if (is(qdv730::kResets, slot, index)) {
        switch (value) {
            case 0:
                setByte(qdv730::kAccessRights.slot, qdv730::kAccessRights.index, kRightsOperator);
                break;
            case 1:
                for (const Address& a :
                     {qdv730::kTotal4, qdv730::kTotal8, qdv730::kMass, qdv730::kVolume, qdv730::kSolute})
                    if (image_.contains(a.slot, a.index)) setFloat(a.slot, a.index, 0.0f);
                break;
            case 2:
                image_.set(qdv730::kConverterStatus.slot, qdv730::kConverterStatus.index,
                           std::vector<uint8_t>(4, 0));
                image_.set(qdv730::kDiagnosis.slot, qdv730::kDiagnosis.index, std::vector<uint8_t>(4, 0));
                break;
            default:
                return Answer{{}, kInvalidRange, false};
        }
        setByte(slot, index, static_cast<uint8_t>(value));
        return {};
    }
    image_.set(slot, index, data);
    return {};
}

}  // namespace host
