#pragma once
// The values pages have set for their writes, and the writes the device has not answered yet, by
// element, for one instance (held by its data model). From the moment a page sets the value it
// will write until that write is answered, the element keeps its command mark (&H20): a read
// answered meanwhile changes its device value but not what the write carries, whichever page
// reads or writes. A command that does not go through gives back the value it replaced.
//
// Each run of a page holds its part through a PendingWrites::Run, which releases it when the run
// ends or the handle is destroyed, so a page that lets go of its run leaves nothing behind. The
// codec counts a write as answered when its answer comes (Answered) and takes the mark off only
// when no other write of the element still waits (ReleaseCommandMark).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

class PendingWrites {
  public:
    // What one run of a page holds, from the first value it sets until the run ends.
    class Run {
      public:
        Run() = default;
        explicit Run(const PXKRT02::IDTMContextPtr& context);
        Run(Run&& other) noexcept;
        Run& operator=(Run&& other) noexcept;
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run();

        explicit operator bool() const { return id_ != 0; }
        // value is e's command value from now on; unless the run's write of e goes through, the
        // value it replaced comes back.
        void Command(const std::shared_ptr<clsDataElement>& e, const com::Variant& value);
        // The run will write e: marked from now on. A mark e already had (a value typed earlier)
        // stays when the run does not start.
        void Mark(const std::shared_ptr<clsDataElement>& e);
        // The run's write of e went out as write: e waits until its answer.
        void Started(const std::shared_ptr<clsDataElement>& e,
                     const std::shared_ptr<PXKRT02::IDataExchangeRequest>& write);
        // The run is over: each element's mark goes unless another write of it waits, and a command
        // whose write was not answered without an error gives back the value it replaced. Again:
        // nothing.
        void End();

      private:
        PendingWrites* table() const;
        std::weak_ptr<PXKRT02::IDTMContext> context_;
        uint64_t id_ = 0;
    };

    // A write whose answer the codec takes (nullptr: a write of no run, such as a download's).
    void Answered(const PXKRT02::IDataExchangeRequest* write);
    // A value a page set for e, or a write of e, still waits.
    bool Waits(const clsDataElement& e) const;
    // Takes the command mark (&H20) off e unless it waits.
    void ReleaseMark(clsDataElement& e) const;

  private:
    struct Entry {
        uint64_t run = 0;
        std::shared_ptr<clsDataElement> element;
        std::shared_ptr<PXKRT02::IDataExchangeRequest> write;  // nullptr until the run started
        bool answered = false;
        bool markedHere = false;  // the run set the mark itself
        bool command = false;
        // A command's replaced value; none: what the device reported, as the value the command
        // replaced went out and was taken.
        std::optional<com::Variant> before;
    };
    Entry& entry(uint64_t run, const std::shared_ptr<clsDataElement>& e);
    // The run's entries released; the elements whose values came back, to be announced.
    std::vector<std::shared_ptr<clsDataElement>> release(uint64_t run);

    std::vector<Entry> entries_;  // in the order they were made
    uint64_t lastRun_ = 0;
};

// The instance's table; nullptr when its data model keeps none.
PendingWrites* PendingWritesOf(const PXKRT02::IParameters& parameters);

// Takes the command mark (&H20) off e, unless a value a page set for it, or a started write of
// it, still waits: what a person typed or a page set and did not send gives way to the device's
// value, what is on its way does not.
void ReleaseCommandMark(const PXKRT02::IParameters& parameters, clsDataElement& e);

}  // namespace QDV730DTM
