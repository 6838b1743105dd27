/*
 * Tests the runtime's communication manager against a scripted frame. Each test builds a Fixture,
 * adds device elements at slot and index addresses, and queues them in a GroupRun. Calling f.run()
 * then lets the frame answer. The requests go through the manager's connect, device check, read or
 * write and disconnect steps to the frame, and the tests compare the frame's log, requests and
 * transactions with what they expect. The frame's memory, errors, answers, busy counts and loss
 * point are shared for a whole test, and so is the connection, which a later GroupRun reuses until
 * it is lost, aborted, disconnected or terminated.
 */
#include <gtest/gtest.h>

#include "platform/runtime/RuntimeFactory.h"
#include "platform/runtime/TransferGroup.h"
#include "tests/support/CommStandIns.h"
#include "tests/support/FdtOnlyChannel.h"

using namespace commstandins;
using Strings = std::vector<std::string>;

namespace {

// The ASSERT on both factory creators stops the test before an empty std::function would be
// called, which would throw std::bad_function_call.
TEST(Communication, TheFactoryGivesTheRuntimesOwnObjects) {
    Fixture f;
    EXPECT_NE(std::dynamic_pointer_cast<CommunicationManager>(f.ctx->Communication()), nullptr);
    EXPECT_NE(f.ctx->OnlineProcess(), nullptr);
    auto& factory = RuntimeFactory::instance();
    ASSERT_TRUE(factory.transferGroup && factory.commObject);
    EXPECT_NE(std::dynamic_pointer_cast<TransferGroup>(factory.transferGroup()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CommObject>(factory.commObject()), nullptr);
}

TEST(Communication, ConnectsFirstAndValidatesTheConnectedDevice) {
    Fixture f;
    auto e = f.add("PHYS/A", 0, 17);
    // These bytes are what the read of 0/17 returns; the element's device value is checked against
    // them below.
    f.frame->memory[{0, 17}] = {0x12, 0x34};
    std::vector<std::string> seen;
    // The handler records the identity, the cancel flag, the online state and the frame log's
    // length at the moment it runs. A log length of 1, only "connect", shows the check comes
    // before the first read.
    f.commObject->ConnectionIsValidated().connect([&](bool& cancel) {
        seen.push_back(f.commObject->ConnectedManufacturerId().toString() + "|" + f.commObject->ConnectedDeviceType() +
                       "|" + (cancel ? "cancel" : "go") + "|" +
                       (f.ctx->Parameters()->IsOnline() ? "online" : "offline") + "|" +
                       std::to_string(f.frame->log.size()));
    });

    // Building the GroupRun starts the process, so the manager is active at once. It is not
    // connected yet, because the connect answer only arrives during f.run().
    GroupRun run(f, {{e, false}});
    EXPECT_TRUE(f.comm().IsActive());
    EXPECT_FALSE(f.comm().IsConnected());  // the connect answer is still to come
    f.run();

    EXPECT_EQ(f.frame->log, (Strings{"connect", "read 0/17"}));
    EXPECT_EQ(seen, Strings{"42|FLOW7   |go|online|1"});  // before any transaction
    EXPECT_EQ(bytes(e->DeviceValue()), (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(run.result(), processresult::Success);
    EXPECT_TRUE(f.comm().IsConnected());

    // The connection stays up for the next process.
    GroupRun again(f, {{e, false}});
    f.run();
    EXPECT_EQ(f.frame->connects, 1);
    EXPECT_EQ(again.result(), processresult::Success);
}

TEST(Communication, RequestsHaveTheFdtShape) {
    Fixture f;
    auto a = f.add("PHYS/A", 0, 17);
    auto b = f.add("PHYS/B", 1, 34, 2, com::Variant(std::vector<uint8_t>{0x09, 0x99}));
    f.frame->memory[{0, 17}] = {1};
    GroupRun run(f, {{a, false}, {b, true}});
    f.run();
    // The disconnect is started here so that the fourth request, the DisconnectRequest, is sent by
    // the following f.run().
    f.comm().StartDisconnect("end", nullptr);
    f.run();
    ASSERT_EQ(f.frame->requests.size(), 4u);
    // The expected requests come in send order. The same communication reference appears in the
    // read, the write and the disconnect, so the reference from the connect answer is reused for
    // the whole connection.
    const char* expected[][2] = {
        {"ConnectRequest", R"(<ConnectRequest api="0" busAddress="126" fdt:systemTag="tag"/>)"},
        {"ReadRequest",
         R"(<ReadRequest communicationReference="00000000-0000-4000-8000-000000000007" slot="0" index="17"/>)"},
        {"WriteRequest",
         R"(<WriteRequest communicationReference="00000000-0000-4000-8000-000000000007" slot="1" index="34"><fdt:CommunicationData byteArray="0999"/></WriteRequest>)"},
        {"DisconnectRequest", R"(<DisconnectRequest communicationReference="00000000-0000-4000-8000-000000000007"/>)"},
    };
    // Each request must carry the FDT root with both schema namespaces and contain its expected
    // element. Since this is a plain substring search, the attribute order in the expected text
    // must match the sent text exactly.
    for (size_t k = 0; k < 4; ++k) {
        const std::string& request = f.frame->requests[k];
        EXPECT_TRUE(request.find("<FDT xmlns=\"x-schema:FDTProfibusDPV1CommunicationSchema.xml\" "
                                 "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">") != std::string::npos)
            << request;
        EXPECT_NE(request.find(expected[k][1]), std::string::npos) << expected[k][0] << ": " << request;
    }
}

// A handler that sets cancel and a handler that throws com::Error end the same way. The frame sees
// connect then disconnect with no read, the result is DeviceRejected, the manager goes offline and
// the connected identity is cleared.
TEST(Communication, ACancelFromTheDeviceCheckEndsTheConnection) {
    const struct {
        const char* name;
        std::function<void(bool&)> handler;
    } cases[] = {
        {"cancel flag", [](bool& cancel) { cancel = true; }},
        {"failing check", [](bool&) { throw com::Error(5, "check"); }},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto e = f.add("PHYS/A", 0, 17);
        f.commObject->ConnectionIsValidated().connect(c.handler);
        GroupRun run(f, {{e, false}});
        f.run();
        EXPECT_EQ(f.frame->log, (Strings{"connect", "disconnect"})) << c.name;
        EXPECT_EQ(run.result(), processresult::DeviceRejected) << c.name;
        EXPECT_TRUE(run.failed(0)) << c.name;
        EXPECT_FALSE(f.comm().IsActive()) << c.name;
        EXPECT_FALSE(f.ctx->Parameters()->IsOnline()) << c.name;
        EXPECT_EQ(f.commObject->ConnectedDeviceType(), "") << c.name;
    }
}

TEST(Communication, BusyAnswersAreSentAgainWhileTheDataModelAsks) {
    const struct {
        int busy;
        size_t sent;
        int32_t result;
        int32_t flags;
    } cases[] = {
        {2, 3, processresult::Success, 0},
        {6, 7, processresult::Success, 0},
        {7, 7, processresult::RequestFailed, 0x200000},  // six retries, then the element shows busy
    };
    for (const auto& c : cases) {
        Fixture f;
        auto e = f.add("PHYS/A", 0, 17);
        f.frame->busy[{0, 17}] = c.busy;
        GroupRun run(f, {{e, false}});
        f.run();
        // Retries are counted as transactions but not as progress: progress is reported once as
        // {1, 1} whatever the number of sends.
        EXPECT_EQ(f.transactions(), Strings(c.sent, "read 0/17")) << c.busy;
        EXPECT_EQ(run.result(), c.result) << c.busy;
        EXPECT_EQ(e->StatusFlags() & deviceerror::Mask, c.flags) << c.busy;
        EXPECT_EQ(run.callback->progress, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}})) << c.busy;
    }
}

TEST(Communication, ADpV1ErrorFailsTheRequestAndTheRunGoesOn) {
    Fixture f;
    auto bad = f.add("PHYS/BAD", 0, 20);
    auto good = f.add("PHYS/GOOD", 0, 21);
    // The frame answers 0/20 with this error code while 0/21 holds real data, so one request fails
    // and the other succeeds in the same run.
    f.frame->errors[{0, 20}] = 0xB0;
    f.frame->memory[{0, 21}] = {7};
    GroupRun run(f, {{bad, false}, {good, false}});
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"read 0/20", "read 0/21"}));
    EXPECT_EQ(bad->StatusFlags() & deviceerror::Mask, 0x800000);
    // The error lands in the device error bits only; the communication error bits stay clear,
    // because the device did answer.
    EXPECT_EQ(bad->StatusFlags() & commerror::Mask, 0);  // the device answered
    EXPECT_TRUE(run.failed(0));
    EXPECT_FALSE(run.failed(1));
    EXPECT_EQ(bytes(good->DeviceValue()), std::vector<uint8_t>{7});
    EXPECT_EQ(run.result(), processresult::RequestFailed);
}

