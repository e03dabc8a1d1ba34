// Tests after a fitted multivariate analysis of variance: a user's
// constraint matrix or the model's terms, optionally against other terms
// and on transformed dependent variables, with their table and r()
// results. The constraints of terms come from the regression-based
// analysis of variance's hypothesis code on a view of the record.
#include "stats/manova/manovatest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/syntax.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/yanova.h"
#include "stats/manova/manova.h"
#include "stats/manova/manova_table.h"
#include "stats/manova/manova_tests.h"
#include "stats/manova/manova_view.h"

namespace {

// The view copies and renumbers the term list on each call and is gone on return; what remains is
// the stored matrix named by into.
int32_t mq_spec_constraints(const mv_zmanova_model& m, const yanova_termspec& s, const char* into)
{
    const mv_anova_view w(m);
    return mv_termspec_hyp(w, s, into);
}

// Same as above, but reads the version-10 basis.
int32_t mq_spec_constraints10(const mv_zmanova_model& m, const yanova_termspec& s, const char* into)
{
    const mv_anova_view w(m);
    return mv_termspec_hyp(w, s, into, "mL");
}

// The work arrays every test needs; false after the message of 909.
struct mq_work {
    std::vector<double> W, eig;
    bool make()
    {
        try {
            // Both factors are widened before multiplying: a matsize of 50000 needs 2,500,000,000
            // cells, more than a 32-bit int holds.
            W.assign(static_cast<size_t>(matsize) * static_cast<size_t>(matsize), 0);
            eig.assign(static_cast<size_t>(std::max(matsize, 1)), 0);
        } catch (const std::bad_alloc&) {
            err_rc(909);
            return false;
        }
        return true;
    }
};

using mq_dense = mv_dense;


// The names of the first n dependent variables of the record.
std::vector<std::string> mq_depnames(const mv_zmanova_model& m, int32_t n)
{
    // depvars holds 1-based variable numbers, so number 3 reads the name at slot 2. A number
    // outside 1 to ds_K gives "?" so that the list keeps its length. n is the row count of a
    // transformation when there is one, and the first n names then label the transformed
    // variables.
    std::vector<std::string> out;
    for (int32_t i = 0; i < n && i < m.ndep; ++i) {
        const int32_t v = m.depvars[static_cast<size_t>(i)];
        out.emplace_back(v >= 1 && static_cast<uint32_t>(v) <= ds_K ? ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE
                                                                   : "?");
    }
    return out;
}

// The rows of the y-transformation when one is in use (t > 0).
int32_t mq_ytransform_rows(mq_dense* Y)
{
    // A missing or empty matrix counts as no transformation, and callers take 0 to mean the
    // original dependent variables.
    if (!mv_dense_load("ytransform", RES_K_EST, Y) || Y->r <= 0 || Y->c <= 0) return 0;
    return Y->r;
}

// r(E): e(E), or Y e(E) Y' under a transformation, symmetric and named
// after the dependent variables.
int32_t mq_post_E(const mv_zmanova_model& m, const mq_dense* Y)
{
    mq_dense E;
    if (!mv_dense_load("E", RES_K_E_MATRIX, &E) || E.r != E.c) return 9322;
    mq_dense S = E;
    if (Y) {
        // Each column of Y weights one dependent variable, so its width must equal the order of E.
        if (Y->c != E.r) return 9331;
        const int32_t t = Y->r, p = E.r;
        // The product is formed in two steps, Y E and then that times the transpose of Y. With Y =
        // (1 -1) and E having rows 4 1 and 1 3, the first step gives 3 -2 and the second 3 + 2 =
        // 5, the error sum of squares of the difference.
        std::vector<double> YE(static_cast<size_t>(t) * p, 0);
        for (int32_t i = 0; i < t; ++i)
            for (int32_t l = 0; l < p; ++l) {
                const double y = Y->at(i, l);
                if (y == 0) continue;
                for (int32_t j = 0; j < p; ++j) YE[static_cast<size_t>(i) * p + j] += y * E.at(l, j);
            }
        S = mq_dense{t, t, std::vector<double>(static_cast<size_t>(t) * t, 0)};
        for (int32_t i = 0; i < t; ++i)
            for (int32_t j = 0; j < t; ++j) {
                double s = 0;
                for (int32_t l = 0; l < p; ++l) s += YE[static_cast<size_t>(i) * p + l] * Y->at(j, l);
                S.a[static_cast<size_t>(i) * t + j] = s;
            }
    }
    mat_cur_kind = RES_K_R_MATRIX;
    mat_drop_kind("E", RES_K_R_MATRIX);
    const bool ok = mat_store_block("E", MAT_SYMMETRIC, S.a.data(), S.c, 0, S.r - 1, 0, S.c - 1) != nullptr;
    mat_cur_kind = RES_K_EST;
    if (!ok) return 950;
    // Labels both dimensions. An error on either one puts the current kind back before returning,
    // because later matrix calls depend on it.
    for (int which : {1, 0})
        if (int32_t rc = mv_zmanova_label_matrix(m, "E", RES_K_R_MATRIX, which)) {
            mat_cur_kind = RES_K_EST;
            return rc;
        }
    mat_cur_kind = RES_K_EST;
    return 0;
}

// r(eigvals), r(df), r(df_r), then the Break code.
int32_t mq_post_tail(const double* eig, int32_t ne, int32_t q, int32_t nu)
{
    mat_cur_kind = RES_K_R_MATRIX;
    mat_drop_kind("eigvals", RES_K_R_MATRIX);
    bool ok = mat_store_block("eigvals", MAT_DENSE, eig, ne, 0, 0, 0, ne - 1) != nullptr;
    ok = ok && ms_default_stripe("eigvals", RES_K_R_MATRIX, 0, "r") == 0 &&
         ms_default_stripe("eigvals", RES_K_R_MATRIX, 1, "c") == 0;
    mat_cur_kind = RES_K_EST;
    // When storing or labelling fails while a Break is pending, the Break code is returned in
    // place of 950.
    if (!ok) return break_flag ? 1 : 950;
    res_r_post_scalar("df", RES_ORDINARY, q);
    res_r_post_scalar("df_r", RES_ORDINARY, nu);
    util_poll_events();
    return break_flag;
}

int32_t mq_note(const mv_test_form& form)
{
    out_level_scope lv(OUT_TEXT);
    out_spaces(form.note_indent + 2);
    out_text("e = exact, a = approximate, u = upper bound on F\n");
    util_poll_events();
    return 0;
}

// The table of one test: its block of statistics, then the denominator.
int32_t mq_table(const mv_test_form& form, int32_t width, const std::string tested[4], int32_t q,
                 const std::string denom[4], int32_t nu)
{
    util_poll_events();
    // A Break already pending stops the table before its first line, so no partial table appears
    // for it.
    if (break_flag) return break_flag;
    if (form.table.header(width)) return 1;
    form.table.row("stat", RES_K_R_MATRIX, tested, q, true);
    form.table.sep();
    // A label row: without statistics it shows only the denominator's name and nu.
    form.table.row(nullptr, 0, denom, nu, false);
    form.table.bottom(width);
    // mq_note returns 0 even if its poll sees a Break. Both callers go on to mq_post_tail, which
    // stores the remaining r() results and then returns the flag.
    return mq_note(form);
}

// Only the paragraph directives go through the markup call; the text itself is printed as it
// stands.
void mq_para(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p}");
    out_text(text);
    out_text("\n");
    out_ovtx("{p_end}\n");
}

