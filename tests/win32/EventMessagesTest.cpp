// The program's message table, as Event Viewer formats each run's event with
// it: the event ID of each outcome, the record's strings in their places.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "form/RunRecord.h"

namespace {

// The program's file as Event Viewer loads it: data only, nothing run.
class ProgramMessages {
public:
    ProgramMessages() {
        const char* path = std::getenv("TOLVEX_PROGRAM");
        module = path ? LoadLibraryExA(path, nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)
                      : nullptr;
    }
    ~ProgramMessages() {
        if (module) FreeLibrary(module);
    }
    ProgramMessages(const ProgramMessages&) = delete;
    ProgramMessages& operator=(const ProgramMessages&) = delete;

    bool Loaded() const { return module != nullptr; }

    // The event's text in US English, or "" when the table has none for it.
    std::u16string Format(const run_record::Record& record) const {
        const std::vector<std::u16string> strings = run_record::InsertionStrings(record);
        std::vector<DWORD_PTR> arguments;
        for (const auto& text : strings)
            arguments.push_back(reinterpret_cast<DWORD_PTR>(text.c_str()));
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                FORMAT_MESSAGE_ALLOCATE_BUFFER,
            module, record.eventId, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
            reinterpret_cast<wchar_t*>(&text), 0, reinterpret_cast<va_list*>(arguments.data()));
        if (length == 0) return {};
        std::u16string formatted(reinterpret_cast<const char16_t*>(text), length);
        LocalFree(text);
        return formatted;
    }

private:
    HMODULE module = nullptr;
};

run_record::RunFacts Facts(bool sent) {
    run_record::RunFacts facts;
    facts.labels[2] = u"100004217";
    facts.labels[3] = u"37";
    facts.labels[4] = u"Хэвийн";
    facts.labels[5] = sent ? u"Хэвийн" : u"Мэдээллийн сангийн файл нээгдсэнгүй.";
    facts.labels[6] = u"Хэвийн";
    facts.duration = std::chrono::milliseconds(1532);
    if (sent) {
        facts.outcome = cycle::CycleOutcome{true, std::nullopt};
    } else {
        facts.statusText = u"104-Посын бүртгэл идэвхгүй байна.";
        facts.outcome = cycle::CycleOutcome{false, u"104"};
    }
    return facts;
}

TEST(event_messages, each_outcome_formats_with_the_records_strings) {
    const ProgramMessages program;
    ASSERT_TRUE(program.Loaded()) << "cannot load the program named in TOLVEX_PROGRAM";
    struct Case {
        const char* name;
        run_record::Record record;
        std::u16string text;
    };
    const Case cases[] = {
        {"sent", run_record::AfterCycle(Facts(true)),
         u"Receipts sent to the tax authority.\r\n"
         u"Terminal: 100004217\r\n"
         u"Receipts waiting before the upload: 37\r\n"
         u"Library: working\r\n"
         u"Database: working \r\n"
         u"Network: working \r\n"
         u"Run time: 1532 ms\r\n"},
        {"not sent", run_record::AfterCycle(Facts(false)),
         u"Receipts not sent: 104-Посын бүртгэл идэвхгүй байна.\r\n"
         u"The receipts stay stored by the PosAPI library; the next successful run sends "
         u"them.\r\n"
         u"Tax authority's code: 104\r\n"
         u"Terminal: 100004217\r\n"
         u"Receipts waiting: 37\r\n"
         u"Library: working\r\n"
         u"Database: not working Мэдээллийн сангийн файл нээгдсэнгүй.\r\n"
         u"Network: working \r\n"
         u"Run time: 1532 ms\r\n"},
        {"another run in progress", run_record::AlreadyRunning(std::chrono::milliseconds(12)),
         u"Another run was in progress; this one did nothing.\r\n"
         u"The earlier run is still waiting: most often a failed window nobody has closed.\r\n"
         u"Run time: 12 ms\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(program.Format(c.record), c.text);
    }
}

// Markup, an ampersand, a line break and a percent sign in the library's text
// reach the event as they are: insertion strings are not formatted again.
TEST(event_messages, the_failure_text_is_inserted_as_sent) {
    const ProgramMessages program;
    ASSERT_TRUE(program.Loaded());
    run_record::RunFacts facts;
    facts.statusText = u"<b>Алдаа</b> & 100%1 %n\nмөр 2";
    facts.outcome = cycle::CycleOutcome{false, std::nullopt};
    const std::u16string text = program.Format(run_record::AfterCycle(facts));
    EXPECT_EQ(text.substr(0, text.find(u"\r\n")),
              u"Receipts not sent: <b>Алдаа</b> & 100%1 %n\nмөр 2");
}

}  // namespace
