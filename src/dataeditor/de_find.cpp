#include "dataeditor/de_find.h"

#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/fmt.h"
#include "core/output.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "unicode/loc_tables.h"
#include "unicode/ustr_search.h"

namespace {

// ICU wants some text to open a search on; every search starts from it.
const UChar* dfd_blank()
{
    static const UChar blank[2] = {u' ', 0};
    return blank;
}

// UTF-8 into buf (DE_FIND_UNITS + 1 units), cut to what fits; invalid
// bytes become U+FFFD. The units written, or -1.
int32_t dfd_to16(UChar* buf, const char* text)
{
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    u_strFromUTF8WithSub(buf, DE_FIND_UNITS, &len, text, -1, 0xFFFD, nullptr, &e);
    if (e == U_BUFFER_OVERFLOW_ERROR || e == U_STRING_NOT_TERMINATED_WARNING) len = DE_FIND_UNITS;
    else if (U_FAILURE(e)) return -1;
    buf[len] = 0;
    return len;
}

struct dfd_range {
    int64_t c1 = 1, c2 = 0, r1 = 1, r2 = 0;
    bool empty() const { return c1 > c2 || r1 > r2; }
};

// The selection's rectangle clipped to the grid, or the whole grid.
dfd_range dfd_range_of(const deGrid* g)
{
    const int64_t k = deg_ncols(g), n = g->nrows;
    dfd_range r;
    if (g->sel.kind != DE_SEL_CELL) {
        const int64_t c2 = std::min(g->sel.c2, k), r2 = std::min(g->sel.r2, n);
        r = {std::min(g->sel.c1, c2), c2, std::min(g->sel.r1, r2), r2};
        if (g->sel.c1 > k || g->sel.r1 > n) r.c2 = r.c1 - 1;
    } else {
        r = {1, k, 1, n};
    }
    return r;
}

// The buffers and the search object of one search, released on every way out.
struct dfd_state {
    std::unique_ptr<UChar[]> pattern{new UChar[DE_FIND_UNITS + 1]};
    std::unique_ptr<UChar[]> cell{new UChar[DE_FIND_UNITS + 1]};
    std::unique_ptr<char[]> str{new char[std::max<int>(ST_STR_MAX, OUT_FMTBUF_SIZE) + 1]};
    std::unique_ptr<char[]> folded{new char[DE_FIND_UNITS + 1]};
    UStringSearch* search = nullptr;
    ~dfd_state() { u16_search_close(search); }
};

// The engine counts as executing while a search runs, and the grid as busy.
struct dfd_busy {
    deGrid* g;
    uint8_t was_busy = engine_busy;
    explicit dfd_busy(deGrid* grid) : g(grid)
    {
        g->find_busy = 1;
        engine_busy = 1;
        g->find_wrapped = 0;
    }
    ~dfd_busy()
    {
        engine_busy = was_busy;
        g->find_busy = 0;
    }
};

// The collator strength of the options: primary with diacritics ignored
// (case goes with them), tertiary when case matters, else secondary.
int dfd_strength(const deg_find_opts& o)
{
    if (o.ignore_diacritics) return UCOL_PRIMARY;
    return o.match_case ? UCOL_TERTIARY : UCOL_SECONDARY;
}

bool dfd_printable(const char* s, int32_t* len)
{
    const char* p = s;
    for (; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) > 0x7E) return false;
    *len = static_cast<int32_t>(p - s);
    return true;
}

char dfd_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the collator orders printable ASCII as the root order does, so
// that texts of it compare as their bytes (case aside).
bool dfd_root_ascii(const UCollator* coll)
{
    UErrorCode e = U_ZERO_ERROR;
    if (ucol_getAttribute(coll, UCOL_ALTERNATE_HANDLING, &e) != UCOL_NON_IGNORABLE ||
        ucol_getAttribute(coll, UCOL_CASE_LEVEL, &e) != UCOL_OFF ||
        ucol_getAttribute(coll, UCOL_NUMERIC_COLLATION, &e) != UCOL_OFF || U_FAILURE(e))
        return false;
    USet* tailored = ucol_getTailoredSet(coll, &e);
    if (U_FAILURE(e) || !tailored) return false;
    USet* ascii = uset_open(0x20, 0x7E);
    const bool none = uset_containsNone(tailored, ascii);
    uset_close(ascii);
    uset_close(tailored);
    return none;
}

// The byte comparison the collator would make of two printable ASCII texts.
bool dfd_ascii_match(const deg_find_cell* c, const char* text, int32_t len)
{
    const int32_t m = c->plen;
    if (c->whole && len != m) return false;
    for (int32_t at = 0; at + m <= len; ++at) {
        int32_t i = 0;
        if (c->fold)
            while (i < m && dfd_lower(text[at + i]) == c->pattern[i]) ++i;
        else
            while (i < m && text[at + i] == c->pattern[i]) ++i;
        if (i == m) return true;
        if (c->whole) return false;
    }
    return false;
}

void dfd_show_found(deGrid* g, int64_t col, int64_t row)
{
    g->editing = 0;
    g->edit_keeps_text = 0;
    g->cur.row = static_cast<int32_t>(std::clamp<int64_t>(row, 1, std::max(1, g->nrows)));
    g->cur.col = static_cast<int32_t>(std::min<int64_t>(col, deg_ncols(g)));
    g->anchor = g->cur;
    g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
    g->left_col = std::max(1, deg_fit_left(g, g->cur.col));
    deg_show_current_cell(g);
    deg_layout(g);
    deg_cell_changed(g);
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
}

