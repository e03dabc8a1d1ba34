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
#include "dialog/dlg_rsrc.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

// Connects two views of a control: the class object reached by a cls_key and the dlg_widget passed
// around as an untyped pointer. dlg_ctrlinfo_resolve starts from whichever side the caller has
// filled in and follows parents and stored handles to the page, window and resource. The dlg_cur_
// functions work on cls_cur_object, which must be the control meant before they run. Appends and
// prepends go through the widget when there is one, and the value member is then read back from
// it. The two factors here are shared state for dlg_scale_rect; 1 leaves sizes unchanged.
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
    // The member may be a reference to another value, so it is followed before the type is
    // checked. Null covers an absent member, a dangling reference and a wrong type alike.
    cls_key k = cls_member(obj, name, nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != type) return CLS_NULL;
    return k;
}

std::string cut(const std::string& t, size_t max) { return t.substr(0, dlg_cut_len(t.data(), t.size(), max)); }

// Returns 111 both for an absent member and for one that cannot take a number; only the debug text
// tells them apart.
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
    // Quoted text is taken literally and not resolved, so "r(N)" in quotes stays those four
    // characters. The + 1 skips the quote that the cursor puts before the contents, for plain and
    // compound quotes alike.
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) return cut(tok_next(&c, tok_delims_std) + 1, DLG_ARG_MAX);
    // With the whole line, forms of several words such as "global x" can be resolved; the other
    // branch passes on a single token.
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
    // The control's member holds the name of a list, not the list itself.
    const char* name = info->control ? cls_member_string(info->control, member) : nullptr;
    if (!name || !*name) return CLS_NULL;
    if (info->resource) {
        // The dialog's own lists win over anything of the same name that dlg_find_list would
        // reach. A member that is not an array is passed over and the wider search still runs.
        cls_key k = cls_member(info->resource, name, nullptr);
        if (k && cls_deref(&k) && cls_type_of(k) == CLS_ARRAY) return k;
    }
    cls_key k = dlg_find_list(name);
    return k && cls_type_of(k) == CLS_ARRAY ? k : CLS_NULL;
}

int32_t list_index(cls_key list, const std::string& text)
{
    // cls_array_last is the last index, not a count, hence the <=. Texts must match exactly, and
    // among duplicates the lowest index wins.
    for (int32_t i = 0, last = cls_array_last(list); i <= last; ++i)
        if (cls_array_text(list, i) == text) return i;
    return -1;
}

// Parentheses call for compound quotes as much as an embedded double quote does.
bool join_needs_compound(const char* s) { return strpbrk(s, "\"()") != nullptr; }

}  // namespace

// Must run before a caller fills in its starting field: dlg_ctrlinfo_resolve takes whatever is not
// null as already known.
void dlg_ctrlinfo_init(dlg_ctrlinfo* info) { *info = dlg_ctrlinfo{CLS_NULL, CLS_NULL, CLS_NULL, nullptr, nullptr, nullptr, 0}; }

