#pragma once
// The bus log: one line per DP-V1 transaction,
//
//   <time> <read|write> slot=<n> index=<n> data=<hex> error=<hex code|lost> [delay=<ms>]
//
// e.g. "2024-05-02 09:15:03 write slot=0 index=34 data=0999 error=00"; delay is how much later
// the answer arrived, when it did not come at once. The data of a code or password are never
// written: they show as data=********. A connection the device refused is a line of its own:
//
//   <time> connect address=<n> error=refused

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class BusLog {
  public:
    using Sink = std::function<void(const std::string& line)>;
    using Clock = std::function<std::string()>;

    // clock gives the time text of a line; by default the local time "yyyy-mm-dd hh:nn:ss".
    explicit BusLog(Sink sink, Clock clock = {});
    // Appends to the file, one line at a time; a file that cannot be written loses the line,
    // never the transaction, and counts it in lostLines.
    static std::shared_ptr<BusLog> appendingTo(const std::string& path, Clock clock = {});

    // Lines the file did not take.
    int lostLines() const { return lostLines_; }

    // error: the DP-V1 error code, nullopt when the device did not answer.
    void transaction(bool write, uint8_t slot, uint8_t index, const std::vector<uint8_t>& data,
                     std::optional<uint8_t> error, bool secret, int64_t delayMs = 0);
    void refusedConnection(int busAddress);

  private:
    Sink sink_;
    Clock clock_;
    int lostLines_ = 0;
};

}  // namespace host
