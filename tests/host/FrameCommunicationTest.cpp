/*
 * Checks the frame's communication channel against a simulated device, where requests go in as FDT
 * XML documents and answers come back later as callbacks. The fixture wires a FrameCommunication
 * to a SimulatedDevice and a virtual-clock scheduler, and records every callback in a Recorder.
 * The helpers build a request document, call the channel, then run the loop and parse the one new
 * response. The tests cover reads and writes, injected faults, a lost device, refused and aborted
 * connections, answer delays and the answer bound, bus log masking, the protocol description and
 * the exchange records a caller can open.
 */
#include <gtest/gtest.h>

#include "host/FrameCommunication.h"
#include "host/Qdv730Parameters.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "platform/xml/Namespaces.h"

using namespace host;
using namespace FDT;
using Bytes = std::vector<uint8_t>;

namespace {

// One callback as recorded: which callback came, the id it carried, and the response document
// text, which is empty for aborts.
struct Event {
    std::string kind, invokeId, response;
};

// Appends every callback in arrival order, so tests can check both how many answers came and in
// which order.
struct Recorder : FDT::IFdtCommunicationEvents {
    std::vector<Event> events;
    void OnAbort(const std::string& id) override { events.push_back({"abort", id, ""}); }
    void OnConnectResponse(const std::string& id, const std::string& r) override {
        events.push_back({"connect", id, r});
    }
    void OnDisconnectResponse(const std::string& id, const std::string& r) override {
        events.push_back({"disconnect", id, r});
    }
    void OnTransactionResponse(const std::string& id, const std::string& r) override {
        events.push_back({"transaction", id, r});
    }
};

class FrameCommunicationTest : public ::testing::Test {
  protected:
    // With the virtual clock, answers arrive only when the test calls advance or runUntilIdle, so
    // a test can look at the state before and after an answer.
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    std::shared_ptr<SimulatedDevice> device = std::make_shared<SimulatedDevice>();
    std::shared_ptr<FrameCommunication> frame = std::make_shared<FrameCommunication>(device, &loop);
    std::shared_ptr<Recorder> events = std::make_shared<Recorder>();
    // Collects the lines the bus log writes, one per read or write exchange; connects and
    // disconnects add none here.
    std::vector<std::string> log;

    void SetUp() override {
        // The time function always returns "T", so every log line starts with a fixed prefix the
        // tests can compare exactly.
        frame->setBusLog(std::make_shared<BusLog>([this](const std::string& l) { log.push_back(l); },
                                                  [] { return std::string("T"); }));
    }

    // Only connect requests get the simulated device's default bus address, so a connect built
    // here always reaches the device; slot, index and data matter only for reads and writes.
    static std::string request(DocumentKind kind, int slot = 0, int index = 0, Bytes data = {}) {
        CommunicationDocument d;
        d.kind = kind;
        d.slot = slot;
        d.index = index;
        d.data = std::move(data);
        if (kind == DocumentKind::ConnectRequest) d.busAddress = SimulatedDevice::kDefaultBusAddress;
        return toXml(d);
    }

    CommunicationDocument connect() {
        // Connects for tag FT-101 with invoke id c1 and the recorder as the callback target, then
        // waits for that one connect answer.
        EXPECT_TRUE(frame->ConnectRequest(events, "FT-101", "c1", request(DocumentKind::ConnectRequest)));
        return last("connect");
    }

    CommunicationDocument transact(DocumentKind kind, int slot, int index, Bytes data = {}) {
        // Every transaction made through this helper uses invoke id "t"; tests that check ids call
        // TransactionRequest directly.
        EXPECT_TRUE(frame->TransactionRequest("t", request(kind, slot, index, std::move(data))));
        return last("transaction");
    }
    CommunicationDocument read(int slot, int index) { return transact(DocumentKind::ReadRequest, slot, index); }
    CommunicationDocument write(int slot, int index, Bytes data) {
        return transact(DocumentKind::WriteRequest, slot, index, std::move(data));
    }

