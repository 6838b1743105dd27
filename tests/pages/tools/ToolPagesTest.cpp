// The tool pages on an instance of the library with its own dictionary: the transaction
// monitor, the method analysis, the archive page and the about page.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "datamodel/clsDataElement.h"
#include "host/FrameCommunication.h"
#include "pages/tools/TransactionLine.h"
#include "pages/tools/ctlMethodAnalysis.h"
#include "pages/tools/ctl_TR_Monitor.h"
#include "platform/archive/IArchive.h"
#include "platform/archive/ctlDTMArchive.h"
#include "platform/com/Dispatch.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/Driver.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Timer.h"
#include "tests/support/CommandReports.h"
#include "tests/support/OfflineFixture.h"

namespace tooltest {
namespace {

using offlinetest::OfflineFixture;

// Substring test that all the checks below build on; an empty part always matches, since find of
// an empty string returns zero.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts non-overlapping occurrences, because each search resumes past the end of the previous
// match: "aaaa" holds "aa" twice, not three times. The log checks use it to match counts of line
// kinds against counts of CRLF endings.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++n;
    return n;
}

// Builds on the offline fixture's frame, device, event loop and data set, and adds a bus
// connection plus helpers that read items and drive page controls.
class ToolPages : public OfflineFixture {
  protected:
    // Connects the frame under the tag "FT-101" through a bus over the fixture's device and loop.
    // Every later upload or download names that same tag, so this has to run before them. The bus
    // stays in the member, so the fixture keeps its own reference.
    void connect() {
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        ASSERT_TRUE(frame->connect("FT-101", bus));
    }
    // An empty variant reads as "", so an unset item and an empty string compare equal; the
    // monitor checks rely on this when they expect the invoke id to be cleared.
    std::string item(const std::string& path) const {
        com::Variant v = element(path)->TransientValue();
        return v.isEmpty() ? "" : v.toString();
    }
    // The failure names the control. The ASSERT returns only from this helper, so the calling test
    // goes on after a click that fails.
    template <class Page>
    void click(const std::shared_ptr<Page>& page, const char* name) {
        ASSERT_TRUE(ui::Driver(page).click(name)) << name;
    }
    // The result of get is dereferenced without a check, so the name has to belong to a TextBox on
    // the page.
    static std::string text(const QDV730DTM::PageBase& page, const char* name) {
        return page.get<ui::TextBox>(name)->text();
    }
    // Null until connect() runs; the tests that never connect use no bus.
    std::shared_ptr<host::FrameCommunication> bus;
};

// --- Transaction monitor ----------------------------------------------------------------------

TEST_F(ToolPages, MonitorLogsAWholeUploadByKind) {
    // Opening under invoke id "mon" stores that id in the item InvokeId_ctl_TR_Monitor, which is
    // how the page is located later.
    auto monitor = open("QDV730DTM.ctl_TR_Monitor", "mon");
    EXPECT_EQ(item("InvokeId_ctl_TR_Monitor"), "mon");
    EXPECT_EQ(monitor->item("chkDisplayReadResponse")->caption(), "Read responses");

    // Connection kinds only: the upload's connect and disconnect, without its reads.
    connect();
    // Only the two connection kinds are ticked, so the upload's read responses are filtered out of
    // the log.
    click(monitor, "chkDisplayConnectResponse");
    click(monitor, "chkDisplayDisconnectResponse");
    ASSERT_TRUE(frame->upload("FT-101"));
    std::string log = text(*monitor, "txt_TransResps");
    // The api field is empty on the simulated connection, so the first line has two blanks
    // straight after "api=".
    EXPECT_TRUE(log.starts_with("ConnResp  api=  busaddress=")) << log.substr(0, 300);
    EXPECT_FALSE(has(log, "ReadResp")) << log.substr(0, 300);
    // Unticking both again leaves no kind ticked at all.
    click(monitor, "chkDisplayConnectResponse");
    click(monitor, "chkDisplayDisconnectResponse");
    // Nothing ticked: nothing more is logged; cleared, the log is empty.
    ASSERT_TRUE(frame->upload("FT-101"));
    // With nothing ticked, a second whole upload adds nothing, so the text is exactly what the
    // first upload left.
    EXPECT_EQ(text(*monitor, "txt_TransResps"), log);
    click(monitor, "cmdClearAll");
    EXPECT_EQ(text(*monitor, "txt_TransResps"), "");

    click(monitor, "chkDisplayWriteResponse");
    ASSERT_TRUE(frame->download("FT-101"));
    std::string writes = text(*monitor, "txt_TransResps");
    EXPECT_TRUE(writes.starts_with("WritResp  slot=")) << writes.substr(0, 300);
    // Each logged line ends in CRLF, so equal counts mean that every line of the download's log is
    // a write response.
    EXPECT_EQ(count(writes, "WritResp"), count(writes, "\r\n"));
    click(monitor, "chkDisplayWriteResponse");

    // Only reads ticked: every line is a read with its data bytes.
    click(monitor, "cmdClearAll");
    click(monitor, "chkDisplayReadResponse");
    ASSERT_TRUE(frame->upload("FT-101"));
    log = text(*monitor, "txt_TransResps");
    // A whole upload reads well over twenty parameters; the second count shows that no other kind
    // slipped in between the reads.
    EXPECT_GT(count(log, "ReadResp"), 20u);
    EXPECT_EQ(count(log, "ReadResp"), count(log, "\r\n"));
    EXPECT_TRUE(has(log, "  slot=1  index=")) << log.substr(0, 300);
    // A read line that ends right after "Bytes=" would be a read logged without its data.
    EXPECT_FALSE(has(log, "Bytes=\r\n")) << log.substr(0, 300);

    // Release empties the item and removes the registration, so a later monitor starts from
    // nothing.
    ASSERT_TRUE(monitor->PrepareToRelease());
    EXPECT_EQ(item("InvokeId_ctl_TR_Monitor"), "");
    EXPECT_FALSE(registered("mon"));
}

// TransactionResponseLine is checked directly, with no page: one document and a set of ticked
// kinds give one line, or "" when nothing is shown.
TEST_F(ToolPages, MonitorLineOfEveryKindFollowsTheFirstTickedKind) {
    // All six kinds ticked; the cases that follow tick fewer through designated initializers such
    // as .read and .commError.
    const QDV730DTM::MonitorKinds all{true, true, true, true, true, true};
    const std::string fdt = R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)";
    struct Case {
        std::string doc;
        QDV730DTM::MonitorKinds kinds;
        std::string line;
    } cases[] = {
        {fdt + R"(<ConnectResponse api="dpv1" busAddress="7" errorCode="0"/></FDT>)", all,
         "ConnResp  api=dpv1  busaddress=7  errcode=0"},
        {fdt + R"(<DisconnectResponse/></FDT>)", all, "DiscResp  api=  busaddress=  errcode="},
        {fdt + R"(<ReadResponse slot="1" index="8" errorCode="0"/></FDT>)", all,
         "ReadResp  slot=1  index=8  errcode=0  Bytes="},
        {fdt + R"(<ReadResponse><fdt:CommunicationData slot="1" index="8" data="0A0B"/></ReadResponse></FDT>)", all,
         "ReadResp  slot=1  index=8  errcode=  Bytes=0A0B"},
        {fdt + R"(<WriteResponse slot="2" index="9" errorCode="3"/></FDT>)", all,
         "WritResp  slot=2  index=9  errcode=3"},
        // The shape with no namespace at all: its data and failures in none too.
        {R"(<FDT><ReadResponse slot="1" index="26"><CommunicationData byteArray="42C80000"/></ReadResponse></FDT>)",
         all, "ReadResp  slot=1  index=26  errcode=  Bytes=42C80000"},
        {R"(<FDT><CommunicationError communicationError="deviceLost" tag="T"/></FDT>)", all,
         "CommErr   commError=deviceLost  tag=T  errcode=  descriptor="},
        {fdt + R"(<Abort/></FDT>)", all, "--Abort--"},
        {fdt + R"(<fdt:CommunicationError communicationError="busError" tag="T" errorCode="5" descriptor="D"/></FDT>)",
         all, "CommErr   commError=busError  tag=T  errcode=5  descriptor=D"},
        // Read and error in one document: the read wins; without reads ticked, the error.
        {fdt + R"(<ReadResponse slot="1" index="8"/><fdt:CommunicationError tag="T"/></FDT>)", all,
         "ReadResp  slot=1  index=8  errcode=  Bytes="},
        {fdt + R"(<ReadResponse slot="1" index="8"/><fdt:CommunicationError tag="T"/></FDT>)",
         {.commError = true},
         "CommErr   commError=  tag=T  errcode=  descriptor="},
        {fdt + R"(<ConnectResponse busAddress="7"/></FDT>)", {.read = true}, ""},
        {fdt + R"(<Abort/></FDT>)", {}, ""},
        // Not a document, a DTD with an entity, another root: nothing.
        {"<FDT><ReadResponse", all, ""},
        {R"(<!DOCTYPE FDT [<!ENTITY x SYSTEM "file:///etc/passwd">]><FDT><Abort/></FDT>)", all, ""},
        {R"(<Other><Abort/></Other>)", all, ""},
        {fdt + "<Abort/>" + std::string(QDV730DTM::kMaxResponseSize, ' ') + "</FDT>", all, ""},
    };
    // The failure message truncates the document to 200 characters, since the last case is padded
    // to kMaxResponseSize spaces; with its wrapper it goes over that size and yields "".
    for (const auto& c : cases)
        EXPECT_EQ(QDV730DTM::TransactionResponseLine(c.doc, c.kinds), c.line) << c.doc.substr(0, 200);
}

TEST_F(ToolPages, MonitorHidesSecretBytesKeepsItsLogOnHostileInputAndCapsIt) {
    // Opened as the concrete type, so the test can reach its check boxes and call
    // DisplayTransactionResponse itself.
    auto monitor = open<QDV730DTM::ctl_TR_Monitor>("QDV730DTM.ctl_TR_Monitor", "mon");
    // Ticking All ticks every kind box; three of them are sampled here.
    click(monitor, "chkDisplayAll");
    for (const char* box : {"chkDisplayAbort", "chkDisplayComErr", "chkDisplayReadResponse"})
        EXPECT_EQ(monitor->get<ui::CheckBox>(box)->value(), 1) << box;
    // Unticking a single kind leaves All still ticked; the second click puts Abort back, so every
    // kind is on for the read that follows.
    click(monitor, "chkDisplayAbort");
    EXPECT_EQ(monitor->get<ui::CheckBox>("chkDisplayAll")->value(), 1);
    click(monitor, "chkDisplayAbort");

    // The service password element supplies its slot and index, which are written in XML attribute
    // form to form the address of the read.
    auto secret = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(element("PHYS/MANU/SERVICE_PASSWORD"));
    ASSERT_NE(secret, nullptr);
    const std::string address =
        "slot=\"" + std::to_string(secret->Slot()) + "\" index=\"" + std::to_string(secret->index()) + "\"";
    // A read of that address carrying data bytes; the monitor has to print the marker "<hidden>"
    // in place of them.
    const std::string doc =
        R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><ReadResponse><fdt:CommunicationData )" + address +
        R"( data="313233343536373839"/></ReadResponse></FDT>)";
    // The DTM object's copy reaches the page by the item.
    try {
        // Delivered through the DTM object's communication events, so this checks the route from
        // the DTM to the page by the item, not a direct call on the page.
        com::query<FDT::IFdtCommunicationEvents>(dtm)->OnTransactionResponse("id", doc);
    } catch (const com::Error&) {
        // the runtime knows no request of that id; the copy came first
    }
    std::string log = text(*monitor, "txt_TransResps");
    // The one read line shows the marker, and no part of the raw data appears anywhere in the log.
    EXPECT_TRUE(has(log, "Bytes=<hidden>\r\n")) << log;
    EXPECT_FALSE(has(log, "313233")) << log;

