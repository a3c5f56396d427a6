#include "NumberText.h"

#include <charconv>
#include <string_view>

namespace posapi {
namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::u16string FormatNumber(double x, char16_t decimalSeparator) {
    if (x == 0) return u"0";  // -0 too: a zero has no sign to show

    // to_chars is locale-independent, unlike printf under a comma locale.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    if (ec != std::errc()) return u"NaN";  // cannot happen: the buffer fits any double
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));

    // text is "[-]d.dddddddddddddde[+-]xx"; rounding to 15 digits is already done.
    const bool negative = text.front() == '-';
    const std::size_t mantissaBegin = negative ? 1 : 0;
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = mantissaBegin; i < e; ++i)
        if (text[i] != '.') digits.push_back(text[i]);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Read within the text: the buffer holds no NUL after it, and what lies
    // beyond is left over from before (atoi read it as more exponent digits).
    int exponent = 0;
    const char* exponentBegin = text.data() + e + 1;
    if (*exponentBegin == '+') ++exponentBegin;
    std::from_chars(exponentBegin, end, exponent);

    std::u16string out;
    if (negative) out.push_back(u'-');
    const auto append = [&out](std::string_view ascii) { out.append(ascii.begin(), ascii.end()); };
    const auto count = static_cast<int>(digits.size());
    if (exponent >= -5 && exponent < kSignificantDigits) {
        if (exponent < 0) {
            out.push_back(u'0');
            out.push_back(decimalSeparator);
            out.append(static_cast<std::size_t>(-exponent - 1), u'0');
            append(digits);
        } else if (count <= exponent + 1) {
            append(digits);
            out.append(static_cast<std::size_t>(exponent + 1 - count), u'0');
        } else {
            append(std::string_view(digits).substr(0, static_cast<std::size_t>(exponent + 1)));
            out.push_back(decimalSeparator);
            append(std::string_view(digits).substr(static_cast<std::size_t>(exponent + 1)));
        }
    } else {
        out.push_back(static_cast<char16_t>(digits[0]));
        if (count > 1) {
            out.push_back(decimalSeparator);
            append(std::string_view(digits).substr(1));
        }
        out.push_back(u'E');
        append(std::to_string(exponent));
    }
    return out;
}

}  // namespace posapi
