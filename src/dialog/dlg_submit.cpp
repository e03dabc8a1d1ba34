// The standard buttons: u-actions, delivery of the built command, closing
// and the saved state.
#include "dialog/dlg_submit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_open.h"
#include "dialog/dlg_program.h"
#include "dialog/dlg_window.h"
#include "dialog/hooks.h"
#include "dialog/widget/dlg_headless.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/names.h"
#include "interp/exec/prefix.h"
#include "unicode/loc_tables.h"

namespace {

enum delivery { D_NONE, D_ORVEL, D_HIDDEN, D_CMDWIN, D_CLIPBOARD, D_PARENT, D_VARLIST, D_DIALOG };

delivery read_target(const char* target)
{
    tok_cursor c;
    tok_init(&c, target);
    const std::string w = tok_next(&c, tok_delims_std);
    const std::string w2 = tok_next(&c, tok_delims_std);
    const bool alone = w2.empty();
    if (w == "orvel") {
        if (alone) return D_ORVEL;
        return w2 == "hidden" && !*tok_next(&c, tok_delims_std) ? D_HIDDEN : D_NONE;
    }
    if (!alone) return D_NONE;
    if (w == "cmdwin") return D_CMDWIN;
    if (w == "clipboard") return D_CLIPBOARD;
    if (w == "_parent") return D_PARENT;
    if (w == "varlist") return D_VARLIST;
    if (w == "dialog") return D_DIALOG;
    return D_NONE;
}

// The global command that stores the command in S_GUICMD: `$` and the
// backquote are escaped, so that the macro holds the command as built.
std::string guicmd_line(const char* cmd)
{
    std::string line = "global S_GUICMD `\"";
    for (const char* p = cmd; *p; ++p) {
        if (*p == '$' || *p == '`') line += '\\';
        line += *p;
    }
    line += "\"'";
    return line;
}

// A password field's text must not reach the Results or the Review list.
bool has_secret_field(cls_key resource)
{
    const cls_key pages = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(pages); i <= last; ++i) {
        cls_key p = cls_array_get(pages, i);
        if (!p || !cls_deref(&p) || !dlg_is_dialog_page(p)) continue;
        const cls_key ctls = cls_dynamics_of(p);
        for (int32_t j = 0, n = cls_array_last(ctls); j <= n; ++j) {
            cls_key c = cls_array_get(ctls, j);
            if (c && cls_deref(&c) && cls_type_of(c) == CLS_OBJECT && dlg_member_double(c, "password") == 1) return true;
        }
    }
    return false;
}

void deliver_guicmd(cls_key resource, const char* cmd)
{
    const std::string line = guicmd_line(cmd);
    if (has_secret_field(resource)) {
        key_push_command(line.c_str(), 1);
        return;
    }
    key_put_command((line + "\r").c_str());
}

void deliver_windowed(delivery d, const char* cmd)
{
    switch (d) {
    case D_ORVEL: key_put_command((std::string(cmd) + "\r").c_str()); break;
    case D_HIDDEN: key_push_command(cmd, 1); break;
    case D_CMDWIN: key_put_command(cmd); break;
    case D_CLIPBOARD:
        if (!*cmd || !dlg_window_hooks.clipboard_set || !dlg_window_hooks.clipboard_set(cmd))
            gui_msgbox(3, loc_ui_core(0, "ALERT_CLIPBOARD_WONT_ACCEPT_DATA"), nullptr);
        break;
    default: break;
    }
}

int32_t deliver_parent(cls_key resource, int32_t kind, const char* cmd)
{
    const char* exit = cls_member_string(resource, "_dlg_cmdExitString");
    if (!exit || !*exit) return 0;
    const char* p = cls_member_string(resource, "_parent");
    const std::string parent = p ? p : "";
    const std::string path = parent + "." + exit + ".value";
    const cls_key target = cls_find(path.c_str());
    if (!target) {
        out_level_scope lv(OUT_ERROR);
        out_text((std::string(exit) + " does not exist in parent\n").c_str());
        return 0;
    }
    cls_key t = target;
    if (cls_deref(&t)) cls_set_string(t, cmd);
    const char* action_member = kind == DLG_BTN_SUBMIT ? "_dlg_cmdSubmitAction" : kind == DLG_BTN_OK ? "_dlg_cmdOkAction" : nullptr;
    if (!cls_find(parent.c_str())) {
        if (set_debug) out_error("process_btn cannot get parent key\n");
        return 111;
    }
    const char* action = action_member ? cls_member_string(resource, action_member) : nullptr;
    if (action && *action) {
        std::string a(action, strnlen(action, 649));
        dlg_send_to_dialog(parent.c_str(), a.c_str());
    }
    return 0;
}

bool names_existing(cls_key resource, const char* member)
{
    const char* n = cls_member_string(resource, member);
    return n && *n && cls_find(n);
}

