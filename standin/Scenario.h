#pragma once

#include <string>

// How the stand-in PosAPI library behaves, chosen by POSAPI_STANDIN.
namespace standin {

enum class Outcome {
    Reply,          // returns `text`
    Throw,          // throws std::runtime_error with `text` as its message
    ThrowUnknown,   // throws something that is no std::exception
    Crash,          // reads address 0
    Null,           // returns a null pointer
    Abort,          // calls abort()
    Hang,           // never returns
    SigPipe,        // writes to a pipe whose reader is gone, then returns `text`
    Unterminated,   // returns `text` without its NUL, ending where unreadable memory begins
    RawSurrogates,  // returns `text` with its escaped surrogates (\u escapes of D800-DFFF) raw
    Raise,          // raises the exception code in `text`, "0x" and hex digits (Windows)
    HandledFault,   // faults, handles the fault itself and returns `text` (Windows)
};

// Whether a call with this outcome answers with `text` as its reply, when it
// returns at all.
constexpr bool AnswersWithText(Outcome outcome) {
    return outcome == Outcome::Reply || outcome == Outcome::SigPipe ||
           outcome == Outcome::Unterminated || outcome == Outcome::RawSurrogates ||
           outcome == Outcome::HandledFault;
}

struct Behaviour {
    Outcome outcome = Outcome::Reply;
    std::string text;  // UTF-8: the reply, or the message of the exception
    int delayMs = 0;   // waited before the outcome
};

struct Scenario {
    Behaviour checkApi;
    Behaviour getInformation;
    Behaviour sendData;
};

// The scenario that POSAPI_STANDIN names: a built-in scenario's name, or the
// path of a scenario file (anything with a slash or a backslash, or ending in
// ".json"); the scenario `healthy` when unset or empty. Throws
// std::runtime_error when the name is unknown or the file cannot be read.
Scenario LoadScenario(const char* setting);

// The built-in scenario of that name; throws std::runtime_error when unknown.
Scenario BuiltInScenario(const std::string& name);

// The scenario in a file (see ScenarioFile.cpp for its form); throws
// std::runtime_error when it cannot be read or is malformed.
Scenario ReadScenarioFile(const std::string& path);

}  // namespace standin
