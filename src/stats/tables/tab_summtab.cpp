/*
 * Summarizes one response variable within the categories of one or two grouping variables, prints
 * the table, and can follow it with an analysis of variance and pairwise comparisons of the means.
 * run() drives it all through one summ_work: accumulate() first finds the cells with their counts
 * and sums, then takes the squared deviations about the finished means. sort_cells() must come
 * next, since the tables and the list of groups walk the cells in its order. cell_stats() turns
 * sums into displayed statistics, and anova() and compare() work from those figures alone, without
 * reading the data again.
 */
#include "stats/tables/tab_summtab.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "numeric/convert.h"
#include "numeric/dist_beta.h"
#include "numeric/elementary.h"
#include "numeric/gammadist.h"
#include "numeric/ksum.h"
#include "stats/stats_common.h"
#include "stats/tables/tab_oneway.h"
#include "stats/textwrap.h"

namespace {

// The most cells a table may have, counted as combinations that occur; the 376th gives error 134.
// The hash table in accumulate_fast() is sized from this limit, so raising it means raising SLOTS
// too.
constexpr int32_t MAX_CELLS = 375;
constexpr int64_t SUMM_GRAIN = 1 << 16;  // observations per piece on the threads

// The options, with what the engine settles: whether the weights are
// analytic and whether the totals are shown with commas.
struct summ_opts : stat_summtab_opts {
    bool aweights = false;
    // Settled in run() once the total is known, so they hold no useful value while the data are
    // being summed.
    bool freq_commas = false, obs_commas = false;
};

// Compensated sums of one cell, of a row or column total, or of the table.
struct summ_acc {
    stat_ksum sum;   // w y
    double sumsq = 0;
    // Filled only in the second pass, when the mean is known. merge() leaves it out on purpose:
    // deviations about a cell's mean do not add up to deviations about a row's or the table's
    // mean.
    stat_ksum ss;    // w (y - mean)^2
    stat_ksum w;     // normalised weights
    int64_t count = 0;
    // Stands for the cell's category when a label is shown: its value is read back from this
    // observation. Margins made by merge() keep -1 and must not be used for that.
    int32_t rep = -1;  // first observation
    int32_t rcat = 0, ccat = 0;
    // Adds the totals of another accumulator, so o.w must be final first; without weights
    // accumulate() fills w from the counts just before merging.
    void merge(const summ_acc& o)
    {
        sum.add(o.sum.total());
        sumsq += o.sumsq;
        w.add(o.w.total());
        count += o.count;
    }
    double mean() const
    {
        // No weight means no mean: the missing value comes back instead of a division by zero, and
        // the second pass tests for it before taking deviations.
        const double wc = w.total();
        return wc > 0 ? sum.total() / wc : MV_SYS;
    }
};

// Defaults describe an empty cell: mean and standard deviation missing, frequency and observations
// 0. two_group_table() prints exactly this for a combination that never occurs.
struct summ_stats {
    double mean = MV_SYS, sd = MV_SYS, freq = 0, ss = 0;
    int64_t obs = 0;
};

// Everything one run shares. Categories are numbered in order of first appearance, and cells,
// grid, rows and cols are all indexed by those numbers; rrank and crank translate them into
// positions by value for display.
struct summ_work {
    obs_select sel;
    var_cols elems;   // the varlist's elements
    uint32_t yvar = 0;
    int32_t y_elem = -1;  // the response's varlist element (oneway), else -1
    int32_t r_elem = 0, c_elem = -1;
    stat_tab_dim rd, cd;
    bool weighted = false, aweights = false;
    double total_raw = 0;   // sum of raw weights
    // Raw weights are divided by this, so the normalised weights of the entering observations sum
    // to n.
    double mean_w = 1;
    int64_t n = 0;
    std::vector<summ_acc> cells;      // in order of first appearance
    // Holds -1 where no cell exists. A row is only as long as the highest column category seen in
    // it, so check its size before indexing.
    std::vector<std::vector<int32_t>> grid;  // row category -> column category -> cell
    std::vector<int32_t> order;       // cells sorted by row then column value
    std::vector<summ_acc> rows, cols;  // by category
    summ_acc all;
    std::vector<int32_t> rrank, crank;  // rank of each category by value
};

const char* st_fmt_of(uint32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
const char* st_vlname_of(uint32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
const char* st_name_of(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// A response given as a varlist element is read through that element, which covers time-series
// operators; otherwise the variable's stored cell is read directly.
double y_value(const summ_work& s, int64_t obs)
{
    if (s.y_elem >= 0) return var_col_value(s.elems, s.y_elem, obs);
    return ds_get_num(ds_current, s.yvar, static_cast<uint32_t>(obs));
}

double dim_value(const summ_work& s, const stat_tab_dim& d, int64_t obs)
{
    return var_col_value(s.elems, d.vl_index, obs);
}

// For strings, empty counts as missing: a long string by its length, a fixed one by its first
// byte. Numeric values are missing from MV_SYS upward, which takes in the extended missing codes
// as well.
bool group_missing(const summ_work& s, const stat_tab_dim& d, int64_t obs)
{
    if (!d.is_str) return dim_value(s, d, obs) >= MV_SYS;
    if (d.is_strl) {
        int64_t len = 0;
        ds_strl_text(ds_current, d.var, static_cast<uint32_t>(obs), &len);
        return len == 0;
    }
    return *ds_cell_ptr(ds_current, d.var, static_cast<uint32_t>(obs)) == 0;
}

// Whether obs enters, with its raw weight in *w (1 without weights).
bool obs_enters(const summ_work& s, const summ_opts& o, int64_t obs, double* w, double* y)
{
    const obs_select& sel = s.sel;
    // The cheaper exclusions and the condition come before the response is read. *w and *y are
    // meaningful to the caller only when the result is true.
    if (sel.has_cond() && !obs_meets_cond(sel, obs)) return false;
    *w = 1;
    if (s.weighted) {
        *w = obs_weight_value(sel, obs);
        // Written as a negated comparison so that zero, negative and NaN weights all fail; the
        // second test drops missing weights, which are large positive numbers.
        if (!(*w > 0) || *w >= MV_SYS) return false;
    }
    *y = y_value(s, obs);
    if (*y >= MV_SYS) return false;
    if (!o.missing) {
        if (group_missing(s, s.rd, obs)) return false;
        if (s.c_elem >= 0 && group_missing(s, s.cd, obs)) return false;
    }
    return true;
}

// The cell of row category r and column category c, made when new.
int32_t cell_of(summ_work& s, int32_t r, int32_t c, int64_t obs)
{
    // The grid grows on demand in both directions. Its rows are resized before k is bound to an
    // element, because a later resize would leave the reference dangling.
    if (static_cast<size_t>(r) >= s.grid.size()) s.grid.resize(static_cast<size_t>(r) + 1);
    auto& row = s.grid[static_cast<size_t>(r)];
    if (static_cast<size_t>(c) >= row.size()) row.resize(static_cast<size_t>(c) + 1, -1);
    int32_t& k = row[static_cast<size_t>(c)];
    if (k < 0) {
        // Checked only when a new cell is needed, so a table of exactly 375 cells keeps taking
        // observations. Errors are returned as negated codes because 0 and above are cell indexes.
        if (static_cast<int32_t>(s.cells.size()) >= MAX_CELLS) return -134;
        k = static_cast<int32_t>(s.cells.size());
        summ_acc a;
        a.rep = static_cast<int32_t>(obs);
        a.rcat = r;
        a.ccat = c;
        s.cells.push_back(a);
    }
    // An index rather than a pointer is handed back, since adding a later cell can move the whole
    // vector.
    return k;
}

// Finds the cell of one observation by its category in each dimension, adding categories and the
// cell as needed. With a single grouping variable the column category is 0 throughout. A negative
// result is a negated error code.
int32_t cell_index(summ_work& s, int64_t obs)
{
    const int32_t r = stat_tab_value_index(&s.rd, s.elems, obs);
    if (r < 0) return r;
    int32_t c = 0;
    if (s.c_elem >= 0) {
        c = stat_tab_value_index(&s.cd, s.elems, obs);
        if (c < 0) return c;
    }
    return cell_of(s, r, c, obs);
}

// True when the element is a bare variable without operators, so its values can be read in blocks
// straight from the store; accumulate() requires this before it uses threads.
bool plain(const var_cols& c, int32_t elem) { return !var_col_operated(c, elem); }

// One piece's cells, found by their values in order of first appearance,
// with their counts and sums.
struct summ_local_cell {
    // Kept as values, not category numbers: category numbers belong to the shared dimensions,
    // which the threads must not change. The join looks them up afterwards.
    double x, z;     // row and column values
    int64_t rep;     // first observation
    int64_t count = 0;
    stat_ksum sum;
    double sumsq = 0;
};

struct summ_piece {
    std::vector<summ_local_cell> cells;
    // Set by a worker that meets one cell too many. The worker only records it; the error itself
    // is raised on the calling thread when the pieces are joined.
    bool overflow = false;
};

// The hash key of a value. Negative zero equals zero but has different bits, so both are mapped to
// 0.0; otherwise one category would split into two local cells.
uint64_t summ_bits(double v) { return std::bit_cast<uint64_t>(v == 0 ? 0.0 : v); }

// Without weights and with plain numeric variables: each piece of the
// observations finds its own cells on the threads; the pieces are then
// joined in order, so that cells, categories and their first observations
// come out as one pass would give them, and the sums add in piece order.
int32_t accumulate_fast(summ_work& s, const summ_opts& o, std::vector<int32_t>* idx)
{
    const obs_select& sel = s.sel;
    stat_tab_dim yd;
    yd.var = s.yvar;
    const bool two = s.c_elem >= 0;
    const int64_t span = static_cast<int64_t>(idx->size());
    // The condition is evaluated here, on the engine's thread.
    std::vector<uint8_t> keep;
    if (sel.has_cond()) {
        // keep stays empty when there is no condition, and the workers take that to mean that no
        // observation is excluded by one.
        keep.resize(static_cast<size_t>(span));
        for (int64_t j = 0; j < span; ++j) {
            keep[static_cast<size_t>(j)] = obs_meets_cond(sel, sel.first + j) ? 1 : 0;
            util_poll_tick();
            if (break_flag) return 1;
        }
    }
    // Must use the same span and grain as both par_for calls below: out has one entry per piece,
    // and the last pass relies on piece p covering the same observations as in the first.
    const int64_t pieces = par_slices(span, SUMM_GRAIN);
    std::vector<summ_piece> out(static_cast<size_t>(pieces));
    constexpr size_t SLOTS = 1024;  // over twice the most cells
    par_for(span, SUMM_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        summ_piece& po = out[static_cast<size_t>(piece)];
        struct slot {
            uint64_t rk, ck;
            int32_t id;
        };
        // A slot is free when its id is -1. The keys cannot mark it, because key 0 is the
        // legitimate key of the value 0.
        std::vector<slot> slots(SLOTS, slot{0, 0, -1});
        // z starts as zeros and is refilled only with two grouping variables. With one, every
        // observation then has the same column key and passes the missing test on z.
        double y[EXPR_BLOCK_OBS], x[EXPR_BLOCK_OBS], z[EXPR_BLOCK_OBS] = {};
        for (int64_t j = lo; j < hi;) {
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(EXPR_BLOCK_OBS, hi - j));
            const int64_t obs = sel.first + j;
            stat_tab_read_nums(&yd, obs, n, y);
            stat_tab_read_nums(&s.rd, obs, n, x);
            if (two) stat_tab_read_nums(&s.cd, obs, n, z);
            for (int32_t i = 0; i < n; ++i) {
                if (!keep.empty() && !keep[static_cast<size_t>(j + i)]) continue;
                if (y[i] >= MV_SYS) continue;
                // Grouping values that are missing drop the observation unless the missing option
                // keeps them as categories of their own.
                if (!o.missing && (x[i] >= MV_SYS || z[i] >= MV_SYS)) continue;
                const uint64_t rk = summ_bits(x[i]), ck = summ_bits(z[i]);
                // The shift by 54 leaves the top 10 bits of the mixed key, 0 to 1023, one per
                // slot. Collisions move on to the next slot, wrapping at the end; with at most 375
                // of 1024 slots taken, a free one is always reached and the search ends.
                size_t h = static_cast<size_t>(((rk * 0x9E3779B97F4A7C15ULL) ^ (ck * 0xC2B2AE3D27D4EB4FULL)) >> 54) & (SLOTS - 1);
                while (slots[h].id >= 0 && (slots[h].rk != rk || slots[h].ck != ck)) h = (h + 1) & (SLOTS - 1);
                if (slots[h].id < 0) {
                    // More than 375 combinations in one piece already means too many for the
                    // table, so the piece stops early and the rest of its observations keep index
                    // -1.
                    if (po.cells.size() >= static_cast<size_t>(MAX_CELLS)) {
                        po.overflow = true;
                        return;
                    }
                    slots[h] = {rk, ck, static_cast<int32_t>(po.cells.size())};
                    po.cells.push_back(summ_local_cell{x[i], z[i], obs + i, 0, stat_ksum{}, 0});
                }
                // For now idx holds the number local to this piece. Pieces write disjoint ranges
                // of idx, so no lock is needed.
                const int32_t id = slots[h].id;
                (*idx)[static_cast<size_t>(j + i)] = id;
                summ_local_cell& c = po.cells[static_cast<size_t>(id)];
                ++c.count;
                c.sum.add(y[i]);
                c.sumsq += y[i] * y[i];
            }
            j += n;
        }
    });
    std::vector<std::vector<int32_t>> to_global(static_cast<size_t>(pieces));
    // Runs on one thread and in piece order, which is what makes category and cell numbers
    // independent of how the threads were scheduled. For example, a cell that is local number 2 in
    // piece 1 may already be cell 0 of the table from piece 0; to_global[1][2] then records 0.
    for (int64_t p = 0; p < pieces; ++p) {
        const summ_piece& po = out[static_cast<size_t>(p)];
        if (po.overflow) return err_rc(134);
        for (const summ_local_cell& lc : po.cells) {
            const int32_t r = stat_tab_num_category(&s.rd, lc.x, lc.rep);
            if (r < 0) return err_rc(-r);
            int32_t c = 0;
            if (two) {
                c = stat_tab_num_category(&s.cd, lc.z, lc.rep);
                if (c < 0) return err_rc(-c);
            }
            // lc.rep is the first observation of the cell in its piece. The earliest piece holding
            // the cell creates it, so the stored one is the first of the whole range.
            const int32_t k = cell_of(s, r, c, lc.rep);
            if (k < 0) return err_rc(-k);
            summ_acc& a = s.cells[static_cast<size_t>(k)];
            a.count += lc.count;
            a.sum.add(lc.sum.total());
            a.sumsq += lc.sumsq;
            to_global[static_cast<size_t>(p)].push_back(k);
        }
    }
    par_for(span, SUMM_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        const std::vector<int32_t>& g = to_global[static_cast<size_t>(piece)];
        for (int64_t j = lo; j < hi; ++j) {
            int32_t& k = (*idx)[static_cast<size_t>(j)];
            // Replaces local numbers by table numbers; -1 stays, marking observations that take no
            // part in the second pass.
            if (k >= 0) k = g[static_cast<size_t>(k)];
        }
    });
    // The workers do not poll for Break, so the observations they handled are credited to the poll
    // counter here, at most 1048576 of them, before one tick.
    poll_counter += static_cast<int32_t>(std::min<int64_t>(span, 1 << 20));
    util_poll_tick();
    return break_flag ? 1 : 0;
}

// Fills the cells, margins and table total of s in two passes over the data, with a pass over the
// weights before them when there are any. Returns 0, 1 on Break, or an error code. Every step
// depends on the one before: mean weight, cell sums, margins from cells, means, then squared
// deviations.
int32_t accumulate(summ_work& s, const summ_opts& o)
{
    const obs_select& sel = s.sel;
    double w, y;
    // The mean weight has to be known before any cell is summed, hence the extra pass. Raw weights
    // 1 and 3 give a total of 4 and a mean of 2, and the cells then receive 0.5 and 1.5, which sum
    // to the 2 observations.
    if (s.weighted) {
        stat_ksum raw;
        int64_t cnt = 0;
        for (int64_t obs = sel.first; obs <= sel.last; ++obs) {
            if (!obs_enters(s, o, obs, &w, &y)) continue;
            // Weights other than analytic ones must be whole numbers. Only observations that enter
            // are tested, so a fractional weight on an excluded one does no harm.
            if (!s.aweights && w != std::floor(w)) return err_rc(401);
            raw.add(w);
            ++cnt;
            util_poll_tick();
            if (break_flag) return 1;
        }
        s.total_raw = raw.total();
        s.mean_w = cnt > 0 ? s.total_raw / static_cast<double>(cnt) : 1;
    }
    const size_t span = static_cast<size_t>(std::max<int64_t>(0, sel.last - sel.first + 1));
    // The cell of each observation in the range, -1 for those that do not enter. The second pass
    // uses it instead of testing conditions and looking up categories again.
    std::vector<int32_t> idx(span, -1);
    std::vector<double> nw;
    if (s.weighted) nw.assign(span, 0);
    // The threaded path needs block reads of plain numeric cells and counts in place of weights.
    // Strings, operators or weights in any role send the data through the loop below, one
    // observation at a time.
    const bool fast = !s.weighted && !s.rd.is_str && plain(s.elems, s.r_elem) && (s.c_elem < 0 || (!s.cd.is_str && plain(s.elems, s.c_elem))) &&
                      (s.y_elem < 0 || plain(s.elems, s.y_elem)) && ds_is_numeric(ds_typ[s.yvar - 1]);
    if (fast) {
        if (int32_t rc = accumulate_fast(s, o, &idx)) return rc;
    }
    // Skipped entirely after the fast path, whose cells, counts and idx are already complete.
    for (int64_t obs = sel.first; obs <= sel.last && !fast; ++obs) {
        util_poll_tick();
        if (break_flag) return 1;
        if (!obs_enters(s, o, obs, &w, &y)) continue;
        const int32_t k = cell_index(s, obs);
        if (k < 0) return err_rc(-k);
        const size_t i = static_cast<size_t>(obs - sel.first);
        idx[i] = k;
        summ_acc& a = s.cells[static_cast<size_t>(k)];
        ++a.count;
        if (s.weighted) {
            w /= s.mean_w;
            nw[i] = w;
            a.w.add(w);
            a.sum.add(w * y);
            a.sumsq += w * y * y;
        } else {
            a.sum.add(y);
            a.sumsq += y * y;
        }
    }
    for (summ_acc& a : s.cells) {
        // Without weights each observation weighs 1, so the sum of weights is the count, set
        // exactly. This has to precede the merging below, which reads w.
        if (!s.weighted) a.w.sum = static_cast<double>(a.count), a.w.comp = 0;
        s.n += a.count;
    }
    if (!s.weighted) s.total_raw = static_cast<double>(s.n);
    // Margins and the table: their sums from the cells, their sums of
    // squares in the same pass as the cells', about their own means.
    s.rows.assign(static_cast<size_t>(s.rd.last + 1), summ_acc{});
    // With one grouping variable there is a single column category, 0, to which all cells belong.
    s.cols.assign(static_cast<size_t>(s.c_elem >= 0 ? s.cd.last + 1 : 1), summ_acc{});
    s.all = summ_acc{};
    for (const summ_acc& a : s.cells) {
        s.rows[static_cast<size_t>(a.rcat)].merge(a);
        s.cols[static_cast<size_t>(a.ccat)].merge(a);
        s.all.merge(a);
    }
    // Normalised weights sum to the number of observations by construction; setting that number
    // directly removes the rounding left by adding them up.
    s.all.w = stat_ksum{};
    s.all.w.sum = static_cast<double>(s.n);
    std::vector<double> cm(s.cells.size()), rm(s.rows.size()), km(s.cols.size());
    for (size_t k = 0; k < s.cells.size(); ++k) cm[k] = s.cells[k].mean();
    for (size_t k = 0; k < s.rows.size(); ++k) rm[k] = s.rows[k].mean();
    for (size_t k = 0; k < s.cols.size(); ++k) km[k] = s.cols[k].mean();
    const double gm = s.all.mean();
    if (fast) {
        // The sums of squares over pieces on the threads: each piece its
        // own compensated sums, added in piece order.
        stat_tab_dim yd;
        yd.var = s.yvar;
        const size_t nc = s.cells.size(), nr = s.rows.size(), nk = s.cols.size();
        // Each piece owns one run of sums laid out as cells, rows, columns, table. With 6 cells, 2
        // rows and 3 columns the width is 12: row 1 is at 6 + 1 = 7, column 2 at 6 + 2 + 2 = 10
        // and the table at 11.
        const size_t width = nc + nr + nk + 1;
        const int64_t pieces = par_slices(static_cast<int64_t>(span), SUMM_GRAIN);
        std::vector<stat_ksum> part(static_cast<size_t>(pieces) * width);
        const bool two = s.c_elem >= 0;
        par_for(static_cast<int64_t>(span), SUMM_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
            double yy[EXPR_BLOCK_OBS];
            stat_ksum* acc = part.data() + static_cast<size_t>(piece) * width;
            for (int64_t j = lo; j < hi;) {
                const int32_t n = static_cast<int32_t>(std::min<int64_t>(EXPR_BLOCK_OBS, hi - j));
                stat_tab_read_nums(&yd, s.sel.first + j, n, yy);
                for (int32_t i = 0; i < n; ++i) {
                    const int32_t k = idx[static_cast<size_t>(j + i)];
                    // An index of -1 covers every reason for exclusion, including a missing
                    // response, so v needs no test of its own here.
                    if (k < 0) continue;
                    const summ_acc& a = s.cells[static_cast<size_t>(k)];
                    const double v = yy[i];
                    acc[k].add((v - cm[static_cast<size_t>(k)]) * (v - cm[static_cast<size_t>(k)]));
                    // Margins get sums of squares only when there are two grouping variables; the
                    // one-way table shows no row or column margins and never reads them.
                    if (two) {
                        const double r = v - rm[static_cast<size_t>(a.rcat)], c = v - km[static_cast<size_t>(a.ccat)];
                        acc[nc + static_cast<size_t>(a.rcat)].add(r * r);
                        acc[nc + nr + static_cast<size_t>(a.ccat)].add(c * c);
                    }
                    acc[width - 1].add((v - gm) * (v - gm));
                }
                j += n;
            }
        });
        // Added in piece order, not in order of completion, because floating-point sums depend on
        // order and the results should not vary between runs.
        for (int64_t p = 0; p < pieces; ++p) {
            const stat_ksum* acc = part.data() + static_cast<size_t>(p) * width;
            for (size_t k = 0; k < nc; ++k) s.cells[k].ss.add(acc[k].total());
            if (two) {
                for (size_t k = 0; k < nr; ++k) s.rows[k].ss.add(acc[nc + k].total());
                for (size_t k = 0; k < nk; ++k) s.cols[k].ss.add(acc[nc + nr + k].total());
            }
            s.all.ss.add(acc[width - 1].total());
        }
        return break_flag ? 1 : 0;
    }
    for (int64_t obs = sel.first; obs <= sel.last; ++obs) {
        const size_t i = static_cast<size_t>(obs - sel.first);
        const int32_t k = idx[i];
        if (k < 0) continue;
        util_poll_tick();
        if (break_flag) return 1;
        y = y_value(s, obs);
        w = s.weighted ? nw[i] : 1;
        summ_acc& a = s.cells[static_cast<size_t>(k)];
        auto dev = [&](summ_acc* t, double m) {
            // A missing mean belongs to an accumulator without weight; taking deviations from it
            // would put huge numbers into the sum.
            if (m < MV_SYS) t->ss.add(w * (y - m) * (y - m));
        };
        dev(&a, cm[static_cast<size_t>(k)]);
        if (s.c_elem >= 0) {
            dev(&s.rows[static_cast<size_t>(a.rcat)], rm[static_cast<size_t>(a.rcat)]);
            dev(&s.cols[static_cast<size_t>(a.ccat)], km[static_cast<size_t>(a.ccat)]);
        }
        dev(&s.all, gm);
    }
    return 0;
}

