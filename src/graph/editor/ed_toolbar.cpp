/*
 * Builds the editor's toolbar for the selected object and turns the user's actions on it into
 * submitted commands. gr_ed_set_toolbar_object stores the object, its kind and its index, then
 * gr_tbt_rebuild drops the old controls and lays out a new row from the values the class system
 * holds now. An editing control carries a callback and, as a rule, a command template in datum,
 * while its object name, list name and last pick sit in a property map keyed by tag. The entry
 * points at the end find a control by tag, update its state and run the callback, which reads the
 * properties, fills the template and submits the text. State must therefore be set before the
 * callback runs, and a reference to a control must not be kept across a rebuild.
 */
#include "graph/editor/ed_toolbar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/missing.h"
#include "graph/gr_ctx.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_window.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/exec/prefix.h"
#include "unicode/loc_tables.h"

namespace {

// ---- Class-system access --------------------------------------------------------------

bool tb_str(const std::string& path, std::string* out)
{
    // On failure *out keeps its old value, so a caller can preset a default and ignore the result,
    // as tb_joined does with an empty string.
    cls_key k = cls_find(path.c_str());
    if (k == CLS_NULL) return false;
    const char* s = cls_get_string(k);
    if (!s) return false;
    *out = s;
    return true;
}

// Returns false for an unknown path or a key without a double, and leaves *out alone then.
// tb_controls relies on this where it presets h = 0 or on = 0 and drops the result.
bool tb_dbl(const std::string& path, double* out)
{
    cls_key k = cls_find(path.c_str());
    if (k == CLS_NULL) return false;
    const double* d = cls_get_double(k);
    if (!d) return false;
    *out = *d;
    return true;
}

// The texts of an array, to its first element without text; false when
// there is no such array.
bool tb_texts(const std::string& path, std::vector<std::string>* out)
{
    // Texts are appended to *out, so a caller that wants just this list must pass an empty vector.
    cls_key k = cls_find(path.c_str());
    if (k == CLS_NULL) return false;
    const int32_t n = cls_array_last(k) + 1;  // the last index, from 0
    // A last index of -1 gives n = 0, an empty list that still counts as found. A lower one makes
    // n negative and is reported as no array.
    if (n < 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        std::string t = cls_array_text(k, i);
        if (t.empty()) break;
        out->push_back(t);
    }
    return true;
}

// Element k (0-based) of an array's texts, empty when it has none.
std::string tb_element(const std::string& path, int32_t k)
{
    cls_key a = cls_find(path.c_str());
    // The bounds are checked here because k comes from a menu pick. Callers take an empty result
    // as "no such word" and submit nothing.
    if (a == CLS_NULL || k < 0 || k > cls_array_last(a)) return "";
    return cls_array_text(a, k);
}

// The strings of an array joined by blanks, compound quotes around those
// holding quotes or parentheses.
std::string tb_joined(const std::string& path)
{
    cls_key a = cls_find(path.c_str());
    if (a == CLS_NULL) return "";
    const int32_t n = cls_array_last(a) + 1;
    // Without elements the path may still be a plain string, so it is read as one; s stays empty
    // if that fails too.
    if (n <= 0) {
        std::string s;
        tb_str(path, &s);
        return s;
    }
    std::string out;
    for (int32_t i = 0; i < n; ++i) {
        std::string t = cls_array_text(a, i);
        if (!out.empty()) out += ' ';
        // The elements Sales and (net) become Sales `"(net)"'. An element with blanks but without
        // quotes or parentheses is joined bare.
        if (t.find_first_of("\"'()") != std::string::npos) out += "`\"" + t + "\"'";
        else out += t;
    }
    return out;
}

// A template with its %s and %i (%d) filled in order.
std::string tb_fill(const std::string& tmpl, std::initializer_list<std::string> args)
{
    // Placeholders left over when the arguments run out are dropped, and surplus arguments are
    // ignored. The number of arguments must thus match the template: " style(a(%s)) style(b(%s))"
    // filled with one word x gives " style(a(x)) style(b())".
    std::string out;
    auto it = args.begin();
    for (size_t i = 0; i < tmpl.size(); ++i) {
        // A percent sign counts as a placeholder just before s, i or d. Before another character,
        // or at the end of the template, it is copied as it stands.
        if (tmpl[i] == '%' && i + 1 < tmpl.size() && strchr("sid", tmpl[i + 1])) {
            if (it != args.end()) out += *it++;
            ++i;
        } else {
            out += tmpl[i];
        }
    }
    // The limit is in bytes, not characters, and is the same one cb_edit puts on typed text.
    if (out.size() > GR_ED_MSG_BYTES - 1) out.resize(GR_ED_MSG_BYTES - 1);
    return out;
}

// A missing value gives an empty text, so its field shows blank. %g keeps six significant digits:
// 0.33333333 shows as 0.333333 and 1234567 as 1.23457e+06. cb_edit compares typed text with this
// form, so committing the shown text unchanged submits nothing.
std::string tb_num(double v)
{
    if (mv_is_missing(v)) return "";
    char b[64];
    snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string tb_core(const char* key) { return loc_ui_core(0, key); }
std::string tb_menu(const char* key) { return loc_menu_text(0, key); }

// The edit callbacks send their finished command through here. The command may lead to a new
// toolbar, so callers finish with their control before the call.
void tb_submit(const std::string& text) { exec_type_in(text.c_str(), gr_ed_echo()); }

// Index 3 gives " jindex(3)" with its leading blank, ready to append to a command; a negative
// index means no single indexed element and gives nothing.
std::string tb_jindex(const ginfodf* c)
{
    return c->ed.tb_index >= 0 ? " jindex(" + std::to_string(c->ed.tb_index) + ")" : "";
}

// ---- Building --------------------------------------------------------------------------

void cb_style(ginfodf* c, gr_tbt_control& ctl);
void cb_rule(ginfodf* c, gr_tbt_control& ctl);
void cb_dot_type(ginfodf* c, gr_tbt_control& ctl);
void cb_dot_color(ginfodf* c, gr_tbt_control& ctl);
void cb_plottype(ginfodf* c, gr_tbt_control& ctl);
void cb_axis_style(ginfodf* c, gr_tbt_control& ctl);
void cb_grid(ginfodf* c, gr_tbt_control& ctl);
void cb_colorlines(ginfodf* c, gr_tbt_control& ctl);
void cb_orientation(ginfodf* c, gr_tbt_control& ctl);
void cb_rotate(ginfodf* c, gr_tbt_control& ctl);
void cb_sort(ginfodf* c, gr_tbt_control& ctl);
void cb_axis_rule(ginfodf* c, gr_tbt_control& ctl);
void cb_edit(ginfodf* c, gr_tbt_control& ctl);

// Places controls from left to right. x is the left edge of the next control and starts at 3. A
// first label of 5 characters takes 3 to 33, its popup starts at 34 and, 105 wide, ends at 139,
// and the next label starts at 147 after a gap of 8.
struct tb_builder {
    ginfodf* c;
    gr_tbt_toolbar& tb;
    double x = 3;
    std::string O() const { return c->ed.tb_obj; }

    // Use the returned reference before adding another control, since growing the container may
    // move its elements.
    gr_tbt_control& add(gr_tbt_kind kind, int32_t tag, double y, double w, double h)
    {
        gr_tbt_control ctl;
        ctl.kind = kind;
        ctl.tag = tag;
        ctl.x = x;
        ctl.y = y;
        ctl.w = w;
        ctl.h = h;
        x += w;
        tb.controls.push_back(ctl);
        return tb.controls.back();
    }
    void gap()
    {
        // The first control gets no gap, so the row begins at the starting x.
        if (!tb.controls.empty()) x += 8;
    }
    void label(const std::string& text, bool disabled = false)
    {
        gap();
        // The width is an estimate of 6 units a byte of text, not a measurement. Labels have tag 0
        // and are skipped by gr_tbt_find, so they take no input.
        gr_tbt_control& l = add(TBT_LABEL, 0, 6, 6.0 * static_cast<double>(text.size()), 14);
        l.text = text;
        l.enabled = !disabled;
        x += 1;
    }
    void set(int32_t tag, const char* name, const std::string& v) { gr_tbt_set_value(c, tag, name, v); }
    void set_int(int32_t tag, const char* name, long v) { gr_tbt_set_int(c, tag, name, v); }
    // Adds two controls, the label and then the popup, and returns the popup. Straight after the
    // call the popup is therefore the last element of tb.controls.
    gr_tbt_control& popup(int32_t tag, double w, const char* label_key)
    {
        label(tb_core(label_key));
        gr_tbt_control& p = add(TBT_POPUP, tag, 3, w, 20);
        return p;
    }
};

// The next style path of a template: " style(line(color(%s)))" gives
// "line.color"; the rest of the template from its next " style(" on, or
// npos.
size_t tb_next_style_path(const std::string& tmpl, size_t from, std::string* out)
{
    // Cleared first, so that an empty *out tells the caller no path was found, whichever return is
    // taken.
    out->clear();
    const size_t s = tmpl.find(" style(", from);
    if (s == std::string::npos) return std::string::npos;
    // 7 is the length of " style(" with its leading blank. The path is the text between there and
    // the placeholder.
    const size_t begin = s + 7, pct = tmpl.find('%', begin);
    if (pct == std::string::npos) return std::string::npos;
    // For the template in the example above p starts as "line(color(", loses its trailing
    // parenthesis, and the one left inside becomes a dot.
    std::string p = tmpl.substr(begin, pct - begin);
    while (!p.empty() && p.back() == '(') p.pop_back();
    for (char& ch : p)
        if (ch == '(') ch = '.';
    *out = p;
    // The search resumes behind this placeholder, so repeated calls move forward and come to an
    // end.
    return tmpl.find(" style(", pct);
}

// Builds the path of a style's index in its list. For object g and path line.color this is
// g.line.color.styledex when direct, g.style.line.color.styledex for a negative i, and
// g.obs_styles[2].line.color.styledex for i = 2. With direct set, i is not used.
std::string tb_styledex_key(const std::string& O, int32_t i, const std::string& path, bool direct)
{
    if (direct) return O + "." + path + ".styledex";
    if (i < 0) return O + ".style." + path + ".styledex";
    return O + ".obs_styles[" + std::to_string(i) + "]." + path + ".styledex";
}

// Selects the 1-based index v when the menu has it; an index outside the
// menu selects nothing.
void tb_select(tb_builder& b, gr_tbt_control& p, double v)
{
    // The value 3 selects item 2. The range is tested in double before the cast, because casting a
    // number too large for int32_t is undefined.
    const double k = std::trunc(v) - 1;
    if (k >= 0 && k < static_cast<double>(p.items.size())) {
        p.selected = static_cast<int32_t>(k);
        // Recording the shown item as "value" lets tb_popup_changed ignore a pick of the same
        // item.
        b.set_int(p.tag, "value", p.selected);
    }
}

// Fills a popup with the labels of a list and selects the object's current style. An empty path is
// taken from the template's first style. When the template sets several styles, the others are
// read as well, and the popup shows a "multiple" entry if one of them differs from the first.
void tb_fill_style_popup(tb_builder& b, gr_tbt_control& p, const std::string& list, std::string path,
                         const std::string& tmpl, bool direct)
{
    size_t rest = std::string::npos;
    if (path.empty()) rest = tb_next_style_path(tmpl, 0, &path);
    else {
        // The first style is parsed even though its path was given, to move rest on to the second
        // one; a template with one style leaves rest at npos.
        std::string first;
        rest = tb_next_style_path(tmpl, 0, &first);
    }
    if (path.empty()) return;
    const int32_t tag = p.tag;
    // These properties are set before the early returns below, so a popup whose current style
    // cannot be read still knows its object and list when the user picks.
    b.set(tag, "objname", b.O());
    b.set(tag, "__STYLES", list);
    if (!tb_texts("__STYLES_LABEL." + list, &p.items)) return;
    double v;
    if (!tb_dbl(tb_styledex_key(b.O(), b.c->ed.tb_index, path, direct), &v)) return;
    while (rest != std::string::npos) {
        std::string other;
        rest = tb_next_style_path(tmpl, rest, &other);
        double v2;
        // A style that cannot be read is left out of the comparison and does not count as
        // different.
        if (other.empty() || !tb_dbl(tb_styledex_key(b.O(), b.c->ed.tb_index, other, direct), &v2)) continue;
        if (v2 != v) {
            // With 20 colors in the list, fill 4 and outline 7, this adds a 21st item, selects
            // index 20 and stores depth 21. A nonzero depth tells tb_selected_style that the last
            // item is this extra entry and not a style.
            p.items.push_back(tb_menu("GRAPH_CST_MULTIPLE_COLORS"));
            p.selected = static_cast<int32_t>(p.items.size()) - 1;
            b.set_int(tag, "value", p.selected);
            b.set_int(tag, "depth", static_cast<long>(p.items.size()));
            return;
        }
    }
    tb_select(b, p, v);
}

// args says how tb_edit_text fills tmpl on a pick: 0 puts the word in once, 2 or 3 repeat it for
// that many placeholders, and -2 puts the object name before it. It must agree with the
// placeholders in tmpl.
void tb_style(tb_builder& b, int32_t tag, double w, const char* label, const char* list, const char* path,
              const char* tmpl, int args = 0, bool direct = false)
{
    gr_tbt_control& p = b.popup(tag, w, label);
    // Taken after popup has added both label and control, so it is the index of the popup.
    const size_t at = b.tb.controls.size() - 1;
    tb_fill_style_popup(b, p, list, path ? path : "", tmpl, direct);
    gr_tbt_control& q = b.tb.controls[at];
    q.callback = cb_style;
    q.datum = tmpl;
    if (args) b.set_int(tag, "arguments", args);
}

// The popup starts disabled and is enabled only when the object's type, its label list and its
// current index could all be read.
void tb_plottype(tb_builder& b)
{
    gr_tbt_control& p = b.popup(1007, 105, "GRAPH_CST_LBL_PLOTTYPE");
    p.enabled = false;
    p.callback = cb_plottype;
    cls_key k = cls_find((b.O() + ".type").c_str());
    if (k == CLS_NULL) return;
    // The class name of the object's type member names the list of types to offer. cb_plottype
    // looks it up again in the same way to turn the pick into a word.
    const std::string list = cls_class_name(k);
    if (list.empty() || !tb_texts("__STYLES_LABEL." + list, &p.items)) return;
    double v;
    if (!tb_dbl(b.O() + ".type.styledex", &v)) return;
    tb_select(b, p, v);
    p.enabled = true;
}

// fmt is the path of the shown member with %s for the object, while tmpl is the command an edit
// submits. With number set the member is read as a double, otherwise as a string or an array of
// strings joined into one line.
void tb_field(tb_builder& b, int32_t tag, double w, const char* label, const char* fmt, const char* tmpl, bool number,
              int args = 0)
{
    b.label(tb_core(label));
    gr_tbt_control& f = b.add(TBT_FIELD, tag, 4, w, 19);
    f.callback = cb_edit;
    f.datum = tmpl;
    const std::string member = tb_fill(fmt, {b.O()});
    if (number) {
        b.set_int(tag, "numonly", 1);
        double v;
        if (tb_dbl(member, &v)) f.text = tb_num(v);
    } else {
        f.text = tb_joined(member);
    }
    b.set(tag, "objname", b.O());
    // For a field this property holds the member format, not a list name as for a popup;
    // tb_field_value fills it with the object name to read the value again.
    b.set(tag, "__STYLES", fmt);
    if (args) b.set_int(tag, "arguments", args);
}

void tb_button(tb_builder& b, int32_t tag, double w, const char* title, const char* tip, gr_tbt_callback cb,
               const std::string& datum)
{
    b.gap();
    const std::string t = tb_core(title);
    // w is a minimum. A title of 20 bytes needs 6 * 20 + 16 = 136, so a button asked for at 70
    // becomes 136 wide.
    gr_tbt_control& k = b.add(TBT_BUTTON, tag, 3, std::max(w, 6.0 * static_cast<double>(t.size()) + 16), 20);
    k.text = t;
    if (tip) k.tooltip = tb_core(tip);
    k.callback = cb;
    k.datum = datum;
}

// Like tb_style, but the style sits under the axis direction that the object's dlg_major member
// names, so that member has to be read first to build the path.
void tb_axis_popup(tb_builder& b, int32_t tag, double w, const char* label, const char* list, const char* path,
                   const char* tmpl)
{
    gr_tbt_control& p = b.popup(tag, w, label);
    p.callback = cb_axis_style;
    p.datum = tmpl;
    b.set(tag, "objname", b.O());
    b.set(tag, "__STYLES", list);
    // Stores the name of the member, not its value. cb_axis_style reads the member again when the
    // user picks, and so follows a change of direction.
    b.set(tag, "axistype", "dlg_major");
    tb_texts(std::string("__STYLES_LABEL.") + list, &p.items);
    std::string X;
    double v;
    // If dlg_major holds y and path is tickangle, the index is read from
    // .style.ystyle.tickangle.styledex below the object.
    if (tb_str(b.O() + ".dlg_major", &X) && tb_dbl(b.O() + ".style." + X + "style." + path + ".styledex", &v))
        tb_select(b, p, v);
}

void tb_grid_check(tb_builder& b)
{
    std::string X;
    double on;
    // Without a direction or a readable grid flag the check box is left out altogether.
    if (!tb_str(b.O() + ".dlg_major", &X) || !tb_dbl(b.O() + ".style.draw_" + X + "_grid.istrue", &on)) return;
    b.gap();
    const std::string t = tb_core("GRAPH_CST_CHK_SHOW_GRID");
    gr_tbt_control& k = b.add(TBT_CHECK, 1012, 3, 6.0 * static_cast<double>(t.size()) + 20, 20);
    k.text = t;
    k.on = on != 0;
    k.callback = cb_grid;
    b.set(1012, "objname", b.O());
    // Here axistype is the direction itself, such as y, unlike in tb_axis_popup; cb_grid puts it
    // straight into draw_y_grid.
    b.set(1012, "axistype", X);
}

// A popup with two fixed items and no style list. The callbacks take index 1 as the second choice,
// so the order of item0 and item1 carries the meaning.
void tb_yesno_popup(tb_builder& b, int32_t tag, double w, const char* label, const char* item0, const char* item1,
                    bool second, gr_tbt_callback cb)
{
    gr_tbt_control& p = b.popup(tag, w, label);
    p.items = {tb_menu(item0), tb_menu(item1)};
    p.selected = second ? 1 : 0;
    b.set_int(tag, "value", p.selected);
    p.callback = cb;
}

// items and actions run in parallel, and each addition must go to both. Entry 0 is the title with
// an empty action; "Left 1 cell" pairs with "Expand left 1", which gr_tbt_pick submits inside
// gridedit().
void tb_cell_menu(tb_builder& b, int32_t tag, bool expand)
{
    b.gap();
    gr_tbt_control& m = b.add(TBT_PULLDOWN, tag, 3, 107, 20);
    m.items.push_back(tb_core(expand ? "GRAPH_CST_BTN_EXPAND_CELL" : "GRAPH_CST_BTN_CONTRACT_CELL"));
    m.actions.push_back("");
    static const char* const dirs[][2] = {{"Left 1 cell", "left 1"},
                                          {"Right 1 cell", "right 1"},
                                          {"Above 1 cell", "above 1"},
                                          {"Below 1 cell", "below 1"}};
    for (const auto& d : dirs) {
        m.items.push_back(d[0]);
        m.actions.push_back(std::string(expand ? "Expand " : "Contract ") + d[1]);
    }
    if (expand) {
        m.items.push_back("Span full horizontal");
        m.actions.push_back("Expand horizontal");
        m.items.push_back("Span full vertical");
        m.actions.push_back("Expand vertical");
    }
    m.text = m.items[0];
}

// Adds the color rule popup and one popup each for the start and end color. The templates here
// hold no " style(" part, so the path is always passed in and no "multiple" entry can arise.
void tb_contour(tb_builder& b)
{
    gr_tbt_control& r = b.popup(1033, 105, "GRAPH_CST_LBL_COLOR_RULE");
    const size_t at = b.tb.controls.size() - 1;
    tb_fill_style_popup(b, r, "zyx2rule", "rule", " set(rule %s)", false);
    b.tb.controls[at].callback = cb_rule;
    b.tb.controls[at].datum = " set(rule %s)";
    for (int end = 0; end < 2; ++end) {
        const char* u = end ? "userecolor" : "userbcolor";
        std::string user;
        // A non-empty userbcolor or userecolor means the color was set by hand and is read from
        // bcolor or ecolor. Otherwise the popup shows the color of the shade.
        const bool set = tb_str(b.O() + ".style." + u, &user) && !user.empty();
        const char* path = end ? (set ? "ecolor" : "eshade.color") : (set ? "bcolor" : "bshade.color");
        // The command sets the color and its user flag together. Without the flag the next build
        // would go on showing the shade's color.
        const char* tmpl = end ? " set(ecolor %s) set(userecolor \"yes\")" : " set(bcolor %s) set(userbcolor \"yes\")";
        const int32_t tag = end ? 1035 : 1034;
        gr_tbt_control& p = b.popup(tag, 105, end ? "GRAPH_CST_LBL_COLOR_END" : "GRAPH_CST_LBL_COLOR_START");
        const size_t pi = b.tb.controls.size() - 1;
        tb_fill_style_popup(b, p, "color", path, tmpl, false);
        b.tb.controls[pi].callback = cb_rule;
        b.tb.controls[pi].datum = tmpl;
    }
}

void tb_dot(tb_builder& b)
{
    // The placeholders are, in order, the object, the picked type, the object again and the index.
    // The epilog asks for the toolbar once more, since the color popup depends on the dot type.
    const char* tmpl = "cmd(_gm_edit .%s.grstyle.editstyle dottype(%s) editcopy) epilog(_gedi toolbar dotplotline %s %i)";
    gr_tbt_control& t = b.popup(1022, 105, "GRAPH_CST_LBL_TYPE");
    const size_t ti = b.tb.controls.size() - 1;
    tb_fill_style_popup(b, t, "dottypestyle", "grstyle.dottype", tmpl, true);
    b.tb.controls[ti].callback = cb_dot_type;
    b.tb.controls[ti].datum = tmpl;
    gr_tbt_control& p = b.popup(1001, 105, "GRAPH_CST_LBL_COLOR");
    p.callback = cb_dot_color;
    // Here datum is a member path, not a command template: cb_dot_color reads the dot type through
    // it when a color is picked.
    p.datum = "grstyle.dottype";
    b.set(1001, "objname", b.O());
    b.set(1001, "__STYLES", "color");
    tb_texts("__STYLES_LABEL.color", &p.items);
    double type;
    const std::string O = b.O();
    if (!tb_dbl(O + ".grstyle.dottype.styledex", &type)) return;
    double v1, v2;
    // A type drawn as lines has a single color, so there is nothing to compare.
    if (type == 2) {
        if (tb_dbl(O + ".grstyle.dot_linestyle.color.styledex", &v1)) tb_select(b, p, v1);
        return;
    }
    // Points and areas have two colors each, an outline and a fill. The popup shows one color only
    // if both agree.
    std::string a, c;
    if (type == 1) {
        a = O + ".grstyle.dots_ptstyle.linestyle.color.styledex";
        c = O + ".grstyle.dots_ptstyle.fillcolor.styledex";
    } else if (type == 3) {
        a = O + ".grstyle.dot_areastyle.shadestyle.color.styledex";
        c = O + ".grstyle.dot_areastyle.linestyle.color.styledex";
    } else {
        return;
    }
    if (!tb_dbl(a, &v1) || !tb_dbl(c, &v2)) return;
    if (v1 == v2) {
        tb_select(b, p, v1);
        return;
    }
    // Same convention as in tb_fill_style_popup: the extra item is last, and depth holds the item
    // count with it included.
    p.items.push_back(tb_menu("GRAPH_CST_MULTIPLE_COLORS"));
    p.selected = static_cast<int32_t>(p.items.size()) - 1;
    b.set_int(1001, "value", p.selected);
    b.set_int(1001, "depth", static_cast<long>(p.items.size()));
}

bool tb_is_pie(const std::string& name)
{
    cls_key k = cls_find(name.c_str());
    return k != CLS_NULL && cls_isa(k, "piegraph_g");
}

// The controls of one toolbar kind.
void tb_controls(tb_builder& b, int32_t kind)
{
    const gedidf& e = b.c->ed;
    const std::string O = b.O();
    // Tags serve as lookup keys and property prefixes, so an editing tag may occur once within a
    // kind. Different kinds reuse tags freely, for example 1013 in kinds 9 and 14, because each
    // build starts from empty controls and properties.
    switch (kind) {
    case 1:
        tb_plottype(b);
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", "line.color", " style(line(color(%s)))");
        tb_style(b, 1003, 100, "GRAPH_CST_LBL_WIDTH", "linewidth", "line.width", " style(line(width(%s)))");
        tb_style(b, 1026, 110, "GRAPH_CST_LBL_PATTERN", "linepattern", "line.pattern", " style(line(pattern(%s)))");
        break;
    case 2: case 28: case 21:
        if (kind != 21) tb_plottype(b);
        // One pick sets both the fill and the outline color, hence two placeholders and args 2.
        // The null path makes the popup read the first style from the template and compare it with
        // the second.
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 " style(marker(fillcolor(%s))) style(marker(linestyle(color(%s))))", 2);
        tb_style(b, 1002, 100, "GRAPH_CST_LBL_SIZE", "symbolsize", "marker.size", " style(marker(size(%s)))");
        tb_style(b, 1006, 115, "GRAPH_CST_LBL_SYMBOL", "symbol", "marker.symbol", " style(marker(symbol(%s)))");
        break;
    case 3:
        tb_plottype(b);
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 " style(area(shadestyle(color(%s)))) style(area(linestyle(color(%s))))", 2);
        tb_style(b, 1008, 105, "GRAPH_CST_LBL_INTENSITY", "intensity", "area.shadestyle.intensity",
                 " style(area(shadestyle(intensity(%s))))");
        tb_style(b, 1005, 110, "GRAPH_CST_LBL_OUTLINE_WIDTH", "linewidth", "area.linestyle.width",
                 " style(area(linestyle(width(%s))))");
        break;
    case 4: case 16:
        tb_plottype(b);
        if (kind == 4)
            tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", "area.linestyle.color",
                     " style(area(linestyle(color(%s))))");
        else
            tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                     " style(marker(fillcolor(%s))) style(marker(linestyle(color(%s)))) style(area(linestyle(color(%s))))",
                     3);
        tb_style(b, 1003, 100, "GRAPH_CST_LBL_WIDTH", "linewidth", "area.linestyle.width",
                 " style(area(linestyle(width(%s))))");
        if (kind == 16)
            tb_style(b, 1010, 105, "GRAPH_CST_LBL_ARROW_SIZE", "symbolsize", "marker.size", " style(marker(size(%s)))");
        tb_style(b, 1026, 105, "GRAPH_CST_LBL_PATTERN", "linepattern", "area.linestyle.pattern",
                 " style(area(linestyle(pattern(%s))))");
        break;
    case 5: case 6:
        tb_plottype(b);
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 " style(area(shadestyle(color(%s)))) style(area(linestyle(color(%s))))", 2);
        tb_style(b, 1005, 110, "GRAPH_CST_LBL_OUTLINE_WIDTH", "linewidth", "area.linestyle.width",
                 " style(area(linestyle(width(%s))))");
        // Kind 5 keeps its bar width as a number in the object, kind 6 as a size style, so the
        // same tag is a field in one and a popup in the other.
        if (kind == 5) tb_field(b, 1015, 40, "GRAPH_CST_LBL_BAR_WIDTH", "%s.bar_size", "set(bar_size %s)", true);
        else tb_style(b, 1015, 105, "GRAPH_CST_LBL_BAR_WIDTH", "symbolsize", "marker.size", " style(marker(size(%s)))");
        break;
    case 7:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", "label.textstyle.color",
                 " style(label(textstyle(color(%s))))");
        tb_style(b, 1002, 100, "GRAPH_CST_LBL_SIZE", "gsize", "label.textstyle.size",
                 " style(label(textstyle(size(%s))))");
        tb_style(b, 1027, 100, "GRAPH_CST_LBL_POSITION", "clockdir", "label.position", " style(label(position(%s)))");
        break;
    case 8:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", "color", " style(color(%s))");
        tb_style(b, 1002, 100, "GRAPH_CST_LBL_SIZE", "gsize", "size", " style(size(%s))");
        tb_style(b, 1004, 100, "GRAPH_CST_LBL_MARGIN", "margin", "margin", " style(margin(%s))");
        if (e.mode != 4) tb_field(b, 1031, 115, "GRAPH_CST_LBL_TEXT", "%s.text", "setstrarray(text %s)", false);
        break;
    case 9:
        tb_button(b, 1011, 70, "GRAPH_CST_BTN_AXIS_RULE", nullptr, cb_axis_rule, O);
        tb_axis_popup(b, 1013, 100, "GRAPH_CST_LBL_LABEL_SIZE", "gsize", "tickstyle.textstyle.size",
                      "tickstyle(textstyle(size(%s)))");
        tb_axis_popup(b, 1014, 105, "GRAPH_CST_LBL_LABEL_ANGLE", "anglestyle", "tickangle", "tickangle(%s)");
        tb_grid_check(b);
        break;
    case 10:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 " style(linestyle(color(%s))) style(headstyle(fillcolor(%s))) style(headstyle(linestyle(color(%s))))",
                 3);
        tb_style(b, 1003, 100, "GRAPH_CST_LBL_WIDTH", "linewidth", "linestyle.width", " style(linestyle(width(%s)))");
        tb_style(b, 1009, 105, "GRAPH_CST_LBL_ARROWHEAD", "arrowdir", "headpos", " style(headpos(%s))");
        tb_style(b, 1010, 105, "GRAPH_CST_LBL_ARROW_SIZE", "symbolsize", "headstyle.size",
                 " style(headstyle(size(%s)))");
        break;
    case 11:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 " style(shadestyle(color(%s))) style(linestyle(color(%s)))", 2);
        tb_style(b, 1008, 105, "GRAPH_CST_LBL_INTENSITY", "intensity", "shadestyle.intensity",
                 " style(shadestyle(intensity(%s)))");
        if (!e.keyed2) tb_style(b, 1028, 120, "GRAPH_CST_LBL_EXPLODE", "gsize", "explode", " set(explode %s)", 0, true);
        break;
    case 12: case 13: {
        tb_style(b, 1001, 120, "GRAPH_CST_LBL_COLOR", "color", "boxstyle.shadestyle.color",
                 " style(boxstyle(shadestyle(color(%s))))");
        tb_field(b, 1019, 40, "GRAPH_CST_LBL_SCALE", "%s.gmetric_mult", "set(gmetric_mult %s)", true);
        std::string title = tb_core("GRAPH_CST_LBL_SCALE");
        // The title is kept for the range message in cb_edit and is limited to 256 bytes.
        if (title.size() > 256) title.resize(256);
        b.set(1019, "title", title);
        // Makes cb_edit check the typed scale against 0 to 100 before it submits.
        b.set_int(1019, "hasminmax", 1);
        b.set_int(1019, "min", 0);
        b.set_int(1019, "max", 100);
        std::string pie = O;
        // For kind 13 the first member graph decides whether this is a pie. If it does not exist,
        // pie becomes empty and the aspect ratio field is still shown.
        if (kind == 13) {
            cls_key g = cls_find((O + ".graphs[1]").c_str());
            pie = g == CLS_NULL ? "" : O + ".graphs[1]";
        }
        if (pie.empty() || !tb_is_pie(pie))
            tb_field(b, 1020, 50, "GRAPH_CST_LBL_ASPECT_RATIO",
                     kind == 12 ? "%s.style.aspect_ratio.val" : "%s.graphs[1].style.aspect_ratio.val",
                     "cmd(_gm_edit .%s.SetAspectRatio %s)", true, -2);
        if (kind == 13)
            tb_field(b, 1021, 50, "GRAPH_CST_LBL_COLUMNS", "%s.cols",
                     "cmd(_gm_edit .%s.Edit, cmd(.set_cols = %s) cmd(.set_rows = 0)) style(aspect_pos(north))", true,
                     -2);
        tb_field(b, 1030, 115, "GRAPH_CST_LBL_TITLE", "%s.title.text", "setstrarray(text %s)", false, -1);
        // The shown text is read from the object's title.text, but the command must address the
        // title itself. For object g tb_target turns this format into g.title.
        b.set(1030, "objnameformat", "%s.title");
        break;
    }
    case 14:
        tb_field(b, 1021, 40, "GRAPH_CST_LBL_COLUMNS", "%s.style.cols.val",
                 "cmd(_gm_edit .%s.Edit, style(cols(%s)) style(rows(0)) keepstyles)", true, -2);
        tb_style(b, 1013, 100, "GRAPH_CST_LBL_LABEL_SIZE", "gsize", "labelstyle.size",
                 "cmd(_gm_edit .%s.Edit, style(labelstyle(size(%s))))", -2);
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", "boxstyle.shadestyle.color",
                 " style(boxstyle(shadestyle(color(%s))))");
        tb_style(b, 1025, 100, "GRAPH_CST_LBL_OUTLINE_COLOR", "color", "boxstyle.linestyle.color",
                 " style(boxstyle(linestyle(color(%s))))");
        break;
    case 15: case 24: case 25: case 26:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 " style(boxstyle(shadestyle(color(%s)))) style(boxstyle(linestyle(color(%s))))", 2);
        tb_style(b, 1004, 100, "GRAPH_CST_LBL_MARGIN", "margin", "margin", " style(margin(%s))");
        if (kind == 24 || kind == 25) {
            // The orientation flag belongs to the graph that .bargraph.bargraph names. If either
            // read fails h stays 0 and the popup shows vertical.
            std::string bar;
            double h = 0;
            if (tb_str(O + ".bargraph.bargraph", &bar)) tb_dbl(bar + ".horizontal.istrue", &h);
            tb_yesno_popup(b, 1016, 100, "GRAPH_CST_LBL_ORIENTATION", "GRAPH_CST_VERTICAL", "GRAPH_CST_HORIZONTAL",
                           h != 0, cb_orientation);
        }
        if (kind != 15) tb_button(b, 1017, 70, "GRAPH_CST_BTN_ROTATE", "GRAPH_CST_BTN_ROTATE_TIP", cb_rotate, O);
        if (kind == 24 || kind == 26)
            tb_button(b, 1018, 70, "GRAPH_CST_BTN_SORT", "GRAPH_CST_BTN_SORT_TIP", cb_sort, O);
        break;
    case 17:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", "linestyle.color", " style(linestyle(color(%s)))");
        tb_style(b, 1003, 100, "GRAPH_CST_LBL_WIDTH", "linewidth", "linestyle.width", " style(linestyle(width(%s)))");
        tb_style(b, 1026, 115, "GRAPH_CST_LBL_PATTERN", "linepattern", "linestyle.pattern",
                 " style(linestyle(pattern(%s)))");
        tb_field(b, 1029, 40, "GRAPH_CST_LBL_VALUE", "%s.z", "set(z %s)", true);
        break;
    case 18: case 19: {
        tb_plottype(b);
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 kind == 19 ? " style(marker(fillcolor(%s))) style(marker(linestyle(color(%s)))) style(line(color(%s)))"
                            : " style(marker(fillcolor(%s))) style(marker(linestyle(color(%s)))) style(area(linestyle(color(%s))))",
                 3);
        tb_style(b, 1002, 100, "GRAPH_CST_LBL_SIZE", "symbolsize", "marker.size", " style(marker(size(%s)))");
        tb_style(b, 1006, 115, "GRAPH_CST_LBL_SYMBOL", "symbol", "marker.symbol", " style(marker(symbol(%s)))");
        // Among the plots of kind 19 the type rconnected takes its width from the area's outline;
        // the other types take it from the line style.
        const bool line = kind == 19 && strcmp(e.tb_type, "rconnected") != 0;
        tb_style(b, 1003, 100, "GRAPH_CST_LBL_WIDTH", "linewidth", line ? "line.width" : "area.linestyle.width",
                 line ? " style(line(width(%s)))" : " style(area(linestyle(width(%s))))");
        break;
    }
    case 20:
        // keyed2 decides where the styles lie: below an area style when it is set, directly in the
        // object's style when not. Path and template have to change together.
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 e.keyed2 ? " style(area(shadestyle(color(%s)))) style(area(linestyle(color(%s))))"
                          : " style(shadestyle(color(%s))) style(linestyle(color(%s)))",
                 2);
        tb_style(b, 1008, 105, "GRAPH_CST_LBL_INTENSITY", "intensity", nullptr,
                 e.keyed2 ? " style(area(shadestyle(intensity(%s))))" : " style(shadestyle(intensity(%s)))");
        break;
    case 22: tb_dot(b); break;
    case 23:
        tb_style(b, 1001, 105, "GRAPH_CST_LBL_COLOR", "color", nullptr,
                 e.keyed2 ? " style(area(shadestyle(color(%s)))) style(area(linestyle(color(%s))))"
                          : " style(pstyle(area(shadestyle(color(%s))))) style(pstyle(area(linestyle(color(%s)))))",
                 2);
        tb_style(b, 1008, 105, "GRAPH_CST_LBL_INTENSITY", "intensity",
                 e.keyed2 ? "area.shadestyle.intensity" : "pstyle.area.shadestyle.intensity",
                 e.keyed2 ? " style(area(shadestyle(intensity(%s))))" : " style(pstyle(area(shadestyle(intensity(%s)))))");
        tb_style(b, 1005, 110, "GRAPH_CST_LBL_OUTLINE_WIDTH", "linewidth",
                 e.keyed2 ? "area.linestyle.width" : "pstyle.area.linestyle.width",
                 e.keyed2 ? " style(area(linestyle(width(%s))))" : " style(pstyle(area(linestyle(width(%s)))))");
        break;
    case 27:
        tb_cell_menu(b, 1023, true);
        tb_cell_menu(b, 1024, false);
        break;
    case 29: tb_contour(b); break;
    case 30: {
        double on = 0;
        tb_dbl(O + ".style.colorlines.istrue", &on);
        tb_yesno_popup(b, 1032, 80, "GRAPH_CST_LBL_COLOR_LINES", "GRAPH_CST_NO", "GRAPH_CST_YES", on != 0,
                       cb_colorlines);
        tb_contour(b);
        break;
    }
    default: break;
    }
}

