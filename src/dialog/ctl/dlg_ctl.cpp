// The members every control class shares, the creators of the plain
// controls and the event sink.
#include "dialog/ctl/dlg_ctl.h"

#include <cstdio>
#include <cstring>

#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_child.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_rsrc.h"
#include "dialog/dlg_submit.h"
#include "dialog/dlg_window.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "unicode/utf8text.h"

namespace dlg_ctl {

dlg_member_fn ctl_find(const ctl_row* rows, size_t n, const char* member)
{
    for (size_t i = 0; i < n; ++i)
        if (rows[i].name[0] == member[0] && strcmp(rows[i].name, member) == 0) return rows[i].fn;
    return nullptr;
}

std::string ctl_cut(const std::string& text, size_t max)
{
    return text.substr(0, dlg_cut_len(text.data(), text.size(), max));
}

dlg_widget* ctl_widget() { return static_cast<dlg_widget*>(dlg_member_widget(cls_cur_object, "cwnd")); }

void ctl_diag(const char* text)
{
    if (!set_debug) return;
    out_level_scope lv(OUT_ERROR);
    out_text(text);
}

std::string ctl_text_arg(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* p = tok_skip_blanks(&c);
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) return dlg_resolve_text_arg(tok_next(&c, tok_delims_std) + 1);
    return dlg_resolve_text_arg(p);
}

namespace {
bool ctl_read_pos(cls_key obj, int32_t v[4])
{
    cls_key k = cls_member(obj, "pos", nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_BLOB) return false;
    const std::string& s = cls_get(k)->s;
    if (s.size() != 4 * sizeof(int32_t)) return false;
    memcpy(v, s.data(), 4 * sizeof(int32_t));
    return true;
}
void ctl_write_pos(cls_key obj, const int32_t v[4])
{
    cls_key k = cls_member(obj, "pos", nullptr);
    if (k && cls_deref(&k) && cls_type_of(k) == CLS_BLOB) cls_get(k)->s.assign(reinterpret_cast<const char*>(v), 16);
}
constexpr int32_t kCtlUnset = 40000;  // a statement that gave no width or height
}  // namespace

bool ctl_read_frame(cls_key control, int32_t def_w, int32_t def_h, int32_t pos[4])
{
    if (!ctl_read_pos(control, pos)) return false;
    bool changed = false;
    if (pos[2] == kCtlUnset && def_w >= 0) pos[2] = def_w, changed = true;
    if (pos[3] == kCtlUnset && def_h >= 0) pos[3] = def_h, changed = true;
    if (changed) ctl_write_pos(control, pos);
    dlg_scale_rect(&pos[0], &pos[1], &pos[2], &pos[3]);
    return true;
}

bool ctl_link(cls_key control, dlg_widget* w)
{
    if (!w) return false;
    void* p = w;
    cls_key k = cls_member(control, "cwnd", nullptr);
    int32_t rc = 0;
    if (k && cls_deref(&k) && cls_type_of(k) == CLS_BLOB)
        cls_get(k)->s.assign(reinterpret_cast<const char*>(&p), sizeof p);
    else
        rc = cls_add_blob(control, "cwnd", &p, sizeof p);
    if (rc) return false;
    dlg_widget_link(w, control);
    return true;
}

void ctl_apply_state(cls_key control, dlg_widget* w)
{
    // Anything but 1 (missing included) counts as 0 and is stored so.
    const bool off = dlg_member_double(control, "disabled") == 1;
    const bool hid = dlg_member_double(control, "hidden") == 1;
    w->set_enabled(!off);
    if (!off) dlg_set_member_double(control, "disabled", 0);
    w->set_hidden(hid);
    if (!hid) dlg_set_member_double(control, "hidden", 0);
}

void ctl_send(cls_key control, dlg_widget* w, const char* member, const char* guard_tag)
{
    const char* msg = cls_member_string(control, member);
    if (!msg || !*msg) return;
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.control = control;
    info.widget = w;
    dlg_ctrlinfo_resolve(&info, true);
    if (guard_tag)
        dlg_send_guarded(&info, msg, guard_tag);
    else
        dlg_send_message(&info, msg);
}

