/*
 * Runs a Kalman filter over the observations and writes for each the prediction, its variance and
 * its log likelihood. The command copies its matrix arguments, checks their shapes, resolves the
 * covariates from the column names of B and packs everything into a kf_run_args. The filter then
 * carries one state and its variance forward in time: it predicts up to the observation's time,
 * forms the fitted value, and corrects the state if the response is known. Finally the last state
 * and variance are stored over the matrices they came from.
 */
#include "stats/cmd/kalman_cmd.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "matrix/mat/mat_work_array.h"

namespace {

// A private dense row-major copy of a matrix argument.
struct kf_mat {
    // Kept because the final state and variance are stored under these names, and B's column names
    // are found through its name.
    std::string name;
    int32_t rows = 0, cols = 0, type = MAT_DENSE;
    std::vector<double> a;
    double& at(int32_t i, int32_t j) { return a[static_cast<size_t>(i) * static_cast<size_t>(cols) + j]; }
    double at(int32_t i, int32_t j) const { return a[static_cast<size_t>(i) * static_cast<size_t>(cols) + j]; }
};

// Reads one token that must name an existing variable; var is written only when it is found.
int32_t stat_kf_parse_var(tok_cursor* cur, int32_t* var)
{
    const std::string t = tok_next(cur, tok_delims_std);
    if (t.empty()) return err_rc(198);
    if (int32_t rc = syn_check_name(t.c_str(), 1)) return rc;
    const int32_t v = syn_var_lookup(t.c_str());
    if (v <= 0) return 110;
    *var = v;
    return 0;
}

// The values are copied out, so the filter does not touch the stored matrix, and one matrix named
// for two arguments gives two separate copies.
int32_t stat_kf_parse_matrix(tok_cursor* cur, kf_mat* m)
{
    char name[RES_NAME_MAX + 1] = {};
    mat_handle h;
    if (int32_t rc = mat_parse_name(cur, name, &h)) return rc;
    m->name = name;
    m->rows = h.rows;
    m->cols = h.cols;
    m->type = h.type;
    try {
        // A matrix too large for memory becomes a return code here instead of an exception that
        // leaves the command.
        m->a.resize(static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
    } catch (const std::bad_alloc&) {
        return 950;
    }
    mat_copy_out(&h, m->a.data());
    return 0;
}

// C = A B, C = A B', C = A' B on row-major arrays (A n x k, B k x m for
// the first). A dimension given as a template argument is fixed at compile
// time, so the small products of the usual models unroll; 0 takes the
// run-time value. TA reads A as k x n, TB reads B as m x k.
template <int N, int K, int M, bool TA, bool TB>
inline void stat_kf_product(const double* __restrict A, const double* __restrict B, double* __restrict C,
                            int32_t n, int32_t k, int32_t m)
{
    if constexpr (N) n = N;
    if constexpr (K) k = K;
    if constexpr (M) m = M;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < m; ++j) {
            double s = 0;
            // Transposing swaps the roles of the two indices instead of moving data. With A stored
            // as 2 x 1 and TA set, n = 1 and k = 2, so l * n + i visits places 0 and 1, the single
            // column of A.
            for (int32_t l = 0; l < k; ++l) s += A[TA ? l * n + i : i * k + l] * B[TB ? j * k + l : l * m + j];
            C[i * m + j] = s;
        }
}
template <int N, int K, int M>
inline void stat_kf_mul(const double* A, const double* B, double* C, int32_t n, int32_t k, int32_t m)
{
    stat_kf_product<N, K, M, false, false>(A, B, C, n, k, m);
}
template <int N, int K, int M>
inline void stat_kf_mul_bt(const double* A, const double* B, double* C, int32_t n, int32_t k, int32_t m)
{
    stat_kf_product<N, K, M, false, true>(A, B, C, n, k, m);
}
template <int N, int K, int M>
inline void stat_kf_mul_at(const double* A, const double* B, double* C, int32_t n, int32_t k, int32_t m)
{
    stat_kf_product<N, K, M, true, false>(A, B, C, n, k, m);
}
inline void stat_kf_add(double* __restrict A, const double* __restrict B, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) A[i] += B[i];
}

