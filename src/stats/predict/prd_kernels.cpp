// The kernels of a prediction: each observation's row of regressors (from
// the coefficients' columns, or from an analysis-of-variance model's cells),
// the statistics of one row, and the fast path that reads and writes the
// dataset's records in place when every input is a double, or fills the new
// cells as the records widen to hold them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/record_move.h"
#include "data/segments.h"
#include "data/store_blocks.h"
#include "interp/expr/est_results.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_toc.h"
#include "numeric/normal.h"
#include "stats/anova/anova_model.h"
#include "stats/predict/prd_job.h"

namespace {

// The condition and the offset (or its logarithm) at observation o.
bool prd_row_start(const prd_job& c, int64_t o, double* off)
{
    if (!obs_meets_cond(c.req.sel, o)) return false;
    *off = 0;
    if (c.off_var) {
        double v = ds_get_num(ds_current, static_cast<uint32_t>(c.off_var), static_cast<uint32_t>(o));
        if (c.off_log) v = v > 0 && v < MV_SYS ? std::log(v) : MV_SYS;
        if (mv_is_missing(v)) return false;
        *off = v;
    }
    return true;
}

// The design row of an analysis-of-variance model at observation o: the
// constant first, then for each term the cell whose levels match the
// observation's values takes the product of the term's continuous values.
// The cell layout: int16 column, then per variable an int16 level and a
// float value. False when the row cannot be made.
bool prd_anova_row(const prd_job& c, int64_t o, double* x, double* off, double* y)
{
    if (!prd_row_start(c, o, off)) return false;
    const anova_model* m = c.aov;
    std::fill(x, x + c.n, 0.0);
    if (m->constant) {
        const double v = c.cons_var ? ds_get_num(ds_current, static_cast<uint32_t>(c.cons_var), static_cast<uint32_t>(o)) : 1;
        if (mv_is_missing(v)) return false;
        x[0] = v;
    }
    const int32_t base = m->constant ? 1 : 2;
    constexpr float FMISS = 1.7014118e38f;
    float vals[64];
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        const int32_t k = std::min(anova_term_nvars(m, t), 64), ncell = anova_term_ncells(m, t);
        double prod = 1;
        for (int32_t j = 0; j < k; ++j) {
            const int32_t pos = anova_term_var(m, t, j);
            if (pos < 0 || pos >= static_cast<int32_t>(c.aov_vars.size())) return false;
            const double v = ds_get_num(ds_current, static_cast<uint32_t>(c.aov_vars[static_cast<size_t>(pos)]), static_cast<uint32_t>(o));
            if (mv_is_missing(v)) return false;
            if (m->varclass[pos] == 1) prod *= v;
            vals[j] = static_cast<float>(v);
        }
        int32_t col = -1;
        for (int32_t cell = 0; cell < ncell && col < 0; ++cell) {
            const uint8_t* at = m->terms + t + 14 + 3 * k + cell * (2 + 6 * k);
            bool match = true;
            for (int32_t j = 0; j < k && match; ++j) {
                float lv;
                std::memcpy(&lv, at + 2 + 6 * j + 2, sizeof lv);
                const int32_t pos = anova_term_var(m, t, j);
                match = m->varclass[pos] == 1 || lv >= FMISS || lv == vals[j];
            }
            if (!match) continue;
            int16_t cn;
            std::memcpy(&cn, at, sizeof cn);
            col = cn;
            if (col < 0) return false;
        }
        if (col < 0) return false;
        const int32_t at = col - base;
        if (at < 0 || at >= c.n) return false;
        x[at] = prod;
    }
    if (c.need_y) {
        const double v = ds_get_num(ds_current, static_cast<uint32_t>(c.dep_var), static_cast<uint32_t>(o));
        if (mv_is_missing(v)) return false;
        *y = v;
    }
    return true;
}

