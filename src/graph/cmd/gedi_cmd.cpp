// _gedi: what the graph editor's programs ask of the editor state and the
// window. Each subcommand sets the editor block of the live graph or calls
// the window; with no live graph shown in a window it does nothing. Only
// err_not_allowed prints; bad numbers give 198 and unknown words 199
// silently, as the programs test the codes themselves.
#include "graph/cmd/gedi_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/tokenizer.h"
#include "graph/cmd/edit_args.h"
#include "graph/gr_ctx.h"
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_state.h"
#include "graph/editor/ed_toolbar.h"
#include "graph/record/rec_layer.h"
#include "graph/devices/gdev_window.h"
#include "interp/class/class_path.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"

namespace {

// Reads one subcommand and its operands from the command's cursor, then stores them in the graph's
// editor block or passes them to a window call. cmd__gedi picks the handler and hands it one
// ge_line, so each read continues where the previous token ended. The debug and showrandom words
// are handled before the live graph is looked up; the rest need it. Window calls often receive
// little beyond the graph, so a handler stores the fields first and calls the window last.
constexpr const char GE_NAME_DELIMS[] = " \"'`:;,={}";

// Holds the cursor by reference, so gr_parse_objname(&l.cur) and these readers can be mixed freely
// on one line. The readers differ only in their delimiters: a name may hold "." and "-", which
// GE_NAME_DELIMS leaves out.
struct ge_line {
    tok_cursor& cur;
    std::string word() { return ed_unquote(tok_next(&cur, tok_delims_std)); }
    std::string num() { return ed_unquote(tok_next(&cur, tok_delims_value)); }
    std::string name() { return ed_unquote(tok_next(&cur, GE_NAME_DELIMS)); }
    // Nothing may follow.
    int32_t tail() { return ed_tail(cur); }
};

// Callers pass variables that have no value yet, so *v may be read only after a return of 0.
int32_t ge_int(ge_line& l, int32_t* v)
{
    std::string t = l.num();
    return !t.empty() && syn_str_to_int(t.c_str(), v) == 0 ? 0 : 198;
}

// The last argument 1 lets "." and the extended missing values through, as in gd_coord, so a
// caller may receive a missing value here.
int32_t ge_real(ge_line& l, double* v)
{
    std::string t = l.num();
    return !t.empty() && syn_str_to_num(t.c_str(), v, 1) == 0 ? 0 : 198;
}

// A flag: a real, non-zero for 1; anything else is not allowed.
int32_t ge_flag(ge_line& l, uint8_t* v)
{
    std::string t = l.num();
    double d;
    // A missing value passes and counts as non-zero: "0" gives 0, while "-0.5" and "." give 1.
    if (t.empty() || syn_str_to_num(t.c_str(), &d, 1) != 0) return err_not_allowed(t.c_str());
    *v = d != 0;
    return 0;
}

// The browser calls take no object argument, so the object's name is put in e.br_obj before each
// call that concerns one.
int32_t ge_browser(ge_line& l, ginfodf* c)
{
    const std::string w = l.word();
    gedidf& e = c->ed;
    if (w == "append") {
        const std::string label = l.name();
        const std::string obj = gr_parse_objname(&l.cur);
        if (obj.empty()) return err_not_allowed(l.cur.token);
        // Both integers are read before e.br_obj is written, so a bad number leaves the previous
        // object in place.
        int32_t hidden, locked;
        if (ge_int(l, &hidden) || ge_int(l, &locked)) return 198;
        gr_ed_copy(e.br_obj, obj.c_str(), GR_ED_OBJ_BYTES);
        gw_browser_append(c, label.c_str(), hidden, locked);
        return 0;
    }
    if (w == "modify") {
        // The object comes first here, whereas append reads its label before the object.
        const std::string obj = gr_parse_objname(&l.cur);
        if (obj.empty()) return err_not_allowed(l.cur.token);
        const std::string action = l.name();
        int32_t value;
        if (ge_int(l, &value)) return 198;
        gr_ed_copy(e.br_obj, obj.c_str(), GR_ED_OBJ_BYTES);
        gw_browser_modify(c, action.c_str(), value);
        return 0;
    }
    if (w == "delete" || w == "selected" || w == "altsel") {
        const std::string obj = gr_parse_objname(&l.cur);
        if (obj.empty()) return err_not_allowed(l.cur.token);
        // altsel only checks that an object name is present; e.br_obj and the window stay as they
        // were.
        if (w == "altsel") return 0;
        gr_ed_copy(e.br_obj, obj.c_str(), GR_ED_OBJ_BYTES);
        if (w == "delete") gw_browser_delete(c);
        else gw_browser_select(c);
        return 0;
    }
    if (w == "reinit") {
        gw_browser_reinit(c);
        return 0;
    }
    if (w == "refresh") {
        gw_browser_refresh(c);
        return 0;
    }
    return 199;
}

int32_t ge_extent(ge_line& l, ginfodf* c)
{
    const std::string type = l.word();
    // An unknown type is not an error. It zeroes the kind at once, and that stays even if a later
    // operand is refused.
    if (gr_ed_selection_kind(type.c_str()) < 0) c->ed.sel_kind = 0;
    const std::string obj = l.name();
    // An empty name is accepted and skips the lookup; any other must be found in the class system.
    if (!obj.empty() && cls_find(obj.c_str()) == CLS_NULL) return err_not_allowed(obj.c_str());
    double v[4];
    for (double& d : v) {
        std::string t = l.num();
        if (t.empty() || syn_str_to_num(t.c_str(), &d, 1) != 0) return err_not_allowed(t.c_str());
    }
    if (int32_t rc = l.tail()) return rc;
    // The casts drop the fraction toward zero: 12.7 becomes 12 and -12.7 becomes -12.
    gr_ed_set_selection(c, type.c_str(), obj.c_str(), static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                        static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]));
    return 0;
}