// The start both tests share: the work arrays, the saved model and its
// size, then r() cleared; t the rows of a transformation in use.
int32_t mq_start(const mv_test_form& form, mq_work* w, bool made, int32_t* keq, mq_dense* Y, int32_t* t)
{
    // made tells that the caller has allocated the arrays already, as the term test does, so they
    // are not built twice.
    if (!made && !w->make()) return 909;
    int32_t kc = 0;
    if (!obj_find(form.model, RES_K_EST, &kc)) return err_rc(301);
    const double k = res_e_get_scalar("k_eq");
    *keq = k < MV_SYS ? static_cast<int32_t>(k) : 0;
    // The product is taken in 64 bits. Three equations with kc = 200 make 600 coefficients, which
    // must fit in matsize.
    if (static_cast<int64_t>(*keq) * kc > matsize) return err_rc(908);
    // Cleared only after the checks above, so a 301 or 908 leaves the previous r() results as they
    // were.
    res_r_clear();
    // r(H), r(E) and the statistics are stored as matrices directly; the
    // next command's clearing must know to drop them.
    res_r_flags |= RES_R_OBJECTS;
    *t = mq_ytransform_rows(Y);
    return 0;
}

}  // namespace

mv_test_form mv_test_form_current()
{
    // The values are matched by position, so a change in the order of the structure's fields must
    // be made here and in the version-10 form too. The last field, the stripe name, is left to its
    // default here.
    return {"zmanova", {"L", "L2"}, 21, 20, "#", {mv_table_header, mv_table_row, mv_table_sep, mv_table_bottom},
            mq_spec_constraints};
}

