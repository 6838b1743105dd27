#pragma once
// What the frame's channel exchanged with the device while one command or one click ran. The
// frame opens the record (FrameCommunication::openRecord) and holds it while the work lasts; the
// channel notes into it each connection asked for and each transaction, and settles each once its
// answer comes (or does not); an exchange asked before it opened that settles meanwhile is kept
// apart. When the frame lets go of it the record is closed, and the channel keeps nothing of its
// exchanges but the answers still on their way.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class ExchangeRecord {
  public:
    // One exchange with the device as the channel saw it: a connection asked for or a
    // transaction, and what became of it once its answer came (or did not).
    struct Exchange {
        enum class Kind { Connect, Read, Write };
        enum class Outcome {
            Pending,    // the answer is still on its way
            Answered,   // answered without an error (a connection: opened)
            Busy,       // answered busy (0xC2)
            Error,      // answered with another DP-V1 error (a connection: refused)
            Lost,       // the device fell silent
            TimedOut,   // no answer within the answer bound: the frame gave up on the connection
            Dropped,    // the connection ended before the answer came
            Abandoned,  // the frame ended the connection itself before the answer came
        };
        Kind kind = Kind::Read;
        uint8_t slot = 0, index = 0;
        Outcome outcome = Outcome::Pending;
        uint8_t errorCode = 0;
        std::string reason;    // a refused connection's
        int64_t waitedMs = 0;  // TimedOut: how long the frame waited
        // The number the DTM sent it under, as a command's end names the transactions its run
        // sent; 0 for a connection, or an invoke id that is no such number.
        uint64_t transaction = 0;

        bool answered() const { return outcome == Outcome::Answered; }
        // "read slot 0 index 34", "the connection"
        std::string what() const;
        // Why it was not answered: "the device was busy", "the device did not answer within 120 s" ...
        std::string why() const;
        // Both in one: "read slot 0 index 34: the device was lost", "the device refused the connection (...)"
        std::string describe() const;
    };

    // What a run of exchanges came to. A transaction counts once, by its last try: a busy answer
    // that a later try overcame is no failure.
    struct Tally {
        std::vector<const Exchange*> unanswered;  // in the order asked, connections among them
        int transactions = 0;                     // reads and writes
        int answered = 0;
        int writes = 0;  // writes answered
    };
    static Tally tally(std::span<const Exchange> exchanges);
    // The number a transaction's invoke id gives (the DTM's number in decimal), 0 when it is none.
    static uint64_t transactionNumber(std::string_view invokeId);

    // first: the channel's number for the first exchange the record will hold.
    explicit ExchangeRecord(size_t first) : first_(first) {}

    // The exchanges noted while the record was open, in the order asked.
    std::span<const Exchange> exchanges() const { return exchanges_; }
    // Exchanges asked before the record opened whose answer came (or did not) while it was open,
    // in the order settled: what was on its way when the command began.
    std::span<const Exchange> earlier() const { return earlier_; }

    // The channel's side: exchanges come numbered in the order asked, the record's first one
    // numbered first.
    void note(Exchange exchange) { exchanges_.push_back(std::move(exchange)); }
    // The exchange of that number, nullptr when the record does not hold it.
    Exchange* find(size_t number) {
        return number >= first_ && number - first_ < exchanges_.size() ? &exchanges_[number - first_] : nullptr;
    }
    // An exchange asked before the record opened has settled.
    void settledEarlier(Exchange exchange) { earlier_.push_back(std::move(exchange)); }

  private:
    size_t first_;
    std::vector<Exchange> exchanges_;
    std::vector<Exchange> earlier_;
};

}  // namespace host