// The order of the steps is the path. From a widget alone it finds the control, then the
// container, the page, the window and the resource; from a control alone, "cwnd" supplies the
// widget and the same path follows. Moving a step up would make it test fields that are not filled
// yet.
bool dlg_ctrlinfo_resolve(dlg_ctrlinfo* info, bool quiet)
{
    // Each step fills a field only while it is still unknown.
    if (!info->control && info->widget) info->control = dlg_widget_object(info->widget);
    if (!info->widget && info->control) info->widget = dlg_member_widget(info->control, "cwnd");
    if (!info->page_view && info->widget) info->page_view = dlg_container_of(info->widget);
    if (!info->page && info->page_view) info->page = dlg_widget_object(info->page_view);
    if (!info->controller && info->page_view) info->controller = dlg_widget_controller(info->page_view);
    if (!info->resource && info->controller) info->resource = dlg_widget_object(info->controller);
    // The reverse direction, for a caller that knows the resource but has no container to climb
    // from.
    if (!info->controller && info->resource) info->controller = dlg_member_widget(info->resource, "_dlg_hwnd");
    // Second way to the resource, through the page, when the window gave none. The member holds
    // the key as raw bytes, so it is copied out rather than cast.
    if (!info->resource && info->page) {
        if (const void* h = dlg_member_handle(info->page, "_dlg_resource")) memcpy(&info->resource, h, sizeof info->resource);
    }
    if (!info->page_view && info->page) info->page_view = dlg_member_widget(info->page, "_dlg_dwnd");
    // Set even when the record stays incomplete, so callers may use the kind without checking the
    // result.
    info->kind = dlg_control_kind(info->control);
    const bool complete = info->control && info->page && info->resource && info->widget && info->page_view &&
                          info->controller;
    // Quiet callers get only the return value; the others also get a message box listing all six
    // fields, where 0 marks those not found.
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
    // Handles are stored as blobs of exactly 8 bytes, and any other size counts as no handle. The
    // pointer returned leads into the node's own storage, so callers copy from it at once instead
    // of keeping it.
    if (!n || n->s.size() != 8) return nullptr;
    return n->s.data();
}

// Compares the class name itself, so an object of a class derived from d_dialog does not count.
bool dlg_is_dialog_page(cls_key key) { return cls_type_of(key) == CLS_OBJECT && cls_class_name(key) == "d_dialog"; }

double dlg_member_double(cls_key object, const char* name)
{
    const cls_key k = typed_member(object, name, CLS_DOUBLE);
    // Absent, wrongly typed and missing all look the same to the caller, which tests with
    // mv_is_missing or against a definite value such as 1.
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
    // An existing string is changed in place; otherwise the member is added, so callers need not
    // create it first.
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
    // Finds or creates: an absent member is added, an instance of the same class is reused, and
    // anything else is refused with 4018 for a value that is no object or 4015 for another class.
    // On those refusals *out is not touched.
    if (!k) return cls_add_instance(object, name, class_name, out);
    if (!cls_deref(&k) || cls_type_of(k) != CLS_OBJECT) return err_rc(4018);
    if (cls_class_name(k) != class_name) return err_rc(4015);
    *out = k;
    return 0;
}

namespace {
dlg_widget* W(void* p) { return static_cast<dlg_widget*>(p); }

// The control behind a widget, null for a widget no control owns.
cls_key owner_of(void* widget) { return widget ? W(widget)->reference() : CLS_NULL; }

bool illegal(unsigned char c, bool newlines)
{
    // With newlines true, line breaks count as illegal too. Tabs are always dropped, being below
    // 0x20, while UTF-8 bytes from 0x80 up are kept, which is why the parameter is unsigned.
    if (c == '\n' || c == '\r') return newlines;
    return c < 0x20 || c == 0x7f;
}

// numonly refuses any character other than digits, "-" and "."; the
// position of the first such character (from 1), 0 when the text passes.
size_t numonly_fault(cls_key control, const char* text)
{
    // The member has to be exactly 1; an absent one reads as missing and leaves the text
    // unchecked.
    if (!control || dlg_member_double(control, "numonly") != 1) return 0;
    // "12a" gives 3. Only the characters are checked, not their order, so "1-2." passes.
    for (const char* p = text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '.')) return static_cast<size_t>(p - text) + 1;
    return 0;
}

// The text shown after an insertion, without the cut to the control's max.
void refresh_value(void* widget)
{
    // Writes to the value of cls_cur_object, not of the widget's owner, so the widget given must
    // belong to the current control.
    const cls_key v = cur_value();
    if (v && cls_type_of(v) == CLS_STRING) cls_set_string(v, W(widget)->text().c_str());
}
}  // namespace

void* dlg_member_widget(cls_key object, const char* name)
{
    const void* h = dlg_member_handle(object, name);
    void* p = nullptr;
    if (h) memcpy(&p, h, sizeof p);
    return p;
}

