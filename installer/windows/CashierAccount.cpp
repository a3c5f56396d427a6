#include "CashierAccount.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "WideText.h"

void CheckAccountExists(const std::wstring& name) {
    DWORD sidSize = 0, domainSize = 0;
    SID_NAME_USE use;
    LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    DWORD error = GetLastError();
    if (error == ERROR_INSUFFICIENT_BUFFER) {
        std::vector<unsigned char> sid(sidSize);
        std::vector<wchar_t> domain(domainSize);
        if (LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(),
                               &domainSize, &use))
            return;
        error = GetLastError();
    }
    std::string why = "Windows knows no account \"" + Utf8(name) + "\"";
    if (error != ERROR_NONE_MAPPED) why += " (error " + std::to_string(error) + ")";
    throw std::runtime_error(
        why +
        ", which CASHIER names to run the hourly task. Nothing was changed. Name an account "
        "of this computer or its domain as COMPUTER\\user or DOMAIN\\user, or give no "
        "CASHIER: then the task runs for whoever of the till's users is logged on.");
}
