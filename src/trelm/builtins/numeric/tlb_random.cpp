// The random-number built-ins: the variate frames, the uniform draws, the
// seeds and state texts, raw generator output and the variates.
#include "trelm/builtins/numeric/tlb_random.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "numeric/rng.h"
#include "numeric/variates.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// The fill routines' calls between two Break polls of a frame.
constexpr int32_t RV_POLL_CALLS = 500;

// The text must bring its own line feed, as nothing is appended here. The level object lives until
// the function returns, so the whole line goes out under OUT_ERROR.
void rv_error_line(const char* text)
{
    out_level_scope level(OUT_ERROR);
    out_text(text);
}

// Test of a parameter matrix: a function fails with 3102, a value that is
// not real with 3253.
bool rv_param_ok(void* v)
{
    if (!tl_test_matrix(v)) return false;
    auto* p = static_cast<tl_matrix*>(v);
    if (!tl_test_real(p)) return false;
    // A nonzero cu3 leads to a view refresh, and a nonzero answer from it counts as a failed test.
    // The refresh comes here, before the frame reads the dimensions and cells of the parameter.
    return p->cu3 == 0 || tl_view_refresh(p) == 0;
}

// Cell (i, k) of a parameter matrix, a single row or column reused.
double rv_param_at(const tl_matrix* p, int32_t i, int32_t k)
{
    // Cells are numbered row by row, so the index is row times the column count plus column. In a
    // 1 x 3 parameter, cell (4, 2) has its row folded to 0 and reads index 2; in a 5 x 1 parameter
    // it has its column folded to 0 and reads index 4.
    const int64_t row = p->u1 == 1 ? 0 : i, col = p->u2 == 1 ? 0 : k;
    return tl_real_at(p, row * p->u2 + col);
}

// Rows or columns (by dim) of the parameters conform when every count
// other than 1 is the same; that count (1 when all are 1) is the size.
bool rv_conform(tl_matrix* const* ps, int k, int dim, int32_t* out)
{
    // The start value is -1 rather than 0 because 0 is a possible count. Counts 1, 4, 1 give 4,
    // counts 4 and 3 fail, and counts 0 and 1 give 0, which makes the result empty.
    int32_t big = -1;
    for (int j = 0; j < k; ++j) {
        const int32_t n = dim == 0 ? ps[j]->u1 : ps[j]->u2;
        if (n == 1) continue;
        if (big < 0) big = n;
        else if (n != big) return false;
    }
    *out = big < 0 ? 1 : big;
    return true;
}

// The frame over r, c and k parameter matrices (k 0 to 3). A seamless fill
// draws the same values however its cells are cut into calls (one uniform
// per value, or a stream kept exact across calls); with 1 x 1 parameters
// its result is then filled as one run, as without parameters.
void rv_frame(int k, tl_rv_fill_fn fill, const char* what, int kind, bool seamless = false)
{
    // The arguments are r, c and then the k parameters, so m is the full argument count and
    // parameter j sits at position 3 + j. The handler must have been called with exactly this many
    // arguments.
    const int32_t m = 2 + k;
    int32_t r = 0, c = 0;
    if (!tl_rv_count(tl_arg_any(m, 1), 0, &r) || !tl_rv_count(tl_arg_any(m, 2), 1, &c)) return;
    tl_matrix* ps[3] = {};
    for (int j = 0; j < k; ++j) {
        if (!rv_param_ok(tl_arg_any(m, 3 + j))) return;
        ps[j] = tl_arg(m, 3 + j);
    }
    int32_t M = 1, N = 1;
    // A single parameter matrix has nothing to conform with, so its own dimensions are taken,
    // zeros included. From two on, the common size comes from rv_conform.
    if (k == 1) {
        M = ps[0]->u1;
        N = ps[0]->u2;
    } else if (k >= 2) {
        // Columns are compared only once the rows conform, so N stays 1 after a row mismatch. That
        // does no harm, since the function then leaves with 3200.
        bool rows_ok = rv_conform(ps, k, 0, &M);
        bool cols_ok = rows_ok && rv_conform(ps, k, 1, &N);
        if (!rows_ok || !cols_ok) {
            // Only the two-parameter form prints a line, so what is read for k equal to 2 alone
            // and callers with another k may pass a null pointer.
            if (k == 2) {
                char line[200];
                std::snprintf(line, sizeof line, "%s parameter matrices nonconform\n", what);
                rv_error_line(line);
            }
            tl_errcode = 3200;
            return;
        }
    }
    // A product past the largest dimension would wrap and be filled past
    // its end.
    const int64_t rows = int64_t(r) * M, cols = int64_t(c) * N;
    if (rows > TL_MAX_DIM || cols > TL_MAX_DIM) {
        tl_errcode = 3300;
        return;
    }
    tl_matrix* res = tl_new_matrix(TL_REAL, static_cast<int32_t>(rows), static_cast<int32_t>(cols));
    if (!res) return;
    auto* out = static_cast<double*>(res->data);
    int32_t calls = 0;
    // Entries past k stay zero. A fill routine may rely only on the first k entries carrying a
    // parameter.
    double p[3] = {};
    if (rows > 0 && cols > 0 && (k == 0 || (seamless && M == 1 && N == 1))) {
        // Without parameters (or with one cell of them) the rows follow one
        // another in memory, so a run of rows is one fill: the same draws in
        // the same order, without a call per row. Break is polled after
        // every RV_POLL_CALLS rows.
        for (int j = 0; j < k; ++j) p[j] = rv_param_at(ps[j], 0, 0);
        // With 1200 rows of 3 columns the fills take 1500, 1500 and 600 values, and Break is
        // polled after the first two. The last run is not followed by a poll, because a finished
        // result would be thrown away.
        for (int64_t t = 0; t < rows; t += RV_POLL_CALLS) {
            const int64_t cnt = rows - t < RV_POLL_CALLS ? rows - t : RV_POLL_CALLS;
            fill(cnt * cols, out + t * cols, 1, kind, p);
            // A fill routine has no return value, so tl_errcode is the only way it can report a
            // failure. It must be looked at after every call, before more values are drawn.
            if (tl_errcode != 0 || (t + cnt < rows && tl_break_poll())) {
                tl_release(res);
                return;
            }
        }
    } else if (rows > 0 && cols > 0) {
        // The result is an r by c tiling of the M x N parameter grid. All draws for one parameter
        // cell are made before the next cell is begun, and this loop order decides which draw
        // lands where, so changing it changes the results for a given seed.
        for (int32_t i = 0; i < M; ++i) {
            for (int32_t kk = 0; kk < N; ++kk) {
                for (int j = 0; j < k; ++j) p[j] = rv_param_at(ps[j], i, kk);
                for (int32_t t = 0; t < r; ++t) {
                    // Each call fills the c cells of one result row that share a parameter cell, N
                    // columns apart. With r = 2, c = 3, M = 1 and N = 2, the cell kk = 1 at t = 1
                    // starts at offset (1 * 1 + 0) * 6 + 1 = 7 and fills 7, 9 and 11.
                    fill(c, out + (int64_t(t) * M + i) * cols + kk, N, kind, p);
                    if (tl_errcode != 0 || (++calls % RV_POLL_CALLS == 0 && tl_break_poll())) {
                        tl_release(res);
                        return;
                    }
                }
            }
        }
    }
    // The result is handed over only when complete. Every earlier exit after the allocation
    // releases the matrix itself, and a new exit has to do the same.
    tl_result_replace(m, res);
    tl_bi_end();
}

