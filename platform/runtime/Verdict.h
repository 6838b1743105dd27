#pragma once
// The one judge of what became of a command: a click on a page, an upload or a download. It reads
// what the command's page (or, for a transfer, the runtime) reported of it and the exchanges its
// work had with the device, and says it with one table of words. Clicks and transfers are judged by
// the same rules. The frame judges each command by what its channel saw; the runtime judges the
// frame's transfers by what it saw of its own transactions, and tells a frame that cannot hear its
// reports that very sentence. Its texts are as the frame shows them: what the page, the device and
// the channel said is escaped in them (ui::printable), and the caller gives the subject escaped
// (ui::echo), so a line that holds them is printed as it stands; asked for plain words, it escapes
// nothing.

#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/runtime/Exchange.h"
#include "platform/runtime/IPrompt.h"

namespace PXKRT02 {

// What happened while one command's work lasted.
struct Happened {
    // The command as a sentence names it, as shown: "'ctlProtect.cmdRead'", "the download".
    std::string subject;
    // What the channel exchanged with the device meanwhile. The command is judged by its own
    // transactions, those its runs' ends name, and by the connection; the rest (the cyclic reading
    // of the pages beside it) tells only what stopped it before its write went out.
    std::span<const Exchange> exchanges = {};
    // Exchanges on their way when the command began that settled meanwhile.
    std::span<const Exchange> earlier = {};
    // What the page, or the runtime, reported meanwhile, in order.
    std::span<const CommandReport> reports = {};
    // The page had no connection when the command was given: the exchange that ended it.
    std::optional<Exchange> connectionGone = {};
    // The frame stopped waiting before the work ended (it ended the connections itself).
    bool unfinished = false;
    // The subject is a text typed, which sends nothing: a refusal of it says only that.
    bool typed = false;
    // A field of the page holds a text typed into it that it did not take: the field as the line
    // names it ("'ctlProtect.ctlParameter(0)'"), "" for none. A refusal of what was entered names
    // that text as its reason, not what the page holds instead.
    std::string refusedText = {};
    // The words as they are, for whoever shows them to escape (an instance telling its frame).
    bool plain = false;
};

struct Verdict {
    enum class Kind {
        NoCommand,      // the click gave the device no command
        Declined,       // the user answered the command's question No: nothing was sent
        CarriedOut,     // the command did what it meant; the text may add what was cut off after it
        NotCarriedOut,  // refused before anything was sent, failed, or partly carried out
        Unknown,        // every write went out and one got no answer: the device may have carried it out
    };
    Kind kind = Kind::NoCommand;
    std::string subject = {};
    // The sentence, beginning with the subject: "'b' was not carried out: ...".
    std::string text = {};
    // Carried out, and reads after its writes went unanswered.
    bool cutOff = false;
    // Not carried out only for the answers it names as not taken: every other answer is in.
    bool restTaken = false;
    // The word the frame's line for it begins with ("Done", "Cut off", "Failed" ...).
    std::string label = {};
    // The subject is a text typed (refused as the page refuses a click), not a click.
    bool typed = false;
    // Refused before anything was sent: the page held it back or refused it.
    bool refused = false;

    bool failed() const { return kind == Kind::NotCarriedOut || kind == Kind::Unknown; }
    // The frame's line: "Failed: 'b' was not carried out: ...".
    std::string line() const { return label + ": " + text; }
};

Verdict judge(const Happened& happened);

// The runs of reports the device goes on with alone (seen going on) that have not ended: a click
// that has one is judged once they end, or once its command ends while they still go on.
std::set<std::string> goingOn(std::span<const CommandReport> reports);

// The verdicts of a command's clicks that failed and of its texts typed that were refused, in
// order, as the command's one error line: the first one's sentence, and the others named in their
// own verdicts' words; then how many of the texts typed were not taken (notTaken: their lines, in
// order), the first of them said where nothing was refused or failed.
std::string failedLine(std::span<const Verdict> failed, std::span<const std::string> notTaken = {});

}  // namespace PXKRT02