    // Runs the loop and returns the response that came, which must be of the given kind.
    CommunicationDocument last(const std::string& kind) {
        // Counts before running the loop, because exactly one new callback must arrive for this
        // request.
        size_t before = events->events.size();
        loop.runUntilIdle();
        EXPECT_EQ(events->events.size(), before + 1);
        // If the count is wrong, an empty document is returned, so the caller's checks fail rather
        // than reading an older event.
        if (events->events.size() != before + 1) return {};
        EXPECT_EQ(events->events.back().kind, kind);
        return parseCommunicationDocument(events->events.back().response);
    }
};

}  // namespace

TEST_F(FrameCommunicationTest, ReadAndWriteAnswerAfterTheCallHasReturned) {
    CommunicationDocument c = connect();
    EXPECT_EQ(c.kind, DocumentKind::ConnectResponse);
    EXPECT_EQ(c.busAddress, 126);
    // The identity is no part of the response; the channel tells it on its own.
    auto identity = frame->ConnectedDevice(c.communicationReference);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->manufacturerId, "69");
    EXPECT_EQ(identity->deviceType, "QDV730          ");

    ASSERT_TRUE(frame->TransactionRequest("r1", request(DocumentKind::ReadRequest, 0, 17)));
    // The request call returns before any answer, so only the connect callback has been recorded
    // so far.
    EXPECT_EQ(events->events.size(), 1u) << "no answer inside the request call";
    CommunicationDocument r = last("transaction");
    EXPECT_EQ(events->events.back().invokeId, "r1");
    EXPECT_EQ(r.kind, DocumentKind::ReadResponse);
    EXPECT_EQ((std::pair{r.slot, r.index}), (std::pair{0, 17}));
    EXPECT_EQ(r.data, (Bytes{0x00, 0x0C}));

    // A 32-byte tag of spaces with 'X' first is written and read back unchanged; in the log it
    // becomes 58 followed by 31 times 20.
    Bytes tag(32, ' ');
    tag[0] = 'X';
    CommunicationDocument w = write(0, 18, tag);
    EXPECT_EQ(w.kind, DocumentKind::WriteResponse);
    EXPECT_TRUE(w.errorCode.empty());
    EXPECT_EQ(read(0, 18).data, tag);

    CommunicationDocument bye;
    bye.kind = DocumentKind::DisconnectRequest;
    bye.communicationReference = c.communicationReference;
    EXPECT_TRUE(frame->DisconnectRequest("d1", toXml(bye)));
    EXPECT_EQ(last("disconnect").communicationReference, c.communicationReference);
    EXPECT_FALSE(frame->ConnectedDevice(c.communicationReference));
    // Once disconnected, a transaction is refused at call time with false, and no callback
    // follows.
    EXPECT_FALSE(frame->TransactionRequest("r2", request(DocumentKind::ReadRequest, 0, 17)));
    std::string tagHex = "58";
    for (int k = 0; k < 31; ++k) tagHex += "20";
    EXPECT_EQ(log, (std::vector<std::string>{"T read slot=0 index=17 data=000C error=00",
                                             "T write slot=0 index=18 data=" + tagHex + " error=00",
                                             "T read slot=0 index=18 data=" + tagHex + " error=00"}));
}

