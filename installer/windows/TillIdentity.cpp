#include "TillIdentity.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "RegistryText.h"
#include "WideText.h"

namespace {

// KEY_WOW64_64KEY: a 32-bit installer's own view of SOFTWARE lacks it. A
// Windows without one still has its name, which alone tells tills apart.
std::wstring MachineGuid() {
    return MachineRegistryText(L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                               KEY_WOW64_64KEY)
        .value_or(L"");
}

std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = L"";
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) throw std::runtime_error("cannot read the computer's name");
    return name;
}

}  // namespace

till_schedule::Schedule ThisTillsSchedule() {
    return till_schedule::ForTill(Utf8(MachineGuid()), Utf8(ComputerName()));
}
