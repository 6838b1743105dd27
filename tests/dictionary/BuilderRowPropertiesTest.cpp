// What every row the builders make must do, over the whole model: a record member sits at its
// record's address, the rows of one block share its slot and first index, a writable element is
// not write protected, and every mode is one the transfers know.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "tests/support/DictionaryFixture.h"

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

// A row's address is its block's slot and first index plus its relative index: one block never
// spreads over two slots or two offsets, and a function block row carries the number in its path.
TEST_F(BuilderRowProperties, RowsOfABlockShareItsSlotAndFirstIndex) {
    std::map<std::string, std::pair<int, int>> blocks;  // block path -> slot, index - relative index
    int rows = 0;
    for (const auto& p : parameters->Elements()) {
        const auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(p);
        if (!e || e->Slot() < 0 || e->index() < 0) continue;
        const std::string& name = e->Name();
        std::string block;
        if (name.starts_with("PHYS/"))
            block = "PHYS/";
        else if (name.starts_with("TRANS/1/"))
            block = "TRANS/1/";
        else if (name.starts_with("FUNC/"))
            block = name.substr(0, name.find('/', 5) + 1);
        else
            continue;
        ++rows;
        SCOPED_TRACE(name);
        const std::pair<int, int> address{e->Slot(), e->index() - e->RelIndex()};
        EXPECT_EQ(blocks.emplace(block, address).first->second, address);
        if (block.starts_with("FUNC/")) {
            EXPECT_EQ(std::to_string(e->BlockNumber()), block.substr(5, block.size() - 6));
        }
    }
    EXPECT_EQ(blocks.size(), 10u);  // physical, transducer, eight function blocks
    EXPECT_GT(rows, 0);
}

TEST_F(BuilderRowProperties, WritableElementsAreNotWriteProtectedAndModesAreKnown) {
    const std::set<int32_t> known = {mode::Never, mode::RecordRead, mode::RecordReadWrite, mode::NotByItself,
                                     mode::Read, mode::ReadWrite, mode::ReadCommand, mode::Command,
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