// Each malformed answer fails only its own request with BadResponse and leaves that element's
// value empty, while the second read still delivers its byte and the connection stays up. The
// cases cover broken XML, a DTD in an otherwise well-formed document, a wrong root, an empty root,
// a response of the wrong kind, a missing or mismatched address, slot 256 (beyond one byte),
// odd-length or non-hexadecimal data, and an error code the manager does not accept.
TEST(Communication, UnusableAnswersFailTheirRequestOnly) {
    const std::string head =
        "<FDT xmlns=\"x-schema:FDTProfibusDPV1CommunicationSchema.xml\" "
        "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">";
    const std::string read = "<ReadResponse communicationReference=\"00000000-0000-4000-8000-000000000007\" ";
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"not XML", "<FDT><ReadResponse"},
        {"a DTD", "<!DOCTYPE FDT [<!ENTITY x \"y\">]>" + head + "<ReadResponse/></FDT>"},
        {"another root", "<Other/>"},
        {"empty root", head + "</FDT>"},
        {"write answer to a read", head + "<WriteResponse slot=\"0\" index=\"20\"/></FDT>"},
        {"no address", head + read + "/></FDT>"},
        {"slot out of range",
         head + read + "slot=\"256\" index=\"20\"><fdt:CommunicationData byteArray=\"00\"/></ReadResponse></FDT>"},
        {"odd hexadecimal",
         head + read + "slot=\"0\" index=\"20\"><fdt:CommunicationData byteArray=\"ABC\"/></ReadResponse></FDT>"},
        {"not hexadecimal",
         head + read + "slot=\"0\" index=\"20\"><fdt:CommunicationData byteArray=\"XY\"/></ReadResponse></FDT>"},
        {"another address",
         head + read + "slot=\"0\" index=\"99\"><fdt:CommunicationData byteArray=\"01\"/></ReadResponse></FDT>"},
        {"bad error code", head + read + "slot=\"0\" index=\"20\" errorCode=\"8\"/></FDT>"},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto bad = f.add("PHYS/BAD", 0, 20);
        auto good = f.add("PHYS/GOOD", 0, 21);
        f.frame->answers[{0, 20}] = c.answer;
        f.frame->memory[{0, 21}] = {7};
        GroupRun run(f, {{bad, false}, {good, false}});
        f.run();
        EXPECT_TRUE(run.failed(0)) << c.name;
        EXPECT_EQ(bad->StatusFlags() & commerror::Mask, commerror::BadResponse) << c.name;
        EXPECT_TRUE(bad->DeviceValue().isEmpty()) << c.name;
        EXPECT_EQ(bytes(good->DeviceValue()), std::vector<uint8_t>{7}) << c.name;
        EXPECT_EQ(run.result(), processresult::RequestFailed) << c.name;
        EXPECT_TRUE(f.comm().IsConnected()) << c.name;
    }
}

