// The accumulation engine's column evaluation and its score-weighted
// entries (vecaccum, the ml sums, the given-list kernels).
#include "matrix/accum/acc_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "core/mem_alloc.h"
#include "matrix/accum/acc_core.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_levels.h"
#include "matrix/fv/fv_varlist.h"
#include "numeric/ksum.h"

// The zeroed request asks for nothing optional: the entries below test weight_var, constant,
// constant2 and split against zero, so a caller sets just the fields it needs after this call.
// Mode 1 is the ordinary evaluation; mode 2 changes the first continuous column in eval_into.
void stat_moments_init(stat_moments_req* req)
{
    std::memset(static_cast<void*>(req), 0, sizeof *req);
    req->mode = 1;
}

namespace accx {

// Prepares every table that evaluation uses, so it must succeed before eval, load_chunk or a pass
// is run on the object. It returns 0, or 909 when no column plan can be had or memory runs out.
// The split is passed on to the plan, which divides continuous columns, blocks and cells into two
// groups.
int32_t core::init(const var_cols& c, const stat_moments_req* req, int32_t split, bool ts_values)
{
    cols = c;
    // ts_values overrides the request's plain_values. The result decides which of the two lookups
    // value() makes for every column that is not read straight from a dataset variable.
    stored = !ts_values && req->plain_values;
    mode = req->mode;
    marker = req->outcome_marker;
    const fvl::fv_toc* tab = fvl::fv_varlist_table(cols);
    // t stays null unless the columns are marked and their table is at least expanded.
    // zero_omitted is then false too, and that is what lets omitted() and the zeroing helpers be
    // called without a test of t.
    t = cols.fv_marked && tab && tab->state >= fvl::FVS_EXPANDED ? tab : nullptr;
    zero_omitted = t && !t->keep_omitted;
    plan = fvl::fv_varlist_colplan(cols, split);
    if (!plan) return err_rc(909);
    try {
        // An entry of cvar is the dataset variable behind a continuous column, or 0 when the
        // column has to go through value(). Omitted columns in the table and, without a table,
        // columns with an operator keep the 0.
        cvar.assign(static_cast<size_t>(plan->ncont), 0);
        for (int32_t i = 0; i < plan->ncont; ++i) {
            const int32_t col = plan->cont[i];
            if (t) {
                const int32_t var = fvl::fv_col_plain_var(t, col);
                if (var > 0 && !t->cols[col]->omitted) cvar[static_cast<size_t>(i)] = var;
            } else if (cols.var[col] > 0 && !var_col_operated(cols, col)) {
                cvar[static_cast<size_t>(i)] = cols.var[col];
            }
        }
        const auto nb = static_cast<size_t>(plan->nblocks);
        bcell0.assign(nb, 0);
        bmap_off.assign(nb, 0);
        bmap_n.assign(nb, 0);
        bcol.assign(nb, nullptr);
        cell_col.assign(static_cast<size_t>(plan->ncells), 0);
        // g numbers the cells of all blocks in one sequence, so a single array can hold every
        // cell's sum. With blocks of 3 and 2 cells, bcell0 becomes 0 and 3, and cell 4 is the
        // second cell of the second block. cell_col leads from that number back to the table
        // column.
        int32_t g = 0;
        for (int32_t k = 0; k < plan->nblocks; ++k) {
            const int32_t start = plan->block_start[k], n = plan->block_cells[k];
            bcell0[static_cast<size_t>(k)] = g;
            bcol[static_cast<size_t>(k)] = t->cols[start];
            // A block's columns may list only some levels (i(2 3).g): map
            // every level (or cell) index to its place in the block.
            int32_t top = 0;
            // The map must reach the largest level index in use, not the number of cells. Two
            // columns with level indexes 1 and 2 give top 3 and the entries -1, 0, 1: index 0 has
            // no cell, index 2 is the block's second cell.
            for (int32_t j = 0; j < n; ++j) top = std::max(top, t->cols[start + j]->level + 1);
            bmap_off[static_cast<size_t>(k)] = static_cast<int32_t>(cellmap.size());
            bmap_n[static_cast<size_t>(k)] = top;
            cellmap.resize(cellmap.size() + static_cast<size_t>(top), -1);
            for (int32_t j = 0; j < n; ++j) {
                cellmap[static_cast<size_t>(bmap_off[static_cast<size_t>(k)] + t->cols[start + j]->level)] = j;
                cell_col[static_cast<size_t>(g + j)] = start + j;
            }
            g += n;
        }
        // The extra element keeps these arrays non-empty when the plan has no continuous column or
        // no block, so their data pointers stay usable.
        x.assign(static_cast<size_t>(plan->ncont) + 1, 0.0);
        v.assign(nb + 1, 0.0);
        cell.assign(nb + 1, -1);
        // This has to come last, as it reads cvar, bcol, cellmap and the block offsets filled
        // above. It stays inside the try because it allocates as well.
        plan_direct();
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

// Decides whether observations can be read a chunk at a time. That takes a plain variable behind
// every continuous column, and blocks that are each a single factor without operator or continuous
// member. Each early return leaves direct false, and walk_rows then evaluates one observation at a
// time; tables half built by then are not used.
void core::plan_direct()
{
    direct = false;
    // In mode 2 the first continuous value is computed from the marker, which load_chunk has no
    // step for.
    if (mode == 2) return;
    for (int32_t i = 0; i < plan->ncont; ++i)
        if (cvar[static_cast<size_t>(i)] == 0) return;
    const auto nb = static_cast<size_t>(plan->nblocks);
    bvar.assign(nb, 0);
    code_off.assign(nb, 0);
    code_n.assign(nb, 0);
    code_cell.clear();
    for (size_t k = 0; k < nb; ++k) {
        const fvl::fv_term* term = bcol[k]->term;
        if (term->kind != fvl::FVT_FACTOR || plan->block_hascont[k]) return;
        const auto* f = static_cast<const fvl::fv_fvar*>(term->rec);
        if (f->var <= 0 || f->has_op || f->nlevels <= 0) return;
        bvar[k] = f->var;
        // Codes up to the largest level below kCodes; a level is a cell of
        // the block, or no cell when the block does not list it.
        int32_t top = 0;
        for (int32_t l = 0; l < f->nlevels; ++l)
            if (f->levels[l] >= 0 && f->levels[l] < kCodes) top = std::max(top, f->levels[l] + 1);
        code_off[k] = static_cast<int32_t>(code_cell.size());
        code_n[k] = top;
        // Entries start as kUnknown, meaning the table cannot tell. With levels 1, 2 and 5, top is
        // 6 and codes 0, 3 and 4 keep kUnknown, so load_chunk hands such observations to
        // eval_into.
        code_cell.resize(code_cell.size() + static_cast<size_t>(top), kUnknown);
        int32_t* tab = code_cell.data() + code_off[k];
        for (int32_t l = 0; l < f->nlevels; ++l) {
            const int32_t code = f->levels[l];
            if (code < 0 || code >= top) continue;
            // The -1 stored here differs from kUnknown: the level is known and merely has no cell
            // in this block, so the observation needs no further evaluation for it. Levels past
            // the end of the block's map are treated the same way.
            const int32_t j = l < bmap_n[k] ? cellmap[static_cast<size_t>(bmap_off[k] + l)] : -1;
            tab[code] = j >= 0 ? bcell0[k] + j : -1;
        }
    }
    chunk_x.assign(static_cast<size_t>(kChunk) * static_cast<size_t>(plan->ncont), 0.0);
    chunk_cell.assign(static_cast<size_t>(kChunk) * nb, -1);
    chunk_buf.assign(static_cast<size_t>(kChunk), 0.0);
    chunk_flag.assign(static_cast<size_t>(kChunk), 0);
    // Serves as the cell values of every row in the chunk walk, since a block without continuous
    // members has the value 1 in its active cell.
    ones.assign(nb + 1, 1.0);
    direct = true;
}

// Fills chunk_x and chunk_cell row by row, so row r starts at r times the number of columns or
// blocks, and leaves flag 0 for a usable row and nonzero for one with a missing value. It may be
// called only when direct is set and with n from 1 to kChunk, the size of the buffers.
void core::load_chunk(const uint32_t* obs, int32_t n)
{
    // Consecutive observations are read as a block of records.
    uint32_t off_run = 0;
    // Each number is compared with the one a gapless run would have, and the differences are
    // collected without a branch. The list 7, 8, 9 gives 0; 7, 8, 10 gives 9 ^ 10 = 3, and the
    // observations are read singly. A chunk of one counts as a run.
    for (int32_t r = 1; r < n; ++r) off_run |= obs[r] ^ (obs[0] + static_cast<uint32_t>(r));
    const bool run = off_run == 0;
    double* buf = chunk_buf.data();
    auto read = [&](int32_t var) {
        if (run) {
            ds_get_num_block(ds_current, static_cast<uint32_t>(var), obs[0], n, buf);
        } else {
            for (int32_t r = 0; r < n; ++r) buf[r] = ds_get_num(ds_current, static_cast<uint32_t>(var), obs[r]);
        }
    };
    uint8_t* flag = chunk_flag.data();
    std::fill(flag, flag + n, uint8_t{0});
    const int32_t nc = plan->ncont, nb = plan->nblocks;
    uint8_t unknown = 0;
    for (int32_t i = 0; i < nc; ++i) {
        read(cvar[static_cast<size_t>(i)]);
        double* xs = chunk_x.data() + i;
        for (int32_t r = 0; r < n; ++r) {
            xs[static_cast<size_t>(r) * static_cast<size_t>(nc)] = buf[r];
            flag[r] |= mv_is_missing(buf[r]) ? 1 : 0;
        }
    }
    for (int32_t k = 0; k < nb; ++k) {
        read(bvar[static_cast<size_t>(k)]);
        const int32_t* tab = code_cell.data() + code_off[static_cast<size_t>(k)];
        const double top = code_n[static_cast<size_t>(k)];
        int32_t* cs = chunk_cell.data() + k;
        for (int32_t r = 0; r < n; ++r) {
            const double val = buf[r];
            int32_t g = kUnknown;
            // The range test comes before the conversion, so a huge value is not cast to an
            // integer it does not fit. Comparing back rejects fractions: 2.5 becomes 2, which
            // differs, and stays unknown rather than being counted as level 2.
            if (val >= 0 && val < top) {
                const auto code = static_cast<int32_t>(val);
                if (static_cast<double>(code) == val) g = tab[code];
            }
            cs[static_cast<size_t>(r) * static_cast<size_t>(nb)] = g;
            // Bit 1 of a flag marks a missing continuous value and bit 2 a code the table could
            // not settle, so a row may end up with 3.
            const uint8_t u = g == kUnknown ? 2 : 0;
            flag[r] |= u;
            unknown |= u;
        }
    }
    if (!unknown) return;
    // The observations the tables could not settle are evaluated whole;
    // their cells' values are 1 as the table's are (no block has
    // continuous members).
    for (int32_t r = 0; r < n; ++r) {
        // A row flagged 3 already has a missing value and stays nonzero, which is all the walk
        // looks at, so it needs no second evaluation. A row flagged 2 gets its final 0 or 1 from
        // eval_into, which also overwrites the kUnknown cells before they could be used as
        // indexes.
        if (flag[r] != 2) continue;
        const size_t ru = static_cast<size_t>(r);
        flag[r] = eval_into(obs[r], chunk_x.data() + ru * static_cast<size_t>(nc),
                            chunk_cell.data() + ru * static_cast<size_t>(nb), v.data())
                      ? 1
                      : 0;
    }
}

int32_t core::ncols() const { return fvl::fv_varlist_count(cols); }

bool core::omitted(int32_t col) const { return zero_omitted && t->cols[col]->omitted; }

double core::value(int32_t col, uint32_t obs) const
{
    return stored ? fvl::fv_varlist_value(cols, col, obs) : fvl::fv_varlist_value_ts(cols, col, obs);
}

// Leaves the observation's values in x, cell and v, where they last until the next call. True
// means a value was missing.
bool core::eval(uint32_t obs) { return eval_into(obs, x.data(), cell.data(), v.data()); }

// Writes only to the caller's arrays, so load_chunk can aim it at a row of its buffers. It stops
// at the first missing value and returns true; the arrays are then partly filled and must not be
// used.
bool core::eval_into(uint32_t obs, double* x, int32_t* cell, double* v) const
{
    for (int32_t i = 0; i < plan->ncont; ++i) {
        const int32_t var = cvar[static_cast<size_t>(i)];
        double val;
        // In mode 2 the first continuous column is the marker less one, whatever variable stands
        // behind it: a marker of 1 gives 0, and 2 gives 1.
        if (mode == 2 && i == 0)
            val = ds_get_num(ds_current, static_cast<uint32_t>(marker), obs) - 1;
        else
            val = var ? ds_get_num(ds_current, static_cast<uint32_t>(var), obs) : value(plan->cont[i], obs);
        if (mv_is_missing(val)) return true;
        x[i] = val;
    }
    for (int32_t k = 0; k < plan->nblocks; ++k) {
        const auto ku = static_cast<size_t>(k);
        // The term yields a level index, and cellmap turns that into a place in the block. A
        // negative index, one past the map and one the block does not list all end as j = -1.
        const int32_t lev = fvl::fv_term_level_index_at(t, bcol[ku], obs);
        const int32_t j = lev >= 0 && lev < bmap_n[ku] ? cellmap[static_cast<size_t>(bmap_off[ku] + lev)] : -1;
        const bool hascont = plan->block_hascont[k] != 0;
        if (j < 0) {
            // No active cell: still a missing value of a member counts.
            if ((lev < 0 || hascont) && mv_is_missing(value(plan->block_start[k], obs))) return true;
            // Readers test the cell number before using it, so -1 keeps this block out of every
            // sum. An unlisted level in a block without continuous members gets here without a
            // value read, since finding the level shows that the factor is not missing.
            cell[k] = -1;
            v[k] = 0;
            continue;
        }
        double val = 1;
        if (hascont) {
            val = value(plan->block_start[k] + j, obs);
            if (mv_is_missing(val)) return true;
        }
        cell[k] = bcell0[ku] + j;
        v[k] = val;
    }
    return false;
}

// Looks for events on every hundredth call only, to keep the cost per observation low, but returns
// the break flag each time. A nonzero result is to be returned as the caller's own return code.
int32_t core::poll()
{
    if (++polls % 100 == 0) util_poll_events();
    return break_flag;
}

// Appends the marked observations of the range to list in ascending order, keeping what the list
// already holds. The range is first cut to 1 through ds_N; if nothing is left, the result is 0 and
// the list is unchanged.
int32_t obs_marked(int64_t range_first, int64_t range_last, int32_t marker, std::vector<uint32_t>& list)
{
    const int64_t first = std::max<int64_t>(1, range_first);
    const int64_t last = std::min<int64_t>(ds_N, range_last);
    if (first > last) return 0;
    const auto mv = static_cast<uint32_t>(marker);
    // A byte marker is read straight from the records, run by run (a
    // missing byte is nonzero, as its value is), in slices joined in order.
    const bool byte = ds_var_type(ds_current, mv) == ST_BYTE;
    const int32_t off = ds_var_offset(ds_current, mv);
    const uint64_t stride = ds_record_stride(ds_current);
    const int64_t n = last - first + 1, grain = int64_t{1} << 16;
    try {
        // Each slice fills a vector of its own, so no slice waits for another. Joining the vectors
        // by slice number, not by order of finishing, is what keeps the list ascending.
        std::vector<std::vector<uint32_t>> parts(static_cast<size_t>(par_slices(n, grain)));
        bool oom = false;
        par_for(n, grain, [&](int64_t slice, int64_t lo, int64_t hi) {
            std::vector<uint32_t>& out = parts[static_cast<size_t>(slice)];
            try {
                // Room for the whole slice is taken at once, so the push_back calls below do not
                // allocate.
                out.reserve(static_cast<size_t>(hi - lo));
            } catch (const std::bad_alloc&) {
                oom = true;
                return;
            }
            // lo and hi are offsets from first with hi excluded, while end is an observation
            // number and included. With first 11, lo 0 and hi 5, the loop covers observations 11
            // to 15.
            const auto end = static_cast<uint32_t>(first + hi - 1);
            for (auto o = static_cast<uint32_t>(first + lo); o <= end;) {
                // Stepping the pointer by the stride is valid only within one run of adjoining
                // records, so the pointer is fetched anew at the start of each run.
                const uint32_t run = ds_record_run_length(ds_current, o, end);
                if (byte) {
                    const char* p = ds_record_ptr(ds_current, o) + off;
                    for (uint32_t i = 0; i < run; ++i, p += stride)
                        if (*p != 0) out.push_back(o + i);
                } else {
                    for (uint32_t i = 0; i < run; ++i)
                        if (ds_get_num(ds_current, mv, o + i) != 0) out.push_back(o + i);
                }
                o += run;
            }
        });
        if (oom) return err_rc(909);
        size_t total = list.size();
        for (const auto& part : parts) total += part.size();
        list.reserve(total);
        for (const auto& part : parts) list.insert(list.end(), part.begin(), part.end());
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

// Goes through the whole dataset, with no range, and appends in ascending order. The if condition
// is evaluated only for marked observations, as the cheaper marker test comes first.
int32_t obs_marked_if(const syn_block* b, int32_t marker, std::vector<uint32_t>& list)
{
    try {
        for (int64_t o = 1; o <= static_cast<int64_t>(ds_N); ++o) {
            const auto u = static_cast<uint32_t>(o);
            if (ds_get_num(ds_current, static_cast<uint32_t>(marker), u) == 0) continue;
            if (b->has_if && !util_if_true_in(b, o)) continue;
            list.push_back(u);
        }
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

}  // namespace accx

namespace {

using accx::core;
using accx::lower;

using obs_set = accx::obs_view;

// Walks the set: an observation of weight 0 is passed over before its
// values are read; a missing value is skipped (lenient) or flags the
// request and ends the walk. f(weight) sees the evaluated observation.
// Pins a running value to a register of its own, out of reach of the
// vectoriser's packing.
inline void in_register(double& x)
{
#if defined(__x86_64__)
    // The empty assembly emits no instruction, but the compiler must put x in a vector register
    // here and assume it changed. The value is untouched, so results do not depend on it.
    asm("" : "+x"(x));
#else
    (void)x;
#endif
}

// The row bodies are inlined into both loops of the walk.
#define ACC_INLINE __attribute__((always_inline))

// A return of 0 does not mean that the walk was completed: a missing value also ends it with 0 and
// is reported through req->missing_found. Callers must test both, and drop what f has gathered by
// then.
template <class S, class F> int32_t walk_rows(core& c, const obs_set& s, stat_moments_req* req, S& st, F&& f)
{
    const auto nc = static_cast<size_t>(c.ncont()), nb = static_cast<size_t>(c.nblocks());
    for (int64_t i0 = 0; i0 < s.n; i0 += core::kChunk) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(core::kChunk, s.n - i0));
        poll_counter += n;
        // Breaks are tested once per chunk, not per row, so one is noticed at most a chunk late
        // and the inner loops stay free of calls.
        if (poll_counter >= poll_every_fast) util_poll_events();
        if (break_flag) return break_flag;
        const double* w = s.w ? s.w + i0 : nullptr;
        // load_chunk reads and flags every row, including those of weight 0. The loop must
        // therefore test the weight before the flag, or a missing value in an observation that
        // does not count would end the walk.
        if (c.direct) {
            // The chunk read whole: the loop over its rows makes no call.
            c.load_chunk(s.list + i0, n);
            const uint8_t* flag = c.chunk_flag.data();
            const double* xs = c.chunk_x.data();
            const int32_t* cs = c.chunk_cell.data();
            const double* ones = c.ones.data();
            for (int32_t r = 0; r < n; ++r) {
                const double wr = w ? w[r] : 1.0;
                if (wr == 0) continue;
                if (flag[r]) {
                    if (s.lenient) continue;
                    req->missing_found = 1;
                    return 0;
                }
                const auto ru = static_cast<size_t>(r);
                f(st, wr, xs + ru * nc, cs + ru * nb, ones);
            }
            continue;
        }
        for (int32_t r = 0; r < n; ++r) {
            const double wr = w ? w[r] : 1.0;
            if (wr == 0) continue;
            if (c.eval(s.list[i0 + r])) {
                if (s.lenient) continue;
                req->missing_found = 1;
                return 0;
            }
            f(st, wr, c.x.data(), c.cell.data(), c.v.data());
        }
    }
    return 0;
}

// The state a pass carries from observation to observation (the weight
// total) is walk's own local, handed to f by reference, so that it stays
// in registers: captured by reference it would live in memory that every
// call out of the loop might change.
template <class S, class F> int32_t walk_with(core& c, const obs_set& s, stat_moments_req* req, S& state, F&& f)
{
    S st = state;
    const int32_t rc = walk_rows(c, s, req, st, f);
    // Copied back on every outcome, so after a break or a missing value the caller's state holds
    // the partial total.
    state = st;
    return rc;
}

template <class F> int32_t walk(core& c, const obs_set& s, stat_moments_req* req, F&& f)
{
    // A pass without running state still needs something to hand to walk_rows, so an empty struct
    // takes that place and the wrapper drops it again.
    struct none {} st;
    return walk_rows(c, s, req, st, [&f](none&, double w, const double* x, const int32_t* cell, const double* v) ACC_INLINE {
        f(w, x, cell, v);
    });
}

}  // namespace

namespace accx {

// Sums weight times value for each cell and for the continuous columns from first on; those before
// first keep 0. They are still evaluated, though, so a missing value in a skipped column counts.
// compensated concerns the column sums alone, and after a missing value or a break the sums are
// partial.
int32_t pass_sums(core& c, const obs_set& s, stat_moments_req* req, bool compensated, int32_t first, sums& out)
{
    try {
        out.cont.assign(static_cast<size_t>(c.ncont()), 0.0);
        out.cells.assign(static_cast<size_t>(c.ncells()), 0.0);
        out.ccomp.assign(out.cont.size(), 0.0);
        out.kcomp.assign(out.cells.size(), 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // The compensation step without a branch on the exponents (which
    // follow the data and are poorly predicted): the same value as
    // stat_neumaier_step.
    auto step = [](double comp, double sum_new, double sum_old, double a) {
        // The rounding error is recovered correctly only when the term of larger magnitude is
        // subtracted first, and the exponent bits tell which one that is. Adding 1e16 to 1 gives
        // 1e16; the exponent of the old sum is smaller, so lo is taken: (1e16 - 1e16) + 1 = 1, the
        // part that was lost.
        const uint64_t e_old = (std::bit_cast<uint64_t>(sum_old) >> 52) & 0x7FF;
        const uint64_t e_a = (std::bit_cast<uint64_t>(a) >> 52) & 0x7FF;
        const uint64_t lo = std::bit_cast<uint64_t>((a - sum_new) + sum_old);
        const uint64_t hi = std::bit_cast<uint64_t>((sum_old - sum_new) + a);
        // Subtracting the comparison's 1 or 0 from zero gives a mask of all ones or all zeros, so
        // the next line picks one of the two results by bit operations.
        const uint64_t take_lo = uint64_t{0} - static_cast<uint64_t>(e_old < e_a);
        return std::bit_cast<double>((lo & take_lo) | (hi & ~take_lo)) + comp;
    };
    auto add = [compensated, step](double& sum, double& comp, double a) {
        const double old = sum;
        sum = old + a;
        if (compensated) comp = step(comp, sum, old, a);
    };
    const int32_t nb = c.nblocks(), nc = c.ncont();
    double* cells = out.cells.data();
    double* kcomp = out.kcomp.data();
    double* cont = out.cont.data();
    double* ccomp = out.ccomp.data();
    struct total {
        double w = 0, comp = 0;
    } t;
    auto total_add = [&step](total& st, double w) ACC_INLINE {
        const double old = st.w;
        st.w = old + w;  // the weight total is compensated always
        // Each kept in a register of its own: packed into one vector add,
        // the total would wait for the compensation's longer chain on every
        // observation.
        in_register(st.w);
        st.comp = step(st.comp, st.w, old, w);
        in_register(st.comp);
    };
    int32_t rc;
    // The short loop leaves out the continuous columns and the compensation, so it may be taken
    // only when no continuous column from first on exists and compensation is off.
    if (nb == 1 && nc <= first && !compensated) {
        // One factor alone, the score sums' usual case: the same sums with
        // nothing looked at but the active cell.
        rc = walk_with(c, s, req, t, [&](total& st, double w, const double*, const int32_t* cell, const double* v) ACC_INLINE {
            total_add(st, w);
            if (cell[0] >= 0) cells[cell[0]] += w * v[0];
        });
    } else {
        rc = walk_with(c, s, req, t, [&](total& st, double w, const double* x, const int32_t* cell, const double* v) ACC_INLINE {
            total_add(st, w);
            for (int32_t k = 0; k < nb; ++k) {
                const int32_t g = cell[k];
                if (g >= 0) add(cells[g], kcomp[g], w * v[k]);
            }
            for (int32_t i = first; i < nc; ++i) {
                const double xi = x[i];
                if (xi != 0) add(cont[i], ccomp[i], w * xi);
            }
        });
    }
    out.w = t.w;
    out.wcomp = t.comp;
    // The corrections are kept apart during the walk and added once at the end; added earlier,
    // they would be rounded away again in the large sums.
    if (compensated) {
        for (size_t i = 0; i < out.cont.size(); ++i) out.cont[i] += out.ccomp[i];
        for (size_t g = 0; g < out.cells.size(); ++g) out.cells[g] += out.kcomp[g];
    }
    out.w += out.wcomp;
    return rc;
}

}  // namespace accx

namespace {

using accx::pass_sums;
using accx::sums;

// A compensated total of the weights.
double weight_total(const obs_set& s)
{
    // Covers the whole list, including observations that a lenient walk later skips for missing
    // values. Entries that take N from here can therefore report more than the weight actually
    // summed, unlike acc_vecsum_given, which takes N from the pass.
    if (!s.w) return static_cast<double>(s.n);
    stat_ksum t;
    for (int64_t i = 0; i < s.n; ++i) t.add(s.w[i]);
    return t.total();
}

}  // namespace

namespace accx {

// Adds the weighted products to the lower triangle of out, so the caller must clear it beforehand
// and mirror it afterwards if the full matrix is wanted. Each block has at most one active cell
// per observation, so the work grows with the number of blocks and not with the number of cells.
// shift moves every row and column by a fixed amount.
int32_t pass_xx(core& c, const obs_view& s, stat_moments_req* req, double* out, int64_t stride, int32_t shift)
{
    const int32_t nb = c.nblocks(), nc = c.ncont();
    const int32_t* cont = c.plan->cont;
    const int32_t* cell_col = c.cell_col.data();
    return walk(c, s, req, [&](double w, const double* x, const int32_t* cell, const double* v) ACC_INLINE {
        for (int32_t j = 0; j < nb; ++j) {
            if (cell[j] < 0) continue;
            const double wv = w * v[j];
            if (wv == 0) continue;
            const int32_t pj = cell_col[cell[j]] + shift;
            // l runs up to j itself, which gives the cell's own diagonal entry. Row and column are
            // used without lower(), so this relies on the plan listing the blocks in ascending
            // column order.
            for (int32_t l = 0; l <= j; ++l)
                if (cell[l] >= 0) out[pj * stride + cell_col[cell[l]] + shift] += wv * v[l];
        }
        for (int32_t i = 0; i < nc; ++i) {
            if (x[i] == 0) continue;
            const double e = w * x[i];
            // A continuous column can lie before or after a block's columns, so its products with
            // cells go through lower(), which puts the pair into the lower triangle.
            const int32_t pi = cont[i] + shift;
            for (int32_t l = 0; l < nb; ++l)
                if (cell[l] >= 0) lower(out, stride, pi, cell_col[cell[l]] + shift) += e * v[l];
        }
        for (int32_t i = 0; i < nc; ++i) {
            if (x[i] == 0) continue;
            const double e = w * x[i];
            // The shift is built into the row pointer, so the inner loop indexes by table column
            // alone. Stopping at m = i keeps to the lower triangle as long as cont ascends.
            double* row = out + (cont[i] + shift) * stride + shift;
            for (int32_t m = 0; m <= i; ++m) row[cont[m]] += e * x[m];
        }
    });
}

}  // namespace accx

namespace {

using accx::pass_xx;

// X1'X2 into out: rows the first group's columns, columns the second
// group's counted from split. A missing value of either group is the
// observation's.
int32_t pass_xy(core& c, const obs_set& s, stat_moments_req* req, double* out, int64_t stride, int32_t split)
{
    // Positions below ncont1 and nblocks1 belong to the first group, the rest to the second. The
    // products are taken in three parts: continuous rows with everything in the second group, cell
    // rows with continuous columns, and cell rows with cells. Results are added, so out must have
    // been cleared.
    const fvl::acc_colplan& p = *c.plan;
    const int32_t nc1 = p.ncont1, nc = p.ncont, nb1 = p.nblocks1, nb = p.nblocks;
    const int32_t* cont = p.cont;
    const int32_t* cell_col = c.cell_col.data();
    return walk(c, s, req, [&](double w, const double* x, const int32_t* cell, const double* v) ACC_INLINE {
        for (int32_t i = 0; i < nc1; ++i) {
            if (x[i] == 0) continue;
            const double e = w * x[i];
            // Taking split off the row pointer lets the loops index by table column: with split 3,
            // table column 5 lands in result column 2.
            double* row = out + cont[i] * stride - split;
            for (int32_t m = nc1; m < nc; ++m) row[cont[m]] += e * x[m];
            for (int32_t l = nb1; l < nb; ++l)
                if (cell[l] >= 0) row[cell_col[cell[l]]] += e * v[l];
        }
        for (int32_t m = nc1; m < nc; ++m) {
            if (x[m] == 0) continue;
            const double e = w * x[m];
            const int32_t col = cont[m] - split;
            for (int32_t j = 0; j < nb1; ++j)
                if (cell[j] >= 0) out[cell_col[cell[j]] * stride + col] += e * v[j];
        }
        for (int32_t j = 0; j < nb1; ++j) {
            if (cell[j] < 0) continue;
            const double wv = w * v[j];
            if (wv == 0) continue;
            double* row = out + cell_col[cell[j]] * stride - split;
            for (int32_t l = nb1; l < nb; ++l)
                if (cell[l] >= 0) row[cell_col[cell[l]]] += wv * v[l];
        }
    });
}

// Only the first cols entries of each row are cleared; whatever lies between cols and stride is
// left alone.
void clear_block(double* out, int32_t rows, int32_t cols, int64_t stride)
{
    for (int32_t i = 0; i < rows; ++i) std::fill(out + i * stride, out + i * stride + cols, 0.0);
}

// Copies the lower triangle over the upper one, so it must run after all changes to the lower
// triangle.
void symmetrise(double* out, int32_t n, int64_t stride)
{
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) out[j * stride + i] = out[i * stride + j];
}

// The sums into the constant's row (or column 0 when it is first) of a
// symmetric result, N at the crossing.
void scatter_const(const core& c, const sums& su, double N, double* out, int64_t stride, int32_t shift, int32_t cpos)
{
    // The sums are assigned, not added, and lower() lets the same code serve a constant placed
    // before or after the other columns.
    for (int32_t i = 0; i < c.ncont(); ++i) lower(out, stride, cpos, c.plan->cont[i] + shift) = su.cont[static_cast<size_t>(i)];
    for (int32_t g = 0; g < c.ncells(); ++g) lower(out, stride, cpos, c.cell_col[static_cast<size_t>(g)] + shift) = su.cells[static_cast<size_t>(g)];
    lower(out, stride, cpos, cpos) = N;
}

// Zeroes the lower-triangle row and column of every omitted column of a
// symmetric result of dimension n.
void zero_omitted_sym(const core& c, double* out, int32_t n, int64_t stride, int32_t shift)
{
    // Clears the row up to the diagonal and the column from the diagonal down, which is every
    // lower-triangle entry of the omitted column. The upper triangle is not touched, so this has
    // to precede symmetrise. Columns that fall outside the result are passed over.
    if (!c.zero_omitted) return;
    const int32_t k = c.ncols();
    for (int32_t col = 0; col < k; ++col) {
        if (!c.omitted(col)) continue;
        const int32_t p = col + shift;
        if (p < 0 || p >= n) continue;
        for (int32_t j = 0; j <= p; ++j) out[p * stride + j] = 0;
        for (int32_t i = p; i < n; ++i) out[i * stride + p] = 0;
    }
}

// An omitted column of the first group is a row of the result, one of the second group a column at
// col - split. The tests against rows and cols guard against table columns beyond the result's
// shape.
void zero_omitted_xy(const core& c, double* out, int32_t rows, int32_t cols, int64_t stride, int32_t split)
{
    if (!c.zero_omitted) return;
    const int32_t k = c.ncols();
    for (int32_t col = 0; col < k; ++col) {
        if (!c.omitted(col)) continue;
        if (col < split) {
            if (col < rows) std::fill(out + col * stride, out + col * stride + cols, 0.0);
        } else if (col - split < cols) {
            for (int32_t i = 0; i < rows; ++i) out[i * stride + col - split] = 0;
        }
    }
}

// The ml entries' observations and weights: the marker and the if
// condition, the weight variable times the score. x gets the number of
// observations or the weight total. False when a value was missing (the
// request flagged).
int32_t score_weights(syn_block* b, stat_moments_req* req, std::vector<uint32_t>& list, std::vector<double>& w,
                      double* x)
{
    if (int32_t rc = accx::obs_marked_if(b, req->outcome_marker, list)) return rc;
    try {
        // The two spare entries keep the vector non-empty even when no observation is selected.
        w.assign(list.size() + 2, 1.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    stat_ksum total;
    int64_t polls = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (++polls % 100 == 0) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        double wi = 1;
        if (req->weight_var) {
            wi = ds_get_num(ds_current, static_cast<uint32_t>(req->weight_var), list[i]);
            if (mv_is_missing(wi)) {
                req->missing_found = 1;
                return 0;
            }
            // The total takes the weight before the score is applied, so N does not depend on the
            // scores: weight 2 with score -0.5 adds 2 here, while the entry of w becomes -1.
            total.add(wi);
        }
        const double s = b->wepgm ? expr_eval_num(b, b->wepgm, list[i]) : 1.0;
        if (mv_is_missing(s)) {
            req->missing_found = 1;
            return 0;
        }
        w[i] = wi * s;
    }
    *x = req->weight_var ? total.total() : static_cast<double>(list.size());
    return 0;
}

// The positions of a result: the constant after the planned columns.
int32_t const_pos(const core& c) { return c.ncont() + c.ncells(); }
// The result must hold every table column even when the plan uses fewer of them. Five table
// columns with three planned and a constant give max(5, 4) = 5, with the constant at position 3.
int32_t sym_dim(const core& c, bool constant) { return std::max(c.ncols(), const_pos(c) + (constant ? 1 : 0)); }

// The shared body of the symmetric entries: clear, sums into the
// constant's row, products, zeroed omitted columns. full: symmetrised.
int32_t sym_body(core& c, const obs_set& s, stat_moments_req* req, double* out, int64_t stride, bool full)
{
    // The constant costs a walk of its own before the products. If that walk meets a missing value
    // the second is not started, and out is still the cleared block.
    const bool cons = req->constant != 0;
    const int32_t n = sym_dim(c, cons);
    clear_block(out, n, n, stride);
    if (cons) {
        sums su;
        if (int32_t rc = pass_sums(c, s, req, false, 0, su)) return rc;
        if (req->missing_found) return 0;
        // The crossing gets the weight total of this pass, which leaves out skipped observations,
        // and not the N stored in the request.
        scatter_const(c, su, su.w, out, stride, 0, const_pos(c));
    }
    if (int32_t rc = pass_xx(c, s, req, out, stride, 0)) return rc;
    // The walk stopped partway, so the sums and products written so far are wiped, and a flagged
    // request comes with an all-zero result.
    if (req->missing_found) {
        clear_block(out, n, n, stride);
        return 0;
    }
    zero_omitted_sym(c, out, n, stride, 0);
    if (full) symmetrise(out, n, stride);
    return 0;
}

// The shared body of the cross entries; split is the first group's
// columns in the table (placeholder included), rows and cols the result's
// shape.
int32_t xy_body(core& c, const obs_set& s, stat_moments_req* req, double* out, int64_t stride, int32_t split,
                int32_t rows, int32_t cols)
{
    clear_block(out, rows, cols, stride);
    const fvl::acc_colplan& p = *c.plan;
    const bool c1 = req->constant != 0, c2 = req->constant2 != 0;
    // r1 is the row of the first group's constant and k2 the column of the second group's, each
    // right after its group's planned columns. Two continuous columns and three cells in the first
    // group put its constant in row 5.
    const int32_t r1 = p.ncont1 + p.ncells1, k2 = p.ncont2 + p.ncells2;
    if (c1 || c2) {
        sums su;
        if (int32_t rc = pass_sums(c, s, req, false, 0, su)) return rc;
        if (req->missing_found) {
            clear_block(out, rows, cols, stride);
            return 0;
        }
        // A column's sum is its product with the other group's constant: first-group sums go down
        // column k2 and second-group sums along row r1. Each is written only if that constant was
        // asked for and the position lies within the result.
        for (int32_t i = 0; i < p.ncont; ++i) {
            const int32_t col = p.cont[i];
            const double sum = su.cont[static_cast<size_t>(i)];
            if (i < p.ncont1) {
                if (c2 && col < rows) out[col * stride + k2] = sum;
            } else if (c1 && col - split < cols) {
                out[r1 * stride + col - split] = sum;
            }
        }
        for (int32_t g = 0; g < p.ncells; ++g) {
            const int32_t col = c.cell_col[static_cast<size_t>(g)];
            const double sum = su.cells[static_cast<size_t>(g)];
            if (g < p.ncells1) {
                if (c2 && col < rows) out[col * stride + k2] = sum;
            } else if (c1 && col - split < cols) {
                out[r1 * stride + col - split] = sum;
            }
        }
        if (c1 && c2) out[r1 * stride + k2] = su.w;
    }
    if (int32_t rc = pass_xy(c, s, req, out, stride, split)) return rc;
    if (req->missing_found) {
        clear_block(out, rows, cols, stride);
        return 0;
    }
    zero_omitted_xy(c, out, rows, cols, stride, split);
    return 0;
}

}  // namespace

// Computes the weighted products of y, the first column, with the remaining columns, and the
// constant's if asked for. out needs room for one element more than there are columns, as k + 1
// are cleared. A missing value prints a message and returns 459 here, where the other entries
// return 0 with a flag; 198 is returned when column 0 is not a continuous column of the plan.
int32_t acc_vecaccum(syn_block* b, stat_moments_req* req, double* out)
{
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, 0, false)) return rc;
    const int32_t k = c.ncols();
    std::fill(out, out + k + 1, 0.0);
    std::vector<uint32_t> list;
    if (int32_t rc = accx::obs_marked(b->in_first, b->in_last, req->outcome_marker, list)) return rc;
    std::vector<double> w;
    try {
        w.assign(list.size() + 2, 1.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    auto missing = [] {
        err_rc(459);
        out_level_scope lv(OUT_ERROR);
        out_text("missing values found in sample\n");
        return 459;
    };
    // The weight, then the weight times y, the first column.
    stat_ksum T, Ny;
    for (size_t i = 0; i < list.size(); ++i) {
        if (int32_t rc = c.poll()) return rc;
        double wi = 1;
        if (req->weight_var) {
            wi = ds_get_num(ds_current, static_cast<uint32_t>(req->weight_var), list[i]);
            if (mv_is_missing(wi)) return missing();
            T.add(wi);
        }
        const double y = c.value(0, list[i]);
        if (mv_is_missing(y)) return missing();
        // With y folded into the weight, plain column sums give the products with y. An
        // observation with y = 0 thus has weight 0, and the walk passes over it without looking
        // for missing values in its other columns.
        w[i] = wi * y;
        Ny.add(w[i]);
    }
    double d = req->weight_var ? T.total() : static_cast<double>(list.size());
    req->N = d;
    double N = Ny.total();
    // y is the first continuous column; the sums skip it.
    if (c.ncont() == 0 || c.plan->cont[0] != 0) return err_rc(198);
    obs_set s{list.data(), w.data(), static_cast<int64_t>(list.size()), false};
    sums su;
    if (int32_t rc = pass_sums(c, s, req, false, 1, su)) return rc;
    if (req->missing_found) return missing();
    if (req->weight_var && req->weight_kind == SYN_WT_A && !list.empty()) {
        // Rescales so that weights of this kind add up to the number of observations. With a total
        // of 20 over 5 observations d is 4, every sum and the constant's entry are divided by 4,
        // and N is reported as 5. The empty list is excluded above, as it would divide by zero.
        d /= static_cast<double>(list.size());
        for (double& x : su.cont) x /= d;
        for (double& x : su.cells) x /= d;
        N /= d;
        d = static_cast<double>(list.size());
    }
    // y has no place in the result, so each column moves down by one: with columns y, a and b,
    // out[0] belongs to a, out[1] to b and out[2] to the constant.
    for (int32_t i = 1; i < c.ncont(); ++i) out[c.plan->cont[i] - 1] = su.cont[static_cast<size_t>(i)];
    for (int32_t g = 0; g < c.ncells(); ++g) out[c.cell_col[static_cast<size_t>(g)] - 1] = su.cells[static_cast<size_t>(g)];
    if (req->constant) out[k - 1] = N;
    for (int32_t col = 1; col < k; ++col)
        if (c.omitted(col)) out[col - 1] = 0;
    req->N = d;
    return 0;
}

// Sums each column times weight and score. After a missing value it returns 0 with the request
// flagged, out all zero and N as the caller left it, so missing_found must be tested before N is
// read.
int32_t acc_scoresum_vec(syn_block* b, stat_moments_req* req, double* out)
{
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, 0, false)) return rc;
    const int32_t k = sym_dim(c, req->constant != 0);
    std::fill(out, out + k, 0.0);
    std::vector<uint32_t> list;
    std::vector<double> w;
    double x = 0;
    if (int32_t rc = score_weights(b, req, list, w, &x)) return rc;
    if (req->missing_found) return 0;
    obs_set s{list.data(), w.data(), static_cast<int64_t>(list.size()), false};
    sums su;
    if (int32_t rc = pass_sums(c, s, req, false, 0, su)) return rc;
    if (req->missing_found) return 0;
    for (int32_t i = 0; i < c.ncont(); ++i) out[c.plan->cont[i]] = su.cont[static_cast<size_t>(i)];
    for (int32_t g = 0; g < c.ncells(); ++g) out[c.cell_col[static_cast<size_t>(g)]] = su.cells[static_cast<size_t>(g)];
    if (req->constant) out[const_pos(c)] = su.w;
    for (int32_t col = 0; col < c.ncols(); ++col)
        if (c.omitted(col)) out[col] = 0;
    // N is the observation count or the total of the weights alone, whereas the constant's entry
    // above is the total of weight times score; the two agree only when the scores leave the total
    // unchanged.
    req->N = x;
    return 0;
}

int32_t acc_scoresum_xx(syn_block* b, stat_moments_req* req, double* out)
{
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, 0, false)) return rc;
    std::vector<uint32_t> list;
    std::vector<double> w;
    double x = 0;
    const int32_t n = sym_dim(c, req->constant != 0);
    // Cleared before the scores are computed, so that an early return on a missing score still
    // leaves zeros. Rows are matsize apart, not n.
    clear_block(out, n, n, matsize);
    if (int32_t rc = score_weights(b, req, list, w, &x)) return rc;
    if (req->missing_found) return 0;
    obs_set s{list.data(), w.data(), static_cast<int64_t>(list.size()), false};
    if (int32_t rc = sym_body(c, s, req, out, matsize, true)) return rc;
    req->N = x;
    return 0;
}

int32_t acc_scoresum_xy(syn_block* b, stat_moments_req* req, double* out)
{
    // Without a split there is no second group, and the symmetric product is computed instead.
    if (req->split <= 0) return acc_scoresum_xx(b, req, out);
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, req->split, false)) return rc;
    // The shape follows from the table's columns alone and is not enlarged for the constants,
    // unlike in acc_matsum_xy_given.
    const int32_t rows = req->split, cols = c.ncols() - req->split;
    clear_block(out, rows, cols, matsize);
    std::vector<uint32_t> list;
    std::vector<double> w;
    double x = 0;
    if (int32_t rc = score_weights(b, req, list, w, &x)) return rc;
    if (req->missing_found) return 0;
    obs_set s{list.data(), w.data(), static_cast<int64_t>(list.size()), false};
    if (int32_t rc = xy_body(c, s, req, out, matsize, req->split, rows, cols)) return rc;
    req->N = x;
    return 0;
}

