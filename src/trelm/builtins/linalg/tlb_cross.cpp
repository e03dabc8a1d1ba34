/*
 * Forms X'WZ, plain or in deviations from centring vectors, for the four built-ins and for C++
 * callers through the entry points at the end. A built-in call parses its stack arguments into a
 * cr_call, marks the rows free of missing values, and accumulates the product one row at a time,
 * with a cheaper path when X and Z are the same object. Products without centring are first
 * offered to the block code, which may take them instead. Failures leave a code in tl_errcode, and
 * the operands stay on the stack until a result exists. Rows are selected before any accumulation,
 * because the accumulating loops do not test the data for missing values.
 */
#include "trelm/builtins/linalg/tlb_cross.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/ksum.h"
#include "trelm/builtins/linalg/tlb_cross_blocks.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Returns false so that a check can store its code and leave in one statement; callers returning
// int write cr_fail(code), 1 to give 1 instead.
bool cr_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// A data operand read row by row, array or view alike.
struct cr_data {
    // Borrowed, not owned: the matrix must outlive this reader.
    const tl_matrix* m = nullptr;
    const double* d = nullptr;  // array data; null for a view
    int32_t rows = 0, cols = 0;

    explicit cr_data(const tl_matrix* v) : m(v), rows(v->u1), cols(v->u2)
    {
        if (v->cu3 == 0) d = static_cast<const double*>(v->data);
    }
    // Indices count from 0 and arrays are stored by rows, so with 3 columns the element (2, 1) is
    // d[7]. The 64-bit product keeps the offset from overflowing on large data.
    double at(int32_t i, int32_t j) const { return d ? d[int64_t(i) * cols + j] : tl_view_get_real(m, i, j); }
    void row(int32_t i, double* out) const
    {
        if (d) {
            const double* r = d + int64_t(i) * cols;
            for (int32_t j = 0; j < cols; ++j) out[j] = r[j];
        } else {
            for (int32_t j = 0; j < cols; ++j) out[j] = tl_view_get_real(m, i, j);
        }
    }
    // Stops at the first missing value; a row without columns has none.
    bool row_missing(int32_t i) const
    {
        for (int32_t j = 0; j < cols; ++j)
            if (mv_is_missing(at(i, j))) return true;
        return false;
    }
};

// The argument needs at least one element, as nothing is tested here.
double cr_value(const tl_matrix* v) { return cr_data(v).at(0, 0); }

// One compensated addition to *sum.
inline void cr_add(double* sum, double* comp, double x)
{
    // The sum before the addition is kept because the Neumaier step needs both addends and the
    // rounded sum to recover what was lost. Adding 1 to 1e16 leaves the sum at 1e16 and the lost 1
    // goes to *comp. Callers must add *comp to the sum once, after the last row.
    const double old = *sum;
    *sum = old + x;
    stat_neumaier_step(comp, sum, &old, &x);
}

// The parsed arguments of one call.
struct cr_call {
    const tl_matrix* X = nullptr;
    const tl_matrix* Z = nullptr;
    const tl_matrix* w = nullptr;   // null: weight 1
    const tl_matrix* x = nullptr;   // centring vectors (deviation forms)
    const tl_matrix* z = nullptr;
    bool xc = false, zc = false;
    bool quad = false;
};

// Views pass as well as arrays, since the readers handle both. The function test comes first, so a
// function gives 3102 and not the element type error.
bool cr_check_real(const tl_matrix* v)
{
    if (tl_is_function(v)) return cr_fail(3102);
    if (v->cu2 != TL_REAL) return cr_fail(3253);
    return true;
}

// The type is tested before the shape: a 2 x 2 string matrix gives 3253, not 3204.
bool cr_check_flag(const tl_matrix* v, bool dev)
{
    if (!cr_check_real(v)) return false;
    if (v->u1 != 1 || v->u2 != 1) return cr_fail(3204);
    if (dev && tl_view_no_opvars(v)) return false;
    return true;
}

// Only the vector shape is tested here. The length is compared with the rows of Z in cr_parse,
// once every argument has passed its own tests.
bool cr_check_weight(const tl_matrix* v, bool dev)
{
    if (!cr_check_real(v)) return false;
    if (v->u1 != 1 && v->u2 != 1) return cr_fail(3201);
    if (dev && tl_view_no_opvars(v)) return false;
    return true;
}

