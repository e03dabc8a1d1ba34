/*
 * Turns grid cells into the strings the grid draws, and judges whether a strL can be edited in
 * place. deg_page_texts calls deg_cell_display_text for each visible cell; that maps the position
 * to a variable and an observation, formats the value from the current dataset and fits string and
 * label texts to the column with dec_room, dec_pad and dec_cut. Widths are counted in display
 * columns, while the caps on stored text are in bytes. Visible rows count from 1 and are offset by
 * the grid's top_row.
 */
#include "dataeditor/de_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/fmt.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "unicode/utf8edit.h"
#include "unicode/utf8text.h"

namespace {

constexpr int DEC_STR_SHOWN = 2045;    // bytes of a string cell shown
constexpr int DEC_FIX_MAX = 2500;      // bytes of a repaired text
constexpr long DEC_EDIT_CHARS = 2500;  // characters a strL may hold to be edited in place
constexpr const char* DEC_ELLIPSIS = "\xE2\x80\xA6";

int dec_width(const std::string& s)
{
    // A negative width from u8_display_width falls back to the byte count, so callers never see a
    // negative size.
    const int w = u8_display_width(s.data(), static_cast<long>(s.size()));
    return w < 0 ? static_cast<int>(s.size()) : w;
}

// Cut to t display columns and "…" when wider than w.
void dec_cut(std::string& s, int w, int t)
{
    // With w 10 and t 9, a text of 12 columns keeps 9 and gains the ellipsis. A t of zero or less
    // leaves the text whole.
    if (dec_width(s) <= w || t <= 0) return;
    const long n = u8_prefix_for_cols(s.data(), static_cast<long>(s.size()), t);
    s.resize(static_cast<size_t>(std::max(0L, n)));
    s += DEC_ELLIPSIS;
}

// Blank-padded to w display columns on the justification's side.
void dec_pad(std::string& s, int w, bool left)
{
    const int have = dec_width(s);
    if (have >= w) return;
    const std::string blanks(static_cast<size_t>(w - have), ' ');
    s = left ? s + blanks : blanks + s;
}

// The strL value of a cell, or none.
const strl_gso* dec_strl(int32_t v, int64_t o)
{
    const dsablobdf* h = ds_strl_blob(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
    if (!h || !h->igso) return nullptr;
    const strl_gso* s = strl_igso_gso(h->igso);
    return s && !strl_is_status(s) ? s : nullptr;
}

std::string dec_repaired(const char* text, size_t n)
{
    long len = 0;
    const char* fixed = u8_fix_invalid(text, static_cast<long>(n), nullptr, &len, DEC_FIX_MAX);
    if (!fixed) return std::string(text, n);
    std::string out(fixed, static_cast<size_t>(len));
    // u8_fix_invalid may hand back the input pointer itself, which is not ours to free; only a new
    // buffer is released, after it has been copied.
    if (fixed != text) u8_free(fixed);
    return out;
}

// The capped width W of a column's texts: the format's, at most the
// column's room.
int dec_room(const deGrid* g, int64_t col, int w0)
{
    int w = std::min(w0, DEC_STR_SHOWN);
    // Two characters of the column are kept free: a width of 12 gives at most 10. A width of
    // exactly 2 is exempt, since it would leave no room at all.
    const int cw = deg_col_width(g, col);
    if (cw != 2 && cw - 2 < w) w = cw - 2;
    return w;
}

}  // namespace

int32_t deg_obs_number_width(int64_t obs)
{
    char buf[24];
    return snprintf(buf, sizeof buf, "%lld", static_cast<long long>(obs));
}

std::string deg_stub_text(const deGrid* g, int32_t visible_row)
{
    const int64_t o = deg_row_to_obs(g, static_cast<int64_t>(g->top_row) + visible_row - 1);
    if (o < 1 || o > static_cast<int64_t>(ds_N)) return {};
    char buf[24];
    snprintf(buf, sizeof buf, " %lld", static_cast<long long>(o));
    return buf;
}

double deg_stub_text_x(const deGrid* g, int32_t length) { return (g->stub_chars - length - 1) * g->char_width; }

bool deg_strl_not_editable(int32_t var, int64_t obs, deg_str_cell* info)
{
    deg_str_cell facts;
    const uint16_t t = ds_typ[var - 1];
    if (ds_is_strl(t)) {
        facts.is_strl = true;
        if (const strl_gso* s = dec_strl(var, obs)) {
            int64_t len = 0;
            const char* p = strl_gso_text(s, &len);
            facts.binary = s->type == STRL_BINARY;
            facts.width = len;
            // A character takes at least one byte, so values of 2,500 bytes or fewer need no
            // count. For longer ones at most DE_EDIT_MAX + 1 bytes are walked, however big the
            // strL is.
            const long head = static_cast<long>(std::min<int64_t>(len, DE_EDIT_MAX + 1));
            facts.not_editable = facts.binary || (len > DEC_EDIT_CHARS && u8_strlen(p, head) > DEC_EDIT_CHARS);
        } else {
            facts.width = 0;
        }
    } else if (ds_is_str(t)) {
        facts.width = t;
    }
    if (info) *info = facts;
    return facts.not_editable;
}

bool deg_cur_cell_not_editable(const deGrid* g, deg_str_cell* info)
{
    const int32_t v = deg_col_to_var(g, g->cur.col);
    const int64_t o = deg_row_to_obs(g, g->cur.row);
    if (!v || o < 1 || o > static_cast<int64_t>(ds_N)) {
        if (info) *info = deg_str_cell{};
        return false;
    }
    return deg_strl_not_editable(v, o, info);
}

bool deg_cell_display_text(deGrid* g, int64_t col, int32_t visible_row, bool pad, deg_cell_out* out)
{
    out->text.clear();
    out->ink = DE_INK_PLAIN;
    const int32_t v = deg_col_to_var(g, col);
    const int64_t o = deg_row_to_obs(g, static_cast<int64_t>(g->top_row) + visible_row - 1);
    // Set before the range test, so a false return still tells which observation and variable the
    // position mapped to.
    out->obs = o;
    out->var = v;
    if (!v || o < 1 || o > static_cast<int64_t>(ds_N)) return false;
    ++g->cells_read;
    const char* fmt = ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
    syn_fmt f{};
    const bool parsed = syn_fmt_parse(fmt, FMT_ALLOW_ANY, &f) == 0;
    out->left = parsed && f.justify < 0;
    const uint16_t t = ds_typ[v - 1];
    if (ds_is_string(t)) {
        out->ink = DE_INK_STRING;
        std::string s;
        if (ds_is_strl(t)) {
            const strl_gso* val = dec_strl(v, o);
            if (val && val->type == STRL_BINARY) {
                s = deg_binary_strl_text(val);
                if (s.size() > DEC_STR_SHOWN) s.resize(DEC_STR_SHOWN);
            } else if (val) {
                int64_t len = 0;
                const char* p = strl_gso_text(val, &len);
                s.assign(p, static_cast<size_t>(std::min<int64_t>(len, DEC_STR_SHOWN)));
            }
            if (deg_strl_not_editable(v, o)) out->ink = DE_INK_DIMMED;
        } else {
            char buf[ST_STR_MAX + 1];
            ds_get_str(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), buf);
            s = buf;
        }
        // The cut at 2,045 bytes above can split a multibyte character, so the text is repaired
        // before its columns are measured.
        s = dec_repaired(s.data(), s.size());
        const int w = dec_room(g, col, parsed ? static_cast<int>(f.width) : 9);
        if (pad) dec_pad(s, w, out->left);
        // At width 8 or more the ellipsis replaces the last column: 10 gives 9 and the ellipsis.
        // Below that the text keeps all w columns and the ellipsis follows them.
        dec_cut(s, w, w >= 8 ? w - 1 : w);
        out->text = std::move(s);
        return true;
    }
    if (!parsed) return true;
    const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
    const char* set_name = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    // When no set of that name is found, the value falls through to its plain format below.
    const vl_set* set = g->show_vlabels && set_name[0] ? vl_find(set_name) : nullptr;
    char buf[OUT_FMTBUF_SIZE + 1];
    if (set) {
        out->ink = DE_INK_LABEL;
        char label[2049];
        std::string s = str_trim(vl_label_of(set, label, 2048, sizeof label, x) ? label : fmt_to_str(buf, fmt, x));
        const int w = dec_room(g, col, static_cast<int>(f.width));
        // Labels are padded whatever pad says, unlike string texts.
        dec_pad(s, w, out->left);
        // Cut points by width: 12 keeps 11 columns, 6 and 7 keep 7, and 4 keeps 6.
        dec_cut(s, w, w >= 8 ? w - 1 : (w >= 6 ? 7 : w + 2));
        out->text = std::move(s);
        return true;
    }
    out->text = fmt_to_str(buf, fmt, x);
    return true;
}

void deg_page_texts(deGrid* g, std::vector<deg_cell_out>* cells)
{
    const size_t n = static_cast<size_t>(std::max(0, g->vis_rows)) * static_cast<size_t>(std::max(0, g->vis_cols));
    // An entry sits at (r - 1) * vis_cols + a - 1: with 5 columns, row 2 and column 3 is entry 7.
    // The result of the call is dropped because a cell outside the data has had its text cleared.
    cells->resize(n);
    size_t i = 0;
    for (int32_t r = 1; r <= g->vis_rows; ++r)
        for (int32_t a = 1; a <= g->vis_cols; ++a)
            deg_cell_display_text(g, static_cast<int64_t>(g->left_col) + a - 1, r, false, &(*cells)[i++]);
}