// Prints the failing product and, if a factor is 1 x 1, adds a hint that it may have been meant as
// a scalar. That case returns 503 directly; the general one goes through err_rc. The format must
// take exactly two strings.
int32_t kf_product_fails(const char* fmt, const char* n1, const char* n2, const kf_mat& m1, const kf_mat& m2)
{
    out_set_level(OUT_ERROR);
    out_textf(fmt, n1, n2);
    if (m1.rows == 1 && m1.cols == 1) {
        out_text("matrix 1 wants to be a scalar\n");
        return 503;
    }
    if (m2.rows == 1 && m2.cols == 1) {
        out_text("matrix 2 wants to be a scalar\n");
        return 503;
    }
    return err_rc(503);
}

// Ties the rows of H and Xi, both sides of P and both sides of Q to the columns of F, and both
// sides of R to the columns of H. The first mismatch ends the checks.
int32_t stat_kf_check_product(const kf_mat& F, const kf_mat& Q, const kf_mat& H, const kf_mat& Xi, const kf_mat& R,
                              const kf_mat& P)
{
    if (H.rows != Xi.rows) return kf_product_fails("(%s')(%s)\n", "H", "Xi", H, Xi);
    if (P.cols != H.rows) return kf_product_fails("(%s)(%s)\n", "P", "H", P, H);
    // P.cols equals H.rows by now, so this test makes P square.
    if (H.rows != P.rows) return kf_product_fails("(%s')(%s)\n", "P", "H", P, H);
    if (F.cols != P.rows) return kf_product_fails("(%s)(%s)\n", "F", "P", F, P);
    if (F.cols != Xi.rows) return kf_product_fails("(%s)(%s)\n", "F", "Xi", F, Xi);
    // stat_kf_check_square
    if (R.rows != H.cols || R.cols != H.cols || Q.rows != F.cols || Q.cols != F.cols) {
        out_set_level(OUT_ERROR);
        out_textf("%s + %s\n", "H", "R");
        return 503;
    }
    return 0;
}

// The generalized inverse of the symmetric n x n S in place, as the sweep
// gives it; the one-series case directly, without the sweep's scratch.
int32_t kf_inverse(double* S, int32_t n, mat_work_array& ws)
{
    if (n == 1) {
        // A variance that rounding has pushed below zero is treated as 0, and its inverse is then
        // 0: the gain vanishes and the state is not corrected. A value of 4, above the tolerance,
        // gives 0.25.
        double d = S[0] < 0 ? 0 : S[0];
        double t = set_tol[1] * d;
        if (t < set_tol[0]) t = set_tol[0];
        // With d = 0 and a zero set_tol[0], the test below would pass and divide by zero; a
        // positive set_tol[1] prevents that.
        if (d == 0) t = set_tol[1];
        S[0] = d >= t ? 1 / d : 0;
        return 0;
    }
    // Allocated at the first call that needs it and kept by the caller, so later observations
    // reuse it.
    if (!ws) ws = mat_new_work_array();
    if (!ws) return err_rc(909);
    double* W = ws.get();
    const auto ld = static_cast<size_t>(matsize);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) W[static_cast<size_t>(i) * ld + j] = S[i * n + j];
    if (int32_t rc = mat_sweep_inv(W, 0, n - 1, -1)) return rc;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) S[i * n + j] = W[static_cast<size_t>(i) * ld + j];
    return 0;
}

// Matrices and flags are held by reference and must outlive the run; xi and P are its own copies,
// which the filter changes and the caller reads back.
struct kf_run_args {
    const kf_mat &F, &Q, &H, &R, &B;
    const std::vector<uint8_t>& is_cons;
    const syn_block* cov;
    const syn_block* b;
    int32_t tvar, vyhat, vmse, vlnf, vy;
    // stateonly leaves out the correction by the response; p0 says that the starting state already
    // belongs to the time of the first observation used.
    bool stateonly, p0;
    // Extra prediction steps taken before the first observation used.
    double prime;
    std::vector<double> xi, P;  // the state and its variance, updated
    int32_t k = 0;
    // 0 also marks the constant; is_cons is tested first, so the two are not confused.
    std::vector<int32_t> plain;  // a covariate's variable when it has no operator
};

