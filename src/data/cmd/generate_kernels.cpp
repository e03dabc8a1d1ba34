// The computing of generate and replace: an expression compiled once and
// run in one tight loop into a variable. A numeric expression that the
// block evaluator takes runs a block of observations at a time (a long
// range split over threads when it draws no random numbers), anything else
// observation by observation; no allocation per observation, Break polled
// by count on the main thread. replace works in place (an expression may read the
// values it has already replaced, as x[_n-1] does), keeping the old value
// of every cell it touches; a failure or Break puts them back, and the
// storage type too when it was promoted.
//
// The loops read the parser's compiled expression and condition, so they
// sit above the interpreter, beside the handlers that call them.
#include "data/cmd/generate_kernels.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/par.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/record_move.h"
#include "data/segments.h"
#include "data/store_blocks.h"
#include "data/strl.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syntax.h"

// A named namespace: the unity build compiles the files of a folder as one
// unit, where anonymous namespaces would share their names.
namespace generate_kernels_local {

// ---- String values -------------------------------------------------------------------

struct sview {
    const char* p;
    int64_t n;
    bool binary;
};

sview view_of(const strl_gso* g)
{
    int64_t n;
    const char* p = strl_gso_text(g, &n);
    return {p, n, n > 0 && g->type == STRL_BINARY};
}

// The value of a str# cell (up to its width or its first NUL).
sview view_of_cell(const dsadf* ds, uint32_t v, uint32_t o, uint16_t width)
{
    const char* cell = ds_cell_ptr(ds, v, o);
    return {cell, static_cast<int64_t>(strnlen(cell, width)), false};
}

// The value of a strL cell, without copying it.
sview view_of_strl_cell(const dsadf* ds, uint32_t v, uint32_t o)
{
    dsablobdf* blob;
    strl_gso* value;
    ds_get_strl(ds, v, o, &blob, &value);
    return view_of(value);
}

bool same(const sview& a, const sview& b) { return a.n == b.n && (a.n == 0 || memcmp(a.p, b.p, a.n) == 0); }

// The storage type a str# variable of width `width` needs for the value:
// strL for a binary value holding a NUL or 2046 bytes and more, a wider
// str# for a longer value, 0 when the value fits.
uint16_t str_need(const sview& s, uint16_t width)
{
    if (s.binary && memchr(s.p, 0, static_cast<size_t>(s.n))) return static_cast<uint16_t>(ST_STRL);
    if (s.n > width) return s.n > ST_STR_MAX ? static_cast<uint16_t>(ST_STRL) : static_cast<uint16_t>(s.n);
    return 0;
}

struct gso_owner {
    strl_gso* g = nullptr;
    ~gso_owner() { strl_gso_release(g); }
    strl_gso* take()
    {
        strl_gso* t = g;
        g = nullptr;
        return t;
    }
};

// The missing values among n values: a compare and an add per value, in
// runs of eight the compiler may unroll or vectorize, and no branch.
int32_t count_missing(const double* __restrict x, int32_t n)
{
    int32_t missing = 0;
    const int32_t whole = n & ~7;
    for (int32_t j = 0; j < whole; j += 8)
        for (int32_t k = 0; k < 8; ++k) missing += x[j + k] >= MV_SYS;
    for (int32_t i = whole; i < n; ++i) missing += x[i] >= MV_SYS;
    return missing;
}

// x where cond is not 0, else . : the choice made on the bits with a mask,
// so that a condition of no pattern costs no mispredicted branch.
inline double where(uint8_t cond, double x)
{
    const uint64_t keep = 0 - static_cast<uint64_t>(cond != 0);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(x) & keep) | (MV_BITS & ~keep));
}

// The same after x[i] becomes . where cond[i] is 0.
int32_t mask_missing(double* __restrict x, const uint8_t* __restrict cond, int32_t n)
{
    int32_t missing = 0;
    const int32_t whole = n & ~7;
    for (int32_t j = 0; j < whole; j += 8)
        for (int32_t k = 0; k < 8; ++k) {
            const double y = where(cond[j + k], x[j + k]);
            missing += y >= MV_SYS;
            x[j + k] = y;
        }
    for (int32_t i = whole; i < n; ++i) {
        const double y = where(cond[i], x[i]);
        missing += y >= MV_SYS;
        x[i] = y;
    }
    return missing;
}

// ---- Whole-range runs --------------------------------------------------------------------
//
// When both the expression and the condition run over blocks, each
// observation's result depends on its own record only (and, for draws, on
// the order of the draws), so the range can be cut anywhere. Without draws
// it is cut into pieces for the threads; with draws it is run on the main
// thread in observation order.

// Observations of one piece, and pieces between two polls of Break: a
// chunk is a millisecond or two of work.
constexpr int64_t PIECE_OBS = int64_t{1} << 14;
constexpr int64_t CHUNK_PIECES = 32;
constexpr int64_t CHUNK_OBS = PIECE_OBS * CHUNK_PIECES;

void add_to(int64_t& total, int64_t part) { total += part; }
void add_to(rep_counts& total, const rep_counts& part)
{
    total.changes += part.changes;
    total.to_missing += part.to_missing;
    total.truncated += part.truncated;
    total.missing_by_type += part.missing_by_type;
}

