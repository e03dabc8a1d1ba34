// Analytic scores of the filter: per parameter the derivatives of the
// system matrices it enters, and after each step the recursions of the
// predicted state and covariance and the derivative of the period's log
// likelihood.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

namespace {

// Upper end of the angle's range in the transformed derivative of kind 9.
constexpr double sc_PI = 3.141592653589793;

// The derivatives of the system matrices for one parameter, constant over the sample. The pointers
// lead into ss_score_work::mats and own nothing. A null pointer means a zero derivative, and
// ss_score_step then skips the term.
struct sc_param {
    int32_t kind = 0;
    double* dT = nullptr;  // m x m
    double* dC = nullptr;  // m x p
    double* dZ = nullptr;  // k x m
    double* dD = nullptr;  // k x p
    double* dQ = nullptr;  // m x m
    double* dE = nullptr;  // k x k
};

// The entry (i, j) of a real array member, or null when out of its bounds.
const double* sc_at(const ss_model& M, int32_t pos, int64_t i, int64_t j)
{
    // The data pointer is tested before v is read, so an absent member gives null. Indexes are
    // 0-based and the storage is by rows.
    const tl_matrix* v = M.obj[pos];
    if (!M.dat[pos] || i < 0 || j < 0 || i >= v->u1 || j >= v->u2) return nullptr;
    return M.dat[pos] + i * v->u2 + j;
}

// Exact shape test; the data pointer comes first, so an absent member gives false without reading
// its dimensions.
bool sc_is(const ss_model& M, int32_t pos, int64_t rows, int64_t cols)
{
    return M.dat[pos] && M.obj[pos]->u1 == rows && M.obj[pos]->u2 == cols;
}

// Reads entry k, counted from 0, of a flag vector stored as a row or as a column. A 10 x 1 vector
// fails the first lookup for k = 6 and is read at (6, 0). An absent flag counts as 0.
double sc_flag(const ss_model& M, int32_t pos, int32_t k)
{
    const double* f = sc_at(M, pos, 0, k);
    if (!f && M.obj[pos] && M.obj[pos]->u2 == 1) f = sc_at(M, pos, k, 0);
    return f ? *f : 0;
}

// Reads a block size and truncates it, so 2.9 gives 2. An absent member, NaN or a value outside
// +-1e9 gives -1, and the bound keeps the cast to an integer defined.
int64_t rec_blk(const ss_model& M, int32_t pos)
{
    const double* x = sc_at(M, pos, 0, 0);
    if (!x || !(*x > -1e9 && *x < 1e9)) return -1;
    return static_cast<int64_t>(std::trunc(*x));
}

// Replaces both mirror entries by their mean, so 1.0 and 1.2 both become 1.1. This keeps rounding
// differences between the two halves from building up over the periods.
void sc_symmetrize(int32_t n, double* a)
{
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) {
            const double x = (a[int64_t(i) * n + j] + a[int64_t(j) * n + i]) / 2;
            a[int64_t(i) * n + j] = a[int64_t(j) * n + i] = x;
        }
}

// The derivative of an n x n covariance Sg (factor L) for the element
// (i, c) of the parameter: into out, zeroed by the caller.
void sc_cov_deriv(int32_t n, double form, double trans, const double* Sg, const double* L, int32_t i, int32_t c,
                  double* out)
{
    // A transformed variance has the derivative 2 Sg, that of exp(2x): Sg = 0.25 gives 0.5.
    // Untransformed it is 1. This case does not look at i and c.
    if (n == 1) {
        out[0] = trans > 0 && Sg ? 2 * Sg[0] : 1;
        return;
    }
    // Form 1 is one variance times the identity: the whole diagonal moves together, and Sg[0]
    // stands for all of it.
    if (form == 1) {
        const double v = trans != 0 && Sg ? 2 * Sg[0] : 1;
        for (int32_t l = 0; l < n; ++l) out[int64_t(l) * n + l] = v;
        return;
    }
    if (i < 0 || c < 0 || i >= n || c >= n) return;
    // Form 2 is a diagonal matrix, where the parameter moves the single variance at (i, i).
    if (form == 2) {
        out[int64_t(i) * n + i] = trans != 0 && Sg ? 2 * Sg[int64_t(i) * n + i] : 1;
        return;
    }
    // The element itself is the parameter. Assigning rather than adding leaves a diagonal element
    // at 1, not 2.
    if (trans == 0 || !L) {
        out[int64_t(i) * n + c] = 1;
        out[int64_t(c) * n + i] = 1;
        return;
    }
    // E L' + L E' with E the unit at (i, c): row i gets column c of L, and
    // so does column i.
    for (int32_t b = 0; b < n; ++b) {
        out[int64_t(i) * n + b] += L[int64_t(b) * n + c];
        out[int64_t(b) * n + i] += L[int64_t(b) * n + c];
    }
    // A diagonal element of L is the exponential of its parameter, hence the extra factor L(i, i).
    // For L = (2 0; 1 3) and i = c = 0 the loop gives (4 1; 1 0) and the scaling (8 2; 2 0), the
    // derivative of L L' = (4 2; 2 10).
    if (i == c) {
        const double s = L[int64_t(i) * n + i];
        for (int64_t l = 0; l < int64_t(n) * n; ++l) out[l] *= s;
    }
}

