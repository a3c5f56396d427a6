// A stand-in for the point-of-sale library PosAPI, for the demo and the
// tests: the same three functions, behaving as the scenario in POSAPI_STANDIN
// says (read anew on every call, so a test may switch between calls).
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "CallLog.h"
#include "Platform.h"
#include "Scenario.h"
#include "UnterminatedText.h"
#include "Utf16.h"
#include "WindowsFaults.h"

#if defined(_WIN32)
#define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace standin {
namespace {

// The null read of the `crash` outcome, hidden from the sanitizers so that
// the processor itself faults, as in a broken library.
[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void ReadAddressZero() {
    const char16_t* volatile nowhere = nullptr;
    [[maybe_unused]] const volatile char16_t first = *nowhere;
}

// `text` with every \u escape of a surrogate (D800-DFFF) written as that raw
// code unit; other escapes, and what an escaped backslash precedes, stay.
std::u16string WithRawSurrogates(const std::u16string& text) {
    const auto hex = [](char16_t c) {
        return c >= u'0' && c <= u'9'   ? c - u'0'
               : c >= u'a' && c <= u'f' ? c - u'a' + 10
               : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                        : -1;
    };
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        int unit = text[i + 1] == u'u' && i + 5 < text.size() ? 0 : -1;
        for (std::size_t k = i + 2; unit >= 0 && k < i + 6; ++k)
            unit = hex(text[k]) < 0 ? -1 : unit * 16 + hex(text[k]);
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out.push_back(static_cast<char16_t>(unit));
            i += 5;
        } else {
            out.append(text, i, 2);
            ++i;
        }
    }
    return out;
}

// Where a reply is kept: the library owns it, the caller copies it and never
// frees it.
struct ReplyBuffer {
    std::u16string text;
    UnterminatedText unterminated;
};

// One call after its start is logged: wait, then answer as the scenario says.
const char16_t* Answer(Behaviour Scenario::*which, ReplyBuffer& buffer) {
    Outcome outcome;
    [[maybe_unused]] unsigned long code = 0;
    {
        // Everything with a destructor ends here: a crash, an abort or a hang
        // below must leave nothing half done behind.
        const Behaviour behaviour = LoadScenario(Setting("POSAPI_STANDIN").c_str()).*which;
        std::this_thread::sleep_for(std::chrono::milliseconds(behaviour.delayMs));
        if (behaviour.outcome == Outcome::Throw) throw std::runtime_error(behaviour.text);
        outcome = behaviour.outcome;
        if (outcome == Outcome::Raise) code = std::stoul(behaviour.text, nullptr, 16);
        buffer.text = posapi::Utf8ToUtf16(behaviour.text);
        if (outcome == Outcome::RawSurrogates) buffer.text = WithRawSurrogates(buffer.text);
    }
    switch (outcome) {
        case Outcome::ThrowUnknown:
            throw 42;
        case Outcome::Crash:
            ReadAddressZero();
            return nullptr;
        case Outcome::Null:
            return nullptr;
        case Outcome::Abort:
            std::abort();
        case Outcome::Hang:
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        case Outcome::SigPipe:
            WriteToBrokenPipe();
            return buffer.text.c_str();
        case Outcome::Unterminated:
            return buffer.unterminated.Assign(buffer.text);
#if defined(_WIN32)
        case Outcome::Raise:
            RaiseCode(code);
        case Outcome::HandledFault:
            FaultAndRecover();
            return buffer.text.c_str();
#else
        case Outcome::Raise:
        case Outcome::HandledFault:
            throw std::runtime_error("The faults raise and handled-fault are Windows' own");
#endif
        default:
            return buffer.text.c_str();
    }
}

// The call as the caller sees it, logged at its start and at its return.
const char16_t* Call(const char* function, Behaviour Scenario::*which, ReplyBuffer& buffer) {
    LogCall(function, CallEvent::Start);
    const char16_t* reply = Answer(which, buffer);
    LogCall(function, CallEvent::Return);
    return reply;
}

}  // namespace
}  // namespace standin

STANDIN_EXPORT const char16_t* checkApi() {
    static standin::ReplyBuffer buffer;
    return standin::AtExportBoundary(
        [] { return standin::Call("checkApi", &standin::Scenario::checkApi, buffer); });
}

STANDIN_EXPORT const char16_t* getInformation() {
    static standin::ReplyBuffer buffer;
    return standin::AtExportBoundary(
        [] { return standin::Call("getInformation", &standin::Scenario::getInformation, buffer); });
}

STANDIN_EXPORT const char16_t* sendData() {
    static standin::ReplyBuffer buffer;
    return standin::AtExportBoundary(
        [] { return standin::Call("sendData", &standin::Scenario::sendData, buffer); });
}
