// An upload through a device that misbehaves (busy, every DP-V1 error class, short, long and
// garbage data, lost halfway, too slow) or a frame that garbles its answers. Whatever happens,
// the instance stays whole: the element concerned shows the fault in its status flags, every
// other element keeps what it held, and the next upload from a sound device brings the data set
// back to the device's values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/BusLog.h"
#include "host/DeviceImage.h"
#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/PromptScript.h"
#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"
#include "platform/com/Dispatch.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "platform/fdt/IConnectedDevice.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "tests/support/FrameFixture.h"

namespace {

using testsupport::kDeviceType;
constexpr const char* kTag = "FT-301";

constexpr int32_t kCommErrorMask = 0xF0000;
constexpr int32_t kDeviceErrorMask = 0xF00000;
constexpr int32_t kNoResponse = 0x10000;
constexpr int32_t kBadResponse = 0x20000;

using DataFault = host::SimulatedDevice::DataFault;

struct ElementState {
    com::Variant transient, device, persistent;
    int32_t flags = 0;
    bool operator==(const ElementState& o) const {
        return transient.same(o.transient) && device.same(o.device) && persistent.same(o.persistent) &&
               flags == o.flags;
    }
};
using Snapshot = std::map<std::string, ElementState>;

host::qdv730::Address addressOf(const std::string& path) {
    for (const auto& p : host::qdv730::parameters())
        if (p.name == path) return {p.slot, p.index};
    ADD_FAILURE() << "the device has no " << path;
    return {0, 0};
}

bool concerns(const std::string& path, const std::string& name) {
    return name == path || (path.back() == '/' && name.starts_with(path));
}

// The frame's channel with a hand in its answers: the next transaction answer for an address
// with a rule is replaced by what the rule makes of it.
class TamperingChannel : public FDT::IFdtCommunication, public FDT::IConnectedDevice {
  public:
    using Rule = std::function<std::string(const std::string& response)>;

    explicit TamperingChannel(std::shared_ptr<FDT::IFdtCommunication> inner) : inner_(std::move(inner)) {}
    std::string typeName() const override { return "TamperingChannel"; }

    void tamper(host::qdv730::Address a, Rule rule) { rules_[{a.slot, a.index}] = std::move(rule); }

    bool ConnectRequest(const std::shared_ptr<FDT::IFdtCommunicationEvents>& callback, const std::string& systemTag,
                        const std::string& invokeId, const std::string& request) override {
        auto events = std::make_shared<Events>();
        events->target = callback;
        events->rules = &rules_;
        events_ = events;
        return inner_->ConnectRequest(events, systemTag, invokeId, request);
    }
    bool DisconnectRequest(const std::string& invokeId, const std::string& request) override {
        return inner_->DisconnectRequest(invokeId, request);
    }
    bool TransactionRequest(const std::string& invokeId, const std::string& request) override {
        return inner_->TransactionRequest(invokeId, request);
    }
    bool Abort(const std::string& invokeId) override { return inner_->Abort(invokeId); }
    std::string GetSupportedProtocols() override { return inner_->GetSupportedProtocols(); }
    std::optional<int> DeviceBusAddress() override {
        return com::query<FDT::IConnectedDevice>(inner_)->DeviceBusAddress();
    }
    std::optional<FDT::ConnectedIdentity> ConnectedDevice(const std::string& reference) override {
        return com::query<FDT::IConnectedDevice>(inner_)->ConnectedDevice(reference);
    }