TEST_F(FrameCommunicationTest, FaultsReachTheResponse) {
    connect();
    // The device spends its faults in order: two busy answers, then the injected error, then a
    // normal answer, as the first four cases expect.
    device->injectBusy(2);
    device->injectError(0xA2);
    struct Expect {
        int slot, index;
        Bytes errorData;
    } cases[] = {
        {0, 17, {0x80, 0xC2, 0x00}},  // busy twice
        {0, 17, {0x80, 0xC2, 0x00}},
        {0, 17, {0x80, 0xA2, 0x00}},   // then the injected error
        {0, 17, {}},                   // then the device answers
        {0, 200, {0x80, 0xB0, 0x00}},  // unknown index
        {12, 16, {0x80, 0xB0, 0x00}},  // unknown slot
    };
    for (const auto& c : cases) {
        CommunicationDocument r = read(c.slot, c.index);
        EXPECT_EQ(r.kind, DocumentKind::ReadResponse);
        EXPECT_EQ(r.errorCode, c.errorData);
        // A read answer carries data exactly when it carries no error code.
        EXPECT_EQ(r.data.empty(), !c.errorData.empty());
    }
    EXPECT_EQ(write(0, 17, {0, 1}).errorCode1(), 0xB6) << "read-only";
    EXPECT_EQ(write(0, 18, {'X'}).errorCode1(), 0xB1) << "wrong length";
}

TEST_F(FrameCommunicationTest, LostDeviceEndsTheConnectionWithAnAbort) {
    const std::string reference = connect().communicationReference;
    // The device answers one more exchange and is lost from the next one on.
    device->loseAfter(1);
    EXPECT_EQ(read(0, 17).kind, DocumentKind::ReadResponse);

    ASSERT_TRUE(frame->TransactionRequest("r2", request(DocumentKind::ReadRequest, 0, 17)));
    loop.runUntilIdle();
    // Four callbacks: the connect, the answered read, a CommunicationError response to r2, and an
    // abort that names the connection by its communication reference.
    ASSERT_EQ(events->events.size(), 4u);
    auto lost = parseCommunicationDocument(events->events[2].response);
    ASSERT_EQ(lost.kind, DocumentKind::CommunicationError);
    EXPECT_EQ(lost.error->communicationError, kErrorDeviceLost);
    EXPECT_TRUE(lost.error->errorCode.empty());
    EXPECT_EQ(events->events[3].kind, "abort");
    EXPECT_EQ(events->events[3].invokeId, reference);  // as FDT frames name the connection
    EXPECT_EQ(log.back(), "T read slot=0 index=17 data= error=lost");

    // After the loss, transactions are refused at call time, and a new connect is answered with a
    // CommunicationError.
    EXPECT_FALSE(frame->TransactionRequest("r3", request(DocumentKind::ReadRequest, 0, 17)));
    EXPECT_EQ(connect().kind, DocumentKind::CommunicationError) << "a lost device does not connect again";
}

TEST_F(FrameCommunicationTest, RefusedConnectionCarriesItsError) {
    device->refuseConnections(true);
    CommunicationDocument c = connect();
    ASSERT_EQ(c.kind, DocumentKind::CommunicationError);
    EXPECT_EQ(c.error->communicationError, kErrorConnectionRefused);
    EXPECT_EQ(c.error->tag, "FT-101");
    // A refused connect leaves no connection open, so the following transaction is refused at call
    // time.
    EXPECT_EQ(frame->connectionCount(), 0u);
    EXPECT_FALSE(frame->TransactionRequest("r", request(DocumentKind::ReadRequest, 0, 17)));

    device->refuseConnections(false);
    CommunicationDocument elsewhere;
    elsewhere.kind = DocumentKind::ConnectRequest;
    // No device answers at bus address 12: the call itself succeeds, and the failure arrives as
    // the connect answer.
    elsewhere.busAddress = 12;
    EXPECT_TRUE(frame->ConnectRequest(events, "FT-101", "c2", toXml(elsewhere)));
    EXPECT_EQ(last("connect").kind, DocumentKind::CommunicationError) << "nobody answers at another address";
}

