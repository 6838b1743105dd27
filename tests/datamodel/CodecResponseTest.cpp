// Responses taken into elements: the DP-V1 error map, command error texts, busy retries,
// the float no-value pattern, commands in progress and the read-back after a write.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

#include "datamodel/Codec.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/Transaction.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;
using QDV730DTM::DeviceErrorField;
namespace dpv1 = QDV730DTM::dpv1;
namespace vt = QDV730DTM::vt;
namespace sf = QDV730DTM::sf;
namespace em = QDV730DTM::em;
namespace ie = QDV730DTM::ie;

constexpr int32_t kUpDown = em::FactoryDefault | em::Upload | em::Download;

// A DP-V1 error response: Error_Decode 0x80, Error_Code_1, Error_Code_2.
com::Variant errorResponse(uint8_t code) { return bytes({0x80, code, 0x00}); }

class CodecResponseTest : public ModelFixture {
  protected:
    std::shared_ptr<PXKRT02::Transaction> answer(const ElementPtr& e, const com::Variant& data,
                                                 const com::Variant& errorData = {}) {
        auto t = std::make_shared<PXKRT02::Transaction>();
        t->Slot(com::Variant(static_cast<int32_t>(e->Slot())));
        t->Index(com::Variant(static_cast<int32_t>(e->index())));
        t->Data(data);
        t->ErrorData(errorData);
        return t;
    }
    PXKRT02::AnswerTaken read(const ElementPtr& e, const com::Variant& data, const com::Variant& errorData = {}) {
        return model->ReadTransactionResponse(context, answer(e, data, errorData), false, e, nullptr);
    }
    PXKRT02::AnswerTaken write(const ElementPtr& e, const com::Variant& errorData = {}) {
        return model->ReadTransactionResponse(context, answer(e, {}, errorData), true, e, nullptr);
    }
    // The parameters an answer found at one fault, in its order.
    static std::vector<std::string> found(const PXKRT02::AnswerTaken& taken, PXKRT02::ValueFault fault) {
        std::vector<std::string> names;
        for (const auto& f : taken.findings)
            if (f.fault == fault) names.push_back(f.parameter);
        return names;
    }
    static std::vector<std::string> noValue(const PXKRT02::AnswerTaken& taken) {
        return found(taken, PXKRT02::ValueFault::NoValue);
    }
    static std::vector<std::string> unfit(const PXKRT02::AnswerTaken& taken) {
        return found(taken, PXKRT02::ValueFault::Unfit);
    }
    int32_t deviceError(const ElementPtr& e) const { return e->StatusFlags() & sf::DeviceErrorMask; }
};

TEST_F(CodecResponseTest, AResponseForAnotherAddressIsRefusedUntouched) {
    auto e = addDevice("PHYS/X", vt::Unsigned16, 0, 40);
    e->DeviceValue(com::Variant(1));
    e->StatusFlags(sf::Needed);
    page->changes.clear();
    for (auto [slot, index] : {std::pair{0, 41}, std::pair{1, 40}}) {
        auto t = std::make_shared<PXKRT02::Transaction>();
        t->Slot(com::Variant(slot));
        t->Index(com::Variant(index));
        t->Data(bytes({0, 9}));
        EXPECT_FALSE(model->ReadTransactionResponse(context, t, false, e, nullptr));
    }
    EXPECT_TRUE(e->DeviceValue().same(com::Variant(1)));
    EXPECT_EQ(e->StatusFlags(), sf::Needed);
    EXPECT_TRUE(page->changes.empty());
}