// Fills x for observation o: false when it cannot be predicted.
bool prd_row(const prd_job& c, int64_t o, double* x, double* off, double* y)
{
    if (!prd_row_start(c, o, off)) return false;
    for (size_t i = 0; i < c.cols.size(); ++i) {
        const prd_col& col = c.cols[i];
        double v = 0;
        switch (col.kind) {
        case 0:
            v = c.cons_var ? ds_get_num(ds_current, static_cast<uint32_t>(c.cons_var), static_cast<uint32_t>(o)) : 1;
            break;
        case 1: v = 0; break;
        case 2:
            v = col.has_op ? syn_tsop_value(&col.op, col.var, o)
                           : ds_get_num(ds_current, static_cast<uint32_t>(col.var), static_cast<uint32_t>(o));
            break;
        default: v = fvl::fv_term_value(c.fvt, static_cast<int32_t>(i), o); break;
        }
        if (mv_is_missing(v)) return false;
        x[i] = v;
    }
    if (c.need_y) {
        const double v = c.dep_has_op ? syn_tsop_value(&c.dep_op, c.dep_var, o)
                                      : ds_get_num(ds_current, static_cast<uint32_t>(c.dep_var), static_cast<uint32_t>(o));
        if (mv_is_missing(v)) return false;
        *y = v;
    }
    return true;
}

// x'Vx over the first m entries of x (V row stride ld, offset r0 rows and columns).
double prd_quad(const double* V, int32_t ld, int32_t r0, const double* x, int32_t m)
{
    double h = 0;
    for (int32_t i = 0; i < m; ++i) {
        const double xi = x[i];
        if (xi == 0) continue;
        const double* row = V + static_cast<size_t>(r0 + i) * ld + r0;
        double t = row[i] * xi;
        for (int32_t j = i + 1; j < m; ++j) t += 2 * row[j] * x[j];
        h += t * xi;
    }
    return h;
}

// A statistic from the linear index, the outcome and the leverage h.
double prd_stat_value(const prd_job& c, double xb, double y, double h, int stat)
{
    const double e = y - xb;
    switch (stat) {
    case PRD_XB: return xb;
    case PRD_RESID: return e;
    case PRD_STDP: return c.s * std::sqrt(h);
    case PRD_STDF: return c.s * std::sqrt(1 + h);
    case PRD_STDR: return c.s * std::sqrt(1 - h);
    case PRD_HAT: return h;
    case PRD_RSTANDARD: {
        const double d = c.s * std::sqrt(1 - h);
        return d > 0 ? e / d : MV_SYS;
    }
    case PRD_COOKSD: {
        const double d = c.k * c.s2 * (1 - h) * (1 - h);
        return d > 0 ? h * e * e / d : MV_SYS;
    }
    case PRD_RSTUDENT: {
        if (!c.r_gt1 || h == 1) return MV_SYS;
        const double inner = c.rs2 - e * e / (c.rm1 * (1 - h));
        const double d = (1 - h) * inner;
        return inner != 0 && d > 0 ? e / std::sqrt(d) : MV_SYS;
    }
    case PRD_PR:
        if (c.probit) return dist_normal(xb);
        return xb >= 18 ? 1 : std::exp(xb) / (1 + std::exp(xb));
    case PRD_HAZARD: return std::exp(xb);
    default: return MV_SYS;
    }
}

// The statistic of a single-equation result at one observation.
double prd_obs(const prd_job& c, const double* x, double off, double y, int stat)
{
    double xb = off;
    if (c.need_xb)
        for (int32_t i = 0; i < c.n; ++i) xb += c.b[static_cast<size_t>(i)] * x[i];
    const double h = c.need_v ? prd_quad(c.V.data(), c.n, 0, x, c.n) : 0;
    return prd_stat_value(c, xb, y, h, stat);
}

