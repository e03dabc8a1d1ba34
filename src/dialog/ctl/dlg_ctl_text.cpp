// Edit fields and spinners: controls whose value the user types.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "dialog/ctl/dlg_ctl.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_rsrc.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "unicode/loc_tables.h"

using namespace dlg_ctl;

namespace {

// Backs edit fields, spinners, variable lists and the fields with a button: member functions,
// widget creation and change handling. A member function is found by name in its control's table,
// checks that cls_cur_object has the members it needs, giving 111 if not, then changes the members
// and the widget. In the other direction the dlg_..._changed functions and dlg_spinner_sync copy
// the field's text into "value" and then send "onchange", so the value is current when the message
// goes out. This constant sizes the text buffers and is the usual length limit of a text
// operation.
constexpr size_t kEditLimit = 2048;

// A missing member and one of the wrong type both give CLS_NULL, so callers need a single test.
// The key returned is already dereferenced and can be written to directly.
cls_key ctl_member_of(cls_key c, const char* name, int type)
{
    cls_key k = cls_member(c, name, nullptr);
    return k && cls_deref(&k) && cls_type_of(k) == type ? k : CLS_NULL;
}

// A missing or negative max means no limit of the control's own, so 2048 applies. A max of 0 is a
// real limit of 0, and a fraction is dropped: 2.9 gives 2.
size_t edit_limit(cls_key c)
{
    const double max = dlg_member_double(c, "max");
    return mv_is_missing(max) || max < 0 ? kEditLimit : static_cast<size_t>(max);
}

// The field text cut to max bytes at a character's start.
void enforce_max(cls_key control, dlg_widget* w)
{
    const double max = dlg_member_double(control, "max");
    if (mv_is_missing(max) || max < 0) return;
    const std::string t = w->text();
    if (t.size() > static_cast<size_t>(max)) dlg_widget_set_string(w, t.c_str());
}

// Looks at the characters and not at the shape of the number: "1-2.." passes, as does an empty
// text, while "1e5" and "+3" do not.
bool numonly_ok(const std::string& t)
{
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
    return true;
}

// The typed text reaches "value" only through max and numonly.
void edit_enforce(cls_key control, dlg_widget* w)
{
    enforce_max(control, w);
    if (dlg_member_double(control, "numonly") == 1) {
        char buf[kEditLimit];
        dlg_widget_get_string(w, buf, sizeof buf);
        if (!numonly_ok(buf)) {
            // The field goes back to the text in "value", and the return skips dlg_edit_changed,
            // so nothing is stored or sent from here.
            const char* v = cls_member_string(control, "value");
            w->set_text(v ? v : "");
            return;
        }
    }
    dlg_edit_changed(control, w);
}

// The text operations of the fields that hold a string value, by mode:
// setvalue, append, prepend, insert, smartinsert. Each needs the value
// member; its absence is said with the control's class (cls) in front.
int32_t text_op_need(int mode, const char* cls)
{
    // The order must match the cases of text_op_call and the Mode numbers in the tables. Mode 1
    // with "edit" gives "edit_append value not found".
    static const char* const verbs[] = {"setvalue", "append", "prepend", "insert", "smartinsert"};
    if (ctl_member_of(cls_cur_object, "value", CLS_STRING)) return 0;
    ctl_diag((std::string(cls) + "_" + verbs[mode] + " value not found\n").c_str());
    return 111;
}

// Only setvalue has a limit of the control's own; the others keep to the
// field's.
int32_t text_op_call(int mode, dlg_widget* w, const std::string& args, size_t setvalue_limit)
{
    switch (mode) {
    case 0: return dlg_cur_setvalue_text(w, args.c_str(), setvalue_limit);
    case 1: return dlg_cur_append_text(w, args.c_str(), kEditLimit);
    case 2: return dlg_cur_prepend_text(w, args.c_str(), kEditLimit);
    case 3: return dlg_cur_insert_text(w, args.c_str(), kEditLimit);
    // Mode 4, smartinsert; any other number would end up here too.
    default: return dlg_cur_smartinsert_text(w, args.c_str(), kEditLimit);
    }
}

// The mode is a template argument because a table row holds a plain function that takes nothing
// but the argument text. Without a widget the work ends after text_op_call.
template <int Mode>
int32_t edit_text_op(const std::string& args)
{
    if (int32_t rc = text_op_need(Mode, "edit")) return rc;
    dlg_widget* w = ctl_widget();
    const int32_t rc = text_op_call(Mode, w, args, edit_limit(cls_cur_object));
    if (rc || !w) return rc;
    // Taken once, before a message can go out, so the calls below work on the same control
    // whatever happens to cls_cur_object meanwhile.
    const cls_key control = cls_cur_object;
    edit_enforce(control, w);
    if (Mode == 0) dlg_edit_changed(control, w);
    return 0;
}

int32_t edit_setlabel(const std::string& args)
{
    // The label of a field is its own text; the field on screen keeps its value.
    const cls_key k = ctl_member_of(cls_cur_object, "label", CLS_STRING);
    if (!k) {
        ctl_diag("edit_setlabel label not found\n");
        return 111;
    }
    cls_set_string(k, ctl_text_arg(args).c_str());
    return 0;
}

// ---- Spinners -------------------------------------------------------------------

std::string spin_text(double v)
{
    char b[64];
    snprintf(b, sizeof b, "%.0f", v);
    return b;
}

// A spinner's number argument: 0 with *out set, or the code.
int32_t spin_number_arg(const std::string& args, bool for_default, double* out)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* t = tok_next(&c, tok_delims_value);
    std::string text;
    if (*t == '"') {
        // Quoted text is refused for setdefault but accepted for setvalue, where the part after
        // the quote is read as a number.
        if (for_default) {
            // A default is a number, never a text that reads as one.
            out_level_scope lv(OUT_ERROR);
            out_text("Quoted string not allowed\n");
            return 109;
        }
        text = t + 1;
    } else {
        // The token is given back because an unquoted argument may be more than one token;
        // dlg_text_arg_number reads it from the start.
        tok_unget(&c);
        std::string ind;
        const double v = dlg_text_arg_number(&c, &ind);
        // If no number came out, text stays empty and syn_str_to_num decides on the empty text.
        if (!ind.empty() && !mv_is_missing(v)) {
            char b[64];
            snprintf(b, sizeof b, "%g", v);
            text = b;
        }
    }
    if (syn_str_to_num(text.c_str(), out, 0) != 0) return 109;
    return 0;
}