mv_test_form mv_test_form_v10()
{
    return {"manova",
            {"mH", "mH2"},
            25,
            24,
            "*",
            {mv_table_header10, mv_table_row10, mv_table_sep10, mv_table_bottom10},
            mq_spec_constraints10,
            "mvn"};
}

// Builds no constraints itself: the matrix named by form.names.L must be stored before the call.
// The order is test, r(E), statistics, table, and last the tail of r(), so the table prints from
// statistics already in r().
int32_t mv_manovatest_cns(const mv_zmanova_model& m, const mv_test_form& form)
{
    mq_work w;
    mq_dense Y;
    int32_t keq = 0, t = 0;
    if (int32_t rc = mq_start(form, &w, false, &keq, &Y, &t)) return rc;
    const double nu0 = res_e_get_scalar("df_r");
    int32_t q = 0, ne = 0, prank = 0;
    const std::vector<std::string> deps = mq_depnames(m, t ? t : m.ndep);
    int32_t rc = mv_hyp_test(deps, form.names, w.eig.data(), w.W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true,
                             true);
    // A test that succeeds but leaves no constraint, eigenvalue or rank is turned into 506; an
    // error code from the test is passed on unchanged.
    if (rc != 0 || q < 1 || ne < 1 || prank < 1) return rc ? rc : 506;
    // A missing df_r compares at or above MV_SYS and becomes 0, since converting it to an integer
    // would give no usable count.
    const int32_t nu = nu0 < MV_SYS ? static_cast<int32_t>(nu0) : 0;
    if ((rc = mq_post_E(m, t ? &Y : nullptr))) return rc;
    if ((rc = mv_manova_stats("stat", "aux", RES_K_R_MATRIX, w.eig.data(), ne, q, prank, nu))) return rc;
    std::string tested[4], denom[4];
    tested[0] = "manovatest";
    denom[0] = "Residual";
    // The 11 is the ten letters of "manovatest" plus one, the same rule by which the term test
    // takes its widest label plus one.
    if ((rc = mq_table(form, 11, tested, q, denom, nu))) return rc;
    return mq_post_tail(w.eig.data(), ne, q, nu);
}

