// Project load and save, parameter documents.

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <regex>

#include "platform/archive/IArchive.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/Transaction.h"
#include "tests/support/DTMMainFixture.h"
#include "tests/support/Documents.h"

namespace dtmmaintest {
namespace {

using testsupport::parameterDocument;
using testsupport::parameterVariable;

TEST_F(DTMMainTest, SaveCommitsOpenEditsAndLoadRestoresTheInstanceAsSaved) {
    newInstance();
    auto page = openPage("1");
    item("~/DataStatus")->TransientValue(com::Variant(uint8_t(2)));
    page->pendingElement = item("PHYS/TAG_DESC");
    page->pendingValue = com::Variant("FT-101 INLET");

    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);
    EXPECT_EQ(bag->ReadProperty("PHYS/TAG_DESC").toString(), "FT-101 INLET");
    EXPECT_EQ(item("~/DataStatus")->TransientValue().toLong(), 0);
    EXPECT_EQ(page->log, (std::vector<std::string>{"Validate", "Changed ~/DataStatus"}));

    // A stored instance: the identity first, then the model, then the values.
    dtm = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    auto reopened = openPage("2");
    com::invoke(dtm, "ReadProperties", args);
    EXPECT_EQ(dtm->Context()->DeviceIdentity()->ManufacturerId().toString(), "69");
    EXPECT_EQ(item("PHYS/TAG_DESC")->TransientValue().toString(), "FT-101 INLET");
    EXPECT_EQ(item("~/DataStatus")->TransientValue().toLong(), 0);
    EXPECT_EQ(reopened->log.back(), "Changed ~/DataStatus");
}

TEST_F(DTMMainTest, EveryInstanceHasAnArchiveSavedAndLoadedWithIt) {
    auto archiveOf = [](const std::shared_ptr<QDV730DTM::DTMMain>& d) {
        return com::query<NKTDTMArchive::IArchive>(com::getProperty(d->Context()->State(), "Archive").asObject());
    };
    dtm = QDV730DTM::DTMMain::Create();
    auto archive = archiveOf(dtm);
    ASSERT_NE(archive, nullptr);
    archive->CurveMask(0);
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    ASSERT_TRUE(dtm->InitNew(kDeviceType));
    EXPECT_EQ(archive->CurveMask(), -1);  // a new instance checks every curve

    archive->CurveMask(5);
    archive->AddSample(1, 45000.5, 12.25);
    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);

    dtm = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    com::invoke(dtm, "ReadProperties", args);
    auto loaded = archiveOf(dtm);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->CurveMask(), 5);
    EXPECT_EQ(loaded->Samples(1), (std::vector<NKTDTMArchive::Sample>{{45000.5, 12.25}}));
}

TEST_F(DTMMainTest, PersistenceStepsRefuseAMissingBag) {
    newInstance();
    std::vector<com::Variant> none;
    EXPECT_THROW(com::invoke(dtm, "WriteProperties", none), com::Error);
    std::vector<com::Variant> nothing{com::Variant::nothing()};
    EXPECT_THROW(com::invoke(dtm, "ReadProperties", nothing), com::Error);
}