// Returns 0 if the member exists and is numeric, otherwise says diag and returns 111.
int32_t spin_need(const char* member, const char* diag)
{
    if (ctl_member_of(cls_cur_object, member, CLS_DOUBLE)) return 0;
    ctl_diag(diag);
    return 111;
}

// The number a spinner member is set to must lie within the spinner's own
// bounds, so both must exist before the argument is read.
int32_t spin_bounded_arg(const std::string& args, const char* verb, bool for_default, double* out)
{
    const std::string v = verb;
    if (int32_t rc = spin_need("min", (v + " min not found\n").c_str())) return rc;
    if (int32_t rc = spin_need("max", (v + " max not found\n").c_str())) return rc;
    if (int32_t rc = spin_number_arg(args, for_default, out)) return rc;
    // The bounds themselves are allowed: with 0 and 10, 10 is accepted and 11 gives 198. *out is
    // already set by then, so callers must go by the code returned.
    if (*out < dlg_cur_double("min") || *out > dlg_cur_double("max")) {
        ctl_diag("value out of range\n");
        return 198;
    }
    return 0;
}

int32_t spin_setvalue(const std::string& args)
{
    double v = 0;
    if (int32_t rc = spin_bounded_arg(args, "spinner_setvalue", false, &v)) return rc;
    const cls_key value = ctl_member_of(cls_cur_object, "value", CLS_DOUBLE);
    if (!value) {
        ctl_diag("spinner_setvalue value not found\n");
        return 111;
    }
    // The value must be stored before dlg_spinner_sync runs, since that reads it as the number to
    // fall back on. If the control has "onchange", the sync also reads the shown text back: 2.6 is
    // shown as "3", and 3 is then stored if the bounds allow it.
    cls_set_double(value, v);
    if (dlg_widget* w = ctl_widget()) {
        w->set_text(spin_text(v));
        dlg_spinner_sync(cls_cur_object, w);
    }
    return 0;
}

