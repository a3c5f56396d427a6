/*
 * Splits the path into member names, removes line feeds and carriage returns from the reply when
 * it has any, and has the reader find the named member in one pass. A found member is read at its
 * offset. A path that runs through an array throws Failure naming the prefix of names up to that
 * array. Any other miss gives the empty text.
 */
#include "ReplyLookup.h"

#include <algorithm>

#include "Failure.h"
#include "JsonReader.h"
#include "ReplyPath.h"
#include "Utf16.h"

namespace posapi {
namespace {

bool HasLineBreak(std::u16string_view text) {
    // No early exit, and no bool: an integer reduction the compiler turns into vector code.
    unsigned found = 0;
    for (char16_t c : text) found |= (c == u'\n') | (c == u'\r');
    return found != 0;
}

// Joins the first `count` names, each in double quotes, with full stops. For example, names {a, b,
// c} with count 2 give "a"."b".
std::string PathPrefix(const std::vector<std::u16string>& names, std::size_t count) {
    std::u16string prefix;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) prefix += u'.';
        prefix += u'"' + names[i] + u'"';
    }
    return Utf16ToUtf8(prefix);
}

}  // namespace

std::u16string StripLineBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Copy the runs between line breaks rather than character by character.
    while (!text.empty()) {
        const auto run = std::find_if(text.begin(), text.end(),
                                      [](char16_t c) { return c == u'\n' || c == u'\r'; });
        out.append(text.begin(), run);
        const std::size_t taken = static_cast<std::size_t>(run - text.begin());
        // taken + 1 also skips the line break that was found. When there is none, taken equals the
        // size, and min keeps the removal within the view, which ends the loop.
        text.remove_prefix(std::min(taken + 1, text.size()));
    }
    return out;
}

JsonValue GetJsonValue(std::u16string_view reply, std::u16string_view path) {
    const std::vector<std::u16string> names = ParseReplyPath(path);

    std::u16string stripped;
    std::u16string_view text = reply;
    // The reply is copied only when it has a line break; otherwise the reader works on it in
    // place.
    if (HasLineBreak(reply)) {
        stripped = StripLineBreaks(reply);
        text = stripped;
    }
    if (text.empty()) return JsonValue();  // read as "{}": no member is there

    const MemberSearch search = FindMember(text, names);
    switch (search.outcome) {
        case MemberSearch::Outcome::kFound:
            return ReadValueAt(text, search.offset);
        case MemberSearch::Outcome::kThroughArray:
            // nameIndex is the name whose value is the array, so nameIndex + 1 names include it.
            // For example, path a.b.c with an array at b gives "a"."b".
            throw Failure("The path " + Utf16ToUtf8(path) + " runs through an array at " +
                          PathPrefix(names, search.nameIndex + 1));
        case MemberSearch::Outcome::kMissing:
            break;
    }
    return JsonValue();
}

}  // namespace posapi
