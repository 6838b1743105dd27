#pragma once
// Every instance builds the same model, but for the few rows whose first value comes from the
// instance's dictionary or settings. The model this process built last is kept read-only, and a
// new instance copies it, element by element and with its unit table, when those rows agree;
// otherwise it builds its own, which then becomes the one kept.

#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;
struct InitValue;

// Fills the context's empty parameter collection and unit table from the model built last;
// false (and nothing added) when there is none or a row's first value differs for this context.
bool CopyBuiltModel(const PXKRT02::IDTMContextPtr& context);

// While one lives, the rows added are watched; Keep then makes the finished model the one copied.
class BuiltModelRecording {
  public:
    BuiltModelRecording();
    ~BuiltModelRecording();
    BuiltModelRecording(const BuiltModelRecording&) = delete;
    BuiltModelRecording& operator=(const BuiltModelRecording&) = delete;

    void Keep(const PXKRT02::IDTMContextPtr& context);

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// Called for an element whose first value came from value: a copy must get the same value.
void NoteContextDependentRow(const clsDataElement& element, const InitValue& value);

}  // namespace QDV730DTM