// Changes "defaultval" alone; the current value and the field stay as they are. The default must
// lie within min and max just as a value must.
int32_t spin_setdefault(const std::string& args)
{
    double v = 0;
    if (int32_t rc = spin_bounded_arg(args, "spinner_setdefault", true, &v)) return rc;
    cls_key k = ctl_member_of(cls_cur_object, "defaultval", CLS_DOUBLE);
    if (!k) {
        ctl_diag("spinner_setdefault value not found\n");
        return 111;
    }
    cls_set_double(k, v);
    return 0;
}

// Both bounds are worked out in a local pair and the whole argument is read before any member is
// written, so a bad argument leaves the old range in place.
int32_t spin_setrange(const std::string& args)
{
    if (int32_t rc = spin_need("min", "spinner_setrange min not found\n")) return rc;
    if (int32_t rc = spin_need("max", "spinner_setrange max not found\n")) return rc;
    if (int32_t rc = spin_need("value", "spinner_setrange value not found\n")) return rc;
    double bound[2] = {dlg_cur_double("min"), dlg_cur_double("max")};
    tok_cursor c;
    tok_init(&c, args.c_str());
    for (double& b : bound) {
        const char* t = tok_next(&c, tok_delims_value);
        // A lone "." keeps that bound: with 0 and 10, the argument ". 5" gives 0 and 5.
        if (strcmp(t, ".") == 0) continue;
        std::string ind;
        const double v = dlg_text_number(*t == '"' ? t + 1 : t, &ind);
        if (ind.empty() || mv_is_missing(v)) return 198;
        b = v;
    }
    // Anything after the second bound is an error, 101.
    if (*tok_next(&c, tok_delims_value)) return 101;
    // A max below min is raised to min and not refused: 0 and 10 with the argument "20 ." gives 20
    // and 20.
    if (bound[1] < bound[0]) bound[1] = bound[0];
    dlg_set_member_double(cls_cur_object, "min", bound[0]);
    dlg_set_member_double(cls_cur_object, "max", bound[1]);
    dlg_widget* w = ctl_widget();
    if (w) w->set_range(bound[0], bound[1]);
    const double v = dlg_cur_double("value");
    // A value outside the new range goes to the lower bound, not to the nearer one: 8 in a new
    // range of 0 to 5 becomes 0. A value still inside is left alone and no sync takes place.
    if (mv_is_missing(v) || v < bound[0] || v > bound[1]) {
        dlg_set_member_double(cls_cur_object, "value", bound[0]);
        if (w) {
            w->set_text(spin_text(bound[0]));
            dlg_spinner_sync(cls_cur_object, w);
        }
    }
    return 0;
}

// ---- Variable lists -------------------------------------------------------------

bool vl_extra(cls_key c)
{
    return dlg_member_double(c, "fv") == 1 || dlg_member_double(c, "ts") == 1 || dlg_member_double(c, "fvanova") == 1;
}

// The button's pointer is kept in "cwnd3" by dlg_varlist_create; null means there is no button to
// move or switch.
dlg_widget* vl_button(cls_key c) { return static_cast<dlg_widget*>(dlg_member_widget(c, "cwnd3")); }

template <int Mode>
int32_t vl_text_op(const std::string& args)
{
    if (int32_t rc = text_op_need(Mode, "vl")) return rc;
    dlg_widget* w = ctl_widget();
    const int32_t rc = text_op_call(Mode, w, args, kEditLimit);
    // setvalue stops here, so it sends no "onchange"; the other four go on to dlg_varlist_changed
    // when they succeed and a widget exists.
    if (Mode == 0) return rc;  // no change processing
    if (!rc && w) dlg_varlist_changed(cls_cur_object, w);
    return rc;
}

