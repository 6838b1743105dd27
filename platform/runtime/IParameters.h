#pragma once
// The instance's parameter collection: every data element keyed by its exact name, in a
// collection order that the model builder sets with before/after placement. It also owns the
// data-set state, the lock of the data set and the announcement of changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// IParameters::LockState values.
namespace lockstate {
inline constexpr int32_t Unlocked = 0;
inline constexpr int32_t LockedHere = 1;       // this instance holds the lock of its data set
inline constexpr int32_t LockedElsewhere = 2;  // another client holds it: pages are read-only
}  // namespace lockstate

// IParameters::DataSetState value of a released or deleted instance.
inline constexpr int32_t DataSetReleased = 4;

struct IParameters : virtual com::Object {
    // Drops every element (and the channels) for a new model.
    virtual void Clear() = 0;
    // Adds an element under its Name. before/after name an element already held (Empty: not
    // given); the new one is placed directly before or after it, else at the end. A name held
    // already, or a before/after name that is not held, raises com::Error.
    virtual void Add(const IPrivateDataElementPtr& element, const com::Variant& before = {},
                     const com::Variant& after = {}) = 0;
    // The element of an exact name; an unknown name raises com::Error 5.
    virtual IPrivateDataElementPtr Item(const std::string& name) const = 0;
    // The same, nullptr for an unknown name.
    virtual IPrivateDataElementPtr Find(const std::string& name) const = 0;
    virtual int32_t Count() const = 0;
    // Every element in collection order (a snapshot: changing the collection meanwhile is safe).
    virtual std::vector<IPrivateDataElementPtr> Elements() const = 0;
    // The members of a record: every element whose name starts with path and is longer, in
    // collection order.
    virtual std::vector<IPrivateDataElementPtr> GetChildren(const std::string& path) const = 0;

    virtual std::shared_ptr<IPrivateDataModel> DataModel() const = 0;
    virtual std::shared_ptr<IChannels> Channels() const = 0;
    // True once elements were added after the last Clear.
    virtual bool IsModelCreated() const = 0;

    // Announces a change of one element: first the open pages, then the data model's
    // DataChanged (skipped while DataChanged of the same element is already running).
    virtual void NotifyChanged(const IPrivateDataElementPtr& element, const std::string& tag) = 0;
    // NotifyChanged of a change the caller may still put back: an error the data model's rules
    // raise on the way, at any depth of the announcements, is not shown but handed back (its
    // description, the first one); nullopt when the rules ran without one.
    virtual std::optional<std::string> NotifyChangedChecked(const IPrivateDataElementPtr& element,
                                                            const std::string& tag) {
        NotifyChanged(element, tag);
        return std::nullopt;
    }

    // State of the data set as the data model evaluates it; DataSetReleased (4) once released.
    virtual int32_t DataSetState() const = 0;
    virtual void DataSetState(int32_t value) = 0;
    // One of lockstate.
    virtual int32_t LockState() const = 0;
    virtual void LockState(int32_t value) = 0;
    // True while a device connection is up (set by the communication manager).
    virtual bool IsOnline() const = 0;
    virtual void IsOnline(bool value) = 0;

    // Bulk changes (applying documents, loading): the data model's DataSetChanged runs once at
    // the outermost EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual bool IsUpdating() const = 0;

    // The frame's data-set events, forwarded by the DTM object.
    virtual void OnLockDataSet(const std::string& systemTag, const std::string& invokeId) = 0;
    virtual bool OnUnlockDataSet(const std::string& systemTag, const std::string& invokeId) = 0;
    virtual void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) = 0;
    virtual void OnChildParameterChanged(const std::string& systemTag) = 0;
};

}  // namespace PXKRT02
