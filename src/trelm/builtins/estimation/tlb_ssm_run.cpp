// The filter run: the steps over the sample, the per-period likelihood and
// the collapse of the augmented (diffuse) filter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/linalg/tlb_qr.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

namespace {

// 2^-52 * 2^20: a step whose augmented cross-products stay below this
// carried no information about the diffuse elements.
constexpr double run_INFO = 2.3283064365386963e-10;

// The negated tests used elsewhere here also reject NaN; this one covers missing values too, so a
// period whose likelihood is either ends the run.
bool run_bad(double x) { return mv_is_missing(x) || std::isnan(x); }

// Creates a named n x 1 matrix holding column 0 of src and stores it at
// the position of the state's members.
bool kf_store_first_column(const char* name, void** mem, int32_t pos, const tl_matrix* src)
{
    // src may be the matrix now held in slot pos, as in the calls from kf_write_back, so the copy
    // is finished before the slot is replaced. The stride w picks column 0 of the row-major data.
    const int32_t n = src->u1, w = src->u2;
    tl_matrix* v = tl_new_matrix(TL_REAL, n, 1);
    if (!v) return false;
    tl_set_name(v, name);
    const auto* s = static_cast<const double*>(src->data);
    auto* d = static_cast<double*>(v->data);
    for (int32_t i = 0; i < n; ++i) d[i] = s[int64_t(i) * w];
    tl_ptr_slot_set(mem, pos, v);
    return true;
}

void run_set_member(tl_matrix* v, double x)
{
    if (v && v->cu2 == TL_REAL && v->cu3 == 0 && int64_t(v->u1) * v->u2 >= 1) static_cast<double*>(v->data)[0] = x;
}

// The 1-based augmented columns of the diffuse elements, each in 1..w.
bool run_indexes(const ss_model& M, int32_t w, int32_t* idx)
{
    // The caller provides room for M.d entries. The negated range test also rejects NaN, and
    // fractions are truncated: with w = 4 an entry 4.9 gives column 4, while 5 fails.
    const double* di = M.dat[ssm::dindex];
    if (!di) return false;
    for (int32_t j = 0; j < M.d; ++j) {
        const double x = di[j];
        if (!(x >= 1 && x < double(w) + 1)) return false;
        idx[j] = static_cast<int32_t>(x);
    }
    return true;
}

// Ends the augmented phase by cutting the state arrays and the dstate derivatives to column 0, the
// data column. It has to follow kf_collapse, which still needs the diffuse columns. S.t is
// recorded as dend, which ss_filter_run compares with t at the end. Returns 1 when an allocation
// or resize fails, possibly with some members already replaced.
int kf_write_back(ss_model& M, kf_state& S)
{
    if (S.w > 1 && !kf_store_first_column("__kf.zt1", S.mem, kfs::zt1, S.obj[kfs::zt1])) return 1;
    if (!kf_store_first_column("__kf.zt", S.mem, kfs::zt, S.obj[kfs::zt]) ||
        !kf_store_first_column("__kf.yt", S.mem, kfs::yt, S.obj[kfs::yt]) ||
        !kf_store_first_column("__kf.vt", S.mem, kfs::vt, S.obj[kfs::vt]) ||
        !kf_store_first_column("__kf.et", S.mem, kfs::et, S.obj[kfs::et]))
        return 1;
    S.refresh();
    M.dend = S.t;
    run_set_member(M.obj[ssm::dend], S.t);
    for (int32_t j = 0; j < M.npar; ++j) {
        tl_matrix* da = M.entry(ssm::dstate, j);
        if (!da || da->cu2 != TL_REAL || da->cu3 != 0 || da->u2 == 1) continue;
        const int32_t m = da->u1, w = da->u2;
        auto* d = static_cast<double*>(da->data);
        // Moving in place works in ascending order because the source index i * w is never below
        // the target i. The column then waits in keep, so nothing depends on what tl_resize does
        // with the old contents.
        for (int32_t i = 0; i < m; ++i) d[i] = d[int64_t(i) * w];  // column 0 moves to the front
        std::vector<double> keep(d, d + m);
        if (tl_resize(da, TL_REAL, 0, m, 1)) return 1;
        std::memcpy(da->data, keep.data(), sizeof(double) * size_t(m));
    }
    S.augmented = 0;
    run_set_member(S.obj[kfs::augmented], 0);
    return 0;
}

// Collapses the augmented part with the accumulated block Sa (w x w).
int kf_collapse(ss_model& M, kf_state& S, ss_run_work& W, const double* Sa)
{
    // Sa holds the summed cross-products of the standardized innovations, with the data in column
    // 0. From it come s and Sdd, then Sdd = L L', u = L^-1 s and X = L^-1 A', so that A Sdd^-1 s =
    // X'u and A Sdd^-1 A' = X'X without forming an inverse. The four blocks lie one after another
    // in W.work, which ss_run_work::size makes large enough.
    const int32_t d = M.d, m = M.m, w = S.w;
    std::vector<int32_t> idx(static_cast<size_t>(d));
    if (!run_indexes(M, w, idx.data())) return 1;
    double* work = W.work.data();
    double* s = work;               // d
    double* L = s + d;              // d x d
    double* u = L + size_t(d) * d;  // d
    double* X = u + d;              // d x m
    for (int32_t i = 0; i < d; ++i) {
        s[i] = Sa[int64_t(idx[i] - 1) * w];
        for (int32_t j = 0; j < d; ++j) L[int64_t(i) * d + j] = Sa[int64_t(idx[i] - 1) * w + idx[j] - 1];
    }
    // Cholesky by columns, dropping the pivots that are not positive.
    int32_t rank = d;
    // For Sdd = (4 2; 2 5) the pivots are 4 and 5 - 1 = 4, giving L = (2 0; 1 2). For (4 2; 2 1)
    // the second pivot is 1 - 1 = 0, so its column is zeroed and rank falls to 1. The negated test
    // drops a NaN pivot as well.
    for (int32_t j = 0; j < d; ++j) {
        double piv = L[int64_t(j) * d + j];
        for (int32_t l = 0; l < j; ++l) piv -= L[int64_t(j) * d + l] * L[int64_t(j) * d + l];
        if (!(piv > 0)) {
            for (int32_t i = j; i < d; ++i) L[int64_t(i) * d + j] = 0.0;
            --rank;
        } else {
            const double root = std::sqrt(piv);
            L[int64_t(j) * d + j] = root;
            for (int32_t i = j + 1; i < d; ++i) {
                double v = L[int64_t(i) * d + j];
                for (int32_t l = 0; l < j; ++l) v -= L[int64_t(i) * d + l] * L[int64_t(j) * d + l];
                L[int64_t(i) * d + j] = v / root;
            }
        }
        for (int32_t l = j + 1; l < d; ++l) L[int64_t(j) * d + l] = 0.0;
    }
    if (rank == 0) return 1;
    // A partly deficient block is refused in a run without parameters; with parameters it goes on
    // with the zeroed columns.
    if (rank < d && M.npar == 0) return 1;
    tlb_solvelower_tol(d, 1, L, d, s, 1, M.tol, u, 1);
    if (!M.dres || !M.dchol) return 1;
    if (tl_resize(M.dres, TL_REAL, 0, d, 1) || tl_resize(M.dchol, TL_REAL, 0, d, d)) return 1;
    std::memcpy(M.dres->data, u, sizeof(double) * size_t(d));
    std::memcpy(M.dchol->data, L, sizeof(double) * size_t(d) * d);
    M.refresh();
    // With dprior set, the results are dres and dchol alone, and the prediction and its covariance
    // stay as they are.
    if (M.dprior != 0) return 0;

    // The prediction: a - A Sdd^-1 s with P + A Sdd^-1 A', A the diffuse
    // columns of zt1.
    const double* zt1 = S.dat[kfs::zt1];
    for (int32_t j = 0; j < d; ++j)
        for (int32_t i = 0; i < m; ++i) X[int64_t(j) * m + i] = zt1[int64_t(i) * w + idx[j] - 1];
    tlb_solvelower_tol(d, m, L, d, X, m, M.tol, X, m);
    // U stacks Pfac' on X, so U'U = Pfac Pfac' + X'X and the R of its QR is the transposed factor
    // of the new covariance. With m = d = 1, Pfac = 3 and X = 4, R is 5 in absolute value and Pmat
    // becomes 25.
    tl_matrix* U = tl_new_named("_U", TL_REAL, m + d, m);
    if (!U) return 1;
    auto* ud = static_cast<double*>(U->data);
    double* Pf = S.dat[kfs::Pfac];
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < m; ++j) ud[int64_t(i) * m + j] = Pf[int64_t(j) * m + i];
    std::memcpy(ud + size_t(m) * m, X, sizeof(double) * size_t(d) * m);
    if (m <= 8) {
        ss_small_qr(m + d, m, ud);
    } else {
        kf_qr q;
        if (!q.open(m)) {
            tl_free_matrix(U);
            return 1;
        }
        std::fill_n(static_cast<double*>(q.piv->data), m, 1.0);
        if (!tlb_hqrdp_work(U, q.tau, q.piv)) {
            tl_free_matrix(U);
            return 1;
        }
        ud = static_cast<double*>(U->data);
    }
    // The part below the diagonal is cleared because Pf' Pf is formed next and must see R alone.
    // The swaps after that turn R into the lower factor.
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < m; ++j) Pf[int64_t(i) * m + j] = j >= i ? ud[int64_t(i) * m + j] : 0.0;
    tl_free_matrix(U);
    tlb_mat_tmul_acc(0, m, m, Pf, m, m, Pf, m, S.dat[kfs::Pmat], m);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < i; ++j) std::swap(Pf[int64_t(i) * m + j], Pf[int64_t(j) * m + i]);

    tl_matrix* a = tl_new_matrix(TL_REAL, m, 1);
    if (!a) return 1;
    tl_set_name(a, "__kf.zt1");
    auto* ad = static_cast<double*>(a->data);
    for (int32_t i = 0; i < m; ++i) {
        double v = zt1[int64_t(i) * w];
        for (int32_t j = 0; j < d; ++j) v -= X[int64_t(j) * m + i] * u[j];
        ad[i] = v;
    }
    // The scores are collapsed while S.w and the dstate arrays still have the augmented width and
    // before the old zt1 is replaced.
    if (M.npar > 0) ss_score_collapse(M, S, W, L, u, X, idx.data());
    tl_ptr_slot_set(S.mem, kfs::zt1, a);
    S.refresh();
    return 0;
}

}  // namespace