// ---- Callbacks ----------------------------------------------------------------------------

const std::string* prop(ginfodf* c, const gr_tbt_control& ctl, const char* name)
{
    return gr_tbt_get_value(c, ctl.tag, name);
}

// The object a command addresses: objname, through objnameformat.
std::string tb_target(ginfodf* c, const gr_tbt_control& ctl)
{
    // Both lookups return pointers into the property map, so the result is handed back as a string
    // of its own.
    const std::string* o = prop(c, ctl, "objname");
    if (!o) return "";
    const std::string* f = prop(c, ctl, "objnameformat");
    return f ? tb_fill(*f, {*o}) : *o;
}

// The pick as an index, or -1 when the same item was picked again.
int32_t tb_popup_changed(ginfodf* c, gr_tbt_control& ctl)
{
    // gr_tbt_pick has already set ctl.selected, while "value" still holds the item recorded last.
    // Equal numbers mean the user picked the shown item again. Without a recorded value any pick
    // counts as a change.
    const std::string* v = prop(c, ctl, "value");
    if (v && atol(v->c_str()) == ctl.selected) return -1;
    gr_tbt_set_int(c, ctl.tag, "value", ctl.selected);
    return ctl.selected;
}

// Turns a pick into the style word and the object to address. False means there is nothing to
// submit: a property is absent, the same item was picked, or the list has no word at that index.
bool tb_selected_style(ginfodf* c, gr_tbt_control& ctl, std::string* obj, std::string* word)
{
    const std::string* list = prop(c, ctl, "__STYLES");
    if (!list || !prop(c, ctl, "objname")) return false;
    // Copied because tb_popup_changed writes to the property map next.
    const std::string l = *list;
    const int32_t k = tb_popup_changed(c, ctl);
    if (k < 0) return false;
    const long depth = gr_tbt_get_int(c, ctl.tag, "depth");
    if (depth) {
        // The last item is the "multiple" entry, which stands for no style and so cannot be
        // submitted.
        if (k == depth - 1) return false;
        // After a real pick the styles will agree, so the extra entry goes. It is last, so
        // removing it leaves the other indexes as they were, and depth 0 marks it as gone.
        ctl.items.pop_back();
        gr_tbt_set_int(c, ctl.tag, "depth", 0);
    }
    *word = tb_element("__STYLES." + l, k);
    if (word->empty()) return false;
    *obj = tb_target(c, ctl);
    return true;
}

