// The member functions of a dialog and its pages: its buttons pressed from
// a script, the Submit command built without running it, the saved state,
// titles, create (child dialogs, the value objects and arrays a dialog
// keeps), new and destructor.
#include "dialog/dlg_dialog_members.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_child.h"
#include "dialog/dlg_members.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_open.h"
#include "dialog/dlg_program.h"
#include "dialog/dlg_submit.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_path.h"
#include "interp/syntax/names.h"
#include "interp/class/class_node.h"
#include "interp/class/class_obj.h"

namespace {

int32_t dialog_noop(const std::string&) { return 0; }

int32_t missing(const char* diagnostic)
{
    if (set_debug) out_error(diagnostic);
    return 111;
}

// The resource a member of the dialog or of one of its pages works on.
cls_key cur_resource()
{
    if (dlg_is_dialog_page(cls_cur_object)) {
        const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
        return n ? cls_find(n) : CLS_NULL;
    }
    return cls_cur_object;
}

// One word or a quoted text, its leading double quote removed.
std::string word_arg(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* w = tok_next(&c, tok_delims_std);
    if (*w == '"') ++w;
    return w;
}

// The rest of the line after leading blanks, or a quoted text, resolved.
std::string title_arg(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* p = tok_skip_blanks(&c);
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) return dlg_resolve_text_arg(tok_next(&c, tok_delims_std) + 1);
    return dlg_resolve_text_arg(p);
}

// Ok, Cancel and Reset click their button once the asking command ends,
// so a program that presses Ok does not close its own dialog while it runs.
int32_t click(int32_t kind, const char* what)
{
    const cls_key res = cur_resource();
    char m[96];
    snprintf(m, sizeof m, "dlg_%s handle for resource not found\n", what);
    if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) return missing(m);
    const char* btn = cls_member_string(res, dlg_button_member(kind));
    const cls_key b = btn && *btn ? cls_member(res, btn, nullptr) : CLS_NULL;
    if (!b) return 111;
    snprintf(m, sizeof m, "dlg_%s handle for button not found\n", what);
    if (!dlg_member_handle(b, "cwnd")) return missing(m);
    const char* name = cls_member_string(res, "_dlg_CLSRNAME");
    if (name) dlg_defer_click(name, kind);
    return 0;
}

int32_t dialog_ok(const std::string&) { return click(DLG_BTN_OK, "ok"); }
int32_t dialog_cancel(const std::string&) { return click(DLG_BTN_CANCEL, "cancel"); }
int32_t dialog_reset(const std::string&) { return click(DLG_BTN_RESET, "reset"); }

int32_t dialog_execute(const std::string& args)
{
    const cls_key res = cur_resource();
    if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) return missing("dlg_execute handle for resource not found\n");
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.resource = res;
    dlg_ctrlinfo_resolve(&info, true);
    dlg_send_message(&info, word_arg(args).c_str());
    return 0;
}

int32_t dialog_getsubmit(const std::string& args)
{
    const cls_key res = cur_resource();
    if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) return missing("dlg_submit handle for resource not found\n");
    std::vector<char> cmd(DLG_PGM_BUF + 1);
    const char* btn = cls_member_string(res, "_dlg_btnsubmit");
    const cls_key b = btn && *btn ? cls_member(res, btn, nullptr) : CLS_NULL;
    const char* ua = b ? cls_member_string(b, "uaction") : nullptr;
    if (ua && !syn_check_name(ua, 0)) {
        cls_key program = cls_member(res, ua, nullptr);
        char errname[DLG_PGM_NAME];
        if (program && cls_deref(&program) &&
            runguipgm(cmd.data(), DLG_PGM_BUF, program, res, true, errname, false) != 0)
            cmd[0] = 0;
    }
    const std::string into = word_arg(args);
    if (into.empty()) {
        out_text(cmd.data());
        out_text("\n");
        return 0;
    }
    const cls_key m = cls_member(res, into.c_str(), nullptr);
    if (!m) return missing("STRING property not found\n");
    cls_key v = cls_member(m, "value", nullptr);
    if (!v || !cls_deref(&v)) return missing("dlg_submit value key not found\n");
    return cls_set_string(v, cmd.data());
}

int32_t dialog_submit(const std::string&)
{
    const cls_key res = cur_resource();
    if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) return missing("dlg_submit handle for resource not found\n");
    process_btn(res, DLG_BTN_SUBMIT);
    return 0;
}

int32_t dialog_savestate(const std::string&)
{
    const cls_key res = cur_resource();
    if (!res || !cls_member(res, "_dlg_hwnd", nullptr)) return missing("dlg_submit handle for resource not found\n");
    const char* backup = cls_member_string(res, "_dlg_CLSBCK");
    if (!backup) return 0;
    const std::string name = backup;
    if (cls_find(name.c_str()) && cls_member(res, "_dlg_CLSRNAME", nullptr)) {
        cls_drop(name.c_str(), false);
        dlg_copy_object(res, name.c_str());
    }
    return 0;
}

int32_t dialog_settitle(const std::string& args)
{
    const std::string text = title_arg(args);
    if (!cls_member(cls_cur_object, "tabtitle", nullptr)) {
        const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
        if (!n) return missing("dlg_settitle rsrcname not found\n");
        const cls_key res = cls_find(n);
        if (res) dlg_set_title(res, text.c_str());
        return 0;
    }
    if (!cls_member(cls_cur_object, "label", nullptr)) return missing("dlg_settitle label not found\n");
    return dlg_set_member_string(cls_cur_object, "label", text.c_str());
}

