// Showing a dialog, its backup copies, waiting clicks and ON_DOTPROMPT.
#include "dialog/dlg_open.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/results.h"
#include "core/settings.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_submit.h"
#include "dialog/dlg_window.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/syntax/names.h"
#include "trelm/vm/tlv_vmstate.h"
#include "unicode/loc_tables.h"

namespace {

// While true, dlg_on_dotprompt returns at once and no ON_DOTPROMPT program is sent. Deferred
// clicks are still carried out.
bool g_ondot_blocked = false;
int32_t g_backup_next = 0;  // where the next backup-name search starts
// The last number is itself usable, so there are 100001 names, _dlg__0 to _dlg__100000.
constexpr int32_t BACKUP_LAST = 100000;

// The dialog is remembered by name, not by key, because it may be gone by the time the prompt
// comes; dlg_at_prompt looks it up afresh.
struct pending_click {
    std::string resource;
    int32_t kind;
};
std::vector<pending_click> g_clicks;

// The handles a window gives out; a copy holds none of them.
const char* const resource_handles[] = {"_dlg_hwnd", "_dlg_parenthwnd", "_dlg_thwnd", "_dlg_vwtarget", "_dlg_vl_target"};
const char* const member_handles[] = {"cwnd", "_dlg_dwnd"};

// Follows a reference to its target and gives CLS_NULL for an empty slot, a reference that leads
// nowhere or a member that is not an object, so callers can skip all three alike.
cls_key object_member(cls_key members, int32_t i)
{
    cls_key k = cls_array_get(members, i);
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_OBJECT) return CLS_NULL;
    return k;
}

// Removes the window's handles and passwords from the copy's members
// (pages, buttons and the controls inside the pages) and points its pages
// at the copy.
void strip_handles(cls_key obj, cls_key resource, int depth)
{
    const cls_key members = cls_dynamics_of(obj);
    // The last index is read once. That holds because the drops below take members out of k, not
    // out of the array being walked.
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        const cls_key k = object_member(members, i);
        if (!k) continue;
        for (const char* h : member_handles) dlg_drop_member(k, h);
        // A password typed into a field is never kept for a later opening.
        if (dlg_member_double(k, "password") == 1) dlg_set_member_string(k, "value", "");
        // The copied blob still names the original resource, so it is dropped and added again with
        // the copy's key. Without this, the copy's pages would lead back to the original dialog.
        if (dlg_is_dialog_page(k) && cls_member(k, "_dlg_resource", nullptr)) {
            dlg_drop_member(k, "_dlg_resource");
            cls_add_blob(k, "_dlg_resource", &resource, sizeof resource);
        }
        // The walk starts at depth 0 with pages and buttons, reaches the controls at depth 1 and
        // the controls' own members at depth 2, then stops.
        if (depth < 2) strip_handles(k, resource, depth + 1);
    }
}

// Binds obj (a fresh copy nobody holds yet) to a top-level name.
int32_t bind_global(const char* name, cls_key obj, cls_key* out)
{
    // The count taken here stands for the reference node made below; the failure path gives it
    // back with cls_release.
    cls_ref_inc(obj);
    if (cls_find(name)) cls_drop(name, false);
    // The node is created with nesting 0 so that the name belongs to the top level even when a
    // program is running. The old level is put back before rc is looked at, so both outcomes
    // restore it.
    const int32_t saved = cls_nesting;
    cls_nesting = 0;
    cls_key ref = CLS_NULL;
    const int32_t rc = cls_node_new(CLS_REF, name, &ref);
    cls_nesting = saved;
    if (rc) {
        cls_release(obj);
        return rc;
    }
    cls_get(ref)->ref = obj;
    cls_ref_inc(ref);
    *out = ref;
    return 0;
}

}  // namespace

// Asking for a member that is not there does nothing, so callers drop handles without testing for
// them first.
void dlg_drop_member(cls_key obj, const char* name)
{
    const cls_key members = cls_dynamics_of(obj);
    if (!members) return;
    int32_t index = -1;
    cls_array_find_name(name, members, -1, &index);
    if (index >= 0) cls_array_drop(members, index);
}