// Turns the sums of a cell, a margin or the table into the figures displayed. An accumulator
// without weight gives the defaults of an empty cell.
summ_stats cell_stats(const summ_work& s, const summ_acc& a)
{
    summ_stats r;
    const double wc = a.w.total();
    if (!(wc > 0)) return r;
    r.mean = a.sum.total() / wc;
    double v = a.ss.total() / wc;
    r.ss = a.ss.total();
    double np;
    if (!s.weighted) {
        r.freq = static_cast<double>(a.count);
        r.obs = a.count;
        np = static_cast<double>(a.count);
    } else {
        // Brings normalised weight back to the raw scale. With raw weights 1 and 3, the cell of
        // the second holds 1.5 of n = 2 and the raw total is 4, so its frequency is 1.5 / 2 * 4 =
        // 3.
        r.freq = wc / static_cast<double>(s.n) * s.total_raw;
        if (s.aweights) {
            r.obs = a.count;
            np = static_cast<double>(a.count);
        } else {
            // Under these weights each unit of weight counts as an observation. Rounding removes
            // the trace of dividing by the mean weight and multiplying back.
            r.obs = static_cast<int64_t>(num_round(r.freq, 1));
            np = r.freq;
            // ss was summed with normalised weights, so it is rescaled to match the raw counts: in
            // the example above by 3 / 1.5 = 2. The analysis of variance needs sums of squares and
            // degrees of freedom on the same scale.
            r.ss *= r.freq / wc;
        }
    }
    // Changes the divisor from np to np - 1. The values 1 and 3 have ss 2 and v = 2 / 2 = 1, which
    // becomes 1 * 2 / 1 = 2, a standard deviation of 1.414. Below 2 observations v is left alone,
    // so a single one shows 0, not missing.
    if (np >= 2) v *= np / (np - 1);
    r.sd = v < 0 ? MV_SYS : std::sqrt(v);
    return r;
}