// The linear index under the rules: 0 when they all hold, 1 predicted
// positive, -1 negative, 2 missing (a rule that does not hold without
// rules()).
int prd_rule_test(const prd_job& c, int64_t o)
{
    for (const prd_rule& r : c.rules) {
        const double v = ds_get_num(ds_current, static_cast<uint32_t>(r.var), static_cast<uint32_t>(o));
        if (v == r.value) continue;
        if (!c.use_rules) return 2;
        const bool pos = r.kind == 1 ? r.outcome != 0 : r.kind == 2 ? v > r.value : v < r.value;
        return pos ? 1 : -1;
    }
    return 0;
}

// Where each input of the plain path lies in a record. When every one is a
// double, a block of observations inside one segment is read and written in
// place, a record at a time, instead of being copied out column by column
// and back: the product then walks the records once.
struct prd_rec_layout {
    bool direct = false;
    uint64_t stride = 0;
    int32_t out_off = 0, off_off = 0, y_off = 0;
    std::vector<int32_t> col_off;  // -1: a constant column holding col_val
    std::vector<int32_t> col_var;
    std::vector<double> col_val;
};

prd_rec_layout prd_records_of(const prd_job& c, int32_t var)
{
    prd_rec_layout rd;
    bool dbl = ds_var_type(ds_current, static_cast<uint32_t>(var)) == ST_DOUBLE;
    auto place = [&](int32_t v) {
        dbl = dbl && ds_var_type(ds_current, static_cast<uint32_t>(v)) == ST_DOUBLE;
        return ds_var_offset(ds_current, static_cast<uint32_t>(v));
    };
    for (int32_t j = 0; j < c.n; ++j) {
        const prd_col& pc = c.cols[static_cast<size_t>(j)];
        const bool loaded = pc.kind == 2 || (pc.kind == 0 && c.cons_var);
        const int32_t v = pc.kind == 2 ? pc.var : c.cons_var;
        rd.col_var.push_back(loaded ? v : 0);
        rd.col_off.push_back(loaded ? place(v) : -1);
        rd.col_val.push_back(pc.kind == 0 ? 1.0 : 0.0);
    }
    if (c.off_var) rd.off_off = place(c.off_var);
    if (c.need_y) rd.y_off = place(c.dep_var);
    rd.out_off = ds_var_offset(ds_current, static_cast<uint32_t>(var));
    rd.stride = ds_record_stride(ds_current);
    rd.direct = dbl;
    return rd;
}

inline double prd_log_offset(double v) { return v > 0 && v < MV_SYS ? std::log(v) : MV_SYS; }

// A statistic as stored: anything not a number below . becomes . and is
// counted.
inline double prd_checked(double v, int64_t* missing)
{
    if (!(v < MV_SYS) || std::isnan(v)) {
        ++*missing;
        return MV_SYS;
    }
    return v;
}

// Reads the offset and outcome of one record into *off and *y, and tells
// whether both are present.
inline bool prd_record_extras(const prd_job& c, const prd_rec_layout& rd, const char* r, double* off, double* y)
{
    bool good = true;
    if (c.off_var) {
        double o = ds_detail::load<double>(r + rd.off_off);
        if (c.off_log) o = prd_log_offset(o);
        good = !mv_is_missing(o);
        *off = o;
    }
    if (c.need_y) {
        *y = ds_detail::load<double>(r + rd.y_off);
        good = good && !mv_is_missing(*y);
    }
    return good;
}