int32_t m_nothing(const std::string&) { return 0; }
int32_t m_enable(const std::string&)
{
    if (int32_t rc = dlg_cur_enable()) return rc;
    dlg_widget_enable(ctl_widget(), true);
    return 0;
}
int32_t m_disable(const std::string&)
{
    if (int32_t rc = dlg_cur_disable()) return rc;
    dlg_widget_enable(ctl_widget(), false);
    return 0;
}
int32_t m_show(const std::string&)
{
    if (int32_t rc = dlg_cur_show()) return rc;
    dlg_widget_show(ctl_widget(), true);
    return 0;
}
int32_t m_hide(const std::string&)
{
    if (int32_t rc = dlg_cur_hide()) return rc;
    dlg_widget_show(ctl_widget(), false);
    return 0;
}
int32_t m_setfocus(const std::string&) { return dlg_cur_setfocus(); }

}  // namespace dlg_ctl

using namespace dlg_ctl;

namespace {

// The offsets of a class's frame on the widget, from its pos.
struct ctl_geometry {
    int32_t kind;
    int32_t def_w, def_h;
    int32_t dx, dy, dw, dh;
    int32_t fixed_h;  // > 0: the widget is always this high
    const char* prefix;  // of the debug lines
};
constexpr ctl_geometry kGeometry[] = {
    {DLG_BUTTON, 80, 20, 0, 1, 0, -1, 0, "btn"},       {DLG_TEXT, -1, 14, 0, 4, 0, 0, 0, "txt"},
    {DLG_TEXTBOX, -1, 30, 0, 4, 0, 0, 0, "textbox"},   {DLG_HLINK, -1, 14, 0, 4, 0, 0, 0, "hyperlink"},
    {DLG_GROUPBOX, -1, -1, 0, 0, 0, 0, 0, "groupbox"}, {DLG_FRAME, -1, -1, 0, 0, 0, 1, 0, "frame"},
    {DLG_EDIT, -1, 20, 0, 1, 0, 0, 0, "edit"},         {DLG_SPINNER, 60, 20, 0, -1, 0, 0, 0, "spinner"},
    {DLG_COLOR, -1, 20, 0, 1, 0, -1, 0, "cpic"},       {DLG_RADIO, -1, 20, 0, 0, 0, 0, 0, "ctl"},
    {DLG_BROWSE, -1, 20, 0, 0, 0, 0, 0, "editbutton"}, {DLG_EXP, -1, 20, 0, 0, 0, 0, 0, "editbutton"},
    {DLG_LISTBOX, -1, 100, 0, 1, 0, -1, 0, "listbox"}, {DLG_TREEVIEW, -1, 100, 0, 1, 0, -1, 0, "treeview"},
    {DLG_COMBOBOX, -1, 100, 0, 1, 0, -1, 0, "combobox"},
};
const ctl_geometry* ctl_geometry_of(int32_t kind)
{
    for (const ctl_geometry& g : kGeometry)
        if (g.kind == kind) return &g;
    return nullptr;
}

dlg_frame ctl_frame_of(const ctl_geometry& g, const int32_t p[4])
{
    double h = p[3] + g.dh;
    if (g.kind == DLG_FRAME && p[3] == 0) h = 0;  // a flat frame stays flat
    return {double(p[0] + g.dx), double(p[1] + g.dy), double(p[2] + g.dw), h};
}

int32_t m_setposition(const std::string& args)
{
    const int32_t kind = dlg_control_kind(cls_cur_object);
    const ctl_geometry* g = ctl_geometry_of(kind);
    char line[96];
    cls_key k = cls_member(cls_cur_object, "pos", nullptr);
    if (!k) {
        snprintf(line, sizeof line, "%s_setposition pos key not found\n", g ? g->prefix : "ctl");
        ctl_diag(line);
        return 111;
    }
    int32_t pos[4];
    if (!ctl_read_pos(cls_cur_object, pos)) {
        snprintf(line, sizeof line, "%s_setposition pos not found\n", g ? g->prefix : "ctl");
        ctl_diag(line);
        return 111;
    }
    tok_cursor c;
    tok_init(&c, args.c_str());
    if (int32_t rc = dlg_parse_position(&c, pos)) return rc;
    if (kind == DLG_TEXT) pos[3] = 14;
    ctl_write_pos(cls_cur_object, pos);
    dlg_widget* w = ctl_widget();
    if (!w || !g) return 0;
    int32_t q[4] = {pos[0], pos[1], pos[2], pos[3]};
    if (kind == DLG_RADIO) {
        dlg_widget_set_frame(w, q[0], q[1], q[2], q[3]);
        return 0;
    }
    const dlg_frame f = ctl_frame_of(*g, q);
    dlg_widget_set_frame(w, int32_t(f.x), int32_t(f.y), int32_t(f.w), int32_t(f.h));
    return 0;
}

// setlabel: which of the label member and the widget a class changes.
enum label_mode { LABEL_BOTH, LABEL_WIDGET_ONLY, LABEL_MEMBER_ONLY };
template <label_mode M>
int32_t ctl_setlabel(const std::string& args)
{
    const std::string t = ctl_text_arg(args);
    const int32_t kind = dlg_control_kind(cls_cur_object);
    if (M != LABEL_WIDGET_ONLY) {
        cls_key k = cls_member(cls_cur_object, "label", nullptr);
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_STRING) {
            const ctl_geometry* g = ctl_geometry_of(kind);
            char line[96];
            snprintf(line, sizeof line, "%s_setlabel label not found\n", g ? g->prefix : "ctl");
            ctl_diag(line);
            return 111;
        }
        cls_set_string(k, t.c_str());
    }
    if (M != LABEL_MEMBER_ONLY) dlg_widget_set_title(ctl_widget(), t.c_str());
    return 0;
}