// dL Sg L' + L Sg dL' for the unit dL at (i, c) of the n x q loadings L:
// row i and column i of out receive L Sg's column c.
void sc_loading_deriv(int32_t n, int32_t q, const double* L, const double* Sg, int64_t i, int64_t c, double* out)
{
    // Adds into out, which must start at zero; Sg is read by its row c, relying on symmetry. With
    // L = (1, 0.5)', Sg = 4 and i = 1, c = 0 the vector is (4, 2) and out becomes (0 4; 4 4),
    // where (1, 1) receives 2 twice.
    for (int32_t b = 0; b < n; ++b) {
        double v = 0;
        for (int32_t l = 0; l < q; ++l) v += Sg[c * q + l] * L[int64_t(b) * q + l];
        out[i * n + b] += v;
        out[int64_t(b) * n + i] += v;
    }
}

// out (n x n) := L dS L' with L n x q, or dS itself without loadings.
void sc_sandwich(int32_t n, int32_t q, const double* L, const double* dS, double* out, double* tmp)
{
    // Without loadings n must equal q; the callers test this before the call. Otherwise tmp needs
    // room for n x q, and with q = 0 out keeps its contents.
    if (!L) {
        std::memcpy(out, dS, sizeof(double) * size_t(n) * n);
        return;
    }
    tlb_mat_mul_acc(0, n, q, L, q, q, dS, q, tmp, q);
    if (q > 0) tlb_mat_mul_bt(n, q, n, tmp, L, out);
}

}  // namespace

// Working storage of the scores: par and mats are filled once by ss_score_prepare, while scratch
// is handed out again in each period.
struct ss_score_work {
    std::vector<sc_param> par;
    std::vector<double> mats;
    std::vector<double> scratch;
    size_t used = 0;
    // Hands out the next n zeroed doubles of scratch and advances used. Blocks are given back by
    // setting used to an earlier value, which makes later blocks overlap the released ones. Since
    // take() just advances, whatever a step adds must still fit the size set in ss_score_prepare.
    double* take(size_t n)
    {
        double* p = scratch.data() + used;
        used += n;
        std::fill_n(p, n, 0.0);
        return p;
    }
};

// The deletion stands here because ss_score_work is a complete type in this file; a null pointer
// is fine for delete.
void ss_score_work_free(ss_score_work* w) { delete w; }

