// The writes pages started and the device has not answered: an element keeps its command mark
// while one of them waits, whoever answers, and each batch releases what it holds, once.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "datamodel/PendingWrites.h"
#include "platform/runtime/DataExchangeRequest.h"
#include "platform/runtime/Transaction.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;
using QDV730DTM::PendingWrites;
namespace sf = QDV730DTM::sf;
namespace vt = QDV730DTM::vt;

class PendingWritesTest : public ModelFixture {
  protected:
    PendingWritesTest() { e->TransientValue(com::Variant(uint8_t{7})); }

    std::shared_ptr<PXKRT02::DataExchangeRequest> write() {
        return std::make_shared<PXKRT02::DataExchangeRequest>(e, true);
    }
    PendingWrites::Batch batch() { return PendingWrites::Batch(context); }
    // The device's answer to a write of e; busy answers once when asked.
    void answer(const std::shared_ptr<PXKRT02::DataExchangeRequest>& request, bool busy = false) {
        auto t = std::make_shared<PXKRT02::Transaction>();
        t->Slot(com::Variant(1));
        t->Index(com::Variant(20));
        if (busy) t->ErrorData(bytes({0x80, 0xC2, 0x00}));
        ASSERT_TRUE(model->ReadTransactionResponse(context, t, true, e, request.get()));
    }
    void read(uint8_t value) {
        auto t = std::make_shared<PXKRT02::Transaction>();
        t->Slot(com::Variant(1));
        t->Index(com::Variant(20));
        t->Data(bytes({value}));
        ASSERT_TRUE(model->ReadTransactionResponse(context, t, false, e, nullptr));
    }
    bool marked(const ElementPtr& x) const { return (x->StatusFlags() & sf::CommandInProgress) != 0; }
    long value() const { return e->TransientValue().toLong(); }

    ElementPtr e = addDevice("PHYS/CMD", vt::Unsigned8, 1, 20);
};

// One write answered while another page's write of the element waits: the mark stays and a read
// answered between them leaves the waiting value; a busy answer, which is sent again, and the
// answer to a write of no batch (a download's) end no wait.
TEST_F(PendingWritesTest, TheMarkStaysWhileAnotherPagesWriteWaits) {
    auto first = batch(), second = batch();
    auto w1 = write(), w2 = write();
    first.Command(e, com::Variant(uint8_t{1}));
    first.Queued(e, w1);
    second.Command(e, com::Variant(uint8_t{2}));
    second.Queued(e, w2);

    answer(w1);
    EXPECT_TRUE(marked(e));
    read(0);
    EXPECT_EQ(value(), 2);
    answer(w2, true);
    answer(nullptr);
    EXPECT_TRUE(marked(e));

    answer(w2);
    EXPECT_FALSE(marked(e));
    read(0);
    EXPECT_EQ(value(), 0);
}

// A batch's end takes its writes out of the wait whether or not their answers came, and so does a
// batch let go of without its end; the mark then gives way to reads. A second end does nothing.
TEST_F(PendingWritesTest, ABatchsEndCountsItsWritesDown) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "let go of" : "ended");
        auto other = batch();
        {
            auto own = batch();
            own.Command(e, com::Variant(uint8_t{1}));
            own.Queued(e, write());
            QDV730DTM::ReleaseCommandMark(*parameters(), *e);
            EXPECT_TRUE(marked(e)) << "a started write keeps the mark";
            if (!dropped) {
                own.End();
                own.End();
            }
        }
        EXPECT_FALSE(marked(e));
        other.Mark(e);
        EXPECT_TRUE(marked(e));
        other.End();
        EXPECT_FALSE(marked(e)) << "the other batch's end found nothing of the first left";
    }
}

// A batch whose command does not start gives back its command's value and takes off the marks it
// set, and only those: a value typed earlier and an element another batch still writes keep theirs.
TEST_F(PendingWritesTest, ABatchThatDoesNotStartReleasesItsOwnMarksOnly) {
    auto typed = addDevice("PHYS/TYPED", vt::Unsigned8, 1, 21);
    auto shared = addDevice("PHYS/SHARED", vt::Unsigned8, 1, 22);
    typed->SetStatusFlag(sf::CommandInProgress);
    auto waiting = batch();
    waiting.Mark(shared);
    waiting.Queued(shared, std::make_shared<PXKRT02::DataExchangeRequest>(shared, true));

    auto declined = batch();
    declined.Command(e, com::Variant(uint8_t{1}));
    declined.Mark(typed);
    declined.Mark(shared);
    EXPECT_EQ(value(), 1);
    declined.End();
    EXPECT_EQ(value(), 7);
    EXPECT_FALSE(marked(e));
    EXPECT_TRUE(marked(typed));
    EXPECT_TRUE(marked(shared));
    waiting.End();
    EXPECT_FALSE(marked(shared));

    // A command of the value held, written in another type, leaves the value as it is held, and
    // gives it back so: the project keeps what it stored.
    auto same = batch();
    same.Command(e, com::Variant(int16_t{7}));
    EXPECT_EQ(e->TransientValue().type(), com::VarType::Byte);
    same.End();
    EXPECT_EQ(e->TransientValue().type(), com::VarType::Byte);
}

