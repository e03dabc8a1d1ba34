// The control bridge: records, links, members by name, shared control
// members, lists and positions.
#include "dialog/dlg_bridge.h"

#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_control.h"
#include "dialog/dlg_program.h"
#include "interp/class_obj.h"
#include "interp/class_path.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

double dlg_scale_x = 1, dlg_scale_y = 1;

namespace {

void debug_text(const char* text)
{
    if (!set_debug) return;
    out_level_scope lv(OUT_ERROR);
    out_text(text);
}

cls_key typed_member(cls_key obj, const char* name, int type)
{
    cls_key k = cls_member(obj, name, nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != type) return CLS_NULL;
    return k;
}

// The length of text cut to at most max bytes at a character's start.
size_t cut_len(const char* text, size_t n, size_t max)
{
    if (n <= max) return n;
    const long s = u8_char_start(text, static_cast<long>(max), static_cast<long>(n));
    return s < 0 ? max : static_cast<size_t>(s);
}

std::string cut(const std::string& t, size_t max) { return t.substr(0, cut_len(t.data(), t.size(), max)); }

int32_t set_flag(const char* member, double v, const char* missing, const char* failed)
{
    int type = 0;
    const cls_key k = cls_member(cls_cur_object, member, &type);
    if (!k) {
        debug_text(missing);
        return 111;
    }
    cls_key d = k;
    if (!cls_deref(&d) || cls_type_of(d) != CLS_DOUBLE || cls_set_double(d, v) != 0) {
        debug_text(failed);
        return 111;
    }
    return 0;
}

// The argument of a text member: a quoted token's text, else the token
// (setvalue: the rest of the line) resolved.
std::string text_arg(const char* args, bool rest_of_line)
{
    tok_cursor c;
    tok_init(&c, args);
    const char* p = tok_skip_blanks(&c);
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) return cut(tok_next(&c, tok_delims_std) + 1, DLG_ARG_MAX);
    if (rest_of_line) return dlg_resolve_text_arg(p);
    return dlg_resolve_text_arg(tok_next(&c, tok_delims_std));
}

cls_key cur_value()
{
    cls_key k = cls_member(cls_cur_object, "value", nullptr);
    if (!k || !cls_deref(&k)) return CLS_NULL;
    return k;
}

cls_key find_list_for(const dlg_ctrlinfo* info, const char* member)
{
    const char* name = info->control ? cls_member_string(info->control, member) : nullptr;
    if (!name || !*name) return CLS_NULL;
    if (info->resource) {
        cls_key k = cls_member(info->resource, name, nullptr);
        if (k && cls_deref(&k) && cls_type_of(k) == CLS_ARRAY) return k;
    }
    cls_key k = dlg_find_list(name);
    return k && cls_type_of(k) == CLS_ARRAY ? k : CLS_NULL;
}

int32_t list_index(cls_key list, const std::string& text)
{
    for (int32_t i = 0, last = cls_array_last(list); i <= last; ++i)
        if (cls_array_text(list, i) == text) return i;
    return -1;
}

bool join_needs_compound(const char* s) { return strpbrk(s, "\"()") != nullptr; }

}  // namespace

void dlg_ctrlinfo_init(dlg_ctrlinfo* info) { *info = dlg_ctrlinfo{CLS_NULL, CLS_NULL, CLS_NULL, nullptr, nullptr, nullptr, 0}; }

bool dlg_ctrlinfo_resolve(dlg_ctrlinfo* info, bool quiet)
{
    // Without widgets only the object side can be followed.
    if (!info->widget && info->control) info->widget = dlg_member_handle(info->control, "cwnd");
    if (!info->controller && info->resource) info->controller = dlg_member_handle(info->resource, "_dlg_hwnd");
    if (!info->resource && info->page) {
        if (const void* h = dlg_member_handle(info->page, "_dlg_resource")) memcpy(&info->resource, h, sizeof info->resource);
    }
    if (!info->page_view && info->page) info->page_view = dlg_member_handle(info->page, "_dlg_dwnd");
    info->kind = dlg_control_kind(info->control);
    const bool complete = info->control && info->page && info->resource && info->widget && info->page_view &&
                          info->controller;
    if (!complete && !quiet) {
        char line[128];
        snprintf(line, sizeof line, "cck=%x dck=%x rck=%x hc=%x hp=%x hr=%x", static_cast<unsigned>(info->control),
                 static_cast<unsigned>(info->page), static_cast<unsigned>(info->resource),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(info->widget)),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(info->page_view)),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(info->controller)));
        char m[1024];
        snprintf(m, sizeof m, "%s", loc_ui_ex(0, "ctrlinfo couldn't fully resolve!"));
        gui_msgbox(3, m, line);
    }
    return complete;
}