bool dlg_backup_name(std::string* out)
{
    char name[32];
    // The search goes round from where the last one ended, so a name just released is not taken
    // again at once. If 100000 is free and chosen, the next start is 100001 % 100001 = 0. The name
    // is only found here; it is taken when dlg_copy_object binds it.
    for (int32_t n = 0; n <= BACKUP_LAST; ++n) {
        const int32_t i = (g_backup_next + n) % (BACKUP_LAST + 1);
        snprintf(name, sizeof name, "_dlg__%d", i);
        if (!cls_find(name)) {
            g_backup_next = (i + 1) % (BACKUP_LAST + 1);
            *out = name;
            return true;
        }
    }
    return false;
}

int32_t dlg_copy_object(cls_key source, const char* name)
{
    cls_key src = source;
    if (!cls_deref(&src)) return 4010;
    cls_key copy = CLS_NULL;
    if (int32_t rc = cls_copy(&copy, src, false)) return rc;
    cls_key bound = CLS_NULL;
    if (int32_t rc = bind_global(name, copy, &bound)) return rc;
    // dlg_show takes _dlg_hwnd as the sign of an open window, so a copy that kept it would pass
    // for a dialog already on screen.
    for (const char* h : resource_handles) dlg_drop_member(bound, h);
    strip_handles(bound, bound, 0);
    return 0;
}

void dlg_copy_members_of_class(cls_key source, cls_key dest, const char* class_name)
{
    const cls_key members = cls_dynamics_of(source);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        const cls_key k = object_member(members, i);
        if (!k || !cls_isa(k, class_name)) continue;
        const char* name = cls_member_name_at(members, i);
        if (!name) continue;
        const std::string n = name;
        cls_key copy = CLS_NULL;
        // The copy is made before the member of dest is dropped, so a failed copy leaves dest with
        // what it had.
        if (cls_copy(&copy, k, false)) continue;
        dlg_drop_member(dest, n.c_str());
        cls_add_dynamic(dest, copy, n.c_str(), false);
    }
}

int32_t dlg_show(const char* name, bool reset, void* opener, bool centre)
{
    const cls_key res = cls_find(name);
    if (!res) return 111;
    // A dialog that already has its window is not built again, and reset, opener and centre have
    // no effect on it. With set_dlgcert on, it is not raised either.
    if (cls_member(res, "_dlg_hwnd", nullptr)) {
        // Raised: it becomes the key window again.
        if (auto* w = static_cast<dlg_widget*>(dlg_member_widget(res, "_dlg_hwnd")); w && !set_dlgcert) w->set_shown(true);
        return 0;
    }
    dlg_set_busy_cursor(true);
    // The name and the reset flag go into the object before dlg_window_build, which receives only
    // the object, the opener and the centring.
    dlg_set_member_string(res, "_dlg_CLSRNAME", name);
    dlg_set_member_double(res, "_dlg_reset", reset ? 1 : 0);
    // A new window starts with nothing settled, whatever the last one did.
    dlg_drop_member(res, "_dlg_CLSTODO");
    // What follows hangs on made, not on rc. With a window, a backup copy is attempted, and
    // _dlg_CLSBCK is set only if both the name and the copy succeed. Without one, the dialog
    // leaves the table and 0 is returned.
    bool made = false;
    int32_t rc = dlg_window_build(res, opener, centre, &made);
    if (made) {
        std::string backup;
        if (dlg_backup_name(&backup) && !dlg_copy_object(res, backup.c_str()))
            dlg_set_member_string(res, "_dlg_CLSBCK", backup.c_str());
    } else {
        for (int i = 0; const char* e = dlg_table_entry(i); ++i)
            if (strcmp(e, name) == 0) {
                dlg_table_remove(i);
                break;
            }
        rc = 0;
    }
    dlg_set_busy_cursor(false);
    return rc;
}