TEST_F(CodecResponseTest, AReadReplacesDeviceAndTransientValueAndClearsTheSavedOne) {
    auto e = addDevice("X", vt::Unsigned16, 1, 20);
    e->TransientValue(com::Variant(5));
    e->PersistentValue(com::Variant(5));
    e->StatusFlags(sf::Needed | dpv1::kDeviceFailure | sf::Changed);
    ASSERT_TRUE(read(e, bytes({0x01, 0x00})));
    EXPECT_TRUE(e->DeviceValue().same(com::Variant(256)));
    EXPECT_TRUE(e->TransientValue().same(com::Variant(256)));
    EXPECT_TRUE(e->PersistentValue().isEmpty());
    EXPECT_EQ(e->StatusFlags(), sf::Changed) << "old device error and needed bit go";
    EXPECT_EQ(page->count("X"), 1);
}

TEST_F(CodecResponseTest, TheFloatNoValuePatternKeepsTheDeviceValue) {
    for (auto raw : {bytes({0x7F, 0xFF, 0xFF, 0xFF}), bytes({0xFF, 0xFF, 0xFF, 0xFF})}) {
        auto e = addDevice("F" + std::to_string(raw.at(0).toLong()), vt::Float, 1, 20);
        e->DeviceValue(com::Variant(2.5f));
        e->PersistentValue(com::Variant(3.0f));
        ASSERT_TRUE(read(e, raw));
        EXPECT_TRUE(e->DeviceValue().same(com::Variant(2.5f)));
        EXPECT_TRUE(e->PersistentValue().isEmpty());
        EXPECT_EQ(deviceError(e), 0);
    }
    // Only that pattern: 7F 7F FF FF is an ordinary (large) float.
    auto big = addDevice("Big", vt::Float, 1, 20);
    ASSERT_TRUE(read(big, bytes({0x7F, 0x7F, 0xFF, 0xFF})));
    EXPECT_FLOAT_EQ(big->DeviceValue().asSingle(), 3.4028235e38f);
}

// A float answer is kept as the device gave it. Every finite single is one the element holds; infinity
// and NaN are not: the element is marked as for such a value from a project, and no write of it is
// built, until a value it holds comes in its place.
TEST_F(CodecResponseTest, AFloatAnswerTheElementCannotHoldIsKeptMarked) {
    const struct {
        uint32_t raw;
        int32_t fault;
    } cases[] = {
        {0x7F7FFFFF, 0}, {0x7F7FFFFD, 0}, {0xFF7FFFFF, 0}, {0x7F800000, ie::NotValid}, {0x7FC00000, ie::NotValid},
    };
    auto e = addDevice("F", vt::Float, 1, 20, 0);
    e->ElementMode(kUpDown);
    for (const auto& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X", c.raw);
        SCOPED_TRACE(name);
        const auto answered = bytes({uint8_t(c.raw >> 24), uint8_t(c.raw >> 16), uint8_t(c.raw >> 8), uint8_t(c.raw)});
        const auto taken = read(e, answered);
        ASSERT_TRUE(taken);
        EXPECT_EQ(std::bit_cast<uint32_t>(e->TransientValue().asSingle()), c.raw);
        EXPECT_EQ(e->StoredValueFault(), c.fault);
        EXPECT_EQ(unfit(taken), c.fault ? std::vector<std::string>{"F"} : std::vector<std::string>{});
        const auto built = model->BuildTransactionRequest(context, std::make_shared<PXKRT02::Transaction>(), true, e);
        EXPECT_EQ(static_cast<bool>(built), c.fault == 0);
        if (c.fault) {
            EXPECT_EQ(built.withheld, (std::vector<PXKRT02::FaultyValue>{{"F", PXKRT02::ValueFault::Unfit}}));
        }
    }
    ASSERT_TRUE(read(e, bytes({0x3F, 0x80, 0x00, 0x00})));
    EXPECT_EQ(e->StoredValueFault(), 0) << "1.0 in its place";
}

