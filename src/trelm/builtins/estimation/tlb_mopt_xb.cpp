// Linear predictors: _mopt_xb() forms one equation's x*b, _mopt_xbmat() all
// equations' into a matrix the caller supplies, and _mopt_holdxbi(),
// _mopt_xbdelta(), _mopt_unholdxbi() save, shift and restore one column of
// it. A missing regressor gives a missing predictor, never a failure. Also
// the rows of every optimiser kernel.
#include <algorithm>
#include <vector>

#include "core/par.h"
#include "numeric/elementary.h"
#include "trelm/builtins/estimation/tlb_mopt.h"

namespace {

// The offset term of row r: the offset, or its logarithm under exposure.
inline double xb_offset_term(const mo_data& off, int64_t r, bool expo)
{
    const double o = off.at(r, 0);
    if (mo_miss(o)) return MO_MISS;
    // Under exposure the logarithm is taken of a non-missing value only. Both callers test the
    // returned term for missing again, so a logarithm that comes out missing makes the predictor
    // missing as well.
    return expo ? num_log(o) : o;
}

// A non-null offset target: real, at least one column when it has rows,
// and no view over operated variables.
bool xb_offset_ok(const tl_matrix* off)
{
    if (!mo_target(off)) return false;
    // tl_view_no_opvars() returns true when it has refused the argument, the opposite sense to
    // mo_target() just above.
    if (tl_view_no_opvars(off)) return false;
    // An offset with no rows passes here whatever its columns; the callers decide whether its row
    // count fits.
    if (off->u1 > 0 && off->u2 < 1) return mo_fail(3200);
    return true;
}

// Row r of one equation: sum over the X columns from 0, stopping at a
// missing cell.
inline double xb_row_sum(const mo_data& X, int64_t r, const double* beta, bool* missing)
{
    double s = 0;
    // An array is read in place, row after row: with 3 columns, row 2 starts at element 6. A view
    // has no such block and is read cell by cell through at() below, under the same rule for
    // missing cells.
    if (X.d) {
        const double* x = X.d + r * X.cols;
        for (int32_t k = 0; k < X.cols; ++k) {
            // The flag tells the caller not to add the constant, offset or shift to the missing
            // value, which is arithmetic it has to avoid.
            if (mo_miss(x[k])) {
                *missing = true;
                return MO_MISS;
            }
            s += x[k] * beta[k];
        }
        return s;
    }
    for (int32_t k = 0; k < X.cols; ++k) {
        const double v = X.at(r, k);
        if (mo_miss(v)) {
            *missing = true;
            return MO_MISS;
        }
        s += v * beta[k];
    }
    return s;
}

// Runs rows(lo, hi) over [0, N): split over threads when X is an array of
// many rows (each row is its own, so the result is the same on any count of
// threads), else in one piece.
template <class F>
void xb_rows(const mo_data& X, int64_t N, F& rows)
{
    constexpr int64_t grain = 16384;
    // Below 32768 rows the work stays on the calling thread. So does a view of any length, since
    // its cells are fetched through at().
    if (!X.d || N < 2 * grain) {
        rows(0, N);
        return;
    }
    // Every piece calls the same rows object, which is captured by reference. It may therefore
    // write only to the rows lo to hi - 1 and must keep its working values local.
    par_for(N, grain, [&](int64_t, int64_t lo, int64_t hi) { rows(lo, hi); });
}

}  // namespace