// A value held for the button that writes it goes with the batch that takes it: that batch's
// answered write keeps it, its refused write gives back what the value replaced (and the open
// pages are told), and the batch it came from gives back nothing of it any more.
TEST_F(PendingWritesTest, AValueTakenGoesWithTheBatchThatTakesIt) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        e->TransientValue(com::Variant(uint8_t{7}));
        auto typed = batch(), command = batch();
        typed.Command(e, com::Variant(uint8_t{3}));
        command.Take(typed, e);
        command.Mark(e);
        auto w = write();
        command.Queued(e, w);
        typed.End();
        EXPECT_EQ(value(), 3);
        EXPECT_TRUE(marked(e));
        if (refused) w->Failed(true);
        answer(w);
        page->changes.clear();
        command.End();
        EXPECT_EQ(value(), refused ? 7 : 3);
        EXPECT_EQ(page->count("PHYS/CMD"), refused ? 1 : 0) << "a value given back is announced";
        EXPECT_FALSE(marked(e));
    }
}

// A value set (3, typed over the 7 held) and what came before or after it: a save while it waits
// stores what the element holds once every value the device did not take is given back, and
// that is what it holds once the batches end, in either order, and what a save between the ends
// stores. An edit of the project after the value set stands whatever value it holds, the value set
// too, and so does a command of it the device took, of the value set too; a value the device took
// before it comes back.
// The value set again after an edit gives back that edit; an edit put back (a document's value the
// rules refused) stands over nothing.
TEST_F(PendingWritesTest, AGiveBackUndoesOnlyTheValueSetAndASaveStoresWhatItLeaves) {
    enum class Other { None, Before, After };
    enum class Edit { Last, BeforeOther, PutBack };
    const struct {
        const char* name;
        Other other;               // another batch's command, set before or after the 3
        int answer;                // its write: 0 never answered, 1 taken, -1 refused
        std::optional<int> edit;   // an edit of the project after the 3 (an offline page, a document)
        std::optional<int> again;  // the 3 set again after the other command
        long kept;
        Edit when = Edit::Last;  // the edit's place: after everything else, or just after the 3
        uint8_t otherValue = 5;
    } cases[] = {
        {"nothing else", Other::None, 0, {}, {}, 7},
        {"an edit after it", Other::None, 0, 9, {}, 9},
        {"an edit of the value held after it", Other::None, 0, 7, {}, 7},
        {"an edit of the value set after it", Other::None, 0, 3, {}, 3},
        {"an edit of the value set, put back", Other::None, 0, 3, {}, 7, Edit::PutBack},
        {"a command taken after it", Other::After, 1, {}, {}, 5},
        {"a command refused after it", Other::After, -1, {}, {}, 7},
        {"a command on its way after it", Other::After, 0, {}, {}, 7},
        {"a command of the value set taken after it", Other::After, 1, {}, {}, 3, Edit::Last, 3},
        {"a command taken before it", Other::Before, 1, {}, {}, 5},
        {"a command refused before it", Other::Before, -1, {}, {}, 7},
        {"a command on its way before it", Other::Before, 0, {}, {}, 7},
        {"a command taken before it, then an edit", Other::Before, 1, 9, {}, 9},
        {"an edit of the value set, then a command on its way", Other::After, 0, 3, {}, 3, Edit::BeforeOther},
        {"an edit of the value set, then a command refused", Other::After, -1, 3, {}, 3, Edit::BeforeOther},
        {"an edit, then a command taken", Other::After, 1, 9, {}, 5, Edit::BeforeOther},
        {"set again after a command on its way", Other::After, 0, {}, 4, 7},
        {"set again after a command taken", Other::After, 1, {}, 4, 5},
        {"set again after an edit", Other::None, 0, 9, 4, 9, Edit::BeforeOther},
        {"set again after an edit of the value set", Other::None, 0, 3, 4, 3, Edit::BeforeOther},
    };
    for (const auto& c : cases) {
        for (const bool typedEndsFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (typedEndsFirst ? ", the value set ends first" : ", the other first"));
            e->TransientValue(com::Variant(uint8_t{7}));
            e->DeviceValue(com::Variant(uint8_t{7}));
            auto typed = batch(), other = batch();
            const auto w = write();
            auto otherCommand = [&] {
                other.Command(e, com::Variant(c.otherValue));
                other.Queued(e, w);
                if (c.answer == 0) return;
                if (c.answer < 0) w->Failed(true);
                answer(w);
                if (c.answer > 0) read(c.otherValue);  // the read-back
            };
            auto edit = [&] {
                const com::Variant was = e->TransientValue();
                e->TransientValue(com::Variant(static_cast<uint8_t>(*c.edit)));
                const uint64_t made = QDV730DTM::ProjectEdited(*parameters(), *e);
                if (c.when != Edit::PutBack) return;
                e->TransientValue(was);
                model->Pending().Withdrawn(made);
            };
            if (c.other == Other::Before) otherCommand();
            typed.Command(e, com::Variant(uint8_t{3}));
            if (c.edit && c.when == Edit::BeforeOther) edit();
            if (c.other == Other::After) otherCommand();
            if (c.again) typed.Command(e, com::Variant(static_cast<uint8_t>(*c.again)));
            if (c.edit && c.when != Edit::BeforeOther) edit();

            auto saved = [&] { return model->Pending().Replaced(*e).value_or(e->TransientValue()).toLong(); };
            EXPECT_EQ(saved(), c.kept) << "saved";
            (typedEndsFirst ? typed : other).End();
            // What a command the device took replaced is what the device reports.
            EXPECT_EQ(saved(), c.kept) << "saved between the ends";
            (typedEndsFirst ? other : typed).End();
            EXPECT_EQ(value(), c.kept) << "after the ends";
            EXPECT_FALSE(marked(e));
        }
    }
}

