#include "CashierAccount.h"

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>

#include <stdexcept>
#include <vector>

namespace {

// The token of whoever this thread acts for: an action of the installer's
// runs impersonating the user who started the installation.
HANDLE CurrentToken() {
    HANDLE token = nullptr;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return token;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return token;
    throw std::runtime_error("cannot read the installing user's identity");
}

bool IsLocalSystem() {
    const HANDLE token = CurrentToken();
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool read = GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read) throw std::runtime_error("cannot read the installing user's identity");
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    return IsWellKnownSid(user->User.Sid, WinLocalSystemSid);
}

}  // namespace

std::optional<std::wstring> InstallingAccount() {
    if (IsLocalSystem()) return std::nullopt;
    ULONG size = 0;
    GetUserNameExW(NameSamCompatible, nullptr, &size);
    std::wstring name(size, L'\0');
    if (size == 0 || !GetUserNameExW(NameSamCompatible, name.data(), &size))
        throw std::runtime_error("cannot read the installing user's account name");
    name.resize(size);
    return name;
}
