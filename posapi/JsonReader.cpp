// The JSON reader of the reply lookup: a single checking pass over the first
// value of a reply that notes where the path's members lie, and a decoder for
// the one value the lookup returns.
#include "JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "DateDetection.h"
#include "Failure.h"
#include "MessageText.h"
#include "NumberText.h"

namespace posapi {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

// The character that a backslash and `c` stand for, \u aside: a JSON escape,
// or for any other character (\" \\ \/ too) that character itself.
char16_t Unescaped(char16_t c) {
    switch (c) {
        case u'b':
            return u'\b';
        case u'f':
            return u'\f';
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        default:
            return c;
    }
}

// Member names match without regard to the case of A-Z only.
char16_t FoldCase(char16_t c) {
    return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
}

bool IsBlank(char16_t c) {
    // Most characters are past the blank: one comparison turns them away.
    return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r');
}

// Larger decimal exponents than this cannot come from a text held in memory;
// saturating there keeps the magnitude arithmetic from overflowing.
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000;

// A double reaches 1.79E308: a number below 1E308 always fits, one of 1E309 or
// more never does.
constexpr std::int64_t kAlwaysFits = 308;
constexpr std::int64_t kNeverFits = 310;

// The parts of a number token, as pointers into the text.
struct NumberToken {
    const char16_t* begin = nullptr;
    const char16_t* integerBegin = nullptr;  // after the sign
    const char16_t* integerEnd = nullptr;
    const char16_t* fractionBegin = nullptr;  // null without a fraction
    const char16_t* fractionEnd = nullptr;
    const char16_t* exponentBegin = nullptr;  // the sign or first digit; null without one
    const char16_t* end = nullptr;

    bool IsInteger() const { return fractionBegin == nullptr && exponentBegin == nullptr; }
};

// The number's decimal magnitude: 10^(m-1) <= |x| < 10^m, or nothing for zero.
std::optional<std::int64_t> Magnitude(const NumberToken& n) {
    std::int64_t exponent = 0;
    if (n.exponentBegin != nullptr) {
        const char16_t* p = n.exponentBegin;
        const bool negative = *p == u'-';
        if (*p == u'-' || *p == u'+') ++p;
        for (; p < n.end; ++p)
            exponent = std::min(exponent * 10 + (*p - u'0'), kExponentSaturation);
        if (negative) exponent = -exponent;
    }
    if (*n.integerBegin != u'0') return n.integerEnd - n.integerBegin + exponent;
    for (const char16_t* p = n.fractionBegin; p != nullptr && p < n.fractionEnd; ++p)
        if (*p != u'0') return exponent - (p - n.fractionBegin);
    return std::nullopt;
}

// On 32-bit x86 the x87 unit computes with 64-bit significands, and the fast
// path of from_chars (an exact integer times an exact power of ten) is then
// rounded twice: a few numbers in a hundred thousand came out one unit in the
// last place off, some of them visibly in 15 digits. With the precision set to
// 53 bits for the conversion the product is rounded once, as with SSE2. The
// control word belongs to the thread.
class DoublePrecisionScope {
public:
#if defined(__i386__) && defined(__GNUC__)
    DoublePrecisionScope() {
        asm volatile("fnstcw %0" : "=m"(saved_));
        const unsigned short doublePrecision = (saved_ & ~0x300u) | 0x200u;
        asm volatile("fldcw %0" : : "m"(doublePrecision));
    }
    ~DoublePrecisionScope() {
        asm volatile("fldcw %0" : : "m"(saved_));
    }

private:
    unsigned short saved_;
#endif
};

// The token as a double; out of range only when it underflows (overflow was
// refused while reading) or, for the caller's check, overflows.
std::from_chars_result ParseDouble(const NumberToken& n, double& value) {
    std::string ascii(n.begin, n.end);  // the token is ASCII: checked digit by digit
    [[maybe_unused]] const DoublePrecisionScope roundedOnce;
    return std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
}

std::string Describe(const char16_t* at, const char16_t* end) {
    if (at == end) return "the end of the text";
    return message_text::Character(std::u16string_view(at, static_cast<std::size_t>(end - at)));
}

class Reader {
public:
    explicit Reader(std::u16string_view text)
        : begin_(text.data()), end_(text.data() + text.size()), p_(begin_) {}