// Builds a new column from b[first..last], then adds the scalar shift and last the offset. Shape
// errors are raised before the result is allocated, so nothing has to be released on those
// returns.
void tlb__mopt_xb(int32_t m)
{
    tl_bi_begin("_mopt_xb()");
    tl_matrix *X = nullptr, *off = nullptr;
    bool cons, expo;
    int64_t first, last;
    double* addp;
    if (!mo_pointer(tl_arg_any(m, 1), &X) || !mo_flag(tl_arg_any(m, 2), &cons)) return;
    if (!mo_real_array(tl_arg_any(m, 3)) || !tl_test_rowvector(tl_arg(m, 3))) return;
    if (!mo_index(tl_arg_any(m, 4), &first) || !mo_index(tl_arg_any(m, 5), &last)) return;
    if (!mo_pointer(tl_arg_any(m, 6), &off) || !mo_flag(tl_arg_any(m, 7), &expo)) return;
    if (!mo_scalar(tl_arg_any(m, 8), &addp)) return;
    const tl_matrix* b = tl_arg(m, 3);
    // first and last are 1-based and inclusive. The range is never empty, so with no X the
    // constant read at position first exists.
    if (last < first || first < 1 || last > b->u2) return void(mo_fail(3200));
    if (X) {
        if (!mo_target(X)) return;
        // The range must hold one coefficient for each column plus the constant: first 3 and last
        // 5 give 3 coefficients, which fits 2 columns with a constant. This is not compared when X
        // is null.
        if (int64_t(X->u2) + (cons ? 1 : 0) != last - first + 1) return void(mo_fail(3200));
        if (tl_view_refresh(X)) return;
    }
    if (off) {
        if (!xb_offset_ok(off)) return;
        // Only an X that has rows fixes the row count here; with a rowless X of no columns the
        // offset sets it instead.
        if (X && X->u1 > 0 && off->u1 != X->u1) return void(mo_fail(3200));
        // Regressor rows must exist for every row the offset gives.
        if (X && X->u2 > 0 && X->u1 == 0 && off->u1 > 0) return void(mo_fail(3200));
    }
    const int32_t N = X && X->u1 > 0 ? X->u1 : (off ? off->u1 : 0);
    // The result has at least one row. With no rows from either target it is a single cell holding
    // the shift plus the constant.
    tl_matrix* r = tl_new_matrix(TL_REAL, std::max(N, 1), 1);
    if (!r) return void(mo_fail(3996));
    double* out = static_cast<double*>(r->data);

    const double* bd = static_cast<const double*>(b->data);
    const int64_t f = first - 1;
    mo_data x;
    x.set(X);
    // The constant's coefficient follows those of the columns. With first 3 and 2 columns, f is 2
    // and the constant is bd[4], the fifth element of b.
    const double c = cons ? bd[f + x.cols] : 0.0;
    // A missing shift counts as zero rather than making every predictor missing.
    const double a = mo_miss(*addp) ? 0.0 : *addp;
    if (x.cols > 0) {
        auto rows = [&](int64_t lo, int64_t hi) {
            for (int64_t i = lo; i < hi; ++i) {
                bool miss = false;
                double s = xb_row_sum(x, i, bd + f, &miss);
                if (!miss) {
                    if (c != 0) s += c;
                    if (a != 0) s += a;
                }
                out[i] = s;
            }
        };
        xb_rows(x, N, rows);
        // The loop over no rows has written nothing, so the one cell allocated for the empty case
        // is filled here.
        if (N == 0) out[0] = a + c;
    } else {
        const double v = (a != 0 || c != 0) ? a + c : 0.0;
        for (int64_t i = 0; i < std::max<int64_t>(N, 1); ++i) out[i] = v;
    }
    if (off) {
        mo_data o;
        o.set(off);
        for (int64_t i = 0; i < N; ++i) {
            // The offset is added in a second pass on the calling thread, so an offset that is a
            // view is not read from several threads. Rows already missing are passed over to keep
            // the missing value as it is.
            if (mo_miss(out[i])) continue;
            const double t = xb_offset_term(o, i, expo);
            out[i] = mo_miss(t) ? MO_MISS : out[i] + t;
        }
    }
    tl_result_replace(m, r);
}

