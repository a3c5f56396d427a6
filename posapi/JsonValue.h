#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "LocaleConversions.h"

namespace posapi {

// The result of a lookup: a text (possibly empty) or a local date-time found
// by date detection. A lookup that finds nothing gives the empty text.
class JsonValue {
public:
    JsonValue() = default;
    explicit JsonValue(std::u16string text) : value_(std::move(text)) {}
    explicit JsonValue(const locale::DateTime& dateTime) : value_(dateTime) {}

    bool IsDateTime() const { return std::holds_alternative<locale::DateTime>(value_); }
    // Precondition: !IsDateTime().
    const std::u16string& Text() const { return std::get<std::u16string>(value_); }
    // Precondition: IsDateTime().
    const locale::DateTime& DateTime() const { return std::get<locale::DateTime>(value_); }

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    std::variant<std::u16string, locale::DateTime> value_;
};

// The value as the window shows it: a text unchanged, a date-time in the
// user's locale (see locale::DateTimeToText).
std::u16string JsonValueText(const JsonValue& value);

// The truth of a value. Throws Failure when the text is no truth value
// (the empty text included).
bool IsTrue(const JsonValue& value);

// Whether the value equals the truth value b. Throws Failure where IsTrue does,
// except that a date-time is compared with the dates standing for false
// (30 December 1899) and true (29 December 1899) and never fails.
bool EqualsBool(const JsonValue& value, bool b);

}  // namespace posapi