// A frame that answers in the earlier shape, with no namespace at all, gives its data and its
// failures in that shape too: the bytes reach the element, never a read of none, and a failure
// fails the request, as in the schema's shape. Numbers and bytes are read without the blanks
// around them.
TEST(Communication, AnAnswerWithoutANamespaceCarriesItsDataAndItsFailures) {
    // This prefix has no namespace on the root or on the response, unlike the schema shape used
    // above.
    const std::string read = "<FDT><ReadResponse communicationReference=\"00000000-0000-4000-8000-000000000007\" ";
    // Placed inside, beside or instead of the response, this element must fail the request with
    // NoResponse.
    const std::string lost = "<CommunicationError communicationError=\"deviceLost\"/>";
    const struct {
        const char* name;
        std::string answer;
        std::vector<uint8_t> data;  // taken by the element; none when the request failed
        int32_t commError;
    } cases[] = {
        {"the data",
         read + "slot=\"1\" index=\"26\"><CommunicationData byteArray=\"42C80000\"/></ReadResponse></FDT>",
         {0x42, 0xC8, 0x00, 0x00},
         0},
        {"the data with blanks around the numbers and bytes",
         read + "slot=\" 1 \" index=\"&#9;26\"><CommunicationData byteArray=\" 42C80000&#10;\"/></ReadResponse></FDT>",
         {0x42, 0xC8, 0x00, 0x00},
         0},
        {"a failure inside the answer",
         read + "slot=\"1\" index=\"26\">" + lost + "</ReadResponse></FDT>",
         {},
         commerror::NoResponse},
        {"a failure beside the data",
         read + "slot=\"1\" index=\"26\"><CommunicationData byteArray=\"42C80000\"/>" + lost + "</ReadResponse></FDT>",
         {},
         commerror::NoResponse},
        {"a failure in place of the answer", "<FDT>" + lost + "</FDT>", {}, commerror::NoResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto e = f.add("FUNC/1/AI/OUT", 1, 26);
        // Only the answer for 1/26 is scripted; every case reads that address alone.
        f.frame->answers[{1, 26}] = c.answer;
        GroupRun run(f, {{e, false}});
        f.run();
        // A request fails exactly when its case expects no data. So in "a failure beside the data"
        // the failure wins, and the bytes next to it never reach the element.
        EXPECT_EQ(run.failed(0), c.data.empty());
        EXPECT_EQ(e->StatusFlags() & commerror::Mask, c.commError);
        if (c.data.empty()) {
            EXPECT_TRUE(e->DeviceValue().isEmpty());
        } else {
            EXPECT_EQ(bytes(e->DeviceValue()), c.data);
        }
    }
}

TEST(Communication, ADataModelThatFailsOnAnAnswerFailsThatRequest) {
    Fixture f;
    auto e = f.add("PHYS/A", 0, 17);
    // The data model throws while taking the read answer; that exception becomes a failed request
    // and a RequestFailed result.
    f.model->throwOnRead = true;
    GroupRun run(f, {{e, false}});
    f.run();
    EXPECT_TRUE(run.failed(0));
    EXPECT_EQ(run.result(), processresult::RequestFailed);
}

TEST(Communication, ALostDeviceEndsTheProcessAndTheNextOneConnectsAgain) {
    Fixture f;
    auto a = f.add("PHYS/A", 0, 17);
    auto b = f.add("PHYS/B", 0, 18);
    auto c = f.add("PHYS/C", 0, 19);
    // The frame counts transactions from 1, so the second read is the one that finds the device
    // gone.
    f.frame->loseAtTransaction = 2;
    GroupRun run(f, {{a, false}, {b, false}, {c, false}});
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"read 0/17", "read 0/18"}));
    EXPECT_EQ(run.result(), processresult::ConnectionLost);
    EXPECT_FALSE(run.failed(0));
    EXPECT_TRUE(run.failed(1));
    EXPECT_TRUE(run.failed(2));
    EXPECT_EQ(b->StatusFlags() & commerror::Mask, commerror::NoResponse);
    // The third request still counts as failed, but it was never sent, so no communication error
    // is marked on it.
    EXPECT_EQ(c->StatusFlags() & commerror::Mask, 0);  // the frame would not take it
    EXPECT_FALSE(f.comm().IsActive());
    EXPECT_FALSE(f.ctx->Parameters()->IsOnline());

    // The device is back: a new run connects again, and the answer clears the error.
    f.frame->loseAtTransaction.reset();
    GroupRun next(f, {{b, false}});
    f.run();
    EXPECT_EQ(f.frame->connects, 2);
    EXPECT_EQ(next.result(), processresult::Success);
    EXPECT_EQ(b->StatusFlags() & commerror::Mask, 0);
}

