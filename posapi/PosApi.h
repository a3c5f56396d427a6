#pragma once

#include <string>

// The three functions of the point-of-sale library PosAPI (libPosAPI.so,
// PosAPI.dll), bound by name when the program is loaded. Each returns a
// NUL-terminated UTF-16 JSON text in a buffer the library owns.
#if defined(_WIN32)
#define POSAPI_IMPORT __declspec(dllimport)
#else
#define POSAPI_IMPORT
#endif

extern "C" {
POSAPI_IMPORT const char16_t* checkApi();
POSAPI_IMPORT const char16_t* getInformation();
POSAPI_IMPORT const char16_t* sendData();
}

namespace posapi {

// Guarded calls: each calls its library function and copies the reply into
// `out` at once, returning true. When the call or the copy fails (a C++
// exception, a processor fault or an abort inside the library, a reply that
// cannot be read) or the library returns no reply at all (a null pointer),
// `out` holds the failure's message instead and the result is false. Nothing
// escapes.
bool CallCheckApi(std::u16string& out);
bool CallGetInformation(std::u16string& out);
bool CallSendData(std::u16string& out);

}  // namespace posapi
