#pragma once

#include <optional>
#include <string_view>

#include "form/FormLayout.h"

namespace layout {

// Where the control named `name` stands in `placed`, in client coordinates:
// the window, a band, an item's caption or value, and every control within the
// bands (the status as while the close button is hidden). Nothing for any
// other name.
std::optional<Rect> PlaceOf(const FormLayout& placed, std::string_view name);

}  // namespace layout
