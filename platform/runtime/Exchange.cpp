#include "platform/runtime/Exchange.h"

#include <charconv>
#include <map>
#include <tuple>

#include "platform/fdt/CommunicationDocuments.h"

namespace PXKRT02 {

namespace {

struct ErrorText {
    uint8_t code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0xA0, "read error"},
    {0xA1, "write error"},
    {0xA2, "module failure"},
    {0xA8, "version conflict"},
    {0xA9, "feature not supported"},
    {0xB0, "invalid index"},
    {0xB1, "write length error"},
    {0xB2, "invalid slot"},
    {0xB3, "type conflict"},
    {0xB4, "invalid area"},
    {0xB5, "state conflict"},
    {0xB6, "access denied"},
    {0xB7, "invalid range"},
    {0xB8, "invalid parameter"},
    {0xB9, "invalid type"},
    {0xC0, "read constrain conflict"},
    {0xC1, "write constrain conflict"},
    {0xC2, "resource busy"},
    {0xC3, "resource unavailable"},
};

std::string errorText(uint8_t code) {
    for (const auto& e : kErrorTexts)
        if (e.code == code) return e.text;
    return "error " + FDT::toHex({code});
}

}  // namespace

std::string Exchange::what() const {
    if (kind == Kind::Connect) return "the connection";
    return std::string(kind == Kind::Write ? "write" : "read") + " slot " + std::to_string(slot) + " index " +
           std::to_string(index);
}

std::string Exchange::why() const {
    switch (outcome) {
        case Outcome::Pending:
            return "its answer had not come";
        case Outcome::Answered:
            return "";
        case Outcome::Busy:
            return "the device was busy";
        case Outcome::Error:
            if (kind == Kind::Connect) return "the connection could not be made: " + reason;
            return "the device answered with an error (" + errorText(errorCode) + ", " + FDT::toHex({errorCode}) + ")";
        case Outcome::Lost:
            return "the device was lost";
        case Outcome::TimedOut:
            return "the device did not answer within " + std::to_string(waitedMs / 1000) + " s";
        case Outcome::Dropped:
            return "the connection ended before the answer came";
        case Outcome::Abandoned:
            return "the frame ended the connection before the answer came";
        case Outcome::Unreadable:
            return "its answer could not be read (" + reason + ")";
    }
    return "";
}

std::string Exchange::describe() const {
    if (kind == Kind::Connect && outcome == Outcome::Error) return why();
    return what() + ": " + why();
}

uint64_t transactionNumber(std::string_view invokeId) {
    uint64_t number = 0;
    const char* end = invokeId.data() + invokeId.size();
    const auto [at, error] = std::from_chars(invokeId.data(), end, number);
    return error == std::errc() && at == end ? number : 0;
}

ExchangeTally tally(std::span<const Exchange> exchanges) {
    std::map<std::tuple<Exchange::Kind, uint8_t, uint8_t>, size_t> last;
    for (size_t k = 0; k < exchanges.size(); ++k)
        if (exchanges[k].kind != Exchange::Kind::Connect)
            last[{exchanges[k].kind, exchanges[k].slot, exchanges[k].index}] = k;
    ExchangeTally t;
    for (size_t k = 0; k < exchanges.size(); ++k) {
        const Exchange& e = exchanges[k];
        const bool transaction = e.kind != Exchange::Kind::Connect;
        if (transaction && last[{e.kind, e.slot, e.index}] != k) continue;
        if (transaction) {
            ++t.transactions;
            t.answered += e.answered();
            t.writes += e.answered() && e.kind == Exchange::Kind::Write;
        }
        if (!e.answered()) t.unanswered.push_back(&e);
    }
    return t;
}

}  // namespace PXKRT02
