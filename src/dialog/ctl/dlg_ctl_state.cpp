// Check boxes, radio groups and colour wells: controls that hold a state.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/tokenizer.h"
#include "dialog/ctl/dlg_ctl.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_control.h"
#include "dialog/dlg_rsrc.h"
#include "dialog/widget/dlg_headless.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"

using namespace dlg_ctl;

namespace {

// Backs check boxes, radio groups and colour wells: their member functions, the creation of their
// widgets and the handling of clicks. A dlg_ctl_resolve function looks a member name up in its
// control's table, and the function found works on cls_cur_object and on its widget if there is
// one; a missing member gives 111. The "value" member holds the state, and dlg_checkbox_click and
// dlg_radio_click write it before they send the message. The radios of a group share g_radio, so
// they must be created in order, from the one with loc 1 to the one with loc 3.
bool ctl_has_value(cls_key c)
{
    cls_key k = cls_member(c, "value", nullptr);
    return k && cls_deref(&k) && cls_type_of(k) == CLS_DOUBLE;
}

// ---- Check boxes ----------------------------------------------------------------

dlg_frame checkbox_frame(cls_key control, const int32_t p[4])
{
    // A group box starts 2 higher and grows by 2, but a height of 0 stays 0. So {10, 20, 100, 50}
    // becomes {10, 18, 100, 52}, while a plain box there gets {10, 23, 100, 14} whatever its
    // height says.
    if (dlg_member_double(control, "groupbox") == 1)
        return {double(p[0]), double(p[1] - 2), double(p[2]), p[3] == 0 ? 0.0 : double(p[3] + 2)};
    return {double(p[0]), double(p[1] + 3), double(p[2]), 14};
}

// Serves both seton and setoff. With no widget only the member changes and no message goes out;
// with one, dlg_checkbox_click sets the mark, writes the same value again and sends the message.
int32_t chk_set(bool on)
{
    if (!ctl_has_value(cls_cur_object)) {
        ctl_diag(on ? "chk_seton value not found\n" : "chk_setoff value not found\n");
        return 111;
    }
    dlg_set_member_double(cls_cur_object, "value", on ? 1 : 0);
    if (dlg_widget* w = ctl_widget()) dlg_checkbox_click(cls_cur_object, w, on);
    return 0;
}
int32_t chk_seton(const std::string&) { return chk_set(true); }
int32_t chk_setoff(const std::string&) { return chk_set(false); }

int32_t chk_setlabel(const std::string& args)
{
    const std::string t = ctl_text_arg(args);
    cls_key k = cls_member(cls_cur_object, "label", nullptr);
    // cls_deref moves k on to the key it refers to, so the type test and the write below act on
    // that key and not on the reference.
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_STRING) {
        ctl_diag("chk_setlabel label not found\n");
        return 111;
    }
    cls_set_string(k, t.c_str());
    dlg_widget_set_title(ctl_widget(), t.c_str());
    return 0;
}

// Has its own version of setposition because a check box's frame depends on "groupbox"; the radio
// and colour tables use dlg_ctl_setposition.
int32_t chk_setposition(const std::string& args)
{
    cls_key k = cls_member(cls_cur_object, "pos", nullptr);
    if (!k || !cls_deref(&k)) {
        ctl_diag("chk_setposition pos key not found\n");
        return 111;
    }
    std::string& bytes = cls_get(k)->s;
    if (cls_type_of(k) != CLS_BLOB || bytes.size() != 16) {
        ctl_diag("chk_setposition pos not found\n");
        return 111;
    }
    int32_t pos[4];
    // The parser starts from the current four numbers and works on a copy, so a refused argument
    // leaves the stored position as it was.
    memcpy(pos, bytes.data(), sizeof pos);
    tok_cursor c;
    tok_init(&c, args.c_str());
    if (int32_t rc = dlg_parse_position(&c, pos)) return rc;
    // The member keeps the unscaled numbers. Scaling is applied to a copy for the screen, so
    // repeated calls do not multiply the factors up.
    bytes.assign(reinterpret_cast<const char*>(pos), sizeof pos);
    dlg_widget* w = ctl_widget();
    if (!w) return 0;
    // The factors of the last build, not the dialog's own adjustments.
    const int32_t q[4] = {int32_t(pos[0] * dlg_scale_x), int32_t(pos[1] * dlg_scale_y), int32_t(pos[2] * dlg_scale_x),
                          int32_t(pos[3] * dlg_scale_y)};
    // The factors come first and the fixed offsets after them, in the same order as at creation.
    // The casts drop the fraction: 15 at a factor of 1.5 is 22.5 and becomes 22.
    const dlg_frame f = checkbox_frame(cls_cur_object, q);
    dlg_widget_set_frame_checked(w, int32_t(f.x), int32_t(f.y), int32_t(f.w), int32_t(f.h));
    return 0;
}