void dlg_widget_link(void* widget, cls_key key)
{
    if (widget) W(widget)->set_reference(key);
}
cls_key dlg_widget_object(void* widget) { return owner_of(widget); }

void* dlg_container_of(void* widget)
{
    if (!widget) return nullptr;
    // Takes the nearest container above the widget, but skips one that sits directly in the
    // window, since that one is the frame around the pages.
    for (dlg_widget* w = W(widget)->parent(); w; w = w->parent())
        if (w->kind() == DLG_W_CONTAINER && w->parent() && w->parent()->kind() != DLG_W_WINDOW) return w;
    dlg_widget* win = W(widget);
    while (win && win->kind() != DLG_W_WINDOW) win = win->parent();
    // With no such container the window's first child stands for the page; null when there is no
    // window or it is empty.
    return win && !win->children().empty() ? win->children()[0] : nullptr;
}

void* dlg_widget_controller(void* widget)
{
    // The climb starts at the widget itself, so a window gives itself back, and null gives null.
    dlg_widget* w = W(widget);
    while (w && w->kind() != DLG_W_WINDOW) w = w->parent();
    return w;
}

void dlg_widget_set_state(const dlg_ctrlinfo* info, int state)
{
    if (info && info->widget) W(info->widget)->set_state(state);
}
void dlg_widget_show(void* widget, bool show)
{
    if (widget) W(widget)->set_hidden(!show);
}
void dlg_widget_set_title(void* widget, const char* text)
{
    if (widget && text) W(widget)->set_text(text);
}
void dlg_widget_enable(void* widget, bool enable)
{
    if (widget) W(widget)->set_enabled(enable);
}
void dlg_widget_set_tooltip(void* widget, const char* text)
{
    // Empty text is ignored, so an existing tooltip cannot be cleared through here.
    if (widget && text && *text) W(widget)->set_tooltip(text);
}
void dlg_set_busy_cursor(bool) {}

void dlg_strip_illegal_chars(void* widget, bool newlines)
{
    if (!widget) return;
    const std::string t = W(widget)->text();
    std::string kept;
    for (char c : t)
        if (!illegal(static_cast<unsigned char>(c), newlines)) kept.push_back(c);
    // Text is written back only if something was dropped, which leaves a widget with nothing to
    // strip untouched.
    if (kept.size() != t.size()) W(widget)->set_text(kept);
}

int32_t dlg_widget_set_string(void* widget, const char* text)
{
    if (!widget) return 0;
    const cls_key control = owner_of(widget);
    // A refused text leaves the widget as it was, and the result is the position of the first bad
    // character.
    if (const size_t bad = numonly_fault(control, text)) return static_cast<int32_t>(bad);
    const double max = control ? dlg_member_double(control, "max") : MV_SYS;
    std::string t = text;
    int32_t result = 0;
    // A spinner's max is its range, not a length.
    if (!mv_is_missing(max) && W(widget)->kind() != DLG_W_SPINNER && max >= 0) {
        // With max 5, "abcdefg" becomes "abcde" and 5 is returned. The result only says that a
        // limit applies: "abc" gives 5 too.
        t = cut(t, static_cast<size_t>(max));
        result = static_cast<int32_t>(max);
    }
    W(widget)->set_text(t);
    return result;
}

void dlg_widget_get_string(void* widget, char* buffer, size_t size)
{
    if (size) buffer[0] = 0;
    if (!widget || !size) return;
    // Reading also changes the widget: control characters and line breaks are removed from the
    // shown text itself before it is copied.
    dlg_strip_illegal_chars(widget, true);
    // Leaves one byte for the terminator and cuts on a character boundary; a buffer of size 0 was
    // turned away above.
    const std::string t = cut(W(widget)->text(), size - 1);
    memcpy(buffer, t.data(), t.size());
    buffer[t.size()] = 0;
}