TEST_F(FrameCommunicationTest, SlowAnswersWaitOnTheLoopsClock) {
    connect();
    device->setAnswerDelay(500);
    ASSERT_TRUE(frame->TransactionRequest("r", request(DocumentKind::ReadRequest, 0, 17)));
    ASSERT_TRUE(frame->TransactionRequest("w", request(DocumentKind::ReadRequest, 0, 26)));
    // At 499 ms only the connect callback exists; at 500 ms both delayed answers arrive together,
    // in the order they were asked.
    loop.advance(499);
    EXPECT_EQ(events->events.size(), 1u);
    loop.advance(1);
    ASSERT_EQ(events->events.size(), 3u);
    EXPECT_EQ(events->events[1].invokeId, "r") << "answers keep their order";
    EXPECT_EQ(events->events[2].invokeId, "w");
}

TEST_F(FrameCommunicationTest, AbortByTheReferenceDropsPendingAnswers) {
    const std::string reference = connect().communicationReference;
    ASSERT_TRUE(frame->TransactionRequest("r", request(DocumentKind::ReadRequest, 0, 17)));
    // Abort succeeds while the read is still pending; the read's answer is then dropped, so only
    // the connect and the abort are recorded.
    ASSERT_TRUE(frame->Abort(reference));
    loop.runUntilIdle();
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[1].kind, "abort");
    EXPECT_EQ(events->events[1].invokeId, reference);
    // A second abort of the same reference returns false, since the connection is already gone.
    EXPECT_FALSE(frame->Abort(reference));
    EXPECT_EQ(frame->connectionCount(), 0u);
}

// The caller is the DTM, which the frame owns anyway and which holds this channel: a strong
// reference back would keep both alive.
TEST_F(FrameCommunicationTest, TheChannelDoesNotKeepItsCallerAlive) {
    connect();
    ASSERT_TRUE(frame->TransactionRequest("r", request(DocumentKind::ReadRequest, 0, 17)));
    std::weak_ptr<Recorder> caller = events;
    // Dropping the test's only strong pointer frees the recorder, so the channel held it weakly.
    events.reset();
    EXPECT_TRUE(caller.expired());
    loop.runUntilIdle();  // the pending answer finds nobody
    // The answer that finds no caller does not close the connection; it stays open.
    EXPECT_EQ(frame->connectionCount(), 1u);
}

TEST_F(FrameCommunicationTest, MalformedRequestsAreRefusedWithoutAnAnswer) {
    // Truncated XML is refused at call time; so are a null callback target, a read without slot or
    // index, a connect without a bus address, and a connect document sent as a transaction.
    EXPECT_FALSE(frame->ConnectRequest(events, "FT-101", "c", "<FDT><Connect"));
    EXPECT_FALSE(frame->ConnectRequest(nullptr, "FT-101", "c", request(DocumentKind::ConnectRequest)));
    connect();
    EXPECT_FALSE(frame->TransactionRequest("t", "<FDT><ReadRequest/></FDT>"));
    EXPECT_FALSE(frame->ConnectRequest(events, "FT-101", "c", "<FDT><ConnectRequest api='0'/></FDT>"))
        << "no bus address";
    EXPECT_FALSE(frame->TransactionRequest("t", request(DocumentKind::ConnectRequest)));
    loop.runUntilIdle();
    // None of the refused requests produces a callback; the only event is the valid connect's
    // answer.
    EXPECT_EQ(events->events.size(), 1u);
}

TEST_F(FrameCommunicationTest, BusLogMasksCodesAndPasswords) {
    // Both secrets are nine characters long, yet the log shows eight asterisks for each, so it
    // hides their length as well as their content.
    device->setServiceCode("SRV-4711X");
    device->setSupervisorPassword("SUPERVISE");
    connect();
    write(qdv730::kServicePassword.slot, qdv730::kServicePassword.index,
          Bytes{'S', 'R', 'V', '-', '4', '7', '1', '1', 'X'});
    CommunicationDocument pw = read(qdv730::kSupervisorPassword.slot, qdv730::kSupervisorPassword.index);
    // Only the log is masked: the read answer still carries the password in full.
    EXPECT_EQ(std::string(pw.data.begin(), pw.data.end()), "SUPERVISE");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "T write slot=0 index=72 data=******** error=00");
    EXPECT_EQ(log[1], "T read slot=0 index=74 data=******** error=00");
}