// The statistics that need only x'b over m records stride bytes apart,
// each written straight into its record: the sum runs over the columns in
// the same order as the column-wise loop, so the values are the same.
void prd_xb_records(const prd_job& c, const prd_rec_layout& rd, char* run, uint64_t stride, int32_t m,
                    const uint8_t* ok, int st, int64_t* missing)
{
    const int32_t n = c.n;
    const double* bv = c.b.data();
    const int32_t* co = rd.col_off.data();
    const double* cv = rd.col_val.data();
    int64_t mi = 0;
    for (int32_t i = 0; i < m; ++i) {
        char* r = run + static_cast<uint64_t>(i) * stride;
        double xb = 0, y = 0;
        bool good = prd_record_extras(c, rd, r, &xb, &y) && ok[i];
        for (int32_t j = 0; j < n; ++j) {
            const double v = co[j] >= 0 ? ds_detail::load<double>(r + co[j]) : cv[j];
            good = good && !mv_is_missing(v);
            xb += bv[j] * v;
        }
        ds_detail::store_double(r + rd.out_off, prd_checked(good ? prd_stat_value(c, xb, y, 0, st) : MV_SYS, &mi));
    }
    *missing += mi;
}

#if defined(__x86_64__)
// The doubles at byte at of four records stride bytes apart.
__attribute__((target("avx2"))) inline __m256d prd_lanes(const char* r, uint64_t stride, int32_t at)
{
    return _mm256_set_pd(ds_detail::load<double>(r + 3 * stride + at), ds_detail::load<double>(r + 2 * stride + at),
                         ds_detail::load<double>(r + stride + at), ds_detail::load<double>(r + at));
}

// prd_xb_records for the linear prediction and the residual without an
// offset's logarithm, four records at a time in AVX2 registers: each lane
// takes its record's terms in the same order, by the same multiplications
// and additions (no fused ones), so the values are the same to the bit.
// Returns the records it took (a multiple of four).
__attribute__((target("avx2"))) int32_t prd_xb_records_avx2(const prd_job& c, const prd_rec_layout& rd, char* run,
                                                           uint64_t stride, int32_t m, const uint8_t* ok, int st,
                                                           int64_t* missing)
{
    const int32_t n = c.n;
    const double* bv = c.b.data();
    const int32_t* co = rd.col_off.data();
    const double* cv = rd.col_val.data();
    const __m256d sys = _mm256_set1_pd(MV_SYS);
    const __m256i one = _mm256_set1_epi64x(1);
    int64_t mi = 0;
    int32_t i = 0;
    for (; i + 4 <= m; i += 4) {
        char* r = run + static_cast<uint64_t>(i) * stride;
        uint32_t okv;
        std::memcpy(&okv, ok + i, 4);
        // A lane is bad where its record is not selected or a value is missing.
        __m256d bad = _mm256_castsi256_pd(_mm256_cmpgt_epi64(
            one, _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(static_cast<int32_t>(okv)))));
        __m256d xb = _mm256_setzero_pd();
        if (c.off_var) {
            xb = prd_lanes(r, stride, rd.off_off);
            bad = _mm256_or_pd(bad, _mm256_cmp_pd(xb, sys, _CMP_GE_OQ));
        }
        __m256d y = _mm256_setzero_pd();
        if (c.need_y) {
            y = prd_lanes(r, stride, rd.y_off);
            bad = _mm256_or_pd(bad, _mm256_cmp_pd(y, sys, _CMP_GE_OQ));
        }
        for (int32_t j = 0; j < n; ++j) {
            const __m256d v = co[j] >= 0 ? prd_lanes(r, stride, co[j]) : _mm256_set1_pd(cv[j]);
            bad = _mm256_or_pd(bad, _mm256_cmp_pd(v, sys, _CMP_GE_OQ));
            xb = _mm256_add_pd(xb, _mm256_mul_pd(_mm256_set1_pd(bv[j]), v));
        }
        const __m256d value = st == PRD_RESID ? _mm256_sub_pd(y, xb) : xb;
        // Stored as is when selected, present and a number below "."; "."
        // otherwise, and counted.
        const __m256d keep = _mm256_andnot_pd(bad, _mm256_cmp_pd(value, sys, _CMP_LT_OQ));
        const __m256d out = _mm256_blendv_pd(sys, value, keep);
        mi += 4 - __builtin_popcount(static_cast<unsigned>(_mm256_movemask_pd(keep)));
        alignas(32) double o4[4];
        _mm256_store_pd(o4, out);
        for (int k = 0; k < 4; ++k) ds_detail::store_double(r + static_cast<uint64_t>(k) * stride + rd.out_off, o4[k]);
    }
    *missing += mi;
    return i;
}