// The table's cells in order of their row, then column, values.
void sort_cells(summ_work& s)
{
    std::vector<int32_t> ord(static_cast<size_t>(s.rd.last + 2));
    stat_tab_sort_values(&s.rd, ord.data());
    s.rrank.assign(static_cast<size_t>(s.rd.last + 1), 0);
    // ord lists categories by value and rrank is its inverse. Values first met in the order 3, 1,
    // 2 are categories 0, 1, 2; ord is then 1, 2, 0, and rrank gives category 0 position 2,
    // category 1 position 0 and category 2 position 1.
    for (int32_t p = 0; p <= s.rd.last; ++p) s.rrank[static_cast<size_t>(ord[static_cast<size_t>(p)])] = p;
    s.crank.assign(s.cols.size(), 0);
    if (s.c_elem >= 0) {
        std::vector<int32_t> co(static_cast<size_t>(s.cd.last + 2));
        stat_tab_sort_values(&s.cd, co.data());
        for (int32_t p = 0; p <= s.cd.last; ++p) s.crank[static_cast<size_t>(co[static_cast<size_t>(p)])] = p;
    }
    s.order.resize(s.cells.size());
    for (size_t k = 0; k < s.cells.size(); ++k) s.order[k] = static_cast<int32_t>(k);
    // Only the indexes are sorted. The cells stay where they are, since grid refers to them by
    // number.
    std::sort(s.order.begin(), s.order.end(), [&](int32_t a, int32_t b) {
        const summ_acc &x = s.cells[static_cast<size_t>(a)], &y = s.cells[static_cast<size_t>(b)];
        const int32_t ra = s.rrank[static_cast<size_t>(x.rcat)], rb = s.rrank[static_cast<size_t>(y.rcat)];
        if (ra != rb) return ra < rb;
        return s.crank[static_cast<size_t>(x.ccat)] < s.crank[static_cast<size_t>(y.ccat)];
    });
}

