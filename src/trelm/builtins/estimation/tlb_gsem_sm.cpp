// The chain-rule Hessian of the Gaussian structural model.
//
// Z outcomes have the reduced-form mean mu (Z values) and covariance Sigma
// (bh = Z(Z+1)/2 distinct values); the caller gives, per observation, the
// gradient g and Hessian H of the log density in (mu, vech Sigma), and the
// nonzero first and second derivatives of (mu, vech Sigma) in the
// structural parameters theta. Each output row is the vech of
// J'HJ + sum_i g_i d2(mu, vech Sigma)_i / dtheta dtheta', J the Jacobian.
//
// The parameters, in the order of the output's rows and columns: the paths
// beta_1..beta_c (the nonzero elements of eq_beta, row-major); equation by
// equation its regression coefficients gamma then its random-effect
// loadings lambda; the covariance parameters P; the random-effect means;
// the random-effect variance parameters. A path moves mu and Sigma, a
// covariance parameter only Sigma, every other parameter only mu.
#include "trelm/builtins/estimation/tlb_gsem_sm.h"

#include <cstring>

#include "trelm/builtins/estimation/tlb_gsem_args.h"

namespace {

enum gm_kind : uint8_t { GM_BETA, GM_GAMMA, GM_LAMBDA, GM_P, GM_MEAN, GM_VAR };

// The arguments after their checks, with the derived dimensions.
struct gm_args {
    bool re = false;  // the 19-argument form, with random effects
    int64_t N = 0, Z = 0, c = 0, bw = 0, b = 0, a7 = 0, a8 = 0, bh = 0, be = 0, bf = 0, bg = 0, bc = 0;
    const double *eq_beta = nullptr, *R = nullptr, *nX = nullptr, *nREsel = nullptr;
    tl_matrix* const* pdRdl = nullptr;
    tl_matrix* const* pdRdM = nullptr;
    tl_matrix* const* pdRdS = nullptr;
    const double *dmdb = nullptr, *dmdg = nullptr, *dSdb = nullptr, *dSdP = nullptr, *d2mdb2 = nullptr,
                 *d2mdbdg = nullptr, *d2Sdb2 = nullptr, *d2SdbdP = nullptr, *dLdmS = nullptr, *d2LdmS = nullptr;
    double* d2L = nullptr;
};

bool gm_fail(int32_t code) { return tl_bi_fail(code); }

// A matrix value that is an array of pointers (3102, 3103, 3257).
bool gm_pointers(void* p)
{
    if (!tl_test_matrix(p)) return false;
    const auto* v = static_cast<const tl_matrix*>(p);
    return tl_test_array(v) && tl_test_pointer(v);
}

// The element target of a pointer array: a real array of N rows and cols
// columns (3102, 3103, 3253, 3200).
bool gm_target(const tl_matrix* t, int64_t N, int64_t cols)
{
    if (!tl_test_matrix(t) || !tl_test_array(t) || !tl_test_real(t)) return false;
    return (t->u1 == N && t->u2 == cols) || gm_fail(3200);
}

inline const double* gm_data(const tl_matrix* v) { return static_cast<const double*>(v->data); }

// A 1 x Z pointer array (3200).
bool gm_ptr_row(const tl_matrix* v, int64_t Z) { return (v->u1 == 1 && v->u2 == Z) || gm_fail(3200); }

// The counts of a vector of integers: each a whole number (3300 with the
// message), none negative (3300); their sum in *sum.
bool gm_counts(const double* x, int64_t n, const char* message, int64_t* sum)
{
    *sum = 0;
    for (int64_t e = 0; e < n; ++e)
        if (!gsa_whole(x[e])) return gsa_fail_msg(3300, message);
    for (int64_t e = 0; e < n; ++e) {
        if (x[e] < 0 || x[e] > INT32_MAX) return gm_fail(3300);
        *sum += static_cast<int64_t>(x[e]);
    }
    return true;
}

bool gm_shape(int32_t nargs, int k, int64_t rows, int64_t cols)
{
    const tl_matrix* v = tl_arg(nargs, k);
    return (v->u1 == rows && v->u2 == cols) || gm_fail(3200);
}

bool gm_check(int32_t nargs, gm_args* a)
{
    if (nargs != 14 && nargs != 19) return gm_fail(3200);
    a->re = tl_arg_given(nargs, 19);
    const int first = a->re ? 9 : 4;  // dmdb
    // Types, argument by argument.
    double* d;
    double means_v = 0;
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &d)) return false;
    a->eq_beta = d;
    if (!gsa_mat(tl_arg_any(nargs, 2), -1, -1, &d)) return false;
    a->R = d;
    if (!gsa_row(tl_arg_any(nargs, 3), -1, &d)) return false;
    a->nX = d;
    if (a->re) {
        if (!gsa_mat(tl_arg_any(nargs, 4), -1, -1, &d)) return false;
        a->nREsel = d;
        if (!gsa_scalar(tl_arg_any(nargs, 5), &means_v)) return false;
        for (int k = 6; k <= 8; ++k)
            if (!gm_pointers(tl_arg_any(nargs, k))) return false;
    }
    const double** data[] = {&a->dmdb, &a->dmdg, &a->dSdb, &a->dSdP, &a->d2mdb2, &a->d2mdbdg,
                             &a->d2Sdb2, &a->d2SdbdP, &a->dLdmS, &a->d2LdmS};
    for (int k = 0; k < 10; ++k) {
        if (!gsa_mat(tl_arg_any(nargs, first + k), -1, -1, &d)) return false;
        *data[k] = d;
    }
    if (!gsa_mat(tl_arg_any(nargs, first + 10), -1, -1, &a->d2L)) return false;

    // Shapes.
    const tl_matrix* eb = tl_arg(nargs, 1);
    if (eb->u1 != eb->u2) return gsa_fail_msg(3200, "eq_beta arg has incorrect row count");
    const int64_t Z = a->Z = eb->u2;
    a->N = tl_arg(nargs, first + 8)->u1;
    const int64_t N = a->N;
    if (!gm_shape(nargs, 2, Z, Z)) return false;
    if (tl_arg(nargs, 3)->u2 != Z) return gsa_fail_msg(3200, "nX arg has incorrect row count");
    if (!gm_counts(a->nX, Z, "nX arg has non-integer element value", &a->bw)) return false;
    if (a->re) {
        if (!gm_shape(nargs, 4, Z, 1)) return false;
        for (int64_t e = 0; e < Z; ++e)
            if (!gsa_whole(a->nREsel[e])) return gsa_fail_msg(3300, "nREsel arg has non-integer element value");
        if (!gsa_whole(means_v)) return gsa_fail_msg(3300, "nREmeans arg has non-integer value");
        a->a7 = means_v < 0 ? 0 : means_v > INT32_MAX ? int64_t(INT32_MAX) + 1 : static_cast<int64_t>(means_v);
        const tl_matrix* l = tl_arg(nargs, 6);
        if (!gm_ptr_row(l, Z)) return false;
        a->pdRdl = static_cast<tl_matrix* const*>(l->data);
        for (int64_t e = 0; e < Z; ++e) {
            const double n = a->nREsel[e];
            if (a->pdRdl[e]) {
                // A negative count matches no column count.
                if (!gm_target(a->pdRdl[e], N, n < 0 || n > INT32_MAX ? -1 : static_cast<int64_t>(n))) return false;
                a->b += static_cast<int64_t>(n);
            } else if (n != 0) {
                return gsa_fail_msg(3200, "NULL element of pdRdl that should not be NULL");
            }
        }
        const tl_matrix* mm = tl_arg(nargs, 7);
        if (!gm_ptr_row(mm, Z)) return false;
        a->pdRdM = static_cast<tl_matrix* const*>(mm->data);
        for (int64_t e = 0; e < Z && a->a7 > 0; ++e) {
            if (!a->pdRdM[e]) return gsa_fail_msg(3010, "elements of pdRdM arg may not be NULL");
            if (!gm_target(a->pdRdM[e], N, a->a7)) return false;
        }
        const tl_matrix* ss = tl_arg(nargs, 8);
        if (!gm_ptr_row(ss, Z)) return false;
        a->pdRdS = static_cast<tl_matrix* const*>(ss->data);
        for (int64_t e = 0; e < Z; ++e) {
            if (!a->pdRdS[e]) return gsa_fail_msg(3010, "elements of pdRdS arg may not be NULL");
            if (e == 0) {
                if (!tl_test_matrix(a->pdRdS[0])) return false;
                a->a8 = a->pdRdS[0]->u2;
            }
            if (!gm_target(a->pdRdS[e], N, a->a8)) return false;
        }
    }
    for (int64_t k = 0; k < Z * Z; ++k) a->c += a->eq_beta[k] != 0;
    const int64_t c = a->c, bw = a->bw;
    a->bh = Z * (Z + 1) / 2;
    a->be = Z + a->bh;
    a->bf = tl_arg(nargs, first + 3)->u2;
    a->bg = c * (c + 1) / 2;
    a->bc = c + bw + a->b + a->a7 + a->a8 + a->bf;
    const int64_t bh = a->bh, be = a->be, bf = a->bf, bc = a->bc;
    if (!gm_shape(nargs, first, N, c * Z) || !gm_shape(nargs, first + 1, N, bw * Z)) return false;
    const tl_matrix* dSdb = tl_arg(nargs, first + 2);
    if (dSdb->u2 != c) return gsa_fail_msg(3200, "dSdb arg has incorrect column count");
    if (dSdb->u1 != bh) return gsa_fail_msg(3200, "dSdb arg has incorrect row count");
    if (tl_arg(nargs, first + 3)->u1 != bh) return gsa_fail_msg(3200, "dSdP arg has incorrect row count");
    return gm_shape(nargs, first + 4, N, a->bg * Z) && gm_shape(nargs, first + 5, N, c * bw * Z) &&
           gm_shape(nargs, first + 6, bh, a->bg) && gm_shape(nargs, first + 7, bh, bf * c) &&
           gm_shape(nargs, first + 8, N, be) && gm_shape(nargs, first + 9, N, be * (be + 1) / 2) &&
           gm_shape(nargs, first + 10, N, bc * (bc + 1) / 2);
}