// Runs body(o, n, scratch, acc) over the observations first .. last, n at
// most a block. On the main thread (threads false, or a range of a few
// pieces) it goes a block at a time, Break polled before each, scratch
// null, and body may stop the run by returning false. Otherwise a chunk at
// a time, Break polled before each, the chunk cut into pieces run by the
// threads, each with its own scratch and accumulator, the accumulators
// added to *total in piece order (body must then return true). *done
// follows the work completed: each block, or each chunk. false when Break
// or the body stopped the run.
template <class Acc, class Body>
bool over_range(int64_t first, int64_t last, bool threads, Acc* total, int64_t* done, Body body)
{
    if (!threads || last - first + 1 < 4 * PIECE_OBS || par_threads() < 2) {
        for (int64_t o = first; o <= last;) {
            const int32_t n = expr_block_length(o, last);
            if (dm_poll_break(n)) return false;
            if (!body(o, n, nullptr, *total)) return false;
            o += n;
            *done = o - 1;
        }
        return true;
    }
    Acc part[CHUNK_PIECES];
    for (int64_t o = first; o <= last;) {
        const int64_t n = std::min(CHUNK_OBS, last - o + 1);
        if (dm_poll_break(static_cast<int32_t>(n))) return false;
        for (Acc& a : part) a = Acc{};
        par_for(n, PIECE_OBS, [&part, &body, o](int64_t k, int64_t lo, int64_t hi) {
            expr_block_scratch scratch;
            for (int64_t p = lo; p < hi;) {
                const int32_t m = expr_block_length(o + p, o + hi - 1);
                body(o + p, m, &scratch, part[k]);
                p += m;
            }
        });
        const int64_t pieces = par_slices(n, PIECE_OBS);
        for (int64_t k = 0; k < pieces; ++k) add_to(*total, part[k]);
        o += n;
        *done = o - 1;
    }
    return true;
}

// Starts the expression and the condition of b for whole-range runs: true
// when both run over blocks and their draws, if any, can be taken in the
// machine's order (only one of the two may draw: the machine interleaves
// the condition's draws and the expression's observation by observation).
bool start_range(syn_block* b, expr_block_plan* value, expr_block_plan* cond)
{
    if (!expr_block_start(b, b->wepgm, 1, value)) return false;
    if (!b->has_if) return true;
    if (!expr_block_start(b, b->ifpgm, 1, cond)) return false;
    return value->draws == 0 || cond->draws == 0;
}

// generate over the whole range by blocks.
int32_t gen_range(syn_block* b, uint32_t v, const expr_block_plan& vp, const expr_block_plan& cp, int64_t* missing)
{
    dsadf* ds = ds_current;
    const bool test = b->has_if != 0;
    const bool threads = vp.local && (!test || cp.local);
    // One operator on two doubles into a double: each record read and
    // written in one pass, where its block lies in one run of records.
    const bool pair = !test && vp.pair_op != 0 && ds_var_type(ds, v) == ST_DOUBLE;
    const int32_t out_off = ds_var_offset(ds, v);
    int64_t nmiss = 0, done = 0;
    const bool ran = over_range(b->in_first, b->in_last, threads, &nmiss, &done,
                                [&](int64_t o, int32_t n, expr_block_scratch* sc, int64_t& miss) {
                                    if (pair) {
                                        if (char* run = ds_record_run(ds, static_cast<uint32_t>(o), n)) {
                                            const int32_t m = expr_block_pair_into(vp, run, n, out_off);
                                            if (m >= 0) {
                                                miss += m;
                                                return true;
                                            }
                                        }
                                    }
                                    uint8_t cond[EXPR_BLOCK_OBS];
                                    double value[EXPR_BLOCK_OBS];
                                    if (test) expr_block_truths(cp, sc, o, n, cond);
                                    expr_block_values(vp, sc, o, n, test ? cond : nullptr, value);
                                    miss += test ? mask_missing(value, cond, n) : count_missing(value, n);
                                    ds_set_num_block(ds, v, static_cast<uint32_t>(o), n, value, nullptr);
                                    return true;
                                });
    if (!ran) return 1;
    *missing += nmiss;
    return 0;
}

// The numeric loop, a block of observations at a time: the condition and
// the expression are evaluated over the block when they are eligible (they
// read only the observation's own record, which no store of the block
// touches before its own), and the block's values are then stored at once;
// otherwise per observation, condition first, as they always were, with
// one store per observation.
int32_t gen_numeric(syn_block* b, uint32_t v, int64_t* missing)
{
    expr_block_plan vp, cp;
    if (start_range(b, &vp, &cp)) return gen_range(b, v, vp, cp, missing);
    dsadf* ds = ds_current;
    expr_prog* prog = b->wepgm;
    const int64_t first = b->in_first, last = b->in_last;
    const bool test = b->has_if != 0;
    const bool cond_by_block = test && expr_block_eligible(b->ifpgm);
    bool value_by_block = expr_block_eligible(prog) != 0;
    uint8_t cond[EXPR_BLOCK_OBS];
    double value[EXPR_BLOCK_OBS];
    int64_t nmiss = 0;
    for (int64_t o = first; o <= last;) {
        const int32_t n = expr_block_length(o, last);
        if (dm_poll_break(n)) return 1;
        if (cond_by_block) util_if_true_block(b, o, n, cond);
        if (value_by_block && expr_eval_block(b, prog, o, n, value) != 0) value_by_block = false;
        if (value_by_block && (!test || cond_by_block)) {
            nmiss += test ? mask_missing(value, cond, n) : count_missing(value, n);
            ds_set_num_block(ds, v, static_cast<uint32_t>(o), n, value, nullptr);
            o += n;
            continue;
        }
        for (int32_t i = 0; i < n; ++i, ++o) {
            double x = MV_SYS;
            if (!test || (cond_by_block ? cond[i] != 0 : util_if_true_in(b, o) != 0))
                x = value_by_block ? value[i] : expr_eval_num(b, prog, o);
            nmiss += x >= MV_SYS;
            ds_set_num(ds, v, static_cast<uint32_t>(o), x);
        }
    }
    *missing += nmiss;
    return 0;
}