// The filter over the observations, the numbers of states and observed
// series fixed at compile time when not 0. 0 or a return code.
template <int RS, int NS>
int32_t kf_run(kf_run_args& a)
{
    const int32_t r = RS ? RS : a.F.rows, n = NS ? NS : a.R.rows;  // states, observed
    const auto rr = static_cast<size_t>(r), nn = static_cast<size_t>(n);
    std::vector<double>& xi = a.xi;
    std::vector<double>& Pm = a.P;
    std::vector<double> t1(rr * rr), Ht_xi(nn), HtP(nn * rr), S(nn * nn),
        PH(rr * nn), K(rr * nn), KHt(rr * rr), fxi(rr);
    mat_work_array ws;
    const double ln2pi = std::log(2 * M_PI);
    const int64_t first = std::max<int64_t>(1, a.b->in_first), last = std::min<int64_t>(ds_N, a.b->in_last);
    bool started = false;
    double T = 0;
    for (int64_t o = first; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        if (a.b->has_if && !util_if_true_in(a.b, o)) continue;
        const double t = ds_get_num(ds_current, static_cast<uint32_t>(a.tvar), static_cast<uint32_t>(o));
        // An observation without a time has no place in the sequence.
        if (t >= MV_SYS) continue;
        if (!started) {
            // Sets the clock so that the loop below takes the right number of steps. With a first
            // time of 10 and prime 0, T starts at 9 and one prediction is made; with p0 it starts
            // at 10 and none is made. A prime of 3 adds three steps to either.
            T = a.p0 ? t - a.prime : t - 1 - a.prime;
            started = true;
        }
        // One prediction for each unit of time, so a gap is bridged without corrections: going
        // from 10 to 13 takes three. The clock only moves forward here, so observations should
        // come in time order; a repeated time takes no step.
        while (T < t) {
            // xi = F xi; P = (F P) F' + Q
            stat_kf_mul<RS, RS, 1>(a.F.a.data(), xi.data(), fxi.data(), r, r, 1);
            // Exchanging the buffers avoids a copy, and the product could not have been written
            // into its own input.
            xi.swap(fxi);
            stat_kf_mul<RS, RS, RS>(a.F.a.data(), Pm.data(), t1.data(), r, r, r);
            stat_kf_mul_bt<RS, RS, RS>(t1.data(), a.F.a.data(), Pm.data(), r, r, r);
            stat_kf_add(Pm.data(), a.Q.a.data(), r * r);
            // At very large times adding 1 is lost to rounding, as at 2 to the power 53, and the
            // loop would never end.
            if (T + 1 == T) return err_rc(451);
            T += 1;
            util_poll_tick();
            if (break_flag) return break_flag;
        }
        double xb = 0;
        // The first missing covariate makes the whole linear part missing and ends the loop.
        for (int32_t j = 0; j < a.k && xb < MV_SYS; ++j) {
            const double c = a.B.a[static_cast<size_t>(j)];
            if (a.is_cons[static_cast<size_t>(j)]) {
                xb += c;
                continue;
            }
            const double x = a.plain[static_cast<size_t>(j)] > 0 ? ds_get_num(ds_current, static_cast<uint32_t>(a.plain[static_cast<size_t>(j)]), static_cast<uint32_t>(o))
                                                                  : syn_var_value(a.cov, j, o);
            xb = x >= MV_SYS ? MV_SYS : xb + c * x;
        }
        // H is stored with states in rows, hence the transposed product. Only the first element
        // enters the fitted value, which belongs to the first observed series.
        stat_kf_mul_at<NS, RS, 1>(a.H.a.data(), xi.data(), Ht_xi.data(), n, r, 1);
        const double yhat = xb >= MV_SYS ? MV_SYS : xb + Ht_xi[0];
        stat_kf_mul_at<NS, RS, RS>(a.H.a.data(), Pm.data(), HtP.data(), n, r, r);
        // S = H' P H + R is the variance of the prediction error; its first element is written out
        // even when the response is missing.
        stat_kf_mul<NS, RS, NS>(HtP.data(), a.H.a.data(), S.data(), n, r, n);
        stat_kf_add(S.data(), a.R.a.data(), n * n);
        ds_set_num(ds_current, static_cast<uint32_t>(a.vyhat), static_cast<uint32_t>(o), yhat);
        ds_set_num(ds_current, static_cast<uint32_t>(a.vmse), static_cast<uint32_t>(o), S[0]);
        const double y = ds_get_num(ds_current, static_cast<uint32_t>(a.vy), static_cast<uint32_t>(o));
        // If the response or the prediction is missing, the correction is skipped: the state stays
        // as predicted and the log likelihood is set to 0, so that it adds nothing to a sum.
        if (yhat < MV_SYS && y < MV_SYS) {
            // The normal log density of e with variance s11. For e = 2 and s11 = 4 it is -(1 +
            // 1.386 + 1.838) / 2, about -2.112.
            const double e = y - yhat, s11 = S[0];
            ds_set_num(ds_current, static_cast<uint32_t>(a.vlnf), static_cast<uint32_t>(o),
                       -(e * e / s11 + std::log(s11) + ln2pi) / 2);
            if (!a.stateonly) {
                // Evens out rounding differences between the two halves, since kf_inverse expects
                // a symmetric matrix.
                for (int32_t i = 0; i < n; ++i)
                    for (int32_t j = i + 1; j < n; ++j) S[i * n + j] = S[j * n + i] = (S[i * n + j] + S[j * n + i]) / 2;
                if (int32_t rc = kf_inverse(S.data(), n, ws)) return rc;
                stat_kf_mul<RS, RS, NS>(Pm.data(), a.H.a.data(), PH.data(), r, r, n);
                // The gain K = P H S^-1 needs the P from before the correction, so P is changed
                // last. With P, H and R all 1 in the one-state case, S is 2, K is 0.5, the state
                // moves by half of e and P falls to 0.5.
                stat_kf_mul<RS, NS, NS>(PH.data(), S.data(), K.data(), r, n, n);
                for (int32_t i = 0; i < r; ++i) xi[static_cast<size_t>(i)] += K[static_cast<size_t>(i) * nn] * e;
                stat_kf_mul_bt<RS, NS, RS>(K.data(), a.H.a.data(), KHt.data(), r, n, r);
                stat_kf_mul<RS, RS, RS>(KHt.data(), Pm.data(), t1.data(), r, r, r);
                for (size_t i = 0; i < rr * rr; ++i) Pm[i] -= t1[i];
            }
        } else {
            ds_set_num(ds_current, static_cast<uint32_t>(a.vlnf), static_cast<uint32_t>(o), 0);
        }
        // The clock is set to the observation's own time, also when whole steps have carried it
        // past a fractional one.
        T = t;
    }
    return 0;
}

}  // namespace