void dlg_widget_insert_text(void* widget, const char* text, size_t size, int mode)
{
    if (!widget) return;
    const char* add = text ? text : "";
    const cls_key control = owner_of(widget);
    // One bad character refuses the whole insertion rather than just that character.
    if (numonly_fault(control, add)) return;
    std::string cur = W(widget)->text();
    std::string part = add;
    const double max = control ? dlg_member_double(control, "max") : MV_SYS;
    if (!mv_is_missing(max) && max >= 0) {
        // The control's own max takes the place of the limit passed in. With max 10 and 8 bytes
        // present, "abcd" is cut to its first 2 bytes; text already over max takes nothing more.
        size = static_cast<size_t>(max);
        if (cur.size() > size) return;
        if (cur.size() + part.size() > size) part = cut(part, size - cur.size());
    }
    // Without a selection of its own the headless field inserts at its end.
    if (mode == 0 && !part.empty() && part[0] != ' ' && !cur.empty() && cur.back() != ' ') part = " " + part;
    // Mode 2 puts the text in front; the others put it at the end, and only mode 0 adds a
    // separating blank.
    W(widget)->set_text(mode == 2 ? part + cur : cur + part);
}

int32_t dlg_widget_set_frame(void* widget, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!widget) return 0;
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.widget = widget;
    // Quiet, because a widget outside any dialog simply keeps the scale of 1 and needs no message.
    dlg_ctrlinfo_resolve(&info, true);
    double sx = 1, sy = 1;
    if (info.resource) {
        const double ax = dlg_member_double(info.resource, "scale_adj_x");
        const double ay = dlg_member_double(info.resource, "scale_adj_y");
        if (!mv_is_missing(ax)) sx = ax;
        if (!mv_is_missing(ay)) sy = ay;
    }
    // The casts drop the fraction: 101 at scale 1.5 is 151.5 and becomes 151.
    return dlg_widget_set_frame_checked(widget, static_cast<int32_t>(x * sx), static_cast<int32_t>(y * sy),
                                        static_cast<int32_t>(w * sx), static_cast<int32_t>(h * sy));
}

int32_t dlg_widget_set_frame_checked(void* widget, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!widget) return 0;
    const cls_key control = owner_of(widget);
    bool shown = true;
    if (control) {
        const double hidden = dlg_member_double(control, "hidden");
        // A control without the flag is treated as shown, so that it does not vanish when it is
        // moved.
        if (mv_is_missing(hidden))
            debug_text("ov_ctl_setposition hidden key not found\n");
        else
            shown = hidden == 0;
    }
    // The frame changes while the widget is hidden, and only a control that is meant to be visible
    // is shown again. The flag must be read first, as the widget's own state is overwritten here.
    W(widget)->set_hidden(true);
    W(widget)->set_frame({double(x), double(y), double(w), double(h)});
    if (shown) W(widget)->set_hidden(false);
    return 0;
}

void* dlg_get_resource_tabctrl(cls_key resource)
{
    // Asked separately so that the debug text can tell a resource without the member from one
    // whose handle is empty.
    if (!cls_member(resource, "_dlg_thwnd", nullptr)) {
        debug_text("dlg_getResourceTabCtrl thwnd key not found\n");
        return nullptr;
    }
    void* t = dlg_member_widget(resource, "_dlg_thwnd");
    if (!t) debug_text("dlg_getResourceTabCtrl phwnd not found\n");
    return t;
}

void dlg_select_tab(int32_t index, const dlg_ctrlinfo* info)
{
    if (!info || !info->resource) return;
    if (void* t = dlg_get_resource_tabctrl(info->resource)) W(t)->select_tab(index);
}

