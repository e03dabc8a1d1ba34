// Combo boxes, list boxes and tree views: controls that pick from a list.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/tokenizer.h"
#include "dialog/ctl/dlg_ctl.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_lists.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_rsrc.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"

using dlg_ctl::ctl_diag;
using dlg_ctl::ctl_row;
using dlg_ctl::ctl_widget;

namespace {

constexpr size_t kComboText = 2064, kListText = 5400;

dlg_ctrlinfo info_of(cls_key control, dlg_widget* w)
{
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.control = control;
    info.widget = w;
    dlg_ctrlinfo_resolve(&info, true);
    return info;
}

cls_key string_member(cls_key c, const char* name)
{
    cls_key k = cls_member(c, name, nullptr);
    return k && cls_deref(&k) && cls_type_of(k) == CLS_STRING ? k : CLS_NULL;
}

std::string cut_to(const std::string& t, size_t n) { return dlg_ctl::ctl_cut(t, n); }

// Steps 3 and 4 of every selection: the message of the chosen item, else
// "onselchange".
int32_t send_selection(const dlg_ctrlinfo& info, int32_t index)
{
    const char* listname = cls_member(info.control, "onselchangelist", nullptr)
                               ? cls_member_string(info.control, "onselchangelist")
                               : nullptr;
    if (listname) {
        if (index < 0) return 0;
        cls_key list = info.resource && *listname ? cls_member(info.resource, listname, nullptr) : CLS_NULL;
        if (list && cls_deref(&list) && cls_type_of(list) == CLS_ARRAY && cls_array_last(list) >= 0) {
            const int32_t i = index > cls_array_last(list) ? cls_array_last(list) : index;
            const std::string msg = cls_array_text(list, i);
            return dlg_send_message(&info, msg.c_str()) ? 0 : 1;
        }
    }
    const char* msg = cls_member_string(info.control, "onselchange");
    if (msg && *msg) dlg_send_message(&info, msg);
    return 0;
}

bool is_dropdownlist(dlg_widget* w) { return w && w->kind() == DLG_W_DROPDOWNLIST; }

// ---- Combo boxes ----------------------------------------------------------------

int32_t combo_selchange(cls_key control, dlg_widget* w);

int32_t combo_sync_value(cls_key control, dlg_widget* w)
{
    const cls_key value = string_member(control, "value");
    if (!value) {
        ctl_diag("combobox_setvalue value not found\n");
        return 111;
    }
    const dlg_ctrlinfo info = info_of(control, w);
    if (is_dropdownlist(w)) {
        const std::vector<int32_t> sel = w->selected_rows();
        std::string v;
        if (sel.empty() || dlg_index_to_value(&info, sel[0], &v, false) != 0) {
            ctl_diag("combobox_setvalue error 5\n");
            return 111;
        }
        cls_set_string(value, v.c_str());
        return 0;
    }
    char buf[kComboText];
    dlg_widget_get_string(w, buf, sizeof buf);
    std::string t = buf;
    dlg_contents_to_value(&info, &t);
    cls_set_string(value, t.c_str());
    return combo_selchange(control, w);
}

int32_t combo_selchange(cls_key control, dlg_widget* w)
{
    if (is_dropdownlist(w)) combo_sync_value(control, w);
    const std::vector<int32_t> sel = w->selected_rows();
    const int32_t index = sel.empty() ? -1 : sel[0];
    if (index < 0) ctl_diag("combobox_getselection error\n");
    return send_selection(info_of(control, w), index);
}

void combo_select_value(cls_key control, dlg_widget* w, std::string text, bool initial)
{
    text = cut_to(text, kComboText);
    const dlg_ctrlinfo info = info_of(control, w);
    int32_t index = -1;
    if (w->kind() == DLG_W_DROPDOWNLIST) {
        index = dlg_value_to_index(&info, &text);
        if (index < 0) index = 0;
    } else if (w->kind() == DLG_W_COMBOBOX && !initial) {
        index = dlg_value_to_index(&info, &text);
    }
    if (w->kind() != DLG_W_DROPDOWNLIST) dlg_widget_set_string(w, text.c_str());
    if (w->kind() != DLG_W_COMBOLISTBOX) w->select_row(index);
    combo_sync_value(control, w);
    combo_selchange(control, w);
}

void fill(cls_key control, dlg_widget* w)
{
    const dlg_ctrlinfo info = info_of(control, w);
    if (!cls_member(control, "contents", nullptr)) return;
    const cls_key list = dlg_control_list(&info, "contents");
    if (!list) return;
    const bool listbox = w->kind() == DLG_W_LISTBOX;
    if (listbox) w->set_populating(true);
    for (int32_t i = 0, last = cls_array_last(list); i <= last; ++i) w->add_item(cls_array_text(list, i));
    if (listbox) w->set_populating(false);
}

// ---- List boxes -----------------------------------------------------------------

int32_t listbox_selchange(cls_key control, dlg_widget* w)
{
    const dlg_ctrlinfo info = info_of(control, w);
    const std::vector<int32_t> sel = w->selected_rows();
    if (const cls_key value = string_member(control, "value"); value && !sel.empty()) {
        const cls_key values = dlg_control_list(&info, "values");
        const cls_key contents = dlg_control_list(&info, "contents");
        std::string joined;
        for (int32_t r : sel) {
            std::string t;
            if (values && cls_array_last(values) >= r) t = cls_array_text(values, r);
            else if (contents && cls_array_last(contents) >= r) t = cls_array_text(contents, r);
            else t = w->items()[static_cast<size_t>(r)];
            if (!joined.empty()) joined += ' ';
            joined += t;
        }
        cls_set_string(value, cut_to(joined, kListText - 1).c_str());
    }
    return send_selection(info, sel.empty() ? -1 : sel[0]);
}

bool listbox_select_row(cls_key control, dlg_widget* w, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(w->items().size())) return false;
    w->select_row(index);
    listbox_selchange(control, w);
    return true;
}