// Where no device value was read before, "no value" leaves the element as the project holds it,
// never emptied, and the answer names it; in a record each member on its own, never the record.
TEST_F(CodecResponseTest, NoValueWithoutAnEarlierReadKeepsTheProjectsValue) {
    using Names = std::vector<std::string>;
    for (auto raw : {bytes({0x7F, 0xFF, 0xFF, 0xFF}), bytes({0xFF, 0xFF, 0xFF, 0xFF})}) {
        const std::string name = "F" + std::to_string(raw.at(0).toLong());
        auto e = addDevice(name, vt::Float, 1, 20);
        e->TransientValue(com::Variant(5.0f));
        e->PersistentValue(com::Variant(5.0f));
        const auto taken = read(e, raw);
        ASSERT_TRUE(taken);
        EXPECT_EQ(noValue(taken), Names{name});
        EXPECT_TRUE(e->TransientValue().same(com::Variant(5.0f)));
        EXPECT_TRUE(e->PersistentValue().same(com::Variant(5.0f)));
        EXPECT_TRUE(e->DeviceValue().isEmpty());
        EXPECT_EQ(deviceError(e), 0);
        EXPECT_EQ(page->count(name), 1);
        const auto later = read(e, bytes({0x40, 0x20, 0x00, 0x00}));
        EXPECT_TRUE(e->TransientValue().same(com::Variant(2.5f)));
        EXPECT_TRUE(later.findings.empty());
        // An error answer says why itself.
        EXPECT_TRUE(read(e, raw, errorResponse(0xB0)).findings.empty());
    }

    auto record = addDevice("REC/", vt::Node, 2, 30, -1);
    auto none = addDevice("REC/None", vt::Float, 2, 30, 0);
    none->TransientValue(com::Variant(1.5f));
    auto some = addDevice("REC/Some", vt::Float, 2, 30, 4);
    some->TransientValue(com::Variant(9.0f));
    const auto taken = read(record, bytes({0x7F, 0xFF, 0xFF, 0xFF, 0x40, 0x20, 0x00, 0x00}));
    EXPECT_EQ(noValue(taken), Names{"REC/None"});
    EXPECT_TRUE(none->TransientValue().same(com::Variant(1.5f)));
    EXPECT_TRUE(some->TransientValue().same(com::Variant(2.5f)));
    EXPECT_TRUE(write(record).findings.empty()) << "a write's answer carries no value";
}

// A read that leaves an element holding a value it cannot hold names it, a record's member by its
// own name; one whose value stands where the answer gave none, or that holds its own value while
// a command waits, took nothing from the device and is not named.
TEST_F(CodecResponseTest, AnAnswerNamesWhatItLeftHoldingAValueItCannotHold) {
    using Names = std::vector<std::string>;
    auto record = addDevice("REC/", vt::Node, 2, 30, -1);
    auto text = addDevice("REC/TEXT", vt::VisibleString, 2, 30, 0, 4);
    auto number = addDevice("REC/NUMBER", vt::Unsigned8, 2, 30, 4);
    // A value a project gave that the elements cannot hold: a control character, and out of range.
    com::PropertyBag bag;
    bag.WriteProperty("REC/TEXT", com::Variant("\x7F"
                                               "AB"));
    bag.WriteProperty("REC/NUMBER", com::Variant(uint8_t{7}));
    number->SetRange(0, com::Variant(0), com::Variant(5));
    ASSERT_TRUE(text->ReadFromPropBag(bag, context));
    ASSERT_TRUE(number->ReadFromPropBag(bag, context));
    ASSERT_NE(text->StoredValueFault(), 0);
    ASSERT_NE(number->StoredValueFault(), 0);

    // The device gives both the same values: they still cannot hold them.
    EXPECT_EQ(unfit(read(record, bytes({0x7F, 'A', 'B', ' ', 7}))), (Names{"REC/TEXT", "REC/NUMBER"}));
    // A value it holds ends it.
    EXPECT_EQ(unfit(read(record, bytes({'A', 'B', 'C', ' ', 7}))), (Names{"REC/NUMBER"}));
    number->SetStatusFlag(sf::CommandInProgress);
    EXPECT_TRUE(read(record, bytes({'A', 'B', 'C', ' ', 7})).findings.empty()) << "the command's value stands";
}