void* dlg_member_handle(cls_key object, const char* name)
{
    const cls_key k = typed_member(object, name, CLS_BLOB);
    if (!k) return nullptr;
    cls_node* n = cls_get(k);
    if (!n || n->s.size() != 8) return nullptr;
    return n->s.data();
}

bool dlg_is_dialog_page(cls_key key) { return cls_type_of(key) == CLS_OBJECT && cls_class_name(key) == "d_dialog"; }

double dlg_member_double(cls_key object, const char* name)
{
    const cls_key k = typed_member(object, name, CLS_DOUBLE);
    return k ? *cls_get_double(k) : MV_SYS;
}
double dlg_cur_double(const char* name) { return dlg_member_double(cls_cur_object, name); }
std::string dlg_cur_string(const char* name)
{
    const cls_key k = typed_member(cls_cur_object, name, CLS_STRING);
    return k ? cls_get_string(k) : "";
}

int32_t dlg_set_member_string(cls_key object, const char* name, const char* text)
{
    const cls_key k = typed_member(object, name, CLS_STRING);
    const int32_t rc = k ? cls_set_string(k, text) : cls_add_string(object, name, text);
    return rc ? err_rc(rc) : 0;
}
int32_t dlg_set_member_double(cls_key object, const char* name, double value)
{
    const cls_key k = typed_member(object, name, CLS_DOUBLE);
    const int32_t rc = k ? cls_set_double(k, value) : cls_add_double(object, name, value);
    return rc ? err_rc(rc) : 0;
}

int32_t dlg_member_instance(cls_key object, const char* name, const char* class_name, cls_key* out)
{
    cls_key k = cls_member(object, name, nullptr);
    if (!k) return cls_add_instance(object, name, class_name, out);
    if (!cls_deref(&k) || cls_type_of(k) != CLS_OBJECT) return err_rc(4018);
    if (cls_class_name(k) != class_name) return err_rc(4015);
    *out = k;
    return 0;
}

void dlg_widget_set_state(const dlg_ctrlinfo*, int) {}
void dlg_widget_show(void*, bool) {}
void dlg_widget_set_title(void*, const char*) {}
void dlg_widget_enable(void*, bool) {}
void dlg_widget_set_tooltip(void*, const char*) {}
void dlg_set_busy_cursor(bool) {}
int32_t dlg_widget_set_string(void*, const char*) { return 0; }
void dlg_widget_get_string(void*, char* buffer, size_t size)
{
    if (size) buffer[0] = 0;
}

int32_t dlg_cur_disable()
{
    return set_flag("disabled", 1, "disable_curcontrol disabled not found\n", "disable_curcontrol set_num failure\n");
}
int32_t dlg_cur_enable()
{
    return set_flag("disabled", 0, "enable_curcontrol disabled not found\n", "enable_curcontrol set_num failure\n");
}
int32_t dlg_cur_hide()
{
    return set_flag("hidden", 1, "hide_curcontrol hidden not found\n", "hide_curcontrol set_num failure\n");
}
int32_t dlg_cur_show()
{
    return set_flag("hidden", 0, "show_curcontrol hidden not found\n", "show_curcontrol set_num failure\n");
}
int32_t dlg_cur_setfocus() { return 0; }

int32_t dlg_cur_setvalue_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, true);
    const cls_key v = cur_value();
    if (!v) return 111;
    const std::string s = cut(t, limit);
    if (cls_type_of(v) == CLS_STRING) cls_set_string(v, s.c_str());
    if (widget) dlg_widget_set_string(widget, s.c_str());
    return 0;
}