// The width is left to cr_load_centre, which knows whether a constant column is present.
bool cr_check_centre(const tl_matrix* v)
{
    if (!cr_check_real(v)) return false;
    if (v->u1 > 1) return cr_fail(3202);
    return true;
}

bool cr_flag(const tl_matrix* v) { return cr_value(v) != 0; }  // missing counts as set

// Takes the arguments of cross() (dev false) or crossdev() (dev true) from
// the stack and checks them in order.
bool cr_parse(int32_t argc, bool dev, cr_call& c)
{
    // Argument k counts from 1 at the deepest of the call's values, so arg(argc) is the top of the
    // stack and arg(1) lies argc - 1 below it.
    auto arg = [&](int32_t k) { return static_cast<tl_matrix*>(tl_stk.top[k - argc]); };
    // The two centring vectors are taken off the count, so both families share one layout. The
    // full orders are X, xc, w, Z, zc and X, xc, x, w, Z, zc, z. With 3 own arguments the middle
    // one is the weight; with 4 there are two flags and no weight. crossdev() thus accepts 4 to 7
    // arguments.
    const int32_t base = dev ? argc - 2 : argc;  // the count of cross()'s own arguments
    if (base < 2 || base > 5) return cr_fail(3001);
    tl_matrix *xc = nullptr, *zc = nullptr;
    int32_t k = 1;
    c.X = arg(k++);
    if (base >= 4) xc = arg(k++);
    if (dev) c.x = arg(k++);
    if (base == 3 || base == 5) c.w = arg(k++);
    c.Z = arg(k++);
    if (base >= 4) zc = arg(k++);
    if (dev) c.z = arg(k++);
    // The tests follow the order of the arguments, which decides the code reported when several
    // are wrong.
    if (!cr_check_real(c.X)) return false;
    if (xc && !cr_check_flag(xc, dev)) return false;
    if (c.x && !cr_check_centre(c.x)) return false;
    if (c.w && !cr_check_weight(c.w, dev)) return false;
    if (!cr_check_real(c.Z)) return false;
    if (zc && !cr_check_flag(zc, dev)) return false;
    if (c.z && !cr_check_centre(c.z)) return false;
    const int32_t r = c.Z->u1;
    // A 1 x 1 X may stand against any number of rows in Z; it then serves as the same value for
    // each row.
    const bool x_scalar = c.X->u1 == 1 && c.X->u2 == 1;
    if (c.X->u1 != r && !x_scalar) return cr_fail(3200);
    if (c.w && int64_t(c.w->u1) * c.w->u2 != r && !(c.w->u1 == 1 && c.w->u2 == 1)) return cr_fail(3200);
    // The data views are refreshed before cr_select reads their elements; a true return ends the
    // call.
    if (tl_view_refresh(c.X) || tl_view_refresh(c.Z)) return false;
    if (c.x && (tl_view_refresh(c.x) || tl_view_refresh(c.z))) return false;
    c.xc = xc && cr_flag(xc);
    c.zc = zc && cr_flag(zc);
    return true;
}

// The rows that take part: no missing value in Z, in X (unless X is Z or a
// constant), or in the weight. Empty with the code set after Break.
bool cr_select(const cr_call& c, std::vector<uint8_t>& sel)
{
    const int32_t r = c.Z->u1;
    try {
        sel.assign(static_cast<size_t>(r), 0);
    } catch (const std::bad_alloc&) {
        return cr_fail(3900);
    }
    const cr_data X(c.X), Z(c.Z);
    // When X and Z are the same object, the test of Z already covers X. A 1 x 1 X against several
    // rows is tested once, below, and not per row.
    bool test_x = c.X->u1 == r && c.X != c.Z, test_w = c.w != nullptr;
    bool none = false;
    // A missing constant or common weight would spoil every row, so no row is selected. This is
    // not an error: accumulating over an empty selection gives zeros in the full shape.
    if (c.X->u1 != r && mv_is_missing(X.at(0, 0))) none = true;
    if (c.w && r != 1 && c.w->u1 == 1 && c.w->u2 == 1) {
        test_w = false;
        if (mv_is_missing(cr_value(c.w))) none = true;
    }
    if (none) return true;
    // Without a weight W is only a placeholder on Z; test_w is then false and it is not read.
    const cr_data W = c.w ? cr_data(c.w) : cr_data(c.Z);
    const bool w_row = c.w && c.w->u2 == 1;
    for (int32_t i = 0; i < r; ++i) {
        util_poll_tick();
        if (break_flag) return cr_fail(1);
        if (Z.row_missing(i)) continue;
        if (test_x && X.row_missing(i)) continue;
        if (test_w && mv_is_missing(w_row ? W.at(i, 0) : W.at(0, i))) continue;
        sel[static_cast<size_t>(i)] = 1;
    }
    return true;
}