// ---- Radio groups ---------------------------------------------------------------

// From a group's first radio to its last.
struct radio_build {
    // Key of the group's loc 1 radio. It also tells that a group is open: while it is set another
    // loc 1 is refused, and while it is CLS_NULL any other loc is.
    cls_key first = CLS_NULL;
    // Widget of the first radio, passed to dlg_new_radio for the later ones; it is still null when
    // the first is made.
    dlg_widget* leader = nullptr;
    // The b of the radio to be selected. It starts as the first radio's and moves to a later one
    // whose value is 1.
    int32_t select = -1;
    // Widget of the radio last matched with select; its click is held back until the group is
    // complete.
    dlg_widget* selected = nullptr;
} g_radio;

// Stores a key as the raw bytes of a blob member. An existing blob is overwritten in place, so
// building a dialog again does not add the member twice. Returns 0 or the code of cls_add_blob.
int32_t ctl_put_key(cls_key obj, const char* name, cls_key key)
{
    cls_key k = cls_member(obj, name, nullptr);
    if (k && cls_deref(&k) && cls_type_of(k) == CLS_BLOB) {
        cls_get(k)->s.assign(reinterpret_cast<const char*>(&key), sizeof key);
        return 0;
    }
    return cls_add_blob(obj, name, &key, sizeof key);
}

// Reads back what ctl_put_key stored under "firstkey"; CLS_NULL when the member gives no handle.
cls_key rad_first_of(cls_key radio)
{
    const void* h = dlg_member_handle(radio, "firstkey");
    cls_key k = CLS_NULL;
    if (h) memcpy(&k, h, sizeof k);
    return k;
}

int32_t rad_seton(const std::string&)
{
    if (!ctl_has_value(cls_cur_object)) {
        ctl_diag("rad_seton value not found\n");
        return 111;
    }
    dlg_set_member_double(cls_cur_object, "value", 1);
    const cls_key first = rad_first_of(cls_cur_object);
    if (!first) {
        ctl_diag("rad_seton firstkey not found\n");
        return 111;
    }
    // "first" and "last" are written on the group's first radio by dlg_radio_create, "last" not
    // before the loc 3 radio is built. Until then seton ends with 111 and the widget is not
    // clicked.
    if (mv_is_missing(dlg_member_double(first, "first"))) {
        ctl_diag("rad_seton first not found\n");
        return 111;
    }
    if (mv_is_missing(dlg_member_double(first, "last"))) {
        ctl_diag("rad_seton last not found\n");
        return 111;
    }
    if (dlg_widget* w = ctl_widget()) dlg_hl_click(w);
    return 0;
}

int32_t rad_setlabel(const std::string& args)
{
    // The label member keeps the statement's text; only the screen changes.
    const std::string t = ctl_text_arg(args);
    if (!cls_member(cls_cur_object, "label", nullptr)) {
        ctl_diag("rad_setlabel label not found\n");
        return 111;
    }
    dlg_widget_set_title(ctl_widget(), t.c_str());
    return 0;
}

// ---- Colour wells ---------------------------------------------------------------

// The three components of a valid "R G B" value.
bool value_rgb(const std::string& v, int32_t rgb[3])
{
    // The format is settled by dlg_parse_rgb before sscanf reads the numbers. On false rgb may be
    // unset, so a caller must not use it.
    if (!dlg_parse_rgb(v)) return false;
    return sscanf(v.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]) == 3;
}

// Reads the colour from the member and not from an argument, so creation and setvalue share one
// path. A missing or invalid value leaves the well's colour alone.
void color_apply(cls_key control, dlg_widget* w)
{
    const char* v = cls_member_string(control, "value");
    int32_t rgb[3];
    if (w && v && value_rgb(v, rgb)) w->set_color(rgb[0], rgb[1], rgb[2]);
}

