// The data model and the simulated device's parameter table describe one device: an address
// the model reads or writes exists in the device with the length the model gives it, every
// address of the device is reached by the model, and the device directory both sides hold
// names the blocks the model builds. Adding a parameter on one side only fails here.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/Qdv730Parameters.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;
using Address = std::pair<int, int>;

class DeviceTableAgreement : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
    // Every address of the model with the bytes its elements cover there.
    std::map<Address, int> modelLengths() const {
        std::map<Address, int> out;
        for (const auto& p : parameters->Elements()) {
            const auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(p);
            if (!e || e->Slot() < 0 || e->index() < 0) continue;
            int length = e->ValueTypeLength();
            if (length <= 0) length = QDV730DTM::DefaultValueTypeLength(e->ValueType());
            int& end = out[{e->Slot(), e->index()}];
            end = std::max(end, e->DataPosition() + length);
        }
        return out;
    }
    // The bytes the device answers at an address: its stored value or a view's members.
    static int deviceLength(const host::DeviceImage& image, uint8_t slot, uint8_t index) {
        if (const auto* bytes = image.find(slot, index)) return static_cast<int>(bytes->size());
        int length = 0;
        if (const auto* view = host::qdv730::viewAt(slot, index))
            for (uint8_t member : view->members) length += deviceLength(image, slot, member);
        return length;
    }
    int modelValue(const std::string& path) const {
        return QDV730DTM::GetElement(*parameters, path)->InitialValue().toLong();
    }
};

TEST_F(DeviceTableAgreement, EveryAddressOfTheModelExistsInTheDeviceWithItsLength) {
    const auto image = host::qdv730::defaultImage();
    for (const auto& [address, length] : modelLengths()) {
        const auto [slot, index] = address;
        const auto* p = host::qdv730::parameterAt(static_cast<uint8_t>(slot), static_cast<uint8_t>(index));
        ASSERT_NE(p, nullptr) << "slot " << slot << " index " << index;
        EXPECT_EQ(deviceLength(image, p->slot, p->index), length) << p->name;
    }
}

TEST_F(DeviceTableAgreement, EveryAddressOfTheDeviceIsReachedByTheModel) {
    const auto reached = modelLengths();
    for (const auto& p : host::qdv730::parameters())
        EXPECT_TRUE(reached.contains({p.slot, p.index})) << p.name << " at " << int(p.slot) << "/" << int(p.index);
}

// The directory's entries: the model's slot and first index of each block, the device's
// parameter count, which must span the block's addresses in the device exactly.
TEST_F(DeviceTableAgreement, TheDirectoryNamesEveryBlockWithItsParameterCount) {
    const auto image = host::qdv730::defaultImage();  // the record points into it
    const auto* record = image.find(1, 1);
    ASSERT_NE(record, nullptr);
    const int functionBlocks = modelValue("DEVICE_DIR/Comp_List_Dir_Entries/Number_FB");
    ASSERT_EQ(record->size(), 12u + 4u * (2 + functionBlocks));
    EXPECT_EQ((*record)[10] << 8 | (*record)[11], functionBlocks);

    std::vector<std::string> entries = {"PB_slot_index", "TB_slot_index"};
    for (int n = 1; n <= functionBlocks; ++n) entries.push_back("Slot_index_FB" + std::to_string(n));
    for (size_t k = 0; k < entries.size(); ++k) {
        const size_t at = 12 + 4 * k;
        const int slotIndex = modelValue("DEVICE_DIR/Comp_List_Dir_Entries/" + entries[k]);
        EXPECT_EQ((*record)[at] << 8 | (*record)[at + 1], slotIndex) << entries[k];
        const int slot = slotIndex >> 8;
        const int first = slotIndex & 0xFF;
        const int count = (*record)[at + 2] << 8 | (*record)[at + 3];
        EXPECT_TRUE(host::qdv730::parameterAt(uint8_t(slot), uint8_t(first))) << entries[k];
        EXPECT_TRUE(host::qdv730::parameterAt(uint8_t(slot), uint8_t(first + count - 1))) << entries[k];
        EXPECT_FALSE(host::qdv730::parameterAt(uint8_t(slot), uint8_t(first + count))) << entries[k];
    }
}

}  // namespace
