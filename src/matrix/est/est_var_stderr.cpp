/*
 * Builds variances from named matrices: the commands sum quadratic forms A V B' whose outer
 * factors come from Kronecker products of matrices indexed by step. Scratch matrices are defined
 * through a vse_work_set, whose destructor drops them on every return, while inputs and results
 * must exist before the call and are looked up by name or by prefix and index. The first nonzero
 * code ends a command. var_fstd and var_sfevdstd clear their result first; var_fevdstd adds to
 * mse, omegas and the z3 and z6 rows left by the call before, so it must run once for each im1,
 * rising from 0.
 */
#include "matrix/est/est_var_stderr.h"

#include <cstdio>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "matrix/mat/mat_gmat.h"
#include "matrix/matrix.h"

namespace {

// The work matrices a command defined, dropped on every way out.
class vse_work_set {
public:
    ~vse_work_set()
    {
        for (const std::string& n : names_) mat_drop(n.c_str());
    }
    int32_t define(const std::string& name, int32_t rows, int32_t cols)
    {
        mat_handle h;
        mat_cur_kind = 9;
        const int32_t rc = mat_define(&h, name.c_str(), MAT_DENSE, rows, cols);
        // Only a name whose define succeeded is recorded, so the destructor drops nothing that
        // this set did not make, and a command that fails halfway through its defines still gives
        // back the earlier ones.
        if (rc == 0) names_.push_back(name);
        return rc;
    }

private:
    std::vector<std::string> names_;
};

std::string vse_indexed(const std::string& prefix, int32_t k)
{
    char num[16];
    std::snprintf(num, sizeof num, "%d", k);
    return prefix + num;
}

int32_t vse_find(const std::string& name, mat_handle* h)
{
    mat_cur_kind = 9;
    return mat_find_checked(name.c_str(), h);
}

// "<prefix> <text>" and 503 through the dimension message.
int32_t vse_dims_fail(const char* prefix, const char* text)
{
    std::string s = prefix;
    s += ' ';
    s += text;
    return gmat_dims_error(s.c_str());
}

// "<prefix> <text> is not a GMAT" at error level; 498.
int32_t vse_not_gmat(const char* prefix, const char* text)
{
    out_level_scope level(OUT_ERROR);
    std::string s = prefix;
    s += ' ';
    s += text;
    s += " is not a GMAT\n";
    out_text(s.c_str());
    return 498;
}

bool vse_shape_is(const mat_handle& h, int32_t r, int32_t c) { return h.rows == r && h.cols == c; }

// Text lines at error level, then 503 with its standard message.
int32_t vse_text_fail(const char* text)
{
    {
        out_level_scope level(OUT_ERROR);
        out_text(text);
    }
    return err_rc(503);
}

}  // namespace

// ---- _varfstd ---------------------------------------------------------------------------