TEST_F(DTMMainTest, ParameterDocumentsRoundTripAndARejectedDocumentClosesTheBulkChange) {
    writeIni("[ChannelAssignment]\nTrace=ExternalFile\n");
    newInstance();
    dtm->Config(R"(<FDT><UserInformation userLevel="planningEngineer"/></FDT>)");
    auto page = openPage("1");
    page->pendingElement = item("PHYS/TAG_DESC");
    page->pendingValue = com::Variant("EDITED");

    const std::string document = dtm->GetParameters("PHYS/TAG_DESC");
    EXPECT_NE(document.find("EDITED"), std::string::npos) << document;  // committed first

    EXPECT_TRUE(dtm->SetParameters("", parameterDocument(parameterVariable("PHYS/TAG_DESC", "FROM FRAME"))));
    EXPECT_EQ(item("PHYS/TAG_DESC")->TransientValue().toString(), "FROM FRAME");
    EXPECT_EQ(item("~/Tag")->TransientValue().toString(), "FROM FRAME");  // the tag follows the block

    EXPECT_FALSE(dtm->SetParameters("", "<not a document"));
    EXPECT_FALSE(dtm->Context()->Parameters()->IsUpdating());

    const std::string trace = read("ChannelTraceFile.txt");
    EXPECT_NE(trace.find("Parameter settings at functions begin: \r\nFB1: "), std::string::npos) << trace;
    EXPECT_NE(trace.find("\r\nFB8: "), std::string::npos);
    EXPECT_NE(trace.find("ParameterPath= "), std::string::npos);
    EXPECT_NE(trace.find("XML Begin"), std::string::npos);
    EXPECT_NE(trace.find("Parameter settings at functions end: "), std::string::npos);
}

// A frame may hand the DTM's own document back: write-protected values it holds unchanged
// (an empty channel, a value in a unit of its own) are no edit, so nothing is refused.
TEST_F(DTMMainTest, TheWholeDocumentOfTheInstanceIsTakenBackUnchanged) {
    newInstance();
    // The data set's own status says that a frame's document was applied; every value stays.
    const auto values = [this] {
        static const std::regex status(R"(<fdt:DtmVariable name="~/DataStatus"[^]*?</fdt:DtmVariable>)");
        return std::regex_replace(dtm->GetParameters(""), status, "");
    };
    for (const char* user : {"operator", "planningEngineer"}) {
        dtm->Config(std::string(R"(<FDT><UserInformation userLevel=")") + user + R"("/></FDT>)");
        const std::string before = values();
        EXPECT_TRUE(dtm->SetParameters("", dtm->GetParameters(""))) << user;
        EXPECT_EQ(values(), before) << user;
    }
}

// A float goes through the DTM's own document into another project bit for bit, and that project's
// next download writes those bits: whatever single the device gave the first.
TEST_F(DTMMainTest, AFloatGoesThroughADocumentIntoAnotherProjectBitForBit) {
    constexpr const char* kPath = "FUNC/4/TOT/PRESET_TOT";
    const auto source = newInstance("PA_FT_101");
    const auto target = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(target->Environment("PA_FT_102", frame));
    ASSERT_TRUE(target->InitNew(kDeviceType));
    target->Config(R"(<FDT><UserInformation userLevel="planningEngineer"/></FDT>)");
    const auto context = target->Context();
    const auto held = context->Parameters()->Item(kPath);
    std::mt19937 random(730);
    for (int n = 0; n < 1000;) {
        const uint32_t bits = random();
        if (!std::isfinite(std::bit_cast<float>(bits))) continue;
        ++n;
        SCOPED_TRACE(testing::Message() << std::hex << bits);
        item(kPath)->TransientValue(com::Variant(std::bit_cast<float>(bits)));
        ASSERT_TRUE(target->SetParameters("", source->GetParameters(kPath))) << testing::PrintToString(frame->errors);
        EXPECT_EQ(std::bit_cast<uint32_t>(held->TransientValue().asSingle()), bits);
        auto request = std::make_shared<PXKRT02::Transaction>();
        ASSERT_TRUE(context->Parameters()->DataModel()->BuildTransactionRequest(context, request, true, held));
        EXPECT_EQ(request->dataBytes(),
                  (std::vector<uint8_t>{static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                                        static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)}));
    }
}

