// The run's record for the system's log: from the real send cycle against
// every scenario of the stand-in library, and from texts the window bounds.
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "IdleWindow.h"
#include "SendCycle.h"
#include "StandInControl.h"
#include "form/DisplayText.h"
#include "form/RunRecord.h"
#include "form/UiThreadView.h"

namespace {

using run_record::Outcome;

// Keeps the last status text the window was given.
class StatusWindow final : public IdleWindow {
public:
    void SetStatusText(const std::u16string& text) override { status = text; }

    std::optional<std::u16string> status;
};

struct CycleRun {
    run_record::Record record;
    std::optional<std::u16string> shown;  // the status text the window ended with
};

// One send cycle in its job's thread, its updates delivered on this thread as
// on a window's UI thread; then the record of the run.
CycleRun RunCycle(const std::string& scenario) {
    const testing_standin::StandInControl library(scenario);
    StatusWindow window;
    std::mutex mutex;
    std::condition_variable woken;
    int pending = 0;
    bool ended = false;
    auto view = std::make_shared<app::UiThreadView>(window, [&] {
        std::lock_guard lock(mutex);
        ++pending;
        woken.notify_all();
    });
    auto cycleRecord = std::make_shared<cycle::CycleRecord>();
    cycleRecord->Self = view;
    std::thread job([&, cycleRecord] {
        cycle::SendCycle(cycleRecord);
        std::lock_guard lock(mutex);
        ended = true;
        woken.notify_all();
    });
    for (;;) {
        std::unique_lock lock(mutex);
        woken.wait(lock, [&] { return pending > 0 || ended; });
        if (pending == 0) break;
        --pending;
        lock.unlock();
        view->DeliverNext();
    }
    job.join();
    return {run_record::AfterCycle(view->Facts()), window.status};
}

std::optional<std::u16string> FactOf(const run_record::Record& record, const char* name) {
    for (const auto& fact : record.facts)
        if (std::string(fact.name) == name) return fact.value;
    return std::nullopt;
}

std::vector<std::string> NamesOf(const run_record::Record& record) {
    std::vector<std::string> names;
    for (const auto& fact : record.facts) names.emplace_back(fact.name);
    return names;
}

constexpr char16_t kWorking[] = u"working";
constexpr char16_t kNotWorking[] = u"not working";

// What the record of a run of each scenario says. The failure text is always
// the status text the window ended with; it is left out of the table.
struct ScenarioCase {
    const char* scenario;
    Outcome outcome;
    const char16_t* code;        // TAX_AUTHORITY_CODE; nullptr: absent
    bool information;            // TERMINAL_ID 100004217 and UNSENT_RECEIPTS 37
    const char16_t* health[3];   // LIBRARY_, DATABASE_, NETWORK_STATE; nullptr: absent
    const char16_t* reasons[2];  // DATABASE_, NETWORK_MESSAGE; nullptr: absent
};

// Every scenario the stand-in knows but "hang", whose upload never returns:
// that run never ends, so it leaves no record.
const ScenarioCase kScenarios[] = {
    {"healthy", Outcome::Sent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"instant", Outcome::Sent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"slow-upload", Outcome::Sent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"sigpipe", Outcome::Sent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"info-fails", Outcome::Sent, nullptr, false, {kWorking, kWorking, kWorking}, {}},
    {"database-problem",
     Outcome::Sent,
     nullptr,
     true,
     {kNotWorking, kNotWorking, kWorking},
     {u"Мэдээллийн сангийн файл нээгдсэнгүй.", nullptr}},
    {"upload-refused", Outcome::NotSent, u"104", true, {kWorking, kWorking, kWorking}, {}},
    {"raw-surrogates", Outcome::NotSent, u"\xD800", true, {kWorking, kWorking, kWorking}, {}},
    {"check-fails", Outcome::NotSent, nullptr, true, {}, {}},
    {"null-reply", Outcome::NotSent, nullptr, true, {}, {}},
    {"not-json", Outcome::NotSent, nullptr, true, {}, {}},
    {"upload-fails", Outcome::NotSent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"crash", Outcome::NotSent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"abort", Outcome::NotSent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"unterminated", Outcome::NotSent, nullptr, true, {kWorking, kWorking, kWorking}, {}},
    {"no-internet",
     Outcome::NotSent,
     nullptr,
     true,
     {kWorking, kWorking, kNotWorking},
     {nullptr, u"Татварын серверт холбогдож чадсангүй."}},
};

std::optional<std::u16string> Maybe(const char16_t* text) {
    return text ? std::optional<std::u16string>(text) : std::nullopt;
}

TEST(run_record, every_scenario_of_the_library_gives_its_outcome_text_and_facts) {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);  // as the program does, so a broken pipe is an error
#endif
    for (const ScenarioCase& c : kScenarios) {
        SCOPED_TRACE(c.scenario);
        const CycleRun run = RunCycle(c.scenario);
        const run_record::Record& record = run.record;
        EXPECT_EQ(record.outcome, c.outcome);
        if (c.outcome == Outcome::Sent) {
            EXPECT_EQ(record.message, u"Receipts sent to the tax authority.");
            EXPECT_EQ(FactOf(record, "FAILURE_TEXT"), std::nullopt);
        } else {
            ASSERT_TRUE(run.shown && !run.shown->empty()) << "the window showed no failure";
            EXPECT_EQ(FactOf(record, "FAILURE_TEXT"), run.shown) << "not as the window showed it";
            EXPECT_EQ(record.message, u"Receipts not sent: " + *run.shown);
        }
        EXPECT_EQ(FactOf(record, "TAX_AUTHORITY_CODE"), Maybe(c.code));
        EXPECT_EQ(FactOf(record, "TERMINAL_ID"), Maybe(c.information ? u"100004217" : nullptr));
        EXPECT_EQ(FactOf(record, "UNSENT_RECEIPTS"), Maybe(c.information ? u"37" : nullptr));
        EXPECT_EQ(FactOf(record, "LIBRARY_STATE"), Maybe(c.health[0]));
        EXPECT_EQ(FactOf(record, "DATABASE_STATE"), Maybe(c.health[1]));
        EXPECT_EQ(FactOf(record, "NETWORK_STATE"), Maybe(c.health[2]));
        EXPECT_EQ(FactOf(record, "DATABASE_MESSAGE"), Maybe(c.reasons[0]));
        EXPECT_EQ(FactOf(record, "NETWORK_MESSAGE"), Maybe(c.reasons[1]));
        const auto duration = FactOf(record, "DURATION_MS");
        ASSERT_TRUE(duration && !duration->empty());
        EXPECT_EQ(duration->find_first_not_of(u"0123456789"), std::u16string::npos);
    }
}