int32_t var_fstd(const var_fstd_args& a)
{
    mat_cur_kind = 9;
    // t is the length of one regressor row, the constant included, m the number of equations and v
    // the order of V2. Two regressors with a constant give t = 3; with m = 2, qt is then 2 x v and
    // tempc 2 x 2.
    const int32_t t = static_cast<int32_t>(a.vars.size()) + (a.constant == 1 ? 1 : 0);
    const int32_t s = a.step, m = a.eqs, v = a.vcols;
    vse_work_set work;
    if (int32_t rc = work.define(a.tempa, 1, t)) return rc;
    if (int32_t rc = work.define(a.tempb, m, v)) return rc;
    if (int32_t rc = work.define(a.tempc, m, m)) return rc;
    if (int32_t rc = work.define(a.work, v, m)) return rc;
    if (int32_t rc = work.define(a.zt, 1, t)) return rc;
    if (int32_t rc = work.define(a.qt, m, v)) return rc;
    mat_handle hA, hB, hC, hW, hZ, hQ, hV2, hOM;
    for (auto [name, h] : {std::pair{&a.tempa, &hA}, {&a.tempb, &hB}, {&a.tempc, &hC}, {&a.work, &hW},
                           {&a.zt, &hZ}, {&a.qt, &hQ}, {&a.v2, &hV2}, {&a.omh, &hOM}})
        if (int32_t rc = vse_find(*name, h)) return rc;
    gmat_fill(&hZ, 0);
    gmat_fill(&hQ, 0);
    if (hOM.type != MAT_DENSE && hOM.type != MAT_SYMMETRIC) {
        out_level_scope level(OUT_ERROR);
        out_text("(internal _varfstd error) matrix OMh is not a GMAT\n");
        return 498;
    }
    gmat_fill(&hOM, 0);
    const int32_t off = a.constant == 1 ? 1 : 0;
    for (int32_t o = a.first; o <= a.last; ++o) {
        if (ds_get_num(ds_current, static_cast<uint32_t>(a.touse), static_cast<uint32_t>(o)) == 0) continue;
        gmat_fill(&hQ, 0);
        if (off) mat_put(&hZ, 0, 0, 1);
        for (size_t j = 0; j < a.vars.size(); ++j) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(a.vars[j]), static_cast<uint32_t>(o));
            // A missing regressor enters as 0, so it adds nothing to the product with B while the
            // observation itself stays in the sum.
            mat_put(&hZ, 0, off + static_cast<int32_t>(j), mv_is_missing(x) ? 0.0 : x);
        }
        for (int32_t k = 0; k < s; ++k) {
            mat_handle B, Th;
            // The two families run against each other: for step 3 the pairs are btp2 with theta0,
            // btp1 with theta1 and btp0 with theta2. Each pair adds the Kronecker product of Z B
            // and Theta to hQ.
            if (int32_t rc = vse_find(vse_indexed(a.btp, s - 1 - k), &B)) return rc;
            if (int32_t rc = vse_find(vse_indexed(a.theta, k), &Th)) return rc;
            if (int32_t rc = gmat_product(&hZ, &B, &hA)) return rc;
            // Z B is 1 x B.cols, so its Kronecker product with Theta is m x (B.cols * Th.cols) and
            // must fill tempb exactly: B.cols = 5 and Th.cols = 2 need v = 10. The product is
            // taken in 64 bits so that large sizes cannot wrap into a match.
            if (Th.rows != m || int64_t(Th.cols) * B.cols != v) return gmat_dims_error("tempb matrix");
            if (int32_t rc = gmat_kronecker(&hA, &Th, &hB)) return rc;
            if (int32_t rc = gmat_add_into(&hQ, &hB)) return rc;
        }
        // One observation contributes Q V2 Q', an m x m matrix left in hC; hW is v x m, the shape
        // of V2 Q'. hQ must hold the sum over all steps by now, because the cross terms between
        // steps are part of the variance.
        if (int32_t rc = gmat_qform(&hQ, &hV2, &hQ, &hC, &hW)) return rc;
        if (int32_t rc = gmat_add_into(&hOM, &hC)) return rc;
    }
    return 0;
}

// ---- _fevdstd ---------------------------------------------------------------------------

namespace {

constexpr const char* vse_FEVD_PREFIX = "internal _fevdstd error:";

// e_j = prefix j, checked to be 1 x t with the text.
int32_t vse_find_row(const std::string& prefix, int32_t j, int32_t n, const char* text, mat_handle* h)
{
    if (int32_t rc = vse_find(vse_indexed(prefix, j), h)) return rc;
    if (!vse_shape_is(*h, 1, n)) return vse_dims_fail(vse_FEVD_PREFIX, text);
    return 0;
}

// ftempe = e P', the product with the transpose taken in place.
int32_t vse_product_transpose(const mat_handle* E, const mat_handle* P, mat_handle* R)
{
    if (E->cols != P->cols) return vse_text_fail("matrix product with transpose cannot be computed\n");
    if (R->rows != E->rows || R->cols != P->rows) return gmat_dims_error("output matrix of product with transpose");
    for (int32_t l = 0; l < E->rows; ++l)
        for (int32_t r = 0; r < P->rows; ++r) {
            // R is written while E and P are still being read, so it must be a matrix of its own;
            // writing into E would change entries that the next cells of the row need.
            double s = 0;
            for (int32_t c = 0; c < E->cols; ++c) s += mat_get(E, l, c) * mat_get(P, r, c);
            mat_put(R, l, r, s);
        }
    return 0;
}

// The inner product of two rows.
int32_t vse_inner(const mat_handle* x, const mat_handle* y, double* out)
{
    const char* what = nullptr;
    if (x->rows != 1) what = "first matrix is not a vector\n";
    else if (y->rows != 1) what = "second matrix is not a vector\n";
    else if (x->cols != y->cols) what = "the two vectors do not have the same length\n";
    if (what) {
        {
            out_level_scope level(OUT_ERROR);
            out_text(what);
            out_text("    cannot compute vse_inner product\n");
        }
        return err_rc(503);
    }
    double s = 0;
    for (int32_t k = 0; k < x->cols; ++k) s += mat_get(x, 0, k) * mat_get(y, 0, k);
    *out = s;
    return 0;
}

}  // namespace

