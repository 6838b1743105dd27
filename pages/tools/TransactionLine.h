#pragma once
// One line of the transaction monitor's log for one communication response document.
//
// The document is parsed the safe way (no DTD, no entity) and only up to kMaxResponseSize
// bytes; anything that does not parse, or is of no ticked kind, gives "". The kinds are tried
// in a fixed order (connect, disconnect, read, write, abort, communication error) and the first
// ticked kind the document holds makes the line. The data bytes of a read response whose
// slot and index belong to a secret element, or are not plain decimal digits (blanks around them
// aside), are written as "<hidden>".

#include <functional>
#include <string>
#include <string_view>

namespace QDV730DTM {

inline constexpr size_t kMaxResponseSize = 256 * 1024;

struct MonitorKinds {
    bool connect = false;
    bool disconnect = false;
    bool read = false;
    bool write = false;
    bool abort = false;
    bool commError = false;
};

// Whether the element at slot and index (as the document writes them) is secret.
using SecretAddress = std::function<bool(const std::string& slot, const std::string& index)>;

// The line without its CR LF; "" when nothing is to be logged. Never raises.
std::string TransactionResponseLine(std::string_view response, const MonitorKinds& kinds,
                                    const SecretAddress& secret = {}) noexcept;

}  // namespace QDV730DTM
