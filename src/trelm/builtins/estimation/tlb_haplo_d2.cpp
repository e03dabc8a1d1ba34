// The haplotype-pair model's per-observation log-likelihood, score and
// negative Hessian (_haplo_d2_work_u()): the contribution is log N - log
// D, N summing a pair term over the observation's compatible pairs and D
// over every possible pair. Vector arithmetic goes through the BLAS
// forwarders of tlb_semkern, whose own loops keep the reference order.
#include <cmath>
#include <cstring>
#include <span>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/vm/tlv_view.h"

namespace {

// One pair-term routine serves both sums: it exponentiates a linear predictor and adds the term,
// its gradient and its outer product to whichever accumulators it is given. For each observation
// the worker fills N from the listed pairs and D from a double loop over haplotypes, scales both
// to derivatives of logs and writes the differences. The checks must come first, since they bound
// the row and column indexes used later. Results go into the caller's matrices at the last row of
// the observation's block.
constexpr int32_t HD_POLL = 100;

// What the pair term needs besides the pair and its multiplier and offset.
struct hd_model {
    int order = 0;
    const double* codes = nullptr;
    int64_t K = 0, J = 0;
    int ct1 = 0, ct2 = 0;
    bool identity = false;
    const double* beta = nullptr;  // K + J: row S of B, then theta
    // Scratch space overwritten by every pair term; nothing may be kept in it between calls.
    double* x = nullptr;           // design buffer of K + J
};

// Where one sum of pair terms goes: its total, its gradient and Hessian on
// the design part (leading dimension ld), and optionally an extra total
// and gradient.
struct hd_acc {
    double* q;
    double* r;
    double* s;
    int64_t ld;
    double* p2 = nullptr;
    double* p3 = nullptr;
};

// The coding indicator of code cd for the pair (h1, h2).
inline double hd_coding(int ct, double cd, double h1, double h2)
{
    // Copies of cd in the pair, 0 to 2. One copy codes as 1, 0, 1, 1 under types 1, 2, 3 and the
    // default; two copies code as 2, 1, 1, 0.
    const int n = (h1 == cd) + (h2 == cd);
    switch (ct) {
    case 1: return n;
    case 2: return n == 2;
    case 3: return n >= 1;
    default: return n == 1;
    }
}

void hap_pair_term(const hd_model& md, double h1, double h2, double c, double d, const hd_acc& acc)
{
    const int64_t K = md.K, J = md.J, n = K + J;
    // Under identity an equal pair has two sources, independent and identical, and each adds its
    // own exponential.
    const int passes = h1 == h2 && md.identity ? 2 : 1;
    // Callers list a mixed pair in one order, so the weight 2 stands for both orders.
    const double wgt = h1 != h2 ? 2 : 1;
    double* x = md.x;
    for (int64_t j = 0; j < K; ++j) {
        if (c == 0) x[j] = 0;
        else if (md.ct2 == 0) x[j] = c * hd_coding(md.ct1, md.codes[j], h1, h2);
        else x[j] = c * hd_coding(j % 2 == 0 ? md.ct1 : md.ct2, md.codes[j], h1, h2);
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int64_t j = 1; j <= J; ++j) {
            const int eq = (h1 == double(j)) + (h2 == double(j));
            // For the pair (j, j) the first pass enters theta_j twice and the second once. A
            // haplotype numbered above J matches no column and adds nothing to the predictor.
            x[K + j - 1] = pass == 0 ? eq : eq == 2;
        }
        const double term = wgt * num_exp(tlb_blas_ddot(n, md.beta, 1, x, 1) + d);
        *acc.q += term;
        // The derivative of an exponential term is the term times x, and its second derivative the
        // term times the outer product of x, so both follow from the same vector.
        if (md.order >= 1) tlb_blas_daxpy(n, term, x, 1, acc.r, 1);
        if (acc.p2) {
            *acc.p2 += term;
            tlb_blas_daxpy(n, term, x, 1, acc.p3, 1);
        }
        if (md.order >= 2) tlb_blas_dger(n, n, term, x, 1, x, 1, acc.s, acc.ld);
    }
}

struct hd_args {
    const tl_matrix *Obs, *P, *y, *a, *B, *theta, *codes, *ctl;
    tl_matrix *ll, *score, *nhess;
    int64_t m = 0, K = 0, J = 0, L = 0, nobs = 0;
    int order = 0, ct1 = 0, ct2 = 0;
    bool identity = false, offset = false;
};

// Values outside the int range, missing and NaN included, become 0; a missing order thus asks for
// the log-likelihood alone.
inline int hd_int(double v) { return v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : 0; }

