// Hypotheses of terms of the analysis of variance of a regression, their
// partial and sequential sums of squares, the table with its e() results
// and the test of terms. The projections and Wald forms are the ones the
// cell-fitted analysis of variance uses (anova_project_rows,
// anova_hypothesis_ss, anova_ss_after_cols); what differs is how the
// model's terms map to coefficient rows.
#include <algorithm>
#include <cmath>
#include <cstring>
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
#include "core/settings.h"
#include "core/utf8.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/varlist.h"
#include "numeric/dist_beta.h"
#include "stats/anova/anova_table.h"
#include "stats/anova/yanova.h"
#include "stats/regress/reg_fit.h"

namespace {

bool ys_load_fit(reg_fit* f)
{
    return reg_fit_load(f);
}

// The coefficient rows of a term: its run of consecutive columns.
void ys_rows_of(const anova_yanova* m, int32_t t, std::vector<int32_t>* out)
{
    const int32_t L = yv_term_nlev(m, t);
    if (L <= 0) return;
    // Column numbers start at 1 and coefficient rows at 0: a term with first column 4 and three
    // levels gives rows 3, 4 and 5. The levels of a term must be consecutive for this to hold,
    // which the builder ensures by appending them run by run.
    const int32_t first = yv_level_col(m, t, 0);
    for (int32_t l = 0; l < L; ++l) out->push_back(first - 1 + l);
}

double ys_e_scalar(const std::string& name)
{
    return res_e_get_scalar(name.c_str());
}

}  // namespace

// ---- Term values ----

// Every term's values for the SS type (1 partial, else sequential), in
// list order, F against the residual or the error term.
int32_t yv_term_values(const anova_yanova* m, int sstype, const anova_mats& x, const reg_fit& f,
                       std::vector<anova_term_vals>* out)
{
    out->clear();
    // Without residual degrees of freedom the mean square is set to 0, which makes the sequential
    // F below missing instead of dividing by zero.
    const double mse = f.df_r > 0 ? f.rss / f.df_r : 0;
    double S = 0;
    int32_t D = 0;
    std::vector<int32_t> offs;
    for (int32_t t = yv_term_next(m, -1); t >= 0; t = yv_term_next(m, t)) offs.push_back(t);
    for (int32_t t : offs) {
        anova_term_vals v;
        if (sstype == 1) {
            if (int32_t rc = anova_ss_partial(m, t, x, &v.ss, &v.F, &v.df)) return rc;
        } else {
            double sa;
            int32_t da;
            if (int32_t rc = anova_ss_sequential(m, t, x, &sa, &da)) return rc;
            // The sequential call gives what the terms after t still add, so the model's total
            // less that is what the terms up to t explain, and the step from the previous total is
            // the term's own share. With a model sum of squares of 100 and 30 left after the first
            // term, 10 after the second, the two get 70 and 90 - 70 = 20. The degrees of freedom
            // go the same way.
            const double St = f.mss - sa;
            const int32_t Dt = f.df_m - da;
            v.ss = St - S;
            v.df = Dt - D;
            v.F = v.df > 0 && mse > 0 ? v.ss / v.df / mse : MV_SYS;
            // The running totals carry over to the next term, so the terms must be taken in list
            // order.
            S = St;
            D = Dt;
        }
        out->push_back(v);
        if (break_flag) return 1;
    }
    // The error ratios need a pass of their own, because an error term stands behind the terms it
    // tests and its values are not known before the first loop ends. Terms with a negative link
    // keep the F from that loop.
    for (size_t i = 0; i < offs.size(); ++i) {
        const int32_t link = yv_term_link(m, offs[i]);
        if (link < 0 || static_cast<size_t>(link) >= offs.size()) continue;
        anova_term_vals& v = (*out)[i];
        const anova_term_vals& e = (*out)[static_cast<size_t>(link)];
        v.ssE = e.ss;
        v.dfE = e.df;
        // With 60 on 2 degrees of freedom against an error of 40 on 8, F is 30 / 5 = 6. A zero on
        // either side's degrees of freedom, a zero error or a missing sum gives a missing F.
        v.F = v.df != 0 && e.df != 0 && e.ss != 0 && v.ss < MV_SYS && e.ss < MV_SYS ? (v.ss / v.df) / (e.ss / e.df)
                                                                                      : MV_SYS;
    }
    return 0;
}