TEST(Communication, ARefusedConnectionFailsTheWaitingProcesses) {
    Fixture f;
    auto e = f.add("PHYS/A", 0, 17);
    // With the connect refused, the waiting run ends NotConnected before any transaction reaches
    // the frame.
    f.frame->refuseConnect = true;
    GroupRun run(f, {{e, false}});
    f.run();
    EXPECT_EQ(run.result(), processresult::NotConnected);
    EXPECT_TRUE(run.failed(0));
    EXPECT_FALSE(f.comm().IsActive());
    EXPECT_EQ(f.transactions(), Strings{});
}

TEST(Communication, AWriteIsReadBackBeforeTheNextRequest) {
    Fixture f;
    auto both = f.add("PHYS/BOTH", 0, 30, 3, com::Variant(uint8_t(5)));
    auto writeOnly = f.add("PHYS/CMD", 0, 31, 2, com::Variant(uint8_t(6)));
    GroupRun run(f, {{both, true}, {writeOnly, true}});
    f.run();
    // The element added with 3 is read back right after its write, before the next write goes out;
    // the one added with 2 gets no read-back.
    EXPECT_EQ(f.transactions(), (Strings{"write 0/30 05", "read 0/30", "write 0/31 06"}));
    EXPECT_EQ(f.comm().GetProcessRequests(run.group->ProcessId()).size(), 2u);  // the read-back is not listed
    // Progress counts the read-back, reaching 3 of 3, even though the process lists only its two
    // requests.
    EXPECT_EQ(run.callback->progress.back(), (std::pair<int32_t, int32_t>{3, 3}));
    EXPECT_EQ(run.result(), processresult::Success);
}