// The weight of row i: the vector's element, the 1 x 1 weight or 1.
struct cr_weight {
    const tl_matrix* w;
    bool per_row;
    double fixed = 1;
    // With a single row of data a 1 x 1 weight counts as per_row and fixed stays 1, so a weight is
    // applied through at() or through fixed, not both.
    cr_weight(const tl_matrix* wv, int32_t rows) : w(wv), per_row(wv && int64_t(wv->u1) * wv->u2 == rows)
    {
        if (w && !per_row) fixed = cr_value(w);
    }
    double at(int32_t i) const
    {
        if (!per_row) return fixed;
        const cr_data d(w);
        return w->u2 == 1 ? d.at(i, 0) : d.at(0, i);
    }
};

// The centring row of a deviation form; false after a 3200.
struct cr_centre {
    std::vector<double> v;
    // The value of the constant column after centring; it stays 1 when the centring vector does
    // not cover that column.
    double c0 = 1;
    bool missing = false;
};

// The vector may cover the data columns alone or the constant as well. For two columns and a
// constant, (5, 7) leaves c0 at 1, while (5, 7, 1) gives c0 = 1 - 1 = 0. The caller must have
// tested the type and the row count.
bool cr_load_centre(const tl_matrix* m, int32_t cols, int32_t full, bool constant, cr_centre& out)
{
    const int32_t n = m->u2 * m->u1;
    if (m->u2 != cols && m->u2 != full) return cr_fail(3200);
    const cr_data d(m);
    out.v.resize(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        out.v[static_cast<size_t>(j)] = d.at(0, j);
        if (mv_is_missing(out.v[static_cast<size_t>(j)])) out.missing = true;
    }
    if (constant && m->u2 > cols && !out.missing) out.c0 = 1 - out.v[static_cast<size_t>(full - 1)];
    return true;
}