// The cells of the new variable written as the records widen for it: the
// records of a piece are evaluated where they still are (the expression
// reads only its own observation's record, which nothing has written yet),
// and their values go into the new records before these are written out.
// Records outside the range get . ; the scratch record is left alone.
// Break, polled between batches, stops the evaluating (the records still
// move; the variable is dropped).
class gen_filler final : public ds_cell_filler {
public:
    gen_filler(syn_block* b, uint32_t v, const expr_block_plan& vp, const expr_block_plan& cp)
        : vp_(vp), cp_(cp), test_(b->has_if != 0), type_(ds_typ[v - 1]), first_(b->in_first), last_(b->in_last)
    {
    }

    void fill(uint32_t rec, uint32_t n, char* cells, uint64_t stride) override
    {
        if (stop_.load(std::memory_order_relaxed)) return;
        static const missing_run dots;
        // A run is a few hundred records: the thread's stack of values is
        // zeroed once, not at every run.
        static thread_local expr_block_scratch scratch;
        uint8_t cond[EXPR_BLOCK_OBS];
        double value[EXPR_BLOCK_OBS];
        int64_t miss = 0;
        const int64_t end = static_cast<int64_t>(rec) + n;
        for (int64_t o = rec; o < end;) {
            char* const cell = cells + static_cast<uint64_t>(o - rec) * stride;
            if (o == 0) {
                ++o;
                continue;
            }
            if (o < first_ || o > last_) {
                const int32_t m = static_cast<int32_t>(std::min<int64_t>(o < first_ ? std::min(end, first_) - o : end - o, EXPR_BLOCK_OBS));
                ds_encode_num_cells(type_, m, dots.x, cell, stride);
                o += m;
                continue;
            }
            const int32_t m = expr_block_length(o, std::min(last_, end - 1));
            if (test_) expr_block_truths(cp_, &scratch, o, m, cond);
            expr_block_values(vp_, &scratch, o, m, test_ ? cond : nullptr, value);
            miss += test_ ? mask_missing(value, cond, m) : count_missing(value, m);
            ds_encode_num_cells(type_, m, value, cell, stride);
            o += m;
        }
        missing_.fetch_add(miss, std::memory_order_relaxed);
        records_.fetch_add(n, std::memory_order_relaxed);
    }

    void between_batches() override
    {
        const int64_t done = records_.load(std::memory_order_relaxed);
        const auto n = static_cast<int32_t>(std::min<int64_t>(done - polled_, INT32_MAX));
        polled_ = done;
        if (dm_poll_break(n)) stop_.store(true, std::memory_order_relaxed);
    }

    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    int64_t missing() const { return missing_.load(std::memory_order_relaxed); }

private:
    struct missing_run {
        double x[EXPR_BLOCK_OBS];
        missing_run() { std::fill(std::begin(x), std::end(x), MV_SYS); }
    };
    const expr_block_plan& vp_;
    const expr_block_plan& cp_;
    const bool test_;
    const uint16_t type_;
    const int64_t first_, last_;
    std::atomic<int64_t> missing_{0};
    std::atomic<int64_t> records_{0};
    std::atomic<bool> stop_{false};
    int64_t polled_ = 0;
};

// The strL loop: equal consecutive results share one stored value.
int32_t gen_strl(syn_block* b, uint32_t v, bool coalesce, int64_t* missing, int* status)
{
    dsadf* ds = ds_current;
    expr_prog* prog = b->wepgm;
    uint32_t source = 0;
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        if (dm_poll_break(1)) return 1;
        const uint32_t obs = static_cast<uint32_t>(o);
        if (!util_if_true_in(b, o)) {
            ++*missing;
            continue;
        }
        gso_owner value;
        if (int st = expr_eval_strobj(b, prog, o, &value.g)) {
            *status = st;
            return 0;
        }
        const sview s = view_of(value.g);
        if (s.n == 0) {
            ++*missing;
            continue;
        }
        if (coalesce && source && same(view_of_strl_cell(ds, v, source), s)) {
            if (int st = ds_strl_copy(ds, v, obs, v, source)) return err_dsa_rc(st);
            continue;
        }
        if (int st = ds_set_strl_gso(ds, v, obs, value.take())) return err_dsa_rc(st);
        if (coalesce) source = obs;
    }
    return 0;
}