// One body for four rows: Enable chooses between enable/disable and show/hide, On the direction.
// The field goes first, and the button follows only if that succeeded.
template <bool On, bool Enable>
int32_t vl_state(const std::string& args)
{
    const int32_t rc = Enable ? (On ? m_enable(args) : m_disable(args)) : (On ? m_show(args) : m_hide(args));
    if (rc) return rc;
    // set_hidden takes the opposite sense, hence the negation: show is On and passes false.
    if (dlg_widget* b = vl_button(cls_cur_object)) Enable ? b->set_enabled(On) : b->set_hidden(!On);
    return 0;
}

int32_t vl_setposition(const std::string& args)
{
    cls_key k = cls_member(cls_cur_object, "pos", nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_BLOB || cls_get(k)->s.size() != 16) {
        ctl_diag("vl_setposition pos not found\n");
        return 111;
    }
    int32_t pos[4];
    memcpy(pos, cls_get(k)->s.data(), sizeof pos);
    tok_cursor c;
    tok_init(&c, args.c_str());
    if (int32_t rc = dlg_parse_position(&c, pos)) return rc;
    // The position is stored as parsed, with its own height, while the field on screen keeps a
    // height of 22.
    cls_get(k)->s.assign(reinterpret_cast<const char*>(pos), sizeof pos);
    const bool extra = vl_extra(cls_cur_object);
    // With a width of 200 and a button, the field is 178 wide and the button starts at 180 and is
    // 20 wide. That leaves a gap of 2, and the pair ends where a field without a button would.
    if (dlg_widget* w = ctl_widget()) dlg_widget_set_frame(w, pos[0], pos[1], extra ? pos[2] - 22 : pos[2], 22);
    if (dlg_widget* b = vl_button(cls_cur_object)) dlg_widget_set_frame(b, pos[0] + pos[2] - 20, pos[1] + 1, 20, 19);
    return 0;
}

// ---- Fields with a button -----------------------------------------------------

constexpr size_t kBrowseLimit = PATH_MAX_ORVEL, kExpLimit = 2064;

size_t editbutton_limit() { return dlg_control_kind(cls_cur_object) == DLG_BROWSE ? kBrowseLimit : kExpLimit; }

template <int Mode>
int32_t eb_text_op(const std::string& args)
{
    static const char* const diag[] = {"editbutton_setvalue value not found\n", "editbutton_append value not found\n",
                                       "editbutton_prepend value not found\n", "editbutton_insert value not found\n",
                                       "editbutton_smartinsert value not found\n"};
    if (!ctl_member_of(cls_cur_object, "value", CLS_STRING)) {
        ctl_diag(diag[Mode]);
        return 111;
    }
    const size_t limit = editbutton_limit();
    // setvalue goes to the control's own widget, unlike the other modes below.
    if (Mode == 0) return dlg_cur_setvalue_text(ctl_widget(), args.c_str(), limit);
    // Only the field of "cwnd2" takes the text; no creator stores one, so
    // these change the value alone.
    void* field = dlg_member_widget(cls_cur_object, "cwnd2");
    switch (Mode) {
    case 1: return dlg_cur_append_text(field, args.c_str(), limit);
    case 2: return dlg_cur_prepend_text(field, args.c_str(), limit);
    case 3: return dlg_cur_insert_text(field, args.c_str(), limit);
    default: return dlg_cur_smartinsert_text(field, args.c_str(), limit);
    }
}

// Needs a widget although the screen is not changed: without one it gives 111 before the label is
// looked at. The argument is evaluated only after both checks.
int32_t eb_setlabel(const std::string& args)
{
    dlg_widget* w = ctl_widget();
    if (!w) {
        ctl_diag("editbutton_setlabel cwnd not found\n");
        return 111;
    }
    const cls_key k = ctl_member_of(cls_cur_object, "label", CLS_STRING);
    if (!k) {
        ctl_diag("editbutton_setlabel label not found\n");
        return 111;
    }
    const std::string t = ctl_text_arg(args);
    // The button's title is the desktop's to draw; the field keeps its text.
    cls_set_string(k, t.c_str());
    return 0;
}

