#include "JsonValue.h"

#include "Failure.h"
#include "MessageText.h"

namespace posapi {
namespace {

// The zero date-time, 30 December 1899 00:00, stands for false; one day
// earlier stands for true.
constexpr locale::DateTime kFalseDate{1899, 12, 30, 0, 0, 0, 0};
constexpr locale::DateTime kTrueDate{1899, 12, 29, 0, 0, 0, 0};

// Long texts are cut in the message: it names the text, it need not hold it.
constexpr std::size_t kQuotedLength = 64;

}  // namespace

std::u16string JsonValueText(const JsonValue& value) {
    return value.IsDateTime() ? locale::DateTimeToText(value.DateTime()) : value.Text();
}

bool IsTrue(const JsonValue& value) {
    if (value.IsDateTime()) return value.DateTime() != kFalseDate;
    const std::u16string& text = value.Text();
    if (text == u"0") return false;
    if (text == u"-1") return true;
    if (const auto truth = locale::TextToBool(text)) return *truth;
    if (text.empty()) throw Failure("The empty text (a missing member?) is no truth value");
    throw Failure("The text " + message_text::Quoted(text, kQuotedLength) + " is no truth value");
}

bool EqualsBool(const JsonValue& value, bool b) {
    if (value.IsDateTime()) return value.DateTime() == (b ? kTrueDate : kFalseDate);
    return IsTrue(value) == b;
}

}  // namespace posapi