// The str# loop; a self-widening variable grows to the longest result and
// becomes strL for a result no str# holds.
int32_t gen_str(syn_block* b, uint32_t v, bool auto_str, int64_t* missing, int* status)
{
    dsadf* ds = ds_current;
    expr_prog* prog = b->wepgm;
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        if (dm_poll_break(1)) return 1;
        const uint32_t obs = static_cast<uint32_t>(o);
        uint16_t t = ds_typ[v - 1];
        if (!util_if_true_in(b, o)) {
            if (ds_is_str(t)) ds_put_str(ds, v, obs, "");
            ++*missing;
            continue;
        }
        gso_owner value;
        if (int st = expr_eval_strobj(b, prog, o, &value.g)) {
            *status = st;
            return 0;
        }
        const sview s = view_of(value.g);
        if (s.n == 0) {
            if (ds_is_str(t)) ds_put_str(ds, v, obs, "");
            ++*missing;
            continue;
        }
        if (auto_str && ds_is_str(t)) {
            if (const uint16_t need = str_need(s, t)) {
                // Cells after this one are still empty: a strL copy need not read them.
                const uint32_t upto = need == ST_STRL ? obs - 1 : ds_N;
                const int32_t rc = dm_recast_clamped(v, need, upto);
                if (prog->rc) {
                    *status = static_cast<int>(prog->rc);
                    return 0;
                }
                if (rc > 0) return rc;
                t = ds_typ[v - 1];
            }
        }
        if (int st = ds_set_str_gso(ds, v, obs, value.take())) return dm_generate_aside(st);
    }
    return 0;
}

// Fills the cells outside the range: "" for str#, . for numbers; strL
// cells are empty already.
void gen_fill_outside(uint32_t v, int64_t first, int64_t last)
{
    dsadf* ds = ds_current;
    const uint16_t t = ds_typ[v - 1];
    for (int64_t o = 1; o <= static_cast<int64_t>(ds_N); ++o) {
        if (o == first) o = last + 1;
        if (o > static_cast<int64_t>(ds_N)) break;
        if (ds_is_str(t)) ds_put_str(ds, v, static_cast<uint32_t>(o), "");
        else if (ds_is_numeric(t)) ds_set_num(ds, v, static_cast<uint32_t>(o), MV_SYS);
    }
}

int32_t gen_numeric_widening(syn_block* b, uint32_t v, int64_t* missing)
{
    dsadf* ds = ds_current;
    expr_block_plan vp, cp;
    // Threads move the records, so both programs must run on any thread.
    if (start_range(b, &vp, &cp) && vp.local && (!b->has_if || cp.local)) {
        gen_filler filler(b, v, vp, cp);
        bool filled = false;
        if (int32_t rc = ds_widen_run(ds, &filler, &filled)) return rc;
        if (filled) {
            if (filler.stopped()) return 1;
            *missing += filler.missing();
            return 0;
        }
    } else if (int32_t rc = ds_widen_run(ds, nullptr, nullptr)) {
        return rc;
    }
    generate_kernels_local::gen_fill_outside(v, b->in_first, b->in_last);
    return generate_kernels_local::gen_numeric(b, v, missing);
}

// Has the kernel back a large fresh block, a slice per thread at once,
// before the loop that fills it: the main thread alone would otherwise
// take every page's fault in turn while the others wait. Only a request:
// where the kernel cannot, the pages fault as they are first written.
void back_by_threads(char* p, int64_t bytes)
{
    constexpr int64_t SLICE = int64_t{8} << 20;
    constexpr uintptr_t PAGE = 4096;
    if (bytes < 2 * SLICE || par_threads() < 2) return;
    par_for(bytes, SLICE, [p](int64_t, int64_t lo, int64_t hi) {
        const auto at = reinterpret_cast<uintptr_t>(p + lo) & ~(PAGE - 1);
        const auto end = reinterpret_cast<uintptr_t>(p + hi);
        madvise(reinterpret_cast<void*>(at), end - at, MADV_POPULATE_WRITE);
    });
}

// The old values of what replace changed, to put back after a failure.
class rep_undo {
public:
    rep_undo(uint32_t v, uint16_t t0) : v_(v), t0_(t0) {}
    ~rep_undo() { release_holders(); }
    rep_undo(const rep_undo&) = delete;
    rep_undo& operator=(const rep_undo&) = delete;