bool listbox_select_value(cls_key control, dlg_widget* w, std::string text)
{
    text = cut_to(text, kListText);
    const dlg_ctrlinfo info = info_of(control, w);
    int32_t index = dlg_value_to_index(&info, &text);
    if (index < 0 && dlg_member_double(control, "multiselect") != 1) index = 0;
    return listbox_select_row(control, w, index);
}

// ---- Tree views -----------------------------------------------------------------

// "[n]text": n, or -1 with the reason under debug.
int32_t parse_index(const std::string& e, int32_t i, std::string* text)
{
    if (e.empty() || e[0] != '[') {
        ctl_diag("treeview content value not begin with [\n");
        return -1;
    }
    const size_t close = e.find(']');
    if (close == std::string::npos) {
        ctl_diag("index for treeview content value not end with ]\n");
        return -1;
    }
    const std::string num = e.substr(1, close - 1);
    if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) {
        ctl_diag("index for treeview content value is not an integer\n");
        return -1;
    }
    const long n = strtol(num.c_str(), nullptr, 10);
    if (n > i) {
        ctl_diag("parent node for treeview content value not correctly specified\n");
        return -1;
    }
    *text = e.substr(close + 1);
    return static_cast<int32_t>(n);
}

int32_t tree_selchange(cls_key control, dlg_widget* w)
{
    const dlg_ctrlinfo info = info_of(control, w);
    int32_t b = -1;
    const bool any = w->tree_selected_index(&b);
    if (const cls_key value = string_member(control, "value")) {
        if (!any) {
            cls_set_string(value, "");
            b = -1;
        } else {
            const cls_key values = dlg_control_list(&info, "values");
            const cls_key contents = dlg_control_list(&info, "contents");
            std::string t;
            if (values && cls_array_last(values) >= b) t = cls_array_text(values, b);
            else if (!contents || cls_array_last(contents) < b)
                t = w->tree_text_of(b);
            else
                t = cls_array_text(contents, b);
            const size_t close = t.find(']');
            cls_set_string(value, (close == std::string::npos ? t : t.substr(close + 1)).c_str());
        }
    }
    return send_selection(info, any ? b : -1);
}