// One parameter: its kind and its number within the kind (0-based; a
// loading's within its equation eq).
struct gm_param {
    gm_kind kind;
    int32_t idx;
    int32_t eq;
};

void tlb_gsem_deriv_gauss_sm_d2L(int32_t nargs)
{
    tl_bi_begin("__gsem_deriv__gauss_sm_d2L()");
    gm_args a;
    if (!gm_check(nargs, &a)) return;
    const int64_t N = a.N, Z = a.Z, c = a.c, bw = a.bw, bh = a.bh, be = a.be, bf = a.bf, bc = a.bc;
    const int64_t nout = bc * (bc + 1) / 2, nH = be * (be + 1) / 2;
    // J holds the Jacobian column of every parameter as a row of be values.
    gsa_work<double> J(bc * be), H(be * be), av(be), Rg(c);
    gsa_work<gm_param> par(bc);
    gsa_work<int32_t> rs(2 * c);  // row and column of each path in eq_beta
    if (!J.ok() || !H.ok() || !av.ok() || !Rg.ok() || !par.ok() || !rs.ok()) return;

    int64_t q = 0;
    for (int64_t k = 0; k < Z * Z; ++k)
        if (a.eq_beta[k] != 0) {
            rs[2 * q] = static_cast<int32_t>(k / Z);
            rs[2 * q + 1] = static_cast<int32_t>(k % Z);
            par[q] = {GM_BETA, static_cast<int32_t>(q), 0};
            ++q;
        }
    for (int64_t e = 0, t = 0; e < Z; ++e) {
        for (int64_t n = static_cast<int64_t>(a.nX[e]); n > 0; --n) par[q++] = {GM_GAMMA, static_cast<int32_t>(t++), 0};
        const int64_t nl = a.re && a.pdRdl[e] ? static_cast<int64_t>(a.nREsel[e]) : 0;
        for (int64_t n = 0; n < nl; ++n) par[q++] = {GM_LAMBDA, static_cast<int32_t>(n), static_cast<int32_t>(e)};
    }
    for (int64_t t = 0; t < bf; ++t) par[q++] = {GM_P, static_cast<int32_t>(t), 0};
    for (int64_t t = 0; t < a.a7; ++t) par[q++] = {GM_MEAN, static_cast<int32_t>(t), 0};
    for (int64_t t = 0; t < a.a8; ++t) par[q++] = {GM_VAR, static_cast<int32_t>(t), 0};

    // The parts of J that do not vary by observation: the Sigma parts of
    // the paths and covariance parameters, zero elsewhere.
    std::memset(J.get(), 0, static_cast<size_t>(bc * be) * sizeof(double));
    for (int64_t p = 0; p < bc; ++p) {
        double* Jp = J.get() + p * be + Z;
        const gm_param& pr = par[p];
        if (pr.kind == GM_BETA)
            for (int64_t t = 0; t < bh; ++t) Jp[t] = a.dSdb[t * c + pr.idx];
        else if (pr.kind == GM_P)
            for (int64_t t = 0; t < bh; ++t) Jp[t] = a.dSdP[t * bf + pr.idx];
    }

    for (int64_t j = 0; j < N; ++j) {
        if (gsa_poll(GSA_POLL)) return;
        const double* g = a.dLdmS + j * be;
        // H from its vech row.
        const double* hv = a.d2LdmS + j * nH;
        for (int64_t s = 0, t = 0; s < be; ++s)
            for (int64_t r = s; r < be; ++r, ++t) H[r * be + s] = H[s * be + r] = hv[t];
        // The mu parts of this observation.
        for (int64_t p = 0; p < bc; ++p) {
            const gm_param& pr = par[p];
            double* Jp = J.get() + p * be;
            switch (pr.kind) {
            case GM_BETA: std::memcpy(Jp, a.dmdb + j * c * Z + pr.idx * Z, size_t(Z) * sizeof(double)); break;
            case GM_GAMMA: std::memcpy(Jp, a.dmdg + j * bw * Z + pr.idx * Z, size_t(Z) * sizeof(double)); break;
            case GM_LAMBDA: {
                // Loading t of equation e puts pdRdl[e][j, t] in column e, then
                // the row is multiplied by R: that value times row e of R.
                const tl_matrix* l = a.pdRdl[pr.eq];
                const double v = gm_data(l)[j * l->u2 + pr.idx];
                for (int64_t i = 0; i < Z; ++i) Jp[i] = v * a.R[pr.eq * Z + i];
                break;
            }
            case GM_MEAN:
            case GM_VAR: {
                tl_matrix* const* src = pr.kind == GM_MEAN ? a.pdRdM : a.pdRdS;
                const int64_t w = pr.kind == GM_MEAN ? a.a7 : a.a8;
                for (int64_t i = 0; i < Z; ++i) Jp[i] = 0;
                for (int64_t e = 0; e < Z; ++e) {
                    const double v = gm_data(src[e])[j * w + pr.idx];
                    for (int64_t i = 0; i < Z; ++i) Jp[i] += v * a.R[e * Z + i];
                }
                break;
            }
            case GM_P: break;
            }
        }
        for (int64_t k = 0; k < c; ++k) {
            double s = 0;
            for (int64_t i = 0; i < Z; ++i) s += a.R[rs[2 * k] * Z + i] * g[i];
            Rg[k] = s;
        }
        double* out = a.d2L + j * nout;
        for (int64_t p1 = 0; p1 < bc; ++p1) {
            const gm_param& t1 = par[p1];
            const double* J1 = J.get() + p1 * be;
            // a = H J_theta1 over the nonzero part of J_theta1.
            const int64_t lo1 = t1.kind == GM_P ? Z : 0, hi1 = t1.kind == GM_BETA || t1.kind == GM_P ? be : Z;
            for (int64_t r = 0; r < be; ++r) {
                const double* Hr = H.get() + r * be;
                double s = 0;
                for (int64_t t = lo1; t < hi1; ++t) s += Hr[t] * J1[t];
                av[r] = s;
            }
            for (int64_t p2 = p1; p2 < bc; ++p2) {
                const gm_param& t2 = par[p2];
                const double* J2 = J.get() + p2 * be;
                const int64_t lo2 = t2.kind == GM_P ? Z : 0, hi2 = t2.kind == GM_BETA || t2.kind == GM_P ? be : Z;
                double s = 0;
                for (int64_t t = lo2; t < hi2; ++t) s += J2[t] * av[t];
                if (t1.kind == GM_BETA) {
                    const int64_t k = t1.idx;
                    switch (t2.kind) {
                    case GM_BETA: {
                        const int64_t m = t2.idx, qq = k * c - k * (k - 1) / 2 + (m - k);
                        const double* d2m = a.d2mdb2 + j * a.bg * Z + qq * Z;
                        for (int64_t i = 0; i < Z; ++i) s += d2m[i] * g[i];
                        for (int64_t t = 0; t < bh; ++t) s += a.d2Sdb2[t * a.bg + qq] * g[Z + t];
                        break;
                    }
                    case GM_GAMMA: {
                        const double* d2m = a.d2mdbdg + j * c * bw * Z + (k * bw + t2.idx) * Z;
                        for (int64_t i = 0; i < Z; ++i) s += d2m[i] * g[i];
                        break;
                    }
                    case GM_P:
                        for (int64_t t = 0; t < bh; ++t) s += a.d2SdbdP[t * bf * c + k * bf + t2.idx] * g[Z + t];
                        break;
                    default:
                        // A loading, mean or variance row of the random-effect
                        // block, at the path's column.
                        s += Rg[k] * J2[rs[2 * k + 1]];
                        break;
                    }
                }
                *out++ = s;
            }
        }
    }
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_sm_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_deriv__gauss_sm_d2L", 2453, tlb_gsem_deriv_gauss_sm_d2L, 1, 0, 14, 19},
    };
    return rows;
}