// An optional trailing integer: def when absent or not an integer.
int32_t ge_opt_int(ge_line& l, int32_t def)
{
    // The token is consumed even when it is not an integer, so a following tail() looks only at
    // what comes after it.
    std::string t = l.num();
    int32_t v;
    return !t.empty() && syn_str_to_int(t.c_str(), &v) == 0 ? v : def;
}

// Selects a plot (or its marker labels) of serset s: the object, its
// kind, the observation (1-based, 0 for none), the variables (1-based, 0
// for none) and the scales' a, b for x and y in m[0..3]; the points the
// overlay keeps are read again.
void ge_select_plot(gedidf& e, const char* obj, int32_t kind, int32_t s, int32_t obs, int32_t vx, int32_t vy,
                    int32_t vx2, int32_t vy2, const double* m)
{
    gr_ed_copy(e.sel_obj, obj, GR_ED_OBJ_BYTES);
    e.selected = 1;
    e.sel_kind = kind;
    e.pl_serset = s;
    // Going from 1-based to 0-based turns the "none" value 0 into -1: observation 1 is stored as
    // 0, an absent one as -1. The four variables below follow the same rule.
    e.pl_obs = obs - 1;
    e.pl_var[0] = vx - 1;
    e.pl_var[1] = vy - 1;
    e.pl_var[2] = vx2 - 1;
    e.pl_var[3] = vy2 - 1;
    e.pl_xalpha = m[0];
    e.pl_xbeta = m[1];
    e.pl_yalpha = m[2];
    e.pl_ybeta = m[3];
    e.points.valid = false;
}