// A fresh backup under the same name: a later Cancel returns to now.
void renew_backup(cls_key resource)
{
    if (!names_existing(resource, "_dlg_CLSBCK") || !cls_member(resource, "_dlg_CLSRNAME", nullptr)) return;
    const std::string backup = cls_member_string(resource, "_dlg_CLSBCK");
    cls_drop(backup.c_str(), false);
    dlg_copy_object(resource, backup.c_str());
}

// The first open child of the resource, or null.
cls_key open_child(cls_key resource)
{
    const cls_key members = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key k = cls_array_get(members, i);
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_OBJECT || !cls_isa(k, "d_child")) continue;
        const char* name = cls_member_string(k, "_dlg_rsrcname");
        const cls_key child = name && *name ? cls_find(name) : CLS_NULL;
        if (child && cls_member(child, "_dlg_hwnd", nullptr)) return child;
    }
    return CLS_NULL;
}

void attention_box(cls_key child)
{
    const std::string title = dlg_title(child);
    const char* ok = cls_member_string(child, "_dlg_btnok");
    const cls_key okb = ok && *ok ? cls_member(child, ok, nullptr) : CLS_NULL;
    const char* label = okb ? cls_member_string(okb, "label") : nullptr;
    char message[1024], info[1024];
    const char* m = loc_ui_ex_fmt(0, "PDIALOG_MSGBOX_DIALOG_REQUIRES_ATTENTION_FMT_1", "%s", title.c_str());
    snprintf(message, sizeof message, "%s", m ? m : title.c_str());
    const char* t = label && *label ? loc_ui_ex_fmt(1, "PDIALOG_MSGBOX_DIALOG_REQUIRES_ATTENTION_FMT_2", "%s", label)
                                    : loc_ui_ex(1, "PDIALOG_MSGBOX_DIALOG_REQUIRES_ATTENTION_2");
    snprintf(info, sizeof info, "%s", t ? t : "");
    gui_msgbox(0, message, info);
}

void press_help(cls_key resource)
{
    const char* btn = cls_member_string(resource, "_dlg_btnhelp");
    const cls_key b = btn && *btn ? cls_member(resource, btn, nullptr) : CLS_NULL;
    const char* ua = b ? cls_member_string(b, "uaction") : nullptr;
    if (!ua) return;
    const std::string line = "view " + std::string(ua, strnlen(ua, 1023));
    exec_nest_guard().run_line(line.c_str());
}

void press_reset(cls_key resource);

}  // namespace

const char* dlg_button_member(int32_t kind)
{
    static const char* const names[] = {"_dlg_btnok",    "_dlg_btncancel", "_dlg_btnsubmit",
                                        "_dlg_btnreset", "_dlg_btnhelp",   "_dlg_btncopy"};
    return kind >= 0 && kind < DLG_NBUTTONS ? names[kind] : "";
}

int32_t process_btn(cls_key resource, int32_t kind)
{
    const char* btn = cls_member_string(resource, dlg_button_member(kind));
    const cls_key b = btn && *btn ? cls_member(resource, btn, nullptr) : CLS_NULL;
    if (!b) return 0;
    const char* ua = cls_member_string(b, "uaction");
    if (!ua || syn_check_name(ua, 0)) return 0;
    const char* target = cls_member_string(b, "target");
    if (!target) return 0;
    const delivery d = read_target(target);
    if (d == D_NONE) return 0;
    cls_key program = cls_member(resource, ua, nullptr);
    if (!program || !cls_deref(&program)) return 0;
    std::vector<char> cmd(DLG_PGM_BUF + 1);
    char errname[DLG_PGM_NAME];
    if (int32_t rc = runguipgm(cmd.data(), DLG_PGM_BUF, program, resource, true, errname, true)) {
        dlg_set_member_string(resource, "_dlg_CLSTODO", "");
        return rc;
    }
    // Desktop windows deliver as the target says; without them every
    // command goes through S_GUICMD, where the caller of the dialog finds it.
    if (dlg_layer() != dlg_headless_layer() && (d == D_ORVEL || d == D_HIDDEN || d == D_CMDWIN || d == D_CLIPBOARD)) {
        deliver_windowed(d, cmd.data());
        return 0;
    }
    switch (d) {
    case D_ORVEL:
    case D_HIDDEN:
    case D_CMDWIN:
    case D_CLIPBOARD: deliver_guicmd(resource, cmd.data()); break;
    case D_PARENT: return deliver_parent(resource, kind, cmd.data());
    case D_VARLIST:
        if (void* field = dlg_member_widget(resource, "_dlg_vl_target")) {
            dlg_widget_set_string(field, cmd.data());
            // As if typed: the list's own control takes the new text up.
            dlg_report_event(static_cast<dlg_widget*>(field), DLG_EV_TEXT);
        }
        break;
    default: break;
    }
    return 0;
}