// Tests the columns of one row from first towards last (either way):
// the test's answer, 2 when none matched.
int32_t dfd_row(deGrid* g, deg_find_cell* c, int64_t row, int64_t first, int64_t last, bool forward, int64_t* hit_col)
{
    int32_t var = 0;
    int64_t obs = 0;
    for (int64_t col = first; forward ? col <= last : col >= last; col += forward ? 1 : -1) {
        const int32_t r = deg_find_cell_test(g, c, col, row, &var, &obs);
        if (r != 2) {
            *hit_col = col;
            return r;
        }
    }
    return 2;
}

}  // namespace

int32_t deg_find_cell_test(deGrid* g, deg_find_cell* c, int64_t col, int64_t row, int32_t* var, int64_t* obs)
{
    const int32_t v = deg_col_to_var(g, col);
    const int64_t o = deg_row_to_obs(g, row);
    if (g->find_cancel) return 0;
    if (++c->polls >= DE_FIND_POLL) {
        c->polls = 0;
        if (g->ui.pump) g->ui.pump(g->ui.ctx);
        if (g->find_cancel) return 0;
    }
    if (!v || o < 1 || o > static_cast<int64_t>(ds_N)) return 2;
    const uint16_t t = ds_typ[v - 1];
    const char* text = c->str;
    if (ds_is_string(t)) {
        ds_get_str(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), c->str);
    } else {
        if (!c->search) return 2;
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
        const char* set = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        const char* fmt = ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
        // Without a label set the plain rendering is the same text.
        if (g->show_vlabels && set[0]) fmt_num_vlab_to_str(c->str, fmt, set, x);
        else fmt_to_str(c->str, fmt, x);
        text = str_trim(c->str);
    }
    int32_t len = 0;
    if (!c->search) {
        if (text[0] != 0) return 2;
    } else if (c->ascii && dfd_printable(text, &len)) {
        if (!dfd_ascii_match(c, text, len)) return 2;
    } else {
        const int32_t n = dfd_to16(c->buf, text);
        if (n < 0 || !u16_search_set_text(c->search, c->buf, n)) return 2;
        if (c->whole) {
            int32_t plen = 0;
            const UChar* p = usearch_getPattern(c->search, &plen);
            if (!u16_coll_equal(u16_search_collator(c->search), p, plen, c->buf, n)) return 2;
        } else if (u16_search_first(c->search) < 0) {
            return 2;
        }
    }
    *var = v;
    *obs = o;
    return 1;
}

bool deg_find_next(deGrid* g, const char* text, const deg_find_opts& o, bool* released)
{
    if (released) *released = false;
    g->find_hit = -1;
    if (!text || g->find_busy) return false;
    dfd_state st;
    const int32_t plen = dfd_to16(st.pattern.get(), text);
    if (plen < 0) return false;
    g->find_cancel = 0;
    const dfd_range r = dfd_range_of(g);
    deg_find_cell cell;
    if (plen > 0) {
        st.search = u16_search_open(st.pattern.get(), plen, dfd_blank(), 1, loc_ui_locale(), nullptr);
        if (!st.search) return false;
        UCollator* coll = u16_search_collator(st.search);
        if (u16_coll_strength(coll) != dfd_strength(o)) {
            u16_coll_set_strength(coll, dfd_strength(o));
            u16_search_reset(st.search);
        }
        cell.search = st.search;
        int32_t n = 0;
        if (dfd_printable(text, &n) && n <= DE_FIND_UNITS && dfd_root_ascii(coll)) {
            cell.ascii = true;
            cell.fold = dfd_strength(o) != UCOL_TERTIARY;
            for (int32_t i = 0; i < n; ++i) st.folded[static_cast<size_t>(i)] = cell.fold ? dfd_lower(text[i]) : text[i];
            cell.pattern = st.folded.get();
            cell.plen = n;
        }
    }
    cell.whole = o.whole;
    cell.buf = st.cell.get();
    cell.str = st.str.get();

    int32_t result = 2;
    int64_t hit_row = 0, hit_col = 0;
    if (!r.empty()) {
        const int64_t start_row = g->cur.row >= r.r1 && g->cur.row <= r.r2 ? g->cur.row : r.r1;
        const int64_t cur_col = g->cur.col >= r.c1 && g->cur.col <= r.c2 ? g->cur.col : r.c1;
        const int64_t start_col = o.forward ? cur_col + 1 : cur_col - 1;
        const int64_t first = o.forward ? r.c1 : r.c2, last = o.forward ? r.c2 : r.c1;
        const int64_t step = o.forward ? 1 : -1;
        const dfd_busy busy(g);
        // The rest of the start row, then the rows after it to the end of
        // the range; then from the range's other end round to the start
        // row, which is searched whole (its current cell last).
        for (int64_t row = start_row; result == 2 && (o.forward ? row <= r.r2 : row >= r.r1); row += step) {
            result = dfd_row(g, &cell, row, row == start_row ? start_col : first, last, o.forward, &hit_col);
            hit_row = row;
        }
        if (result == 2) {
            g->find_wrapped = 1;
            for (int64_t row = o.forward ? r.r1 : r.r2; result == 2 && (o.forward ? row <= start_row : row >= start_row); row += step) {
                result = dfd_row(g, &cell, row, first, last, o.forward, &hit_col);
                hit_row = row;
            }
        }
    }
    if (g->release_pending && g->ui.release) {
        // The window went away while the search pumped its events.
        g->ui.release(g->ui.ctx, g);
        if (released) *released = true;
        return false;
    }
    if (result == 0) return false;
    g->find_hit = result == 1 ? 1 : 0;
    if (result == 1) dfd_show_found(g, hit_col, hit_row);
    return result == 1;
}