// The general product (X - x)' W (Z - z); without centring vectors the
// plain product X' W Z, whose zero x-values are skipped.
tl_matrix* cr_general(const cr_call& c, std::span<const uint8_t> sel, bool dev)
{
    // An X whose row count differs from that of Z is taken as 1 x 1 without a test, so callers
    // must have ruled out other shapes.
    const int32_t r = c.Z->u1;
    const bool x_fixed = c.X->u1 != r;
    const int32_t px = x_fixed ? 1 : c.X->u2, q = c.Z->u2;
    const int32_t rx = px + (c.xc ? 1 : 0), cz = q + (c.zc ? 1 : 0);
    tl_matrix* R = tl_new_matrix(TL_REAL, rx, cz);
    if (!R) return nullptr;
    double* out = static_cast<double*>(R->data);
    std::fill_n(out, int64_t(rx) * cz, 0.0);
    cr_centre cx, czv;
    if (dev) {
        if (!cr_load_centre(c.x, c.X->u2, rx, c.xc, cx) || !cr_load_centre(c.z, q, cz, c.zc, czv)) {
            tl_free_matrix(R);
            return nullptr;
        }
        // A missing centre makes every deviation unusable, so the zero matrix is returned as the
        // result, as when no row is selected.
        if (cx.missing || czv.missing) return R;
    }
    std::vector<double> xb, zb, err;
    try {
        xb.resize(static_cast<size_t>(rx));
        zb.resize(static_cast<size_t>(cz));
        if (c.quad) err.assign(static_cast<size_t>(rx) * cz, 0.0);
    } catch (const std::bad_alloc&) {
        tl_free_matrix(R);
        cr_fail(3900);
        return nullptr;
    }
    const cr_data X(c.X), Z(c.Z);
    const cr_weight W(c.w, r);
    // These slots are filled once: row() writes only the data columns, so the constant at the end
    // of each buffer survives from row to row.
    if (x_fixed) xb[0] = X.at(0, 0);
    if (c.xc) xb[static_cast<size_t>(rx - 1)] = dev ? cx.c0 : 1.0;
    if (c.zc) zb[static_cast<size_t>(cz - 1)] = dev ? czv.c0 : 1.0;
    for (int32_t i = 0; i < r; ++i) {
        if (!sel[static_cast<size_t>(i)]) continue;
        util_poll_tick();
        if (break_flag) {
            tl_free_matrix(R);
            cr_fail(1);
            return nullptr;
        }
        if (!x_fixed) X.row(i, xb.data());
        Z.row(i, zb.data());
        if (dev) {
            if (!x_fixed)
                for (int32_t j = 0; j < c.X->u2; ++j) xb[static_cast<size_t>(j)] -= cx.v[static_cast<size_t>(j)];
            for (int32_t j = 0; j < q; ++j) zb[static_cast<size_t>(j)] -= czv.v[static_cast<size_t>(j)];
        }
        // Each row adds the outer product of xb, times the weight, and zb. For X row (2, 3) and Z
        // row (4), both with a constant, and weight 0.5, xb is (2, 3, 1) and zb is (4, 1); t runs
        // through 1, 1.5 and 0.5, adding (4, 1), (6, 1.5) and (2, 0.5) to the three result rows.
        const double wt = W.at(i);
        for (int32_t a = 0; a < rx; ++a) {
            const double t = xb[static_cast<size_t>(a)] * wt;
            if (!dev && t == 0) continue;
            double* row = out + int64_t(a) * cz;
            if (c.quad) {
                double* e = err.data() + int64_t(a) * cz;
                for (int32_t b = 0; b < cz; ++b) cr_add(row + b, e + b, zb[static_cast<size_t>(b)] * t);
            } else {
                for (int32_t b = 0; b < cz; ++b) row[b] += zb[static_cast<size_t>(b)] * t;
            }
        }
    }
    // The error terms are folded in only now; adding them during the loop would round them away
    // again.
    if (c.quad)
        for (int64_t k = 0; k < int64_t(rx) * cz; ++k) out[k] += err[static_cast<size_t>(k)];
    return R;
}

// The symmetric product of X with itself (equal constant flags, and for
// the deviation form one centring vector): the lower triangle is
// accumulated and mirrored, so the result is exactly symmetric.
tl_matrix* cr_symmetric(const cr_call& c, std::span<const uint8_t> sel, bool dev)
{
    // Only X, x and xc are read here, so the caller must make sure that Z and its settings are the
    // same.
    const int32_t r = c.X->u1, p = c.X->u2, k = p + (c.xc ? 1 : 0);
    tl_matrix* R = tl_new_matrix(TL_REAL, k, k);
    if (!R) return nullptr;
    double* out = static_cast<double*>(R->data);
    std::fill_n(out, int64_t(k) * k, 0.0);
    cr_centre cx;
    if (dev) {
        if (!cr_load_centre(c.x, p, k, c.xc, cx)) {
            tl_free_matrix(R);
            return nullptr;
        }
        if (cx.missing) return R;
    }
    std::vector<double> buf, diag_err;
    try {
        buf.resize(static_cast<size_t>(k));
        if (c.quad) diag_err.assign(static_cast<size_t>(k), 0.0);
    } catch (const std::bad_alloc&) {
        tl_free_matrix(R);
        cr_fail(3900);
        return nullptr;
    }
    const cr_data X(c.X);
    const cr_weight W(c.w, r);
    const double c0 = dev ? cx.c0 : 1.0;
    // The element's sum and, in the compensated form, its error term: the
    // mirror element above the diagonal, or the diagonal's own array.
    auto add = [&](int32_t j, int32_t l, double v) {
        // Callers keep l <= j. The cells above the diagonal are free until the final mirroring,
        // which lets the compensated form do without a second k x k array.
        double* s = out + int64_t(j) * k + l;
        if (!c.quad) *s += v;
        else cr_add(s, l == j ? &diag_err[static_cast<size_t>(j)] : out + int64_t(l) * k + j, v);
    };
    for (int32_t i = 0; i < r; ++i) {
        if (!sel[static_cast<size_t>(i)]) continue;
        util_poll_tick();
        if (break_flag) {
            tl_free_matrix(R);
            cr_fail(1);
            return nullptr;
        }
        // A common weight is left out of the loop and multiplied in once at the end.
        const double wt = W.per_row ? W.at(i) : 1.0;
        X.row(i, buf.data());
        // Centring column by column is enough, because the inner loop reads only columns up to j,
        // which are already centred. A plain row (2, 3) adds 4 to the cell (0, 0), 6 to (1, 0) and
        // 9 to (1, 1).
        for (int32_t j = 0; j < p; ++j) {
            if (dev) buf[static_cast<size_t>(j)] -= cx.v[static_cast<size_t>(j)];
            const double v = buf[static_cast<size_t>(j)] * wt;
            if (!dev && v == 0) continue;
            for (int32_t l = 0; l <= j; ++l) add(j, l, buf[static_cast<size_t>(l)] * v);
        }
        if (c.xc) {
            buf[static_cast<size_t>(p)] = c0;
            for (int32_t l = 0; l < p; ++l) add(p, l, buf[static_cast<size_t>(l)] * wt);
            add(p, p, c0 * wt);
        }
    }
    // The three closing steps must keep this order. The error terms above the diagonal have to
    // reach the sums before the mirroring overwrites them, and the scaling has to follow so that
    // it covers the corrected sums.
    if (c.quad)
        for (int32_t j = 0; j < k; ++j) {
            for (int32_t l = 0; l < j; ++l) out[int64_t(j) * k + l] += out[int64_t(l) * k + j];
            out[int64_t(j) * k + j] += diag_err[static_cast<size_t>(j)];
        }
    if (!W.per_row && W.fixed != 1)
        for (int64_t e = 0; e < int64_t(k) * k; ++e) out[e] *= W.fixed;
    for (int32_t j = 0; j < k; ++j)
        for (int32_t l = 0; l < j; ++l) out[int64_t(l) * k + j] = out[int64_t(j) * k + l];
    return R;
}

