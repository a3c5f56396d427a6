// The fault guard with functions of our own standing in for library code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "Failure.h"
#include "FaultGuard.h"
#include "FaultTestPlatform.h"
#include "MatchesPattern.h"

namespace {

using fault_test::FaultCase;
using fault_test::kOwnModule;
using posapi::CallGuarded;
using posapi::Failure;

[[NO_SANITIZE]] const char16_t* ReadNull() {
    const char16_t* volatile nowhere = nullptr;
    return reinterpret_cast<const char16_t*>(*nowhere);
}

[[NO_SANITIZE]] const char16_t* WriteLowAddress() {
    char16_t* volatile somewhere = reinterpret_cast<char16_t*>(0x10);
    *somewhere = u'x';
    return nullptr;
}

[[NO_SANITIZE]] const char16_t* DivideByZero() {
    volatile int seven = 7;  // 1 / x would be compiled without a division
    volatile int zero = 0;
    volatile int result = seven / zero;
    return result ? u"" : nullptr;
}

[[NO_SANITIZE]] const char16_t* IllegalInstruction() {
    __builtin_trap();  // ud2 on x86_64, which raises SIGILL
}

[[NO_SANITIZE]] int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return depth < 0 ? 0 : Recurse(depth + 1) + frame[0];
}

[[NO_SANITIZE]] const char16_t* OverflowStack() {
    return reinterpret_cast<const char16_t*>(static_cast<std::intptr_t>(Recurse(0)));
}

const char16_t* Hello() {
    return u"Сайн уу";
}
const char16_t* NullReply() {
    return nullptr;
}
const char16_t* Throws() {
    throw std::runtime_error("refused");
}

std::string FailureOf(posapi::LibraryFunction function) {
    try {
        CallGuarded(function, "test");
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

TEST(FaultGuard, ReturnsTheReplyAndItsLength) {
    const auto reply = CallGuarded(&Hello, "test");
    EXPECT_EQ(std::u16string(reply.text, reply.length), u"Сайн уу");
    const auto none = CallGuarded(&NullReply, "test");
    EXPECT_EQ(none.text, nullptr);
    EXPECT_EQ(none.length, 0u);
}

TEST(FaultGuard, PassesExceptionsOnUnchanged) {
    EXPECT_THROW(CallGuarded(&Throws, "test"), std::runtime_error);
}

class FaultBecomesFailure : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultBecomesFailure, NamingFaultAddressAndModule) {
    EXPECT_THAT(FailureOf(GetParam().function), MatchesPattern(GetParam().message));
}

const std::string kInOwnModule =
    " at address 0x[0-9a-f]+ in module '" + std::string(kOwnModule) + "'";

std::vector<FaultCase> FaultCases() {
    std::vector<FaultCase> cases = {
        {"NullRead", &ReadNull, "Access violation" + kInOwnModule + "\\. Read of address 0x0"},
        {"Write", &WriteLowAddress,
         "Access violation" + kInOwnModule + "\\. Write of address 0x10"},
        {"DivisionByZero", &DivideByZero, "Integer division by zero" + kInOwnModule},
        {"IllegalInstruction", &IllegalInstruction, "Illegal instruction" + kInOwnModule}};
    for (const FaultCase& fault : fault_test::PlatformFaultCases()) cases.push_back(fault);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FaultGuard, FaultBecomesFailure, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaultGuard, GuardsAgainAfterAFault) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_THAT(FailureOf(&ReadNull), ::testing::StartsWith("Access violation"));
        EXPECT_EQ(CallGuarded(&Hello, "test").length, 7u);
    }
}

TEST(FaultGuard, StackOverflowBecomesFailure) {
    std::string first;
    std::string second;
    fault_test::OnSmallStack([&] {
        first = FailureOf(&OverflowStack);
        second = FailureOf(&OverflowStack);  // the guard page is still there
    });
    EXPECT_THAT(first, MatchesPattern("Stack overflow" + kInOwnModule));
    EXPECT_EQ(second.substr(0, 14), "Stack overflow");
}

