/*
 * Prepares the rows and columns that the likelihood models fit on, and posts the results they have
 * in common. ml_sample_load copies the marked rows into column vectors, and stat_drop_collinear
 * then removes perfect predictors and collinear columns and fills the counts in the settings. That
 * step also leaves its rules, column names and means in file-level lists, which the replay and
 * posting functions read later. The matrix helpers translate between packed p x p arrays and the
 * maximiser's arrays of row stride matsize. ml_store_estimates puts omitted factor columns back
 * and writes the column names that stat_mns_post may copy, so it has to run first.
 */
#include "stats/likelihood/ml_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/accum/acc_slices.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/ksum.h"
#include "numeric/maximiser.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

// The rules of the last preparation with the regressor each names, and
// the means; they live until the next preparation so that a replay can
// show the notes again.
std::vector<stat_rule> g_rules;
// Runs parallel to g_rules. The name is kept as text because the column it came from is gone from
// the sample by the time a note is shown again.
std::vector<std::string> g_rule_names;
// One mean per name in g_colnames, with 0 for an omitted factor column and a final 1 for the
// constant.
std::vector<double> g_mns;
std::vector<std::string> g_colnames;

// The format pads to its width, so the leading blanks are cut before the number goes into a
// sentence. A text of blanks only is returned as it is.
std::string trimmed_g(double v)
{
    std::string t = fmt_num("%9.0g", v);
    const size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? t : t.substr(a);
}

// Kind 1 is a value whose absence settles the outcome, kinds 2 and 3 are ranges of the two
// outcomes that touch at one value, and 4 is collinearity. Any other kind, such as the 7 set by
// stat_drop_collinear, is reported as a level with no observations.
void rule_note(const stat_rule& r, const std::string& name)
{
    out_level_scope lv(OUT_TEXT);
    const std::string v = trimmed_g(r.value);
    switch (r.kind) {
    case 1:
        out_textf("note: %s %s %s predicts %s perfectly\n", name.c_str(), "!=", v.c_str(),
                  r.outcome ? "success" : "failure");
        out_textf("      %s dropped and %d obs not used\n\n", name.c_str(), r.dropped);
        break;
    case 2:
    case 3:
        out_textf("note: outcome = %s %s %s predicts data perfectly except for\n", name.c_str(),
                  r.kind == 2 ? ">" : "<", v.c_str());
        out_textf("      %s %s %s subsample:\n", name.c_str(), "==", v.c_str());
        out_textf("      %s dropped and %d obs not used\n\n", name.c_str(), r.dropped);
        break;
    case 4:
        out_textf(set_version >= 1100 ? "note: %s omitted because of collinearity\n"
                                      : "note: %s dropped because of collinearity\n",
                  name.c_str());
        break;
    default:
        out_textf("note: %s identifies no observations in the sample\n", name.c_str());
        break;
    }
}

// Joins a time-series operator to the name with a dot: op L and name x give L.x. An empty op
// leaves the name alone.
std::string col_name(const ml_sample& s, int32_t j)
{
    const std::string& op = s.ops[static_cast<size_t>(j)];
    return op.empty() ? s.names[static_cast<size_t>(j)] : op + "." + s.names[static_cast<size_t>(j)];
}

// Removes column j from all the parallel vectors, so later columns move down by one. A caller that
// removes several has to go from the highest index to the lowest.
void drop_column(ml_sample& s, int32_t j)
{
    const auto u = static_cast<size_t>(j);
    // Must come before elem is erased, since elem[j] is the only link from the data column to its
    // place among the model's elements.
    if (s.fv) s.omitted[static_cast<size_t>(s.elem[u])] = 1;
    s.x.erase(s.x.begin() + j);
    s.names.erase(s.names.begin() + j);
    s.ops.erase(s.ops.begin() + j);
    // A sample filled by its caller may leave the column places empty.
    if (u < s.elem.size()) s.elem.erase(s.elem.begin() + j);
    if (u < s.factor.size()) s.factor.erase(s.factor.begin() + j);
}

// Every regressor column's name in factor-variable mode (the omitted ones
// included), else the columns of x.
std::vector<std::string> all_names(const ml_sample& s)
{
    std::vector<std::string> out;
    if (!s.fv) {
        for (int32_t j = 0; j < s.k(); ++j) out.push_back(col_name(s, j));
        return out;
    }
    char buf[512];
    // Element 0 is the dependent variable, so the regressors' names start at 1.
    for (int32_t e = 1; e <= s.nelem; ++e) {
        fvl::fv_varlist_name(s.fvcols, e, buf, sizeof buf);
        out.emplace_back(buf);
    }
    return out;
}

// A column of levels or interactions whose values are all 0 over the sample
// identifies no observations (an interaction with a continuous variable
// may be 0 for other reasons).
bool empty_level(const ml_sample& s, int32_t j)
{
    if (!s.fv || !s.factor[static_cast<size_t>(j)]) return false;
    const std::string& name = s.names[static_cast<size_t>(j)];
    // A name that starts with c. or contains #c. has a continuous part, whose zeros say nothing
    // about whether the level occurs.
    if (name.rfind("c.", 0) == 0 || name.find("#c.") != std::string::npos) return false;
    for (double v : s.x[static_cast<size_t>(j)])
        if (v != 0) return false;
    return true;
}