std::string tb_edit_text(ginfodf* c, const gr_tbt_control& ctl, const std::string& obj, const std::string& v)
{
    // With args 2 and the word red, " style(a(color(%s))) style(b(color(%s)))" gets red in both
    // places. Other counts, among them -1 and an absent property, fall through to a single value.
    const long args = gr_tbt_get_int(c, ctl.tag, "arguments");
    if (args == -2) return tb_fill(ctl.datum, {obj, v});
    if (args == 3) return tb_fill(ctl.datum, {v, v, v});
    if (args == 2) return tb_fill(ctl.datum, {v, v});
    return tb_fill(ctl.datum, {v});
}

// Picking red for object g at index 2 submits _gm_dlg_edits, object(g) followed by the filled
// style options and jindex(2).
void cb_style(ginfodf* c, gr_tbt_control& ctl)
{
    std::string obj, word;
    if (!tb_selected_style(c, ctl, &obj, &word)) return;
    tb_submit("_gm_dlg_edits, object(" + obj + ") " + tb_edit_text(c, ctl, obj, word) + tb_jindex(c));
}

// Differs from cb_style in addressing the object's style member, since the contour templates use
// set() on that member's own fields.
void cb_rule(ginfodf* c, gr_tbt_control& ctl)
{
    std::string obj, word;
    if (!tb_selected_style(c, ctl, &obj, &word)) return;
    tb_submit("_gm_dlg_edits, object(" + obj + ".style) " + tb_fill(ctl.datum, {word}) + tb_jindex(c));
}

