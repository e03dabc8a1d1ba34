// Repeated measures of the analysis of variance of a regression: the
// between-subjects error term and its levels found in the model record,
// then the pooled covariance, the epsilons and the display shared with the
// cell-fitted analysis (anova_rm_pool, anova_rm_show).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"
#include "matrix/est/est_book.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/aov_plist.h"
#include "stats/anova/yanova.h"
#include "stats/regress/reg_fit.h"

namespace {

// Gives dataset indexes, not positions in the model's table, so that the result can be compared
// with the variables of the request.
std::vector<int32_t> yr_dsvars(const anova_yanova* m, int32_t t)
{
    std::vector<int32_t> v;
    for (int32_t i = 0; i < yv_term_nmem(m, t); ++i) v.push_back(m->vars[yv_term_pos(m, t, i)]);
    return v;
}

// The term's abbreviated names with "|", "#" or a blank between them.
std::string yr_term_text(const anova_yanova* m, int32_t t, const std::vector<std::string>& names, int32_t skip_var)
{
    std::string out;
    const int32_t k = yv_term_nmem(m, t);
    for (int32_t i = 0; i < k; ++i) {
        const auto p = static_cast<size_t>(yv_term_pos(m, t, i));
        // The skipped member takes its joiner with it: person|group without person gives group. A
        // skip value of 0 or less leaves nothing out, dataset indexes being positive.
        if (skip_var > 0 && m->vars[p] == skip_var) continue;
        out += syn_name_abbrev(p < names.size() ? names[p].c_str() : "", 11);
        if (i + 1 < k) {
            const int32_t j = yv_term_join(m, t, i);
            out += j == 1 ? "#" : j == 2 ? "|" : " ";
        }
    }
    return out;
}

// The partial test is run for its degrees of freedom, and its sum of squares and F are dropped.
int32_t yr_term_df(const anova_yanova* m, int32_t t, const anova_mats& x, int32_t* df)
{
    double ss, F;
    return anova_ss_partial(m, t, x, &ss, &F, df);
}

}  // namespace

