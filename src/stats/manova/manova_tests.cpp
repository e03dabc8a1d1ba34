// The tests of a fitted multivariate analysis of variance: the overall
// model and then every term, each against the residual or its error term,
// posted as e() results for the table. A term's constraints come from the
// estimable-function basis "H" through the term-hypothesis code of the
// regression-based analysis of variance, whose term records share this
// record's layout.
#include "stats/manova/manova_tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/expr/est_results.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/aov_plist.h"
#include "stats/anova/yanova.h"
#include "stats/manova/manova.h"
#include "stats/manova/manova10.h"
#include "stats/manova/manova_view.h"

namespace {

// The scope object puts the paragraph at error level and ends with the function, so the caller's
// output level is not changed.
void mvt_para(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx(("{p}" + text + "\n{p_end}\n").c_str());
}

// Names are the name parts of the column stripe of e(B), in column order. A missing stripe gives
// an empty list, and an element without a name gives an empty string so that later names keep
// their positions.
std::vector<std::string> mvt_depnames()
{
    std::vector<std::string> out;
    const ms_stripe* s = ms_find("B", RES_K_E_COLS);
    if (!s) return out;
    for (int32_t i = 0; i < ms_count(s); ++i) {
        const char *eq, *op, *nm;
        ms_elem_parts(s, i, &eq, &op, &nm);
        out.emplace_back(nm ? nm : "");
    }
    return out;
}

// Builds the numbered result names: "stat" with 3 gives "stat_3".
std::string mvt_num(const char* stem, int32_t n)
{
    return std::string(stem) + "_" + std::to_string(n);
}

// Rows (each k wide) stored as the dense estimation matrix name.
int32_t mvt_store(const char* name, const std::vector<std::vector<double>>& rows, int32_t k)
{
    // The old matrix goes before the empty check, so with no rows the name is absent afterwards
    // instead of holding an earlier term's constraints. Every row must be exactly k long, because
    // the flattened cells are read back k to a row. The current kind stays at RES_K_EST on return.
    mat_cur_kind = RES_K_EST;
    mat_drop_kind(name, RES_K_EST);
    if (rows.empty()) return 0;
    std::vector<double> flat;
    flat.reserve(rows.size() * static_cast<size_t>(k));
    for (const auto& r : rows) flat.insert(flat.end(), r.begin(), r.end());
    const bool ok = mat_store_block(name, MAT_DENSE, flat.data(), k, 0, static_cast<int32_t>(rows.size()) - 1, 0,
                                    k - 1) != nullptr;
    return ok ? 0 : 950;
}

// The first ne eigenvalues as the e() row vector name.
int32_t mvt_eigvals(const char* name, const double* eig, int32_t ne)
{
    mat_cur_kind = RES_K_E_MATRIX;
    mat_drop_kind(name, RES_K_E_MATRIX);
    bool ok = mat_store_block(name, MAT_DENSE, eig, ne, 0, 0, 0, ne - 1) != nullptr;
    // The short circuit means stripes are given only to a matrix that was stored; a failure in any
    // of the three steps ends in the same abort.
    ok = ok && ms_default_stripe(name, RES_K_E_MATRIX, 0, "r") == 0 &&
         ms_default_stripe(name, RES_K_E_MATRIX, 1, "c") == 0;
    mat_cur_kind = RES_K_EST;
    return ok ? 0 : err_est_abort(false, false);
}

// The constraints of the term at t into "L" from the basis "H".
int32_t mvt_term_L(const mv_anova_view& w, int32_t t)
{
    // The deleter releases the specification on every way out, including an error from
    // mv_termspec_hyp.
    std::unique_ptr<yanova_termspec, void (*)(yanova_termspec*)> s(anova_termspec_new(&w.v), anova_termspec_free);
    if (!s) return err_rc(909);
    anova_termspec_from_term(&w.v, t, s.get());
    return mv_termspec_hyp(w, *s, "L");
}

// The version-10 record's constraints of the term at t into "mH" from the
// basis "mL": terms match by member positions alone.
int32_t mvt_term_L10(const mv10_view& w, int32_t t)
{
    est_matrix B;
    if (!est_matrix_find("mL", &B) || B.rows != B.cols || B.cols > matsize) return err_rc(908);
    anova_mats x;
    x.k = B.cols;
    // The cells are moved out of B, so the column count is taken first and x.k, not B, serves from
    // here on.
    x.L = std::move(B.cells);
    std::vector<std::vector<double>> L;
    if (int32_t rc = anova_term_hypothesis(&w.a, anova_spec_of_term(&w.a, t), x, &L, nullptr)) return rc;
    return mvt_store("mH", L, x.k);
}

// What differs between the two record forms: the term views, the names of
// the constraint matrices and of the model variables' stripe.
struct mvt_form {
    // A reference, not a copy: the record must outlive this object. Only one of the two views
    // below is ever built, chosen by m.v10, and the methods dereference the matching one without a
    // check.
    const mv_zmanova_model& m;
    std::optional<mv_anova_view> cur;
    std::optional<mv10_view> old;
    mv_hyp_names hn;
    const char* basis;
    std::vector<std::string> names;
    explicit mvt_form(const mv_zmanova_model& mm) : m(mm), basis(mm.v10 ? "mL" : "H")
    {
        if (m.v10) {
            old.emplace(m, true);
            hn.L = "mH";
            hn.L2 = "mH2";
        } else {
            cur.emplace(m);
        }
        est_stripe(m.v10 ? "mvn" : "mvns", &names);
    }
    int32_t term_L(int32_t t) const { return m.v10 ? mvt_term_L10(*old, t) : mvt_term_L(*cur, t); }
    // The version-10 record links an error term by its list position (its
    // ordinal follows the ordering by size), the current one by ordinal.
    int32_t error_term(int32_t link) const
    {
        if (m.v10) return anova_term_at_index(&old->a, link);
        // A negative offset means the linked term is not in the list; mv_manova_model_tests turns
        // that into 9325.
        return static_cast<int32_t>(util_plist_find(m.terms.data(), static_cast<int16_t>(link)));
    }
    std::string name(int32_t t) const
    {
        return m.v10 ? mv10_term_text(m, t, names) : anova_term_label_text(&cur->v, t, names);
    }
};

}  // namespace