void cb_dot_type(ginfodf* c, gr_tbt_control& ctl)
{
    std::string obj, word;
    if (!c || !tb_selected_style(c, ctl, &obj, &word)) return;
    const std::string tb = c->ed.tb_obj;
    // The index is passed as a number even when negative, so the toolbar command in the epilog
    // always has both its arguments.
    tb_submit("_gm_dlg_edits, object(" + obj + ") " +
              tb_fill(ctl.datum, {tb, word, tb, std::to_string(c->ed.tb_index)}));
}

void cb_dot_color(ginfodf* c, gr_tbt_control& ctl)
{
    std::string obj, word;
    if (!tb_selected_style(c, ctl, &obj, &word)) return;
    double type;
    // The dot type is read afresh, because it decides which style members hold the color. A type
    // other than 1, 2 or 3 submits nothing.
    if (!tb_dbl(obj + "." + ctl.datum + ".styledex", &type)) return;
    const std::string head = "_gm_dlg_edits, object(" + obj + ") cmd(_gm_edit ." + obj + ".grstyle.editstyle ";
    const std::string more = " cmd(_gm_edit ." + obj + ".grstyle.editstyle ";
    // Types 1 and 3 get two edits in one command, so that outline and fill end up with the same
    // color, the pair tb_dot compares.
    if (type == 1)
        tb_submit(head + "dots_ptstyle(linestyle(color(" + word + "))) editcopy)" + more + "dots_ptstyle(fillcolor(" +
                  word + ")) editcopy)");
    else if (type == 2)
        tb_submit(head + "dot_linestyle(color(" + word + ")) editcopy)");
    else if (type == 3)
        tb_submit(head + "dot_areastyle(shadestyle(color(" + word + "))) editcopy)" + more +
                  "dot_areastyle(linestyle(color(" + word + "))) editcopy)");
}

