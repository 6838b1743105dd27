#pragma once
// A QDV730 on the bus, simulated: it answers DP-V1 reads and writes from its memory image,
// executes the device commands and injects faults on request.
//
// Device commands (writes; the values are named in qdv730::command):
//   PHYS/FACTORY_RESET (0/35) 1 restores the factory image; 7097 or 2506 warm start (access
//                           rights back to operator, service code disabled, adjustment
//                           stopped); 7031 or 2712 bus address to 126; 59689 enables the
//                           service code. Reads 0.
//   PHYS/WRITE_LOCKING (0/34)  0 locks every write but the lock and the service code (0xB6);
//                           2457 (0x0999) unlocks; any other value is out of range (0xB7), as
//                           for a profile device.
//   PHYS/MANU/SERVICE_PASSWORD (0/72)  the supervisor password grants supervisor rights; the
//                           service code grants service rights once the service code is
//                           enabled (before or after it is sent); anything else operator
//                           rights, in PHYS/MANU/ACCESS_RIGHTS (0/75). A read never shows a
//                           code (nine blanks); the image never holds one.
//   TRANS/1/FlowCori/ZERO_POINT_ADJUST (9/29)  1 starts the adjustment: the device reports 1
//                           for MANU/_zero_cal_duration (9/164) seconds of its clock, then 0
//                           with a new ZERO_POINT (9/28); 0 stops it. A start clears the
//                           converter status's "Zero adjustment failed" (9/143 bit 8) of an
//                           earlier one. The option "zero-point-adjust" makes it go otherwise
//                           (see ZeroPointAdjust).
//   TRANS/1/FlowCori/MANU/_resets (9/224)  0 instrument reset (access rights to operator),
//                           1 totalizer reset (totals and quantities to 0), 2 error
//                           acknowledgement (converter status 9/143, PHYS/DIAGNOSIS 0/29 and
//                           PHYS/DIAGNOSIS_EXTENSION 0/30 cleared).
// Function blocks (slot = block number 1..8):
//   TARGET_MODE (n/21) of an analog input takes one of the modes MODE_BLK (n/22) permits
//                           (else 0xB7); the actual mode follows it.
//   OUT (n/26) of an analog input: in manual mode (16) it is written and keeps what was
//                           written; in any other mode a write is refused (0xB5). In
//                           automatic mode (8) OUT follows SIMULATE (n/50: status, value,
//                           enabled) while its Enabled byte is not 0, else the transducer
//                           variable its CHANNEL (n/30) names; out of service (128) it stays.
//   Alarm records (HI_HI_ALM, HI_ALM, LO_ALM, LO_LO_ALM: n/46..49 of an analog input, n/38..41
//                           of a totalizer) and ALARM_SUM (n/23) are set by raiseAlarm.
// Measured values move on the device's clock as the image's rates say (DeviceImage).
// Errors: unknown slot or index 0xB0, wrong write length 0xB1, read-only or locked 0xB6,
// command value out of range 0xB7, adjustment already running or OUT outside manual mode 0xB5.
//
// The device has no built-in code or password: until they are set, no code is accepted and the
// supervisor password reads as blanks. Neither is ever kept in the memory image.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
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
        int64_t delayMs = 0;        // how much later than asked the answer comes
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
    // The device's clock runs from 0 to the end of the year 9999 counted from 2024-01-01, the day
    // its time is shown from, and stops there.
    static constexpr int64_t kMaxClockMs = 2913174LL * 24 * 60 * 60 * 1000 - 1;
    // The most an answer may be late: a day of device time, the most one command may wait.
    static constexpr int64_t kMaxAnswerDelayMs = 24LL * 60 * 60 * 1000;
    // The most transactions a counted fault ("busy", "lose-after", "delay-after", "error-after") may count.
    static constexpr int64_t kMaxFaultCount = std::numeric_limits<int32_t>::max();

    // The image option "zero-point-adjust": normal (also when not set); fail (runs its time,
    // then ends with the zero point unchanged and the converter status and diagnosis bits of a
    // failed adjustment set); refuse (the start is answered 0xB5); hang (reports 1 for ever);
    // ignore (takes the start and keeps reporting 0). Only a start that runs (normal, fail, hang)
    // clears the converter status bit of an earlier failed one.
    static constexpr const char* kZeroPointOption = "zero-point-adjust";
    // Read by the frame's channel (FrameCommunication), kept with the device's other options.
    static constexpr const char* kChannelOption = "channel";
    static constexpr const char* kChannelFdtOnly = "fdt-only";
    // The channel answers in the earlier shape with no namespace, as some frames still do.
    static constexpr const char* kChannelNoNamespace = "no-namespace";
    // The channel writes a transaction's failure (an error answer, a lost device) inside the
    // response it fails, as fdt:CommunicationError, or without a prefix, in the DP-V1 namespace
    // where no reader should take it for a failure of the data types'.
    static constexpr const char* kChannelFailureInside = "failure-inside";
    static constexpr const char* kChannelFailureUnprefixed = "failure-unprefixed";
    // The channel answers as a frame of another maker may: each response carries inside it an
    // element the DTM's reader does not know (unknown-element), or a failure the device answers is
    // written as an errorCode on the FDT root, where the reader does not read it (error-on-root).
    static constexpr const char* kChannelUnknownElement = "unknown-element";
    static constexpr const char* kChannelErrorOnRoot = "error-on-root";
    // Read by the command-line frame: it offers the DTM the FDT interfaces alone (no prompt), as
    // another maker's frame does, and hears the DTM through IDtmEvents only.
    static constexpr const char* kFrameOption = "frame";
    static constexpr const char* kFrameFdtOnly = "fdt-only";
    enum class ZeroPointAdjust { Normal, Fail, Refuse, Hang, Ignore };
    void setZeroPointAdjust(ZeroPointAdjust behaviour);
    ZeroPointAdjust zeroPointAdjust() const;
    // The bits the device sets when an adjustment fails: converter status and PHYS/DIAGNOSIS.
    static constexpr int kConverterBitZeroFailed = 8;
    static constexpr int kDiagnosisBitZeroPoint = 8;

    // The limit alarms of a function block, in the order of their records.
    enum class Alarm { HiHi, Hi, Lo, LoLo };
    // Makes a limit alarm of function block 1..8 active and unacknowledged with the value that
    // caused it (AlarmState 4, Unacknowledged 2, the time stamp left 0) and sets its
    // bit in ALARM_SUM Current and Unacknowledged; active false clears it (AlarmState 1,
    // Unacknowledged 1, bits cleared). The summary bits: 1 high-high, 2 high, 3 low-low, 4 low,
    // numbered as setBit does. False for a block number out of range.
    bool raiseAlarm(int block, Alarm alarm, float value, uint16_t subcode = 0, bool active = true);
    // Sets bit n of an octet-string parameter (DIAGNOSIS, converter status): byte n / 8, bit n % 8.
    void setBit(uint8_t slot, uint8_t index, int bit, bool on = true);

    SimulatedDevice();
    // image is both the present memory and what a factory reset restores; an image from
    // remembered() also brings back the device's clock, its state and its factory memory.
    explicit SimulatedDevice(DeviceImage image);

    // The memory with everything else the device remembers (its clock, a running adjustment,
    // the rights granted, where its values move from, the factory's memory), for a later
    // device to go on from. Codes and passwords are never in it.
    DeviceImage remembered() const;

    // The device's clock runs on nowMs from here on, going on from where it stands (until a
    // clock is set it runs on the monotonic clock, and that time is not carried over).
    void setClock(std::function<int64_t()> nowMs);
    // Milliseconds of the device's clock: from 0 for a new device, from where it stopped for one
    // made from a remembered image.
    int64_t now() const;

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

    // Faults, taken by the transactions in the order they come. Those the image can ask for are
    // kept among its options, so they count down across commands on one image:
    //   option connect refuse        every connection is refused
    //   option lose-after N          answers N more transactions, then falls silent until repaired
    //   option busy N                the next N transactions are answered busy (0xC2)
    //   option answer-delay MS       answers arrive that much later on the frame's clock
    //   option delay-after N         answer-delay holds for transactions alone, once N more have
    //                                been answered at once; connections are answered at once
    //   option error-answer HEX      every write is answered with that DP-V1 error code
    //   option error-after N         error-answer takes effect after N more transactions, and then
    //                                for reads and writes alike
    //   option channel fdt-only      the frame's channel to the device offers the FDT interfaces
    //                                alone: it tells the DTM neither the address nor the identity
    //   option channel no-namespace  ... answers in the earlier shape with no namespace
    //   option channel failure-inside, failure-unprefixed
    //                                ... writes a transaction's failure inside its response
    //   option channel unknown-element
    //                                ... puts an element the DTM does not know inside each response
    //   option channel error-on-root ... writes a device's error answer as an errorCode on the root
    //   option frame fdt-only        the frame offers the DTM the FDT interfaces alone: no prompt,
    //                                so it hears the DTM's words through OnErrorMessage only
    void injectBusy(int times);
    void injectError(uint8_t code, int times = 1);
    void refuseConnections(bool refuse);
    void loseAfter(int transactions);
    bool isLost() const { return lost_; }
    void repair();
    // Faults bound to one address: only its transactions take them, once none of the faults
    // above applies. A data fault changes what a read answers (writes pass it by): Short drops
    // the last byte, Long adds bytes after the value, Garbage replaces every byte with
    // nonsense of the same length (a float reads as NaN).
    enum class DataFault { Short, Long, Garbage };
    void injectErrorAt(uint8_t slot, uint8_t index, uint8_t code, int times = 1);
    void injectDataFaultAt(uint8_t slot, uint8_t index, DataFault fault, int times = 1);
    void setAnswerDelay(int64_t ms);
    int64_t answerDelay() const;
    // How late a connection is answered, and its end.
    int64_t connectionDelay() const;
    // Every write answered with this error (0: none).
    void setErrorAnswer(uint8_t code);

    // The options and states of image this device does not know or whose value it does not take
    // (a number out of its range among them), one line each ("option busy does not take 'x'");
    // the device goes on as if they were not set.
    static std::vector<std::string> imageProblems(const DeviceImage& image);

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
    // What options that take effect after a number of transactions give one transaction, taken
    // before it counts against them.
    struct Turn {
        int64_t delayMs;
        std::optional<uint8_t> errorAnswer;
    };
    Turn takeTurn(bool write);
    std::optional<Answer> fault();
    std::optional<uint8_t> takeAddressError(uint8_t slot, uint8_t index);
    void applyDataFault(uint8_t slot, uint8_t index, Answer& answer);
    Answer answerRead(uint8_t slot, uint8_t index, const Turn& turn);
    Answer answerWrite(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data, const Turn& turn);
    Answer readImage(uint8_t slot, uint8_t index);
    Answer command(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data);
    void refresh();
    void updateAdjustment();
    void updateMotion();
    void updateAnalogOutputs();
    std::optional<uint8_t> functionBlockWrite(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data);
    void grantRights();
    bool writeLocked() const;
    void setByte(uint8_t slot, uint8_t index, uint8_t value);
    void setFloat(uint8_t slot, uint8_t index, float value);
    std::optional<int64_t> optionCount(const char* name) const;
    void setOptionCount(const char* name, int64_t value);
    void restore(const DeviceImage& saved);

    DeviceImage image_;
    DeviceImage factory_;
    std::function<int64_t()> clock_;
    int64_t clockBase_ = 0;  // the device's clock when the present source was set
    int64_t sourceAt_ = 0;   // the source's reading then
    std::string serviceCode_;
    std::string supervisorPassword_;
    int busAddress_ = kDefaultBusAddress;
    bool connected_ = false;
    bool lost_ = false;
    std::vector<std::pair<uint8_t, int>> errors_;  // code, times
    std::vector<AddressFault> addressFaults_;
    // A running zero-point adjustment: when it ends (never, when it hangs) and whether it fails.
    struct Adjustment {
        std::optional<int64_t> end;
        bool fails = false;
    };
    std::optional<Adjustment> adjustment_;
    bool serviceCodeEnabled_ = false;
    bool serviceCodeGiven_ = false;  // the last code sent was the service code
    bool supervisorGiven_ = false;
    struct Moving {
        int64_t origin;  // device clock at the base value
        float base;
        float last;  // what the device last put there
    };
    std::map<DeviceImage::Key, Moving> moving_;
    std::optional<std::pair<int64_t, uint64_t>> refreshed_;  // device clock and image stamp of the last refresh
};

}  // namespace host
