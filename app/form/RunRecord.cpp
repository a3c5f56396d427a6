#include "form/RunRecord.h"

#include <string_view>

#include "SendCycle.h"

namespace run_record {
namespace {

// Taken when the program is loaded, before main runs.
const auto started = std::chrono::steady_clock::now();

struct OutcomeIds {
    Level level;
    const char* messageId;
    std::uint16_t eventId;
};

// Fixed for good: administrators' queries and the journal catalog name them.
OutcomeIds IdsOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Sent:
            return {Level::Information, "7073be0df8b14934ac55811f4404b738", 1};
        case Outcome::NotSent:
            return {Level::Error, "e274984cc28d45dbb293e9e4eed92fac", 2};
        case Outcome::AlreadyRunning:
            break;
    }
    return {Level::Notice, "54050e9176e34c69af30a3268c195e4b", 3};
}

Record Begin(Outcome outcome) {
    const OutcomeIds ids = IdsOf(outcome);
    Record record;
    record.outcome = outcome;
    record.level = ids.level;
    record.messageId = ids.messageId;
    record.eventId = ids.eventId;
    return record;
}

std::u16string Digits(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void Add(Record& record, const char* name, const std::optional<std::u16string>& value) {
    if (value) record.facts.push_back({name, *value});
}

const std::optional<std::u16string>& Label(const RunFacts& facts, cycle::ValueLabel label) {
    return facts.labels[static_cast<std::size_t>(label) - 1];
}

// A health label shows the normal text for working; anything else (the
// not-normal text, the library's own message) means it is not. A label the
// cycle never set leaves the state unknown.
void AddHealth(Record& record, const char* stateName, const char* messageName,
               const std::optional<std::u16string>& shown) {
    if (!shown) return;
    const bool working = *shown == cycle::kNormalText;
    record.facts.push_back({stateName, working ? kWorking : kNotWorking});
    if (!working && messageName && !shown->empty()) record.facts.push_back({messageName, *shown});
}

}  // namespace

Record AfterCycle(const RunFacts& facts) {
    const bool sent = facts.outcome && facts.outcome->receiptsSent;
    Record record = Begin(sent ? Outcome::Sent : Outcome::NotSent);
    if (sent) {
        record.message = u"Receipts sent to the tax authority.";
    } else {
        // The window's status text says why; a job that set none (it never
        // ended, or the window closed before its completion) leaves the bare outcome.
        const bool told = facts.statusText && !facts.statusText->empty();
        record.message = told ? u"Receipts not sent: " + *facts.statusText : u"Receipts not sent.";
        if (told) Add(record, "FAILURE_TEXT", facts.statusText);
        if (facts.outcome) Add(record, "TAX_AUTHORITY_CODE", facts.outcome->taxAuthorityCode);
    }
    Add(record, "TERMINAL_ID", Label(facts, cycle::ValueLabel::cxLabel3));
    Add(record, "UNSENT_RECEIPTS", Label(facts, cycle::ValueLabel::cxLabel4));
    AddHealth(record, "LIBRARY_STATE", nullptr, Label(facts, cycle::ValueLabel::cxLabel5));
    AddHealth(record, "DATABASE_STATE", "DATABASE_MESSAGE",
              Label(facts, cycle::ValueLabel::cxLabel6));
    AddHealth(record, "NETWORK_STATE", "NETWORK_MESSAGE",
              Label(facts, cycle::ValueLabel::cxLabel7));
    record.facts.push_back({"DURATION_MS", Digits(facts.duration.count())});
    return record;
}

Record AlreadyRunning(std::chrono::milliseconds duration) {
    Record record = Begin(Outcome::AlreadyRunning);
    record.message = u"Another run was in progress; this one did nothing.";
    record.facts.push_back({"DURATION_MS", Digits(duration.count())});
    return record;
}

std::vector<std::u16string> InsertionStrings(const Record& record) {
    std::vector<std::u16string> strings(1 + kFacts.size());
    strings[0] = record.message;
    for (const Fact& fact : record.facts)
        for (std::size_t i = 0; i < kFacts.size(); ++i)
            if (std::string_view(kFacts[i]) == fact.name) strings[1 + i] = fact.value;
    return strings;
}

std::chrono::milliseconds SinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started);
}

}  // namespace run_record
