// Runs the table of reply cases (reply_cases.txt) through the harness's code.
// A line is   [@TAG] MODE PATH REPLY => EXPECTED
//   MODE      value, text, istrue, equals-true or equals-false (the harness's options)
//   TAG       linux or windows: the case runs only on that platform; a locale
//             such as de_DE: only on Linux where LC_ALL, up to its '.', names it
//   EXPECTED  the harness's line
// The fields may hold <SP> <TAB> <LF> <CR> for those characters, <SEP> for the
// locale's decimal separator, <EMPTY> for nothing and <N*TEXT> for TEXT
// repeated N times; on Windows also <GROUP> for the locale's thousands
// separator, <DATE:yyyy-mm-dd> for its short date and <TIME:hh:mm:ss> for its
// time, as the system itself writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LocaleConversions.h"
#include "ReplyCase.h"
#include "Utf16.h"
#if defined(_WIN32)
#include "SystemTexts.h"
#endif

namespace {

struct ReplyCase {
    int line = 0;
    std::string tag;  // without its @
    std::string mode;
    std::string path;
    std::string reply;
    std::string expected;
};

// Names the case in gtest's messages by its line rather than its bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << "reply_cases.txt:" << c.line;
}

std::string Trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Expands the <...> markers of a PATH or REPLY field.
std::string Expanded(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size();) {
        const std::size_t close = field.find('>', i);
        if (field[i] != '<' || close == std::string::npos) {
            out += field[i++];
            continue;
        }
        const std::string marker = field.substr(i + 1, close - i - 1);
        const std::size_t star = marker.find('*');
        if (marker == "SP") {
            out += ' ';
        } else if (marker == "TAB") {
            out += '\t';
        } else if (marker == "LF") {
            out += '\n';
        } else if (marker == "CR") {
            out += '\r';
        } else if (marker == "SEP") {
            out += posapi::Utf16ToUtf8(std::u16string(1, posapi::locale::DecimalSeparator()));
        } else if (marker == "EMPTY") {
#if defined(_WIN32)
        } else if (const auto text = system_texts::Expand(marker)) {
            out += *text;
#endif
        } else if (star != std::string::npos && star > 0 &&
                   marker.find_first_not_of("0123456789") == star) {
            const int count = std::stoi(marker.substr(0, star));
            for (int k = 0; k < count; ++k) out += marker.substr(star + 1);
        } else {
            out += field[i++];  // a '<' of the reply itself
            continue;
        }
        i = close + 1;
    }
    return out;
}

std::vector<ReplyCase> LoadCases() {
    std::ifstream file(REPLY_CASES_FILE);
    std::vector<ReplyCase> cases;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        if (Trimmed(text).empty() || Trimmed(text)[0] == '#') continue;
        ReplyCase c;
        c.line = line;
        std::istringstream fields(text);
        fields >> c.mode;
        if (c.mode[0] == '@') {
            c.tag = c.mode.substr(1);
            fields >> c.mode;
        }
        fields >> c.path;
        std::string rest;
        std::getline(fields, rest);
        const std::size_t arrow = rest.rfind(" => ");
        if (arrow == std::string::npos) {
            c.mode = "malformed";
        } else {
            c.reply = Expanded(Trimmed(rest.substr(0, arrow)));
            c.expected = Expanded(Trimmed(rest.substr(arrow + 4)));
        }
        c.path = Expanded(c.path);
        cases.push_back(c);
    }
    if (cases.empty()) cases.push_back({0, "", "unreadable", "", "", ""});
    return cases;
}

#if defined(_WIN32)
constexpr std::string_view kPlatform = "windows";
#else
constexpr std::string_view kPlatform = "linux";
#endif

std::string CurrentLocale() {
    const char* all = std::getenv("LC_ALL");
    const std::string locale = all != nullptr ? all : "";
    return locale.substr(0, locale.find('.'));
}

// Locale tags hold texts of the Linux layer; Windows' expectations come from
// the system instead (the markers above).
bool RunsHere(const std::string& tag) {
    if (tag.empty() || tag == kPlatform) return true;
    if (tag == "linux" || tag == "windows" || kPlatform != "linux") return false;
    return tag == CurrentLocale();
}

class reply_cases : public testing::TestWithParam<ReplyCase> {};

TEST_P(reply_cases, line) {
    const ReplyCase& c = GetParam();
    ASSERT_NE(c.mode, "unreadable") << "cannot read " << REPLY_CASES_FILE;
    if (!RunsHere(c.tag)) GTEST_SKIP() << "for " << c.tag;
    std::vector<std::string_view> options;
    if (c.mode == "text") options = {"--text"};
    if (c.mode == "istrue") options = {"--istrue"};
    if (c.mode == "equals-true") options = {"--equals", "true"};
    if (c.mode == "equals-false") options = {"--equals", "false"};
    ASSERT_TRUE(c.mode == "value" || !options.empty()) << "line " << c.line << ": bad mode";
    const auto mode = reply_case::ModeFromArguments(options);
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(reply_case::RunCase(*mode, c.reply, c.path), c.expected)
        << REPLY_CASES_FILE << ":" << c.line;
}

INSTANTIATE_TEST_SUITE_P(table, reply_cases, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<ReplyCase>& info) {
                             return "line_" + std::to_string(info.param.line);
                         });

}  // namespace
