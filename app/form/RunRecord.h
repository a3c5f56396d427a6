#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WindowView.h"

// One record of each run for the system's log (the journal, the Event Log),
// where the administrator of many terminals reads why one has not sent: the
// outcome, the failure exactly as the window showed it, and the facts the
// library's replies gave. Decided here; a platform's writer only sends it.
namespace run_record {

enum class Outcome { Sent, NotSent, AlreadyRunning };

// A record's weight, as each log names it (journal priority, event type).
enum class Level { Information, Notice, Error };

// What the send cycle told its window, as the window got it (texts bounded
// as a label shows them), collected by the window's view.
struct RunFacts {
    std::optional<std::u16string> statusText;  // the last one set
    // cxLabel1..cxLabel9 at [0]..[8]; empty where never set.
    std::array<std::optional<std::u16string>, 9> labels;
    // What the job found; empty when it never said (it did not end).
    std::optional<cycle::CycleOutcome> outcome;
    // From the program's start to the job's end.
    std::chrono::milliseconds duration{0};
};

// One fact of its own, under a name both logs use: a journal field, an
// event's insertion string (numbered in the order of kFacts).
struct Fact {
    const char* name;
    std::u16string value;
};

struct Record {
    Outcome outcome = Outcome::NotSent;
    Level level = Level::Error;
    // The journal's MESSAGE_ID and the event ID, one per outcome.
    const char* messageId = "";
    std::uint16_t eventId = 0;
    // The line every reader shows: the outcome and, when not sent, the
    // failure text as the window showed it.
    std::u16string message;
    // Only the facts the run had, in the order of kFacts.
    std::vector<Fact> facts;
};

// The names of the facts, in the order the Event Log's message table numbers
// its insertion strings (%2 is the first; %1 is the message).
inline constexpr std::array<const char*, 10> kFacts = {
    "FAILURE_TEXT",   "TAX_AUTHORITY_CODE", "TERMINAL_ID",   "UNSENT_RECEIPTS", "LIBRARY_STATE",
    "DATABASE_STATE", "DATABASE_MESSAGE",   "NETWORK_STATE", "NETWORK_MESSAGE", "DURATION_MS"};

inline constexpr char16_t kWorking[] = u"working";
inline constexpr char16_t kNotWorking[] = u"not working";

// The record of a run whose send cycle's job has ended (or never will).
Record AfterCycle(const RunFacts& facts);
// The record of a run that found another in progress and did nothing.
Record AlreadyRunning(std::chrono::milliseconds duration);

// What a log with numbered strings gets (the Event Log's %1, %2, ...): the
// message, then every fact at its place in kFacts, an absent one empty.
std::vector<std::u16string> InsertionStrings(const Record& record);

// Time since the program started (since this library was loaded).
std::chrono::milliseconds SinceStart();

}  // namespace run_record