// ---- fill routines -------------------------------------------------------------------

// A draw that is not finite or at or above the missing value is stored as
// missing.
inline double rv_clean(double x) { return std::isfinite(x) && x < MV_SYS ? x : MV_SYS; }

// Draws between p[0] and p[1], one generator call per cell, and polls Break after each value
// instead of after a piece. On Break the remaining cells are left unset, so the matrix must not be
// delivered.
void runiform_ab_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    for (int64_t j = 0; j < n; ++j) {
        cells[j * stride] = rv_clean(rng_uniform_ab(kind, p[0], p[1]));
        if (tl_break_poll()) return;
    }
}

// Works as runiform_ab_fill does, with the integer draw in place of the continuous one; the bounds
// are passed on as doubles and are not checked here.
void runiformint_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    for (int64_t j = 0; j < n; ++j) {
        cells[j * stride] = rv_clean(rng_uniformint(kind, p[0], p[1]));
        if (tl_break_poll()) return;
    }
}

// Values a kernel draws between two Break polls.
constexpr int64_t RV_POLL_VALUES = 500;

// Runs kernel(count, cells, stride) over n cells in pieces of
// RV_POLL_VALUES, polling between pieces: the same draws as one call.
template <class F>
void rv_polled(int64_t n, double* cells, int64_t stride, F kernel)
{
    // For n = 1200 the kernel gets pieces of 500, 500 and 200 cells, with a poll after the first
    // and second. The start of a piece is scaled by stride, since cells of one parameter may lie
    // several columns apart.
    for (int64_t at = 0; at < n; at += RV_POLL_VALUES) {
        const int64_t cnt = n - at < RV_POLL_VALUES ? n - at : RV_POLL_VALUES;
        kernel(cnt, cells + at * stride, stride);
        if (at + cnt < n && tl_break_poll()) return;
    }
}

// The lambda carries the kind and parameters, so rv_polled needs to know only count, cells and
// stride. The fill routines below follow the same pattern and differ in the kernel and in how many
// entries of p they read.
void rnormal_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_normal(cnt, c, st, kind, p[0], p[1]); });
}

void rgamma_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_gamma(cnt, c, st, kind, p[0], p[1]); });
}

void rt_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_t(cnt, c, st, kind, p[0]); });
}

void rexponential_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_exponential(cnt, c, st, kind, p[0]); });
}

// rlogistic(r, c), (r, c, s) and (r, c, m, s).
void rlogistic_std_fill(int64_t n, double* cells, int64_t stride, int kind, const double*)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_logistic(cnt, c, st, kind, 0.0, 1.0); });
}

// The screen sees all n cells once, before any piece is drawn. When it answers false the kernel is
// not run, so the cells are then whatever the screen left in them. The mean is fixed at 0 in this
// form.
void rlogistic_scale_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    if (!rv_logistic_screen(n, cells, stride, 0.0, p[0], false)) return;
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_logistic(cnt, c, st, kind, 0.0, p[0]); });
}

// Same order as in the scale form: screen first, then draw. Here p[0] is the mean and p[1] the
// scale, whereas the scale form finds its scale in p[0].
void rlogistic_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    if (!rv_logistic_screen(n, cells, stride, p[0], p[1], true)) return;
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_logistic(cnt, c, st, kind, p[0], p[1]); });
}

// The two-parameter form passes a literal 0 as third parameter instead of reading p[2], because
// its frame loads only p[0] and p[1]. The three-parameter form must be paired with tl_rv_frame3.
void rweibull_fill2(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_weibull(cnt, c, st, kind, p[0], p[1], 0.0); });
}

void rweibull_fill3(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_weibull(cnt, c, st, kind, p[0], p[1], p[2]); });
}

void rweibullph_fill2(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride,
              [&](int64_t cnt, double* c, int64_t st) { rv_weibullph(cnt, c, st, kind, p[0], p[1], 0.0); });
}

