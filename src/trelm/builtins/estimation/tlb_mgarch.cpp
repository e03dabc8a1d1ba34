// The multivariate GARCH kernels. Time runs over rows 0..T-1 of T x n
// arrays, one column per series; rows before the sample hold presample
// data. Correlation parameters fill the strict lower triangle column by
// column, each mirrored above the diagonal.
#include "trelm/builtins/estimation/tlb_mgarch.h"

#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "trelm/builtins/linalg/tlb_cross.h"
#include "trelm/builtins/linalg/tlb_factor.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/estimation/tlb_semkern.h"

namespace {

constexpr double MG_LN2PI = 1.8378770664093453;
constexpr double MG_PI = 3.141592653589793;

// --- arguments ------------------------------------------------------------------

// Truncated toward zero; outside the int range (missing included) the
// lowest int, which every range check refuses.
int32_t mg_int(double x)
{
    const double t = std::trunc(x);
    return t >= -2147483648.0 && t <= 2147483647.0 ? int32_t(t) : INT32_MIN;
}

// A real 1 x 1 (3102, 3253, 3204), truncated when asked through mg_int.
bool mg_scalar(int32_t nargs, int32_t k, double* out) { return tl_arg_real_scalar(tl_arg_any(nargs, k), false, out); }

bool mg_count(int32_t nargs, int32_t k, int32_t* out)
{
    double v;
    if (!mg_scalar(nargs, k, &v)) return false;
    *out = mg_int(v);
    return true;
}

// A real array (3102, 3103, 3253).
bool mg_real_array(void* p, tl_matrix** out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_array(v) || !tl_test_real(v)) return false;
    *out = v;
    return true;
}

// A real array of rows x cols (3200 otherwise).
bool mg_array(int32_t nargs, int32_t k, int32_t rows, int32_t cols, double** out)
{
    tl_matrix* v;
    if (!mg_real_array(tl_arg_any(nargs, k), &v)) return false;
    if (v->u1 != rows || v->u2 != cols) return tl_bi_fail(3200);
    *out = static_cast<double*>(v->data);
    return true;
}

// A real vector array (3201) of len elements (3200), len < 0 any; its length
// in *n.
bool mg_vector(int32_t nargs, int32_t k, int64_t len, double** out, int64_t* n = nullptr)
{
    tl_matrix* v;
    if (!mg_real_array(tl_arg_any(nargs, k), &v) || !tl_test_vector(v)) return false;
    const int64_t have = int64_t(v->u1) * v->u2;
    if (len >= 0 && have != len) return tl_bi_fail(3200);
    if (n) *n = have;
    *out = static_cast<double*>(v->data);
    return true;
}

// A pointer array of n rows and one column (3102, 3257, 3200); its slots.
bool mg_pointers(int32_t nargs, int32_t k, int32_t n, void*** out)
{
    void* p = tl_arg_any(nargs, k);
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_pointer(v)) return false;
    if (v->u1 != n || v->u2 != 1) return tl_bi_fail(3200);
    *out = static_cast<void**>(v->data);
    return true;
}

// A pointer target read in place: a real array (3102, 3103, 3253).
bool mg_target(void* p, const tl_matrix** out)
{
    tl_matrix* v;
    if (!mg_real_array(p, &v)) return false;
    *out = v;
    return true;
}

// The first sample period b of T: 0 <= b <= T (3300).
bool mg_sample(int32_t n, int32_t T, int32_t b)
{
    if (n < 1 || T < 0 || b < 0 || b > T) return tl_bi_fail(3300);
    return true;
}

// --- shared steps ---------------------------------------------------------------

// The strict triangles of the n x n R from theta at position k.
void mg_fill(int32_t n, const double* theta, int64_t k, double* R)
{
    for (int32_t c = 0; c + 1 < n; ++c)
        for (int32_t r = c + 1; r < n; ++r) R[int64_t(r) * n + c] = R[int64_t(c) * n + r] = theta[k++];
}