void tree_select_value(cls_key control, dlg_widget* w, std::string text)
{
    text = cut_to(text, kListText);
    const dlg_ctrlinfo info = info_of(control, w);
    int32_t index = dlg_value_to_index(&info, &text);
    if (index < 0) index = 0;
    w->tree_select_index(index);
    tree_selchange(control, w);
}

void tree_fill(cls_key control, dlg_widget* w)
{
    const dlg_ctrlinfo info = info_of(control, w);
    if (!cls_member(control, "contents", nullptr)) return;
    const cls_key list = dlg_control_list(&info, "contents");
    if (!list) return;
    const bool by_parent = dlg_member_double(control, "idx_by_parent") != 0;
    std::vector<int32_t> level;  // of each entry read, -1 where rejected
    for (int32_t i = 0, last = cls_array_last(list); i <= last; ++i) {
        std::string text;
        const int32_t n = parse_index(cls_array_text(list, i), i, &text);
        if (n < 0) return;  // the tree stays as filled so far, with nothing selected
        text = dlg_resolve_text_arg(text);
        level.push_back(n);
        if (by_parent) {
            w->add_tree_item(text, n, i);
            continue;
        }
        if (n == 0) {
            w->add_tree_item(text, 0, i);
            continue;
        }
        for (int32_t k = i - 1; k >= 0; --k)
            if (level[static_cast<size_t>(k)] == n - 1) {
                w->add_tree_item(text, k + 1, i);
                break;
            }
    }
    if (const cls_key value = string_member(control, "value")) tree_select_value(control, w, cls_get_string(value));
}

// ---- Members --------------------------------------------------------------------

std::string list_arg(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* t = tok_next(&c, tok_delims_std);
    if (*t == '"') return cut_to(t + 1, 5399);
    tok_unget(&c);
    return dlg_resolve_list_text(tok_skip_blanks(&c));
}

// The member functions the three list controls share name the control's
// own class in their diagnostics.
void lst_diag(int32_t kind, const char* what)
{
    const char* cls = kind == DLG_COMBOBOX ? "combobox" : kind == DLG_LISTBOX ? "listbox" : "treeview";
    ctl_diag((std::string(cls) + "_" + what).c_str());
}

int32_t lst_setvalue(const std::string& args)
{
    const int32_t kind = dlg_control_kind(cls_cur_object);
    const cls_key value = string_member(cls_cur_object, "value");
    if (!value) {
        lst_diag(kind, "setvalue_external value not found\n");
        return 111;
    }
    const std::string t = kind == DLG_COMBOBOX ? list_arg(args) : dlg_ctl::ctl_text_arg(args);
    dlg_widget* w = ctl_widget();
    if (!w) return 0;
    const cls_key control = cls_cur_object;
    if (kind == DLG_COMBOBOX) combo_select_value(control, w, t, false);
    else if (kind == DLG_TREEVIEW) tree_select_value(control, w, t);
    else if (!listbox_select_value(control, w, t)) {
        lst_diag(kind, "setvalue_external value not found\n");
        return 111;
    }
    return 0;
}

int32_t lst_additem(const std::string& args)
{
    const int32_t kind = dlg_control_kind(cls_cur_object);
    dlg_widget* w = ctl_widget();
    if (!w) {
        ctl_diag(kind == DLG_COMBOBOX ? "combobox_additem cwnd not found\n" : "listbox_additem cwnd not found\n");
        return kind == DLG_COMBOBOX ? 111 : 0;
    }
    w->add_item(dlg_ctl::ctl_text_arg(args));
    if (kind == DLG_COMBOBOX) return 0;
    if (!w->items().empty() && !w->selected_rows().empty()) {
        w->select_row(0);
        listbox_selchange(cls_cur_object, w);
        return 0;
    }
    out_text("Error in selecting default list item\n");
    return 1;
}