  private:
    using Rules = std::map<std::pair<int, int>, Rule>;
    struct Events : FDT::IFdtCommunicationEvents {
        std::string typeName() const override { return "TamperingChannel.Events"; }
        void OnAbort(const std::string& id) override {
            if (auto t = target.lock()) t->OnAbort(id);
        }
        void OnConnectResponse(const std::string& id, const std::string& r) override {
            if (auto t = target.lock()) t->OnConnectResponse(id, r);
        }
        void OnDisconnectResponse(const std::string& id, const std::string& r) override {
            if (auto t = target.lock()) t->OnDisconnectResponse(id, r);
        }
        void OnTransactionResponse(const std::string& id, const std::string& response) override {
            auto t = target.lock();
            if (!t) return;
            const auto doc = FDT::tryParseCommunicationDocument(response);
            const auto it = doc ? rules->find({doc->slot, doc->index}) : rules->end();
            if (it == rules->end()) return t->OnTransactionResponse(id, response);
            const Rule rule = std::move(it->second);
            rules->erase(it);
            t->OnTransactionResponse(id, rule(response));
        }
        std::weak_ptr<FDT::IFdtCommunicationEvents> target;  // the instance owns its channel, not back
        Rules* rules = nullptr;
    };
    std::shared_ptr<FDT::IFdtCommunication> inner_;
    std::shared_ptr<Events> events_;
    Rules rules_;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "no " << from << " in " << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct FaultCase;

class RobustnessBusTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Still measured values: a later upload is compared with the first one.
        device->image().clearRates();
        dtm = frame->newInstance(kTag, kDeviceType);
        ASSERT_NE(dtm, nullptr);
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        bus->setBusLog(std::make_shared<host::BusLog>([this](const std::string& line) { busLog.push_back(line); }));
        channel = std::make_shared<TamperingChannel>(bus);
        ASSERT_TRUE(frame->connect(kTag, channel));
        ctx = context(dtm);
        ASSERT_NE(ctx, nullptr);
        parameters = ctx->Parameters();
        ASSERT_TRUE(frame->upload(kTag));
        clean = snapshot();
    }

    Snapshot snapshot() const {
        Snapshot s;
        for (const auto& e : parameters->Elements())
            s[e->Name()] = {e->TransientValue(), e->DeviceValue(), e->PersistentValue(), e->StatusFlags()};
        return s;
    }
    // Names whose state differs between the two snapshots.
    static std::vector<std::string> changed(const Snapshot& before, const Snapshot& after) {
        std::vector<std::string> names;
        for (const auto& [name, state] : after) {
            auto it = before.find(name);
            if (it == before.end() || !(it->second == state)) names.push_back(name);
        }
        return names;
    }
    int32_t flags(const std::string& name) const { return parameters->Item(name)->StatusFlags(); }
    // The elements an answer for path reaches: the element, or the members of a record.
    std::vector<std::string> reached(const std::string& path) const {
        std::vector<std::string> names;
        if (path.back() == '/')
            for (const auto& e : parameters->GetChildren(path)) names.push_back(e->Name());
        if (names.empty()) names.push_back(path);
        return names;
    }
    void expectFaults(const std::vector<FaultCase>& cases, bool uploadSucceeds);
    // A sound upload afterwards gives back exactly the data set of the first one.
    void expectRecovery() {
        device->repair();
        ASSERT_TRUE(frame->upload(kTag));
        EXPECT_EQ(changed(clean, snapshot()), std::vector<std::string>{});
    }

    std::shared_ptr<host::FrameCommunication> bus;
    std::shared_ptr<TamperingChannel> channel;
    std::shared_ptr<FDT::IDtm> dtm;
    PXKRT02::IDTMContextPtr ctx;
    std::shared_ptr<PXKRT02::IParameters> parameters;
    std::vector<std::string> busLog;
    Snapshot clean;
};

struct FaultCase {
    const char* name;
    std::function<void(host::SimulatedDevice&, host::qdv730::Address)> inject;
    // Device-error field of each element the answer reaches; for a record with short data only
    // its last member misses bytes.
    int32_t field;
    const char* path = nullptr;  // nullptr: a plain element of its own
    bool onlyLastMember = false;
};

auto error(uint8_t code, int times = 1) {
    return [=](host::SimulatedDevice& d, host::qdv730::Address a) { d.injectErrorAt(a.slot, a.index, code, times); };
}
auto data(DataFault fault) {
    return [=](host::SimulatedDevice& d, host::qdv730::Address a) { d.injectDataFaultAt(a.slot, a.index, fault); };
}

