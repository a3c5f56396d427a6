#include "JsonValue.h"

#include "Failure.h"

namespace posapi {

std::u16string JsonValueText(const JsonValue& value) {
    return value.IsDateTime() ? locale::DateTimeToText(value.DateTime()) : value.Text();
}

bool IsTrue(const JsonValue&) {
    throw Failure("IsTrue: not implemented yet");
}
bool EqualsBool(const JsonValue&, bool) {
    throw Failure("EqualsBool: not implemented yet");
}

}  // namespace posapi
