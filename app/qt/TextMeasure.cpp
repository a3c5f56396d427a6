#include "TextMeasure.h"

#include <QTextLayout>
#include <limits>
#include <memory>

namespace text_measure {
namespace {

// One unwrapped line of a text.
class Line {
public:
    Line(const QString& text, const QFont& font) : layout(text, font) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(std::numeric_limits<int>::max() / 4);
        }
        layout.endLayout();
    }
    qreal X(int position) const { return line.isValid() ? line.cursorToX(position) : 0; }
    qreal Height() const { return line.isValid() ? line.height() : 0; }

private:
    QTextLayout layout;
    QTextLine line;
};

// Texts shorter than this are laid out alone: the ellipsis, for one, is
// measured between the parts of a long text.
constexpr std::size_t kShortText = 8;

class Measurer {
public:
    explicit Measurer(const QFont& font) : font(font) {}

    double Width(std::u16string_view text) {
        if (text.empty()) return 0;
        if (text.size() < kShortText) return Alone(text);
        if (!Within(text)) {
            laidOut.assign(text);
            line = std::make_unique<Line>(ToQString(laidOut), font);
            origin = text.data();
        }
        const auto start = static_cast<int>(text.data() - origin);
        return line->X(start + static_cast<int>(text.size())) - line->X(start);
    }

private:
    double Alone(std::u16string_view text) const {
        const Line alone(ToQString(text), font);
        return alone.X(static_cast<int>(text.size())) - alone.X(0);
    }
    // Whether `text` is a part of the text laid out, at the same place.
    bool Within(std::u16string_view text) const {
        if (!line || text.data() < origin || text.data() + text.size() > origin + laidOut.size())
            return false;
        const auto start = static_cast<std::size_t>(text.data() - origin);
        return std::u16string_view(laidOut).substr(start, text.size()) == text;
    }

    QFont font;
    std::u16string laidOut;
    const char16_t* origin = nullptr;  // where the laid-out text was when it was measured
    std::unique_ptr<Line> line;
};

}  // namespace

fitting::Measure In(const QFont& font) {
    auto measurer = std::make_shared<Measurer>(font);
    return [measurer](std::u16string_view text) { return measurer->Width(text); };
}

qreal LineHeight(const QString& text, const QFont& font) {
    return Line(text, font).Height();
}

}  // namespace text_measure