void rweibullph_fill3(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride,
              [&](int64_t cnt, double* c, int64_t st) { rv_weibullph(cnt, c, st, kind, p[0], p[1], p[2]); });
}

void rigaussian_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_igaussian(cnt, c, st, kind, p[0], p[1]); });
}

void rpoisson_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_poisson(cnt, c, st, kind, p[0]); });
}

void rnbinomial_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_nbinomial(cnt, c, st, kind, p[0], p[1]); });
}

void rbinomial_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_binomial(cnt, c, st, kind, p[0], p[1]); });
}

void rbeta_fill(int64_t n, double* cells, int64_t stride, int kind, const double* p)
{
    rv_polled(n, cells, stride, [&](int64_t cnt, double* c, int64_t st) { rv_beta(cnt, c, st, kind, p[0], p[1]); });
}

// ---- rdiscrete(): Walker's alias method ----------------------------------------------

constexpr int32_t RD_MAX_OUTCOMES = 10000;
// This is 2 to the power -42, about 2.3e-13. It bounds both how far the probabilities may sum from
// 1 and how far an outcome may lie from the average and still count as balanced.
constexpr double RD_TOL = 0x1p-42;

// The alias table of the probabilities p (n of them, summing to s): false
// with tl_errcode set when it cannot be made.
bool rd_table(const std::vector<double>& p, double s, std::vector<double>& cut, std::vector<int32_t>& alias)
{
    const auto n = static_cast<int32_t>(p.size());
    // The average is taken from the actual sum s and not from 1, so the deviations e add up to
    // zero apart from rounding, even when s is slightly off.
    const double a = s / n;
    std::vector<double> e(static_cast<size_t>(n));
    std::vector<int32_t> small, large;
    int64_t open = 0;  // outcomes not yet balanced
    for (int32_t i = 0; i < n; ++i) {
        // Cut 0 with the outcome as its own alias is the finished state of a balanced outcome: the
        // draw has u2 >= 0 and so takes the alias, which is the outcome itself. Outcomes within
        // the tolerance keep these values.
        cut[i] = 0.0;
        alias[i] = i;
        e[i] = p[i] - a;
        if (e[i] < -RD_TOL) small.push_back(i);
        else if (e[i] > RD_TOL) large.push_back(i);
    }
    open = static_cast<int64_t>(small.size() + large.size());
    // With no small outcome the table is ready if there is no large one either, as for equal
    // probabilities. Large outcomes without small ones cannot be balanced and fail with 3498.
    if (small.empty()) return large.empty() || tl_bi_fail(3498);
    // The first small outcome is taken into f at once, so the next to fetch is number 1. The large
    // outcomes are used from the front, and first_large moves on only when the current one is used
    // up.
    size_t next_small = 1, first_large = 0;
    int32_t f = small[0];
    int64_t pairings = 0;
    while (open > 0) {
        if (first_large >= large.size()) return tl_bi_fail(3498);
        const int32_t g = large[first_large];
        // Since e[f] is p[f] - a, the cut is p[f] / a, the share of its own column that f keeps;
        // the rest goes to g. For p = {0.25, 0.75} the average is 0.5, so cut[0] = 1 - 0.25 / 0.5
        // = 0.5 with alias 1, and outcome 0 keeps 0.5 * 0.5 = 0.25.
        cut[f] = 1.0 + e[f] / a;
        alias[f] = g;
        // The large outcome pays for what f lacked, so its surplus shrinks. This has to happen
        // before e[f] is cleared, and the tests below decide from the new e[g] whether g is still
        // large, balanced or now small.
        e[g] += e[f];
        e[f] = 0.0;
        --open;
        if (++pairings % 500 == 0 && tl_break_poll()) return false;
        if (e[g] < -RD_TOL) {
            ++first_large;  // g turns small and is paired next
            f = g;
            continue;
        }
        // A balanced g needs no pairing and leaves the count here, keeping its initial cut and
        // alias. In the example e[1] becomes 0.25 - 0.25 = 0, open falls from 1 to 0 and the loop
        // ends.
        if (std::fabs(e[g]) <= RD_TOL) {
            ++first_large;
            --open;
        }
        if (open == 0) break;
        // Reached when g is still large and needs another partner. Running out of small outcomes
        // with some still open means the deviations do not cancel within the tolerance.
        if (next_small >= small.size()) return tl_bi_fail(3498);
        f = small[next_small++];
    }
    return true;
}

// ---- uniform(r, c) and runiform(r, c) -------------------------------------------------

constexpr const char* RUNIFORM_NAMES[] = {"runiform()", "runiform_kiss32()", "runiform_mt64()"};
// The name tables are indexed by the template argument K: 0 is the name without a suffix, 1 the
// KISS32 twin and 2 the MT64 twin. The same number goes on to the generator calls as the kind, so
// the order must not change.
constexpr const char* RUNIFORMINT_NAMES[] = {"runiformint()", "runiformint_kiss32()", "runiformint_mt64()"};
constexpr const char* RNORMAL_NAMES[] = {"rnormal()", "rnormal_kiss32()", "rnormal_mt64()"};
constexpr const char* RSEED_NAMES[] = {"rseed()", "rseed_kiss32()", "rseed_mt64()"};

// A count of uniform(r, c): a matrix (3102), an array (3103), 1 x 1 (3204)
// and real (3253) in that order, then the dimension rule.
bool uniform_count(void* v, int32_t* out)
{
    if (!tl_test_matrix(v)) return false;
    auto* x = static_cast<tl_matrix*>(v);
    // The cell is read straight from data below, without the view accessor, so the array test has
    // to pass first. The conversion reports a bad dimension through tl_errcode, which is why that
    // is tested before returning.
    if (!tl_test_array(x) || !tl_test_scalar(x) || !tl_test_real(x)) return false;
    *out = tl_dim_arg(static_cast<const double*>(x->data)[0]);
    return tl_errcode == 0;
}