bool hd_check(int32_t argc, hd_args& A)
{
    static constexpr bool vec[12] = {false, false, false, true, true, false, true, true, true, true, false, false};
    for (int32_t k = 1; k <= 11; ++k) {
        void* p = tl_arg_any(argc, k);
        if (!tl_test_matrix(p)) return false;
        const auto* v = static_cast<const tl_matrix*>(p);
        // An absent offset is any value without rows.
        if (vec[k] && !(k == 4 && v->u1 == 0) && !tl_test_vector(v)) return false;
    }
    for (int32_t k = 1; k <= 11; ++k)
        if (!tl_test_real(tl_arg(argc, k))) return false;
    A.Obs = tl_arg(argc, 1);
    A.P = tl_arg(argc, 2);
    A.y = tl_arg(argc, 3);
    A.a = tl_arg(argc, 4);
    A.B = tl_arg(argc, 5);
    A.theta = tl_arg(argc, 6);
    A.codes = tl_arg(argc, 7);
    A.ctl = tl_arg(argc, 8);
    A.ll = tl_arg(argc, 9);
    A.score = tl_arg(argc, 10);
    A.nhess = tl_arg(argc, 11);
    // These three are read through raw pointers below and so must be plain arrays; the others go
    // through accessors that take a position.
    for (const tl_matrix* v : {A.Obs, A.codes, A.ctl})
        if (!tl_test_array(v)) return false;
    A.m = A.P->u1;
    const int64_t m = A.m;
    A.K = A.B->u2;
    A.J = tlk_count(A.theta);
    A.offset = A.a->u1 > 0;
    if (A.Obs->u1 < 1 || A.Obs->u2 != 2 || A.P->u1 < 1 || A.P->u2 != 3) return tl_bi_fail(3200);
    if (A.y->u1 != m || A.y->u2 != 1 || A.ll->u1 != m || A.ll->u2 != 1) return tl_bi_fail(3200);
    if (A.offset && (A.a->u1 != m || A.a->u2 != 1)) return tl_bi_fail(3200);
    if (tlk_count(A.ctl) != 4 || A.K < 1 || A.B->u1 != m || tlk_count(A.codes) != A.K) return tl_bi_fail(3200);
    const double* c = static_cast<const double*>(A.ctl->data);
    A.order = hd_int(std::trunc(c[0]));
    A.ct1 = hd_int(std::trunc(c[1]));
    A.ct2 = hd_int(std::trunc(c[2]));
    A.identity = hd_int(std::trunc(c[3])) != 0;
    // With coding type 2 the codes are read in pairs: an odd count would
    // read one past the list.
    if (A.ct2 != 0 && A.K % 2 != 0) return tl_bi_fail(3200);
    const double* o = static_cast<const double*>(A.Obs->data);
    A.nobs = A.Obs->u1;
    for (int64_t i = 0; i < A.nobs; ++i) {
        const double f = std::trunc(o[2 * i]), l = std::trunc(o[2 * i + 1]);
        // Blocks must hold at least one row and lie within P, which keeps the row indexes taken
        // from Obs in range.
        if (!(f >= 1) || !(f <= l) || !(l <= double(m))) return tl_bi_fail(3300);
    }
    // The offset, when present, adds a parameter of its own, stored in position 0 ahead of the K +
    // J design parameters.
    A.L = A.K + A.J + (A.offset ? 1 : 0);
    const int64_t L = A.L;
    if (A.order >= 1 && (A.score->u1 != m || A.score->u2 != L)) return tl_bi_fail(3200);
    // The Hessian is stored as one triangle per row: L = 4 needs 10 columns. Score and Hessian
    // shapes matter just when the order asks for them.
    if (A.order >= 2 && (A.nhess->u1 != m || A.nhess->u2 != L * (L + 1) / 2)) return tl_bi_fail(3200);
    return true;
}

inline void hd_put(tl_matrix* v, int64_t r, int64_t c, double x)
{
    if (v->cu3 == 0) tlk_d(v)[r * v->u2 + c] = x;
    else tl_view_put_real(v, static_cast<int32_t>(r), static_cast<int32_t>(c), x);
}