void dlg_defer_click(const char* resource, int32_t kind) { g_clicks.push_back({resource, kind}); }

void dlg_ondot_set_blocked(bool blocked) { g_ondot_blocked = blocked; }

void dlg_on_dotprompt()
{
    // Nothing is sent while a statement is still running, that is, while tl_stmt_level is above 0.
    if (g_ondot_blocked || tl_stmt_level > 0) return;
    std::vector<std::string> names;
    // The names are copied first because a program sent below may open or close dialogs and so
    // change the table. Each one is then looked up again before use.
    for (int i = 0; const char* e = dlg_table_entry(i); ++i) names.push_back(e);
    for (const auto& n : names) {
        const cls_key res = cls_find(n.c_str());
        if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) continue;
        // Most dialogs have no such program: nothing to send them.
        if (!cls_member(res, "ON_DOTPROMPT", nullptr)) continue;
        dlg_send_to_dialog(n.c_str(), "program ON_DOTPROMPT");
    }
}

void dlg_at_prompt()
{
    // A click may ask for more clicks; those wait for the next prompt.
    std::vector<pending_click> clicks;
    clicks.swap(g_clicks);
    for (const auto& c : clicks) {
        // An earlier click of the same batch may have closed this dialog, so both the object and
        // its window are checked for every click.
        const cls_key res = cls_find(c.resource.c_str());
        if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) continue;
        if (c.kind == DLG_CLOSE_DIALOG) {
            dlg_close(res);
            continue;
        }
        // From the kind to the resource member, from there to the button's name, and from the name
        // to its object: a gap at any step drops the click quietly.
        const char* button = cls_member_string(res, dlg_button_member(c.kind));
        if (!button) continue;
        const cls_key b = cls_member(res, button, nullptr);
        // The click takes the path of a press of the button's widget.
        if (b && dlg_member_handle(b, "cwnd")) dlg_push_button(res, b);
    }
    // Comes after the clicks, so only dialogs that are still open then get their ON_DOTPROMPT
    // program.
    dlg_on_dotprompt();
}

void dlg_busy_alert(void*)
{
    gui_msgbox(3, loc_ui_ex(0, "PDIALOG_MSGBOX_ORVEL_BUSY_1"), loc_ui_ex(1, "PDIALOG_MSGBOX_ORVEL_BUSY_2"));
}