// theta must hold the n(n-1)/2 correlations from position k on.
bool mg_theta_room(int32_t n, int64_t len, int32_t k)
{
    if (k < 0) return tl_bi_fail(3300);
    if (int64_t(k) + int64_t(n) * (n - 1) / 2 > len) return tl_bi_fail(3200);
    return true;
}

// A cross-product matrix made a correlation matrix: square roots on the
// diagonal, off-diagonal entries scaled by them and mirrored, diagonal 1.
void mg_to_correlation(int32_t n, double* R)
{
    for (int32_t j = 0; j < n; ++j) {
        double* rj = R + int64_t(j) * n;
        rj[j] = num_sqrt(rj[j]);
        for (int32_t k = 0; k < j; ++k) {
            const double v = rj[k] / (rj[j] * R[int64_t(k) * n + k]);
            rj[k] = v;
            R[int64_t(k) * n + j] = v;
        }
    }
    for (int32_t j = 0; j < n; ++j) R[int64_t(j) * n + j] = 1.0;
}

// The deviation cross product of the rows of U (N x n) about their means,
// the means from compensated column sums: into out (n x n). 0 or the
// error code of the cross products.
struct mg_crossdev {
    tl_matrix* one = nullptr;   // the 1 x 1 constant 1
    tl_matrix* sums = nullptr;  // 1 x (n + 1)
    tl_matrix* mean = nullptr;  // 1 x n
    uint8_t* sel = nullptr;
    ~mg_crossdev()
    {
        if (one) tl_free_value(one);
        if (sums) tl_free_value(sums);
        if (mean) tl_free_value(mean);
        std::free(sel);
    }
    bool init(int32_t n, int32_t N)
    {
        one = tl_new_real(1.0);
        sums = tl_new_matrix(TL_REAL, 1, n + 1);
        mean = tl_new_matrix(TL_REAL, 1, n);
        sel = static_cast<uint8_t*>(mem_alloc(N > 0 ? N : 1));
        if (!one || !sums || !mean || !sel) return tl_bi_fail(3900);
        std::memset(sel, 1, size_t(N > 0 ? N : 1));
        return true;
    }
    bool run(const tl_matrix* U, tl_matrix* out)
    {
        const std::span<const uint8_t> s(sel, size_t(U->u1));
        if (tlb_cross_into_row(true, s, one, false, nullptr, U, true, sums)) return false;
        const auto* sm = static_cast<const double*>(sums->data);
        auto* m = static_cast<double*>(mean->data);
        for (int32_t j = 0; j < U->u2; ++j) m[j] = sm[j] / double(U->u1);
        return tlb_crossdev_into_square(false, s, U, false, mean, nullptr, out) == 0;
    }
};

// The per-period likelihood of one distribution.
struct mg_density {
    int32_t n;
    bool t;
    double df, K;
    mg_density(int32_t n_, double dist, double df_) : n(n_), t(dist == 2), df(df_), K(0)
    {
        if (t) K = num_lngamma(df / 2) + (n / 2.0) * num_log((df - 2) * MG_PI) - num_lngamma((n + df) / 2);
    }
    // From the squared norm q of the standardized residuals, the sum s of
    // the log variances and the log determinant of the factor.
    double ll(double q, double s, double logdet) const
    {
        if (t) return (-0.5 * s + num_log(1 + q / (df - 2)) * (-(n + df) / 2)) - K - logdet;
        return (-0.5 * s + -0.5 * q) - (n / 2.0) * MG_LN2PI - logdet;
    }
    // Period t with the lower factor L: z is a work n-vector.
    double period(const double* L, double logdet, const double* zs, const double* h, double* z) const
    {
        std::memcpy(z, zs, size_t(n) * sizeof(double));
        tlb_solvelower_tol(n, 1, L, n, z, 1, 1e-12, z, 1);
        double q;
        tlb_vv_outer(n, 1, z, &q);
        return ll(q, tlb_vec_sum(1, n, h, 1), logdet);
    }
    // One series: no correlation, logdet 0.
    double single(double zs, double h) const { return ll(zs * zs, tlb_vec_sum(1, 1, &h, 1), 0.0); }
};

