// The dynamic-panel kernels (_xtdpd_ family). The command files pass them
// stacked matrices and small panel and time tables whose row numbers,
// counts and positions they trust to agree; here every such number is
// checked against the matrices and the dataset it reaches before it is
// used: a row, column, position or variable outside its matrix or the
// dataset is 3301, a matrix too small for what a kernel reads or writes is
// 3200. Tables are checked panel by panel, so a call refused part way
// keeps the panels done, as one stopped by Break does.
#include "trelm/builtins/estimation/tlb_xtdpd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_value.h"

// Multiplies blocks of row-major matrices whose positions are 1-based and whose ld arguments are
// row lengths. With transpose, Y gets A[r1..r2, 1..k]' times the same number of rows of B from rb;
// without it, A[r1..r2, 1..k] times k rows of B. The product has d columns and starts at row rc,
// column cc. Nothing is bounds-checked, so callers must have verified the blocks, and Y must not
// overlap A or B.
void xt_blockmult(const double* A, int64_t lda, int64_t r1, int64_t r2, int64_t k, const double* B, int64_t ldb,
                  int64_t rb, int64_t d, double* Y, int64_t ldy, int64_t rc, int64_t cc, int64_t last_row,
                  int64_t last_col, bool accumulate, bool transpose)
{
    // The cleared area is set by last_row and last_col, not by the shape of the product, so it is
    // cleared even when there are no rows to multiply.
    if (!accumulate)
        for (int64_t r = rc; r <= last_row; ++r)
            std::fill(Y + (r - 1) * ldy + (cc - 1), Y + (r - 1) * ldy + last_col, 0.0);
    // When r2 is below r1 this is 0 or less and the loops do not run.
    const int64_t n = r2 - r1 + 1;
    if (transpose) {
        for (int64_t i = 0; i < n; ++i) {
            const double* a = A + (r1 - 1 + i) * lda;
            const double* b = B + (rb - 1 + i) * ldb;
            for (int64_t j = 0; j < k; ++j) {
                const double x = a[j];
                // A zero in A adds nothing, even where B holds a missing value or NaN.
                if (x == 0) continue;
                double* y = Y + (rc - 1 + j) * ldy + (cc - 1);
                for (int64_t q = 0; q < d; ++q) y[q] += x * b[q];
            }
        }
    } else {
        for (int64_t j = 0; j < n; ++j) {
            const double* a = A + (r1 - 1 + j) * lda;
            double* y = Y + (rc - 1 + j) * ldy + (cc - 1);
            for (int64_t i = 0; i < k; ++i) {
                const double x = a[i];
                if (x == 0) continue;
                const double* b = B + (rb - 1 + i) * ldb;
                for (int64_t q = 0; q < d; ++q) y[q] += x * b[q];
            }
        }
    }
}

namespace {

// --- argument helpers ----------------------------------------------------------------

inline double* D(tl_matrix* v) { return static_cast<double*>(v->data); }
inline const double* CD(const tl_matrix* v) { return static_cast<const double*>(v->data); }

// A table entry (1-based row and column) read by truncation; missing and
// huge values land far outside every matrix.
int64_t xt_int(double x)
{
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. A quarter of the int64 range leaves room to add an offset before a bounds check.
    if (std::isnan(x) || x >= 4e18) return INT64_MAX / 4;
    if (x <= -4e18) return INT64_MIN / 4;
    return static_cast<int64_t>(std::trunc(x));
}
// The row and column must already be known to lie inside P, and P must be an array, since the data
// are read directly.
int64_t at(const tl_matrix* P, int64_t i, int64_t c) { return xt_int(CD(P)[(i - 1) * P->u2 + (c - 1)]); }

bool out_arg(void* p)
{
    // The element type is not tested, because resize_clear makes the matrix real before it is
    // written.
    if (!tl_test_matrix(p)) return false;
    return tl_test_array(static_cast<tl_matrix*>(p));
}

bool real_vec(void* p)
{
    if (!tlk_real_array(p)) return false;
    return tl_test_vector(static_cast<tl_matrix*>(p));
}

bool real_col(void* p)
{
    if (!tlk_real_array(p)) return false;
    return tl_test_colvector(static_cast<tl_matrix*>(p));
}

bool int_arg(void* p, int64_t* out) { return tlk_index(p, out); }

// Scratch and result arguments are resized: none may be another argument,
// whose contents the resize would destroy while it is read.
bool outputs_apart(int32_t m, std::initializer_list<int32_t> outs)
{
    // Compares the argument pointers. Two outputs that are the same matrix are caught too, since k
    // runs over the outputs as well as the inputs.
    for (int32_t o : outs)
        for (int32_t k = 1; k <= m; ++k)
            if (k != o && tl_arg_any(m, k) == tl_arg_any(m, o)) return tl_bi_fail(3200);
    return true;
}

bool resize_clear(tl_matrix* v, int64_t rows, int64_t cols)
{
    // The limit is tested on the 64-bit values, before the casts to int32 could cut them.
    if (rows < 0 || cols < 0 || rows > TL_MAX_DIM || cols > TL_MAX_DIM) return tl_bi_fail(3300);
    if (tl_resize(v, TL_REAL, 0, static_cast<int32_t>(rows), static_cast<int32_t>(cols))) return false;
    std::fill_n(D(v), rows * cols, 0.0);
    return true;
}

// This does not ask whether first is at most last, so callers that allow an empty range test that
// themselves before they call it.
bool rows_in(int64_t first, int64_t last, int64_t rows) { return first >= 1 && last <= rows; }

// The rows a block of a stacked matrix can give: a block without columns
// is read nowhere, whatever its row count.
int64_t rows_of(const tl_matrix* v) { return v->u2 > 0 ? v->u1 : INT64_MAX; }

// --- panel and time tables -----------------------------------------------------------

void bi_getpinfoi(int32_t m)
{
    // Columns 1 and 2 of the panel table give a panel's first and last row in the time table. A
    // row is used when its third column is positive. The call fills column 3 with the first used
    // row, 4 with its time, 5 with the number used, and 6 and 7 with the running first and last
    // position among used rows. Panels with 3 and 2 used rows get positions 1 to 3 and 4 to 5.
    tl_bi_begin("_xtdpd_getpinfoi()");
    for (int32_t k = 1; k <= 3; ++k)
        if (!tlk_real_array(tl_arg_any(m, k))) return;
    double vd;
    if (!tl_test_matrix(tl_arg_any(m, 4))) return;
    {
        tl_matrix* v = tl_arg(m, 4);
        if (!tl_test_array(v) || !tl_test_scalar(v) || !tl_test_real(v)) return;
        vd = CD(v)[0];
    }
    tl_matrix* P = tl_arg(m, 1);
    const tl_matrix* T = tl_arg(m, 2);
    tl_matrix* W = tl_arg(m, 3);
    const int64_t var = xt_int(vd);
    // The shape tests apply when there are panels; an empty panel table passes and the call does
    // nothing.
    if (P->u1 > 0 && (P->u2 < 7 || T->u2 < 4 || W->u1 < P->u1)) return void(tl_bi_fail(3200));
    if (P->u1 > 0 && (var < 1 || var > int64_t(ds_K) || tl_ds_is_marker(static_cast<int32_t>(var))))
        return void(tl_bi_fail(3301));
    if (P->u1 > 0 && !ds_is_numeric(ds_var_type(ds_current, static_cast<uint32_t>(var)))) return void(tl_bi_fail(3253));
    double* p = D(P);
    const double* t = CD(T);
    double* w = D(W);
    const int64_t pc = P->u2, tc = T->u2, wc = W->u2;
    // A row number indexes both the time table and the dataset, so the shorter of the two is the
    // limit.
    const int64_t lim = std::min<int64_t>(T->u1, int64_t(ds_N));
    int64_t c = 0;
    for (int64_t i = 0; i < P->u1; ++i) {
        if (tl_break_poll()) return;
        const int64_t f = xt_int(p[i * pc]), e = xt_int(p[i * pc + 1]);
        if (f <= e && !rows_in(f, e, lim)) return void(tl_bi_fail(3301));
        // The used rows are counted in a pass of their own, so that a row of W too narrow for them
        // is refused before anything is written for this panel.
        int64_t used = 0;
        for (int64_t k = f; k <= e; ++k) used += t[(k - 1) * tc + 2] > 0;
        if (used > wc) return void(tl_bi_fail(3200));
        double t0 = MV_SYS;
        int64_t n = 0;
        for (int64_t k = f; k <= e; ++k) {
            const double* row = t + (k - 1) * tc;
            if (!(row[2] > 0)) continue;
            // t0 starts missing, which means that no first time has been found. If a used row's
            // own time is missing, the next used row replaces it. Without any used row, columns 3
            // and 4 keep what they held.
            if (t0 >= MV_SYS) {
                p[i * pc + 2] = double(k);
                t0 = row[1];
                p[i * pc + 3] = t0;
            }
            w[i * wc + n] = row[3] + 1;
            ++n;
        }
        // A panel without used rows gets a first position one above its last: after 3 positions it
        // is given 4 and 3, an empty range.
        p[i * pc + 5] = double(c + 1);
        c += n;
        p[i * pc + 6] = double(c);
        // A panel with no usable first time has no relative times: each
        // observation gets the missing value, not a time minus it.
        for (int64_t j = f; j <= e; ++j) {
            const double tj = t[(j - 1) * tc + 1];
            const double rel = mv_is_missing(t0) || mv_is_missing(tj) ? MV_SYS : tj - t0;
            ds_set_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(j), rel);
        }
        p[i * pc + 4] = double(n);
    }
    tl_result_empty(m);
}

