#pragma once
// The measured value and output pages on an instance of the DTM library with the product's own
// dictionary, the simulated device and the virtual clock. A recording transfer group stands in
// for the status bar's own when a test asks the page for its cyclic list.

#include <memory>
#include <string>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "host/FrameCommunication.h"
#include "pages/common/PageBase.h"
#include "pages/common/ctlStatus.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/ControlFactory.h"
#include "tests/pages/offline/OfflineFixture.h"

namespace measuretest {

using Texts = std::vector<std::string>;

// Takes the page's requests and remembers the element names, in order.
class RecordingGroup : public PXKRT02::ITransferGroup {
  public:
    void Init(const PXKRT02::IDTMContextPtr&) override {}
    int32_t IsBusy() const override { return 0; }
    int32_t OpenConnection() override { return 0; }
    int32_t AddDataExchangeRequest(const PXKRT02::IPrivateDataElementPtr& element, bool isWrite) override {
        reads.push_back((isWrite ? "write " : "") + element->Name());
        return 0;
    }
    int32_t ExecuteDataExchangeRequests(const std::shared_ptr<PXKRT02::IPrivateProcess>&, int32_t, int32_t) override {
        return 0;
    }
    int32_t CloseConnection() override { return 0; }
    void Exit() override {}
    bool IsOwnProcess(const std::string&) const override { return false; }
    std::string ProcessId() const override { return "recording"; }

    Texts reads;
};

// The product's dictionary and the page opener come from the offline pages' fixture.
class MeasureFixture : public offlinetest::OfflineFixture {
  protected:
    void connect() {
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        ASSERT_TRUE(frame->connect("FT-101", bus));
    }

    // What a top page gives its status bar's cycle now: diagnosis requests, then cycle requests.
    static Texts cycleList(const QDV730DTM::PageBase& page) {
        auto status = page.get<QDV730DTM::ctlStatus>("ctlStatus");
        auto group = std::make_shared<RecordingGroup>();
        const QDV730DTM::ctlStatus::GroupPtr g = group;
        status->OnAddDiagnoseRequests.raise(g);
        status->OnAddCycleRequests.raise(g);
        return group->reads;
    }

    std::shared_ptr<QDV730DTM::clsDataElement> element(const std::string& path) const {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(ctx->Parameters()->Item(path));
    }
    // Sets the element's value as a read would and tells the open pages.
    void change(const std::string& path, const com::Variant& value) {
        auto e = element(path);
        e->TransientValue(value);
        ctx->Parameters()->NotifyChanged(e, "");
    }

    std::shared_ptr<host::FrameCommunication> bus;
};

}  // namespace measuretest
