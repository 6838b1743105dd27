// The shared device actions of pages: the confirmed write and the read button.

#include <gtest/gtest.h>

#include "pages/common/DeviceWrite.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

class Finished : public PXKRT02::IPrivateProcess {
  public:
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string& id, int32_t result) override { results.push_back(result); }
    std::vector<int32_t> results;
};

class DeviceWriteTest : public PageFixture {
  protected:
    using Result = QDV730DTM::TransferResult;
    Result warmStart(const std::shared_ptr<PXKRT02::ITransferGroup>& group) {
        ctx->Parameters()->Item("PHYS/FACTORY_RESET")->TransientValue(com::Variant(int32_t(7097)));
        const QDV730DTM::TransferRequest requests[] = {{"PHYS/FACTORY_RESET", true}, {"PHYS/DIAGNOSIS", false}};
        return QDV730DTM::TransferOnce(ctx, group, callback, requests, {.question = "acknowledge_reset"});
    }
    std::shared_ptr<Finished> callback = std::make_shared<Finished>();
};

TEST_F(DeviceWriteTest, ConfirmedWriteRunsOnceAndNoStopsBeforeTheDevice) {
    connect();
    auto group = QDV730DTM::NewTransferGroup(ctx);
    prompt->answer(PXKRT02::msgbox::No);
    EXPECT_EQ(warmStart(group), Result::NotConfirmed);
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].style, 292);
    prompt->answer(PXKRT02::msgbox::Yes);
    EXPECT_EQ(warmStart(group), Result::Started);
    loop.runUntilIdle();
    ASSERT_EQ(callback->results.size(), 1u);
    EXPECT_EQ(ctx->Parameters()->Item("PHYS/FACTORY_RESET")->StatusFlags() & 0xFF0000, 0);
    group->Exit();
}

TEST_F(DeviceWriteTest, WriteWithoutConnectionShowsTheWriteError) {
    auto group = QDV730DTM::NewTransferGroup(ctx);
    prompt->answer(PXKRT02::msgbox::Yes);
    EXPECT_EQ(warmStart(group), Result::Failed);
    EXPECT_EQ(prompt->boxes.back().style, PXKRT02::msgbox::Exclamation);
    group->Exit();
}

TEST_F(DeviceWriteTest, ReadButtonUploadsTheMarkedElementsOrTellsWhyNot) {
    EXPECT_EQ(QDV730DTM::StartReadUpload(ctx, {"PHYS/TAG_DESC"}, callback), "");
    EXPECT_EQ(prompt->boxes.back().text, "cannot_start_param_upload");
    connect();
    EXPECT_NE(QDV730DTM::StartReadUpload(ctx, {"PHYS/TAG_DESC"}, callback), "");
    loop.runUntilIdle();
    EXPECT_EQ(callback->results.size(), 1u);
}

}  // namespace
}  // namespace pagetest
