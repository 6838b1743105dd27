#pragma once
// One exchange with the device, a connection asked for or a transaction, and what became of it once
// its answer came (or did not), as whoever watched it saw it: the frame's channel, or the runtime
// for the transactions of its own processes. A command is judged by a run of them (Verdict.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PXKRT02 {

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
        // An answer came that the DTM could not read (reason: why): what the device did is unknown.
        Unreadable,
    };
    Kind kind = Kind::Read;
    uint8_t slot = 0, index = 0;
    Outcome outcome = Outcome::Pending;
    uint8_t errorCode = 0;
    std::string reason = {};  // a refused connection's; why an answer could not be read
    int64_t waitedMs = 0;     // TimedOut: how long it was waited for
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
struct ExchangeTally {
    std::vector<const Exchange*> unanswered;  // in the order asked, connections among them
    int transactions = 0;                     // reads and writes
    int answered = 0;
    int writes = 0;  // writes answered
};
ExchangeTally tally(std::span<const Exchange> exchanges);

// The number a transaction's invoke id gives (the DTM's number in decimal), 0 when it is none.
uint64_t transactionNumber(std::string_view invokeId);

}  // namespace PXKRT02