// The failure text is the status text as the window got it: bounded at the
// same length, with markup, ampersands and line breaks left as they came.
TEST(run_record, the_failure_text_is_bounded_exactly_as_the_window_bounds_it) {
    const std::u16string longest(display::kDisplayLimit, u'ж');
    struct Case {
        const char* name;
        std::u16string sent;
    };
    for (const Case& c : {
             Case{"very long", std::u16string(100'000, u'ж')},
             Case{"as long as a label holds", longest},
             Case{"one more", longest + u"я"},
             Case{"a surrogate pair at the cut", longest.substr(1) + u"\U0001F600tail"},
             Case{"markup", u"<b>Алдаа</b> &amp; <a href=\"x\">&Close</a>"},
             Case{"line breaks", u"мөр 1\nмөр 2\r\nмөр 3\tтаб"},
         }) {
        SCOPED_TRACE(c.name);
        StatusWindow window;
        app::UiThreadView view(window, [] {});
        view.SetStatusText(c.sent);  // on the UI thread: at once
        view.RecordOutcome({false, std::nullopt});
        const auto record = run_record::AfterCycle(view.Facts());
        ASSERT_TRUE(window.status);
        EXPECT_EQ(*window.status, display::Bounded(c.sent));
        EXPECT_EQ(FactOf(record, "FAILURE_TEXT"), window.status);
        EXPECT_EQ(record.message, u"Receipts not sent: " + *window.status);
    }
}

// The window may be gone before the job ends (closed by the system): the
// record still says what the job found.
TEST(run_record, a_window_closed_before_the_outcome_still_gets_its_record) {
    struct Case {
        const char* name;
        bool sent;
        const char16_t* code;
        Outcome recorded;
        const char16_t* message;
    };
    for (const Case& c :
         {Case{"sent", true, nullptr, Outcome::Sent, u"Receipts sent to the tax authority."},
          Case{"refused", false, u"104", Outcome::NotSent, u"Receipts not sent."},
          Case{"failed", false, nullptr, Outcome::NotSent, u"Receipts not sent."}}) {
        SCOPED_TRACE(c.name);
        StatusWindow window;
        app::UiThreadView view(window, [] {});
        view.SetValueLabel(cycle::ValueLabel::cxLabel3, u"100004217");
        view.Detach();
        view.RecordOutcome({c.sent, Maybe(c.code)});
        const auto record = run_record::AfterCycle(view.Facts());
        EXPECT_EQ(record.outcome, c.recorded);
        EXPECT_EQ(record.message, c.message);
        EXPECT_EQ(FactOf(record, "TERMINAL_ID"), u"100004217");
        EXPECT_EQ(FactOf(record, "TAX_AUTHORITY_CODE"), Maybe(c.code));
    }
    // A job that never said (it did not end): not sent.
    EXPECT_EQ(run_record::AfterCycle({}).outcome, Outcome::NotSent);
}

TEST(run_record, each_outcome_has_its_own_ids_and_level) {
    run_record::RunFacts sent;
    sent.outcome = cycle::CycleOutcome{true, std::nullopt};
    const run_record::Record records[] = {run_record::AfterCycle(sent), run_record::AfterCycle({}),
                                          run_record::AlreadyRunning(std::chrono::milliseconds(7))};
    EXPECT_EQ(records[0].level, run_record::Level::Information);
    EXPECT_EQ(records[1].level, run_record::Level::Error);
    EXPECT_EQ(records[2].level, run_record::Level::Notice);
    EXPECT_EQ(records[2].outcome, Outcome::AlreadyRunning);
    EXPECT_EQ(records[2].message, u"Another run was in progress; this one did nothing.");
    EXPECT_EQ(NamesOf(records[2]), std::vector<std::string>{"DURATION_MS"});
    EXPECT_EQ(FactOf(records[2], "DURATION_MS"), u"7");
    std::set<std::string> messageIds;
    std::set<int> eventIds;
    for (const auto& record : records) {
        // journalctl takes 32 lower-case hexadecimal digits.
        EXPECT_EQ(std::string(record.messageId).find_first_not_of("0123456789abcdef"),
                  std::string::npos);
        EXPECT_EQ(std::string(record.messageId).size(), 32u);
        messageIds.insert(record.messageId);
        eventIds.insert(record.eventId);
    }
    EXPECT_EQ(messageIds.size(), 3u);
    EXPECT_EQ(eventIds, (std::set<int>{1, 2, 3}));
}

// The facts keep the order of kFacts, which the Event Log's numbered strings
// follow after the message; an absent fact leaves its number empty.
TEST(run_record, facts_are_numbered_in_one_order) {
    StatusWindow window;
    app::UiThreadView view(window, [] {});
    view.SetValueLabel(cycle::ValueLabel::cxLabel7, u"Сүлжээ алга.");
    view.SetValueLabel(cycle::ValueLabel::cxLabel5, u"Хэвийн бус");
    view.SetValueLabel(cycle::ValueLabel::cxLabel4, u"37");
    view.SetStatusText(u"104-тайлбар");
    view.RecordOutcome({false, u"104"});
    const auto record = run_record::AfterCycle(view.Facts());
    EXPECT_EQ(NamesOf(record),
              (std::vector<std::string>{"FAILURE_TEXT", "TAX_AUTHORITY_CODE", "UNSENT_RECEIPTS",
                                        "LIBRARY_STATE", "NETWORK_STATE", "NETWORK_MESSAGE",
                                        "DURATION_MS"}));
    EXPECT_EQ(
        run_record::InsertionStrings(record),
        (std::vector<std::u16string>{u"Receipts not sent: 104-тайлбар", u"104-тайлбар", u"104", u"",
                                     u"37", u"not working", u"", u"", u"not working",
                                     u"Сүлжээ алга.", *FactOf(record, "DURATION_MS")}));
}

}  // namespace