int32_t ctl_formatlabel(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    std::string t = dlg_format_text_arg(&c);
    dlg_cut(t, 5399);
    cls_key k = cls_member(cls_cur_object, "label", nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_STRING) {
        ctl_diag(dlg_control_kind(cls_cur_object) == DLG_BUTTON ? "btn_formatlabel not found\n"
                                                             : "txt_formatlabel label not found\n");
        return 111;
    }
    cls_set_string(k, t.c_str());
    dlg_widget_set_title(ctl_widget(), t.c_str());
    return 0;
}

#define CTL_COMMON {"new", m_nothing}, {"destructor", m_nothing}, {"enable", m_enable}, {"disable", m_disable}, \
               {"show", m_show}, {"hide", m_hide}

const ctl_row kButton[] = {CTL_COMMON, {"setlabel", ctl_setlabel<LABEL_BOTH>}, {"formatlabel", ctl_formatlabel},
                              {"setposition", m_setposition}, {"setfocus", m_setfocus}};
const ctl_row kText[] = {CTL_COMMON, {"setlabel", ctl_setlabel<LABEL_BOTH>}, {"formatlabel", ctl_formatlabel},
                            {"setposition", m_setposition}};
const ctl_row kHyperlink[] = {CTL_COMMON, {"setlabel", ctl_setlabel<LABEL_BOTH>}, {"setposition", m_setposition}};
const ctl_row kGroupbox[] = {CTL_COMMON, {"setlabel", ctl_setlabel<LABEL_WIDGET_ONLY>}, {"setposition", m_setposition}};
const ctl_row kFrame[] = {CTL_COMMON, {"setposition", m_setposition}};

bool ctl_plain_create(dlg_widget* page, cls_key control, int32_t)
{
    const int32_t kind = dlg_control_kind(control);
    const ctl_geometry* g = ctl_geometry_of(kind);
    int32_t p[4];
    if (!g || !ctl_read_frame(control, g->def_w, g->def_h, p)) return false;
    const dlg_frame f = ctl_frame_of(*g, p);
    const char* label = cls_member_string(control, "label");
    const char* tip = cls_member_string(control, "tooltip");
    const double a = dlg_member_double(control, "align");
    const int32_t align = a == 1 || a == 2 ? static_cast<int32_t>(a) : 0;
    dlg_widget* w = nullptr;
    switch (kind) {
    case DLG_BUTTON: w = dlg_new_button(page, f, label, tip); break;
    case DLG_TEXT: w = dlg_new_text(DLG_W_TEXT, page, f, label, align); break;
    case DLG_TEXTBOX: w = dlg_new_text(DLG_W_TEXTBOX, page, f, label, align); break;
    case DLG_HLINK: w = dlg_new_text(DLG_W_HYPERLINK, page, f, label, align); break;
    case DLG_GROUPBOX: w = dlg_new_text(DLG_W_GROUPBOX, page, f, label, 0); break;
    case DLG_FRAME: w = dlg_new_text(DLG_W_GROUPBOX, page, f, nullptr, 0); break;
    default: return false;
    }
    if (!ctl_link(control, w)) return false;
    ctl_apply_state(control, w);
    return true;
}

