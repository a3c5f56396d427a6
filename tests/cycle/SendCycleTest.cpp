// The send cycle against the stand-in PosAPI library and a recording window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MatchesPattern.h"
#include "RecordingWindow.h"
#include "ReplyLookup.h"
#include "SendCycle.h"
#include "StandInControl.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Matcher;
using testing_standin::StandInControl;

using Operations = std::vector<Matcher<std::string>>;

// Concatenates the expected lists in order. For example, Join({kHealthy, kSucceeded}) gives 3 + 4
// = 7 matchers.
Operations Join(std::initializer_list<Operations> parts) {
    Operations all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The operations of the stand-in's healthy replies.
const Operations kHealthy = {"label5:Хэвийн", "label6:Хэвийн", "label7:Хэвийн"};
const Operations kInformation = {
    "label1:5012345", "label2:001",  "label3:100004217",
    "label4:37",      "label9:4963", R"(label8:C:\Users\Kassa\AppData\Roaming\PosAPI\db)"};
// The completion step's updates on success. Its final "close" is what the outcome test reads as
// "sent".
const Operations kSucceeded = {"stop", "status:Гүйлгээг амжилттай илгээж дууслаа.", "cancel",
                               "close"};
// The completion step's updates on failure: the window stays open with its button, so no "close"
// follows.
const Operations kFailed = {"stop", "button"};

const char kCheckFailure[] = "PosAPI-ийн тохиргооны файл олдсонгүй.";
const char kUploadFailure[] = "Баримт илгээх үед алдаа гарлаа: холболтын хугацаа дууслаа.";
// Unlike the two constants above, this one already carries the "status:" prefix.
const char kNoInternet[] = "status:Интернет холболт хийгдээгүй байна.";

// The message of the failure the lookup raises, whatever its wording.
std::string FailureOf(const std::function<void()>& lookup) {
    // Any std::exception's message is returned. A lookup that does not throw yields "(no
    // failure)", which no expected status matches.
    try {
        lookup();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "(no failure)";
}

std::string NoTruthValueMessage() {
    // IsTrue on a default-built JsonValue produces the same failure the cycle shows when a truth
    // value is missing. The expectation therefore follows the library's own wording.
    return FailureOf([] { posapi::IsTrue(posapi::JsonValue()); });
}

std::string RejectedReplyMessage(const std::u16string& reply) {
    // GetJsonValue on text that is not JSON throws, and its message is what the cycle shows for
    // such a reply.
    return FailureOf([&] { posapi::GetJsonValue(reply, u"success"); });
}

struct CycleRun {
    std::vector<RecordingWindow::Operation> operations;
    std::vector<std::string> texts;
    std::vector<testing_standin::LoggedCall> calls;
    std::thread::id worker;
    std::string workerId;  // as the library logs it
    std::thread::id ui;
    // The count of shared_ptr owners of the cycle record after the job has ended. A value of 1
    // means only RunCycle's own copy is left.
    long recordHolders = 0;      // once the job has ended
    std::vector<bool> outcomes;  // what the job recorded: whether the receipts were sent
    std::vector<std::optional<std::u16string>> codes;  // and the tax authority's code
};

// One cycle, its job on a thread of its own as on the pool.
CycleRun RunCycle(const StandInControl& control,
                  RecordingWindow::Ui ui = RecordingWindow::Ui::Running) {
    auto window = std::make_shared<RecordingWindow>(ui);
    auto record = std::make_shared<cycle::CycleRecord>();
    // The record reaches the window through Self, while this function keeps its own pointer to
    // read what was recorded.
    record->Self = window;
    CycleRun run;
    // The thread's copy of the record is destroyed on that thread when the lambda finishes, before
    // join returns, so it is not counted at the use_count below.
    std::thread job([record, &run] {
        // Taken on the job thread itself so it can be compared with the thread ids in the
        // library's log.
        run.workerId = testing_standin::ThisThreadId();
        cycle::SendCycle(record);
    });
    // Read before join, because a joined thread's get_id is the default id.
    run.worker = job.get_id();
    // Once SendCycle returns, the completion step has also run, since RunOnUiThread waits for it.
    // The recordings read below are therefore complete.
    job.join();
    run.operations = window->Operations();
    run.texts = window->OperationTexts();
    run.calls = control.Calls();
    run.ui = window->UiThread();
    run.recordHolders = record.use_count();
    run.outcomes = window->Outcomes();
    run.codes = window->TaxAuthorityCodes();
    return run;
}

// Every library function once, in order, all on the job's thread.
void ExpectEachFunctionOnceOnTheJob(const CycleRun& run) {
    // A failed ASSERT returns from this helper only, and the calling test goes on.
    ASSERT_EQ(run.calls.size(), 3u);
    EXPECT_EQ(run.calls[0].function, "checkApi");
    EXPECT_EQ(run.calls[1].function, "getInformation");
    EXPECT_EQ(run.calls[2].function, "sendData");
    for (const auto& call : run.calls) {
        EXPECT_EQ(call.thread, run.workerId);
        // The library calls must not come from the test's own thread.
        EXPECT_NE(call.thread, testing_standin::ThisThreadId());
    }
}

// The job's updates come from its own thread; "stop" and all after it from
// the completion step on the UI thread.
void ExpectUpdatesOnTheirThreads(const CycleRun& run) {
    bool completing = false;
    for (const auto& operation : run.operations) {
        // completing turns true at the first "stop" and stays true. In [..., "status:x", "button",
        // "stop", "button"], the first "button" is expected on the worker and the last two on the
        // UI thread.
        completing = completing || operation.text == "stop";
        EXPECT_EQ(operation.thread, completing ? run.ui : run.worker) << operation.text;
    }
    // Without a "stop", the completion step never ran.
    EXPECT_TRUE(completing) << "the completion step did not run";
}

struct CycleCase {
    const char* name;
    std::string scenario;  // a built-in scenario's name, or a scenario file's content
    std::function<Operations()> expected;

    friend void PrintTo(const CycleCase& cycleCase, std::ostream* out) { *out << cycleCase.name; }
};

StandInControl Control(const std::string& scenario) {
    // Text starting with '{' is a scenario file's content. Anything else, including "", goes to
    // the constructor as a built-in name.
    return !scenario.empty() && scenario.front() == '{' ? StandInControl::WithFile(scenario)
                                                        : StandInControl(scenario);
}

class CycleOutcome : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleOutcome, UpdatesInOrderAndEndsSoundly) {
    const auto control = Control(GetParam().scenario);
    const CycleRun run = RunCycle(control);
    EXPECT_THAT(run.texts, ElementsAreArray(GetParam().expected()));
    ExpectEachFunctionOnceOnTheJob(run);
    ExpectUpdatesOnTheirThreads(run);
    // Neither the finished job nor the completion step may keep a copy of the record.
    EXPECT_EQ(run.recordHolders, 1) << "the job or the completion step kept the cycle record";
    // The job's own verdict is the completion step's: sent exactly when the
    // step closes the window.
    const bool closed = !run.texts.empty() && run.texts.back() == "close";
    EXPECT_THAT(run.outcomes, ElementsAre(closed));
}

// The rows of the outcome table, then their edge cases.
INSTANTIATE_TEST_SUITE_P(
    SendCycle, CycleOutcome,
    ::testing::Values(
        CycleCase{"Sent", "instant",
                  [] {
                      return Join({kHealthy, kInformation, kSucceeded});
                  }},
        CycleCase{"SentByTheHealthyTerminal", "",
                  [] {
                      // The empty scenario goes to StandInControl(""), and it must give the same
                      // updates as "instant".
                      return Join({kHealthy, kInformation, kSucceeded});
                  }},
        // The job waits for the upload however long it takes.
        CycleCase{"SentAfterASlowUpload", "slow-upload",
                  [] {
                      return Join({kHealthy, kInformation, kSucceeded});
                  }},
        CycleCase{"UploadRefused", "upload-refused",
                  [] {
                      // A refusal turns the status red and shows the code and message joined by
                      // "-". The completion step supplies its own "stop" and "button", so kFailed
                      // is not added.
                      return Join(
                          {kHealthy,
                           kInformation,
                           {"stop", "red", "status:104-Посын бүртгэл идэвхгүй байна.", "button"}});
                  }},
        CycleCase{"UploadCallFailed", "upload-fails",
                  [] {
                      // The job's failure shows the status and the button. The completion step
                      // then adds "stop" and a second "button".
                      return Join({kHealthy,
                                   kInformation,
                                   {std::string("status:") + kUploadFailure, "button"},
                                   kFailed});
                  }},
        CycleCase{"UploadCallFaulted", "crash",
                  [] {
                      // The access violation message must name the library's module and a read of
                      // address 0x0.
                      return Join(
                          {kHealthy,
                           kInformation,
                           {MatchesPattern("status:Access violation at address 0x[0-9a-f]+ in "
                                           "module '" +
                                           std::string(testing_standin::kLibraryModule) +
                                           "'\\. Read of address 0x0"),
                            "button"},
                           kFailed});
                  }},
        CycleCase{
            "CheckCallFailed", "check-fails",
            [] {
                // A failed check sets no health labels, yet the information is still fetched
                // before the cycle fails.
                return Join({{std::string("status:") + kCheckFailure}, kInformation, kFailed});
            }},
        CycleCase{"NoInternet", "no-internet",
                  [] {
                      // The status and red come before the three labels, and label7 carries the
                      // network message.
                      return Join({{kNoInternet, "red", "label5:Хэвийн", "label6:Хэвийн",
                                    "label7:Татварын серверт холбогдож чадсангүй."},
                                   kInformation,
                                   kFailed});
                  }},
        CycleCase{"NoInternetThenUploadFailed",
                  R"({"checkApi": {"reply": {"success": true, "database": {"success": true},
                                             "network": {"success": false, "message": "Offline"}}},
                      "sendData": {"fault": "throw", "message": "Timeout"}})",
                  [] {
                      // The scenario's network message "Offline" becomes label7's text as it
                      // stands.
                      return Join(
                          {{kNoInternet, "red", "label5:Хэвийн", "label6:Хэвийн", "label7:Offline"},
                           kInformation,
                           {"status:Timeout", "button"},
                           kFailed});
                  }},
        CycleCase{"CheckAndUploadFailed",
                  R"({"checkApi": {"fault": "throw", "message": "Check broke"},
                      "sendData": {"fault": "throw", "message": "Upload broke"}})",
                  [] {
                      // Both failures are shown one after the other, each as its own status
                      // update.
                      return Join({{"status:Check broke"},
                                   kInformation,
                                   {"status:Upload broke", "button"},
                                   kFailed});
                  }},
        CycleCase{"DatabaseProblemAloneDoesNotFail", "database-problem",
                  [] {
                      // A database problem changes labels 5 and 6 only, and the receipts are still
                      // sent.
                      return Join({{"label5:Хэвийн бус",
                                    "label6:Мэдээллийн сангийн файл нээгдсэнгүй.", "label7:Хэвийн"},
                                   kInformation,
                                   kSucceeded});
                  }},
        CycleCase{"InformationCallFailsSilently", "info-fails",
                  [] {
                      // A failed information call adds no labels and no status, and the cycle
                      // still succeeds.
                      return Join({kHealthy, kSucceeded});
                  }},
        // No reply at all is a failed call, which for the information is not reported.
        CycleCase{"InformationNullReplyFailsSilently", R"({"getInformation": {"fault": "null"}})",
                  [] {
                      return Join({kHealthy, kSucceeded});
                  }},
        CycleCase{
            "RefusedWithTextCode",
            R"({"sendData": {"reply": {"success": false, "errorCode": "E12", "message": "bad"}}})",
            [] {
                // The text code and the message are joined by a hyphen, giving "E12-bad".
                return Join({kHealthy, kInformation, {"stop", "red", "status:E12-bad", "button"}});
            }},
        CycleCase{
            "RefusedWithNumberCode",
            R"({"sendData": {"reply": {"success": false, "errorCode": 12, "message": "bad"}}})",
            [] {
                // A numeric code is written as its digits, giving "12-bad".
                return Join({kHealthy, kInformation, {"stop", "red", "status:12-bad", "button"}});
            }},
        CycleCase{"RefusedWithoutCodeOrMessage", R"({"sendData": {"reply": {"success": false}}})",
                  [] {
                      // With no code and no message, only the hyphen is left.
                      return Join({kHealthy, kInformation, {"stop", "red", "status:-", "button"}});
                  }},
        // Failures that would escape a step end the cycle as failed, with their message.
        CycleCase{"CheckNullReply", "null-reply",
                  [] {
                      // A missing reply is reported with the name of the function that gave it.
                      return Join({{"status:The PosAPI function checkApi returned no reply"},
                                   kInformation,
                                   kFailed});
                  }},
        CycleCase{"UploadNullReply", R"({"sendData": {"fault": "null"}})",
                  [] {
                      return Join(
                          {kHealthy,
                           kInformation,
                           {"status:The PosAPI function sendData returned no reply", "button"},
                           kFailed});
                  }},
        CycleCase{"CheckReplyNotJson", "not-json",
                  [] {
                      // The expected text is GetJsonValue's own message for this scenario's reply
                      // text.
                      return Join(
                          {{"status:" + RejectedReplyMessage(u"Service temporarily unavailable")},
                           kInformation,
                           kFailed});
                  }},
        CycleCase{"CheckReplyWithoutSuccess",
                  R"({"checkApi": {"reply": {"database": {"success": true},
                                             "network": {"success": true}}}})",
                  [] {
                      // The reply has no success member, so no label is set before the failure.
                      return Join({{"status:" + NoTruthValueMessage()}, kInformation, kFailed});
                  }},
        CycleCase{"CheckReplyWithoutDatabaseStatus",
                  R"({"checkApi": {"reply": {"success": true, "network": {"success": true}}}})",
                  [] {
                      // label5 follows success: true. Reading the absent database status then
                      // fails before labels 6 and 7.
                      return Join({{"label5:Хэвийн", "status:" + NoTruthValueMessage()},
                                   kInformation,
                                   kFailed});
                  }},
        CycleCase{"InformationReplyNotJson",
                  R"({"getInformation": {"reply": "<html>Bad gateway</html>"}})",
                  [] {
                      // Unlike a failed call, an information reply that is not JSON is shown and
                      // fails the cycle.
                      return Join({kHealthy,
                                   {"status:" + RejectedReplyMessage(u"<html>Bad gateway</html>")},
                                   kFailed});
                  }},
        CycleCase{"UploadReplyWithoutSuccess",
                  R"({"sendData": {"reply": {"errorCode": "E1", "message": "odd"}}})",
                  [] {
                      // The failure comes in the completion step, after its "stop", and it turns
                      // nothing red.
                      return Join({kHealthy,
                                   kInformation,
                                   {"stop", "status:" + NoTruthValueMessage(), "button"}});
                  }},
        CycleCase{"UploadReplyNotJson", R"({"sendData": {"reply": "OK"}})",
                  [] {
                      // The same path as the missing truth value, only with the not-JSON message.
                      return Join({kHealthy,
                                   kInformation,
                                   {"stop", "status:" + RejectedReplyMessage(u"OK"), "button"}});
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(_WIN32)
// The message the guard builds for a raised exception code, naming the library's module.
Matcher<std::string> RaisedStatus() {
    return MatchesPattern("status:Exception 0xE0000001 at address 0x[0-9a-f]+ in module '" +
                          std::string(testing_standin::kLibraryModule) + "'");
}

// An exception of the library's own code escaping each call: the cycle goes
// on as after any failed call.
INSTANTIATE_TEST_SUITE_P(
    WindowsExceptions, CycleOutcome,
    ::testing::Values(
        CycleCase{"CheckCallRaised", R"({"checkApi": {"fault": "raise", "code": "0xE0000001"}})",
                  [] {
                      // The raised check is shown, and the cycle goes on to the information call
                      // and then fails.
                      return Join({{RaisedStatus()}, kInformation, kFailed});
                  }},
        CycleCase{"InformationCallRaisedSilently",
                  R"({"getInformation": {"fault": "raise", "code": "0xE0000001"}})",
                  [] {
                      // As with other information failures, the raised exception is not reported,
                      // and the cycle succeeds.
                      return Join({kHealthy, kSucceeded});
                  }},
        CycleCase{"UploadCallRaised", R"({"sendData": {"fault": "raise", "code": "0xE0000001"}})",
                  [] {
                      return Join({kHealthy, kInformation, {RaisedStatus(), "button"}, kFailed});
                  }},
        CycleCase{"FaultsHandledInsideTheLibrary",
                  R"({"checkApi": {"fault": "handled-fault"},
                      "getInformation": {"fault": "handled-fault"},
                      "sendData": {"fault": "handled-fault"}})",
                  [] {
                      // Faults the library handles itself leave every reply as in the healthy run.
                      return Join({kHealthy, kInformation, kSucceeded});
                  }}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// The guard also turns an abort inside the library, and a reply whose end
// cannot be read, into failures of their own.
INSTANTIATE_TEST_SUITE_P(
    GuardedFailures, CycleOutcome,
    ::testing::Values(CycleCase{"UploadAborted", "abort",
                                [] {
                                    // The guard turns the abort into a failure that names the
                                    // function.
                                    return Join(
                                        {kHealthy,
                                         kInformation,
                                         {"status:The PosAPI function sendData aborted", "button"},
                                         kFailed});
                                }},
                      CycleCase{"UploadReplyUnterminated", "unterminated",
                                [] {
                                    // The message ends with the address where unreadable memory
                                    // begins.
                                    return Join(
                                        {kHealthy,
                                         kInformation,
                                         {MatchesPattern("status:The reply of the PosAPI function "
                                                         "sendData could not be read: it has no "
                                                         "end before unreadable memory at "
                                                         "address 0x[0-9a-f]+"),
                                          "button"},
                                         kFailed});
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// success: false with healthy parts changes only label5, and the receipts are still sent.
TEST(SendCycle, CheckReplySuccessFalseAloneShowsNotNormalAndStillSucceeds) {
    const auto control = StandInControl::WithFile(
        R"({"checkApi": {"reply": {"success": false, "database": {"success": true},
                                   "network": {"success": true}}}})");
    const CycleRun run = RunCycle(control);
    EXPECT_THAT(
        run.texts,
        ElementsAreArray(Join(
            {{"label5:Хэвийн бус", "label6:Хэвийн", "label7:Хэвийн"}, kInformation, kSucceeded})));
}

TEST(SendCycle, WindowGoneBeforeCompletionEndsTheJobQuietly) {
    const StandInControl control("instant");
    // With Ui::Gone, RunOnUiThread returns false, so no completion step runs.
    const CycleRun run = RunCycle(control, RecordingWindow::Ui::Gone);
    // The job's own updates were made (and dropped by the window); nothing after.
    EXPECT_THAT(run.texts, ElementsAreArray(Join({kHealthy, kInformation})));
    ExpectEachFunctionOnceOnTheJob(run);
    // Ending early must not leave the record held either.
    EXPECT_EQ(run.recordHolders, 1);
}

// A window closed by the system never runs the completion step; the job
// still records what happened to the receipts, as the step would have found,
// and the tax authority's code where the upload reply refused them.
struct GoneCase {
    const char* name;
    std::string scenario;
    bool sent;
    // Stays nullopt unless a refusing upload reply was read.
    std::optional<std::u16string> code = std::nullopt;

    friend void PrintTo(const GoneCase& gone, std::ostream* out) { *out << gone.name; }
};

class OutcomeWithWindowGone : public ::testing::TestWithParam<GoneCase> {};

TEST_P(OutcomeWithWindowGone, IsRecordedByTheJob) {
    const auto control = Control(GetParam().scenario);
    const CycleRun run = RunCycle(control, RecordingWindow::Ui::Gone);
    EXPECT_THAT(run.outcomes, ElementsAre(GetParam().sent));
    // The job must record exactly one code. A reply that refuses without errorCode gives an empty
    // code, and a failed call gives none.
    EXPECT_THAT(run.codes, ElementsAre(GetParam().code));
    EXPECT_EQ(run.recordHolders, 1);
}

// CheckCallFailedUploadAccepted and NoInternetUploadAccepted count as not sent even though the
// upload was accepted. The text "true" counts as a truth value, while "maybe" does not.
INSTANTIATE_TEST_SUITE_P(
    SendCycle, OutcomeWithWindowGone,
    ::testing::Values(
        GoneCase{"Sent", "instant", true},
        GoneCase{"UploadRefused", "upload-refused", false, u"104"},
        GoneCase{
            "UploadRefusedTextCode",
            R"({"sendData": {"reply": {"success": false, "errorCode": "E12", "message": "bad"}}})",
            false, u"E12"},
        GoneCase{"UploadRefusedWithoutCode", R"({"sendData": {"reply": {"success": false}}})",
                 false, u""},
        GoneCase{"UploadCallFailed", "upload-fails", false},
        GoneCase{"CheckCallFailedUploadAccepted", "check-fails", false},
        GoneCase{"NoInternetUploadAccepted", "no-internet", false},
        GoneCase{"UploadReplyNotJson", R"({"sendData": {"reply": "not json"}})", false},
        GoneCase{"UploadSuccessNoTruthValue", R"({"sendData": {"reply": {"success": "maybe"}}})",
                 false},
        GoneCase{"UploadSuccessTextTrue", R"({"sendData": {"reply": {"success": "true"}}})", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendCycle, CompletionStepRunsWhileTheJobWaits) {
    // The job must not end before the UI thread has run the completion step:
    // when SendCycle returns, the step's updates are all there.
    const StandInControl control("upload-refused");
    const CycleRun run = RunCycle(control);
    ASSERT_FALSE(run.texts.empty());
    // The completion step's last update, "button", must already be there when SendCycle has
    // returned.
    EXPECT_EQ(run.texts.back(), "button");
}

}  // namespace
