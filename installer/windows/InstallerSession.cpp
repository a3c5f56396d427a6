#include "InstallerSession.h"

#include <msiquery.h>

#include <stdexcept>

namespace {

// A record handle, closed when it goes.
class Record {
public:
    explicit Record(unsigned fields) : handle_(MsiCreateRecord(fields)) {
        if (handle_ == 0) throw std::runtime_error("the installer could not make a message record");
    }
    ~Record() { MsiCloseHandle(handle_); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    MSIHANDLE get() const { return handle_; }

private:
    MSIHANDLE handle_;
};

void Message(MSIHANDLE install, INSTALLMESSAGE kind, const std::wstring& text) {
    Record record(1);
    // The text goes in as the template's only field, so that brackets in a
    // path are shown, not formatted.
    MsiRecordSetStringW(record.get(), 0, L"[1]");
    MsiRecordSetStringW(record.get(), 1, text.c_str());
    MsiProcessMessage(install, kind, record.get());
}

}  // namespace

std::wstring InstallerSession::Property(const wchar_t* name) const {
    DWORD size = 0;
    wchar_t none[1] = L"";
    UINT result = MsiGetPropertyW(install_, name, none, &size);
    if (result == ERROR_SUCCESS) return {};
    if (result != ERROR_MORE_DATA)
        throw std::runtime_error("the installer's properties cannot be read");
    std::wstring value(size + 1, L'\0');
    size = static_cast<DWORD>(value.size());
    if (MsiGetPropertyW(install_, name, value.data(), &size) != ERROR_SUCCESS)
        throw std::runtime_error("the installer's properties cannot be read");
    value.resize(size);
    return value;
}

void InstallerSession::SetProperty(const wchar_t* name, const std::wstring& value) const {
    if (MsiSetPropertyW(install_, name, value.c_str()) != ERROR_SUCCESS)
        throw std::runtime_error("the installer's properties cannot be set");
}

void InstallerSession::Error(const std::wstring& text) const {
    Log(text);
    Message(install_, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), text);
}

void InstallerSession::Log(const std::wstring& text) const {
    Message(install_, INSTALLMESSAGE_INFO, L"Tolvex Send Data: " + text);
}