void bi_mkzlev_infoi(int32_t m)
{
    // Numbers the flagged rows of the second table consecutively across panels and stores each
    // panel's first position, last position and count in columns 3 to 5. Counts of 2, 0 and 3 give
    // (1, 2, 2), (3, 2, 0) and (3, 5, 3).
    tl_bi_begin("_xtdpd_mkzlev_infoi()");
    if (!tlk_real_array(tl_arg_any(m, 1)) || !tlk_real_array(tl_arg_any(m, 2))) return;
    tl_matrix* P = tl_arg(m, 1);
    const tl_matrix* Q = tl_arg(m, 2);
    if (P->u1 > 0 && (P->u2 < 5 || Q->u2 < 3)) return void(tl_bi_fail(3200));
    double* p = D(P);
    const double* q = CD(Q);
    const int64_t pc = P->u2, qc = Q->u2;
    int64_t s = 1;
    for (int64_t i = 0; i < P->u1; ++i) {
        const int64_t f = xt_int(p[i * pc]), e = xt_int(p[i * pc + 1]);
        if (f <= e && !rows_in(f, e, Q->u1)) return void(tl_bi_fail(3301));
        int64_t n = 0;
        // Only an exact 1 counts as flagged, whereas _xtdpd_getpinfoi() accepts any positive
        // value.
        for (int64_t r = f; r <= e; ++r) n += q[(r - 1) * qc + 2] == 1.0;
        p[i * pc + 2] = double(s);
        p[i * pc + 3] = double(s + n - 1);
        p[i * pc + 4] = double(n);
        s += n;
    }
    tl_result_empty(m);
}

void bi_update_tinfoi(int32_t m)
{
    // For each period in column 1 of the table, finds how many lags of a variable the
    // best-supplied panel can offer, and writes that count and the lag range into the three
    // columns of equation g. These are columns 3g - 1 to 3g + 1, so equation 1 uses columns 2 to
    // 4. bi_mkzi reads the same layout.
    tl_bi_begin("_xtdpd_update_tinfoi()");
    if (!tl_test_matrix(tl_arg_any(m, 7))) return;
    tl_matrix* TI = tl_arg(m, 7);
    if (!tl_test_array(TI)) return;
    if (!tl_test_matrix(tl_arg_any(m, 5))) return;
    tl_matrix* nTv = tl_arg(m, 5);
    if (!tl_test_real(nTv)) return;
    if (!tl_test_matrix(tl_arg_any(m, 6))) return;
    tl_matrix* nm = tl_arg(m, 6);
    if (!tl_test_array(nm) || !tl_test_scalar(nm) || !tl_test_string(nm)) return;
    if (!tl_test_array(nTv) || !tl_test_scalar(nTv)) return;
    int64_t g, hi, lo;
    if (!int_arg(tl_arg_any(m, 4), &g) || !int_arg(tl_arg_any(m, 3), &hi) || !int_arg(tl_arg_any(m, 2), &lo)) return;
    if (!tlk_real_array(tl_arg_any(m, 1))) return;
    const tl_matrix* P = tl_arg(m, 1);
    // The table receives reals; its element type is checked once the
    // stated checks have passed.
    if (!tl_test_real(TI)) return;
    const int64_t nT = xt_int(CD(nTv)[0]);
    const void* nb = static_cast<void* const*>(nm->data)[0];
    const std::string name(tl_str_bytes(nb), size_t(tl_str_len(nb)));
    const int32_t var = ds_var_lookup(name.c_str(), 0, 1);
    if (var < 1 || static_cast<uint32_t>(var) > ds_K) return void(tl_bi_fail(3500));
    if (!ds_is_numeric(ds_var_type(ds_current, static_cast<uint32_t>(var)))) return void(tl_bi_fail(3253));
    // The extra row holds the equation's column total, and 3g + 1 is the last column written.
    if (nT < 0 || g < 1 || TI->u1 < nT + 1 || TI->u2 < 3 * g + 1) return void(tl_bi_fail(3200));
    if (P->u1 > 0 && P->u2 < 2) return void(tl_bi_fail(3200));
    const double* p = CD(P);
    // Every panel's range is checked before the first write, because the counting loops below read
    // the dataset without further tests.
    for (int64_t j = 0; j < P->u1; ++j) {
        const int64_t f = xt_int(p[j * P->u2]), e = xt_int(p[j * P->u2 + 1]);
        if (f <= e && !rows_in(f, e, int64_t(ds_N))) return void(tl_bi_fail(3301));
    }
    double* ti = D(TI);
    const int64_t tc = TI->u2;
    const auto uv = static_cast<uint32_t>(var);
    double total = 0;
    for (int64_t i = 0; i < nT; ++i) {
        const double w = ti[i * tc];
        // Lags are turned into a window of times: period 10 with lags 2 to 4 covers times 6 to 8.
        const double wlo = w - double(hi), whi = w - double(lo);
        int64_t c = 0;
        for (int64_t j = 0; j < P->u1; ++j) {
            if (tl_break_poll()) return;
            const int64_t f = xt_int(p[j * P->u2]), e = xt_int(p[j * P->u2 + 1]);
            int64_t cnt = 0;
            for (int64_t k = f; k <= e; ++k) {
                const double x = ds_get_num(ds_current, uv, static_cast<uint32_t>(k));
                cnt += !mv_is_missing(x) && wlo <= x && x <= whi;
            }
            // The largest count over the panels is kept, so that the period's columns are wide
            // enough for each of them.
            c = std::max(c, cnt);
        }
        ti[i * tc + 3 * g - 2] = double(c);
        ti[i * tc + 3 * g - 1] = double(lo);
        // With lo = 2 and c = 3 the last lag is 4. With c = 0 it is lo - 1, an empty range for
        // which bi_mkzi writes no columns.
        ti[i * tc + 3 * g] = double(lo + c - 1);
        total += double(c);
    }
    // bi_mkzi takes an equation's width from the last row of its period table, so this total has
    // to stand below the periods.
    ti[nT * tc + 3 * g - 2] = total;
    tl_result_empty(m);
}