// Operands run k, type, serset, x and y variables, a second pair unless k is 1, five reals and an
// optional observation. With k equal to 1 the second pair stays 0 and is stored as -1.
int32_t ge_plotextent(ge_line& l, ginfodf* c)
{
    int32_t k, s, vx, vy, vx2 = 0, vy2 = 0;
    if (ge_int(l, &k)) return 198;
    const std::string type = l.word();
    int32_t kind = gr_ed_selection_kind(type.c_str());
    // Both an unknown type (negative) and kind 0 fall back to kind 2.
    if (kind <= 0) kind = 2;
    if (ge_int(l, &s) || ge_int(l, &vx) || ge_int(l, &vy)) return 198;
    if (k != 1 && (ge_int(l, &vx2) || ge_int(l, &vy2))) return 198;
    // The first four reals are the scales ge_select_plot stores; the fifth is the marker size, set
    // after it returns.
    double m[5];
    for (double& d : m)
        if (ge_real(l, &d)) return 198;
    const int32_t obs = ge_opt_int(l, 0);
    gedidf& e = c->ed;
    // The type word itself becomes the selected object's name.
    ge_select_plot(e, type.c_str(), kind, s, obs, vx, vy, vx2, vy2, m);
    e.pl_msize = m[4];
    gw_toolbar_validate(c);
    return 0;
}

// k sets the operand list: 3 and 4 add a second variable pair, 1 and 3 end with dx, dy and an
// optional number, 2 and 4 end with dx and a position variable. For k = 2 and a last operand of 5,
// ml_posvar is 4 and ml_dy is 0; for k = 1, ml_posvar is -1.
int32_t ge_mlabelextent(ge_line& l, ginfodf* c)
{
    int32_t k, s, vx, vy, vx2 = 0, vy2 = 0, p = 0, q = 0;
    if (ge_int(l, &k) || ge_int(l, &s) || ge_int(l, &vx) || ge_int(l, &vy)) return 198;
    if ((k == 3 || k == 4) && (ge_int(l, &vx2) || ge_int(l, &vy2))) return 198;
    double m[4], dx = 0, dy = 0;
    for (double& d : m)
        if (ge_real(l, &d)) return 198;
    if (k == 1 || k == 3) {
        if (ge_real(l, &dx) || ge_real(l, &dy)) return 198;
        p = ge_opt_int(l, 0);
    } else if (k == 2 || k == 4) {
        if (ge_real(l, &dx) || ge_int(l, &q)) return 198;
    }
    gedidf& e = c->ed;
    // p takes the observation's place, so it is stored less one in pl_obs, and is -1 there when k
    // is 2 or 4.
    ge_select_plot(e, "markerlabel", 7, s, p, vx, vy, vx2, vy2, m);
    e.ml_dx = dx;
    e.ml_dy = dy;
    e.ml_posvar = q - 1;
    gw_toolbar_validate(c);
    return 0;
}

int32_t ge_pref(ge_line& l, bool clear)
{
    const std::string group = l.name(), name = l.name();
    // The value is passed as a callable, so it is taken from the line only if ed_pref asks for it,
    // after group and name.
    return ed_pref("gedi_", group, name, clear, [&] { return l.name(); });
}

int32_t ge_undo_redo(ge_line& l, ginfodf* c, bool undo)
{
    uint8_t flag;
    if (int32_t rc = ge_flag(l, &flag)) return rc;
    const std::string title = l.word();
    // Flag, title and end of line are all checked before the editor block or the window changes.
    if (int32_t rc = l.tail()) return rc;
    if (undo) {
        c->ed.can_undo = flag;
        gw_set_undo_title(c, flag, title.c_str());
    } else {
        c->ed.can_redo = flag;
        gw_set_redo_title(c, flag, title.c_str());
    }
    return 0;
}

int32_t ge_rightmenu(ge_line& l, ginfodf* c)
{
    const std::string w = l.word();
    if (w == "clear") {
        gw_clear_context_menu(c);
        return 0;
    }
    if (w == "show") {
        gw_show_context_menu(c);
        return 0;
    }
    if (w != "add") return 199;
    int32_t n;
    if (ge_int(l, &n)) return 198;
    const std::string label = l.name(), action = l.name(), text = l.name();
    // Items are numbered from 1 on the command line and from 0 in the window: "add 1" sends index
    // 0.
    gw_add_context_menu_item(c, n - 1, label.c_str(), action.c_str(), text.c_str());
    return 0;
}