TEST(Communication, DisconnectEndsTheConnectionAfterTheCall) {
    Fixture f;
    auto e = f.add("PHYS/A", 0, 17);
    GroupRun run(f, {{e, false}});
    f.run();
    ASSERT_TRUE(f.comm().IsConnected());

    auto disconnect = std::make_shared<Callback>();
    bool activeInside = true;
    // The test records the active state from inside the finish callback, to check the manager is
    // already inactive when it reports.
    disconnect->onFinished = [&](const std::string&, int32_t) { activeInside = f.comm().IsActive(); };
    EXPECT_TRUE(f.comm().StartDisconnect("D1", disconnect));
    EXPECT_TRUE(disconnect->finished.empty());
    f.run();
    EXPECT_EQ(disconnect->finished, (std::vector<std::pair<std::string, int32_t>>{{"D1", 0}}));
    EXPECT_FALSE(activeInside);
    EXPECT_EQ(f.frame->log.back(), "disconnect");
    EXPECT_FALSE(f.ctx->Parameters()->IsOnline());

    // Nothing to close: still reported, after the call.
    auto idle = std::make_shared<Callback>();
    // With no connection left, StartDisconnect still accepts the call and reports its finish in a
    // later f.run(), not inside the call.
    EXPECT_TRUE(f.comm().StartDisconnect("D2", idle));
    EXPECT_TRUE(idle->finished.empty());
    f.run();
    EXPECT_EQ(idle->finished.size(), 1u);

    // Without a frame communication there is nothing to disconnect.
    f.comm().FrameCommunication(nullptr);
    // Once the frame communication is cleared, the call returns false and reports nothing.
    EXPECT_FALSE(f.comm().StartDisconnect("D3", idle));
}

TEST(Communication, ADisconnectCancelsTheProcessesAndWaitsForTheConnection) {
    Fixture f;
    auto e = f.add("PHYS/A", 0, 17);
    GroupRun run(f, {{e, false}});
    auto disconnect = std::make_shared<Callback>();
    // The disconnect is asked for before the connect answer arrives. The frame still sees the
    // connect first, and the run ends Cancelled.
    EXPECT_TRUE(f.comm().StartDisconnect("D1", disconnect));  // the connect answer is still to come
    EXPECT_TRUE(run.callback->finished.empty());
    f.run();
    EXPECT_EQ(run.result(), processresult::Cancelled);
    EXPECT_EQ(f.frame->log, (Strings{"connect", "disconnect"}));
    EXPECT_EQ(disconnect->finished.size(), 1u);
    EXPECT_FALSE(f.comm().IsActive());
}

