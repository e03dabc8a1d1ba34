// _manovatest: after a multivariate analysis of variance, a list of model
// terms (optionally "/" error terms) or a constraint matrix test(), either
// on the transformation ytransform() of the dependent variables; or
// showorder, the order of the design columns.
#include "stats/cmd/manovatest_cmd.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_restrict.h"
#include "matrix/matrix.h"
#include "stats/cmd/anova_cmd.h"
#include "stats/manova/manova10.h"
#include "stats/manova/manova_model.h"
#include "stats/manova/manova_order.h"
#include "stats/manova/manova_table.h"
#include "stats/manova/manova_view.h"
#include "stats/manova/manovatest.h"

namespace {

// The type codes the multivariate analysis of variance posts its results
// under: the current form, the version-10 form.
constexpr int32_t MT_MANOVA_TYPE = 27;
constexpr int32_t MT_MANOVA10_TYPE = 25;

// The saved model a test reads: the record itself, and the one the term
// tests run on (the version-10 record in the current layout).
struct mt_model {
    mv_zmanova_model rec, terms;
    mv_test_form form;
    bool v10 = false;
};

// A transformation applies only to the test of the command that gave it:
// none is there when the command starts, and its own goes when it ends.
void mt_drop_ytransform_now()
{
    const int32_t old = mat_cur_kind;
    mat_drop_kind("ytransform", RES_K_EST);
    mat_cur_kind = old;
}
struct mt_drop_ytransform {
    mt_drop_ytransform() { mt_drop_ytransform_now(); }
    ~mt_drop_ytransform() { mt_drop_ytransform_now(); }
    mt_drop_ytransform(const mt_drop_ytransform&) = delete;
    mt_drop_ytransform& operator=(const mt_drop_ytransform&) = delete;
};

using mt_spec = std::unique_ptr<yanova_termspec, void (*)(yanova_termspec*)>;

// Where the specification ends: the first syntax word other than "=" (an
// equation is classified, not cut).
size_t mt_spec_end(const std::string& text)
{
    tok_cursor c;
    tok_init(&c, text.c_str());
    for (const char* t = tok_next(&c, tok_delims_std); *t; t = tok_next(&c, tok_delims_std))
        if (std::strcmp(t, "=") != 0 && syn_is_keyword(t)) return static_cast<size_t>(tok_last_start(&c) - text.c_str());
    return text.size();
}

// The matrix name of ytransform(); *empty when the option came with no
// name: a transformation asked for is never silently left out.
std::string mt_ytransform_opt(syn_block* b, bool* empty)
{
    char buf[256] = "";
    syn_opt_string(b, "ytransform", 3, buf, sizeof buf);
    *empty = !*buf && b->last_found != 0;
    return buf;
}

int32_t mt_terms(syn_block* b, const mt_model& mm, const std::string& text)
{
    const mv_zmanova_model& m = mm.terms;
    const mv_anova_view w(m);
    mt_spec spec(anova_termspec_new(&w.v), anova_termspec_free);
    mt_spec err(anova_termspec_new(&w.v), anova_termspec_free);
    if (!spec || !err) return err_rc(909);

    std::string list, rest;
    if (int32_t rc = stat_term_lists_split(b, text, &list, &rest)) return rc;
    bool empty = false;
    const std::string ytr = mt_ytransform_opt(b, &empty);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (empty) return err_rc(198);
    if (!ytr.empty())
        if (int32_t rc = mv_ytransform_set(mm.rec, ytr.c_str())) return rc;

    // The tested terms end at the first "/", the error terms follow it up
    // to the next end of a list.
    tok_cursor c;
    tok_init(&c, list.c_str());
    const char* t = tok_next(&c, tok_delims_std);
    if (mv_term_end(t)) return err_rc(198);
    auto list_end = [&] {
        while (!mv_term_end(t)) t = tok_next(&c, tok_delims_std);
        return *t ? static_cast<size_t>(tok_last_start(&c) - list.c_str()) : list.size();
    };
    const size_t slash = list_end();
    const bool errors = *t == '/';
    std::vector<std::string> names;
    est_stripe(mm.form.stripe, &names);
    if (int32_t rc = mv_termspec_parse(m, list.substr(0, slash), spec.get(), names, mm.v10)) return rc;
    if (errors) {
        const size_t from = slash + 1;
        t = tok_next(&c, tok_delims_std);
        const std::string errs = list.substr(from, list_end() - from);
        if (errs.find_first_not_of(' ') != std::string::npos)
            if (int32_t rc = mv_termspec_parse(m, errs, err.get(), names, mm.v10)) return rc;
    }
    return mv_manovatest_term(m, *spec, *err, mm.form);
}

int32_t mt_options_form(syn_block* b, tok_cursor* cur, const mt_model& mm)
{
    const mv_zmanova_model& m = mm.rec;
    if (int32_t rc = syn_parse_as(cur, b, SYN_OPTIONS_ONLY)) return rc;
    std::vector<std::string> names;
    est_stripe(mm.form.stripe, &names);
    if (syn_opt_onoff(b, "showorder", 7, 0) == 1) {
        if (int32_t rc = syn_opts_leftover(b)) return rc;
        const int32_t ncols = m.ncols + (m.hascons == 1 ? 1 : 0);
        return mm.v10 ? mv_design_order10(m, ncols, names, false, true) : mv_zmanova_list_columns(m, ncols, names, true, false);
    }
    char test[256] = "";
    syn_opt_string(b, "test", 4, test, sizeof test);
    bool empty = false;
    const std::string ytr = mt_ytransform_opt(b, &empty);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!*test || empty) return err_rc(198);
    if (!ytr.empty())
        if (int32_t rc = mv_ytransform_set(m, ytr.c_str())) return rc;