// Factors R in place and gives the log determinant of the factor; false
// when the factorisation failed (Break or no memory), the code stored.
bool mg_factor(tl_matrix* R, double* logdet)
{
    int not_pd;
    tl_errcode = 0;
    tlb_cholesky_inplace(R, &not_pd);
    if (tl_errcode) return false;
    *logdet = tlb_vec_sum(1, R->u1, static_cast<const double*>(R->data), R->u1 + 1);
    return true;
}

// --- the variance recursion -----------------------------------------------------------

// One series' lags and covariates, checked before anything is written.
struct mg_series {
    const double* arch = nullptr;
    const double* garch = nullptr;
    const tl_matrix* Z = nullptr;
    int32_t p = 0, q = 0;
};

// A lag vector: NULL or a real array whose first row holds the lags.
bool mg_lags(void* slot, const double** lags, int32_t* count)
{
    *lags = nullptr;
    *count = 0;
    if (!slot) return true;
    const tl_matrix* v;
    if (!mg_target(slot, &v)) return false;
    if (v->u1 >= 1) {
        *lags = static_cast<const double*>(v->data);
        *count = v->u2;
    }
    return true;
}

// Every data lag a period uses must name a row of the data.
bool mg_lag_rows(const double* lags, int32_t count, const double* u, int32_t a, int32_t T)
{
    for (int32_t j = 0; j < count; ++j) {
        const int32_t L = mg_int(lags[j]);
        for (int32_t t = a; t < T; ++t)
            if (!(u[t] > L) && (int64_t(t) - L < 0 || int64_t(t) - L >= T)) return tl_bi_fail(3300);
    }
    return true;
}

void tlb_mgarch_loop_u(int32_t nargs)
{
    tl_bi_begin("_mgarch_loop_u()");
    int32_t n, T, a;
    double *theta, *ranges, *H, *g, *expflag, *u, *h0, *E, *Zs;
    void **arch, **garch, **Zp;
    int64_t ntheta;
    if (!mg_count(nargs, 1, &n) || !mg_count(nargs, 2, &T) || !mg_count(nargs, 3, &a)) return;
    if (n < 1 || T < 0 || a < 0 || a > T) return (void)tl_bi_fail(3300);
    if (!mg_vector(nargs, 4, -1, &theta, &ntheta) || !mg_array(nargs, 5, n, 2, &ranges)) return;
    if (!mg_array(nargs, 6, T, n, &H) || !mg_pointers(nargs, 7, n, &arch) || !mg_pointers(nargs, 8, n, &garch)) return;
    if (!mg_vector(nargs, 9, T, &g) || !mg_pointers(nargs, 10, n, &Zp) || !mg_vector(nargs, 11, n, &expflag)) return;
    if (!mg_vector(nargs, 12, T, &u) || !mg_array(nargs, 13, 1, n, &h0) || !mg_array(nargs, 14, T, n, &E)) return;
    if (!mg_array(nargs, 15, T, n, &Zs)) return;
    gsa_work<mg_series> ser(n);
    if (!ser.ok()) return;
    // The targets and the rows their lags reach, for every series, before
    // anything is written.
    for (int32_t i = 0; i < n; ++i) {
        mg_series& s = ser[i];
        s = mg_series{};
        if (!mg_lags(arch[i], &s.arch, &s.p) || !mg_lags(garch[i], &s.garch, &s.q)) return;
        if (!Zp[i]) return (void)tl_bi_fail(3010);
        if (!mg_target(Zp[i], &s.Z)) return;
        if (!mg_lag_rows(s.arch, s.p, u, a, T) || !mg_lag_rows(s.garch, s.q, u, a, T)) return;
    }
    const int32_t N = T - a;
    for (int32_t i = 0; i < n; ++i) {
        const mg_series& s = ser[i];
        const int32_t f = mg_int(ranges[2 * i]), l = mg_int(ranges[2 * i + 1]);
        const int32_t c = s.Z->u2;
        // The covariates and the parameters must agree, and the
        // parameters must lie inside theta.
        if (s.Z->u1 != N || c < 1 || int64_t(l) - s.p - s.q - f + 1 != c || f < 1 || l > ntheta)
            return (void)tl_bi_fail(3200);
        const int64_t k0 = f - 1;
        if (N > 0)
            tlb_mat_mul_acc(0, N, c, static_cast<const double*>(s.Z->data), c, 1, theta + k0 + s.p + s.q, 1, g + a, 1);
        if (expflag[i] != 0)
            for (int32_t t = a; t < T; ++t) {
                g[t] = num_exp(g[t]);
                if (mv_is_missing(g[t])) return (void)tl_result_real(nargs, 1.0);
            }
        for (int32_t t = a; t < T; ++t) {
            double sA = 0.0, sG = 0.0;
            for (int32_t j = 0; j < s.p; ++j) {
                const int32_t L = mg_int(s.arch[j]);
                const double v = u[t] > L ? h0[i] : num_pow(E[int64_t(t - L) * n + i], 2.0);
                sA += theta[k0 + j] * v;
            }
            for (int32_t j = 0; j < s.q; ++j) {
                const int32_t M = mg_int(s.garch[j]);
                const double w = u[t] > M ? h0[i] : H[int64_t(t - M) * n + i];
                sG += theta[k0 + s.p + j] * w;
            }
            const double h = (sA + sG) + g[t];
            H[int64_t(t) * n + i] = h;
            Zs[int64_t(t) * n + i] = E[int64_t(t) * n + i] / num_sqrt(h);
        }
    }
    tl_result_real(nargs, 0.0);
}

