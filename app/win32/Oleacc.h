#pragma once

#include <oleacc.h>
#include <windows.h>

namespace msaa {

// IID_IAccessible, IID_IDispatch, IID_IUnknown and IID_IOleWindow, which
// MinGW's libraries do not all carry.
inline constexpr GUID kIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
inline constexpr GUID kIDispatch = {0x00020400, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID kIUnknown = {0, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID kIOleWindow = {0x00000114, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// Whether `child` means the object itself.
inline bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// QueryInterface of an object of ours that is an IAccessible and nothing
// more: true, with `object` set and counted, for the interfaces it is.
inline bool IsAccessibleInterface(IAccessible* self, REFIID iid, void** object) {
    if (!IsEqualGUID(iid, kIUnknown) && !IsEqualGUID(iid, kIDispatch) &&
        !IsEqualGUID(iid, kIAccessible))
        return false;
    *object = self;
    self->AddRef();
    return true;
}

// The system's accessibility, loaded when a screen reader first asks: a run
// that nobody reads, such as a scheduled one, does without it at start. Kept
// for the run: the objects it made may outlive a call.
struct Oleacc {
    using CreateStandard = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

    static const Oleacc& Get() {
        static const Oleacc loaded;
        return loaded;
    }
    bool Loaded() const { return createStandard && fromObject && fromWindow; }

    CreateStandard createStandard = nullptr;  // CreateStdAccessibleObject
    FromObject fromObject = nullptr;          // LresultFromObject
    FromWindow fromWindow = nullptr;          // AccessibleObjectFromWindow

private:
    Oleacc() {
        HMODULE module = LoadLibraryW(L"oleacc.dll");
        if (!module) return;
        const auto find = [module](const char* name) {
            return reinterpret_cast<void*>(GetProcAddress(module, name));
        };
        createStandard = reinterpret_cast<CreateStandard>(find("CreateStdAccessibleObject"));
        fromObject = reinterpret_cast<FromObject>(find("LresultFromObject"));
        fromWindow = reinterpret_cast<FromWindow>(find("AccessibleObjectFromWindow"));
    }
};

}  // namespace msaa