// Accepts one optional sign followed by digits alone: "-12" and "+7" pass; "", "-" and "1.5" do
// not. The size of the number is not looked at.
bool ctl_is_integer(const char* t)
{
    const char* p = t;
    if (*p == '-' || *p == '+') ++p;
    if (!*p) return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Takes the colour in three forms: a quoted text, up to three whole numbers, or something
// dlg_resolve_list_text turns into text. All three end in the same text, which is then read part
// by part.
int32_t cpic_setvalue(const std::string& args)
{
    cls_key value = cls_member(cls_cur_object, "value", nullptr);
    if (!value || !cls_deref(&value) || cls_type_of(value) != CLS_STRING) {
        ctl_diag("cpic_setrgb value not found\n");
        return 111;
    }
    tok_cursor c;
    tok_init(&c, args.c_str());
    std::string text;
    const char* t = tok_next(&c, tok_delims_value);
    if (*t == '"') {
        text = t + 1;
        dlg_cut(text, 5399);
    } else if (!ctl_is_integer(t)) {
        // The first token is given back so that the resolver sees the argument from its start.
        tok_unget(&c);
        text = dlg_resolve_list_text(tok_skip_blanks(&c));
    } else {
        text = t;
        for (int i = 1; i < 3; ++i) {
            const char* n = tok_next(&c, tok_delims_value);
            // Stopping early is no error yet: a text such as "10 20" fails in the loop below, at
            // blue, with 198.
            if (!ctl_is_integer(n)) break;
            text += ' ';
            text += n;
        }
    }
    // Each of the three parts must be a whole number: a triple that is
    // short of one leaves the value as it was.
    static const char* const names[3] = {"red", "green", "blue"};
    tok_cursor r;
    tok_init(&r, text.c_str());
    long comp[3];
    for (int i = 0; i < 3; ++i) {
        const char* n = tok_next(&r, tok_delims_value);
        if (!ctl_is_integer(n)) {
            char line[64];
            snprintf(line, sizeof line, "cpic_setrgb %s value invalid\n", names[i]);
            ctl_diag(line);
            return 198;
        }
        comp[i] = strtol(n, nullptr, 10);
        if (comp[i] > 255) {
            char line[64];
            snprintf(line, sizeof line, "cpic_setrgb %s value invalid\n", names[i]);
            ctl_diag(line);
        }
    }
    char out[64];
    // The value is written anew from the numbers, so signs and leading zeros go: "+007 8 9" is
    // stored as "7 8 9".
    snprintf(out, sizeof out, "%ld %ld %ld", comp[0], comp[1], comp[2]);
    cls_set_string(value, out);
    color_apply(cls_cur_object, ctl_widget());
    return 0;
}

#define CHK_COMMON {"new", m_nothing}, {"destructor", m_nothing}, {"enable", m_enable}, {"disable", m_disable}, \
               {"show", m_show}, {"hide", m_hide}
const ctl_row kCheckbox[] = {CHK_COMMON, {"setlabel", chk_setlabel}, {"setposition", chk_setposition},
                                {"seton", chk_seton}, {"setoff", chk_setoff}};
// There is no setoff row for a radio, so a member call can turn one on but not off.
const ctl_row kRadio[] = {CHK_COMMON, {"setlabel", rad_setlabel}, {"setposition", dlg_ctl_setposition},
                             {"seton", rad_seton}};
const ctl_row kColor[] = {CHK_COMMON, {"setposition", dlg_ctl_setposition}, {"setvalue", cpic_setvalue}};

}  // namespace

dlg_member_fn dlg_ctl_resolve_checkbox(const char* m) { return ctl_find(kCheckbox, std::size(kCheckbox), m); }
dlg_member_fn dlg_ctl_resolve_radio(const char* m) { return ctl_find(kRadio, std::size(kRadio), m); }
dlg_member_fn dlg_ctl_resolve_color(const char* m) { return ctl_find(kColor, std::size(kColor), m); }

// Shared by seton, setoff and creation. The mark is set even when the control has no numeric
// "value", but then nothing is stored or sent. The value is written before the message, so
// whatever the message starts finds the new state.
void dlg_checkbox_click(cls_key control, dlg_widget* w, bool on)
{
    if (w) w->set_state(on ? 1 : 0);
    if (!ctl_has_value(control)) return;
    dlg_set_member_double(control, "value", on ? 1 : 0);
    ctl_send(control, w, on ? "onclickon" : "onclickoff", on ? "chk_msg_clickon\n" : "chk_msg_clickoff\n");
}

