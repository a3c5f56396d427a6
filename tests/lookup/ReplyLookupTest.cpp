// What the table of reply cases cannot hold: UTF-16 that is no UTF-8 (lone
// surrogates), control characters in results, every prefix of a reply, and
// lookups on several threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Failure.h"
#include "LocaleConversions.h"
#include "NumberText.h"
#include "ReplyLookup.h"

namespace {

using posapi::Failure;
using posapi::GetJsonValue;
using posapi::JsonValue;

constexpr std::u16string_view kCheckReply =
    u"{\r\n  \"success\": true,\r\n  \"database\": {\"success\": true, \"message\": \"\"},\r\n"
    u"  \"network\": {\"success\": false, \"message\": \"Сүлжээ \\u0410\\n\\\"x\\\"\"},\r\n"
    u"  \"lastSent\": \"2023-04-26T10:20:30.5Z\", \"rate\": -1.5e-3, \"n\": [1, null]\r\n}";

TEST(reply_lookup, strip_line_breaks_removes_only_line_feeds_and_carriage_returns) {
    EXPECT_EQ(posapi::StripLineBreaks(u"a\r\nb\n\rc\td\u2028e\r"), u"abc\td\u2028e");
    EXPECT_EQ(posapi::StripLineBreaks(u"\n\r\n"), u"");
    EXPECT_EQ(posapi::StripLineBreaks(u""), u"");
}

TEST(reply_lookup, escapes_decode_to_control_characters) {
    EXPECT_EQ(GetJsonValue(uR"({"a":"\b\f\n\r\t\u0000\u001F"})", u"a"),
              JsonValue(std::u16string(u"\b\f\n\r\t\0\x1F", 7)));
}

TEST(reply_lookup, code_units_pass_through_as_they_stand) {
    // A lone surrogate is no character, but the reply is UTF-16 and the
    // lookup neither checks nor repairs what strings hold.
    const std::u16string reply = u"{\"a\":\"x\xD800y\",\"\xDC00\":\"\xDBFF\"}";
    EXPECT_EQ(GetJsonValue(reply, u"a"), JsonValue(u"x\xD800y"));
    EXPECT_EQ(GetJsonValue(reply, u"\xDC00"), JsonValue(u"\xDBFF"));
    EXPECT_EQ(GetJsonValue(uR"({"a":"\uD800"})", u"a"), JsonValue(u"\xD800"));
}

TEST(reply_lookup, failure_names_a_character_that_cannot_be_printed) {
    const auto message = [](std::u16string_view reply) {
        try {
            GetJsonValue(reply, u"a");
        } catch (const Failure& failure) {
            return std::string(failure.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message(u"{\"a\":\xD800}"), "Expected a JSON value at character 6, found U+D800");
    EXPECT_EQ(message(u"{\"a\":\x01}"), "Expected a JSON value at character 6, found U+0001");
    EXPECT_EQ(message(std::u16string(u"{\"a\":\0}", 7)),
              "Expected a JSON value at character 6, found U+0000");
}

// A character that cannot be seen would read as a message about nothing
// ("found '﻿'"), or as one about a character that looks fine.
TEST(reply_lookup, failure_names_an_invisible_character_by_its_code) {
    const auto found = [](std::u16string_view character) {
        try {
            GetJsonValue(std::u16string(character) + u"{\"a\":1}", u"a");
        } catch (const Failure& failure) {
            const std::string message = failure.what();
            return message.substr(message.find("found ") + 6);
        }
        return std::string("no failure");
    };
    EXPECT_EQ(found(u"\uFEFF"), "U+FEFF");       // a byte-order mark
    EXPECT_EQ(found(u"\u200B"), "U+200B");       // zero-width space
    EXPECT_EQ(found(u"\u200D"), "U+200D");       // zero-width joiner
    EXPECT_EQ(found(u"\u202E"), "U+202E");       // right-to-left override
    EXPECT_EQ(found(u"\u2067"), "U+2067");       // right-to-left isolate
    EXPECT_EQ(found(u"\u00A0"), "U+00A0");       // no-break space
    EXPECT_EQ(found(u"\u202F"), "U+202F");       // narrow no-break space
    EXPECT_EQ(found(u"\u3000"), "U+3000");       // ideographic space
    EXPECT_EQ(found(u"\u0085"), "U+0085");       // next line, a C1 control
    EXPECT_EQ(found(u"\u00AD"), "U+00AD");       // soft hyphen
    EXPECT_EQ(found(u"\u180E"), "U+180E");       // Mongolian vowel separator
    EXPECT_EQ(found(u"\uE000"), "U+E000");       // private use
    EXPECT_EQ(found(u"\uFFFF"), "U+FFFF");       // a noncharacter
    EXPECT_EQ(found(u"\U000E0001"), "U+E0001");  // language tag, a surrogate pair
    EXPECT_EQ(found(u"\xDC00"), "U+DC00");       // a low surrogate alone
    // Visible characters stay themselves, a pair as one character.
    EXPECT_EQ(found(u"\U0001F600"), "'\U0001F600'");
    EXPECT_EQ(found(u"Ж"), "'Ж'");
    EXPECT_EQ(found(u"\uFFFD"), "'\uFFFD'");
}

TEST(reply_lookup, every_prefix_of_a_reply_gives_a_value_or_a_failure) {
    // A cut reply must never read past its end; under ASan this also checks
    // every bounds test of the reader.
    const std::u16string reply(kCheckReply);
    for (std::size_t length = 0; length <= reply.size(); ++length) {
        const std::u16string prefix = reply.substr(0, length);  // its own buffer, for ASan
        for (std::u16string_view path : {u"network.\"message\"", u"lastSent", u"rate", u"n.x"}) {
            try {
                GetJsonValue(prefix, path);
            } catch (const Failure&) {
            }
        }
    }
    EXPECT_EQ(GetJsonValue(reply, u"network.\"message\""), JsonValue(u"Сүлжээ А\n\"x\""));
}

// Leaves digits in the stretch of stack where the next call's locals will lie.
[[gnu::noinline]] void LeaveDigitsOnTheStack() {
    volatile char digits[4096];
    for (auto& digit : digits) digit = '7';
}

TEST(reply_lookup, a_number_text_reads_only_its_own_digits) {
    // Whatever a buffer held before must not become part of the exponent.
    const std::pair<double, std::u16string_view> cases[] = {
        {0.1, u"0.1"}, {1.5e-7, u"1.5E-7"}, {1e20, u"1E20"}, {-2.5e-300, u"-2.5E-300"}};
    for (const auto& [value, text] : cases) {
        LeaveDigitsOnTheStack();
        EXPECT_EQ(posapi::FormatNumber(value, u'.'), text);
    }
}

// The reader keeps its own stack: a million levels on a thread of its own, as
// the lookup runs on a pool thread, neither overflow its stack nor fail.
TEST(reply_lookup, nesting_a_million_levels_deep_is_read_on_a_pool_thread) {
    constexpr std::size_t kDepth = 1'000'000;
    std::u16string arrays = u"{\"a\":1,\"b\":";
    arrays.append(kDepth, u'[').append(kDepth, u']') += u'}';
    std::u16string objects;
    for (std::size_t i = 0; i < kDepth; ++i) objects += u"{\"a\":";
    objects += u"2";
    objects.append(kDepth, u'}');
    JsonValue first, second;
    std::thread reader([&] {
        first = GetJsonValue(arrays, u"a");
        second = GetJsonValue(objects, u"a.a.a");
    });
    reader.join();
    EXPECT_EQ(first, JsonValue(u"1"));
    EXPECT_EQ(second, JsonValue());
}

TEST(reply_lookup, lookups_on_several_threads_at_once_agree) {
    const JsonValue lastSent = GetJsonValue(kCheckReply, u"lastSent");
    const JsonValue rate = GetJsonValue(kCheckReply, u"rate");
    ASSERT_TRUE(lastSent.IsDateTime());
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                mismatches[t] += GetJsonValue(kCheckReply, u"lastSent") != lastSent;
                mismatches[t] += GetJsonValue(kCheckReply, u"rate") != rate;
                mismatches[t] += !posapi::EqualsBool(GetJsonValue(kCheckReply, u"success"), true);
                mismatches[t] += posapi::JsonValueText(lastSent).empty();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