    // A truncated document, one with a DTD, and an empty string: each of them yields no line, so
    // the text must stay exactly as it was.
    for (const char* hostile : {"<FDT><ReadResponse", R"(<!DOCTYPE a [<!ENTITY b "c">]><FDT><Abort/></FDT>)", ""})
        monitor->DisplayTransactionResponse(hostile);
    EXPECT_EQ(text(*monitor, "txt_TransResps"), log);

    const std::string abort = R"(<FDT><Abort/></FDT>)";
    // The log held one hidden read line; kMaxLogLines + 5 aborts make kMaxLogLines + 6 lines, and
    // the cap keeps the newest kMaxLogLines, so the six oldest go, the read line first among them.
    for (size_t i = 0; i < QDV730DTM::ctl_TR_Monitor::kMaxLogLines + 5; ++i) monitor->DisplayTransactionResponse(abort);
    log = text(*monitor, "txt_TransResps");
    EXPECT_EQ(count(log, "\r\n"), QDV730DTM::ctl_TR_Monitor::kMaxLogLines);
    EXPECT_FALSE(has(log, "hidden")) << "the oldest line goes first";

    // A second monitor takes the item over; the first one's release leaves it.
    auto second = open<QDV730DTM::ctl_TR_Monitor>("QDV730DTM.ctl_TR_Monitor", "mon2");
    // Releasing the first monitor after the second has opened leaves "mon2", so a release clears
    // the item only when the item names the page that releases.
    ASSERT_TRUE(monitor->PrepareToRelease());
    EXPECT_EQ(item("InvokeId_ctl_TR_Monitor"), "mon2");
    ASSERT_TRUE(second->PrepareToRelease());
    EXPECT_EQ(item("InvokeId_ctl_TR_Monitor"), "");