// --- the instrument matrix ----------------------------------------------------------

void bi_mkzi(int32_t m)
{
    // Fills Z with lagged values, one row for each period listed for a panel and one run of
    // columns for each equation. The panel table gives the first observation row in column 3, the
    // number of periods in column 5 and the period list from column 8. Z is not cleared here:
    // cells that are passed over keep the values they had on entry.
    tl_bi_begin("_xtdpd_mkzi()");
    if (!tlk_real_array(tl_arg_any(m, 7))) return;
    int64_t G, width, spare;
    if (!int_arg(tl_arg_any(m, 6), &G)) return;
    for (int32_t k = 5; k >= 3; --k)
        if (!tlk_real_array(tl_arg_any(m, k))) return;
    if (!int_arg(tl_arg_any(m, 2), &width) || !int_arg(tl_arg_any(m, 1), &spare)) return;
    const tl_matrix* OBS = tl_arg(m, 3);
    const tl_matrix* PI = tl_arg(m, 4);
    const tl_matrix* TI = tl_arg(m, 5);
    tl_matrix* Z = tl_arg(m, 7);
    // width serves as the row length when cells of Z are addressed, so it has to equal the real
    // column count.
    if (width != Z->u2) return void(tl_bi_fail(3200));
    if (G < 0) G = 0;
    const int64_t np = PI->u1;
    if (np > 0 && PI->u2 < 7) return void(tl_bi_fail(3200));
    // This pass proves that the period lists fit their table and that the panels' rows fit Z,
    // before a cell is written.
    int64_t total = 0;
    for (int64_t i = 1; i <= np; ++i) {
        const int64_t w = at(PI, i, 5);
        if (w > 0) {
            if (PI->u2 < 7 + w) return void(tl_bi_fail(3200));
            total += w;
        }
    }
    if (G > 0 && np > 0 && (total > Z->u1 || OBS->u2 < G + 3 || TI->u2 < 3 * G + 1 || TI->u1 < 1))
        return void(tl_bi_fail(3200));
    const double* obs = CD(OBS);
    const double* ti = CD(TI);
    double* z = D(Z);
    // The last row of the period table holds the totals and is not a period, hence the 1 taken off
    // nper.
    const int64_t oc = OBS->u2, tc = TI->u2, nobs = OBS->u1, nper = TI->u1 - 1;
    int64_t o = 1;
    for (int64_t i = 1; i <= np; ++i) {
        if (tl_break_poll()) return;
        const int64_t w = at(PI, i, 5), A = at(PI, i, 3);
        // B is the next column to write, s the width of the equations already done, and v the
        // current row of Z. v goes back to o for each equation, so the equations lie side by side
        // in the same rows.
        int64_t B = 1, s = 0, v = o;
        for (int64_t g = 1; g <= G; ++g) {
            // A panel that ends before the last period leaves B short of the equation's full
            // width. If equation 1 is 6 columns wide and B stopped at 4, equation 2 still starts
            // at column 7.
            B = std::max(B, s + 1);
            // E counts the period rows passed over so far, and lasts for the whole equation. With
            // periods 1 to 4 and a panel observed in 1, 3 and 4, the second entry starts at row 2,
            // skips it, and E = 1 sends the third entry straight to row 4.
            int64_t E = 0;
            v = o;
            for (int64_t l = 1; l <= w; ++l) {
                // The first guess assumes that no observation rows are skipped. Rows with a lower
                // time are then stepped over, while a higher time at the guess means that the
                // table and the list disagree.
                int64_t mr = A + l - 1;
                const double F = CD(PI)[(i - 1) * PI->u2 + 7 + l - 1] - 1;
                if (mr < 1 || mr > nobs) return void(tl_bi_fail(3301));
                if (obs[(mr - 1) * oc + 2] > F) {
                    out_text("Data structure violation\n");
                    out_text("Contact Orvel technical support\n");
                    return void(tl_bi_fail(3999));
                }
                while (obs[(mr - 1) * oc + 2] < F)
                    if (++mr > nobs) return void(tl_bi_fail(3301));
                int64_t r = l + E;
                for (;;) {
                    if (r < 1 || r > nper) return void(tl_bi_fail(3301));
                    const double tr = ti[(r - 1) * tc];
                    if (tr == F) break;
                    if (tr > F) {
                        // No period row for this equation: its columns
                        // cannot be placed, so no Z is built from the lag
                        // range of another period.
                        out_text("{err}per_ab < tinfo_ti_1\n");
                        return void(tl_bi_fail(3999));
                    }
                    // The columns of a period this panel lacks are stepped over, which keeps a
                    // period's columns in the same place for all panels.
                    B += xt_int(ti[(r - 1) * tc + 3 * g - 2]);
                    ++E, ++r;
                }
                const int64_t lo = xt_int(ti[(r - 1) * tc + 3 * g - 1]);
                const int64_t hi = xt_int(ti[(r - 1) * tc + 3 * g]);
                // The range is tested before any cell of this row is written. An empty lag range
                // needs no test, as the loop below then writes nothing.
                if (lo <= hi && (B < 1 || hi - lo >= width || B + (hi - lo) > width || v < 1 || v > Z->u1))
                    return void(tl_bi_fail(3301));
                const double id = obs[(mr - 1) * oc];
                // The longest lag goes in the leftmost column: lags 2 to 4 are written in the
                // order 4, 3, 2.
                for (int64_t K = hi; K >= lo; --K, ++B) {
                    const int64_t src = mr - K;
                    double x = 0;
                    // The lagged row must carry the same value in column 1, or the lag would reach
                    // into the preceding panel. Lags that do not exist and missing values both
                    // become 0.
                    if (src >= 1 && src <= nobs && obs[(src - 1) * oc] == id) {
                        x = obs[(src - 1) * oc + g + 2];
                        if (mv_is_missing(x)) x = 0;
                    }
                    z[(v - 1) * width + (B - 1)] = x;
                }
                ++v;
            }
            s += xt_int(ti[nper * tc + 3 * g - 2]);
        }
        // The last equation has moved v past this panel's rows, so the next panel starts there.
        if (G >= 1) o = v;
    }
    tl_result_empty(m);
}