// The warm-up run opens the connection so that Terminate meets a live link. With hold set, the
// next run's first read goes out but its answer is kept back.
TEST(Communication, TerminateDropsTheConnectionAtOnceAndIgnoresLateAnswers) {
    Fixture f;
    auto a = f.add("PHYS/A", 0, 17);
    auto b = f.add("PHYS/B", 0, 18);
    GroupRun warmUp(f, {{a, false}});
    f.run();

    f.frame->hold = true;
    GroupRun run(f, {{a, false}, {b, false}});
    f.run();  // the first read is out, its answer held back
    EXPECT_TRUE(f.comm().Terminate());
    EXPECT_FALSE(f.comm().IsActive());
    EXPECT_TRUE(run.callback->finished.empty());  // reported after the call
    f.frame->release();
    // Releasing the held answer after Terminate gives no progress; the run only gets its single
    // Cancelled finish.
    f.run();
    EXPECT_EQ(run.callback->finished.size(), 1u);
    EXPECT_EQ(run.result(), processresult::Cancelled);
    EXPECT_TRUE(run.callback->progress.empty());
    EXPECT_EQ(f.frame->log.back(), "abort");
    // The two reads of 0/17 are the warm-up read and the held one; 0/18 is never sent.
    EXPECT_EQ(f.transactions(), (Strings{"read 0/17", "read 0/17"}));
    EXPECT_FALSE(f.comm().IsActive());  // the frame's abort of the old connection changes nothing
}

TEST(Communication, ReleaseDropsTheFrameCommunication) {
    Fixture f;
    EXPECT_TRUE(f.comm().NeedsRelease());
    f.comm().Release();
    EXPECT_EQ(f.comm().FrameCommunication(), nullptr);
    EXPECT_FALSE(f.comm().NeedsRelease());
    f.comm().FirstOption(1);
    f.comm().SecondOption(2);
    // Computing 1 * 10 + 2 checks both options at once and shows they did not land in each other's
    // place.
    EXPECT_EQ(f.comm().FirstOption() * 10 + f.comm().SecondOption(), 12);
}

}  // namespace

namespace {

// The PA directory of a device whose physical block starts at slot 0, index 16, and that block's ids.
void paDevice(Frame& frame, std::vector<uint8_t> manufacturerId = {0x00, 0x2A}, std::string type = "FLOW7   ") {
    frame.memory[{1, 1}] = {1, 4, 0, 1, 1, 5, 0, 1, 1, 6, 0, 8, 0, 16, 0, 26};
    frame.memory[{0, 26}] = std::move(manufacturerId);
    // The type is stored as its raw characters, trailing blanks included, so the check handler
    // sees exactly "FLOW7   ".
    frame.memory[{0, 27}] = std::vector<uint8_t>(type.begin(), type.end());
}

}  // namespace

// A frame names the connection by its communication reference when it ends it: the process under
// way ends, and the next one connects anew.
TEST(Communication, AnAbortByTheFrameEndsTheConnectionAndTheNextRunConnectsAnew) {
    Fixture f;
    auto a = f.add("PHYS/A", 0, 17);
    auto b = f.add("PHYS/B", 0, 18);
    GroupRun warmUp(f, {{a, false}});
    f.run();
    ASSERT_TRUE(f.comm().IsConnected());

    f.frame->hold = true;
    GroupRun run(f, {{a, false}, {b, false}});
    f.run();                                                      // the first read is out
    // An abort that names a different reference must leave this connection up.
    f.manager().OnAbort("00000000-0000-4000-8000-0000000000FF");  // another connection's
    EXPECT_TRUE(f.comm().IsConnected());
    // The frame's own abort names this connection. After it, the held read answer is released and
    // the run ends ConnectionLost.
    f.frame->abortConnection();
    f.frame->hold = false;
    f.frame->release();
    f.run();
    EXPECT_EQ(run.result(), processresult::ConnectionLost);
    EXPECT_FALSE(f.comm().IsActive());
    EXPECT_FALSE(f.ctx->Parameters()->IsOnline());

    GroupRun next(f, {{a, false}, {b, false}});
    f.run();
    EXPECT_EQ(next.result(), processresult::Success);
    EXPECT_EQ(f.frame->connects, 2);
    // The new run connects a second time and completes both reads, the last one of 0/18.
    EXPECT_EQ(f.frame->log.back(), "read 0/18");
}