    // Ending without a release: only the monitor the item names clears it.
    auto third = open<QDV730DTM::ctl_TR_Monitor>("QDV730DTM.ctl_TR_Monitor", "mon3");
    auto fourth = open<QDV730DTM::ctl_TR_Monitor>("QDV730DTM.ctl_TR_Monitor", "mon4");
    // terminate ends a page without PrepareToRelease; third is not the page the item names, so
    // "mon4" stays.
    third->terminate();
    EXPECT_EQ(item("InvokeId_ctl_TR_Monitor"), "mon4");
    fourth->terminate();
    EXPECT_EQ(item("InvokeId_ctl_TR_Monitor"), "");
    // Terminating the named page both clears the item and drops its registration.
    EXPECT_FALSE(registered("mon4"));
}

// An address the monitor cannot read as plain digits might be the secret's: its bytes stay hidden.
TEST_F(ToolPages, MonitorHidesTheBytesOfEveryOddSpellingOfAnAddress) {
    // Only reads are ticked, so each case yields exactly one read line.
    auto monitor = open<QDV730DTM::ctl_TR_Monitor>("QDV730DTM.ctl_TR_Monitor", "mon");
    click(monitor, "chkDisplayReadResponse");
    auto secret = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(element("PHYS/MANU/SERVICE_PASSWORD"));
    ASSERT_NE(secret, nullptr);
    const std::string slot = std::to_string(secret->Slot()), index = std::to_string(secret->index());
    char hexIndex[16];
    // Formats the index as "0x" followed by uppercase hex digits; sixteen chars hold "0x", eight
    // digits and the terminator for any 32-bit unsigned.
    std::snprintf(hexIndex, sizeof hexIndex, "0x%X", static_cast<unsigned>(secret->index()));
    // One spelling of slot and index, and whether the bytes must be masked for it.
    struct Case {
        std::string slot, index;
        bool hidden;
    } cases[] = {
        {slot, index, true},
        {"0" + slot, "00" + index, true},
        {" " + slot, index, true},
        {"+" + slot, index, true},
        {slot + " ", index, true},
        {slot, " " + index, true},
        {slot, "+" + index, true},
        {slot, index + " ", true},
        {slot, hexIndex, true},
        {slot, index + ".0", true},
        {slot, "&#9;" + index, true},
        {"", index, true},
        {slot, "-" + index, true},
        {slot, index + "e0", true},
        // A plain address of no secret element shows its bytes.
        {slot, std::to_string(secret->index() + 1), false},
    };
    // Covered spellings: leading zeros, leading or trailing blanks, a plus or minus sign, hex, a
    // decimal point, an exponent, a character reference (a tab once XML is decoded) and an empty
    // slot. Only the plain address one past the password's index shows its bytes.
    for (const auto& c : cases) {
        // Cleared before each case, so the log holds only that case's line.
        click(monitor, "cmdClearAll");
        monitor->DisplayTransactionResponse(
            R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><ReadResponse><fdt:CommunicationData slot=")" + c.slot +
            R"(" index=")" + c.index + R"(" data="3132333435"/></ReadResponse></FDT>)");
        const std::string log = text(*monitor, "txt_TransResps");
        // Both directions are checked: the marker appears exactly when the bytes are hidden, and
        // the raw bytes appear exactly when they are not.
        EXPECT_EQ(has(log, "Bytes=<hidden>"), c.hidden) << "[" << c.slot << "][" << c.index << "] " << log;
        EXPECT_EQ(has(log, "3132333435"), !c.hidden) << "[" << c.slot << "][" << c.index << "] " << log;
    }
}

}  // namespace
}  // namespace tooltest