// Translates the parameter table into derivative matrices, once before the run. An entry that fits
// no existing matrix leaves its derivative null or zero instead of failing; false is returned when
// memory runs out. The matrices here must have their final dimensions and values, as the
// derivatives are not rebuilt during the run.
bool ss_score_prepare(ss_model& M, kf_state& S, ss_run_work& W)
{
    const int32_t m = M.m, k = M.k, p = std::max(M.p, 0), q = std::max(M.q, 0), r = std::max(M.r, 0);
    const int32_t n = std::min(M.npar, M.a);
    // c is the largest dimension that occurs, so any block of the step or the collapse takes at
    // most c * c doubles.
    const int64_t c = std::max({int64_t(m), int64_t(k), int64_t(S.w), int64_t(M.d), int64_t(q), int64_t(r), int64_t(1)});
    try {
        if (!W.sw) W.sw = new ss_score_work;
        ss_score_work& sw = *W.sw;
        sw.par.assign(size_t(std::max(n, 0)), sc_param{});
        const size_t per = size_t(2 * m * m + m * p + k * m + k * p + k * k);
        // Room for all six matrices per parameter, whatever its kind, and at the end the temporary
        // area. assign() zeroes it all, which alloc relies on. The vector must not be resized
        // afterwards, as par points into it.
        sw.mats.assign(per * sw.par.size() + size_t(2 * c * c) + 1, 0.0);
        sw.scratch.assign(size_t(48 * c * c + 16 * c + 16), 0.0);
    } catch (const std::bad_alloc&) {
        tl_errcode = 3900;
        return false;
    }
    ss_score_work& sw = *W.sw;
    double* next = sw.mats.data();
    double* tmp = next + (sw.mats.size() - size_t(2 * c * c) - 1);  // q x q, then q x m or r x k
    const tl_matrix* pt = M.obj[ssm::ptable];
    const double* ptd = M.dat[ssm::ptable];
    const int32_t prow = pt->u1;
    // Block form needs blockcov to be a single value equal to 1. Sigs is then treated as two
    // diagonal blocks, described by blk1 and blk2.
    const bool block = sc_flag(M, ssm::blockcov, 0) == 1 && M.obj[ssm::blockcov] && M.obj[ssm::blockcov]->u1 * int64_t(M.obj[ssm::blockcov]->u2) == 1;
    const bool hasR = M.rows(ssm::Rmat) > 0 && sc_is(M, ssm::Rmat, m, q);
    const bool hasPsi = M.rows(ssm::Psimat) > 0 && sc_is(M, ssm::Psimat, k, r);
    auto alloc = [&](int64_t cnt) {
        double* x = next;
        next += cnt;
        return x;
    };
    // Table entries are truncated; NaN or a value outside +-1e9 gives -1. As an index that becomes
    // -2 after the shift to base 0 and fails the tests for i >= 0 and cc >= 0.
    auto trunc_at = [&](int32_t row, int32_t j) -> int64_t {
        const double x = ptd[int64_t(row) * pt->u2 + j];
        if (!(x > -1e9 && x < 1e9)) return -1;
        return static_cast<int64_t>(std::trunc(x));
    };
    for (int32_t j = 0; j < n; ++j) {
        sc_param& P = sw.par[size_t(j)];
        // The column of ptable holds the kind and the 1-based row and column, plus a repeat count
        // h if there is a fourth row. Kinds 1 to 6 name an element of T, C, R, Z, D and Psi, 7 and
        // 8 a covariance, 9 and 10 the angle and the damping of a rotation in T.
        const int64_t kind = trunc_at(0, j), i = trunc_at(1, j) - 1, cc = trunc_at(2, j) - 1;
        const int64_t h = prow == 4 ? trunc_at(3, j) : 1;
        P.kind = int32_t(kind);
        if (kind == 1 || kind == 9 || kind == 10) {
            P.dT = alloc(int64_t(m) * m);
            if (kind == 1) {
                if (i >= 0 && cc >= 0 && i < m && cc < m) P.dT[i * m + cc] = 1;
            } else {
                // The rotation block is rho (cos l, sin l; -sin l, cos l), with l taken from blk1
                // and rho from blk2 at the same (i, cc) that places the block in T.
                const double* lam = sc_at(M, ssm::blk1, i, cc);
                const double* rho = sc_at(M, ssm::blk2, i, cc);
                if (lam && rho) {
                    const double l = *lam, rh = *rho, cs = std::cos(l), sn = std::sin(l);
                    double b[4];
                    if (kind == 10) {
                        // Derivative for rho: the plain rotation, times rho (1 - rho) if rho is
                        // the logistic function of the parameter. For rho = 0.9 and l = 0 the
                        // flagged block is 0.09 times the identity.
                        const double f = sc_flag(M, ssm::trflag, 9) != 0 ? rh * (1 - rh) : 1;
                        b[0] = cs * f, b[1] = sn * f, b[2] = -sn * f, b[3] = cs * f;
                    } else {
                        double f = rh;
                        // The factor l (1 - l / pi) belongs to a logistic map onto (0, pi); at l =
                        // pi / 2 it is pi / 4.
                        if (sc_flag(M, ssm::trflag, 8) != 0) f *= (1 - l / sc_PI) * l;
                        b[0] = -sn * f, b[1] = cs * f, b[2] = -cs * f, b[3] = -sn * f;
                    }
                    // The same derivative is repeated in h blocks down the diagonal, two rows
                    // apart: i = cc = 0 and h = 2 fill the blocks at (0, 0) and (2, 2). Blocks
                    // that would leave T are dropped.
                    for (int64_t blk = 0; blk < std::max<int64_t>(h, 1); ++blk) {
                        const int64_t r0 = i + 2 * blk, c0 = cc + 2 * blk;
                        if (r0 < 0 || c0 < 0 || r0 + 1 >= m || c0 + 1 >= m) break;
                        P.dT[r0 * m + c0] = b[0], P.dT[r0 * m + c0 + 1] = b[1];
                        P.dT[(r0 + 1) * m + c0] = b[2], P.dT[(r0 + 1) * m + c0 + 1] = b[3];
                    }
                }
            }
        } else if (kind == 2) {
            if (p > 0 && M.cols(ssm::Cmat) == p && M.rows(ssm::Cmat) == m) {
                P.dC = alloc(int64_t(m) * p);
                if (i >= 0 && cc >= 0 && i < m && cc < p) P.dC[i * p + cc] = 1;
            }
        } else if (kind == 4) {
            P.dZ = alloc(int64_t(k) * m);
            if (i >= 0 && cc >= 0 && i < k && cc < m) P.dZ[i * m + cc] = 1;
        } else if (kind == 5) {
            if (p > 0 && M.cols(ssm::Dmat) == p && M.rows(ssm::Dmat) == k) {
                P.dD = alloc(int64_t(k) * p);
                if (i >= 0 && cc >= 0 && i < k && cc < p) P.dD[i * p + cc] = 1;
            }
        } else if (kind == 3) {
            // Q = R Sigs R' depends on the loadings R, so the unit change in R goes straight into
            // dQ and no dR is kept. Kind 6 does the same for E = Psi Sige Psi'.
            if (hasR && sc_is(M, ssm::Sigs, q, q) && i >= 0 && cc >= 0 && i < m && cc < q) {
                P.dQ = alloc(int64_t(m) * m);
                sc_loading_deriv(m, q, M.dat[ssm::Rmat], M.dat[ssm::Sigs], i, cc, P.dQ);
            }
        } else if (kind == 6) {
            if (hasPsi && sc_is(M, ssm::Sige, r, r) && i >= 0 && cc >= 0 && i < k && cc < r) {
                P.dE = alloc(int64_t(k) * k);
                sc_loading_deriv(k, r, M.dat[ssm::Psimat], M.dat[ssm::Sige], i, cc, P.dE);
            }
        }
        // This is a separate test, not part of the chain above: in block form kind 8 first yields
        // dQ here and can then also yield dE below, when Sige is r x r.
        if (kind == 7 || (kind == 8 && block)) {
            // The derivative of Sigs (q x q), then dQ = R dSigs R'.
            double* dS = tmp;
            std::fill_n(dS, int64_t(q) * q, 0.0);
            if (block) {
                const int32_t which = kind == 7 ? 0 : 1;
                const int64_t nb = rec_blk(M, which ? ssm::nblk2 : ssm::nblk1);
                // The second block starts where the first ends. With sizes 2 and 3, kind 8 fills
                // rows and columns 2 to 4 of dS, counted from 0.
                const int64_t off = which ? rec_blk(M, ssm::nblk1) : 0;
                const int32_t cov = which ? ssm::blk2 : ssm::blk1, lf = which ? ssm::Lsige : ssm::Lsigs;
                if (nb > 0 && off >= 0 && off + nb <= q && sc_is(M, cov, nb, nb)) {
                    std::vector<double> blk(size_t(nb * nb), 0.0);
                    sc_cov_deriv(int32_t(nb), sc_flag(M, ssm::covform, kind - 1), sc_flag(M, ssm::trflag, kind - 1),
                                 M.dat[cov], sc_is(M, lf, nb, nb) ? M.dat[lf] : nullptr, int32_t(i), int32_t(cc),
                                 blk.data());
                    for (int64_t a = 0; a < nb; ++a)
                        for (int64_t b = 0; b < nb; ++b) dS[(off + a) * q + off + b] = blk[size_t(a * nb + b)];
                }
            } else if (sc_is(M, ssm::Sigs, q, q)) {
                sc_cov_deriv(q, sc_flag(M, ssm::covform, 6), sc_flag(M, ssm::trflag, 6), M.dat[ssm::Sigs],
                             sc_is(M, ssm::Lsigs, q, q) ? M.dat[ssm::Lsigs] : nullptr, int32_t(i), int32_t(cc), dS);
                // A repeat count makes the following diagonal elements share the variance: i = 1,
                // h = 3 and q = 5 copy the derivative at 1 to 2 and 3.
                if (h > 1 && i >= 0 && i < q)
                    for (int64_t l = 1; l < h && i + l < q; ++l) dS[(i + l) * q + i + l] = dS[i * q + i];
            }
            // Without R, Q is Sigs itself, which requires q == m. The product's work space starts
            // behind dS in tmp.
            if (hasR || q == m) {
                P.dQ = alloc(int64_t(m) * m);
                sc_sandwich(m, q, hasR ? M.dat[ssm::Rmat] : nullptr, dS, P.dQ, tmp + int64_t(q) * q);
            }
        }
        if (kind == 8 && r > 0 && sc_is(M, ssm::Sige, r, r)) {
            double* dS = tmp;
            std::fill_n(dS, int64_t(r) * r, 0.0);
            sc_cov_deriv(r, sc_flag(M, ssm::covform, 7), sc_flag(M, ssm::trflag, 7), M.dat[ssm::Sige],
                         sc_is(M, ssm::Lsige, r, r) ? M.dat[ssm::Lsige] : nullptr, int32_t(i), int32_t(cc), dS);
            // The temporary area is used again from its start, which is possible because dQ has
            // already been written to its own place.
            if (hasPsi || r == k) {
                P.dE = alloc(int64_t(k) * k);
                sc_sandwich(k, r, hasPsi ? M.dat[ssm::Psimat] : nullptr, dS, P.dE, tmp + int64_t(r) * r);
            }
        }
    }
    return true;
}