bool prd_have_avx2()
{
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return have;
}
#endif

// prd_xb_records, four records at a time where the processor can and the
// statistic allows.
void prd_xb_records_fast(const prd_job& c, const prd_rec_layout& rd, char* run, uint64_t stride, int32_t m,
                         const uint8_t* ok, int st, int64_t* missing)
{
    int32_t done = 0;
#if defined(__x86_64__)
    if ((st == PRD_XB || st == PRD_RESID) && !c.off_log && prd_have_avx2())
        done = prd_xb_records_avx2(c, rd, run, stride, m, ok, st, missing);
#endif
    if (done < m) prd_xb_records(c, rd, run + static_cast<uint64_t>(done) * stride, stride, m - done, ok + done, st, missing);
}

// Copies the columns, offset and outcome of m records of one segment into
// X (columns sub apart), off and y, clearing ok where a value is missing: a
// column at a time, so each loop is a plain strided copy.
void prd_gather_records(const prd_job& c, const prd_rec_layout& rd, const char* run, int32_t m, uint8_t* ok, double* X,
                        int32_t sub, double* off, double* y)
{
    const uint64_t stride = rd.stride;
    auto column = [&](int32_t at, double* to) {
        const char* r = run + at;
        for (int32_t i = 0; i < m; ++i) {
            const double v = ds_detail::load<double>(r + static_cast<uint64_t>(i) * stride);
            to[i] = v;
            ok[i] &= static_cast<uint8_t>(!mv_is_missing(v));
        }
    };
    for (int32_t j = 0; j < c.n; ++j)
        if (rd.col_off[static_cast<size_t>(j)] >= 0) column(rd.col_off[static_cast<size_t>(j)], X + static_cast<size_t>(j) * sub);
    std::fill(off, off + m, 0.0);
    if (c.off_var) {
        column(rd.off_off, off);
        if (c.off_log)
            for (int32_t i = 0; i < m; ++i) {
                off[i] = prd_log_offset(off[i]);
                ok[i] &= static_cast<uint8_t>(!mv_is_missing(off[i]));
            }
    }
    if (c.need_y) column(rd.y_off, y);
}

// The new variable's cells made as the records widen to hold it: each
// run of records is in the mover's buffer, at the new width, between the
// reading of the old records and the writing of the new ones, and its
// statistics are written there (the kernel of the in-place path, so the
// values are the same). Observations outside the range get "." (counted
// by prd_finish, as after the other paths); the scratch record is left.
class prd_widen_filler final : public ds_cell_filler {
public:
    prd_widen_filler(const prd_job& c, const prd_rec_layout& rd, int64_t lo, int64_t hi, int st)
        : c_(c), rd_(rd), lo_(lo), hi_(hi), st_(st)
    {
    }

    void fill(uint32_t first, uint32_t n, char* cells, uint64_t stride) override
    {
        if (stop_.load(std::memory_order_relaxed)) return;
        constexpr int32_t SUB = 1024;
        uint8_t ok[SUB];
        std::fill_n(ok, SUB, uint8_t{1});
        char* const base = cells - rd_.out_off;
        int64_t mi = 0;
        const int64_t end = static_cast<int64_t>(first) + n;
        for (int64_t o = first; o < end;) {
            char* const r = base + static_cast<uint64_t>(o - first) * stride;
            if (o == 0) {
                ++o;
            } else if (o < lo_ || o > hi_) {
                ds_detail::store_double(r + rd_.out_off, MV_SYS);
                ++o;
            } else {
                const auto m = static_cast<int32_t>(std::min<int64_t>(SUB, std::min(end, hi_ + 1) - o));
                prd_xb_records_fast(c_, rd_, r, stride, m, ok, st_, &mi);
                o += m;
            }
        }
        missing_.fetch_add(mi, std::memory_order_relaxed);
    }

