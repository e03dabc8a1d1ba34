// The member functions of the control base class.
#include "dialog/dlg_control.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_rsrc.h"
#include "interp/class/class_obj.h"

namespace {

// The diagnostics of the member functions show only under set debug on.
void ctl_debug(const char* text)
{
    if (!set_debug) return;
    out_level_scope lv(OUT_ERROR);
    out_text(text);
}

cls_key ctl_member(const char* name, int* type)
{
    const cls_key k = cls_member(cls_cur_object, name, nullptr);
    *type = k ? cls_type_of(k) : 0;
    return k;
}

// A member the function cannot go without; its absence is said under set
// debug on.
cls_key ctl_need(const char* name, int* type, const char* diag)
{
    const cls_key k = ctl_member(name, type);
    if (!k) ctl_debug(diag);
    return k;
}

// defaultval is set when present and added otherwise.
void ctl_put_default_number(double v)
{
    int type = 0;
    const cls_key k = ctl_member("defaultval", &type);
    if (type == CLS_DOUBLE) cls_set_double(k, v);
    else if (!k) cls_add_double(cls_cur_object, "defaultval", v);
}
void ctl_put_default_text(const std::string& v)
{
    int type = 0;
    const cls_key k = ctl_member("defaultval", &type);
    if (type == CLS_STRING) cls_set_string(k, v.c_str());
    else if (!k) cls_add_string(cls_cur_object, "defaultval", v.c_str());
}

bool ctl_nomemory()
{
    int type = 0;
    const cls_key k = ctl_member("nomemory", &type);
    return type == CLS_DOUBLE && *cls_get_double(k) == 1;
}

void ctl_default_number()
{
    int type = 0;
    const cls_key value = ctl_member("value", &type);
    if (!value) return;
    if (ctl_nomemory() && type == CLS_DOUBLE) cls_set_double(value, MV_SYS);
    const char* deflt = cls_member_string(cls_cur_object, "default");
    if (!deflt) return;
    std::string indicator;
    const double n = dlg_text_number(deflt, &indicator);
    if (indicator.empty()) return;
    if (type == CLS_DOUBLE && mv_is_missing(*cls_get_double(value))) cls_set_double(value, n);
    ctl_put_default_number(n);
}

// A colour control's default is a text too, but one that is no colour
// gives red.
void ctl_default_text(bool color)
{
    int type = 0;
    const cls_key value = ctl_member("value", &type);
    if (!value) return;
    if (ctl_nomemory() && type == CLS_STRING) cls_set_string(value, "");
    const char* deflt = cls_member_string(cls_cur_object, "default");
    if (!deflt) return;
    std::string t = dlg_resolve_list_text(deflt);
    if (color && !dlg_parse_rgb(t)) t = "255 0 0";
    const char* v = cls_get_string(value);
    if (v && !*v) cls_set_string(value, t.c_str());
    ctl_put_default_text(t);
}

// The number the longest leading decimal-number prefix of t makes (sign,
// digits, a point, an exponent), 0 without one.
double ctl_leading_number(const char* t)
{
    const char* p = t;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    return strtod(std::string(t, p).c_str(), nullptr);
}

int32_t ctl_postnew(const std::string&)
{
    switch (dlg_control_kind(cls_cur_object)) {
    case DLG_CHECKBOX:
    case DLG_RADIO:
    case DLG_SPINNER: ctl_default_number(); break;
    case DLG_EDIT:
    case DLG_LISTBOX:
    case DLG_COMBOBOX:
    case DLG_VARLIST:
    case DLG_BROWSE:
    case DLG_EXP:
    case DLG_TREEVIEW: ctl_default_text(false); break;
    case DLG_COLOR: ctl_default_text(true); break;
    default: break;
    }
    return 0;
}

int32_t ctl_setdefault(const std::string& args)
{
    int type = 0;
    const cls_key value = ctl_need("value", &type, "control_setdefault value not found\n");
    if (!value) return 111;
    tok_cursor cur;
    tok_init(&cur, args.c_str());
    const char* t = tok_next(&cur, tok_delims_value);
    if (type == CLS_DOUBLE) {
        if (*t == '"') {
            ctl_debug("control_setdefault quoted string found where numeric literal expected\n");
            return 198;
        }
        ctl_put_default_number(ctl_leading_number(t));
        return 0;
    }
    if (type == CLS_STRING) {
        std::string text;
        if (*t == '"') {
            text = t + 1;
            if (text.size() > static_cast<size_t>(DLG_ARG_MAX)) text.resize(DLG_ARG_MAX);
        } else {
            tok_unget(&cur);
            text = dlg_resolve_list_arg(&cur, tok_skip_blanks(&cur));
        }
        ctl_put_default_text(text);
        return 0;
    }
    ctl_debug("control_setdefault invalid class type\n");
    return 198;
}

int32_t ctl_setoption(const std::string& args)
{
    int type = 0;
    const cls_key alt = ctl_need("altvalue", &type, "control_setoption option not found\n");
    if (!alt) return 111;
    tok_cursor cur;
    tok_init(&cur, args.c_str());
    const char* t = tok_next(&cur, tok_delims_std);
    if (type == CLS_STRING) cls_set_string(alt, *t == '"' ? t + 1 : t);
    return 0;
}

int32_t ctl_settooltip(const std::string& args)
{
    int type = 0;
    const cls_key tip = ctl_need("tooltip", &type, "control_settooltip tooltip not found\n");
    if (!tip) return 111;
    tok_cursor cur;
    tok_init(&cur, args.c_str());
    std::string text = tok_skip_blanks(&cur);
    if (!text.empty() && text[0] == '"') text = tok_next(&cur, tok_delims_std) + 1;
    // Without a widget (no window is made in this build) the member is all
    // there is to set.
    if (type == CLS_STRING) cls_set_string(tip, dlg_resolve_text_arg(text).c_str());
    return 0;
}

int32_t ctl_withvalue(const std::string& args)
{
    int type = 0;
    const cls_key value = ctl_need("value", &type, "control_withvalue value not found\n");
    if (!value) return 111;
    std::string v;
    if (type == CLS_STRING) {
        v = cls_get_string(value);
    } else if (type == CLS_DOUBLE) {
        const double d = *cls_get_double(value);
        if (!mv_is_missing(d)) {
            char buf[32];
            snprintf(buf, sizeof buf, "%.0f", std::trunc(d));
            v = buf;
        }
    }
    const size_t at = args.find('@');
    if (at == std::string::npos) {
        ctl_debug("control_withvalue substitution character not found\n");
        return 111;
    }
    int wtype = 0;
    if (!ctl_member("cwnd", &wtype)) {
        ctl_debug("control_withvalue control handle not found\n");
        return 0;
    }
    // A widget exists only where a window layer made it; the message would
    // go to it, and no window layer is part of this build.
    const std::string message = args.substr(0, at) + v + args.substr(at + 1);
    if (set_debug) out_textf("control_withvalue calling |%s|\n", message.c_str());
    return 198;
}

int32_t ctl_nothing(const std::string&) { return 0; }

}  // namespace