TEST_F(CodecResponseTest, UndecodableDataShowTheLengthErrorAndKeepTheValues) {
    auto e = addDevice("X", vt::Unsigned32, 1, 20);
    e->TransientValue(com::Variant(7.0));
    e->DeviceValue(com::Variant(7.0));
    ASSERT_TRUE(read(e, bytes({0x01, 0x02})));
    EXPECT_EQ(deviceError(e), dpv1::kLengthOrType);
    EXPECT_TRUE(e->DeviceValue().same(com::Variant(7.0)));
    EXPECT_TRUE(e->TransientValue().same(com::Variant(7.0)));

    // A reported error keeps its own field.
    ASSERT_TRUE(read(e, {}, errorResponse(0xB0)));
    EXPECT_EQ(deviceError(e), dpv1::kInvalidAddress);
}

// A text with a byte Windows-1252 gives no character is that element's answer not taken: it keeps
// its values and says which byte; the next answer it takes, or an error answer, says nothing.
TEST_F(CodecResponseTest, ATextHoldingAByteWithoutACharacterIsNotTakenAndSaysWhichByte) {
    auto e = addDevice("PHYS/TAG_DESC", vt::VisibleString, 0, 18);
    e->ValueTypeLength(4);
    for (const uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(static_cast<int>(byte));
        e->TransientValue(com::Variant("old"));
        e->DeviceValue(com::Variant("old"));
        ASSERT_TRUE(read(e, bytes({'F', byte, 'T', ' '})));
        EXPECT_EQ(deviceError(e), dpv1::kLengthOrType);
        EXPECT_TRUE(e->TransientValue().same(com::Variant("old")));
        EXPECT_TRUE(e->DeviceValue().same(com::Variant("old")));
        char hex[5];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        EXPECT_EQ(e->AnswerNotTaken(), std::string("the device's text holds byte ") + hex + ", which has no character");

        ASSERT_TRUE(read(e, bytes({'F', 0x80, 'T', ' '})));  // the euro sign is a character
        EXPECT_EQ(deviceError(e), 0);
        EXPECT_EQ(e->TransientValue().toString(), "F\xE2\x82\xACT");
        EXPECT_EQ(e->AnswerNotTaken(), "");
    }
    // An error answer is not taken for its own reason, whatever bytes come with it; too few bytes
    // do not decode at all.
    ASSERT_TRUE(read(e, bytes({'F', 0x81, 'T', ' '}), errorResponse(0xB0)));
    EXPECT_EQ(deviceError(e), dpv1::kInvalidAddress);
    EXPECT_EQ(e->AnswerNotTaken(), "");
    ASSERT_TRUE(read(e, bytes({'F', 0x81})));
    EXPECT_EQ(deviceError(e), dpv1::kLengthOrType);
    EXPECT_EQ(e->AnswerNotTaken(), "");
}

TEST_F(CodecResponseTest, EveryDPV1ErrorCodeLandsInTheDeviceErrorField) {
    auto e = addDevice("X", vt::Unsigned8, 1, 20);
    for (int code = 0; code <= 0xFF; ++code) {
        const int32_t field = DeviceErrorField(code);
        // Only "no error" leaves the field clear; nothing spills into the other flags.
        EXPECT_EQ(field == dpv1::kNoError, code == 0) << std::hex << code;
        EXPECT_EQ(field & ~sf::DeviceErrorMask, 0) << std::hex << code;
        // Codes outside the error classes of DP-V1 (A application, B access, C resource) are unknown.
        if (code != 0 && (code < 0xA0 || code > 0xCF)) {
            EXPECT_EQ(field, dpv1::kUnknown) << std::hex << code;
        }
        e->StatusFlags(sf::Needed);
        ASSERT_TRUE(write(e, errorResponse(static_cast<uint8_t>(code))));
        EXPECT_EQ(e->StatusFlags(), field) << std::hex << code;
    }
}