int32_t dlg_focus_varwin_target(void* widget)
{
    if (!widget) return 0;
    // Only widgets that take typed text or a variable list can be a target; the control's kind
    // narrows this further below.
    const dlg_wkind k = W(widget)->kind();
    if (k != DLG_W_EDIT && k != DLG_W_PASSWORD && k != DLG_W_EDITBUTTON && k != DLG_W_COMBOBOX &&
        k != DLG_W_VARLIST)
        return 0;
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.widget = widget;
    dlg_ctrlinfo_resolve(&info, false);
    // The variables window is the desktop's; without it the target is only named.
    return info.kind == DLG_EXP || info.kind == DLG_VARLIST ? 1 : 0;
}

int32_t dlg_window_focus_request(void* controller)
{
    if (!controller) return 0;
    dlg_widget* f = W(controller)->focused();
    // A focused widget with no control behind it has nothing to resolve and counts as no target.
    return f && f->reference() ? dlg_focus_varwin_target(f) : 0;
}

// This and the three functions after it change only the member of the current object; the widget's
// own state is not touched here.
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
int32_t dlg_cur_setfocus()
{
    void* w = dlg_member_widget(cls_cur_object, "cwnd");
    // A control without a widget cannot take the focus, which is not reported as an error.
    if (!w) return 0;
    // Focus has to move first, because the request then asks the window which widget is focused.
    // Its answer is not needed, so the result is 0 either way.
    W(w)->focus();
    dlg_window_focus_request(dlg_widget_controller(w));
    return 0;
}

int32_t dlg_cur_setvalue_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, true);
    const cls_key v = cur_value();
    if (!v) return 111;
    const std::string s = cut(t, limit);
    // A value that is not a string keeps its content, yet the widget still gets the text, where
    // the control's max may cut it again.
    if (cls_type_of(v) == CLS_STRING) cls_set_string(v, s.c_str());
    if (widget) dlg_widget_set_string(widget, s.c_str());
    return 0;
}

namespace {

// An edit of a shown field goes to the widget, and the value member follows
// the widget's text.
void edit_widget(void* widget, const std::string& t, size_t limit, int where)
{
    // The member is refreshed after the insertion, from what the widget really holds, so a cut or
    // refused insertion is reflected in it.
    dlg_widget_insert_text(widget, t.c_str(), limit, where);
    refresh_value(widget);
}

// Without a widget the edit is made on the value member, which must be a
// string: 0 with *out set, or the code.
int32_t cur_string_value(cls_key* out)
{
    // 111 means there is no value member, 4010 that it is not a string.
    const cls_key v = cur_value();
    if (!v) return 111;
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    *out = v;
    return 0;
}

}  // namespace

int32_t dlg_cur_append_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    if (widget) {
        edit_widget(widget, t, limit, 3);
        return 0;
    }
    cls_key v = CLS_NULL;
    if (int32_t rc = cur_string_value(&v)) return rc;
    const std::string old = cls_get_string(v);
    std::string add = t;
    // The old text is kept and the new one gives way: with limit 10 and 8 old bytes, "abcd" adds
    // only "ab".
    if (old.size() <= limit) add = cut(t, limit - old.size());
    return cls_set_string(v, (old + add).c_str());
}

int32_t dlg_cur_prepend_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    if (widget) {
        edit_widget(widget, t, limit, 2);
        return 0;
    }
    cls_key v = CLS_NULL;
    if (int32_t rc = cur_string_value(&v)) return rc;
    const std::string old = cls_get_string(v);
    // Here the new text is kept whole and the old one loses its tail: with limit 10, 4 new bytes
    // leave room for the first 6 old ones.
    const std::string keep = t.size() <= limit ? cut(old, limit - t.size()) : old;
    return cls_set_string(v, (t + keep).c_str());
}

int32_t dlg_cur_insert_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    const cls_key v = cur_value();
    // The value member is required even when a widget does the work, unlike in append and prepend.
    if (!v) return 111;
    if (widget) {
        edit_widget(widget, t, limit, 1);
        return 0;
    }
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    const std::string all = std::string(cls_get_string(v)) + t;
    // Keeps at most limit - 1 bytes. The test for 0 stops the unsigned subtraction from wrapping
    // round to a huge length.
    return cls_set_string(v, cut(all, limit ? limit - 1 : 0).c_str());
}