    MemberSearch Find(const std::vector<std::u16string>& names);
    JsonValue ValueAt(std::size_t offset);

private:
    [[noreturn]] void FailAt(const std::string& what, const char16_t* at) const {
        throw Failure(what + " at character " + std::to_string(at - begin_ + 1));
    }
    [[noreturn]] void FailExpected(const std::string& expected) const {
        throw Failure("Expected " + expected + " at character " + std::to_string(p_ - begin_ + 1) +
                      ", found " + Describe(p_, end_));
    }

    void SkipBlanks() {
        while (p_ < end_ && IsBlank(*p_)) ++p_;
    }
    // Moves past the string that starts at p_; returns whether it holds escapes.
    bool SkipString();
    std::u16string DecodeString();
    NumberToken SkipNumber();
    void SkipDigits();
    void SkipLiteral(std::string_view literal);
    void SkipScalar();
    bool NameMatches(const char16_t* quote, bool escaped, const std::u16string& wanted);

    // Whether each open object or array, by its level from the top, is an
    // object: the first levels in Find's own array, deeper ones here at a bit
    // a level, so that an ordinary reply needs no allocation and any depth
    // fits. Members rather than Find's locals: so GCC keeps Find as lean and
    // as fast as it was when depth was capped.
    static constexpr std::size_t kLevelsInPlace = 512;
    [[gnu::noinline]] void SetDeeperKind(std::size_t level, bool isObject);
    std::vector<bool> deeperKinds_;
    // The candidates of a path longer than Find keeps in place.
    std::vector<std::size_t> longPath_;