    // Where the old values of n observations from o go when they are kept
    // as doubles (a variable that was a double), for a caller to write
    // them there itself; null otherwise (save_doubles keeps them).
    double* double_cells(int64_t o) const
    {
        return t0_ == ST_DOUBLE ? reinterpret_cast<double*>(cells_.get() + (o - first_) * width_) : nullptr;
    }
    // Numbers: one cell of the original type per observation of the range.
    bool numeric_open(int64_t first, int64_t last)
    {
        first_ = first;
        width_ = ds_type_width(t0_);
        const int64_t bytes = (last - first + 1) * width_;
        cells_.reset(static_cast<char*>(mem_alloc(bytes)));
        if (cells_) back_by_threads(cells_.get(), bytes);
        return cells_ != nullptr;
    }
    // The old value at o, as the cell of the original type it came from.
    void save_num(int64_t o, double old)
    {
        char* dst = cells_.get() + (o - first_) * width_;
        if (t0_ == ST_DOUBLE) memcpy(dst, &old, sizeof old);
        else ds_cell_encode_num(t0_, old, dst);
    }
    // The old values at n observations from o, each as save_num keeps it.
    void save_nums(int64_t o, const double* old, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) save_num(o + i, old[i]);
    }
    // The old values at n observations from o, of a variable that is a
    // double now (it may have been promoted to one on the way).
    void save_doubles(int64_t o, const double* old, int32_t n)
    {
        if (t0_ != ST_DOUBLE) {
            save_nums(o, old, n);
            return;
        }
        memcpy(cells_.get() + (o - first_) * width_, old, static_cast<size_t>(n) * sizeof(double));
    }

    // str#: the old text of each changed cell.
    void save_text(uint32_t o, const sview& old)
    {
        const size_t at = text_.size();
        const uint16_t n = static_cast<uint16_t>(old.n);
        text_.resize(at + sizeof o + sizeof n + n);
        memcpy(&text_[at], &o, sizeof o);
        memcpy(&text_[at + sizeof o], &n, sizeof n);
        if (n) memcpy(&text_[at + sizeof o + sizeof n], old.p, n);
    }

    // strL: a holder sharing each changed cell's old value; 0 or a status.
    int save_holder(uint32_t o)
    {
        dsadf* ds = ds_current;
        dsablobdf* old = ds_strl_blob(ds, v_, o);
        dsablobdf* kept = old ? strl_cell_share(ds->blobs, nullptr, old) : nullptr;
        if (strl_is_status(kept)) return strl_status_of(kept);
        holders_.push_back({o, kept});
        return 0;
    }

    // Puts everything back: the storage type first, then the values of the
    // observations up to `upto`.
    void restore(int64_t upto)
    {
        dsadf* ds = ds_current;
        if (ds_typ[v_ - 1] != t0_) {
            // A Break must not stop the way back.
            const int32_t saved_break = break_flag;
            break_flag = 0;
            dm_recast_var(v_, t0_, ds_N);
            break_flag = saved_break;
        }
        const uint16_t t = ds_typ[v_ - 1];
        if (cells_) {
            for (int64_t o = first_; o <= upto; ++o)
                ds_set_num(ds, v_, static_cast<uint32_t>(o),
                           ds_cell_decode_num(t0_, cells_.get() + (o - first_) * width_));
        }
        for (size_t at = 0; at < text_.size();) {
            uint32_t o;
            uint16_t n;
            memcpy(&o, &text_[at], sizeof o);
            memcpy(&n, &text_[at + sizeof o], sizeof n);
            const char* p = &text_[at + sizeof o + sizeof n];
            at += sizeof o + sizeof n + n;
            if (ds_is_str(t)) {
                char* cell = ds_cell_ptr(ds, v_, o);
                memcpy(cell, p, n);
                if (n < t) cell[n] = 0;
            } else {
                ds_set_strl_bytes(ds, v_, o, STRL_TEXT, n + 1, p);
            }
        }
        for (auto it = holders_.rbegin(); it != holders_.rend(); ++it) {
            strl_blob_free(ds_strl_blob(ds, v_, it->o));
            ds_set_strl_blob(ds, v_, it->o, it->kept);
            it->kept = nullptr;
        }
        holders_.clear();
    }

private:
    struct kept_holder {
        uint32_t o;
        dsablobdf* kept;
    };
    void release_holders()
    {
        for (kept_holder& h : holders_) strl_blob_free(h.kept);
        holders_.clear();
    }
    struct free_deleter {
        void operator()(char* p) const { free(p); }
    };

    uint32_t v_;
    uint16_t t0_;
    int64_t first_ = 0;
    int width_ = 0;
    std::unique_ptr<char, free_deleter> cells_;
    std::vector<char> text_;
    std::vector<kept_holder> holders_;
};

bool is_int_type(uint16_t t) { return t == ST_BYTE || t == ST_INT || t == ST_LONG; }

// The changes of a block, and how many of them are to missing, counted
// without a branch, in runs of eight as count_missing does.
void count_changes(const uint8_t* __restrict change, const double* __restrict x, int32_t n, rep_counts* c)
{
    int32_t changes = 0, to_missing = 0;
    const int32_t whole = n & ~7;
    for (int32_t j = 0; j < whole; j += 8)
        for (int32_t k = 0; k < 8; ++k) {
            changes += change[j + k];
            to_missing += change[j + k] & (x[j + k] >= MV_SYS);
        }
    for (int32_t i = whole; i < n; ++i) {
        changes += change[i];
        to_missing += change[i] & (x[i] >= MV_SYS);
    }
    c->changes += changes;
    c->to_missing += to_missing;
}

// Widens the variable for x when promotion is on and it needs it; the
// new type in *t. A refused recast switches promotion off.
int32_t promote_for(uint32_t v, double x, uint16_t* t, bool* promote, rep_end* end)
{
    const uint16_t u = dm_promote_numtype(*t, x);
    if (u == *t) return 0;
    const int32_t rc = dm_recast_var(v, u, ds_N);
    if (rc == 1 && break_flag) return 1;
    if (rc) {
        *promote = false;
        end->promote_failed = true;
        return 0;
    }
    ++fmt_change_count;
    *t = u;
    return 0;
}

// The end of a loop that ran through: a failed condition's status, or the
// loop's counts added to the command's.
rep_end finish(const syn_block* b, const rep_counts& c, rep_end end, rep_counts* total)
{
    if (b->has_if && b->ifpgm->rc) {
        end.status = static_cast<int>(b->ifpgm->rc);
        return end;
    }
    total->changes += c.changes;
    total->to_missing += c.to_missing;
    total->truncated += c.truncated;
    total->missing_by_type += c.missing_by_type;
    return end;
}

