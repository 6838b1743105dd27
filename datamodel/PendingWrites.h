#pragma once
// The values pages have set for their writes, and the writes the device has not answered yet, by
// element, for one instance (held by its data model).
//
// Three things keep a write to what its page set, each with its own job:
// - the write's bytes, built from the element as its command starts and held with the request
//   (ICommunicationManager::HoldWriteData): what goes out, whatever the element holds when it is
//   sent;
// - the element's command mark (&H20), from the moment a page sets the value until the write is
//   answered or the value given back: a read answered meanwhile changes the element's device value
//   but not its value, so what the page shows, the project stores and the next write sends stays
//   the value set, and after the answer the element holds what the device took;
// - this table: when the mark may go (no value set for the element waits, no write of it waits,
//   whichever page set or wrote it), and what comes back when a value set does not go through:
//   a command not sent (declined, not started, refused, busy, lost, its page closed first) gives
//   back the value it replaced, so the project never stores a value the device did not take.
//
// A give-back undoes only what its page set. Each value set and each edit of the project (a
// page's edit, a parameter document) is an event of its element, in the order they came: a value
// set is given back only while it is its element's latest event and the element still holds it
// (a value set after it that still waits gives back in its place, down to what it replaced).
// An edit after it, whatever value the edit holds (the one set included), and a command of the
// element the device took after it stand. A save while values wait follows the same rule
// (Replaced): it stores what the element would hold were every value the device has not taken
// given back now.
//
// Each command of a page holds its part through a PendingWrites::Batch, which releases it when
// the command ends or the handle is destroyed, so a page that lets go of its command leaves
// nothing behind. The codec counts a write as answered when its answer comes (Answered) and takes
// the mark off only when nothing else of the element waits (ReleaseMark).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

class PendingWrites {
  public:
    // What one command of a page holds, from the first value it sets until it ends.
    class Batch {
      public:
        Batch() = default;
        explicit Batch(const PXKRT02::IDTMContextPtr& context);
        Batch(Batch&& other) noexcept;
        Batch& operator=(Batch&& other) noexcept;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

        explicit operator bool() const { return id_ != 0; }
        // value is e's command value from now on (a value equal to the one held keeps that one);
        // unless the batch's write of e goes through, the value it replaced comes back as the rule
        // above says. Set again with no other event of e between, it still replaces what the
        // first value replaced.
        void Command(const std::shared_ptr<clsDataElement>& e, const com::Variant& value);
        // The batch will write e: marked from now on. A mark e already had (a value typed on a page
        // without a write of its own) stays when the batch's command does not start.
        void Mark(const std::shared_ptr<clsDataElement>& e);
        // What other holds of e (a value typed and held for the button that writes it) goes with
        // this batch from now on. This batch holds nothing of e yet: a page sets no command value
        // into an element it has a field of.
        void Take(Batch& other, const std::shared_ptr<clsDataElement>& e);
        // The batch's write of e is queued as write: e waits until its answer.
        void Queued(const std::shared_ptr<clsDataElement>& e,
                    const std::shared_ptr<PXKRT02::IDataExchangeRequest>& write);
        // The command is over: each element's mark goes unless something else of it waits, and a
        // value whose write was not answered without an error gives back the value it replaced
        // (the open pages are told). Again: nothing.
        void End();

      private:
        // The instance's table, looked up once as the batch is made; nullptr once it is gone.
        std::shared_ptr<PendingWrites> table() const { return id_ ? table_.lock() : nullptr; }
        std::weak_ptr<PXKRT02::IDTMContext> context_;
        std::weak_ptr<PendingWrites> table_;
        uint64_t id_ = 0;
    };