int32_t ge_showdialog(ge_line& l, ginfodf* c)
{
    std::string dialog = l.name();
    if (dialog.size() > 128) dialog.resize(128);
    const std::string obj = gr_parse_objname(&l.cur);
    if (obj.empty()) return err_not_allowed(l.cur.token);
    constexpr size_t ARGS_BYTES = 5400;
    std::string args = obj;
    for (;;) {
        const char* t = tok_next(&l.cur, tok_delims_word);
        if (!t || !*t) break;
        std::string w = t;
        if (w[0] == '"') w.erase(0, 1);
        // Counts the joining blank and the final null, and stops at the first word that does not
        // fit whole. With 5390 bytes held, a word of 8 makes exactly 5400 and is added; one of 9
        // ends the list.
        if (args.size() + 1 + w.size() + 1 > ARGS_BYTES) break;
        args += ' ';
        args += w;
    }
    // The loop never passes this limit, so the cut applies only to an object name that is itself
    // too long.
    if (args.size() > ARGS_BYTES - 1) args.resize(ARGS_BYTES - 1);
    return gr_ed_open_dialog(c, dialog.c_str(), args.c_str());
}

int32_t ge_toolbar(ge_line& l, ginfodf* c)
{
    gedidf& e = c->ed;
    std::string w = l.word();
    // Cleared first, so a word without a prefix drops the keyed state of an earlier call.
    e.keyed = e.keyed2 = 0;
    // The longer prefix must be tested first: "key_2_" also begins with "key_", and the other
    // order would leave "2_" on the word.
    if (w.rfind("key_2_", 0) == 0) {
        e.keyed2 = 1;
        w.erase(0, 6);
    } else if (w.rfind("key_", 0) == 0) {
        e.keyed = 1;
        w.erase(0, 4);
    }
    if (gr_ed_toolbar_kind(w.c_str()) < 0) {
        e.tb_kind = 0;
        return err_not_allowed(w.c_str());
    }
    if (w == "none") {
        gr_ed_set_toolbar_object(c, "none", "", -1);
        return 0;
    }
    std::string obj = l.name();
    // The lookup uses the bare name, before ".view" is added, and unlike in ge_extent an empty
    // name is refused.
    if (obj.empty() || cls_find(obj.c_str()) == CLS_NULL) return err_not_allowed(obj.c_str());
    // Only the "key_" form does this: the bare name is kept in key_obj and the toolbar gets the
    // view, so "g.p" is passed on as "g.p.view".
    if (e.keyed) {
        gr_ed_copy(e.key_obj, obj.c_str(), GR_ED_WORD_BYTES);
        obj += ".view";
    }
    const int32_t index = ge_opt_int(l, -1);
    if (int32_t rc = l.tail()) return rc;
    gr_ed_set_toolbar_object(c, w.c_str(), obj.c_str(), index);
    return 0;
}

int32_t ge_transform(ge_line& l, ginfodf* c, int axis)
{
    const std::string w = l.word();
    uint8_t v;
    if (w == "linear") v = 1;
    else if (w == "log") v = 2;
    else return err_not_allowed(w.c_str());
    // Checked before the store, so an extra word leaves the axis setting unchanged.
    if (int32_t rc = l.tail()) return rc;
    (axis ? c->ed.xtransform : c->ed.ytransform) = v;
    return 0;
}

// A refused flag leaves *field alone. The store precedes the end-of-line check, so an extra word
// returns an error with the new value already set.
int32_t ge_byte_flag(ge_line& l, uint8_t* field)
{
    uint8_t v;
    if (int32_t rc = ge_flag(l, &v)) return rc;
    *field = v;
    return l.tail();
}

}  // namespace