    void between_batches() override
    {
        util_poll_events();
        if (break_flag) stop_.store(true, std::memory_order_relaxed);
    }

    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    int64_t missing() const { return missing_.load(std::memory_order_relaxed); }

private:
    const prd_job& c_;
    const prd_rec_layout& rd_;
    const int64_t lo_, hi_;
    const int st_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> missing_{0};
};

}  // namespace

int32_t prd_widen(prd_job& c, int32_t var, int64_t lo, int64_t hi, int st, bool plain, bool* filled)
{
    *filled = false;
    dsadf* ds = ds_current;
    if (!ds_widen_pending(ds)) return 0;
    if (!plain || c.need_v || c.req.sel.has_cond()) return ds_widen_run(ds, nullptr, nullptr);
    const prd_rec_layout rd = prd_records_of(c, var);
    if (!rd.direct || static_cast<uint64_t>(rd.out_off) != ds->obs.pending_copy) return ds_widen_run(ds, nullptr, nullptr);
    prd_widen_filler filler(c, rd, lo, hi, st);
    if (int32_t rc = ds_widen_run(ds, &filler, filled)) return rc;
    if (!*filled) return 0;
    if (filler.stopped()) return 1;
    c.nmiss += filler.missing();
    return 0;
}

// x'b and x'Vx column by column. The condition is taken first, in order.
// Each piece's missing count is added in piece order.
int32_t prd_fast(prd_job& c, int32_t var, int64_t lo, int64_t hi, int st)
{
    const obs_select& sel = c.req.sel;
    constexpr int64_t CHUNK = 1 << 20, GRAIN = 16384;
    constexpr int32_t SUB = 1024;
    const int32_t n = c.n;
    std::vector<uint8_t> cond;
    const prd_rec_layout rd = prd_records_of(c, var);
    for (int64_t o0 = lo; o0 <= hi; o0 += CHUNK) {
        const int64_t len = std::min<int64_t>(CHUNK, hi - o0 + 1);
        if (sel.has_cond()) {
            cond.resize(static_cast<size_t>(len));
            for (int64_t i = 0; i < len; i += SUB)
                obs_cond_block(sel, o0 + i, static_cast<int32_t>(std::min<int64_t>(SUB, len - i)), cond.data() + i);
        }
        std::vector<int64_t> miss(static_cast<size_t>(par_slices(len, GRAIN)), 0);
        par_for(len, GRAIN, [&](int64_t piece, int64_t plo, int64_t phi) {
            // The in-place path needs none of the gathering buffers.
            const bool in_place = rd.direct && !c.need_v;
            const size_t room = in_place ? 0 : SUB;
            std::vector<double> X(static_cast<size_t>(n) * room), off(room), y(room), xb(room), h(room), out(room), t(room);
            std::vector<uint8_t> ok(SUB);
            for (int32_t j = 0; j < n && !in_place; ++j)
                if (rd.col_off[static_cast<size_t>(j)] < 0)
                    std::fill_n(X.data() + static_cast<size_t>(j) * SUB, SUB, rd.col_val[static_cast<size_t>(j)]);
            for (int64_t q = plo; q < phi; q += SUB) {
                const auto m = static_cast<int32_t>(std::min<int64_t>(SUB, phi - q));
                const auto first = static_cast<uint32_t>(o0 + q);
                if (sel.has_cond())
                    std::copy_n(cond.data() + q, m, ok.data());
                else
                    std::fill_n(ok.data(), m, uint8_t{1});
                if (in_place) {
                    // A block that crosses into the next segment is taken a
                    // run of records at a time, each in place.
                    for (int32_t i = 0; i < m;) {
                        const uint32_t o = first + static_cast<uint32_t>(i);
                        const auto len = static_cast<int32_t>(
                            ds_record_run_length(ds_current, o, first + static_cast<uint32_t>(m) - 1));
                        prd_xb_records_fast(c, rd, ds_record_ptr(ds_current, o), rd.stride, len, ok.data() + i, st,
                                            &miss[static_cast<size_t>(piece)]);
                        i += len;
                    }
                    continue;
                }
                char* run = rd.direct ? ds_record_run(ds_current, first, m) : nullptr;
                if (run) {
                    prd_gather_records(c, rd, run, m, ok.data(), X.data(), SUB, off.data(), y.data());
                } else {
                    auto mark = [&](const double* v) {
                        for (int32_t i = 0; i < m; ++i)
                            if (mv_is_missing(v[i])) ok[static_cast<size_t>(i)] = 0;
                    };
                    for (int32_t j = 0; j < n; ++j) {
                        if (rd.col_off[static_cast<size_t>(j)] < 0) continue;
                        double* col = X.data() + static_cast<size_t>(j) * SUB;
                        ds_get_num_block(ds_current, static_cast<uint32_t>(rd.col_var[static_cast<size_t>(j)]), first, m, col);
                        mark(col);
                    }
                    std::fill(off.begin(), off.begin() + m, 0.0);
                    if (c.off_var) {
                        ds_get_num_block(ds_current, static_cast<uint32_t>(c.off_var), first, m, off.data());
                        if (c.off_log)
                            for (int32_t i = 0; i < m; ++i) off[static_cast<size_t>(i)] = prd_log_offset(off[static_cast<size_t>(i)]);
                        mark(off.data());
                    }
                    if (c.need_y) {
                        ds_get_num_block(ds_current, static_cast<uint32_t>(c.dep_var), first, m, y.data());
                        mark(y.data());
                    }
                }
                std::copy(off.begin(), off.begin() + m, xb.begin());
                for (int32_t j = 0; j < n && c.need_xb; ++j) {
                    const double bj = c.b[static_cast<size_t>(j)];
                    const double* col = X.data() + static_cast<size_t>(j) * SUB;
                    for (int32_t i = 0; i < m; ++i) xb[static_cast<size_t>(i)] += bj * col[i];
                }
                if (c.need_v) {
                    std::fill(h.begin(), h.begin() + m, 0.0);
                    for (int32_t j = 0; j < n; ++j) {
                        const double* cj = X.data() + static_cast<size_t>(j) * SUB;
                        const double* Vj = c.V.data() + static_cast<size_t>(j) * n;
                        for (int32_t i = 0; i < m; ++i) t[static_cast<size_t>(i)] = Vj[j] * cj[i];
                        for (int32_t k = j + 1; k < n; ++k) {
                            const double v2 = 2 * Vj[k];
                            if (v2 == 0) continue;
                            const double* ck = X.data() + static_cast<size_t>(k) * SUB;
                            for (int32_t i = 0; i < m; ++i) t[static_cast<size_t>(i)] += v2 * ck[i];
                        }
                        for (int32_t i = 0; i < m; ++i) h[static_cast<size_t>(i)] += t[static_cast<size_t>(i)] * cj[i];
                    }
                }
                int64_t mi = 0;
                for (int32_t i = 0; i < m; ++i) {
                    const auto u = static_cast<size_t>(i);
                    const double v = prd_checked(ok[u] ? prd_stat_value(c, xb[u], y[u], h[u], st) : MV_SYS, &mi);
                    if (run)
                        ds_detail::store_double(run + static_cast<uint64_t>(i) * rd.stride + rd.out_off, v);
                    else
                        out[u] = v;
                }
                miss[static_cast<size_t>(piece)] += mi;
                if (!run) ds_set_num_block(ds_current, static_cast<uint32_t>(var), first, m, out.data(), nullptr);
            }
        });
        for (int64_t v : miss) c.nmiss += v;
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}


// The predictions of observations lo .. hi into var, made a block at a time
// and stored together.
int32_t prd_blocks(prd_job& c, int32_t var, int64_t lo, int64_t hi)
{
    const int32_t cls = c.req.cls;
    const prd_shape& sh = c.sh;
    const int st = c.stat;
    const int32_t L = sh.L, R = sh.R, f2 = sh.f2, e2 = sh.e2;
    constexpr int32_t BLK = 4096;
    std::vector<double> x(static_cast<size_t>(std::max(1, cls == 4 ? R * L : c.n)), 0), out(BLK), d;
    std::vector<uint8_t> cond(BLK);
    for (int64_t o0 = lo; o0 <= hi; o0 += BLK) {
        const auto len = static_cast<int32_t>(std::min<int64_t>(BLK, hi - o0 + 1));
        for (int32_t i = 0; i < len; ++i) {
            const int64_t o = o0 + i;
            double off = 0, y = 0, v = MV_SYS;
            if (cls == 2 ? prd_anova_row(c, o, x.data(), &off, &y) : prd_row(c, o, x.data(), &off, &y)) {
                if (cls == 4) {
                    const int32_t m = R * L;
                    // Block 0 holds the row; the chosen outcome's block takes it.
                    auto xb_of = [&](int32_t e) {
                        double t = off;
                        for (int32_t l = 0; l < L; ++l) t += c.b[static_cast<size_t>(e * L + l)] * x[static_cast<size_t>(l)];
                        return t;
                    };
                    if (st == PRD_PR) {
                        double num = c.eq1 == EST_BASE_OUTCOME ? 1 : MV_SYS, sum = 1;
                        bool bad = false;
                        for (int32_t e = 0; e < R; ++e) {
                            const double ex = std::exp(xb_of(e));
                            if (!std::isfinite(ex)) bad = true;
                            if (e == c.eq1) num = ex;
                            sum += ex;
                        }
                        v = bad || sum == 0 ? MV_SYS : num / sum;
                    } else if (st == PRD_XB) {
                        v = c.eq1 == EST_BASE_OUTCOME ? off : xb_of(c.eq1);
                    } else {
                        d.assign(static_cast<size_t>(m), 0);
                        auto put = [&](int32_t e, double sign) {
                            if (e == EST_BASE_OUTCOME || e < 0 || e >= R) return;
                            for (int32_t l = 0; l < L; ++l) d[static_cast<size_t>(e * L + l)] += sign * x[static_cast<size_t>(l)];
                        };
                        put(c.eq1, 1);
                        if (st == PRD_STDDP) put(c.eq2, -1);
                        v = std::sqrt(prd_quad(c.V.data(), m, 0, d.data(), m));
                    }
                } else if (cls == 7 && st == PRD_STDDP) {
                    for (int32_t j = f2; j < e2; ++j) x[static_cast<size_t>(j)] = -x[static_cast<size_t>(j)];
                    v = c.eq1 == c.eq2 ? 0 : std::sqrt(prd_quad(c.V.data(), c.n, 0, x.data(), c.n));
                } else {
                    const int rule = c.rules.empty() ? 0 : prd_rule_test(c, o);
                    if (rule == 2) {
                        v = MV_SYS;
                    } else if (rule != 0) {
                        const double big = rule > 0 ? 1e37 : -1e37;
                        v = st == PRD_PR ? (rule > 0 ? 1 : 0) : st == PRD_XB ? big : prd_obs(c, x.data(), off, y, st);
                    } else {
                        v = prd_obs(c, x.data(), off, y, st);
                    }
                }
            }
            if (!(v < MV_SYS) || std::isnan(v)) {
                v = MV_SYS;
                ++c.nmiss;
            }
            out[static_cast<size_t>(i)] = v;
        }
        ds_set_num_block(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o0), len, out.data(), nullptr);
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}