// Shows the category that observation rep belongs to, in width columns. Strings are printed as
// text and ignore fmt and label; for numbers the value label is used only if it was asked for and
// its set is found, otherwise the value in fmt.
void show_group(const summ_work& s, const stat_tab_dim& d, const char* fmt, bool label, int32_t rep, int width)
{
    if (d.is_str) {
        stat_tab_show_str(d.var, static_cast<uint32_t>(rep), width);
        return;
    }
    const vl_set* set = label ? vl_find(st_vlname_of(d.var)) : nullptr;
    fmt_show_vlab(fmt, set ? st_vlname_of(d.var) : nullptr, width, dim_value(s, d, rep));
}

int str_width(const summ_work& s, const stat_tab_dim& d)
{
    // The storage type of a fixed-length string is its width. Long strings have no such bound, so
    // the longest among the cells' first observations is taken; every category shown has a cell,
    // so none is overlooked.
    const uint16_t t = ds_typ[d.var - 1];
    if (t != ST_STRL) return t;
    int w = 0;
    for (const summ_acc& a : s.cells) {
        int64_t len = 0;
        ds_strl_text(ds_current, d.var, static_cast<uint32_t>(a.rep), &len);
        w = std::max<int>(w, static_cast<int>(std::min<int64_t>(len, 2044)));
    }
    return w;
}