// Fills column i of XB with equation i's predictor. A first pass checks the shapes and finds where
// each equation's coefficients start in b; a second pass computes. The values go straight into XB,
// so the function's own result is empty.
void tlb__mopt_xbmat(int32_t m)
{
    tl_bi_begin("_mopt_xbmat()");
    if (!mo_ptrvec(tl_arg_any(m, 1))) return;
    if (!mo_real_array(tl_arg_any(m, 2)) || !tl_test_vector(tl_arg(m, 2))) return;
    if (!mo_real_array(tl_arg_any(m, 3)) || !tl_test_rowvector(tl_arg(m, 3))) return;
    if (!mo_ptrvec(tl_arg_any(m, 4))) return;
    if (!mo_real_array(tl_arg_any(m, 5)) || !tl_test_vector(tl_arg(m, 5))) return;
    if (!mo_real_array(tl_arg_any(m, 6)) || !tl_test_vector(tl_arg(m, 6))) return;
    if (!mo_real(tl_arg_any(m, 7))) return;
    const tl_matrix *pX = tl_arg(m, 1), *consv = tl_arg(m, 2), *b = tl_arg(m, 3), *pO = tl_arg(m, 4),
                    *expov = tl_arg(m, 5);
    tl_matrix *addv = tl_arg(m, 6), *XB = tl_arg(m, 7);
    const int32_t neq = pX->u2;
    // Each per-equation argument must be a row with one element per equation; a column of the same
    // length is refused.
    for (const tl_matrix* v : {consv, pO, expov, static_cast<const tl_matrix*>(addv)})
        if (v->u1 != 1 || v->u2 != neq) return void(mo_fail(3200));

    // Targets are checked before anything reads them.
    std::vector<int64_t> start(size_t(neq) + 1, 0);
    const double* cs = static_cast<const double*>(consv->data);
    double* add = static_cast<double*>(addv->data);
    // rows stays at -1 until a target with rows is met, which keeps "none seen yet" apart from a
    // real count.
    int64_t total = 0, rows = -1;
    for (int32_t i = 0; i < neq; ++i) {
        const tl_matrix* X = mo_ptr_at(pX, i);
        const tl_matrix* off = mo_ptr_at(pO, i);
        // An equation needs regressors or a constant; an offset alone is not enough.
        if (!X && cs[i] == 0) return void(mo_fail(3200));
        if (X) {
            if (!mo_target(X)) return;
            // Columns count towards the coefficients even when X has no rows, so the positions in
            // b do not depend on the data.
            total += X->u2;
            if (X->u1 > 0) {
                if (rows < 0) rows = X->u1;
                else if (X->u1 != rows) return void(mo_fail(3200));
            }
        }
        if (off) {
            if (!mo_target(off)) return;
            if (off->u1 > 0 && off->u2 < 1) return void(mo_fail(3200));
            if (off->u1 > 0) {
                if (rows < 0) rows = off->u1;
                else if (off->u1 != rows) return void(mo_fail(3200));
            }
        }
        if (cs[i] != 0) ++total;
        // Equation i owns b[start[i]] up to b[start[i + 1] - 1], its constant last. Two columns
        // with a constant, then one column with a constant, give start = 0, 3, 5 and constants at
        // b[2] and b[4].
        start[size_t(i) + 1] = total;
        // The zero is stored in the argument's own array, which the cell loop reads again later.
        if (mo_miss(add[i])) add[i] = 0;
    }
    // Targets without rows have not set rows, so they get past this test and are judged against N
    // in the loop below.
    if (rows >= 0 && rows != XB->u1) return void(mo_fail(3200));
    const int64_t N = XB->u1;
    if (XB->u2 != neq || b->u2 != total) return void(mo_fail(3200));
    // A regressor block without rows cannot give the rows of XB.
    for (int32_t i = 0; i < neq; ++i) {
        const tl_matrix* X = mo_ptr_at(pX, i);
        if (X && X->u2 > 0 && X->u1 != N) return void(mo_fail(3200));
        const tl_matrix* off = mo_ptr_at(pO, i);
        if (off && off->u1 != N) return void(mo_fail(3200));
    }
    for (int32_t i = 0; i < neq; ++i)
        if (const tl_matrix* X = mo_ptr_at(pX, i); X && tl_view_refresh(X)) return;

    const double* bd = static_cast<const double*>(b->data);
    const double* ex = static_cast<const double*>(expov->data);
    // A null xbd marks XB as a view, whose cells must be stored through tl_view_put_real().
    double* xbd = XB->cu3 == 0 ? static_cast<double*>(XB->data) : nullptr;
    for (int32_t i = 0; i < neq; ++i) {
        mo_data x, o;
        x.set(mo_ptr_at(pX, i));
        const tl_matrix* off = mo_ptr_at(pO, i);
        if (off && tl_view_no_opvars(off)) return;
        o.set(off);
        const int64_t st = start[size_t(i)];
        const bool has_c = cs[i] != 0;
        const double c = has_c ? bd[start[size_t(i) + 1] - 1] : 0.0;
        const bool expo = ex[i] != 0;
        // Computes rows lo to hi - 1 of column i. Each row writes just its own cell, which is what
        // lets xb_rows() split the range.
        auto cells = [&](int64_t lo, int64_t hi) {
        for (int64_t k = lo; k < hi; ++k) {
            double cell;
            // An equation without columns starts from its offset, or from the constant alone, in
            // which case every row gets the same value.
            if (x.cols > 0) {
                bool miss = false;
                double s = xb_row_sum(x, k, bd + st, &miss);
                if (!miss) {
                    s += c;
                    if (o.given()) {
                        const double t = xb_offset_term(o, k, expo);
                        // A missing offset term is recorded in miss, so that the shift is not
                        // added to it either.
                        if (mo_miss(t)) miss = true;
                        else s += t;
                    }
                }
                cell = miss ? MO_MISS : s + add[i];
            } else if (o.given()) {
                const double t = xb_offset_term(o, k, expo);
                cell = mo_miss(t) ? MO_MISS : t + c + add[i];
            } else {
                cell = add[i] + c;
            }
            // XB is stored by rows and its width was checked to equal neq, so with 3 equations row
            // 2 of column 1 is element 7.
            if (xbd) xbd[k * neq + i] = cell;
            else tl_view_put_real(XB, static_cast<int32_t>(k), i, cell);
        }
        };
        // Rows split over threads only when nothing is read or written
        // through a view.
        if (xbd && (!off || off->cu3 == 0)) xb_rows(x, N, cells);
        else cells(0, N);
    }
    tl_result_empty(m);
}

