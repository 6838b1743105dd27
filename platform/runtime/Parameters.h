#pragma once
// The parameter collection of a DTM context. Elements sit in a linked list (cheap placement
// before or after any element) with a hash index by name (fast lookup) and a name-sorted index
// for the children of a path; ~1200 elements are the expected size.

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/IParameters.h"

namespace PXKRT02 {

class Parameters : public IParameters {
  public:
    explicit Parameters(std::weak_ptr<IDTMContext> context);

    // Wiring by the context.
    void SetDataModel(const std::shared_ptr<IPrivateDataModel>& dataModel) { dataModel_ = dataModel; }
    void SetChannels(const std::shared_ptr<IChannels>& channels) { channels_ = channels; }
    // Ends a bulk change after a failure: the count drops without DataSetChanged.
    void AbandonUpdate();

    std::string typeName() const override { return "Parameters"; }

    void Clear() override;
    void Add(const IPrivateDataElementPtr& element, const com::Variant& before = {},
             const com::Variant& after = {}) override;
    IPrivateDataElementPtr Item(const std::string& name) const override;
    IPrivateDataElementPtr Find(const std::string& name) const override;
    int32_t Count() const override { return static_cast<int32_t>(order_.size()); }
    std::vector<IPrivateDataElementPtr> Elements() const override;
    std::vector<IPrivateDataElementPtr> GetChildren(const std::string& path) const override;

    std::shared_ptr<IPrivateDataModel> DataModel() const override { return dataModel_; }
    std::shared_ptr<IChannels> Channels() const override { return channels_; }
    bool IsModelCreated() const override { return modelCreated_; }

    void NotifyChanged(const IPrivateDataElementPtr& element, const std::string& tag) override;
    std::optional<std::string> NotifyChangedChecked(const IPrivateDataElementPtr& element,
                                                    const std::string& tag) override;

    int32_t DataSetState() const override { return dataSetState_; }
    void DataSetState(int32_t value) override { dataSetState_ = value; }
    int32_t LockState() const override { return lockState_; }
    void LockState(int32_t value) override { lockState_ = value; }
    bool IsOnline() const override { return online_; }
    void IsOnline(bool value) override { online_ = value; }

    void BeginUpdate() override { ++updateCount_; }
    void EndUpdate() override;
    bool IsUpdating() const override { return updateCount_ > 0; }

    void OnLockDataSet(const std::string& systemTag, const std::string& invokeId) override;
    bool OnUnlockDataSet(const std::string& systemTag, const std::string& invokeId) override;
    void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) override;
    void OnChildParameterChanged(const std::string& systemTag) override;

  private:
    // The name is kept beside the element: lookups and GetChildren then never ask the element.
    struct Entry {
        std::string_view name;  // a process-wide copy of the name, never freed
        IPrivateDataElementPtr element;
        mutable size_t position = 0;  // rank in the collection order, valid while the sorted index is
    };
    using Order = std::list<Entry>;

    // Rebuilds the sorted index and the positions after the collection changed.
    void refreshSorted() const;

    Order::iterator placement(const com::Variant& name, const char* which);
    // Reports an error of the data model's change handling to the user, or to the caller that
    // asked for it (heldError_); the change itself stays.
    void reportModelError(const std::exception& e) const;

    std::weak_ptr<IDTMContext> context_;
    std::shared_ptr<IPrivateDataModel> dataModel_;
    std::shared_ptr<IChannels> channels_;
    Order order_;
    std::unordered_map<std::string_view, Order::iterator> index_;
    // Entries by name, so the children of a path are one contiguous range. Built on demand:
    // the model adds all its elements before the rules first ask for children.
    mutable std::vector<std::pair<std::string_view, const Entry*>> sorted_;  // views of Entry::name
    mutable bool sortedStale_ = true;
    bool modelCreated_ = false;
    int32_t dataSetState_ = 0;
    int32_t lockState_ = lockstate::Unlocked;
    bool online_ = false;
    int32_t updateCount_ = 0;
    // Elements whose DataChanged is running, innermost last (identity guard of NotifyChanged).
    std::vector<const IPrivateDataElement*> changing_;
    // While NotifyChangedChecked runs: where the first error of the rules goes instead of the user.
    std::optional<std::string>* heldError_ = nullptr;
};

}  // namespace PXKRT02