// The reference is a GUID: a frame that writes it in another case, in braces or without hyphens
// still names this connection, and the next run connects anew instead of writing to the dead link.
TEST(Communication, AnAbortNamesTheConnectionByItsGuidInAnyWriting) {
    // The frame hands out this reference on connect; each form below writes the same GUID in
    // another case, with braces, or without hyphens.
    const std::string reference = "0A1B2C3D-4E5F-4A6B-8C7D-00E0987270B9";
    const std::string forms[] = {
        reference,
        "0a1b2c3d-4e5f-4a6b-8c7d-00e0987270b9",
        "{" + reference + "}",
        "{0a1b2c3d-4E5F-4a6b-8C7D-00e0987270b9}",
        "0A1B2C3D4E5F4A6B8C7D00E0987270B9",
        "{0a1b2c3d4e5f4a6b8c7d00e0987270b9}",
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form);
        Fixture f;
        f.frame->reference = reference;
        auto a = f.add("PHYS/A", 0, 17);
        GroupRun warmUp(f, {{a, false}});
        f.run();
        ASSERT_TRUE(f.comm().IsConnected());
        // These near misses differ from the reference in the last digit or are one digit short,
        // with and without braces or hyphens; none of them may end the connection.
        for (const char* other : {"0A1B2C3D-4E5F-4A6B-8C7D-00E0987270B8", "{0A1B2C3D-4E5F-4A6B-8C7D-00E0987270B}",
                                  "0A1B2C3D4E5F4A6B8C7D00E0987270B", "0A1B2C3D4E5F4A6B8C7D00E0987270B8"}) {
            f.manager().OnAbort(other);
            EXPECT_TRUE(f.comm().IsConnected()) << other;
        }

        f.frame->abortConnection(form);
        f.run();
        EXPECT_FALSE(f.comm().IsConnected());
        // The follow-up run writes to the element, which needs a fresh connect (two in all)
        // instead of the dead link.
        GroupRun next(f, {{a, true}});
        f.run();
        EXPECT_EQ(next.result(), processresult::Success);
        EXPECT_EQ(f.frame->connects, 2);
    }
}