// Runs after kf_step and before the collapse, using what the step left in S: the prior covariance
// Pprev, the state zt, the innovations and the gain. On entry dstate and dpmat hold the
// derivatives of this period's prediction, on return those of the next one. Returns 1 when a
// diffuse index is out of range.
int ss_score_step(ss_model& M, kf_state& S, ss_run_work& W, const double* xp, double* score, int32_t scorecols)
{
    ss_score_work& sw = *W.sw;
    sw.used = 0;
    const int32_t m = M.m, k = M.k, w = S.w, d = M.d, T = M.nobs, p = std::max(M.p, 0);
    const int32_t n = int32_t(sw.par.size());
    const double tol = M.tol;
    const double* P = S.dat[kfs::Pprev];
    const double* LF = S.dat[kfs::Ffac];
    const double* F = S.dat[kfs::Fmat];
    const double* K = S.dat[kfs::gain];
    const double* e = S.dat[kfs::et];  // k x w, column 0 the data
    const double* v = S.dat[kfs::vt];
    const double* a = S.dat[kfs::zt];
    const double* Tm = M.dat[ssm::Tmat];
    const double* Z = M.dat[ssm::Zmat];
    const double* Zt = S.dat[kfs::FiZ];
    const bool augmented = d > 0 && w > 1;
    std::vector<int32_t> idx;
    if (augmented) {
        const double* di = M.dat[ssm::dindex];
        if (!di) return 1;
        idx.resize(size_t(d));
        for (int32_t j = 0; j < d; ++j) {
            // The same rule as in run_indexes: 1-based columns, with NaN rejected by the negated
            // test.
            if (!(di[j] >= 1 && di[j] < double(w) + 1)) return 1;
            idx[size_t(j)] = static_cast<int32_t>(di[j]);
        }
    }

    // Shared by the parameters: F^-1, B = I - F^-1 e e', P Z', T P, T P Z',
    // K F and the transposed factor.
    double* LFi = sw.take(size_t(k) * k);
    // The inverse is formed in place, so it works on a copy; LF itself is still needed for the
    // solves below. F^-1 then is LFi' LFi.
    std::memcpy(LFi, LF, sizeof(double) * size_t(k) * k);
    tlb_invlower_tol(k, LFi, 0);
    double* Finv = sw.take(size_t(k) * k);
    tlb_mat_tmul_acc(0, k, k, LFi, k, k, LFi, k, Finv, k);
    double* fe = sw.take(size_t(k));
    for (int32_t i = 0; i < k; ++i) {
        double x = 0;
        for (int32_t l = 0; l < k; ++l) x += Finv[int64_t(i) * k + l] * e[int64_t(l) * w];
        fe[i] = x;
    }
    // B folds the quadratic term into the trace: tr(F^-1 dF B) = tr(F^-1 dF) - e'F^-1 dF F^-1 e,
    // so one product per parameter serves both parts of the likelihood.
    double* B = sw.take(size_t(k) * k);
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) B[int64_t(i) * k + j] = (i == j ? 1.0 : 0.0) - fe[i] * e[int64_t(j) * w];
    double* LFt = sw.take(size_t(k) * k);
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) LFt[int64_t(i) * k + j] = LF[int64_t(j) * k + i];
    double* PZt = sw.take(size_t(m) * k);
    tlb_mat_mul_bt(m, m, k, P, Z, PZt);
    double* TP = sw.take(size_t(m) * m);
    tlb_mat_mul_acc(0, m, m, Tm, m, m, P, m, TP, m);
    double* TPZt = sw.take(size_t(m) * k);
    tlb_mat_mul_acc(0, m, m, Tm, m, k, PZt, k, TPZt, k);
    double* KF = sw.take(size_t(m) * k);
    tlb_mat_mul_acc(0, m, k, K, k, k, F, k, KF, k);
    double* v0 = sw.take(size_t(k));
    for (int32_t i = 0; i < k; ++i) v0[i] = v[int64_t(i) * w];
    double* Y = nullptr;
    if (augmented) {
        // Y = Z~ A, the standardized loadings of the diffuse columns.
        Y = sw.take(size_t(k) * d);
        for (int32_t i = 0; i < k; ++i)
            for (int32_t j = 0; j < d; ++j) {
                double x = 0;
                for (int32_t l = 0; l < m; ++l) x += Zt[int64_t(i) * m + l] * a[int64_t(l) * w + idx[size_t(j)] - 1];
                Y[int64_t(i) * d + j] = x;
            }
    }
    // Blocks up to mark are shared by the parameters. Going back to it at the start of each pass
    // reuses the scratch behind it, so its need does not grow with n.
    const size_t mark = sw.used;
    // kf_step has already advanced S.t, so the period just filtered is one row back.
    const int32_t row = S.t - 1;
    const bool last = S.t >= T;
    double* xt1 = nullptr;
    for (int32_t j = 0; j < n; ++j) {
        sw.used = mark;
        const sc_param& Pj = sw.par[size_t(j)];
        tl_matrix* dao = M.entry(ssm::dstate, j);
        tl_matrix* dPo = M.entry(ssm::dpmat, j);
        double* da = static_cast<double*>(dao->data);
        double* dP = static_cast<double*>(dPo->data);

        // 1. dv = -(dZ a + Z da) - dD x(t)
        double* dv = sw.take(size_t(k) * w);
        // The first argument tells how the product enters: 0 stores it, 1 adds, 2 stores the
        // negative and 3 subtracts. All w columns are handled, so the diffuse columns get
        // derivatives too, while the regressor term below touches the data column alone.
        tlb_mat_mul_acc(2, k, m, Z, m, w, da, w, dv, w);
        if (Pj.dZ) tlb_mat_mul_acc(3, k, m, Pj.dZ, m, w, a, w, dv, w);
        if (Pj.dD && xp)
            for (int32_t i = 0; i < k; ++i)
                for (int32_t l = 0; l < p; ++l) dv[int64_t(i) * w] -= Pj.dD[int64_t(i) * p + l] * xp[2 * l];
        // 2. dF = dZ P Z' + Z P dZ' + Z dP Z' + dE
        double* ZdP = sw.take(size_t(k) * m);
        tlb_mat_mul_acc(0, k, m, Z, m, m, dP, m, ZdP, m);
        double* dF = sw.take(size_t(k) * k);
        tlb_mat_mul_bt(k, m, k, ZdP, Z, dF);
        if (Pj.dZ) {
            double* dZPZ = sw.take(size_t(k) * k);
            tlb_mat_mul_acc(0, k, m, Pj.dZ, m, k, PZt, k, dZPZ, k);
            // Adds dZ P Z' and its transpose in one call, which covers both terms with dZ.
            tlb_mat_add_bt(1, k, dZPZ, k, dZPZ, k, dF, k);
        }
        if (Pj.dE) tlb_mat_add(k, k, dF, k, Pj.dE, k, dF, k);
        sc_symmetrize(k, dF);
        // 3. dK = (dT P Z' + T P dZ' - T P Z' F^-1 dF + T dP Z') F^-1
        double* X = sw.take(size_t(m) * k);
        double* dPZt = sw.take(size_t(m) * k);
        tlb_mat_mul_bt(m, m, k, dP, Z, dPZt);
        tlb_mat_mul_acc(0, m, m, Tm, m, k, dPZt, k, X, k);
        if (Pj.dT) tlb_mat_mul_acc(1, m, m, Pj.dT, m, k, PZt, k, X, k);
        if (Pj.dZ) {
            double* TPdZ = sw.take(size_t(m) * k);
            tlb_mat_mul_bt(m, m, k, TP, Pj.dZ, TPdZ);
            tlb_mat_add(m, k, X, k, TPdZ, k, X, k);
        }
        // This term comes from the inverse in the gain: d(F^-1) = -F^-1 dF F^-1. The right-hand
        // factor F^-1 is applied to the whole sum below.
        double* FdF = sw.take(size_t(k) * k);
        tlb_mat_mul_acc(0, k, k, Finv, k, k, dF, k, FdF, k);
        tlb_mat_mul_acc(3, m, k, TPZt, k, k, FdF, k, X, k);
        double* dK = sw.take(size_t(m) * k);
        tlb_mat_mul_acc(0, m, k, X, k, k, Finv, k, dK, k);
        // 4. G1 = LF^-1 dF, G2 = LF^-1 dv
        double* G1 = sw.take(size_t(k) * k);
        tlb_solvelower_tol(k, k, LF, k, dF, k, tol, G1, k);
        double* G2 = sw.take(size_t(k) * w);
        tlb_solvelower_tol(k, w, LF, k, dv, w, tol, G2, w);
        // 5. the period's score; W1 = F^-1 dF through the factor
        double* W1 = sw.take(size_t(k) * k);
        ss_solve_upper(k, k, LFt, k, G1, k, tol, W1, k);
        double g2v = 0;
        for (int32_t i = 0; i < k; ++i) g2v += G2[int64_t(i) * w] * v0[i];
        double* h = nullptr;
        // h = LF^-1 dF LF^-T v0, so h'v0 is the change of the squared innovations due to dF. G1 is
        // read by columns because dF is symmetric and G1' equals dF LF^-T.
        if (M.mode == 2 || augmented) {
            h = sw.take(size_t(k));
            for (int32_t i = 0; i < k; ++i) {
                double x = 0;
                for (int32_t l = 0; l < k; ++l) x += G1[int64_t(l) * k + i] * v0[l];
                h[i] = x;
            }
            tlb_solvelower_tol(k, 1, LF, k, h, 1, tol, h, 1);
        }
        if (M.mode == 2) {
            double hv = 0, tr = 0;
            for (int32_t i = 0; i < k; ++i) hv += h[i] * v0[i];
            for (int32_t i = 0; i < k; ++i) tr += W1[int64_t(i) * k + i];
            // Adds half the derivative of v0'v0. With F = 4, dF = 2, e = 2 and dv = 0.5, v0 is 1,
            // g2v 0.25 and h 0.5, so the contribution is 0.25 - 0.25 = 0.
            M.dat[ssm::dssr][j] += g2v - hv / 2;
            if (!std::isfinite(tr)) score[j] = MV_SYS;
            else score[j] -= tr / 2;
        } else {
            double tr = 0;
            for (int32_t i = 0; i < k; ++i)
                for (int32_t l = 0; l < k; ++l) tr += W1[int64_t(i) * k + l] * B[int64_t(l) * k + i];
            // For the same numbers B = 1 - 0.5 * 2 = 0, so the trace vanishes and the score is
            // -0.25. That agrees with -dF/(2F) - e dv/F + e^2 dF/(2 F^2).
            score[int64_t(row) * scorecols + j] = -tr / 2 - g2v;
        }
        // 6. the diffuse accumulations
        if (augmented) {
            double* dZt = sw.take(size_t(k) * m);
            if (Pj.dZ) tlb_solvelower_tol(k, m, LF, k, Pj.dZ, m, tol, dZt, m);
            double* rr = sw.take(size_t(m));
            double* vz = sw.take(size_t(m));
            // rr and vz gather what does not depend on the diffuse column, so the loop over q
            // below needs two inner products per column.
            for (int32_t l = 0; l < m; ++l) {
                double x = 0, y = 0;
                for (int32_t i = 0; i < k; ++i) {
                    const double z = Zt[int64_t(i) * m + l];
                    x += (h[i] - G2[int64_t(i) * w]) * z - v0[i] * dZt[int64_t(i) * m + l];
                    y += v0[i] * z;
                }
                rr[l] = x;
                vz[l] = y;
            }
            // dsd sums the derivative of s, the cross-products of the diffuse columns with the
            // data, which kf_collapse takes from Sa. It is added to over the periods and not
            // cleared here.
            double* dsd = M.dat[ssm::dsd];
            const int32_t acols = M.cols(ssm::dsd);
            for (int32_t q = 0; q < d; ++q) {
                const int32_t col = idx[size_t(q)] - 1;
                double x = 0;
                for (int32_t l = 0; l < m; ++l) x += rr[l] * a[int64_t(l) * w + col] - vz[l] * da[int64_t(l) * w + col];
                dsd[int64_t(q) * acols + j] += x;
            }
            double* dY = sw.take(size_t(k) * d);
            double* dZA = sw.take(size_t(k) * d);
            for (int32_t i = 0; i < k; ++i)
                for (int32_t q = 0; q < d; ++q) {
                    const int32_t col = idx[size_t(q)] - 1;
                    double x = 0, y = 0;
                    for (int32_t l = 0; l < m; ++l) {
                        x += Zt[int64_t(i) * m + l] * da[int64_t(l) * w + col];
                        y += dZt[int64_t(i) * m + l] * a[int64_t(l) * w + col];
                    }
                    dY[int64_t(i) * d + q] = x;
                    dZA[int64_t(i) * d + q] = y;
                }
            // N = LF^-1 dF LF^-T = LF^-1 G1'
            double* N = sw.take(size_t(k) * k);
            for (int32_t i = 0; i < k; ++i)
                for (int32_t l = 0; l < k; ++l) N[int64_t(i) * k + l] = G1[int64_t(l) * k + i];
            tlb_solvelower_tol(k, k, LF, k, N, k, tol, N, k);
            double* NY = sw.take(size_t(k) * d);
            tlb_mat_mul_acc(0, k, k, N, k, d, Y, d, NY, d);
            double* dS = static_cast<double*>(M.entry(ssm::dsdd, j)->data);
            // The derivative of Y'Y: dY and dZA carry the changes in A and Z, and Y'N Y the change
            // in F. With Y = 2, dY = 0.5, dZA = 0 and N = 0.25 the sum is 1 + 1 - 1 = 1. It uses
            // the old da, so it has to come before step 7.
            for (int32_t q = 0; q < d; ++q)
                for (int32_t u = 0; u < d; ++u) {
                    double x = 0;
                    for (int32_t i = 0; i < k; ++i) {
                        const double yq = Y[int64_t(i) * d + q], yu = Y[int64_t(i) * d + u];
                        x += dY[int64_t(i) * d + q] * yu + yq * dY[int64_t(i) * d + u] + dZA[int64_t(i) * d + q] * yu +
                             yq * dZA[int64_t(i) * d + u] - yq * NY[int64_t(i) * d + u];
                    }
                    dS[int64_t(q) * d + u] += x;
                }
        }
        // 7. the predicted state's derivative
        if (last) {
            std::fill_n(da, size_t(m) * w, 0.0);
            std::fill_n(dP, size_t(m) * m, 0.0);
            continue;
        }
        // The new value is built beside the old one, since T da reads da while the product is
        // formed.
        double* dan = sw.take(size_t(m) * w);
        tlb_mat_mul_acc(0, m, m, Tm, m, w, da, w, dan, w);
        if (Pj.dT) tlb_mat_mul_acc(1, m, m, Pj.dT, m, w, a, w, dan, w);
        tlb_mat_mul_acc(1, m, k, dK, k, w, e, w, dan, w);
        tlb_mat_mul_acc(1, m, k, K, k, w, dv, w, dan, w);
        if (Pj.dC && xp)
            for (int32_t i = 0; i < m; ++i)
                for (int32_t l = 0; l < p; ++l) dan[int64_t(i) * w] += Pj.dC[int64_t(i) * p + l] * xp[2 * l + 1];
        std::memcpy(da, dan, sizeof(double) * size_t(m) * w);
        // 8. dP = T dP T' + dT P T' + T P dT' + dQ - dK F K' - K F dK' - K dF K'
        double* TdP = sw.take(size_t(m) * m);
        tlb_mat_mul_acc(0, m, m, Tm, m, m, dP, m, TdP, m);
        double* out = sw.take(size_t(m) * m);
        tlb_mat_mul_bt(m, m, m, TdP, Tm, out);
        double* tmp = sw.take(size_t(m) * m);
        if (Pj.dT) {
            // dT P T' is formed as dT (T P)', which is valid because P is symmetric; the next call
            // adds it together with its transpose.
            tlb_mat_mul_bt(m, m, m, Pj.dT, TP, tmp);
            tlb_mat_add_bt(1, m, tmp, m, tmp, m, out, m);
        }
        if (Pj.dQ) tlb_mat_add(m, m, out, m, Pj.dQ, m, out, m);
        tlb_mat_mul_bt(m, k, m, dK, KF, tmp);
        tlb_mat_add_bt(3, m, tmp, m, tmp, m, out, m);
        double* KdF = sw.take(size_t(m) * k);
        tlb_mat_mul_acc(0, m, k, K, k, k, dF, k, KdF, k);
        tlb_mat_mul_bt(m, k, m, KdF, K, tmp);
        // K dF K' is symmetric by itself and is subtracted once, unlike the two terms with dK.
        for (int64_t l = 0; l < int64_t(m) * m; ++l) out[l] -= tmp[l];
        // dP feeds the next period, so the rounding asymmetry is removed here.
        sc_symmetrize(m, out);
        std::memcpy(dP, out, sizeof(double) * size_t(m) * m);
    }
    (void)xt1;
    return 0;
}