// --- the correlation kernels ------------------------------------------------------------

void tlb_mgarch_ll_ccc_u(int32_t nargs)
{
    tl_bi_begin("_mgarch_ll_ccc_u()");
    double est, dist, df, *theta, *H, *Zs, *ll;
    int64_t ntheta;
    int32_t k, n, T, b;
    if (!mg_scalar(nargs, 1, &est) || !mg_vector(nargs, 2, -1, &theta, &ntheta) || !mg_count(nargs, 3, &k)) return;
    if (!mg_count(nargs, 4, &n) || !mg_count(nargs, 5, &T) || !mg_count(nargs, 6, &b)) return;
    if (!mg_sample(n, T, b)) return;
    if (!mg_array(nargs, 7, T, n, &H) || !mg_array(nargs, 8, T, n, &Zs)) return;
    double* Rd;
    if (!mg_array(nargs, 9, n, n, &Rd)) return;
    tl_matrix* R = tl_arg(nargs, 9);
    if (!mg_scalar(nargs, 10, &dist) || !mg_scalar(nargs, 11, &df) || !mg_vector(nargs, 12, T - b, &ll)) return;
    const bool estimate = est != 0 && n > 1;
    if (!estimate && n > 1 && !mg_theta_room(n, ntheta, k)) return;
    gsa_work<double> z(n);
    if (!z.ok()) return;
    if (estimate) {
        const int32_t N = T - b;
        tl_matrix* U = tl_new_matrix(TL_REAL, N, n);
        if (!U) return (void)tl_bi_fail(3900);
        std::memcpy(U->data, Zs + int64_t(b) * n, size_t(int64_t(N) * n) * sizeof(double));
        mg_crossdev cd;
        const bool ok = cd.init(n, N) && cd.run(U, R);
        tl_free_value(U);
        if (!ok) return;
        mg_to_correlation(n, Rd);
    } else if (n > 1) {
        mg_fill(n, theta, k, Rd);
    }
    double logdet;
    if (!mg_factor(R, &logdet)) return;
    const mg_density dens(n, dist, df);
    for (int32_t t = b; t < T; ++t)
        ll[t - b] = dens.period(Rd, logdet, Zs + int64_t(t) * n, H + int64_t(t) * n, z.get());
    tl_result_real(nargs, 0.0);
}

