/*
 * Counts two variables against each other, prints the table in panels that fit the line, and
 * computes the association statistics. The twoway record carries everything between steps: count
 * fills it, margins adds totals in a spare row and column, and display, matrices and statistics
 * then read it. Cells stay stored by category in order of first appearance, and sorting changes
 * only the position lists ro and co. The statistics work on a compact copy already in display
 * order. An exact test of a larger table runs before printing, and r() is cleared only after
 * printing has succeeded.
 */
#include "stats/tables/tab_twoway.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/matrix.h"
#include "stats/exact/fisher.h"
#include "stats/stats_common.h"
#include "stats/tables/tab_assoc.h"
#include "stats/tables/tab_oneway.h"
#include "stats/textwrap.h"

namespace {

constexpr int ROWS = 160, COLS = 20;
// One row beyond ROWS holds the column totals. The row totals need a column beyond the categories
// too, which is why the stride is larger than COLS.
constexpr int CELLS = (ROWS + 1) * TAB_STRIDE;

// The order here is the order of the lines within a table cell and within the key, and item_names
// must follow it.
enum item { IT_FREQ, IT_EXP, IT_CHI2, IT_LR, IT_ROW, IT_COL, IT_CELL, IT_COUNT };
const char* const item_names[IT_COUNT] = {"frequency",         "expected frequency", "chi2 contribution",
                                          "LR chi2 contribution", "row percentage", "column percentage",
                                          "cell percentage"};

// The state of one command. nr and nc are set after counting, and from then on index nr means the
// total row and nc the total column.
struct twoway {
    obs_select sel;
    var_cols cols;
    const stat_tab2_opts* o;
    stat_tab_dim rd, cd;
    std::vector<double> t;  // counts, stride 21
    // The last entry in use maps position nr (or nc) to the margin itself, so a loop that runs one
    // past the categories reaches the totals without a special case.
    std::vector<int32_t> ro, co;  // display position -> category, sentinel last
    int nr = 0, nc = 0;
    // Observations counted, each adding 1 whatever its weight. margins rescales an analytically
    // weighted table to this number.
    double N = 0;
    int strl_len = 0;
    bool items[IT_COUNT] = {};
    int n_items = 0;
    const vl_set* rset = nullptr;
    const vl_set* cset = nullptr;
    char rfmt[FMT_TEXT_MAX + 1] = "", cfmt[FMT_TEXT_MAX + 1] = "";
    bool commas = false;
    int H = 10;
};

const char* tw_fmt_of(uint32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
const char* tw_vlname_of(uint32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Takes category indexes, not display positions; r == nr or c == nc reads a margin once margins
// has run.
double tw_cell(const twoway& s, int r, int c) { return s.t[static_cast<size_t>(r) * TAB_STRIDE + c]; }

// True when the stored values can be read in blocks directly, with no string and no operator to
// apply for each observation.
bool plain_numeric(const var_cols& c, const stat_tab_dim& d)
{
    return !d.is_str && !var_col_operated(c, d.vl_index);
}

// ---- Counting on the threads -------------------------------------------------
//
// Each slice of the range finds its own categories of both variables, in
// the order they first appear in it, and counts its own table; the slices
// are then merged in order, their new categories appended as they come.
// A value first seen in slice k is new to the merge exactly when no earlier
// slice holds it, and slice k lists its new values in the order they first
// appear there, so the categories, their first observations and the counts
// are those of the loop over the observations one by one.

constexpr int64_t TW_SLICE_OBS = int64_t{1} << 18;     // observations of a slice
// 16 slices of 262,144 make 4,194,304 observations, which also fits the int32_t passed to the
// Break poll.
constexpr int64_t TW_CHUNK_OBS = 16 * TW_SLICE_OBS;        // between two polls of Break
constexpr int TW_SLOTS_LOG2 = 11;
// Must stay a power of two, as the probe wraps with a mask. With at most 160 keys in 2048 slots
// there is always an empty slot to end a search.
constexpr int TW_SLOTS = 1 << TW_SLOTS_LOG2;  // over twice the largest limit

// One variable's categories within a slice.
struct tw_slice_dim {
    struct slot {
        uint64_t key;
        // -1 marks an empty slot, so clearing resets this field alone and leaves stale keys
        // behind.
        int32_t cat;
    };
    slot slots[TW_SLOTS];
    uint64_t key[ROWS];
    // The observation where each value first appeared; the merge hands it on so that the table's
    // category gets the same first observation as a serial loop would give.
    int64_t first[ROWS];
    int32_t n = 0;

    void clear()
    {
        for (slot& x : slots) x.cat = -1;
        n = 0;
    }
    // The slice's category of the value with bits k seen at obs; -1 past
    // limit categories.
    int32_t find(uint64_t k, int64_t obs, int32_t limit)
    {
        // Multiplicative hashing: the top 11 bits of the product choose the starting slot, 0 to
        // 2047.
        size_t i = static_cast<size_t>((k * 0x9E3779B97F4A7C15ULL) >> (64 - TW_SLOTS_LOG2));
        for (;; i = (i + 1) & (TW_SLOTS - 1)) {
            // Keys are never removed singly, so an empty slot proves the value is new to this
            // slice.
            if (slots[i].cat < 0) break;
            if (slots[i].key == k) return slots[i].cat;
        }
        // Only a new value can fail here; values already held are still found when the slice is
        // full.
        if (n >= limit) return -1;
        slots[i] = {k, n};
        key[n] = k;
        first[n] = obs;
        return n++;
    }
};

// The result of one slice. It is written by a single thread and reused for the next chunk, since
// counting clears it first.
struct tw_slice_count {
    tw_slice_dim r, c;
    int64_t t[ROWS * COLS];
    int64_t n;
    bool over;  // more categories than the table may have
};

// The bits a category is keyed by (0 for -0), as the dimension keys them.
inline uint64_t tw_cat_bits(double x) { return std::bit_cast<uint64_t>(x == 0 ? 0.0 : x); }

// Counts lo to hi, both included. It writes only to sc, so slices can run side by side while s
// stays unchanged until the merge.
void tw_count_slice(twoway& s, int64_t lo, int64_t hi, tw_slice_count* sc)
{
    const bool with_missing = s.o->missing;
    sc->r.clear();
    sc->c.clear();
    std::memset(sc->t, 0, sizeof sc->t);
    sc->n = 0;
    sc->over = false;
    double x[EXPR_BLOCK_OBS], y[EXPR_BLOCK_OBS];
    for (int64_t obs = lo; obs <= hi;) {
        const int32_t n = expr_block_length(obs, hi);
        stat_tab_read_nums(&s.rd, obs, n, x);
        stat_tab_read_nums(&s.cd, obs, n, y);
        for (int32_t i = 0; i < n; ++i) {
            // Missing values sort from MV_SYS upward, so one comparison catches them all. The test
            // comes before find, so a skipped observation creates no category.
            if (!with_missing && (x[i] >= MV_SYS || y[i] >= MV_SYS)) continue;
            const int32_t r = sc->r.find(tw_cat_bits(x[i]), obs + i, s.rd.limit);
            const int32_t c = r < 0 ? -1 : sc->c.find(tw_cat_bits(y[i]), obs + i, s.cd.limit);
            // Either variable being over its limit ends the slice at once; the counts are then
            // partial, which is harmless because the merge reports 134.
            if (c < 0) {
                sc->over = true;
                return;
            }
            ++sc->t[r * COLS + c];
            ++sc->n;
        }
        obs += n;
    }
}

// The slices merged in order into the table; 0 or 134.
int32_t tw_merge_slice(twoway& s, const tw_slice_count& sc)
{
    // Maps from the slice's category numbers to the table's. If the table already has 1 as
    // category 0 and a slice saw 3 and then 1, rmap becomes {1, 0}.
    int32_t rmap[ROWS], cmap[COLS];
    for (int32_t i = 0; i < sc.r.n; ++i) {
        double v;
        std::memcpy(&v, &sc.r.key[i], sizeof v);
        rmap[i] = stat_tab_num_category(&s.rd, v, sc.r.first[i]);
        // stat_tab_num_category signals failure as a negated return code, so the sign is turned
        // back here.
        if (rmap[i] < 0) return -rmap[i];
    }
    for (int32_t i = 0; i < sc.c.n; ++i) {
        double v;
        std::memcpy(&v, &sc.c.key[i], sizeof v);
        cmap[i] = stat_tab_num_category(&s.cd, v, sc.c.first[i]);
        if (cmap[i] < 0) return -cmap[i];
    }
    double* t = s.t.data();
    for (int32_t r = 0; r < sc.r.n; ++r)
        for (int32_t c = 0; c < sc.c.n; ++c)
            if (const int64_t k = sc.t[r * COLS + c]) t[rmap[r] * TAB_STRIDE + cmap[c]] += static_cast<double>(k);
    s.N += static_cast<double>(sc.n);
    // The flag is needed in addition to the checks above: an overfull slice recorded exactly the
    // limit and stopped, so its recorded categories may all merge without an error.
    return sc.over ? 134 : 0;
}

// Two plain numeric variables, no weight, condition or subpopulation, over
// a range worth the threads: counted as above; 0, 1 on Break or 134.
int32_t tw_count_threads(twoway& s)
{
    const obs_select& sel = s.sel;
    std::vector<tw_slice_count> part;
    try {
        // One result per slice of a chunk, 16 in all, kept on the heap because each holds two hash
        // tables and a full count array.
        part.resize(static_cast<size_t>(TW_CHUNK_OBS / TW_SLICE_OBS));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int64_t o = sel.first; o <= sel.last;) {
        const int64_t n = std::min(TW_CHUNK_OBS, sel.last - o + 1);
        if (dm_poll_break(static_cast<int32_t>(n))) return 1;
        par_for(n, TW_SLICE_OBS, [&](int64_t k, int64_t lo, int64_t hi) {
            // lo and hi are offsets from o with hi excluded, while the slice counter wants its
            // last observation included, hence the - 1.
            tw_count_slice(s, o + lo, o + hi - 1, &part[static_cast<size_t>(k)]);
        });
        const int64_t pieces = par_slices(n, TW_SLICE_OBS);
        // Merging is serial and in slice order, after the threads are done; another order would
        // number categories and pick their first observations differently.
        for (int64_t k = 0; k < pieces; ++k)
            if (int32_t rc = tw_merge_slice(s, part[static_cast<size_t>(k)])) return err_rc(rc);
        o += n;
    }
    return 0;
}

// Chooses among three ways to count: threads, blocks of plain numbers, or one observation at a
// time for weights, strings and operators. Returns 0, 1 on Break or an error code, leaving
// categories in s.rd and s.cd and counts in s.t.
int32_t count(twoway& s)
{
    const obs_select& sel = s.sel;
    const stat_tab2_opts& o = *s.o;
    const bool weighted = sel.wt_kind != SYN_WT_NONE && sel.has_weight();
    double* t = s.t.data();
    int64_t obs = sel.first;
    // Threads are used from 4 slices, 1,048,576 observations, upward. The two limit checks matter
    // because the slice arrays have fixed ROWS and COLS sizes.
    if (plain_numeric(s.cols, s.rd) && plain_numeric(s.cols, s.cd) && !weighted && !sel.has_cond() && !o.subpop &&
        sel.last - sel.first + 1 >= 4 * TW_SLICE_OBS && par_threads() >= 2 && s.rd.limit <= ROWS && s.cd.limit <= COLS)
        return tw_count_threads(s);
    if (plain_numeric(s.cols, s.rd) && plain_numeric(s.cols, s.cd) && !weighted) {
        // Two plain numeric variables without weights: blocks of cells go
        // straight to the hashes.
        double x[EXPR_BLOCK_OBS], y[EXPR_BLOCK_OBS];
        while (obs <= sel.last) {
            const int32_t n = expr_block_length(obs, sel.last);
            stat_tab_read_nums(&s.rd, obs, n, x);
            stat_tab_read_nums(&s.cd, obs, n, y);
            for (int32_t i = 0; i < n; ++i) {
                const int64_t ob = obs + i;
                if (sel.has_cond() && !obs_meets_cond(sel, ob)) continue;
                if (!o.missing && (x[i] >= MV_SYS || y[i] >= MV_SYS)) continue;
                const int32_t r = stat_tab_num_category(&s.rd, x[i], ob);
                if (r < 0) return err_rc(-r);
                const int32_t c = stat_tab_num_category(&s.cd, y[i], ob);
                if (c < 0) return err_rc(-c);
                // Tested after both categories are registered, so values found only outside the
                // subpopulation still get a row or column, with zero counts. compact_table later
                // drops these for the statistics.
                if (o.subpop && ds_get_num(ds_current, o.subpop, static_cast<uint32_t>(ob)) == 0) continue;
                t[r * TAB_STRIDE + c] += 1;
                s.N += 1;
            }
            obs += n;
            // Break is looked at between blocks rather than for each observation.
            poll_counter += n;
            util_poll_tick();
            if (break_flag) return 1;
        }
        return 0;
    }
    for (; obs <= sel.last; ++obs) {
        double w;
        const int32_t st = stat_tab_obs_weight(sel, s.cols, o.missing, obs, &w);
        // A negative status means the observation is left out; a positive one is a return code and
        // is passed on as it is.
        if (st < 0) continue;
        if (st > 0) return st;
        if (s.rd.is_strl) {
            int64_t len = 0;
            ds_strl_text(ds_current, s.rd.var, static_cast<uint32_t>(obs), &len);
            // Remembers the longest text for the row label width, capped at 21 because the display
            // never uses more. It is taken before the subpop test, so excluded observations count
            // towards it too.
            s.strl_len = static_cast<int>(std::min<int64_t>(std::max<int64_t>(s.strl_len, len), 21));
        }
        const int32_t r = stat_tab_value_index(&s.rd, s.cols, obs);
        if (r < 0) return err_rc(-r);
        const int32_t c = stat_tab_value_index(&s.cd, s.cols, obs);
        if (c < 0) return err_rc(-c);
        if (o.subpop && ds_get_num(ds_current, o.subpop, static_cast<uint32_t>(obs)) == 0) continue;
        t[r * TAB_STRIDE + c] += w;
        // Adds 1 and not w, which keeps N apart from the sum of the weights.
        s.N += 1;
    }
    return 0;
}

// Must run exactly once, after nr and nc are set: the column totals are added into row nr, which
// counting left at zero. Sorting by totals and the compact table depend on it.
void margins(twoway& s)
{
    double* t = s.t.data();
    const int nr = s.nr, nc = s.nc;
    double grand = 0;
    for (int i = 0; i < nr; ++i) {
        double rt = 0;
        for (int j = 0; j < nc; ++j) {
            rt += t[i * TAB_STRIDE + j];
            t[nr * TAB_STRIDE + j] += t[i * TAB_STRIDE + j];
        }
        t[i * TAB_STRIDE + nc] = rt;
        grand += rt;
    }
    t[nr * TAB_STRIDE + nc] = grand;
    if (s.sel.wt_kind == SYN_WT_A && s.sel.has_weight() && s.N > 0) {
        // Scales the cells so that they sum to the number of observations. With weights summing to
        // 50 over 10 observations f is 0.2, and a cell of 15 becomes 3.
        const double f = s.N / grand;
        for (int i = 0; i <= nr; ++i)
            for (int j = 0; j <= nc; ++j) t[i * TAB_STRIDE + j] *= f;
        // Sets the corner to N exactly, without the rounding of the multiplication.
        t[nr * TAB_STRIDE + nc] = s.N;
    }
}

// Puts the display order in descending order of the margin total, equal
// totals keeping their order by value.
void sort_by_total(std::vector<int32_t>* order, int n, const std::function<double(int32_t)>& total)
{
    // Sorts the first n positions only, so the margin entry stays last.
    std::stable_sort(order->begin(), order->begin() + n, [&](int32_t a, int32_t b) { return total(a) > total(b); });
}

// Draws a box as wide as the longest name chosen. With "expected frequency" (18) the inside is 20
// wide and the right border stands in column 22; "frequency" (9) is centred after (20 - 9) / 2 = 5
// spaces.
void key(const twoway& s)
{
    int w = 0;
    for (int i = 0; i < IT_COUNT; ++i)
        if (s.items[i]) w = std::max(w, static_cast<int>(std::strlen(item_names[i])));
    out_newline();
    out_ovtx("{txt}");
    out_ovtxf("{c TLC}{hline %d}{c TRC}\n", w + 2);
    out_ovtxf("{c |} Key{col %d}{c |}\n", w + 4);
    out_ovtxf("{c LT}{hline %d}{c RT}\n", w + 2);
    for (int i = 0; i < IT_COUNT; ++i) {
        if (!s.items[i]) continue;
        const int len = static_cast<int>(std::strlen(item_names[i]));
        out_ovtxf("{c |}{space %d}{it:%s}{col %d}{c |}\n", (w + 2 - len) / 2, item_names[i], w + 4);
    }
    out_ovtxf("{c BLC}{hline %d}{c BRC}\n", w + 2);
}

// Each cell is 10 characters and a space, so a panel of n columns spans 11 * n, with h + 1 for the
// row label and its space.
void rule(int ncols, int h) { out_ovtxf("{txt}{hline %d}{c +}{hline %d}{c +}{hline 10}\n", h + 1, 11 * ncols); }

// The Pearson or likelihood-ratio contribution at category (r, c), the
// margins summing their row, column or whole table.
double contribution(const twoway& s, bool lr, int r, int c)
{
    const int nr = s.nr, nc = s.nc;
    const double n = tw_cell(s, nr, nc);
    if (n == 0) return MV_SYS;
    auto one = [&](int i, int j) {
        const double o = tw_cell(s, i, j), ri = tw_cell(s, i, nc), cj = tw_cell(s, nr, j);
        if (lr) return stat_tab_lr_term(o, ri, cj, n);
        const double e = ri * cj / n;
        // For o = 15, a row total of 20, a column total of 30 and n = 60, e is 10 and the result
        // is 25 / 10 = 2.5. A zero expected count gives missing instead of a division by zero.
        return e == 0 ? MV_SYS : (o - e) * (o - e) / e;
    };
    // A margin index widens the range to all rows (or columns) and an ordinary index gives a range
    // of one, so the corner sums the whole table.
    const int r0 = r == nr ? 0 : r, r1 = r == nr ? nr : r + 1;
    const int c0 = c == nc ? 0 : c, c1 = c == nc ? nc : c + 1;
    double sum = 0;
    for (int i = r0; i < r1; ++i)
        for (int j = c0; j < c1; ++j) {
            const double v = one(i, j);
            // One missing term makes the whole sum missing.
            if (v >= MV_SYS) return MV_SYS;
            sum += v;
        }
    return sum;
}

// Reads the value again from the category's representative observation, applying operators if the
// variable has them, so the data must not change between counting and display.
void show_value(const stat_tab_dim& d, const var_cols& c, const char* fmt, const vl_set* set, int32_t cat, int width)
{
    const int32_t rep = d.rep[static_cast<size_t>(cat)];
    if (d.is_str) {
        stat_tab_show_str(d.var, static_cast<uint32_t>(rep), width);
    } else {
        const double x = var_col_operated(c, d.vl_index) ? var_col_value(c, d.vl_index, rep)
                                                             : ds_get_num(ds_current, d.var, static_cast<uint32_t>(rep));
        fmt_show_vlab(fmt, set ? tw_vlname_of(d.var) : nullptr, width, x);
    }
}

// Margins need no case of their own: at c == nc the cell is the row total itself, so a nonzero
// row's percentage comes out as 100. Every item takes 11 characters, as rule expects.
void show_item(const twoway& s, int it, int r, int c)
{
    const double n = tw_cell(s, r, c), rt = tw_cell(s, r, s.nc), ct = tw_cell(s, s.nr, c), N = tw_cell(s, s.nr, s.nc);
    auto pct = [](double part, double whole) {
        out_text(fmt_num("%10.2f", whole == 0 ? MV_SYS : 100 * part / whole));
    };
    switch (it) {
    case IT_FREQ:
        if (s.commas)
            stat_tab_show_count_c(10, n);
        else
            stat_tab_show_count(10, n);
        out_text(" ");
        break;
    case IT_EXP: out_text(fmt_num("%10.1fc", N == 0 ? MV_SYS : rt * ct / N)); break;
    case IT_CHI2: out_text(fmt_num("%10.1f", contribution(s, false, r, c))); break;
    case IT_LR: out_text(fmt_num("%10.1f", contribution(s, true, r, c))); break;
    case IT_ROW: pct(n, rt); break;
    case IT_COL: pct(n, ct); break;
    case IT_CELL: pct(n, N); break;
    }
    if (it != IT_FREQ) out_text(" ");
}

int32_t tw_display(twoway& s)
{
    const stat_tab2_opts& o = *s.o;
    // Decided once from the grand total, so that all frequencies in the table share one style.
    s.commas = std::strchr(fmt_num("%12.0gc", tw_cell(s, s.nr, s.nc)), ',') != nullptr;
    const uint16_t rt = ds_typ[s.rd.var - 1];
    int H;
    if (rt == ST_STRL)
        H = s.strl_len;
    else if (ds_is_str(rt))
        H = rt;
    else
        H = s.rset ? vl_max_textlen(s.rset) : 0;
    // An unlabelled numeric variable arrives with 0 and gets 10; longer labels stop at 21.
    H = std::clamp(H, 10, 21);
    s.H = H;
    int per = s.nc;
    if (!o.wrap) {
        const int L = set_linesize;
        const int W = L < 40 ? 26 : (L <= 254 ? L - 14 : 240);
        // With a line size of 80, W is 66, and a label width of 10 gives (66 - 10) / 11 = 5
        // columns to a panel. At least one column is shown even when the label takes up the room.
        per = std::max(1, (W - H) / 11);
    }
    const uint32_t cvar = s.cd.var;
    const std::string title = str_label_or_name(static_cast<int32_t>(cvar));
    // Each panel repeats the row labels and the Total column.
    for (int first = 0; first < s.nc; first += per) {
        const int last = std::min(s.nc, first + per);
        const int k = last - first;
        if (out_newline()) return 1;
        str_wrap_header(static_cast<int32_t>(s.rd.var), H + 1, title.c_str(), 11 * k);
        for (int q = first; q < last; ++q) {
            out_text(" ");
            show_value(s.cd, s.cols, s.cfmt, s.cset, s.co[static_cast<size_t>(q)], 9);
            out_text(" ");
        }
        out_ovtx("{txt}{c |}     Total");
        if (out_newline()) return 1;
        rule(k, H);
        // Runs to nr inclusive; the last pass picks up the margin row through the sentinel in ro.
        for (int p = 0; p <= s.nr; ++p) {
            const int r = s.ro[static_cast<size_t>(p)];
            if (p == s.nr) {
                rule(k, H);
                out_spaces(H - 5);
                out_text("Total");
            } else {
                // Rows need a line between them only when each one spans several lines.
                if (s.n_items > 1 && p > 0) rule(k, H);
                out_ovtx("{txt}");
                show_value(s.rd, s.cols, s.rfmt, s.rset, r, H);
            }
            out_ovtx("{txt} {c |}");
            bool first_line = true;
            for (int it = 0; it < IT_COUNT; ++it) {
                if (!s.items[it]) continue;
                if (!first_line) {
                    // Blank space under the row label, as wide as the label and the space before
                    // the bar.
                    out_spaces(H + 1);
                    out_ovtx("{txt}{c |}");
                }
                first_line = false;
                out_ovtx("{res}");
                for (int q = first; q < last; ++q) show_item(s, it, r, s.co[static_cast<size_t>(q)]);
                out_ovtx("{txt}{c |}{res}");
                show_item(s, it, r, s.nc);
                out_ovtx("{txt}");
                if (out_newline()) return 1;
            }
        }
    }
    return out_newline() ? 1 : 0;
}

// Stores cells and category values in display order, without margins. The full table is used, so
// rows and columns emptied by subpop are kept here. The first matrix that cannot be defined ends
// the saving.
int32_t tw_save_matrices(const twoway& s)
{
    const stat_tab2_opts& o = *s.o;
    auto value = [&](const stat_tab_dim& d, int32_t cat) {
        const int32_t rep = d.rep[static_cast<size_t>(cat)];
        if (var_col_operated(s.cols, d.vl_index)) return var_col_value(s.cols, d.vl_index, rep);
        return ds_get_num(ds_current, d.var, static_cast<uint32_t>(rep));
    };
    if (!o.matcell.empty()) {
        mat_handle h;
        if (int32_t rc = mat_define(&h, o.matcell.c_str(), MAT_DENSE, s.nr, s.nc)) return rc;
        for (int i = 0; i < s.nr; ++i)
            for (int j = 0; j < s.nc; ++j) mat_put(&h, i, j, tw_cell(s, s.ro[static_cast<size_t>(i)], s.co[static_cast<size_t>(j)]));
    }
    if (!o.matrow.empty()) {
        mat_handle h;
        if (int32_t rc = mat_define(&h, o.matrow.c_str(), MAT_DENSE, s.nr, 1)) return rc;
        for (int i = 0; i < s.nr; ++i) mat_put(&h, i, 0, value(s.rd, s.ro[static_cast<size_t>(i)]));
    }
    if (!o.matcol.empty()) {
        mat_handle h;
        if (int32_t rc = mat_define(&h, o.matcol.c_str(), MAT_DENSE, 1, s.nc)) return rc;
        for (int j = 0; j < s.nc; ++j) mat_put(&h, 0, j, value(s.cd, s.co[static_cast<size_t>(j)]));
    }
    return 0;
}

// The table in display order with, under subpop, its empty rows and then
// its empty columns left out (the margins kept).
struct compact {
    // Same layout as the main table, with the totals in row nr and column nc of the reduced size.
    std::vector<double> t = std::vector<double>(CELLS, 0.0);
    int nr = 0, nc = 0;
};

compact compact_table(const twoway& s)
{
    compact k;
    std::vector<int> rows, cols;
    for (int p = 0; p < s.nr; ++p) {
        const int r = s.ro[static_cast<size_t>(p)];
        // The zero total is only a quick screen; the row is dropped once each of its cells is
        // found to be zero.
        if (s.o->subpop && tw_cell(s, r, s.nc) == 0) {
            bool empty = true;
            for (int j = 0; j < s.nc && empty; ++j) empty = tw_cell(s, r, j) == 0;
            if (empty) continue;
        }
        rows.push_back(r);
    }
    for (int q = 0; q < s.nc; ++q) {
        const int c = s.co[static_cast<size_t>(q)];
        // Columns are judged over the kept rows, and only if at least two of these remain.
        if (s.o->subpop && rows.size() >= 2 && tw_cell(s, s.nr, c) == 0) {
            bool empty = true;
            for (int r : rows) empty = empty && tw_cell(s, r, c) == 0;
            if (empty) continue;
        }
        cols.push_back(c);
    }
    k.nr = static_cast<int>(rows.size());
    k.nc = static_cast<int>(cols.size());
    // Appending the margin index last lets the copy below carry the totals along. They still fit,
    // since what was dropped held zeros only.
    rows.push_back(s.nr);
    cols.push_back(s.nc);
    for (int i = 0; i <= k.nr; ++i)
        for (int j = 0; j <= k.nc; ++j) k.t[static_cast<size_t>(i) * TAB_STRIDE + j] = tw_cell(s, rows[static_cast<size_t>(i)], cols[static_cast<size_t>(j)]);
    return k;
}

// Reports the error and its explanation itself and returns 134, so callers pass the code on
// without another err_rc.
int32_t too_big()
{
    err_rc(134);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 0 4 2}\n");
    out_text("There are too many values in this table\n");
    out_text("to compute the exact statistic in finite time.\n");
    out_ovtx("{p_end}\n");
    return 134;
}

// The exact tests take integer tables. Callers check that the grand total is within 2147483647
// first, as an out-of-range conversion would be undefined.
std::vector<int32_t> int_copy(const compact& k)
{
    std::vector<int32_t> t(CELLS, 0);
    for (int i = 0; i <= k.nr; ++i)
        for (int j = 0; j <= k.nc; ++j) t[static_cast<size_t>(i) * TAB_STRIDE + j] = static_cast<int32_t>(k.t[static_cast<size_t>(i) * TAB_STRIDE + j]);
    return t;
}

}  // namespace

// Runs the whole command. *clear_flag stays untouched on each return that comes before r() is
// cleared.
int32_t stat_tab_twoway(const obs_select& sel, const var_cols& cols, const stat_tab2_opts& o, bool* clear_flag)
{
    twoway s;
    s.sel = sel;
    s.cols = cols;
    s.o = &o;
    try {
        s.t.assign(CELLS, 0.0);
        s.ro.assign(ROWS + 1, 0);
        s.co.assign(COLS + 1, 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    s.items[IT_FREQ] = o.freq;
    s.items[IT_EXP] = o.expected;
    s.items[IT_CHI2] = o.cchi2;
    s.items[IT_LR] = o.clrchi2;
    s.items[IT_ROW] = o.row;
    s.items[IT_COL] = o.column;
    s.items[IT_CELL] = o.cell;
    for (bool it : s.items) s.n_items += it;
    const bool any_stat = o.chi2 || o.lrchi2 || o.V || o.gamma || o.taub || o.exact;
    // Nothing to print and nothing to test, so the data are not read at all.
    if (s.n_items == 0 && !any_stat) return break_flag ? 1 : 0;
    if (break_flag) return 1;
    if (int32_t rc = stat_tab_dim_init(&s.rd, cols, 0, ROWS)) return err_rc(rc);
    if (int32_t rc = stat_tab_dim_init(&s.cd, cols, 1, COLS)) return err_rc(rc);
    if (o.label) {
        if (!s.rd.is_str) s.rset = vl_find(tw_vlname_of(s.rd.var));
        if (!s.cd.is_str) s.cset = vl_find(tw_vlname_of(s.cd.var));
    }
    if (int32_t rc = count(s)) return rc;
    // last is the highest category number in use, so no categories at all gives a size of 0.
    s.nr = s.rd.last + 1;
    s.nc = s.cd.last + 1;
    // No observations is a note and not an error: r() is replaced with zeros and the return code
    // is 0.
    if (s.nr == 0 || s.nc == 0) {
        stat_clear_rresults();
        *clear_flag = false;
        for (const char* n : {"N", "r", "c"}) res_r_post_scalar(n, RES_ORDINARY, 0);
        res_legacy_slots[1] = res_legacy_slots[2] = res_legacy_slots[3] = 0;
        err_note_no_obs();
        return 0;
    }
    // A key setting of -1 leaves the choice to the program, which shows the key from two items up;
    // 1 forces it even for one.
    if (s.n_items > 0 && (o.key == 1 || (o.key == -1 && s.n_items >= 2))) key(s);
    // Sorting by value comes before sorting by total, because the stable sort keeps this order
    // among equal totals.
    stat_tab_sort_values(&s.rd, s.ro.data());
    stat_tab_sort_values(&s.cd, s.co.data());
    margins(s);
    if (o.rowsort) {
        const int nc = s.nc;
        sort_by_total(&s.ro, s.nr, [&](int32_t r) { return tw_cell(s, r, nc); });
    }
    if (o.colsort) {
        const int nr = s.nr;
        sort_by_total(&s.co, s.nc, [&](int32_t c) { return tw_cell(s, nr, c); });
    }
    fmt_merge_t("%9.0g", tw_fmt_of(s.rd.var), s.rfmt);
    fmt_merge_t("%9.0g", tw_fmt_of(s.cd.var), s.cfmt);

    // Fisher's exact test of a larger table runs before the table is shown,
    // so that its progress comes first; a test that cannot be made ends the
    // command there, its message next to its return code rather than above
    // a whole table.
    compact k = compact_table(s);
    const bool stats_ok = s.nr >= 2 && s.nc >= 2 && k.nr >= 2 && k.nc >= 2;
    int32_t exact_rc = 0;
    double p_exact = MV_SYS;
    // Judged on the full table, while the choice of test looks at the compact one. A 3 by 2 table
    // with a row emptied by subpop becomes 2 by 2, so it skips the larger test here and gets the 2
    // by 2 test at the end.
    const bool big_exact = o.exact && s.nr >= 2 && s.nc >= 2 && !(s.nr == 2 && s.nc == 2);
    if (big_exact) {
        if (tw_cell(s, s.nr, s.nc) > 2147483647.0) {
            exact_rc = too_big();
        } else if (k.nr > 1 && k.nc > 1 && !(k.nr == 2 && k.nc == 2)) {
            try {
                std::vector<int32_t> it = int_copy(k);
                exact_rc = stat_fisher_exact_rxc(it.data(), k.nr, k.nc, o.exact, o.nolog);
            } catch (const std::bad_alloc&) {
                exact_rc = err_rc(909);
            }
            // The test leaves its p-value in this slot. A local copy carries it past the display
            // and the clearing of r(), to be posted at the end.
            if (exact_rc == 0) p_exact = res_legacy_slots[8];
        }
    }
    // The 2 by 2 test runs only after the table, but its size limit is checked here so that a
    // refusal still comes before any table is printed.
    if (o.exact && stats_ok && k.nr == 2 && k.nc == 2 && k.t[2 * TAB_STRIDE + 2] > 2147483647.0) exact_rc = too_big();
    if (exact_rc) return exact_rc;
    if (s.n_items > 0)
        if (int32_t rc = tw_display(s)) return rc;

    stat_clear_rresults();
    *clear_flag = false;
    // The total is the weighted one where weights apply, and r and c count the full table,
    // including rows and columns emptied by subpop.
    res_r_post_scalar("N", RES_ORDINARY, tw_cell(s, s.nr, s.nc));
    res_r_post_scalar("r", RES_ORDINARY, s.nr);
    res_r_post_scalar("c", RES_ORDINARY, s.nc);
    res_legacy_slots[1] = tw_cell(s, s.nr, s.nc);
    res_legacy_slots[2] = s.nr;
    res_legacy_slots[3] = s.nc;
    if (int32_t rc = tw_save_matrices(s)) return rc;
    // A table with fewer than two rows or columns still succeeds, with its counts and matrices
    // stored but no statistics.
    if (!any_stat || !stats_ok) return break_flag ? 1 : 0;

    std::vector<int32_t> id(TAB_STRIDE);
    for (int i = 0; i < TAB_STRIDE; ++i) id[static_cast<size_t>(i)] = i;
    const double* t = k.t.data();
    if (o.chi2) stat_tab_chi2(0, t, k.nr, k.nc);
    if (o.lrchi2) stat_tab_chi2(1, t, k.nr, k.nc);
    if (o.V) stat_tab_cramers_v(t, k.nr, k.nc, id.data(), id.data());
    if (o.gamma) stat_tab_gamma(t, k.nr, k.nc, id.data(), id.data());
    if (o.taub) stat_tab_taub(t, k.nr, k.nc, id.data(), id.data());
    if (o.exact) {
        if (k.nr == 2 && k.nc == 2) {
            try {
                std::vector<int32_t> it = int_copy(k);
                exact_rc = stat_fisher_exact_2x2(it.data(), 2, 2, o.exact);
            } catch (const std::bad_alloc&) {
                exact_rc = err_rc(909);
            }
        } else if (p_exact < MV_SYS) {
            // Reached when the larger test was made earlier; a p-value still missing means it was
            // not, and nothing is posted.
            res_r_post_scalar("p_exact", RES_ORDINARY, p_exact);
            res_legacy_slots[8] = p_exact;
            stat_tab_stat_line("Fisher's exact", 0, -1, 3, MV_SYS, p_exact);
        }
    }
    if (break_flag) return 1;
    return exact_rc;
}
