#include "AccessibleRoles.h"

#include "Oleacc.h"

namespace msaa {
namespace {

// The system's own accessible object of a window's client area, with its
// role replaced.
class WithRole final : public IAccessible {
public:
    WithRole(IAccessible* standard, long role) : standard(standard), role(role) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsAccessibleInterface(this, iid, object)) return S_OK;
        // The control's window, by which a screen reader knows it is one.
        if (IsEqualGUID(iid, kIOleWindow)) return standard->QueryInterface(iid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references);
        if (left == 0) {
            standard->Release();
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* result) override {
        if (!IsSelf(child)) return standard->get_accRole(child, result);
        if (!result) return E_INVALIDARG;
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = role;
        return S_OK;
    }

    // The rest is the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override {
        return standard->get_accChild(child, result);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return standard->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard->put_accValue(child, value);
    }

private:
    ~WithRole() = default;

    IAccessible* standard;
    long role;
    LONG references = 1;
};

LRESULT Answer(HWND window, WPARAM wParam, LONG object, long role) {
    const Oleacc& oleacc = Oleacc::Get();
    if (!oleacc.Loaded()) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(oleacc.createStandard(window, object, kIAccessible,
                                     reinterpret_cast<void**>(&standard))))
        return 0;
    auto* answer = new WithRole(standard, role);
    const LRESULT result = oleacc.fromObject(kIAccessible, wParam, answer);
    answer->Release();
    return result > 0 ? result : 0;
}

long TableRole(const char* name) {
    const design::AccessibleControl* control = design::AccessibleControlNamed(name);
    return control ? RoleOf(control->role) : 0;
}

// What a control given a role keeps: its name in the table and the window
// procedure it had before.
struct RoleGiven {
    const char* name;
    WNDPROC original;
};

// The control's own procedure, put in front of the system's. Not through
// SetWindowSubclass: Wine finds a subclass chain with GetProp, a round trip to
// its server for every message each control gets, which made the program's
// start about a tenth slower there.
LRESULT CALLBACK WithTableRole(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* given = reinterpret_cast<RoleGiven*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!given) return DefWindowProcW(window, message, wParam, lParam);  // past its last message
    const WNDPROC original = given->original;
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT))
        if (const LRESULT answer = Answer(window, wParam, OBJID_CLIENT, TableRole(given->name)))
            return answer;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete given;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

long RoleOf(design::AccessibleRole role) {
    switch (role) {
        case design::AccessibleRole::Window:
            return ROLE_SYSTEM_WINDOW;
        case design::AccessibleRole::Panel:
            return ROLE_SYSTEM_PANE;
        case design::AccessibleRole::Separator:
            return ROLE_SYSTEM_SEPARATOR;
        case design::AccessibleRole::Label:
            return ROLE_SYSTEM_STATICTEXT;
        case design::AccessibleRole::Picture:
            return ROLE_SYSTEM_GRAPHIC;
        case design::AccessibleRole::Animation:
            return ROLE_SYSTEM_ANIMATION;
        case design::AccessibleRole::Button:
            return ROLE_SYSTEM_PUSHBUTTON;
    }
    return 0;
}

void GiveTableRole(HWND control, const char* name) {
    auto* given =
        new RoleGiven{name, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC))};
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(given));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WithTableRole));
}

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const char* name) {
    const long role = TableRole(name);
    // A window is its frame's object; its client area stays the system's.
    const LONG object = role == ROLE_SYSTEM_WINDOW ? OBJID_WINDOW : OBJID_CLIENT;
    if (static_cast<LONG>(lParam) != object) return 0;
    return Answer(window, wParam, object, role);
}

}  // namespace msaa