TEST(FaultGuard, EachThreadHasItsOwnGuard) {
    std::string faulted;
    std::u16string replied;
    std::thread faulting([&] { faulted = FailureOf(&ReadNull); });
    std::thread replying([&] {
        for (int i = 0; i < 100; ++i) {
            const auto reply = CallGuarded(&Hello, "test");
            replied.assign(reply.text, reply.length);
        }
    });
    faulting.join();
    replying.join();
    EXPECT_THAT(faulted, ::testing::StartsWith("Access violation"));
    EXPECT_EQ(replied, u"Сайн уу");
}

// Our own faults must never be hidden: outside a guarded call the fault
// reaches whoever handled it before (a sanitizer) or the default action.
#if defined(_WIN32)
#define EXPECT_CRASH_BY_NULL_READ(statement)               \
    EXPECT_EXIT(                                           \
        {                                                  \
            fault_test::LetUnhandledFaultsEndTheProcess(); \
            statement;                                     \
        },                                                 \
        ::testing::ExitedWithCode(fault_test::kAccessViolationExitCode), "")
#elif defined(__SANITIZE_ADDRESS__)
#define EXPECT_CRASH_BY_NULL_READ(statement) EXPECT_DEATH(statement, "AddressSanitizer: SEGV")
#elif defined(__SANITIZE_THREAD__)
#define EXPECT_CRASH_BY_NULL_READ(statement) EXPECT_DEATH(statement, "ThreadSanitizer: SEGV")
#else
#define EXPECT_CRASH_BY_NULL_READ(statement) \
    EXPECT_EXIT(statement, ::testing::KilledBySignal(SIGSEGV), "")
#endif

class FaultGuardDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FaultGuardDeathTest, FaultAfterAGuardedCallStillCrashes) {
    EXPECT_CRASH_BY_NULL_READ({
        CallGuarded(&Hello, "test");
        ReadNull();
    });
}

TEST_F(FaultGuardDeathTest, FaultAfterACaughtFaultStillCrashes) {
    EXPECT_CRASH_BY_NULL_READ({
        FailureOf(&ReadNull);
        ReadNull();
    });
}

#if !defined(_WIN32)
[[noreturn]] const char16_t* Abort() {
    std::abort();
}

// abort() leaves glibc's own state as it found it: it aborts anew, and the
// guard catches each abort.
TEST(FaultGuard, GuardsAgainAfterAnAbort) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FailureOf(&Abort), "The PosAPI function test aborted");
        EXPECT_EQ(CallGuarded(&Hello, "test").length, 7u);
    }
}

TEST_F(FaultGuardDeathTest, AbortOutsideAGuardedCallStillAborts) {
    EXPECT_EXIT(
        {
            FailureOf(&Abort);
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
}

std::atomic<bool> gInSlowCall{false};

const char16_t* Slow() {
    gInSlowCall = true;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    return u"";
}

// Only the thread inside the guarded call is guarded: an abort on any other
// thread meanwhile ends the process.
TEST_F(FaultGuardDeathTest, AbortOnAnotherThreadDuringAGuardedCallStillAborts) {
    EXPECT_EXIT(
        {
            std::thread([] { CallGuarded(&Slow, "test"); }).detach();
            while (!gInSlowCall) std::this_thread::yield();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
}

// Sent from outside, SIGABRT is no abort inside the library.
TEST_F(FaultGuardDeathTest, SigabrtSentDuringAGuardedCallStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            std::thread([] { CallGuarded(&Slow, "test"); }).detach();
            while (!gInSlowCall) std::this_thread::yield();
            // Only the thread in the guarded call may take it.
            sigset_t abortOnly;
            sigemptyset(&abortOnly);
            sigaddset(&abortOnly, SIGABRT);
            pthread_sigmask(SIG_BLOCK, &abortOnly, nullptr);
            const pid_t self = getpid();
            if (fork() == 0) {
                kill(self, SIGABRT);
                _exit(0);
            }
            std::this_thread::sleep_for(std::chrono::seconds(10));
        },
        ::testing::KilledBySignal(SIGABRT), "");
}
#endif

TEST_F(FaultGuardDeathTest, FaultAfterALibraryExceptionStillCrashes) {
    EXPECT_CRASH_BY_NULL_READ({
        try {
            CallGuarded(&Throws, "test");
        } catch (const std::exception&) {
        }
        ReadNull();
    });
}

}  // namespace