// setfilter and formatfilter differ in how the argument becomes text and in the message for a
// missing member. The result is stored for dlg_browse_action, which reads "filter" when it opens
// the file panel.
template <bool Format>
int32_t browse_setfilter(const std::string& args)
{
    const cls_key k = ctl_member_of(cls_cur_object, "filter", CLS_STRING);
    if (!k) {
        ctl_diag(Format ? "browse_formatfilter filter not found\n" : "browse_setfilter filter not found\n");
        return 111;
    }
    tok_cursor c;
    tok_init(&c, args.c_str());
    std::string t = Format ? dlg_format_text_arg(&c) : ctl_text_arg(args);
    dlg_cut(t, 5399);
    cls_set_string(k, t.c_str());
    return 0;
}

#define TXT_COMMON {"new", m_nothing}, {"destructor", m_nothing}, {"enable", m_enable}, {"disable", m_disable}, \
               {"show", m_show}, {"hide", m_hide}
const ctl_row kEdit[] = {TXT_COMMON,
                            {"setlabel", edit_setlabel},
                            {"setposition", dlg_ctl_setposition},
                            {"setfocus", m_setfocus},
                            {"setvalue", edit_text_op<0>},
                            {"append", edit_text_op<1>},
                            {"prepend", edit_text_op<2>},
                            {"insert", edit_text_op<3>},
                            {"smartinsert", edit_text_op<4>}};
// A spinner takes a number, so it has none of the append and insert rows, and it has no setlabel
// or setfocus either.
const ctl_row kSpinner[] = {TXT_COMMON,
                               {"setposition", dlg_ctl_setposition},
                               {"setvalue", spin_setvalue},
                               {"setrange", spin_setrange},
                               {"setdefault", spin_setdefault}};

// The common rows are not used here because enable, disable, show and hide must reach the button
// as well as the field.
const ctl_row kVarlist[] = {{"new", m_nothing},
                            {"destructor", m_nothing},
                            {"enable", vl_state<true, true>},
                            {"disable", vl_state<false, true>},
                            {"show", vl_state<true, false>},
                            {"hide", vl_state<false, false>},
                            {"setlabel", edit_setlabel},
                            {"setfocus", m_setfocus},
                            {"setposition", vl_setposition},
                            {"setvalue", vl_text_op<0>},
                            {"append", vl_text_op<1>},
                            {"prepend", vl_text_op<2>},
                            {"insert", vl_text_op<3>},
                            {"smartinsert", vl_text_op<4>}};
const ctl_row kBrowse[] = {TXT_COMMON,
                           {"setlabel", eb_setlabel},
                           {"setposition", dlg_ctl_setposition},
                           {"setvalue", eb_text_op<0>},
                           {"append", eb_text_op<1>},
                           {"prepend", eb_text_op<2>},
                           {"insert", eb_text_op<3>},
                           {"smartinsert", eb_text_op<4>},
                           {"setfilter", browse_setfilter<false>},
                           {"formatfilter", browse_setfilter<true>}};
// The same rows as a browse field but without the two for the filter; eb_text_op tells the kinds
// apart through editbutton_limit.
const ctl_row kExp[] = {TXT_COMMON,
                        {"setlabel", eb_setlabel},
                        {"setposition", dlg_ctl_setposition},
                        {"setvalue", eb_text_op<0>},
                        {"append", eb_text_op<1>},
                        {"prepend", eb_text_op<2>},
                        {"insert", eb_text_op<3>},
                        {"smartinsert", eb_text_op<4>}};

}  // namespace

dlg_member_fn dlg_ctl_resolve_varlist(const char* m) { return ctl_find(kVarlist, std::size(kVarlist), m); }

