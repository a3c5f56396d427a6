#include "ReplyCase.h"

#include <cstdio>

#include "Failure.h"
#include "JsonValue.h"
#include "ReplyLookup.h"
#include "Utf16.h"

namespace reply_case {
namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string DateTimeLine(const posapi::locale::DateTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "datetime:%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year,
                  t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    return buffer;
}

std::string TruthLine(bool truth) {
    return truth ? "True" : "False";
}

std::string Line(Mode mode, const posapi::JsonValue& value) {
    switch (mode) {
        case Mode::kValue:
            if (value.IsDateTime()) return DateTimeLine(value.DateTime());
            return "text:" + posapi::Utf16ToUtf8(value.Text());
        case Mode::kText:
            return "text:" + posapi::Utf16ToUtf8(posapi::JsonValueText(value));
        case Mode::kIsTrue:
            return TruthLine(posapi::IsTrue(value));
        case Mode::kEqualsTrue:
            return TruthLine(posapi::EqualsBool(value, true));
        case Mode::kEqualsFalse:
            return TruthLine(posapi::EqualsBool(value, false));
    }
    return {};
}

}  // namespace

std::optional<Mode> ModeFromArguments(const std::vector<std::string_view>& options) {
    if (options.empty()) return Mode::kValue;
    if (options.size() == 1 && options[0] == "--text") return Mode::kText;
    if (options.size() == 1 && options[0] == "--istrue") return Mode::kIsTrue;
    if (options.size() == 2 && options[0] == "--equals") {
        if (options[1] == "true") return Mode::kEqualsTrue;
        if (options[1] == "false") return Mode::kEqualsFalse;
    }
    return std::nullopt;
}

std::string RunCase(Mode mode, std::string_view replyUtf8, std::string_view pathUtf8) {
    try {
        const posapi::JsonValue value =
            posapi::GetJsonValue(posapi::Utf8ToUtf16(replyUtf8), posapi::Utf8ToUtf16(pathUtf8));
        return Escaped(Line(mode, value));
    } catch (const posapi::Failure& failure) {
        return Escaped(std::string("error: ") + failure.what());
    }
}

}  // namespace reply_case