// Shared by uniform() and the two-argument runiform family, which begin the built-in under their
// own names first. The whole matrix is one fill in row order, with no Break poll in between.
void uniform_rc(int32_t m, int kind)
{
    int32_t r = 0, c = 0;
    if (!uniform_count(tl_arg_any(m, 1), &r) || !uniform_count(tl_arg_any(m, 2), &c)) return;
    tl_matrix* res = tl_new_matrix(TL_REAL, r, c);
    if (!res) return;
    // Straight from KISS32 or MT64: the oldest generator never draws here.
    auto* out = static_cast<double*>(res->data);
    // The product is formed in 64 bits, as two valid 32-bit dimensions can multiply past the
    // 32-bit range.
    const int64_t n = int64_t(r) * c;
    if (rng_kind_is_mt64(kind)) rng_mt64_uniform_fill(out, n);
    else rng_kiss32_uniform_fill(out, n);
    tl_result_replace(m, res);
    tl_bi_end();
}

void tlb_uniform(int32_t m)
{
    tl_bi_begin("uniform()");
    uniform_rc(m, 0);
}

template <int K>
void tlb_runiform(int32_t m)
{
    tl_bi_begin(RUNIFORM_NAMES[K]);
    // The table admits two to four arguments. Two give plain uniform draws, four give draws over a
    // range with bounds as parameter matrices, and three, a lower bound without an upper one, end
    // in 3001.
    if (!tl_arg_given(m, 3)) uniform_rc(m, K);
    else if (tl_arg_given(m, 4)) tl_rv_frame2(runiform_ab_fill, "range", K);
    else tl_errcode = 3001;
}

template <int K>
void tlb_runiformint(int32_t)
{
    tl_bi_begin(RUNIFORMINT_NAMES[K]);
    tl_rv_frame2(runiformint_fill, "range", K);
}

template <int K>
void tlb_rnormal(int32_t)
{
    tl_bi_begin(RNORMAL_NAMES[K]);
    // Marked seamless, so with 1 x 1 parameters many rows go to one fill. This holds only while
    // rv_normal yields the same values however its cells are split into calls.
    rv_frame(2, rnormal_fill, "mean and standard deviation", K, true);
}

// The names of a built-in and its twins, by kind code.
struct rv_names {
    // Entry K must name the twin that draws with kind K, as the handlers use one K for both.
    const char* name[3];
};
constexpr rv_names RGAMMA = {{"rgamma()", "rgamma_kiss32()", "rgamma_mt64()"}};
constexpr rv_names RT = {{"rt()", "rt_kiss32()", "rt_mt64()"}};
constexpr rv_names REXPONENTIAL = {{"rexponential()", "rexponential_kiss32()", "rexponential_mt64()"}};
constexpr rv_names RLOGISTIC = {{"rlogistic()", "rlogistic_kiss32()", "rlogistic_mt64()"}};
constexpr rv_names RWEIBULL = {{"rweibull()", "rweibull_kiss32()", "rweibull_mt64()"}};
constexpr rv_names RWEIBULLPH = {{"rweibullph()", "rweibullph_kiss32()", "rweibullph_mt64()"}};
constexpr rv_names RIGAUSSIAN = {{"rigaussian()", "rigaussian_kiss32()", "rigaussian_mt64()"}};

template <int K>
void tlb_rgamma(int32_t)
{
    tl_bi_begin(RGAMMA.name[K]);
    tl_rv_frame2(rgamma_fill, "gamma shape and scale", K);
}

template <int K>
void tlb_rt(int32_t)
{
    tl_bi_begin(RT.name[K]);
    tl_rv_frame1(rt_fill, K);
}

template <int K>
void tlb_rexponential(int32_t)
{
    tl_bi_begin(REXPONENTIAL.name[K]);
    tl_rv_frame1(rexponential_fill, K);
}

template <int K>
void tlb_rlogistic(int32_t m)
{
    tl_bi_begin(RLOGISTIC.name[K]);
    // The position of the scale depends on the argument count: alone it is p[0], with a mean it is
    // p[1]. The two parameter forms therefore need different fill routines and cannot share one.
    if (!tl_arg_given(m, 3)) tl_rv_frame0(rlogistic_std_fill, K);
    else if (!tl_arg_given(m, 4)) rv_frame(1, rlogistic_scale_fill, nullptr, K, true);
    else rv_frame(2, rlogistic_fill, "mean and scale", K, true);
}

template <int K>
void tlb_rweibull(int32_t m)
{
    tl_bi_begin(RWEIBULL.name[K]);
    // The fifth argument is the third distribution parameter. Without it the two-parameter frame
    // is used, which also names the parameters when they do not conform.
    if (!tl_arg_given(m, 5)) tl_rv_frame2(rweibull_fill2, "scale and shape", K);
    else tl_rv_frame3(rweibull_fill3, K);
}

template <int K>
void tlb_rweibullph(int32_t m)
{
    tl_bi_begin(RWEIBULLPH.name[K]);
    if (!tl_arg_given(m, 5)) tl_rv_frame2(rweibullph_fill2, "hazard rate and shape", K);
    else tl_rv_frame3(rweibullph_fill3, K);
}

template <int K>
void tlb_rigaussian(int32_t)
{
    tl_bi_begin(RIGAUSSIAN.name[K]);
    tl_rv_frame2(rigaussian_fill, "mean and shape", K);
}