// The ranges of each regressor, in single precision, among negative and
// positive outcomes; then the first rule that applies, applied. 0 when no
// rule is left, 1 when one was applied (scan again), -2 to stop.
int32_t perfect_step(bool post, ml_sample& s)
{
    // The callers depend on the order of the work: the rows are dropped first, then the column,
    // and the rule is recorded last. Values are compared as floats throughout, so that the test
    // choosing the rows to drop agrees with the one that found the rule.
    const int32_t k = s.k();
    int64_t n0 = 0, n1 = 0;
    for (int64_t r = 0; r < s.n; ++r) (s.pos[static_cast<size_t>(r)] ? n1 : n0)++;
    if (n0 + n1 == 0) {
        stat_no_obs();
        return -2;
    }
    if (n0 == 0 || n1 == 0) {
        out_level_scope lv(OUT_TEXT);
        out_text("outcome does not vary; remember:\n");
        out_spaces(34);
        out_text("0 = negative outcome,\n");
        out_spaces(8);
        out_text("all other nonmissing values = positive outcome\n");
        return -2;
    }
    for (int32_t j = 0; j < k; ++j) {
        // Index 0 is for negative and 1 for positive outcomes. The starting limits are inverted so
        // that the first ordinary value replaces them; both groups have rows at this point.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        const double* x = s.x[static_cast<size_t>(j)].data();
        for (int64_t r = 0; r < s.n; ++r) {
            const int o = s.pos[static_cast<size_t>(r)];
            const auto v = static_cast<float>(x[r]);
            lo[o] = std::min(lo[o], v);
            hi[o] = std::max(hi[o], v);
        }
        // The column has a single value over the sample. It separates nothing and is left to the
        // collinearity check, where it competes with the constant.
        if (lo[0] == hi[0] && lo[0] == lo[1] && lo[0] == hi[1]) continue;
        stat_rule rule;
        float v = 0;
        if (lo[0] == hi[0] && (lo[0] == lo[1] || lo[0] == hi[1])) {
            // The negatives share one value that is also an end of the positives' range, so any
            // other value means success. With negatives all 0 and positives from 0 to 1, v is 0
            // and x != 0 predicts success. The last two fields set are the kind and the outcome.
            rule = {0, 0, 1, 1};
            v = lo[0];
        } else if (lo[1] == hi[1] && (lo[1] == lo[0] || lo[1] == hi[0])) {
            // The mirror case: the positives share one value, and a different value means failure.
            rule = {0, 0, 1, 0};
            v = lo[1];
        } else if (hi[0] == lo[1]) {
            // The ranges touch at a single point. With negatives in 1 to 3 and positives in 3 to
            // 5, x > 3 means success, x < 3 means failure, and only the rows at 3 are left
            // undecided. Outcome 2 says that no single outcome is predicted.
            rule = {0, 0, 2, 2};
            v = hi[0];
        } else if (hi[1] == lo[0]) {
            rule = {0, 0, 3, 2};
            v = hi[1];
        } else if (lo[1] > hi[0] || lo[0] > hi[1]) {
            // The ranges do not meet, so the column separates the outcomes completely and no
            // finite maximum exists. With negatives in 1 to 3 and positives in 4 to 6 the message
            // reads x > 3, and the preparation stops.
            const bool up = lo[1] > hi[0];
            out_level_scope lv(OUT_TEXT);
            out_textf("outcome = %s %s %s predicts data perfectly\n", col_name(s, j).c_str(), up ? ">" : "<=",
                      trimmed_g(up ? hi[0] : hi[1]).c_str());
            return -2;
        } else {
            continue;
        }
        rule.value = static_cast<double>(v);
        std::vector<uint8_t> keep(static_cast<size_t>(s.n), 1);
        // Rows with another value than v have a settled outcome and leave the sample. This loop
        // reads through x, which points into the sample, so it has to finish before keep_rows
        // moves the data.
        for (int64_t r = 0; r < s.n; ++r)
            if (static_cast<float>(x[r]) != v) {
                keep[static_cast<size_t>(r)] = 0;
                ++rule.dropped;
            }
        const std::string name = col_name(s, j);
        if (rule.dropped) s.keep_rows(keep);
        // The remaining rows all hold v, so the column no longer varies and cannot be told from a
        // constant.
        drop_column(s, j);
        if (g_rules.size() >= static_cast<size_t>(matsize)) return err_rc(9522);
        if (post) {
            g_rules.push_back(rule);
            g_rule_names.push_back(name);
        }
        rule_note(rule, name);
        // Dropping rows can narrow the ranges of the columns already looked at, so the caller
        // scans again from the first one.
        return 1;
    }
    return 0;
}

}  // namespace

// Compacts the rows in place; keep needs one entry per row. The write position m is never ahead of
// the read position r, so nothing unread is overwritten: keep = 1, 0, 1 moves row 2 to place 1.
void ml_sample::keep_rows(const std::vector<uint8_t>& keep)
{
    int64_t m = 0;
    for (int64_t r = 0; r < n; ++r) {
        const auto u = static_cast<size_t>(r);
        if (!keep[u]) {
            // The marker variable in the dataset is cleared as well, so that it goes on naming the
            // same observations as obs.
            if (marker) ds_set_num(ds_current, static_cast<uint32_t>(marker), obs[u], 0);
            continue;
        }
        const auto d = static_cast<size_t>(m);
        for (auto& c : x) c[d] = c[u];
        y[d] = y[u];
        // pos, off and aux may be empty when a model does not use them; the other vectors must
        // hold n entries.
        if (!pos.empty()) pos[d] = pos[u];
        w[d] = w[u];
        if (!off.empty()) off[d] = off[u];
        if (!aux.empty()) aux[d] = aux[u];
        obs[d] = obs[u];
        ++m;
    }
    n = m;
    const auto um = static_cast<size_t>(m);
    for (auto& c : x) c.resize(um);
    y.resize(um);
    if (!pos.empty()) pos.resize(um);
    w.resize(um);
    if (!off.empty()) off.resize(um);
    if (!aux.empty()) aux.resize(um);
    obs.resize(um);
}