namespace {

cls_key button_of(cls_key resource, int32_t kind)
{
    const char* name = cls_member_string(resource, dlg_button_member(kind));
    if (!name || !*name) return CLS_NULL;
    cls_key b = cls_member(resource, name, nullptr);
    return b && cls_deref(&b) ? b : CLS_NULL;
}

}  // namespace

bool dlg_push_button(cls_key resource, cls_key button)
{
    cls_key b = button;
    if (!b || !cls_deref(&b) || cls_type_of(b) != CLS_OBJECT || cls_class_name(b) != "d_rsrcbtn") return false;
    const cls_key res = resource;
    if (!res) return false;
    for (int32_t kind : {DLG_BTN_OK, DLG_BTN_CANCEL, DLG_BTN_SUBMIT, DLG_BTN_RESET, DLG_BTN_HELP, DLG_BTN_COPY}) {
        if (button_of(res, kind) != b) continue;
        const char* todo = cls_member_string(res, "_dlg_CLSTODO");
        if (kind == DLG_BTN_OK && todo && strcmp(todo, "_dlg_btnok") == 0) return true;
        dlg_button_press(res, kind);
        return true;
    }
    return false;
}

bool dlg_window_should_close(cls_key resource)
{
    const cls_key cancel = button_of(resource, DLG_BTN_CANCEL);
    const cls_key ok = button_of(resource, DLG_BTN_OK);
    if (cancel && dlg_member_handle(cancel, "cwnd")) dlg_button_press(resource, DLG_BTN_CANCEL);
    else if (ok && dlg_member_handle(ok, "cwnd")) dlg_button_press(resource, DLG_BTN_OK);
    else dlg_close_window(resource);
    return true;
}

int32_t dlg_button_press(cls_key resource, int32_t kind)
{
    switch (kind) {
    case DLG_BTN_OK:
        if (const cls_key child = open_child(resource)) {
            attention_box(child);
            return 0;
        }
        dlg_set_member_string(resource, "_dlg_CLSTODO", "_dlg_btnok");
        if (process_btn(resource, DLG_BTN_OK) == 0) dlg_close_window(resource);
        break;
    case DLG_BTN_CANCEL: dlg_close(resource); break;
    case DLG_BTN_SUBMIT:
        process_btn(resource, DLG_BTN_SUBMIT);
        renew_backup(resource);
        break;
    case DLG_BTN_RESET: press_reset(resource); break;
    case DLG_BTN_HELP: press_help(resource); break;
    case DLG_BTN_COPY: process_btn(resource, DLG_BTN_COPY); break;
    default: break;
    }
    return 1;
}

int32_t dlg_close_window(cls_key resource)
{
    dlg_window_close(resource);
    dlg_drop_member(resource, "_dlg_vwtarget");
    int type = 0;
    if (!cls_member(resource, "_dlg_CLSTODO", &type)) {
        dlg_restore_backup(resource);
        return 0;
    }
    const std::string todo = cls_member_string(resource, "_dlg_CLSTODO") ? cls_member_string(resource, "_dlg_CLSTODO") : "";
    if (todo == "_dlg_btnok") {
        if (!names_existing(resource, "_dlg_CLSBCK")) return 0;
        cls_drop(cls_member_string(resource, "_dlg_CLSBCK"), false);
        // The accepted values become the dialog object itself, free of
        // anything the window left in it.
        const char* n = cls_member_string(resource, "_dlg_CLSRNAME");
        const std::string name = n ? n : "";
        std::string temp;
        if (name.empty() || !dlg_backup_name(&temp)) return 0;
        if (dlg_copy_object(resource, temp.c_str())) return 0;
        cls_drop(name.c_str(), false);
        cls_rename(name.c_str(), temp.c_str());
    } else if (todo == "_dlg_btncancel") {
        dlg_restore_backup(resource);
    }
    return 0;
}

void dlg_restore_backup(cls_key resource)
{
    if (!names_existing(resource, "_dlg_CLSBCK")) return;
    const std::string backup = cls_member_string(resource, "_dlg_CLSBCK");
    const cls_key b = cls_find(backup.c_str());
    const char* n = cls_member_string(resource, "_dlg_CLSRNAME");
    const std::string name = n ? n : "";
    if (!name.empty()) {
        // Persistent values and the links to child dialogs outlive a Cancel.
        dlg_copy_members_of_class(resource, b, "d_persistent");
        dlg_copy_members_of_class(resource, b, "d_child");
    }
    cls_drop(name.c_str(), false);
    if (!name.empty()) {
        dlg_copy_object(b, name.c_str());
        cls_drop(backup.c_str(), false);
    }
}

