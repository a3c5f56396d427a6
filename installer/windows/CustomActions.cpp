// The installer's own actions, which Windows Installer has none of: the
// settings an installed version noted, whether the folder's PosAPI.dll can
// be loaded at all, whether the account named exists, and the scheduled task
// itself, with rollback actions that put it back as it was. Each ends the installation with the
// reason it gives the person installing (or the log, when no one watches).
#include <windows.h>
// After windows.h, whose types it uses.
#include <msi.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "CashierAccount.h"
#include "InstallerSession.h"
#include "LibraryCheck.h"
#include "RememberedSettings.h"
#include "ScheduledTask.h"
#include "TaskDefinition.h"
#include "TaskFileResource.h"
#include "TillIdentity.h"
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

// Before costing, in both sequences: what the installed version noted, in
// either architecture's registry view, for an upgrade given nothing.
extern "C" UINT __stdcall RecallSettings(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        for (const auto& [value, property] : {std::pair{L"PosAPIFolder", L"REMEMBERED_POSAPIDIR"},
                                              std::pair{L"Cashier", L"REMEMBERED_CASHIER"}})
            if (const auto remembered = RememberedSetting(value))
                session.SetProperty(property, *remembered);
    });
}

// Before anything changes: an account given by name (CASHIER, or the one an
// installed version noted) must be one Windows knows. No account is no
// fault: the task is then the Users group's.
extern "C" UINT __stdcall CheckAccount(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        const auto account = session.Property(L"CASHIER");
        if (!account.empty()) CheckAccountExists(account);
    });
}

namespace {

// The task as it was before the installation, for the rollback actions:
// "-" none, "=" and its XML, or "?" and why it could not be read.
std::wstring TaskAsItWas() {
    try {
        const auto definition = scheduled_task::Definition();
        return definition ? L"=" + *definition : L"-";
    } catch (const std::exception& failure) {
        return L"?" + Wide(failure.what());
    }
}

// Puts the task back as TaskAsItWas() found it. A rollback has no one to
// tell but the log, and nothing to gain by failing.
void PutTaskBackAsItWas(const InstallerSession& session) {
    const auto state = session.ActionData();
    try {
        if (state.starts_with(L"=")) {
            scheduled_task::Restore(state.substr(1));
            session.Log(L"registered the scheduled task \"Tolvex Send Data\" again as it was");
        } else if (state == L"-") {
            scheduled_task::Remove();
            session.Log(
                L"removed the scheduled task \"Tolvex Send Data\", which was not there before");
        } else {
            session.Log(
                L"warning: the scheduled task \"Tolvex Send Data\" is left as it is: "
                L"how it was before could not be read (" +
                state.substr(state.empty() ? 0 : 1) + L")");
        }
    } catch (const std::exception& failure) {
        session.Log(L"warning: the scheduled task \"Tolvex Send Data\" could not be put back: " +
                    Wide(failure.what()));
    }
}

}  // namespace

// Before the installation script: how the task stands now, handed to the
// rollback actions of both the registration and the removal.
extern "C" UINT __stdcall SaveTask(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        const auto state = TaskAsItWas();
        session.SetProperty(L"RegisterTaskRollback", state);
        session.SetProperty(L"RemoveTaskRollback", state);
    });
}

// Deferred, as the system: registers the task with the folder and the
// account (none: the Users group) as "folder|account", at this till's own
// second of the hour.
extern "C" UINT __stdcall RegisterTask(MSIHANDLE install) {
    return Run(install, [](const InstallerSession& session) {
        const auto [folder, account] = SplitActionData(session, "the task's folder and account");
        const auto schedule = ThisTillsSchedule();
        const std::optional<std::string> user =
            account.empty() ? std::nullopt : std::optional(Utf8(account));
        const auto task = task_definition::Fill(ShippedTaskFile(), user, Utf8(folder), schedule);
        scheduled_task::Register(Wide(task),
                                 account.empty() ? std::nullopt : std::optional(account));
        wchar_t when[64];
        wsprintfW(when, L" at %02d:%02d past each hour, and %d:%02d after a log-on",
                  schedule.secondOfHour / 60, schedule.secondOfHour % 60,
                  schedule.logOnDelaySeconds / 60, schedule.logOnDelaySeconds % 60);
        session.Log(L"registered the scheduled task \"Tolvex Send Data\" for " +
                    (account.empty() ? std::wstring(L"the Users group") : account) + when);
    });
}

// Rollback, as the system, of RegisterTask and of RemoveTask alike (two
// actions with this entry): the task as SaveTask found it.
extern "C" UINT __stdcall PutTaskBack(MSIHANDLE install) {
    PutTaskBackAsItWas(InstallerSession(install));
    return ERROR_SUCCESS;
}

// Deferred, as the system: on uninstalling, given "upgrade code|product
// code". Not when an upgrade replaces this version: the new one keeps the
// task. Windows Installer says so (UPGRADINGPRODUCTCODE) when it removes the
// old version within the new one's installation; an installer that removes
// it after installing the new one (Wine's) does not, but the new version is
// then already registered. A task that cannot be removed (the service
// stopped, access denied) never fails the uninstall: a product that cannot
// be removed cannot be superseded either. It is a warning in the log.
extern "C" UINT __stdcall RemoveTask(MSIHANDLE install) {
    const InstallerSession session(install);
    try {
        const auto [upgradeCode, productCode] = SplitActionData(session, "the product's codes");
        for (DWORD index = 0;; ++index) {
            wchar_t related[39] = L"";
            if (MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, index, related) != ERROR_SUCCESS)
                break;
            if (_wcsicmp(related, productCode.c_str()) != 0) {
                session.Log(L"kept the scheduled task for the version that replaces this one");
                return ERROR_SUCCESS;
            }
        }
        scheduled_task::Remove();
        session.Log(L"removed the scheduled task \"Tolvex Send Data\"");
    } catch (const std::exception& failure) {
        try {
            session.Log(L"warning: " + Wide(failure.what()) +
                        L"; remove it by hand: schtasks /Delete /TN \"Tolvex Send Data\" /F");
        } catch (...) {
        }
    }
    return ERROR_SUCCESS;
}
