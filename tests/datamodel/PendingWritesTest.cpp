// The writes pages started and the device has not answered: an element keeps its command mark
// while one of them waits, whoever answers, and each run releases what it holds, once.

#include <gtest/gtest.h>

#include <memory>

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
    PendingWrites::Run run() { return PendingWrites::Run(context); }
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
// answer to a write of no run (a download's) end no wait.
TEST_F(PendingWritesTest, TheMarkStaysWhileAnotherPagesWriteWaits) {
    auto first = run(), second = run();
    auto w1 = write(), w2 = write();
    first.Command(e, com::Variant(uint8_t{1}));
    first.Started(e, w1);
    second.Command(e, com::Variant(uint8_t{2}));
    second.Started(e, w2);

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

// A run's end takes its writes out of the wait whether or not their answers came, and so does a
// run let go of without its end; the mark then gives way to reads. A second end does nothing.
TEST_F(PendingWritesTest, ARunsEndCountsItsWritesDown) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "let go of" : "ended");
        auto other = run();
        {
            auto own = run();
            own.Command(e, com::Variant(uint8_t{1}));
            own.Started(e, write());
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
        EXPECT_FALSE(marked(e)) << "the other run's end found nothing of the first left";
    }
}

// A run that does not start gives back its command's value and takes off the marks it set, and
// only those: a value typed earlier and an element another run still writes keep theirs.
TEST_F(PendingWritesTest, ARunThatDoesNotStartReleasesItsOwnMarksOnly) {
    auto typed = addDevice("PHYS/TYPED", vt::Unsigned8, 1, 21);
    auto shared = addDevice("PHYS/SHARED", vt::Unsigned8, 1, 22);
    typed->SetStatusFlag(sf::CommandInProgress);
    auto waiting = run();
    waiting.Mark(shared);
    waiting.Started(shared, std::make_shared<PXKRT02::DataExchangeRequest>(shared, true));

    auto declined = run();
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

    // A command of the value held, written in another type, gives back the value as it was held:
    // the project keeps what it stored.
    auto same = run();
    same.Command(e, com::Variant(int16_t{7}));
    same.End();
    EXPECT_EQ(e->TransientValue().type(), com::VarType::Byte);
}

}  // namespace