// The changes of a block of a float variable: the values were stored
// where asked (mask null: everywhere) and read back as now[]; a change is a
// stored value that differs from the old one as a number.
void count_float_changes(const uint8_t* __restrict mask, const double* __restrict now, const double* __restrict old,
                         int32_t n, rep_counts* c)
{
    int64_t changes = 0, to_missing = 0;
    for (int32_t i = 0; i < n; ++i) {
        const bool changed = (!mask || mask[i] != 0) & !(now[i] == old[i]);
        changes += changed;
        to_missing += changed & (now[i] >= MV_SYS);
    }
    c->changes += changes;
    c->to_missing += to_missing;
}

// An integer variable's block where no value asks for a wider type: the
// values that differ are stored, and those the type turns into something
// else are counted as the loop below counts them.
void int_block(dsadf* ds, uint32_t v, int64_t o, int32_t n, const double* x, const uint8_t* cond, const double* old,
               rep_counts* c)
{
    uint8_t put[EXPR_BLOCK_OBS] = {};
    double now[EXPR_BLOCK_OBS];
    for (int32_t i = 0; i < n; ++i) put[i] = (!cond || cond[i] != 0) & !(x[i] == old[i]);
    ds_set_num_block(ds, v, static_cast<uint32_t>(o), n, x, put);
    ds_get_num_block(ds, v, static_cast<uint32_t>(o), n, now);
    for (int32_t i = 0; i < n; ++i) {
        if (!put[i]) continue;
        ++c->changes;
        c->to_missing += x[i] >= MV_SYS;
        if (now[i] == x[i]) continue;
        if (now[i] >= MV_SYS) {
            ++c->missing_by_type;
            if (x[i] < MV_SYS) ++c->to_missing;
        } else {
            ++c->truncated;
        }
    }
}

// Whether a value of the block would make promotion widen the variable.
bool block_widens(uint16_t t, int32_t n, const double* x, const uint8_t* cond, const double* old)
{
    for (int32_t i = 0; i < n; ++i)
        if ((!cond || cond[i] != 0) && !(x[i] == old[i]) && dm_promote_numtype(t, x[i]) != t) return true;
    return false;
}

// replace of a double variable, without a condition, by values that take
// draws: the draws are taken in order on one thread, but the cells may be
// stored anywhere, so the values of each stretch of observations are made
// while the threads store (and keep the old values of) the stretch before.
// The values, stores and counts are those of the loop a block at a time.
// false when there is no memory for the two stretches (nothing done).
constexpr int64_t STRETCH_OBS = int64_t{1} << 16;
constexpr int64_t STRETCH_PIECE = int64_t{1} << 13;

bool rep_draws_pipelined(syn_block* b, uint32_t v, rep_undo& undo, const expr_block_plan& vp, rep_end* end,
                         rep_counts* c)
{
    std::unique_ptr<double[]> buf(new (std::nothrow) double[2 * STRETCH_OBS]);
    if (!buf) return false;
    dsadf* ds = ds_current;
    const int64_t first = b->in_first, last = b->in_last;
    const auto length = [last](int64_t o) { return std::min(STRETCH_OBS, last - o + 1); };
    end->done = first - 1;
    if (dm_poll_break(static_cast<int32_t>(length(first)))) {
        end->rc = 1;
        return true;
    }
    expr_block_values(vp, nullptr, first, static_cast<int32_t>(length(first)), nullptr, buf.get());
    rep_counts part[STRETCH_OBS / STRETCH_PIECE];
    for (int64_t o = first, k = 0; o <= last; ++k) {
        const int64_t n = length(o), next = o + n;
        const double* cur = buf.get() + (k % 2) * STRETCH_OBS;
        double* ahead = buf.get() + ((k + 1) % 2) * STRETCH_OBS;
        const int64_t pieces = par_slices(n, STRETCH_PIECE);
        for (int64_t i = 0; i < pieces; ++i) part[i] = rep_counts{};
        // Slice 0 makes the next stretch's values, slice i > 0 stores piece
        // i - 1 of this one.
        par_for((pieces + 1) * STRETCH_PIECE, STRETCH_PIECE, [&](int64_t slice, int64_t, int64_t) {
            if (slice == 0) {
                if (next <= last) expr_block_values(vp, nullptr, next, static_cast<int32_t>(length(next)), nullptr, ahead);
                return;
            }
            const int64_t lo = (slice - 1) * STRETCH_PIECE, hi = std::min(n, lo + STRETCH_PIECE);
            uint8_t change[EXPR_BLOCK_OBS];
            for (int64_t p = lo; p < hi;) {
                const int32_t m = static_cast<int32_t>(std::min<int64_t>(EXPR_BLOCK_OBS, hi - p));
                ds_update_num_block(ds, v, static_cast<uint32_t>(o + p), m, cur + p, nullptr,
                                    undo.double_cells(o + p), change);
                count_changes(change, cur + p, m, &part[slice - 1]);
                p += m;
            }
        });
        for (int64_t i = 0; i < pieces; ++i) add_to(*c, part[i]);
        o = next;
        end->done = o - 1;
        if (o <= last && dm_poll_break(static_cast<int32_t>(length(o)))) {
            end->rc = 1;
            return true;
        }
    }
    return true;
}