// Write e_i for row i of et, m for mse(i) and S for the sum over k of y * y, where y = e_i phi_k P
// e_j'. The function adds step im1 to the running sums, then takes the variance of the quotient S
// / m from its derivative (m dS - S dm) / (m * m), once weighted by V2 and once by sigsig. A
// return in the middle leaves the accumulators already advanced.
int32_t var_fevdstd(const var_fevdstd_args& a)
{
    mat_cur_kind = 9;
    const int32_t t = a.eqs, ka = a.k2p, kb = a.ksum, t2 = t * t;
    vse_work_set work;
    const struct {
        const std::string* name;
        int32_t rows, cols;
    } defs[] = {{&a.zp2a, 1, t},    {&a.zp2, 1, t},     {&a.zp0name, 1, t}, {&a.ftempe, 1, t},  {&a.ftempa, 1, t2},
                {&a.ftempc, 1, t2}, {&a.ftempf, 1, t2}, {&a.ftempb, 1, ka}, {&a.z1name, 1, ka}, {&a.ftempg, 1, ka},
                {&a.littled, 1, ka}, {&a.ftempd, 1, kb}, {&a.z4name, 1, kb}, {&a.dbar, 1, kb},  {&a.worka, t, 1},
                {&a.workb, ka, 1},  {&a.workc, kb, 1}};
    for (const auto& d : defs)
        if (int32_t rc = work.define(*d.name, d.rows, d.cols)) return rc;
    mat_handle zp2a, zp2, zp0, fe, fa, fc, ff, fb, z1, fg, ld, fd, z4, db, wa, wb, wc;
    {
        // hs follows the order of defs entry by entry, since defs[i].name is looked up into hs[i];
        // a work matrix added to one list has to be added at the same place in the other.
        mat_handle* hs[] = {&zp2a, &zp2, &zp0, &fe, &fa, &fc, &ff, &fb, &z1, &fg, &ld, &fd, &z4, &db, &wa, &wb, &wc};
        for (size_t i = 0; i < sizeof hs / sizeof hs[0]; ++i)
            if (int32_t rc = vse_find(*defs[i].name, hs[i])) return rc;
    }
    // The inputs and accumulators with their shapes.
    mat_handle phiL, sigu, mse, gL, D, thL, oms, om, P, H, V2, ss, oe;
    const struct {
        std::string name;
        mat_handle* h;
        int32_t rows, cols;
        const char* text;
        bool dense;
    } ins[] = {{vse_indexed(a.phi, a.im1), &phiL, t, t, "phi_im1", false},
               {a.sigu, &sigu, t, t, "sigu", false},
               {a.mse, &mse, t, 1, "mse matrix", false},
               {vse_indexed(a.gname, a.im1), &gL, t2, ka, "g_im1", false},
               {a.dname, &D, t2, kb, "D", false},
               {vse_indexed(a.theta, a.im1), &thL, t, t, "theta_im1", false},
               {a.omegas, &oms, t, t, "omega_s", true},
               {a.omegab, &om, t, t, "omega", true},
               {a.pname, &P, t, t, "P matrix", false},
               {a.hname, &H, t2, kb, "H matrix", false},
               {a.v2, &V2, ka, ka, "V2 matrix", false},
               {a.sigsig, &ss, kb, kb, "sigisg matrix", false},
               {a.omegaerr, &oe, t, t, "omegaerr  matrix", true}};
    for (const auto& in : ins) {
        if (int32_t rc = vse_find(in.name, in.h)) return rc;
        if (!vse_shape_is(*in.h, in.rows, in.cols)) return vse_dims_fail(vse_FEVD_PREFIX, in.text);
        if (in.dense && in.h->type != MAT_DENSE) return vse_not_gmat(vse_FEVD_PREFIX, in.text);
    }
    for (int32_t i = 1; i <= t; ++i) {
        mat_handle ei, z3, z6;
        if (int32_t rc = vse_find_row(a.et, i, t, "et_j3", &ei)) return rc;
        if (int32_t rc = vse_find_row(a.z3, i, ka, "z3_j3", &z3)) return rc;
        if (int32_t rc = vse_find_row(a.z6, i, kb, "z6_j3", &z6)) return rc;
        if (int32_t rc = gmat_product(&ei, &phiL, &zp2a)) return rc;
        if (int32_t rc = gmat_product(&zp2a, &sigu, &zp2)) return rc;
        double x = 0;
        if (int32_t rc = vse_inner(&zp2, &zp2a, &x)) return rc;
        mat_put(&mse, i - 1, 0, mat_get(&mse, i - 1, 0) + x);
        // x is quadratic in e_i phi, and z3 leaves out the factor 2 that the derivative of such a
        // form carries; the scaling of ld puts it back.
        if (int32_t rc = gmat_kronecker(&zp2, &ei, &fa)) return rc;
        if (int32_t rc = gmat_product(&fa, &gL, &fb)) return rc;
        if (int32_t rc = gmat_add_into(&z3, &fb)) return rc;
        // x is linear in sigu, with the pairwise products of the entries of zp2a as coefficients,
        // so z6 needs no factor 2, unlike z3. D carries these t * t terms into ksum columns.
        if (int32_t rc = gmat_kronecker(&zp2a, &zp2a, &fc)) return rc;
        if (int32_t rc = gmat_product(&fc, &D, &fd)) return rc;
        if (int32_t rc = gmat_add_into(&z6, &fd)) return rc;
        for (int32_t j = 1; j <= t; ++j) {
            mat_handle ej;
            if (int32_t rc = vse_find_row(a.et, j, t, "et_i3", &ej)) return rc;
            double q = 0;
            if (int32_t rc = gmat_qform_scalar(&ei, &thL, &ej, &q, &wa)) return rc;
            mat_put(&oms, i - 1, j - 1, mat_get(&oms, i - 1, j - 1) + q * q);
            const double m = mat_get(&mse, i - 1, 0);
            // m divides below, and the negated test also refuses a NaN, which m <= 0 would let
            // through.
            if (!(m > 0)) {
                out_level_scope level(OUT_ERROR);
                out_text(vse_FEVD_PREFIX);
                out_text(" mse is not greater than zero\n");
                return 498;
            }
            mat_put(&om, i - 1, j - 1, mat_get(&oms, i - 1, j - 1) / m);
            // z1, z4 and S are built anew for each j over all steps 0 to im1, whereas mse, z3 and
            // z6 depend on i alone and keep their sums from call to call.
            gmat_fill(&z1, 0);
            gmat_fill(&z4, 0);
            double S = 0;
            for (int32_t k = 0; k <= a.im1; ++k) {
                mat_handle phik, gk;
                if (int32_t rc = vse_find(vse_indexed(a.phi, k), &phik)) return rc;
                if (int32_t rc = vse_find(vse_indexed(a.gname, k), &gk)) return rc;
                if (int32_t rc = gmat_product(&ei, &phik, &zp0)) return rc;
                double y = 0;
                if (int32_t rc = gmat_qform_scalar(&zp0, &P, &ej, &y, &wa)) return rc;
                if (int32_t rc = vse_product_transpose(&ej, &P, &fe)) return rc;
                if (int32_t rc = gmat_kronecker(&fe, &ei, &ff)) return rc;
                gmat_scale(&ff, y);
                if (int32_t rc = gmat_product(&ff, &gk, &fg)) return rc;
                if (int32_t rc = gmat_add_into(&z1, &fg)) return rc;
                if (int32_t rc = gmat_kronecker(&ej, &zp0, &ff)) return rc;
                gmat_scale(&ff, y);
                if (int32_t rc = gmat_product(&ff, &H, &fd)) return rc;
                if (int32_t rc = gmat_add_into(&z4, &fd)) return rc;
                S += y * y;
            }
            // ld becomes 2 (m z1 - S z3) / (m * m). With m = 4, S = 2 and single entries z1 = 3
            // and z3 = 1, that is 2 (12 - 2) / 16 = 1.25. fg and fd are free again after the loop
            // and now hold S z3 and S z6.
            gmat_scale(&z1, m);
            if (int32_t rc = gmat_scalar_times(&z3, &fg, S)) return rc;
            if (int32_t rc = gmat_subtract(&z1, &fg, &ld)) return rc;
            gmat_scale(&ld, 2 / (m * m));
            // Here the 2 belongs to z4 only, because z6 is already the full derivative of m: db is
            // (2 m z4 - S z6) / (m * m).
            gmat_scale(&z4, 2 * m);
            if (int32_t rc = gmat_scalar_times(&z6, &fd, S)) return rc;
            if (int32_t rc = gmat_subtract(&z4, &fd, &db)) return rc;
            gmat_scale(&db, 1 / (m * m));
            double e1 = 0, e2 = 0;
            if (int32_t rc = gmat_qform_scalar(&ld, &V2, &ld, &e1, &wb)) return rc;
            if (int32_t rc = gmat_qform_scalar(&db, &ss, &db, &e2, &wc)) return rc;
            // The two sources add without a cross term, so the cell is ld V2 ld' + db sigsig db',
            // a variance whose square root is not taken here.
            mat_put(&oe, i - 1, j - 1, e1 + e2);
        }
    }
    return 0;
}

