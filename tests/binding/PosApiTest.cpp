// The guarded wrappers, against the stand-in PosAPI library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "MatchesPattern.h"
#include "PosApi.h"
#include "StandInControl.h"
#include "Utf16.h"

namespace {

using posapi::CallCheckApi;
using posapi::CallGetInformation;
using posapi::CallSendData;
using posapi::Utf16ToUtf8;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing_standin::StandInControl;

using Wrapper = bool (*)(std::u16string&);

struct Result {
    bool returned;
    std::string text;  // UTF-8, for readable failures
};

Result Call(Wrapper wrapper) {
    std::u16string out = u"left over from before";
    const bool returned = wrapper(out);
    return {returned, Utf16ToUtf8(out)};
}

TEST(PosApi, CopiesTheWholeReplyExactly) {
    // Cyrillic, a character outside the basic plane and a line break.
    const auto control = StandInControl::WithFile(
        R"({"checkApi": {"reply": "{\"message\":\"Хэвийн \ud83d\ude00\r\nOK\"}"}})");
    std::u16string out;
    ASSERT_TRUE(CallCheckApi(out));
    EXPECT_EQ(out, u"{\"message\":\"Хэвийн \U0001F600\r\nOK\"}");
}

TEST(PosApi, RepliesOfTheHealthyLibrary) {
    const StandInControl control("");  // unset: the healthy terminal
    const Result check = Call(&CallCheckApi);
    EXPECT_TRUE(check.returned);
    EXPECT_THAT(check.text, StartsWith(R"({"success":true)"));
    const Result information = Call(&CallGetInformation);
    EXPECT_TRUE(information.returned);
    EXPECT_THAT(information.text, ::testing::HasSubstr(R"("registerNo":"5012345")"));
}

struct FailureCase {
    const char* name;
    const char* scenario;  // a built-in name, or a scenario file's content
    Wrapper wrapper;
    std::string message;  // regular expression

    friend void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }
};

class WrapperFailure : public ::testing::TestWithParam<FailureCase> {};

#if defined(_WIN32) && defined(__i386__)
// Raised there as a Delphi library raises an object that is no Exception.
const std::string kUnknownTypeMessage =
    "Exception 0x0EEDFADE at address 0x[0-9a-f]+ in module 'PosAPI\\.dll'";
#else
const std::string kUnknownTypeMessage =
    "The PosAPI function getInformation failed with an exception of unknown type";
#endif