// --- block products and moment sums ---------------------------------------------------

void bi_inmult3i(int32_t m)
{
    // Multiplies a block of A by a block of B, either one transposed on request, into a block of
    // Y. The four numbers after each matrix are first row, first column, last row and last column.
    tl_bi_begin("_xtdpd_inmult3i()");
    // Slots 0, 5 and 10 belong to the matrix arguments and stay 0, which keeps idx[k - 1] in step
    // with argument k.
    int64_t idx[18] = {};
    for (int32_t k = 1; k <= 18; ++k) {
        if (k == 1 || k == 6 || k == 11) {
            if (!tlk_real_array(tl_arg_any(m, k))) return;
        } else if (!int_arg(tl_arg_any(m, k), &idx[k - 1])) {
            return;
        }
    }
    const tl_matrix* A = tl_arg(m, 1);
    const tl_matrix* B = tl_arg(m, 6);
    tl_matrix* Y = tl_arg(m, 11);
    const int64_t a1 = idx[1], a2 = idx[2], a3 = idx[3], a4 = idx[4];
    const int64_t b1 = idx[6], b2 = idx[7], b3 = idx[8], b4 = idx[9];
    const int64_t y1 = idx[11], y2 = idx[12], y3 = idx[13], y4 = idx[14];
    const bool acc = idx[15] != 0, tA = idx[16] != 0, tB = idx[17] != 0;
    if (a3 > A->u1 || a4 > A->u2 || b3 > B->u1 || b4 > B->u2 || y3 > Y->u1 || y4 > Y->u2) return void(tl_bi_fail(3200));
    if (a1 < 1 || a2 < 1 || b1 < 1 || b2 < 1 || y1 < 1 || y2 < 1) return void(tl_bi_fail(3301));
    // A last position below the first gives a length of 0 instead of a negative one, so an empty
    // block passes through the tests and loops.
    const int64_t nA = std::max<int64_t>(a3 - a1 + 1, 0), mA = std::max<int64_t>(a4 - a2 + 1, 0);
    const int64_t nB = std::max<int64_t>(b3 - b1 + 1, 0), mB = std::max<int64_t>(b4 - b2 + 1, 0);
    // These are the sizes after transposing: a 3 x 2 block of A used transposed has outer 2 and
    // inner 3.
    const int64_t outer = tA ? mA : nA, inner = tA ? nA : mA, cols = tB ? nB : mB;
    // The inner length comes from A's block: B's block must be that long,
    // and the product must fit the target block.
    if (outer > 0 && cols > 0 && inner > 0 && (tB ? mB : nB) < inner) return void(tl_bi_fail(3200));
    if (outer > 0 && cols > 0 && (outer > y3 - y1 + 1 || cols > y4 - y2 + 1)) return void(tl_bi_fail(3200));
    double* y = D(Y);
    const int64_t yc = Y->u2, ac = A->u2, bc = B->u2;
    // The whole target block is cleared, so the part of it that the product does not cover ends as
    // 0.
    if (!acc)
        for (int64_t r = y1; r <= y3; ++r)
            for (int64_t c = y2; c <= y4; ++c) y[(r - 1) * yc + c - 1] = 0;
    const double* a = CD(A);
    const double* b = CD(B);
    for (int64_t j = 0; j < outer; ++j)
        for (int64_t i = 0; i < inner; ++i) {
            // x is element (j, i) of the block of A as it enters the product, transposed or not;
            // it scales row or column i of B's block into row j of the target.
            const double x = tA ? a[(a1 - 1 + i) * ac + a2 - 1 + j] : a[(a1 - 1 + j) * ac + a2 - 1 + i];
            if (x == 0) continue;
            double* yr = y + (y1 - 1 + j) * yc + y2 - 1;
            if (tB)
                for (int64_t q = 0; q < cols; ++q) yr[q] += x * b[(b1 - 1 + q) * bc + b2 - 1 + i];
            else
                for (int64_t q = 0; q < cols; ++q) yr[q] += x * b[(b1 - 1 + i) * bc + b2 - 1 + q];
        }
    tl_result_empty(m);
}

void bi_inmult4i(int32_t m)
{
    // Sums over the panels the product of Z_i'u_i and e_i'X_i. The panels' rows follow one another
    // in the stacked matrices, and their number stands in column col of the panel table.
    tl_bi_begin("_xtdpd_inmult4i()");
    if (!tlk_real_array(tl_arg_any(m, 1))) return;
    int64_t col, N;
    if (!int_arg(tl_arg_any(m, 2), &col) || !int_arg(tl_arg_any(m, 3), &N)) return;
    if (!real_vec(tl_arg_any(m, 4)) || !real_vec(tl_arg_any(m, 5))) return;
    if (!tlk_real_array(tl_arg_any(m, 6)) || !tlk_real_array(tl_arg_any(m, 7))) return;
    for (int32_t k = 8; k <= 10; ++k)
        if (!out_arg(tl_arg_any(m, k))) return;
    if (!outputs_apart(m, {8, 9, 10})) return;
    const tl_matrix* PI = tl_arg(m, 1);
    const tl_matrix* u = tl_arg(m, 4);
    const tl_matrix* e = tl_arg(m, 5);
    const tl_matrix* Z = tl_arg(m, 6);
    const tl_matrix* X = tl_arg(m, 7);
    tl_matrix* S1 = tl_arg(m, 8);
    tl_matrix* S2 = tl_arg(m, 9);
    tl_matrix* R = tl_arg(m, 10);
    // When Z and X are the same matrix, the product becomes u_i'Z_i crossed with itself, and
    // neither e nor S2 is used.
    const bool same = Z == X;
    const int64_t l = Z->u2, h = X->u2;
    if (N > 0 && (col < 1 || col > PI->u2 || N > PI->u1)) return void(tl_bi_fail(3301));
    // The panels' rows must lie within the stacked matrices.
    int64_t rows = 0;
    // Negative counts add nothing, in line with the panel loop, which skips them.
    for (int64_t i = 1; i <= N; ++i) rows += std::max<int64_t>(at(PI, i, col), 0);
    const int64_t have = same ? std::min<int64_t>(tlk_count(u), rows_of(Z))
                              : std::min({tlk_count(u), tlk_count(e), rows_of(Z), rows_of(X)});
    if (rows > have) return void(tl_bi_fail(3200));
    // The shape follows the role in the second product: a row when S1 is crossed with itself, a
    // column when it multiplies the row in S2.
    if (!resize_clear(S1, same ? 1 : l, same ? l : 1)) return;
    if (!resize_clear(R, l, same ? l : h)) return;
    if (!same && !resize_clear(S2, 1, h)) return;
    // Data pointers are taken after the resizing, which can replace the storage they point to.
    double* s1 = D(S1);
    double* r = D(R);
    const double* zd = CD(Z);
    const double* xd = CD(X);
    const double* ud = CD(u);
    const double* ed = CD(e);
    int64_t a = 0;
    for (int64_t i = 1; i <= N; ++i) {
        if (tl_break_poll()) return;
        const int64_t c = at(PI, i, col);
        if (c <= 0) continue;
        if (same) {
            // This call clears S1 for the panel, while the next one adds to R, which carries the
            // sum over panels.
            xt_blockmult(ud, 1, a + 1, a + c, 1, zd, l, a + 1, l, s1, l, 1, 1, 1, l, false, true);
            xt_blockmult(s1, l, 1, 1, l, s1, l, 1, l, r, l, 1, 1, l, l, true, true);
        } else {
            double* s2 = D(S2);
            xt_blockmult(zd, l, a + 1, a + c, l, ud, 1, a + 1, 1, s1, 1, 1, 1, l, 1, false, true);
            xt_blockmult(ed, 1, a + 1, a + c, 1, xd, h, a + 1, h, s2, h, 1, 1, 1, h, false, true);
            // Not transposed: the l x 1 column times the 1 x h row gives this panel's l x h term.
            xt_blockmult(s1, 1, 1, l, 1, s2, h, 1, h, r, h, 1, 1, l, h, true, false);
        }
        // The offset moves on by the panel's rows; a skipped panel has none to move past.
        a += c;
    }
    tl_result_empty(m);
}

