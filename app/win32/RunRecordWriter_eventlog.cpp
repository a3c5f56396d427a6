// The run's record in the Windows Event Log: one event in the Application log
// under the program's source, its event ID the outcome's, its strings the
// record's message and facts, which the program's message table lays out.
// Where the installer has not registered the source, Windows still keeps the
// event; Event Viewer then shows the strings without the table's text.
#include <windows.h>

#include <string>
#include <vector>

#include "form/RunRecordWriter.h"

namespace run_record {
namespace {

constexpr wchar_t kEventSource[] = L"Tolvex Send Data";

WORD EventTypeOf(Level level) {
    switch (level) {
        case Level::Information:
        case Level::Notice:
            return EVENTLOG_INFORMATION_TYPE;
        case Level::Error:
            break;
    }
    return EVENTLOG_ERROR_TYPE;
}

}  // namespace

void Write(const Record& record) noexcept {
    try {
        const std::vector<std::u16string> texts = InsertionStrings(record);
        std::vector<LPCWSTR> strings;
        for (const auto& text : texts) strings.push_back(reinterpret_cast<LPCWSTR>(text.c_str()));

        HANDLE source = RegisterEventSourceW(nullptr, kEventSource);
        if (!source) return;
        ReportEventW(source, EventTypeOf(record.level), 0, record.eventId, nullptr,
                     static_cast<WORD>(strings.size()), 0, strings.data(), nullptr);
        DeregisterEventSource(source);
    } catch (...) {
        // Out of memory while making the strings: no record.
    }
}

}  // namespace run_record