// Behind a channel that offers only the FDT interfaces the device tells who it is: the directory
// names where its physical block is, the block holds the ids. A device that does not tell has not
// been connected.
TEST(Communication, WithoutTheChannelsIdentityTheDeviceIsAsked) {
    const std::string lostInside =
        "<FDT xmlns=\"x-schema:FDTProfibusDPV1CommunicationSchema.xml\" "
        "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><ReadResponse slot=\"0\" index=\"26\">"
        "<fdt:CommunicationError communicationError=\"deviceLost\"/></ReadResponse></FDT>";
    const struct {
        const char* name;
        std::function<void(Frame&)> device;
        Strings log;
        int32_t result;
        const char* identity;  // "" when the check was not raised
    } cases[] = {
        {"directory entry in the first object",
         [](Frame& d) { paDevice(d); },
         {"connect", "read 1/1", "read 0/26", "read 0/27", "read 0/17"},
         processresult::Success,
         "42|FLOW7   "},
        {"directory entry in another object",
         [](Frame& d) {
             // The directory here points to object 1/3, which the expected log shows read before
             // the block's ids.
             paDevice(d, {0x01, 0x2C}, "QDV730");
             d.memory[{1, 1}] = {3, 2, 0, 1};
             d.memory[{1, 3}] = {9, 9, 9, 9, 0, 16, 0, 26};
         },
         {"connect", "read 1/1", "read 1/3", "read 0/26", "read 0/27", "read 0/17"},
         processresult::Success,
         "300|QDV730"},
        {"no directory",
         [](Frame& d) {
             // When the directory read fails, the connection is given up after that single read.
             d.errors[{1, 1}] = 0xB0;
         },
         {"connect", "read 1/1", "disconnect"},
         processresult::NotConnected,
         ""},
        {"no physical block",
         [](Frame& d) {
             paDevice(d);
             d.memory[{1, 1}] = {1, 4, 0, 0};
         },
         {"connect", "read 1/1", "disconnect"},
         processresult::NotConnected,
         ""},
        {"entry beyond the directory object",
         [](Frame& d) {
             paDevice(d);
             d.memory[{1, 1}] = {1, 9, 0, 1};
         },
         {"connect", "read 1/1", "disconnect"},
         processresult::NotConnected,
         ""},
        {"manufacturer id too short",
         [](Frame& d) { paDevice(d, {0x2A}); },
         {"connect", "read 1/1", "read 0/26", "disconnect"},
         processresult::NotConnected,
         ""},
        {"device type refused",
         [](Frame& d) {
             paDevice(d);
             d.errors[{0, 27}] = 0xB6;
         },
         {"connect", "read 1/1", "read 0/26", "read 0/27", "disconnect"},
         processresult::NotConnected,
         ""},
        {"failure nested in the answer",
         [&](Frame& d) {
             paDevice(d);
             // The failure sits inside a response that has the right address; it still counts as a
             // device that did not tell who it is.
             d.answers[{0, 26}] = lostInside;
         },
         {"connect", "read 1/1", "read 0/26", "disconnect"},
         processresult::NotConnected,
         ""},
        {"device lost while asked",
         [](Frame& d) {
             paDevice(d);
             // The device is lost at the second transaction, the read of 0/26. No disconnect is
             // logged, since there is no device left to send it to.
             d.loseAtTransaction = 2;
         },
         {"connect", "read 1/1", "read 0/26"},
         processresult::NotConnected,
         ""},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto e = f.add("PHYS/A", 0, 17);
        c.device(*f.frame);
        // The FdtOnlyChannel wraps the same frame. Because it offers only the FDT interfaces, the
        // manager must read the device's identity from the device itself.
        f.comm().FrameCommunication(std::make_shared<testsupport::FdtOnlyChannel>(f.frame));
        std::string seen;
        f.commObject->ConnectionIsValidated().connect([&](bool&) {
            seen = f.commObject->ConnectedManufacturerId().toString() + "|" + f.commObject->ConnectedDeviceType();
            // When the check is raised, the manager is already online.
            EXPECT_TRUE(f.ctx->Parameters()->IsOnline());
        });
        GroupRun run(f, {{e, false}});
        EXPECT_FALSE(f.comm().IsConnected());
        f.run();
        EXPECT_EQ(f.frame->log, c.log) << c.name;
        EXPECT_EQ(run.result(), c.result) << c.name;
        EXPECT_EQ(seen, c.identity) << c.name;
        // The connection stays up only in the cases that succeed; every other case leaves the
        // manager inactive and offline.
        EXPECT_EQ(f.comm().IsConnected(), c.result == processresult::Success) << c.name;
        if (c.result != processresult::Success) {
            EXPECT_FALSE(f.comm().IsActive()) << c.name;
            EXPECT_FALSE(f.ctx->Parameters()->IsOnline()) << c.name;
        }
    }
}

// The frame's abort while the device is being asked fails the connection as not made.
TEST(Communication, AnAbortWhileTheDeviceIsAskedFailsTheConnection) {
    Fixture f;
    auto e = f.add("PHYS/A", 0, 17);
    paDevice(*f.frame);
    f.comm().FrameCommunication(std::make_shared<testsupport::FdtOnlyChannel>(f.frame));
    f.frame->hold = true;
    GroupRun run(f, {{e, false}});
    // The single release lets only the connect answer through; the directory read that follows is
    // held.
    f.frame->release();  // the connect response
    f.run();
    EXPECT_EQ(f.frame->log.back(), "read 1/1");  // its answer held back
    f.frame->hold = false;
    f.frame->abortConnection();
    f.run();
    EXPECT_EQ(run.result(), processresult::NotConnected);
    EXPECT_FALSE(f.comm().IsActive());
    // After the abort, the late answer to the directory read is dropped: no new log entry, and the
    // run is not reported a second time.
    f.frame->release();  // the late answer finds nobody
    f.run();
    EXPECT_EQ(f.frame->log.back(), "read 1/1");
    EXPECT_EQ(run.callback->finished.size(), 1u);
}