void bi_glsaccum3i(int32_t m)
{
    // Accumulates Z_i' H_i X_i over the panels. H_i is picked from the square matrix H by the
    // positions listed from column 4 of the panel table; column 1 holds their number and column 2
    // the panel's first row in Z and X.
    tl_bi_begin("_xtdpd_glsaccum3i()");
    if (!tlk_real_array(tl_arg_any(m, 1))) return;
    if (!tl_test_matrix(tl_arg_any(m, 2))) return;
    {
        tl_matrix* H = tl_arg(m, 2);
        if (!tl_test_array(H) || !tl_test_square(H) || !tl_test_real(H)) return;
    }
    if (!tlk_real_array(tl_arg_any(m, 3)) || !tlk_real_array(tl_arg_any(m, 4))) return;
    int64_t T;
    if (!int_arg(tl_arg_any(m, 5), &T)) return;
    for (int32_t k : {8, 6, 7})
        if (!out_arg(tl_arg_any(m, k))) return;
    if (!outputs_apart(m, {6, 7, 8})) return;
    const tl_matrix* Z = tl_arg(m, 1);
    const tl_matrix* H = tl_arg(m, 2);
    const tl_matrix* PI = tl_arg(m, 3);
    const tl_matrix* X = tl_arg(m, 4);
    tl_matrix* S1 = tl_arg(m, 6);
    tl_matrix* S2 = tl_arg(m, 7);
    tl_matrix* R = tl_arg(m, 8);
    const int64_t n = Z->u2, c = X->u2;
    // Without columns in X the result is an n x 0 matrix, and the two scratch matrices are left as
    // they were.
    if (c == 0) {
        if (!resize_clear(R, n, 0)) return;
        return void(tl_result_empty(m));
    }
    if (T < 0) return void(tl_bi_fail(3200));
    if (!resize_clear(R, n, c) || !resize_clear(S1, T, c) || !resize_clear(S2, 1, T)) return;
    double* r = D(R);
    double* s1 = D(S1);
    double* s2 = D(S2);
    const double* h = CD(H);
    const double* x = CD(X);
    const double* z = CD(Z);
    const int64_t nh = H->u1;
    for (int64_t i = 1; i <= PI->u1; ++i) {
        if (tl_break_poll()) return;
        const int64_t mm = PI->u2 >= 1 ? at(PI, i, 1) : 0;
        if (mm <= 0) continue;
        // mm rows must fit S1 and S2, which were sized by T, and the table must be wide enough to
        // hold mm positions.
        if (mm > T || PI->u2 < 3 + mm) return void(tl_bi_fail(3200));
        const int64_t w = at(PI, i, 2);
        if (!rows_in(w, w + mm - 1, std::min<int64_t>(rows_of(Z), X->u1))) return void(tl_bi_fail(3301));
        // The positions are checked once and kept in S2, so the double loop below can index H
        // without further tests.
        for (int64_t j = 0; j < mm; ++j) {
            const int64_t pos = at(PI, i, 4 + j);
            if (pos < 1 || pos > nh) return void(tl_bi_fail(3301));
            s2[j] = double(pos);
        }
        std::fill_n(s1, T * c, 0.0);
        for (int64_t j = 0; j < mm; ++j) {
            const double* xr = x + (w + j - 1) * c;
            const auto pj = static_cast<int64_t>(s2[j]) - 1;
            for (int64_t k = 0; k < mm; ++k) {
                // Row k of S1 gathers H(pos k, pos j) times row j of X. Positions 2 and 4 use the
                // four elements of H in rows and columns 2 and 4.
                const double hv = h[(static_cast<int64_t>(s2[k]) - 1) * nh + pj];
                if (hv == 0) continue;
                double* sr = s1 + k * c;
                for (int64_t q = 0; q < c; ++q) sr[q] += hv * xr[q];
            }
        }
        for (int64_t j = 0; j < mm; ++j) {
            const double* zr = z + (w + j - 1) * n;
            const double* sr = s1 + j * c;
            for (int64_t q = 0; q < n; ++q) {
                const double zv = zr[q];
                if (zv == 0) continue;
                double* rr = r + q * c;
                for (int64_t t = 0; t < c; ++t) rr[t] += zv * sr[t];
            }
        }
    }
    tl_result_empty(m);
}

// v[r1..r2]' M[r1..r2, 1..mc] into S[c0 .. c0 + mc - 1] (1-based), S
// cleared over c0..c1 first unless accumulating; a count of 0 or less
// clears (or, accumulating, leaves) S.
void xt_vec_cross_block(const double* M, int64_t mc, const double* v, int64_t r1, int64_t r2, int64_t count, double* S,
                        int64_t c0, int64_t c1, bool accumulate)
{
    if (mc == 0) return;
    if (count > 0) {
        // A row length of 0 works for the target because it is a single row. The last row is
        // passed as 0 when accumulating and 1 otherwise.
        xt_blockmult(v, 1, r1, r2, 1, M, mc, r1, mc, S, 0, 1, c0, accumulate ? 0 : 1, c1, accumulate, true);
        return;
    }
    if (!accumulate) std::fill(S + c0 - 1, S + c1, 0.0);
}