void cb_plottype(ginfodf* c, gr_tbt_control& ctl)
{
    // Held in a copy, so the selection sent at the end names the same object even if the command
    // changes the toolbar's own.
    const std::string O = c->ed.tb_obj;
    cls_key k = cls_find((O + ".type").c_str());
    if (k == CLS_NULL) return;
    // The labels in the menu and the words here come from two lists with the same name and order,
    // so one index serves both.
    const std::string word = tb_element("__STYLES." + cls_class_name(k), ctl.selected);
    if (word.empty()) return;
    tb_submit("_gm_dlg_edits, object(" + O + ") cmd(_gm_edit ." + O + ".SetType " + word + ")");
    gr_ed_send_browser_select(c, O.c_str(), gr_ed_echo());
}

void cb_axis_style(ginfodf* c, gr_tbt_control& ctl)
{
    const std::string* m = prop(c, ctl, "axistype");
    if (!m) return;
    // Copied before tb_selected_style writes to the property map.
    const std::string member = *m;
    std::string obj, word, X;
    if (!tb_selected_style(c, ctl, &obj, &word)) return;
    if (!tb_str(obj + "." + member, &X)) return;
    // With direction y, datum "tickangle(%s)" and word w this submits style(ystyle(tickangle(w))).
    tb_submit("_gm_dlg_edits, object(" + obj + ") style(" + X + "style(" + tb_fill(ctl.datum, {word}) + "))");
}

