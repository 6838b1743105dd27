// Documentation of a function's page: flags, tag expansion per block, marks cleared after.

#include <algorithm>
#include <functional>
#include <string_view>

#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "platform/ui/ControlFactory.h"
#include "tests/support/DTMMainFixture.h"
#include "tests/support/WrittenXml.h"

namespace dtmmaintest {
namespace {

std::function<com::ObjectPtr()>& offlinePageFactory() {
    static std::function<com::ObjectPtr()> make;
    return make;
}

// The server's class table with the offline page made by make.
void useOfflinePage(std::function<com::ObjectPtr()> make) {
    offlinePageFactory() = std::move(make);
    static std::vector<QDV730DTM::ClassEntry> table;
    const auto server = QDV730DTM::ServerClasses();
    table.assign(server.begin(), server.end());
    for (auto& entry : table)
        if (std::string_view(entry.progId) == "QDV730DTM.ctlOffline")
            entry.create = [] { return offlinePageFactory()(); };
    QDV730DTM::UseClassTable(table);
}

class DocumentationTest : public DTMMainTest {
  protected:
    void SetUp() override {
        DTMMainTest::SetUp();
        newInstance();
    }
    void TearDown() override {
        QDV730DTM::UseClassTable(QDV730DTM::ServerClasses());
        DTMMainTest::TearDown();
    }
    // Adds the element unless the model has it already.
    // GCC 12 reports a false out-of-bounds access in the inlined enable_shared_from_this hookup.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    void add(const std::string& name, int32_t mode = 0) {
        if (auto e = dtm->Context()->Parameters()->Find(name)) {
            e->ElementMode(e->ElementMode() | mode);
            return;
        }
        auto e = std::make_shared<QDV730DTM::clsDataElement>();
        e->Name(name);
        e->ElementMode(mode);
        dtm->Context()->Parameters()->Add(e);
    }
#pragma GCC diagnostic pop
    void offlinePageShows(std::vector<std::string> tags) {
        useOfflinePage([tags] { return std::make_shared<NavigationPage>(tags); });
    }
    // The names the document lists, sorted.
    std::vector<std::string> documented(const std::string& document) {
        std::vector<std::string> names;
        xml::Document doc;
        EXPECT_TRUE(xml::loadText(doc, document)) << document;
        for (const auto& v :
             testsupport::selectAll(doc, "FDT/DtmDocumentation/fdt:DocumentVariables/fdt:DocumentVariable"))
            names.push_back(*testsupport::attribute(v, "name"));
        std::sort(names.begin(), names.end());
        return names;
    }
    void addBlocks() {
        add("PHYS/IDENT_NUMBER_SELECTOR");
        add("PHYS/BLK_OBJ/Class");
        add("TRANS/1/FlowCori/BLK_OBJ/Class");
        for (int i = 1; i <= 8; ++i) {
            const std::string kind = (i == 4 || i == 8) ? "TOT" : "AI";
            add("FUNC/" + std::to_string(i) + "/" + kind + "/BLK_OBJ/Class");
            if (kind == "AI") add("FUNC/" + std::to_string(i) + "/AI/OUT/Value");
        }
    }
};

TEST_F(DocumentationTest, BlockTagsFollowTheNumberOfFunctionBlocks) {
    addBlocks();
    add("PHYS/TAG_DESC", 0x40000);  // a stale mark of an earlier call
    const int32_t lowBits = item("PHYS/TAG_DESC")->ElementMode() & 0xFFFF;
    offlinePageShows({"FUNC/%d/AI/OUT/Value", "%blk/BLK_OBJ/Class", "PHYS/TAG_DESC"});

    item("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(com::Variant(uint8_t(0)));
    std::vector<std::string> four = {
        "FUNC/1/AI/BLK_OBJ/Class", "FUNC/1/AI/OUT/Value",           "FUNC/2/AI/BLK_OBJ/Class",  "FUNC/2/AI/OUT/Value",
        "FUNC/3/AI/BLK_OBJ/Class", "FUNC/3/AI/OUT/Value",           "FUNC/4/TOT/BLK_OBJ/Class", "PHYS/BLK_OBJ/Class",
        "PHYS/TAG_DESC",           "TRANS/1/FlowCori/BLK_OBJ/Class"};
    EXPECT_EQ(documented(dtm->GetDocumentation(functionCall(10))), four);

    item("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(com::Variant(uint8_t(1)));
    std::vector<std::string> eight = four;
    for (const char* more :
         {"FUNC/5/AI/BLK_OBJ/Class", "FUNC/5/AI/OUT/Value", "FUNC/6/AI/BLK_OBJ/Class", "FUNC/6/AI/OUT/Value",
          "FUNC/7/AI/BLK_OBJ/Class", "FUNC/7/AI/OUT/Value", "FUNC/8/TOT/BLK_OBJ/Class"})
        eight.push_back(more);
    std::sort(eight.begin(), eight.end());
    EXPECT_EQ(documented(dtm->GetDocumentation(functionCall(10))), eight);

    for (const auto& e : dtm->Context()->Parameters()->Elements())
        EXPECT_EQ(e->ElementMode() & ~0xFFFF, 0) << e->Name();
    EXPECT_EQ(item("PHYS/TAG_DESC")->ElementMode(), lowBits);
}

TEST_F(DocumentationTest, TheSelectorChoosesTheFlagOverTheFunctionId) {
    offlinePageShows({});  // only the flags count here, not the fields of the real page
    add("A", 0x80000);     // selector 3
    add("B", 0x2000000);   // function 10
    add("C", 0x10000);     // selector 0
    struct Case {
        std::string call;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {functionCall(10), {"B"}},    {functionCall(10, "3"), {"A"}}, {functionCall(99, "0"), {"C"}},
        {functionCall(10, "12"), {}}, {functionCall(10, "-1"), {}},   {functionCall(80), {}},
    };
    for (const auto& c : cases) {
        // The marks are cleared by every call: set them again.
        item("A")->ElementMode(0x80000);
        item("B")->ElementMode(0x2000000);
        item("C")->ElementMode(0x10000);
        EXPECT_EQ(documented(dtm->GetDocumentation(c.call)), c.expected) << c.call;
    }
    EXPECT_EQ(dtm->GetDocumentation("<junk"), "");
}

TEST_F(DocumentationTest, TagsWithoutElementsAndPagesWithoutNavigationStillGiveADocument) {
    add("PHYS/TAG_DESC");
    offlinePageShows({"PHYS/NO_SUCH", "%blk/NO_SUCH", "PHYS/TAG_DESC"});
    EXPECT_EQ(documented(dtm->GetDocumentation(functionCall(10))), std::vector<std::string>{"PHYS/TAG_DESC"});

    useOfflinePage([] { return std::make_shared<TestPage>(); });
    EXPECT_TRUE(documented(dtm->GetDocumentation(functionCall(10))).empty());
    useOfflinePage([]() -> com::ObjectPtr { throw com::Error(7); });
    EXPECT_TRUE(documented(dtm->GetDocumentation(functionCall(10))).empty());
    for (const auto& e : dtm->Context()->Parameters()->Elements()) EXPECT_EQ(e->ElementMode() & ~0xFFFF, 0);
}

TEST_F(DocumentationTest, APageThatCannotListItsControlsFailsTheCallWithoutLeavingMarks) {
    struct FailingPage : QDV730DTM::IPrivateNavigation {
        std::string typeName() const override { return "FailingPage"; }
        std::shared_ptr<com::Collection> GetParameters(const std::string&) override {
            throw com::Error(5, "ctlOffline");
        }
    };
    add("PHYS/TAG_DESC", 0x2000000);
    useOfflinePage([] { return std::make_shared<FailingPage>(); });
    EXPECT_THROW(dtm->GetDocumentation(functionCall(10)), com::Error);
    EXPECT_EQ(item("PHYS/TAG_DESC")->ElementMode() & ~0xFFFF, 0);
}

TEST_F(DocumentationTest, OpenEditsAreCommittedBeforeTheDocumentIsBuilt) {
    auto page = openPage("1");
    EXPECT_NE(dtm->GetDocumentation(functionCall(10)).find("Documentation"), std::string::npos);
    EXPECT_EQ(page->log, std::vector<std::string>{"Validate"});
}

}  // namespace
}  // namespace dtmmaintest
