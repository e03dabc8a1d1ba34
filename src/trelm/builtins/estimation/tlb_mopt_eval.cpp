// The model evaluators of the optimiser: logit and probit
// (mopt_binary_eval), ordered logit and probit (mopt_ordered_eval) and
// multinomial logit (mopt_mlogit_eval). Each pass over the observations
// gives the log likelihood and, by level, the gradient (d2: summed; e2: the
// scores of each observation, never weighted) and the Hessian. The value is
// set missing first and receives the log likelihood only when every
// observation was processed; a probability that cannot be formed stops the
// pass with the value missing, which is a failed evaluation, not an error.
// A binary model's term of one observation is the estimation engine's
// (binary_term), the one _logit and _probit use.
#include <algorithm>
#include <cmath>

#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "stats/likelihood/binary_term.h"
#include "trelm/builtins/estimation/tlb_mopt.h"

namespace {

enum class ev_form : uint8_t { d2, e2 };

// What every evaluator takes: level, y, X, the weights, b, v, and the
// derivative outputs g and H. Argument positions differ by evaluator.
struct ev_args {
    // Zero asks for the value alone, any other level adds g, and 2 or more adds H as well.
    int64_t level = 0;
    tl_matrix* y = nullptr;
    tl_matrix* X = nullptr;    // null or no columns: no regressors
    tl_matrix* off = nullptr;
    tl_matrix* W = nullptr;
    tl_matrix* b = nullptr;
    double* v = nullptr;
    tl_matrix* g = nullptr;
    tl_matrix* H = nullptr;
    // N comes from y, p from X (0 without regressors) and n from b; the evaluators check n against
    // p before they read a row.
    int64_t N = 0;
    int32_t p = 0;
    int32_t n = 0;
};

// A NaN or huge level becomes a large positive integer in mo_index and so asks for both
// derivatives.
bool ev_level(void* a, int64_t* level) { return mo_index(a, level); }

// y, a real matrix or view (3102, 3253).
bool ev_y(void* a, ev_args* e)
{
    if (!mo_real(a)) return false;
    e->y = static_cast<tl_matrix*>(a);
    e->N = e->y->u1;
    return true;
}

// A view is refused because the passes read the coefficients straight from the matrix's data.
bool ev_b(void* a, ev_args* e)
{
    if (!mo_real_array(a) || !tl_test_rowvector(static_cast<tl_matrix*>(a))) return false;
    e->b = static_cast<tl_matrix*>(a);
    e->n = e->b->u2;
    return true;
}

// A view is let through here; ev_outputs decides later whether its shape will do.
bool ev_g(void* a, ev_args* e)
{
    if (!mo_real(a)) return false;
    e->g = static_cast<tl_matrix*>(a);
    return true;
}

// H has to be an array, since it is resized and then filled through a raw pointer with n as its
// row stride.
bool ev_H(void* a, ev_args* e)
{
    if (!tl_test_matrix(a)) return false;
    auto* h = static_cast<tl_matrix*>(a);
    if (!tl_test_real(h) || !tl_test_array(h)) return false;
    e->H = h;
    return true;
}

// The regressors: a non-null target with columns must be real with N rows.
bool ev_X(ev_args* e)
{
    if (!e->X) return true;
    if (!tl_test_matrix(e->X)) return false;
    // An X without columns is turned into a null one, so later code has a single case for no
    // regressors. This comes before the row check, so the row count of such an X does not matter.
    if (e->X->u2 < 1) {
        e->X = nullptr;
        return true;
    }
    if (!tl_test_real(e->X)) return false;
    if (e->X->u1 != e->N) return mo_fail(3200);
    e->p = e->X->u2;
    return true;
}

bool ev_offset(const ev_args& e)
{
    if (!e.off) return true;
    if (!mo_target(e.off) || !tl_test_colvector(e.off)) return false;
    return e.off->u1 == e.N || mo_fail(3200);
}

// A single row is refused because ev_rows::weight indexes the weights by observation.
bool ev_weight(const ev_args& e) { return !e.W || mo_weight_target(e.W, e.N, false); }

// The derivative outputs: g as 1 x n (d2) or N x scols (e2; a view must be
// that already), H as n x n, both zeroed; only by level. Outputs must be
// apart from what the pass reads.
bool ev_outputs(int32_t m, const ev_args& e, ev_form form, int32_t scols, int32_t gpos, int32_t hpos,
                std::span<const tl_matrix* const> extra)
{
    int32_t outs[2];
    int32_t k = 0;
    if (e.level != 0) outs[k++] = gpos;
    if (e.level >= 2) outs[k++] = hpos;
    // X, off and W take up to three places and extra adds at most three in the calls below, so no
    // more than six are used.
    const tl_matrix* targets[8];
    int32_t t = 0;
    for (const tl_matrix* x : {static_cast<const tl_matrix*>(e.X), static_cast<const tl_matrix*>(e.off),
                               static_cast<const tl_matrix*>(e.W)})
        if (x) targets[t++] = x;
    for (const tl_matrix* x : extra) targets[t++] = x;
    // This has to come before the resizing below, which would otherwise discard the contents of an
    // input that doubles as an output. Only the outputs that the level asks for are checked.
    if (!mo_outputs_apart(m, std::span<const int32_t>(outs, size_t(k)), std::span<const tl_matrix* const>(targets, size_t(t))))
        return false;
    if (e.level != 0) {
        if (form == ev_form::d2) {
            if (!mo_remake(e.g, 1, e.n)) return false;
            mo_zero(e.g);
        } else if (e.g->cu3 == 0) {
            // mo_remake takes 32-bit sizes, so the 64-bit N is tested before it is narrowed.
            if (e.N > INT32_MAX) return mo_fail(3200);
            if (!mo_remake(e.g, static_cast<int32_t>(e.N), scols)) return false;
            // Rows after a stop are never written; they read as zeros.
            mo_zero(e.g);
        } else if (e.g->u1 != e.N || e.g->u2 != scols) {
            // A view is neither resized nor zeroed. The e2 passes therefore write their own zeros
            // wherever a score is 0.
            return mo_fail(3200);
        }
    }
    if (e.level >= 2) {
        if (!mo_remake(e.H, e.n, e.n)) return false;
        // The passes add into H, so it must start at zero.
        mo_zero(e.H);
    }
    return true;
}

// The row of X into x (p long) and xb = sum x b + off, no constant.
struct ev_rows {
    mo_data X, off, y;
    const double* w = nullptr;
    void set(const ev_args& e)
    {
        X.set(e.X);
        off.set(e.off);
        y.set(e.y);
        // The raw pointer relies on ev_weight having accepted W as a real column array of N rows.
        w = e.W ? static_cast<const double*>(e.W->data) : nullptr;
    }
    // Copies row r into x and gives sum x b in column order from start.
    double row_xb(int64_t r, double* x, const double* beta, double start) const
    {
        double s = start;
        // With a data pointer the row is read directly, otherwise element by element through at().
        // Both branches add the same products in the same order, so they give the same sum.
        if (X.d) {
            const double* xr = X.d + r * X.cols;
            for (int32_t k = 0; k < X.cols; ++k) {
                x[k] = xr[k];
                s += xr[k] * beta[k];
            }
        } else {
            for (int32_t k = 0; k < X.cols; ++k) {
                x[k] = X.at(r, k);
                s += x[k] * beta[k];
            }
        }
        if (off.given()) s += off.at(r, 0);
        return s;
    }
    double weight(int64_t r) const { return w ? w[r] : 1.0; }
};

// --- logit and probit ---------------------------------------------------------------

void mopt_binary_eval(int32_t m, bin_model model, ev_form form)
{
    // The order of the checks matters: ev_X compares rows with the N that ev_y sets, and the test
    // of n needs the p from ev_X and the length from ev_b. Nothing is resized until the shapes of
    // all inputs have been accepted.
    ev_args e;
    if (!ev_level(tl_arg_any(m, 1), &e.level) || !ev_y(tl_arg_any(m, 2), &e)) return;
    if (!mo_pointer(tl_arg_any(m, 3), &e.X) || !mo_pointer(tl_arg_any(m, 4), &e.off)) return;
    if (!mo_pointer(tl_arg_any(m, 5), &e.W) || !ev_b(tl_arg_any(m, 6), &e)) return;
    if (!mo_scalar(tl_arg_any(m, 7), &e.v)) return;
    if (!mo_real_array(tl_arg_any(m, 8)) || !tl_test_rowvector(tl_arg(m, 8))) return;
    if (!ev_g(tl_arg_any(m, 9), &e) || !ev_H(tl_arg_any(m, 10), &e)) return;
    tl_matrix* pp = tl_arg(m, 8);
    if (!ev_X(&e)) return;
    // b may have one element more than X has columns, and that last one is the constant. With 3
    // regressors, 4 elements mean a constant, 3 mean none, and another length is error 3200.
    if (e.n != e.p + 1 && e.n != e.p) return void(mo_fail(3200));
    if (!ev_offset(e) || !ev_weight(e)) return;
    {
        // Argument 8 is written whatever the level, so it is checked here on its own; ev_outputs
        // covers g and H.
        const int32_t outs[] = {8};
        const tl_matrix* t[3];
        int32_t k = 0;
        for (const tl_matrix* x : {e.X, e.off, e.W})
            if (x) t[k++] = x;
        if (!mo_outputs_apart(m, outs, std::span<const tl_matrix* const>(t, size_t(k)))) return;
    }
    if (!mo_remake(pp, 1, 4)) return;
    if (!ev_outputs(m, e, form, 1, 9, 10, {})) return;
    // Elements 0 and 1 count the observations beyond the bound with y zero and nonzero. Elements 2
    // and 3 sum their weights and stay 0 when no weights are given.
    mo_zero(pp);
    const int32_t n = e.n, p = e.p;
    const bool cons = p < n;
    mo_work x;
    if (!x.make(n)) return;
    // row_xb writes only the first p entries of x, so this 1 stays in place for the whole pass.
    if (cons) x.p[n - 1] = 1;

    ev_rows rows;
    rows.set(e);
    const double* b = static_cast<const double*>(e.b->data);
    // The constant goes into the sum as its starting value, because row_xb covers the columns of X
    // only.
    const double c = cons ? b[n - 1] : 0.0;
    double* ppd = static_cast<double*>(pp->data);
    double* g = e.level != 0 && form == ev_form::d2 ? static_cast<double*>(e.g->data) : nullptr;
    double* H = e.level >= 2 ? static_cast<double*>(e.H->data) : nullptr;
    mo_symacc acc;
    if (H && !acc.init(n, H, e.N)) return;
    const bool e2 = form == ev_form::e2;
    *e.v = MO_MISS;
    double L = 0;
    bool done = true, broke = false;
    for (int64_t r = 0; r < e.N; ++r) {
        // A break leaves the value missing and, further down, returns without setting a result.
        if (mo_break(1)) {
            broke = true;
            done = false;
            break;
        }
        const bool pos = rows.y.lin(r) != 0;
        double xb = rows.row_xb(r, x.p, b, c);
        const double w = rows.weight(r);
        // A missing predictor fails the evaluation; it is not beyond the bound.
        if (xb >= MO_MISS) {
            done = false;
            break;
        }
        // An observation beyond the bound is counted but adds nothing to L, g or H. In a weighted
        // pass, a nonzero y with weight 2 adds 1 to ppd[1] and 2 to ppd[3]. xb goes in by address,
        // so the term below uses whatever value the call leaves there.
        if (!bin_bound_xb(model, pos, &xb)) {
            ppd[pos ? 1 : 0] += 1;
            if (rows.w) ppd[pos ? 3 : 2] += w;
            // If g is a view it still holds old contents, so the skipped row needs its zero
            // written.
            if (e2 && e.level != 0) mo_put(e.g, r, 0, 0.0);
            continue;
        }
        // Within the bound the exponential and the probability are always
        // formed; only an undefined xb (from overflowing products) is not.
        if (std::isnan(xb)) {
            done = false;
            break;
        }
        const bin_term term = bin_term_at(model, bin_tail::complement, pos, xb);
        const double s = term.s, h = term.h;
        L += w * term.l;
        if (e.level != 0) {
            if (e2) mo_put(e.g, r, 0, s);
            else {
                // The derivative by xb becomes the gradient by multiplying with x, whose last
                // entry is the 1 of the constant if there is one.
                const double ws = w * s;
                for (int32_t k = 0; k < n; ++k) g[k] += ws * x.p[k];
            }
        }
        // acc takes the factor of x x'. The minus sign is there because h is the second derivative
        // of the log likelihood by xb with its sign reversed.
        if (H) acc.add(x.p, -(w * h));
    }
    // The flush must come before the mirroring, which copies what is in the upper triangle at that
    // moment.
    if (H) acc.flush();
    if (done) *e.v = L;
    if (broke) return;
    // Only the upper triangle has been accumulated. After a failed pass H holds partial sums and
    // is left unmirrored.
    if (H && !mo_miss(*e.v)) mo_mirror_upper(H, n);
    tl_result_empty(m);
}

// --- ordered logit and probit -------------------------------------------------------

enum class ord_model : uint8_t { logistic, normal };

// F, f = F' and f' = F'' at z, for the two distributions; exp(-|z|) never
// overflows.
struct ord_dist {
    double F, f, fp;
};
inline ord_dist ord_at(ord_model model, double z)
{
    if (model == ord_model::logistic) {
        const double e = num_exp(-num_fabs(z));
        // Forming the small tail as e / (1 + e) keeps its digits, which 1 - big would lose. At z =
        // 0, e is 1, both parts are 0.5, f is 0.25 and f' is 0.
        const double big = 1 / (1 + e), small = e / (1 + e);
        const double F = z >= 0 ? big : small;
        const double f = big * small;
        return {F, f, f * (1 - 2 * F)};
    }
    // The derivative of the normal density is -z times the density itself.
    const double f = dist_normalden(z);
    return {dist_normal(z), f, -z * f};
}

// pInfo's pointers: exactly want of them, none null (3200, 3010).
bool ev_info(void* a, int32_t want, tl_matrix** out)
{
    // The cast is valid only after mo_ptrvec has accepted the argument, which both callers see to
    // first.
    const auto* v = static_cast<const tl_matrix*>(a);
    if (int64_t(v->u1) * v->u2 != want) return mo_fail(3200);
    for (int32_t i = 0; i < want; ++i) {
        out[i] = mo_ptr_at(v, i);
        if (!out[i]) return mo_fail(3010);
    }
    return true;
}

// A real row array (3102, 3103, 3253, 3202).
bool ev_rowarray(const tl_matrix* t) { return tl_test_matrix(t) && tl_test_array(t) && tl_test_real(t) && tl_test_rowvector(t); }

void mopt_ordered_eval(int32_t m, ord_model model, ev_form form)
{
    // b holds the p coefficients followed by the K - 1 cutpoints. There is no constant, since the
    // cutpoints would absorb any shift of xb.
    ev_args e;
    if (!ev_level(tl_arg_any(m, 1), &e.level) || !ev_y(tl_arg_any(m, 2), &e)) return;
    if (!mo_pointer(tl_arg_any(m, 3), &e.X) || !mo_pointer(tl_arg_any(m, 4), &e.off)) return;
    if (!mo_pointer(tl_arg_any(m, 5), &e.W) || !ev_b(tl_arg_any(m, 6), &e)) return;
    if (!mo_scalar(tl_arg_any(m, 7), &e.v) || !mo_ptrvec(tl_arg_any(m, 8))) return;
    if (!ev_g(tl_arg_any(m, 9), &e) || !ev_H(tl_arg_any(m, 10), &e)) return;
    if (!ev_X(&e)) return;
    // The first pointer leads to the row of category values, the second to a pair that receives
    // the number and the total weight of almost certain observations.
    tl_matrix* info[2];
    if (!ev_info(tl_arg_any(m, 8), 2, info)) return;
    tl_matrix *cats = info[0], *cnt = info[1];
    if (!ev_rowarray(cats)) return;
    const int32_t K = cats->u2;
    // At least one cutpoint: every formula needs kappa_1.
    if (K < 2 || e.n != e.p + K - 1) return void(mo_fail(3200));
    if (!ev_rowarray(cnt)) return;
    if (cnt->u2 != 2) return void(mo_fail(3200));
    if (!ev_offset(e) || !ev_weight(e)) return;
    const int32_t p = e.p, n = e.n;
    // A score row has one derivative by xb, present only with regressors, and then one for each
    // cutpoint. With p = 2 and K = 4 that is 4 columns, although b has 5 elements.
    const int32_t scols = K - 1 + (p > 0 ? 1 : 0);
    const tl_matrix* const extra[] = {cats, cnt};
    if (!ev_outputs(m, e, form, scols, 9, 10, extra)) return;

    const double* b = static_cast<const double*>(e.b->data);
    const double* kap = b + p;
    // Cutpoints that do not rise strictly would give some category a probability of zero or less,
    // so the value is set missing and no pass is made. The negated comparison also rejects NaN.
    // With K = 2 there is one cutpoint and nothing to compare.
    for (int32_t i = 0; i + 1 < K - 1; ++i)
        if (!(kap[i + 1] > kap[i])) {
            *e.v = MO_MISS;
            tl_result_empty(m);
            return;
        }
    mo_work x;
    if (!x.make(std::max(p, 1))) return;
    double* cd = static_cast<double*>(cnt->data);
    cd[0] = cd[1] = 0;
    const double* cat = static_cast<const double*>(cats->data);
    ev_rows rows;
    rows.set(e);
    const bool e2 = form == ev_form::e2;
    double* g = e.level != 0 && !e2 ? static_cast<double*>(e.g->data) : nullptr;
    double* H = e.level >= 2 ? static_cast<double*>(e.H->data) : nullptr;
    mo_symacc acc;
    // acc covers only the p x p block of the coefficients, with n as the row stride. The entries
    // that involve cutpoints are added to H directly in the loop.
    if (H && p > 0 && !acc.init(p, H, e.N, n)) return;
    const int32_t c0 = p > 0 ? 1 : 0;  // first cutpoint column of a score row
    *e.v = MO_MISS;
    double L = 0;
    bool done = true, broke = false;
    for (int64_t r = 0; r < e.N; ++r) {
        if (mo_break(1)) {
            done = false;
            broke = true;
            break;
        }
        // An observation touches at most the two cutpoints around its category, so the other
        // columns need explicit zeros when g is a view.
        if (e2 && e.level != 0)
            for (int32_t k = 0; k < K - 1; ++k) mo_put(e.g, r, c0 + k, 0.0);
        const double yr = rows.y.lin(r);
        // y is compared with the first K - 1 values only, and whatever matches none of them falls
        // in category K. With K = 3, a match with cat[1] gives j = 2.
        int32_t j = K;  // 1-based category
        for (int32_t k = 0; k < K - 1; ++k)
            if (yr == cat[k]) {
                j = k + 1;
                break;
            }
        const double xb = rows.row_xb(r, x.p, b, 0.0);
        const double w = rows.weight(r);
        double P;
        if (model == ord_model::logistic) {
            // The first category has P = F(kappa_1 - xb), the last 1 - F(kappa_(K-1) - xb). Each
            // is written as one fraction, which avoids subtracting from 1.
            if (j == 1 || j == K) {
                const double ex = j == 1 ? num_exp(xb - kap[0]) : num_exp(kap[K - 2] - xb);
                if (mo_miss(ex)) {
                    done = false;
                    break;
                }
                P = 1 / (1 + ex);
            } else {
                // Each fraction is the probability of lying above a cutpoint, so the difference is
                // the share between the two. With cutpoints -1 and 1 and xb = 0 it is 0.7311 -
                // 0.2689 = 0.4621.
                const double el = num_exp(kap[j - 2] - xb), eu = num_exp(kap[j - 1] - xb);
                if (mo_miss(el) || mo_miss(eu)) {
                    done = false;
                    break;
                }
                P = 1 / (1 + el) - 1 / (1 + eu);
            }
        } else {
            // By symmetry 1 - F(z) equals F(-z), so the arguments are reversed for the upper tail
            // instead of subtracting from 1.
            if (j == 1) P = dist_normal(kap[0] - xb);
            else if (j == K) P = dist_normal(xb - kap[K - 2]);
            else P = dist_normal(xb - kap[j - 2]) - dist_normal(xb - kap[j - 1]);
        }
        // The negated test also catches NaN. It has to precede the divisions by P and the
        // logarithm.
        if (!(P > 0) || mo_miss(P)) {
            done = false;
            break;
        }
        // The terms at the infinite ends are 0.
        ord_dist up{1, 0, 0}, lo{0, 0, 0};
        if (j <= K - 1) up = ord_at(model, kap[j - 1] - xb);
        if (j >= 2) lo = ord_at(model, kap[j - 2] - xb);
        // fu is the derivative of ln P by kappa_j, and -fl the one by kappa_(j-1). With cutpoints
        // -1 and 1, xb = 0 and j = 2, both densities are 0.1966 and P is 0.4621, so fu and fl are
        // both 0.4255.
        const double fu = up.f / P, fl = lo.f / P;
        // With p = 2 and j = 2 these are 3 and 2. For j = K, iu equals n and lies past the end of
        // b, and for j = 1, il is not a cutpoint; the tests on j below keep both from being used.
        const int32_t iu = p + j - 1, il = p + j - 2;  // positions of kappa_j, kappa_(j-1) in b
        if (e.level != 0) {
            if (e2) {
                if (j <= K - 1) mo_put(e.g, r, c0 + j - 1, fu);
                if (j >= 2) mo_put(e.g, r, c0 + j - 2, -fl);
            } else {
                if (j <= K - 1) g[iu] += w * fu;
                if (j >= 2) g[il] -= w * fl;
            }
        }
        // xb enters both distribution arguments with a minus sign, so its derivative is the
        // negated sum of the two cutpoint derivatives, fu - fl.
        const double dxb = fl - fu;
        if (H) {
            double* Hd = H;
            // These are the derivatives of fu and of -fl by xb. Multiplied by x they give the
            // cross terms between coefficients and cutpoints.
            const double dxu = -up.fp / P + fu * (fu - fl);
            const double dxl = lo.fp / P - fl * (fu - fl);
            if (j <= K - 1) Hd[int64_t(iu) * n + iu] += w * (up.fp / P - fu * fu);
            if (j >= 2) Hd[int64_t(il) * n + il] += w * (-lo.fp / P - fl * fl);
            // il is less than iu, and the coefficient rows come before the cutpoint columns, so
            // all of these entries lie in the upper triangle.
            if (j >= 2 && j <= K - 1) Hd[int64_t(il) * n + iu] += w * fu * fl;
            for (int32_t k = 0; k < p; ++k) {
                const double wx = w * x.p[k];
                if (j <= K - 1) Hd[int64_t(k) * n + iu] += wx * dxu;
                if (j >= 2) Hd[int64_t(k) * n + il] += wx * dxl;
            }
        }
        if (P > 0.999999) {
            cd[0] += 1;
            cd[1] += w;
        }
        const double l = num_log(P);
        if (mo_miss(l)) {
            done = false;
            break;
        }
        L += w * l;
        if (p > 0) {
            if (e.level != 0) {
                if (e2) mo_put(e.g, r, 0, dxb);
                else
                    for (int32_t k = 0; k < p; ++k) g[k] += w * dxb * x.p[k];
            }
            if (H) {
                // This is the second derivative of ln P by xb, which multiplies x x' in the
                // coefficient block.
                const double d2 = (up.fp - lo.fp) / P - dxb * dxb;
                acc.add(x.p, w * d2);
            }
        }
    }
    if (H && p > 0) acc.flush();
    if (done) *e.v = L;
    if (broke) return;
    // The coefficient block from acc and the cutpoint entries from the loop are mirrored together,
    // over the full n x n matrix.
    if (H && !mo_miss(*e.v)) mo_mirror_upper(H, n);
    tl_result_empty(m);
}

// --- multinomial logit ----------------------------------------------------------------

void mopt_mlogit_eval(int32_t m, ev_form form)
{
    // This model takes no offset: e.off keeps its null default, so neither ev_outputs nor row_xb
    // uses one.
    ev_args e;
    if (!ev_level(tl_arg_any(m, 1), &e.level) || !ev_y(tl_arg_any(m, 2), &e)) return;
    if (!mo_pointer(tl_arg_any(m, 3), &e.X) || !mo_pointer(tl_arg_any(m, 4), &e.W)) return;
    if (!ev_b(tl_arg_any(m, 5), &e) || !mo_scalar(tl_arg_any(m, 6), &e.v)) return;
    if (!mo_ptrvec(tl_arg_any(m, 7))) return;
    if (!ev_g(tl_arg_any(m, 8), &e) || !ev_H(tl_arg_any(m, 9), &e)) return;
    if (!ev_X(&e)) return;
    // In order: the outcome values, the position of the base outcome, and the pair that receives
    // the number and total weight of almost certain observations.
    tl_matrix* info[3];
    if (!ev_info(tl_arg_any(m, 7), 3, info)) return;
    tl_matrix *outs = info[0], *base = info[1], *cnt = info[2];
    if (!ev_rowarray(outs)) return;
    const int32_t K = outs->u2;
    if (K < 2) return void(mo_fail(3200));
    const int32_t p = e.p, n = e.n;
    // b holds one block of mw coefficients for each outcome except the base. With K = 3 and p = 2,
    // n = 6 means a constant in each block and n = 4 none; n = 5 suggests a constant but fails the
    // product test below.
    const bool cons = int64_t(p) * (K - 1) < n;
    const int32_t mw = p + (cons ? 1 : 0);
    if (int64_t(mw) * (K - 1) != n) return void(mo_fail(3200));
    double B_d;
    if (!tl_test_matrix(base) || !tl_test_array(base) || !tl_test_real(base) || !tl_test_scalar(base)) return;
    B_d = static_cast<const double*>(base->data)[0];
    // The base is a 1-based position in outs, not an outcome value, and its fraction is dropped:
    // 2.7 gives B = 1. Written this way the test also rejects NaN.
    if (!(B_d >= 1 && B_d < double(K) + 1)) return void(mo_fail(3200));
    const auto B = static_cast<int32_t>(std::trunc(B_d)) - 1;
    if (!ev_rowarray(cnt)) return;
    if (cnt->u2 != 2) return void(mo_fail(3200));
    if (!ev_weight(e)) return;
    const tl_matrix* const extra[] = {outs, base, cnt};
    if (!ev_outputs(m, e, form, K - 1, 8, 9, extra)) return;
    mo_work x, u;
    if (!x.make(std::max(mw, 1)) || !u.make(K)) return;
    // The constant comes last in each block, and this entry survives the row copies, which fill
    // only the first p.
    if (cons) x.p[mw - 1] = 1;
    double* cd = static_cast<double*>(cnt->data);
    const double* out = static_cast<const double*>(outs->data);
    const double* b = static_cast<const double*>(e.b->data);
    ev_rows rows;
    rows.set(e);
    const bool e2 = form == ev_form::e2;
    double* g = e.level != 0 && !e2 ? static_cast<double*>(e.g->data) : nullptr;
    double* H = e.level >= 2 ? static_cast<double*>(e.H->data) : nullptr;
    *e.v = MO_MISS;
    cd[0] = cd[1] = 0;
    double L = 0;
    bool done = true, broke = false;
    for (int64_t r = 0; r < e.N; ++r) {
        if (mo_break(1)) {
            done = false;
            broke = true;
            break;
        }
        const double yr = rows.y.lin(r);
        int32_t k = -1;
        for (int32_t l = 0; l < K; ++l)
            if (yr == out[l]) {
                k = l;
                break;
            }
        // An outcome outside the list cannot be evaluated.
        if (k < 0) {
            done = false;
            break;
        }
        // Called only for copying the row into x. The sum is dropped, since each equation has its
        // own coefficients and is summed below.
        rows.row_xb(r, x.p, b, 0.0);
        const double w = rows.weight(r);
        double S = 0;
        bool ok = true;
        // l runs over all outcomes, t over the equations, which skip the base. With K = 3 and B =
        // 1, outcome 0 is equation 0 and outcome 2 is equation 1.
        for (int32_t l = 0, t = 0; l < K; ++l) {
            if (l == B) {
                // The base has a linear predictor fixed at 0, and exp(0) is 1.
                u.p[l] = 1;
            } else {
                const double* bl = b + int64_t(t++) * mw;
                double eta = 0;
                for (int32_t i = 0; i < mw; ++i) eta += x.p[i] * bl[i];
                u.p[l] = num_exp(eta);
                if (mo_miss(u.p[l])) {
                    ok = false;
                    break;
                }
            }
            S += u.p[l];
        }
        if (!ok) {
            done = false;
            break;
        }
        // S sums over all outcomes, the base included, so the probabilities add up to 1.
        const double pk = u.p[k] / S;
        if (pk > 0.999999) {
            cd[0] += 1;
            cd[1] += w;
        }
        const double lk = num_log(pk);
        if (mo_miss(lk)) {
            done = false;
            break;
        }
        if (e.level != 0) {
            for (int32_t l = 0, t = 0; l < K; ++l) {
                if (l == B) continue;
                const double pl = u.p[l] / S;
                // The derivative of ln pk by the predictor of outcome l: 1 - pl for the observed
                // outcome and -pl for the others.
                const double sl = (l == k ? 1.0 : 0.0) - pl;
                if (e2) mo_put(e.g, r, t, sl);
                else
                    for (int32_t i = 0; i < mw; ++i) g[int64_t(t) * mw + i] += w * sl * x.p[i];
                if (H) {
                    // Starting at l and t visits only the blocks on or to the right of the
                    // diagonal; the mirroring supplies the rest.
                    for (int32_t l2 = l, t2 = t; l2 < K; ++l2) {
                        if (l2 == B) continue;
                        const double p2 = u.p[l2] / S;
                        // The factor of x x' in this block is pl * p2 off the diagonal and pl * pl
                        // - pl on it. With weight 1 and pl = 0.25 the diagonal factor is 0.0625 -
                        // 0.25 = -0.1875.
                        const double c = w * (p2 * pl - (l2 == l ? pl : 0.0));
                        for (int32_t i = 0; i < mw; ++i) {
                            // Points at row i of equation t, at the first column of equation t2.
                            double* hrow = H + (int64_t(t) * mw + i) * n + int64_t(t2) * mw;
                            const double ci = c * x.p[i];
                            // A diagonal block is itself symmetric, so it starts at column i; a
                            // block off the diagonal is needed in full.
                            for (int32_t j = t2 == t ? i : 0; j < mw; ++j) hrow[j] += ci * x.p[j];
                        }
                        ++t2;
                    }
                }
                ++t;
            }
        }
        L += w * lk;
    }
    if (done) *e.v = L;
    if (broke) return;
    // The loop above wrote the upper triangle only, so the lower one is filled here once the value
    // is known to be usable.
    if (H && !mo_miss(*e.v)) mo_mirror_upper(H, n);
    tl_result_empty(m);
}

}  // namespace