// Differentiates a - X'u and P + X'X from kf_collapse, using its L, u and X. It must run while
// dstate still has w columns, as da is addressed with that stride. Column 0 alone is updated;
// kf_write_back then drops the diffuse columns.
void ss_score_collapse(ss_model& M, kf_state& S, ss_run_work& W, const double* L, const double* u, const double* X,
                       const int32_t* idx)
{
    ss_score_work& sw = *W.sw;
    const int32_t m = M.m, d = M.d, w = S.w, n = int32_t(sw.par.size());
    const double tol = M.tol;
    const double* dsd = M.dat[ssm::dsd];
    const int32_t acols = M.cols(ssm::dsd);
    for (int32_t j = 0; j < n; ++j) {
        // The blocks of the last ss_score_step are no longer needed, so the scratch is used from
        // its start.
        sw.used = 0;
        double* da = static_cast<double*>(M.entry(ssm::dstate, j)->data);
        double* dP = static_cast<double*>(M.entry(ssm::dpmat, j)->data);
        const tl_matrix* dSo = M.entry(ssm::dsdd, j);
        if (!dSo || !dsd) continue;
        const double* dSdd = static_cast<const double*>(dSo->data);
        double* dX = sw.take(size_t(d) * m);  // L^-1 dA'
        for (int32_t q = 0; q < d; ++q)
            for (int32_t i = 0; i < m; ++i) dX[int64_t(q) * m + i] = da[int64_t(i) * w + idx[q] - 1];
        tlb_solvelower_tol(d, m, L, d, dX, m, tol, dX, m);
        double* du = sw.take(size_t(d));
        for (int32_t q = 0; q < d; ++q) du[q] = dsd[int64_t(q) * acols + j];
        tlb_solvelower_tol(d, 1, L, d, du, 1, tol, du, 1);
        // N = L^-1 (L^-1 dSdd)'
        double* G = sw.take(size_t(d) * d);
        tlb_solvelower_tol(d, d, L, d, dSdd, d, tol, G, d);
        double* N = sw.take(size_t(d) * d);
        for (int32_t q = 0; q < d; ++q)
            for (int32_t r = 0; r < d; ++r) N[int64_t(q) * d + r] = G[int64_t(r) * d + q];
        tlb_solvelower_tol(d, d, L, d, N, d, tol, N, d);
        double* Nu = sw.take(size_t(d));
        double* NX = sw.take(size_t(d) * m);
        tlb_mat_mul_acc(0, d, d, N, d, 1, u, 1, Nu, 1);
        tlb_mat_mul_acc(0, d, d, N, d, m, X, m, NX, m);
        // For d = m = 1 with Sdd = 4, A = 2 and s = 4, L = 2, X = 1 and u = 2. With dA = 1, ds = 2
        // and dSdd = 2, dX = 0.5, du = 1 and N = 0.5, so x = 1 + 1 - 1 = 1, the derivative of A s
        // / Sdd.
        for (int32_t i = 0; i < m; ++i) {
            double x = 0;
            for (int32_t q = 0; q < d; ++q)
                x += dX[int64_t(q) * m + i] * u[q] + X[int64_t(q) * m + i] * du[q] - X[int64_t(q) * m + i] * Nu[q];
            da[int64_t(i) * w] -= x;
        }
        // The same numbers give 0.5 + 0.5 - 0.5 = 0.5, the derivative of A^2 / Sdd. The sign is
        // plus, as the collapse adds the uncertainty of the diffuse elements to P.
        for (int32_t i = 0; i < m; ++i)
            for (int32_t l = 0; l < m; ++l) {
                double x = 0;
                for (int32_t q = 0; q < d; ++q)
                    x += dX[int64_t(q) * m + i] * X[int64_t(q) * m + l] + X[int64_t(q) * m + i] * dX[int64_t(q) * m + l] -
                         X[int64_t(q) * m + i] * NX[int64_t(q) * m + l];
                dP[int64_t(i) * m + l] += x;
            }
    }
}
