// The user's locale and time zone on Linux, through QtCore: QLocale::system()
// follows LC_ALL/LC_TIME/LANG and local time follows TZ.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include "Calendar.h"
#include "LocaleConversions.h"

namespace posapi::locale {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string ToU16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? text[i] + (u'a' - u'A') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// A decimal number in the locale's notation: [sign] digits [separator digits]
// [exponent], or [sign] separator digits [exponent]; no grouping, no hex.
// Gives whether it is not zero, or nothing when the text is no such number.
std::optional<bool> DecimalIsNotZero(std::u16string_view text) {
    const char16_t separator = DecimalSeparator();
    std::size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    bool digits = false;
    bool notZero = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) digits = true, notZero |= text[i] != u'0';
    if (i < text.size() && text[i] == separator) {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) digits = true, notZero |= text[i] != u'0';
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    if (i != text.size()) return std::nullopt;
    return notZero;
}

// The locale's long time format without its time-zone field: the time with
// seconds, as the short format often lacks them. The field may stand in
// brackets ("HH:mm:ss (t)" in Mongolian); quoted literals stay as they are.
QString TimeWithSecondsFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (quoted || c != u't') out += c;
    }
    out.replace(QStringLiteral("()"), QString()).replace(QStringLiteral("[]"), QString());
    return out.simplified();
}

}  // namespace

char16_t DecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? u'.' : point.front().unicode();
}

std::optional<bool> TextToBool(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (EqualsIgnoringCase(text, u"true")) return true;
    if (EqualsIgnoringCase(text, u"false")) return false;
    return DecimalIsNotZero(text);
}

std::u16string DateTimeToText(const DateTime& local) {
    const QLocale locale = QLocale::system();
    std::u16string text =
        ToU16(locale.toString(QDate(local.year, local.month, local.day), QLocale::ShortFormat));
    if (local.hour == 0 && local.minute == 0 && local.second == 0 && local.millisecond == 0)
        return text;
    const QTime time(local.hour, local.minute, local.second, local.millisecond);
    return text + u' ' + ToU16(locale.toString(time, TimeWithSecondsFormat(locale)));
}

DateTime UtcToLocal(const DateTime& utc) {
    // Only the zone's offset at that instant is asked of Qt; the calendar
    // arithmetic is ours, so years Qt's dates lack (year 0) still convert.
    const std::int64_t ms = calendar::ToMilliseconds(utc);
    const int offsetSeconds =
        QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime().offsetFromUtc();
    return calendar::FromMilliseconds(ms + offsetSeconds * std::int64_t{1000});
}

}  // namespace posapi::locale