struct table_formats {
    char stat[FMT_TEXT_MAX + 1] = "", row[FMT_TEXT_MAX + 1] = "", col[FMT_TEXT_MAX + 1] = "";
};

// Prints one line per cell in sorted order and a total line, each statistic taking 12 columns.
// Returns 1 on Break, else 0.
int32_t one_group_table(summ_work& s, summ_opts& o, const table_formats& f, const summ_stats& total)
{
    const int ns = o.means + o.standard + o.freq + o.obs;
    int c = 12;
    // The label column follows the string's width, limited so that the table stays near 70
    // columns: with three statistics the limit is 70 - 36 = 34. It never falls below 12, the width
    // numeric labels use.
    if (s.rd.is_str) c = std::max(12, std::min(str_width(s, s.rd), 70 - 12 * ns));
    if (out_newline()) return 1;
    const std::string title = "Summary of " + str_label_or_name(static_cast<int32_t>(s.yvar));
    str_wrap_header(static_cast<int32_t>(s.rd.var), c, title.c_str(), 12 * ns);
    if (o.means) out_text("        Mean");
    if (o.standard) out_text("   Std. Dev.");
    if (o.freq) out_text("       Freq.");
    if (o.obs) out_text("        Obs.");
    if (out_newline()) return 1;
    out_ovtxf("{hline %d}{c +}{hline %d}\n", c, 12 * ns);
    // Ends a row already begun by its label. Cells and the total share it, which keeps their
    // columns aligned; it returns the result of the newline so that callers can stop on Break.
    auto line = [&](const summ_stats& st) {
        out_ovtx("{txt} {c |}{res}");
        if (o.means) {
            out_text("  ");
            out_text(fmt_num(f.stat, st.mean));
        }
        if (o.standard) {
            out_text("  ");
            out_text(fmt_num(f.stat, st.sd));
        }
        if (o.freq) {
            out_text("  ");
            out_text(fmt_num(o.freq_commas ? "%10.0fc" : "%10.0f", st.freq));
        }
        if (o.obs) out_text(fmt_num(o.obs_commas ? "%12.0fc" : "%12.0f", static_cast<double>(st.obs)));
        out_ovtx("{txt}");
        return out_newline();
    };
    for (int32_t k : s.order) {
        const summ_acc& a = s.cells[static_cast<size_t>(k)];
        const summ_stats st = cell_stats(s, a);
        out_ovtx("{txt}");
        if (s.rd.is_str) {
            show_group(s, s.rd, f.row, o.label, a.rep, c - 1);
        } else {
            out_text("  ");
            show_group(s, s.rd, f.row, o.label, a.rep, 9);
        }
        if (line(st)) return 1;
    }
    out_ovtxf("{hline %d}{c +}{hline %d}\n", c, 12 * ns);
    out_spaces(c - 6);
    out_text("Total");
    return line(total) ? 1 : 0;
}

// Lists the statistics shown, with commas and a final "and": three of them might read "Means,
// Standard Deviations and Frequencies", two are joined by "and" alone.
std::string join_titles(const summ_opts& o)
{
    std::vector<const char*> parts;
    if (o.means) parts.push_back("Means");
    if (o.standard) parts.push_back("Standard Deviations");
    if (o.freq) parts.push_back("Frequencies");
    if (o.obs) parts.push_back("Number of Observations");
    std::string t;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) t += i + 1 == parts.size() ? " and " : ", ";
        t += parts[i];
    }
    return t;
}

// Centres within 75 columns; text longer than that starts at the left edge, since the padding is
// held at 0 or more.
void centred(const std::string& text)
{
    out_spaces(std::max(0, (75 - static_cast<int>(text.size())) / 2));
    out_text(text.c_str());
    out_newline();
}

