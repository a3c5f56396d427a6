#include "AccessibleTree.h"

#include <vector>

#include "AccessibleRoles.h"
#include "Oleacc.h"
#include "form/AccessibleControls.h"
#include "form/ControlPlaces.h"

namespace msaa {
namespace {

// The object of a control or of the window's client area, where it lies, or
// null.
IDispatch* FromWindow(HWND window, LONG object) {
    const Oleacc& oleacc = Oleacc::Get();
    IDispatch* found = nullptr;
    if (!oleacc.Loaded() || !IsWindow(window) ||
        FAILED(oleacc.fromWindow(window, static_cast<DWORD>(object), kIDispatch,
                                 reinterpret_cast<void**>(&found))))
        return nullptr;
    return found;
}

// One object of the table's tree that is no window of its own (a band, the
// separator), or the window's client area, which holds the bands.
class TableNode final : public IAccessible {
public:
    // `control` null: the window's client area.
    TableNode(std::shared_ptr<const ControlTree> tree, const design::AccessibleControl* control)
        : tree(std::move(tree)), control(control) {
        design::ForEachAccessibleChild(
            Name(), [this](const design::AccessibleControl& child) { children.push_back(&child); });
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsAccessibleInterface(this, iid, object)) return S_OK;
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references);
        if (left == 0) delete this;
        return left;
    }