// replace over the whole range by blocks. A double or float variable, or an
// integer one that cannot be promoted, is replaced by pieces on the
// threads; an integer variable that may be promoted goes in order, a block
// whose values would widen it observation by observation, so that it
// widens at the same observations as the loop below.
rep_end rep_range(syn_block* b, uint32_t v, bool promote, rep_undo& undo, const expr_block_plan& vp,
                  const expr_block_plan& cp, rep_counts* total)
{
    dsadf* ds = ds_current;
    rep_end end;
    uint16_t t = ds_typ[v - 1];
    const bool test = b->has_if != 0;
    const bool plain = t == ST_DOUBLE || t == ST_FLOAT || (is_int_type(t) && !promote);
    const bool threads = plain && vp.local && (!test || cp.local);
    rep_counts c;
    if (t == ST_DOUBLE && !test && vp.draws > 0 && undo.double_cells(b->in_first) && par_threads() >= 2 &&
        b->in_last - b->in_first + 1 >= 4 * STRETCH_OBS && rep_draws_pipelined(b, v, undo, vp, &end, &c)) {
        if (end.rc) return end;
        return finish(b, c, end, total);
    }
    end.done = b->in_first - 1;
    const bool ran = over_range(
        b->in_first, b->in_last, threads, &c, &end.done,
        [&](int64_t o, int32_t n, expr_block_scratch* sc, rep_counts& acc) {
            uint8_t cond[EXPR_BLOCK_OBS];
            double value[EXPR_BLOCK_OBS], old[EXPR_BLOCK_OBS];
            const uint8_t* mask = test ? cond : nullptr;
            if (test) expr_block_truths(cp, sc, o, n, cond);
            expr_block_values(vp, sc, o, n, mask, value);
            const uint32_t first = static_cast<uint32_t>(o);
            if (t == ST_DOUBLE) {
                // The cells whose value differs are stored in the pass that
                // reads the old values.
                uint8_t change[EXPR_BLOCK_OBS];
                double* kept = undo.double_cells(o);
                ds_update_num_block(ds, v, first, n, value, mask, kept ? kept : old, change);
                if (!kept) undo.save_doubles(o, old, n);
                count_changes(change, value, n, &acc);
                return true;
            }
            ds_get_num_block(ds, v, first, n, old);
            undo.save_nums(o, old, n);
            if (t == ST_FLOAT) {
                double now[EXPR_BLOCK_OBS];
                ds_set_num_block(ds, v, first, n, value, mask);
                ds_get_num_block(ds, v, first, n, now);
                count_float_changes(mask, now, old, n, &acc);
                return true;
            }
            if (is_int_type(t) && !(promote && block_widens(t, n, value, mask, old))) {
                int_block(ds, v, o, n, value, mask, old, &acc);
                return true;
            }
            // On the main thread, in order: as the loop below.
            for (int32_t i = 0; i < n; ++i) {
                const uint32_t obs = first + static_cast<uint32_t>(i);
                end.done = o + i;
                if (test && !cond[i]) continue;
                const double x = value[i];
                if (x == old[i]) continue;
                if (promote && is_int_type(t) && promote_for(v, x, &t, &promote, &end)) {
                    end.rc = 1;
                    return false;
                }
                ds_set_num(ds, v, obs, x);
                ++acc.changes;
                acc.to_missing += x >= MV_SYS;
                if (is_int_type(t)) {
                    const double y = ds_get_num(ds, v, obs);
                    if (y != x) {
                        if (y >= MV_SYS) {
                            ++acc.missing_by_type;
                            if (x < MV_SYS) ++acc.to_missing;
                        } else {
                            ++acc.truncated;
                        }
                    }
                }
            }
            return true;
        });
    if (!ran) {
        end.rc = 1;
        return end;
    }
    return finish(b, c, end, total);
}

rep_end rep_numeric(syn_block* b, uint32_t v, bool promote, rep_undo& undo, rep_counts* total)
{
    dsadf* ds = ds_current;
    expr_prog* prog = b->wepgm;
    rep_end end;
    uint16_t t = ds_typ[v - 1];
    if (!undo.numeric_open(b->in_first, b->in_last)) {
        end.rc = err_rc(909);
        return end;
    }
    expr_block_plan vp, cp;
    if (!prog->rc && start_range(b, &vp, &cp)) return rep_range(b, v, promote, undo, vp, cp, total);
    // Blocks as in gen_numeric: an eligible expression or condition reads
    // only the observation's own record, which this loop writes only after
    // that observation's turn, so evaluating the block first changes nothing.
    const bool test = b->has_if != 0;
    const bool cond_by_block = test && expr_block_eligible(b->ifpgm);
    bool value_by_block = expr_block_eligible(prog) != 0;
    uint8_t cond[EXPR_BLOCK_OBS];
    double value[EXPR_BLOCK_OBS];
    rep_counts c;
    for (int64_t o = b->in_first; o <= b->in_last;) {
        const int32_t n = expr_block_length(o, b->in_last);
        end.done = o - 1;
        if (dm_poll_break(n)) {
            end.rc = 1;
            return end;
        }
        if (cond_by_block) util_if_true_block(b, o, n, cond);
        if (value_by_block && expr_eval_block(b, prog, o, n, value) != 0) value_by_block = false;
        if (t == ST_DOUBLE && !prog->rc && value_by_block && (!test || cond_by_block)) {
            // The loop below for a double, a block at a time: the cells whose
            // value differs are stored in the pass that reads the old values;
            // nothing here can fail.
            double old[EXPR_BLOCK_OBS];
            uint8_t change[EXPR_BLOCK_OBS];
            ds_update_num_block(ds, v, static_cast<uint32_t>(o), n, value, test ? cond : nullptr, old, change);
            undo.save_doubles(o, old, n);
            count_changes(change, value, n, &c);
            o += n;
            end.done = o - 1;
            continue;
        }
        for (int32_t i = 0; i < n; ++i, ++o) {
            const uint32_t obs = static_cast<uint32_t>(o);
            const double old = ds_get_num(ds, v, obs);
            undo.save_num(o, old);
            end.done = o;
            if (test && !(cond_by_block ? cond[i] != 0 : util_if_true_in(b, o) != 0)) continue;
            const double x = value_by_block ? value[i] : expr_eval_num(b, prog, o);
            if (prog->rc) {
                end.status = static_cast<int>(prog->rc);
                return end;
            }
            if (t == ST_DOUBLE) {
                if (x == old) continue;
                ds_set_num(ds, v, obs, x);
                ++c.changes;
                c.to_missing += x >= MV_SYS;
            } else if (t == ST_FLOAT) {
                ds_set_num(ds, v, obs, x);
                const double y = ds_get_num(ds, v, obs);
                if (y == old) continue;
                ++c.changes;
                c.to_missing += y >= MV_SYS;
            } else {
                if (x == old) continue;
                if (promote && is_int_type(t) && promote_for(v, x, &t, &promote, &end)) {
                    end.rc = 1;
                    return end;
                }
                ds_set_num(ds, v, obs, x);
                ++c.changes;
                c.to_missing += x >= MV_SYS;
                if (is_int_type(t)) {
                    const double y = ds_get_num(ds, v, obs);
                    if (y != x) {
                        if (y >= MV_SYS) {
                            ++c.missing_by_type;
                            if (x < MV_SYS) ++c.to_missing;
                        } else {
                            ++c.truncated;
                        }
                    }
                }
            }
        }
    }
    return finish(b, c, end, total);
}