// Spreads k + tail values over the nelem + tail places of the full model, with 0 for omitted
// elements. With nelem = 3, elem = {0, 2} and tail = 1, (5, 7, 9) becomes (5, 0, 7, 9). Outside
// factor-variable mode v comes back unchanged.
std::vector<double> ml_sample::full_row(const std::vector<double>& v, int32_t tail) const
{
    if (!fv) return v;
    const int32_t kk = k();
    std::vector<double> out(static_cast<size_t>(nelem + tail), 0);
    for (int32_t j = 0; j < kk; ++j) out[static_cast<size_t>(elem[static_cast<size_t>(j)])] = v[static_cast<size_t>(j)];
    for (int32_t t = 0; t < tail; ++t) out[static_cast<size_t>(nelem + t)] = v[static_cast<size_t>(kk + t)];
    return out;
}

std::vector<double> ml_sample::full_square(const std::vector<double>& V, int32_t tail) const
{
    if (!fv) return V;
    const int32_t kk = k(), n = kk + tail, m = nelem + tail;
    // Maps a packed index to its full place. Data columns go through elem and tail entries follow
    // the last element: with kk = 2 and nelem = 3, index 2 becomes 3.
    auto at = [&](int32_t i) { return i < kk ? elem[static_cast<size_t>(i)] : nelem + i - kk; };
    std::vector<double> out(static_cast<size_t>(m) * m, 0);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            out[static_cast<size_t>(at(i)) * m + at(j)] = V[static_cast<size_t>(i) * n + j];
    return out;
}