void cb_grid(ginfodf* c, gr_tbt_control& ctl)
{
    const std::string* o = prop(c, ctl, "objname");
    const std::string* x = prop(c, ctl, "axistype");
    if (!o || !x) return;
    // gr_tbt_check has already stored the new state in ctl.on, so it is the state wanted, not the
    // one before the click.
    tb_submit("_gm_dlg_edits, object(" + *o + ") style(draw_" + *x + "_grid(" + (ctl.on ? "yes" : "no") + "))");
}

void cb_colorlines(ginfodf* c, gr_tbt_control& ctl)
{
    const int32_t k = tb_popup_changed(c, ctl);
    if (k < 0) return;
    tb_submit(std::string("_gm_dlg_edits, object(") + c->ed.tb_obj + ".style) set(colorlines " + (k == 1 ? "yes" : "no") +
              ")");
}

void cb_orientation(ginfodf* c, gr_tbt_control& ctl)
{
    const std::string O = c->ed.tb_obj;
    std::string bar;
    // The graph is looked up before tb_popup_changed, so a failed lookup does not record the pick
    // and the same item can be picked again.
    if (!tb_str(O + ".bargraph.bargraph", &bar)) return;
    const int32_t k = tb_popup_changed(c, ctl);
    if (k < 0) return;
    tb_submit("_gm_dlg_edits, object(" + bar + ") cmd(_gm_edit ." + O + ".GraphEdit, cmd(_set_horizontal " +
              (k == 1 ? "yes" : "no") + "))");
}