namespace {

// A dialog name taken from the estimation results becomes a file and an
// object name: only name characters may make it up.
bool plain_name(const std::string& s)
{
    // The ranges are spelt out in ASCII, so accented letters, dots and slashes are refused
    // whatever the locale. "reg_p" passes; "2sls" fails on its leading digit, and so does an empty
    // name.
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (unsigned char c : s)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The box has told the user why, so 301 means the fault is already reported; dlg_open_named adds
// no message for it.
int32_t needs_estimation(const char* key)
{
    gui_msgbox(3, loc_ui_ex(0, key), nullptr);
    return 301;
}

dlg_builtin_opener g_builtin_opener = nullptr;

}  // namespace

int32_t dlg_open_postest(const char* name, const char* instance, bool check, const char* message, void* parent,
                         bool centre, void** window)
{
    const std::string asked = name ? name : "";
    const std::string inst = instance ? instance : "";
    // rsrc names the dialog resource to load, base the object it is built under. The instance name
    // can replace base for estat and ordinary dialogs; predict, mfx and the two sem dialogs ignore
    // it.
    std::string rsrc = asked, base;
    if (asked == "predict") {
        if (!dlg_predict_name(&rsrc)) return needs_estimation("PDIALOG_MSGBOX_REQUIRES_PERFORMED_ESTIMATION");
        base = rsrc;
    } else if (asked == "sem_p" || asked == "gsem_p") {
        // These two open only when the stored cmd result is exactly the matching command: after
        // gsem, sem_p is refused.
        const char* cmd = res_e_find("cmd") == RES_FOUND_MACRO ? res_found_macro() : nullptr;
        const bool sem = asked == "sem_p";
        if (!cmd || std::strcmp(cmd, sem ? "sem" : "gsem") != 0)
            return needs_estimation(sem ? "PDIALOG_MSGBOX_REQUIRES_PERFORMED_SEM_ESTIMATION"
                                        : "PDIALOG_MSGBOX_REQUIRES_PERFORMED_GEN_SEM_ESTIMATION");
        base = rsrc;
    } else if (asked == "estat") {
        if (!dlg_estat_name(&rsrc)) return needs_estimation("PDIALOG_MSGBOX_REQUIRES_PERFORMED_ESTIMATION");
        base = inst.empty() ? rsrc : inst;
    } else if (asked == "mfx") {
        if (!dlg_mfx_name(&rsrc)) return needs_estimation("PDIALOG_MSGBOX_REQUIRES_PERFORMED_ESTIMATION");
        base = rsrc;
    } else {
        base = inst.empty() ? rsrc : inst;
    }
    if (!plain_name(rsrc)) return syn_report_bad_name(rsrc.c_str());
    if (!plain_name(base)) return syn_report_bad_name(base.c_str());
    // Takes base by address and may change it, so everything after this must use base and not the
    // name that was asked for.
    if (int32_t rc = dlg_object_name(&base)) return rc;
    dlg_rsrc r;
    r.rsrc_name = rsrc;
    r.obj_name = base;
    dlg_load_request req;
    req.check = check;
    req.message = message && *message ? message : nullptr;
    if (int32_t rc = dlg_load(r, req)) {
        // 9100 is answered with the busy box and counts as success for the caller. On this and
        // every other return before dlg_show, window is left unwritten, so callers should set it
        // beforehand.
        if (rc != 9100) return rc;
        dlg_busy_alert(nullptr);
        return 0;
    }
    const int32_t rc = dlg_show(base.c_str(), false, parent, centre);
    if (window) {
        const cls_key res = cls_find(base.c_str());
        *window = res ? dlg_member_widget(res, "_dlg_hwnd") : nullptr;
    }
    return rc;
}

int32_t dlg_open_named(const char* file, const char* instance, bool check, const char* argument, void* parent,
                       bool centre, void** window)
{
    const int32_t rc = dlg_open_postest(file, instance, check, argument, parent, centre, window);
    // The loader says nothing of a file it could not find; a refused name
    // and the post-estimation box have spoken already.
    if (rc == 601) {
        const std::string why = std::string("dialog file ") + (file ? file : "") + ".dlg not found";
        err_rc_msg(why.c_str(), rc, 0);
    } else if (rc != 0 && rc != 301 && rc != 198) {
        err_rc(rc);
    }
    return rc;
}

void dlg_set_builtin_opener(dlg_builtin_opener opener) { g_builtin_opener = opener; }
bool dlg_has_builtin_opener() { return g_builtin_opener != nullptr; }

bool dlg_is_builtin_dialog(const char* name)
{
    static const char* const names[] = {"about_dlg",        "do_dlg",    "search_dlg",           "labeldefine_dlg",
                                        "label_manage_dlg", "power_dlg", "import_workbook_dlg", "import_delimited_dlg",
                                        "log_dlg",          "save_dlg",  "use_dlg"};
    // Until an opener is set, no name counts as built in. dlg_builtin_dialog relies on this test
    // to call the opener without checking it for null.
    if (!g_builtin_opener || !name) return false;
    for (const char* n : names)
        if (std::strcmp(n, name) == 0) return true;
    return false;
}

bool dlg_is_results_dialog(const char* name)
{
    static const char* const names[] = {"predict", "estat", "mfx", "sem_p", "gsem_p"};
    for (const char* n : names)
        if (name && std::strcmp(n, name) == 0) return true;
    return false;
}

int dlg_builtin_dialog(const char* name)
{
    // 1 means the name is not a built-in dialog, or that there is no opener, and nothing was
    // opened; 0 means the opener was called.
    if (!dlg_is_builtin_dialog(name)) return 1;
    g_builtin_opener(name);
    return 0;
}