// A parameter document's value is an edit of the project even where it is the value a page set and
// has not sent: that value is no longer given back. A take put back (the rules refused it) is no
// edit, and the value held with nothing waiting is none either.
TEST_F(PendingWritesTest, ADocumentsValueIsAnEditEvenOfTheValueSet) {
    using PXKRT02::VariableAnswer;
    const PXKRT02::VariableValue three{PXKRT02::VariableValue::Form::Display, "3"};
    e->RequiredUserLevel(0);  // the fixture's context has no user
    for (const bool putBack : {false, true}) {
        SCOPED_TRACE(putBack ? "put back" : "kept");
        e->TransientValue(com::Variant(uint8_t{7}));
        auto typed = batch();
        typed.Command(e, com::Variant(uint8_t{3}));
        PXKRT02::ReplacedByTake replaced;
        ASSERT_EQ(e->TakeDtmVariable(xml::Node(), three, context, false, &replaced), VariableAnswer::Taken);
        if (putBack) e->PutBack(std::move(replaced), context);
        typed.End();
        EXPECT_EQ(value(), putBack ? 7 : 3);
    }
    const PXKRT02::VariableValue seven{PXKRT02::VariableValue::Form::Display, "7"};
    EXPECT_EQ(e->TakeDtmVariable(xml::Node(), seven, context, false, nullptr), VariableAnswer::Unchanged);
}

// A read button gives back the values set and not sent, announced to the open pages, and leaves a
// value whose write is on its way: a value typed after it gives back that write's value.
TEST_F(PendingWritesTest, AReadGivesBackOnlyWhatHasNotGoneOut) {
    auto sent = batch(), typed = batch();
    sent.Command(e, com::Variant(uint8_t{1}));
    sent.Queued(e, write());
    typed.Command(e, com::Variant(uint8_t{2}));
    page->changes.clear();
    QDV730DTM::GiveWayToDevice(*parameters(), *e);
    EXPECT_EQ(value(), 1);
    EXPECT_EQ(page->count("PHYS/CMD"), 1);
    EXPECT_TRUE(marked(e)) << "the write on its way keeps the mark";
    typed.End();
    EXPECT_EQ(value(), 1) << "nothing of the typed value is left to give back";
    sent.End();
    EXPECT_EQ(value(), 7);
    EXPECT_FALSE(marked(e));
}

}  // namespace