int32_t dlg_cur_append_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    if (widget) return 0;
    const cls_key v = cur_value();
    if (!v) return 111;
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    const std::string old = cls_get_string(v);
    std::string add = t;
    if (old.size() <= limit) add = cut(t, limit - old.size());
    return cls_set_string(v, (old + add).c_str());
}

int32_t dlg_cur_prepend_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    if (widget) return 0;
    const cls_key v = cur_value();
    if (!v) return 111;
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    const std::string old = cls_get_string(v);
    const std::string keep = t.size() <= limit ? cut(old, limit - t.size()) : old;
    return cls_set_string(v, (t + keep).c_str());
}

int32_t dlg_cur_insert_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    const cls_key v = cur_value();
    if (!v) return 111;
    if (widget) return 0;
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    const std::string all = std::string(cls_get_string(v)) + t;
    return cls_set_string(v, cut(all, limit ? limit - 1 : 0).c_str());
}

int32_t dlg_cur_smartinsert_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    const cls_key v = cur_value();
    if (!v) return 111;
    (void)widget;
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    const std::string old = cls_get_string(v);
    std::string part = t;
    if (!t.empty() && t[0] != ' ' && !old.empty() && old.back() != ' ') part = " " + t;
    if (old.size() + t.size() + 1 >= limit) {
        gui_msgbox(0, "You have exceeded the limit for inserting.", nullptr);
        return 0;
    }
    return cls_set_string(v, cut(old + part, limit ? limit - 1 : 0).c_str());
}

void dlg_contents_to_value(const dlg_ctrlinfo* info, std::string* text)
{
    const cls_key contents = find_list_for(info, "contents");
    if (!contents) return;
    const int32_t i = list_index(contents, *text);
    if (i < 0) return;
    if (const cls_key values = find_list_for(info, "values")) *text = cls_array_text(values, i);
}

int32_t dlg_value_to_index(const dlg_ctrlinfo* info, std::string* text)
{
    const cls_key values = find_list_for(info, "values");
    const int32_t i = values ? list_index(values, *text) : -1;
    const cls_key contents = find_list_for(info, "contents");
    if (!contents) return -1;
    if (i >= 0 && i <= cls_array_last(contents)) {
        *text = cls_array_text(contents, i);
        return i;
    }
    return list_index(contents, *text);
}

int32_t dlg_index_to_value(const dlg_ctrlinfo* info, int32_t index, std::string* out, bool contents_only)
{
    if (index < 0) {
        debug_text("index2value failed; index <0\n");
        return 1;
    }
    if (!info->control || !cls_member(info->control, "values", nullptr) || !cls_member(info->control, "contents", nullptr))
        return 1;
    cls_key list = contents_only ? CLS_NULL : find_list_for(info, "values");
    if (!list) list = find_list_for(info, "contents");
    if (!list || index > cls_array_last(list)) return 1;
    *out = cls_array_text(list, index);
    return 0;
}

int32_t dlg_parse_position(tok_cursor* cur, int32_t pos[4])
{
    static const char delims[] = " \\\"'`~:;,<>/?!@|#$%^&*()=[]{}";
    int32_t v[4] = {pos[0], pos[1], pos[2], pos[3]};
    auto read = [&](int32_t* slot, bool required) -> int32_t {
        const char* t = tok_next(cur, delims);
        if (!*t) return required ? 198 : -1;
        if (strcmp(t, ".") == 0) return 0;
        char* end = nullptr;
        const long n = strtol(t, &end, 10);
        if (end == t || *end) return 198;
        *slot = static_cast<int32_t>(n);
        return 0;
    };
    for (int i = 0; i < 2; ++i)
        if (int32_t rc = read(&v[i], true)) return rc;
    const int32_t third = read(&v[2], false);
    if (third > 0) return third;
    if (third == 0) {
        if (int32_t rc = read(&v[3], true)) return rc;
        if (*tok_next(cur, delims)) return 101;
    }
    memcpy(pos, v, sizeof v);
    return 0;
}

