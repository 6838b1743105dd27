// What every row the builders make must do, over the whole model: a record member sits at its
// record's address, a writable element is not write protected, and every mode is one the
// transfers know.

#include <set>
#include <string>

#include "tests/dictionary/DictionaryFixture.h"

namespace {

using namespace dicttest;
namespace mode = QDV730DTM::mode;

class BuilderRowProperties : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
    std::shared_ptr<QDV730DTM::clsDataElement> find(const std::string& path) const {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(parameters->Find(path));
    }
};

TEST_F(BuilderRowProperties, AMemberSitsAtItsRecordsAddress) {
    int members = 0;
    for (const auto& p : parameters->Elements()) {
        const auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(p);
        if (!e || e->Slot() < 0) continue;
        const std::string& name = e->Name();
        const auto cut = name.find_last_of('/', name.size() - 2);
        if (cut == std::string::npos) continue;
        const auto record = find(name.substr(0, cut + 1));
        if (!record || record == e || record->Slot() < 0) continue;
        ++members;
        SCOPED_TRACE(name);
        EXPECT_EQ(e->Slot(), record->Slot());
        EXPECT_EQ(e->index(), record->index());
    }
    EXPECT_GT(members, 0);
}

TEST_F(BuilderRowProperties, WritableElementsAreNotWriteProtectedAndModesAreKnown) {
    const std::set<int32_t> known = {mode::Never,  mode::RecordRead, mode::RecordReadWrite, mode::NotByItself,
                                     mode::Read,   mode::ReadWrite,  mode::ReadCommand,     mode::Command,
                                     // the slave parameter set: only saved with the project
                                     QDV730DTM::em::CountsForSaved};
    for (const auto& p : parameters->Elements()) {
        const auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(p);
        if (!e) continue;
        SCOPED_TRACE(e->Name());
        const int32_t m = e->ElementMode() & 0xFFFF;
        EXPECT_TRUE(known.contains(m)) << m;
        if (m & QDV730DTM::em::Download) {
            EXPECT_FALSE(e->StatusFlags() & QDV730DTM::sf::WriteProtected);
        }
    }
}

}  // namespace