// Shared by the rotate and sort buttons. datum is the object's name as stored at build time; the
// edit goes through that object's GraphEdit but is addressed to the graph named by
// .bargraph.bargraph.
void tb_region_edit(const gr_tbt_control& ctl, const char* what)
{
    std::string bar;
    if (!tb_str(ctl.datum + ".bargraph.bargraph", &bar)) return;
    tb_submit("_gm_dlg_edits, object(" + bar + ") cmd(_gm_edit ." + ctl.datum + ".GraphEdit, cmd(" + what + "))");
}
void cb_rotate(ginfodf*, gr_tbt_control& ctl) { tb_region_edit(ctl, "_set_rotate"); }
void cb_sort(ginfodf*, gr_tbt_control& ctl) { tb_region_edit(ctl, "_set_sort_height 0"); }
void cb_axis_rule(ginfodf*, gr_tbt_control& ctl) { tb_submit("_gedi showdialog gr_ed_axis_rule " + ctl.datum); }

// The value a field shows now.
bool tb_field_value(ginfodf* c, const gr_tbt_control& ctl, std::string* out, double* num)
{
    // Needs the two properties tb_field sets, and returns false for a control without them.
    const std::string* o = prop(c, ctl, "objname");
    const std::string* f = prop(c, ctl, "__STYLES");
    if (!o || !f) return false;
    const std::string member = tb_fill(*f, {*o});
    *num = MV_SYS;
    // A number that is missing or cannot be read gives an empty text, with num left missing so
    // that callers can tell it from a real value.
    if (gr_tbt_get_int(c, ctl.tag, "numonly")) {
        if (tb_dbl(member, num)) *out = tb_num(*num);
        else out->clear();
    } else {
        *out = tb_joined(member);
    }
    return true;
}

// A localised message, or its key with the values when the key has no text.
std::string tb_fmt_or(const char* text, const char* key, const std::string& fallback)
{
    return text && strcmp(text, key) != 0 ? text : fallback;
}

// Cleans the typed text, checks it against the current value and range, and submits it. When the
// text is refused the field goes back to its current value if there is one.
void cb_edit(ginfodf* c, gr_tbt_control& ctl)
{
    std::string current;
    double num;
    if (!tb_field_value(c, ctl, &current, &num)) return;
    std::string text;
    // Drops control characters and DEL, so a line break cannot get into the command. Bytes from
    // 128 up are kept, which leaves UTF-8 letters whole; the cast matters because plain char may
    // be signed.
    for (char ch : ctl.text)
        if (static_cast<unsigned char>(ch) >= 32 && ch != 127) text += ch;
    if (text.size() > GR_ED_MSG_BYTES - 1) text.resize(GR_ED_MSG_BYTES - 1);
    ctl.text = text;
    // The value is read from the object at commit time, so leaving a field without a change
    // submits nothing.
    if (text == current) return;
    if (gr_tbt_get_int(c, ctl.tag, "hasminmax")) {
        // A field with a range may not be emptied, so the old text comes back without a message.
        if (text.empty()) {
            ctl.text = current;
            return;
        }
        const long v = atol(text.c_str());
        const long lo = gr_tbt_get_int(c, ctl.tag, "min"), hi = gr_tbt_get_int(c, ctl.tag, "max");
        // The bounds themselves are allowed: with 0 to 100, the entry 100 passes and 150 brings up
        // the message.
        if (v < lo || v > hi) {
            const std::string* t = prop(c, ctl, "title");
            const std::string title = t ? *t : "";
            const char* k1 = "GRAPH_MSGBOX_OUT_OF_RANGE_FMT_1";
            const char* k2 = "GRAPH_MSGBOX_OUT_OF_RANGE_FMT_2";
            const std::string m1 = tb_fmt_or(loc_ui_ex_fmt(0, k1, "%s", title.c_str()), k1, std::string(k1) + " " + title);
            // The bounds are cast to int because the call's "%d %d" format expects int arguments,
            // while lo and hi are long.
            const std::string m2 = tb_fmt_or(
                loc_ui_ex_fmt(1, k2, "%d %d", static_cast<int>(lo), static_cast<int>(hi)), k2,
                std::string(k2) + " " + std::to_string(lo) + " " + std::to_string(hi));
            gw_msgbox(nullptr, 3, m1.c_str(), m2.c_str(), nullptr);
            if (!mv_is_missing(num)) ctl.text = tb_num(num);
            return;
        }
    }
    // Clearing a field without a range submits nothing and leaves the object's text as it is.
    if (text.empty()) return;
    const std::string obj = tb_target(c, ctl);
    tb_submit("_gm_dlg_edits, object(" + obj + ") " + tb_edit_text(c, ctl, obj, text) + tb_jindex(c));
}

}  // namespace

