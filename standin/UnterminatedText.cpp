/*
 * Copies a UTF-16 text to the end of fresh readable pages that a no-access page follows; Assign
 * releases any earlier copy first.
 */
#include "UnterminatedText.h"

#include <cstring>

#include "Platform.h"

namespace standin {

const char16_t* UnterminatedText::Assign(const std::u16string& text) {
    Release();
    const std::size_t page = PageSize();
    const std::size_t bytes = text.size() * sizeof(char16_t);
    // Whole pages: 6 bytes with 4096-byte pages round up to 4096.
    const std::size_t readable = (bytes + page - 1) / page * page;
    pages_ = AllocatePages(readable + page);
    if (!pages_) return nullptr;
    size_ = readable + page;
    char* const end = static_cast<char*>(pages_) + readable;
    if (!ForbidAccess(end, page)) return nullptr;
    std::memcpy(end - bytes, text.data(), bytes);  // page-aligned end, even size: aligned
    return reinterpret_cast<const char16_t*>(end - bytes);
}

void UnterminatedText::Release() {
    if (pages_) FreePages(pages_, size_);
    pages_ = nullptr;
}

}  // namespace standin