// Prints the two-way table in blocks of columns, each block repeating the row labels, the row
// totals and the total line. Within a row every chosen statistic has a line of its own. Returns 1
// on Break, else 0.
int32_t two_group_table(summ_work& s, summ_opts& o, const table_formats& f, const summ_stats& total)
{
    const int ns = o.means + o.standard + o.freq + o.obs;
    int d = 10;
    if (s.rd.is_str) d = std::clamp(str_width(s, s.rd), 10, 40);
    // column categories in order of value
    std::vector<int32_t> cols(static_cast<size_t>(s.cd.last + 1));
    // Inverts the ranks: cols[q] is the category displayed in position q, and rows below works the
    // same way.
    for (int32_t c = 0; c <= s.cd.last; ++c) cols[static_cast<size_t>(s.crank[static_cast<size_t>(c)])] = c;
    std::vector<int32_t> rows(static_cast<size_t>(s.rd.last + 1));
    for (int32_t r = 0; r <= s.rd.last; ++r) rows[static_cast<size_t>(s.rrank[static_cast<size_t>(r)])] = r;
    auto rep_of_col = [&](int32_t c) { return s.cd.rep[static_cast<size_t>(c)]; };
    auto rep_of_row = [&](int32_t r) { return s.rd.rep[static_cast<size_t>(r)]; };

    const std::string names = join_titles(o);
    const std::string of = str_label_or_name(static_cast<int32_t>(s.yvar));
    if (out_newline()) return 1;
    // The 4 stands for " of " between the two parts; a title beyond 74 characters is split over
    // two lines.
    if (names.size() + 4 + of.size() > 74) {
        centred(names);
        centred("of " + of);
    } else {
        centred(names + " of " + of);
    }
    // A column takes 11 characters. With the usual label width of 10, (66 - 10) / 11 gives 5
    // columns a block; with the widest string labels, 40, it gives 2. The wrap option fixes the
    // number at 10 instead.
    const int per = o.wrap ? 10 : std::max(1, (66 - d) / 11);
    const std::string ctitle = str_label_or_name(static_cast<int32_t>(s.cd.var));
    const int nc = static_cast<int>(cols.size());
    auto values = [&](int which, const summ_stats& st) {
        switch (which) {
        case 0: return fmt_num(f.stat, st.mean);
        case 1: return fmt_num(f.stat, st.sd);
        case 2: return fmt_num("%10.0g", st.freq);
        default: return fmt_num("%10.0g", static_cast<double>(st.obs));
        }
    };
    // In the same order as the cases of values, whose argument is the index into this array.
    const bool shown[4] = {o.means, o.standard, o.freq, o.obs};
    for (int first = 0; first < nc; first += per) {
        const int last = std::min(nc, first + per);
        const int k = last - first;
        if (out_newline()) return 1;
        str_wrap_header(static_cast<int32_t>(s.rd.var), d + 1, ctitle.c_str(), 10 * k);
        for (int q = first; q < last; ++q) {
            out_text(" ");
            show_group(s, s.cd, f.col, o.label, rep_of_col(cols[static_cast<size_t>(q)]), 9);
            out_text(" ");
        }
        out_ovtx("{txt}{c |}     Total");
        if (out_newline()) return 1;
        auto rule = [&]() { out_ovtxf("{txt}{hline %d}{c +}{hline %d}{c +}{hline 10}\n", d + 1, 11 * k); };
        rule();
        // Prints the lines of one table row. The first continues the line on which the label was
        // written; later ones begin with blanks of the label's width and a bar.
        auto block = [&](const std::vector<summ_stats>& st, const summ_stats& tot) {
            bool firstline = true;
            for (int w = 0; w < 4; ++w) {
                if (!shown[w]) continue;
                if (!firstline) {
                    out_spaces(d + 1);
                    out_ovtx("{txt}{c |}");
                }
                firstline = false;
                out_ovtx("{res}");
                for (const summ_stats& x : st) {
                    out_text(values(w, x));
                    out_text(" ");
                }
                out_ovtx("{txt}{c |}{res}");
                out_text(values(w, tot));
                out_ovtx("{txt}");
                if (out_newline()) return 1;
            }
            return 0;
        };
        for (size_t p = 0; p < rows.size(); ++p) {
            const int32_t r = rows[p];
            std::vector<summ_stats> st;
            for (int q = first; q < last; ++q) {
                const int32_t c = cols[static_cast<size_t>(q)];
                const auto& g = s.grid[static_cast<size_t>(r)];
                // The column may lie beyond the end of this row's grid, or inside it as -1. Either
                // way the combination has no observations and the default statistics stand in.
                const int32_t cell = static_cast<size_t>(c) < g.size() ? g[static_cast<size_t>(c)] : -1;
                st.push_back(cell >= 0 ? cell_stats(s, s.cells[static_cast<size_t>(cell)]) : summ_stats{});
            }
            // Rows are ruled off from each other only when they take several lines; with one
            // statistic the table stays compact.
            if (p > 0 && ns > 1) rule();
            out_ovtx("{txt}");
            if (s.rd.is_str) {
                show_group(s, s.rd, f.row, o.label, rep_of_row(r), d);
            } else {
                out_text(" ");
                show_group(s, s.rd, f.row, o.label, rep_of_row(r), 9);
            }
            out_ovtx("{txt} {c |}");
            if (block(st, cell_stats(s, s.rows[static_cast<size_t>(r)]))) return 1;
        }
        rule();
        out_spaces(d - 5);
        out_ovtx("{txt}Total {c |}");
        std::vector<summ_stats> st;
        // Column totals come from the margins accumulated over all rows, so they do not depend on
        // how the columns are split into blocks.
        for (int q = first; q < last; ++q) st.push_back(cell_stats(s, s.cols[static_cast<size_t>(cols[static_cast<size_t>(q)])]));
        if (block(st, total)) return 1;
    }
    return 0;
}

// One row of the analysis-of-variance table: SS, df and MS.
void ss_row(int df, double ss, double ms)
{
    char buf[16];
    out_ovtx("{res}");
    out_text("     ");
        out_text(fmt_num("%11.0g", ss));
    out_text(str_rjust_int(buf, 7, df));
    out_text("  ");
        out_text(fmt_num("%11.0g", ms));
}

void centre78(const std::string& t)
{
    out_spaces(std::max(0, (78 - static_cast<int>(t.size())) / 2));
    out_text(t.c_str());
    out_newline();
}

// One cell as the analysis sees it. n is the number of observations by the rules of cell_stats():
// the cell's count without weights or with analytic ones, the rounded frequency otherwise.
struct group {
    double mean, ss;
    double n;
    int32_t rep;
};