// Works on the caller's list and weights, which are read in place for the length of the call; null
// weights count as 1 each. With lenient set, observations with missing values are left out of the
// sums and of N; otherwise the first one flags the request and out stays zero.
int32_t acc_vecsum_given(syn_block* b, stat_moments_req* req, const uint32_t* list, const double* weights,
                         int64_t n, int lenient, double* out)
{
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, 0, true)) return rc;
    const int32_t k = sym_dim(c, req->constant != 0);
    std::fill(out, out + k, 0.0);
    obs_set s{list, weights, n, lenient != 0};
    req->N = 0;  // the total of what is summed, known after the pass
    sums su;
    if (int32_t rc = pass_sums(c, s, req, false, 0, su)) return rc;
    if (req->missing_found) return 0;
    for (int32_t i = 0; i < c.ncont(); ++i) out[c.plan->cont[i]] = su.cont[static_cast<size_t>(i)];
    for (int32_t g = 0; g < c.ncells(); ++g) out[c.cell_col[static_cast<size_t>(g)]] = su.cells[static_cast<size_t>(g)];
    req->N = su.w;
    if (req->constant) out[const_pos(c)] = su.w;
    for (int32_t col = 0; col < c.ncols(); ++col)
        if (c.omitted(col)) out[col] = 0;
    return 0;
}