// The public entries differ only in the name they register and in the model and form they pass on.
// The name is registered before any argument is checked.
void tlb__mopt_logit_d2(int32_t m)
{
    tl_bi_begin("_mopt_logit_d2()");
    mopt_binary_eval(m, bin_model::logit, ev_form::d2);
}
void tlb__mopt_logit_e2(int32_t m)
{
    tl_bi_begin("_mopt_logit_e2()");
    mopt_binary_eval(m, bin_model::logit, ev_form::e2);
}
void tlb__mopt_probit_d2(int32_t m)
{
    tl_bi_begin("_mopt_probit_d2()");
    mopt_binary_eval(m, bin_model::probit, ev_form::d2);
}
void tlb__mopt_probit_e2(int32_t m)
{
    tl_bi_begin("_mopt_probit_e2()");
    mopt_binary_eval(m, bin_model::probit, ev_form::e2);
}
// The four ordered entries share one argument layout, in which argument 8 is a pointer vector
// where the binary models have a result row.
void tlb__mopt_ologit_d2(int32_t m)
{
    tl_bi_begin("_mopt_ologit_d2()");
    mopt_ordered_eval(m, ord_model::logistic, ev_form::d2);
}
void tlb__mopt_ologit_e2(int32_t m)
{
    tl_bi_begin("_mopt_ologit_e2()");
    mopt_ordered_eval(m, ord_model::logistic, ev_form::e2);
}
void tlb__mopt_oprobit_d2(int32_t m)
{
    tl_bi_begin("_mopt_oprobit_d2()");
    mopt_ordered_eval(m, ord_model::normal, ev_form::d2);
}
void tlb__mopt_oprobit_e2(int32_t m)
{
    tl_bi_begin("_mopt_oprobit_e2()");
    mopt_ordered_eval(m, ord_model::normal, ev_form::e2);
}
// The multinomial entries have no offset argument, so from W onwards each position is one lower
// than in the other models.
void tlb__mopt_mlogit_d2(int32_t m)
{
    tl_bi_begin("_mopt_mlogit_d2()");
    mopt_mlogit_eval(m, ev_form::d2);
}
void tlb__mopt_mlogit_e2(int32_t m)
{
    tl_bi_begin("_mopt_mlogit_e2()");
    mopt_mlogit_eval(m, ev_form::e2);
}