    const char16_t* begin_;
    const char16_t* end_;
    const char16_t* p_;
};

void Reader::SetDeeperKind(std::size_t level, bool isObject) {
    const std::size_t index = level - kLevelsInPlace;
    if (index == deeperKinds_.size())
        deeperKinds_.push_back(isObject);
    else
        deeperKinds_[index] = isObject;
}

bool Reader::SkipString() {
    const char16_t* const open = p_++;
    bool escaped = false;
    for (;;) {
        while (p_ < end_ && *p_ != u'"' && *p_ != u'\\') ++p_;
        if (p_ == end_) break;
        if (*p_ == u'"') {
            ++p_;
            return escaped;
        }
        escaped = true;
        if (end_ - p_ < 2) break;
        if (p_[1] != u'u') {
            p_ += 2;  // any other character stands for itself or a JSON escape
            continue;
        }
        if (end_ - p_ < 6 || !IsHexDigit(p_[2]) || !IsHexDigit(p_[3]) || !IsHexDigit(p_[4]) ||
            !IsHexDigit(p_[5]))
            FailAt("Bad \\u escape (expected four hexadecimal digits)", p_);
        p_ += 6;
    }
    throw Failure("String starting at character " + std::to_string(open - begin_ + 1) +
                  " is not closed before the end of the text");
}

std::u16string Reader::DecodeString() {
    const char16_t* const open = p_;
    SkipString();  // checks it and finds its end
    std::u16string out;
    out.reserve(static_cast<std::size_t>(p_ - open));
    for (const char16_t* q = open + 1; q < p_ - 1; ++q) {
        if (*q != u'\\') {
            out.push_back(*q);
            continue;
        }
        if (*++q == u'u') {
            out.push_back(static_cast<char16_t>(HexValue(q[1]) << 12 | HexValue(q[2]) << 8 |
                                                HexValue(q[3]) << 4 | HexValue(q[4])));
            q += 4;
        } else {
            out.push_back(Unescaped(*q));
        }
    }
    return out;
}

void Reader::SkipDigits() {
    if (p_ == end_ || !IsDigit(*p_)) FailExpected("a digit");
    while (p_ < end_ && IsDigit(*p_)) ++p_;
}

NumberToken Reader::SkipNumber() {
    NumberToken n;
    n.begin = p_;
    if (*p_ == u'-') ++p_;
    n.integerBegin = p_;
    if (p_ < end_ && *p_ == u'0')
        ++p_;  // no leading zeros: a digit after it ends the number
    else
        SkipDigits();
    n.integerEnd = p_;
    if (p_ < end_ && *p_ == u'.') {
        ++p_;
        n.fractionBegin = p_;
        SkipDigits();
        n.fractionEnd = p_;
    }
    if (p_ < end_ && (*p_ == u'e' || *p_ == u'E')) {
        ++p_;
        n.exponentBegin = p_;
        if (p_ < end_ && (*p_ == u'+' || *p_ == u'-')) ++p_;
        SkipDigits();
    }
    n.end = p_;

    if (n.IsInteger()) {
        static constexpr std::u16string_view kMax = u"9223372036854775807";
        static constexpr std::u16string_view kMin = u"9223372036854775808";
        const std::u16string_view digits(n.integerBegin,
                                         static_cast<std::size_t>(n.integerEnd - n.integerBegin));
        const std::u16string_view limit = n.begin == n.integerBegin ? kMax : kMin;
        if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
            FailAt("Integer outside the signed 64-bit range", n.begin);
        return n;
    }
    const auto magnitude = Magnitude(n);
    if (!magnitude || *magnitude <= kAlwaysFits) return n;
    double value = 0;
    if (*magnitude >= kNeverFits || ParseDouble(n, value).ec == std::errc::result_out_of_range)
        FailAt("Number too large for a double", n.begin);
    return n;
}

void Reader::SkipLiteral(std::string_view literal) {
    const std::u16string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    if (rest.size() < literal.size() || !std::equal(literal.begin(), literal.end(), rest.begin()))
        FailExpected(std::string(1, '\'').append(literal).append(1, '\''));
    p_ += literal.size();
}

void Reader::SkipScalar() {
    switch (*p_) {
        case u'"':
            SkipString();
            return;
        case u't':
            SkipLiteral("true");
            return;
        case u'f':
            SkipLiteral("false");
            return;
        case u'n':
            SkipLiteral("null");
            return;
        default:
            if (*p_ == u'-' || IsDigit(*p_)) {
                SkipNumber();
                return;
            }
            FailExpected("a JSON value");
    }
}

bool Reader::NameMatches(const char16_t* quote, bool escaped, const std::u16string& wanted) {
    std::u16string decoded;
    std::u16string_view name(quote + 1, static_cast<std::size_t>(p_ - quote - 2));
    if (escaped) {
        const char16_t* const after = p_;
        p_ = quote;
        decoded = DecodeString();
        p_ = after;
        name = decoded;
    }
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (FoldCase(name[i]) != FoldCase(wanted[i])) return false;
    return true;
}

MemberSearch Reader::Find(const std::vector<std::u16string>& names) {
    // candidate[L]: offset of the last value so far named names[L] in the
    // object that the path reaches at level L (at depth L + 1, so never deeper
    // than the path is long). A later match at level L replaces it and forgets
    // the deeper levels, which lay in the earlier value. The paths the program
    // uses fit in place; only a longer one takes the heap.
    std::array<std::size_t, 8> shortPath;
    if (names.size() > shortPath.size()) longPath_.resize(names.size());
    std::size_t* const candidate = longPath_.empty() ? shortPath.data() : longPath_.data();
    std::size_t candidates = 0;

    std::array<bool, kLevelsInPlace> isObject;
    std::size_t depth = 0;
    std::size_t onPath = 0;  // how many open containers, from the top, the path runs through
    bool nextOnPath = !names.empty();  // the value about to be read continues the path

    enum class Expect { kValue, kMemberName, kAfterValue };
    Expect expect = Expect::kValue;
    SkipBlanks();
    const bool topIsObject = p_ < end_ && *p_ == u'{';
    while (depth > 0 || expect != Expect::kAfterValue) {
        switch (expect) {
            case Expect::kValue: {  // p_ is past blanks
                if (p_ == end_) FailExpected("a JSON value");
                const bool object = *p_ == u'{';
                if (!object && *p_ != u'[') {
                    SkipScalar();
                    nextOnPath = false;
                    expect = Expect::kAfterValue;
                    break;
                }
                if (depth < kLevelsInPlace) [[likely]]
                    isObject[depth] = object;
                else
                    SetDeeperKind(depth, object);
                ++depth;
                if (object && nextOnPath) onPath = depth;
                nextOnPath = false;
                ++p_;
                SkipBlanks();
                if (p_ < end_ && *p_ == (object ? u'}' : u']')) {
                    ++p_;
                    --depth;
                    onPath = std::min(onPath, depth);
                    expect = Expect::kAfterValue;
                } else {
                    expect = object ? Expect::kMemberName : Expect::kValue;
                }
                break;
            }
            case Expect::kMemberName: {  // p_ is past blanks; the member's value follows
                if (p_ == end_ || *p_ != u'"') FailExpected("a member name in double quotes");
                const char16_t* const quote = p_;
                const bool escaped = SkipString();
                const bool matches =
                    onPath == depth && NameMatches(quote, escaped, names[depth - 1]);
                SkipBlanks();
                if (p_ == end_ || *p_ != u':') FailExpected("':' after a member name");
                ++p_;
                SkipBlanks();
                if (matches) {
                    candidate[depth - 1] = static_cast<std::size_t>(p_ - begin_);
                    candidates = depth;
                    nextOnPath = depth < names.size();
                }
                expect = Expect::kValue;
                break;
            }
            case Expect::kAfterValue: {  // close what ends here, or step to the next item
                SkipBlanks();
                const bool inObject = depth <= kLevelsInPlace
                                          ? isObject[depth - 1]
                                          : deeperKinds_[depth - 1 - kLevelsInPlace];
                if (p_ < end_ && *p_ == (inObject ? u'}' : u']')) {
                    ++p_;
                    --depth;
                    onPath = std::min(onPath, depth);
                    break;
                }
                if (p_ == end_ || *p_ != u',')
                    FailExpected(inObject ? "',' or '}' in object" : "',' or ']' in array");
                ++p_;
                SkipBlanks();
                expect = inObject ? Expect::kMemberName : Expect::kValue;
                break;
            }
        }
    }

    MemberSearch result;
    if (!topIsObject) return result;
    for (std::size_t level = 0; level < names.size(); ++level) {
        if (level >= candidates) return result;
        const std::size_t offset = candidate[level];
        if (level + 1 == names.size()) {
            result.outcome = MemberSearch::Outcome::kFound;
            result.offset = offset;
            return result;
        }
        if (begin_[offset] == u'[') {
            result.outcome = MemberSearch::Outcome::kThroughArray;
            result.nameIndex = level;
            return result;
        }
        if (begin_[offset] != u'{') return result;
    }
    return result;
}

JsonValue Reader::ValueAt(std::size_t offset) {
    p_ = begin_ + offset;
    if (p_ >= end_) return JsonValue();
    switch (*p_) {
        case u'"': {
            std::u16string text = DecodeString();
            if (auto date = DetectDate(text)) return *std::move(date);
            return JsonValue(std::move(text));
        }
        case u't':
            return JsonValue(u"True");
        case u'f':
            return JsonValue(u"False");
        case u'-':
        case u'0':
        case u'1':
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7':
        case u'8':
        case u'9': {
            const NumberToken n = SkipNumber();
            if (n.IsInteger()) {
                std::u16string digits(n.begin, n.end);
                return JsonValue(digits == u"-0" ? u"0" : std::move(digits));
            }
            double value = 0;
            if (ParseDouble(n, value).ec != std::errc()) value = 0;  // underflow
            return JsonValue(FormatNumber(value, locale::DecimalSeparator()));
        }
        default:
            return JsonValue();  // null, an object or an array
    }
}

}  // namespace

MemberSearch FindMember(std::u16string_view text, const std::vector<std::u16string>& names) {
    return Reader(text).Find(names);
}

JsonValue ReadValueAt(std::u16string_view text, std::size_t offset) {
    return Reader(text).ValueAt(offset);
}

}  // namespace posapi