// ---- _sfevdstd --------------------------------------------------------------------------

int32_t var_sfevdstd(const var_sfevdstd_args& a)
{
    mat_cur_kind = 9;
    const int32_t eqs = a.eqs;
    mat_handle J, S, V2, S0, A0, G0, Z0, R;
    for (auto [name, h] : {std::pair{a.bigj, &J}, {a.svari, &S}, {a.v2, &V2}, {a.svarsig0, &S0},
                           {vse_indexed(a.biga, 0), &A0}, {vse_indexed(a.svarg, 0), &G0}, {vse_indexed(a.svarz, 0), &Z0},
                           {a.stdsfevdm, &R}})
        if (int32_t rc = vse_find(name, h)) return rc;
    // The result is written at (j, i) for i, j up to eqs, cell by cell: a
    // symmetric one would add (i, j) and (j, i) into one cell.
    if (R.rows < eqs || R.cols < eqs) return gmat_dims_error("stdsfevdm matrix");
    if (R.type != MAT_DENSE) return vse_not_gmat("(internal _sfevdstd error)", "matrix stdsfevdm");
    gmat_fill(&R, 0);
    const int32_t nJ = J.rows, nA = A0.rows, rS = S.rows, cS = S.cols, nG = G0.rows;
    // These are the sides of the Kronecker product of S and J A J'. They are formed in 64 bits and
    // tested before being narrowed: nJ = rS = 50000 would give 2500000000, beyond the range of
    // int32_t.
    const int64_t a64 = int64_t(nJ) * rS, c64 = int64_t(nJ) * cS;
    vse_work_set work;
    if (int32_t rc = work.define(a.tempa, nJ, nJ)) return rc;
    if (int32_t rc = work.define(a.worka, nA, nJ)) return rc;
    if (int32_t rc = work.define(a.tempb, nJ, nJ)) return rc;
    if (a64 < 1 || c64 < 1 || a64 > MAT_DIM_MAX || c64 > MAT_DIM_MAX) return gmat_alloc_error("svarq4i", 0, 0, 0, 0);
    const int32_t na = static_cast<int32_t>(a64), nc = static_cast<int32_t>(c64);
    if (int32_t rc = work.define(a.svarq4i, na, nc)) return rc;
    if (int32_t rc = work.define(a.svarq4j, na, nc)) return rc;
    if (int32_t rc = work.define(a.svarmid, eqs * eqs, 1)) return rc;
    if (int32_t rc = work.define(a.tempc, nG, nG)) return rc;
    if (int32_t rc = work.define(a.workb, V2.rows, nG)) return rc;
    if (int32_t rc = work.define(a.tempd, na, na)) return rc;
    if (int32_t rc = work.define(a.workc, S0.rows, na)) return rc;
    if (int32_t rc = work.define(a.svarsighb, na, na)) return rc;
    // svarq4i S0 svarq4j' is na x na and svarg V2 svarg' is nG x nG; the two are added cell by
    // cell, so their sides must agree.
    if (na != nG) return vse_text_fail("svarq4j has different number of rows than svargi\n");
    if (int32_t rc = work.define(a.tempe, na, 1)) return rc;
    mat_handle tA, wA, tB, q4i, q4j, mid, tC, wB, tD, wC, sh, tE;
    for (auto [name, h] :
         {std::pair{a.bigj, &J}, {a.svari, &S}, {a.v2, &V2}, {a.svarsig0, &S0}, {a.stdsfevdm, &R}, {a.tempa, &tA},
          {a.worka, &wA}, {a.tempb, &tB}, {a.svarq4i, &q4i}, {a.svarq4j, &q4j}, {a.svarmid, &mid}, {a.tempc, &tC},
          {a.workb, &wB}, {a.tempd, &tD}, {a.workc, &wC}, {a.svarsighb, &sh}, {a.tempe, &tE}})
        if (int32_t rc = vse_find(name, h)) return rc;
    int32_t r = 0;
    for (int32_t i = 1; i <= eqs; ++i)
        for (int32_t j = 1; j <= eqs; ++j) {
            // r runs over the pairs with j fastest, r = (i - 1) * eqs + j, and picks the row of
            // svarz, while the result goes to row j, column i. With eqs = 3, i = 2 and j = 1 use
            // row 4 and fill cell (1, 2).
            ++r;
            for (int32_t k = 0; k <= a.im1; ++k) {
                mat_handle Ak, Gk, Zk;
                if (int32_t rc = vse_find(vse_indexed(a.biga, k), &Ak)) return rc;
                if (int32_t rc = vse_find(vse_indexed(a.svarg, k), &Gk)) return rc;
                if (int32_t rc = vse_find(vse_indexed(a.svarz, k), &Zk)) return rc;
                if (int32_t rc = gmat_qform(&J, &Ak, &J, &tA, &wA)) return rc;
                if (int32_t rc = gmat_kronecker(&S, &tA, &q4i)) return rc;
                // mid collects, over l, the (k, l) block times row r of Z_l. q4i depends on k only
                // and must survive the inner loop, while tB, q4j and the scratch wA are rewritten
                // for each l.
                gmat_fill(&mid, 0);
                for (int32_t l = 0; l <= a.im1; ++l) {
                    mat_handle Al, Gl, Zl;
                    if (int32_t rc = vse_find(vse_indexed(a.biga, l), &Al)) return rc;
                    if (int32_t rc = vse_find(vse_indexed(a.svarg, l), &Gl)) return rc;
                    if (int32_t rc = vse_find(vse_indexed(a.svarz, l), &Zl)) return rc;
                    if (int32_t rc = gmat_qform(&J, &Al, &J, &tB, &wA)) return rc;
                    if (int32_t rc = gmat_kronecker(&S, &tB, &q4j)) return rc;
                    if (int32_t rc = gmat_qform(&Gk, &V2, &Gl, &tC, &wB)) return rc;
                    if (int32_t rc = gmat_qform(&q4i, &S0, &q4j, &tD, &wC)) return rc;
                    if (!vse_shape_is(tD, tC.rows, tC.cols)) return gmat_dims_error("second matrix for addition");
                    if (!vse_shape_is(sh, tC.rows, tC.cols)) return gmat_dims_error("output matrix for addition");
                    for (int32_t x = 0; x < tC.rows; ++x)
                        for (int32_t y = 0; y < tC.cols; ++y) mat_put(&sh, x, y, mat_get(&tC, x, y) + mat_get(&tD, x, y));
                    if (r < 1 || r > Zl.rows) return vse_text_fail("the row specified in the matrix product is out of range\n");
                    if (sh.cols != Zl.cols) return vse_text_fail("the second matrix does not have the correct number of columns\n");
                    if (!vse_shape_is(tE, sh.rows, 1)) return gmat_dims_error("output vector");
                    for (int32_t x = 0; x < sh.rows; ++x) {
                        double s = 0;
                        for (int32_t n = 0; n < sh.cols; ++n) s += mat_get(&sh, x, n) * mat_get(&Zl, r - 1, n);
                        mat_put(&tE, x, 0, s);
                    }
                    if (int32_t rc = gmat_add_into(&mid, &tE)) return rc;
                }
                if (r < 1 || r > Zk.rows) return vse_text_fail("the row specified in the vse_inner product is out of range\n");
                if (Zk.cols != mid.rows || mid.cols != 1) return gmat_dims_error("column vector");
                // Row r of Z_k times mid closes the double sum, so the cell ends as the sum over k
                // and l of z_k (G_k V2 G_l' + Q_k S0 Q_l') z_l'. Both (k, l) and (l, k) are
                // visited, hence no doubling of cross terms.
                double s = 0;
                for (int32_t n = 0; n < Zk.cols; ++n) s += mat_get(&Zk, r - 1, n) * mat_get(&mid, n, 0);
                mat_put(&R, j - 1, i - 1, mat_get(&R, j - 1, i - 1) + s);
            }
        }
    return 0;
}
