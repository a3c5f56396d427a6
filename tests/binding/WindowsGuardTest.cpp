// The fault guard with what libraries on Windows raise: exceptions of any
// code, Delphi's exceptions with their messages, faults that a library
// handles itself, and abort().
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Failure.h"
#include "FaultGuard.h"
#include "FaultTestPlatform.h"
#include "MatchesPattern.h"
#include "WindowsFaults.h"

namespace {

using posapi::CallGuarded;
using posapi::Failure;

const std::string kInOwnModule = " at address 0x[0-9a-f]+ in module 'binding_tests\\.exe'";

std::string FailureOf(posapi::LibraryFunction function, const char* name = "test") {
    try {
        const auto reply = CallGuarded(function, name);
        return "no failure: " + std::to_string(reply.length) + " code units";
    } catch (const Failure& failure) {
        return failure.what();
    }
}

const char16_t* Hello() {
    return u"Сайн уу";
}

// --- exceptions of any code --------------------------------------------------

const char16_t* RaiseOwnCode() {
    standin::RaiseCode(0xE0000001);
}

// Microsoft's C++ throw, as far as its code goes.
const char16_t* RaiseMicrosoftCpp() {
    standin::RaiseCode(0xE06D7363);
}

// A continuable exception that nobody inside handles.
const char16_t* RaiseContinuable() {
    RaiseException(0x20000042, 0, 0, nullptr);
    return u"went on";
}

// Delphi's code with an object pointer that points nowhere.
const char16_t* RaiseDelphiWithBadObject() {
    const ULONG_PTR arguments[2] = {0, 0x10};
    RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 2, arguments);
    return nullptr;
}

struct ExceptionCase {
    const char* name;
    posapi::LibraryFunction function;
    std::string message;  // regular expression

    friend void PrintTo(const ExceptionCase& c, std::ostream* out) { *out << c.name; }
};

class EscapingException : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(EscapingException, BecomesFailureNamingCodeAddressAndRaisingModule) {
    EXPECT_THAT(FailureOf(GetParam().function), MatchesPattern(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    WindowsGuard, EscapingException,
    ::testing::Values(
        ExceptionCase{"OwnCode", &RaiseOwnCode, "Exception 0xE0000001" + kInOwnModule},
        ExceptionCase{"MicrosoftCpp", &RaiseMicrosoftCpp, "Exception 0xE06D7363" + kInOwnModule},
        ExceptionCase{"Continuable", &RaiseContinuable, "Exception 0x20000042" + kInOwnModule},
        ExceptionCase{"DelphiWithUnreadableObject", &RaiseDelphiWithBadObject,
                      "Exception 0x0EEDFADE" + kInOwnModule}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Delphi's exceptions -----------------------------------------------------

// The message the next Delphi exception raised by RaiseDelphi carries.
const char* gDelphiMessage = nullptr;

const char16_t* RaiseDelphi() {
    standin::PrepareDelphiException(gDelphiMessage);
    standin::RaisePreparedDelphiException();
}

std::string DelphiFailure(const char* message) {
    gDelphiMessage = message;
    return FailureOf(&RaiseDelphi);
}

TEST(WindowsGuard, DelphiExceptionGivesItsMessageAsItStands) {
    EXPECT_EQ(DelphiFailure("Мэдээллийн сан түгжигдсэн байна. <b>&1</b>"),
              "Мэдээллийн сан түгжигдсэн байна. <b>&1</b>");
    EXPECT_EQ(DelphiFailure("\xF0\x9F\x98\x80 outside the basic plane"),
              "\xF0\x9F\x98\x80 outside the basic plane");
}

TEST(WindowsGuard, DelphiExceptionWithoutMessageNamesCodeAndModule) {
    EXPECT_THAT(DelphiFailure(""), MatchesPattern("Exception 0x0EEDFADE" + kInOwnModule));
    EXPECT_THAT(DelphiFailure(nullptr), MatchesPattern("Exception 0x0EEDFADE" + kInOwnModule));
}

TEST(WindowsGuard, LongDelphiMessageIsCutWithoutSplittingACharacter) {
    // 4095 letters, then characters of two code units each: the limit of
    // 4096 code units falls in the middle of the first.
    std::string text(4095, 'x');
    for (int i = 0; i < 10; ++i) text += "\xF0\x9F\x98\x80";
    EXPECT_EQ(DelphiFailure(text.c_str()), std::string(4095, 'x') + "…");
}

// --- what the library handles itself -----------------------------------------

const char16_t* FaultAndRecover() {
    standin::FaultAndRecover();
    return u"recovered";
}

TEST(WindowsGuard, FaultTheLibraryHandlesItselfLeavesTheCallAlone) {
    for (int i = 0; i < 3; ++i) {
        const auto reply = CallGuarded(&FaultAndRecover, "test");
        EXPECT_EQ(std::u16string(reply.text, reply.length), u"recovered");
    }
}

TEST(WindowsGuard, GuardsAgainAfterAForeignException) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_THAT(FailureOf(&RaiseOwnCode), ::testing::StartsWith("Exception 0xE0000001"));
        EXPECT_EQ(CallGuarded(&Hello, "test").length, 7u);
    }
}

// --- abort() -----------------------------------------------------------------

const char16_t* Abort() {
    std::abort();
}

// abort() of the Universal C Runtime, which a library built by a recent
// Microsoft compiler uses, beside the msvcrt.dll of GCC's programs.
using AbortFunction = void(__cdecl*)();
AbortFunction gUcrtAbort = nullptr;

const char16_t* AbortInUcrt() {
    gUcrtAbort();
    return nullptr;
}

TEST(WindowsGuard, AbortInsideAGuardedCallBecomesFailure) {
    EXPECT_EQ(FailureOf(&Abort, "sendData"), "The PosAPI function sendData aborted");
    EXPECT_EQ(FailureOf(&Abort, "checkApi"), "The PosAPI function checkApi aborted");
    EXPECT_EQ(CallGuarded(&Hello, "test").length, 7u);
}

TEST(WindowsGuard, AbortOfTheUniversalRunTimeBecomesFailure) {
    HMODULE ucrt = LoadLibraryW(L"ucrtbase.dll");
    ASSERT_NE(ucrt, nullptr);
    gUcrtAbort =
        reinterpret_cast<AbortFunction>(reinterpret_cast<void*>(GetProcAddress(ucrt, "abort")));
    ASSERT_NE(gUcrtAbort, nullptr);
    EXPECT_EQ(FailureOf(&AbortInUcrt, "getInformation"),
              "The PosAPI function getInformation aborted");
    EXPECT_EQ(FailureOf(&AbortInUcrt, "getInformation"),
              "The PosAPI function getInformation aborted");
}

class WindowsGuardDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The C run-time's default for SIGABRT: the process ends with status 3.
TEST_F(WindowsGuardDeathTest, AbortOutsideAGuardedCallStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            CallGuarded(&Hello, "test");
            FailureOf(&Abort);
            std::abort();
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(WindowsGuardDeathTest, ForeignExceptionOutsideAGuardedCallStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            fault_test::LetUnhandledFaultsEndTheProcess();
            FailureOf(&RaiseOwnCode);
            RaiseOwnCode();
        },
        ::testing::ExitedWithCode(static_cast<int>(0xE0000001)), "");
}

}  // namespace