// Prints the lower triangle of pairwise mean differences with an adjusted significance level under
// each. method selects the adjustment: 1 Bonferroni, 2 Scheffe, 3 Sidak. df_r and ms_w are the
// within-group degrees of freedom and mean square from anova().
int32_t compare(int method, const summ_work& s, const summ_opts& o, const std::vector<group>& g, double df_r,
                double ms_w)
{
    if (out_newline()) return 1;
    auto text_of = [](uint32_t v) {
        std::string lab = str_label_or_name(static_cast<int32_t>(v));
        char raw[400] = "";
        ds_get_varlabel(v, raw);
        // A variable without a label is named by its name, shortened to 12 characters.
        if (!raw[0]) lab = syn_name_abbrev(st_name_of(v), 12);
        return lab;
    };
    const std::string yt = text_of(s.yvar), ft = text_of(s.rd.var);
    const int yl = static_cast<int>(yt.size()), fl = static_cast<int>(ft.size());
    out_ovtx("{txt}");
    // 13 is the length of "Comparison of", and 5 covers " by " and the space before the first
    // name. When the whole does not fit in 77 columns, each half goes on its own line, and is
    // split again if it is still too long.
    if (13 + yl + fl + 5 <= 77) {
        centre78("Comparison of " + yt + " by " + ft);
    } else {
        if (13 + yl + 1 > 77) {
            centre78("Comparison of");
            centre78(yt);
        } else {
            centre78("Comparison of " + yt);
        }
        if (fl + 3 > 77) {
            centre78("by");
            centre78(ft);
        } else {
            centre78("by " + ft);
        }
    }
    static const char* const titles[] = {"", "(Bonferroni)", "(Scheffe)", "(Sidak)"};
    centre78(titles[method]);
    const int k = static_cast<int>(g.size());
    // With a single group there is nothing to compare; only the headings appear.
    if (k < 2) return 0;
    char dfmt[FMT_TEXT_MAX + 1], gfmt[FMT_TEXT_MAX + 1];
    fmt_merge("%8.0g", st_fmt_of(s.yvar), dfmt);
    fmt_merge_t("%8.0g", st_fmt_of(s.rd.var), gfmt);
    // The number of distinct pairs, by which Bonferroni and Sidak adjust: 3 groups make 3 pairs, 5
    // make 10.
    const double nc = k * (k - 1) / 2.0;
    auto prob = [&](int i, int j) {
        // Uses the pooled within-group variance, not those of the two groups. Groups {1, 3} and
        // {5, 7} have means 2 and 6 and a pooled variance of 2, so t = 4 / sqrt((1/2 + 1/2) * 2) =
        // 2.83.
        const double t = std::fabs(g[static_cast<size_t>(i)].mean - g[static_cast<size_t>(j)].mean) /
                         std::sqrt((1 / g[static_cast<size_t>(i)].n + 1 / g[static_cast<size_t>(j)].n) * ms_w);
        double p;
        if (method == 1) {
            p = dist_tprob(t, df_r);
            // With 3 pairs an unadjusted 0.01 becomes 0.03 under Bonferroni and 1 - 0.99^3 =
            // 0.0297 under Sidak. Missing probabilities are passed through untouched.
            if (p < MV_SYS) p *= nc;
        } else if (method == 3) {
            p = dist_tprob(t, df_r);
            if (p < MV_SYS) p = 1 - num_pow(1 - p, nc);
        } else {
            // Scheffe takes the squared t over k - 1 as an F statistic, so the level depends on
            // the number of groups and not on the number of pairs.
            p = dist_ftail(t * t / (k - 1), k - 1, df_r);
        }
        if (!std::isfinite(p)) p = MV_SYS;
        // Bonferroni's product can exceed 1, as 0.5 * 3 = 1.5 does, and is cut back to 1.
        if (p < MV_SYS && p > 1) p = 1;
        return p;
    };
    // The last group never heads a column, leaving k - 1 of them. With 9 groups the 8 columns come
    // as a block of 6 and one of 2; under wrap they stay together.
    const int per = o.wrap ? k - 1 : 6;
    for (int first = 0; first < k - 1; first += per) {
        const int last = std::min(k - 1, first + per);
        if (first > 0 && out_newline()) return 1;
        out_ovtx("{txt}Row Mean-{c |}");
        if (out_newline()) return 1;
        out_ovtx("Col Mean {c |}");
        for (int j = first; j < last; ++j) {
            out_spaces(3);
            show_group(s, s.rd, gfmt, o.label, g[static_cast<size_t>(j)].rep, 8);
        }
        if (out_newline()) return 1;
        out_ovtxf("{txt}{hline 9}{c +}{hline %d}\n", 11 * (last - first));
        // Rows start just after the block's first column, since earlier ones would have no entry
        // below the diagonal. The j < i tests below cut each row off at the diagonal.
        for (int i = first + 1; i < k; ++i) {
            out_ovtx("{txt}");
            show_group(s, s.rd, gfmt, o.label, g[static_cast<size_t>(i)].rep, 8);
            out_ovtx("{txt} {c |}{res}");
            for (int j = first; j < last && j < i; ++j) {
                out_text("   ");
                out_text(fmt_num(dfmt, g[static_cast<size_t>(i)].mean - g[static_cast<size_t>(j)].mean));
            }
            if (out_newline()) return 1;
            out_ovtx("{txt}         {c |}{res}");
            for (int j = first; j < last && j < i; ++j) {
                const double p = prob(i, j);
                if (p >= MV_SYS)
                    out_text("        .");
                else
                    out_textf("  %9.3f", p);
            }
            if (out_newline()) return 1;
            if (i < k - 1) {
                out_ovtx("{txt}         {c |}");
                if (out_newline()) return 1;
            }
        }
    }
    return 0;
}

