// The completion of the likelihood after a successful run: the
// concentrated scale (mode 2) and the diffuse correction (modes 0 and 1),
// with their scores.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

namespace {

// Takes the log likelihood and score left by a filter run and adds the closing terms in place.
// ss_concentrate and ss_diffuse_correct both read a vector u and a lower factor L, with S = L L',
// from the model. They fold u'u and a log determinant into ll, then go through the parameters,
// solving the derivatives of S by L and joining them with cp_quad and a trace. A return of 1 means
// the result could not be formed. The solves overwrite the dsdd entries of the model, so a
// completion needs freshly accumulated derivatives.
void cp_set(tl_matrix* v, double x)
{
    // A target that is absent, not real, empty or has cu3 set is passed over silently, so an
    // unusable result member does not stop the completion.
    if (v && v->cu2 == TL_REAL && v->cu3 == 0 && int64_t(v->u1) * v->u2 >= 1) static_cast<double*>(v->data)[0] = x;
}

// A plain NaN counts as bad along with the missing codes, since the sums and logs here can produce
// one.
bool cp_bad(double x) { return mv_is_missing(x) || std::isnan(x); }

// x := L'^-1 b, L lower d x d (back substitution on the transposed factor).
void cp_solve_lt(int32_t d, const double* L, const double* b, double tol, double* x, std::vector<double>& tmp)
{
    // tmp is scratch that callers pass again and again: it is rewritten in full with L', because
    // ss_solve_upper takes an upper factor.
    tmp.resize(size_t(d) * d);
    for (int32_t i = 0; i < d; ++i)
        for (int32_t j = 0; j < d; ++j) tmp[size_t(i) * d + j] = L[int64_t(j) * d + i];
    ss_solve_upper(d, 1, tmp.data(), d, b, 1, tol, x, 1);
}

// tr(L'^-1 G) for d x d G.
double cp_trace_lt(int32_t d, const double* L, const double* G, double tol, std::vector<double>& tmp)
{
    tmp.resize(size_t(3) * d * d);
    double* Lt = tmp.data();
    double* X = Lt + size_t(d) * d;
    for (int32_t i = 0; i < d; ++i)
        for (int32_t j = 0; j < d; ++j) Lt[size_t(i) * d + j] = L[int64_t(j) * d + i];
    // Callers pass G already reduced to L^-1 dS, so the trace of X is that of S^-1 dS, the
    // derivative of log det S.
    ss_solve_upper(d, d, Lt, d, G, d, tol, X, d);
    double tr = 0;
    for (int32_t i = 0; i < d; ++i) tr += X[size_t(i) * d + i];
    return tr;
}

// (u' G)(L'^-1 u)
double cp_quad(int32_t d, const double* u, const double* G, const double* Ltu)
{
    double s = 0;
    // With G = L^-1 dS the result is u' L^-1 dS L'^-1 u, built one column at a time: x is u' times
    // column j and meets entry j of the solved vector.
    for (int32_t j = 0; j < d; ++j) {
        double x = 0;
        for (int32_t i = 0; i < d; ++i) x += u[i] * G[int64_t(i) * d + j];
        s += x * Ltu[j];
    }
    return s;
}

// Householder QR in place (row-major n x n) keeping the reflectors' tau,
// then Q' by applying them to the identity.
void cp_qr_qt(int32_t n, double* A, double* Qt)
{
    std::vector<double> tau(size_t(n), 0.0);
    for (int32_t j = 0; j < n; ++j) {
        double xn = 0;
        for (int32_t i = j + 1; i < n; ++i) xn = std::hypot(xn, A[int64_t(i) * n + j]);
        // A column already zero below the diagonal keeps tau = 0, which stands for the identity
        // both here and when Q' is built.
        if (xn == 0) continue;
        const double alpha = A[int64_t(j) * n + j];
        // beta takes the sign opposite to alpha so that alpha - beta cannot cancel. For a column
        // (3, 4): xn = 4, beta = -5, tau = 1.6 and the stored tail is 4 / 8 = 0.5. Applied to that
        // column, s = (3 + 0.5 * 4) * 1.6 = 8, which leaves 3 - 8 = -5 and 4 - 8 * 0.5 = 0.
        const double beta = -std::copysign(std::hypot(alpha, xn), alpha);
        tau[size_t(j)] = (beta - alpha) / beta;
        for (int32_t i = j + 1; i < n; ++i) A[int64_t(i) * n + j] /= alpha - beta;
        // The diagonal now belongs to R and the reflector's leading 1 is implied. Below it lie
        // tails, not zeros, so only the upper triangle of A may be read as R.
        A[int64_t(j) * n + j] = beta;
        for (int32_t c = j + 1; c < n; ++c) {
            double s = A[int64_t(j) * n + c];
            for (int32_t i = j + 1; i < n; ++i) s += A[int64_t(i) * n + j] * A[int64_t(i) * n + c];
            s *= tau[size_t(j)];
            A[int64_t(j) * n + c] -= s;
            for (int32_t i = j + 1; i < n; ++i) A[int64_t(i) * n + c] -= s * A[int64_t(i) * n + j];
        }
    }
    // Q' = H_{n-1} ... H_0: apply H_0 first to I.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) Qt[int64_t(i) * n + j] = i == j;
    for (int32_t j = 0; j < n; ++j) {
        if (tau[size_t(j)] == 0) continue;
        for (int32_t c = 0; c < n; ++c) {
            double s = Qt[int64_t(j) * n + c];
            for (int32_t i = j + 1; i < n; ++i) s += A[int64_t(i) * n + j] * Qt[int64_t(i) * n + c];
            s *= tau[size_t(j)];
            Qt[int64_t(j) * n + c] -= s;
            for (int32_t i = j + 1; i < n; ++i) Qt[int64_t(i) * n + c] -= s * A[int64_t(i) * n + j];
        }
    }
}

}  // namespace