// The channel supports the protocol (a device DTM requires it); and the image can have the channel
// keep to the FDT interfaces, telling nothing of the device beside them.
TEST_F(FrameCommunicationTest, SupportedProtocolsAndTheFdtOnlyOption) {
    auto doc = xml::parseText(frame->GetSupportedProtocols());
    const char* types = "x-schema:FDTDataTypesSchema.xml";
    xml::Node category = xml::descendant(*doc, types, "BusCategory");
    EXPECT_EQ(xml::attribute(category, "", "busCategoryName"), "PROFIBUS DP/V1");
    EXPECT_EQ(xml::attribute(xml::child(category, types, "CommunicationTypeEntry"), "", "communicationType"),
              "supported");

    const std::string reference = connect().communicationReference;
    EXPECT_TRUE(frame->ConnectedDevice(reference));
    EXPECT_TRUE(frame->DeviceBusAddress());
    // With this option set, the same open connection no longer reports the device identity or the
    // bus address.
    device->image().setOption(SimulatedDevice::kChannelOption, SimulatedDevice::kChannelFdtOnly);
    EXPECT_FALSE(frame->ConnectedDevice(reference));
    EXPECT_FALSE(frame->DeviceBusAddress());
    // The image with the option set passes the simulated device's own image check, so the option
    // is a valid setting.
    EXPECT_TRUE(SimulatedDevice::imageProblems(device->image()).empty());
}

