#include "form/TextFitting.h"

#include <algorithm>

#include "form/Characters.h"

namespace fitting {
namespace {

bool IsBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// How long the line break at `at` is: CR LF is one break of two code units.
std::size_t BreakLength(std::u16string_view text, std::size_t at) {
    return text.compare(at, 2, u"\r\n") == 0 ? 2 : 1;
}

// The longest beginning of `text` that fits `width`, ending on a character
// boundary. Widths of beginnings grow with their length, so it is searched for.
std::size_t FittingPrefix(std::u16string_view text, double width, const Measure& measure) {
    std::size_t fits = 0, tooLong = text.size() + 1;
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (measure(text.substr(0, middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    while (fits > 0 && !characters::IsBoundary(text, fits)) --fits;
    return fits;
}

// The first character of `text`, however wide: a line holds at least that.
std::size_t FirstCharacter(std::u16string_view text) {
    std::size_t end = text.empty() ? 0 : 1;
    while (end < text.size() && !characters::IsBoundary(text, end)) ++end;
    return end;
}

std::u16string_view TrimEndBlanks(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

// `text` cut at its end to fit `width` together with the "…" that follows it.
std::u16string ElideEnd(std::u16string_view text, double width, const Measure& measure) {
    const double room = width - measure(characters::kEllipsis);
    std::u16string elided(
        TrimEndBlanks(text.substr(0, room > 0 ? FittingPrefix(text, room, measure) : 0)));
    elided += characters::kEllipsis;
    return elided;
}

}  // namespace

std::u16string OnOneLine(std::u16string_view text) {
    std::u16string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i])) {
            line += text[i];
            continue;
        }
        line += u' ';
        i += BreakLength(text, i) - 1;
    }
    return line;
}

std::u16string ElideStart(std::u16string_view text, double width, const Measure& measure) {
    if (measure(text) <= width) return std::u16string(text);
    const double room = width - measure(characters::kEllipsis);
    // The earliest boundary from which the rest fits the room.
    std::size_t fits = text.size(), tooLong = 0;
    if (room > 0) {
        while (fits - tooLong > 1) {
            const std::size_t middle = tooLong + (fits - tooLong) / 2;
            if (measure(text.substr(middle)) <= room)
                fits = middle;
            else
                tooLong = middle;
        }
    }
    while (fits < text.size() && !characters::IsBoundary(text, fits)) ++fits;
    std::u16string elided(characters::kEllipsis);
    elided += text.substr(fits);
    return elided;
}

Lines ValueLine(std::u16string_view text, double width, const Measure& measure) {
    Lines value;
    if (text.empty()) return value;
    const std::u16string line = OnOneLine(text);
    value.flattened = line != text;
    value.lines.push_back(ElideStart(line, width, measure));
    value.starts.push_back(0);
    value.cut = value.lines.front() != line;
    return value;
}

Lines WrapLines(std::u16string_view text, double width, int maxLines, const Measure& measure) {
    Lines wrapped;
    std::vector<std::u16string>& lines = wrapped.lines;
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<int>(lines.size()) < maxLines) {
        std::size_t end = pos;
        while (end < text.size() && !IsBreak(text[end])) ++end;
        const std::u16string_view paragraph = text.substr(pos, end - pos);

        std::u16string_view line = paragraph;
        std::size_t next;  // where the following line starts
        const bool whole = measure(paragraph) <= width;
        if (whole) {
            next = end;
            if (next < text.size()) next += BreakLength(text, next);
        } else {
            const std::size_t fits = FittingPrefix(paragraph, width, measure);
            const std::size_t blank = fits < paragraph.size() && paragraph[fits] == u' '
                                          ? fits
                                          : paragraph.substr(0, fits).rfind(u' ');
            const std::size_t cut = blank != std::u16string_view::npos && blank > 0
                                        ? blank
                                        : std::max(fits, FirstCharacter(paragraph));
            line = TrimEndBlanks(paragraph.substr(0, cut));
            next = pos + cut;
            while (next < end && text[next] == u' ') ++next;
        }

        wrapped.starts.push_back(pos);
        const bool last = static_cast<int>(lines.size()) == maxLines - 1;
        if (last && next < text.size()) {
            // A paragraph too wide for the line is too wide with "…" after it.
            std::u16string ended(whole ? paragraph : std::u16string_view());
            ended += characters::kEllipsis;
            lines.push_back(whole && measure(ended) <= width ? ended
                                                             : ElideEnd(paragraph, width, measure));
            wrapped.cut = true;
            break;
        }
        lines.emplace_back(line);
        pos = next;
    }
    return wrapped;
}

}  // namespace fitting
