#pragma once
// The host's side of what an instance tells and asks its user: error texts, message boxes, and
// what became of each command the user gave. The frame application implements it (on the
// terminal, or scripted in tests); an instance without one answers every box with its default
// button.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/Object.h"

namespace PXKRT02 {

// Message box styles (buttons | icon | default button) and answers, as script code spells them.
namespace msgbox {
inline constexpr int32_t OKOnly = 0;
inline constexpr int32_t OKCancel = 1;
inline constexpr int32_t AbortRetryIgnore = 2;
inline constexpr int32_t YesNoCancel = 3;
inline constexpr int32_t YesNo = 4;
inline constexpr int32_t RetryCancel = 5;
inline constexpr int32_t Critical = 16;
inline constexpr int32_t Question = 32;
inline constexpr int32_t Exclamation = 48;
inline constexpr int32_t Information = 64;
inline constexpr int32_t DefaultButton2 = 256;
inline constexpr int32_t DefaultButton3 = 512;

inline constexpr int32_t OK = 1;
inline constexpr int32_t Cancel = 2;
inline constexpr int32_t Abort = 3;
inline constexpr int32_t Retry = 4;
inline constexpr int32_t Ignore = 5;
inline constexpr int32_t Yes = 6;
inline constexpr int32_t No = 7;

struct Button {
    int32_t answer;
    const char* name;
};

// The buttons a box of style offers, in the order it shows them; a button set the toolkit does
// not know shows OK.
inline std::span<const Button> buttons(int32_t style) {
    static constexpr Button kOK{OK, "OK"}, kCancel{Cancel, "Cancel"}, kAbort{Abort, "Abort"}, kRetry{Retry, "Retry"},
        kIgnore{Ignore, "Ignore"}, kYes{Yes, "Yes"}, kNo{No, "No"};
    struct Set {
        std::array<Button, 3> buttons;
        size_t count;
    };
    static constexpr Set kSets[] = {
        {{kOK}, 1},       {{kOK, kCancel}, 2},    {{kAbort, kRetry, kIgnore}, 3}, {{kYes, kNo, kCancel}, 3},
        {{kYes, kNo}, 2}, {{kRetry, kCancel}, 2},
    };
    const int32_t set = style & 7;
    const Set& s = kSets[set > RetryCancel ? OKOnly : set];
    return {s.buttons.data(), s.count};
}

// The name of an answer ("Yes"), "?" for none a box offers.
inline const char* answerName(int32_t answer) {
    for (int32_t set = OKOnly; set <= RetryCancel; ++set)
        for (const Button& b : buttons(set))
            if (b.answer == answer) return b.name;
    return "?";
}

// The answer of the box's default button (what Enter would give): a second or third default the
// box does not have is its last button, a fourth its first.
inline int32_t defaultAnswer(int32_t style) {
    const auto offered = buttons(style);
    const auto which = static_cast<size_t>((style >> 8) & 3);
    return offered[which > 2 ? 0 : std::min(which, offered.size() - 1)].answer;
}
}  // namespace msgbox

// A text for the user that echoes texts from outside (a name a document gave): its system's own
// words and its echoes kept apart, so whoever shows it marks each echo off as it marks echoes, and
// no echo can end early or pass for the system's words.
struct UserText {
    struct Part {
        std::string text;
        bool echo = false;
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;

