// The transaction monitor's line for a communication response document.
//
// Input: byte 0 ticks the kinds shown (bit 0 connect, 1 disconnect, 2 read, 3 write, 4 abort,
// 5 communication error); the rest is the response. Slot 0 index 72 is the secret address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pages/tools/TransactionLine.h"
#include "platform/xml/Namespaces.h"

namespace {

constexpr const char* kPrefixes[] = {"ConnResp  ", "DiscResp  ", "ReadResp  ", "WritResp  ", "--Abort--", "CommErr   "};

// Whether the data part of the document's read response, where the bytes come from, has the
// secret address.
bool dataPartIsSecret(std::string_view response) {
    xml::Document doc;
    if (!xml::loadText(doc, response)) return false;
    // Found as the monitor finds it: by namespace.
    constexpr xml::Space kResponses = xml::schemaOrNone(xml::schema::kDpv1Communication);
    const xml::Node data = xml::child(xml::rootElement(doc, kResponses, "FDT"), kResponses, "ReadResponse");
    const xml::Node part =
        data ? xml::child(data, xml::schemaOrNone(xml::schema::kDataTypes), "CommunicationData") : xml::Node();
    return xml::attribute(part, "", "slot") == "0" && xml::attribute(part, "", "index") == "72";
}

bool startsWithKnownPrefix(const std::string& line) {
    for (const char* p : kPrefixes)
        if (line.starts_with(p)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t bits = data[0];
    const QDV730DTM::MonitorKinds kinds{(bits & 1) != 0, (bits & 2) != 0,  (bits & 4) != 0,
                                        (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
    const std::string_view response(reinterpret_cast<const char*>(data + 1), size - 1);

    bool askedSecret = false;
    const QDV730DTM::SecretAddress secret = [&](const std::string& slot, const std::string& index) {
        askedSecret = true;
        return slot == "0" && index == "72";
    };
    const std::string line = QDV730DTM::TransactionResponseLine(response, kinds, secret);
    if (line.empty()) return 0;

    // A line only for a ticked kind, one of the known forms, and one line of the log.
    if ((bits & 63) == 0) __builtin_trap();
    if (!startsWithKnownPrefix(line)) __builtin_trap();
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    // Whatever the document holds, the bytes of the secret address never show: a read line either
    // asked whether its address is secret or hides its bytes (an address that is not plain digits).
    if (line.starts_with("ReadResp") && !askedSecret && !line.ends_with("  Bytes=<hidden>")) __builtin_trap();
    const std::string withoutSecret =
        QDV730DTM::TransactionResponseLine(response, kinds, [](auto&, auto&) { return false; });
    const std::string hidden = QDV730DTM::TransactionResponseLine(response, kinds, [](auto&, auto&) { return true; });
    if (line.starts_with("ReadResp") && !hidden.ends_with("  Bytes=<hidden>")) __builtin_trap();
    if (line != withoutSecret && line != hidden) __builtin_trap();
    if (line.starts_with("ReadResp") && dataPartIsSecret(response) && line != hidden) __builtin_trap();
    return 0;
}