constexpr rv_names RPOISSON = {{"rpoisson()", "rpoisson_kiss32()", "rpoisson_mt64()"}};
constexpr rv_names RNBINOMIAL = {{"rnbinomial()", "rnbinomial_kiss32()", "rnbinomial_mt64()"}};
constexpr rv_names RDISCRETE = {{"rdiscrete()", "rdiscrete_kiss32()", "rdiscrete_mt64()"}};

template <int K>
void tlb_rpoisson(int32_t)
{
    tl_bi_begin(RPOISSON.name[K]);
    tl_rv_frame1(rpoisson_fill, K);
}

template <int K>
void tlb_rnbinomial(int32_t)
{
    tl_bi_begin(RNBINOMIAL.name[K]);
    tl_rv_frame2(rnbinomial_fill, "negative binomial", K);
}

// The probabilities are tested for type and shape before r and c, which decides the error seen
// when several arguments are wrong. Their values are examined later, and only when there are cells
// to fill.
template <int K>
void tlb_rdiscrete(int32_t m)
{
    tl_bi_begin(RDISCRETE.name[K]);
    void* pv = tl_arg_any(m, 3);
    if (!tl_test_matrix(pv)) return;
    auto* P = static_cast<tl_matrix*>(pv);
    if (!tl_test_real(P) || !tl_test_vector(P)) return;
    int32_t r = 0, c = 0;
    if (!tl_rv_count(tl_arg_any(m, 1), 0, &r) || !tl_rv_count(tl_arg_any(m, 2), 1, &c)) return;
    // The length is the dimension that is not 1. A 1 x 1 argument gives 1, and a 0 x 1 or 1 x 0
    // one gives 0; these all fall under the test for two outcomes.
    const int32_t n = P->u1 == 1 ? P->u2 : P->u1;
    // Fewer than two outcomes (an empty vector too) is no distribution to
    // draw from.
    if (n < 2) {
        rv_error_line("invalid distribution\n");
        tl_errcode = 3300;
        return;
    }
    if (n > RD_MAX_OUTCOMES) {
        char line[80];
        std::snprintf(line, sizeof line, "exceeded maximum table size of %d\n", RD_MAX_OUTCOMES);
        rv_error_line(line);
        tl_errcode = 3300;
        return;
    }
    tl_matrix* res = tl_new_matrix(TL_REAL, r, c);
    if (!res) return;
    // An empty result skips the value checks, so probabilities that do not sum to 1 raise no error
    // when r or c is 0. No random numbers are used then either.
    if (int64_t(r) * c > 0) {
        if (P->cu3 != 0 && tl_view_refresh(P) != 0) {
            tl_release(res);
            return;
        }
        std::vector<double> p, cut;
        std::vector<int32_t> alias;
        // An allocation failure in these vectors is turned into error 3900 here, after releasing
        // the result, so that it does not leave the handler as a C++ exception.
        try {
            p.resize(static_cast<size_t>(n));
            cut.resize(static_cast<size_t>(n));
            alias.resize(static_cast<size_t>(n));
        } catch (...) {
            tl_release(res);
            tl_errcode = 3900;
            return;
        }
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            p[i] = tl_real_at(P, i);
            // The test is written as a negated range so that NaN, for which both comparisons are
            // false, is refused too.
            if (!(p[i] >= 0.0 && p[i] <= 1.0)) {
                tl_release(res);
                rv_error_line("probabilities must be in [0,1]\n");
                tl_errcode = 3300;
                return;
            }
            s += p[i];
        }
        // The sum is compared with a tolerance because decimal probabilities are rarely exact in
        // binary: ten times 0.1 added up falls just short of 1.
        if (std::fabs(s - 1.0) > RD_TOL) {
            tl_release(res);
            rv_error_line("sum of the probabilities must be 1\n");
            tl_errcode = 3300;
            return;
        }
        if (!rd_table(p, s, cut, alias)) {
            tl_release(res);
            return;
        }
        auto* out = static_cast<double*>(res->data);
        const int64_t cells = int64_t(r) * c;
        for (int64_t k = 0; k < cells; ++k) {
            // Two uniforms are used for every cell, u1 for the column and u2 for the choice within
            // it. They are separate declarators, so u1 is drawn first; keeping that order and
            // number keeps the sequence for a given seed.
            const double u1 = rng_uniform(K), u2 = rng_uniform(K);
            auto i = static_cast<int32_t>(u1 * n);
            // Guards the table index in case u1 * n comes out as n.
            if (i >= n) i = n - 1;
            // With p = {0.25, 0.75}, u1 = 0.3 gives column 0, and u2 = 0.7 is not below its cut of
            // 0.5, so the alias 1 is taken and the stored outcome is 2. Outcomes are numbered from
            // 1 in the result.
            if (u2 >= cut[i]) i = alias[i];
            out[k] = i + 1;
        }
    }
    tl_result_replace(m, res);
    tl_bi_end();
}

constexpr rv_names RBINOMIAL = {{"rbinomial()", "rbinomial_kiss32()", "rbinomial_mt64()"}};
constexpr rv_names RHYPER = {{"rhypergeometric()", "rhypergeometric_kiss32()", "rhypergeometric_mt64()"}};

template <int K>
void tlb_rbinomial(int32_t)
{
    tl_bi_begin(RBINOMIAL.name[K]);
    tl_rv_frame2(rbinomial_fill, "trials and probability", K);
}