void bi_level_mka2i(int32_t m)
{
    // Builds for each panel a row of K moments: difference rows times their own instruments, level
    // rows times theirs, then the shared block. R sums the products of that row with itself or,
    // when the flag is set, with ud'Xd. Widths 3, 2 and 1 give positions 1 to 3, 4 to 5 and 6.
    tl_bi_begin("_xtdpd_level_mka2i()");
    int64_t flag;
    if (!int_arg(tl_arg_any(m, 1), &flag)) return;
    if (!out_arg(tl_arg_any(m, 13)) || !out_arg(tl_arg_any(m, 11))) return;
    if (!tl_test_vector(tl_arg(m, 11))) return;
    if (!out_arg(tl_arg_any(m, 12)) || !tl_test_vector(tl_arg(m, 12))) return;
    for (int32_t k = 10; k >= 2; --k)
        if (!tlk_real_array(tl_arg_any(m, k))) return;
    if (!outputs_apart(m, {11, 12, 13})) return;
    const tl_matrix *Zd = tl_arg(m, 2), *Zl = tl_arg(m, 3), *Ed = tl_arg(m, 4), *El = tl_arg(m, 5);
    const tl_matrix *PId = tl_arg(m, 6), *PIl = tl_arg(m, 7), *ud = tl_arg(m, 8), *ul = tl_arg(m, 9);
    const tl_matrix* Xd = tl_arg(m, 10);
    tl_matrix *S2 = tl_arg(m, 11), *S1 = tl_arg(m, 12), *R = tl_arg(m, 13);
    const int64_t gd = Zd->u2, gl = Zl->u2, sd = Ed->u2, sl = El->u2, b = Xd->u2;
    const int64_t K = gd + gl + sl;
    // Just the low byte of the flag counts: 1 sets it, 256 does not.
    const bool cross = (flag & 0xFF) != 0;
    // The shared block has one width for both kinds of row.
    if (sd != sl) return void(tl_bi_fail(3200));
    const int64_t np = PId->u1;
    if (np > 0 && (PId->u2 < 7 || PIl->u2 < 3 || PIl->u1 < np)) return void(tl_bi_fail(3200));
    // S2 is resized and used only when crossing with Xd; otherwise it keeps its contents.
    if (cross ? !resize_clear(R, K, b) || !resize_clear(S2, 1, b) : !resize_clear(R, K, K)) return;
    if (!resize_clear(S1, 1, K)) return;
    double* s1 = D(S1);
    double* r = D(R);
    const int64_t nd_rows = std::min({rows_of(Zd), rows_of(Ed), tlk_count(ud), cross ? rows_of(Xd) : INT64_MAX});
    const int64_t nl_rows = std::min({rows_of(Zl), rows_of(El), tlk_count(ul)});
    for (int64_t i = 1; i <= np; ++i) {
        if (tl_break_poll()) return;
        // Columns 5 to 7 are count, first and last row, as _xtdpd_getpinfoi() writes them. The
        // level table holds first row, last row and count in columns 1 to 3.
        const int64_t O = at(PId, i, 6), P = at(PId, i, 7), Q = at(PId, i, 5);
        const int64_t U = at(PIl, i, 1), V = at(PIl, i, 2), W = at(PIl, i, 3);
        // The range is tested when rows will really be read; with a count of 0 or less the first
        // and last row may hold anything.
        if (Q > 0 && O <= P && !rows_in(O, P, nd_rows)) return void(tl_bi_fail(3301));
        if (W > 0 && U <= V && !rows_in(U, V, nl_rows)) return void(tl_bi_fail(3301));
        xt_vec_cross_block(CD(Zd), gd, CD(ud), O, P, Q, s1, 1, gd, false);
        xt_vec_cross_block(CD(Zl), gl, CD(ul), U, V, W, s1, gd + 1, gd + gl, false);
        xt_vec_cross_block(CD(Ed), sd, CD(ud), O, P, Q, s1, gd + gl + 1, gd + gl + sd, false);
        // Adds the level rows to the shared block just filled by the difference rows. This call
        // must come second, since the one above clears the block.
        xt_vec_cross_block(CD(El), sl, CD(ul), U, V, W, s1, gd + gl + 1, gd + gl + sl, true);
        if (cross) {
            double* s2 = D(S2);
            xt_vec_cross_block(CD(Xd), b, CD(ud), O, P, Q, s2, 1, b, false);
            if (b > 0) xt_blockmult(s1, K, 1, 1, K, s2, b, 1, b, r, b, 1, 1, K, b, true, true);
        } else {
            xt_blockmult(s1, K, 1, 1, K, s1, K, 1, K, r, K, 1, 1, K, K, true, true);
        }
    }
    tl_result_empty(m);
}

// --- weight derivatives ---------------------------------------------------------------

// Clears rows first..last, columns 1..ncols of M (1-based).
bool xt_zero_rows(tl_matrix* M, int64_t first, int64_t last, int64_t ncols)
{
    // An empty request is an error here, not a case of nothing to do. A first row of 0 is accepted
    // and treated as 1.
    if (last < first || ncols <= 0) return tl_bi_fail(3301);
    if (first < 0 || last > M->u1 || ncols > M->u2) return tl_bi_fail(3200);
    for (int64_t r = std::max<int64_t>(first, 1); r <= last; ++r) std::fill_n(D(M) + (r - 1) * M->u2, ncols, 0.0);
    return true;
}

// Y += s X; a different shape adds nothing.
bool xt_add_scaled(const tl_matrix* X, tl_matrix* Y, double s)
{
    if (X->u1 != Y->u1 || X->u2 != Y->u2) return tl_bi_fail(3200);
    const double* x = CD(X);
    double* y = D(Y);
    for (int64_t k = 0, n = tlk_count(X); k < n; ++k) y[k] += s * x[k];
    return true;
}

// M += x y' for x with n and y with mm elements; M must be n x mm.
bool xt_add_outer(const tl_matrix* x, const tl_matrix* y, tl_matrix* M)
{
    const int64_t n = tlk_count(x), mm = tlk_count(y);
    // The shape is tested first because mm serves as the row length of M.
    if (M->u1 != n || M->u2 != mm) return tl_bi_fail(3200);
    const double* xv = CD(x);
    const double* yv = CD(y);
    double* md = D(M);
    for (int64_t a = 0; a < n; ++a) {
        if (xv[a] == 0) continue;
        for (int64_t c = 0; c < mm; ++c) md[a * mm + c] += xv[a] * yv[c];
    }
    return true;
}