// dst (size x size) := 0, then dst[index(i)-1][index(j)-1] := src[i][j].
int ss_scatter_sym(int32_t n, const double* src, int32_t ldsrc, const double* index, int32_t size, double* dst,
                   int32_t lddst)
{
    for (int32_t i = 0; i < size; ++i)
        for (int32_t j = 0; j < size; ++j) dst[int64_t(i) * lddst + j] = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        // The negated form also turns down a NaN. Fractions are cut: with size 3, an index of 2.7
        // selects the second row and 4 is refused. A refusal leaves dst partly filled.
        if (!(index[i] >= 1 && index[i] < double(size) + 1)) return 1;
        const int32_t a = static_cast<int32_t>(index[i]) - 1;
        for (int32_t j = 0; j < n; ++j) {
            if (!(index[j] >= 1 && index[j] < double(size) + 1)) return 1;
            const int32_t b = static_cast<int32_t>(index[j]) - 1;
            // With index = (3, 1), src[0][1] lands in dst[2][0]. If an index is repeated, the
            // later element replaces the earlier one.
            dst[int64_t(a) * lddst + b] = src[int64_t(i) * ldsrc + j];
        }
    }
    return 0;
}

int ss_concentrate(ss_model& M, double* ll, int32_t nscore, double* score, int32_t scorecols, ss_run_work&)
{
    (void)scorecols;
    if (M.mode != 2) return 1;
    const int32_t T = M.nobs, d = std::max(M.d, 0);
    const double neff = double(M.k) * T - d;
    cp_set(M.obj[ssm::ssr], M.ssr_acc);
    // Set to missing first, so that the early returns before a finite scale is found leave no
    // stale value behind.
    cp_set(M.obj[ssm::sigma2], MV_SYS);
    const double* u = d > 0 && M.dres && M.dres->u1 * int64_t(M.dres->u2) >= d ? static_cast<double*>(M.dres->data) : nullptr;
    const double* L = d > 0 && M.dchol && M.dchol->u1 == d && M.dchol->u2 == d ? static_cast<double*>(M.dchol->data) : nullptr;
    if (d > 0 && (!u || !L)) {
        ll[0] = MV_SYS;
        return 1;
    }
    double e = M.ssr_acc;
    for (int32_t i = 0; i < d; ++i) e -= u[i] * u[i];
    // With k = 1, T = 100, d = 2, ssr = 50 and u = (1, 0): neff = 98, e = 49 and s2 = 0.5. If neff
    // is 0 the quotient is infinite or NaN and the next test ends the run.
    const double s2 = e / neff;
    if (!std::isfinite(s2)) {
        M.scale = MV_SYS;
        ll[0] = MV_SYS;
        return 1;
    }
    M.scale = s2;
    cp_set(M.obj[ssm::sigma2], s2);
    // With the scale at e / neff the quadratic term reduces to neff itself. A negative s2 passes
    // the finite test but makes the log NaN, which the cp_bad check below turns into a return of
    // 1.
    ll[0] -= (T * M.llconst + neff * std::log(s2) + neff) / 2;
    // log det L is already half of log det S, hence no division by 2.
    if (d > 0) ll[0] -= ss_logdet_tri(d, L, d);
    if (cp_bad(ll[0])) return 1;
    if (nscore <= 0) return 0;
    std::vector<double> tmp, Ltu(static_cast<size_t>(d)), ds(static_cast<size_t>(d));
    if (d > 0) cp_solve_lt(d, L, u, M.tol, Ltu.data(), tmp);
    double* dsd = M.dat[ssm::dsd];
    const int32_t acols = M.cols(ssm::dsd);
    const double* dssr = M.dat[ssm::dssr];
    for (int32_t j = 0; j < M.a && j < scorecols; ++j) {
        double g = dssr ? dssr[j] : 0;
        if (d > 0) {
            tl_matrix* dSo = M.entry(ssm::dsdd, j);
            if (!dsd || !dSo || dSo->u1 != d || dSo->u2 != d) continue;
            auto* G = static_cast<double*>(dSo->data);
            for (int32_t q = 0; q < d; ++q) ds[size_t(q)] = dsd[int64_t(q) * acols + j];
            tlb_solvelower_tol(d, 1, L, d, ds.data(), 1, M.tol, ds.data(), 1);
            // The solved column goes back into dsd, and G is solved in place next, so both members
            // then hold L^-1 times the derivatives.
            for (int32_t q = 0; q < d; ++q) dsd[int64_t(q) * acols + j] = ds[size_t(q)];
            tlb_solvelower_tol(d, d, L, d, G, d, M.tol, G, d);
            double q2 = 0;
            for (int32_t q = 0; q < d; ++q) q2 += ds[size_t(q)] * u[q];
            // g is half the derivative of e = ssr - u'u. The derivative of u'u is 2 q2 minus the
            // cp_quad form, so q2 enters whole and the form halved; g / s2 is then the derivative
            // of neff * log(e) / 2.
            g = g - q2 + cp_quad(d, u, G, Ltu.data()) / 2;
            const double tr = cp_trace_lt(d, L, G, M.tol, tmp);
            if (!std::isfinite(tr)) score[j] = MV_SYS;
            else score[j] -= tr / 2;
        }
        score[j] -= g / s2;
    }
    return 0;
}