    // No type information: screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_INVALIDARG;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_INVALIDARG;
        *parent = nullptr;
        if (!Alive()) return E_FAIL;
        if (!control) {
            *parent = FromWindow(tree->window, OBJID_WINDOW);
        } else if (std::string_view(control->parent) == design::kFormName) {
            *parent = FromWindow(tree->window, OBJID_CLIENT);
        } else {
            *parent = new TableNode(tree, design::AccessibleControlNamed(control->parent));
        }
        return *parent ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_INVALIDARG;
        *count = Alive() ? static_cast<long>(children.size()) : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override {
        if (!result) return E_INVALIDARG;
        *result = nullptr;
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(children.size()))
            return E_INVALIDARG;
        if (!Alive()) return E_FAIL;
        *result = ObjectOf(*children[child.lVal - 1]);
        return *result ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_INVALIDARG;
        *name = nullptr;
        if (!IsSelf(child)) return E_INVALIDARG;
        const char16_t* read = Row().accessibleName;
        if (!read) return S_FALSE;
        *name = SysAllocString(reinterpret_cast<const OLECHAR*>(read));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* result) override {
        if (!result) return E_INVALIDARG;
        VariantInit(result);
        if (!IsSelf(child)) return E_INVALIDARG;
        result->vt = VT_I4;
        result->lVal = control ? RoleOf(control->role) : ROLE_SYSTEM_CLIENT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_INVALIDARG;
        VariantInit(state);
        if (!IsSelf(child)) return E_INVALIDARG;
        state->vt = VT_I4;
        state->lVal = Alive() && IsWindowVisible(tree->window) ? 0 : STATE_SYSTEM_INVISIBLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_INVALIDARG;
        *left = *top = *width = *height = 0;
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!Alive()) return E_FAIL;
        const RECT place = OnScreen(*layout::PlaceOf(tree->placed, Name()));
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* result) override {
        if (!result) return E_INVALIDARG;
        VariantInit(result);
        if (!Alive()) return E_FAIL;
        const POINT point{x, y};
        const RECT self = Place(Name());
        if (!PtInRect(&self, point)) return S_FALSE;
        for (const design::AccessibleControl* child : children) {
            const RECT place = Place(child->name);
            if (!PtInRect(&place, point)) continue;
            if (IDispatch* found = ObjectOf(*child)) {
                result->vt = VT_DISPATCH;
                result->pdispVal = found;
                return S_OK;
            }
        }
        result->vt = VT_I4;
        result->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_INVALIDARG;
        VariantInit(end);
        if (!IsSelf(start)) return E_INVALIDARG;
        if (!Alive()) return E_FAIL;
        const design::AccessibleControl* to = nullptr;
        if (direction == NAVDIR_FIRSTCHILD && !children.empty()) to = children.front();
        if (direction == NAVDIR_LASTCHILD && !children.empty()) to = children.back();
        if ((direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) && control) {
            std::vector<const design::AccessibleControl*> siblings;
            design::ForEachAccessibleChild(
                control->parent, [&](const auto& sibling) { siblings.push_back(&sibling); });
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                if (siblings[i] != control) continue;
                if (direction == NAVDIR_NEXT && i + 1 < siblings.size()) to = siblings[i + 1];
                if (direction == NAVDIR_PREVIOUS && i > 0) to = siblings[i - 1];
            }
        }
        IDispatch* found = to ? ObjectOf(*to) : nullptr;
        if (!found) return S_FALSE;
        end->vt = VT_DISPATCH;
        end->pdispVal = found;
        return S_OK;
    }

    // Nothing to tell, select or do.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return Nothing(value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        return Nothing(text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Nothing(help); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        return Nothing(keys);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        return Nothing(action);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    // The control with the keyboard, where it is this one or one within it.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        if (!child) return E_INVALIDARG;
        VariantInit(child);
        if (!Alive()) return E_FAIL;
        const HWND focused = GetFocus();
        if (!control && focused == tree->window) {
            child->vt = VT_I4;
            child->lVal = CHILDID_SELF;
            return S_OK;
        }
        for (const design::AccessibleControl* within : Within()) {
            for (const auto& [name, window] : tree->controls) {
                if (window != focused || name != within->name) continue;
                if (IDispatch* found = FromWindow(window, OBJID_CLIENT)) {
                    child->vt = VT_DISPATCH;
                    child->pdispVal = found;
                    return S_OK;
                }
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return None(children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~TableNode() = default;

    static HRESULT Nothing(BSTR* text) {
        if (!text) return E_INVALIDARG;
        *text = nullptr;
        return S_FALSE;
    }
    static HRESULT None(VARIANT* child) {
        if (!child) return E_INVALIDARG;
        VariantInit(child);
        return S_FALSE;
    }

    bool Alive() const { return IsWindow(tree->window); }
    const design::AccessibleControl& Row() const {
        return control ? *control : *design::AccessibleControlNamed(design::kFormName);
    }
    const char* Name() const { return Row().name; }
    // Every control that stands in this one, however deep.
    std::vector<const design::AccessibleControl*> Within() const {
        std::vector<const design::AccessibleControl*> found;
        const auto add = [&found](const auto& self, std::string_view name) -> void {
            design::ForEachAccessibleChild(name, [&](const design::AccessibleControl& child) {
                found.push_back(&child);
                self(self, child.name);
            });
        };
        add(add, Name());
        return found;
    }

    // A control's object: a system control's own, or a node of this tree.
    IDispatch* ObjectOf(const design::AccessibleControl& child) const {
        for (const auto& [name, window] : tree->controls)
            if (name == child.name) return FromWindow(window, OBJID_CLIENT);
        return new TableNode(tree, &child);
    }

    RECT OnScreen(const layout::Rect& place) const {
        RECT screen = {place.left, place.top, place.Right(), place.Bottom()};
        MapWindowPoints(tree->window, HWND_DESKTOP, reinterpret_cast<POINT*>(&screen), 2);
        return screen;
    }
    // Where a control stands on the screen now: a system control where it
    // is, anything else where the layout has it.
    RECT Place(std::string_view name) const {
        for (const auto& [controlName, window] : tree->controls) {
            if (controlName != name) continue;
            RECT shown{};
            if (IsWindowVisible(window)) GetWindowRect(window, &shown);
            return shown;
        }
        return OnScreen(*layout::PlaceOf(tree->placed, name));
    }

    std::shared_ptr<const ControlTree> tree;
    const design::AccessibleControl* control;
    std::vector<const design::AccessibleControl*> children;
    LONG references = 1;
};

}  // namespace

LRESULT AnswerWindowGetObject(HWND window, WPARAM wParam, LPARAM lParam,
                              const std::shared_ptr<const ControlTree>& tree) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return AnswerGetObject(window, wParam, lParam, design::kFormName);
    if (!tree) return 0;  // not made yet
    const Oleacc& oleacc = Oleacc::Get();
    if (!oleacc.Loaded()) return 0;
    auto* answer = new TableNode(tree, nullptr);
    const LRESULT result = oleacc.fromObject(kIAccessible, wParam, answer);
    answer->Release();
    return result > 0 ? result : 0;
}

}  // namespace msaa