// Reads the range of observations slice by slice and appends the rows in use to s. Returns 0, or
// the break flag with s only partly filled. The order of the columns here fixes the order of the
// coefficients later.
int32_t ml_sample_load(ml_sample& s, const est_sample& smp, int32_t offset_var, int32_t aux_var)
{
    const var_cols& c = smp.cols;
    const int32_t marker = smp.marker, weight_var = smp.weight_var();
    acc_sample d;
    acc_sample_init(d, c, smp.first, smp.last, marker, weight_var, smp.wt_kind);
    s = ml_sample{};
    // Clears whatever s held, so flags such as scale_aweights have to be set after the load.
    s.marker = marker;
    s.weighted = weight_var != 0;
    s.fweights = weight_var && smp.wt_kind == SYN_WT_F;
    // Sampling weights ride as analytic ones under the robust variance;
    // they are not rescaled.
    s.aweights = weight_var && smp.wt_kind == SYN_WT_A && smp.wt_given != SYN_WT_P;
    // The columns read: y, then the regressors (with factor variables the
    // table's columns that are not omitted).
    if (c.fvtab && c.fv_marked) {
        d.fv = true;
        s.fv = true;
        s.fvcols = c;
        s.nelem = fvl::fv_varlist_count(c) - 1;
        s.omitted.assign(static_cast<size_t>(s.nelem), 0);
        d.elems.assign(1, 0);
        char buf[512];
        for (int32_t e = 1; e <= s.nelem; ++e) {
            // An omitted element gets no data column but keeps its place in nelem, which lets
            // full_row and full_square put a 0 there later.
            if (fvl::fv_varlist_is_omitted(c, e)) {
                s.omitted[static_cast<size_t>(e - 1)] = 1;
                continue;
            }
            d.elems.push_back(e);
            fvl::fv_varlist_name(c, e, buf, sizeof buf);
            s.names.emplace_back(buf);
            s.ops.emplace_back();
            // elem counts regressors from 0, while the varlist counts from 1 with the dependent
            // variable at 0.
            s.elem.push_back(e - 1);
            // 1 for anything but a plain variable. The flag decides the order of the collinearity
            // sweep and whether a column can be reported as an empty level.
            s.factor.push_back(fvl::fv_varlist_plain_var(c, e) > 0 ? 0 : 1);
        }
    } else {
        s.nelem = c.n - 1;
        for (int32_t e = 1; e < c.n; ++e) {
            const bool operated = var_col_operated(c, e);
            const int32_t v = operated ? c.ops[e].var : c.var[e];
            // Names lie in slots of DS_NAME_SIZE bytes, and variables are numbered from 1.
            s.names.emplace_back(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
            s.ops.emplace_back(operated ? syn_tsop_text(c.ops[e].op, 0) : "");
            s.elem.push_back(e - 1);
            s.factor.push_back(0);
        }
    }
    d.K = static_cast<int32_t>(d.elems.size());
    // One less than the columns read, because the first of them is y.
    const int32_t k = d.K - 1;
    s.x.assign(static_cast<size_t>(k), {});
    acc_slice p;
    std::vector<double> ov, av;
    for (int64_t o0 = d.first; o0 <= d.last; o0 += ACC_SLICE) {
        // The last slice may be shorter: with slices of 4, observations 1 to 10 are read as 4, 4
        // and 2.
        const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
        acc_read_slice(d, o0, len, p, false);
        if (offset_var) {
            ov.resize(static_cast<size_t>(len));
            // Read for the same start and length as the slice, so that index i means the same
            // observation in each buffer.
            ds_get_num_block(ds_current, static_cast<uint32_t>(offset_var), static_cast<uint32_t>(o0), len, ov.data());
        }
        if (aux_var) {
            av.resize(static_cast<size_t>(len));
            ds_get_num_block(ds_current, static_cast<uint32_t>(aux_var), static_cast<uint32_t>(o0), len, av.data());
        }
        for (int32_t i = 0; i < len; ++i) {
            // A row that comes with weight 0 is not loaded, so n counts only rows that take part.
            if (p.w[static_cast<size_t>(i)] == 0) continue;
            const double yv = p.vals[static_cast<size_t>(i)];
            s.y.push_back(yv);
            // Any nonzero value is a positive outcome, so 2 and 1 count alike; y keeps the
            // original value for the models that need it.
            s.pos.push_back(yv != 0 ? 1 : 0);
            s.w.push_back(p.w[static_cast<size_t>(i)]);
            // The slice stores whole columns one after the other, y first. With len = 4, row 2 of
            // the first regressor is at 1 * 4 + 2 = 6.
            for (int32_t j = 0; j < k; ++j)
                s.x[static_cast<size_t>(j)].push_back(p.vals[static_cast<size_t>(j + 1) * len + i]);
            if (offset_var) s.off.push_back(ov[static_cast<size_t>(i)]);
            if (aux_var) s.aux.push_back(av[static_cast<size_t>(i)]);
            s.obs.push_back(static_cast<uint32_t>(o0 + i));
        }
        util_poll_events();
        if (break_flag) return break_flag;
    }
    s.n = static_cast<int64_t>(s.y.size());
    return 0;
}

// Scales analytic weights to sum to the number of rows: weights 1 and 3 have sum 4 and scale 0.5,
// and become 0.5 and 1.5. The note shows the sum before scaling.
void ml_rescale_aweights(ml_sample& s, bool note)
{
    if (!s.aweights || s.n == 0) return;
    stat_ksum W;
    for (double w : s.w) W.add(w);
    const double sumw = W.total();
    if (note) {
        out_level_scope lv(OUT_TEXT);
        out_text("(sum of wgt is ");
        out_text(fmt_num("%12.4e", sumw));
        out_text(")\n");
    }
    // Written as a negation so that a NaN sum also leaves the weights as they are.
    if (!(sumw > 0)) return;
    const double scale = static_cast<double>(s.n) / sumw;
    for (double& w : s.w) w *= scale;
}

// Takes the loaded sample to the one actually fitted, in this order: perfect predictors, weight
// rescaling, moments of y, collinearity. Returns 0 on success, -2 when it stops after a message,
// and an error or break code otherwise. On success st holds the final k, nparm, constant, N, npos
// and nneg, so callers must read them afterwards.
int32_t stat_drop_collinear(bool post, ml_settings* st, bool blank, ml_sample& s, bool fv_order, bool keep_e)
{
    int32_t model = st->model;
    // Taken before 21 and 22 are turned into 3 and 4, so those models get the 0/1 moments of a
    // binary outcome but skip the scan for perfect predictors.
    bool checks = model == 3 || model == 4;
    if (model == 21) model = 3;
    if (model == 22) model = 4;
    const bool binary = model == 3 || model == 4;
    if (st->keepcoll > 1) st->keepcoll = 0;
    // nelem includes omitted elements, because they too take a place in the stored coefficient
    // matrices.
    if (s.nelem + 1 > matsize - 2) return err_rc(908);
    if (blank && (st->log || by_state.mode == 1 || by_state.mode == 2)) out_newline();
    if (post && !keep_e) res_e_clear(0);
    // Emptied before any of the later exits, so a preparation that stops halfway does not leave an
    // older model's rules behind for a replay.
    g_rules.clear();
    g_rule_names.clear();
    g_mns.clear();
    g_colnames.clear();

    if (checks && post) {
        if (s.k() == 0 && !st->constant) return err_rc(102);
        // Ends because each applied rule removes a column, and a pass without columns finds no
        // rule.
        for (;;) {
            const int32_t rc = perfect_step(post, s);
            if (rc < 0 || rc > 1) return rc;
            if (rc == 0) break;
            util_poll_events();
            if (break_flag) return break_flag;
        }
    }
    // Tested again, since the perfect predictors may have taken the last regressor.
    if (s.k() == 0 && !st->constant) return err_rc(102);
    if (s.n == 0) {
        stat_no_obs();
        return -2;
    }

    // Over the sample the perfect predictors leave.
    if (s.scale_aweights) {
        ml_rescale_aweights(s, post && st->wgtmsg);
        // Cleared so that a second preparation of the same sample does not scale or announce the
        // weights again.
        s.scale_aweights = false;
    }
    // Moments of y (the 0/1 outcome for the binary models).
    double W = 0, Sy = 0, Syy = 0;
    for (int64_t r = 0; r < s.n; ++r) {
        const auto u = static_cast<size_t>(r);
        // The binary models use the 0/1 outcome, so Sy is the weight of the positives and W - Sy
        // that of the negatives.
        const double yv = binary ? s.pos[u] : s.y[u];
        W += s.w[u];
        Sy += s.w[u] * yv;
        Syy += s.w[u] * yv * yv;
    }
    st->ymean = Sy / W;
    // Rounding can make the variance of a nearly constant y slightly negative, which would turn
    // the square root into a NaN.
    st->ysd = std::sqrt(std::max(0.0, Syy / W - st->ymean * st->ymean));
    // Frequency weights count observations, so N is their sum; under other weights it is the
    // number of rows.
    st->N = static_cast<int32_t>(std::llround(s.fweights ? W : static_cast<double>(s.n)));
    st->npos = Sy;
    st->nneg = W - Sy;
    if (s.fweights || !s.weighted) {
        st->npos = Sy;
        st->nneg = W - Sy;
    }

    // Collinearity: the weighted cross-products of the regressors and the
    // constant (last), swept with the constant first.
    const int32_t k = s.k();
    const int32_t p = k + (st->constant ? 1 : 0);
    std::vector<double> mean(static_cast<size_t>(k), 0);
    for (int32_t j = 0; j < k; ++j) {
        double t = 0;
        const double* x = s.x[static_cast<size_t>(j)].data();
        for (int64_t r = 0; r < s.n; ++r) t += s.w[static_cast<size_t>(r)] * x[r];
        mean[static_cast<size_t>(j)] = t / W;
    }
    std::vector<uint8_t> collinear(static_cast<size_t>(p), 0);
    // With keepcoll set no column is flagged, and the model keeps its regressors and constant as
    // given.
    if (!st->keepcoll && p > 0) {
        const auto ms = static_cast<size_t>(matsize);
        std::vector<double> ws(ms * ms, 0);
        for (int32_t i = 0; i < k; ++i) {
            const double* xi = s.x[static_cast<size_t>(i)].data();
            for (int32_t j = 0; j <= i; ++j) {
                const double* xj = s.x[static_cast<size_t>(j)].data();
                double t = 0;
                for (int64_t r = 0; r < s.n; ++r) t += s.w[static_cast<size_t>(r)] * xi[r] * xj[r];
                ws[static_cast<size_t>(i) * ms + j] = ws[static_cast<size_t>(j) * ms + i] = t;
            }
            // The cross-product with the constant is the weighted sum of the column, got back from
            // the mean as mean * W.
            if (st->constant)
                ws[static_cast<size_t>(i) * ms + k] = ws[static_cast<size_t>(k) * ms + i] = mean[static_cast<size_t>(i)] * W;
        }
        if (st->constant) ws[static_cast<size_t>(k) * ms + k] = W;
        // The constant first, so that it is never the one blamed while
        // another column can be; with the model's order the plain columns
        // come next and then the levels, so that a level collinear with a
        // plain regressor is the one removed.
        std::vector<int32_t> order;
        if (st->constant) order.push_back(k);
        if (s.fv && fv_order) {
            // Pass 0 lists the plain columns and pass 1 the factor ones, matching the values of
            // the factor flag.
            for (int pass = 0; pass < 2; ++pass)
                for (int32_t j = 0; j < k; ++j)
                    if (s.factor[static_cast<size_t>(j)] == pass) order.push_back(j);
        }
        // The -1 ends the list.
        order.push_back(-1);
        if (int32_t rc = mat_sweep_core(ws.data(), 0, p - 1, order.data(), -1)) return rc;
        // The sweep leaves a diagonal of exactly 0 for a column that those before it already
        // explain.
        for (int32_t j = 0; j < p; ++j) collinear[static_cast<size_t>(j)] = ws[static_cast<size_t>(j) * ms + j] == 0;
    }
    for (int32_t j = p - 1; j >= 0; --j) {
        if (!collinear[static_cast<size_t>(j)]) continue;
        // j reaches k only when the constant has a column of its own. Regressors are only noted
        // here and removed further down, once their names have been used.
        if (j == k) {
            st->constant = 0;
            continue;
        }
    }
    // Notes and rules in column order; removal afterwards.
    for (int32_t j = 0; j < p; ++j) {
        if (!collinear[static_cast<size_t>(j)]) continue;
        const std::string name = j == k ? "_cons" : col_name(s, j);
        // A level that is 0 in all rows gets kind 7, so that the note says it identifies no
        // observations instead of blaming collinearity. These rules drop no rows, hence the 0
        // counts.
        stat_rule rule{0, 0, static_cast<uint8_t>(j < k && empty_level(s, j) ? 7 : 4), 0};
        if (post) {
            g_rules.push_back(rule);
            g_rule_names.push_back(name);
        }
        rule_note(rule, name);
    }
    // Goes from the last column to the first so that the flags still match the columns not yet
    // visited. mean shrinks in step because full_row expects one entry per remaining column.
    for (int32_t j = k - 1; j >= 0; --j)
        if (collinear[static_cast<size_t>(j)]) {
            drop_column(s, j);
            mean.erase(mean.begin() + j);
        }
    st->k = s.k();
    st->nparm = st->k + (st->constant ? 1 : 0);
    if (post) {
        // The names include omitted factor columns, and full_row gives those a mean of 0, so both
        // lists have the same length.
        g_colnames = all_names(s);
        g_mns = s.full_row(mean, 0);
        if (st->constant) {
            g_colnames.emplace_back("_cons");
            g_mns.push_back(1);
        }
    }
    st->zero_ll_converges = 1;
    st->weighted = static_cast<uint8_t>(s.weighted);
    return 0;
}

const std::vector<stat_rule>& stat_rules() { return g_rules; }
// The reference is writable, and a change made through it is what stat_mns_post then posts.
std::vector<double>& stat_mns() { return g_mns; }

// Shows the notes of the last preparation that recorded them; with no rules it prints only the
// blank line.
int32_t stat_rules_replay()
{
    out_newline();
    for (size_t i = 0; i < g_rules.size(); ++i) rule_note(g_rules[i], g_rule_names[i]);
    return 0;
}

namespace {

// Stores a dense rows x cols matrix, cells row by row, in e() or r(), and gives it row and column
// names. Returns 950 when anything cannot be stored.
int32_t post_matrix(bool eclass, const char* name, const std::vector<double>& cells, int32_t rows, int32_t cols,
                    const std::vector<std::string>* rownames, const std::vector<std::string>* colnames)
{
    const int32_t saved = mat_cur_kind;
    const int32_t kind = eclass ? RES_K_E_MATRIX : RES_K_R_MATRIX;
    mat_cur_kind = kind;
    void* m = mat_store_block(name, MAT_DENSE, cells.data(), cols, 0, rows - 1, 0, cols - 1);
    // The current kind is global, so it is put back before the result is tested; an early return
    // would otherwise leave later matrices going to the wrong place.
    mat_cur_kind = saved;
    if (!m) return 950;
    obj_set_attrs(m, obj_attr1(m), RES_ORDINARY);
    const std::vector<std::string>* lists[2] = {rownames, colnames};
    for (int col = 0; col < 2; ++col) {
        // A matrix without names has the default ones (r1 ..., c1 ...), as
        // every other matrix does: the readers copy, list and transpose
        // both stripes.
        if (!lists[col]) {
            if (ms_default_stripe(name, kind, col, col ? "c" : "r")) return 950;
            continue;
        }
        const auto& l = *lists[col];
        ms_stripe* t = ms_reset(name, kind, col, static_cast<int32_t>(l.size()));
        if (!t) return 950;
        auto spec = std::make_unique<ms_spec>();
        // A name the parser accepts is stored in its parsed form, and one it rejects is kept whole
        // as plain text instead of failing the post.
        for (const std::string& e : l) {
            // The names as the stripes of the estimates read them: operators,
            // levels and interactions included.
            if (ms_parse_spec(nullptr, spec.get(), e.c_str(), 1420, 1, 0, 1) == 0) {
                if (ms_append_spec(t, spec.get())) return 950;
            } else if (ms_append(t, "", 0, "", e.c_str())) {
                return 950;
            }
        }
        if (ms_finish(t)) return 950;
    }
    return 0;
}

}  // namespace

int32_t stat_rules_post(bool eclass)
{
    // A model without rules still gets a matrix, one row of four zeros, so readers can rely on its
    // presence.
    if (g_rules.empty()) return post_matrix(eclass, "rules", std::vector<double>(4, 0), 1, 4, nullptr, nullptr);
    std::vector<double> m;
    for (const stat_rule& r : g_rules) {
        m.push_back(r.kind);
        m.push_back(r.value);
        // Columns are kind, value, outcome and rows dropped. Outcome 2, used when both outcomes
        // are predicted, is posted as -1: a kind 2 rule at 3 that dropped 12 rows gives 2, 3, -1,
        // 12.
        m.push_back(r.outcome == 2 ? -1 : r.outcome);
        m.push_back(r.dropped);
    }
    return post_matrix(eclass, "rules", m, static_cast<int32_t>(g_rules.size()), 4, &g_rule_names, nullptr);
}

int32_t stat_mns_post(bool eclass)
{
    if (g_colnames.empty()) return 0;
    const auto n = static_cast<int32_t>(g_mns.size());
    if (int32_t rc = post_matrix(eclass, "mns", g_mns, 1, n, nullptr, &g_colnames)) return rc;
    // Factor-variable columns read as the coefficients' do.
    const ms_stripe* cols = ms_find("colnames", RES_K_EST_STRIPE);
    // The coefficients' names are copied only when they match the means one for one. A model with
    // further parameters has more coefficient columns, and then the parsed names set above stay.
    if (!cols || !ms_has_fvinfo(cols) || ms_count(cols) != n) return 0;
    ms_stripe* t = ms_reset("mns", eclass ? RES_K_E_MATRIX : RES_K_R_MATRIX, 1, n);
    if (!t || ms_copy_elems(t, cols, 0, n, 1) || ms_finish(t)) return 950;
    return 0;
}

// Carries only the kind of weight over to the other overload, which reads nothing else from the
// sample.
int32_t stat_post_weight(const obs_select& sel, const char* wexp)
{
    est_sample s;
    s.wt_kind = sel.has_weight() ? sel.wt_kind : 0;
    return stat_post_weight(s, wexp);
}

// For frequency weights in a variable n this posts wtype as fweight and wexp as "= n". Without a
// weight, an expression or a known kind it posts nothing and still returns 0.
int32_t stat_post_weight(const est_sample& s, const char* wexp)
{
    if (!s.wt_kind || !wexp || !*wexp) return 0;
    const int kind = s.wt_kind;
    const char* word = kind == SYN_WT_A ? "aweight" : kind == SYN_WT_F ? "fweight"
                       : kind == SYN_WT_P ? "pweight" : kind == SYN_WT_I ? "iweight" : nullptr;
    if (!word) return 0;
    if (int32_t rc = res_e_post_macro("wtype", word, RES_ORDINARY)) return rc;
    return res_e_post_macro("wexp", (std::string("= ") + wexp).c_str(), RES_ORDINARY);
}

int32_t ml_post_chi2(bool wald, int32_t df_m, double chi2)
{
    // Removed first, so that the test of an earlier step does not survive beside the new one if a
    // later post fails.
    res_e_drop("df_m");
    res_e_drop("chi2");
    res_e_drop("chi2type");
    if (int32_t rc = res_e_post_scalar("df_m", RES_ORDINARY, df_m)) return rc;
    if (int32_t rc = res_e_post_scalar("chi2", RES_ORDINARY, chi2)) return rc;
    return res_e_post_macro("chi2type", wald ? "Wald" : "LR", RES_ORDINARY);
}

// A negative df_r selects a chi2 statistic, and zero or more an F with its residual degrees of
// freedom. Missing values lie at or above MV_SYS, so each "< MV_SYS" asks whether a number is
// present.
int32_t ml_post_results(bool wald, int32_t N, int32_t df_m, int32_t df_r, int32_t offset_var, int32_t stop,
                        double ll_0, double ll, double chi2)
{
    const bool have0 = ll_0 < MV_SYS, have = ll < MV_SYS;
    if (int32_t rc = res_e_post_scalar("N", RES_ORDINARY, N)) return rc;
    if (have0)
        if (int32_t rc = res_e_post_scalar("ll_0", RES_ORDINARY, ll_0)) return rc;
    if (int32_t rc = res_e_post_scalar("ll", RES_ORDINARY, ll)) return rc;
    if (int32_t rc = res_e_post_scalar("df_m", RES_ORDINARY, df_m)) return rc;
    // With ll = -50 and ll_0 = -61 the likelihood ratio is 2 * 11 = 22, and r2_p below is 1 - 50 /
    // 61 = 0.18.
    const double lr = have0 && have ? 2 * (ll - ll_0) : MV_SYS;
    if (df_r < 0) {
        const double c = wald ? chi2 : lr;
        // A Wald chi2 is posted even when missing, while a likelihood ratio that could not be
        // formed is left out.
        if (wald || c < MV_SYS)
            if (int32_t rc = res_e_post_scalar("chi2", RES_ORDINARY, c)) return rc;
    } else {
        if (int32_t rc = res_e_post_scalar("df_r", RES_ORDINARY, df_r)) return rc;
        // Here a statistic from the caller takes precedence, and the likelihood ratio is only the
        // fallback.
        const double c = chi2 < MV_SYS ? chi2 : lr;
        if (c < MV_SYS)
            if (int32_t rc = res_e_post_scalar("F", RES_ORDINARY, c)) return rc;
    }
    if (int32_t rc = res_e_post_macro("chi2type", wald ? "Wald" : "LR", RES_ORDINARY)) return rc;
    // A constant-only log likelihood of 0 would make the ratio a division by zero.
    if (have0 && have && ll_0 != 0)
        if (int32_t rc = res_e_post_scalar("r2_p", RES_ORDINARY, 1 - ll / ll_0)) return rc;
    if (offset_var > 0)
        if (int32_t rc = res_e_post_macro("offset", ds_nam + static_cast<size_t>(offset_var - 1) * DS_NAME_SIZE,
                                          RES_ORDINARY))
            return rc;
    // Stop codes 0 and 3 are reported as not converged, and the other codes as converged.
    if (set_version >= 1200)
        if (int32_t rc = res_e_post_scalar("converged", RES_ORDINARY, stop != 0 && stop != 3 ? 1 : 0)) return rc;
    return 0;
}

void ml_load_legacy()
{
    res_legacy_slots[1] = res_e_get_scalar("N");
    res_legacy_slots[2] = res_e_get_scalar("ll");
    res_legacy_slots[3] = res_e_get_scalar("df_m");
    res_legacy_slots[5] = res_e_get_scalar("df_r");
    const double c = res_e_get_scalar("chi2");
    // A fit posts either chi2 or F, so F is read when chi2 is missing and the slot serves both.
    res_legacy_slots[6] = c < MV_SYS ? c : res_e_get_scalar("F");
    res_legacy_slots[7] = res_e_get_scalar("r2_p");
}

// The score variables must stand side by side in the dataset, starting at first_var. The list is
// cut at the last variable, and a start outside the dataset posts nothing.
int32_t ml_post_scorevars(int32_t first_var, int32_t n)
{
    if (first_var < 1 || first_var > static_cast<int32_t>(ds_K) || n < 1) return 0;
    std::string t;
    for (int32_t v = first_var; v < first_var + n && v <= static_cast<int32_t>(ds_K); ++v) {
        if (!t.empty()) t += ' ';
        t += ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    }
    return res_e_post_macro("scorevars", t.c_str(), RES_ORDINARY);
}

int32_t ml_mark_sample(const obs_select& sel, const var_cols& c, int32_t& var_mark, int32_t keep_var,
                       int32_t offset_var, int32_t* esample, est_sample& s)
{
    // The e(sample) variable is settled first, and a failure there leaves s unmarked.
    if (int32_t rc = est_esample_var(esample, var_mark)) return rc;
    return est_mark_sample(sel, c, {.work_vars = true, .extra1 = keep_var, .must = offset_var}, s);
}

void ml_set_esample(int32_t esample, const std::vector<uint32_t>& obs)
{
    if (esample <= 0) return;
    // All observations are set to 0 before the listed ones get 1, so no mark from an earlier fit
    // remains. The numbers in obs count from 1.
    for (uint32_t ob = 1; ob <= ds_N; ++ob) ds_set_num(ds_current, static_cast<uint32_t>(esample), ob, 0);
    for (uint32_t ob : obs) ds_set_num(ds_current, static_cast<uint32_t>(esample), ob, 1);
}

std::vector<std::pair<double, int64_t>> ml_cluster_order(const ml_sample& d, int32_t cluster_var)
{
    std::vector<std::pair<double, int64_t>> ord;
    ord.reserve(static_cast<size_t>(d.n));
    for (int64_t r = 0; r < d.n; ++r)
        ord.emplace_back(ds_get_num(ds_current, static_cast<uint32_t>(cluster_var), d.obs[static_cast<size_t>(r)]), r);
    // Pairs sort by cluster value and then by row number, so ties have a fixed order and the sums
    // over a cluster add up the same way on each run.
    std::sort(ord.begin(), ord.end());
    return ord;
}

// Clears only the p x p corner in use; the rest of the matsize-wide array is left alone.
void ml_clear_gH(int32_t p, double* g, double* H, int32_t matsize)
{
    for (int32_t i = 0; i < p; ++i) {
        g[i] = 0;
        for (int32_t j = 0; j < p; ++j) H[static_cast<size_t>(i) * matsize + j] = 0;
    }
}

// Adds a packed lower triangle to one with stride matsize: with p = 2 and matsize = 10, pH[2] goes
// to H[10]. The upper half stays untouched until ml_mirror_lower is called after the last piece.
void ml_add_slice_gH(int32_t p, const std::vector<double>& pg, const std::vector<double>& pH, double* g, double* H,
                     int32_t matsize)
{
    for (int32_t i = 0; i < p; ++i) {
        g[i] += pg[static_cast<size_t>(i)];
        for (int32_t j = 0; j <= i; ++j) H[static_cast<size_t>(i) * matsize + j] += pH[static_cast<size_t>(i) * p + j];
    }
}

// Evaluates with derivatives at b and inverts H in place, so on success H holds the variance and
// no longer the Hessian. f may be null when the caller does not need the likelihood.
int32_t ml_variance_at(ml_evaluator ev, ml_settings* st, const double* b, double* g, double* H, int32_t p, double* f)
{
    double fv = 0;
    if (int32_t rc = ev(st, b, &fv, g, H, 1)) return rc;
    if (f) *f = fv;
    int ridged = 0;
    return num_inv_ridge(p, H, matsize, &ridged);
}

std::vector<double> ml_top_block(const double* H, int32_t p, size_t ms)
{
    std::vector<double> V(static_cast<size_t>(p) * p);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) V[static_cast<size_t>(i) * p + j] = H[static_cast<size_t>(i) * ms + j];
    return V;
}

