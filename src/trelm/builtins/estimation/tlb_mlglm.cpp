// The multilevel GLM kernels (i_xtgm_ family and _2x2()): the working
// quantities of one cluster's rows and the small in-place assemblies of the
// estimator's inner loops. Every row number, column, pointer and index the
// caller passes is checked against the matrices it reaches before anything
// is written: a range or index outside its matrix is 3301, a matrix too
// small for what is to be read or written 3200, a null pointer 3010.
#include "trelm/builtins/estimation/tlb_mlglm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace {

// A real 1 x 1 array truncated toward zero into an int64 (missing values
// and huge ones far outside every matrix).
bool gm_int(void* p, int64_t* out) { return tlk_index(p, out); }

// Element (i, j), 0-based, of a real array or view.
double gm_at(const tl_matrix* v, int64_t i, int64_t j)
{
    // A nonzero cu3 marks a view, whose elements go through the accessor. An array is read in
    // place, row by row: with u2 = 3, element (1, 2) is data[5]. Neither branch checks bounds, so
    // callers check ranges first and refresh a view before the first read.
    if (v->cu3 != 0) return tl_view_get_real(v, static_cast<int32_t>(i), static_cast<int32_t>(j));
    return static_cast<const double*>(v->data)[i * v->u2 + j];
}

// A matrix object that is real (array or view); views refreshed by the
// caller once the checks pass.
bool gm_real_any(void* p)
{
    if (!tl_test_matrix(p)) return false;
    return tl_test_real(static_cast<tl_matrix*>(p));
}

// An array passes at once. A view counts as ready only when tl_view_refresh gives 0, and any other
// result stores 3598. Kernels call this before reading through gm_at.
bool gm_refresh(const tl_matrix* v) { return v->cu3 == 0 || tl_view_refresh(v) == 0 || tl_bi_fail(3598); }

// Both ends are 1-based and inclusive: with rows = 5, the range 2 to 5 passes while 0 to 3 and 4
// to 6 do not. The order of first and last is not tested, so callers use it only once they know
// the range holds at least one row.
bool gm_in(int64_t first, int64_t last, int64_t rows) { return first >= 1 && last <= rows; }

bool gm_string_scalar(void* p, std::string* out)
{
    // Array, string type and 1 x 1 shape are established before the first element is read as a
    // string. The copy goes by the stored length, not up to a terminator, so a zero byte inside
    // the text is kept.
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_array(v) || !tl_test_string(v) || !tl_test_scalar(v)) return false;
    const void* b = static_cast<void* const*>(v->data)[0];
    out->assign(tl_str_bytes(b), size_t(tl_str_len(b)));
    return true;
}

