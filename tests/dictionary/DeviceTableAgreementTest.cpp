// The data model and the simulated device's parameter table describe one device: every
// address of the device must be reached by the model.

#include <set>
#include <string>
#include <utility>

#include "host/Qdv730Parameters.h"
#include "tests/dictionary/DictionaryFixture.h"

namespace {

using namespace dicttest;
using Address = std::pair<int, int>;

class DeviceTableAgreement : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
    // Slot and index of every element that has an address in the device.
    std::set<Address> modelAddresses() const {
        std::set<Address> out;
        for (const auto& p : parameters->Elements()) {
            const auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(p);
            if (e && e->Slot() >= 0 && e->index() >= 0) out.emplace(e->Slot(), e->index());
        }
        return out;
    }
};

TEST_F(DeviceTableAgreement, EveryAddressOfTheDeviceIsReachedByTheModel) {
    const auto reached = modelAddresses();
    for (const auto& p : host::qdv730::parameters())
        EXPECT_TRUE(reached.contains({p.slot, p.index})) << p.name << " at " << int(p.slot) << "/" << int(p.index);
}

}  // namespace