// --- Method analysis --------------------------------------------------------------------------

namespace tooltest {
namespace {

// Adds helpers for method analysis pages: the lock element, the prompt's message boxes and the
// reports that the method gives.
class MethodAnalysis : public ToolPages {
  protected:
    std::shared_ptr<QDV730DTM::ctlMethodAnalysis> openMethod(const std::string& id) {
        return open<QDV730DTM::ctlMethodAnalysis>("QDV730DTM.ctlMethodAnalysis", id);
    }
    // IsMethodRunning is a data-set element that all method pages share; it is true while any page
    // has an analysis in progress.
    bool locked() const { return element("IsMethodRunning")->TransientValue().toBool(); }
    // Returns "" when no box has been shown yet, so checks can run before any box appears.
    std::string lastBox() const { return prompt->boxes.empty() ? "" : prompt->boxes.back().text; }
    // What the method reported of its clicks, and forgets it.
    std::vector<std::string> takeReports() {
        // Clears the reports after taking them, so each check sees only the reports made since the
        // previous take.
        auto lines = testsupport::describe(prompt->reports);
        prompt->reports.clear();
        return lines;
    }
};

TEST_F(MethodAnalysis, RunsThroughItsStatesAndWritesTheFile) {
    // A known password value, so the file check can show that it is written masked.
    element("PHYS/MANU/SERVICE_PASSWORD")->TransientValue(com::Variant("123456789"));
    // Comm2 and Comm3 are not copied; the icon trace below shows "none" for those two steps.
    for (const char* icon : {"Comm0.ico", "Comm1.ico", "Comm4.ico"})
        ASSERT_TRUE(folder.copyFromBuild(std::string("Resources/") + icon));
    auto page = openMethod("ma");
    // State 0 is idle: Cancel is disabled and the lock is free.
    EXPECT_EQ(page->MethodState(), 0);
    EXPECT_FALSE(page->item("cmdCancel")->enabled());
    EXPECT_EQ(page->item("cmdOk")->caption(), "OK");
    EXPECT_FALSE(locked());

    // The first OK moves to state 1: it takes the lock, enables Cancel and starts the icon timer.
    click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 1);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(page->item("cmdCancel")->enabled());
    EXPECT_TRUE(page->get<ui::Timer>("IconTimer")->running());
    // The icon turns every 500 ms through Comm1 to Comm4; a missing one leaves the box empty.
    const auto icon = [&] {
        auto picture = page->get<ui::PictureBox>("PictureBox")->picture();
        return picture ? std::filesystem::path(picture->file).filename().string() : std::string("none");
    };
    std::vector<std::string> shown;
    // Five ticks of 500 ms trace Comm1, then none, none (the missing two), then Comm4, and then
    // back to Comm1, so the cycle wraps after Comm4.
    for (int i = 0; i < 5; ++i) {
        loop.advance(500);
        shown.push_back(icon());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Comm1.ico", "none", "none", "Comm4.ico", "Comm1.ico"}));

    // The second OK moves to state 2 and names the full path of the file it is about to write.
    click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 2);
    EXPECT_TRUE(has(text(*page, "txt_window"), folder.path("Analysis.txt"))) << text(*page, "txt_window");

