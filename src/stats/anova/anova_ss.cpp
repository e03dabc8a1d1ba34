// The fit of the analysis of variance from the swept design block, the sums
// of squares of terms as Wald quadratic forms (Hb)'(H V H')^-(Hb) of the
// estimable functions, the table of sums of squares and the test of a set
// of terms against the residual or against other terms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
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
#include "core/utf8.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/varlist.h"
#include "matrix/matrix.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/stripes/stripes.h"
#include "numeric/dist_beta.h"
#include "stats/anova/anova10.h"
#include "stats/anova/anova_table.h"
#include "stats/regress/reg_fit.h"

namespace {

bool as_load_fit(reg_fit* f)
{
    return reg_fit_load(f);
}

// Generalised inverse of the symmetric n x n matrix A (row-major) in place
// by the sweep. 0, 909 or 1 on Break.
int32_t as_ginv(std::vector<double>& A, int32_t n)
{
    if (n == 0) return 0;
    if (n > matsize) return err_rc(908);
    std::vector<double> ws;
    try {
        // The workspace has a row stride of matsize, not n, so element (i, j) sits at i * matsize
        // + j. The product is formed in size_t, so it cannot overflow int32_t.
        ws.assign(static_cast<size_t>(matsize) * static_cast<size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    const auto ms = static_cast<size_t>(matsize);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) ws[i * ms + j] = A[static_cast<size_t>(i) * n + j];
    if (int32_t rc = mat_sweep_inv(ws.data(), 0, n - 1, -1)) return rc == 909 ? err_rc(909) : rc;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) A[static_cast<size_t>(i) * n + j] = ws[i * ms + j];
    return 0;
}

// Maps a design column number to its zero-based place in b, L and V. With a constant, place 0
// belongs to it and column 5 maps to 4; without one, the places move down by one and column 5 maps
// to 3.
int32_t as_coef_of_column(const anova_model* m, int32_t column) { return column - (m->constant ? 1 : 2); }

// A row of zeros in the basis describes no function of the coefficients, so anova_project_rows
// leaves such columns out of both of its sets.
bool as_row_zero(const anova_mats& x, int32_t r)
{
    for (int32_t j = 0; j < x.k; ++j)
        if (x.at_L(r, j) != 0) return false;
    return true;
}

// The variables of a term as a sorted distinct list.
std::vector<int32_t> as_distinct_of(std::vector<int32_t> v)
{
    // std::unique removes just neighbouring duplicates, so the sort must come first. The callers
    // also rely on the sorted order for std::binary_search.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Sorts the model's columns into A, those of the tested terms, and B, those of the terms that
// contain them. With a tested term {1} in a model of {1}, {2} and {1, 2}, A gets the cells of {1},
// B gets those of {1, 2} if varclass[2] is 0, and {2} goes to neither.
void as_spec_columns(const anova_model* m, const anova_spec& s, std::vector<int32_t>* A, std::vector<int32_t>* B)
{
    for (int32_t num = 0; num < m->nterms; ++num) {
        const int32_t t = anova_term_by_number(m, num);
        if (t < 0) continue;
        const std::vector<int32_t> sv = anova_term_sorted(m, t);
        bool a = false;
        // Terms match on their sorted variables with repeats kept, so the order of writing does
        // not matter but {1, 1} and {1} remain different terms.
        for (const auto& st : s.sorted) a = a || st == sv;
        bool b = false;
        if (!a) {
            const std::vector<int32_t> dv = as_distinct_of(sv);
            // Containment must be strict and is judged on distinct variables: {1, 1} has the
            // single distinct variable 1 and so does not contain {1}.
            if (dv.size() > s.distinct.size()) {
                b = true;
                for (int32_t v : s.distinct) b = b && std::binary_search(dv.begin(), dv.end(), v);
                // One extra variable with a nonzero varclass is enough to keep the term out of B,
                // even when it holds all the tested variables.
                for (int32_t v : dv)
                    if (!std::binary_search(s.distinct.begin(), s.distinct.end(), v) && m->varclass[v] != 0) b = false;
            }
        }
        if (!a && !b) continue;
        for (int32_t c = 0; c < anova_term_ncells(m, t); ++c)
            (a ? A : B)->push_back(as_coef_of_column(m, anova_cell_column(m, t, c)));
    }
}

// Joins the variable names with the operator stored after each one: 1 gives "*", another nonzero
// value gives "|", and 0 adds nothing. A variable number beyond the name list contributes an empty
// name, and the result is cut at 1040 bytes.
std::string as_term_name(const anova_model* m, int32_t t, const std::vector<std::string>& names)
{
    std::string out;
    for (int32_t j = 0; j < anova_term_nvars(m, t); ++j) {
        const auto p = static_cast<size_t>(anova_term_var(m, t, j));
        out += p < names.size() ? names[p] : "";
        const int32_t op = anova_term_op(m, t, j);
        if (op) out += op == 1 ? "*" : "|";
    }
    return out.substr(0, 1040);
}

}  // namespace

// ---- Fit ---------------------------------------------------------------------------

int32_t anova_mats_load(anova_mats* x, bool need_b, const char* basis)
{
    est_matrix L, V, b;
    if (!est_matrix_find(basis, &L) || !est_matrix_find("VCE", &V)) return err_rc(908);
    if (!est_matrix_find("_b", &b)) {
        // Degrees of freedom alone need no coefficients.
        if (need_b) return err_rc(908);
        // Zero coefficients make the sums of squares zero but leave the degrees of freedom right,
        // since those come from the rank of H V H', which does not use b.
        b.cols = L.cols;
        b.rows = 1;
        b.cells.assign(static_cast<size_t>(L.cols), 0.0);
    }
    // The later loops index L, V and b by k with no further checks, so L and V must both be k by k
    // and b must have k columns.
    if (L.cols > matsize || L.rows != L.cols || V.rows != L.rows || V.cols != L.cols || b.cols != L.cols)
        return err_rc(908);
    x->k = L.cols;
    x->L = std::move(L.cells);
    x->V = std::move(V.cells);
    x->b = std::move(b.cells);
    reg_fit f;
    x->mse = 0;
    // With no stored fit or no residual degrees of freedom mse stays 0, which anova_hypothesis_ss
    // turns into a missing F instead of a division by zero.
    if (as_load_fit(&f)) x->mse = f.df_r > 0 ? f.rss / f.df_r : 0;
    return 0;
}

// Computes b = V X'y from the stored VCE and xTy, derives the sums of squares and summary
// statistics from it, then stores _b, the fit record and the e() results. VCE must already hold
// the inverse of the cross products, not yet scaled by the mean square. A fit record must exist
// beforehand, as yy, sum_y, N and constant are read from it.
int32_t anova_fit(double mean)
{
    est_matrix V, xty;
    reg_fit f;
    if (!as_load_fit(&f)) return err_rc(909);
    // A model of no columns (no terms and no constant) keeps no matrices.
    const bool cols = est_matrix_find("VCE", &V) && est_matrix_find("xTy", &xty);
    const int32_t k = cols ? V.cols : 0;
    int32_t zero = 0;
    // A zero on the diagonal of V marks a column that the sweep dropped, so the rank is the number
    // of nonzero diagonals: 6 columns with 2 zeros have rank 4.
    for (int32_t i = 0; i < k; ++i) zero += V.at(i, i) == 0;
    f.rank = k - zero;
    std::vector<double> b(static_cast<size_t>(k));
    for (int32_t i = 0; i < k; ++i) {
        double s = 0, c = 0;
        for (int32_t j = 0; j < k; ++j) {
            const double v = V.at(i, j) * xty.cells[static_cast<size_t>(j)];
            const double t = s + v;
            // Compensated summation: c collects the digits lost when the smaller of s and v is
            // added to the larger. With s = 1e16 and v = 1, t rounds to 1e16 and (s - t) + v puts
            // the lost 1 into c.
            c += std::fabs(s) >= std::fabs(v) ? (s - t) + v : (v - t) + s;
            s = t;
        }
        b[static_cast<size_t>(i)] = s + c;
    }
    // Converting a double outside the int32_t range is undefined in C++, so N is clamped before
    // the cast.
    const double Nd = std::min(std::max(f.N, -2147483648.0), 2147483647.0);
    const auto Ni = static_cast<int32_t>(Nd);
    // With N = 20, rank 4 and a constant, df_r is 16, df_m is 3 and n_1 is 19.
    f.df_r = Ni - f.rank;
    f.df_m = f.rank - f.constant;
    f.n_1 = Ni - f.constant;
    double S = 0, comp = 0;
    for (int32_t j = 0; j < k; ++j) {
        const double v = b[static_cast<size_t>(j)] * xty.cells[static_cast<size_t>(j)];
        const double t = S + v;
        comp += std::fabs(S) >= std::fabs(v) ? (S - t) + v : (v - t) + S;
        S = t;
    }
    S += comp;
    // S is the uncorrected model sum of squares b'X'y. Subtracting the correction for the mean
    // from both yy and S gives the total and model sums about the mean; without a constant the
    // correction is 0.
    const double cy = f.constant ? f.sum_y * f.sum_y / f.N : 0;
    f.tss = f.yy - cy;
    f.rss = f.yy - S;
    // In a perfect or nearly perfect fit, rounding can push yy - S just below zero. Setting rss to
    // 0 and mss to tss keeps mss + rss equal to tss.
    if (f.rss < 0) {
        f.rss = 0;
        f.mss = f.tss;
    } else {
        f.mss = S - cy;
    }
    if (f.mss < 0) f.mss = 0;
    f.mse = f.df_r > 0 ? f.rss / f.df_r : 0;
    // The shift by the mean has to wait until S is summed, because S pairs the unshifted b with
    // xTy.
    if (k > 0 && f.constant) b[0] += mean;
    // MV_SYS marks a missing value and compares above ordinary numbers, which is why the tests for
    // a usable value read "< MV_SYS".
    f.r2 = f.tss > 0 ? 1 - f.rss / f.tss : MV_SYS;
    if (f.r2 < 0) f.r2 = MV_SYS;
    f.F = f.mse > 0 && f.df_m > 0 ? (f.mss / f.df_m) / f.mse : MV_SYS;
    // With N = 20, a constant, df_r = 16 and r2 = 0.8 this gives 1 - 19 * 0.2 / 16 = 0.7625.
    f.r2_a = f.r2 < MV_SYS && f.df_r > 0 ? 1 - static_cast<double>(Ni - f.constant) * (1 - f.r2) / f.df_r : MV_SYS;
    if (break_flag) return err_est_abort(false, false);
    // mat_cur_kind is global state that gives the stored matrix its kind. It is put back before
    // the result is checked, so a failed store does not leave it changed.
    mat_cur_kind = RES_K_EST;
    const bool ok = k == 0 || mat_store_rowvec("_b", b.data(), 0, k - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!ok) return err_est_abort(false, false);
    // The other methods here reload this record for mss, rss and the degrees of freedom, so it
    // must be saved before they run.
    if (!reg_fit_save(f)) return err_est_abort(false, false);
    const double NN = std::trunc(f.N);
    const double rmse = std::sqrt(f.mse);
    const struct {
        const char* name;
        double v;
    } sc[] = {{"N", NN},   {"df_m", static_cast<double>(f.df_m)}, {"df_r", static_cast<double>(f.df_r)},
              {"F", f.F},  {"r2", f.r2},  {"rmse", rmse},  {"mss", f.mss},  {"rss", f.rss},  {"r2_a", f.r2_a}};
    for (const auto& s : sc)
        if (int32_t rc = res_e_post_scalar(s.name, RES_ORDINARY, s.v)) return rc;
    if (int32_t rc = res_e_post_macro("estat_cmd", "anova_estat", RES_ORDINARY)) return rc;
    if (int32_t rc = res_e_post_macro("model", "ols", RES_ORDINARY)) return rc;
    if (int32_t rc = res_e_post_macro("predict", "regres_p", RES_ORDINARY)) return rc;
    // The Gaussian log likelihood takes the logarithm of rss / N, so a perfect fit with rss = 0
    // posts no ll.
    if (f.rss > 0 && f.rss < MV_SYS)
        if (int32_t rc = res_e_post_scalar("ll", RES_ORDINARY, -0.5 * NN * (std::log(2 * M_PI) + std::log(f.rss / NN) + 1)))
            return rc;
    // The model with just a constant has rss + mss as its residual sum of squares, so ll_0 is the
    // same formula with that sum in place of rss.
    if (f.constant && f.rss < MV_SYS && f.mss < MV_SYS && f.rss + f.mss > 0)
        if (int32_t rc = res_e_post_scalar("ll_0", RES_ORDINARY,
                                           -0.5 * NN * (std::log(2 * M_PI) + std::log((f.rss + f.mss) / NN) + 1)))
            return rc;
    return 0;
}

// ---- Hypotheses ---------------------------------------------------------------------

void anova_spec::normalise()
{
    // terms keeps the order as written, for labels, while sorted holds the same terms at the same
    // indexes for matching. Terms {3, 1} and {1, 2} give sorted {1, 3} and {1, 2}, and distinct
    // {1, 2, 3}. Call this again after terms changes, or the lookups will work on old lists.
    sorted = terms;
    distinct.clear();
    for (auto& t : sorted) {
        std::sort(t.begin(), t.end());
        distinct.insert(distinct.end(), t.begin(), t.end());
    }
    distinct = as_distinct_of(distinct);
}

anova_spec anova_spec_of_term(const anova_model* m, int32_t t)
{
    anova_spec s;
    std::vector<int32_t> v;
    std::vector<uint8_t> o;
    for (int32_t j = 0; j < anova_term_nvars(m, t); ++j) {
        v.push_back(anova_term_var(m, t, j));
        o.push_back(static_cast<uint8_t>(anova_term_op(m, t, j)));
    }
    s.terms.push_back(v);
    s.ops.push_back(o);
    s.normalise();
    return s;
}

// Finds the model term for each requested one regardless of variable order, then takes over the
// model's own order and operators so that labels read as in the model. A request with no matching
// term returns 147.
int32_t anova_spec_resolve(const anova_model* m, anova_spec* s)
{
    s->normalise();
    for (size_t i = 0; i < s->sorted.size(); ++i) {
        int32_t hit = -1;
        for (int32_t t = anova_term_next(m, -1); t >= 0 && hit < 0; t = anova_term_next(m, t))
            if (anova_term_sorted(m, t) == s->sorted[i]) hit = t;
        if (hit < 0) return err_rc(147);
        const anova_spec one = anova_spec_of_term(m, hit);
        s->terms[i] = one.terms[0];
        s->ops[i] = one.ops[0];
    }
    s->normalise();
    return 0;
}

// Builds the rows H to be tested for a set of terms. The columns from as_spec_columns pass through
// anova_project_rows, so what the tested terms share with their containing terms is removed.
int32_t anova_term_hypothesis(const anova_model* m, const anova_spec& s, const anova_mats& x,
                              std::vector<std::vector<double>>* H, std::vector<int32_t>* ids)
{
    std::vector<int32_t> A0, B0;
    as_spec_columns(m, s, &A0, &B0);
    return anova_project_rows(x, A0, B0, H, ids);
}

// Each kept row a of L in A0 becomes a - a B'(B B')^- B, where B holds the kept rows of B0. For a
// = (1, 1) and B = (0, 2), B B' is 4, its inverse 0.25, a B' is 2, and the result is (1, 1) - 2 *
// (0, 0.5) = (1, 0). ids, if given, receives the coefficient index behind each row of H.
int32_t anova_project_rows(const anova_mats& x, const std::vector<int32_t>& A0, const std::vector<int32_t>& B0,
                           std::vector<std::vector<double>>* H, std::vector<int32_t>* ids)
{
    H->clear();
    if (ids) ids->clear();
    std::vector<int32_t> A, B;
    for (int32_t c : A0)
        if (c >= 0 && c < x.k && !as_row_zero(x, c)) A.push_back(c);
    for (int32_t c : B0)
        if (c >= 0 && c < x.k && !as_row_zero(x, c)) B.push_back(c);
    const int32_t k = x.k;
    const auto nA = static_cast<int32_t>(A.size()), nB = static_cast<int32_t>(B.size());
    // H stays empty here, which anova_hypothesis_ss reports as missing values with 0 degrees of
    // freedom.
    if (nA == 0) return 0;
    for (int32_t i = 0; i < nA; ++i) {
        H->emplace_back(x.L.begin() + static_cast<ptrdiff_t>(A[i]) * k, x.L.begin() + static_cast<ptrdiff_t>(A[i] + 1) * k);
        if (ids) ids->push_back(A[i]);
    }
    if (nB == 0) return 0;
    // The rows of the term's columns made orthogonal to the rows of the
    // containing terms' columns.
    std::vector<double> C(static_cast<size_t>(nB) * nB);
    for (int32_t i = 0; i < nB; ++i)
        for (int32_t j = 0; j <= i; ++j) {
            double s2 = 0;
            for (int32_t l = 0; l < k; ++l) s2 += x.at_L(B[i], l) * x.at_L(B[j], l);
            C[static_cast<size_t>(i) * nB + j] = C[static_cast<size_t>(j) * nB + i] = s2;
        }
    // The rows of B may depend on one another, hence a generalised inverse. Break and lack of
    // memory keep their codes; other failures, including more than matsize rows, become 950.
    if (int32_t rc = as_ginv(C, nB)) return rc == 1 ? 1 : rc == 909 ? 909 : 950;
    // Cc = (B B')^- B is formed once and then serves all the rows of A.
    std::vector<double> Cc(static_cast<size_t>(nB) * k, 0);
    for (int32_t i = 0; i < nB; ++i)
        for (int32_t j = 0; j < nB; ++j) {
            const double c = C[static_cast<size_t>(i) * nB + j];
            if (c == 0) continue;
            for (int32_t l = 0; l < k; ++l) Cc[static_cast<size_t>(i) * k + l] += c * x.at_L(B[j], l);
        }
    for (int32_t i = 0; i < nA; ++i) {
        std::vector<double> ac(static_cast<size_t>(nB));
        for (int32_t j = 0; j < nB; ++j) {
            double s2 = 0;
            // The products use the original row in x.L, not the copy in H, so the subtractions
            // below cannot alter the coefficients.
            for (int32_t l = 0; l < k; ++l) s2 += x.at_L(A[i], l) * x.at_L(B[j], l);
            ac[static_cast<size_t>(j)] = s2;
        }
        std::vector<double>& row = (*H)[static_cast<size_t>(i)];
        for (int32_t j = 0; j < nB; ++j) {
            if (ac[static_cast<size_t>(j)] == 0) continue;
            for (int32_t l = 0; l < k; ++l) row[static_cast<size_t>(l)] -= ac[static_cast<size_t>(j)] * Cc[static_cast<size_t>(j) * k + l];
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

int32_t anova_hypothesis_ss(const std::vector<std::vector<double>>& H, const anova_mats& x, double scale, double* ss,
                            double* F, int32_t* df)
{
    *ss = MV_SYS;
    *F = MV_SYS;
    *df = 0;
    // No rows is not an error: the outputs keep the missing ss and F and the zero df set above.
    const auto n = static_cast<int32_t>(H.size());
    if (n == 0) return 0;
    const int32_t k = x.k;
    // HV one row at a time, then Z = H V H'.
    std::vector<double> Z(static_cast<size_t>(n) * n), h(static_cast<size_t>(n)), t(static_cast<size_t>(k));
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<double>& r = H[static_cast<size_t>(i)];
        std::fill(t.begin(), t.end(), 0.0);
        double hb = 0;
        // t gathers row i of H V by adding multiples of the rows of V. Skipping the zeros of H
        // makes unit rows, such as those of anova_ss_after_cols, cheap.
        for (int32_t l = 0; l < k; ++l) {
            if (r[static_cast<size_t>(l)] == 0) continue;
            hb += r[static_cast<size_t>(l)] * x.b[static_cast<size_t>(l)];
            const double* vr = x.V.data() + static_cast<size_t>(l) * k;
            for (int32_t c = 0; c < k; ++c) t[static_cast<size_t>(c)] += r[static_cast<size_t>(l)] * vr[c];
        }
        h[static_cast<size_t>(i)] = hb;
        // Z is symmetric, so the lower triangle is computed and mirrored. The rows of H needed for
        // it, up to i, are already complete.
        for (int32_t j = 0; j <= i; ++j) {
            const std::vector<double>& q = H[static_cast<size_t>(j)];
            double s = 0;
            for (int32_t c = 0; c < k; ++c) s += t[static_cast<size_t>(c)] * q[static_cast<size_t>(c)];
            Z[static_cast<size_t>(i) * n + j] = Z[static_cast<size_t>(j) * n + i] = s;
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    if (int32_t rc = as_ginv(Z, n)) return rc;
    int32_t rank = 0;
    double s = 0;
    for (int32_t l = 0; l < n; ++l) {
        const double d = Z[static_cast<size_t>(l) * n + l];
        // Rows of H that depend on others leave a zero on the diagonal of the inverse, so df
        // counts independent functions, not rows.
        if (d != 0) ++rank;
        // The quadratic form h' Z^- h takes diagonal terms once and pairs above the diagonal
        // twice. With one row, h = 2 and Z = 0.5, the inverse is 2 and the sum 4 * 2 = 8; with
        // scale 4 and rank 1, F is 2.
        s += h[static_cast<size_t>(l)] * h[static_cast<size_t>(l)] * d;
        for (int32_t j = l + 1; j < n; ++j) s += 2 * h[static_cast<size_t>(l)] * h[static_cast<size_t>(j)] * Z[static_cast<size_t>(l) * n + j];
    }
    *df = rank;
    if (rank == 0) return 0;
    *ss = s;
    *F = scale > 0 ? s / (rank * scale) : MV_SYS;
    return 0;
}

int32_t anova_term_ss(const anova_model* m, int32_t t, const anova_mats& x, double* ss, double* F, int32_t* df)
{
    const anova_spec s = anova_spec_of_term(m, t);
    std::vector<std::vector<double>> H;
    if (int32_t rc = anova_term_hypothesis(m, s, x, &H, nullptr)) return rc;
    return anova_hypothesis_ss(H, x, x.mse, ss, F, df);
}

// Gives the sum of squares that the terms after t add once t and those before it are in the model.
// anova_term_values subtracts it from mss to reach the cumulative sum through t.
int32_t anova_ss_after(const anova_model* m, int32_t t, const anova_mats& x, double* ss, int32_t* df)
{
    std::vector<int32_t> upto, later;
    bool after = false;
    for (int32_t u = anova_term_next(m, -1); u >= 0; u = anova_term_next(m, u)) {
        for (int32_t c = 0; c < anova_term_ncells(m, u); ++c)
            (after ? later : upto).push_back(as_coef_of_column(m, anova_cell_column(m, u, c)));
        // The flag turns after the cells of t are stored, so the term's own columns count among
        // those up to it.
        if (u == t) after = true;
    }
    return anova_ss_after_cols(x, upto, later, ss, df);
}

int32_t anova_ss_after_cols(const anova_mats& x, const std::vector<int32_t>& upto, const std::vector<int32_t>& later,
                            double* ss, int32_t* df)
{
    *ss = 0;
    *df = 0;
    if (x.k > matsize) return err_rc(908);
    // The later columns on which an aliased column up to the term depends
    // stay out of the joint test.
    std::vector<uint8_t> excluded(static_cast<size_t>(x.k), 0);
    for (int32_t d : upto) {
        // A zero diagonal in L marks d as aliased, and the nonzero entries above it in column d
        // name the columns it depends on. If column 4 is aliased and L(2, 4) is nonzero, column 2
        // is excluded.
        if (d < 0 || d >= x.k || x.at_L(d, d) != 0) continue;
        for (int32_t q = 0; q < d; ++q)
            if (x.at_L(q, d) != 0) excluded[static_cast<size_t>(q)] = 1;
    }
    std::vector<std::vector<double>> H;
    for (int32_t d : later) {
        if (d < 0 || d >= x.k || x.at_V(d, d) == 0 || excluded[static_cast<size_t>(d)]) continue;
        if (static_cast<int32_t>(H.size()) >= matsize) return err_rc(908);
        // A unit row tests that one coefficient is zero; stacked together, the rows form the joint
        // test of the later columns.
        std::vector<double> row(static_cast<size_t>(x.k), 0);
        row[static_cast<size_t>(d)] = 1;
        H.push_back(std::move(row));
        util_poll_tick();
        if (break_flag) return 1;
    }
    if (H.empty()) return 0;
    double F;
    if (int32_t rc = anova_hypothesis_ss(H, x, x.mse, ss, &F, df)) return rc;
    // A missing sum, as from rank 0, becomes 0 so that callers can subtract it.
    if (!(*ss < MV_SYS)) *ss = 0;
    return 0;
}

// ---- The table --------------------------------------------------------------------

int32_t anova_term_values(const anova_model* m, int sstype, const anova_mats& x, std::vector<anova_term_vals>* out)
{
    reg_fit f;
    if (!as_load_fit(&f)) return err_rc(301);
    out->clear();
    std::vector<int32_t> offs;
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) offs.push_back(t);
    const double mse = f.df_r > 0 ? f.rss / f.df_r : 0;
    double ssc = 0;
    int32_t dfc = 0;
    for (int32_t t : offs) {
        anova_term_vals v;
        // Sequential sums are differences of cumulative ones. With mss = 100 and 40 left to the
        // terms after the first, the first gets 100 - 40 = 60; with 0 left after the second, it
        // gets 100 - 0 - 60 = 40. ssc and dfc carry the running totals, so the terms must be
        // visited in model order.
        if (sstype == 2) {
            double sa;
            int32_t da;
            if (int32_t rc = anova_ss_after(m, t, x, &sa, &da)) return rc;
            v.ss = f.mss - sa - ssc;
            v.df = f.df_m - da - dfc;
            ssc = f.mss - sa;
            dfc = f.df_m - da;
            v.F = v.df > 0 && mse > 0 ? (v.ss / v.df) / mse : MV_SYS;
        } else {
            if (int32_t rc = anova_term_ss(m, t, x, &v.ss, &v.F, &v.df)) return rc;
        }
        out->push_back(v);
    }
    // A second pass is needed because an error term may stand later in the table than the term it
    // serves. link is a position in offs and out, not a term offset.
    for (size_t i = 0; i < offs.size(); ++i) {
        const int32_t link = anova_term_link(m, offs[i]);
        if (link < 0) continue;
        anova_term_vals& v = (*out)[i];
        const anova_term_vals& e = (*out)[static_cast<size_t>(link)];
        v.ssE = e.ss;
        v.dfE = e.df;
        // Replaces the F against the residual by one against the error term's mean square: 30 on 2
        // over 20 on 4 is 15 / 5 = 3. Zero df, or an error sum of 0, gives a missing F.
        v.F = v.df != 0 && e.df != 0 && e.ss != 0 && v.ss < MV_SYS && e.ss < MV_SYS ? (v.ss / v.df) / (e.ss / e.df) : MV_SYS;
    }
    return 0;
}

namespace {

// Width of the widest label line, at least 10, plus one column of space. An empty model therefore
// has 11, the value written out by the callers.
int32_t as_label_width_of(const anova_model* m, const std::vector<std::string>& names)
{
    size_t w = 10;
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        std::string l[4];
        anova_term_label(m, t, names, 24, l);
        for (const auto& s : l) w = std::max(w, s.size());
    }
    return static_cast<int32_t>(w) + 1;
}

}  // namespace

int32_t anova_label_width(const anova_model* m, const std::vector<std::string>& names)
{
    return anova_term_next(m, -1) < 0 ? 11 : as_label_width_of(m, names);
}

// Mode 0 posts the results to e() and prints nothing; other modes print the table and post no term
// results. vals, offs and the links share one index, the term's position in the model.
int32_t anova_ss_table(const anova_model* m, int mode)
{
    reg_fit f;
    if (!as_load_fit(&f)) return err_rc(301);
    const std::vector<std::string> names = anova_vn_names();
    anova_mats x;
    std::vector<anova_term_vals> vals;
    // A model without terms may have no stored matrices, so they are loaded just when there is a
    // term to compute.
    if (anova_term_next(m, -1) >= 0) {
        if (int32_t rc = anova_mats_load(&x)) return rc;
        if (int32_t rc = anova_term_values(m, m->sstype, x, &vals)) return rc;
    }
    std::vector<int32_t> offs;
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) offs.push_back(t);
    if (mode == 0) {
        if (int32_t rc = res_e_post_macro("sstype", m->sstype == 2 ? "sequential" : "partial", RES_ORDINARY)) return rc;
        for (size_t i = 0; i < offs.size(); ++i) {
            const std::string g = std::to_string(i + 1);
            const int32_t link = anova_term_link(m, offs[i]);
            const anova_term_vals& v = vals[i];
            if (int32_t rc = res_e_post_macro(("term_" + g).c_str(), as_term_name(m, offs[i], names).c_str(), RES_ORDINARY))
                return rc;
            if (link >= 0) {
                const std::string e = as_term_name(m, offs[static_cast<size_t>(link)], names);
                if (int32_t rc = res_e_post_macro(("errorterm_" + g).c_str(), e.c_str(), RES_ORDINARY)) return rc;
            }
            if (int32_t rc = res_e_post_scalar(("ss_" + g).c_str(), RES_ORDINARY, v.ss)) return rc;
            if (int32_t rc = res_e_post_scalar(("df_" + g).c_str(), RES_ORDINARY, v.df)) return rc;
            if (link >= 0) {
                if (int32_t rc = res_e_post_scalar(("ssdenom_" + g).c_str(), RES_ORDINARY, v.ssE)) return rc;
                if (int32_t rc = res_e_post_scalar(("dfdenom_" + g).c_str(), RES_ORDINARY, v.dfE)) return rc;
            }
            // A link of -2 suppresses the F result. Other negative links post the F against the
            // residual, and links from 0 up the F against the error term.
            if (link != -2)
                if (int32_t rc = res_e_post_scalar(("F_" + g).c_str(), RES_ORDINARY, v.F)) return rc;
            if (break_flag) return 1;
        }
        return 0;
    }
    const int32_t w = offs.empty() ? 11 : as_label_width_of(m, names);
    if (anova_tab_fit(anova_tab_style::cells, f)) return 1;
    if (anova_tab_header(anova_tab_style::cells, m->sstype == 2, w)) return 1;
    std::vector<int32_t> links;
    for (int32_t t : offs) links.push_back(anova_term_link(m, t));
    if (anova_tab_body(anova_tab_style::cells, f, w, links, vals,
                       [&](size_t i, std::string lines[4]) { anova_term_label(m, offs[i], names, 24, lines); }))
        return 1;
    if (obj_find_plain("repeated", RES_K_EST)) {
        char st[32] = "";
        res_e_get_macro("sstype", st, sizeof st);
        // The posted sstype tells which kind of sums the e() results hold. If the model now asks
        // for the other kind, the repeated tests are told to recompute.
        const bool recompute = std::strcmp(st, m->sstype == 2 ? "sequential" : "partial") != 0;
        if (int32_t rc = anova_repeated_tests(m, w, recompute)) return rc;
    }
    return break_flag ? 1 : 0;
}

// ---- Labels of test specifications and the test of terms ---------------------------

std::string anova_spec_label(const anova_model* m, const anova_spec& s, const std::vector<std::string>& names,
                             std::string lines[4], int32_t* longest)
{
    (void)m;
    for (int i = 0; i < 4; ++i) lines[i].clear();
    int line = 0;
    bool stop = false;
    for (size_t t = 0; t < s.terms.size() && !stop; ++t) {
        for (size_t j = 0; j < s.terms[t].size(); ++j) {
            const auto p = static_cast<size_t>(s.terms[t][j]);
            const std::string name = syn_name_abbrev(p < names.size() ? names[p].c_str() : "", 11);
            const uint8_t op = j < s.ops[t].size() ? s.ops[t][j] : 0;
            // A line holds at most 24 characters counting the operator: 20 present plus a name of
            // 4 fits, but with an operator it makes 25 and moves on. An empty line takes the name
            // whatever its length.
            if (!lines[line].empty() && lines[line].size() + name.size() + (op ? 1 : 0) >= 25) {
                // There are four lines at most, so when the fourth would overflow its whole
                // content gives way to "etc." and both loops end.
                if (line == 3) {
                    lines[3] = "etc.";
                    stop = true;
                    break;
                }
                if (!lines[line].empty() && lines[line].back() == ' ') lines[line].pop_back();
                ++line;
            }
            lines[line] += name;
            // The last variable of a term has operator 0, so a blank is added there to separate it
            // from the next term.
            if (op) lines[line] += op == 1 ? "*" : "|";
            else if (t + 1 < s.terms.size()) lines[line] += " ";
        }
    }
    size_t w = 0;
    for (int i = 0; i < 4; ++i) w = std::max(w, lines[i].size());
    if (longest) *longest = static_cast<int32_t>(w);
    return lines[0];
}

// Computes the sum of squares for num and, if den names terms, for den as well, then hands both to
// the printing routine. Without den, ss2 stays missing, df2 stays 0 and no denominator label is
// passed. An empty num prints nothing and succeeds.
int32_t anova_test_table(const anova_model* m, const anova_spec& num, const anova_spec* den)
{
    if (num.terms.empty()) return 0;
    reg_fit f;
    if (!as_load_fit(&f)) return err_rc(301);
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x)) return rc;
    if (x.k > matsize) return err_rc(908);
    std::vector<std::vector<double>> H;
    double ss1, F1, ss2 = MV_SYS, F2;
    int32_t df1, df2 = 0;
    if (int32_t rc = anova_term_hypothesis(m, num, x, &H, nullptr)) return rc;
    if (int32_t rc = anova_hypothesis_ss(H, x, x.mse, &ss1, &F1, &df1)) return rc;
    const bool with_den = den && !den->terms.empty();
    if (with_den) {
        // H can be reused because anova_project_rows clears it first. F2 is required by the call
        // but not used afterwards.
        if (int32_t rc = anova_term_hypothesis(m, *den, x, &H, nullptr)) return rc;
        if (int32_t rc = anova_hypothesis_ss(H, x, x.mse, &ss2, &F2, &df2)) return rc;
    }
    const std::vector<std::string> names = anova_vn_names();
    std::string l1[4], l2[4];
    int32_t w1 = 0, w2 = 0;
    anova_spec_label(m, num, names, l1, &w1);
    if (with_den) anova_spec_label(m, *den, names, l2, &w2);
    const int32_t w = std::max({w1, w2, 10});
    return anova_tab_test(anova_tab_style::cells, f, w, l1, df1, ss1, F1, with_den ? l2 : nullptr, df2, ss2);
}
