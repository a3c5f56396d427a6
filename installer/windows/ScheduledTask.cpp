#include "ScheduledTask.h"

#include <windows.h>
// After windows.h, whose types they use.
#include <oleauto.h>
#include <taskschd.h>

#include <stdexcept>
#include <string>

#include "TaskDefinition.h"
#include "WideText.h"

namespace scheduled_task {
namespace {

// One reference to a COM object, released when it goes.
template <class Interface>
class Reference {
public:
    Reference() = default;
    ~Reference() {
        if (object_) object_->Release();
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    Interface* operator->() const { return object_; }
    Interface** out() { return &object_; }
    void** out_void() { return reinterpret_cast<void**>(&object_); }

private:
    Interface* object_ = nullptr;
};

// A BSTR of our own, freed when it goes.
class Bstr {
public:
    explicit Bstr(const std::wstring& text) : text_(SysAllocStringLen(text.data(), text.size())) {
        if (!text_) throw std::runtime_error("out of memory for the scheduled task");
    }
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

// COM for this thread, for as long as the call lasts. A thread the
// installer already set up keeps its own mode.
class ComForThisThread {
public:
    ComForThisThread() {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        started_ = SUCCEEDED(result);
        if (FAILED(result) && result != RPC_E_CHANGED_MODE) Fail("cannot start COM", result);
    }
    ~ComForThisThread() {
        if (started_) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

    [[noreturn]] static void Fail(const std::string& what, HRESULT result) {
        wchar_t* text = nullptr;
        std::string reason;
        if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, static_cast<DWORD>(result), 0,
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr) != 0) {
            std::wstring message(text);
            LocalFree(text);
            while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                        message.back() == L' ' || message.back() == L'.'))
                message.pop_back();
            reason = Utf8(message) + " ";
        }
        char code[16];
        wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
        throw std::runtime_error(what + ": " + reason + "(" + code + ")");
    }

private:
    bool started_ = false;
};

void Check(HRESULT result, const std::string& what) {
    if (FAILED(result)) ComForThisThread::Fail(what, result);
}

const std::wstring kUsersGroupSid(task_definition::kUsersGroup.begin(),
                                  task_definition::kUsersGroup.end());

std::wstring TaskName() {
    return reinterpret_cast<const wchar_t*>(task_definition::kTaskName);
}

// The Task Scheduler's root folder, reached through `service`.
void OpenRootFolder(Reference<ITaskService>& service, Reference<ITaskFolder>& root) {
    Check(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                           service.out_void()),
          "cannot reach the Task Scheduler");
    VARIANT none;
    VariantInit(&none);
    Check(service->Connect(none, none, none, none), "cannot connect to the Task Scheduler");
    Bstr rootPath(L"\\");
    Check(service->GetFolder(rootPath.get(), root.out()),
          "cannot open the Task Scheduler's root folder");
}

// Registers `definition` for `userId` (an account, or a group's SID) or, with
// none, for the principal the definition names.
void RegisterAs(const std::wstring& definition, const std::wstring& userId,
                TASK_LOGON_TYPE logonType, const std::string& failure) {
    ComForThisThread com;
    Reference<ITaskService> service;
    Reference<ITaskFolder> root;
    OpenRootFolder(service, root);
    Bstr name(TaskName());
    Bstr xml(definition);
    Bstr user(userId);
    VARIANT userVariant;
    VariantInit(&userVariant);
    if (!userId.empty()) {
        userVariant.vt = VT_BSTR;
        userVariant.bstrVal = user.get();
    }
    VARIANT none;
    VariantInit(&none);
    Reference<IRegisteredTask> registered;
    Check(root->RegisterTask(name.get(), xml.get(), TASK_CREATE_OR_UPDATE, userVariant, none,
                             logonType, none, registered.out()),
          failure);
}

}  // namespace

void Register(const std::wstring& definition, const std::optional<std::wstring>& account) {
    if (account)
        RegisterAs(definition, *account, TASK_LOGON_INTERACTIVE_TOKEN,
                   "cannot register the scheduled task \"Tolvex Send Data\" for " + Utf8(*account));
    else
        RegisterAs(definition, kUsersGroupSid, TASK_LOGON_GROUP,
                   "cannot register the scheduled task \"Tolvex Send Data\" for the Users group");
}

std::optional<std::wstring> Definition() {
    ComForThisThread com;
    Reference<ITaskService> service;
    Reference<ITaskFolder> root;
    OpenRootFolder(service, root);
    Bstr name(TaskName());
    Reference<IRegisteredTask> task;
    const HRESULT found = root->GetTask(name.get(), task.out());
    if (found == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return std::nullopt;
    Check(found, "cannot read the scheduled task \"Tolvex Send Data\"");
    BSTR xml = nullptr;
    Check(task->get_Xml(&xml), "cannot read the scheduled task \"Tolvex Send Data\"");
    std::wstring definition(xml ? xml : L"", xml ? SysStringLen(xml) : 0);
    SysFreeString(xml);
    return definition;
}

void Restore(const std::wstring& definition) {
    // The principal as the definition has it: a group's, or an account's
    // that runs in its own session.
    const auto principal = [&](const std::wstring& element) {
        const auto open = L"<" + element + L">";
        const auto start = definition.find(open, definition.find(L"<Principals>"));
        const auto end = definition.find(L"</" + element + L">", start);
        if (start == std::wstring::npos || end == std::wstring::npos) return std::wstring();
        return definition.substr(start + open.size(), end - start - open.size());
    };
    const auto group = principal(L"GroupId");
    const std::string failure = "cannot register the scheduled task \"Tolvex Send Data\" again";
    if (!group.empty())
        RegisterAs(definition, group, TASK_LOGON_GROUP, failure);
    else
        RegisterAs(definition, principal(L"UserId"), TASK_LOGON_INTERACTIVE_TOKEN, failure);
}

void Remove() {
    ComForThisThread com;
    Reference<ITaskService> service;
    Reference<ITaskFolder> root;
    OpenRootFolder(service, root);
    Bstr name(TaskName());
    const HRESULT result = root->DeleteTask(name.get(), 0);
    if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return;
    Check(result, "cannot delete the scheduled task \"Tolvex Send Data\"");
}

}  // namespace scheduled_task
