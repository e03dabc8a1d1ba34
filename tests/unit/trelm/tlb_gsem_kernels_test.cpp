// The derivatives of the generalized SEM categorical and Gaussian kernels
// against central differences of their own log-likelihoods, with the
// entries an observation must leave alone, and the structural-model Hessian
// against J'HJ plus the curvature terms assembled densely from the same
// inputs.
#include <cmath>
#include <vector>

#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_builtin_fixture.h"

namespace {

// Compared exactly, this value tells an entry the kernel skipped from one it computed as 0.
constexpr double UNTOUCHED = 99;  // what the derivative outputs hold before a call

// The test holds its matrices across calls, so it changes inputs in place, calls again and reads
// the results from the output matrices, not from the stack.
class TlGsemKernels : public TlBuiltins {
protected:
    // A real matrix held as a variable for the whole test.
    tl_matrix* var(int32_t rows, int32_t cols, const std::vector<double>& xs = {})
    {
        tl_matrix* v = hold(tl_new_matrix(TL_REAL, rows, cols));
        set(v, xs.empty() ? std::vector<double>(size_t(rows) * size_t(cols), UNTOUCHED) : xs);
        return v;
    }
    // A 1 x n array of pointers to the targets (null elements allowed).
    tl_matrix* ptrs(const std::vector<tl_matrix*>& targets)
    {
        tl_matrix* v = tl_new_matrix(TL_POINTER, 1, static_cast<int32_t>(targets.size()));
        for (size_t k = 0; k < targets.size(); ++k)
            if (targets[k]) tl_ptr_slot_set(static_cast<void**>(v->data), int64_t(k), targets[k]);
        return hold(v);
    }
    // Fills from the first element in row order. xs must not be longer than the matrix; a shorter
    // one leaves the tail as it was.
    static void set(tl_matrix* v, const std::vector<double>& xs)
    {
        for (size_t k = 0; k < xs.size(); ++k) static_cast<double*>(v->data)[k] = xs[k];
    }
    static double at(const tl_matrix* v, int64_t k) { return static_cast<const double*>(v->data)[k]; }
    static std::vector<double> all(const tl_matrix* v) { return parts(v); }

