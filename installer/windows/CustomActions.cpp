// The installer's own actions, which Windows Installer has none of: whether
// the folder's PosAPI.dll can be loaded at all, whose account runs the task,
// and the scheduled task itself. Each ends the installation with the reason
// it gives the person installing (or the log, when no one watches).
#include <windows.h>
// After windows.h, whose types it uses.
#include <msi.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "CashierAccount.h"
#include "InstallerSession.h"
#include "LibraryCheck.h"
#include "ScheduledTask.h"
#include "TaskDefinition.h"
#include "TaskFileResource.h"
#include "WideText.h"

namespace {

// The processor this DLL, and the program beside it in the package, is built for.
#if defined(__x86_64__) || defined(_M_X64)
constexpr std::uint16_t kProgramMachine = library_check::kMachineAmd64;
#elif defined(__i386__) || defined(_M_IX86)
constexpr std::uint16_t kProgramMachine = library_check::kMachineI386;
#else
#error "no installer for this processor"
#endif

// What a deferred action gets: two texts, separated by a character that no
// path, account name or product code may hold.
struct ActionData {
    std::wstring first, second;
};

ActionData SplitActionData(const InstallerSession& session, const char* what) {
    const auto data = session.ActionData();
    const auto separator = data.find(L'|');
    if (separator == std::wstring::npos)
        throw std::runtime_error(std::string(what) + " did not reach the installer's action");
    return {data.substr(0, separator), data.substr(separator + 1)};
}

// Runs one action; a failure ends the installation with its message.
UINT Run(MSIHANDLE install, const std::function<void(const InstallerSession&)>& action) {
    const InstallerSession session(install);
    try {
        action(session);
        return ERROR_SUCCESS;
    } catch (const std::exception& failure) {
        try {
            session.Error(Wide(failure.what()));
        } catch (...) {
        }
        return ERROR_INSTALL_FAILURE;
    }
}

}  // namespace

// Before anything is copied: the PosAPI.dll in the chosen folder must be one
// the program can load.
extern "C" UINT __stdcall CheckLibrary(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        const std::filesystem::path folder(session.Property(L"POSAPIDIR"));
        if (const auto why = library_check::WhyNotLoadable(folder, kProgramMachine))
            throw std::runtime_error(*why);
    });
}

// The cashier's account: the one given (CASHIER), else the installing user,
// unless that is the system itself.
extern "C" UINT __stdcall ChooseAccount(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        if (!session.Property(L"CASHIER").empty()) return;
        const auto account = InstallingAccount();
        if (!account)
            throw std::runtime_error(
                "No cashier's account given, and the installation runs as the system itself, "
                "whose session shows no window. Name the account that is logged on at the till: "
                "CASHIER=\"COMPUTER\\user\".");
        session.SetProperty(L"CASHIER", *account);
    });
}

// Deferred, as the system: registers the task with the folder and the
// account that ChooseAccount settled, as "folder|account".
extern "C" UINT __stdcall RegisterTask(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        const auto [folder, account] = SplitActionData(session, "the task's folder and account");
        const auto task = task_definition::Fill(ShippedTaskFile(), Utf8(account), Utf8(folder));
        scheduled_task::Register(Wide(task), account);
        session.Log(L"registered the scheduled task \"Tolvex Send Data\" for " + account);
    });
}

// Deferred, as the system: on uninstalling, given "upgrade code|product
// code". Not when an upgrade replaces this version: the new one keeps the
// task. Windows Installer says so (UPGRADINGPRODUCTCODE) when it removes the
// old version first; an installer that removes it after installing the new
// one (Wine's) does not, but the new version is then already registered.
extern "C" UINT __stdcall RemoveTask(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        const auto [upgradeCode, productCode] = SplitActionData(session, "the product's codes");
        for (DWORD index = 0;; ++index) {
            wchar_t related[39] = L"";
            if (MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, index, related) != ERROR_SUCCESS)
                break;
            if (_wcsicmp(related, productCode.c_str()) != 0) {
                session.Log(L"kept the scheduled task for the version that replaces this one");
                return;
            }
        }
        scheduled_task::Remove();
        session.Log(L"removed the scheduled task \"Tolvex Send Data\"");
    });
}