// Call this before ss_filter_run, while St still has its augmented width. S holds two w x w
// blocks, the running sum and the current period, and xp a pair of values per regressor. The
// collapse needs 2d + d*d + d*m doubles of work: 14 for d = 2 and m = 3.
bool ss_run_work::size(const ss_model& M, const kf_state& St, bool scores)
{
    const size_t w = size_t(std::max(St.w, 1)), m = size_t(std::max(M.m, 1)), d = size_t(std::max(M.d, 0));
    const size_t l = std::max<size_t>({2, m, size_t(std::max(M.k, 1))});
    try {
        S.assign(2 * w * w, 0.0);
        ybuf.assign(size_t(std::max(M.k, 0)), MV_SYS);
        xp.assign(2 * size_t(std::max(M.p, 0)), MV_SYS);
        work.assign(std::max(l * (5 * l + 3), 2 * d + d * d + d * m + 5 * m * m + 8), 0.0);
    } catch (const std::bad_alloc&) {
        tl_errcode = 3900;
        return false;
    }
    if (!qr.open(M.k + M.m)) return false;
    if (scores && !ss_score_prepare(const_cast<ss_model&>(M), const_cast<kf_state&>(St), *this)) return false;
    return true;
}

// Each pass lets kf_step advance S.t by one period, then adds the likelihood, the scores and,
// while w > 1, the cross-products that decide when to collapse. In mode 2 ll is one running sum;
// otherwise it has an entry per period. Returns 0 when the sample is used up and the diffuse phase
// is over, else 1.
int ss_filter_run(ss_model& M, kf_state& S, bool todo, double* ll, double* score, int32_t scorecols,
                  ss_run_work& W)
{
    if (!todo) M.npar = 0;
    if (M.mode == 2) ll[0] = 0;
    M.ssr_acc = 0;
    const int32_t T = M.nobs, k = M.k, p = M.p;
    int32_t w = S.w;
    double* Sa = W.S.data();
    std::fill_n(Sa, size_t(w) * w, 0.0);
    int32_t counter = 0;
    const tl_matrix* ydata = M.obj[ssm::ydata];
    const tl_matrix* xdata = M.obj[ssm::xdata];
    double* y = W.ybuf.data();
    double* xp = p > 0 ? W.xp.data() : nullptr;
    bool first = true;
    for (;;) {
        const int32_t t = S.t;
        if (t >= T || t < 0) {
            // Running out of periods before dend leaves the diffuse elements unresolved, so the
            // likelihood is set to missing.
            if (t >= M.dend) return 0;
            if (M.mode == 2) ll[0] = MV_SYS;
            else std::fill_n(ll, std::max(T, 0), MV_SYS);
            return 1;
        }
        if ((t & 1023) == 1023 && tl_break_poll()) return 1;
        for (int32_t i = 0; i < k; ++i) y[i] = tl_real_at(ydata, int64_t(t) * k + i);
        // The pair (x(t), x(t+1)) is read in full just once; later passes shift it. Past the last
        // row the second value is 0.
        if (p > 0 && first) {
            {
                for (int32_t j = 0; j < p; ++j) {
                    xp[2 * j] = tl_real_at(xdata, int64_t(t) * p + j);
                    xp[2 * j + 1] = t + 1 < T ? tl_real_at(xdata, int64_t(t + 1) * p + j) : 0.0;
                }
            }
        }
        first = false;
        if (kf_step(M, S, y, xp, W.qr)) return 1;
        double* St = Sa + size_t(w) * w;
        tlb_vv_outer(k, w, S.dat[kfs::vt], St);
        double tested;
        // Mode 2 keeps the log determinant apart from the squares, which go to ssr_acc. Otherwise
        // both enter at once: logdetf 2, llconst 1.8 and St[0] 1.2 give -2.5.
        if (M.mode == 2) {
            ll[0] -= S.logdetf / 2;
            tested = ll[0];
        } else {
            ll[t] = -(S.logdetf + M.llconst + St[0]) / 2;
            tested = ll[t];
        }
        if (run_bad(tested)) return 1;
        // The scores come before the shift of xp, since they read x(t) and x(t+1) of the period
        // just filtered.
        if (todo && M.npar > 0 && ss_score_step(M, S, W, xp, score, scorecols)) return 1;
        if (p > 0) {
            // The pairs move on: x(t+1) becomes x(t), the next row comes in.
            const int32_t nt = S.t;
            for (int32_t j = 0; j < p; ++j) {
                xp[2 * j] = xp[2 * j + 1];
                xp[2 * j + 1] = nt + 1 < T ? tl_real_at(xdata, int64_t(nt + 1) * p + j) : 0.0;
            }
        }
        if (w == 1) {
            if (M.mode == 2) M.ssr_acc += St[0];
            continue;
        }
        // Row and column 0 belong to the data and are left out, so big measures the diffuse
        // columns alone. The phase ends after M.d informative periods, which need not be
        // consecutive.
        double big = 0;
        for (int32_t i = 1; i < w; ++i)
            for (int32_t j = 1; j < w; ++j) big = std::max(big, num_fabs(St[int64_t(i) * w + j]));
        if (big > run_INFO) ++counter;
        for (size_t i = 0; i < size_t(w) * w; ++i) Sa[i] += St[i];
        if (counter < M.d) continue;
        M.ssr_acc = Sa[0];
        if (S.t < M.d) return 1;
        if (M.d > 0 && kf_collapse(M, S, W, Sa)) return 1;
        if (kf_write_back(M, S)) return 1;
        if (M.d > 0) {
            double* di = M.dat[ssm::dindex];
            for (int32_t j = 0; j < M.d; ++j) di[j] -= 1;
        }
        w = S.w;
        // At width 1 the sum and the period's block are the first two entries, and both start
        // afresh.
        std::fill_n(Sa, 2, 0.0);
    }
}
