#pragma once

#include <string>
#include <string_view>

#include "JsonValue.h"

namespace posapi {

// The text with every line feed, then every carriage return removed.
std::u16string StripLineBreaks(std::u16string_view text);

// The value of the member that the path names in the reply, for example
// GetJsonValue(reply, u"network.\"success\""). The reply is parsed anew on
// every call. Throws Failure when the reader rejects the reply or the path
// runs through an array.
JsonValue GetJsonValue(std::u16string_view reply, std::u16string_view path);

}  // namespace posapi