int32_t mv_termspec_hyp(const mv_anova_view& w, const yanova_termspec& s, const char* into, const char* basis)
{
    // Only the basis is read: after the fit "VCE" is the variance of all
    // equations, no longer one equation's cross-products.
    est_matrix H;
    if (!est_matrix_find(basis, &H) || H.rows != H.cols || H.cols > matsize) return err_rc(908);
    anova_mats x;
    x.k = H.cols;
    x.L = std::move(H.cells);
    std::vector<std::vector<double>> L;
    // The null argument leaves the code's last output unrequested. L may come back empty with code
    // 0, in which case mvt_store removes the matrix named by into and still returns 0.
    if (int32_t rc = anova_term_hypothesis(&w.v, s, x, &L, nullptr)) return rc;
    return mvt_store(into, L, x.k);
}

int32_t mv_term_hyp(const mv_zmanova_model& m, int32_t t, double* eig, double* W, int32_t* q, int32_t* ne,
                    int32_t* prank, int32_t number, bool test)
{
    *q = *ne = *prank = 0;
    // The counts are zeroed before anything can fail, so a caller that sees an error code never
    // reads values of the term before.
    const mvt_form f(m);
    if (int32_t rc = f.term_L(t)) return rc;
    return mv_hyp_test(mvt_depnames(), f.hn, eig, W, q, ne, prank, mvt_num("H", number).c_str(), RES_K_E_MATRIX,
                       test, false);
}

