#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <msi.h>

#include <string>

// What a custom action needs of the installation that runs it: its
// properties, and a way to tell the person (or the log) why it stops.
class InstallerSession {
public:
    explicit InstallerSession(MSIHANDLE install) : install_(install) {}

    // A property's value; empty when it is not set.
    std::wstring Property(const wchar_t* name) const;
    void SetProperty(const wchar_t* name, const std::wstring& value) const;
    // What the immediate action that scheduled a deferred one gave it.
    std::wstring ActionData() const { return Property(L"CustomActionData"); }

    // Shows `text` as an error where the installation has a window, and
    // writes it to the log in any case. The text is shown as it is: nothing
    // in it is read as a property reference.
    void Error(const std::wstring& text) const;
    void Log(const std::wstring& text) const;

private:
    MSIHANDLE install_;
};