TEST_P(WrapperFailure, BecomesFalseWithTheMessage) {
    const std::string scenario = GetParam().scenario;
    const auto control =
        scenario.front() == '{' ? StandInControl::WithFile(scenario) : StandInControl(scenario);
    const Result result = Call(GetParam().wrapper);
    EXPECT_FALSE(result.returned);
    EXPECT_THAT(result.text, MatchesPattern(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    PosApi, WrapperFailure,
    ::testing::Values(
        FailureCase{"Exception", "check-fails", &CallCheckApi,
                    "PosAPI-ийн тохиргооны файл олдсонгүй\\."},
        FailureCase{"ExceptionOfUnknownType", R"({"getInformation": {"fault": "throw-unknown"}})",
                    &CallGetInformation, kUnknownTypeMessage},
        FailureCase{"ProcessorFault", "crash", &CallSendData,
                    "Access violation at address 0x[0-9a-f]+ in module '" +
                        std::string(testing_standin::kLibraryModule) + "'\\. Read of address 0x0"},
        FailureCase{"UnknownScenario", "nonsense", &CallCheckApi,
                    "Unknown PosAPI stand-in scenario 'nonsense'"},
        FailureCase{"UnreadableScenarioFile", "/nonexistent/scenario.json", &CallSendData,
                    "Cannot read the PosAPI stand-in scenario file '/nonexistent/"
                    "scenario\\.json'"},
        FailureCase{"NullReply", "null-reply", &CallCheckApi,
                    "The PosAPI function checkApi returned no reply"},
        FailureCase{"MalformedScenarioFile", R"({"sendData": {"fault": "explode"}})", &CallSendData,
                    "PosAPI stand-in scenario file '.*': expected a fault \\(throw, "
                    "throw-unknown, crash, null, .*\\) at offset [0-9]+, got 'explode'"}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(_WIN32)
const std::string kRaisedInLibrary = "Exception 0xE0000001 at address 0x[0-9a-f]+ in module '" +
                                     std::string(testing_standin::kLibraryModule) + "'";

// An exception of the library's own code, escaping each function.
INSTANTIATE_TEST_SUITE_P(
    WindowsExceptions, WrapperFailure,
    ::testing::Values(FailureCase{"CheckApiRaises",
                                  R"({"checkApi": {"fault": "raise", "code": "0xE0000001"}})",
                                  &CallCheckApi, kRaisedInLibrary},
                      FailureCase{"GetInformationRaises",
                                  R"({"getInformation": {"fault": "raise", "code": "0xe0000001"}})",
                                  &CallGetInformation, kRaisedInLibrary},
                      FailureCase{"SendDataRaises",
                                  R"({"sendData": {"fault": "raise", "code": "0xE0000001"}})",
                                  &CallSendData, kRaisedInLibrary}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PosApi, FaultsTheLibraryHandlesItselfLeaveCallsAndRepliesAlone) {
    const auto control = StandInControl::WithFile(
        R"({"checkApi": {"fault": "handled-fault"},
            "getInformation": {"fault": "handled-fault", "reply": {"registerNo": "77"}},
            "sendData": {"fault": "handled-fault", "delayMs": 10}})");
    const Result check = Call(&CallCheckApi);
    const Result information = Call(&CallGetInformation);
    const Result upload = Call(&CallSendData);
    EXPECT_TRUE(check.returned);
    EXPECT_THAT(check.text, StartsWith(R"({"success":true)"));
    EXPECT_TRUE(information.returned);
    EXPECT_EQ(information.text, R"({"registerNo": "77"})");
    EXPECT_TRUE(upload.returned);
    EXPECT_EQ(upload.text, R"({"success":true,"errorCode":"","message":"","count":37})");
    EXPECT_THAT(control.CalledFunctions(), ElementsAre("checkApi", "getInformation", "sendData"));
}
#endif

// The guard also turns an abort inside the library, and a reply whose end
// cannot be read, into failures of their own.
INSTANTIATE_TEST_SUITE_P(
    GuardedFailures, WrapperFailure,
    ::testing::Values(
        FailureCase{"Abort", "abort", &CallSendData, "The PosAPI function sendData aborted"},
        FailureCase{"UnterminatedReply", "unterminated", &CallSendData,
                    "The reply of the PosAPI function sendData could not be read: it has no end "
                    "before unreadable memory at address 0x[0-9a-f]+000"},
        FailureCase{"UnterminatedEmptyReply",
                    R"({"checkApi": {"fault": "unterminated", "reply": ""}})", &CallCheckApi,
                    "The reply of the PosAPI function checkApi could not be read: it has no end "
                    "before unreadable memory at address 0x[0-9a-f]+000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PosApi, LibraryAnswersAgainAfterAnAbort) {
    const StandInControl control("abort");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Call(&CallSendData).text, "The PosAPI function sendData aborted");
        EXPECT_TRUE(Call(&CallCheckApi).returned);
    }
    const auto calls = control.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[0].returned) << "an aborted call does not return";
    EXPECT_TRUE(calls[1].returned);
}

TEST(PosApi, CallsGoToTheLibraryInOrderOnTheCallingThread) {
    const StandInControl control("crash");
    Call(&CallCheckApi);
    Call(&CallGetInformation);
    Call(&CallSendData);  // faults inside the library
    Call(&CallCheckApi);  // and the library still answers afterwards
    EXPECT_THAT(control.CalledFunctions(),
                ElementsAre("checkApi", "getInformation", "sendData", "checkApi"));
    for (const auto& call : control.Calls())
        EXPECT_EQ(call.thread, testing_standin::ThisThreadId());
}

}  // namespace