    // The third OK writes the file and moves to state 3; Cancel is disabled again from here on.
    click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 3);
    EXPECT_FALSE(page->item("cmdCancel")->enabled());
    const std::string file = folder.read("Analysis.txt");
    EXPECT_TRUE(file.starts_with("Device Name= ")) << file.substr(0, 400);
    // The password's transient value is written as asterisks, and each element gets a section with
    // its own InitialValue and TransientValue lines.
    for (const char* line : {"\r\nClassification ID = ", "\r\nDevice Version= ", "\r\nDataSetState= ",
                             "\r\n\r\n[PHYS/TAG_DESC]\r\nInitialValue = ", "\r\nStrUnit = ", "\r\nValidity = ",
                             "[IsMethodRunning]\r\nInitialValue = False\r\n",
                             "[PHYS/MANU/SERVICE_PASSWORD]\r\nInitialValue = ", "TransientValue = *********\r\n"})
        EXPECT_TRUE(has(file, line)) << line;
    // The search starts at the lock's section, so the match is that element's own transient value,
    // which shows the lock was held while the file was written.
    const size_t lock = file.find("[IsMethodRunning]");
    EXPECT_NE(file.find("TransientValue = True\r\n", lock), std::string::npos) << "written while the lock is held";
    EXPECT_FALSE(has(file, "123456789"));
    EXPECT_TRUE(has(text(*page, "txt_window"), "Device Name= ")) << text(*page, "txt_window");
    struct stat st {};
    // Only the owner may read or write the file: mode 0600.
    ASSERT_EQ(::stat(folder.path("Analysis.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Nothing at 64 or more: no errors.
    click(page, "cmdOk");
    // State 5 is the ending with no errors; until an OK acknowledges it, release is refused and a
    // box says the analysis is still in progress.
    EXPECT_EQ(page->MethodState(), 5);
    EXPECT_FALSE(page->PrepareToRelease()) << "a finished method is acknowledged first";
    EXPECT_TRUE(has(lastBox(), "still in progress")) << lastBox();
    // Acknowledging it returns the page to idle, frees the lock and stops the timer.
    click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 0);
    EXPECT_FALSE(locked());
    EXPECT_FALSE(page->get<ui::Timer>("IconTimer")->running());

    // An element with an error flag: the report lists it in red; the file starts afresh.
    element("PHYS/TAG_DESC")->StatusFlags(0x10002);
    for (int i = 0; i < 4; ++i) click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 4);
    EXPECT_EQ(page->StepTextColor(), 255);
    const std::string report = text(*page, "txt_window");
    EXPECT_TRUE(has(report, "\r\n\r\nSurface Label = ")) << report;
    EXPECT_TRUE(has(report, "\r\nInternal Name = PHYS/TAG_DESC\r\nError Code = 65538, 10002 (Hex)\r\n")) << report;
    // The element's section appears once, so the second run rewrote the file and did not append to
    // it.
    EXPECT_EQ(count(folder.read("Analysis.txt"), "[PHYS/TAG_DESC]"), 1u);
    click(page, "cmdOk");
    EXPECT_EQ(page->StepTextColor(), 0);
    EXPECT_TRUE(page->PrepareToRelease());
    // The method works on the data set alone: its steps report nothing, nor the release it refused.
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(MethodAnalysis, OneMethodAtATimeAndOnlyFromLevelTwo) {
    // Two pages on one data set share the single lock.
    auto first = openMethod("a");
    auto second = openMethod("b");
    click(first, "cmdOk");
    // The second page is refused while the first holds the lock: it stays at state 0, shows a box
    // of style 48 and reports "Refused Running" with that box's text.
    click(second, "cmdOk");
    EXPECT_EQ(second->MethodState(), 0);
    EXPECT_TRUE(has(lastBox(), "Another analysis")) << lastBox();
    EXPECT_EQ(prompt->boxes.back().style, 48);
    EXPECT_EQ(takeReports(), std::vector<std::string>{"Refused Running: " + lastBox()});
    // Cancel from state 1 returns to idle and frees the lock, so the second page can now start.
    click(first, "cmdCancel");
    EXPECT_EQ(first->MethodState(), 0);
    EXPECT_FALSE(locked());
    click(second, "cmdOk");
    EXPECT_EQ(second->MethodState(), 1);
    click(second, "cmdCancel");

    // Cancel does nothing once the file is written.
    for (int i = 0; i < 3; ++i) click(second, "cmdOk");
    // Driver's click reports false because Cancel is disabled at state 3; the page stays where it
    // was.
    EXPECT_FALSE(ui::Driver(second).click("cmdCancel"));
    EXPECT_EQ(second->MethodState(), 3);

    // With the operator user level, a start is refused with a box and a "Refused UserLevel"
    // report; the lock is still held by the second page, which is parked at state 3.
    ASSERT_TRUE(dtm->Config(R"(<FDT><UserInformation userLevel="operator"/></FDT>)"));
    const size_t boxes = prompt->boxes.size();
    click(first, "cmdOk");
    EXPECT_EQ(first->MethodState(), 0);
    ASSERT_EQ(prompt->boxes.size(), boxes + 1);
    EXPECT_EQ(prompt->boxes.back().style, 48);
    EXPECT_EQ(takeReports(), std::vector<std::string>{"Refused UserLevel: " + lastBox()});
    EXPECT_TRUE(locked()) << "the second page still holds the lock";
    // A page that ends without a release gives the lock back.
    second->terminate();
    EXPECT_FALSE(locked());
}

TEST_F(MethodAnalysis, AFileThatCannotBeWrittenEndsTheMethod) {
    // A directory in the file's place makes the write fail at the third OK.
    std::filesystem::create_directory(folder.path("Analysis.txt"));
    auto page = openMethod("ma");
    for (int i = 0; i < 3; ++i) click(page, "cmdOk");
    // The failure returns to idle, frees the lock and shows a box of style 0; the reports give
    // "Begun" and then "Failed", not a refusal.
    EXPECT_EQ(page->MethodState(), 0);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(has(lastBox(), "could not be written")) << lastBox();
    EXPECT_EQ(prompt->boxes.back().style, 0);
    // The method had begun: the file is its failure, not a refusal.
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"Begun", "Failed: " + lastBox()}));
}