int32_t dlg_cur_smartinsert_text(void* widget, const char* args, size_t limit)
{
    const std::string t = text_arg(args, false);
    const cls_key v = cur_value();
    if (!v) return 111;
    if (widget) dlg_widget_insert_text(widget, t.c_str(), limit, 0);
    if (cls_type_of(v) != CLS_STRING) return err_rc(4010);
    const std::string old = cls_get_string(v);
    std::string part = t;
    // The same blank rule that the widget's mode 0 follows: "a" and "b" join as "a b", while "a "
    // and "b" get no second blank.
    if (!t.empty() && t[0] != ' ' && !old.empty() && old.back() != ' ') part = " " + t;
    // The 1 stands for the blank whether or not it was added: with limit 20, 10 old and 9 new
    // bytes already reach it. Then the member is not changed, and the user's message takes the
    // place of an error code.
    if (old.size() + t.size() + 1 >= limit) {
        gui_msgbox(0, "You have exceeded the limit for inserting.", nullptr);
        return 0;
    }
    return cls_set_string(v, cut(old + part, limit ? limit - 1 : 0).c_str());
}

cls_key dlg_control_list(const dlg_ctrlinfo* info, const char* member) { return find_list_for(info, member); }

// Turns the shown text into the stored one at the same index. With contents "One", "Two" and
// values "1", "2", the text "Two" becomes "2". Text that is not in the list, as when typed freely,
// stays as it is.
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
    // The upper bound matters when values is longer than contents: such an index has no shown
    // text.
    if (i >= 0 && i <= cls_array_last(contents)) {
        *text = cls_array_text(contents, i);
        return i;
    }
    // The text may already be a shown one, so it is looked up among the contents and left
    // unchanged.
    return list_index(contents, *text);
}

int32_t dlg_index_to_value(const dlg_ctrlinfo* info, int32_t index, std::string* out, bool contents_only)
{
    if (index < 0) {
        debug_text("index2value failed; index <0\n");
        return 1;
    }
    // Both members must exist on the control, even when only the contents are wanted.
    if (!info->control || !cls_member(info->control, "values", nullptr) || !cls_member(info->control, "contents", nullptr))
        return 1;
    cls_key list = contents_only ? CLS_NULL : find_list_for(info, "values");
    // Without a values list the shown text is itself the value.
    if (!list) list = find_list_for(info, "contents");
    if (!list || index > cls_array_last(list)) return 1;
    *out = cls_array_text(list, index);
    return 0;
}

int32_t dlg_parse_position(tok_cursor* cur, int32_t pos[4])
{
    // Neither "." nor "-" is a delimiter, so the keep-this-number mark and negative numbers arrive
    // as whole tokens.
    static const char delims[] = " \\\"'`~:;,<>/?!@|#$%^&*()=[]{}";
    // Works on a copy so that a failure halfway leaves the caller's position as it was.
    int32_t v[4] = {pos[0], pos[1], pos[2], pos[3]};
    auto read = [&](int32_t* slot, bool required) -> int32_t {
        const char* t = tok_next(cur, delims);
        if (!*t) return required ? 198 : -1;
        // A dot keeps the number already in the slot: from 0 0 100 20, the text "10 . 50 ." gives
        // 10 0 50 20.
        if (strcmp(t, ".") == 0) return 0;
        char* end = nullptr;
        const long n = strtol(t, &end, 10);
        // The whole token must be a number, so "12x" is refused with 198 instead of read as 12.
        if (end == t || *end) return 198;
        *slot = static_cast<int32_t>(n);
        return 0;
    };
    for (int i = 0; i < 2; ++i)
        if (int32_t rc = read(&v[i], true)) return rc;
    // Here -1 means that the text ended after two numbers, which is allowed and keeps width and
    // height. Once a third is given, a fourth is required, and a fifth token gives 101.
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
    // The position is only remembered for later, so a failure to create the object is passed over.
    if (dlg_member_instance(resource, "_dlg_POSITION", "d_position", &p) != 0) return;
    dlg_set_member_double(p, "xloc", x);
    dlg_set_member_double(p, "yloc", y);
}

