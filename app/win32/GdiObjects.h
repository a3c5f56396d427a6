#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// One owner for each GDI object the window makes: made once, deleted once.
namespace gdi {

struct DeleteObjectOf {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename Handle>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, DeleteObjectOf>;

using Font = Owned<HFONT>;
using Brush = Owned<HBRUSH>;
using Bitmap = Owned<HBITMAP>;

}  // namespace gdi