int32_t dlg_close(cls_key resource)
{
    dlg_cancel_children(resource, false);
    dlg_set_member_string(resource, "_dlg_CLSTODO", "_dlg_btncancel");
    if (process_btn(resource, DLG_BTN_CANCEL) == 0) dlg_close_window(resource);
    return 1;
}

void dlg_cancel_children(cls_key resource, bool drop)
{
    const cls_key members = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key k = cls_array_get(members, i);
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_OBJECT || !cls_isa(k, "d_child")) continue;
        const char* n = cls_member_string(k, "_dlg_rsrcname");
        const std::string name = n ? n : "";
        const cls_key child = name.empty() ? CLS_NULL : cls_find(name.c_str());
        if (!child) continue;
        dlg_cancel_children(child, drop);
        if (!drop) {
            dlg_set_member_string(child, "_dlg_CLSTODO", "_dlg_btncancel");
            if (process_btn(child, DLG_BTN_CANCEL) != 0) return;
        }
        if (cls_member(child, "_dlg_hwnd", nullptr)) dlg_close_window(child);
        if (drop) cls_drop(name.c_str(), false);
    }
}

namespace {

std::string member_text(cls_key obj, const char* name, size_t max)
{
    const char* t = cls_member_string(obj, name);
    return t ? std::string(t, strnlen(t, max)) : "";
}

void press_reset(cls_key resource)
{
    const std::string name = member_text(resource, "_dlg_rsrcname", DLG_NAME_MAX);
    const std::string file = member_text(resource, "_dlg_rsrcfname", DLG_NAME_MAX);
    if (!cls_member_string(resource, "_dlg_rsrcname") || !cls_member_string(resource, "_dlg_rsrcfname")) return;
    if (dlg_member_double(resource, "_dlg_asynchronous") == 0 && cmd_in_execute) {
        gui_msgbox(3, loc_ui_ex(0, "PDIALOG_MSGBOX_CANNOT_RESET_WHILE_BUSY_1"),
                   loc_ui_ex(1, "PDIALOG_MSGBOX_CANNOT_RESET_WHILE_BUSY_2"));
        return;
    }
    const bool is_child = dlg_member_double(resource, "_dlg_isChild") == 1;
    const bool modal = dlg_member_double(resource, "_dlg_modal") == 1;
    static const struct {
        const char* member;
        size_t max;
    } kept[] = {{"_dlg_cmdExitString", 128}, {"_dlg_cmdOkAction", 1023}, {"_dlg_cmdSubmitAction", 1023},
                {"_parent", 128},            {"_dlg_baseParent", 128}};
    std::string texts[5];
    for (size_t i = 0; i < 5; ++i) texts[i] = member_text(resource, kept[i].member, kept[i].max);
    const std::string title = is_child ? dlg_title(resource) : "";
    // A child reloads as it was opened: with the Submit and Copy buttons
    // it was allowed, and a term helper still writing into its field.
    const bool vl_child = dlg_member_double(resource, "_dlg_isVLChild") == 1;
    auto has_button = [resource](int32_t kind) {
        const char* b = cls_member_string(resource, dlg_button_member(kind));
        return b && *b && cls_member(resource, b, nullptr);
    };
    const bool had_submit = has_button(DLG_BTN_SUBMIT), had_copy = has_button(DLG_BTN_COPY);
    void* vl_target = vl_child ? dlg_member_widget(resource, "_dlg_vl_target") : nullptr;
    dlg_cancel_children(resource, true);
    std::string temp;
    if (!dlg_backup_name(&temp)) return;
    cls_key t = CLS_NULL;
    if (cls_new_instance(&t, temp.c_str(), "d_resource", true)) return;
    dlg_copy_members_of_class(resource, t, "d_persistent");
    dlg_close_window(resource);
    cls_drop(name.c_str(), false);
    dlg_rsrc r;
    r.rsrc_name = file;
    r.obj_name = name;
    dlg_load_request req;
    req.child = is_child;
    r.keep_submit = had_submit;
    r.keep_copy = had_copy;
    r.varlist_child = vl_child;
    if (dlg_load(r, req)) {
        cls_drop(temp.c_str(), false);
        return;
    }
    const cls_key res = cls_find(name.c_str());
    if (!res) return;
    if (modal) dlg_set_member_double(res, "_dlg_modal", 1);
    for (size_t i = 0; i < 5; ++i)
        if (!texts[i].empty()) dlg_set_member_string(res, kept[i].member, texts[i].c_str());
    if (is_child && !title.empty()) dlg_set_title(res, title.c_str());
    if (vl_target) cls_add_blob(res, "_dlg_vl_target", &vl_target, sizeof vl_target);
    if (const cls_key tk = cls_find(temp.c_str())) dlg_copy_members_of_class(tk, res, "d_persistent");
    cls_drop(temp.c_str(), false);
    dlg_show(name.c_str(), true, nullptr, false);
}

}  // namespace
