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
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Exchange.h"

namespace host {

class ExchangeRecord {
  public:
    // One exchange with the device as the channel saw it.
    using Exchange = PXKRT02::Exchange;
    using Tally = PXKRT02::ExchangeTally;
    static Tally tally(std::span<const Exchange> exchanges) { return PXKRT02::tally(exchanges); }
    static uint64_t transactionNumber(std::string_view invokeId) { return PXKRT02::transactionNumber(invokeId); }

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