// Each case on elements of its own, all in one upload: its result and the data set afterwards.
void RobustnessBusTest::expectFaults(const std::vector<FaultCase>& cases, bool uploadSucceeds) {
    // Plain elements of the function blocks for the cases that need no particular one.
    std::vector<std::string> plain;
    for (const auto& p : host::qdv730::parameters()) {
        auto e = p.slot >= 1 && p.slot <= 8 && p.name.back() != '/' ? parameters->Find(p.name) : nullptr;
        if (e && e->IsUploadParam(ctx)) plain.push_back(p.name);
    }
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        ASSERT_LT(paths.size(), plain.size());
        paths.push_back(c.path ? c.path : plain[paths.size()]);
        c.inject(*device, addressOf(paths.back()));
    }
    EXPECT_EQ(frame->upload(kTag), uploadSucceeds);

    const auto after = snapshot();
    for (size_t k = 0; k < cases.size(); ++k) {
        const FaultCase& c = cases[k];
        SCOPED_TRACE(std::string(c.name) + " on " + paths[k]);
        const auto names = reached(paths[k]);
        for (const auto& name : names) {
            const bool faulty = !c.onlyLastMember || name == names.back();
            EXPECT_EQ(flags(name) & kDeviceErrorMask, faulty ? c.field : 0) << name;
            EXPECT_EQ(flags(name) & kCommErrorMask, 0) << name;
            // A value is never taken from an answer that failed.
            if (c.field && faulty) {
                EXPECT_TRUE(after.at(name).device.same(clean.at(name).device)) << name;
            }
        }
    }
    for (const auto& name : changed(clean, after))
        EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return concerns(p, name); }))
            << name << " changed too";
    // The instance still answers the frame, odd values and all.
    EXPECT_NE(com::query<FDT::IDtmParameter>(dtm)->GetParameters("").find("DtmVariable"), std::string::npos);
    expectRecovery();
}

TEST_F(RobustnessBusTest, ErrorAnswersMarkOnlyTheirElementsAndFailTheUpload) {
    expectFaults(
        {
            {"busy seven times", error(0xC2, 7), 0x200000},
            {"read error", error(0xA0), 0x900000},
            {"write error", error(0xA1), 0x900000},
            {"module failure", error(0xA2), 0x900000},
            {"version conflict", error(0xA8), 0x900000},
            {"feature not supported", error(0xA9), 0x900000},
            {"invalid index", error(0xB0), 0x800000},
            {"write length error", error(0xB1), 0x500000},
            {"invalid slot", error(0xB2), 0x800000},
            {"type conflict", error(0xB3), 0x500000},
            {"invalid area", error(0xB4), 0x400000},
            {"state conflict", error(0xB5), 0x600000},
            {"access denied", error(0xB6), 0x300000},
            {"invalid range", error(0xB7), 0x400000},
            {"invalid parameter", error(0xB8), 0x400000},
            {"invalid type", error(0xB9), 0x400000},
            {"read constrain conflict", error(0xC0), 0x600000},
            {"write constrain conflict", error(0xC1), 0x600000},
            {"resource unavailable", error(0xC3), 0xA00000},
            {"unknown code", error(0xD4), 0xF00000},
            {"error on a record", error(0xB7), 0x400000, "FUNC/2/AI/OUT_SCALE/"},
            {"short string", data(DataFault::Short), 0x500000, "PHYS/TAG_DESC"},
            {"short float", data(DataFault::Short), 0x500000, "FUNC/3/AI/HI_LIM"},
            {"short record", data(DataFault::Short), 0x500000, "FUNC/3/AI/OUT_SCALE/", true},
        },
        false);
}