TEST_F(CodecResponseTest, DPV1ErrorsThatPagesTellApartKeepTheirOwnField) {
    struct Case {
        uint8_t code;
        int32_t field;
    };
    const Case cases[] = {
        {0xB0, dpv1::kInvalidAddress}, {0xB2, dpv1::kInvalidAddress},  // index, slot
        {0xB6, dpv1::kAccessDenied},   {0xC2, dpv1::kBusy},
        {0xB7, dpv1::kInvalidValue},   {0xA1, dpv1::kDeviceFailure},  // range, write error
        {0xA3, dpv1::kUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceErrorField(c.code), c.field) << std::hex << int(c.code);
}

TEST_F(CodecResponseTest, ACommandErrorTextComesFromTheElementOrTheCommonList) {
    auto tag = add("~/Tag", vt::VisibleString);
    tag->CmdErrList("181:Common 181|182:Common access denied");
    auto own = addDevice("Own", vt::Unsigned8, 1, 20);
    own->CmdErrList("182:Locked by the write protection");
    auto plain = addDevice("Plain", vt::Unsigned8, 1, 21);

    ASSERT_TRUE(write(own, errorResponse(0xB6)));
    EXPECT_EQ(deviceError(own), dpv1::kAccessDenied);
    EXPECT_EQ(own->CmdErr(), "Locked by the write protection");
    ASSERT_TRUE(write(plain, errorResponse(0xB6)));
    EXPECT_EQ(plain->CmdErr(), "Common access denied");

    // The next good response clears field and text; one without error data leaves the text.
    plain->CmdErr("kept");
    ASSERT_TRUE(write(plain));
    EXPECT_EQ(deviceError(plain), 0);
    EXPECT_EQ(plain->CmdErr(), "kept");
    ASSERT_TRUE(write(own, errorResponse(0x00)));
    EXPECT_EQ(deviceError(own), 0);
    EXPECT_EQ(own->CmdErr(), "");
}

TEST_F(CodecResponseTest, ARecordPassesItsErrorAndTextToEveryMember) {
    auto record = addDevice("REC/", vt::Node, 2, 30, -1);
    record->CmdErrList("161:Write error in the record");
    auto a = addDevice("REC/A", vt::Unsigned8, 2, 30, 0);
    auto b = addDevice("REC/B", vt::Unsigned8, 2, 30, 1);
    page->changes.clear();
    ASSERT_TRUE(write(record, errorResponse(0xA1)));
    for (const auto& m : {a, b}) {
        EXPECT_EQ(deviceError(m), dpv1::kDeviceFailure);
        EXPECT_EQ(m->CmdErr(), "Write error in the record");
    }
    EXPECT_EQ(deviceError(record), 0) << "the record node itself keeps its flags";
    EXPECT_EQ(page->count("REC/"), 0);
    EXPECT_EQ(page->count("REC/A"), 1);
}

TEST_F(CodecResponseTest, BusyIsRetriedSixTimesInARowWithOneCounterForTheModel) {
    auto a = addDevice("A", vt::Unsigned8, 1, 20);
    auto b = addDevice("B", vt::Unsigned8, 1, 21);
    int retries = 0;
    const auto busy = [&](const ElementPtr& e) {
        const auto taken = read(e, {}, errorResponse(0xC2));
        EXPECT_TRUE(taken);
        retries += taken.retry;
    };
    // Six busy answers, spread over two elements, are all retried.
    for (int i = 0; i < 6; ++i) busy(i % 2 ? b : a);
    EXPECT_EQ(retries, 6);
    // The seventh in a row is not: the element shows busy.
    busy(a);
    EXPECT_EQ(retries, 6);
    EXPECT_EQ(deviceError(a), dpv1::kBusy);

    // The counter started again; any other answer, a good one without error data too, ends the row.
    busy(a);
    EXPECT_EQ(retries, 7);
    EXPECT_FALSE(read(b, bytes({4})).retry);
    for (int i = 0; i < 6; ++i) busy(a);
    EXPECT_EQ(retries, 13);
    EXPECT_TRUE(b->DeviceValue().same(com::Variant(uint8_t{4})));
}

TEST_F(CodecResponseTest, ARetriedWriteAsksForNoReadBack) {
    auto e = addDevice("X", vt::Unsigned8, 1, 20);
    e->ElementMode(kUpDown);
    const auto taken = write(e, errorResponse(0xC2));
    EXPECT_TRUE(taken);
    EXPECT_TRUE(taken.retry);
    EXPECT_FALSE(taken.readBack);
}

TEST_F(CodecResponseTest, ASuccessfulWriteOfAReadableElementAsksForItsReadBack) {
    struct Case {
        const char* what;
        int32_t mode;
        com::Variant errorData;
        bool followUp;
        bool secret = false;
    };
    const Case cases[] = {
        {"no error data", kUpDown, {}, true},
        {"zero error bytes", kUpDown, bytes({0, 0, 0}), true},
        {"error reported", kUpDown, errorResponse(0xB6), false},
        {"more than three bytes", kUpDown, bytes({0, 0, 0, 0}), false},
        {"not read from the device", em::FactoryDefault | em::Download, {}, false},
        {"a secret", kUpDown, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = addDevice(c.what, vt::Unsigned8, 1, 20);
        e->ElementMode(c.mode);
        e->Secret(c.secret);
        const auto taken = write(e, c.errorData);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken.readBack, c.followUp);
        EXPECT_FALSE(taken.retry);
    }
}

TEST_F(CodecResponseTest, LateBlockParametersWaitTheWriteDelayBeforeTheReadBack) {
    SettingsFolder settings("[TimeCritical]\r\nDownloadWriteDelay=2\r\n");
    struct Case {
        QDV730DTM::ProfibusBlockFlags block;
        int16_t relIndex;
        int64_t waitMs;
    };
    for (const auto& c : {Case{QDV730DTM::pbfPhysicalBlock, 60, 2000}, Case{QDV730DTM::pbfPhysicalBlock, 20, 0},
                          Case{QDV730DTM::pbfTransducerBlock, 69, 2000}, Case{QDV730DTM::pbfTransducerBlock, 68, 0},
                          Case{QDV730DTM::pbfFunctionAIBlock, 90, 0}}) {
        const int64_t before = settings.clock->totalSleptMs();
        auto e = addDevice("W" + std::to_string(c.block) + "_" + std::to_string(c.relIndex), vt::Unsigned8, 0, 20);
        e->ElementMode(kUpDown);
        e->BlockType(c.block);
        e->RelIndex(c.relIndex);
        EXPECT_TRUE(write(e).readBack);
        EXPECT_EQ(settings.clock->totalSleptMs() - before, c.waitMs) << e->Name();
    }
}

TEST_F(CodecResponseTest, ACommandInProgressKeepsItsValueWhoeverReads) {
    auto e = addDevice("CMD", vt::Unsigned8, 1, 20);
    e->TransientValue(com::Variant(uint8_t{9}));
    e->SetStatusFlag(sf::CommandInProgress);
    ASSERT_TRUE(read(e, bytes({3})));
    EXPECT_TRUE(e->TransientValue().same(com::Variant(uint8_t{9})));
    EXPECT_TRUE(e->DeviceValue().same(com::Variant(uint8_t{3})));

    // An upload answered before the write does not change what it sends either.
    online->busy = 1;
    ASSERT_TRUE(read(e, bytes({4})));
    EXPECT_TRUE(e->TransientValue().same(com::Variant(uint8_t{9})));
    EXPECT_TRUE(e->DeviceValue().same(com::Variant(uint8_t{4})));

    // The write response ends the command.
    ASSERT_TRUE(write(e));
    EXPECT_EQ(e->StatusFlags() & sf::CommandInProgress, 0);
}

}  // namespace