void bi_mka3ji(int32_t m)
{
    // With x_i the panel's part of column j of X, adds Z_i'(u_i x_i' + x_i u_i') Z_i over the
    // panels into A. S1 holds the symmetric middle matrix and S2 its product with Z_i.
    tl_bi_begin("_xtdpd_mka3ji()");
    if (!tlk_real_array(tl_arg_any(m, 8))) return;
    int64_t T, j, N;
    if (!int_arg(tl_arg_any(m, 7), &T) || !int_arg(tl_arg_any(m, 6), &j)) return;
    if (!tlk_real_array(tl_arg_any(m, 5))) return;
    if (!int_arg(tl_arg_any(m, 4), &N)) return;
    if (!tlk_real_array(tl_arg_any(m, 3))) return;
    if (!real_vec(tl_arg_any(m, 2))) return;
    if (!tlk_real_array(tl_arg_any(m, 1))) return;
    if (!out_arg(tl_arg_any(m, 9)) || !out_arg(tl_arg_any(m, 10))) return;
    if (!outputs_apart(m, {8, 9, 10})) return;
    const tl_matrix *Z = tl_arg(m, 1), *u = tl_arg(m, 2), *PI = tl_arg(m, 3), *X = tl_arg(m, 5);
    tl_matrix *A = tl_arg(m, 8), *S1 = tl_arg(m, 9), *S2 = tl_arg(m, 10);
    const int64_t f = Z->u2;
    if (T < 0) return void(tl_bi_fail(3200));
    if (N > 0 && (N > PI->u1 || PI->u2 < 5)) return void(tl_bi_fail(3301));
    if (N > 0 && (j < 1 || j > X->u2)) return void(tl_bi_fail(3301));
    if (!resize_clear(A, f, f) || !resize_clear(S1, T, T) || !resize_clear(S2, T, f)) return;
    double *a = D(A), *s1 = D(S1), *s2 = D(S2);
    const double *z = CD(Z), *uv = CD(u), *x = CD(X);
    const int64_t xc = X->u2, nrows = std::min({rows_of(Z), int64_t(X->u1), tlk_count(u)});
    int64_t ro = 0;
    for (int64_t i = 1; i <= N; ++i) {
        if (tl_break_poll()) return;
        const int64_t c = at(PI, i, 5);
        if (c <= 0) continue;
        if (c > T) return void(tl_bi_fail(3200));
        if (ro + c > nrows) return void(tl_bi_fail(3200));
        for (int64_t p = 0; p < c; ++p)
            for (int64_t q = 0; q < c; ++q) s1[p * T + q] = uv[ro + p] * x[(ro + q) * xc + j - 1];
        // q starts at p so that a pair is summed once; a full loop would double the off-diagonal
        // sums again. With u = (1, 2) and x = (3, 4), the rows (3, 4) and (6, 8) become (6, 10)
        // and (10, 16).
        for (int64_t p = 0; p < c; ++p)
            for (int64_t q = p; q < c; ++q) s1[p * T + q] = s1[q * T + p] = s1[p * T + q] + s1[q * T + p];
        // The row length stays T although c rows and columns are used, so what a longer earlier
        // panel left beyond them is not read.
        xt_blockmult(s1, T, 1, c, c, z, f, ro + 1, f, s2, f, 1, 1, c, f, false, false);
        xt_blockmult(z, f, ro + 1, ro + c, f, s2, f, 1, f, a, f, 1, 1, f, f, true, true);
        ro += c;
    }
    tl_result_empty(m);
}

// The system kernels' arguments, by role.
struct sys_args {
    // These point at the caller's arguments and own nothing. Zl is null in the layout without
    // level instruments. A is the result and has M rows, while k, P and q are scratch.
    const tl_matrix *Zd, *Zl, *Sd, *Sl, *ud, *ul, *PId, *PIl, *Xd, *Xl, *jv;
    tl_matrix *A, *k, *P, *q;
    int64_t N, M;
};

// One panel's P_i and q_i for the two system layouts; u is the width of
// the difference rows' GMM block, v of the level rows' one (-1: the layout
// has none), w of the standard block.
bool sys_panel(sys_args& s, int64_t i, int64_t u, int64_t v, int64_t w, int64_t t, bool* skip)
{
    const int64_t d1 = at(s.PId, i, 6), d2 = at(s.PId, i, 7), nd = at(s.PId, i, 5);
    const int64_t l1 = at(s.PIl, i, 1), l2 = at(s.PIl, i, 2), nl = at(s.PIl, i, 3);
    *skip = nl < 1 && nd < 1;
    if (*skip) return true;
    const bool hasd = nd >= 1, hasl = nl > 0;
    const int64_t dr = std::min({rows_of(s.Zd), rows_of(s.Sd), rows_of(s.Xd), tlk_count(s.ud)});
    int64_t lr = std::min({rows_of(s.Sl), rows_of(s.Xl), tlk_count(s.ul)});
    // Zl may be looked at only when the layout has it, as the pointer is null otherwise.
    if (v >= 0) lr = std::min<int64_t>(lr, rows_of(s.Zl));
    if (hasd && d1 <= d2 && !rows_in(d1, d2, dr)) return tl_bi_fail(3301);
    if (hasl && l1 <= l2 && !rows_in(l1, l2, lr)) return tl_bi_fail(3301);
    double *P = D(s.P), *q = D(s.q);
    const int64_t U = u + std::max<int64_t>(v, 0);
    const double *xd = CD(s.Xd), *xl = CD(s.Xl), *udv = CD(s.ud), *ulv = CD(s.ul);
    // Difference rows' GMM block.
    if (hasd) {
        // The first u rows of P become Zd'Xd and those of q become Zd'ud. A panel without
        // difference rows has them zeroed instead, since P and q still hold the previous panel's
        // values.
        xt_blockmult(CD(s.Zd), u, d1, d2, u, xd, t, d1, t, P, t, 1, 1, u, t, false, true);
        xt_blockmult(CD(s.Zd), u, d1, d2, u, udv, 1, d1, 1, q, 1, 1, 1, u, 1, false, true);
    } else if (!xt_zero_rows(s.P, 1, u, t) || !xt_zero_rows(s.q, 1, u, 1)) {
        return false;
    }
    // Level rows' GMM block.
    if (v >= 0) {
        if (hasl) {
            xt_blockmult(CD(s.Zl), v, l1, l2, v, xl, t, l1, t, P, t, u + 1, 1, U, t, false, true);
            xt_blockmult(CD(s.Zl), v, l1, l2, v, ulv, 1, l1, 1, q, 1, u + 1, 1, U, 1, false, true);
        } else if (!xt_zero_rows(s.P, u + 1, U, t) || !xt_zero_rows(s.q, u + 1, U, 1)) {
            return false;
        }
    }
    // Standard block: the difference rows' terms, then the level rows'.
    if (w >= 1) {
        // The standard block follows the GMM blocks: with u = 3, v = 2 and w = 1 it is row 6.
        const int64_t r0 = U + 1, r1 = U + w;
        // Whichever kind of row comes first clears the block and the other adds to it. At least
        // one is present, because a panel with neither was skipped above.
        bool first = true;
        if (hasd) {
            xt_blockmult(CD(s.Sd), w, d1, d2, w, xd, t, d1, t, P, t, r0, 1, r1, t, false, true);
            xt_blockmult(CD(s.Sd), w, d1, d2, w, udv, 1, d1, 1, q, 1, r0, 1, r1, 1, false, true);
            first = false;
        }
        if (hasl) {
            xt_blockmult(CD(s.Sl), w, l1, l2, w, xl, t, l1, t, P, t, r0, 1, r1, t, !first, true);
            xt_blockmult(CD(s.Sl), w, l1, l2, w, ulv, 1, l1, 1, q, 1, r0, 1, r1, 1, !first, true);
        }
    }
    return true;
}