int32_t mv_manovatest_term(const mv_zmanova_model& m, const yanova_termspec& spec, const yanova_termspec& err,
                           const mv_test_form& form)
{
    mq_work w;
    if (!w.make()) return 909;
    // An empty request succeeds without output and before mq_start, so r() keeps its earlier
    // contents.
    if (spec.count == 0) return 0;
    mq_dense Y;
    int32_t keq = 0, t = 0;
    if (int32_t rc = mq_start(form, &w, true, &keq, &Y, &t)) return rc;
    const std::vector<std::string> deps = mq_depnames(m, t ? t : m.ndep);
    const bool with_err = err.count > 0;
    int32_t q = 0, nu = 0, ne = 0, prank = 0, rc = 0;
    if (with_err) {
        // Under a transformation the limit is the number of transformed variables: four dependent
        // variables reduced to two rows need nu of at least 3, not 5.
        const int32_t lim = t ? t : keq;
        // Each set is written straight to its own name, so no rename is needed between the two.
        if ((rc = form.term_constraints(m, err, form.names.L2))) return rc;
        if ((rc = form.term_constraints(m, spec, form.names.L))) return rc;
        // The error term's matrix is posted as r(E) by this call through the "E" argument, which
        // is why mq_post_E runs only in the residual branch.
        rc = mv_hyp_test_errterm(deps, form.names, w.eig.data(), w.W.data(), &q, &nu, &ne, &prank, "H", "E",
                                 RES_K_R_MATRIX);
        if (rc != 0) nu = 0;
        if (rc != 0 || q < 1 || nu <= lim || ne < 1 || prank < 1) {
            if (nu <= lim) mq_para("insufficient denominator degrees of freedom");
            // A code from the test is kept; err_rc supplies 506 only when the call succeeded but
            // its counts are unusable.
            if (rc == 0) rc = err_rc(506);
            return rc;
        }
    } else {
        const double nu0 = res_e_get_scalar("df_r");
        if ((rc = form.term_constraints(m, spec, form.names.L))) return rc;
        rc = mv_hyp_test(deps, form.names, w.eig.data(), w.W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true,
                         false);
        if (rc != 0 || q < 1 || ne < 1 || prank < 1) return rc ? rc : err_rc(506);
        nu = nu0 < MV_SYS ? static_cast<int32_t>(nu0) : 0;
        if ((rc = mq_post_E(m, t ? &Y : nullptr))) return rc;
    }
    if ((rc = mv_manova_stats("stat", "aux", RES_K_R_MATRIX, w.eig.data(), ne, q, prank, nu))) return rc;

    std::vector<std::string> names;
    est_stripe(form.stripe, &names);
    std::string tested[4], denom[4];
    // The label column is never narrower than 10. A longest label line of 14 among the tested and
    // error terms gives width 14, and the table is drawn with 15.
    int32_t width = std::max(10, mv_termspec_label(spec, names, form, tested));
    if (with_err) width = std::max(width, mv_termspec_label(err, names, form, denom));
    else denom[0] = "Residual";
    if ((rc = mq_table(form, width + 1, tested, q, denom, nu))) return rc;
    return mq_post_tail(w.eig.data(), ne, q, nu);
}

// ---- Parsing ----------------------------------------------------------------------------

int32_t mv_var_lookup(const std::string& word, const std::vector<std::string>& names)
{
    return anova_var_lookup(word, names, "manova");
}

int32_t mv_termspec_parse(const mv_zmanova_model& m, const std::string& text, yanova_termspec* s,
                          const std::vector<std::string>& names, bool plain)
{
    // The parser works on column numbers that start from 1, which the view supplies; the record
    // itself is not changed.
    const mv_anova_view w(m);
    return anova_termspec_parse(&w.v, text, s, names, "manova", plain);
}

// A term list stops at the end of input, at the slash before error terms, or at a keyword. tok is
// dereferenced at once and must not be null.
bool mv_term_end(const char* tok) { return !*tok || *tok == '/' || syn_is_keyword(tok); }

int32_t mv_termspec_label(const yanova_termspec& s, const std::vector<std::string>& names, const mv_test_form& form,
                          std::string lines[4])
{
    return anova_termspec_label(s, names, form.label_max, form.joiner, lines);
}

// ---- Displays ---------------------------------------------------------------------------