int32_t dlg_position_get(cls_key resource, int32_t* x, int32_t* y)
{
    cls_key p = cls_member(resource, "_dlg_POSITION", nullptr);
    // On 111 neither output is written, so the caller has to check the result before using them.
    if (!p || !cls_deref(&p)) return 111;
    *x = static_cast<int32_t>(dlg_member_double(p, "xloc"));
    *y = static_cast<int32_t>(dlg_member_double(p, "yloc"));
    return 0;
}

// Each number is cut toward zero by itself: 15 at a factor of 1.25 is 18.75 and becomes 18.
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
        // Members may be references, so each is followed before its class is checked.
        if (k && cls_deref(&k) && dlg_is_dialog_page(k)) return k;
    }
    return CLS_NULL;
}

}  // namespace

std::string dlg_title(cls_key resource)
{
    // A resource has no title of its own; the label of its first page serves as one, and
    // dlg_set_title writes to the same place.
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
    // Cleared before the first return, so the caller can read tab even when the name is not found.
    tab[0] = 0;
    cls_key k = cls_path_from(resource, name);
    if (!k || !cls_deref(&k)) return "";
    if (const char* dot = strchr(name, '.')) {
        // For "main.x" the part before the first dot, "main", names the page whose tab title is
        // wanted.
        const std::string page(name, static_cast<size_t>(dot - name));
        cls_key p = cls_path_from(resource, page.c_str());
        const char* t = p && cls_deref(&p) ? cls_member_string(p, "tabtitle") : nullptr;
        // The caller's tab buffer must hold DLG_PGM_NAME bytes. Cutting beforehand keeps a long
        // title from being split inside a character.
        if (t) snprintf(tab, DLG_PGM_NAME, "%s", cut(t, DLG_PGM_NAME - 1).c_str());
    }
    const char* err = cls_member_string(k, "error");
    // A text written for error messages takes precedence over the label.
    if (err && *err) return err;
    std::string label = cls_member_string(k, "label") ? cls_member_string(k, "label") : "";
    // "Variable:" becomes "Variable", which reads better inside a sentence.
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
        // Elements that are not strings are left out without an error.
        if (!e || !cls_deref(&e) || cls_type_of(e) != CLS_STRING) continue;
        const char* s = cls_get_string(e);
        const size_t n = strlen(s);
        // Reserves four bytes for the widest quotes but none for the separating blank, which the
        // check after the write covers. It also stops a buffer of size 0 before anything is
        // written to it.
        if (len + n + 4 > size) return 912;
        const char* open = "";
        const char* close = "";
        if (join_needs_compound(s)) open = "`\"", close = "\"'";
        else if (last > 0) open = "\"", close = "\"";
        len += static_cast<size_t>(snprintf(buffer + len, size - len, "%s%s%s%s", first || last == 0 ? "" : " ", open,
                                            s, close));
        first = false;
        // snprintf returns the length it wanted, so len reaching size means the text was cut off.
        if (len >= size) return 912;
    }
    return 0;
}

int32_t dlg_report_open_error(int32_t rc, const char* dialog)
{
    // These two codes go back to the caller without a message box.
    if (rc == 301 || rc == 1000) return rc;
    char m[1024];
    const char* f = loc_ui_ex_fmt(0, "PDIALOG_MSGBOX_UNABLE_TO_OPEN_DIALOG_FMT", "%s", dialog);
    // Without a localized format the dialog's name alone is the message.
    snprintf(m, sizeof m, "%s", f ? f : dialog);
    const char* info = loc_ui_ex_fmt(1, "MSGBOX_ERROR_FMT", "%d", rc);
    gui_msgbox(3, m, info);
    return rc;
}