bool gm_real_array_shape(void* p, bool rowvec, bool colvec, bool scalar)
{
    // The flags are looked at in the order scalar, rowvec, colvec and the first one set decides,
    // so callers set at most one. With none set, a real array of any shape passes.
    if (!tlk_real_array(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (scalar) return tl_test_scalar(v);
    if (rowvec) return tl_test_rowvector(v);
    if (colvec) return tl_test_colvector(v);
    return true;
}

// The real array a pointer element leads to: 3010 for null, 3102 for a
// function, 3253 for another type, 3103 for a view.
tl_matrix* gm_deref(const tl_matrix* P, int64_t k)
{
    // k is 0-based and not checked here, so the caller bounds it by the vector's length. The
    // pointer returned is borrowed: the caller reads or writes through it and does not free it.
    void* t = static_cast<void* const*>(P->data)[k];
    if (!t) return tl_bi_fail(3010), nullptr;
    if (!tlk_real_array(t)) return nullptr;
    return static_cast<tl_matrix*>(t);
}

struct family {
    bool logistic;
    bool bernoulli;
};

// --- working quantities ----------------------------------------------------------

void bi_get_mu_and_V(int32_t m)
{
    // Forms the mean M and standard deviation S of rows s to e, multiplies every column of W but
    // the last by S, and puts the standardized residual (y - M) / S in the last. The family
    // "logistic" gives a Bernoulli or binomial model; any other string takes the log link with
    // variance equal to the mean.
    tl_bi_begin("i_xtgm_get_mu_and_V()");
    int64_t s, e;
    if (!tlk_real_array(tl_arg_any(m, 1))) return;
    if (!gm_int(tl_arg_any(m, 2), &s) || !gm_int(tl_arg_any(m, 3), &e)) return;
    if (!gm_real_any(tl_arg_any(m, 4))) return;
    if (!tlk_real_array(tl_arg_any(m, 5))) return;
    if (!gm_real_array_shape(tl_arg_any(m, 6), false, true, false)) return;
    std::string fam;
    if (!gm_string_scalar(tl_arg_any(m, 7), &fam)) return;
    if (!gm_real_array_shape(tl_arg_any(m, 8), false, true, false)) return;
    tl_matrix* W = tl_arg(m, 1);
    const tl_matrix* y = tl_arg(m, 4);
    const tl_matrix* XB = tl_arg(m, 5);
    const tl_matrix* off = tl_arg(m, 6);
    const tl_matrix* N = tl_arg(m, 8);
    // Both ends count, so s = 4 and e = 6 give 3 rows. With e below s the range is empty: the row
    // checks are skipped, both work columns have no rows, and the call succeeds with W unchanged.
    const int64_t n = e - s + 1;
    if (n > 0) {
        if (!gm_in(s, e, std::min<int64_t>(y->u1, XB->u1))) return void(tl_bi_fail(3301));
        // Row numbering differs by argument. y, XB and N are addressed by absolute row and must
        // reach e, while W and the offset are addressed from the start of the block and need only
        // n rows.
        if (W->u1 < n || W->u2 < 1 || XB->u2 < 1 || y->u2 < 1 || off->u1 < n) return void(tl_bi_fail(3200));
    }
    const bool logistic = fam == "logistic";
    const double* Nd = static_cast<const double*>(N->data);
    // A missing first element of N means one trial per row, so N need not reach row e. The empty
    // case is tested first to keep Nd[0] from being read when there is none; the next line then
    // refuses an empty N whenever there are rows.
    const bool bern = logistic && (N->u1 < 1 || mv_is_missing(Nd[0]));
    if (n > 0 && logistic && N->u1 < 1) return void(tl_bi_fail(3200));
    if (n > 0 && logistic && !bern && N->u1 < e) return void(tl_bi_fail(3200));
    const int64_t nn = std::max<int64_t>(n, 0);
    tl_matrix* mu = tl_new_matrix(TL_REAL, static_cast<int32_t>(nn), 1);
    if (!mu) return;
    tl_matrix* sg = tl_new_matrix(TL_REAL, static_cast<int32_t>(nn), 1);
    if (!sg) return tl_free_value(mu);
    double* M = tlk_d(mu);
    double* S = tlk_d(sg);
    const double* xb = static_cast<const double*>(XB->data);
    const double* o = static_cast<const double*>(off->data);
    for (int64_t r = 0; r < nn; ++r) {
        const int64_t R = s + r - 1;
        // Only the first column of XB enters. R is the absolute 0-based row and r the row within
        // the block: for s = 4 and r = 0, XB is read at its fourth row and the offset at its
        // first.
        const double eta = xb[R * XB->u2] + o[r];
        if (!logistic) {
            M[r] = num_exp(eta);
            S[r] = num_sqrt(M[r]);
        } else if (bern) {
            M[r] = num_invlogit(eta);
            S[r] = num_sqrt((1 - M[r]) * M[r]);
        } else {
            // Here M is the expected count, not a probability, hence the division by Nd[R] in the
            // variance. For 10 trials and eta = 0, M is 5 and S is sqrt(5 * 0.5), about 1.58, so y
            // = 7 gives a residual near 1.26.
            M[r] = Nd[R] * num_invlogit(eta);
            S[r] = num_sqrt(M[r] * (1 - M[r] / Nd[R]));
        }
    }
    double* w = tlk_d(W);
    const int64_t wc = W->u2;
    // The bound c + 1 < wc leaves out the last column, which is reserved for the residual. When W
    // has a single column nothing is scaled and only the residual is written.
    for (int64_t r = 0; r < nn; ++r)
        for (int64_t c = 0; c + 1 < wc; ++c) w[r * wc + c] *= S[r];
    if (nn > 0 && !gm_refresh(y)) return tl_free_value(mu), tl_free_value(sg);
    for (int64_t r = 0; r < nn; ++r) w[r * wc + wc - 1] = (gm_at(y, s + r - 1, 0) - M[r]) / S[r];
    tl_free_value(mu);
    tl_free_value(sg);
    tl_result_empty(m);
}

void bi_get_G(int32_t m)
{
    // Gives the part of a log-likelihood that belongs to linear-predictor column k, less half the
    // squared length of A * g. Calls for k = 1 to K add up to y * eta - b(eta) over the rows,
    // because the offset's product with y enters at k = 1 and b(eta) at k = K. Terms free of eta,
    // such as binomial coefficients, are left out.
    tl_bi_begin("i_xtgm_get_G()");
    if (!gm_real_any(tl_arg_any(m, 1))) return;
    if (!tl_test_colvector(tl_arg(m, 1))) return;
    if (!gm_real_array_shape(tl_arg_any(m, 2), false, true, false)) return;
    if (!tlk_real_array(tl_arg_any(m, 3))) return;
    if (!gm_real_array_shape(tl_arg_any(m, 4), false, true, false)) return;
    int64_t s, e, K, k;
    if (!gm_int(tl_arg_any(m, 5), &s) || !gm_int(tl_arg_any(m, 6), &e) || !gm_int(tl_arg_any(m, 7), &K) ||
        !gm_int(tl_arg_any(m, 8), &k))
        return;
    if (!tlk_real_array(tl_arg_any(m, 9))) return;
    std::string fam;
    if (!gm_string_scalar(tl_arg_any(m, 10), &fam)) return;
    if (!gm_real_array_shape(tl_arg_any(m, 11), false, true, false)) return;
    const tl_matrix* y = tl_arg(m, 1);
    const tl_matrix* off = tl_arg(m, 2);
    const tl_matrix* ETA = tl_arg(m, 3);
    const tl_matrix* g = tl_arg(m, 4);
    const tl_matrix* A = tl_arg(m, 9);
    const tl_matrix* N = tl_arg(m, 11);
    const bool logistic = fam == "logistic";
    const double* Nd = static_cast<const double*>(N->data);
    const bool rows = e >= s;
    if (rows) {
        // The offset is addressed by absolute row here, as y and ETA are, so it must reach row e.
        // bi_get_mu_and_V instead reads its offset from the start of the block.
        if (!gm_in(s, e, std::min<int64_t>({y->u1, off->u1, ETA->u1}))) return void(tl_bi_fail(3301));
        if (k < 1 || k > ETA->u2 || (k == K && K > ETA->u2)) return void(tl_bi_fail(3301));
        // N is read only for the logistic family and only in the call with k == K, so its length
        // is required only then. In the other calls it may be empty.
        if (logistic && k == K) {
            if (N->u1 < 1) return void(tl_bi_fail(3200));
            if (!mv_is_missing(Nd[0]) && N->u1 < e) return void(tl_bi_fail(3200));
        }
    }
    // The penalty is formed even when the row range is empty. It uses the first mA rows of A and
    // the first mA elements of g; further rows or elements are ignored, and an A without columns
    // adds no penalty.
    const int64_t mA = A->u2;
    if (A->u1 < mA || g->u1 < mA) return void(tl_bi_fail(3200));
    if (rows && !gm_refresh(y)) return;
    const bool bern = logistic && N->u1 >= 1 && mv_is_missing(Nd[0]);
    const double* et = static_cast<const double*>(ETA->data);
    const double* o = static_cast<const double*>(off->data);
    const int64_t ec = ETA->u2;
    double ll = 0;
    for (int64_t R = s - 1; rows && R < e; ++R) {
        const double yr = gm_at(y, R, 0);
        ll += yr * (k == 1 ? et[R * ec] + o[R] : et[R * ec + k - 1]);
        // The last column's call subtracts b(eta) at the full predictor, the offset plus columns 1
        // to K: exp(eta) for the log link, and log(1 + exp(eta)) once per trial for logistic. At
        // eta = 0 with 10 trials that is 10 * log(2), about 6.93.
        if (k == K) {
            double eta = o[R];
            for (int64_t c = 0; c < K; ++c) eta += et[R * ec + c];
            const double ex = num_exp(eta);
            if (!logistic) ll -= ex;
            else if (bern) ll -= num_log(ex + 1);
            else ll -= Nd[R] * num_log(ex + 1);
        }
    }
    const double* a = static_cast<const double*>(A->data);
    const double* gv = static_cast<const double*>(g->data);
    double pen = 0;
    for (int64_t i = 0; i < mA; ++i) {
        // t is one element of A * g, so pen is the sum of squares g'A'A g, halved on return.
        double t = 0;
        for (int64_t j = 0; j < mA; ++j) t += a[i * mA + j] * gv[j];
        pen += t * t;
    }
    tl_result_real(m, ll - pen / 2);
}

void bi_update_Zgamma(int32_t m)
{
    // Rewrites rows s to e of one column of ZG as the product of a block of Z's columns, starting
    // at c0, with the coefficients g. In factor mode L gives each Z column's number of
    // coefficients, and a column with two or more holds level numbers that pick a coefficient
    // instead of multiplying one.
    tl_bi_begin("i_xtgm_update_Zgamma()");
    if (!tlk_real_array(tl_arg_any(m, 1))) return;
    int64_t col, s, e, c0, spare, factor;
    if (!gm_int(tl_arg_any(m, 2), &col)) return;
    if (!gm_real_any(tl_arg_any(m, 3))) return;
    if (!gm_int(tl_arg_any(m, 4), &s) || !gm_int(tl_arg_any(m, 5), &e) || !gm_int(tl_arg_any(m, 6), &c0) ||
        !gm_int(tl_arg_any(m, 7), &spare))
        return;
    if (!gm_real_array_shape(tl_arg_any(m, 8), true, false, false)) return;
    if (!gm_int(tl_arg_any(m, 9), &factor)) return;
    if (!gm_real_array_shape(tl_arg_any(m, 10), false, true, false)) return;
    tl_matrix* ZG = tl_arg(m, 1);
    const tl_matrix* Z = tl_arg(m, 3);
    const tl_matrix* L = tl_arg(m, 8);
    const tl_matrix* g = tl_arg(m, 10);
    const double* Ld = static_cast<const double*>(L->data);
    const double* gv = static_cast<const double*>(g->data);
    // The number of Z columns used: one per entry of L in factor mode, otherwise one per
    // coefficient. The check on c0 below depends on it and is skipped when no column is used.
    const int64_t nv = factor != 0 ? L->u2 : g->u1;
    const bool rows = e >= s;
    if (rows) {
        if (col < 1 || col > ZG->u2 || !gm_in(s, e, std::min<int64_t>(ZG->u1, Z->u1))) return void(tl_bi_fail(3301));
        if (nv > 0 && (c0 < 1 || c0 + nv - 1 > Z->u2)) return void(tl_bi_fail(3301));
    }
    if (rows && !gm_refresh(Z)) return;
    double* zg = tlk_d(ZG);
    const int64_t zc = ZG->u2, gn = g->u1;
    if (factor != 0 && rows) {
        // Coefficient offsets checked before the column is cleared, so a
        // refused call changes nothing.
        int64_t o = 0;
        for (int64_t v = 0; v < nv; ++v) {
            // Written as !(E >= 0) so that a NaN is refused too. The bound by gn comes before the
            // cast to int64_t further down, which a huge or missing value could not survive.
            const double E = std::trunc(Ld[v]);
            if (!(E >= 0) || E > double(gn)) return void(tl_bi_fail(3200));
            for (int64_t R = s - 1; R < e; ++R) {
                const double z = gm_at(Z, R, c0 - 1 + v);
                // idx is the 1-based position in g, kept as a double so that a missing or huge
                // level fails the comparison below instead of being cast. A column with one
                // coefficient needs only position o + 1, whatever z is.
                const double idx = E < 2 ? double(o) + 1 : double(o) + std::trunc(z);
                if (!(idx >= 1 && idx <= double(gn))) return void(tl_bi_fail(3301));
            }
            o += static_cast<int64_t>(E);
        }
        for (int64_t R = s - 1; R < e; ++R) zg[R * zc + col - 1] = 0;
        o = 0;
        // Example: L = (1, 3), g = (0.5, 10, 20, 30) and a row of Z = (2, 3). The first column
        // adds 2 * 0.5 = 1 and moves o to 1; the second adds gv[1 + 3 - 1] = 30, so the row
        // becomes 31.
        for (int64_t v = 0; v < nv; ++v) {
            const auto E = static_cast<int64_t>(std::trunc(Ld[v]));
            for (int64_t R = s - 1; R < e; ++R) {
                const double z = gm_at(Z, R, c0 - 1 + v);
                if (E < 2) zg[R * zc + col - 1] += z * gv[o];
                else zg[R * zc + col - 1] += gv[o + static_cast<int64_t>(std::trunc(z)) - 1];
            }
            o += E;
        }
    } else if (rows) {
        // The plain product overwrites each element once its sum is complete, so no separate
        // clearing is needed. With no coefficients the column becomes 0.
        for (int64_t R = s - 1; R < e; ++R) {
            double t = 0;
            for (int64_t j = 0; j < gn; ++j) t += gm_at(Z, R, c0 - 1 + j) * gv[j];
            zg[R * zc + col - 1] = t;
        }
    }
    tl_result_empty(m);
}

void bi_get_gamma(int32_t m)
{
    // Computes gamma = a + B1 * (mean - sum of V * gamma_S over the levels S below lev), where B1
    // is the first db columns of the level's rows in its own factor matrix and V the product of a
    // later column block with level S's factor. The P elements below lev supply gamma_S, and
    // element lev supplies the mean.
    tl_bi_begin("i_xtgm_get_gamma()");
    if (!gm_real_array_shape(tl_arg_any(m, 1), false, true, false)) return;
    if (!gm_real_array_shape(tl_arg_any(m, 2), true, false, false)) return;
    if (!gm_real_array_shape(tl_arg_any(m, 3), true, false, false)) return;
    int64_t lev;
    if (!gm_int(tl_arg_any(m, 4), &lev)) return;
    if (!tl_test_matrix(tl_arg_any(m, 5)) || !tl_test_pointer(tl_arg(m, 5)) || !tl_test_colvector(tl_arg(m, 5))) return;
    if (!gm_real_array_shape(tl_arg_any(m, 6), true, false, false)) return;
    if (!tl_test_matrix(tl_arg_any(m, 7)) || !tl_test_pointer(tl_arg(m, 7)) || !tl_test_colvector(tl_arg(m, 7))) return;
    const tl_matrix* a = tl_arg(m, 1);
    const double* r = tlk_d(tl_arg(m, 2));
    const double* e = tlk_d(tl_arg(m, 3));
    const tl_matrix* P = tl_arg(m, 5);
    const tl_matrix* dv = tl_arg(m, 6);
    const double* d = tlk_d(tl_arg(m, 6));
    const tl_matrix* Q = tl_arg(m, 7);
    // Each of these five arguments holds one entry per level, so the shortest sets the highest
    // level that can be asked for.
    const int64_t nlev = std::min<int64_t>({P->u1, Q->u1, dv->u2, tl_arg(m, 2)->u2, tl_arg(m, 3)->u2});
    if (lev < 1 || lev > nlev) return void(tl_bi_fail(3301));
    int64_t cm = 0;
    // cm is the largest dimension of any level and sizes the work space. Clamping comes before the
    // cast, since converting a missing or huge double to int64_t is undefined.
    for (int64_t l = 0; l < dv->u2; ++l) cm = std::max<int64_t>(cm, static_cast<int64_t>(std::clamp(std::trunc(d[l]), -1.0, 1e9)));
    auto di = [&](int64_t l) { return static_cast<int64_t>(std::clamp(std::trunc(d[l - 1]), 0.0, 1e9)); };
    // The upper clamp lies above every int32 row number, so an oversized start still fails the
    // range checks, and sums such as rl + nb - 1 stay well within int64_t.
    auto ri = [&](int64_t l) { return static_cast<int64_t>(std::clamp(std::trunc(r[l - 1]), -1.0, 4e9)); };
    auto ei = [&](int64_t l) { return static_cast<int64_t>(std::clamp(std::trunc(e[l - 1]), -1.0, 4e9)); };
    const tl_matrix* Pl = gm_deref(P, lev - 1);
    if (!Pl) return;
    const tl_matrix* B = gm_deref(Q, lev - 1);
    if (!B) return;
    // The level's block runs from row rl to row e[lev] of B, both inclusive. nb is also held to cm
    // below because V and t have only cm rows.
    const int64_t db = di(lev), rl = ri(lev), nb = ei(lev) - rl + 1;
    // Every block the loops reach, checked before the work starts.
    if (db > a->u1 || nb > cm) return void(tl_bi_fail(3200));
    if (nb > 0 && (rl < 1 || rl + nb - 1 > B->u1)) return void(tl_bi_fail(3301));
    if (nb > 0 && db > B->u2) return void(tl_bi_fail(3200));
    // B's columns start with the level's own db, followed by the lower levels in descending order.
    // With d = (1, 2, 3) and lev = 3, level 2 starts at 0-based column 3 and level 1 at column 5.
    // The second pass resets c and must walk the levels in this same order.
    int64_t c = db;
    // Filled by this checking pass and reused by the computing pass. Levels are 1-based, so slot 0
    // stays empty.
    std::vector<const tl_matrix*> As(static_cast<size_t>(lev)), Ps(static_cast<size_t>(lev));
    for (int64_t S = lev - 1; S >= 1; --S) {
        const tl_matrix* AS = gm_deref(Q, S - 1);
        if (!AS) return;
        const tl_matrix* PS = gm_deref(P, S - 1);
        if (!PS) return;
        const int64_t uS = di(S), rS = ri(S);
        if (uS > cm || tlk_count(PS) < uS || (nb > 0 && c + uS > B->u2)) return void(tl_bi_fail(3200));
        if (uS > 0 && (rS < 1 || rS + uS - 1 > AS->u1 || uS > AS->u2)) return void(tl_bi_fail(3301));
        As[size_t(S)] = AS, Ps[size_t(S)] = PS;
        c += uS;
    }
    // Made only after the checks: no later step returns early, so gam needs no clean-up path
    // before it is handed over as the result.
    tl_matrix* gam = tl_new_matrix(TL_REAL, a->u1, 1);
    if (!gam) return;
    std::vector<double> V(static_cast<size_t>(cm * cm), 0.0), mv(static_cast<size_t>(cm), 0.0), t(static_cast<size_t>(cm), 0.0);
    const double* pl = tlk_d(const_cast<tl_matrix*>(Pl));
    // The mean may be shorter or longer than the work vector. Only what fits is copied, and the
    // remainder stays 0 from the initialisation.
    const int64_t np = std::min<int64_t>(cm, tlk_count(Pl));
    std::copy(pl, pl + np, mv.begin());
    const double* Bd = static_cast<const double*>(B->data);
    const int64_t bc = B->u2;
    c = db;
    for (int64_t S = lev - 1; S >= 1; --S) {
        const double* AS = static_cast<const double*>(As[size_t(S)]->data);
        const int64_t ac = As[size_t(S)]->u2, uS = di(S), rS = ri(S);
        for (int64_t i = 0; i < nb; ++i)
            for (int64_t j = 0; j < uS; ++j) {
                double v = 0;
                // The sum stops at l = j because level S's block is taken as upper triangular;
                // anything stored below its diagonal is never read.
                for (int64_t l = 0; l <= j; ++l) v += Bd[(rl + i - 1) * bc + c + l] * AS[(rS + l - 1) * ac + j];
                V[size_t(i * cm + j)] = v;
            }
        const double* ps = static_cast<const double*>(Ps[size_t(S)]->data);
        // This loop runs over db rows while V was filled for nb. If nb is the smaller, the
        // remaining rows of V are still 0 and leave the mean unchanged.
        for (int64_t i = 0; i < db; ++i) {
            double v = 0;
            for (int64_t l = 0; l < uS; ++l) v += V[size_t(i * cm + l)] * ps[l];
            t[size_t(i)] = v;
            mv[size_t(i)] -= v;
        }
        c += uS;
    }
    for (int64_t i = 0; i < nb; ++i) {
        double v = 0;
        for (int64_t l = 0; l < db; ++l) v += Bd[(rl + i - 1) * bc + l] * mv[size_t(l)];
        t[size_t(i)] = v;
    }
    double* gd = tlk_d(gam);
    const double* ad = static_cast<const double*>(a->data);
    // The result is as long as a. Elements beyond the level's dimension are set to 0, not copied
    // from a.
    for (int64_t i = 0; i < a->u1; ++i) gd[i] = i < db ? ad[i] + t[size_t(i)] : 0.0;
    tl_result_replace(m, gam);
}

// --- assembly ------------------------------------------------------------------------

void bi_2x2(int32_t m)
{
    tl_bi_begin("_2x2()");
    double x[4];
    for (int32_t k = 0; k < 4; ++k) {
        if (!gm_real_any(tl_arg_any(m, k + 1))) return;
        const tl_matrix* v = tl_arg(m, k + 1);
        // Only the first element of each argument is used, so a larger matrix is accepted and an
        // empty one refused. The values fill the result by rows: 1, 2, 3, 4 gives 1, 2 over 3, 4.
        if (tlk_count(v) < 1) return void(tl_bi_fail(3200));
        x[k] = tl_real_at(v, 0);
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, 2, 2);
    if (!r) return;
    std::copy(x, x + 4, tlk_d(r));
    tl_result_replace(m, r);
}

void bi_cpyin(int32_t m)
{
    // Places A in Z from row r, column 1, and the first k rows of B directly to its right, k being
    // A's column count. With r = 3, A 2 x 2 and B 4 x 1, rows 3 and 4 of Z receive A in columns 1
    // and 2 and B's first two elements in column 3.
    tl_bi_begin("i_xtgm_cpyin()");
    int64_t r;
    if (!tlk_real_array(tl_arg_any(m, 1)) || !gm_int(tl_arg_any(m, 2), &r) || !tlk_real_array(tl_arg_any(m, 3)) ||
        !tlk_real_array(tl_arg_any(m, 4)))
        return;
    tl_matrix* Z = tl_arg(m, 1);
    const tl_matrix* A = tl_arg(m, 3);
    const tl_matrix* B = tl_arg(m, 4);
    const int64_t k = A->u2, kb = B->u2, zc = Z->u2;
    if ((A->u1 > 0 || k > 0) && r < 1) return void(tl_bi_fail(3301));
    if (r + A->u1 - 1 > Z->u1 || k > zc) return void(tl_bi_fail(3200));
    // The number of B's rows copied is A's column count, not its row count, so the space below row
    // r is checked again for that count.
    if (k > 0 && kb > 0 && (B->u1 < k || r + k - 1 > Z->u1 || k + kb > zc)) return void(tl_bi_fail(3200));
    double* z = tlk_d(Z);
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data);
    for (int64_t i = 0; i < A->u1; ++i) std::copy(a + i * k, a + (i + 1) * k, z + (r + i - 1) * zc);
    if (kb > 0)
        for (int64_t i = 0; i < k; ++i) std::copy(b + i * kb, b + (i + 1) * kb, z + (r + i - 1) * zc + k);
    tl_result_empty(m);
}

bool gm_output(void* p)
{
    // The element type is left open because the kernel remakes the matrix as real. A view is
    // refused, since it has no storage of its own to resize.
    if (!tl_test_matrix(p)) return false;
    return tl_test_array(static_cast<tl_matrix*>(p));
}

void bi_setZaugZb(int32_t m)
{
    // Remakes Zaug as rows s to e of Z above q rows of zeros, k + 1 columns wide, and Zb as the
    // product of those rows with b. For 3 rows, q = 2 and k = 4, Zaug is 5 x 5 and Zb is 3 x 1.
    tl_bi_begin("i_xtgm_setZaugZb()");
    int64_t q, k, s, e;
    if (!gm_int(tl_arg_any(m, 3), &q) || !gm_int(tl_arg_any(m, 4), &k) || !gm_int(tl_arg_any(m, 5), &s) ||
        !gm_int(tl_arg_any(m, 6), &e))
        return;
    if (!gm_real_any(tl_arg_any(m, 7)) || !tlk_real_array(tl_arg_any(m, 8))) return;
    if (!gm_output(tl_arg_any(m, 1)) || !gm_output(tl_arg_any(m, 2))) return;
    tl_matrix* Zaug = tl_arg(m, 1);
    tl_matrix* Zb = tl_arg(m, 2);
    const tl_matrix* Z = tl_arg(m, 7);
    const tl_matrix* b = tl_arg(m, 8);
    const int64_t n = e - s + 1, mc = Z->u2;
    // Both outputs are resized before Z and b are read, so an output that is also an input would
    // lose its data, and two outputs in one matrix would overwrite each other.
    if (Zaug == Z || Zb == Z || Zaug == Zb || Zaug == b || Zb == b) return void(tl_bi_fail(3200));
    if (n < 0 || (n > 0 && !gm_in(s, e, Z->u1))) return void(tl_bi_fail(3301));
    // These limits must hold before the sizes are narrowed to int32_t below.
    if (q < 0 || k < 0 || n + q > TL_MAX_DIM || k + 1 > TL_MAX_DIM) return void(tl_bi_fail(3300));
    if (mc > k + 1 || tlk_count(b) < mc) return void(tl_bi_fail(3200));
    if (n > 0 && !gm_refresh(Z)) return;
    const auto rows = static_cast<int32_t>(n + q), cols = static_cast<int32_t>(k + 1);
    if (tl_resize(Zaug, TL_REAL, 0, rows, cols) || tl_resize(Zb, TL_REAL, 0, static_cast<int32_t>(n), 1)) return;
    double* za = tlk_d(Zaug);
    double* zb = tlk_d(Zb);
    const double* bv = static_cast<const double*>(b->data);
    for (int64_t j = 0; j < n; ++j) {
        double t = 0;
        // One pass both copies the row and sums its product with b. It writes the first mc columns
        // only; b may be longer than mc, and the surplus is ignored.
        for (int64_t l = 0; l < mc; ++l) {
            const double x = gm_at(Z, s + j - 1, l);
            za[j * cols + l] = x;
            t += x * bv[l];
        }
        zb[j] = t;
    }
    std::fill(za + n * cols, za + int64_t(rows) * cols, 0.0);
    tl_result_empty(m);
}

void bi_finishZaug(int32_t m)
{
    tl_bi_begin("i_xtgm_finishZaugid()");
    for (int32_t k = 1; k <= 4; ++k)
        if (!tlk_real_array(tl_arg_any(m, k))) return;
    if (!gm_real_array_shape(tl_arg_any(m, 5), true, false, false)) return;
    int64_t h, c;
    if (!gm_int(tl_arg_any(m, 6), &h) || !gm_int(tl_arg_any(m, 7), &c)) return;
    tl_matrix* O1 = tl_arg(m, 1);
    tl_matrix* O2 = tl_arg(m, 2);
    tl_matrix* Zaug = tl_arg(m, 3);
    const tl_matrix* M = tl_arg(m, 4);
    const tl_matrix* b = tl_arg(m, 5);
    // p is the width of M and of the first output, w the width of Zaug; the second output receives
    // the other w - p columns.
    const int64_t p = M->u2, w = Zaug->u2, nz = Zaug->u1;
    if (p > w || tlk_count(b) < p) return void(tl_bi_fail(3200));
    if (O1 == O2 || O1 == M || O2 == M || O1 == b || O2 == b) return void(tl_bi_fail(3200));
    // h counts the rows of Zaug above the block, so 0 puts M at the top, while c is a 1-based
    // column. Neither is checked when M has no rows, as the call then only splits Zaug.
    if (M->u1 > 0 && (h < 0 || h + M->u1 > nz || c < 1 || c > w)) return void(tl_bi_fail(3301));
    double* z = tlk_d(Zaug);
    const double* md = static_cast<const double*>(M->data);
    const double* bv = static_cast<const double*>(b->data);
    for (int64_t i = 0; i < M->u1; ++i) {
        double* row = z + (h + i) * w;
        double t = 0;
        for (int64_t j = 0; j < p; ++j) {
            row[j] = md[i * p + j];
            t += md[i * p + j] * bv[j];
        }
        // Stored after the row is copied, so with c at or below p it replaces an element of M. For
        // an M row of (3, 4) and b = (1, 2), column c receives -(3 + 8) = -11.
        row[c - 1] = -t;
    }
    // The split reads a copy when an output is Zaug itself.
    std::vector<double> keep;
    const double* src = z;
    // Resizing an output that is Zaug would destroy the columns still to be split. Otherwise Zaug
    // is not resized and z stays valid.
    if (O1 == Zaug || O2 == Zaug) {
        keep.assign(z, z + nz * w);
        src = keep.data();
    }
    if (tl_resize(O1, TL_REAL, 0, static_cast<int32_t>(nz), static_cast<int32_t>(p)) ||
        tl_resize(O2, TL_REAL, 0, static_cast<int32_t>(nz), static_cast<int32_t>(w - p)))
        return;
    double* o1 = tlk_d(O1);
    double* o2 = tlk_d(O2);
    for (int64_t i = 0; i < nz; ++i) {
        std::copy(src + i * w, src + i * w + p, o1 + i * p);
        std::copy(src + i * w + p, src + (i + 1) * w, o2 + i * (w - p));
    }
    tl_result_empty(m);
}

void bi_bbsetup(int32_t m)
{
    // Joins one row piece from each of K source matrices into out, left to right. Piece j takes
    // its row number from column j of IX's row x and its length from element j of len, but its
    // source from the pointers in reverse order. With K = 2 and len = (2, 1), out begins with two
    // elements from the second pointer's matrix, then one from the first's.
    tl_bi_begin("i_xtgm_bbsetup()");
    if (!gm_real_array_shape(tl_arg_any(m, 1), true, false, false)) return;
    if (!gm_real_array_shape(tl_arg_any(m, 2), true, false, false)) return;
    if (!tl_test_matrix(tl_arg_any(m, 3)) || !tl_test_pointer(tl_arg(m, 3)) || !tl_test_colvector(tl_arg(m, 3))) return;
    if (!gm_real_any(tl_arg_any(m, 4))) return;
    int64_t K, x;
    if (!gm_int(tl_arg_any(m, 5), &K) || !gm_int(tl_arg_any(m, 6), &x)) return;
    tl_matrix* out = tl_arg(m, 1);
    const tl_matrix* len = tl_arg(m, 2);
    const tl_matrix* P = tl_arg(m, 3);
    const tl_matrix* IX = tl_arg(m, 4);
    if (K < 1) return void(tl_result_empty(m));
    if (K > len->u2 || K > P->u1 || K > IX->u2) return void(tl_bi_fail(3200));
    if (x < 1 || x > IX->u1) return void(tl_bi_fail(3301));
    if (!gm_refresh(IX)) return;
    const double* ln = static_cast<const double*>(len->data);
    // Every source row and the room in out checked before the first copy.
    int64_t o = 0;
    for (int64_t j = 0; j < K; ++j) {
        const tl_matrix* S = gm_deref(P, K - 1 - j);
        if (!S) return;
        const double rowd = std::trunc(gm_at(IX, x - 1, j));
        const double l = std::trunc(ln[j]);
        // The negated form also refuses a NaN, and a missing row number fails the upper bound. The
        // computing pass casts these same values without testing them again.
        if (!(rowd >= 1 && rowd <= double(S->u1))) return void(tl_bi_fail(3301));
        if (!(l >= 0 && l <= double(S->u2))) return void(tl_bi_fail(3200));
        o += static_cast<int64_t>(l);
        if (o > out->u2) return void(tl_bi_fail(3200));
    }
    double* od = tlk_d(out);
    o = 0;
    for (int64_t j = 0; j < K; ++j) {
        const tl_matrix* S = static_cast<const tl_matrix*>(static_cast<void* const*>(P->data)[K - 1 - j]);
        const auto row = static_cast<int64_t>(std::trunc(gm_at(IX, x - 1, j))) - 1;
        const auto l = static_cast<int64_t>(std::trunc(ln[j]));
        // The piece begins at the first column of its row. Elements of out past the total length
        // keep their old values.
        const double* src = static_cast<const double*>(S->data) + row * S->u2;
        std::copy(src, src + l, od + o);
        o += l;
    }
    tl_result_empty(m);
}

void bi_increment_index(int32_t m)
{
    // Advances the first n elements of ix like an odometer whose digits run from 1 to f, the last
    // one fastest, and keeps U and V in step with columns 1 and 2 of the table T. Returns 0 after
    // an advance and 1 once every position has wrapped round, which lets a caller's loop stop.
    tl_bi_begin("i_xtgm_increment_index()");
    if (!gm_real_array_shape(tl_arg_any(m, 1), true, false, false)) return;
    int64_t n, f;
    if (!gm_int(tl_arg_any(m, 2), &n) || !gm_int(tl_arg_any(m, 3), &f)) return;
    for (int32_t k = 4; k <= 5; ++k)
        if (!tl_test_matrix(tl_arg_any(m, k)) || !tl_test_pointer(tl_arg(m, k)) || !tl_test_scalar(tl_arg(m, k)))
            return;
    if (!tlk_real_array(tl_arg_any(m, 6))) return;
    tl_matrix* ix = tl_arg(m, 1);
    const tl_matrix* T = tl_arg(m, 6);
    // With no digits there is nothing to advance, so the first call already reports the end,
    // before the pointers are followed.
    if (n < 1) return void(tl_result_real(m, 1));
    tl_matrix* Uv = gm_deref(tl_arg(m, 4), 0);
    if (!Uv) return;
    tl_matrix* Vv = gm_deref(tl_arg(m, 5), 0);
    if (!Vv) return;
    if (n > ix->u2 || tlk_count(Uv) < n || tlk_count(Vv) < n || T->u2 < 2 || T->u1 < 1) return void(tl_bi_fail(3200));
    double* x = tlk_d(ix);
    double* U = tlk_d(Uv);
    double* V = tlk_d(Vv);
    const double* t = static_cast<const double*>(T->data);
    const int64_t tc = T->u2;
    // For f = 3, (1, 3) becomes (2, 1): the last digit is full and resets, the carry raises the
    // first, and 0 is returned. (3, 3) becomes (1, 1) and returns 1.
    for (int64_t p = n - 1; p >= 0; --p) {
        const double v = std::trunc(x[p]);
        if (v < double(f)) {
            if (!(v + 1 >= 1 && v + 1 <= double(T->u1))) return void(tl_bi_fail(3301));
            // The old digit serves as the 0-based row of the new one: moving from 1 to 2 reads t
            // at r = 1, the table's second row.
            const auto r = static_cast<int64_t>(v);
            x[p] = v + 1;
            U[p] = t[r * tc];
            V[p] = t[r * tc + 1];
            return void(tl_result_real(m, 0));
        }
        x[p] = 1;
        U[p] = t[0];
        V[p] = t[1];
    }
    tl_result_real(m, 1);
}

// The last two numbers of every row equal the count of arguments its kernel fetches by position.
// The kernels do not test that count themselves, so one that gains an argument needs its row
// changed as well.
constexpr tlb_row xtgm_rows[] = {
    {"i_xtgm_get_mu_and_V", 1903, bi_get_mu_and_V, 1, 1, 8, 8, TLB_VIEWS_AS_ARRAYS},
    {"i_xtgm_get_G", 1904, bi_get_G, 1, 1, 11, 11, TLB_VIEWS_AS_ARRAYS},
    {"i_xtgm_update_Zgamma", 1905, bi_update_Zgamma, 0, 0, 10, 10, TLB_VIEWS_AS_ARRAYS},
    {"i_xtgm_get_gamma", 1906, bi_get_gamma, 1, 4, 7, 7},
    {"_2x2", 1907, bi_2x2, 1, 0, 4, 4},
    {"i_xtgm_cpyin", 1908, bi_cpyin, 0, 0, 4, 4},
    {"i_xtgm_setZaugZb", 1909, bi_setZaugZb, 0, 0, 8, 8, TLB_VIEWS_AS_ARRAYS},
    {"i_xtgm_finishZaug", 1910, bi_finishZaug, 0, 0, 7, 7},
    {"i_xtgm_bbsetup", 1911, bi_bbsetup, 0, 0, 6, 6},
    {"i_xtgm_increment_index", 1912, bi_increment_index, 1, 1, 6, 6},
};

}  // namespace

// The span refers to an array of static storage, so it stays valid for the whole run and the
// caller frees nothing.
std::span<const tlb_row> tlb_xtgm_rows() { return xtgm_rows; }