void cr_body(int32_t argc, bool quad, bool dev)
{
    tl_regs.bi_name = dev ? (quad ? "quadcrossdev()" : "crossdev()") : (quad ? "quadcross()" : "cross()");
    cr_call c;
    c.quad = quad;
    if (!cr_parse(argc, dev, c)) return;
    // Sameness is decided by address, not by content: an equal copy of X passed as Z takes the
    // general path.
    const bool symmetric = c.X == c.Z && c.xc == c.zc && (!dev || c.x == c.z);
    tlb_cross_args big;
    big.X = c.X;
    big.Z = c.Z;
    big.w = c.w;
    big.xc = c.xc;
    big.zc = c.zc;
    big.quad = quad;
    big.symmetric = symmetric;
    tl_matrix* R = nullptr;
    // The block code is offered only products without centring; the deviation forms are
    // accumulated here whatever their size.
    if (!dev && tlb_cross_blocked_takes(big)) {
        R = tlb_cross_blocked(big);
    } else {
        std::vector<uint8_t> sel;
        if (!cr_select(c, sel)) return;
        R = symmetric ? cr_symmetric(c, sel, dev) : cr_general(c, sel, dev);
    }
    if (!R) return;
    // The operands were read in place on the stack, so they are popped only once R is complete.
    // The earlier returns leave them there.
    for (int32_t i = 0; i < argc; ++i) tl_pop();
    tl_push(R);
    tl_regs.bi_name = nullptr;
}

void bi_cross(int32_t argc) { cr_body(argc, false, false); }
void bi_quadcross(int32_t argc) { cr_body(argc, true, false); }
void bi_crossdev(int32_t argc) { cr_body(argc, false, true); }
void bi_quadcrossdev(int32_t argc) { cr_body(argc, true, true); }

// The table leaves the argument count open because cr_parse tests it and gives 3001.
constexpr tlb_row cross_rows[] = {
    {"cross", 1212, bi_cross, 1, 0, 0, TL_ANY_ARGS},
    {"quadcross", 1213, bi_quadcross, 1, 0, 0, TL_ANY_ARGS},
    {"crossdev", 1214, bi_crossdev, 1, 0, 0, TL_ANY_ARGS},
    {"quadcrossdev", 1215, bi_quadcrossdev, 1, 0, 0, TL_ANY_ARGS},
};

}  // namespace

