// The load of a dialog and the open-dialog table.
#include "dialog/dlg_load.h"

#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/startup.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_objects.h"
#include "dialog/dlg_submit.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

namespace {

// Names in the order of registration, packed from the front.
std::vector<std::string> g_table;

bool shown(const std::string& name)
{
    const cls_key k = cls_find(name.c_str());
    int type = 0;
    return k && cls_member(k, "_dlg_hwnd", &type);
}

int limit() { return set_maxdb < 5 ? 5 : set_maxdb > DLG_TABLE_MAX ? DLG_TABLE_MAX : set_maxdb; }

// An entry whose dialog object is gone (dropped by a script or by the
// class system's reset) holds nothing open: its place is free.
void prune_objectless()
{
    std::erase_if(g_table, [](const std::string& name) {
        const cls_key k = cls_find(name.c_str());
        return !k || !cls_isa(k, "d_resource");
    });
}

// 0, or 1000 when the table has no room and no entry can be given up.
int32_t register_name(const std::string& name)
{
    if (dlg_table_has(name.c_str())) return 0;
    prune_objectless();
    if (static_cast<int>(g_table.size()) + 1 > limit()) {
        for (size_t i = 0; i < g_table.size(); ++i)
            if (!shown(g_table[i])) {
                dlg_table_remove(static_cast<int>(i));
                break;
            }
    }
    // Every entry on screen: the limit check before the build rules this
    // out, and the table never grows past maxdb.
    if (static_cast<int>(g_table.size()) + 1 > limit()) {
        gui_msgbox(3, "This error box should never appear.", "Please report dialog error 1057 to technical support.");
        return 1000;
    }
    g_table.push_back(name);
    return 0;
}

// The text of the e() macro name, cut to a dialog name's 128 bytes on a
// character boundary; empty when e() has no such text.
std::string e_macro_text(const char* name)
{
    if (res_e_find(name) != RES_FOUND_MACRO) return "";
    const char* t = res_found_macro();
    std::string s = t ? t : "";
    if (s.size() > DLG_NAME_MAX) {
        const long start = u8_char_start(s.data(), DLG_NAME_MAX, static_cast<long>(s.size()));
        s.resize(start < 0 ? DLG_NAME_MAX : static_cast<size_t>(start));
    }
    return s;
}

}  // namespace

bool dlg_predict_name(std::string* out)
{
    static const struct {
        const char* cmd;
        const char* dialog;
    } own[] = {{"cnsreg", "cnsreg_p"},       {"eivreg", "cnsreg_p"},       {"svyintreg", "svyintreg_p"},
               {"xtintreg", "xttobit_p"},    {"xttobit", "xttobit_p"},     {"svymlogit", "svymlogit_p"},
               {"sqreg", "sqreg_p"}};
    const std::string cmd = e_macro_text("cmd");
    *out = "";
    for (const auto& o : own)
        if (cmd == o.cmd) *out = o.dialog;
    if (out->empty()) *out = e_macro_text("predict");
    return !out->empty();
}

bool dlg_estat_name(std::string* out)
{
    *out = "";
    if (res_e_find("cmd") != RES_FOUND_MACRO) return false;
    *out = res_e_find("estat_cmd") == RES_FOUND_MACRO ? e_macro_text("estat_cmd") : "estat";
    return !out->empty();
}

bool dlg_mfx_name(std::string* out)
{
    *out = "";
    if (res_e_find("cmd") != RES_FOUND_MACRO) return false;
    *out = res_e_find("mfx_dlg") == RES_FOUND_MACRO ? e_macro_text("mfx_dlg") : "mfx";
    return !out->empty();
}

int32_t dlg_object_name(std::string* name)
{
    if (name->size() + 4 > DLG_NAME_MAX) return out_error_rc("Dialog name too long\n", 198);
    *name += "_dlg";
    return 0;
}

void dlg_table_clear() { g_table.clear(); }

