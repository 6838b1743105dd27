/*
 * Simulates a flow device's DP-V1 parameter memory, addressed by slot and index, for a host that
 * reads and writes it. A read or write first takes a turn (answer delay, configured error answer),
 * then passes injected faults, and only then reaches the image. Writes are also checked against
 * access, write locking and length before commands or function-block rules apply. All lasting
 * state sits in a DeviceImage: parameter memory, options that ask for faults, and states that
 * restore() reads and remembered() writes back as strings. A saved device can therefore be rebuilt
 * by the constructor. Before each image access, refresh() advances a running zero-point
 * adjustment, moving values and analog-input outputs by the clock of now().
 */
#include "host/SimulatedDevice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "host/Qdv730Parameters.h"
#include "platform/fdt/CommunicationDocuments.h"

namespace host {

namespace {

using qdv730::Address;

// The codes an answer can carry; each is nonzero, because an answer whose errorCode is 0 is taken
// as a success throughout.
constexpr uint8_t kInvalidIndex = 0xB0;
constexpr uint8_t kWriteLengthError = 0xB1;
constexpr uint8_t kStateConflict = 0xB5;
constexpr uint8_t kAccessDenied = 0xB6;
constexpr uint8_t kInvalidRange = 0xB7;
constexpr uint8_t kBusy = 0xC2;

// The image's options for the faults it asks for, and the states the device remembers in it.
constexpr const char* kConnectOption = "connect";
// The only value the connect option takes; any other value leaves connections open.
constexpr const char* kConnectRefuse = "refuse";
// Counts the transactions still answered before fault() marks the device lost; "0" means the next
// transaction finds it lost.
constexpr const char* kLoseAfterOption = "lose-after";
// Counts the answers still to come back as kBusy.
constexpr const char* kBusyOption = "busy";
// Delay of each answer in milliseconds, capped at kMaxAnswerDelayMs.
constexpr const char* kAnswerDelayOption = "answer-delay";
constexpr const char* kErrorAnswerOption = "error-answer";
// delay-after and error-after count transactions down in takeTurn: while delay-after is above 0
// answers carry no delay, and once error-after stands at 0 the configured error answer is given.
constexpr const char* kDelayAfterOption = "delay-after";
constexpr const char* kErrorAfterOption = "error-after";
// The states restore() reads and remembered() writes; a value their rule does not take falls back
// to the default.
constexpr const char* kClockState = "clock";
constexpr const char* kBusAddressState = "bus-address";
// The device-clock time at which a running adjustment ends, or kAdjustEndNever.
constexpr const char* kAdjustEndState = "adjust-end";
// The end of an adjustment that hangs: it has none.
constexpr const char* kAdjustEndNever = "never";
// The flag states hold exactly "0" or "1".
constexpr const char* kAdjustFailsState = "adjust-fails";
constexpr const char* kServiceCodeEnabledState = "service-code-enabled";
constexpr const char* kServiceCodeGivenState = "service-code-given";
constexpr const char* kSupervisorGivenState = "supervisor-given";
constexpr const char* kLostState = "lost";

// Milliseconds of the monotonic steady clock, used as time source whenever no clock was injected
// with setClock.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Digits only.
std::optional<int64_t> wholeNumber(std::string_view text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a leading '-', so a sign is rejected explicitly; a stop before the end
    // ("12a"), an overflow or empty text all give nullopt.
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || text[0] == '-' || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// Like wholeNumber with an inclusive upper bound: "255" passes with most 255, "256" does not.
std::optional<int64_t> numberUpTo(std::string_view text, int64_t most) {
    const auto v = wholeNumber(text);
    return v && *v <= most ? v : std::nullopt;
}

// A time of the device's clock, as the image keeps it.
std::optional<int64_t> deviceTime(std::string_view text) { return numberUpTo(text, SimulatedDevice::kMaxClockMs); }

// Only the exact texts "0" and "1" count; "true" or " 1" give nullopt.
std::optional<bool> flagState(std::string_view text) {
    if (text == "0" || text == "1") return text == "1";
    return std::nullopt;
}

// "motion-<slot>-<index> <origin>/<base>": where a moving value stood, and when.
struct MotionState {
    // The slot and index of the moving entry.
    DeviceImage::Key key;
    // Device-clock time at which the value stood at base.
    int64_t origin;
    // The value at origin, from which updateMotion computes the present one.
    float base;
};
constexpr std::string_view kMotionPrefix = "motion-";

bool isMotionName(std::string_view name) { return name.starts_with(kMotionPrefix); }

// Parses name and value back into a MotionState. Example: "motion-9-37" with "1500/2.5" gives key
// {9,37}, origin 1500, base 2.5. A name without a second dash, a slot or index above 255, a
// missing '/', a time past kMaxClockMs, or a base that is not a finite float parsed to the end
// gives nullopt.
std::optional<MotionState> motionState(std::string_view name, std::string_view value) {
    if (!isMotionName(name)) return std::nullopt;
    name.remove_prefix(kMotionPrefix.size());
    const size_t dash = name.find('-');
    const auto slot = numberUpTo(name.substr(0, dash), 255);
    const auto index = dash == std::string_view::npos ? std::nullopt : numberUpTo(name.substr(dash + 1), 255);
    const size_t slash = value.find('/');
    if (!slot || !index || slash == std::string_view::npos) return std::nullopt;
    const auto origin = deviceTime(value.substr(0, slash));
    float base = 0;
    const char* end = value.data() + value.size();
    const auto [p, ec] = std::from_chars(value.data() + slash + 1, end, base);
    if (!origin || ec != std::errc() || p != end || !std::isfinite(base)) return std::nullopt;
    return MotionState{{static_cast<uint8_t>(*slot), static_cast<uint8_t>(*index)}, *origin, base};
}

// An error code of an answer: one byte in hex, not 0 (0 is no error).
std::optional<uint8_t> errorCode(const std::string& text) {
    // Exactly two characters are required before decoding, so "A" or "00A" are rejected at once.
    if (text.size() != 2) return std::nullopt;
    auto bytes = FDT::fromHex(text);
    if (!bytes || bytes->size() != 1 || (*bytes)[0] == 0) return std::nullopt;
    return (*bytes)[0];
}

namespace cmd = qdv730::command;
namespace fb = qdv730::fb;

// Written to the zero point when a started adjustment ends without failing.
constexpr float kAdjustedZeroPoint = 0.012f;
constexpr size_t kRecordLength = 5;  // a value record: single and status
// Layout as raiseAlarm fills it: unacknowledged state in byte 0, alarm state in byte 1, subcode in
// bytes 10 and 11, value in bytes 12 to 15.
constexpr size_t kAlarmRecordLength = 16;
// State bytes of an alarm record: the first pair for byte 0, the second for byte 1, each chosen by
// whether the alarm is active.
constexpr uint8_t kUnacknowledged = 2, kAcknowledged = 1;
constexpr uint8_t kActiveNotReported = 4, kClearReported = 1;
// The alarm summary bit of each limit alarm, in the order of SimulatedDevice::Alarm.
constexpr int kSummaryBit[] = {1, 2, 4, 3};
// Byte offsets within the alarm summary: current bits start at byte 0, unacknowledged bits at byte
// 2; putBit adds bit / 8 to them.
constexpr size_t kSummaryCurrent = 0, kSummaryUnacknowledged = 2;

// Reads the first four bytes as a big-endian float, so 3F 80 00 00 gives 1.0f; every caller first
// checks that at least four bytes are there.
float floatAt(const std::vector<uint8_t>& b) {
    return std::bit_cast<float>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
}

// Writes value big-endian into b[at] to b[at+3]; the caller sizes b so these exist.
void putFloat(std::vector<uint8_t>& b, size_t at, float value) {
    auto bits = std::bit_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(bits >> (24 - 8 * k));
}

// Bit 0 is the least significant bit of byte offset; bit 9 sets mask 0x02 in byte offset+1. A bit
// past the end of b is ignored.
void putBit(std::vector<uint8_t>& b, size_t offset, int bit, bool on) {
    size_t at = offset + static_cast<size_t>(bit) / 8;
    if (at >= b.size()) return;
    auto mask = static_cast<uint8_t>(1u << (bit % 8));
    b[at] = on ? b[at] | mask : b[at] & ~mask;
}

// A block is analog input when its OUT parameter is known and its name contains "/AI/"; slots
// outside the function blocks, and blocks without OUT, read false.
bool isAnalogInput(uint8_t slot) {
    // The device's parameter list never changes: each slot is looked up once.
    static const auto analog = [] {
        std::array<bool, 256> a{};
        for (int s = qdv730::kFirstFunctionBlock; s <= qdv730::kLastFunctionBlock; ++s) {
            const qdv730::Parameter* out = qdv730::parameterAt(static_cast<uint8_t>(s), fb::kOut);
            a[static_cast<size_t>(s)] = out && out->name.find("/AI/") != std::string::npos;
        }
        return a;
    }();
    return analog[slot];
}

// Pairs each adjustment behaviour with the text the zero-point option stores for it.
struct ZeroPointName {
    SimulatedDevice::ZeroPointAdjust behaviour;
    const char* name;
};
constexpr ZeroPointName kZeroPointNames[] = {
    {SimulatedDevice::ZeroPointAdjust::Normal, "normal"}, {SimulatedDevice::ZeroPointAdjust::Fail, "fail"},
    {SimulatedDevice::ZeroPointAdjust::Refuse, "refuse"}, {SimulatedDevice::ZeroPointAdjust::Hang, "hang"},
    {SimulatedDevice::ZeroPointAdjust::Ignore, "ignore"},
};
// Length of the code and password records; a read of the service password answers this many
// blanks.
constexpr size_t kCodeLength = 9;

// Takes every name of the table, "normal" included, although setZeroPointAdjust stores Normal as
// no option at all.
bool zeroPointName(std::string_view v) {
    return std::any_of(std::begin(kZeroPointNames), std::end(kZeroPointNames),
                       [v](const ZeroPointName& z) { return v == z.name; });
}

// What each option and state of the image takes; a value it does not take counts as not set.
struct ValueRule {
    const char* name;
    bool (*takes)(std::string_view value);
};
// Each option with the test for its value; an option missing here is unknown to the device and
// shows in imageProblems.
constexpr ValueRule kOptionRules[] = {
    {SimulatedDevice::kZeroPointOption, zeroPointName},
    {kConnectOption, [](std::string_view v) { return v == kConnectRefuse; }},
    {SimulatedDevice::kChannelOption,
     [](std::string_view v) {
         return v == SimulatedDevice::kChannelFdtOnly || v == SimulatedDevice::kChannelNoNamespace ||
                v == SimulatedDevice::kChannelFailureInside || v == SimulatedDevice::kChannelFailureUnprefixed ||
                v == SimulatedDevice::kChannelUnknownElement || v == SimulatedDevice::kChannelErrorOnRoot;
     }},
    {SimulatedDevice::kFrameOption, [](std::string_view v) { return v == SimulatedDevice::kFrameFdtOnly; }},
    {kLoseAfterOption, [](std::string_view v) { return numberUpTo(v, SimulatedDevice::kMaxFaultCount).has_value(); }},
    {kBusyOption, [](std::string_view v) { return numberUpTo(v, SimulatedDevice::kMaxFaultCount).has_value(); }},
    {kAnswerDelayOption,
     [](std::string_view v) { return numberUpTo(v, SimulatedDevice::kMaxAnswerDelayMs).has_value(); }},
    {kErrorAnswerOption, [](std::string_view v) { return errorCode(std::string(v)).has_value(); }},
    {kDelayAfterOption, [](std::string_view v) { return numberUpTo(v, SimulatedDevice::kMaxFaultCount).has_value(); }},
    {kErrorAfterOption, [](std::string_view v) { return numberUpTo(v, SimulatedDevice::kMaxFaultCount).has_value(); }},
};
// bus-address takes only a whole number up to kDefaultBusAddress. Motion states are not listed
// here: imageProblems and restore parse them by their prefix.
constexpr ValueRule kStateRules[] = {
    {kClockState, [](std::string_view v) { return deviceTime(v).has_value(); }},
    {kAdjustEndState, [](std::string_view v) { return v == kAdjustEndNever || deviceTime(v).has_value(); }},
    {kBusAddressState,
     [](std::string_view v) { return numberUpTo(v, SimulatedDevice::kDefaultBusAddress).has_value(); }},
    {kAdjustFailsState, [](std::string_view v) { return flagState(v).has_value(); }},
    {kServiceCodeEnabledState, [](std::string_view v) { return flagState(v).has_value(); }},
    {kServiceCodeGivenState, [](std::string_view v) { return flagState(v).has_value(); }},
    {kSupervisorGivenState, [](std::string_view v) { return flagState(v).has_value(); }},
    {kLostState, [](std::string_view v) { return flagState(v).has_value(); }},
};

// Linear search by exact name; nullptr for a name no rule has.
const ValueRule* ruleOf(std::span<const ValueRule> rules, std::string_view name) {
    for (const auto& r : rules)
        if (name == r.name) return &r;
    return nullptr;
}

// The value of an option or state when the device takes it, else "".
std::string taken(std::span<const ValueRule> rules, std::string_view name, std::string value) {
    // Example: option "busy" with "3" gives "3"; with "x", or under an unknown name, it gives "",
    // which every reader treats as not set.
    const ValueRule* rule = ruleOf(rules, name);
    return rule && rule->takes(value) ? value : std::string();
}

bool is(const Address& a, uint8_t slot, uint8_t index) { return a.slot == slot && a.index == index; }

// Folds the bytes big-endian: {0x09, 0x99} gives 2457 and empty data gives 0. Past the width of
// unsigned, the high bytes are shifted out.
unsigned bigEndian(const std::vector<uint8_t>& d) {
    unsigned v = 0;
    for (uint8_t b : d) v = v << 8 | b;
    return v;
}

// A code as the device compares it: nine characters, blank padded.
std::string padded(std::string code) {
    // resize pads with blanks and also cuts a longer code to nine characters, so "abc" becomes
    // "abc" and six blanks.
    code.resize(kCodeLength, ' ');
    return code;
}

}  // namespace

// Starts from the factory-fresh image of the device's own parameter list.
SimulatedDevice::SimulatedDevice() : SimulatedDevice(qdv730::defaultImage()) {}

// sourceAt_ is taken first, so that the clock restore() sets in clockBase_ runs from the moment of
// construction.
SimulatedDevice::SimulatedDevice(DeviceImage image) : sourceAt_(steadyMs()) {
    image_ = image;
    // States live in members while the device runs; remembered() writes them back, so image_
    // carries none of them.
    image_.clearStates();
    image_.setFactoryChanges({});
    // factory_ starts as the saved memory, and the image's factory changes then put back what
    // differed. Example: a change holding bytes for {9,28} restores those bytes, and a change
    // holding nullopt erases an entry the factory never had.
    factory_ = image_;
    for (const auto& [key, bytes] : image.factoryChanges()) {
        if (bytes)
            factory_.set(key.first, key.second, *bytes);
        else
            factory_.erase(key.first, key.second);
    }
    // restore() reads the states from the original image, since image_ has just lost them.
    restore(image);
}

// Device time is clockBase_ plus the time elapsed on the source since sourceAt_. Example:
// clockBase_ 1000 and 500 ms elapsed give 1500. The comparison is made against kMaxClockMs -
// clockBase_ so that the sum cannot overflow; a source that runs backwards gives at least 0.
int64_t SimulatedDevice::now() const {
    // Stopped at its bound (and never before 0), the clock is one the next device can start from.
    const int64_t elapsed = (clock_ ? clock_() : steadyMs()) - sourceAt_;
    return elapsed >= kMaxClockMs - clockBase_ ? kMaxClockMs : std::max<int64_t>(clockBase_ + elapsed, 0);
}

// Only an injected clock hands its time over to clockBase_; when the steady clock was in use,
// device time restarts from the present clockBase_.
void SimulatedDevice::setClock(std::function<int64_t()> nowMs) {
    if (clock_) clockBase_ = now();
    clock_ = std::move(nowMs);
    sourceAt_ = clock_ ? clock_() : steadyMs();
}

// The count an option holds when its rule takes it: "busy" set to "-1" or "x" gives nullopt.
std::optional<int64_t> SimulatedDevice::optionCount(const char* name) const {
    return wholeNumber(taken(kOptionRules, name, image_.option(name)));
}

// A value of 0 or below clears the option, so an option counted down to 0 through here disappears.
void SimulatedDevice::setOptionCount(const char* name, int64_t value) {
    image_.setOption(name, value > 0 ? std::to_string(value) : "");
}

// Adds to the busy answers still pending, capped at kMaxFaultCount: "2" plus 3 gives "5".
void SimulatedDevice::injectBusy(int times) {
    if (times > 0) setOptionCount(kBusyOption, std::min(optionCount(kBusyOption).value_or(0) + times, kMaxFaultCount));
}

void SimulatedDevice::refuseConnections(bool refuse) { image_.setOption(kConnectOption, refuse ? kConnectRefuse : ""); }

// A negative count clears the option; 0 makes the very next transaction find the device lost.
void SimulatedDevice::loseAfter(int transactions) {
    image_.setOption(kLoseAfterOption, transactions >= 0 ? std::to_string(transactions) : "");
}

// Capped at kMaxAnswerDelayMs; 0 or below clears the delay.
void SimulatedDevice::setAnswerDelay(int64_t ms) {
    setOptionCount(kAnswerDelayOption, std::min(ms, kMaxAnswerDelayMs));
}

int64_t SimulatedDevice::answerDelay() const { return optionCount(kAnswerDelayOption).value_or(0); }

// Any valid delay-after, "0" included, makes connecting immediate, whereas takeTurn delays again
// as soon as the count reaches 0.
int64_t SimulatedDevice::connectionDelay() const { return optionCount(kDelayAfterOption) ? 0 : answerDelay(); }

SimulatedDevice::Turn SimulatedDevice::takeTurn(bool write) {
    // The device as built: every transaction of a transfer comes here.
    if (image_.options().empty()) return {0, std::nullopt};
    const auto errorAfter = optionCount(kErrorAfterOption);
    Turn turn{optionCount(kDelayAfterOption) > 0 ? 0 : answerDelay(), std::nullopt};
    // With error-after set, the error answer comes once it stands at 0 and stays from then on,
    // because a count of 0 is no longer lowered. Example: "2" leaves the first two transactions
    // alone and hits the third and every later one. Without error-after only writes get the error
    // answer. The answer itself comes only if error-answer holds a valid code.
    if (errorAfter ? *errorAfter == 0 : write) turn.errorAnswer = errorCode(image_.option(kErrorAnswerOption));
    // Both counters fall on every transaction, read or write, after the turn is decided, so the
    // turn still sees the count from before.
    for (const char* counted : {kDelayAfterOption, kErrorAfterOption})
        if (const auto left = optionCount(counted); left > 0) image_.setOption(counted, std::to_string(*left - 1));
    return turn;
}

// 0 clears the option, matching errorCode, which never takes 0.
void SimulatedDevice::setErrorAnswer(uint8_t code) {
    image_.setOption(kErrorAnswerOption, code ? FDT::toHex({code}) : "");
}

// Lists each option or state whose name the device does not know or whose value its rule rejects;
// motion names are known only among states, and their values must parse. A valid image gives an
// empty list.
std::vector<std::string> SimulatedDevice::imageProblems(const DeviceImage& image) {
    std::vector<std::string> problems;
    auto check = [&](const char* kind, const std::map<std::string, std::string>& values,
                     std::span<const ValueRule> rules, bool motions) {
        for (const auto& [name, value] : values) {
            const ValueRule* rule = ruleOf(rules, name);
            const bool motion = motions && isMotionName(name);
            if (!rule && !motion)
                problems.push_back(std::string(kind) + " " + name + " is not known to the device");
            else if (rule ? !rule->takes(value) : !motionState(name, value))
                problems.push_back(std::string(kind) + " " + name + " does not take '" + value + "'");
        }
    };
    check("option", image.options(), kOptionRules, false);
    check("state", image.states(), kStateRules, true);
    return problems;
}

// The reset of refreshed_ makes the next refresh() recompute even on a clock that stands still.
// Invalid or missing states fall back: clock 0, the default bus address, flags false.
void SimulatedDevice::restore(const DeviceImage& saved) {
    refreshed_.reset();
    auto state = [&](const char* name) { return taken(kStateRules, name, saved.state(name)); };
    auto flag = [&](const char* name) { return flagState(state(name)).value_or(false); };
    clockBase_ = deviceTime(state(kClockState)).value_or(0);
    busAddress_ = static_cast<int>(wholeNumber(state(kBusAddressState)).value_or(kDefaultBusAddress));
    // A hanging adjustment keeps no failure flag. An adjust-end that is neither "never" nor a time
    // leaves adjustment_ as it is.
    if (const std::string end = state(kAdjustEndState); end == kAdjustEndNever)
        adjustment_ = Adjustment{std::nullopt, false};
    else if (const auto at = deviceTime(end))
        adjustment_ = Adjustment{at, flag(kAdjustFailsState)};
    serviceCodeEnabled_ = flag(kServiceCodeEnabledState);
    serviceCodeGiven_ = flag(kServiceCodeGivenState);
    supervisorGiven_ = flag(kSupervisorGivenState);
    lost_ = flag(kLostState);
    // A motion is resumed only for an entry of at least four bytes that exists. Its last value is
    // taken from the memory now, so updateMotion continues from origin and base instead of
    // starting over.
    for (const auto& [name, value] : saved.states()) {
        const auto motion = motionState(name, value);
        const auto* bytes = motion ? image_.find(motion->key.first, motion->key.second) : nullptr;
        if (bytes && bytes->size() >= 4) moving_[motion->key] = {motion->origin, motion->base, floatAt(*bytes)};
    }
}

// Returns the memory with the device's states written into it; the clock is always written, every
// other state only when it differs from its default.
DeviceImage SimulatedDevice::remembered() const {
    DeviceImage out = image_;
    auto put = [&](const char* name, std::optional<int64_t> value) {
        if (value) out.setState(name, std::to_string(*value));
    };
    put(kClockState, now());
    if (busAddress_ != kDefaultBusAddress) put(kBusAddressState, busAddress_);
    if (adjustment_) {
        if (adjustment_->end)
            put(kAdjustEndState, *adjustment_->end);
        else
            out.setState(kAdjustEndState, kAdjustEndNever);
        if (adjustment_->fails) put(kAdjustFailsState, 1);
    }
    if (serviceCodeEnabled_) put(kServiceCodeEnabledState, 1);
    if (serviceCodeGiven_) put(kServiceCodeGivenState, 1);
    if (supervisorGiven_) put(kSupervisorGivenState, 1);
    if (lost_) put(kLostState, 1);
    for (const auto& [key, m] : moving_) {
        // A value changed by other means since, or one that holds no number, is taken up afresh by
        // the next device.
        const auto* bytes = image_.find(key.first, key.second);
        if (!bytes || bytes->size() < 4 ||
            std::bit_cast<uint32_t>(floatAt(*bytes)) != std::bit_cast<uint32_t>(m.last) || !std::isfinite(m.base))
            continue;
        // to_chars writes the shortest text that reads back to the same float, so motionState
        // recovers base bit for bit; 32 characters are enough for any float.
        char from[32];
        const auto r = std::to_chars(from, from + sizeof from, m.base);
        out.setState("motion-" + std::to_string(key.first) + "-" + std::to_string(key.second),
                     std::to_string(m.origin) + "/" + std::string(from, r.ptr));
    }
    // Factory changes record the difference between factory_ and the memory. An entry that
    // differs, or that the memory lacks, keeps its factory bytes; an entry only the memory has
    // gets nullopt. The constructor undoes exactly this. Example: factory {9,28} = A with memory
    // {9,28} = B records A.
    DeviceImage::FactoryChanges changes;
    for (const auto& [key, bytes] : factory_.entries()) {
        const auto* present = image_.find(key.first, key.second);
        if (!present || *present != bytes) changes[key] = bytes;
    }
    for (const auto& [key, bytes] : image_.entries())
        if (!factory_.contains(key.first, key.second)) changes[key] = std::nullopt;
    out.setFactoryChanges(std::move(changes));
    return out;
}

// Queued errors are answered in order by fault(), after the lost and busy checks, each for times
// transactions.
void SimulatedDevice::injectError(uint8_t code, int times) {
    if (times > 0) errors_.emplace_back(code, times);
}

// Address faults are kept in the order given; takeAddressError takes only the error entries and
// applyDataFault only the data entries, always the first that matches.
void SimulatedDevice::injectErrorAt(uint8_t slot, uint8_t index, uint8_t code, int times) {
    if (times > 0) addressFaults_.push_back({slot, index, std::nullopt, code, times});
}

void SimulatedDevice::injectDataFaultAt(uint8_t slot, uint8_t index, DataFault fault, int times) {
    // A data fault carries code 0, since it changes the data of a successful answer instead of
    // answering an error.
    if (times > 0) addressFaults_.push_back({slot, index, fault, 0, times});
}

std::optional<uint8_t> SimulatedDevice::takeAddressError(uint8_t slot, uint8_t index) {
    for (auto it = addressFaults_.begin(); it != addressFaults_.end(); ++it) {
        if (it->slot != slot || it->index != index || it->data) continue;
        const uint8_t code = it->code;
        // Returns right after the erase, so the invalidated iterator is never used again.
        if (--it->times == 0) addressFaults_.erase(it);
        return code;
    }
    return std::nullopt;
}

void SimulatedDevice::applyDataFault(uint8_t slot, uint8_t index, Answer& answer) {
    // Only successful answers are changed, and one matching fault serves each answer.
    if (answer.errorCode != 0) return;
    for (auto it = addressFaults_.begin(); it != addressFaults_.end(); ++it) {
        if (it->slot != slot || it->index != index || !it->data) continue;
        switch (*it->data) {
            case DataFault::Short:
                // The answer comes back one byte short; empty data stays empty.
                if (!answer.data.empty()) answer.data.pop_back();
                break;
            case DataFault::Long:
                // Four bytes are appended after the true data.
                answer.data.insert(answer.data.end(), {0xEE, 0xEE, 0xEE, 0xEE});
                break;
            case DataFault::Garbage: {
                // A quiet NaN in every float position; nonsense for any other type.
                static constexpr uint8_t kPattern[] = {0x7F, 0xC0, 0x00, 0x01};
                for (size_t k = 0; k < answer.data.size(); ++k) answer.data[k] = kPattern[k % 4];
                break;
            }
        }
        // Leaves the loop right after the erase, as in takeAddressError.
        if (--it->times == 0) addressFaults_.erase(it);
        return;
    }
}

// Pending busy answers and queued errors remain.
void SimulatedDevice::repair() {
    lost_ = false;
    loseAfter(-1);
}

// Addresses outside the device's list are never secret.
bool SimulatedDevice::isSecret(uint8_t slot, uint8_t index) const {
    const qdv730::Parameter* p = qdv730::parameterAt(slot, index);
    return p && p->secret;
}

// Empty for an address outside the device's list.
std::string SimulatedDevice::parameterName(uint8_t slot, uint8_t index) const {
    const qdv730::Parameter* p = qdv730::parameterAt(slot, index);
    return p ? p->name : std::string();
}

// Connecting is no transaction: it takes no turn and counts down no fault. The checks run in this
// order: a refused connection, then a lost device, then another bus address.
SimulatedDevice::ConnectAnswer SimulatedDevice::connect(std::optional<int> busAddress) {
    ConnectAnswer a;
    a.busAddress = busAddress.value_or(busAddress_);
    if (image_.option(kConnectOption) == kConnectRefuse) {
        a.reason = "The device refused the connection";
    } else if (lost_) {
        a.reason = "No device answers at address " + std::to_string(a.busAddress);
    } else if (a.busAddress != busAddress_) {
        a.reason = "No device answers at address " + std::to_string(a.busAddress);
    } else {
        a.accepted = true;
        connected_ = true;
        // The manufacturer ID is given in decimal from the big-endian bytes: {0x01, 0x02} gives
        // "258". The device type is the raw bytes of its entry as text.
        if (const auto* id = image_.find(qdv730::kDeviceManId.slot, qdv730::kDeviceManId.index))
            a.manufacturerId = std::to_string(bigEndian(*id));
        if (const auto* type = image_.find(qdv730::kDeviceId.slot, qdv730::kDeviceId.index))
            a.deviceType.assign(type->begin(), type->end());
    }
    return a;
}

// Lost, busy and queued errors are checked in this order. Example: lose-after "2" lets two more
// transactions through, lowering it to "1" and then "0", and the third finds the device lost. A
// lost device stays lost until repair(), answering with no data, code 0 and its last flag set.
std::optional<SimulatedDevice::Answer> SimulatedDevice::fault() {
    const auto loseAfter = optionCount(kLoseAfterOption);
    if (!lost_ && loseAfter == 0) lost_ = true;
    if (lost_) return Answer{{}, 0, true};
    if (loseAfter > 0) image_.setOption(kLoseAfterOption, std::to_string(*loseAfter - 1));
    if (const auto busy = optionCount(kBusyOption); busy > 0) {
        setOptionCount(kBusyOption, *busy - 1);
        return Answer{{}, kBusy, false};
    }
    if (!errors_.empty()) {
        uint8_t code = errors_.front().first;
        if (--errors_.front().second == 0) errors_.erase(errors_.begin());
        return Answer{{}, code, false};
    }
    return std::nullopt;
}

// Normal is stored as no option at all, so a device that behaves normally asks for nothing in its
// image.
void SimulatedDevice::setZeroPointAdjust(ZeroPointAdjust behaviour) {
    for (const auto& z : kZeroPointNames)
        if (z.behaviour == behaviour)
            image_.setOption(kZeroPointOption, behaviour == ZeroPointAdjust::Normal ? "" : z.name);
}

// An option that is missing or not a known name behaves as Normal.
SimulatedDevice::ZeroPointAdjust SimulatedDevice::zeroPointAdjust() const {
    const std::string name = image_.option(kZeroPointOption);
    for (const auto& z : kZeroPointNames)
        if (name == z.name) return z.behaviour;
    return ZeroPointAdjust::Normal;
}

void SimulatedDevice::refresh() {
    // Refreshed again at the same time with the same memory and no adjustment running, the device
    // stays as it is: every read of a transfer on a clock that stands still comes here.
    const int64_t t = now();
    if (refreshed_ && refreshed_->first == t && refreshed_->second == image_.stamp() && !adjustment_) return;
    // The adjustment comes first, then motion, then analog outputs, so that an AI block in Auto
    // copies the transducer value moved in the same refresh.
    updateAdjustment();
    updateMotion();
    updateAnalogOutputs();
    // Recorded after the updates, so the changes they made themselves are part of the state
    // compared next time.
    refreshed_ = {t, image_.stamp()};
}

void SimulatedDevice::updateAdjustment() {
    // A hanging adjustment has no end and never finishes here; it ends only by a stop, a warm
    // start or factory defaults.
    if (!adjustment_ || !adjustment_->end || now() < *adjustment_->end) return;
    const bool fails = adjustment_->fails;
    adjustment_.reset();
    // Either way the adjustment register goes back to stop. Failure sets the converter's
    // zero-failed bit and the diagnosis bit; success writes the adjusted zero point.
    setByte(qdv730::kZeroPointAdjust.slot, qdv730::kZeroPointAdjust.index, cmd::kZeroPointStop);
    if (fails) {
        setBit(qdv730::kConverterStatus.slot, qdv730::kConverterStatus.index, kConverterBitZeroFailed);
        setBit(qdv730::kDiagnosis.slot, qdv730::kDiagnosis.index, kDiagnosisBitZeroPoint);
    } else {
        setFloat(qdv730::kZeroPoint.slot, qdv730::kZeroPoint.index, kAdjustedZeroPoint);
    }
}

// A moving value is computed from where it stood when it last changed by other means (a
// write, a reset, a test setting the image), so it does not drift with the number of reads.
void SimulatedDevice::updateMotion() {
    // image_.rates() lists the entries whose first single moves with time.
    const int64_t t = now();
    for (const auto& [key, rate] : image_.rates()) {
        const auto* bytes = image_.find(key.first, key.second);
        if (!bytes || bytes->size() < 4) continue;
        const float present = floatAt(*bytes);
        auto it = moving_.find(key);
        // Bits are compared, not floats, so that NaN and ±0 match exactly. A key seen for the
        // first time, or a value changed by other means, restarts its motion from the present
        // value at time t.
        if (it == moving_.end() || std::bit_cast<uint32_t>(it->second.last) != std::bit_cast<uint32_t>(present)) {
            moving_[key] = {t, present, present};
            continue;
        }
        // Without a period the value moves linearly: base 100 at 0.5 per second is 102 after 4 s.
        // With a period it rises for half the period and falls back to base: perSecond 2 and
        // period 10 give an offset of 6 at both 13 s (phase 3) and 17 s (phase 7, 10 - 7 = 3).
        const double seconds = static_cast<double>(t - it->second.origin) / 1000.0;
        double offset = rate.perSecond * seconds;
        if (rate.periodSeconds > 0) {
            const double phase = std::fmod(seconds, rate.periodSeconds);
            offset = rate.perSecond * (phase < rate.periodSeconds / 2 ? phase : rate.periodSeconds - phase);
        }
        // A value that runs past what a single holds stays at its largest.
        constexpr double kMost = std::numeric_limits<float>::max();
        // Computed in double, so the sum cannot overflow before the clamp.
        const auto value = static_cast<float>(std::clamp(it->second.base + offset, -kMost, kMost));
        // Read again at the same time, it stands where it stood.
        if (std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(present)) continue;
        // Only the first four bytes change; a status byte after them stays.
        std::vector<uint8_t> moved = *bytes;
        putFloat(moved, 0, value);
        image_.set(key.first, key.second, std::move(moved));
        it->second.last = value;
    }
}

// For each analog input block in Auto, OUT is set to the enabled simulate record or else to the
// transducer record its channel names. Simulate holds status in byte 0, value in bytes 1 to 4 and
// enabled in byte 5; OUT holds value in bytes 0 to 3 and status in byte 4.
void SimulatedDevice::updateAnalogOutputs() {
    for (uint8_t slot = qdv730::kFirstFunctionBlock; slot <= qdv730::kLastFunctionBlock; ++slot) {
        if (!isAnalogInput(slot)) continue;
        const auto* mode = image_.find(slot, fb::kModeBlock);
        const auto* out = image_.find(slot, fb::kOut);
        const auto* sim = image_.find(slot, fb::kAiSimulate);
        const auto* channel = image_.find(slot, fb::kAiChannel);
        if (!mode || mode->empty() || !out || out->size() != kRecordLength) continue;
        if ((*mode)[0] != qdv730::kModeAuto) continue;  // manual keeps what was written
        // Only a value that differs is copied.
        if (sim && sim->size() == 6 && (*sim)[5] != 0) {
            if (std::equal(sim->begin() + 1, sim->begin() + 5, out->begin()) && (*out)[4] == (*sim)[0]) continue;
            std::vector<uint8_t> value = *out;
            std::copy(sim->begin() + 1, sim->begin() + 5, value.begin());
            value[4] = (*sim)[0];
            image_.set(slot, fb::kOut, std::move(value));
        } else if (channel && channel->size() == 2) {
            // Example: channel {0x01, 0x15} is 277; its low byte 21 plus 16 gives {9,37},
            // kMassFlow. The source must itself be a five-byte record.
            const Address source = qdv730::channelAddress(bigEndian(*channel));
            const auto* pv = image_.find(source.slot, source.index);
            if (!pv || pv->size() != kRecordLength || *pv == *out) continue;
            image_.set(slot, fb::kOut, *pv);
        }
    }
}

// nullopt leaves the write to the caller's plain store; 0 means handled; any other value is the
// error to answer. Only the target mode and OUT of analog input blocks come here.
std::optional<uint8_t> SimulatedDevice::functionBlockWrite(uint8_t slot, uint8_t index,
                                                           const std::vector<uint8_t>& data) {
    if (!isAnalogInput(slot) || (index != fb::kTargetMode && index != fb::kOut)) return std::nullopt;
    const auto* modeBytes = image_.find(slot, fb::kModeBlock);
    // The mode record needs at least its actual and permitted bytes.
    if (!modeBytes || modeBytes->size() < 2) return std::nullopt;
    std::vector<uint8_t> mode = *modeBytes;
    if (index == fb::kOut) {
        // OUT takes a written value only in Manual; in Auto, updateAnalogOutputs owns it.
        if (mode[0] != qdv730::kModeManual) return kStateConflict;
        image_.set(slot, index, data);
        return 0;
    }
    const uint8_t target = data.at(0);
    // Exactly one mode bit, and one the permitted byte allows: 16 against permitted 0x98 passes,
    // 24 (two bits) answers kInvalidRange.
    const bool oneMode = target != 0 && (target & (target - 1)) == 0;
    if (!oneMode || (target & mode[1]) == 0) return kInvalidRange;
    image_.set(slot, index, data);
    mode[0] = target;
    image_.set(slot, fb::kModeBlock, std::move(mode));
    // Applied at once, so switching back to Auto refreshes OUT in the same write.
    updateAnalogOutputs();
    return 0;
}

// The alarm parameter is the block's first alarm index plus the Alarm's enum value, with analog
// input and totalizer blocks differing in base. Example: an analog input block and the enum value
// 1 give index 47 and summary bit 2, which is mask 0x04 in bytes 0 and 2. Blocks outside 1 to 8
// give false and change nothing.
bool SimulatedDevice::raiseAlarm(int block, Alarm alarm, float value, uint16_t subcode, bool active) {
    if (block < qdv730::kFirstFunctionBlock || block > qdv730::kLastFunctionBlock) return false;
    const auto slot = static_cast<uint8_t>(block);
    const auto which = static_cast<int>(alarm);
    const auto index = static_cast<uint8_t>((isAnalogInput(slot) ? fb::kAiFirstAlarm : fb::kTotFirstAlarm) + which);
    // The whole record is replaced; bytes not set here are 0.
    std::vector<uint8_t> record(kAlarmRecordLength, 0);
    record[0] = active ? kUnacknowledged : kAcknowledged;
    record[1] = active ? kActiveNotReported : kClearReported;
    record[10] = static_cast<uint8_t>(subcode >> 8);
    record[11] = static_cast<uint8_t>(subcode);
    putFloat(record, 12, value);
    image_.set(slot, index, std::move(record));
    if (const auto* sum = image_.find(slot, fb::kAlarmSummary)) {
        std::vector<uint8_t> bits = *sum;
        // An active alarm sets its current and unacknowledged bits, and a cleared one clears both.
        putBit(bits, kSummaryCurrent, kSummaryBit[which], active);
        putBit(bits, kSummaryUnacknowledged, kSummaryBit[which], active);
        image_.set(slot, fb::kAlarmSummary, std::move(bits));
    }
    return true;
}

void SimulatedDevice::setBit(uint8_t slot, uint8_t index, int bit, bool on) {
    const auto* bytes = image_.find(slot, index);
    // A missing entry or a negative bit changes nothing; putBit ignores a bit past the end.
    if (!bytes || bit < 0) return;
    std::vector<uint8_t> b = *bytes;
    putBit(b, 0, bit, on);
    image_.set(slot, index, std::move(b));
}

// The highest right given wins: a supervisor password over the service code over operator. The
// service code counts only once it is also enabled.
void SimulatedDevice::grantRights() {
    uint8_t rights = kRightsOperator;
    if (serviceCodeGiven_ && serviceCodeEnabled_) rights = kRightsService;
    if (supervisorGiven_) rights = kRightsSupervisor;
    setByte(qdv730::kAccessRights.slot, qdv730::kAccessRights.index, rights);
}

bool SimulatedDevice::writeLocked() const {
    const auto* lock = image_.find(qdv730::kWriteLocking.slot, qdv730::kWriteLocking.index);
    // Locked only when the value is kLock (0); a missing entry counts as unlocked.
    return lock && bigEndian(*lock) == 0;
}

// The entry becomes one byte long, whatever its length was.
void SimulatedDevice::setByte(uint8_t slot, uint8_t index, uint8_t value) { image_.set(slot, index, {value}); }

void SimulatedDevice::setFloat(uint8_t slot, uint8_t index, float value) {
    const auto* old = image_.find(slot, index);
    // A missing entry becomes four zero bytes; bytes after the first four, such as a record's
    // status, are kept.
    std::vector<uint8_t> bytes = old ? *old : std::vector<uint8_t>(4, 0);
    if (bytes.size() < 4) bytes.resize(4, 0);
    putFloat(bytes, 0, value);
    image_.set(slot, index, std::move(bytes));
}

SimulatedDevice::Answer SimulatedDevice::read(uint8_t slot, uint8_t index) {
    // The turn is taken before any fault, so delay and error counters advance even when fault()
    // answers. Every answer, a fault included, carries the turn's delay.
    const Turn turn = takeTurn(false);
    Answer a = answerRead(slot, index, turn);
    a.delayMs = turn.delayMs;
    return a;
}

SimulatedDevice::Answer SimulatedDevice::write(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data) {
    const Turn turn = takeTurn(true);
    Answer a = answerWrite(slot, index, data, turn);
    a.delayMs = turn.delayMs;
    return a;
}

SimulatedDevice::Answer SimulatedDevice::answerRead(uint8_t slot, uint8_t index, const Turn& turn) {
    // Device faults come first, then the turn's error answer, then an address error; only a read
    // past all of them refreshes the device and reads memory.
    if (auto f = fault()) return *f;
    if (turn.errorAnswer) return Answer{{}, *turn.errorAnswer, false};
    if (auto code = takeAddressError(slot, index)) return Answer{{}, *code, false};
    Answer a = readImage(slot, index);
    applyDataFault(slot, index, a);
    return a;
}

SimulatedDevice::Answer SimulatedDevice::readImage(uint8_t slot, uint8_t index) {
    refresh();
    // A view is its members' entries joined in order; a member missing from the memory is skipped,
    // which shortens the record.
    if (const qdv730::View* view = qdv730::viewAt(slot, index)) {
        Answer a;
        for (uint8_t member : view->members)
            if (const auto* bytes = image_.find(slot, member))
                a.data.insert(a.data.end(), bytes->begin(), bytes->end());
        return a;
    }
    const auto* bytes = image_.find(slot, index);
    if (!bytes) return Answer{{}, kInvalidIndex, false};
    // The service password reads as blanks whatever was written; the supervisor password reads
    // back padded.
    if (is(qdv730::kServicePassword, slot, index)) return Answer{std::vector<uint8_t>(kCodeLength, ' '), 0, false};
    if (is(qdv730::kSupervisorPassword, slot, index)) {
        std::string p = padded(supervisorPassword_);
        return Answer{std::vector<uint8_t>(p.begin(), p.end()), 0, false};
    }
    return Answer{*bytes, 0, false};
}

SimulatedDevice::Answer SimulatedDevice::answerWrite(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data,
                                                     const Turn& turn) {
    // The checks run in this order: faults, error answer, address error, refresh, existence,
    // access, write lock, length, then command, function block or plain store.
    if (auto f = fault()) return *f;
    if (turn.errorAnswer) return Answer{{}, *turn.errorAnswer, false};
    if (auto code = takeAddressError(slot, index)) return Answer{{}, *code, false};
    refresh();
    const auto* bytes = image_.find(slot, index);
    if (!bytes && !qdv730::viewAt(slot, index)) return Answer{{}, kInvalidIndex, false};
    const qdv730::Parameter* p = qdv730::parameterAt(slot, index);
    // Entries a loaded image adds beyond the device's own list are plain writable memory.
    qdv730::Access access = p ? p->access : bytes ? qdv730::Access::Writable : qdv730::Access::ReadOnly;
    if (access == qdv730::Access::ReadOnly) return Answer{{}, kAccessDenied, false};
    // The lock register and the service password stay writable while locked, so the device can
    // still be unlocked.
    bool unlocking = is(qdv730::kWriteLocking, slot, index) || is(qdv730::kServicePassword, slot, index);
    if (writeLocked() && !unlocking) return Answer{{}, kAccessDenied, false};
    // Example: a one-byte command entry written with two bytes answers kWriteLengthError before
    // its value is looked at.
    if (data.size() != bytes->size()) return Answer{{}, kWriteLengthError, false};
    if (access == qdv730::Access::Command) return command(slot, index, data);
    // A handled function-block write comes back with code 0 as its answer, and the plain store
    // below is skipped.
    if (auto code = functionBlockWrite(slot, index, data)) return Answer{{}, *code, false};
    image_.set(slot, index, data);
    return {};
}

SimulatedDevice::Answer SimulatedDevice::command(uint8_t slot, uint8_t index, const std::vector<uint8_t>& data) {
    // The command value is the written bytes read big-endian.
    const unsigned value = bigEndian(data);
    if (is(qdv730::kFactoryReset, slot, index)) {
        switch (value) {
            case cmd::kFactoryDefaults: {
                // The memory goes back to the factory's; how the device behaves stays.
                DeviceImage fresh = factory_;
                // The memory goes back to factory_ while the current options are kept; the bus
                // address is left as it is.
                for (const auto& [name, option] : image_.options()) fresh.setOption(name, option);
                image_ = std::move(fresh);
                adjustment_.reset();
                serviceCodeEnabled_ = serviceCodeGiven_ = supervisorGiven_ = false;
                break;
            }
            case cmd::kWarmStart:
            case cmd::kWarmStartListed:
                serviceCodeEnabled_ = serviceCodeGiven_ = supervisorGiven_ = false;
                // A warm start drops every code given and every enable, falls back to operator
                // rights and stops any adjustment.
                grantRights();
                adjustment_.reset();
                setByte(qdv730::kZeroPointAdjust.slot, qdv730::kZeroPointAdjust.index, cmd::kZeroPointStop);
                break;
            case cmd::kAddressReset:
            case cmd::kAddressResetListed:
                // Each command also has a listed value that acts the same; the factory reset entry
                // itself is never written.
                busAddress_ = kDefaultBusAddress;
                break;
            case cmd::kEnableServiceCode:
                serviceCodeEnabled_ = true;
                grantRights();
                break;
            default:
                return Answer{{}, kInvalidRange, false};
        }
        return {};
    }
    if (is(qdv730::kWriteLocking, slot, index)) {
        // Only kLock and kUnlock are taken, and the value is stored, which is what writeLocked
        // reads.
        if (value != cmd::kLock && value != cmd::kUnlock) return Answer{{}, kInvalidRange, false};
        image_.set(slot, index, data);
        return {};
    }
    if (is(qdv730::kServicePassword, slot, index)) {
        // Only whether the code matched is kept, never the code.
        const std::string code(data.begin(), data.end());
        // A configured code that is empty never matches. A code that does not match clears both
        // given flags, so the rights drop to operator. Example: "1234" matches only when written
        // as "1234" and five blanks.
        serviceCodeGiven_ = !serviceCode_.empty() && code == padded(serviceCode_);
        supervisorGiven_ = !supervisorPassword_.empty() && code == padded(supervisorPassword_);
        grantRights();
        return {};
    }
    if (is(qdv730::kZeroPointAdjust, slot, index)) {
        // Stop is always taken and cancels a running adjustment without failing it. Only 0 and 1
        // are valid values.
        if (value > cmd::kZeroPointStart) return Answer{{}, kInvalidRange, false};
        if (value == cmd::kZeroPointStop) {
            adjustment_.reset();
            setByte(slot, index, cmd::kZeroPointStop);
            return {};
        }
        // A second start while one runs answers kStateConflict, as Refuse does; Ignore answers
        // success and leaves the register at stop.
        if (adjustment_) return Answer{{}, kStateConflict, false};
        const ZeroPointAdjust behaviour = zeroPointAdjust();
        if (behaviour == ZeroPointAdjust::Refuse) return Answer{{}, kStateConflict, false};
        if (behaviour == ZeroPointAdjust::Ignore) return {};
        // The converter reports its latest adjustment: an earlier one that failed is no longer it.
        setBit(qdv730::kConverterStatus.slot, qdv730::kConverterStatus.index, kConverterBitZeroFailed, false);
        if (behaviour == ZeroPointAdjust::Hang) {
            adjustment_ = Adjustment{std::nullopt, false};
        } else {
            const auto* d = image_.find(qdv730::kZeroCalDuration.slot, qdv730::kZeroCalDuration.index);
            // The duration in seconds is the first byte of its entry, 30 when that entry is
            // missing or empty. Example: a start at 5000 ms with 20 s ends at 25000 ms.
            const int64_t seconds = d && !d->empty() ? (*d)[0] : 30;
            // A clock stopped at its bound still sees the adjustment end.
            adjustment_ = Adjustment{std::min(now() + seconds * 1000, kMaxClockMs), behaviour == ZeroPointAdjust::Fail};
        }
        setByte(slot, index, cmd::kZeroPointStart);
        return {};
    }
    if (is(qdv730::kResets, slot, index)) {
        switch (value) {
            // An instrument reset drops the given codes but not the service-code enable.
            case cmd::kInstrumentReset:
                serviceCodeGiven_ = supervisorGiven_ = false;
                grantRights();
                break;
            case cmd::kTotalizerReset:
                for (const Address& a :
                     {qdv730::kTotal4, qdv730::kTotal8, qdv730::kMass, qdv730::kVolume, qdv730::kSolute})
                    if (image_.contains(a.slot, a.index)) setFloat(a.slot, a.index, 0.0f);
                break;
            case cmd::kErrorAcknowledge:
                // An error acknowledge clears every bit of these entries and keeps their length.
                for (const Address& a : {qdv730::kConverterStatus, qdv730::kDiagnosis, qdv730::kDiagnosisExtension})
                    if (const auto* bits = image_.find(a.slot, a.index))
                        image_.set(a.slot, a.index, std::vector<uint8_t>(bits->size(), 0));
                break;
            default:
                return Answer{{}, kInvalidRange, false};
        }
        // The resets register keeps the last command given.
        setByte(slot, index, static_cast<uint8_t>(value));
        return {};
    }
    // Any other command entry stores its value as written.
    image_.set(slot, index, data);
    return {};
}

}  // namespace host