// The tests of cr_parse are not repeated: the caller must pass real operands, matching row counts
// and one sel byte per row of Z. Even with X and Z the same object, the general form is used when
// the blocks decline.
tl_matrix* tlb_cross_general(bool quad, std::span<const uint8_t> sel, const tl_matrix* X, bool xc, const tl_matrix* w,
                             const tl_matrix* Z, bool zc)
{
    tlb_cross_args big;
    big.X = X;
    big.Z = Z;
    big.w = w;
    big.xc = xc;
    big.zc = zc;
    big.quad = quad;
    big.sel = sel.data();
    if (tlb_cross_blocked_takes(big)) return tlb_cross_blocked(big);
    cr_call c;
    c.X = X;
    c.Z = Z;
    c.w = w;
    c.xc = xc;
    c.zc = zc;
    c.quad = quad;
    return cr_general(c, sel, false);
}

int tlb_cross_into_row(bool quad, std::span<const uint8_t> sel, const tl_matrix* X, bool xc, const tl_matrix* w,
                       const tl_matrix* Z, bool zc, tl_matrix* out)
{
    if (tl_is_function(out)) return cr_fail(3102), 1;
    if (out->cu2 != TL_REAL) return cr_fail(3253), 1;
    if (out->cu3 != 0) return cr_fail(3103), 1;
    if (out->u1 != 1) return cr_fail(out->u2 == 1 ? 3200 : 3201), 1;
    // The sum is taken in 64 bits so that adding 1 to the column count cannot overflow.
    if (int64_t(out->u2) != int64_t(Z->u2) + 1 || sel.size() != size_t(Z->u1)) return cr_fail(3200), 1;
    tl_matrix* R = tlb_cross_general(quad, sel, X, xc, w, Z, zc);
    if (!R) return 1;
    // The shape of the product is known to fit only now. With 3 columns in Z, out is 1 x 4;
    // without zc the product is 1 x 3 and gives 3200. Copying from a separate matrix leaves out
    // unchanged on failure.
    const bool fits = R->u1 == 1 && R->u2 == out->u2;
    if (fits) std::copy_n(static_cast<const double*>(R->data), R->u2, static_cast<double*>(out->data));
    tl_free_matrix(R);
    return fits ? 0 : (cr_fail(3200), 1);
}

int tlb_crossdev_into_square(bool quad, std::span<const uint8_t> sel, const tl_matrix* X, bool xc, const tl_matrix* x,
                             const tl_matrix* w, tl_matrix* out)
{
    if (tl_is_function(out)) return cr_fail(3102), 1;
    if (out->cu2 != TL_REAL) return cr_fail(3253), 1;
    if (out->cu3 != 0) return cr_fail(3103), 1;
    const int64_t k = int64_t(X->u2) + (xc ? 1 : 0);
    if (out->u1 != k || out->u2 != k || sel.size() != size_t(X->u1)) return cr_fail(3200), 1;
    cr_call c;
    // One matrix and one centring vector on both sides meet the condition for the symmetric form,
    // so it is called directly.
    c.X = c.Z = X;
    c.x = c.z = x;
    c.w = w;
    c.xc = c.zc = xc;
    c.quad = quad;
    tl_matrix* R = cr_symmetric(c, sel, true);
    if (!R) return 1;
    const bool fits = R->u1 == k && R->u2 == k;
    if (fits) std::copy_n(static_cast<const double*>(R->data), k * k, static_cast<double*>(out->data));
    tl_free_matrix(R);
    return fits ? 0 : (cr_fail(3200), 1);
}

// The symmetric flag is taken on trust: when it is set, Z no longer enters the accumulation.
tl_matrix* tlb_cross_by_rows(const tlb_cross_args& a)
{
    cr_call c;
    c.X = a.X;
    c.Z = a.Z;
    c.w = a.w;
    c.xc = a.xc;
    c.zc = a.zc;
    c.quad = a.quad;
    // Declared outside the condition because sel may point into it until the product is done.
    std::vector<uint8_t> own;
    if (!a.sel && !cr_select(c, own)) return nullptr;
    const std::span<const uint8_t> sel = a.sel ? std::span<const uint8_t>(a.sel, size_t(a.Z->u1)) : own;
    return a.symmetric ? cr_symmetric(c, sel, false) : cr_general(c, sel, false);
}

std::span<const tlb_row> tlb_cross_rows() { return cross_rows; }