void tlb_mgarch_ll_dcc_u(int32_t nargs)
{
    tl_bi_begin("_mgarch_ll_dcc_u()");
    double alpha, beta, dist, df, adjust, *theta, *H, *Zs, *Rbar, *Rd, *Q, *ll;
    int64_t ntheta;
    int32_t k, n, T, b;
    if (!mg_vector(nargs, 1, -1, &theta, &ntheta) || !mg_count(nargs, 2, &k) || !mg_count(nargs, 3, &n)) return;
    if (!mg_count(nargs, 4, &T) || !mg_count(nargs, 5, &b) || !mg_sample(n, T, b)) return;
    // The recursion starts from the residuals of the period before b.
    if (n >= 2 && b < 1) return (void)tl_bi_fail(3300);
    if (!mg_array(nargs, 6, T, n, &H) || !mg_array(nargs, 7, T, n, &Zs) || !mg_array(nargs, 8, n, n, &Rbar)) return;
    if (!mg_array(nargs, 9, n, n, &Rd) || !mg_array(nargs, 10, n, n, &Q)) return;
    tl_matrix* R = tl_arg(nargs, 9);
    if (!mg_scalar(nargs, 11, &alpha) || !mg_scalar(nargs, 12, &beta) || !mg_scalar(nargs, 13, &dist)) return;
    if (!mg_scalar(nargs, 14, &df) || !mg_scalar(nargs, 15, &adjust) || !mg_vector(nargs, 16, T - b, &ll)) return;
    if (n >= 2 && !mg_theta_room(n, ntheta, k)) return;
    const mg_density dens(n, dist, df);
    if (n < 2) {
        for (int32_t t = b; t < T; ++t) ll[t - b] = dens.single(Zs[t], H[t]);
        return (void)tl_result_real(nargs, 0.0);
    }
    const int64_t nn = int64_t(n) * n;
    // S (then the outer products d d'), Rc, and two n-vectors.
    gsa_work<double> w(2 * nn + 2 * n);
    if (!w.ok()) return;
    double *S = w.get(), *Rc = S + nn, *v = Rc + nn, *z = v + n;
    mg_fill(n, theta, k, Rbar);
    const double omb = (1 - alpha) - beta;
    tlb_vv_outer(T - b, n, Zs + int64_t(b) * n, S);
    tlb_mat_scale(n, n, S, n, S, n, alpha / (1 - beta));
    tlb_mat_scale(n, n, Rbar, n, Rc, n, omb / (1 - beta));
    tlb_mat_add(n, n, Rc, n, S, n, Q, n);
    tlb_mat_scale(n, n, Rbar, n, Rc, n, omb);
    for (int32_t t = b; t < T; ++t) {
        const double* prev = Zs + int64_t(t - 1) * n;
        for (int32_t j = 0; j < n; ++j) v[j] = adjust != 0 ? prev[j] * num_sqrt(Q[int64_t(j) * n + j]) : prev[j];
        for (int32_t j = 0; j < n; ++j)
            for (int32_t m = 0; m < n; ++m) {
                double& qv = Q[int64_t(j) * n + m];
                qv = (Rc[int64_t(j) * n + m] + beta * qv) + alpha * (v[j] * v[m]);
            }
        for (int32_t j = 0; j < n; ++j) z[j] = num_sqrt(Q[int64_t(j) * n + j]);
        tlb_mat_aat(n, 1, z, 1, S, n);
        for (int64_t e = 0; e < nn; ++e) Rd[e] = Q[e] / S[e];
        double logdet;
        if (!mg_factor(R, &logdet)) return;
        ll[t - b] = dens.period(Rd, logdet, Zs + int64_t(t) * n, H + int64_t(t) * n, z);
    }
    tl_result_real(nargs, 0.0);
}