// The dialog object of the window a widget is in, or null.
cls_key window_resource(dlg_widget* w)
{
    while (w && w->kind() != DLG_W_WINDOW) w = w->parent();
    cls_key res = w ? w->reference() : CLS_NULL;
    return res && cls_deref(&res) ? res : CLS_NULL;
}

void ctl_on_event(dlg_widget* w, dlg_wevent ev)
{
    const cls_key control = w ? w->reference() : CLS_NULL;
    if (!control) return;
    // The window's own buttons and its close box act on the dialog.
    if (ev == DLG_EV_BUTTON_PRESS) {
        if (const cls_key res = window_resource(w)) dlg_push_button(res, control);
        return;
    }
    if (ev == DLG_EV_CLOSE) {
        if (const cls_key res = window_resource(w)) dlg_window_should_close(res);
        return;
    }
    const int32_t kind = dlg_control_kind(control);
    switch (ev) {
    case DLG_EV_PUSH:
        if (kind == DLG_BROWSE || kind == DLG_EXP) dlg_browse_action(control, w);
        else if (kind != DLG_VARLIST) ctl_send(control, w, "onpush", nullptr);
        else if (w == dlg_member_widget(control, "cwnd3")) {
            // A variable list's "..." opens the helper dialog of its terms.
            dlg_ctrlinfo info;
            dlg_ctrlinfo_init(&info);
            info.widget = dlg_member_widget(control, "cwnd");
            dlg_ctrlinfo_resolve(&info, true);
            info.control = control;
            if (info.resource) dlg_fv_button(info);
        }
        break;
    case DLG_EV_CLICK_ON:
    case DLG_EV_CLICK_OFF:
        if (kind == DLG_CHECKBOX) dlg_checkbox_click(control, w, ev == DLG_EV_CLICK_ON);
        if (kind == DLG_RADIO) dlg_radio_click(control, w, ev == DLG_EV_CLICK_ON);
        break;
    case DLG_EV_TEXT:
        if (kind == DLG_EDIT) dlg_edit_changed(control, w);
        if (kind == DLG_COMBOBOX) dlg_list_event(control, w, ev);
        if (kind == DLG_BROWSE || kind == DLG_EXP) dlg_editbutton_changed(control, w);
        if (kind == DLG_VARLIST) dlg_varlist_changed(control, w);
        break;
    case DLG_EV_SELCHANGE:
    case DLG_EV_DBLCLICK: dlg_list_event(control, w, ev); break;
    case DLG_EV_VALUE:
        if (kind == DLG_SPINNER) dlg_spinner_sync(control, w);
        break;
    default: break;
    }
}

}  // namespace

#define RESOLVER(fn, table) \
    dlg_member_fn fn(const char* member) { return ctl_find(table, sizeof table / sizeof table[0], member); }
RESOLVER(dlg_ctl_resolve_button, kButton)
RESOLVER(dlg_ctl_resolve_text, kText)
RESOLVER(dlg_ctl_resolve_hyperlink, kHyperlink)
RESOLVER(dlg_ctl_resolve_groupbox, kGroupbox)
RESOLVER(dlg_ctl_resolve_frame, kFrame)

// The state and text classes share setposition's ctl_geometry.
int32_t dlg_ctl_setposition(const std::string& args) { return m_setposition(args); }

void dlg_ctl_install()
{
    for (int32_t k : {DLG_BUTTON, DLG_TEXT, DLG_TEXTBOX, DLG_HLINK, DLG_GROUPBOX, DLG_FRAME})
        dlg_set_control_creator(k, ctl_plain_create);
    dlg_set_control_creator(DLG_CHECKBOX, dlg_checkbox_create);
    dlg_set_control_creator(DLG_RADIO, dlg_radio_create);
    dlg_set_control_creator(DLG_COLOR, dlg_color_create);
    dlg_set_control_creator(DLG_EDIT, dlg_edit_create);
    dlg_set_control_creator(DLG_SPINNER, dlg_spinner_create);
    dlg_set_control_creator(DLG_COMBOBOX, dlg_combobox_create);
    dlg_set_control_creator(DLG_LISTBOX, dlg_listbox_create);
    dlg_set_control_creator(DLG_TREEVIEW, dlg_treeview_create);
    dlg_set_control_creator(DLG_BROWSE, dlg_editbutton_create);
    dlg_set_control_creator(DLG_VARLIST, dlg_varlist_create);
    dlg_set_control_creator(DLG_EXP, dlg_editbutton_create);
    dlg_set_event_sink(ctl_on_event);
}