// rhypergeometric(r, c, N, K, n): each pair of parameter matrices must
// conform, and every pair that does not is named.
template <int K>
void tlb_rhypergeometric(int32_t m)
{
    tl_bi_begin(RHYPER.name[K]);
    int32_t r = 0, c = 0;
    if (!tl_rv_count(tl_arg_any(m, 1), 0, &r) || !tl_rv_count(tl_arg_any(m, 2), 1, &c)) return;
    tl_matrix* ps[3];
    for (int j = 0; j < 3; ++j) {
        void* v = tl_arg_any(m, 3 + j);
        if (!tl_test_matrix(v)) return;
        ps[j] = static_cast<tl_matrix*>(v);
        if (!tl_test_real(ps[j])) return;
        if (ps[j]->cu3 != 0 && tl_view_refresh(ps[j]) != 0) return;
    }
    // Message k belongs to the index pair k of PAIR, so the two tables must be kept in the same
    // order.
    static constexpr const char* PAIR_TEXT[3] = {"N and K parameter matrices nonconform\n",
                                                 "N and n parameter matrices nonconform\n",
                                                 "K and n parameter matrices nonconform\n"};
    static constexpr int PAIR[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Rows are compared for all three pairs before columns, and a row failure ends the call
    // without looking at columns. Row counts 2, 3 and 1 report only N and K, since a count of 1
    // fits anything; 2, 3 and 4 report all three pairs.
    for (int dim = 0; dim < 2; ++dim) {
        bool failed = false;
        for (int k = 0; k < 3; ++k) {
            const tl_matrix* a = ps[PAIR[k][0]];
            const tl_matrix* b = ps[PAIR[k][1]];
            const int32_t na = dim == 0 ? a->u1 : a->u2, nb = dim == 0 ? b->u1 : b->u2;
            if (na != nb && na != 1 && nb != 1) {
                rv_error_line(PAIR_TEXT[k]);
                failed = true;
            }
        }
        if (failed) {
            tl_errcode = 3200;
            return;
        }
    }
    int32_t M = 1, N = 1;
    // The answers are not needed: after the pairwise test, all counts other than 1 are equal, so
    // both calls succeed and only deliver the common size.
    rv_conform(ps, 3, 0, &M);
    rv_conform(ps, 3, 1, &N);
    const int64_t rows = int64_t(r) * M, cols = int64_t(c) * N;
    if (rows > TL_MAX_DIM || cols > TL_MAX_DIM) {
        tl_errcode = 3300;
        return;
    }
    tl_matrix* res = tl_new_matrix(TL_REAL, static_cast<int32_t>(rows), static_cast<int32_t>(cols));
    if (!res) return;
    auto* out = static_cast<double*>(res->data);
    int32_t calls = 0;
    if (rows > 0 && cols > 0) {
        for (int32_t i = 0; i < M; ++i) {
            for (int32_t kk = 0; kk < N; ++kk) {
                // The names are close here. N is the column count of the parameter grid and K the
                // generator kind, while pN, pK and pn hold the distribution's own parameters for
                // this cell.
                const double pN = rv_param_at(ps[0], i, kk), pK = rv_param_at(ps[1], i, kk),
                             pn = rv_param_at(ps[2], i, kk);
                for (int32_t t = 0; t < r; ++t) {
                    // The layout is that of rv_frame: one call fills c cells of a result row, N
                    // apart. The frame itself is not used because its fill type has no room for
                    // the separate pair messages.
                    rv_hypergeometric(c, out + (int64_t(t) * M + i) * cols + kk, N, K, pN, pK, pn);
                    if (++calls % RV_POLL_CALLS == 0 && tl_break_poll()) {
                        tl_release(res);
                        return;
                    }
                }
            }
        }
    }
    tl_result_replace(m, res);
    tl_bi_end();
}

constexpr rv_names RBETA = {{"rbeta()", "rbeta_kiss32()", "rbeta_mt64()"}};

template <int K>
void tlb_rbeta(int32_t)
{
    tl_bi_begin(RBETA.name[K]);
    tl_rv_frame2(rbeta_fill, "beta shape", K);
}

// ---- seeds and states ---------------------------------------------------------------

template <int K>
void tlb_rseed(int32_t m)
{
    tl_bi_begin(RSEED_NAMES[K]);
    const bool mt = rng_kind_is_mt64(K);
    // Without an argument the call is a query and returns the current state as text; with one it
    // sets the generator and returns an empty result. One buffer serves both generators, so the
    // KISS32 text must fit in the MT64 length.
    if (!tl_arg_given(m, 1)) {
        char buf[RNG_MT64_STATE_LEN + 1];
        if (mt) rng_mt64_state_str(buf);
        else rng_kiss32_state_str(buf);
        tl_result_str(0, buf, static_cast<int64_t>(std::strlen(buf)));
        return;
    }
    void* a = tl_arg_any(m, 1);
    if (!tl_test_matrix(a)) return;
    auto* v = static_cast<tl_matrix*>(a);
    if (!tl_test_array(v) || !tl_test_scalar(v)) return;
    // The type of the argument picks the action: a string restores a state text, a real number is
    // a seed, and anything else fails with 3255.
    if (v->cu2 == TL_STRING) {
        void* slot = static_cast<void**>(v->data)[0];
        // The characters begin 4 bytes into the stored string. A null slot is read as an empty
        // text, so the state routine is never given a null pointer.
        const char* text = slot ? static_cast<const char*>(slot) + 4 : "";
        const int bad = mt ? rng_mt64_set_state(text) : rng_kiss32_set_state(text);
        if (bad) {
            tl_errcode = 3300;
            return;
        }
    } else if (v->cu2 == TL_REAL) {
        // The seed is reduced to a 32-bit integer by tl_round_int before it reaches either
        // generator, so reals that convert to the same integer select the same sequence.
        const int32_t seed = tl_round_int(static_cast<const double*>(v->data)[0]);
        if (mt) rng_mt64_seed(seed);
        else rng_kiss32_seed(seed);
    } else {
        tl_errcode = 3255;
        return;
    }
    tl_result_empty(m);
}

// ---- raw output as bit strings ---------------------------------------------------------

bool bits_count(void* v, int32_t* out)
{
    if (!tl_test_matrix(v)) return false;
    auto* x = static_cast<tl_matrix*>(v);
    if (!tl_test_scalar(x) || !tl_test_real(x)) return false;
    if (x->cu3 != 0 && tl_view_refresh(x) != 0) return false;
    const double d = std::trunc(tl_real_at(x, 0));
    // Counts are truncated first, so 1.9 is taken as 1 and 0.9 becomes 0 and is refused. Unlike
    // the variate frames, no empty result is possible here. The form !(d >= 1) refuses NaN as
    // well.
    if (mv_is_missing(d) || !(d >= 1) || d > TL_MAX_DIM) return tl_bi_fail(3001);
    *out = static_cast<int32_t>(d);
    return true;
}

// Fills each cell with the next raw generator word as text, 64 characters for MT64 and 32 for
// KISS32. The cells are filled row by row, so their order is the order of the generator's output.
template <bool MT>
void tlb_bits(int32_t m)
{
    tl_bi_begin(MT ? "mt64bits()" : "kiss32bits()");
    int32_t r = 0, c = 0;
    if (!bits_count(tl_arg_any(m, 1), &r) || !bits_count(tl_arg_any(m, 2), &c)) return;
    tl_matrix* res = tl_new_matrix(TL_STRING, r, c);
    if (!res) return;
    auto** slots = static_cast<void**>(res->data);
    const int64_t n = int64_t(r) * c;
    const int width = MT ? 64 : 32;
    char bits[64];
    for (int64_t k = 0; k < n; ++k) {
        const uint64_t w = MT ? rng_mt64_next() : rng_kiss32_next();
        // The highest bit comes first. A KISS32 word of 5 becomes 29 zeros followed by 101. The
        // buffer has no terminating null, so the width is passed along as the length.
        for (int b = 0; b < width; ++b) bits[b] = ((w >> (width - 1 - b)) & 1) ? '1' : '0';
        if (tl_str_set(slots, k, bits, width) != 0) {
            tl_release(res);
            return;
        }
    }
    tl_result_replace(m, res);
    tl_bi_end();
}

// Numbers 460 to 519 are this family's.
constexpr tlb_row random_rows[] = {
    {"uniform", 1300, tlb_uniform, 1, 0, 2, 2},
    {"runiform", 1301, tlb_runiform<0>, 1, 0, 2, 4, TLB_VIEWS_AS_ARRAYS},
    {"runiform_kiss32", 1302, tlb_runiform<1>, 1, 0, 2, 4, TLB_VIEWS_AS_ARRAYS},
    {"runiform_mt64", 1303, tlb_runiform<2>, 1, 0, 2, 4, TLB_VIEWS_AS_ARRAYS},
    {"runiformint", 1304, tlb_runiformint<0>, 1, 0, 4, 4},
    {"runiformint_kiss32", 1305, tlb_runiformint<1>, 1, 0, 4, 4},
    {"runiformint_mt64", 1306, tlb_runiformint<2>, 1, 0, 4, 4},
    {"rseed", 1307, tlb_rseed<0>, 0, 0, 0, 1},
    {"uniformseed", 1307, tlb_rseed<0>, 0, 0, 0, 1},
    {"rngstate", 1307, tlb_rseed<0>, 0, 0, 0, 1},
    {"rseed_kiss32", 1308, tlb_rseed<1>, 0, 0, 0, 1},
    {"uniformseed_kiss32", 1308, tlb_rseed<1>, 0, 0, 0, 1},
    {"rngstate_kiss32", 1308, tlb_rseed<1>, 0, 0, 0, 1},
    {"rseed_mt64", 1309, tlb_rseed<2>, 0, 0, 0, 1},
    {"uniformseed_mt64", 1309, tlb_rseed<2>, 0, 0, 0, 1},
    {"rngstate_mt64", 1309, tlb_rseed<2>, 0, 0, 0, 1},
    {"mt64bits", 1310, tlb_bits<true>, 2, 0, 2, 2},
    {"kiss32bits", 1311, tlb_bits<false>, 2, 0, 2, 2},
    {"rnormal", 1312, tlb_rnormal<0>, 1, 0, 4, 4},
    {"rnormal_kiss32", 1313, tlb_rnormal<1>, 1, 0, 4, 4},
    {"rnormal_mt64", 1314, tlb_rnormal<2>, 1, 0, 4, 4},
    {"rgamma", 1315, tlb_rgamma<0>, 1, 0, 4, 4},
    {"rgamma_kiss32", 1316, tlb_rgamma<1>, 1, 0, 4, 4},
    {"rgamma_mt64", 1317, tlb_rgamma<2>, 1, 0, 4, 4},
    {"rt", 1318, tlb_rt<0>, 1, 0, 3, 3},
    {"rt_kiss32", 1319, tlb_rt<1>, 1, 0, 3, 3},
    {"rt_mt64", 1320, tlb_rt<2>, 1, 0, 3, 3},
    {"rexponential", 1321, tlb_rexponential<0>, 1, 0, 3, 3},
    {"rexponential_kiss32", 1322, tlb_rexponential<1>, 1, 0, 3, 3},
    {"rexponential_mt64", 1323, tlb_rexponential<2>, 1, 0, 3, 3},
    {"rlogistic", 1324, tlb_rlogistic<0>, 1, 0, 2, 4},
    {"rlogistic_kiss32", 1325, tlb_rlogistic<1>, 1, 0, 2, 4},
    {"rlogistic_mt64", 1326, tlb_rlogistic<2>, 1, 0, 2, 4},
    {"rweibull", 1327, tlb_rweibull<0>, 1, 0, 4, 5},
    {"rweibull_kiss32", 1328, tlb_rweibull<1>, 1, 0, 4, 5},
    {"rweibull_mt64", 1329, tlb_rweibull<2>, 1, 0, 4, 5},
    {"rweibullph", 1330, tlb_rweibullph<0>, 1, 0, 4, 5},
    {"rweibullph_kiss32", 1331, tlb_rweibullph<1>, 1, 0, 4, 5},
    {"rweibullph_mt64", 1332, tlb_rweibullph<2>, 1, 0, 4, 5},
    {"rigaussian", 1333, tlb_rigaussian<0>, 1, 0, 4, 4},
    {"rigaussian_kiss32", 1334, tlb_rigaussian<1>, 1, 0, 4, 4},
    {"rigaussian_mt64", 1335, tlb_rigaussian<2>, 1, 0, 4, 4},
    {"rpoisson", 1336, tlb_rpoisson<0>, 1, 0, 3, 3},
    {"rpoisson_kiss32", 1337, tlb_rpoisson<1>, 1, 0, 3, 3},
    {"rpoisson_mt64", 1338, tlb_rpoisson<2>, 1, 0, 3, 3},
    {"rnbinomial", 1339, tlb_rnbinomial<0>, 1, 0, 4, 4},
    {"rnbinomial_kiss32", 1340, tlb_rnbinomial<1>, 1, 0, 4, 4},
    {"rnbinomial_mt64", 1341, tlb_rnbinomial<2>, 1, 0, 4, 4},
    {"rdiscrete", 1342, tlb_rdiscrete<0>, 1, 0, 3, 3},
    {"rdiscrete_kiss32", 1343, tlb_rdiscrete<1>, 1, 0, 3, 3},
    {"rdiscrete_mt64", 1344, tlb_rdiscrete<2>, 1, 0, 3, 3},
    {"rbinomial", 1345, tlb_rbinomial<0>, 1, 0, 4, 4},
    {"rbinomial_kiss32", 1346, tlb_rbinomial<1>, 1, 0, 4, 4},
    {"rbinomial_mt64", 1347, tlb_rbinomial<2>, 1, 0, 4, 4},
    {"rhypergeometric", 1348, tlb_rhypergeometric<0>, 1, 0, 5, 5},
    {"rhypergeometric_kiss32", 1349, tlb_rhypergeometric<1>, 1, 0, 5, 5},
    {"rhypergeometric_mt64", 1350, tlb_rhypergeometric<2>, 1, 0, 5, 5},
    {"rbeta", 1351, tlb_rbeta<0>, 1, 0, 4, 4},
    {"rbeta_kiss32", 1352, tlb_rbeta<1>, 1, 0, 4, 4},
    {"rbeta_mt64", 1353, tlb_rbeta<2>, 1, 0, 4, 4},
};

}  // namespace