int ss_diffuse_correct(ss_model& M, double* ll, int32_t nscore, double* score, int32_t scorecols, ss_run_work& W)
{
    (void)W;
    // This refusal and the one for d < 1 leave ll as it was; the later failures blank all T
    // entries through all_missing.
    if (!(M.mode == 1 || M.mode == 2 || (M.mode == 0 && M.dprior == 0))) return 1;
    const int32_t d = M.d, T = M.nobs, m = M.m;
    if (d < 1) return 1;
    auto all_missing = [&] {
        std::fill_n(ll, std::max(T, 0), MV_SYS);
        return 1;
    };
    const double* u = M.dres && M.dres->u1 * int64_t(M.dres->u2) >= d ? static_cast<double*>(M.dres->data) : nullptr;
    const double* L = M.dchol && M.dchol->u1 == d && M.dchol->u2 == d ? static_cast<double*>(M.dchol->data) : nullptr;
    if (!u || !L) return all_missing();
    const bool alt = M.mode == 1 && M.dprior != 0;
    std::vector<double> Wm, Bm, Mm;
    double e = 0;
    if (alt) {
        const double* di = M.dat[ssm::dindex];
        const tl_matrix* Mo = M.obj[ssm::dprior_m];
        // A null obj gives a null dat, so Mo is dereferenced only after its data pointer has been
        // found.
        if (!di || !M.dat[ssm::dprior_m] || Mo->u1 != m || Mo->u2 != m) return all_missing();
        const double* Md = M.dat[ssm::dprior_m];
        std::vector<double> LLt(size_t(d) * d), Q(size_t(m) * m), Qt(size_t(m) * m);
        Wm.assign(size_t(m) * m, 0.0);
        Bm.assign(size_t(m) * m, 0.0);
        tlb_mat_aat(d, d, L, d, LLt.data(), d);
        if (ss_scatter_sym(d, LLt.data(), d, di, m, Wm.data(), m)) return all_missing();
        tlb_mat_mul_acc(0, m, m, Md, m, m, Wm.data(), m, Q.data(), m);
        // Q becomes I + M W, where W is L L' spread over the m states. This product need not be
        // symmetric, so it is factored by QR and not by Cholesky.
        for (int32_t i = 0; i < m; ++i) Q[size_t(i) * m + i] += 1;
        cp_qr_qt(m, Q.data(), Qt.data());
        ss_solve_upper(m, m, Q.data(), m, Qt.data(), m, M.tol, Bm.data(), m);
        // Halved, unlike the branch below: R carries the whole determinant of I + M W, while L is
        // only one of the two factors of S.
        e = -ss_logdet_tri(m, Q.data(), m) / 2;
    } else {
        e = -ss_logdet_tri(d, L, d);
    }
    if (cp_bad(e)) return all_missing();
    double uu = 0;
    for (int32_t i = 0; i < d; ++i) uu += u[i] * u[i];
    // The correction belongs to the sample as a whole and is spread evenly. With e = -3, u'u = 4
    // and T = 50 each entry gets -0.02, and their sum is -1.
    const double c = (e + uu / 2) / T;
    for (int32_t t = 0; t < T; ++t) ll[t] += c;
    if (nscore <= 0) return 0;
    std::vector<double> tmp, Ltu(static_cast<size_t>(d)), ds(static_cast<size_t>(d)), dW, X;
    cp_solve_lt(d, L, u, M.tol, Ltu.data(), tmp);
    const double* dsd = M.dat[ssm::dsd];
    const int32_t acols = M.cols(ssm::dsd);
    for (int32_t j = 0; j < nscore && j < scorecols; ++j) {
        tl_matrix* dSo = M.entry(ssm::dsdd, j);
        if (!dsd || !dSo || dSo->u1 != d || dSo->u2 != d) return all_missing();
        auto* G = static_cast<double*>(dSo->data);
        double tau;
        if (alt) {
            const tl_matrix* dMo = M.entry(ssm::dprior_d, j);
            if (!dMo || dMo->cu2 != TL_REAL || dMo->u1 != m || dMo->u2 != m) return all_missing();
            dW.assign(size_t(m) * m, 0.0);
            X.assign(size_t(m) * m, 0.0);
            // dW must be scattered while G still holds dS; the solve at the end of this branch
            // overwrites it with L^-1 dS.
            if (ss_scatter_sym(d, G, d, M.dat[ssm::dindex], m, dW.data(), m)) return all_missing();
            tlb_mat_mul_acc(0, m, m, static_cast<const double*>(dMo->data), m, m, Wm.data(), m, X.data(), m);
            tlb_mat_mul_acc(1, m, m, M.dat[ssm::dprior_m], m, m, dW.data(), m, X.data(), m);
            // tau is the trace of (I + M W)^-1 (dM W + M dW), the derivative of log det(I + M W),
            // summed without forming the full product.
            tau = 0;
            for (int32_t i = 0; i < m; ++i)
                for (int32_t l = 0; l < m; ++l) tau += Bm[size_t(i) * m + l] * X[size_t(l) * m + i];
            tlb_solvelower_tol(d, d, L, d, G, d, M.tol, G, d);
        } else {
            tlb_solvelower_tol(d, d, L, d, G, d, M.tol, G, d);
            tau = cp_trace_lt(d, L, G, M.tol, tmp);
        }
        if (!std::isfinite(tau)) tau = MV_SYS;
        if (cp_bad(tau) || cp_bad(-tau)) return all_missing();
        const double q1 = cp_quad(d, u, G, Ltu.data());
        for (int32_t q = 0; q < d; ++q) ds[size_t(q)] = dsd[int64_t(q) * acols + j];
        tlb_solvelower_tol(d, 1, L, d, ds.data(), 1, M.tol, ds.data(), 1);
        double q2 = 0;
        for (int32_t q = 0; q < d; ++q) q2 += ds[size_t(q)] * u[q];
        // This is the derivative of c: -tau / 2 from the log determinant plus (2 q2 - q1) / 2 from
        // u'u / 2, shared over T.
        const double add = (-tau - q1 + 2 * q2) / (2.0 * T);
        for (int32_t t = 0; t < T; ++t) score[int64_t(t) * scorecols + j] += add;
    }
    return 0;
}