// Every text the upload reads, holding each byte Windows-1252 gives no character: each text is
// one parameter not taken, keeping what it held and naming the byte; every other answer is taken,
// and the upload's end names exactly those texts.
TEST_F(RobustnessBusTest, EveryDeviceTextWithAByteWithoutACharacterIsOneParameterNotTaken) {
    std::vector<host::qdv730::Parameter> texts;
    for (const auto& p : host::qdv730::parameters()) {
        auto e = parameters->Find(p.name);
        if (e && e->ValueType() == 14 && e->IsUploadParam(ctx)) texts.push_back(p);
    }
    for (const char* path : {"PHYS/TAG_DESC", "PHYS/DESCRIPTOR", "TRANS/1/FlowCori/TAG_DESC", "FUNC/1/AI/TAG_DESC",
                             "FUNC/4/TOT/TAG_DESC", "FUNC/1/AI/OUT_UNIT_TEXT"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& p) { return p.name == path; })) << path;
    const host::qdv730::Address hiLim = addressOf("FUNC/3/AI/HI_LIM");

    for (const uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        SCOPED_TRACE(hex);
        const host::DeviceImage sound = device->image();
        for (const auto& p : texts) {
            auto bytes = *device->image().find(p.slot, p.index);
            ASSERT_FALSE(bytes.empty()) << p.name;
            bytes[bytes.size() - 1] = byte;
            device->image().set(p.slot, p.index, bytes);
        }
        auto limit = *device->image().find(hiLim.slot, hiLim.index);
        limit[1] ^= 0x01;  // a value that is taken beside them
        device->image().set(hiLim.slot, hiLim.index, limit);

        EXPECT_FALSE(frame->upload(kTag));
        const auto report = frame->transferReport();
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->event, PXKRT02::CommandReport::Event::Failed);
        // Named in the upload's order, which is the model's; compared here as a set.
        std::set<std::string> named, expected;
        for (const auto& n : report->notes)
            if (n.notTaken) named.insert(n.text.plain());
        for (const auto& p : texts) {
            SCOPED_TRACE(p.name);
            const std::string why = std::string("the device's text holds byte ") + hex + ", which has no character";
            expected.insert(p.name + " not taken: " + why + "; it keeps the value it had");
            const auto e = parameters->Item(p.name);
            EXPECT_EQ(e->AnswerNotTaken(), why);
            EXPECT_EQ(e->StatusFlags() & kDeviceErrorMask, 0x500000);
            EXPECT_TRUE(e->TransientValue().same(clean.at(p.name).transient));
            EXPECT_TRUE(e->DeviceValue().same(clean.at(p.name).device));
        }
        EXPECT_EQ(named, expected);
        EXPECT_EQ(report->notes.size(), texts.size());
        EXPECT_FALSE(
            parameters->Item("FUNC/3/AI/HI_LIM")->TransientValue().same(clean.at("FUNC/3/AI/HI_LIM").transient));

        device->image() = sound;
        expectRecovery();
    }
}

TEST_F(RobustnessBusTest, BusyRetriedLongAndGarbageDataPassWithoutHarm) {
    expectFaults(
        {
            {"busy six times", error(0xC2, 6), 0},
            {"long string", data(DataFault::Long), 0, "PHYS/TAG_DESC"},
            {"long record", data(DataFault::Long), 0, "FUNC/2/AI/OUT_SCALE/"},
            {"garbage string", data(DataFault::Garbage), 0, "PHYS/DESCRIPTOR"},
            {"garbage float", data(DataFault::Garbage), 0, "FUNC/3/AI/HI_LIM"},
            {"garbage record", data(DataFault::Garbage), 0, "FUNC/3/AI/OUT_SCALE/"},
        },
        true);
}