int32_t cmd__kalman1(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    int32_t vyhat, vmse, vlnf, vy;
    // The order of these calls is the order on the command line: three result variables, a colon,
    // the response, then the matrices and finally the qualifiers and options.
    if (int32_t rc = stat_kf_parse_var(cur, &vyhat)) return rc;
    if (int32_t rc = stat_kf_parse_var(cur, &vmse)) return rc;
    if (int32_t rc = stat_kf_parse_var(cur, &vlnf)) return rc;
    if (int32_t rc = tok_expect(cur, ':')) return err_rc(rc);
    if (int32_t rc = stat_kf_parse_var(cur, &vy)) return rc;
    mat_cur_kind = 9;
    kf_mat F, M2, Q, B, H, Xi, M7, R, P;
    for (kf_mat* m : {&F, &M2, &Q, &B, &H, &Xi, &M7, &R, &P})
        if (int32_t rc = stat_kf_parse_matrix(cur, m)) return rc;
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    const bool stateonly = syn_opt_onoff(b, "stateonly", 1, 0) == 1;
    const bool p0 = syn_opt_onoff(b, "p0", 1, 0) == 1;
    // Stays 0 when the option is not given, which means no extra steps.
    double prime = 0;
    syn_opt_numbers(b, "primeiter", 5, &prime, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Must succeed before syn_ts.tvar is read, as the filter takes its clock from that variable.
    if (int32_t rc = syn_ts_settings()) return rc;
    const int32_t tvar = syn_ts.tvar;

    // Done before the filter, whose products index the arrays with no bounds checks.
    if (int32_t rc = stat_kf_check_product(F, Q, H, Xi, R, P)) return rc;
    if (B.rows != 1) return err_rc(503);
    if (B.cols > matsize) {
        out_set_level(OUT_ERROR);
        out_textf("matsize too small\nmatsize is %d\n", matsize);
        return 908;
    }
    // The covariates named by b's columns; _cons is variable 0.
    const int32_t k = B.cols;
    syn_local_block cov;
    if (cov.init_rc()) return cov.init_rc();
    std::vector<uint8_t> is_cons(static_cast<size_t>(k), 0);
    if (k > 0) {
        const ms_stripe* cs = ms_find(B.name.c_str(), mat_colstripe_kind(9));
        if (!cs) return err_rc(111);
        int has_ops = 0;
        // The list is emptied before the column names are turned into entries of it, so that entry
        // j belongs to column j of B.
        cov->vl_n = 0;
        if (int32_t rc = ms_to_varlist(cov.get(), cs, 0, k, 0, &has_ops)) return rc;
        for (int32_t j = 0; j < k; ++j) is_cons[static_cast<size_t>(j)] = cov->vl_vr[j] == 0;
    }

    // Xi.a and P.a are copied into the arguments, so the filter changes the copies and leaves the
    // parsed matrices alone.
    kf_run_args ra{F, Q, H, R, B, is_cons, cov.get(), b, tvar, vyhat, vmse, vlnf, vy, stateonly, p0, prime,
                   Xi.a, P.a};
    ra.k = k;
    ra.plain.assign(static_cast<size_t>(k), 0);
    // Covariates without an operator can be read straight from their variable. One with an
    // operator keeps 0 here, which sends the filter to syn_var_value for its value.
    for (int32_t j = 0; j < k; ++j)
        if (!is_cons[static_cast<size_t>(j)] && !(cov->ts_n && cov->vl_rcp && cov->vl_rcp[j].op))
            ra.plain[static_cast<size_t>(j)] = cov->vl_vr[j];
    const int32_t r = F.rows, n = R.rows;  // states, observed
    int32_t rc;
    // Small models with one series get loops of fixed size; the template numbers must match r and
    // n exactly. Any other size uses the run-time values with the same arithmetic.
    if (n == 1 && r == 1)
        rc = kf_run<1, 1>(ra);
    else if (n == 1 && r == 2)
        rc = kf_run<2, 1>(ra);
    else if (n == 1 && r == 3)
        rc = kf_run<3, 1>(ra);
    else
        rc = kf_run<0, 0>(ra);
    // After an error or a break the matrices stay as they were, but results already written to the
    // variables for earlier observations remain.
    if (rc) return rc;
    const std::vector<double>& xi = ra.xi;
    const std::vector<double>& Pm = ra.P;
    // A single state gives a 1 x 1 matrix, which may keep a symmetric type; a longer column
    // cannot.
    const int32_t xtype = Xi.type == MAT_SYMMETRIC && r == 1 ? MAT_SYMMETRIC : MAT_DENSE;
    // The filtered variance is a full block, so a sparse argument comes back dense, while other
    // types are kept.
    const int32_t ptype = P.type == MAT_SPARSE ? MAT_DENSE : P.type;
    // Overwriting the arguments lets a later call carry on: by default a state left at time t
    // suits data that start at t + 1.
    if (!mat_store_block(Xi.name.c_str(), xtype, xi.data(), 1, 0, r - 1, 0, 0)) return 950;
    if (!mat_store_block(P.name.c_str(), ptype, Pm.data(), r, 0, r - 1, 0, r - 1)) return 950;
    return 0;
}