int32_t lst_delitem(const std::string& args)
{
    const int32_t kind = dlg_control_kind(cls_cur_object);
    dlg_widget* w = ctl_widget();
    if (!w) {
        ctl_diag(kind == DLG_COMBOBOX ? "combobox_delitem cwnd not found\n" : "listbox_delitem cwnd not found\n");
        return kind == DLG_COMBOBOX ? 111 : 0;
    }
    std::string t;
    if (kind == DLG_COMBOBOX) {
        tok_cursor c;
        tok_init(&c, args.c_str());
        const char* tok = tok_next(&c, tok_delims_std);
        t = *tok == '"' ? tok + 1 : tok;
    } else {
        t = dlg_ctl::ctl_text_arg(args);
    }
    w->remove_item(t);
    return 0;
}

int32_t lst_clearlist(const std::string&)
{
    const int32_t kind = dlg_control_kind(cls_cur_object);
    dlg_widget* w = ctl_widget();
    if (!w) {
        lst_diag(kind, "clearall cwnd not found\n");
        return 0;
    }
    w->clear_items();
    if (kind != DLG_COMBOBOX) return 0;
    const cls_key value = string_member(cls_cur_object, "value");
    if (!value) {
        ctl_diag("combobox_clearall value not found\n");
        return 111;
    }
    cls_set_string(value, "");
    return 0;
}

int32_t lst_forceselchange(const std::string&)
{
    dlg_widget* w = ctl_widget();
    if (!w) return 0;
    switch (dlg_control_kind(cls_cur_object)) {
    case DLG_COMBOBOX: return combo_selchange(cls_cur_object, w);
    case DLG_LISTBOX: return listbox_selchange(cls_cur_object, w);
    default: return tree_selchange(cls_cur_object, w);
    }
}

template <bool Values>
int32_t lst_setlist(const std::string& args)
{
    const char* key = Values ? "values" : "contents";
    const char* spec = Values ? "values_spec" : "contents_spec";
    const cls_key a = string_member(cls_cur_object, key), b = string_member(cls_cur_object, spec);
    if (!a || !b) {
        const int32_t kind = dlg_control_kind(cls_cur_object);
        const char* cls = kind == DLG_COMBOBOX ? "combobox" : kind == DLG_LISTBOX ? "listbox" : "treeview";
        char line[96];
        snprintf(line, sizeof line, "%s_set%slist key%d not found\n", cls, key, a ? 2 : 1);
        ctl_diag(line);
        return 111;
    }
    const std::string t = list_arg(args);
    cls_set_string(a, t.c_str());
    cls_set_string(b, t.c_str());
    return 0;
}

// The combo's field edits; a drop-down list has no field.
template <int Mode>
int32_t combo_text_op(const std::string& args)
{
    dlg_widget* w = ctl_widget();
    if (!w || is_dropdownlist(w)) return 0;
    const cls_key control = cls_cur_object;
    if (Mode == 3) {
        tok_cursor c;
        tok_init(&c, args.c_str());
        const char* t = tok_next(&c, tok_delims_std);
        dlg_widget_insert_text(w, *t == '"' ? t + 1 : t, kComboText, 3);
        combo_sync_value(control, w);
        return 0;
    }
    static const char* const diag[] = {"combo_prepend value not found\n", "combo_insert value not found\n",
                                       "combo_smartinsert value not found\n"};
    void* field = dlg_member_widget(control, "cwnd2");
    int32_t rc;
    if (Mode == 0) rc = dlg_cur_prepend_text(field, args.c_str(), kComboText);
    else if (Mode == 1) rc = dlg_cur_insert_text(field, args.c_str(), kComboText);
    else rc = dlg_cur_smartinsert_text(field, args.c_str(), kComboText);
    if (rc) {
        ctl_diag(diag[Mode]);
        return rc;
    }
    combo_sync_value(control, w);
    return 0;
}