// Copies column i of XB into h, which is reshaped to N x 1 first, so its former shape does not
// matter.
void tlb__mopt_holdxbi(int32_t m)
{
    tl_bi_begin("_mopt_holdxbi()");
    int64_t i;
    if (!mo_real(tl_arg_any(m, 1))) return;
    if (!mo_index(tl_arg_any(m, 2), &i) || !mo_real(tl_arg_any(m, 3))) return;
    tl_matrix *XB = tl_arg(m, 1), *h = tl_arg(m, 3);
    if (i < 1 || i > XB->u2) return void(mo_fail(3300));
    // Reshaping h would destroy the column before it could be copied if both arguments were the
    // same matrix.
    if (h == XB) return void(mo_fail(3300));
    const int32_t N = XB->u1;
    if (!mo_remake(h, N, 1)) return;
    mo_data x;
    x.set(XB);
    double* hd = static_cast<double*>(h->data);
    for (int64_t r = 0; r < N; ++r) hd[r] = x.at(r, static_cast<int32_t>(i - 1));
    tl_result_empty(m);
}

// Puts the held values back instead of subtracting the shift, because subtraction need not undo an
// addition: in doubles 0.1 + 0.2 - 0.2 is not exactly 0.1.
void tlb__mopt_unholdxbi(int32_t m)
{
    tl_bi_begin("_mopt_unholdxbi()");
    int64_t i;
    if (!mo_real(tl_arg_any(m, 1))) return;
    tl_matrix* XB = tl_arg(m, 1);
    if (tl_view_no_opvars(XB)) return;
    if (!mo_index(tl_arg_any(m, 2), &i) || !mo_real(tl_arg_any(m, 3))) return;
    const tl_matrix* h = tl_arg(m, 3);
    // h is read directly through its data pointer below, so a view cannot be taken.
    if (!tl_test_array(h)) return;
    if (i < 1 || i > XB->u2) return void(mo_fail(3300));
    // The held column must still have as many rows as XB; nothing is written when it does not.
    if (h->u1 != XB->u1 || h->u2 != 1) return void(mo_fail(3200));
    const double* hd = static_cast<const double*>(h->data);
    for (int64_t r = 0; r < XB->u1; ++r) mo_put(XB, r, static_cast<int32_t>(i - 1), hd[r]);
    tl_result_empty(m);
}

