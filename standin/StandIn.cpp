// A stand-in for the point-of-sale library PosAPI, for the demo and the
// tests: the same three functions, behaving as the scenario in POSAPI_STANDIN
// says (read anew on every call, so a test may switch between calls).
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "CallLog.h"
#include "Platform.h"
#include "Scenario.h"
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

// One call: log it, wait, then answer from `buffer`, which the library keeps
// (the caller copies the reply and never frees it).
const char16_t* Answer(const char* function, Behaviour Scenario::*which, std::u16string& buffer) {
    LogCall(function);
    Outcome outcome;
    [[maybe_unused]] unsigned long code = 0;
    {
        // Everything with a destructor ends here: a crash below must leave
        // nothing half done behind.
        const Behaviour behaviour = LoadScenario(Setting("POSAPI_STANDIN").c_str()).*which;
        std::this_thread::sleep_for(std::chrono::milliseconds(behaviour.delayMs));
        if (behaviour.outcome == Outcome::Throw) throw std::runtime_error(behaviour.text);
        outcome = behaviour.outcome;
        if (outcome == Outcome::Raise) code = std::stoul(behaviour.text, nullptr, 16);
        buffer = posapi::Utf8ToUtf16(behaviour.text);
    }
    switch (outcome) {
        case Outcome::ThrowUnknown:
            throw 42;
        case Outcome::Crash:
            ReadAddressZero();
            return nullptr;
        case Outcome::Null:
            return nullptr;
#if defined(_WIN32)
        case Outcome::Raise:
            RaiseCode(code);
        case Outcome::HandledFault:
            FaultAndRecover();
            return buffer.c_str();
#else
        case Outcome::Raise:
        case Outcome::HandledFault:
            throw std::runtime_error("The faults raise and handled-fault are Windows' own");
#endif
        default:
            return buffer.c_str();
    }
}

}  // namespace
}  // namespace standin

STANDIN_EXPORT const char16_t* checkApi() {
    static std::u16string buffer;
    return standin::AtExportBoundary(
        [] { return standin::Answer("checkApi", &standin::Scenario::checkApi, buffer); });
}

STANDIN_EXPORT const char16_t* getInformation() {
    static std::u16string buffer;
    return standin::AtExportBoundary([] {
        return standin::Answer("getInformation", &standin::Scenario::getInformation, buffer);
    });
}

STANDIN_EXPORT const char16_t* sendData() {
    static std::u16string buffer;
    return standin::AtExportBoundary(
        [] { return standin::Answer("sendData", &standin::Scenario::sendData, buffer); });
}