// A link planted in the library folder is replaced, never written through; an older file's
// mode does not survive.
TEST_F(MethodAnalysis, TheFileIsNeverWrittenThroughALinkAndIsOwnerOnly) {
    // Sets up a file outside with mode 0644 and a symbolic link to it placed under the file's
    // name.
    std::filesystem::create_directory(folder.path("elsewhere"));
    ASSERT_TRUE(folder.write("elsewhere/victim", "keep"));
    const std::string target = folder.path("elsewhere/victim");
    ::chmod(target.c_str(), 0644);
    std::filesystem::create_symlink(target, folder.path("Analysis.txt"));
    auto page = openMethod("ma");
    for (int i = 0; i < 3; ++i) click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 3);
    // The link's target keeps its content; lstat does not follow links, so a regular file at the
    // name means the link itself was replaced.
    EXPECT_EQ(folder.read("elsewhere/victim"), "keep");
    struct stat st {};
    ASSERT_EQ(::lstat(folder.path("Analysis.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(folder.read("Analysis.txt").starts_with("Device Name= "));
    // No lock file was left beside the link's target.
    EXPECT_FALSE(std::filesystem::exists(target + ".lock"));
    // Two more OKs go from state 3 to an ending and then back to idle, ready for the next run.
    click(page, "cmdOk");
    click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 0);

    ::chmod(folder.path("Analysis.txt").c_str(), 0644);
    for (int i = 0; i < 3; ++i) click(page, "cmdOk");
    EXPECT_EQ(page->MethodState(), 3);
    ASSERT_EQ(::stat(folder.path("Analysis.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MethodAnalysis, WithoutAWritableLibraryFolderTheFileGoesToTheUsersDataFolder) {
    auto page = openMethod("ma");
    const std::string data = folder.path("data");
    // The library folder now points at a directory that does not exist, so the file has to go
    // under XDG_DATA_HOME, in the QDV730DTM folder there.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    os::setLibraryFolder(folder.path("missing"));
    for (int i = 0; i < 3; ++i) click(page, "cmdOk");
    // Folder and environment are restored before any ASSERT, since an ASSERT that fails would
    // return and leave them set.
    os::setLibraryFolder(folder.path(""));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(page->MethodState(), 3);
    struct stat st {};
    ASSERT_EQ(::stat((data + "/QDV730DTM/Analysis.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(folder.path("Analysis.txt")));
}

}  // namespace
}  // namespace tooltest

// --- Archive page -----------------------------------------------------------------------------

namespace tooltest {
namespace {

// Adds access to the archive object, the page's archive control and its curves.
class ArchivePage : public ToolPages {
  protected:
    NKTDTMArchive::IArchivePtr archive() const {
        // The archive is the "Archive" property of the context's state, so its curve mask outlives
        // a single page and is seen by the next one.
        return com::query<NKTDTMArchive::IArchive>(com::getProperty(ctx->State(), "Archive").asObject());
    }
    static std::shared_ptr<NKTDTMArchive::ctlDTMArchive> control(const QDV730DTM::PageBase& page) {
        return page.get<NKTDTMArchive::ctlDTMArchive>("ctlDTMArchive");
    }
    static std::vector<NKTDTMArchive::IArchiveCurvePtr> curves(const QDV730DTM::PageBase& page) {
        std::vector<NKTDTMArchive::IArchiveCurvePtr> out;
        for (const com::Variant& c : *control(page)->Curves())
            out.push_back(c.toObject<NKTDTMArchive::IArchiveCurve>());
        return out;
    }
    // A page with its control's curve count changed before it starts.
    std::shared_ptr<QDV730DTM::PageBase> openWithCount(int16_t n, const std::string& id) {
        // Built through the factory and not through open, so the curve count can be changed before
        // Init reads it.
        auto page = std::dynamic_pointer_cast<QDV730DTM::PageBase>(ui::ControlFactory::create("QDV730DTM.ctlArchive"));
        control(*page)->CurveCount(n);
        EXPECT_TRUE(page->Init(id, "", dtm));
        return page;
    }
};

TEST_F(ArchivePage, BindsTheMeasuredValuesAsCurvesAndSetsTheMaskUp) {
    // A mask of -1 counts as unset; opening eight curves sets it to 255, one bit for each curve.
    archive()->CurveMask(-1);
    auto page = open("QDV730DTM.ctlArchive", "ar");
    // The hosted status bar page registers as "ar.1$".
    EXPECT_TRUE(registered("ar.1$")) << "the status bar";
    EXPECT_EQ(archive()->CurveMask(), 255);
    const auto list = curves(*page);
    ASSERT_EQ(list.size(), 8u);
    const char* values[] = {"TRANS/1/FlowCori/MASS_FLOW", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW"};
    for (int k = 0; k < 2; ++k) {
        // Curve 0 binds the mass flow and curve 7 the solute flow; each binds base + "/Value" with
        // its _HI_LIMIT and _LO_LIMIT elements.
        const auto& curve = list[k == 0 ? 0 : 7];
        const std::string base = values[k];
        EXPECT_EQ(curve->DataElement()->Name(), base + "/Value");
        EXPECT_EQ(curve->CurveId(), k == 0 ? 0 : 7);
        EXPECT_EQ(curve->CurveIndex(), k == 0 ? 0 : 7);
        EXPECT_EQ(curve->HiLimitElement()->Name(), base + "_HI_LIMIT");
        EXPECT_EQ(curve->LoLimitElement()->Name(), base + "_LO_LIMIT");
        ASSERT_EQ(curve->Elements()->Count(), 1);
        auto value = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(curve->DataElement());
        EXPECT_EQ(curve->Caption(), value->Label());
        EXPECT_EQ(curve->UnitText(), value->UnitString(ctx));
        EXPECT_FALSE(curve->Caption().empty());
    }
    EXPECT_TRUE(control(*page)->running());
    EXPECT_FALSE(control(*page)->ToolbarVisible());

    // A language change re-reads every caption.
    const std::string english = list[2]->Caption();
    // Language 1031 changes curve 2's caption to its element's new label, and the control takes
    // the language too.
    ASSERT_TRUE(dtm->SetLanguage(1031));
    EXPECT_NE(list[2]->Caption(), english);
    EXPECT_EQ(list[2]->Caption(),
              std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(list[2]->DataElement())->Label());
    EXPECT_EQ(control(*page)->language(), 1031);

    // A changed element renames only its own curve.
    auto density = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(list[2]->DataElement());
    auto mass = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(list[0]->DataElement());
    const std::string massUnit = list[0]->UnitText(), densityUnit = list[2]->UnitText();
    // Both units change, but only the density element is reported; only curve 2 takes its new
    // unit, so a change renames just the curve that binds it.
    density->UnitString(ctx, "#1");
    mass->UnitString(ctx, "#1");
    ASSERT_NE(density->UnitString(ctx), densityUnit);
    ASSERT_NE(mass->UnitString(ctx), massUnit);
    page->ParameterChanged(density);
    EXPECT_EQ(list[2]->UnitText(), density->UnitString(ctx));
    EXPECT_EQ(list[0]->UnitText(), massUnit);
    // A limit element reported as changed leaves the mass flow curve's unit alone.
    page->ParameterChanged(element("TRANS/1/FlowCori/DENSITY_HI_LIMIT"));
    EXPECT_EQ(list[0]->UnitText(), massUnit);

    // A larger page: the archive keeps its margins, the title bar stretches, the help stays.
    const double archiveWidth = control(*page)->width(), archiveHeight = control(*page)->height();
    const double helpLeft = page->item("HelpButton")->left();
    // Reading the stored properties comes before the move, which makes the move the page's first
    // resize.
    page->raiseReadProperties(com::PropertyBag());  // the container reads the stored page: the first resize
    // Growing the page by 1000 by 500 grows the archive by the same amounts; the headline
    // stretches from its stored 9375 width, and the help button does not move.
    page->move(0, 0, page->width() + 1000, page->height() + 500);
    EXPECT_EQ(control(*page)->width(), archiveWidth + 1000);
    EXPECT_EQ(control(*page)->height(), archiveHeight + 500);
    EXPECT_EQ(page->item("ctlHeadline1")->width(), 9375 + 1000);
    EXPECT_EQ(page->item("HelpButton")->left(), helpLeft);

    ASSERT_TRUE(page->PrepareToRelease());
    // Release stops the control and drops the status bar's registration.
    EXPECT_FALSE(control(*page)->running());
    EXPECT_FALSE(registered("ar.1$"));
}

TEST_F(ArchivePage, AStoredMaskStaysAndTheCurveCountBoundsTheCurves) {
    struct Case {
        int16_t count;
        int32_t maskBefore, maskAfter;
        size_t curves;
    } cases[] = {{8, 5, 5, 8}, {8, 0, 0, 8}, {3, -1, 7, 3}, {10, -1, 255, 8}, {0, -1, 0, 0}};
    int n = 0;
    for (const auto& c : cases) {
        archive()->CurveMask(c.maskBefore);
        // Each page has its own id and is released before the next one opens, so no registrations
        // overlap.
        auto page = openWithCount(c.count, "ar" + std::to_string(++n));
        EXPECT_EQ(archive()->CurveMask(), c.maskAfter) << c.count << " " << c.maskBefore;
        EXPECT_EQ(curves(*page).size(), c.curves) << c.count;
        ASSERT_TRUE(page->PrepareToRelease());
    }
}

// --- About page -------------------------------------------------------------------------------

TEST_F(ToolPages, AboutShowsVendorDescriptorVersionAndThePicture) {
    ASSERT_TRUE(folder.copyFromBuild("Resources/Device.bmp"));
    auto identity = ctx->DeviceIdentity();
    // The vendor and the descriptor take the first two lines, and then comes "Software:  " with a
    // three-part version.
    identity->Vendor(com::Variant("Vendor Ltd"));
    identity->Descriptor(com::Variant("QDV730 converter"));
    auto page = open("QDV730DTM.ctlAbout", "ab");
    const std::string about = page->item("lbl_AboutInfo")->caption();
    EXPECT_TRUE(std::regex_match(about, std::regex("Vendor Ltd\r\nQDV730 converter\r\nSoftware:  \\d+\\.\\d+\\.\\d+")))
        << about;
    auto picture = page->get<ui::PictureBox>("PicDevice")->picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->file.ends_with("Device.bmp"));

    // Empty texts keep their lines; a missing picture leaves the box empty at the next language.
    identity->Vendor(com::Variant(""));
    identity->Descriptor(com::Variant());
    std::filesystem::remove(folder.path("Resources/Device.bmp"));
    // The language change reloads the picture; with the file gone, the box is left empty.
    ASSERT_TRUE(dtm->SetLanguage(1031));
    EXPECT_TRUE(page->item("lbl_AboutInfo")->caption().starts_with("\r\n\r\nSoftware:  "));
    EXPECT_EQ(page->get<ui::PictureBox>("PicDevice")->picture(), nullptr);
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(ToolPages, AboutFieldStartsDisabledOnALockedDataSet) {
    // A data set locked elsewhere disables the field when the page opens; after unlocking,
    // LockStateChanged(false) enables it again.
    ctx->Parameters()->LockState(PXKRT02::lockstate::LockedElsewhere);
    auto page = open("QDV730DTM.ctlAbout", "ab");
    EXPECT_FALSE(page->item("ctlParameter")->enabled());
    ctx->Parameters()->LockState(PXKRT02::lockstate::Unlocked);
    page->LockStateChanged(false);
    EXPECT_TRUE(page->item("ctlParameter")->enabled());
}

}  // namespace
}  // namespace tooltest