    UserText() = default;
    explicit UserText(std::string words) { parts.push_back({std::move(words), false}); }
    UserText& words(std::string text) {
        parts.push_back({std::move(text), false});
        return *this;
    }
    UserText& echo(std::string text) {
        parts.push_back({std::move(text), true});
        return *this;
    }
    // The text in words: each echo between single quotes, as it stands.
    std::string plain() const {
        std::string out;
        for (const Part& p : parts) out += p.echo ? "'" + p.text + "'" : p.text;
        return out;
    }
    bool operator==(const UserText&) const = default;
};

// What became of a command the user gave: a page tells its frame, beside what it shows the user,
// and the runtime tells it of the frame's own upload and download. The frame judges a command by
// this and by what its channel saw, never by the look of a message box.
struct CommandReport {
    enum class Event {
        Begun,       // the work is under way (sent, or queued to be sent); its end follows
        Declined,    // the user answered the command's question No: nothing was sent
        Refused,     // refused before anything was sent
        CarriedOut,  // the work ended as meant: every write answered (a read command: every read)
        Failed,      // the work ended, not as meant
        // The device took the work and was seen going on with it alone (an adjustment): carried out
        // as far as can be told yet. Its end follows, told once the page sees it; nobody need wait
        // for it.
        Continues,
    };
    enum class Work {
        // A command of the user (a button, a command field, the frame's transfer), and a page
        // following a command it gave until it can judge it.
        Command,
        // A page reading the data it shows first; its cyclic reading after that is not reported.
        Reading,
    };
    enum class Cause {
        None,
        Input,         // the page does not take what the user entered
        UserLevel,     // the user's level does not allow it, or the data set is locked
        Running,       // a command of the page is still running
        NoConnection,  // no connection could be made, or there is none to send on
        DeviceCheck,   // the user cancelled the connection at the check of the connected device
        Device,        // a request was refused or got no answer, or never went out
        Closed,        // the page closed before the work ended
        // The device took a start of work it goes on with alone (an adjustment), but the reads
        // after it, all answered, never saw that work running; or one of them was lost or refused,
        // so the page could not follow it; or the device reported at the work's end that it failed.
        NeverSeenRunning,
        FollowFailed,
        ReportedFailed,
        // A start refused while the page still follows the adjustment an earlier one started.
        Following,
    };
    // How work the device goes on with alone stands by the latest read of it (a Continues, told
    // again whenever that changes): going on, and followed or its following given up; or seen to
    // end, carried out or failed (cause), as its end will say unless a later read of the run tells
    // more. The end follows once nothing can change it.
    enum class Standing { Running, GivenUp, CarriedOut, Failed };

    Event event = Event::Begun;
    Work work = Work::Command;
    Cause cause = Cause::None;
    // A Continues: how the work stands (a failed one with its cause and readsUnsent as an end's).
    Standing standing = Standing::Running;
    // Names the run: a Begun and the end that follows it carry the same id (CommandRun); "" for a
    // command refused or declined before it began. An end comes without a Begun only for a page's
    // cyclic reading that fails after its first reading ended (id: the run that failed).
    std::string id = {};
    // What the user was told of it, "" for nothing.
    std::string text = {};
    // An end: a write the command meant never went out (the run stopped before it).
    bool writesUnsent = false;
    // An end: a read the work meant never went out (a Read button stopped before its reads).
    bool readsUnsent = false;
    // What the frame's transfer left out or could not take, and why, in the DTM's words, each fact
    // once: a download's parameters the user's level keeps in the project only, and those it left
    // out (holding no value, or one they cannot hold); an upload's answers not taken, and the
    // parameters the device had no value for or gave one they cannot hold. A frame without a
    // prompt hears them as error messages (IDtmEvents::OnErrorMessage).
    struct Note {
        UserText text;
        // An answer of the device the DTM did not take: the end failed for these notes alone
        // (every other answer was taken), and its verdict names them; the rest are said beside it.
        bool notTaken = false;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes = {};
    // An end, and a Continues so far: the numbers of the transactions the run sent, retries and
    // read-backs among them, ascending; each went to the frame with its number in decimal as its
    // invoke id. What else went over the connection meanwhile is no part of the command.
    std::vector<uint64_t> transactions = {};
    // An end, and a Continues so far: those of its transactions whose answers came but could not be
    // read, and why. What the device did with them is unknown, whatever the frame's channel saw it
    // answer.
    struct Unread {
        uint64_t transaction = 0;
        std::string why;
        bool operator==(const Unread&) const = default;
    };
    std::vector<Unread> unread = {};
    // The end of the frame's transfer that was not carried out: the DTM's own verdict of it, one
    // sentence in plain words, as a prompt's frame says it. A frame without a prompt hears it
    // (IDtmEvents::OnErrorMessage) after the notes, whose answers not taken it says itself.
    std::string verdict = {};
};

struct IPrompt : virtual com::Object {
    virtual void ShowError(const std::string& text) = 0;
    // A text that echoes texts from outside; a prompt that does not tell echoes apart shows it in
    // words.
    virtual void ShowText(const UserText& text) { ShowError(text.plain()); }
    // Several texts of one answer (a document's refusals), handed over at once, in order.
    virtual void ShowTexts(std::vector<UserText> texts) {
        for (const UserText& text : texts) ShowText(text);
    }
    // Returns one of the msgbox answers.
    virtual int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) = 0;
    // What became of a command (see CommandReport).
    virtual void ReportCommand(const CommandReport& report) = 0;
};

}  // namespace PXKRT02