void tlb_mgarch_ll_vcc_u(int32_t nargs)
{
    tl_bi_begin("_mgarch_ll_vcc_u()");
    double reserved, alpha, beta, dist, df, *theta, *H, *Zs, *Rbar, *Rd, *Psi, *ll;
    int32_t n, T, b;
    if (!mg_vector(nargs, 1, -1, &theta) || !mg_scalar(nargs, 2, &reserved) || !mg_count(nargs, 3, &n)) return;
    if (!mg_count(nargs, 4, &T) || !mg_count(nargs, 5, &b) || !mg_sample(n, T, b)) return;
    if (!mg_array(nargs, 6, T, n, &H) || !mg_array(nargs, 7, T, n, &Zs) || !mg_array(nargs, 8, n, n, &Rbar)) return;
    if (!mg_array(nargs, 9, n, n, &Rd) || !mg_array(nargs, 10, n, n, &Psi)) return;
    if (!mg_scalar(nargs, 11, &alpha) || !mg_scalar(nargs, 12, &beta) || !mg_scalar(nargs, 13, &dist)) return;
    if (!mg_scalar(nargs, 14, &df) || !mg_vector(nargs, 15, T - b, &ll)) return;
    const mg_density dens(n, dist, df);
    if (n < 2) {
        for (int32_t t = b; t < T; ++t) ll[t - b] = dens.single(Zs[t], H[t]);
        return (void)tl_result_real(nargs, 0.0);
    }
    const int64_t nn = int64_t(n) * n;
    gsa_work<double> w(nn + n);
    if (!w.ok()) return;
    double *Rc = w.get(), *z = Rc + nn;
    // The factor of each period's R, the window of b rows and its
    // deviation cross product.
    tl_matrix* L = tl_new_matrix(TL_REAL, n, n);
    tl_matrix* U = L ? tl_new_matrix(TL_REAL, b, n) : nullptr;
    tl_matrix* P = U ? tl_new_matrix(TL_REAL, n, n) : nullptr;
    mg_crossdev cd;
    bool ok = P && cd.init(n, b);
    if (!P) tl_bi_fail(3900);
    if (ok) tlb_mat_scale(n, n, Rbar, n, Rc, n, (1 - alpha) - beta);
    auto* Ld = L ? static_cast<double*>(L->data) : nullptr;
    for (int32_t t = b; ok && t < T; ++t) {
        for (int64_t e = 0; e < nn; ++e) Rd[e] = (Rc[e] + beta * Rd[e]) + alpha * Psi[e];
        std::memcpy(Ld, Rd, size_t(nn) * sizeof(double));
        double logdet;
        if (!(ok = mg_factor(L, &logdet))) break;
        ll[t - b] = dens.period(Ld, logdet, Zs + int64_t(t) * n, H + int64_t(t) * n, z);
        if (t >= 2 * int64_t(b)) {
            std::memcpy(U->data, Zs + int64_t(t - b + 1) * n, size_t(int64_t(b) * n) * sizeof(double));
            if (!(ok = cd.run(U, P))) break;
            std::memcpy(Psi, P->data, size_t(nn) * sizeof(double));
        }
        mg_to_correlation(n, Psi);
    }
    if (P) tl_free_value(P);
    if (U) tl_free_value(U);
    if (L) tl_free_value(L);
    if (ok) tl_result_real(nargs, 0.0);
}

}  // namespace

std::span<const tlb_row> tlb_mgarch_rows()
{
    static constexpr tlb_row rows[] = {
        {"_mgarch_loop_u", 2560, tlb_mgarch_loop_u, 1, 1, 15, 15},
        {"_mgarch_ll_ccc_u", 2561, tlb_mgarch_ll_ccc_u, 1, 1, 12, 12},
        {"_mgarch_ll_dcc_u", 2562, tlb_mgarch_ll_dcc_u, 1, 1, 16, 16},
        {"_mgarch_ll_vcc_u", 2563, tlb_mgarch_ll_vcc_u, 1, 1, 15, 15},
    };
    return rows;
}