// Called by vl_text_op after its edits. Without a string "value" it does nothing, so no message
// goes out either.
void dlg_varlist_changed(cls_key control, dlg_widget* w)
{
    const cls_key value = ctl_member_of(control, "value", CLS_STRING);
    if (!value) return;
    char buf[kEditLimit];
    dlg_widget_get_string(w, buf, sizeof buf);
    cls_set_string(value, buf);
    ctl_send(control, w, "onchange", nullptr);
}

// Builds the field and, if vl_extra says so, a button beside it. "pos" must be a blob of 16 bytes,
// four int32 numbers; anything else fails before a widget is made.
bool dlg_varlist_create(dlg_widget* page, cls_key control, int32_t)
{
    cls_key k = cls_member(control, "pos", nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_BLOB || cls_get(k)->s.size() != 16) return false;
    int32_t pos[4];
    memcpy(pos, cls_get(k)->s.data(), sizeof pos);
    pos[3] = 22;  // one line whatever the statement said
    // A width of 40000 is replaced by 210. The adjusted numbers are written back, so a later
    // setposition starts from them.
    if (pos[2] == 40000) pos[2] = 210;
    cls_get(k)->s.assign(reinterpret_cast<const char*>(pos), sizeof pos);
    const bool extra = vl_extra(control);
    const double sx = dlg_scale_x, sy = dlg_scale_y;
    const double x = int32_t(pos[0] * sx), y = int32_t(pos[1] * sy);
    // Position and width are scaled, the heights 22 and 19 are not. With x 10, width 200 and a
    // factor of 1.5, the field starts at 15 and is 267 wide; the button starts at 285 and is 30
    // wide, ending at 315 as the full width would.
    dlg_widget* w = dlg_new_list(DLG_W_VARLIST, page, {x, y, double(int32_t((extra ? pos[2] - 22 : pos[2]) * sx)), 22},
                                 cls_member_string(control, "value"), cls_member_string(control, "tooltip"), false);
    if (!ctl_link(control, w)) return false;
    dlg_widget* b = nullptr;
    if (extra) {
        b = dlg_new_button(page, {double(int32_t((pos[0] + pos[2] - 20) * sx)), y + 1, double(int32_t(20 * sx)), 19},
                           "...", nullptr);
        if (!b) return false;
        // The blob holds the pointer itself, which is how vl_button finds the button later. The
        // button is linked to the same control as the field.
        void* p = b;
        if (cls_add_blob(control, "cwnd3", &p, sizeof p) != 0) return false;
        dlg_widget_link(b, control);
        const bool fv = dlg_member_double(control, "fv") == 1, ts = dlg_member_double(control, "ts") == 1;
        // fv and ts together have a tip of their own, and varname matters only for ts alone. A
        // button that is there for fvanova alone gets no tip.
        const char* tip = fv && ts ? "VARLIST_CREATE_WITH_FACTOR_OR_TS_VARS_TIP"
                          : fv     ? "VARLIST_CREATE_WITH_FACTOR_VARS_TIP"
                          : ts     ? (dlg_member_double(control, "varname") == 1 ? "VARLIST_CREATE_TS_VAR_TIP"
                                                                                  : "VARLIST_CREATE_WITH_TS_VARS_TIP")
                                   : nullptr;
        if (tip) dlg_widget_set_tooltip(b, loc_ui_ex(0, tip));
    }
    ctl_apply_state(control, w);
    // ctl_apply_state is given the field alone, so the button copies the field's state afterwards;
    // before that call there would be nothing settled to copy.
    if (b) {
        b->set_enabled(w->is_enabled());
        b->set_hidden(w->is_hidden());
    }
    return true;
}

dlg_member_fn dlg_ctl_resolve_browse(const char* m) { return ctl_find(kBrowse, std::size(kBrowse), m); }
dlg_member_fn dlg_ctl_resolve_exp(const char* m) { return ctl_find(kExp, std::size(kExp), m); }

// With the extension "txt", "data" becomes "data.txt", "data." becomes "data.txt" and "data.csv"
// stays. Any dot counts as an extension, so the caller must pass a bare file name. An empty name
// returns at the first dot test, so back() is not called on it.
std::string dlg_browse_add_defext(const std::string& name, const std::string& ext)
{
    if (ext.empty()) return name;
    const std::string dotted = ext.find('.') == std::string::npos ? "." + ext : ext;
    if (name.find('.') == std::string::npos) return name + dotted;
    if (name.back() == '.') return name.substr(0, name.size() - 1) + dotted;
    return name;
}

