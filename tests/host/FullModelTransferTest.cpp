// The whole data set through the bus: an upload takes every parameter from the simulated device
// and a download brings edits back to it; afterwards the data set equals the device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/PromptScript.h"
#include "host/SimulatedDevice.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "tests/support/FrameFixture.h"

namespace {

using testsupport::kDeviceType;
constexpr const char* kTag = "FT-201";
// "~/DataStatus": the data set equals what was last read from the device.
constexpr int32_t kOnline = 1;
constexpr int32_t kChanged = 2;

class FullModelTransferTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();

        dtm = frame->newInstance(kTag, kDeviceType);
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->Config(testsupport::kWritingUser));
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        ASSERT_TRUE(frame->connect(kTag, bus));
        ctx = context(dtm);
        ASSERT_NE(ctx, nullptr);
        parameters = ctx->Parameters();
    }
    int32_t dataStatus() const { return parameters->Item("~/DataStatus")->TransientValue().toLong(); }
    void edit(const std::string& path, const com::Variant& value) {
        const auto e = parameters->Item(path);
        e->TransientValue(value);
        parameters->NotifyChanged(e, "");
    }
    // The four bytes of a float as the device holds them (most significant first).
    static std::vector<uint8_t> floatBytes(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
                static_cast<uint8_t>(u)};
    }

    std::shared_ptr<host::FrameCommunication> bus;
    std::shared_ptr<FDT::IDtm> dtm;
    PXKRT02::IDTMContextPtr ctx;
    std::shared_ptr<PXKRT02::IParameters> parameters;
};

TEST_F(FullModelTransferTest, UploadMakesTheDataSetTheDevicesOwn) {
    ASSERT_TRUE(frame->upload(kTag));
    EXPECT_EQ(dataStatus(), kOnline);

    // Every parameter of the upload was read.
    int read = 0;
    for (const auto& e : parameters->Elements()) {
        if (!e->IsUploadParam(ctx) || e->ValueType() == 0) continue;
        ++read;
        EXPECT_FALSE(e->DeviceValue().isEmpty()) << e->Name();
    }
    EXPECT_GT(read, 300);
    EXPECT_EQ(parameters->Item("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue().toLong(), 1);
}

TEST_F(FullModelTransferTest, DownloadBringsEditsToTheDevice) {
    ASSERT_TRUE(frame->upload(kTag));

    // A transducer unit (its rules move the transducer's values and the scale of analog input 1
    // along), the output unit of analog input 1 to match, one of its limits, and a total unit.
    edit("TRANS/1/FlowCori/MASS_FLOW_UNITS", com::Variant(int32_t{1324}));  // kg/h
    edit("FUNC/1/AI/OUT_SCALE/Unit", com::Variant(int32_t{1324}));
    edit("FUNC/1/AI/HI_LIM", com::Variant(450.0f));
    edit("FUNC/8/TOT/UNIT_TOT", com::Variant(int32_t{1038}));  // L
    EXPECT_EQ(dataStatus(), kChanged);

    ASSERT_TRUE(frame->download(kTag));
    EXPECT_EQ(dataStatus(), kOnline);

    const auto* hiLim = device->image().find(1, 23 + 16);
    ASSERT_NE(hiLim, nullptr);
    EXPECT_EQ(*hiLim, floatBytes(450.0f));
    const auto* massUnit = device->image().find(9, 22 + 16);
    ASSERT_NE(massUnit, nullptr);
    EXPECT_EQ(*massUnit, (std::vector<uint8_t>{0x05, 0x2C}));
    const auto* totalUnit = device->image().find(8, 11 + 16);
    ASSERT_NE(totalUnit, nullptr);
    EXPECT_EQ(*totalUnit, (std::vector<uint8_t>{0x04, 0x0E}));

    // A second upload finds nothing to differ.
    ASSERT_TRUE(frame->upload(kTag));
    EXPECT_EQ(dataStatus(), kOnline);
    EXPECT_EQ(parameters->Item("FUNC/1/AI/HI_LIM")->TransientValue().toSingle(), 450.0f);
    // The process-value scale went to the device in the new unit.
    const float upper = parameters->Item("FUNC/1/AI/PV_SCALE/Up_Val")->TransientValue().toSingle();
    EXPECT_NEAR(upper, 600.0f, 1e-3f);
    const auto* scale = device->image().find(1, 11 + 16);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(scale->begin(), scale->begin() + 4), floatBytes(upper));
}

}  // namespace