TEST_F(DTMMainTest, TheChannelTraceLeavesOutSecretValuesOfTheFramesDocuments) {
    writeIni("[ChannelAssignment]\nTrace=ExternalFile\n[TimeCritical]\nTrace=ExternalFile\n");
    newInstance();
    dtm->SetParameters("", parameterDocument(parameterVariable("PHYS/TAG_DESC", "SHOWN") +
                                             parameterVariable("PHYS/MANU/SERVICE_PASSWORD", "731904")));
    dtm->SetParameters("PHYS/", parameterDocument(parameterVariable("MANU/_supervisor_password", "552861")));
    std::string unreadable = parameterDocument(parameterVariable("SERVICE_PASSWORD", "918273"));
    unreadable.resize(unreadable.size() - std::string("</FDT>").size());
    EXPECT_FALSE(dtm->SetParameters("", unreadable));
    std::string unreadableLower = parameterDocument(parameterVariable("service_password", "918274"));
    unreadableLower.resize(unreadableLower.size() - 3);
    EXPECT_FALSE(dtm->SetParameters("", unreadableLower));
    // Other spellings of a secret's name, and names the DTM does not know, keep their values out.
    const std::pair<const char*, const char*> spelled[] = {
        {"phys/manu/service_password", "640001"}, {" PHYS/MANU/SERVICE_PASSWORD ", "640002"},
        {"Manu/Service_Password", "640003"},      {"\tphys/manu/_SUPERVISOR_PASSWORD\n", "640004"},
        {"PHYS/NO_SUCH_ELEMENT", "640005"},       {"", "640006"},
    };
    for (const auto& [name, value] : spelled) dtm->SetParameters("", parameterDocument(parameterVariable(name, value)));

    const std::string trace = read("ChannelTraceFile.txt");
    EXPECT_NE(trace.find("SHOWN"), std::string::npos) << trace;
    EXPECT_NE(trace.find("name=\"PHYS/MANU/SERVICE_PASSWORD\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("name=\"PHYS/NO_SUCH_ELEMENT\""), std::string::npos) << trace;
    for (const char* secret : {"731904", "552861", "918273", "918274"})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret << "\n" << trace;
    for (const auto& [name, value] : spelled) EXPECT_EQ(trace.find(value), std::string::npos) << name << "\n" << trace;
    const std::string diagnostic = read("TraceInfoFile.txt");
    for (const auto& [name, value] : spelled) EXPECT_EQ(diagnostic.find(value), std::string::npos) << name;
}

TEST_F(DTMMainTest, ASecretInAnySpellingIsRefusedAndReportedWithoutItsValue) {
    writeIni("[TimeCritical]\nTrace=ExternalFile\n[ChannelAssignment]\nTrace=ExternalFile\n");
    newInstance();
    // Even the highest level takes no secret from a document: its page sends it.
    dtm->Config(R"(<FDT><UserInformation userLevel="OEMService"/></FDT>)");
    const std::string before = item("PHYS/MANU/SERVICE_PASSWORD")->TransientValue().toString();
    const struct {
        const char* name;
        const char* value;
    } secrets[] = {
        {"PHYS/MANU/SERVICE_PASSWORD", "731904"},   {"phys/manu/service_password", "552861"},
        {" PHYS/MANU/Service_Password ", "918273"}, {"SERVICE_PASSWORD", "640715"},
        {"MANU/_Supervisor_Password", "385920"},
    };
    for (const auto& s : secrets) {
        frame->errors.clear();
        EXPECT_FALSE(dtm->SetParameters("", parameterDocument(parameterVariable(s.name, s.value)))) << s.name;
        ASSERT_FALSE(frame->errors.empty()) << s.name;
        EXPECT_TRUE(std::ranges::any_of(frame->errors, [](const auto& e) { return e.find("not taken") != e.npos; }))
            << frame->errors[0];
        for (const auto& e : frame->errors) EXPECT_EQ(e.find(s.value), std::string::npos) << e;
    }
    EXPECT_EQ(item("PHYS/MANU/SERVICE_PASSWORD")->TransientValue().toString(), before);

    const std::string traces = read("TraceInfoFile.txt") + read("ChannelTraceFile.txt");
    EXPECT_NE(traces.find("not taken"), std::string::npos) << traces;
    for (const auto& s : secrets) EXPECT_EQ(traces.find(s.value), std::string::npos) << s.value << "\n" << traces;
}

}  // namespace
}  // namespace dtmmaintest