    // Calls the built-in on the arguments (all held by the test); its code.
    int32_t call(const char* name, const std::vector<tl_matrix*>& args, int32_t fail_at = 0)
    {
        const auto m = static_cast<int32_t>(args.size());
        tl_function* f = make_fn("f", {1420, 1420, TL_OP_BUILTIN, builtin_number(name), m, TL_OP_RET});
        for (tl_matrix* a : args) ++a->lc;  // the stack's reference, released by the call
        output_capture cap(200);
        tl_call_depth = 0;
        for (tl_matrix* a : args) tl_push(a);
        tl_call_depth = -1;
        tl_errcode = tl_first_errcode = 0;
        tl_regs.bi_name = nullptr;
        // Armed after the function is built and the arguments are pushed, and disarmed right after
        // the run, so the refusal falls inside the built-in. 0 refuses nothing; 1 refuses the
        // first allocation.
        mem_fail_countdown = fail_at;
        tl_run_function(f, m);
        mem_fail_countdown = 0;
        tl_fn_destroy(f);
        const int32_t code = tl_first_errcode;
        tl_errcode = 0;
        drain();
        return code;
    }
};

// A central difference errs by about the square of the step, 1e-10, plus rounding of about 1e-16 /
// 1e-5 = 1e-11 for values near 1, so TOL leaves a wide margin.
constexpr double H_STEP = 1e-5;
constexpr double TOL = 2e-6;

// --- ordinal ----------------------------------------------------------------------

TEST_F(TlGsemKernels, OrdinalDerivativesAreThoseOfItsLogLikelihood)
{
    const std::vector<double> kappa = {-1, 0.3, 1.5};
    // Three cut points give four categories and four parameters, eta at 0 and the cut points at 1
    // to 3. The upper triangle of the Hessian then has 4 * 5 / 2 = 10 entries.
    const int32_t k = 3, n = k + 1, nh = n * (n + 1) / 2;
    tl_matrix *id = var(1, 1), *order = var(1, 1), *one = var(1, 1, {1}), *y = var(1, 1), *xb = var(1, 1);
    tl_matrix *zero = var(1, 1, {0}), *kap = var(1, k), *lnf = var(1, 1), *g = var(1, n), *h = var(1, nh);
    tl_matrix *ga = var(1, 1), *ha = var(1, 1);
    // lnf, or the gradient, at eta and kappa moved by d in parameter t.
    auto eval = [&](double eta, int32_t t, double d, int ord) {
        // Starting from a fresh copy keeps moves from adding up; t = 2 changes kv[1] from 0.3 to
        // 0.3 + d. The derivative outputs are refilled too, so an entry left by an earlier call
        // cannot pass for one written by this call.
        std::vector<double> kv = kappa;
        if (t > 0) kv[size_t(t - 1)] += d;
        set(kap, kv);
        set(xb, {t == 0 ? eta + d : eta});
        set(order, {double(ord)});
        set(g, std::vector<double>(size_t(n), UNTOUCHED));
        set(h, std::vector<double>(size_t(nh), UNTOUCHED));
        EXPECT_EQ(call("__gsem_eval_ordinal", {id, order, one, y, xb, zero, kap, lnf, g, h}), 0);
        return ord == 0 ? std::vector<double>{at(lnf, 0)} : all(g);
    };
    for (double link : {24, 25, 26})
        for (int32_t u = 1; u <= n; ++u)
            for (double eta : {0.2, -0.8}) {
                set(id, {link});
                set(y, {double(u)});
                // Parameter 0 is eta, t the cut point kappa_t; category u
                // involves kappa_{u-1} and kappa_u where they exist.
                auto involved = [&](int32_t t) { return t == 0 || t == u - 1 || t == u; };
                // Order 2 gives lnf, gradient and Hessian in one call. They are copied out at once
                // because the difference calls below overwrite the same matrices.
                eval(eta, 0, 0, 2);
                const std::vector<double> g0 = all(g), h0 = all(h);
                const double lnf0 = at(lnf, 0);
                for (int32_t t = 0; t < n; ++t) {
                    const double fd = (eval(eta, t, H_STEP, 0)[0] - eval(eta, t, -H_STEP, 0)[0]) / (2 * H_STEP);
                    if (involved(t)) EXPECT_NEAR(g0[size_t(t)], fd, TOL) << link << " u " << u << " t " << t;
                    else EXPECT_EQ(g0[size_t(t)], UNTOUCHED) << link << " u " << u << " t " << t;
                }
                for (int32_t s = 0; s < n; ++s) {
                    // Column s of the Hessian is the change in the analytic gradient, itself
                    // checked above, when parameter s moves. Skipped gradient entries would
                    // difference to 0, so pairs that are not involved are compared with UNTOUCHED
                    // instead.
                    const std::vector<double> gp = eval(eta, s, H_STEP, 1), gm = eval(eta, s, -H_STEP, 1);
                    for (int32_t r = 0; r <= s; ++r) {
                        const double hv = h0[size_t(gsem_vech_pos(n, r, s))];
                        if (involved(r) && involved(s))
                            EXPECT_NEAR(hv, (gp[size_t(r)] - gm[size_t(r)]) / (2 * H_STEP), TOL)
                                << link << " u " << u << " (" << r << "," << s << ")";
                        else
                            EXPECT_EQ(hv, UNTOUCHED) << link << " u " << u << " (" << r << "," << s << ")";
                    }
                }
                // The adaptive form: the same lnf and eta derivatives.
                set(xb, {eta});
                set(kap, kappa);
                set(order, {2});
                // The difference loops left eta, kappa and the order changed, hence the resets.
                // The comparisons are exact, so both forms must reach the same bits; element 0 of
                // g0 and h0 belongs to eta.
                ASSERT_EQ(call("__gsem_Aeval_ordinal", {id, order, one, y, xb, zero, kap, lnf, ga, ha}), 0);
                EXPECT_EQ(at(lnf, 0), lnf0);
                EXPECT_EQ(at(ga, 0), g0[0]);
                EXPECT_EQ(at(ha, 0), h0[0]);
            }
}

// --- multinomial logit -------------------------------------------------------------

TEST_F(TlGsemKernels, MlogitDerivativesAreThoseOfItsLogLikelihood)
{
    // Three linear predictors serve four outcomes, as the base outcome has none. g and h are not
    // refilled between calls here, because every entry is compared with a difference and none is
    // expected to be skipped.
    const int32_t q = 3, nh = q * (q + 1) / 2;
    const std::vector<double> eta0 = {0.3, -0.5, 1.1};
    tl_matrix *id = var(1, 1, {27}), *order = var(1, 1), *one = var(1, 1, {1}), *y = var(1, 1), *base = var(1, 1);
    tl_matrix *xb = var(1, q), *off = var(1, q, {0.1, 0, -0.2}), *lnf = var(1, 1), *g = var(1, q), *h = var(1, nh);
    auto eval = [&](int32_t t, double d, int ord) {
        std::vector<double> e = eta0;
        e[size_t(t)] += d;
        set(xb, e);
        set(order, {double(ord)});
        EXPECT_EQ(call("__gsem_eval_mlogit", {id, order, one, y, base, xb, off, lnf, g, h}), 0);
        return ord == 0 ? std::vector<double>{at(lnf, 0)} : all(g);
    };
    // The base is tried as the first, an inner and the last outcome, and y passes through the base
    // itself each time.
    for (double b : {1, 3, 4})
        for (int32_t u = 1; u <= q + 1; ++u) {
            set(base, {b});
            set(y, {double(u)});
            eval(0, 0, 2);
            const std::vector<double> g0 = all(g), h0 = all(h);
            for (int32_t t = 0; t < q; ++t) {
                const double fd = (eval(t, H_STEP, 0)[0] - eval(t, -H_STEP, 0)[0]) / (2 * H_STEP);
                EXPECT_NEAR(g0[size_t(t)], fd, TOL) << "base " << b << " y " << u << " t " << t;
                const std::vector<double> gp = eval(t, H_STEP, 1), gm = eval(t, -H_STEP, 1);
                for (int32_t r = 0; r <= t; ++r)
                    EXPECT_NEAR(h0[size_t(gsem_vech_pos(q, r, t))], (gp[size_t(r)] - gm[size_t(r)]) / (2 * H_STEP), TOL)
                        << "base " << b << " y " << u << " (" << r << "," << t << ")";
            }
        }
}

// --- multivariate Gaussian ----------------------------------------------------------

// The inverse of the observed block of Sigma, set at its rows and columns,
// and ln det of that block plus the normalising term: W_k and c_k.
void gauss_pattern(const std::vector<double>& S, const std::vector<int>& obs, std::vector<double>* W, double* c)
{
    // S is p x p by rows, and its observed block must be symmetric and positive definite. For obs
    // {1, 0, 1} and the Sigma of the test below, ix is {0, 2} and the block has diagonal 2 and 1
    // with 0.3 beside it: the pivots are 2 and 1 - 0.09 / 2 = 0.955, the determinant 1.91.
    const int p = int(obs.size());
    std::vector<int> ix;
    for (int j = 0; j < p; ++j)
        if (obs[size_t(j)]) ix.push_back(j);
    const int m = int(ix.size());
    // Gauss-Jordan on [A | I].
    std::vector<double> A(size_t(m * 2 * m), 0);
    for (int r = 0; r < m; ++r) {
        for (int s = 0; s < m; ++s) A[size_t(r * 2 * m + s)] = S[size_t(ix[size_t(r)] * p + ix[size_t(s)])];
        A[size_t(r * 2 * m + m + r)] = 1;
    }
    double logdet = 0;
    for (int col = 0; col < m; ++col) {
        // No rows are swapped: a positive definite block has positive pivots, so each can be a
        // divisor, its logarithm exists, and the product of all of them is the determinant.
        const double piv = A[size_t(col * 2 * m + col)];
        logdet += std::log(piv);
        for (int s = 0; s < 2 * m; ++s) A[size_t(col * 2 * m + s)] /= piv;
        for (int r = 0; r < m; ++r) {
            if (r == col) continue;
            // Copied out because the loop below sets this very element to 0 at s = col, while
            // later columns still need the factor.
            const double f = A[size_t(r * 2 * m + col)];
            for (int s = 0; s < 2 * m; ++s) A[size_t(r * 2 * m + s)] -= f * A[size_t(col * 2 * m + s)];
        }
    }
    W->assign(size_t(p * p), 0);
    // The right half now holds the inverse. For obs {1, 0, 1} it goes to elements 0, 2, 6 and 8 of
    // W; the rows and columns of unobserved outcomes stay 0.
    for (int r = 0; r < m; ++r)
        for (int s = 0; s < m; ++s) (*W)[size_t(ix[size_t(r)] * p + ix[size_t(s)])] = A[size_t(r * 2 * m + m + s)];
    *c = logdet + m * std::log(2 * M_PI);
}

TEST_F(TlGsemKernels, GaussianDerivativesAreThoseOfItsLogDensity)
{
    const int p = 3, nv = p * (p + 1) / 2, D = p + nv, nh = D * (D + 1) / 2;
    const std::vector<double> Sigma = {2, 0.5, 0.3, 0.5, 1.5, -0.4, 0.3, -0.4, 1};
    // Row 1 sees every outcome, row 2 lacks outcome 2 (its y there is
    // missing and must not matter).
    const std::vector<std::vector<int>> masks = {{1, 1, 1}, {1, 0, 1}};
    const std::vector<double> ys = {1.2, -0.3, 0.8, 0.4, MV_SYS, -1.1}, xbs = {0.5, 0.1, -0.2, -0.3, 0.7, 0.2};
    tl_matrix *order = var(1, 1), *mask = var(2, p, {1, 1, 1, 1, 0, 1}), *y = var(2, p, ys), *xb = var(2, p);
    tl_matrix *npat = var(1, 1, {2}), *pat = var(2, 1, {1, 2}), *c = var(1, 2), *W1 = var(p, p), *W2 = var(p, p);
    tl_matrix *W = ptrs({W1, W2}), *sel = var(nv, 1, std::vector<double>(size_t(nv), 1)), *off = var(2, p);
    tl_matrix *lnf = var(2, 1), *g = var(2, D), *h = var(2, nh), *ga = var(2, p), *ha = var(2, nv);
    // Parameters 0..p-1 the means, then the elements (a, b), a <= b, in vech order.
    std::vector<std::pair<int, int>> ab;
    for (int a = 0; a < p; ++a)
        for (int b = a; b < p; ++b) ab.emplace_back(a, b);
    // The kernel takes the inverse and constant of each pattern, not Sigma, so a move in Sigma
    // reaches it by rebuilding both. A mean moves in both data rows at once, so one call serves
    // the difference for either row. t = -1 moves nothing.
    auto eval = [&](int t, double d, int ord) {
        std::vector<double> S = Sigma, x = xbs;
        if (t >= 0 && t < p) {
            x[size_t(t)] += d;
            x[size_t(p + t)] += d;
        } else if (t >= p) {
            auto [a, b] = ab[size_t(t - p)];
            S[size_t(a * p + b)] += d;
            // An off-diagonal element is one parameter stored twice, so both copies must move: t =
            // 4 is (0, 1) and changes S[1] and S[3]. Moving one alone would break the symmetry and
            // give another derivative.
            if (a != b) S[size_t(b * p + a)] += d;
        }
        std::vector<double> w1, w2;
        double c1, c2;
        gauss_pattern(S, masks[0], &w1, &c1);
        gauss_pattern(S, masks[1], &w2, &c2);
        set(W1, w1);
        set(W2, w2);
        set(c, {c1, c2});
        set(xb, x);
        set(off, std::vector<double>(size_t(2 * p), 0));
        set(order, {double(ord)});
        set(g, std::vector<double>(size_t(2 * D), UNTOUCHED));
        set(h, std::vector<double>(size_t(2 * nh), UNTOUCHED));
        EXPECT_EQ(call("__gsem_eval_gaussian", {order, mask, y, xb, npat, pat, c, W, sel, off, lnf, g, h}), 0);
        return ord == 0 ? std::vector<double>{at(lnf, 0), at(lnf, 1)} : all(g);
    };
    eval(-1, 0, 2);
    const std::vector<double> g0 = all(g), h0 = all(h);
    for (int i = 0; i < 2; ++i) {
        const std::vector<int>& o = masks[size_t(i)];
        // A covariance parameter counts as seen when both its outcomes are observed. The second
        // row therefore sees parameters 0, 2, 3, 5 and 8: two means and the elements (0, 0), (0,
        // 2) and (2, 2).
        auto seen = [&](int t) { return t < p ? o[size_t(t)] != 0 : o[size_t(ab[size_t(t - p)].first)] && o[size_t(ab[size_t(t - p)].second)]; };
        for (int t = 0; t < D; ++t) {
            const double gv = g0[size_t(i * D + t)];
            if (!seen(t)) {
                EXPECT_EQ(gv, UNTOUCHED) << "row " << i << " t " << t;
                continue;
            }
            const double fd = (eval(t, H_STEP, 0)[size_t(i)] - eval(t, -H_STEP, 0)[size_t(i)]) / (2 * H_STEP);
            EXPECT_NEAR(gv, fd, TOL) << "row " << i << " t " << t;
        }
        for (int s = 0; s < D; ++s) {
            const std::vector<double> gp = eval(s, H_STEP, 1), gm = eval(s, -H_STEP, 1);
            for (int r = 0; r <= s; ++r) {
                // A mean row is written when its outcome and those of the
                // other parameter are observed; a covariance row when its own
                // outcomes are.
                const bool written = r < p ? seen(r) && seen(s) : seen(r);
                // A covariance row is written across its later columns even where the column's
                // parameter is not seen. In the second data row, r = 3 is (0, 0) and s = 4 is (0,
                // 1): moving the latter leaves the observed block alone, the two gradients agree,
                // and the entry must be 0 within TOL.
                const double hv = h0[size_t(i * nh + gsem_vech_pos(D, r, s))];
                if (written)
                    EXPECT_NEAR(hv, (gp[size_t(i * D + r)] - gm[size_t(i * D + r)]) / (2 * H_STEP), TOL)
                        << "row " << i << " (" << r << "," << s << ")";
                else
                    EXPECT_EQ(hv, UNTOUCHED) << "row " << i << " (" << r << "," << s << ")";
            }
        }
    }
    // The adaptive form gives the mean part of the same derivatives.
    eval(-1, 0, 2);
    set(off, std::vector<double>(size_t(2 * p), 0));
    set(ga, std::vector<double>(size_t(2 * p), UNTOUCHED));
    set(ha, std::vector<double>(size_t(2 * nv), UNTOUCHED));
    const std::vector<double> lnf0 = all(lnf), ge = all(g), he = all(h);
    ASSERT_EQ(call("__gsem_Aeval_gaussian", {order, mask, y, xb, npat, pat, c, W, off, lnf, ga, ha}), 0);
    EXPECT_EQ(all(lnf), lnf0);
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < p; ++r) {
            // Rows of ga and ha are 3 and 6 long, those of g and h 9 and 45, so a pair's place is
            // worked out for each triangle size. Both sides started as UNTOUCHED, so equality also
            // covers the missing outcome, which neither form writes.
            EXPECT_EQ(at(ga, i * p + r), ge[size_t(i * D + r)]) << i << " " << r;
            for (int s = r; s < p; ++s)
                EXPECT_EQ(at(ha, i * nv + gsem_vech_pos(p, r, s)), he[size_t(i * nh + gsem_vech_pos(D, r, s))]) << i << " " << r << s;
        }
}