bool dlg_editbutton_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t raw[4];
    {
        // The height is taken before scaling: the field keeps its line.
        cls_key k = cls_member(control, "pos", nullptr);
        // Checked before anything is built, because the copy below relies on the type and on the
        // 16 bytes.
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_BLOB || cls_get(k)->s.size() != sizeof raw) return false;
    }
    int32_t p[4];
    if (!ctl_read_frame(control, -1, 20, p)) return false;
    {
        cls_key k = cls_member(control, "pos", nullptr);
        cls_deref(&k);
        memcpy(raw, cls_get(k)->s.data(), sizeof raw);
    }
    const bool browse = dlg_control_kind(control) == DLG_BROWSE;
    // x, y and width come from the frame that ctl_read_frame gave, the height from the stored
    // position. Moving down by 1 and losing 1 in height keeps the lower edge in place.
    dlg_widget* w = dlg_layer()->new_widget(browse ? DLG_W_BROWSER : DLG_W_EDITBUTTON, page,
                                            {double(p[0]), double(p[1] + 1), double(p[2]), double(raw[3] - 1)});
    if (!w) return false;
    const char* v = cls_member_string(control, "value");
    if (v && *v) w->set_text(v);
    dlg_widget_set_tooltip(w, cls_member_string(control, "tooltip"));
    if (!ctl_link(control, w)) return false;
    ctl_apply_state(control, w);
    return true;
}

// Takes the field's text into "value" and then sends "onchange". Without a string "value" nothing
// is stored or sent.
void dlg_editbutton_changed(cls_key control, dlg_widget* w)
{
    const cls_key value = ctl_member_of(control, "value", CLS_STRING);
    if (!value) return;
    char buf[kBrowseLimit];
    dlg_widget_get_string(w, buf, dlg_control_kind(control) == DLG_BROWSE ? kBrowseLimit : kExpLimit);
    cls_set_string(value, buf);
    ctl_send(control, w, "onchange", nullptr);
}

void dlg_browse_action(cls_key control, dlg_widget* w)
{
    if (dlg_control_kind(control) != DLG_BROWSE) return;  // the expression builder is the desktop's
    const char* f = cls_member_string(control, "filter");
    const char* d = cls_member_string(control, "defext");
    // ".txt" stands in when the control has no "defext"; an empty extension would leave the chosen
    // name as it is.
    const std::string ext = d ? d : ".txt";
    std::string path = dlg_layer()->run_file_panel(dlg_member_double(control, "save") == 1, f ? f : "", ext,
                                                   dlg_member_double(control, "multiselect") == 1,
                                                   dlg_member_double(control, "directory") == 1);
    // An empty path leaves both field and value untouched.
    if (path.empty()) return;
    // A folder gets no extension, and neither does the result of a multiple choice, which is
    // stored as the panel returned it.
    if (dlg_member_double(control, "directory") != 1 && dlg_member_double(control, "multiselect") != 1) {
        // The extension goes on the file's name, not on a folder of its path.
        const size_t slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        path = dir + dlg_browse_add_defext(path.substr(dir.size()), ext);
    }
    // A chosen path changes field and value without a message.
    dlg_widget_set_string(w, path.c_str());
    if (const cls_key value = ctl_member_of(control, "value", CLS_STRING)) cls_set_string(value, path.c_str());
}

dlg_member_fn dlg_ctl_resolve_edit(const char* m) { return ctl_find(kEdit, std::size(kEdit), m); }
dlg_member_fn dlg_ctl_resolve_spinner(const char* m) { return ctl_find(kSpinner, std::size(kSpinner), m); }

