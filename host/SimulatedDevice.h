#pragma once
// A QDV730 on the bus, simulated: it answers DP-V1 reads and writes from its memory image,
// executes the device commands and injects faults on request.
//
// Device commands (writes):
//   PHYS/FACTORY_RESET      1 restores the factory image, 7097 warm start (access rights back
//                           to operator), 7031 or 2712 bus address to 126, 59689 accepted; reads 0.
//   PHYS/WRITE_LOCKING      0 locks every write but the lock and the service code (0xB6);
//                           any other value unlocks.
//   PHYS/MANU/SERVICE_PASSWORD  the service code grants service rights, the supervisor password
//                           supervisor rights, anything else operator rights, in
//                           PHYS/MANU/ACCESS_RIGHTS. A read never shows a code (nine blanks).
//   TRANS/1/FlowCori/ZERO_POINT_ADJUST  1 starts the adjustment: the device reports 1 for
//                           MANU/_zero_cal_duration seconds of its clock, then 0 with a new
//                           ZERO_POINT.
//   TRANS/1/FlowCori/MANU/_resets  0 instrument reset, 1 totalizer reset (totals and
//                           quantities to 0), 2 error acknowledgement (converter status and
//                           diagnosis cleared).
// Errors: unknown slot or index 0xB0, wrong write length 0xB1, read-only or locked 0xB6,
// command value out of range 0xB7, adjustment already running 0xB5.
//
// The device has no built-in code or password: until they are set, no code is accepted and the
// supervisor password reads as blanks. Neither is ever kept in the memory image.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/DeviceImage.h"

namespace host {

class SimulatedDevice {
  public:
    struct Answer {
        std::vector<uint8_t> data;  // read data
        uint8_t errorCode = 0;      // DP-V1 Error_Code_1, 0 = done
        bool lost = false;          // the device did not answer at all
    };
    struct ConnectAnswer {
        bool accepted = false;
        std::string reason;  // why not
        int busAddress = 0;
        std::string manufacturerId;
        std::string deviceType;
    };

    static constexpr uint8_t kRightsOperator = 0x02;
    static constexpr uint8_t kRightsService = 0x06;
    static constexpr uint8_t kRightsSupervisor = 0x0E;
    static constexpr int kDefaultBusAddress = 126;

    SimulatedDevice();
    // image is both the present memory and what a factory reset restores.
    explicit SimulatedDevice(DeviceImage image);

    // Milliseconds of the device's clock (default: the monotonic clock).
    void setClock(std::function<int64_t()> nowMs) { clock_ = std::move(nowMs); }

    ConnectAnswer connect(std::optional<int> busAddress);
    void disconnect() { connected_ = false; }
    bool isConnected() const { return connected_; }

    Answer read(uint8_t slot, uint8_t index);
    Answer write(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data);

    // Addresses whose data are a code or a password.
    bool isSecret(uint8_t slot, uint8_t index) const;
    // The parameter path of an address, "" when the device has no such parameter.
    std::string parameterName(uint8_t slot, uint8_t index) const;

    void setServiceCode(std::string code) { serviceCode_ = std::move(code); }
    void setSupervisorPassword(std::string password) { supervisorPassword_ = std::move(password); }

    // Faults, taken by the transactions in the order they come.
    void injectBusy(int times) { busy_ += times; }
    void injectError(uint8_t code, int times = 1);
    void refuseConnections(bool refuse) { refuse_ = refuse; }
    // Answers that many more transactions, then falls silent until repaired.
    void loseAfter(int transactions) { loseAfter_ = transactions; }
    bool isLost() const { return lost_; }
    void repair();
    // Faults bound to one address: only its transactions take them, once none of the faults
    // above applies. A data fault changes what a read answers (writes pass it by): Short drops
    // the last byte, Long adds bytes after the value, Garbage replaces every byte with
    // nonsense of the same length (a float reads as NaN).
    enum class DataFault { Short, Long, Garbage };
    void injectErrorAt(uint8_t slot, uint8_t index, uint8_t code, int times = 1);
    void injectDataFaultAt(uint8_t slot, uint8_t index, DataFault fault, int times = 1);
    // Answers arrive this much later on the frame's clock.
    void setAnswerDelay(int64_t ms) { delayMs_ = ms; }
    int64_t answerDelay() const { return delayMs_; }

    int busAddress() const { return busAddress_; }
    void setBusAddress(int address) { busAddress_ = address; }
    const DeviceImage& image() const { return image_; }
    DeviceImage& image() { return image_; }

  private:
    struct AddressFault {
        uint8_t slot, index;
        std::optional<DataFault> data;  // else the error code
        uint8_t code;
        int times;
    };
    std::optional<Answer> fault();
    std::optional<uint8_t> takeAddressError(uint8_t slot, uint8_t index);
    void applyDataFault(uint8_t slot, uint8_t index, Answer& answer);
    Answer readImage(uint8_t slot, uint8_t index);
    Answer command(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data);
    void updateAdjustment();
    bool writeLocked() const;
    void setByte(uint8_t slot, uint8_t index, uint8_t value);
    void setFloat(uint8_t slot, uint8_t index, float value);
    int64_t now() const;

    DeviceImage image_;
    DeviceImage factory_;
    std::function<int64_t()> clock_;
    std::string serviceCode_;
    std::string supervisorPassword_;
    int busAddress_ = kDefaultBusAddress;
    bool connected_ = false;
    bool refuse_ = false;
    bool lost_ = false;
    int loseAfter_ = -1;
    int busy_ = 0;
    std::vector<std::pair<uint8_t, int>> errors_;  // code, times
    std::vector<AddressFault> addressFaults_;
    int64_t delayMs_ = 0;
    std::optional<int64_t> adjustEnd_;
};

}  // namespace host