namespace {

// Rows of weights over the labelled columns: "(1)   y1 - y2", with " = 0"
// after each row when eq; a weight is followed by times ("*" or, in the
// version-10 displays, a blank). The Break code.
int32_t mq_show_rows(const mq_dense& R, const std::vector<std::string>& labels, bool eq, const char* times)
{
    for (int32_t i = 0; i < R.r; ++i) {
        {
            out_level_scope lv(OUT_TEXT);
            const int32_t no = i + 1;
            // The blanks make up for the digits, so (7) with three, (12) with two and (100) with
            // one all take six columns and the rows line up.
            out_ovtxf("{p 1 8}\n(%d){space %d}", no, no < 10 ? 3 : no < 100 ? 2 : 1);
        }
        // first turns false at the first weight that is not zero, not at column 0. The row 0 1 -1
        // thus starts with the second label and has no leading plus, and a row of zeros shows only
        // its number and any " = 0".
        bool first = true;
        for (int32_t j = 0; j < R.c; ++j) {
            const double v = R.at(i, j);
            if (v == 0) continue;
            std::string piece;
            if (first) {
                // In the paragraph the format's padding shrinks to one blank,
                // so a weighted first term lines up with an unweighted one.
                piece = v == -1 ? " - " : v == 1 ? " " : std::string(fmt_num("%9.0g", v)) + times;
            } else {
                // The sign is already in the joining text, so the magnitude alone is formatted: -2
                // after another term gives " - " and then 2. Weights of 1 and -1 show no number.
                piece = v > 0 ? " + " : " - ";
                if (std::fabs(v) != 1) piece += std::string(fmt_num("%9.0g", std::fabs(v))) + times;
            }
            first = false;
            // A column beyond the end of the labels prints with an empty label instead of reading
            // past the list.
            piece += static_cast<size_t>(j) < labels.size() ? labels[static_cast<size_t>(j)] : "";
            out_level_scope lv(OUT_RESULT);
            out_text(piece.c_str());
        }
        out_level_scope lv(OUT_RESULT);
        if (eq) out_text(" = 0");
        // The paragraph is closed before the Break check, so an interrupted display does not leave
        // later output inside it.
        out_ovtx("{p_end}\n");
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    util_poll_events();
    return break_flag;
}

// The ordinary matrix name with no missing value: 0, 111, 504.
int32_t mq_user_matrix(const char* name, mq_dense* out)
{
    if (!mv_dense_load(name, OBJ_MATRIX, out)) return err_matrix_not_found(name);
    // Missing values are stored as the largest numbers, so one comparison with MV_SYS catches all
    // of them.
    for (double v : out->a)
        if (v >= MV_SYS) return err_rc(504);
    return 0;
}

int32_t mq_store_est(const char* name, const mq_dense& A)
{
    // Replaces any matrix of that name and leaves RES_K_EST as the current kind.
    mat_cur_kind = RES_K_EST;
    mat_drop_kind(name, RES_K_EST);
    const bool ok = mat_store_block(name, MAT_DENSE, A.a.data(), A.c, 0, A.r - 1, 0, A.c - 1) != nullptr;
    return ok ? 0 : 950;
}

}  // namespace

int32_t mv_ytransform_set(const mv_zmanova_model& m, const char* matname)
{
    mq_work w;
    if (!w.make()) return 909;
    mq_dense Y;
    if (int32_t rc = mq_user_matrix(matname, &Y)) return rc;
    // One column per dependent variable and at most as many rows: with three dependent variables a
    // 2 x 3 matrix is accepted, while 4 x 3 or 2 x 2 gives 503.
    if (Y.c != m.ndep || Y.r > m.ndep || Y.r < 1) return err_rc(503);
    // Stored before the labels are looked up, so a 301 below returns with the new transformation
    // already in place.
    if (int32_t rc = mq_store_est("ytransform", Y)) return rc;
    const ms_stripe* bn = ms_find("_bn", RES_K_EST_STRIPE);
    if (!bn) return err_rc(301);
    std::vector<std::string> deps;
    for (int32_t i = 0; i < ms_count(bn); ++i) {
        const char *eq, *op, *nm;
        ms_elem_parts(bn, i, &eq, &op, &nm);
        // The label is the equation part of each stripe element, not its name part, and is matched
        // to the columns of Y by position.
        deps.emplace_back(eq ? eq : "");
    }
    {
        out_level_scope lv(OUT_TEXT);
        out_text(Y.r >= 2 ? "\n Transformations of the dependent variables\n"
                          : "\n Transformation of the dependent variables\n");
    }
    return mq_show_rows(Y, deps, false, m.v10 ? " " : "*");
}

int32_t mv_constraints_show(const char* name, const std::vector<std::string>& labels, const char* times)
{
    mq_dense R;
    // No matrix means no constraint to show, as when mv_termspec_hyp was left with no rows and
    // dropped it; that is a success without output.
    if (!mv_dense_load(name, RES_K_EST, &R)) return 0;
    {
        out_level_scope lv(OUT_TEXT);
        out_text(R.r >= 2 ? "\n Test constraints\n" : "\n Test constraint\n");
    }
    return mq_show_rows(R, labels, true, times);
}