// The toolbar state is created on first use, so the functions below work on a context whose
// toolbar was not built yet; lookups then find no controls.
gr_tbt_toolbar& gr_tbt_of(ginfodf* c)
{
    if (!c->tbt) c->tbt = std::make_shared<gr_tbt_toolbar>();
    return *c->tbt;
}

// The fields must all be set before the rebuild, which reads the kind to choose the controls and
// the name and index to fetch their values.
void gr_ed_set_toolbar_object(ginfodf* c, const char* type, const char* obj, int32_t index)
{
    gedidf& e = c->ed;
    gr_ed_copy(e.tb_type, type, GR_ED_WORD_BYTES);
    e.tb_kind = gr_ed_toolbar_kind(type);
    gr_ed_copy(e.tb_obj, obj, GR_ED_OBJ_BYTES);
    e.tb_index = index;
    gr_tbt_rebuild(c);
}

// Recreates controls and properties from the context's state without touching the window;
// gr_tbt_rebuild adds the reload.
void gr_tbt_build(ginfodf* c)
{
    gr_tbt_toolbar& tb = gr_tbt_of(c);
    // Controls and properties go together, since properties are tied to controls only by tag and a
    // leftover "depth" or "arguments" would be applied to a new control with that tag. Pointers
    // from gr_tbt_find and gr_tbt_get_value end here.
    tb.controls.clear();
    tb.props.clear();
    tb_builder b{c, tb};
    const int32_t kind = c->ed.tb_kind;
    // With nothing selected the row is one disabled label, without the button for more properties.
    if (kind <= 0) {
        b.label(tb_core("GRAPH_CST_LBL_NOTHING_SELECTED"), true);
        return;
    }
    // Kinds above 30 have no controls of their own and get just the button added below.
    if (kind <= 30) tb_controls(b, kind);
    b.gap();
    const std::string t = tb_core("GRAPH_CST_BTN_MORE");
    gr_tbt_control& more = b.add(TBT_BUTTON, 0, 3, std::max(60.0, 6.0 * static_cast<double>(t.size()) + 16), 20);
    more.text = t;
    more.tooltip = tb_core("GRAPH_CST_BTN_OBJECT_PROPERTIES");
    more.callback = [](ginfodf* ctx, gr_tbt_control&) { gr_ed_more_action(ctx); };
}

void gr_tbt_rebuild(ginfodf* c)
{
    gr_tbt_build(c);
    gw_toolbar_reload(c);
}

// Returns the first match, or null when the current toolbar has no such tag. Call it again after a
// rebuild and do not keep the pointer.
gr_tbt_control* gr_tbt_find(ginfodf* c, int32_t tag)
{
    // Labels share tag 0 with the button for more properties, so skipping them lets tag 0 find
    // that button.
    for (gr_tbt_control& ctl : gr_tbt_of(c).controls)
        if (ctl.tag == tag && ctl.kind != TBT_LABEL) return &ctl;
    return nullptr;
}

// The key joins tag and name, so "value" of control 1001 is stored as 1001.value. An existing
// entry is replaced.
void gr_tbt_set_value(ginfodf* c, int32_t tag, const char* name, const std::string& value)
{
    gr_tbt_of(c).props[std::to_string(tag) + "." + name] = value;
}

// Null means the property was not set, which differs from an empty value. The pointer leads into
// the map, so copy the text if the map may change.
const std::string* gr_tbt_get_value(ginfodf* c, int32_t tag, const char* name)
{
    const auto& p = gr_tbt_of(c).props;
    auto it = p.find(std::to_string(tag) + "." + name);
    return it == p.end() ? nullptr : &it->second;
}

void gr_tbt_set_int(ginfodf* c, int32_t tag, const char* name, long v) { gr_tbt_set_value(c, tag, name, std::to_string(v)); }

// An absent property reads as 0, the same as a stored 0. That is why storing 0 is enough to switch
// "depth" off.
long gr_tbt_get_int(ginfodf* c, int32_t tag, const char* name)
{
    const std::string* v = gr_tbt_get_value(c, tag, name);
    return v ? atol(v->c_str()) : 0;
}

// Runs a menu choice. item is 0-based, and an unknown tag or an index outside the menu is ignored.
void gr_tbt_pick(ginfodf* c, int32_t tag, int32_t item)
{
    gr_tbt_control* ctl = gr_tbt_find(c, tag);
    if (!ctl || item < 0 || item >= static_cast<int32_t>(ctl->items.size())) return;
    if (ctl->kind == TBT_PULLDOWN) {
        // A cell menu's items submit their action word; its title does nothing.
        if (item > 0) tb_submit("_gm_dlg_edits, gridedit(" + ctl->actions[static_cast<size_t>(item)] + ")");
        return;
    }
    if (ctl->kind != TBT_POPUP) return;
    // Only selected changes here. The recorded "value" is left to the callback, which compares the
    // two to detect a repeated pick.
    ctl->selected = item;
    if (ctl->callback) ctl->callback(c, *ctl);
}

// The raw text goes into the control first, because cb_edit reads it from there and writes back
// the cleaned or restored text.
void gr_tbt_commit_field(ginfodf* c, int32_t tag, const char* text)
{
    gr_tbt_control* ctl = gr_tbt_find(c, tag);
    if (!ctl || ctl->kind != TBT_FIELD) return;
    ctl->text = text;
    if (ctl->callback) ctl->callback(c, *ctl);
}

// Puts the object's current value back into a field without submitting anything. Returns 0 when
// done and 1 when the control or its properties are absent.
int gr_tbt_refresh_text(ginfodf* c, int32_t tag)
{
    gr_tbt_control* ctl = gr_tbt_find(c, tag);
    if (!ctl) return 1;
    std::string current;
    double num;
    if (!tb_field_value(c, *ctl, &current, &num)) return 1;
    if (gr_tbt_get_int(c, tag, "numonly")) {
        // A missing number leaves the field's text as it was instead of blanking it.
        if (!mv_is_missing(num)) ctl->text = current;
    } else {
        ctl->text = current;
    }
    return 0;
}

// Buttons hold no state, so their callback runs on each press; other kinds of control are ignored.
void gr_tbt_press(ginfodf* c, int32_t tag)
{
    gr_tbt_control* ctl = gr_tbt_find(c, tag);
    if (ctl && ctl->kind == TBT_BUTTON && ctl->callback) ctl->callback(c, *ctl);
}

void gr_tbt_check(ginfodf* c, int32_t tag, bool on)
{
    gr_tbt_control* ctl = gr_tbt_find(c, tag);
    if (!ctl || ctl->kind != TBT_CHECK) return;
    ctl->on = on;
    if (ctl->callback) ctl->callback(c, *ctl);
}