void dlg_position_set(cls_key resource, double x, double y)
{
    cls_key p = CLS_NULL;
    if (dlg_member_instance(resource, "_dlg_POSITION", "d_position", &p) != 0) return;
    dlg_set_member_double(p, "xloc", x);
    dlg_set_member_double(p, "yloc", y);
}

int32_t dlg_position_get(cls_key resource, int32_t* x, int32_t* y)
{
    cls_key p = cls_member(resource, "_dlg_POSITION", nullptr);
    if (!p || !cls_deref(&p)) return 111;
    *x = static_cast<int32_t>(dlg_member_double(p, "xloc"));
    *y = static_cast<int32_t>(dlg_member_double(p, "yloc"));
    return 0;
}

void dlg_scale_rect(int32_t* x, int32_t* y, int32_t* w, int32_t* h)
{
    *x = static_cast<int32_t>(*x * dlg_scale_x);
    *w = static_cast<int32_t>(*w * dlg_scale_x);
    *y = static_cast<int32_t>(*y * dlg_scale_y);
    *h = static_cast<int32_t>(*h * dlg_scale_y);
}

namespace {

// The first d_dialog member of the resource.
cls_key first_page(cls_key resource)
{
    const cls_key members = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key k = cls_array_get(members, i);
        if (k && cls_deref(&k) && dlg_is_dialog_page(k)) return k;
    }
    return CLS_NULL;
}

}  // namespace

std::string dlg_title(cls_key resource)
{
    const cls_key page = first_page(resource);
    const char* l = page ? cls_member_string(page, "label") : nullptr;
    return l ? l : "";
}

int32_t dlg_set_title(cls_key resource, const char* text)
{
    const cls_key page = first_page(resource);
    return page ? dlg_set_member_string(page, "label", text) : 0;
}

std::string dlg_ctrl_label_for_msg(cls_key resource, const char* name, char* tab)
{
    tab[0] = 0;
    cls_key k = cls_path_from(resource, name);
    if (!k || !cls_deref(&k)) return "";
    if (const char* dot = strchr(name, '.')) {
        const std::string page(name, static_cast<size_t>(dot - name));
        cls_key p = cls_path_from(resource, page.c_str());
        const char* t = p && cls_deref(&p) ? cls_member_string(p, "tabtitle") : nullptr;
        if (t) snprintf(tab, DLG_PGM_NAME, "%s", cut(t, DLG_PGM_NAME - 1).c_str());
    }
    const char* err = cls_member_string(k, "error");
    if (err && *err) return err;
    std::string label = cls_member_string(k, "label") ? cls_member_string(k, "label") : "";
    if (!label.empty() && label.back() == ':') label.pop_back();
    return label;
}

int32_t dlg_join_quoted(cls_key array, char* buffer, size_t size)
{
    if (size) buffer[0] = 0;
    size_t len = 0;
    const int32_t last = cls_array_last(array);
    bool first = true;
    for (int32_t i = 0; i <= last; ++i) {
        cls_key e = cls_array_get(array, i);
        if (!e || !cls_deref(&e) || cls_type_of(e) != CLS_STRING) continue;
        const char* s = cls_get_string(e);
        const size_t n = strlen(s);
        if (len + n + 4 > size) return 912;
        const char* open = "";
        const char* close = "";
        if (join_needs_compound(s)) open = "`\"", close = "\"'";
        else if (last > 0) open = "\"", close = "\"";
        len += static_cast<size_t>(snprintf(buffer + len, size - len, "%s%s%s%s", first || last == 0 ? "" : " ", open,
                                            s, close));
        first = false;
        if (len >= size) return 912;
    }
    return 0;
}

int32_t dlg_report_open_error(int32_t rc, const char* dialog)
{
    if (rc == 301 || rc == 1000) return rc;
    char m[1024];
    const char* f = loc_ui_ex_fmt(0, "PDIALOG_MSGBOX_UNABLE_TO_OPEN_DIALOG_FMT", "%s", dialog);
    snprintf(m, sizeof m, "%s", f ? f : dialog);
    const char* info = loc_ui_ex_fmt(1, "MSGBOX_ERROR_FMT", "%d", rc);
    gui_msgbox(3, m, info);
    return rc;
}