// Copies the lower triangle over the upper one, so it must run after all pieces are added;
// anything already in the upper half is lost.
void ml_mirror_lower(int32_t p, double* H, int32_t matsize)
{
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < i; ++j) H[static_cast<size_t>(j) * matsize + i] = H[static_cast<size_t>(i) * matsize + j];
}

int32_t ml_post_robust(int32_t cluster_var)
{
    if (int32_t rc = est_post_vcetype("Robust")) return rc;
    if (int32_t rc = res_e_post_macro("vce", cluster_var ? "cluster" : "robust", RES_ORDINARY)) return rc;
    if (cluster_var)
        if (int32_t rc = est_set_clustvar(ml_var_name(cluster_var).c_str())) return rc;
    return 0;
}

// Computes b' A b, where A is the inverse of the leading p x p block of V and dim is V's own
// stride. For one slope of 2 with variance 0.25, A is 4 and W is 16 with rank 1. With no slopes or
// a failed inversion W stays missing and the rank 0.
void ml_wald(const std::vector<double>& V, int32_t dim, const std::vector<double>& b, int32_t p, double* W,
             int32_t* rank)
{
    *W = MV_SYS;
    *rank = 0;
    if (p <= 0) return;
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> A(ms * std::max<size_t>(ms, static_cast<size_t>(p)), 0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) A[static_cast<size_t>(i) * ms + j] = V[static_cast<size_t>(i) * dim + j];
    if (num_sweep_inv(p, A.data(), matsize)) return;
    double w = 0;
    for (int32_t i = 0; i < p; ++i) {
        // A zero diagonal marks a column the inversion left out as dependent. It adds neither to
        // the statistic nor to the degrees of freedom.
        if (A[static_cast<size_t>(i) * ms + i] == 0) continue;
        ++*rank;
        for (int32_t j = 0; j < p; ++j) w += b[static_cast<size_t>(i)] * A[static_cast<size_t>(i) * ms + j] * b[static_cast<size_t>(j)];
    }
    *W = w;
}