rep_end rep_string(syn_block* b, uint32_t v, bool promote, bool coalesce, rep_undo& undo,
                   rep_counts* total)
{
    dsadf* ds = ds_current;
    expr_prog* prog = b->wepgm;
    rep_end end;
    const bool strl_from_start = ds_typ[v - 1] == ST_STRL;
    uint32_t source = 0;
    rep_counts c;
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        const uint32_t obs = static_cast<uint32_t>(o);
        end.done = o;
        if (dm_poll_break(1)) {
            end.rc = 1;
            return end;
        }
        if (!util_if_true_in(b, o)) continue;
        gso_owner value;
        if (int st = expr_eval_strobj(b, prog, o, &value.g)) {
            end.status = st;
            return end;
        }
        const sview s = view_of(value.g);
        uint16_t t = ds_typ[v - 1];
        const sview old = ds_is_str(t) ? view_of_cell(ds, v, obs, t) : view_of_strl_cell(ds, v, obs);
        if (same(s, old)) continue;

        if (strl_from_start) {
            if (int st = undo.save_holder(obs)) {
                end.status = st;
                return end;
            }
            int st;
            if (coalesce && source && same(view_of_strl_cell(ds, v, source), s)) {
                st = ds_strl_copy(ds, v, obs, v, source);
            } else {
                const bool empty = s.n == 0;
                st = ds_set_strl_gso(ds, v, obs, value.take());
                if (!st && coalesce && !empty) source = obs;
            }
            if (st) {
                end.status = st;
                return end;
            }
            ++c.changes;
            continue;
        }

        undo.save_text(obs, old);
        if (promote && ds_is_str(t)) {
            if (const uint16_t need = str_need(s, t)) {
                const int32_t rc = dm_recast_clamped(v, need, ds_N);
                if (rc == 1 && break_flag) {
                    end.rc = 1;
                    return end;
                }
                if (rc > 0) {
                    promote = false;
                    end.promote_failed = true;
                }
                t = ds_typ[v - 1];
            }
        }
        if (ds_is_str(t) && str_need(s, t)) ++c.truncated;
        if (int st = ds_set_str_gso(ds, v, obs, value.take())) {
            end.status = st;
            return end;
        }
        ++c.changes;
    }
    return finish(b, c, end, total);
}

}  // namespace generate_kernels_local

int32_t gen_numeric(syn_block* b, uint32_t v, int64_t* missing)
{
    return generate_kernels_local::gen_numeric(b, v, missing);
}

int32_t gen_strl(syn_block* b, uint32_t v, bool coalesce, int64_t* missing, int* status)
{
    return generate_kernels_local::gen_strl(b, v, coalesce, missing, status);
}

int32_t gen_str(syn_block* b, uint32_t v, bool auto_str, int64_t* missing, int* status)
{
    return generate_kernels_local::gen_str(b, v, auto_str, missing, status);
}

void gen_fill_outside(uint32_t v, int64_t first, int64_t last)
{
    generate_kernels_local::gen_fill_outside(v, first, last);
}

int32_t gen_numeric_widening(syn_block* b, uint32_t v, int64_t* missing)
{
    return generate_kernels_local::gen_numeric_widening(b, v, missing);
}

rep_end rep_run(syn_block* b, uint32_t v, bool promote, bool coalesce, rep_counts* total)
{
    using namespace generate_kernels_local;
    rep_undo undo(v, ds_typ[v - 1]);
    const rep_end end = ds_is_numeric(ds_typ[v - 1]) ? rep_numeric(b, v, promote, undo, total)
                                                     : rep_string(b, v, promote, coalesce, undo, total);
    // Nothing of a failed replace stays.
    if (end.rc || end.status) undo.restore(end.done);
    return end;
}
