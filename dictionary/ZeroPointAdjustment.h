#pragma once
// The zero-point adjustment of the transducer block as the DTM knows it, held in one place: its
// state 0 to 4 (0 idle, 1 started, 2 adjusting, 3 ended in the device, 4 failed), kept in the DTM
// item "~/ZERO_POINT_ADJUST" that the pages show and the project stores, and set by one rule from
// all that tells of it: every read of the adjustment command and of the converter status,
// whoever makes it (the zero-point page's polls and Read button, the cyclic reading of another
// page, an upload), which reaches it through the change notification; and what the zero-point
// page tells of its start and of following it.
//
// While a start is followed (the page's Follow box ticked, an adjustment under way): the start's
// write gives started (a write that failed: failed); a read of the command running gives
// adjusting; a read of it idle after that is the end: failed when a converter status read after
// the adjustment was seen running reports "Zero adjustment failed" (bit 8), else ended, and the
// next read of the command idle. A start that four polls of the page in a row do not see running
// failed, and so did the following when one of its polls failed. Outside a following, a read of
// the command running gives adjusting, and a read of it idle failed or idle as the converter
// status last read reports bit 8 or not, whatever was held before; so does a converter status read
// while the command last read idle. A poll fails only where one of its own transactions failed.
//
// The start's command run goes with the adjustment it started: it tells the frame how the
// adjustment stands by the latest read of it (going on, followed or given up; ended, carried out
// or failed), as the click is to be judged when its command ends, and ends once no later read can
// change that: an end whose converter status was read after it, a start never seen running, the
// next start the device takes. A following given up (Cancel, the box unticked, a second start)
// leaves the run to the reads after it, so its end is still its end when they reach it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/CommandRun.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

// The transducer block whose adjustment the zero-point page starts, its adjustment command and its
// converter status.
inline constexpr int16_t kZeroPointBlock = 1;
const std::string& ZeroPointAdjustPath();
const std::string& ConverterStatusPath();
// The DTM item that shows and stores the state.
inline constexpr const char* kZeroPointStateItem = "~/ZERO_POINT_ADJUST";

// The converter status as last read says the latest adjustment failed ("Zero adjustment failed",
// bit 8). The device clears that as it starts the next one.
bool ReportsZeroAdjustmentFailed(const clsDataElement& converterStatus);

class ZeroPointAdjustment : public virtual com::Object {
  public:
    enum AdjustState : int32_t { Idle = 0, Started = 1, Adjusting = 2, EndedInDevice = 3, Failed = 4 };

    std::string typeName() const override { return "ZeroPointAdjustment"; }

    // The instance's adjustment, held by its data model (nullptr for a model that keeps none).
    static ZeroPointAdjustment* Of(const PXKRT02::IParameters& parameters);

    static int32_t State(const PXKRT02::IParameters& parameters);
    // A start is followed: the box is ticked and an adjustment is under way.
    bool Following(const PXKRT02::IParameters& parameters) const;

    // The rule: element of transducer block blockNumber changed; the instance's adjustment hears
    // of it where it is its command or converter status and a read brought it.
    static void Changed(const clsDataElement& element, int16_t blockNumber, const PXKRT02::IDTMContextPtr& context);

    // What the zero-point page tells. A start's write goes out (the reads from here on are its own).
    void Starting();
    // The start's write ended: failed, or taken and then followed with run (the command that gave
    // it); readBackAnswered: the read after the write was answered.
    void StartEnded(const PXKRT02::IDTMContextPtr& context, bool failed, bool readBackAnswered,
                    std::optional<PXKRT02::CommandRun> run);
    // The page's Follow box: unticked, it gives the following up; ticked again while the adjustment
    // is under way, it follows it again.
    void Ticked(const PXKRT02::IDTMContextPtr& context, bool ticked);
    // A round of the page's own reads ended (a poll, or its Read button while the box is ticked):
    // failed when one of its transactions failed; sent false when it could not start at all.
    void Polled(const PXKRT02::IDTMContextPtr& context, bool failed, bool sent = true);
    // The page's Read button failed with the box unticked.
    void ReadFailed(const PXKRT02::IDTMContextPtr& context);

  private:
    using Report = PXKRT02::CommandReport;
    // The start's command, as the adjustment it started goes.
    struct Followed {
        PXKRT02::CommandRun run;
        uint64_t since;  // the reads before the start are not its
        Report stand = {};
        bool told = false;  // its first stand went out: every change is told from then on
        bool givenUp = false;
    };

    // refreshed: announced even where it stays as it was.
    void set(const PXKRT02::IDTMContextPtr& context, int32_t state, bool refreshed = false);
    void commandRead(const PXKRT02::IDTMContextPtr& context, double value);
    void commandRefresh(const PXKRT02::IDTMContextPtr& context, double value, uint64_t read, int32_t state);
    void statusRead(const PXKRT02::IDTMContextPtr& context, bool failed);
    bool following(int32_t state) const { return ticked_ && state >= Started && state <= EndedInDevice; }
    // The run's adjustment was seen running, and its end read (0: not yet).
    bool seenRunning() const { return run_ && runningRead_ > run_->since; }
    // The run now stands so; told where the frame hears of it already (or force).
    void stand(Report::Standing standing, Report::Cause cause = Report::Cause::None, bool readsUnsent = false);
    void tell(bool force);
    void end(Report end);
    // At the end of its adjustment: failed when the status read since it was seen running says
    // so; otherwise ended, as the next status read confirms.
    void endRead(const PXKRT02::IDTMContextPtr& context, bool followed);

    bool ticked_ = false;
    bool announceLater_ = false;  // a read of the command under way announces the state once, at its end
    uint8_t polls_ = 0;           // polls in state 1 that did not see the adjustment running
    bool readBackLost_ = false;
    // Every read counted, and which one last saw the adjustment running, saw its end, read the
    // converter status (0: none).
    uint64_t reads_ = 0, startRead_ = 0, runningRead_ = 0, endRead_ = 0, statusRead_ = 0;
    bool statusFailed_ = false;      // the converter status last read reports bit 8
    std::optional<double> command_;  // the command as last read
    std::optional<Followed> run_;
};

}  // namespace QDV730DTM