int32_t dlg_control_kind(cls_key key)
{
    if (cls_type_of(key) != CLS_OBJECT) return 0;
    static const struct {
        const char* cls;
        int32_t kind;
    } kinds[] = {
        {"d_checkbox", DLG_CHECKBOX}, {"d_button", DLG_BUTTON},   {"d_hyperlink", DLG_HLINK},
        {"d_text", DLG_TEXT},         {"d_radio", DLG_RADIO},     {"d_groupbox", DLG_GROUPBOX},
        {"d_edit", DLG_EDIT},         {"d_listbox", DLG_LISTBOX}, {"d_combobox", DLG_COMBOBOX},
        {"d_color", DLG_COLOR},       {"d_varlist", DLG_VARLIST}, {"d_spinner", DLG_SPINNER},
        {"d_browse", DLG_BROWSE},     {"d_exp", DLG_EXP},         {"d_frame", DLG_FRAME},
        {"d_textbox", DLG_TEXTBOX},   {"d_treeview", DLG_TREEVIEW},
        // The dialog's own value objects read as controls in programs.
        {"d_boolean", 16}, {"d_pboolean", 16}, {"d_string", 17}, {"d_pstring", 17},
        {"d_double", 18},  {"d_pdouble", 18},
    };
    const std::string name = cls_class_name(key);
    // Programs ask for the kind of every operand they read: the third
    // letter and the length pick out the few names worth comparing.
    if (name.size() < 5 || name[0] != 'd' || name[1] != '_') return 0;
    for (const auto& k : kinds)
        if (k.cls[2] == name[2] && name == k.cls) return k.kind;
    return 0;
}

bool dlg_parse_rgb(const std::string& text_in)
{
    const std::string text = text_in.substr(0, 11);
    const size_t b1 = text.find(' ');
    if (b1 == std::string::npos) return false;
    const size_t b2 = text.find(' ', b1 + 1);
    if (b2 == std::string::npos) return false;
    const std::string parts[3] = {text.substr(0, b1), text.substr(b1 + 1, b2 - b1 - 1), text.substr(b2 + 1)};
    for (const auto& p : parts) {
        if (p.empty() || p.size() > 3) return false;
        for (char c : p)
            if (c < '0' || c > '9') return false;
        if (std::atoi(p.c_str()) > 255) return false;
    }
    return true;
}

dlg_member_fn dlg_control_resolve(const char* member)
{
    static const struct {
        const char* name;
        dlg_member_fn fn;
    } members[] = {
        {"destructor", ctl_nothing},     {"new", ctl_nothing},
        {"postnew", ctl_postnew},        {"setdefault", ctl_setdefault},
        {"setDefault", ctl_setdefault},  {"setoption", ctl_setoption},
        {"setOption", ctl_setoption},    {"settooltip", ctl_settooltip},
        {"setTooltip", ctl_settooltip},  {"withvalue", ctl_withvalue},
    };
    for (const auto& m : members)
        if (strcmp(member, m.name) == 0) return m.fn;
    return nullptr;
}
