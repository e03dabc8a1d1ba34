/*
 * Computes and reports a Wald test from the matrices the last estimation left behind.
 * est_wald_test first settles the number of coefficients, the degrees of freedom and the scale,
 * then copies b, Rr and VCE into an rw_system and checks that their shapes agree. From there
 * rw_kept picks the coefficients, rw_departures builds h and A, and rw_invert inverts A and drops
 * constraints it cannot pivot on. The statistic is h' times that inverse times h, over s * q, and
 * rw_report prints and posts it. A negative d stands for no residual degrees of freedom throughout
 * and selects chi2 over F.
 */
#include "stats/regress/reg_wald.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/expr/est_results.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "numeric/dist_beta.h"
#include "numeric/gammadist.h"
#include "stats/regress/reg_fit.h"

namespace {

// Switches the matrix kind that lookups work under and puts the old one back on leaving the block,
// early returns included. The initializer of saved runs before the constructor body, so it catches
// the old value.
struct rw_kind_scope {
    int32_t saved = mat_cur_kind;
    explicit rw_kind_scope(int32_t k) { mat_cur_kind = k; }
    ~rw_kind_scope() { mat_cur_kind = saved; }
};

// The number of coefficients, residual degrees of freedom and scale of the
// last estimation: 0 or 301.
int32_t rw_wald_scale(int32_t* n, int32_t* d, double* s)
{
    const int32_t cls = est_last_class();
    auto length = [](const char* name) {
        int32_t len = -1;
        return obj_find(name, RES_K_EST, &len) ? len : -1;
    };
    auto e_df = [] {
        // Missing values sort at or above MV_SYS, so a missing e(df_r) becomes -1, which later
        // selects chi2.
        const double v = res_e_get_scalar("df_r");
        return v < MV_SYS ? static_cast<int32_t>(std::lround(v)) : -1;
    };
    switch (cls) {
    case 1:
    case 2:
    case 8:
    case 10: {
        // These classes take their degrees of freedom and scale from the kept reg_fit, not from
        // posted results; without such a record there is nothing to test.
        reg_fit f;
        if (!reg_fit_load(&f)) return 301;
        *n = length("regress");
        *d = f.df_r;
        *s = cls == 8 ? 1 : f.mse;
        return 0;
    }
    case 3:
    case 4: {
        // With factor variables a likelihood fit posts every column of its
        // model, base and omitted levels with a zero coefficient and a zero
        // row and column of variance, so its coefficients are those of e(b)
        // and no longer the parameters its settings count.
        *n = length("probit");
        // Leaves the switch with *n still negative, which the check after it turns into 301.
        if (*n < 0) break;
        mat_handle hb;
        rw_kind_scope ks(RES_K_EST);
        mat_lookup("_b", &hb);
        // Class 4 counts every cell of _b, so a 2 x 5 matrix means 10 coefficients; class 3 counts
        // the columns only. If the lookup finds no object, the length above stands.
        if (hb.object) *n = cls == 4 ? hb.rows * hb.cols : hb.cols;
        break;
    }
    case 6:
    case 7: *n = length("gamma"); break;
    case 9:
    case 11: {
        // The length found is that of one equation: 4 coefficients and k_eq = 3 make 12. A missing
        // k_eq counts as one equation.
        const double keq = res_e_get_scalar("k_eq");
        *n = length(cls == 9 ? "manova" : "zmanova") * (keq < MV_SYS ? static_cast<int32_t>(keq) : 1);
        break;
    }
    default: return 301;
    }
    if (*n < 0) return 301;
    *d = e_df();
    *s = 1;
    return 0;
}

// The constraints R b = r against the estimates: b, [R | r] (q0 x n + 1) and
// the coefficients' variance V.
struct rw_system {
    // w is the row width of R, n + 1, with r in column n. vcols is the row width of V and may
    // exceed n, so Vat must step by it.
    int32_t n = 0, q0 = 0, w = 0, vcols = 0;
    std::vector<double> b, R, V;
    double Rat(int32_t i, int32_t j) const { return R[static_cast<size_t>(i) * w + j]; }
    double Vat(int32_t i, int32_t j) const { return V[static_cast<size_t>(i) * vcols + j]; }
};

// The kept coefficients: with minimum, those the sweep of V pivots on, the
// ones no constraint mentions swept first.
int32_t rw_kept(const rw_system& y, bool minimum, std::vector<uint8_t>& keep)
{
    const int32_t n = y.n, q0 = y.q0;
    const auto ms = static_cast<size_t>(matsize);
    keep.assign(static_cast<size_t>(n), 1);
    if (minimum && n > 0) {
        // The list of columns to sweep first, ended by -1. With n = 4 and constraints on
        // coefficient 2 alone it reads 0, 1, 3, -1. The order matters: a constrained coefficient
        // that depends on the others then finds no pivot left.
        std::vector<int32_t> order;
        for (int32_t j = 0; j < n; ++j) {
            bool zero = true;
            for (int32_t i = 0; i < q0 && zero; ++i) zero = y.Rat(i, j) == 0;
            if (zero) order.push_back(j);
        }
        order.push_back(-1);
        // The sweep's workspace has rows matsize wide, so n must not exceed matsize; est_wald_test
        // checks this beforehand.
        std::vector<double> ws(ms * ms, 0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) ws[i * ms + j] = y.Vat(i, j);
        if (int32_t rc = mat_sweep_core(ws.data(), 0, n - 1, order.data(), -1)) return rc;
        // A zero left on the diagonal marks a coefficient the sweep did not pivot on.
        for (int32_t j = 0; j < n; ++j) keep[static_cast<size_t>(j)] = ws[j * ms + j] != 0;
    }
    return 0;
}

// The departures h = r - R b and their variance A = R V R' over the kept
// coefficients, a row of R V at a time, the lower triangle, then mirrored.
int32_t rw_departures(const rw_system& y, const std::vector<uint8_t>& keep, std::vector<double>& h,
                      std::vector<double>& A)
{
    const int32_t n = y.n, q0 = y.q0;
    h.assign(static_cast<size_t>(q0), 0);
    for (int32_t i = 0; i < q0; ++i) {
        double v = y.Rat(i, n);
        // The departure uses all the coefficients; keep affects only the variance.
        for (int32_t j = 0; j < n; ++j) v -= y.Rat(i, j) * y.b[static_cast<size_t>(j)];
        h[static_cast<size_t>(i)] = v;
    }
    A.assign(static_cast<size_t>(q0) * q0, 0);
    std::vector<double> t(static_cast<size_t>(n));
    for (int32_t i = 0; i < q0; ++i) {
        std::fill(t.begin(), t.end(), 0.0);
        for (int32_t l = 0; l < n; ++l) {
            const double r = y.Rat(i, l);
            // Rows of V for dropped coefficients are skipped here, and their columns stay 0 in t,
            // so they drop out of the product with R' too. For b0 - b1 = 0 with variances 4 and 9
            // and covariance 1, t is 3, -8 and A is 3 + 8 = 11.
            if (r == 0 || !keep[static_cast<size_t>(l)]) continue;
            for (int32_t k = 0; k < n; ++k)
                if (keep[static_cast<size_t>(k)]) t[static_cast<size_t>(k)] += r * y.Vat(l, k);
        }
        for (int32_t j = 0; j <= i; ++j) {
            double v = 0;
            for (int32_t k = 0; k < n; ++k) v += t[static_cast<size_t>(k)] * y.Rat(j, k);
            A[static_cast<size_t>(i) * q0 + j] = A[static_cast<size_t>(j) * q0 + i] = v;
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

// The inverse of A by the sweep into ws (matsize wide); each constraint it
// cannot pivot on is dropped with a note. q receives the constraints kept.
int32_t rw_invert(const std::vector<double>& A, int32_t q0, std::vector<double>& ws, int32_t* q)
{
    const auto ms = static_cast<size_t>(matsize);
    // At least one row is allocated even without constraints. The caller must ensure q0 <=
    // matsize, or the columns of one row would run into the next.
    ws.assign(ms * std::max<size_t>(static_cast<size_t>(q0), 1), 0);
    for (int32_t i = 0; i < q0; ++i)
        for (int32_t j = 0; j < q0; ++j) ws[i * ms + j] = A[static_cast<size_t>(i) * q0 + j];
    if (q0 > 0)
        if (int32_t rc = mat_sweep_inv(ws.data(), 0, q0 - 1, -1)) return rc;
    int32_t kept = 0, dropped = 0;
    for (int32_t i = 0; i < q0; ++i) {
        if (ws[i * ms + i] != 0) {
            ++kept;
            continue;
        }
        out_spaces(7);
        {
            out_level_scope lv(OUT_TEXT);
            out_textf("Constraint %d dropped\n", i + 1);
        }
        ++dropped;
        // The name counts the drops while the value is the constraint's number from 1: losing
        // constraints 2 and 4 posts dropped_1 = 2 and dropped_2 = 4.
        res_r_post_scalar(("dropped_" + std::to_string(dropped)).c_str(), RES_ORDINARY, i + 1);
    }
    res_r_post_scalar("drop", RES_ORDINARY, dropped ? 1 : 0);
    *q = kept;
    return 0;
}

// The test shown and posted: chi2 without residual degrees of freedom
// (d < 0), else F.
void rw_report(double F, int32_t q, int32_t d)
{
    double stat, p;
    out_newline();
    if (d < 0) {
        // F arrives already divided by q, so multiplying by q undoes that: F = 3 with q = 2 gives
        // chi2 = 6. A missing F is passed on as missing and not multiplied.
        stat = F < MV_SYS ? F * q : MV_SYS;
        p = stat < MV_SYS ? dist_chi2tail(stat, q) : MV_SYS;
        out_spaces(11);
        {
            out_level_scope lv(OUT_TEXT);
            out_textf("chi2(%3d) =", q);
        }
        {
            out_level_scope lv(OUT_RESULT);
            out_text(fmt_num("%8.2f", stat));
        }
        out_newline();
        out_spaces(9);
        {
            out_level_scope lv(OUT_TEXT);
            out_text("Prob > chi2 =");
        }
        res_r_post_scalar("chi2", RES_ORDINARY, stat);
    } else {
        stat = F;
        p = F < MV_SYS ? dist_ftail(F, q, d) : MV_SYS;
        out_spaces(7);
        {
            out_level_scope lv(OUT_TEXT);
            out_textf("F(%3d,%6d) =", q, d);
        }
        {
            out_level_scope lv(OUT_RESULT);
            out_text(fmt_num("%8.2f", F));
        }
        out_newline();
        out_spaces(12);
        {
            out_level_scope lv(OUT_TEXT);
            out_text("Prob > F =");
        }
        res_legacy_slots[5] = d;
        res_r_post_scalar("df_r", RES_ORDINARY, d);
        res_r_post_scalar("F", RES_ORDINARY, F);
    }
    {
        // In both branches the labels end at column 22, and %8.2f and %10.4f each have six
        // characters up to the decimal point, so the statistic and its p-value line up.
        out_level_scope lv(OUT_RESULT);
        out_text(fmt_num("%10.4f", p));
    }
    out_newline();
    res_legacy_slots[3] = q;
    res_r_post_scalar("df", RES_ORDINARY, q);
    res_r_post_scalar("p", RES_ORDINARY, p);
    res_legacy_slots[6] = stat;
    out_newline();
}

}  // namespace

int32_t est_wald_test(bool minimum, const char* matname)
{
    int32_t n = 0, d = 0;
    double s = 1;
    if (int32_t rc = rw_wald_scale(&n, &d, &s)) return err_rc(rc);
    if (n > matsize) return err_rc(908);
    rw_system y;
    // Sized by matsize and not n, since mat_get_vec is given no length to stop at.
    y.b.assign(static_cast<size_t>(std::max(matsize, 1)), 0);
    mat_handle hr, hv;
    {
        rw_kind_scope ks(RES_K_EST);
        if (mat_get_vec("_b", y.b.data())) return err_rc(908);
        mat_lookup("Rr", &hr);
        mat_lookup("VCE", &hv);
    }
    if (!hr.object || !hv.object) return err_rc(301);
    if (hv.type < 1 || hv.type > 3) return 9000;
    const int32_t q0 = hr.rows;
    y.n = n;
    y.q0 = q0;
    y.w = hr.cols;
    y.vcols = hv.cols;
    // R needs exactly one column more than there are coefficients, for r; VCE may be larger than n
    // x n, and only its leading block is used.
    if (y.w != n + 1 || hv.rows < n || hv.cols < n) return err_rc(503);
    y.R.assign(static_cast<size_t>(q0) * y.w, 0);
    mat_copy_out(&hr, y.R.data());
    y.V.assign(static_cast<size_t>(hv.rows) * hv.cols, 0);
    mat_copy_out(&hv, y.V.data());
    std::vector<uint8_t> keep;
    if (int32_t rc = rw_kept(y, minimum, keep)) return rc;
    std::vector<double> h, A;
    if (int32_t rc = rw_departures(y, keep, h, A)) return rc;
    if (matname && *matname && q0 > 0) {
        // Scaled in a copy, because A itself must stay unscaled: s is divided out again in the
        // statistic. The matrix keeps all q0 constraints, including any dropped below.
        std::vector<double> S(A);
        for (double& x : S) x *= s;
        rw_kind_scope ks(OBJ_MATRIX);
        mat_handle out;
        if (int32_t rc = mat_define(&out, matname, MAT_DENSE, q0, q0)) return rc;
        for (int32_t i = 0; i < q0; ++i)
            for (int32_t j = 0; j < q0; ++j) mat_put(&out, i, j, S[static_cast<size_t>(i) * q0 + j]);
    }
    if (q0 > matsize) return err_rc(908);
    std::vector<double> ws;
    int32_t q = 0;
    if (int32_t rc = rw_invert(A, q0, ws, &q)) return rc;
    // With every constraint dropped, or none given, nothing is left to test: df is posted as 0,
    // the statistic and p as missing, and no test is printed.
    if (q == 0) {
        res_legacy_slots[3] = 0;
        res_r_post_scalar("df", RES_ORDINARY, 0);
        if (d >= 0) {
            res_legacy_slots[5] = d;
            res_r_post_scalar("df_r", RES_ORDINARY, d);
            res_r_post_scalar("F", RES_ORDINARY, MV_SYS);
        } else {
            res_r_post_scalar("chi2", RES_ORDINARY, MV_SYS);
        }
        res_r_post_scalar("p", RES_ORDINARY, MV_SYS);
        return break_flag ? 1 : 0;
    }
    const auto ms = static_cast<size_t>(matsize);
    double W = 0;
    // The diagonal once and the upper triangle twice, as the inverse is symmetric. Dropped
    // constraints are not skipped, so the sum relies on the sweep leaving zeros in their rows and
    // columns.
    for (int32_t i = 0; i < q0; ++i) {
        W += h[static_cast<size_t>(i)] * h[static_cast<size_t>(i)] * ws[i * ms + i];
        for (int32_t j = i + 1; j < q0; ++j) W += 2 * h[static_cast<size_t>(i)] * h[static_cast<size_t>(j)] * ws[i * ms + j];
    }
    // A scale of 0, as from a zero mse, would divide by zero, so the statistic is reported as
    // missing. With W = 12, s = 2 and q = 3 it is 2.
    rw_report(s * q > 0 ? W / (s * q) : MV_SYS, q, d);
    return break_flag ? 1 : 0;
}
