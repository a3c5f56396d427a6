#pragma once

#include <cstddef>
#include <string>

namespace standin {

// A copy of a text without its terminating NUL, placed so that its last code
// unit ends right where a page that cannot be read begins: whoever looks for
// the end of the text faults there. It stays until replaced or destroyed.
class UnterminatedText {
public:
    UnterminatedText() = default;
    ~UnterminatedText() { Release(); }
    UnterminatedText(const UnterminatedText&) = delete;
    UnterminatedText& operator=(const UnterminatedText&) = delete;

    // Replaces the copy with one of `text` and returns its first code unit
    // (null when the system refuses the memory).
    const char16_t* Assign(const std::u16string& text);

private:
    void Release();

    void* pages_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace standin