TEST_F(RobustnessBusTest, ADeviceGoneOrTooSlowMarksOnlyTheElementInFlight) {
    struct Case {
        const char* name;
        std::function<void(host::SimulatedDevice&)> trouble;
        bool inFlight;   // a transaction was under way when the device went
        bool reconnect;  // the trouble shows from the connection on
    };
    const Case cases[] = {
        {"lost at the first transaction", [](host::SimulatedDevice& d) { d.loseAfter(0); }, true, true},
        {"lost halfway", [](host::SimulatedDevice& d) { d.loseAfter(40); }, true, true},
        {"connection refused", [](host::SimulatedDevice& d) { d.refuseConnections(true); }, false, true},
        // Slower than the frame waits for an answer: the frame ends the connection, the late answer
        // finds nobody.
        {"too slow", [](host::SimulatedDevice& d) { d.setAnswerDelay(10 * 60 * 1000); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reconnect) {
            // The connection of the last upload ends first, as a frame's would between sessions.
            ASSERT_TRUE(frame->releaseCommunication(kTag));
            ASSERT_TRUE(frame->connect(kTag, channel));
        }
        busLog.clear();
        c.trouble(*device);
        EXPECT_FALSE(frame->upload(kTag));
        loop.runUntilIdle();

        std::vector<std::string> inFlight;
        if (c.inFlight) {
            ASSERT_FALSE(busLog.empty());
            ASSERT_TRUE(busLog.back().find("error=lost") != std::string::npos ||
                        busLog.back().find("delay=600000") != std::string::npos)
                << busLog.back();
            const auto at = busLog.back().substr(busLog.back().find("slot="));
            const int slot = std::stoi(at.substr(5)), index = std::stoi(at.substr(at.find("index=") + 6));
            for (const auto& p : host::qdv730::parameters())
                if (p.slot == slot && p.index == index) inFlight.push_back(p.name);
            ASSERT_EQ(inFlight.size(), 1u);
            // A record's members follow their record.
            for (const auto& e : parameters->GetChildren(inFlight.front())) inFlight.push_back(e->Name());
            for (const auto& name : inFlight) {
                EXPECT_EQ(flags(name) & kCommErrorMask, kNoResponse) << name;
                EXPECT_EQ(flags(name) & kDeviceErrorMask, 0) << name;
            }
            std::sort(inFlight.begin(), inFlight.end());
        }
        EXPECT_EQ(changed(clean, snapshot()), inFlight);

        // While the trouble lasts a new upload fails as harmlessly.
        EXPECT_FALSE(frame->upload(kTag));
        loop.runUntilIdle();
        EXPECT_EQ(changed(clean, snapshot()), inFlight);

        device->refuseConnections(false);
        device->setAnswerDelay(0);
        expectRecovery();
    }
}

TEST_F(RobustnessBusTest, MalformedAnswersOfTheFrameMarkTheirElementsAsBadlyAnswered) {
    struct Case {
        const char* path;
        TamperingChannel::Rule rule;
        int32_t commError, deviceError;
    };
    const Case cases[] = {
        {"FUNC/1/AI/HI_LIM", [](const std::string&) { return std::string("<FDT"); }, kBadResponse, 0},
        {"FUNC/1/AI/LO_LIM", [](const std::string& r) { return replaced(r, "ReadResponse", "WriteResponse"); },
         kBadResponse, 0},
        {"FUNC/1/AI/HI_HI_LIM", [](const std::string& r) { return replaced(r, "byteArray=\"", "byteArray=\"Z"); },
         kBadResponse, 0},
        {"FUNC/1/AI/LO_LO_LIM", [](const std::string& r) { return replaced(r, "slot=\"1\"", "slot=\"2\""); },
         kBadResponse, 0},
        // Error bytes without an error code: no DP-V1 error, and no data to read either.
        {"PHYS/TAG_DESC",
         [](const std::string& r) {
             auto doc = FDT::parseCommunicationDocument(r);
             doc.data.clear();
             doc.errorCode = {0x80};
             return FDT::toXml(doc);
         },
         0, 0x500000},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        channel->tamper(addressOf(c.path), c.rule);
        paths.push_back(c.path);
    }
    EXPECT_FALSE(frame->upload(kTag));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(flags(c.path) & kCommErrorMask, c.commError);
        EXPECT_EQ(flags(c.path) & kDeviceErrorMask, c.deviceError);
        EXPECT_TRUE(parameters->Item(c.path)->DeviceValue().same(clean.at(c.path).device));
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(changed(clean, snapshot()), paths);
    expectRecovery();
}

}  // namespace