void bi_haplo_d2_work(int32_t argc)
{
    tl_bi_begin("_haplo_d2_work_u()");
    hd_args A;
    if (!hd_check(argc, A)) return;
    const int64_t K = A.K, J = A.J, L = A.L, n = K + J, off = A.offset ? 1 : 0;
    const int64_t hsize = A.order >= 2 ? L * L : 0;
    // One zeroed area: design buffer, beta, the two gradients, the extra
    // gradient, the two Hessian blocks.
    const int64_t total = 2 * n + 2 * L + n + 2 * hsize;
    gsa_work<double> work(total);
    if (!work.ok()) return;
    std::memset(work.get(), 0, sizeof(double) * static_cast<size_t>(total));
    double* x = work.get();
    double* beta = x + n;
    double* gN = beta + n;
    double* gD = gN + L;
    double* ex = gD + L;
    double* HN = ex + n;
    double* HD = HN + hsize;
    // Theta is the same for all observations and is set once; the first K entries of beta are
    // refilled per observation.
    for (int64_t j = 0; j < J; ++j) beta[K + j] = tl_real_at(A.theta, j);
    hd_model md;
    md.order = A.order;
    md.codes = static_cast<const double*>(A.codes->data);
    md.K = K;
    md.J = J;
    md.ct1 = A.ct1;
    md.ct2 = A.ct2;
    md.identity = A.identity;
    md.beta = beta;
    md.x = x;
    const double* obs = static_cast<const double*>(A.Obs->data);
    // Without identity a further haplotype J + 1 takes part as the reference, with no theta of its
    // own.
    const int64_t Jp = A.identity ? J : J + 1;
    for (int64_t i = 0; i < A.nobs; ++i) {
        if (gsa_poll(HD_POLL)) return;
        // Clears from gN to the end of the area. The design buffer and beta lie before it, so
        // theta survives.
        std::memset(gN, 0, sizeof(double) * static_cast<size_t>(2 * L + n + 2 * hsize));
        // S is the block's last row: y, the offset and the coefficients are read there, and the
        // outputs are written there.
        const int64_t first = static_cast<int64_t>(obs[2 * i]) - 1, S = static_cast<int64_t>(obs[2 * i + 1]) - 1;
        const double yS = tl_real_at(A.y, S);
        const double aS = A.offset ? tl_real_at(A.a, S) : 0;
        for (int64_t k = 0; k < K; ++k) beta[k] = tl_real_at(A.B, S * K + k);
        double Nsum = 0, Dsum = 0;
        // With an offset the design block starts at position (1, 1), leaving row and column 0 for
        // the offset's own derivatives.
        const hd_acc an{&Nsum, gN + off, HN + off * L + off, L};
        for (int64_t r = first; r <= S; ++r)
            hap_pair_term(md, tl_real_at(A.P, r * 3 + 1), tl_real_at(A.P, r * 3 + 2), yS, A.offset ? aS * yS : 0, an);
        const hd_acc ad{&Dsum, gD + off, HD + off * L + off, L};
        hd_acc ad2 = ad;
        ad2.p2 = gD;
        // Terms with multiplier 1 are the ones that depend on the offset: their total goes to
        // gD[0] as its derivative, and their design gradient to ex for the cross terms.
        ad2.p3 = ex;
        for (int64_t h1 = 1; h1 <= Jp; ++h1)
            for (int64_t h2 = h1; h2 <= Jp; ++h2) {
                // With an offset, D sums over both outcomes, multiplier 0 here and 1 below;
                // without one it uses the observation's own y.
                hap_pair_term(md, double(h1), double(h2), A.offset ? 0 : yS, 0, ad);
                if (A.offset) hap_pair_term(md, double(h1), double(h2), 1, aS, ad2);
            }
        hd_put(A.ll, S, 0, Nsum == 0 ? MV_SYS : num_log(Nsum) - num_log(Dsum));
        if (A.order < 1) continue;
        // A zero sum gets the factor 0, so the scaling below does not divide by zero.
        const double Ni = Nsum != 0 ? 1 / Nsum : 0, Di = Dsum != 0 ? 1 / Dsum : 0;
        tlb_blas_dscal(n, Ni, gN + off, 1);
        if (A.offset) {
            // The offset enters N as aS * yS in every term, so the derivative of log N in it is
            // exactly yS.
            gN[0] = yS;
            tlb_blas_dscal(n, Di, ex, 1);
        }
        tlb_blas_dscal(L, Di, gD, 1);
        for (int64_t k = 0; k < L; ++k) hd_put(A.score, S, k, gN[k] - gD[k]);
        if (A.order < 2) continue;
        tlb_blas_dscal(L * L, Ni, HN, 1);
        tlb_blas_dscal(L * L, Di, HD, 1);
        if (A.offset) {
            for (int64_t k = 0; k < L; ++k) HN[k] = HN[k * L] = yS * gN[k];
            // Design columns up to K vanish at multiplier 0, so gD already holds their offset
            // cross terms. Theta columns also collect terms from multiplier 0, so theirs come from
            // ex; with K = 2, column 3 takes ex[2].
            for (int64_t k = 0; k < L; ++k) HD[k] = HD[k * L] = k <= K ? gD[k] : ex[k - 1];
        }
        // The second derivative of a log is the scaled second derivative minus the outer product
        // of the scaled gradient, so both gradients must be scaled by now.
        tlb_blas_dger(L, L, -1, gD, 1, gD, 1, HD, L);
        tlb_blas_dger(L, L, -1, gN, 1, gN, 1, HN, L);
        int64_t col = 0;
        // Upper triangle row by row: for L = 3 the columns are (0,0), (0,1), (0,2), (1,1), (1,2),
        // (2,2). D minus N gives the negative Hessian of log N - log D.
        for (int64_t r = 0; r < L; ++r)
            for (int64_t c = r; c < L; ++c) hd_put(A.nhess, S, col++, HD[r * L + c] - HN[r * L + c]);
    }
    tl_result_empty(argc);
}

}  // namespace

std::span<const tlb_row> tlb_haplo_d2_rows()
{
    static constexpr tlb_row rows[] = {
        {"_haplo_d2_work_u", 2651, bi_haplo_d2_work, 1, 0, 11, 11},
    };
    return rows;
}
