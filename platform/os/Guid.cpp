#include "platform/os/Guid.h"

#include <sys/random.h>

#include <random>

namespace os {
namespace {

// Positions of the dashes in the text without braces: 8-4-4-4-12.
constexpr bool isDashAt(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void fillFromSystem(uint8_t* out, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::getrandom(out + got, size - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got == size) return;
    std::random_device rd;
    for (size_t i = got; i < size; ++i) out[i] = static_cast<uint8_t>(rd());
}

// Ids only need to be unique, not secret: the system's randomness seeds a generator once per
// thread, so the many ids of a busy bus (one per transaction) cost no system call each.
void fillRandom(std::array<uint8_t, 16>& b) {
    thread_local std::mt19937_64 generator = [] {
        std::array<uint32_t, 8> seed{};
        fillFromSystem(reinterpret_cast<uint8_t*>(seed.data()), sizeof seed);
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    for (size_t i = 0; i < b.size(); i += 8) {
        const uint64_t word = generator();
        for (size_t k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
}

}  // namespace

bool Guid::isNil() const {
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

Guid createGuid() {
    Guid g;
    fillRandom(g.bytes);
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

std::string guidToString(const Guid& g) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s(38, '{');
    size_t nibble = 0;
    for (size_t i = 0; i < 36; ++i) {
        if (isDashAt(i)) {
            s[i + 1] = '-';
            continue;
        }
        const uint8_t b = g.bytes[nibble / 2];
        s[i + 1] = digits[(nibble % 2 == 0) ? (b >> 4) : (b & 0x0F)];
        ++nibble;
    }
    s[37] = '}';
    return s;
}

std::optional<Guid> guidFromString(std::string_view text) {
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    const bool grouped = text.size() == 36;
    if (!grouped && text.size() != 32) return std::nullopt;
    Guid g;
    size_t nibble = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (grouped && isDashAt(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int v = hexValue(text[i]);
        if (v < 0) return std::nullopt;
        uint8_t& b = g.bytes[nibble / 2];
        b = static_cast<uint8_t>((nibble % 2 == 0) ? (v << 4) : (b | v));
        ++nibble;
    }
    return g;
}

bool sameGuid(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const auto x = guidFromString(a);
    return x && x == guidFromString(b);
}

}  // namespace os
