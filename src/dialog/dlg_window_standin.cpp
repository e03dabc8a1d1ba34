// A headless window for dialogs until the widget layer builds real ones:
// the resource, its pages and its buttons get handles, so that a dialog is
// on screen, its buttons can be clicked and closing takes it down.
#include "dialog/dlg_window.h"

#include "dialog/dlg_open.h"
#include "interp/class_obj.h"
#include "interp/class_path.h"

namespace {

// What the handles point at; no widget operation reads through them.
char g_window_token;

int32_t put_handle(cls_key obj, const char* name)
{
    void* p = &g_window_token;
    dlg_drop_member(obj, name);
    return cls_add_blob(obj, name, &p, sizeof p);
}

bool is_button_or_page(cls_key k) { return cls_isa(k, "d_rsrcbtn") || cls_isa(k, "d_dialog"); }

}  // namespace

int32_t dlg_window_build(cls_key resource, void*, bool, bool* made)
{
    *made = false;
    const cls_key members = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key k = cls_array_get(members, i);
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_OBJECT || !is_button_or_page(k)) continue;
        if (int32_t rc = put_handle(k, cls_isa(k, "d_dialog") ? "_dlg_dwnd" : "cwnd")) return rc;
    }
    if (int32_t rc = put_handle(resource, "_dlg_hwnd")) return rc;
    *made = true;
    return 0;
}

void dlg_window_close(cls_key resource)
{
    const cls_key members = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key k = cls_array_get(members, i);
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_OBJECT || !is_button_or_page(k)) continue;
        const char* h = cls_isa(k, "d_dialog") ? "_dlg_dwnd" : "cwnd";
        dlg_drop_member(k, h);
    }
    dlg_drop_member(resource, "_dlg_hwnd");
}