    est_matrix R, H;
    {
        const int32_t old = mat_cur_kind;
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        mat_lookup(test, &h);
        mat_cur_kind = old;
        if (!h.object) return err_matrix_not_found(test);
        R.rows = h.rows;
        R.cols = h.cols;
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < h.cols; ++j) {
                const double v = mat_get(&h, i, j);
                if (v >= MV_SYS) return err_rc(504);
                R.cells.push_back(v);
            }
    }
    if (!est_matrix_find(mm.v10 ? "mL" : "H", &H)) return err_rc(301);
    if (H.rows != H.cols) return 9332;
    if (R.cols != H.rows || R.rows > H.rows) return err_rc(503);
    const char* L = mm.form.names.L;
    mat_cur_kind = RES_K_EST;
    mat_drop_kind(L, RES_K_EST);
    const bool ok = mat_store_block(L, MAT_DENSE, R.cells.data(), R.cols, 0, R.rows - 1, 0, R.cols - 1) != nullptr;
    if (!ok) return 950;
    std::vector<std::string> labels;
    for (int32_t j = 0; j < R.cols; ++j) labels.push_back(mv_coef_label(m, j, names));
    if (int32_t rc = mv_constraints_show(L, labels, mm.v10 ? " " : "*")) return rc;
    return mv_manovatest_cns(m, mm.form);
}

int32_t mt_run(cmd_ctx& ctx, bool v10)
{
    res_r_clear();
    if (est_type_code() != (v10 ? MT_MANOVA10_TYPE : MT_MANOVA_TYPE)) return err_rc(301);
    const std::string text = tok_rest(&ctx.cur);
    const int32_t form = est_test_form(text.substr(0, mt_spec_end(text)).c_str());
    if (form != 2 && form != 7) return err_rc(198);
    mt_drop_ytransform drop;
    mt_model mm;
    mm.v10 = v10;
    mm.form = v10 ? mv_test_form_v10() : mv_test_form_current();
    if (!obj_find_plain(mm.form.model, RES_K_EST)) return err_rc(301);
    if (!(v10 ? mv_manova_clone(nullptr, &mm.rec) : mv_zmanova_clone(nullptr, &mm.rec))) return err_rc(909);
    mm.terms = v10 ? mv10_as_current(mm.rec) : mm.rec;
    if (form == 2) return mt_terms(&ctx.syn, mm, text);
    tok_cursor c;
    tok_init(&c, text.c_str());
    return mt_options_form(&ctx.syn, &c, mm);
}

}  // namespace

int32_t cmd__manovatest(cmd_ctx& ctx) { return mt_run(ctx, false); }
int32_t cmd__manovatest10(cmd_ctx& ctx) { return mt_run(ctx, true); }
