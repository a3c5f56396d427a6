#pragma once

#include <QString>
#include <string_view>

// A tooltip that shows `text` exactly as written; none for an empty text. Qt
// guesses whether a tooltip is rich text; this one is, and its markup only
// keeps the text's characters, blanks and line breaks as they are, and the
// tooltip no wider than tooltip::kMaxWidth.
QString PlainToolTip(std::u16string_view text);