// Sum over the panels of (q_i'j) P_i + q_i (j'P_i) into A.
void sys_run(int32_t m, sys_args& s, int64_t u, int64_t v, int64_t w)
{
    const int64_t t = s.Xl->u2;
    if (s.Xd->u2 != t) return void(tl_bi_fail(3999));
    // A has to match P's shape when the terms are added, so M must equal L or the first panel that
    // is not skipped ends with 3200.
    if (!resize_clear(s.A, s.M, t)) return;
    if (s.Sl->u2 != w) return void(tl_bi_fail(3999));
    // A v of -1 marks a layout without level instruments and counts as width 0.
    const int64_t L = u + std::max<int64_t>(v, 0) + w;
    if (!resize_clear(s.k, 1, t)) return;
    if (!resize_clear(s.P, L, t) || !resize_clear(s.q, L, 1)) return;
    if (v < 0 && w == 0) return void(tl_bi_fail(3999));
    if (s.N > 0 && (s.N > s.PId->u1 || s.N > s.PIl->u1 || s.PId->u2 < 7 || s.PIl->u2 < 3))
        return void(tl_bi_fail(3301));
    // Both products with j below read L elements of it.
    if (s.N > 0 && tlk_count(s.jv) < L) return void(tl_bi_fail(3200));
    const double* jv = CD(s.jv);
    for (int64_t i = 1; i <= s.N; ++i) {
        if (tl_break_poll()) return;
        bool skip = false;
        if (!sys_panel(s, i, u, v, w, t, &skip)) return;
        if (skip) continue;
        const double* q = CD(s.q);
        double a = 0;
        // This is the scalar q_i'j. With q = (1, 2), j = (3, 1) and P = (4, 5) as a column, a is 5
        // and adds (20, 25); j'P is 17 and q times it adds (17, 34), so A gains (37, 59).
        for (int64_t r = 0; r < L; ++r) a += q[r] * jv[r];
        if (!xt_add_scaled(s.P, s.A, a)) return;
        xt_blockmult(jv, 1, 1, L, 1, CD(s.P), t, 1, t, D(s.k), t, 1, 1, 1, t, false, true);
        if (!xt_add_outer(s.q, s.k, s.A)) return;
    }
    tl_result_empty(m);
}

// Counts positions from the last argument, so that the layouts with 16 and 17 arguments share one
// set of tests. first_data_args is the number of leading matrices, 3 or 4.
bool sys_checks(int32_t m, int32_t first_data_args, bool a_real)
{
    // From the last argument to the first.
    for (int32_t k = m; k >= m - 2; --k)
        if (!out_arg(tl_arg_any(m, k))) return false;
    // One kernel wants A to be a real array on entry, while for the other an array of whatever
    // type will do.
    if (a_real ? !tlk_real_array(tl_arg_any(m, m - 3)) : !out_arg(tl_arg_any(m, m - 3))) return false;
    if (!real_col(tl_arg_any(m, m - 4))) return false;
    if (!tlk_real_array(tl_arg_any(m, m - 5)) || !tlk_real_array(tl_arg_any(m, m - 6))) return false;
    // The two counts are only validated here; sys_fill reads their values again.
    int64_t dummy;
    if (!int_arg(tl_arg_any(m, m - 7), &dummy) || !int_arg(tl_arg_any(m, m - 8), &dummy)) return false;
    if (!tlk_real_array(tl_arg_any(m, m - 9)) || !tlk_real_array(tl_arg_any(m, m - 10))) return false;
    if (!real_col(tl_arg_any(m, m - 11)) || !real_col(tl_arg_any(m, m - 12))) return false;
    for (int32_t k = first_data_args; k >= 1; --k)
        if (!tlk_real_array(tl_arg_any(m, k))) return false;
    return outputs_apart(m, {m - 3, m - 2, m - 1, m});
}

// Takes the arguments in calling order, so the order of these statements is the signature. With
// with_zl the arguments after the first move up by one. The tests in sys_checks must have passed,
// as nothing is checked here.
void sys_fill(int32_t m, sys_args& s, bool with_zl)
{
    int32_t k = 1;
    s.Zd = tl_arg(m, k++);
    s.Zl = with_zl ? tl_arg(m, k++) : nullptr;
    s.Sd = tl_arg(m, k++), s.Sl = tl_arg(m, k++);
    s.ud = tl_arg(m, k++), s.ul = tl_arg(m, k++);
    s.PId = tl_arg(m, k++), s.PIl = tl_arg(m, k++);
    s.N = xt_int(CD(tl_arg(m, k++))[0]);
    s.M = xt_int(CD(tl_arg(m, k++))[0]);
    s.Xd = tl_arg(m, k++), s.Xl = tl_arg(m, k++), s.jv = tl_arg(m, k++);
    s.A = tl_arg(m, k++), s.k = tl_arg(m, k++), s.P = tl_arg(m, k++), s.q = tl_arg(m, k++);
}

void bi_mka3j_zL0i(int32_t m)
{
    tl_bi_begin("_xtdpd_mka3j_zL0i()");
    if (!sys_checks(m, 3, false)) return;
    sys_args s{};
    sys_fill(m, s, false);
    // Passing -1 drops the level GMM block. The standard block's width comes from Sd, and sys_run
    // refuses an Sl of another width.
    sys_run(m, s, s.Zd->u2, -1, s.Sd->u2);
}

void bi_mka3j_sysi(int32_t m)
{
    tl_bi_begin("_xtdpd_mka3j_sysi()");
    if (!sys_checks(m, 4, true)) return;
    sys_args s{};
    sys_fill(m, s, true);
    sys_run(m, s, s.Zd->u2, s.Zl->u2, s.Sd->u2);
}

// The functions address their arguments by fixed position, up to 18 in bi_inmult3i, and do not
// test m themselves, so the counts at the end of a row must agree with its function.
constexpr tlb_row xtdpd_rows[] = {
    {"_xtdpd_getpinfoi", 1913, bi_getpinfoi, 0, 0, 4, 4},
    {"_xtdpd_mkzlev_infoi", 1914, bi_mkzlev_infoi, 0, 0, 2, 2, TLB_VIEWS_AS_ARRAYS},
    {"_xtdpd_update_tinfoi", 1915, bi_update_tinfoi, 0, 0, 7, 7},
    {"_xtdpd_mkzi", 1916, bi_mkzi, 0, 0, 7, 7},
    {"_xtdpd_inmult3i", 1917, bi_inmult3i, 0, 0, 18, 18},
    {"_xtdpd_inmult4i", 1918, bi_inmult4i, 0, 0, 10, 10},
    {"_xtdpd_glsaccum3i", 1919, bi_glsaccum3i, 0, 0, 8, 8},
    {"_xtdpd_level_mka2i", 1920, bi_level_mka2i, 0, 0, 13, 13},
    {"_xtdpd_mka3ji", 1921, bi_mka3ji, 0, 0, 10, 10},
    {"_xtdpd_mka3j_zL0i", 1922, bi_mka3j_zL0i, 0, 0, 16, 16},
    {"_xtdpd_mka3j_sysi", 1923, bi_mka3j_sysi, 0, 0, 17, 17},
};

}  // namespace

// The span refers to the static table above and stays valid for the life of the program.
std::span<const tlb_row> tlb_xtdpd_rows() { return xtdpd_rows; }