// --- the structural model's chain rule --------------------------------------------------

// --- Break and work space ------------------------------------------------------------

// A pending Break stops every kernel at its first row with code 1, and a
// kernel whose work space cannot be had fails with 3900; neither writes.
TEST_F(TlGsemKernels, BreakAndRefusedWorkSpaceLeaveTheOutputAlone)
{
    auto one = [&](double x) { return var(1, 1, {x}); };
    struct Case {
        const char* name;
        std::vector<tl_matrix*> args;
        tl_matrix* out;
        bool allocates;
    };
    tl_matrix *W = one(1), *o[16];
    for (tl_matrix*& v : o) v = one(-7);
    // The structural case has one equation and no free path. With first derivatives 2 and 3 and
    // second derivatives 11, 13 and 17, the formula of the last test gives 2 * 2 * 11 = 44, 2 * 3
    // * 13 = 78 and 3 * 3 * 17 = 153, all different from the -7 placed in the output.
    const Case cases[] = {
        {"__gsem_vec2mat", {one(1), one(5), o[0]}, o[0], false},
        {"__gsem_mat2vec", {one(1), one(5), o[1]}, o[1], true},
        {"__gsem_accum_mat2vec", {one(1), one(5), o[2]}, o[2], false},
        {"__gsem_accum_vechmat2mat", {one(1), one(5), o[3]}, o[3], false},
        {"__qform_in_vech_rows", {o[4], one(2)}, o[4], true},
        {"__gsem_XL", {o[5], one(1), one(1), one(0), one(1), one(1)}, o[5], false},
        {"__gsem_dXL", {o[6], one(1), one(0), one(1), one(1), one(1)}, o[6], false},
        {"__gsem_xpSy", {o[7], one(1), one(1), one(1), one(1)}, o[7], false},
        {"__gsem_eval_ordinal", {one(25), one(0), one(1), one(1), one(0), one(0), one(0), o[8], one(0), one(0)}, o[8], false},
        {"__gsem_Aeval_ordinal", {one(25), one(0), one(1), one(1), one(0), one(0), one(0), o[9], one(0), one(0)}, o[9], false},
        {"__gsem_eval_mlogit", {one(27), one(0), one(1), one(1), one(1), one(0), one(0), o[10], one(0), one(0)}, o[10], false},
        {"__gsem_Aeval_gaussian", {one(0), one(1), one(1), one(0), one(1), one(1), one(0), ptrs({W}), one(0), o[11], one(0), one(0)}, o[11], true},
        {"__gsem_eval_gaussian", {one(0), one(1), one(1), one(0), one(1), one(1), one(0), ptrs({W}), one(1), one(0), o[12], one(0), one(0)}, o[12], true},
        {"__gsem_deriv__gauss_sm_d2L", {one(0), one(1), one(1), var(1, 0), one(2), var(1, 0), one(3), var(1, 0), var(1, 0), var(1, 0), var(1, 0), var(1, 2, {5, 7}), var(1, 3, {11, 13, 17}), var(1, 3, {-7, -7, -7})}, nullptr, true},
        {"__gsem_irls_res", {one(2), one(1), one(1), one(0), one(1), o[13]}, o[13], true},
        {"__gsem_ll_constant", {one(7), one(1), one(3), o[14]}, o[14], false},
    };
    for (const Case& c : cases) {
        tl_matrix* out = c.out ? c.out : c.args.back();
        const std::vector<double> before = all(out);
        break_flag = 1;
        EXPECT_EQ(call(c.name, c.args), 1) << c.name;
        break_flag = 0;
        EXPECT_EQ(all(out), before) << c.name;
        if (!c.allocates) continue;
        EXPECT_EQ(call(c.name, c.args, 1), 3900) << c.name;
        EXPECT_EQ(all(out), before) << c.name;
        // A plain run on the same arguments succeeds and changes the output, so the comparisons
        // above cannot pass merely because there was nothing to write.
        EXPECT_EQ(call(c.name, c.args), 0) << c.name;
        EXPECT_NE(all(out), before) << c.name;
    }
}

