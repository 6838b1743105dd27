#include "dictionary/ZeroPointAdjustment.h"

#include <utility>

#include "core/Conversions.h"
#include "datamodel/ModelAssembly.h"
#include "datamodel/clsDataElement.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"

namespace QDV730DTM {

namespace {

using Report = PXKRT02::CommandReport;

// Polls in state 1 without the device reporting the adjustment, after which it counts as failed.
constexpr uint8_t kMaxPollsUntilRunning = 4;
// The converter status bit "Zero adjustment failed", numbered as its bit list shows it (bit 0 first).
constexpr size_t kConverterBitZeroFailed = 8;

// A value as a number; -1 when it holds none.
double reported(const com::Variant& v) {
    try {
        return com::isNumeric(v) ? v.toDouble() : -1;
    } catch (...) {
        return -1;
    }
}

// The element holds what the device answered to a read just now (not an error, a write's answer,
// a value set by a page, a project loaded).
bool freshRead(const clsDataElement& element, const PXKRT02::IParameters& parameters) {
    const auto answers = com::query<IDeviceAnswers>(parameters.DataModel());
    return answers && answers->TakingReadAnswer() && !(element.StatusFlags() & sf::TransferErrorMask);
}

}  // namespace

const std::string& ZeroPointAdjustPath() {
    static const std::string path = GetPathTransducerBlock(kZeroPointBlock) + "ZERO_POINT_ADJUST";
    return path;
}

const std::string& ConverterStatusPath() {
    static const std::string path = GetPathTransducerBlock(kZeroPointBlock) + "MANU/_converter_status";
    return path;
}

bool ReportsZeroAdjustmentFailed(const clsDataElement& converterStatus) {
    const std::string bits = ValueToBitString(converterStatus.DeviceValue());  // "0|1|..."
    return bits.size() > 2 * kConverterBitZeroFailed && bits[2 * kConverterBitZeroFailed] == '1';
}

ZeroPointAdjustment* ZeroPointAdjustment::Of(const PXKRT02::IParameters& parameters) {
    const auto answers = com::query<IDeviceAnswers>(parameters.DataModel());
    return answers ? dynamic_cast<ZeroPointAdjustment*>(answers->DeviceRecord()) : nullptr;
}

int32_t ZeroPointAdjustment::State(const PXKRT02::IParameters& parameters) {
    const auto item = parameters.Find(kZeroPointStateItem);
    const double state = item ? reported(item->TransientValue()) : -1;
    return state >= double{Idle} && state <= double{Failed} ? static_cast<int32_t>(state) : int32_t{Idle};
}

bool ZeroPointAdjustment::Following(const PXKRT02::IParameters& parameters) const {
    return following(State(parameters));
}

void ZeroPointAdjustment::Changed(const clsDataElement& element, int16_t blockNumber,
                                  const PXKRT02::IDTMContextPtr& context) {
    if (blockNumber != kZeroPointBlock || !context) return;
    const bool command = element.Name() == ZeroPointAdjustPath();
    if (!command && element.Name() != ConverterStatusPath()) return;
    const auto parameters = context->Parameters();
    auto* adjustment = Of(*parameters);
    if (!adjustment || !freshRead(element, *parameters)) return;
    if (command)
        adjustment->commandRead(context, reported(element.DeviceValue()));
    else
        adjustment->statusRead(context, ReportsZeroAdjustmentFailed(element));
}

void ZeroPointAdjustment::Starting() { startRead_ = reads_; }

void ZeroPointAdjustment::StartEnded(const PXKRT02::IDTMContextPtr& context, bool failed, bool readBackAnswered,
                                     std::optional<PXKRT02::CommandRun> run) {
    if (failed) {
        set(context, Failed);
        return;
    }
    // The device took it, so the adjustment before it is over: that start stands as last told.
    if (run_) {
        tell(true);
        run_.reset();
    }
    polls_ = 0;
    readBackLost_ = !readBackAnswered;
    endRead_ = 0;
    // Its own read-back, or any read after the write went out, may have seen it running already.
    if (runningRead_ <= startRead_) runningRead_ = 0;
    if (run) run_.emplace(Followed{std::move(*run), startRead_});
    set(context, runningRead_ != 0 ? Adjusting : Started);
}

void ZeroPointAdjustment::Ticked(const PXKRT02::IDTMContextPtr& context, bool ticked) {
    ticked_ = ticked;
    if (!run_ || !context) return;
    const int32_t state = State(*context->Parameters());
    if (!ticked) {
        if (run_->givenUp) return;
        run_->givenUp = true;
        // Never seen running: judged by the reads so far.
        if (state == Started) {
            end({.event = Report::Event::Failed,
                 .cause = readBackLost_ ? Report::Cause::FollowFailed : Report::Cause::NeverSeenRunning,
                 .readsUnsent = run_->run.ReadsUnsent()});
            return;
        }
        // What the group sends from now on is not this start's (a second start goes out on it).
        run_->run.Collecting(false);
        if (run_->stand.standing == Report::Standing::Running) run_->stand.standing = Report::Standing::GivenUp;
        tell(true);
        return;
    }
    if (!run_->givenUp || !following(state)) return;
    run_->givenUp = false;
    run_->run.Collecting(true);
    if (run_->stand.standing == Report::Standing::GivenUp) stand(Report::Standing::Running);
}

void ZeroPointAdjustment::Polled(const PXKRT02::IDTMContextPtr& context, bool failed, bool sent) {
    if (!context) return;
    if (run_ && !run_->givenUp) run_->run.Collect();
    const int32_t state = State(*context->Parameters());
    if (!following(state)) return;
    if (failed || !sent) {
        // Its end was read, and how it ended: nothing more is to be followed. Otherwise the end is
        // unknown until a later status read tells it.
        if (state == EndedInDevice && statusRead_ > endRead_) {
            set(context, Idle);
            return;
        }
        // A poll that never went out leaves the state as it was; the following ends all the same.
        if (sent) set(context, Failed);
        if (run_) {
            stand(Report::Standing::Failed, Report::Cause::FollowFailed, !sent || run_->run.ReadsUnsent());
            tell(true);
        }
        return;
    }
    if (state == Started && ++polls_ >= kMaxPollsUntilRunning) {
        polls_ = 0;
        set(context, Failed);
        if (run_)
            end({.event = Report::Event::Failed,
                 .cause = readBackLost_ ? Report::Cause::FollowFailed : Report::Cause::NeverSeenRunning,
                 .readsUnsent = run_->run.ReadsUnsent()});
        return;
    }
    // Seen going on and polled after: nobody need wait for the end, which the reads will bring.
    if (state == Adjusting) tell(true);
}

void ZeroPointAdjustment::ReadFailed(const PXKRT02::IDTMContextPtr& context) { set(context, Failed); }

void ZeroPointAdjustment::commandRead(const PXKRT02::IDTMContextPtr& context, double value) {
    const uint64_t read = ++reads_;
    command_ = value;
    const int32_t state = State(*context->Parameters());
    // Every read of the command shows the state afresh, changed or not, once.
    announceLater_ = true;
    commandRefresh(context, value, read, state);
    announceLater_ = false;
    set(context, State(*context->Parameters()), true);
}

void ZeroPointAdjustment::commandRefresh(const PXKRT02::IDTMContextPtr& context, double value, uint64_t read,
                                         int32_t state) {
    if (value == 1) {
        runningRead_ = read;
        endRead_ = 0;
        set(context, Adjusting);
        return;
    }
    const bool idle = value == 0;
    if (idle && runningRead_ != 0 && endRead_ == 0) endRead_ = read;
    if (following(state)) {
        // Started: the polls count; adjusting, a value that is no end leaves it so.
        if (state == Adjusting && idle) {
            endRead(context, true);
        } else if (state == EndedInDevice) {
            set(context, Idle);
            if (seenRunning() && statusRead_ > endRead_) end({.event = Report::Event::CarriedOut});
        }
        return;
    }
    if (!idle) {
        set(context, Adjusting);
        return;
    }
    set(context, statusFailed_ ? Failed : Idle);
    if (endRead_ == read) endRead(context, false);
}

void ZeroPointAdjustment::statusRead(const PXKRT02::IDTMContextPtr& context, bool failed) {
    statusRead_ = ++reads_;
    statusFailed_ = failed;
    const int32_t state = State(*context->Parameters());
    const bool followed = following(state);
    // The first status read after the end says how it ended; a following that goes on to idle
    // ends there.
    if (seenRunning() && endRead_ != 0) {
        if (failed)
            end({.event = Report::Event::Failed, .cause = Report::Cause::ReportedFailed});
        else if (!followed)
            end({.event = Report::Event::CarriedOut});
    }
    if (followed) {
        if (state == EndedInDevice && failed) set(context, Failed);
        return;
    }
    if (command_ == 0.0) set(context, failed ? Failed : Idle);
}

void ZeroPointAdjustment::endRead(const PXKRT02::IDTMContextPtr& context, bool followed) {
    // Bit 8 is cleared as an adjustment starts: read set after this one was seen running, it tells
    // this one failed. A clear status read before the end may precede it: the next one tells.
    const bool failed = statusRead_ > runningRead_ && statusFailed_;
    if (followed) set(context, failed ? Failed : EndedInDevice);
    if (!seenRunning()) return;
    if (failed)
        end({.event = Report::Event::Failed, .cause = Report::Cause::ReportedFailed});
    else
        stand(Report::Standing::CarriedOut);
}

void ZeroPointAdjustment::set(const PXKRT02::IDTMContextPtr& context, int32_t state, bool refreshed) {
    auto parameters = context->Parameters();
    const auto item = parameters->Find(kZeroPointStateItem);
    if (!item) return;
    // Held as the item's type holds it (a byte), whatever the project held it as.
    const com::Variant value(static_cast<uint8_t>(state));
    if (value.same(item->TransientValue()) && value.same(item->DeviceValue()) && !refreshed) return;
    item->TransientValue(value);
    item->DeviceValue(value);
    if (!announceLater_) parameters->NotifyChanged(item, "");
}

void ZeroPointAdjustment::stand(Report::Standing standing, Report::Cause cause, bool readsUnsent) {
    if (!run_) return;
    run_->stand = {.cause = cause, .standing = standing, .readsUnsent = readsUnsent};
    tell(false);
}

void ZeroPointAdjustment::tell(bool force) {
    if (!run_ || !(force || run_->told)) return;
    run_->told = true;
    run_->run.Continues(run_->stand);
}

void ZeroPointAdjustment::end(Report end) {
    if (!run_) return;
    auto run = std::exchange(run_, std::nullopt);
    run->run.End(std::move(end));
}

}  // namespace QDV730DTM