namespace {

// What the channel records of each exchange, settled when the answer reaches the DTM: an answer
// later than the bound never does, the connection ends instead, and the late answer is dropped.
TEST_F(FrameCommunicationTest, EachExchangeIsSettledByItsAnswerAndAnAnswerPastTheBoundEndsTheConnection) {
    using Outcome = host::ExchangeRecord::Exchange::Outcome;
    // The record is opened before the connect, so the connect is its first exchange: five in all,
    // from the connect to the timed-out write.
    const auto record = frame->openRecord();
    ASSERT_EQ(connect().kind, DocumentKind::ConnectResponse);
    device->injectBusy(1);
    read(0, 16);
    // A one-byte write to an index that takes a different length is answered with an error, which
    // gives the Error outcome.
    write(0, 34, {0xFF});  // not the length the device takes
    // An answer delayed by exactly the bound still arrives, and nothing stays pending.
    device->setAnswerDelay(kAnswerBoundMs);
    EXPECT_TRUE(frame->TransactionRequest("t", request(DocumentKind::ReadRequest, 0, 16)));
    loop.advance(kAnswerBoundMs);
    EXPECT_EQ(events->events.back().kind, "transaction") << "an answer at the bound still comes";
    EXPECT_FALSE(frame->awaitingAnswer());

    // One millisecond past the bound: at the bound the channel stops waiting, sends an abort and
    // closes the connection.
    device->setAnswerDelay(kAnswerBoundMs + 1);
    EXPECT_TRUE(frame->TransactionRequest("t", request(DocumentKind::WriteRequest, 0, 34, {0x00, 0x00})));
    EXPECT_TRUE(frame->awaitingAnswer());
    loop.advance(kAnswerBoundMs);
    EXPECT_FALSE(frame->awaitingAnswer());
    EXPECT_EQ(events->events.back().kind, "abort");
    EXPECT_EQ(frame->connectionCount(), 0u);
    const size_t seen = events->events.size();
    // The late answer comes one millisecond after the abort and is dropped without a callback.
    loop.advance(10);
    EXPECT_EQ(events->events.size(), seen) << "the late answer finds nobody";

    const Outcome expected[] = {Outcome::Answered, Outcome::Busy, Outcome::Error, Outcome::Answered, Outcome::TimedOut};
    ASSERT_EQ(record->exchanges().size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(record->exchanges()[k].outcome, expected[k]) << k;
    EXPECT_EQ(record->exchanges()[4].describe(), "write slot 0 index 34: the device did not answer within 120 s");
    // The device took the write all the same: the frame cannot know.
    EXPECT_EQ(device->image().find(0, 34)->front(), 0x00);

    // A connection the frame stops waiting for is answered as aborted.
    EXPECT_TRUE(frame->ConnectRequest(events, "FT-101", "c2", request(DocumentKind::ConnectRequest)));
    loop.advance(kAnswerBoundMs);
    ASSERT_EQ(events->events.back().kind, "connect");
    EXPECT_EQ(parseCommunicationDocument(events->events.back().response).kind, DocumentKind::CommunicationError);
    EXPECT_EQ(record->exchanges().back().describe(), "the connection: the device did not answer within 120 s");
}

// A record holds what the channel exchanged while it was open and nothing else: not an exchange
// asked before it (though its answer comes while the record is open), not one asked once the next
// record has opened. A record let go of is gone: the channel keeps none of its own.
TEST_F(FrameCommunicationTest, ARecordHoldsOnlyTheExchangesOfItsOwnTime) {
    using Outcome = host::ExchangeRecord::Exchange::Outcome;
    connect();
    device->setAnswerDelay(500);
    // "before" is asked before the record opens; its answer arrives while the record is open but
    // is not entered, because only requests made while a record is open count.
    ASSERT_TRUE(frame->TransactionRequest("before", request(DocumentKind::ReadRequest, 0, 16)));
    auto first = frame->openRecord();
    EXPECT_TRUE(first->exchanges().empty());
    ASSERT_TRUE(frame->TransactionRequest("during", request(DocumentKind::ReadRequest, 0, 17)));
    loop.advance(500);
    ASSERT_EQ(first->exchanges().size(), 1u);
    EXPECT_EQ(first->exchanges()[0].index, 17);
    EXPECT_EQ(first->exchanges()[0].outcome, Outcome::Answered);

    // "late" is asked while the first record is open, and the second record opens before its
    // answer, so the first keeps it as Pending and takes nothing more.
    ASSERT_TRUE(frame->TransactionRequest("late", request(DocumentKind::ReadRequest, 0, 18)));
    auto second = frame->openRecord();
    device->setAnswerDelay(kAnswerBoundMs + 1);
    ASSERT_TRUE(frame->TransactionRequest("lost", request(DocumentKind::WriteRequest, 0, 34, {0x00})));
    loop.advance(kAnswerBoundMs);
    ASSERT_EQ(first->exchanges().size(), 2u) << "the first record closed as the second opened";
    EXPECT_EQ(first->exchanges()[1].outcome, Outcome::Pending);
    ASSERT_EQ(second->exchanges().size(), 1u);
    EXPECT_EQ(second->exchanges()[0].describe(), "write slot 0 index 34: the device did not answer within 120 s");
    EXPECT_FALSE(frame->awaitingAnswer());

    // The channel holds no reference of its own to a record: once the test drops both pointers,
    // the record is freed.
    std::weak_ptr<const ExchangeRecord> held = second;
    first.reset();
    second.reset();
    EXPECT_TRUE(held.expired());
    // Without a record the channel only waits for its answers.
    device->setAnswerDelay(0);
    connect();
    // With no record open, a thousand pending requests are only waited for; the loop drains them
    // all.
    for (int k = 0; k < 1000; ++k)
        ASSERT_TRUE(frame->TransactionRequest("r", request(DocumentKind::ReadRequest, 0, 17)));
    EXPECT_TRUE(frame->awaitingAnswer());
    loop.runUntilIdle();
    EXPECT_FALSE(frame->awaitingAnswer());
    // A record opened afterwards starts empty and holds only the read made while it was open.
    const auto third = frame->openRecord();
    read(0, 16);
    ASSERT_EQ(third->exchanges().size(), 1u);
    EXPECT_EQ(third->exchanges()[0].index, 16);
}

}  // namespace