// Reproducible inputs: element k of an argument.
double wiggle(int arg, int64_t k) { return std::sin(1.7 * double(arg) + 0.61 * double(k) + 0.3); }

// Runs the kernel without and with random effects and rebuilds each entry from a dense J. The
// inputs are arbitrary numbers and need not fit one model, since just the algebra is compared; R,
// for one, is given and not derived from eq_beta.
TEST_F(TlGsemKernels, StructuralHessianIsJHJPlusCurvatureTerms)
{
    for (bool re : {false, true}) {
        const int64_t N = 3, Z = 2, bh = 3, be = Z + bh;
        const std::vector<double> eq_beta = {0, 0.5, 0.7, 0};  // paths at (1,2) and (2,1)
        // Path k is the nonzero element of eq_beta at row rk[k] and column sk[k], counted from 0;
        // the zeros are not parameters.
        const std::vector<int> rk = {0, 1}, sk = {1, 0};
        const int64_t c = 2, bg = 3;
        const std::vector<int64_t> nX = {2, 1}, nRE = re ? std::vector<int64_t>{1, 2} : std::vector<int64_t>{0, 0};
        const int64_t bw = 3, b = re ? 3 : 0, a7 = re ? 1 : 0, a8 = re ? 2 : 0, bf = 2;
        // Without random effects bc is 2 + 3 + 2 = 7, and a row of d2L has 28 entries; with them
        // it is 2 + 3 + 3 + 1 + 2 + 2 = 13, and 91 entries.
        const int64_t bc = c + bw + b + a7 + a8 + bf;
        const std::vector<double> R = {1, 0.2, 0.3, 1.1};
        int arg = 0;
        auto fill = [&](int64_t r, int64_t cc) {
            std::vector<double> v(size_t(r * cc));
            ++arg;
            for (int64_t k = 0; k < r * cc; ++k) v[size_t(k)] = wiggle(arg, k);
            return var(static_cast<int32_t>(r), static_cast<int32_t>(cc), v);
        };
        tl_matrix *dmdb = fill(N, c * Z), *dmdg = fill(N, bw * Z), *dSdb = fill(bh, c), *dSdP = fill(bh, bf);
        tl_matrix *d2mdb2 = fill(N, bg * Z), *d2mdbdg = fill(N, c * bw * Z), *d2Sdb2 = fill(bh, bg);
        tl_matrix *d2SdbdP = fill(bh, bf * c), *dLdmS = fill(N, be), *d2LdmS = fill(N, be * (be + 1) / 2);
        tl_matrix* d2L = var(static_cast<int32_t>(N), static_cast<int32_t>(bc * (bc + 1) / 2));
        tl_matrix* l1 = fill(N, 1);
        tl_matrix* l2 = fill(N, 2);
        tl_matrix *m1 = fill(N, a7), *m2 = fill(N, a7), *s1 = fill(N, a8), *s2 = fill(N, a8);
        std::vector<tl_matrix*> args = {var(2, 2, eq_beta), var(2, 2, R), var(1, 2, {2, 1})};
        if (re) {
            for (tl_matrix* v : {var(2, 1, {1, 2}), var(1, 1, {1}), ptrs({l1, l2}), ptrs({m1, m2}), ptrs({s1, s2})})
                args.push_back(v);
        }
        for (tl_matrix* v : {dmdb, dmdg, dSdb, dSdP, d2mdb2, d2mdbdg, d2Sdb2, d2SdbdP, dLdmS, d2LdmS, d2L}) args.push_back(v);
        ASSERT_EQ(call("__gsem_deriv__gauss_sm_d2L", args), 0);

        // The parameters in order: kind b(eta) g(amma) l(ambda) p m(ean) v(ariance).
        struct prm {
            char kind;
            int64_t idx, eq;
        };
        std::vector<prm> par;
        for (int64_t k = 0; k < c; ++k) par.push_back({'b', k, 0});
        // The g and l parameters alternate by equation: with random effects the order is g0 g1 l0
        // for the first and g2 l0 l1 for the second. The index of g runs on across equations, as
        // dmdg is laid out, while that of l restarts because each equation has its own matrix.
        for (int64_t e = 0, t = 0; e < Z; ++e) {
            for (int64_t n = 0; n < nX[size_t(e)]; ++n) par.push_back({'g', t++, e});
            for (int64_t n = 0; n < nRE[size_t(e)]; ++n) par.push_back({'l', n, e});
        }
        for (int64_t k = 0; k < bf; ++k) par.push_back({'p', k, 0});
        for (int64_t k = 0; k < a7; ++k) par.push_back({'m', k, 0});
        for (int64_t k = 0; k < a8; ++k) par.push_back({'v', k, 0});
        ASSERT_EQ(int64_t(par.size()), bc);
        const tl_matrix* pl[] = {l1, l2};
        const tl_matrix* pm[] = {m1, m2};
        const tl_matrix* ps[] = {s1, s2};
        for (int64_t j = 0; j < N; ++j) {
            // Dense J (be x bc) and the random-effect blocks after R.
            std::vector<double> J(size_t(be * bc), 0);
            auto Jat = [&](int64_t r, int64_t q) -> double& { return J[size_t(r * bc + q)]; };
            // Keeps the derivatives of the two means for l, m and v parameters, which the
            // curvature term at the end reads again; it stays 0 for other kinds.
            std::vector<std::vector<double>> block(size_t(bc), std::vector<double>(size_t(Z), 0));
            for (int64_t q = 0; q < bc; ++q) {
                const prm& t = par[size_t(q)];
                // A path moves means and variances, so it fills both parts of its column; g fills
                // the mean rows and p the variance rows. The variance derivatives carry no index
                // j, being shared by the data rows.
                if (t.kind == 'b') {
                    for (int64_t i = 0; i < Z; ++i) Jat(i, q) = at(dmdb, j * c * Z + t.idx * Z + i);
                    for (int64_t s = 0; s < bh; ++s) Jat(Z + s, q) = at(dSdb, s * c + t.idx);
                } else if (t.kind == 'g') {
                    for (int64_t i = 0; i < Z; ++i) Jat(i, q) = at(dmdg, j * bw * Z + t.idx * Z + i);
                } else if (t.kind == 'p') {
                    for (int64_t s = 0; s < bh; ++s) Jat(Z + s, q) = at(dSdP, s * bf + t.idx);
                } else {
                    // An l parameter enters one equation, an m or v parameter both, and R then
                    // spreads the effect. For eq = 1 and a value x, raw is {0, x} and the block
                    // {0.3x, 1.1x}.
                    std::vector<double> raw(size_t(Z), 0);
                    if (t.kind == 'l') raw[size_t(t.eq)] = at(pl[t.eq], j * nRE[size_t(t.eq)] + t.idx);
                    for (int64_t e = 0; e < Z && t.kind != 'l'; ++e)
                        raw[size_t(e)] = t.kind == 'm' ? at(pm[e], j * a7 + t.idx) : at(ps[e], j * a8 + t.idx);
                    for (int64_t i = 0; i < Z; ++i) {
                        double s = 0;
                        for (int64_t e = 0; e < Z; ++e) s += raw[size_t(e)] * R[size_t(e * Z + i)];
                        block[size_t(q)][size_t(i)] = s;
                        Jat(i, q) = s;
                    }
                }
            }
            std::vector<double> H(static_cast<size_t>(be * be)), gv(static_cast<size_t>(be));
            for (int64_t r = 0; r < be; ++r) {
                gv[size_t(r)] = at(dLdmS, j * be + r);
                for (int64_t s = 0; s < be; ++s) H[size_t(r * be + s)] = at(d2LdmS, j * be * (be + 1) / 2 + gsem_vech_pos(be, r, s));
            }
            for (int64_t q1 = 0; q1 < bc; ++q1)
                for (int64_t q2 = q1; q2 < bc; ++q2) {
                    double want = 0;
                    for (int64_t r = 0; r < be; ++r)
                        for (int64_t s = 0; s < be; ++s) want += Jat(r, q1) * H[size_t(r * be + s)] * Jat(s, q2);
                    const prm &t1 = par[size_t(q1)], &t2 = par[size_t(q2)];
                    // Curvature is added just for pairs with a path. Paths come first in par and
                    // q1 <= q2, so testing the first of the pair is enough.
                    if (t1.kind == 'b') {
                        const int64_t k = t1.idx;
                        if (t2.kind == 'b') {
                            // Place of the pair in the triangle of path pairs: (0, 0), (0, 1) and
                            // (1, 1) are 0, 1 and 2. The expression is written for c = 2.
                            const int64_t qq = k == 0 ? t2.idx : c + (t2.idx - 1);
                            for (int64_t i = 0; i < Z; ++i) want += at(d2mdb2, j * bg * Z + qq * Z + i) * gv[size_t(i)];
                            for (int64_t s = 0; s < bh; ++s) want += at(d2Sdb2, s * bg + qq) * gv[size_t(Z + s)];
                        } else if (t2.kind == 'g') {
                            for (int64_t i = 0; i < Z; ++i)
                                want += at(d2mdbdg, j * c * bw * Z + (k * bw + t2.idx) * Z + i) * gv[size_t(i)];
                        } else if (t2.kind == 'p') {
                            for (int64_t s = 0; s < bh; ++s) want += at(d2SdbdP, s * bf * c + k * bf + t2.idx) * gv[size_t(Z + s)];
                        } else {
                            // No second derivatives are passed for these pairs; the term is formed
                            // from R and the block. For path 0 it is row 0 of R times element 1 of
                            // the block, weighted by the gradient of the means.
                            for (int64_t i = 0; i < Z; ++i)
                                want += R[size_t(rk[size_t(k)] * Z + i)] * block[size_t(q2)][size_t(sk[size_t(k)])] * gv[size_t(i)];
                        }
                    }
                    // Nothing is differenced here: both sides are sums of products of the same
                    // inputs, so the tolerance can be near rounding level.
                    EXPECT_NEAR(at(d2L, j * bc * (bc + 1) / 2 + gsem_vech_pos(bc, q1, q2)), want, 1e-12)
                        << (re ? "19" : "14") << " args, row " << j << " (" << q1 << "," << q2 << ")";
                }
        }
    }
}

}  // namespace