// Unlike the check box version this leaves the widget's mark alone; w is just handed on to
// ctl_send.
void dlg_radio_click(cls_key control, dlg_widget* w, bool on)
{
    if (!ctl_has_value(control)) return;
    dlg_set_member_double(control, "value", on ? 1 : 0);
    ctl_send(control, w, on ? "onclickon" : "onclickoff", on ? "rad_msg_clickon\n" : "rad_msg_clickoff\n");
}

bool dlg_checkbox_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t p[4];
    if (!ctl_read_frame(control, -1, 20, p)) return false;
    const bool gb = dlg_member_double(control, "groupbox") == 1;
    dlg_widget* w = dlg_new_checkbox(page, checkbox_frame(control, p), cls_member_string(control, "label"),
                                     cls_member_string(control, "tooltip"), false, gb);
    if (!ctl_link(control, w)) return false;
    // A box without a numeric value still counts as created, but gets neither ctl_apply_state nor
    // a first click.
    if (!ctl_has_value(control)) return true;
    ctl_apply_state(control, w);
    // The opening state goes through the click path, so a message is sent on creation too, and the
    // value is brought to 0 or 1: a stored 2 becomes 0.
    dlg_checkbox_click(control, w, dlg_member_double(control, "value") == 1);
    return true;
}

// Drops a group that was begun but not finished. Without this the next loc 1 radio would find
// first still set and be refused.
void dlg_radio_build_reset() { g_radio = radio_build{}; }

// Builds one radio of a group, where loc 1 opens the group and loc 3 closes it. b is the number
// under which the group records its first, last and selected radio.
bool dlg_radio_create(dlg_widget* page, cls_key control, int32_t b)
{
    int32_t p[4];
    if (!ctl_read_frame(control, -1, 20, p)) return false;
    const double loc = dlg_member_double(control, "loc");
    if (mv_is_missing(loc)) return false;
    if (loc == 1) {
        if (g_radio.first) return false;
        if (ctl_put_key(control, "firstkey", control) != 0 || dlg_set_member_double(control, "first", b) != 0) return false;
        // A rebuilt group must not find the last build's end.
        cls_key last = cls_member(control, "last", nullptr);
        if (last && cls_deref(&last) && cls_type_of(last) == CLS_DOUBLE) cls_set_double(last, MV_SYS);
        g_radio.first = control;
        g_radio.select = b;
    } else {
        if (!g_radio.first) return false;
        if (ctl_put_key(control, "firstkey", g_radio.first) != 0) return false;
        // The first radio is selected until a later one claims it. With the first at b 4 and a
        // value of 1 at b 5, select goes from 4 to 5; if two later radios hold 1, the later one
        // wins.
        if (dlg_member_double(control, "value") == 1) g_radio.select = b;
        if (loc == 3 && dlg_set_member_double(g_radio.first, "last", b) != 0) return false;
    }
    const bool pane = dlg_member_double(control, "panebutton") == 1;
    const dlg_frame f{double(p[0]), double(p[1] + 3), double(p[2]), pane ? double(p[3]) : 14.0};
    dlg_widget* w = dlg_new_radio(page, g_radio.leader, f, cls_member_string(control, "label"),
                                  cls_member_string(control, "tooltip"), false);
    if (!ctl_link(control, w)) return false;
    if (loc == 1) g_radio.leader = w;
    if (b == g_radio.select) {
        w->set_selected_object(w);
        g_radio.selected = w;
    } else {
        // Radios that are not selected get their off message as they are built; the on message
        // waits for the end of the group.
        dlg_radio_click(control, w, false);
    }
    if (loc == 3) {
        if (mv_is_missing(dlg_member_double(g_radio.first, "first"))) return false;
        dlg_widget* sel = g_radio.selected;
        // The group is closed before the on message goes out, so whatever that message starts
        // finds no group open. sel is copied first because this line clears it.
        g_radio = radio_build{};
        if (sel) dlg_radio_click(sel->reference(), sel, true);
    }
    ctl_apply_state(control, w);
    return true;
}

bool dlg_color_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t p[4];
    if (!ctl_read_frame(control, -1, 20, p)) return false;
    dlg_widget* w = dlg_layer()->new_widget(DLG_W_COLORPICKER, page,
                                            {double(p[0]), double(p[1] + 1), double(p[2]), double(p[3] - 1)});
    // Tested here because the tooltip is set before ctl_link gets to see the widget.
    if (!w) return false;
    dlg_widget_set_tooltip(w, cls_member_string(control, "tooltip"));
    if (!ctl_link(control, w)) return false;
    color_apply(control, w);
    ctl_apply_state(control, w);
    return true;
}