// The page's place among its window's tabs (its tabindex, truncated); -1
// without one.
int32_t page_tab_index(cls_key page)
{
    const double t = dlg_member_double(page, "tabindex");
    return mv_is_missing(t) || !std::isfinite(t) || t < 0 || t > 1e9 ? -1 : static_cast<int32_t>(t);
}

// The page's window record, resolved quietly from its view.
dlg_ctrlinfo page_info(cls_key page)
{
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.page = page;
    info.page_view = dlg_member_widget(page, "_dlg_dwnd");
    dlg_ctrlinfo_resolve(&info, true);
    return info;
}

int32_t dialog_settabtitle(const std::string& args)
{
    if (!cls_member(cls_cur_object, "tabtitle", nullptr)) return missing("dlg_settabtitle tabtitle not found\n");
    const std::string text = title_arg(args);
    if (const int32_t rc = dlg_set_member_string(cls_cur_object, "tabtitle", text.c_str())) return rc;
    if (!dlg_member_handle(cls_cur_object, "_dlg_dwnd")) return 0;
    const dlg_ctrlinfo info = page_info(cls_cur_object);
    if (!info.resource || !cls_member(info.resource, "_dlg_thwnd", nullptr)) {
        if (set_debug) out_error("dlg_settabtitle thwnd key not found\n");
        return 0;
    }
    auto* tabs = static_cast<dlg_widget*>(dlg_member_widget(info.resource, "_dlg_thwnd"));
    if (!tabs) {
        if (set_debug) out_error("dlg_settabtitle thwnd not found\n");
        return 0;
    }
    tabs->set_tab_label(page_tab_index(cls_cur_object), text);
    return 0;
}

int32_t dialog_setactive(const std::string&)
{
    if (!dlg_member_handle(cls_cur_object, "_dlg_dwnd")) {
        if (set_debug) out_error("dlg_tab_setactive dwnd key not found\n");
        return 0;
    }
    // A dialog without tabs has no tab view: nothing is selected.
    const dlg_ctrlinfo info = page_info(cls_cur_object);
    const int32_t index = page_tab_index(cls_cur_object);
    if (index >= 0) dlg_select_tab(index, &info);
    return 0;
}

int32_t dialog_setscale_hadj(const std::string& args)
{
    const std::string text = title_arg(args);
    const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
    if (!n) return missing("dlg_setscale_adjh rsrcname not found\n");
    const cls_key res = cls_find(n);
    char* end = nullptr;
    const double v = strtod(text.c_str(), &end);
    const bool number = !text.empty() && end && *end == 0 && std::isfinite(v);
    if (res && number) dlg_set_member_double(res, "scale_adj_x", v);
    return 0;
}

// create KIND NAME: a value object (DOUBLE ... PSVECTOR) or an empty array
// (LIST, ARRAY) as a member of the current object.
int32_t dlg_create(const std::string& args)
{
    static const struct {
        const char* word;
        const char* cls;
    } kinds[] = {
        {"DOUBLE", "d_double"},   {"PDOUBLE", "d_pdouble"}, {"BOOLEAN", "d_boolean"}, {"PBOOLEAN", "d_pboolean"},
        {"STRING", "d_string"},   {"PSTRING", "d_pstring"}, {"SVECTOR", "d_svector"}, {"PSVECTOR", "d_psvector"},
    };
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string word = tok_next(&c, tok_delims_std);
    const cls_key dialog = cls_cur_object;
    for (const auto& k : kinds)
        if (word == k.word) return dlg_create_value_object(dialog, k.cls, &c);
    if (word == "CHILD") return dlg_create_child(&c);
    if (word == "LIST" || word == "ARRAY") {
        const std::string name = tok_next(&c, tok_delims_std);
        if (name.empty()) {
            if (set_debug) out_error("dlg_create missing name for LIST or ARRAY\n");
            return 198;
        }
        // A name already in use keeps what it holds.
        if (cls_member(dialog, name.c_str(), nullptr)) return 0;
        return cls_add_array(dialog, name.c_str());
    }
    if (set_debug) out_error("dlg_create missing or improper name\n");
    return 198;
}

}  // namespace

cls_engine_fn dlg_dialog_resolve(const char* member)
{
    static const struct {
        const char* name;
        cls_engine_fn fn;
    } members[] = {
        {"Cancel", dialog_cancel},     {"Execute", dialog_execute},         {"GetSubmit", dialog_getsubmit},
        {"Ok", dialog_ok},             {"Reset", dialog_reset},             {"Submit", dialog_submit},
        {"SaveState", dialog_savestate}, {"create", dlg_create},             {"setactive", dialog_setactive},
        {"settitle", dialog_settitle}, {"settabtitle", dialog_settabtitle}, {"setscale_hadj", dialog_setscale_hadj},
    };
    for (const auto& m : members)
        if (strcmp(member, m.name) == 0) return m.fn;
    if (strcmp(member, "new") == 0 || strcmp(member, "destructor") == 0) return dialog_noop;
    return nullptr;
}