int32_t lst_repopulate(const std::string&)
{
    const int32_t kind = dlg_control_kind(cls_cur_object);
    dlg_widget* w = ctl_widget();
    if (!w) {
        lst_diag(kind, "repop cwnd not found\n");
        return 111;
    }
    const cls_key control = cls_cur_object;
    const bool keep = kind == DLG_COMBOBOX && !is_dropdownlist(w);
    const char* v = cls_member_string(control, "value");
    const std::string kept = keep && v ? cut_to(v, 5399) : "";
    const dlg_ctrlinfo info = info_of(control, w);
    const char* cspec = cls_member_string(control, "contents_spec");
    const char* vspec = cls_member_string(control, "values_spec");
    const char* cname = cls_member_string(control, "contents");
    const char* vname = cls_member_string(control, "values");
    if (info.resource) {
        if (int32_t rc = dlg_lists_refresh(info.resource, cspec ? cspec : "", vspec ? vspec : "", cname ? cname : "",
                                           vname ? vname : ""))
            return rc;
    }
    lst_clearlist("");
    if (kind == DLG_TREEVIEW) {
        tree_fill(control, w);
        return 0;
    }
    fill(control, w);
    if (kind == DLG_LISTBOX) {
        if (const cls_key value = string_member(control, "value")) listbox_select_value(control, w, cls_get_string(value));
    } else if (keep) {
        dlg_set_member_string(control, "value", kept.c_str());
    }
    return 0;
}

int32_t combo_setlabel(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* t = tok_next(&c, tok_delims_std);
    const cls_key k = string_member(cls_cur_object, "label");
    if (!k) return 111;
    cls_set_string(k, *t == '"' ? t + 1 : t);
    return 0;
}

int32_t lst_setlabel(const std::string& args)
{
    const cls_key k = string_member(cls_cur_object, "label");
    if (!k) {
        ctl_diag("listbox_setlabel label not found\n");
        return 111;
    }
    const std::string t = dlg_ctl::ctl_text_arg(args);
    cls_set_string(k, t.c_str());
    dlg_widget_set_title(ctl_widget(), t.c_str());
    return 0;
}

#define LST_COMMON {"new", dlg_ctl::m_nothing}, {"destructor", dlg_ctl::m_nothing}, {"enable", dlg_ctl::m_enable}, \
               {"disable", dlg_ctl::m_disable}, {"show", dlg_ctl::m_show}, {"hide", dlg_ctl::m_hide},         \
               {"setposition", dlg_ctl_setposition}, {"setfocus", dlg_ctl::m_setfocus},                       \
               {"setvalue", lst_setvalue}, {"clearlist", lst_clearlist}, {"forceselchange", lst_forceselchange}, \
               {"setcontentslist", lst_setlist<false>}, {"setvalueslist", lst_setlist<true>}
const ctl_row kCombo[] = {LST_COMMON,
                          {"setlabel", combo_setlabel},
                          {"additem", lst_additem},
                          {"delitem", lst_delitem},
                          {"append", combo_text_op<3>},
                          {"prepend", combo_text_op<0>},
                          {"insert", combo_text_op<1>},
                          {"smartinsert", combo_text_op<2>},
                          {"repopulate", lst_repopulate}};
const ctl_row kListbox[] = {LST_COMMON,
                            {"setlabel", lst_setlabel},
                            {"additem", lst_additem},
                            {"delitem", lst_delitem},
                            {"repopulate", lst_repopulate}};
const ctl_row kTree[] = {LST_COMMON, {"setlabel", lst_setlabel}, {"repopulate", lst_repopulate}};

}  // namespace

