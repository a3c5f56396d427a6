// The stand-in library's own behaviours that the other tests build on: its
// call log and its fault kinds, called directly, with no guard around them.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>

#include "PosApi.h"
#include "StandInControl.h"

namespace {

using namespace std::chrono_literals;
using testing_standin::StandInControl;

// The reply of sendData in the scenario `instant`.
const std::u16string kUploadSent = uR"({"success":true,"errorCode":"","message":"","count":37})";

// SIGPIPE ignored while it lives, as a program that wants a failed write
// rather than its end; Windows has no such signal.
class BrokenPipesIgnored {
public:
#if defined(_WIN32)
    BrokenPipesIgnored() = default;
#else
    // std::signal returns the handler in force before, which the destructor puts back so later
    // tests see SIGPIPE as they did before.
    BrokenPipesIgnored() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~BrokenPipesIgnored() {
        std::signal(SIGPIPE, previous_);
    }

private:
    void (*previous_)(int);
#endif
};

class StandInDeathTest : public ::testing::Test {
protected:
    // In the threadsafe style the death-test child runs the test program again from the start
    // instead of forking a process that may already hold other threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST(StandIn, LogsEachCallsStartAndNormalReturn) {
    const auto control = StandInControl::WithFile(
        R"({"getInformation": {"fault": "throw", "message": "no"}, "sendData": {"fault": "null"}})");
    checkApi();
    EXPECT_THROW(getInformation(), std::runtime_error);
    EXPECT_EQ(sendData(), nullptr);
    const auto calls = control.Calls();
    // Three calls are logged: checkApi, getInformation and sendData, one entry each in the order
    // they started.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].function, "checkApi");
    ASSERT_TRUE(calls[0].returned);
    EXPECT_GE(*calls[0].returned, calls[0].started);
    EXPECT_FALSE(calls[1].returned) << "a call that throws does not return";
    EXPECT_TRUE(calls[2].returned) << "a null pointer is returned";
    for (const auto& call : calls) EXPECT_EQ(call.thread, testing_standin::ThisThreadId());
}

TEST(StandIn, LogLinesNameFunctionEventThreadAndTime) {
    // Each line reads function, event, thread and time. Thread 11's sendData start at 200 never
    // gets a return. Thread 12's return at 250 pairs with thread 12's start at 210, so calls[1]
    // stays unreturned and calls[2] returns at 250.
    const auto calls = testing_standin::ParseCallLog(
        "checkApi start 11 100\ncheckApi return 11 150\nsendData start 11 200\n"
        "sendData start 12 210\nsendData return 12 250\n");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].returned, 150);
    EXPECT_EQ(calls[1].started, 200);
    EXPECT_FALSE(calls[1].returned) << "a return belongs to its own thread's call";
    EXPECT_EQ(calls[2].returned, 250);
}

TEST(StandIn, UnterminatedReplyEndsWhereUnreadableMemoryBegins) {
    const StandInControl control("unterminated");
    const char16_t* reply = sendData();
    ASSERT_NE(reply, nullptr);
    // Only the reply's known length is read, because no terminator follows it.
    EXPECT_EQ(std::u16string(reply, kUploadSent.size()), kUploadSent);
    const auto end = reinterpret_cast<std::uintptr_t>(reply + kUploadSent.size());
    // An end address that is a multiple of 4096 means the code unit after the reply would lie on
    // the next page.
    EXPECT_EQ(end % 4096, 0u) << "the reply ends at a page boundary";
    EXPECT_TRUE(control.Calls().at(0).returned);
}

TEST(StandIn, RawSurrogatesAreRawCodeUnits) {
    const StandInControl control("raw-surrogates");
    const std::u16string reply = sendData();
    EXPECT_EQ(reply,
              u"{\"success\":false,\"errorCode\":\"\xD800\","
              u"\"message\":\"Баримт \xDC00 илгээгдсэнгүй \xDBFF\"}");
    // An escaped backslash before "u" is no surrogate escape.
    const auto file = StandInControl::WithFile(
        R"({"checkApi": {"fault": "raw-surrogates", "reply": ["\\ud800", "\ud83d\ude00", "\u0041"]}})");
    EXPECT_EQ(std::u16string(checkApi()), u"[\"\\\\ud800\", \"\U0001F600\", \"\\u0041\"]");
}

TEST(StandIn, FaultsThatAnswerGiveTheUsualReplyUnlessTold) {
    const auto control = StandInControl::WithFile(
        R"({"checkApi": {"fault": "sigpipe", "reply": {"success": false}},
            "sendData": {"fault": "unterminated"}})");
    [[maybe_unused]] const BrokenPipesIgnored ignored;
    // Because a reply is given, sigpipe answers with it. Unterminated gives no reply here, so it
    // answers with the usual upload reply.
    EXPECT_EQ(std::u16string(checkApi()), u"{\"success\": false}");
    EXPECT_EQ(std::u16string(sendData(), kUploadSent.size()), kUploadSent);
}

TEST(StandIn, ScenarioFileRefusesAReplyBesideAFaultThatGivesNone) {
    const auto control =
        StandInControl::WithFile(R"({"sendData": {"fault": "abort", "reply": {"success": true}}})");
    // A scenario that gives both a reply and the abort fault is refused when the call reads it,
    // and the refusal surfaces as a runtime_error from that call.
    try {
        sendData();
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("expected either a reply or the fault 'abort'"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(StandInDeathTest, AbortEndsTheProcess) {
    const StandInControl control("abort");
    // The empty pattern accepts any output on standard error.
    EXPECT_DEATH(sendData(), "");
}

TEST_F(StandInDeathTest, HangNeverReturns) {
    const StandInControl control("hang");
    // The detached thread blocks in sendData. After 500ms the child expects exactly one logged
    // call with no return and exits with 3. std::_Exit ends the child without running destructors
    // while that thread is still blocked.
    EXPECT_EXIT(
        {
            std::thread([] { sendData(); }).detach();
            std::this_thread::sleep_for(500ms);
            const auto calls = control.Calls();
            std::_Exit(calls.size() == 1 && !calls[0].returned ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

#if !defined(_WIN32)
TEST_F(StandInDeathTest, SigpipeIsRaisedOnTheCallingThread) {
    const StandInControl control("sigpipe");
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            sendData();
        },
        ::testing::KilledBySignal(SIGPIPE), "");
}

#endif

// Where the broken pipe gives an error rather than the process's end (SIGPIPE
// ignored; on Windows always), the call answers.
TEST(StandIn, SigpipeSurvivedTheCallAnswers) {
    const StandInControl control("sigpipe");
    [[maybe_unused]] const BrokenPipesIgnored ignored;
    // With the signal ignored, the broken pipe only fails a write, and the call still gives the
    // usual upload reply.
    EXPECT_EQ(std::u16string(sendData()), kUploadSent);
    EXPECT_TRUE(control.Calls().at(0).returned);
}

}  // namespace
