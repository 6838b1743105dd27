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
// A give-back undoes only the value set: where the element no longer holds it (an offline page's
// edit, a parameter document or a command the device took came after it), what the element holds
// stands. A save while values wait follows the same rule (Replaced): it stores what the element
// would hold were every value the device has not taken given back now.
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
        // unless the batch's write of e goes through, the value it replaced comes back where e
        // still holds value.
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
    // were each of them given back now; none when that is what e holds.
    std::optional<com::Variant> Replaced(const clsDataElement& e) const;
    // The values set for e that have not gone out give back what they replaced; the elements
    // whose values came back.
    std::vector<std::shared_ptr<clsDataElement>> GiveBackUnsent(const clsDataElement& e);

  private:
    struct Entry {
        uint64_t batch = 0;
        std::shared_ptr<clsDataElement> element;
        std::shared_ptr<PXKRT02::IDataExchangeRequest> write;  // nullptr until queued
        bool answered = false;
        bool markedHere = false;  // the batch set the mark itself
        bool command = false;
        com::Variant value;  // a command's value, as last set
        // A command's replaced value; none: what the device reported, as the value the command
        // replaced went out and was taken.
        std::optional<com::Variant> before;
        bool taken() const;
    };
    using Elements = std::vector<std::shared_ptr<clsDataElement>>;
    // The batch's entry of e, made when it has none.
    std::vector<Entry>::iterator entry(uint64_t batch, const std::shared_ptr<clsDataElement>& e);
    // The next command of x's element after x; end() for none.
    std::vector<Entry>::iterator laterCommand(std::vector<Entry>::iterator x);
    // x's value goes: the next command of its element, where it replaced that value, replaces
    // what x replaced instead (what the device reported when x was taken).
    static void handDown(const Entry& x, Entry& later);
    // The entries picked released; the elements whose values came back, to be announced.
    Elements release(const std::function<bool(const Entry&)>& picked);

    std::vector<Entry> entries_;  // in the order they were made
    uint64_t lastBatch_ = 0;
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

// The user asks for the device's value of e (a read button): a value set for e that has not gone
// out (typed and not sent) is given back, the open pages told, and the mark goes unless a write
// of e is on its way, so the read's answer shows the device's value.
void GiveWayToDevice(PXKRT02::IParameters& parameters, clsDataElement& e);

}  // namespace QDV730DTM