// Derives the analysis of variance from the groups' sums, posts it to r() and the numbered
// results, and prints the parts asked for. N and tss come from the table total, rss is the sum of
// the cells' ss.
int32_t anova(const summ_work& s, const summ_opts& o, const std::vector<group>& g, double N, double tss, double rss)
{
    const int k = static_cast<int>(g.size());
    // Between-group variation by subtraction. For groups {1, 3} and {5, 7}, tss is 20 and rss is 2
    // + 2 = 4, so mss is 16; with 1 and 2 degrees of freedom the mean squares are 16 and 2, and F
    // is 8.
    const double mss = tss - rss;
    const double df_m = k - 1, df_r = N - k;
    // Each mean square is missing when its degrees of freedom are 0: one group, as many groups as
    // observations, or a single observation.
    const double ms_b = k == 1 ? MV_SYS : mss / df_m;
    const double ms_w = N == k ? MV_SYS : rss / df_r;
    const double ms_t = N == 1 ? MV_SYS : tss / (N - 1);
    double F = MV_SYS, pF = MV_SYS;
    // F also stays missing when there is no variation within groups, which would otherwise divide
    // by zero. It is then posted as missing and its columns are left blank.
    if (ms_b < MV_SYS && ms_w < MV_SYS && ms_w != 0) {
        F = ms_b / ms_w;
        pF = dist_ftail(F, df_m, df_r);
    }
    // Bartlett's test over the cells with positive variance.
    int single = 0, multiple = 0, kp = 0;
    double np = 0, sum_l = 0, sum_v = 0, sum_inv = 0;
    for (const group& x : g) {
        // A group of one has no variance, and a larger one with equal values has variance 0, whose
        // logarithm is not finite. Both are left out of the test and counted separately for the
        // note below the table.
        if (x.n < 2) {
            ++single;
            continue;
        }
        const double v = x.ss / (x.n - 1);
        if (!(v > 0)) {
            ++multiple;
            continue;
        }
        ++kp;
        np += x.n;
        sum_v += (x.n - 1) * v;
        sum_l += (x.n - 1) * std::log(v);
        sum_inv += 1 / (x.n - 1);
    }
    double chi2 = 0, pb = 0;
    int dfb = 0;
    if (kp >= 2 && np > kp) {
        // The pooled variance of the groups used. The statistic compares its logarithm with the
        // weighted logarithms of the separate variances, so equal variances give 0: two groups of
        // 2 with variance 2 give 2 ln 2 - 2 ln 2. The divisor is Bartlett's correction for small
        // groups.
        const double sp = sum_v / (np - kp);
        chi2 = ((np - kp) * std::log(sp) - sum_l) / (1 + (sum_inv - 1 / (np - kp)) / (3.0 * (kp - 1)));
        dfb = kp - 1;
        pb = dist_chi2tail(chi2, dfb);
        if (pb >= MV_SYS) pb = 0;
    }
    // Pairs each name in r() with its slot among the numbered results. Posting comes before any
    // display, so the results are there even when the table is not requested or is interrupted.
    const struct {
        const char* name;
        int slot;
        double v;
    } posts[] = {{"N", 1, N},     {"mss", 2, mss},  {"df_m", 3, df_m},        {"rss", 4, rss},
                 {"df_r", 5, df_r}, {"F", 6, F},    {"chi2bart", 10, chi2}, {"df_bart", 11, static_cast<double>(dfb)}};
    for (const auto& p : posts) {
        res_r_post_scalar(p.name, RES_ORDINARY, p.v);
        res_legacy_slots[p.slot] = p.v;
    }
    if (o.anova) {
        if (out_newline()) return 1;
        out_ovtx("{txt}");
        out_spaces(24);
        out_text("Analysis of Variance\n");
        out_text("    Source              SS         df      MS            F     Prob > F\n");
        out_ovtx("{hline 72}\n");
        out_ovtx("{txt}Between groups");
        ss_row(static_cast<int>(df_m), mss, ms_b);
        if (F < MV_SYS) out_textf("  %8.2f    %7.4f", F, pF);
        if (out_newline()) return 1;
        out_ovtx("{txt} Within groups");
        ss_row(static_cast<int>(df_r), rss, ms_w);
        if (out_newline()) return 1;
        out_ovtx("{txt}{hline 72}\n");
        out_text("    Total     ");
        ss_row(static_cast<int>(N - 1), tss, ms_t);
        if (out_newline()) return 1;
        // dfb is 0 when fewer than two groups had a positive variance; the test was then not made
        // and its line is left out.
        if (dfb != 0) {
            out_newline();
            out_ovtx("{txt}Bartlett's test for equal variances:  chi2(");
            out_ovtxf("{res}%d{txt}) = {res}%8.4f{txt}  Prob>chi2 = {res}%5.3f{txt}", dfb, chi2, pb);
            if (out_newline()) return 1;
        }
        if (single || multiple) {
            out_newline();
            out_ovtx("{txt}note: Bartlett's test performed on cells with positive variance:\n");
            if (single) out_textf("      %d %s-observation cells not used\n", single, "single");
            if (multiple) out_textf("      %d %s-observation cells not used\n", multiple, "multiple");
        }
    }
    // A 0 stands for a comparison not asked for. The others carry the method number compare()
    // expects, and several can be printed in turn.
    const int methods[3] = {o.bonferroni ? 1 : 0, o.scheffe ? 2 : 0, o.sidak ? 3 : 0};
    for (int m : methods)
        if (m)
            if (int32_t rc = compare(m, s, o, g, df_r, ms_w)) return rc;
    return break_flag ? 1 : 0;
}

// Carries out one command from the selected observations to the last display. Returns 0, 1 on
// Break or an error code; having no observations is a note and a return of 0, not an error.
int32_t run(const obs_select& sel, const var_cols& cols, const stat_summtab_elems& e, const stat_summtab_opts& opts,
            bool* clear_flag)
{
    summ_work s;
    s.yvar = e.yvar;
    s.y_elem = e.y_elem;
    s.r_elem = e.r_elem;
    s.c_elem = e.c_elem;
    summ_opts o;
    static_cast<stat_summtab_opts&>(o) = opts;
    s.sel = sel;
    s.elems = cols;
    s.weighted = sel.has_weight() && sel.wt_kind != SYN_WT_NONE;
    s.aweights = s.weighted && sel.wt_kind == SYN_WT_A;
    o.aweights = s.aweights;
    // Both dimensions must be set up before accumulate(), which registers categories in them and
    // tests whether they are strings.
    if (int32_t rc = stat_tab_dim_init(&s.rd, s.elems, s.r_elem, MAX_CELLS + 1)) return err_rc(rc);
    if (s.c_elem >= 0)
        if (int32_t rc = stat_tab_dim_init(&s.cd, s.elems, s.c_elem, MAX_CELLS + 1)) return err_rc(rc);
    // The work arrays grow with the range of observations, so running out of memory here is
    // reported as error 909 instead of escaping as an exception.
    try {
        if (int32_t rc = accumulate(s, o)) return rc;
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // Earlier results in r() are cleared only once the data have been summed: an error or Break
    // before this point leaves them, and *clear_flag, as they were. From here on *clear_flag is
    // false, even if nothing was observed.
    stat_clear_rresults();
    *clear_flag = false;
    if (s.cells.empty()) {
        err_note_no_obs();
        return 0;
    }
    sort_cells(s);
    table_formats f;
    fmt_merge("%10.0g", st_fmt_of(s.yvar), f.stat);
    fmt_merge_t("%9.0g", st_fmt_of(s.rd.var), f.row);
    if (s.c_elem >= 0) fmt_merge_t("%9.0g", st_fmt_of(s.cd.var), f.col);
    const summ_stats total = cell_stats(s, s.all);
    // Tried on the total, which no cell of its column exceeds, so that all lines use one format. A
    // total of 950 shows no comma and the plain format is used throughout.
    o.freq_commas = std::strchr(fmt_num("%10.0fc", total.freq), ',') != nullptr;
    o.obs_commas = std::strchr(fmt_num("%12.0fc", static_cast<double>(total.obs)), ',') != nullptr;
    std::vector<group> groups;
    double rss = 0;
    // Taken in sorted order, so the comparisons list the groups by value. With two grouping
    // variables each occupied combination is a group of its own.
    for (int32_t k : s.order) {
        const summ_acc& a = s.cells[static_cast<size_t>(k)];
        const summ_stats st = cell_stats(s, a);
        rss += st.ss;
        groups.push_back({st.mean, st.ss, static_cast<double>(st.obs), a.rep});
    }
    // Suppressing the table does not skip the analysis below, which still has results to post.
    if (o.table && out_threshold <= 2) {
        const int32_t rc = s.c_elem >= 0 ? two_group_table(s, o, f, total) : one_group_table(s, o, f, total);
        if (rc) return rc;
    }
    if (!o.analysis) return 0;
    return anova(s, o, groups, static_cast<double>(total.obs), total.ss, rss);
}

}  // namespace

int32_t stat_oneway_run(const obs_select& sel, const var_cols& cols, const stat_summtab_elems& e,
                        const stat_summtab_opts& o, bool* clear_flag)
{
    return run(sel, cols, e, o, clear_flag);
}