// Sets n cells, stride apart, to one value without drawing from a generator. A count of zero
// writes nothing.
void tl_rv_fill(int64_t n, double* cells, int64_t stride, double value)
{
    for (int64_t j = 0; j < n; ++j) cells[j * stride] = value;
}

// Reads a row or column count for a variate frame, with which 0 for rows and 1 for columns, used
// only to word the message. Real type is tested before the 1 x 1 shape, the reverse of
// uniform_count, so an argument wrong in both ways gives a different error.
bool tl_rv_count(void* v, int which, int32_t* out)
{
    if (!tl_test_matrix(v)) return false;
    auto* x = static_cast<tl_matrix*>(v);
    if (!tl_test_real(x) || !tl_test_scalar(x)) return false;
    if (x->cu3 != 0 && tl_view_refresh(x) != 0) return false;
    const double d = tl_real_at(x, 0);
    // The sign is tested on the unrounded value, so -0.5 is refused rather than rounded. Accepted
    // fractions are cut down, 2.7 to 2, and 0 is allowed and leads to an empty result.
    if (d < 0) {
        rv_error_line(which == 0 ? "row specification must be a nonnegative integer\n"
                                 : "column specification must be a nonnegative integer\n");
        out_flush();
        return tl_bi_fail(3300);
    }
    // NaN passes the sign test above because comparisons with it are false, so it is caught here.
    // The upper bound keeps the conversion to int32_t defined; the frame applies the dimension
    // limit after multiplying by the parameter size.
    if (mv_is_missing(d) || std::isnan(d) || d > 2147483647.0) return tl_bi_fail(3300);
    *out = static_cast<int32_t>(std::floor(d));
    return true;
}

// The public frames leave seamless at its default of false. With parameters, even 1 x 1 ones, they
// therefore call the fill once per result row, which suits kernels whose draws depend on where a
// call begins.
void tl_rv_frame0(tl_rv_fill_fn fill, int kind) { rv_frame(0, fill, nullptr, kind); }
void tl_rv_frame1(tl_rv_fill_fn fill, int kind) { rv_frame(1, fill, nullptr, kind); }
void tl_rv_frame2(tl_rv_fill_fn fill, const char* what, int kind) { rv_frame(2, fill, what, kind); }
// No description is passed for three parameters, so matrices that do not conform set 3200 without
// printing a line.
void tl_rv_frame3(tl_rv_fill_fn fill, int kind) { rv_frame(3, fill, nullptr, kind); }

// The span refers to a table with static storage, so it stays valid after the call and nobody has
// to free it.
std::span<const tlb_row> tlb_random_rows() { return random_rows; }