void tlb__mopt_xbdelta(int32_t m)
{
    tl_bi_begin("_mopt_xbdelta()");
    int64_t i;
    double* d;
    if (!mo_real(tl_arg_any(m, 1))) return;
    tl_matrix* XB = tl_arg(m, 1);
    if (!mo_index(tl_arg_any(m, 2), &i) || !mo_scalar(tl_arg_any(m, 3), &d)) return;
    if (i < 1 || i > XB->u2) return void(mo_fail(3300));
    const double delta = *d;
    // A zero or missing shift leaves the column untouched. The test for operated variables is made
    // only when something will be written.
    if (delta != 0 && !mo_miss(delta)) {
        if (tl_view_no_opvars(XB)) return;
        mo_data x;
        x.set(XB);
        const auto j = static_cast<int32_t>(i - 1);
        for (int64_t r = 0; r < XB->u1; ++r) mo_put(XB, r, j, x.at(r, j) + delta);
    }
    tl_result_empty(m);
}

namespace {

// Handler numbers: the optimiser's kernels take a block of their own.
constexpr tlb_row mopt_rows[] = {
    {"_mopt_xb", 2000, tlb__mopt_xb, 1, 4, 8, 8},
    {"_mopt_xbmat", 2001, tlb__mopt_xbmat, 0, 0, 7, 7},
    {"_mopt_holdxbi", 2002, tlb__mopt_holdxbi, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
    {"_mopt_unholdxbi", 2003, tlb__mopt_unholdxbi, 0, 0, 3, 3, tlb_view_arg(2) | tlb_view_arg(3)},
    {"_mopt_xbdelta", 2004, tlb__mopt_xbdelta, 0, 0, 3, 3, tlb_view_arg(2) | tlb_view_arg(3)},
    {"_mopt_vecsum", 2005, tlb__mopt_vecsum, 1, 3, 6, 7},
    {"_mopt_oldvecsum", 655, tlb__mopt_oldvecsum, 1, 3, 6, 6},
    {"_mopt_matsum_xx", 2006, tlb__mopt_matsum_xx, 1, 0, 5, 6},
    {"_mopt_oldmatsum_xx", 656, tlb__mopt_oldmatsum_xx, 1, 0, 5, 5},
    {"_mopt_matsum_xy", 2007, tlb__mopt_matsum_xy, 1, 0, 7, 8},
    {"_mopt_oldmatsum_xy", 657, tlb__mopt_oldmatsum_xy, 1, 0, 7, 7},
    {"_mopt_matbysum_xx", 2008, tlb__mopt_matbysum_xx, 1, 0, 7, 7},
    {"_mopt_matbysum_xy", 2009, tlb__mopt_matbysum_xy, 1, 0, 10, 10},
    {"_mopt_logit_d2", 2010, tlb__mopt_logit_d2, 0, 0, 10, 10},
    {"_mopt_logit_e2", 2011, tlb__mopt_logit_e2, 0, 0, 10, 10},
    {"_mopt_probit_d2", 2012, tlb__mopt_probit_d2, 0, 0, 10, 10},
    {"_mopt_probit_e2", 2013, tlb__mopt_probit_e2, 0, 0, 10, 10},
    {"_mopt_ologit_d2", 2014, tlb__mopt_ologit_d2, 0, 0, 10, 10},
    {"_mopt_ologit_e2", 2015, tlb__mopt_ologit_e2, 0, 0, 10, 10},
    {"_mopt_oprobit_d2", 2016, tlb__mopt_oprobit_d2, 0, 0, 10, 10},
    {"_mopt_oprobit_e2", 2017, tlb__mopt_oprobit_e2, 0, 0, 10, 10},
    {"_mopt_mlogit_d2", 2018, tlb__mopt_mlogit_d2, 0, 0, 9, 9},
    {"_mopt_mlogit_e2", 2019, tlb__mopt_mlogit_e2, 0, 0, 9, 9},
    {"__ivfprobit_DlnrDV_loop", 2020, tlb___ivfprobit_DlnrDV_loop, 0, 0, 3, 3},
    {"__ivfprobit_DxbDV_loop", 2021, tlb___ivfprobit_DxbDV_loop, 0, 0, 6, 6},
};

}  // namespace

// The span points at a table of static lifetime, so it stays valid for the whole run. A row's
// argument counts must agree with its handler: _mopt_vecsum has 6 and 7 because vecsum() reads the
// seventh only when given, while _mopt_oldvecsum has 6 and 6.
std::span<const tlb_row> tlb_mopt_rows() { return mopt_rows; }