void dlg_edit_changed(cls_key control, dlg_widget* w)
{
    const cls_key value = ctl_member_of(control, "value", CLS_STRING);
    if (!value) return;
    // max and numonly apply to widgets of the edit kind; for any other kind the text goes straight
    // to the value.
    if (w->kind() == DLG_W_EDIT) {
        // A typed change goes through max and numonly first.
        const double max = dlg_member_double(control, "max");
        if (!mv_is_missing(max) && max >= 0 && w->text().size() > static_cast<size_t>(max)) enforce_max(control, w);
        if (dlg_member_double(control, "numonly") == 1 && !numonly_ok(w->text())) {
            // The value still holds the last accepted text, since it is not written until further
            // down. The rejected text is replaced by it and no message is sent.
            const char* v = cls_get_string(value);
            w->set_text(v ? v : "");
            return;
        }
    }
    char buf[kEditLimit];
    dlg_widget_get_string(w, buf, sizeof buf);
    cls_set_string(value, buf);
    ctl_send(control, w, "onchange", nullptr);
}

bool dlg_edit_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t p[4];
    if (!ctl_read_frame(control, -1, 20, p)) return false;
    const bool password = dlg_member_double(control, "password") == 1;
    const cls_key value = ctl_member_of(control, "value", CLS_STRING);
    std::string v = value ? cls_get_string(value) : "";
    // A password is never carried from one opening to the next.
    if (password) v.clear();
    const double max = dlg_member_double(control, "max");
    if (!mv_is_missing(max) && max >= 0 && v.size() > static_cast<size_t>(max)) {
        v = ctl_cut(v, static_cast<size_t>(max));
    }
    // The cleared or shortened text is written back before the widget is made from it, so the
    // member and the field start out the same.
    if (value) cls_set_string(value, v.c_str());
    dlg_widget* w = dlg_new_edit(page, {double(p[0]), double(p[1] + 1), double(p[2]), double(p[3])},
                                 v.c_str(), cls_member_string(control, "tooltip"), password);
    if (!ctl_link(control, w)) return false;
    ctl_apply_state(control, w);
    return true;
}

// Value and bounds are handed to the new widget as the members hold them. Nothing is written back
// to the members here and no message is sent.
bool dlg_spinner_create(dlg_widget* page, cls_key control, int32_t)
{
    int32_t p[4];
    if (!ctl_read_frame(control, 60, 20, p)) return false;
    dlg_widget* w = dlg_new_spinner(page, {double(p[0]), double(p[1] - 1), double(p[2]), double(p[3])},
                                    cls_member_string(control, "tooltip"), dlg_member_double(control, "value"),
                                    dlg_member_double(control, "min"), dlg_member_double(control, "max"));
    if (!ctl_link(control, w)) return false;
    ctl_apply_state(control, w);
    return true;
}

// Brings field and value into line after a change. It works only for a control that has "onchange"
// and whose min, max and value are all present; otherwise field and value are left as they are.
void dlg_spinner_sync(cls_key control, dlg_widget* w)
{
    if (!cls_member_string(control, "onchange")) return;
    const double lo = dlg_member_double(control, "min"), hi = dlg_member_double(control, "max");
    const double cur = dlg_member_double(control, "value");
    if (mv_is_missing(lo) || mv_is_missing(hi) || mv_is_missing(cur)) return;
    std::string t = w->text();
    if (t.size() > 499) t.resize(499);
    double v;
    // An empty field counts as 0. A minus sign is accepted anywhere, and strtod stops where the
    // number ends, so "5-3" gives 5.
    if (t.find_first_not_of("0123456789-") == std::string::npos) {
        v = t.empty() ? 0 : strtod(t.c_str(), nullptr);
    } else {
        // Not a whole number: the field gets its value back.
        w->set_text(spin_text(cur));
        v = cur;
    }
    // The bounds are applied to whatever was read: with 1 and 10, "25" becomes 10 and an empty
    // field becomes 1.
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    dlg_set_member_double(control, "value", v);
    // The text is rewritten even if nothing was out of range, so "007" is shown as "7". The
    // message goes out whether or not the value differs from before.
    w->set_text(spin_text(v));
    ctl_send(control, w, "onchange", nullptr);
}