dlg_member_fn dlg_ctl_resolve_combobox(const char* m) { return dlg_ctl::ctl_find(kCombo, std::size(kCombo), m); }
dlg_member_fn dlg_ctl_resolve_listbox(const char* m) { return dlg_ctl::ctl_find(kListbox, std::size(kListbox), m); }
dlg_member_fn dlg_ctl_resolve_treeview(const char* m) { return dlg_ctl::ctl_find(kTree, std::size(kTree), m); }

bool dlg_combobox_create(dlg_widget* page, cls_key control, int32_t)
{
    const bool dropdown = dlg_member_double(control, "dropdown") == 1;
    const bool ddlist = !dropdown && dlg_member_double(control, "dropdownlist") == 1;
    int32_t p[4];
    if (!dlg_ctl::ctl_read_frame(control, -1, ddlist ? 20 : 100, p)) return false;
    dlg_frame f{double(p[0]), double(p[1] + 1), double(p[2]), double(p[3] - 1)};
    if (ddlist) f.h = p[3];
    if (dropdown) f = {double(p[0] + 2), double(p[1]), double(p[2] - 2), 20};
    const dlg_wkind k = dropdown ? DLG_W_COMBOBOX : ddlist ? DLG_W_DROPDOWNLIST : DLG_W_COMBOLISTBOX;
    dlg_widget* w = dlg_new_list(k, page, f, nullptr, cls_member_string(control, "tooltip"), false);
    if (!dlg_ctl::ctl_link(control, w)) return false;
    if (!ddlist) {
        void* ptr = w;
        cls_add_blob(control, "cwnd2", &ptr, sizeof ptr);
    }
    fill(control, w);
    if (const cls_key value = string_member(control, "value")) combo_select_value(control, w, cls_get_string(value), true);
    dlg_ctl::ctl_apply_state(control, w);
    return true;
}

bool dlg_listbox_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t p[4];
    if (!dlg_ctl::ctl_read_frame(control, -1, 100, p)) return false;
    dlg_widget* w = dlg_new_list(DLG_W_LISTBOX, page, {double(p[0]), double(p[1] + 1), double(p[2]), double(p[3] - 1)},
                                 nullptr, cls_member_string(control, "tooltip"),
                                 dlg_member_double(control, "multiselect") == 1);
    if (!dlg_ctl::ctl_link(control, w)) return false;
    fill(control, w);
    if (const cls_key value = string_member(control, "value")) listbox_select_value(control, w, cls_get_string(value));
    dlg_ctl::ctl_apply_state(control, w);
    return true;
}

bool dlg_treeview_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t p[4];
    if (!dlg_ctl::ctl_read_frame(control, -1, 100, p)) return false;
    dlg_widget* w = dlg_new_list(DLG_W_TREEVIEW, page, {double(p[0]), double(p[1] + 1), double(p[2]), double(p[3] - 1)},
                                 nullptr, cls_member_string(control, "tooltip"), false);
    if (!dlg_ctl::ctl_link(control, w)) return false;
    tree_fill(control, w);
    dlg_ctl::ctl_apply_state(control, w);
    return true;
}

void dlg_list_event(cls_key control, dlg_widget* w, int32_t event)
{
    const int32_t kind = dlg_control_kind(control);
    if (event == DLG_EV_DBLCLICK) {
        dlg_ctl::ctl_send(control, w, "ondblclick", nullptr);
        return;
    }
    if (kind == DLG_COMBOBOX) {
        if (event == DLG_EV_TEXT) combo_sync_value(control, w);
        if (event == DLG_EV_SELCHANGE) combo_selchange(control, w);
    } else if (kind == DLG_LISTBOX && event == DLG_EV_SELCHANGE) {
        listbox_selchange(control, w);
    } else if (kind == DLG_TREEVIEW && event == DLG_EV_SELCHANGE) {
        tree_selchange(control, w);
    }
}