// ---- Hypotheses ----------------------------------------------------------------------

int32_t anova_term_classify(const anova_yanova* m, const yanova_termspec& s, std::vector<int32_t>* tested,
                            std::vector<int32_t>* containing)
{
    tested->clear();
    containing->clear();
    for (int32_t o = 0; o < m->nterms; ++o) {
        const int32_t t = yv_term_at(m, o);
        if (t < 0) continue;
        const auto pairs = yv_term_pairs(m, t);
        const auto n = static_cast<int32_t>(pairs.size());
        bool is_tested = false;
        for (int32_t i = 0, from = 0; i < s.count && !is_tested; ++i) {
            const int32_t to = s.ends[static_cast<size_t>(i)];
            // Members are compared place by place, so this relies on the model's pairs and the
            // specification's sorted members being in the same order. Repeated members count here:
            // c.x is not c.x#c.x.
            if (to - from == n) {
                bool same = true;
                for (int32_t j = 0; j < n && same; ++j)
                    same = s.sortvars[static_cast<size_t>(from + j)] == pairs[static_cast<size_t>(j)].first &&
                           s.sorttypes[static_cast<size_t>(from + j)] == pairs[static_cast<size_t>(j)].second;
                is_tested = same;
            }
            from = to;
        }
        bool contains = false;
        if (!is_tested) {
            auto u = pairs;
            // Repeated members are reduced to one for the containing test, so c.x#c.x has no more
            // distinct members than c.x and is not taken to contain it. This drops neighbouring
            // duplicates, so equal pairs have to stand together.
            u.erase(std::unique(u.begin(), u.end()), u.end());
            if (static_cast<int32_t>(u.size()) > s.nunique) {
                contains = true;
                // The distinct members belong to the specification as a whole: with a and b tested
                // together, a term has to hold both to count as containing.
                for (int32_t j = 0; j < s.nunique && contains; ++j)
                    contains = std::find(u.begin(), u.end(),
                                         std::make_pair<int32_t, int32_t>(s.univars[static_cast<size_t>(j)],
                                                                          s.unitypes[static_cast<size_t>(j)])) != u.end();
                // A continuous member that the specification lacks makes
                // the term a different regression, not a containing one.
                for (const auto& p : u) {
                    bool in = false;
                    for (int32_t j = 0; j < s.nunique && !in; ++j)
                        in = s.univars[static_cast<size_t>(j)] == p.first && s.unitypes[static_cast<size_t>(j)] == p.second;
                    if (!in && p.second != 0) contains = false;
                }
            }
        }
        // The rows are added in the order of the term ordinals. A tested term is never also listed
        // as containing.
        if (is_tested) ys_rows_of(m, t, tested);
        else if (contains) ys_rows_of(m, t, containing);
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

// Turns a specification into hypothesis rows: the classification gives the coefficient rows to
// test and those to allow for, and the projection builds L from the basis in x. Partial sums of
// squares and the test of terms both come through here, so they treat containing terms alike.
int32_t anova_term_hypothesis(const anova_yanova* m, const yanova_termspec& s, const anova_mats& x,
                              std::vector<std::vector<double>>* L, std::vector<int32_t>* ids)
{
    std::vector<int32_t> tested, containing;
    if (int32_t rc = anova_term_classify(m, s, &tested, &containing)) return rc;
    if (static_cast<int32_t>(tested.size()) > matsize || static_cast<int32_t>(containing.size()) > matsize)
        return err_rc(908);
    return anova_project_rows(x, tested, containing, L, ids);
}

// A term may be written with its members in another order or with another joiner than in the
// model, since neither enters the comparison. Written as b#a it is replaced by the model's a#b, so
// labels show the term as the model has it. The sorted members must already be filled in.
int32_t anova_termspec_canonical(const anova_yanova* m, yanova_termspec* s)
{
    for (int32_t i = 0, from = 0; i < s->count; ++i) {
        const int32_t to = s->ends[static_cast<size_t>(i)];
        int32_t hit = -1;
        for (int32_t t = yv_term_next(m, -1); t >= 0 && hit < 0; t = yv_term_next(m, t)) {
            const auto pairs = yv_term_pairs(m, t);
            if (static_cast<int32_t>(pairs.size()) != to - from) continue;
            bool same = true;
            for (int32_t j = 0; j < to - from && same; ++j)
                same = s->sortvars[static_cast<size_t>(from + j)] == pairs[static_cast<size_t>(j)].first &&
                       s->sorttypes[static_cast<size_t>(from + j)] == pairs[static_cast<size_t>(j)].second;
            if (same) hit = t;
        }
        if (hit < 0) return err_rc(147);
        // The match has the same number of members, so it can be written over the old ones in
        // place and the ends stay valid.
        for (int32_t j = 0; j < to - from; ++j) {
            s->specvars[static_cast<size_t>(from + j)] = static_cast<int16_t>(yv_term_pos(m, hit, j));
            s->contflags[static_cast<size_t>(from + j)] = static_cast<uint8_t>(yv_term_type(m, hit, j));
            s->joins[static_cast<size_t>(from + j)] = static_cast<uint8_t>(yv_term_join(m, hit, j));
        }
        from = to;
        util_poll_tick();
        if (break_flag) return 1;
    }
    // The members may now stand in a different order, so the derived arrays are built again from
    // them.
    anova_termspec_normalize(s);
    return 0;
}

int32_t anova_ss_partial(const anova_yanova* m, int32_t t, const anova_mats& x, double* ss, double* F, int32_t* df)
{
    *ss = MV_SYS;
    *F = MV_SYS;
    *df = 0;
    yanova_termspec* s = anova_termspec_new(m);
    if (!s) return err_rc(909);
    // The term is made into a specification of its own and tested like one typed by the user,
    // which gives its sum of squares adjusted for the other terms.
    anova_termspec_from_term(m, t, s);
    std::vector<std::vector<double>> L;
    int32_t rc = anova_term_hypothesis(m, *s, x, &L, nullptr);
    // Freed before the code is looked at, so that the error return does not leak it.
    anova_termspec_free(s);
    if (rc) return rc;
    return anova_hypothesis_ss(L, x, x.mse, ss, F, df);
}

// The result is not the term's own sum of squares but that of the terms after t, given those up to
// and including t. yv_term_values takes differences of these to get the shares of the terms.
int32_t anova_ss_sequential(const anova_yanova* m, int32_t t, const anova_mats& x, double* ss, int32_t* df)
{
    std::vector<int32_t> upto, later;
    bool after = false;
    for (int32_t u = yv_term_next(m, -1); u >= 0; u = yv_term_next(m, u)) {
        ys_rows_of(m, u, after ? &later : &upto);
        // The switch comes after the rows are stored, so the rows of t itself still belong to the
        // first group.
        if (u == t) after = true;
    }
    return anova_ss_after_cols(x, upto, later, ss, df);
}

// ---- Names -----------------------------------------------------------------------------

std::vector<std::string> anova_vns_names()
{
    std::vector<std::string> names;
    est_stripe("vns", &names);
    return names;
}

// Breaks the name before a member that would bring the line to max bytes, the joiner included, so
// a line stays below max as long as single names are shorter. With max 24 and names of 11 bytes,
// the first member takes 12 with its joiner, and the second would need 12 more, so it starts the
// next line.
void anova_term_name(const anova_yanova* m, int32_t t, const std::vector<std::string>& names, int32_t max,
                     std::string lines[4])
{
    for (int i = 0; i < 4; ++i) lines[i].clear();
    int line = 0;
    const int32_t k = yv_term_nmem(m, t);
    for (int32_t i = 0; i < k; ++i) {
        const auto p = static_cast<size_t>(yv_term_pos(m, t, i));
        const std::string a = syn_name_abbrev(p < names.size() ? names[p].c_str() : "", 11);
        const int32_t c = i + 1 < k ? 1 : 0;
        if (static_cast<int32_t>(lines[line].size()) + c + static_cast<int32_t>(a.size()) >= max) {
            // A fifth line is not available, so the fourth is replaced by "etc." and the rest of
            // the name is dropped.
            if (line == 3) {
                lines[3] = "etc.";
                return;
            }
            ++line;
        }
        lines[line] += a;
        if (c) lines[line] += yv_term_join(m, t, i) == 2 ? "|" : "#";
    }
}

int32_t anova_name_width(const anova_yanova* m, const std::vector<std::string>& names)
{
    if (yv_term_next(m, -1) < 0) return 11;
    // The column is at least 10 wide plus one blank, also for short names. The limit of 24 must be
    // the one used where the table prints the names, or the lines would not fit the width found
    // here.
    size_t w = 10;
    for (int32_t t = yv_term_next(m, -1); t >= 0; t = yv_term_next(m, t)) {
        std::string l[4];
        anova_term_name(m, t, names, 24, l);
        for (const auto& s : l) w = std::max(w, s.size());
    }
    return static_cast<int32_t>(w) + 1;
}

std::string anova_column_name(const anova_yanova* m, int32_t col, const std::vector<std::string>& names)
{
    if (col == m->ncols && m->hascons) return "_cons";
    for (int32_t t = yv_term_next(m, -1); t >= 0; t = yv_term_next(m, t)) {
        const int32_t L = yv_term_nlev(m, t);
        // The level columns rise within a term and through the list, so comparing the last one is
        // enough to skip the whole term.
        if (L <= 0 || yv_level_col(m, t, L - 1) < col + 1) continue;
        for (int32_t l = 0; l < L; ++l) {
            if (yv_level_col(m, t, l) != col + 1) continue;
            std::string out;
            for (int32_t i = 0; i < yv_term_nmem(m, t); ++i) {
                if (i) out += "#";
                const auto p = static_cast<size_t>(yv_term_pos(m, t, i));
                // A categorical member is shown with its level in front, as in 2.a, and a
                // continuous one by its name alone. The joiner is "#" here for nested members too.
                // A column that belongs to no term gives an empty name.
                if (yv_term_type(m, t, i) == 0) out += std::to_string(yv_level_int(m, t, l, i)) + ".";
                out += p < names.size() ? names[p] : "";
            }
            return out;
        }
    }
    return "";
}

// ---- The table -------------------------------------------------------------------------

int32_t anova_table(const anova_yanova* m, int display)
{
    char st[16] = "";
    res_e_get_macro("sstype", st, sizeof st);
    const bool saved_partial = std::strcmp(st, "partial") == 0;
    // The saved values serve the display when both the saved and the wanted type are partial, or
    // neither is. Posting always computes, since it is what fills e() in the first place.
    const bool matching = (m->sstype == 1) == saved_partial;
    reg_fit f;
    if (!ys_load_fit(&f)) return err_rc(301);
    const std::vector<std::string> names = anova_vns_names();
    std::vector<int32_t> offs;
    for (int32_t t = yv_term_next(m, -1); t >= 0; t = yv_term_next(m, t)) offs.push_back(t);
    std::vector<anova_term_vals> vals(offs.size());
    const bool from_e = display != 0 && matching;
    if (!from_e && !offs.empty()) {
        anova_mats x;
        if (int32_t rc = anova_mats_load(&x, true, "H")) return rc;
        if (int32_t rc = yv_term_values(m, m->sstype, x, f, &vals)) return rc;
    }
    if (display == 0) {
        if (int32_t rc = res_e_post_macro("sstype", m->sstype == 1 ? "partial" : "sequential", RES_ORDINARY)) return rc;
        if (int32_t rc = res_e_post_scalar("rank", RES_ORDINARY, f.rank)) return rc;
        // The results are numbered from 1 in list order, so the first term gives term_1, ss_1,
        // df_1 and F_1. The display branch reads them back by the same numbering, and the two must
        // stay in step.
        for (size_t i = 0; i < offs.size(); ++i) {
            const std::string g = std::to_string(i + 1);
            const int32_t link = yv_term_link(m, offs[i]);
            const anova_term_vals& v = vals[i];
            auto post = [&](const char* what, double value) {
                return res_e_post_scalar((what + g).c_str(), RES_ORDINARY, value);
            };
            // Differences of nearly equal sums can come out slightly below zero, and such a value
            // is posted as 0. A missing value passes through unchanged.
            auto nonneg = [](double x) { return x < MV_SYS ? std::max(x, 0.0) : x; };
            if (int32_t rc = res_e_post_macro(("term_" + g).c_str(), anova_term_label_text(m, offs[i], names).c_str(),
                                              RES_ORDINARY))
                return rc;
            if (link >= 0 && static_cast<size_t>(link) < offs.size()) {
                const std::string e = anova_term_label_text(m, offs[static_cast<size_t>(link)], names);
                if (int32_t rc = res_e_post_macro(("errorterm_" + g).c_str(), e.c_str(), RES_ORDINARY)) return rc;
            }
            if (int32_t rc = post("ss_", nonneg(v.ss))) return rc;
            if (int32_t rc = post("df_", v.df)) return rc;
            if (link >= 0) {
                if (int32_t rc = post("ssdenom_", nonneg(v.ssE))) return rc;
                if (int32_t rc = post("dfdenom_", v.dfE)) return rc;
            }
            // A link of -2 marks an error term that is not itself tested, so no F is posted for
            // it. One tested against the residual has -1 and gets its F.
            if (link != -2)
                if (int32_t rc = post("F_", v.F)) return rc;
            if (break_flag) return 1;
        }
        return 0;
    }
    if (from_e)
        for (size_t i = 0; i < offs.size(); ++i) {
            const std::string g = std::to_string(i + 1);
            anova_term_vals& v = vals[i];
            v.ss = ys_e_scalar("ss_" + g);
            const double df = ys_e_scalar("df_" + g);
            // A missing value is too large for an integer, so it is caught before the conversion
            // and becomes 0.
            v.df = df < MV_SYS ? static_cast<int32_t>(df) : 0;
            v.F = ys_e_scalar("F_" + g);
            const double dfE = ys_e_scalar("dfdenom_" + g);
            v.dfE = dfE < MV_SYS ? static_cast<int32_t>(dfE) : 0;
        }
    const int32_t w = anova_name_width(m, names);
    if (anova_tab_fit(anova_tab_style::regress, f)) return 1;
    if (anova_tab_header(anova_tab_style::regress, m->sstype != 1, w)) return 1;
    // Links are ordinals, which are the terms' list positions.
    std::vector<int32_t> links;
    for (int32_t t : offs) links.push_back(yv_term_link(m, t));
    if (anova_tab_body(anova_tab_style::regress, f, w, links, vals,
                       [&](size_t i, std::string lines[4]) { anova_term_name(m, offs[i], names, 24, lines); }))
        return 1;
    // The repeated-measures part follows the table when such results were saved with the
    // estimation, and it takes the same name width so that the columns line up.
    if (obj_find_plain("repeated", RES_K_EST))
        if (int32_t rc = anova_rm_display(m, w, !from_e)) return rc;
    util_poll_events();
    return break_flag ? 1 : 0;
}

// ---- The test of terms -----------------------------------------------------------------

int32_t anova_termspec_label(const yanova_termspec& s, const std::vector<std::string>& names, int32_t max,
                             const char* joiner, std::string lines[4])
{
    for (int i = 0; i < 4; ++i) lines[i].clear();
    int line = 0;
    for (int32_t t = 0, from = 0; t < s.count; ++t) {
        const int32_t to = s.ends[static_cast<size_t>(t)];
        for (int32_t j = from; j < to; ++j) {
            const auto p = static_cast<size_t>(s.specvars[static_cast<size_t>(j)]);
            const std::string a = syn_name_abbrev(p < names.size() ? names[p].c_str() : "", 11);
            const int32_t c = j + 1 < to ? 1 : 0;
            // Here a line may be exactly max bytes long, while anova_term_name breaks one byte
            // earlier. With max 24, a line of 12 bytes still takes a last member of 11, or one of
            // 11 with its joiner.
            if (static_cast<int32_t>(lines[line].size()) + c + static_cast<int32_t>(a.size()) > max) {
                if (line == 3) {
                    lines[3] = "etc.";
                    goto done;
                }
                // The blank that separates two terms would be left hanging at the end of the line,
                // and would count in the width, so it goes before the break.
                if (!lines[line].empty() && lines[line].back() == ' ') lines[line].pop_back();
                ++line;
            }
            lines[line] += a;
            if (c) lines[line] += s.joins[static_cast<size_t>(j)] == 2 ? "|" : joiner;
        }
        if (t + 1 < s.count) lines[line] += " ";
        from = to;
    }
// Reached by the jump out of both loops when the lines run out as well as by their normal end, so
// the width is measured in either case.
done:
    size_t w = 0;
    for (int i = 0; i < 4; ++i) w = std::max(w, lines[i].size());
    return static_cast<int32_t>(w);
}

int32_t anova_test_display(const anova_yanova* m, const yanova_termspec& spec, const yanova_termspec& err)
{
    if (spec.count == 0) return 0;
    reg_fit f;
    if (!ys_load_fit(&f)) return err_rc(301);
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x, true, "H")) return rc;
    if (x.k > matsize) return err_rc(908);
    std::vector<std::vector<double>> L;
    double ss = MV_SYS, F = MV_SYS, ssE = MV_SYS, FE;
    // Until an error specification says otherwise, the denominator has the residual's degrees of
    // freedom and its sum of squares stays missing.
    int32_t df = 0, dfE = f.df_r;
    if (int32_t rc = anova_term_hypothesis(m, spec, x, &L, nullptr)) return rc;
    if (int32_t rc = anova_hypothesis_ss(L, x, x.mse, &ss, &F, &df)) return rc;
    const bool with_err = err.count > 0;
    if (with_err) {
        // L is used again for the error terms, which is possible because the tested sum of squares
        // has already been taken from it. The F of the error terms is not used.
        if (int32_t rc = anova_term_hypothesis(m, err, x, &L, nullptr)) return rc;
        if (int32_t rc = anova_hypothesis_ss(L, x, x.mse, &ssE, &FE, &dfE)) return rc;
    }
    const std::vector<std::string> names = anova_vns_names();
    std::string l1[4], l2[4];
    // Both rows share one name column, at least 10 wide and wide enough for the longer of the two
    // labels. Without error terms a null label is passed for the second row.
    int32_t w = std::max(10, anova_termspec_label(spec, names, 24, "#", l1));
    if (with_err) w = std::max(w, anova_termspec_label(err, names, 24, "#", l2));
    return anova_tab_test(anova_tab_style::regress, f, w, l1, df, ss, F, with_err ? l2 : nullptr, dfE, ssE);
}