int32_t cmd__gedi(cmd_ctx& ctx)
{
    if (gr_ed_debug == 2 || gr_ed_debug == 4) ed_echo_line();
    ge_line l{ctx.cur};
    const std::string sub = l.word();
    if (sub == "debug" || sub == "showrandom") {
        const std::string t = l.word();
        int32_t n;
        // Accepts 0 to 4 for debug and 0 to 1 for showrandom.
        if (!ed_digits(t, 0, sub == "debug" ? 4 : 1, &n)) return err_not_allowed(t.c_str());
        if (int32_t rc = l.tail()) return rc;
        if (sub == "debug") gr_ed_debug = n;
        return 0;
    }
    ginfodf* c = gr_find_graph(gr_live_name().c_str(), 2);
    // Returns before the subcommand is compared with the words below, so without a window even an
    // unknown word gives 0.
    if (!c || !gw_view_of(c)) return 0;
    gedidf& e = c->ed;
    if (sub == "browser") return ge_browser(l, c);
    if (sub == "dragable" || sub == "mode") {
        const std::string t = l.word();
        int32_t n;
        const bool mode = sub == "mode";
        // mode takes 1 to 6 and has no zero; dragable takes 0 to 3.
        if (!ed_digits(t, mode ? 1 : 0, mode ? 6 : 3, &n)) return err_not_allowed(t.c_str());
        if (int32_t rc = l.tail()) return rc;
        (mode ? e.mode : e.dragable) = n;
        return 0;
    }
    if (sub == "extent") return ge_extent(l, c);
    if (sub == "gridinit") {
        if (int32_t rc = l.tail()) return rc;
        gw_overlay_grid_reset(c);
        return 0;
    }
    if (sub == "plotextent") return ge_plotextent(l, c);
    if (sub == "mlabelextent") return ge_mlabelextent(l, c);
    if (sub == "pointonobject") {
        double x, y;
        for (double* d : {&x, &y}) {
            std::string t = l.num();
            if (t.empty() || syn_str_to_num(t.c_str(), d, 1) != 0) return err_not_allowed(t.c_str());
        }
        if (int32_t rc = l.tail()) return rc;
        gw_overlay_grid_pick(c, static_cast<int32_t>(x), static_cast<int32_t>(y));
        return 0;
    }
    if (sub == "pref") return ge_pref(l, false);
    if (sub == "prefclear") return ge_pref(l, true);
    if (sub == "redo") return ge_undo_redo(l, c, false);
    if (sub == "rightmenu") return ge_rightmenu(l, c);
    if (sub == "show") {
        if (int32_t rc = l.tail()) return rc;
        gw_overlay_refresh(c);
        return 0;
    }
    if (sub == "showdialog") return ge_showdialog(l, c);
    if (sub == "starteditor") {
        gw_editor_start(c);
        return 0;
    }
    if (sub == "stopeditor") {
        gr_ed_set_dirty(c, 0);
        gw_editor_stop(c);
        return 0;
    }
    if (sub == "toolbar") return ge_toolbar(l, c);
    if (sub == "cursor") {
        const std::string w = l.word();
        if (w == "busy") gr_ed_set_busy(c, 1);
        else if (w == "standard") gr_ed_set_busy(c, 0);
        else return 199;
        return 0;
    }
    if (sub == "pending") return ge_byte_flag(l, &e.pending);
    if (sub == "dragging") return ge_byte_flag(l, &e.dragging);
    if (sub == "recording") return ge_byte_flag(l, &e.recording);
    if (sub == "undo") return ge_undo_redo(l, c, true);
    if (sub == "xtransform") return ge_transform(l, c, 1);
    if (sub == "ytransform") return ge_transform(l, c, 0);
    if (sub == "dirtychanged") {
        gr_ed_sync_edited(c);
        return 0;
    }
    return 199;
}
