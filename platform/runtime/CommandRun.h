#pragma once
// One command's life as the frame learns it (IDTMContext::ReportCommand). Begin reports Begun and
// returns the run; the run is ended once, with its result, and a second end does nothing. A run
// let go of before its end reports itself ended, not carried out, as Closed: a forgotten end can
// never read as a command nobody gave. Every end names the transactions its process sent, so the
// frame judges the command by its own exchanges, not by what else went over the connection.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/IPrompt.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// Where a process that did not succeed failed, as a command's report names it.
CommandReport::Cause failureCause(int32_t result);

class CommandRun {
  public:
    // A run judged by its writes, before it is reported.
    struct WriteEnd {
        CommandReport end;
        bool writeFailed = false;  // a write got no answer or an error answer (not merely cancelled)
        // No write failed so, but the answer of one could not be read: it may have been carried out.
        bool writeUnknown = false;
    };

    // Reports Begun under id for the work of the process processId ("": id itself); nothing is
    // reported without a context.
    static CommandRun Begin(const IDTMContextPtr& context, const std::string& id,
                            CommandReport::Work work = CommandReport::Work::Command, const std::string& processId = {});

    CommandRun(CommandRun&& other) noexcept;
    CommandRun& operator=(CommandRun&& other) noexcept;
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;
    ~CommandRun();

    const std::string& id() const { return id_; }

    // The end judged by the process's result alone: carried out when every request of it was
    // answered without an error (a reading, an upload).
    CommandReport ByResult(int32_t result) const;
    // A read the process meant failed without going out (its run stopped before it).
    bool ReadsUnsent() const;
    // The end judged by the writes: carried out when every write went out and was answered
    // without an error, whatever became of the reads after them. A run that never got its
    // connection, or was cancelled, failed whatever its requests say; so did one a write of which
    // got an answer that could not be read, though the device may have carried that write out.
    WriteEnd ByWrites(int32_t result) const;

    // Takes in the transactions the process's last run sent (and those whose answers it could not
    // read), for a run that spans several runs of its process (a poll); End takes in those of the
    // last one itself.
    void Collect();
    // Whether the process's runs are the run's (on by default). Off, what the process sends is
    // another's (a later start on the same group) until it is on again; what was sent meanwhile
    // never becomes the run's.
    void Collecting(bool on);
    // Reports that the device goes on with the work alone (CommandReport::Event::Continues) with
    // the transactions so far, standing as stand says (its standing, and the cause and readsUnsent
    // of a failed one); again only when that changes. The end follows with End. Nothing once ended.
    void Continues(const CommandReport& stand = {});
    bool continues() const { return told_.has_value(); }
    // Reports the end (its id, work and transactions are the run's); True when it was carried
    // out. A run already ended reports nothing and gives False.
    bool End(CommandReport end);

  private:
    CommandRun(const IDTMContextPtr& context, std::string id, CommandReport::Work work, std::string processId);
    void closeIfOpen() noexcept;

    std::weak_ptr<IDTMContext> context_;
    std::string id_;
    std::string processId_;
    CommandReport::Work work_ = CommandReport::Work::Command;
    std::vector<uint64_t> sent_;  // the numbers of the transactions taken in, each once, ascending
    uint64_t skipped_ = 0;        // the process's transactions up to this one are not the run's
    bool collecting_ = true;
    std::vector<CommandReport::Unread> unread_;
    bool ended_ = false;
    // How the last Continues told the run stood: what a later one says again only where it changed.
    struct Told {
        CommandReport::Standing standing;
        CommandReport::Cause cause;
        bool readsUnsent;
        bool operator==(const Told&) const = default;
    };
    std::optional<Told> told_;
};

}  // namespace PXKRT02