int32_t mv_manova_model_tests(const mv_zmanova_model& m, double* W)
{
    std::vector<double> eig(static_cast<size_t>(std::max(matsize, 1)));
    // An unfinished record is refused before the first scalar is posted. Later failures, such as
    // the 506 below, return with some e() results already in place.
    if (m.ready != 1) return 9325;
    const double N = m.nobs, k = m.rank, keq = m.ndep;
    res_e_post_scalar("N", RES_ORDINARY, N);
    if (!m.v10) {
        res_e_post_scalar("k", RES_ORDINARY, k);
        res_e_post_scalar("rank", RES_ORDINARY, keq * k);
    }
    // The constant is not counted as a model degree of freedom: rank 5 with a constant gives df_m
    // 4, without one 5.
    res_e_post_scalar("df_m", RES_ORDINARY, k - m.hascons);
    res_e_post_scalar("df_r", RES_ORDINARY, N - k);
    res_e_post_scalar("k_eq", RES_ORDINARY, keq);
    // The two forms differ at equality. With N = 20, rank 15 and 5 dependent variables, 5 residual
    // degrees of freedom are enough for the current form but give 506 in the version-10 form.
    if (m.v10 ? keq >= N - k : keq > N - k) {
        err_rc(506);
        mvt_para("insufficient residual degrees of freedom for this multivariate model");
        return 506;
    }
    const mvt_form f(m);
    const std::vector<std::string> deps = mvt_depnames();

    // The overall model: the basis rows that are not all zero.
    mat_cur_kind = RES_K_EST;
    // Dropped before the basis is looked up, so a 908 here leaves no constraints of an earlier
    // test behind.
    mat_drop_kind(f.hn.L, RES_K_EST);
    est_matrix H;
    if (!est_matrix_find(f.basis, &H) || H.rows > matsize || H.cols > matsize) return err_rc(908);
    std::vector<std::vector<double>> rows;
    // A row such as 0 0 0 constrains nothing and is skipped, while 0 1 0 is kept. The comparison
    // with zero is exact, without a tolerance.
    for (int32_t i = 0; i < H.rows; ++i) {
        const auto b = H.cells.begin() + static_cast<ptrdiff_t>(i) * H.cols;
        bool zero = true;
        for (int32_t j = 0; j < H.cols && zero; ++j) zero = b[j] == 0;
        if (!zero) rows.emplace_back(b, b + H.cols);
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    if (int32_t rc = mvt_store(f.hn.L, rows, H.cols)) return rc;
    int32_t q = 0, ne = 0, prank = 0, nu = 0;
    int32_t rc = mv_hyp_test(deps, f.hn, eig.data(), W, &q, &ne, &prank, "H_m", RES_K_E_MATRIX, true, false);
    if (rc != 0 || q < 1) {
        // Codes other than 506 go back as they are, without the paragraph. A 506 and a test
        // without any constraint left are both reported as a failed overall model.
        if (rc != 0 && rc != 506) return rc;
        mvt_para("failure for overall model");
        return 506;
    }
    // The rank found by the test must reach the number of dependent variables; with 3 of them and
    // rank 2, one is a combination of the others and the fit stops here.
    if (prank < keq) {
        err_rc(506);
        mvt_para("dependent variables are collinear");
        return 506;
    }
    // The overall test is given k less the constant as its hypothesis degrees of freedom, not the
    // q found above; the term tests below pass q.
    if ((rc = mv_manova_stats("stat_m", "aux_m", RES_K_E_MATRIX, eig.data(), ne, k - m.hascons, prank, N - k)))
        return rc;
    if ((rc = mvt_eigvals("eigvals_m", eig.data(), ne))) return rc;

    int32_t number = 0;
    const uint8_t* list = m.terms.data();
    for (auto t = static_cast<int32_t>(util_plist_next(list, -1)); t >= 0;
         t = static_cast<int32_t>(util_plist_next(list, t))) {
        // Counted before anything else in the loop, so the first term posts as term_1 and untested
        // terms use up a number too.
        ++number;
        util_poll_tick();
        if (break_flag) return break_flag;
        const std::string name = f.name(t);
        if (!name.empty()) res_e_post_macro(mvt_num("term", number).c_str(), name.c_str(), RES_ORDINARY);
        // The link decides the denominator: -2 means the term gets no test, only H_# and its
        // degrees of freedom, -1 means the residual, and other values name an error term.
        const int32_t link = util_read_i32(list + t + 4);
        const std::string df = mvt_num("df", number);
        // Captures name by reference, which is sound because the lambda is used only within this
        // pass of the loop.
        auto fail_term = [&] { mvt_para("failure for model term " + name); };
        if (link == -2) {
            if ((rc = mv_term_hyp(m, t, eig.data(), W, &q, &ne, &prank, number, false))) return rc;
            res_e_post_scalar(df.c_str(), RES_ORDINARY, q);
            continue;
        }
        if (link == -1) {
            rc = mv_term_hyp(m, t, eig.data(), W, &q, &ne, &prank, number, true);
            if (rc != 0 || q < 1 || ne < 1 || prank < 1) {
                if (rc != 0 && rc != 506) return rc;
                fail_term();
                return 506;
            }
            nu = static_cast<int32_t>(N - k);
        } else {
            // The link is resolved by the record's own form, since the same number can mean
            // different terms in the two.
            const int32_t e = f.error_term(link);
            if (e < 0) return 9325;
            const std::string ename = f.name(e);
            if (!ename.empty())
                res_e_post_macro(mvt_num("errorterm", number).c_str(), ename.c_str(), RES_ORDINARY);
            // term_L writes to one fixed name. The error term's constraints are therefore built
            // first and moved to the second name, and only then are those of the tested term
            // built; in the other order the second call would overwrite the first.
            rc = f.term_L(e);
            if (rc == 0) {
                mat_cur_kind = RES_K_EST;
                // Clears the target name left by an earlier term, so the rename does not meet an
                // existing matrix.
                mat_drop_kind(f.hn.L2, RES_K_EST);
                rc = mat_rename(f.hn.L, f.hn.L2) ? 950 : 0;
            }
            if (rc == 0) rc = f.term_L(t);
            nu = 0;
            if (rc == 0)
                rc = mv_hyp_test_errterm(deps, f.hn, eig.data(), W, &q, &nu, &ne, &prank,
                                         mvt_num("H", number).c_str(), nullptr, RES_K_E_MATRIX);
            if (rc != 0) nu = 0;
            // The denominator degrees of freedom must exceed the number of dependent variables:
            // with 3 of them, nu = 3 fails and nu = 4 passes.
            if (rc != 0 || q < 1 || nu <= keq || ne < 1 || prank < 1) {
                if (rc == 0 || rc == 506) {
                    fail_term();
                    rc = 506;
                }
                if (nu <= keq) mvt_para("insufficient denominator degrees of freedom");
                return rc;
            }
        }
        // The name strings are temporaries that live until the whole call has finished, so their
        // c_str pointers are good inside it but must not be kept.
        if ((rc = mv_manova_stats(mvt_num("stat", number).c_str(), mvt_num("aux", number).c_str(), RES_K_E_MATRIX,
                                  eig.data(), ne, q, prank, nu)))
            return rc;
        res_e_post_scalar(df.c_str(), RES_ORDINARY, q);
        if ((rc = mvt_eigvals(mvt_num("eigvals", number).c_str(), eig.data(), ne))) return rc;
        mat_cur_kind = RES_K_EST;
    }
    // A last poll lets a Break pressed during the final term reach the return value.
    util_poll_events();
    return break_flag;
}