// Stores the coefficients and their variance and starts an empty list of column names. The caller
// has to append n names in coefficient order and finish the list; null means a matrix could not be
// stored, and the old names are then still in place.
ms_stripe* ml_post_b_V(const double* b, const double* V, int32_t n)
{
    mat_cur_kind = RES_K_EST;
    const bool ok = mat_store_rowvec("_b", b, 0, n - 1) != nullptr &&
                    mat_store_block("VCE", MAT_SYMMETRIC, V, n, 0, n - 1, 0, n - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!ok) return nullptr;
    ms_drop("colnames", RES_K_EST_STRIPE);
    return ms_new("colnames", RES_K_EST_STRIPE, std::max(n, 1));
}

// b holds the s.k() slopes, then the constant if cons, then one value for each name in extra. V is
// packed in the same order, and both are widened before they are stored.
int32_t ml_store_estimates(const std::vector<double>& b, const std::vector<double>& V, const ml_sample& s,
                           bool cons, const std::vector<std::string>& extra)
{
    // With factor variables every column of the model is kept, the omitted
    // ones with a coefficient and variance of 0.
    const auto tail = static_cast<int32_t>(b.size()) - s.k();
    const std::vector<double> fb = s.full_row(b, tail), fV = s.full_square(V, tail);
    const auto n = static_cast<int32_t>(fb.size());
    ms_stripe* st = ml_post_b_V(fb.data(), fV.data(), n);
    if (!st) return 950;
    if (s.fv) {
        if (int32_t rc =
                ms_append_fvlist(st, nullptr, fvl::fv_varlist_table(s.fvcols), 1, s.nelem + 1, 1, cons ? 1 : 0))
            return rc;
    } else {
        // Names go in by the order of b: regressors, constant, then the extra parameters.
        for (int32_t j = 0; j < s.k(); ++j)
            if (ms_append(st, "", 0, s.ops[static_cast<size_t>(j)].c_str(), s.names[static_cast<size_t>(j)].c_str()))
                return 950;
        if (cons && ms_append(st, "", 0, "", "_cons")) return 950;
    }
    for (const std::string& e : extra)
        if (ms_append(st, "", 0, "", e.c_str())) return 950;
    // Element numbers serve as column numbers here, because full_row puts the elements first and
    // in order.
    for (int32_t e = 0; s.fv && e < s.nelem; ++e)
        if (s.omitted[static_cast<size_t>(e)]) ms_set_omitted(st, e);
    if (ms_finish(st)) return 950;
    ms_set_state(st, 2);
    return 0;
}

// v counts from 1, so it must be a real variable; 0 would point before the first name.
std::string ml_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

int32_t ml_post_matrix(bool eclass, const char* name, const std::vector<double>& cells, int32_t rows, int32_t cols,
                       const std::vector<std::string>* rownames, const std::vector<std::string>* colnames)
{
    return post_matrix(eclass, name, cells, rows, cols, rownames, colnames);
}

std::string ml_depvar_name(const var_cols& c)
{
    // The operator text is joined to the name directly, without the dot that col_name puts between
    // its stored operator and name.
    if (var_col_operated(c, 0)) return std::string(syn_tsop_text(c.ops[0].op, 1)) + ml_var_name(c.ops[0].var);
    return ml_var_name(c.var[0]);
}