void dlg_close_all()
{
    // The objects go with the class system's reset; only the windows are
    // closed here.
    const std::vector<std::string> names = g_table;
    for (const auto& n : names)
        if (shown(n)) dlg_close_window(cls_find(n.c_str()));
    g_table.clear();
}

bool dlg_table_has(const char* name)
{
    for (const auto& n : g_table)
        if (n == name) return true;
    return false;
}

void dlg_table_remove(int index)
{
    if (index < 0 || index >= static_cast<int>(g_table.size())) return;
    cls_drop(g_table[static_cast<size_t>(index)].c_str(), false);
    g_table.erase(g_table.begin() + index);
}

int dlg_count_open()
{
    prune_objectless();
    return static_cast<int>(g_table.size());
}

int dlg_count_shown()
{
    int n = 0;
    for (const auto& name : g_table) n += shown(name);
    return n;
}

const char* dlg_table_entry(int i)
{
    return i >= 0 && i < static_cast<int>(g_table.size()) ? g_table[static_cast<size_t>(i)].c_str() : nullptr;
}

namespace {
int g_load_depth = 0;
}  // namespace

dlg_load_mark::dlg_load_mark() { ++g_load_depth; }
dlg_load_mark::~dlg_load_mark() { --g_load_depth; }
bool dlg_loading() { return g_load_depth > 0; }

int32_t dlg_load(dlg_rsrc& r, const dlg_load_request& req)
{
    const dlg_load_mark loading;
    // The load counts as engine work for its whole length, so that what it
    // runs (the dialog's init scripts) sees the engine busy.
    struct busy_guard {
        uint8_t was = engine_busy;
        busy_guard() { engine_busy = 1, dlg_set_busy_cursor(true); }
        ~busy_guard() { engine_busy = was, dlg_set_busy_cursor(false); }
    } busy;
    r.synchronous_only = r.modal = false;
    r.child = req.child;
    const std::string name = r.obj_name;
    if (int32_t rc = dlg_parse(r)) return rc;
    // A dialog that must not open beside a running command, asked for by a
    // caller that may be inside one: nothing is built.
    if (r.synchronous_only && busy.was && req.check) {
        dlg_rsrc_free(r);
        return 9100;
    }
    if (req.debug) dlg_rsrc_dump(r);
    int32_t rc = 0;
    if (!dlg_table_has(name.c_str()) && dlg_count_shown() >= limit()) {
        if (req.check)
            gui_msgbox(3, loc_ui_ex(0, "PDIALOG_MSGBOX_TOO_MANY_DIALOGS_1"), loc_ui_ex(1, "PDIALOG_MSGBOX_TOO_MANY_DIALOGS_2"));
        else out_ovtx("{err}too many dialogs; see help {help maxdb}.\n");
        rc = 1000;
    }
    const bool on_screen = !rc && shown(name);
    // A dialog that was on screen and closed keeps what its OK or Cancel
    // left in its object, for the next opening.
    const cls_key prior = on_screen || rc ? CLS_NULL : cls_find(name.c_str());
    const bool remembered = prior && cls_isa(prior, "d_resource") && cls_member(prior, "_dlg_CLSRNAME", nullptr);
    if (on_screen) {
        if (set_debug) out_textf("Dialog %s is already on the screen; no action taken\n", name.c_str());
    } else if (!rc && !remembered) {
        // An object loaded before and never shown is built afresh, so that
        // a second load finds none of the first one's members in its way.
        if (const cls_key old = cls_find(name.c_str()); old && cls_isa(old, "d_resource")) cls_drop(name.c_str(), false);
        cls_key obj = CLS_NULL;
        rc = dlg_build(r, {.dialog_cmd_call = !req.check, .message = req.message}, &obj);
    }
    if (!rc) rc = register_name(name);
    if (rc) {
        // A dialog on screen stays whatever its registration says.
        if (!on_screen && !remembered) cls_drop(name.c_str(), false);
        dlg_rsrc_free(r);
        return rc;
    }
    dlg_rsrc_free(r);
    return 0;
}