    // A write whose answer the codec takes (nullptr: a write of no batch, such as a download's).
    void Answered(const PXKRT02::IDataExchangeRequest* write);
    // A value a page set for e, or a write of e, still waits.
    bool Waits(const clsDataElement& e) const;
    // Takes the command mark (&H20) off e unless it waits.
    void ReleaseMark(clsDataElement& e) const;
    // What the project keeps for e while values set for it wait to be taken: what e would hold
    // were each of them given back now; none when nothing would come back.
    std::optional<com::Variant> Replaced(const clsDataElement& e) const;
    // The values set for e that have not gone out give back what they replaced; the elements
    // whose values came back.
    std::vector<std::shared_ptr<clsDataElement>> GiveBackUnsent(const clsDataElement& e);
    // An edit of the project came to e: no value set for e before it is given back any more. The
    // edit's id, for Withdrawn (0: nothing of e waits).
    uint64_t Edited(const clsDataElement& e);
    // The edit was put back (a document's value the rules refused): what it stood over is given
    // back again as before.
    void Withdrawn(uint64_t edit);

  private:
    struct Entry {
        uint64_t batch = 0;
        std::shared_ptr<clsDataElement> element;
        std::shared_ptr<PXKRT02::IDataExchangeRequest> write;  // nullptr until queued
        bool answered = false;
        bool markedHere = false;  // the batch set the mark itself
        bool command = false;
        uint64_t set = 0;        // the event of the command value's setting
        uint64_t overtaken = 0;  // the event after it that stands (an edit, a command taken); 0: none
        com::Variant value;      // a command's value, as last set
        // What the command value replaced: the value of the command set just before it while that
        // waits (replacedSet), else the value held (before; none: what the device reports, as the
        // command it replaced was taken).
        uint64_t replacedSet = 0;
        std::optional<com::Variant> before;
        bool taken() const;
    };
    using Elements = std::vector<std::shared_ptr<clsDataElement>>;
    using Iterator = std::vector<Entry>::iterator;
    // The batch's entry of e, made when it has none.
    Iterator entry(uint64_t batch, const std::shared_ptr<clsDataElement>& e);
    // batch sets value for e.
    void set(uint64_t batch, const std::shared_ptr<clsDataElement>& e, const com::Variant& value);
    // The next command of x's element after x; end() for none.
    Iterator laterCommand(Iterator x);
    // The one rule: what the give-back of x, the latest command of its element, restores; none
    // where x's value stands (taken, overtaken, or no longer held). Where x replaced the value of
    // a command that still waits, that value, or with through what that command would give back
    // in turn, as were it given back too.
    std::optional<com::Variant> givesBack(const Entry& x, bool through) const;
    // x's value goes before later's, set after it: later replaces what x replaced instead, where it
    // replaced x's value (what the device reports, when x was taken).
    static void handDown(const Entry& x, Entry& later);
    // The entries picked released; the elements whose values came back, to be announced.
    Elements release(const std::function<bool(const Entry&)>& picked);

    std::vector<Entry> entries_;  // commands in the order their values were set
    uint64_t lastBatch_ = 0;
    uint64_t lastEvent_ = 0;
};

// What a data model offers that keeps the pending writes of its instance.
struct IPendingWritesOwner : virtual com::Object {
    virtual PendingWrites& Pending() = 0;
};

// The instance's table, living as long as its data model; nullptr when that keeps none.
std::shared_ptr<PendingWrites> SharedPendingWrites(const PXKRT02::IParameters& parameters);
PendingWrites* PendingWritesOf(const PXKRT02::IParameters& parameters);

// Takes the command mark (&H20) off e, unless a value a page set for it, or a queued write of
// it, still waits.
void ReleaseCommandMark(const PXKRT02::IParameters& parameters, clsDataElement& e);

// An edit of the project came to e (a page's edit, a parameter document), whatever value it holds:
// the id for PendingWrites::Withdrawn, 0 when nothing of e waits.
uint64_t ProjectEdited(const PXKRT02::IParameters& parameters, const clsDataElement& e);

// The user asks for the device's value of e (a read button): a value set for e that has not gone
// out (typed and not sent) is given back, the open pages told, and the mark goes unless a write
// of e is on its way, so the read's answer shows the device's value.
void GiveWayToDevice(PXKRT02::IParameters& parameters, clsDataElement& e);

}  // namespace QDV730DTM