int32_t anova_rm_compute(const anova_yanova* m, const anova_rm_request& r, const obs_select& sel)
{
    // The request has room for four repeated variables, so the count is checked before they are
    // copied.
    if (r.n <= 0) return 9126;
    if (r.n > 4) return 9128;
    std::vector<int32_t> rep(r.vars, r.vars + r.n);
    std::vector<int32_t> offs;
    for (int32_t t = yv_term_next(m, -1); t >= 0; t = yv_term_next(m, t)) offs.push_back(t);

    // The between-subjects error term.
    int32_t bse = -1;
    if (r.bse >= 0) {
        bse = yv_term_at(m, r.bse);
    } else {
        // With no term given, the error term is the one made up of exactly the model's categorical
        // variables that are not repeated. With person, group and time in the model and time
        // repeated, person and group are left, and person|group is found whatever its member order
        // or joiner. No such term, or more than eight such variables, gives 421.
        std::vector<int32_t> coll;
        for (int32_t p = 0; p < m->nvars; ++p)
            if ((m->varkind[p] == 2 || m->varkind[p] == 3) && std::find(rep.begin(), rep.end(), m->vars[p]) == rep.end()) {
                if (coll.size() == 8) return err_rc(421);
                coll.push_back(m->vars[p]);
            }
        const std::vector<uint8_t> cat(coll.size(), 0);
        // The first term that matches is kept. An empty collection is excluded, which happens when
        // every categorical variable is a repeated one.
        for (int32_t t : offs)
            if (bse < 0 && !coll.empty() &&
                anova_term_matches(m, t, static_cast<int32_t>(coll.size()), coll.data(), cat.data()))
                bse = t;
    }
    if (bse < 0) return err_rc(421);
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x, true, "H")) return rc;

    anova_rm_setup su;
    su.rep = rep;
    // The term is noted in two ways: bse is its place in the list of terms, and beto is its byte
    // offset in the term records, the form in which the display code picks it up.
    su.bse = static_cast<int32_t>(std::find(offs.begin(), offs.end(), bse) - offs.begin());
    su.beto = bse;
    if (int32_t rc = yr_term_df(m, bse, x, &su.df_bse)) return rc;
    // Levels of the error term: its columns that hold observations.
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return err_rc(301);
    for (int32_t l = 0; l < yv_term_nlev(m, bse); ++l) {
        // The levels of a term occupy consecutive columns, so the rows are counted from its first
        // column, less 1 to make them 0-based. A level whose columns have no weight does not count
        // as a unit.
        const int32_t c = yv_level_col(m, bse, 0) - 1 + l;
        if (c >= 0 && c < ms_count(s) && ms_get_sumw(s, c) > 0) ++su.N_bse;
    }
    // Without a unit in the request, the first member of the error term is taken: for person|group
    // that is person, and group then goes to the grouping variables below.
    su.unit = r.bseunit > 0 ? r.bseunit : m->vars[yv_term_pos(m, bse, 0)];
    su.grouping_var = r.grouping > 0 ? r.grouping : 0;
    if (su.grouping_var <= 0)
        for (int32_t v : yr_dsvars(m, bse))
            if (v != su.unit) su.gvars.push_back(v);
    su.dup_from = 2;
    su.last_exact = true;

    anova_rm_terms T;
    T.depvar = m->depvar;
    // T.vars, T.link and the offsets run in parallel in list order, so one index selects the same
    // term in all of them.
    for (int32_t t : offs) {
        T.vars.push_back(yr_dsvars(m, t));
        T.link.push_back(yv_term_link(m, t));
    }
    // The function captures offs and x by reference. Both are locals that live until anova_rm_pool
    // has returned, so it must not be kept for later use.
    T.df = [&](size_t i, int32_t* df) { return yr_term_df(m, offs[i], x, df); };

    // The estimation sample's observations in order, with their weights; a
    // weight that is not positive takes the observation out of the sample.
    int32_t esample = 0, mark = static_cast<int32_t>(ds_K);
    if (int32_t rc = est_esample_var(&esample, mark)) return rc;
    const int32_t obs_var = syn_workvar(ST_LONG, 1);
    if (obs_var < 0) return -obs_var;
    const int32_t wt_var = syn_workvar(ST_DOUBLE, 1);
    if (wt_var < 0) return -wt_var;
    // A last observation of 0 or less stands for the end of the dataset.
    const int64_t first = sel.first, last = sel.last > 0 ? sel.last : static_cast<int64_t>(ds_N);
    const bool weighted = sel.has_weight();
    for (int64_t ob = first; ob <= last; ++ob) {
        const auto u = static_cast<uint32_t>(ob);
        if (ds_get_num(ds_current, static_cast<uint32_t>(esample), u) == 0) continue;
        const double w = weighted ? obs_eval(sel, sel.weight, ob) : 1.0;
        // A missing or NaN weight fails this test as well as a zero or negative one. The sample
        // mark is cleared in the work variable, and so the numbering pass below leaves the
        // observation out.
        if (!(w > 0 && w < MV_SYS)) {
            ds_set_num(ds_current, static_cast<uint32_t>(esample), u, 0);
            ds_set_num(ds_current, static_cast<uint32_t>(wt_var), u, 0);
            continue;
        }
        ds_set_num(ds_current, static_cast<uint32_t>(wt_var), u, w);
    }
    int64_t n = 0;
    // Packs the numbers of the sample's observations into the first n rows of obs_var:
    // observations 2, 5 and 7 put 2, 5 and 7 in rows 1, 2 and 3. The weights stay in the rows of
    // their own observations. This pass has to follow the weight pass, which can still remove
    // observations.
    for (int64_t ob = first; ob <= last; ++ob)
        if (ds_get_num(ds_current, static_cast<uint32_t>(esample), static_cast<uint32_t>(ob)) != 0)
            ds_set_num(ds_current, static_cast<uint32_t>(obs_var), static_cast<uint32_t>(++n), static_cast<double>(ob));
    util_poll_events();
    if (break_flag) return 1;
    return anova_rm_pool(T, su, obs_var, wt_var, n);
}

int32_t anova_rm_display(const anova_yanova* m, int32_t w, bool compute)
{
    (void)compute;
    anova_rm_saved_objs so;
    if (int32_t rc = anova_rm_saved(&so)) return rc;
    const std::vector<std::string> names = anova_vns_names();
    // The saved offset is used to read straight into the term records, so one that lies outside
    // the current list is refused first.
    if (so.beto < 0 || so.beto >= static_cast<int32_t>(util_plist_size(m->terms))) return 9132;
    anova_rm_view v;
    const int32_t unit = ds_var_lookup(so.subv.c_str(), 0, 0);
    // The covariance is labelled by the grouping saved with the results, or else by the error term
    // without its unit: person|group pooled over person reads group. If the unit is no longer in
    // the dataset, the full term is shown.
    v.pooled = so.has_gp ? so.gp : yr_term_text(m, so.beto, names, unit);
    v.bse_text = yr_term_text(m, so.beto, names, 0);
    reg_fit f;
    if (!reg_fit_load(&f)) return err_rc(301);
    v.df_r = f.df_r;
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x, true, "H")) return rc;
    // One entry per term goes into vars, link, lines and text, and yv_term_values below adds its
    // values in the same list order, so an index means the same term throughout the view.
    for (int32_t t = yv_term_next(m, -1); t >= 0; t = yv_term_next(m, t)) {
        v.vars.push_back(yr_dsvars(m, t));
        v.link.push_back(yv_term_link(m, t));
        std::array<std::string, 4> l;
        anova_term_name(m, t, names, 24, l.data());
        v.lines.push_back(l);
        v.text.push_back(yr_term_text(m, t, names, 0));
    }
    // The values are worked out again here from the matrices, also when the table above was filled
    // from e().
    if (int32_t rc = yv_term_values(m, m->sstype, x, f, &v.vals)) return rc;
    return anova_rm_show(v, so, w);
}