int32_t acc_matsum_xx_given(syn_block* b, stat_moments_req* req, const uint32_t* list, const double* weights,
                            int64_t n, int lenient, double* out)
{
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, 0, true)) return rc;
    obs_set s{list, weights, n, lenient != 0};
    req->N = weight_total(s);
    // Rows are packed with no gap, the result's own dimension being the stride, so the caller must
    // size and index out by sym_dim.
    return sym_body(c, s, req, out, sym_dim(c, req->constant != 0), true);
}

int32_t acc_matsum_xy_given(syn_block* b, stat_moments_req* req, const uint32_t* list, const double* weights,
                            int64_t n, int lenient, double* out)
{
    if (req->split <= 0) return acc_matsum_xx_given(b, req, list, weights, n, lenient, out);
    // The request's split counts the first group's constant, but the table has no column for it.
    // Split 3 with a constant leaves 2 table columns in the first group.
    const int32_t split = req->split - (req->constant ? 1 : 0);
    core c;
    if (int32_t rc = c.init(var_cols_of(b), req, split, true)) return rc;
    if (split == 0) {
        // Only the first group's constant: every column is the second
        // group's (a plan split at 0 would have no second group).
        fvl::acc_colplan& p = *c.plan;
        // xy_body puts the second constant in column ncont2 + ncells2, so these counts must be
        // right before it runs.
        p.ncont2 = p.ncont;
        p.nblocks2 = p.nblocks;
        p.ncells2 = p.ncells;
    }
    const int32_t rows = req->split;
    // Both constants are added to the table's columns and the first group's share is taken off.
    // Five table columns, both constants and split 3 give 5 + 1 + 1 - 3 = 4: three columns of the
    // second group and its constant.
    const int32_t cols = c.ncols() + (req->constant ? 1 : 0) + (req->constant2 ? 1 : 0) - req->split;
    obs_set s{list, weights, n, lenient != 0};
    req->N = weight_total(s);
    return xy_body(c, s, req, out, cols, split, rows, cols);
}
