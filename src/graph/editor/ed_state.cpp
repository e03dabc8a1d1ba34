/*
 * Sets, clears and resets the editor state held in c->ed, and turns object words into the numeric
 * kinds stored with it. Setting or clearing a selection ends by re-validating the toolbar, while a
 * reset makes no window call. The dirty flag is not part of that state: it is read from and
 * written to a class member found by the graph's name at each call.
 */
#include "graph/editor/ed_state.h"

#include <cstdio>
#include <cstring>

#include "graph/gr_ctx.h"
#include "graph/devices/gdev_window.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"

int32_t gr_ed_debug = 0;

namespace {

struct ed_kind {
    const char* word;
    int32_t code;
};

// The selection table; the toolbar table differs from it only where
// ed_toolbar_extra says.
constexpr ed_kind ed_selection_kinds[] = {
    {"line", 1},         {"scatter", 2},     {"area", 3},        {"spike", 4},       {"bar", 5},
    {"barm", 6},         {"markerlabel", 7}, {"textbox", 8},     {"axis", 9},        {"arrow", 10},
    {"pieslice", 11},    {"graph", 12},      {"bygraph", 13},    {"legend", 14},     {"plotregion", 15},
    {"pcarrow", 16},     {"refline", 17},    {"dropline", 18},   {"connected", 19},  {"rectangle", 20},
    {"marker", 21},      {"dotplotline", 22}, {"boxplot", 23},   {"barregion", 24},  {"boxregion", 25},
    {"dotregion", 26},   {"dot", 27},        {"none", 0},        {"", 0},
};
// Searched before the selection table, so its entry wins: "dot" is 28 for the toolbar but 27 for a
// selection. Several words share a code, such as "rcap" and "rline" with "spike" at 4.
constexpr ed_kind ed_toolbar_extra[] = {
    {"dot", 28},       {"rcap", 4},        {"rline", 4},         {"sunflower", 2},     {"grid", 15},
    {"rconnected", 19}, {"grideditor", 27}, {"contour", 29},     {"contourline", 30},
};

// On a miss *code is left alone, which is why the callers preset it to -1.
int32_t ed_lookup(const ed_kind* t, size_t n, const char* w, int32_t* code)
{
    for (size_t i = 0; i < n; ++i)
        if (strcmp(t[i].word, w) == 0) {
            *code = t[i].code;
            return 1;
        }
    return 0;
}

cls_key ed_dirty_key(const ginfodf* c)
{
    // Without a context or a graph name there is no member to look up, and both dirty functions
    // take CLS_NULL as nothing to do.
    if (!c || !c->name[0]) return CLS_NULL;
    char path[GR_NAME_BYTES + 16];
    snprintf(path, sizeof path, ".%s.dirty", c->name);
    return cls_find(path);
}

}  // namespace

void gr_ed_copy(char* dst, const char* src, int cap)
{
    // cap must be at least 1, since one byte is kept for the NUL: a cap of 130 copies at most 129
    // bytes. A null src gives an empty string.
    const size_t n = strnlen(src ? src : "", static_cast<size_t>(cap - 1));
    memcpy(dst, src ? src : "", n);
    dst[n] = 0;
}

namespace {

// Leaves sel_type and sel_obj in place; selected is what says whether a selection exists.
void ed_clear_fields(gedidf& e)
{
    e.selected = 0;
    e.dragging = 0;
    e.pl_serset = e.pl_obs = -1;
    e.sel_x0 = e.sel_y0 = e.sel_x1 = e.sel_y1 = 0;
    for (int32_t& v : e.pl_var) v = -1;
    // Swapping with an empty vector releases the memory, which clear() alone need not do.
    std::vector<int32_t>().swap(e.grid_rows);
    std::vector<int32_t>().swap(e.grid_cols);
    e.grid_nrows = e.grid_ncols = 0;
    e.points.valid = false;
}

}  // namespace

void gr_ed_clear_selection(ginfodf* c)
{
    ed_clear_fields(c->ed);
    gw_toolbar_validate(c);
}

void gr_ed_reset(ginfodf* c)
{
    gedidf& e = c->ed;
    e.dragable = 0;
    e.keyed = e.keyed2 = 0;
    e.grid_rows.clear();
    e.grid_cols.clear();
    // A context being made is shown by no window yet: no toolbar to
    // re-validate.
    ed_clear_fields(e);
    e.mode = 1;
    // Zeroing the first byte is enough to make each of these an empty string.
    e.tb_type[0] = e.sel_type[0] = e.sel_obj[0] = e.tb_obj[0] = e.br_obj[0] = e.key_obj[0] = 0;
    e.tb_kind = 0;
    e.pending = e.busy = e.can_undo = e.can_redo = e.recording = e.paused = 0;
    e.xtransform = e.ytransform = 1;
    e.tb_index = -1;
}

uint8_t gr_ed_has_selection(const ginfodf* c) { return c ? c->ed.selected : 0; }

void gr_ed_set_selection(ginfodf* c, const char* type, const char* obj, int32_t x0, int32_t y0, int32_t x1,
                         int32_t y1)
{
    gedidf& e = c->ed;
    gr_ed_copy(e.sel_type, type, GR_ED_WORD_BYTES);
    e.sel_kind = gr_ed_selection_kind(type);
    gr_ed_copy(e.sel_obj, obj, GR_ED_OBJ_BYTES);
    e.selected = 1;
    e.sel_x0 = x0;
    e.sel_y0 = y0;
    e.sel_x1 = x1;
    e.sel_y1 = y1;
    // Empty type and object together mean no selection. This has to follow the assignments above,
    // or selected would be left at 1; an empty type with a named object stays selected.
    if (!type[0] && !obj[0]) gr_ed_clear_selection(c);
    e.dragging = 0;
    gw_toolbar_validate(c);
}

int32_t gr_ed_selection_kind(const char* word)
{
    int32_t code = -1;
    ed_lookup(ed_selection_kinds, std::size(ed_selection_kinds), word ? word : "", &code);
    return code;
}

int32_t gr_ed_toolbar_kind(const char* word)
{
    int32_t code = -1;
    if (!ed_lookup(ed_toolbar_extra, std::size(ed_toolbar_extra), word ? word : "", &code))
        ed_lookup(ed_selection_kinds, std::size(ed_selection_kinds), word ? word : "", &code);
    return code;
}

int gr_ed_is_dirty(const ginfodf* c)
{
    cls_key k = ed_dirty_key(c);
    if (k == CLS_NULL) return 0;
    // A member that yields no number counts as not dirty, as does any value other than exactly 1.
    const double* v = cls_get_double(k);
    return v && *v == 1.0;
}

void gr_ed_set_dirty(const ginfodf* c, int flag)
{
    cls_key k = ed_dirty_key(c);
    // A graph without the member is left as it is; none is created here.
    if (k != CLS_NULL) cls_set_double(k, flag ? 1.0 : 0.0);
}
