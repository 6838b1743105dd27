// The whole data set through the bus: an upload takes every parameter from the simulated device
// and a download brings edits back to it; afterwards the data set equals the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "datamodel/Codec.h"
#include "datamodel/clsDataElement.h"
#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/PromptScript.h"
#include "host/Qdv730Parameters.h"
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

// A float the device has no value for (7F FF FF FF or FF FF FF FF) keeps the value the instance
// holds where it read none before: every float an upload reads, plain or a record's member, is
// named by the upload's end and keeps its value, and the download then writes that value, never a
// 0. Once read back, the device value it had stands at the next "no value".
TEST_F(FullModelTransferTest, AFloatTheDeviceHasNoValueForKeepsItsValue) {
    using QDV730DTM::clsDataElement;
    struct Float {
        std::shared_ptr<clsDataElement> e;
        float held;
        bool downloaded;
        bool view;  // a record the device composes of other entries: "no value" where they have none
    };
    const std::vector<uint8_t> patterns[] = {{0x7F, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}};
    for (const auto& pattern : patterns) {
        const std::string tag = "NV-" + std::to_string(pattern[0]);
        SCOPED_TRACE(tag);
        const auto instance = frame->newInstance(tag, kDeviceType);
        ASSERT_NE(instance, nullptr);
        ASSERT_TRUE(instance->Config(testsupport::kWritingUser));
        ASSERT_TRUE(frame->connect(tag, std::make_shared<host::FrameCommunication>(device, &loop)));
        const auto c = context(instance);
        const auto params = c->Parameters();
        std::vector<Float> floats;
        const auto noValueInDevice = [&] {
            for (const Float& f : floats) {
                if (f.view) continue;
                auto raw = *device->image().find(f.e->Slot(), f.e->index());
                std::copy(pattern.begin(), pattern.end(), raw.begin() + f.e->DataPosition());
                device->image().set(f.e->Slot(), f.e->index(), raw);
            }
        };
        // Each float of the upload gets a value of its own.
        float next = 0.75f;
        for (const auto& p : params->Elements()) {
            if (!p->IsUploadParam(c)) continue;
            const auto read = std::dynamic_pointer_cast<clsDataElement>(p);
            ASSERT_NE(read, nullptr);
            for (const auto& e : QDV730DTM::CodedElements(read, *params))
                if (e->ValueType() == QDV730DTM::vt::Float && e->DataPosition() >= 0 && e->Slot() == read->Slot() &&
                    e->index() == read->index()) {
                    const bool view = host::qdv730::viewAt(e->Slot(), e->index()) != nullptr;
                    ASSERT_TRUE(view || device->image().contains(e->Slot(), e->index())) << e->Name();
                    e->TransientValue(com::Variant(next));
                    floats.push_back({e, next, p->IsDownloadParam(c), view});
                    next += 1.0f;
                }
        }
        ASSERT_GT(floats.size(), 50u);
        // The end counts every float and names the first few, in the order the upload read them.
        std::string named = "the device has no value for " + std::to_string(floats.size()) +
                            " parameters: they keep the values they had (";
        for (size_t k = 0; k < 5; ++k) named += floats[k].e->Name() + ", ";
        named += "and " + std::to_string(floats.size() - 5) + " more)";
        noValueInDevice();

        const auto uploadNamesEveryFloat = [&] {
            ASSERT_TRUE(frame->upload(tag));
            ASSERT_TRUE(frame->transferReport().has_value());
            EXPECT_EQ(frame->transferReport()->notes,
                      std::vector<PXKRT02::CommandReport::Note>{{PXKRT02::UserText(named)}});
        };
        uploadNamesEveryFloat();
        for (const Float& f : floats) {
            EXPECT_TRUE(f.e->TransientValue().same(com::Variant(f.held))) << f.e->Name();
            EXPECT_TRUE(f.e->DeviceValue().isEmpty()) << f.e->Name();
        }
        ASSERT_TRUE(frame->download(tag));
        for (const Float& f : floats) {
            if (!f.downloaded) continue;
            const auto& raw = *device->image().find(f.e->Slot(), f.e->index());
            EXPECT_EQ(std::vector<uint8_t>(raw.begin() + f.e->DataPosition(), raw.begin() + f.e->DataPosition() + 4),
                      floatBytes(f.held))
                << f.e->Name();
        }

        // The download read its writes back: that device value stands, not the project's edit.
        for (const Float& f : floats) f.e->TransientValue(com::Variant(f.held + 0.5f));
        noValueInDevice();
        uploadNamesEveryFloat();
        for (const Float& f : floats)
            EXPECT_TRUE(f.e->TransientValue().same(com::Variant(f.downloaded ? f.held : f.held + 0.5f))) << f.e->Name();
    }
}

// A value the instance does not hold is never written as 0: the download leaves that parameter out
// (a record with such a member whole) and names it.
TEST_F(FullModelTransferTest, ADownloadLeavesOutWhatHoldsNoValueAndNamesIt) {
    ASSERT_TRUE(frame->upload(kTag));
    parameters->Item("FUNC/1/AI/PV_FTIME")->TransientValue(com::Variant());
    parameters->Item("FUNC/1/AI/PV_SCALE/Lo_Val")->TransientValue(com::Variant());
    device->image().set(1, 16 + 16, floatBytes(3.0f));
    const auto scale = *device->image().find(1, 11 + 16);
    prompt->errors.clear();
    ASSERT_TRUE(frame->download(kTag));
    EXPECT_EQ(*device->image().find(1, 16 + 16), floatBytes(3.0f));
    EXPECT_EQ(*device->image().find(1, 11 + 16), scale);
    ASSERT_TRUE(frame->transferReport());
    // The record's member is named, not the record.
    EXPECT_EQ(frame->transferReport()->notes,
              std::vector<PXKRT02::CommandReport::Note>{{PXKRT02::UserText(
                  "2 parameters hold no value: they were left out of the download (FUNC/1/AI/PV_SCALE/Lo_Val, "
                  "FUNC/1/AI/PV_FTIME)")}});
}

}  // namespace
