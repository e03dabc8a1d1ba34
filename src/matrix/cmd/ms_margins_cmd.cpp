// Margins support: column means of a coefficient stripe's elements over a
// sample (_ms_means).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "data/dataset.h"
#include "interp/expr/iftest.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"


// Derives r() results from the elements of a coefficient stripe: their means over a sample, lists
// of the names in them, the derivative of the linear form by one variable, and a usable element
// per equation. The means and the chain-rule table need data, so they build a term table from the
// stripe and evaluate it over the sample of the parsed block. Those tables hang on the block,
// which is released before parsing and again by a guard on return. The other two commands read no
// observations. Each command accepts its options before it clears r().
int32_t cmd__ms_means(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string name;
    if (int32_t rc = ms_read_eclass_name(&ctx.cur, &name)) return rc;
    static constexpr syn_cmd_spec rest{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_OPTIONAL,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_F | SYN_WT_A | SYN_WT_P | SYN_WT_I,
    };
    fvl::fv_free_level(&b, 0);
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, rest)) return rc;
    char eqtext[MS_EQ_MAX + 2] = "#1";
    syn_opt_string(&b, "equation", 2, eqtext, sizeof eqtext);
    if (!eqtext[0]) strcpy(eqtext, "#1");
    const bool eclass = syn_opt_find(&b, &oc, "eclass", 1, 0) > 0;
    const bool fill0 = syn_opt_find(&b, &oc, "fill0", 4, 0) > 0;
    const bool ignoreomit = syn_opt_find(&b, &oc, "ignoreomit", 10, 0) > 0;
    const bool notfound = syn_opt_find(&b, &oc, "allownotfound", 13, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    bool est = false;
    ms_stripe* s = ms_eclass_stripe(name, eclass, &est);
    if (!s) return ms_err_matrix_not_found();
    // An empty stripe is an error of its own kind: 301 for the coefficient stripe, otherwise the
    // same "not found" as a missing matrix.
    if (ms_count(s) == 0) return est ? err_rc(301) : ms_err_matrix_not_found();
    int32_t first = 0, end = 0, eqno = 0;
    if (int32_t rc = ms_eq_span(s, eqtext, &eqno, &first, &end)) return rc;
    // eqno counts from 1, while the term table takes a zero-based range with its end excluded, so
    // equation 2 is passed as 1 to 2.
    const int32_t eq = eqno > 0 ? eqno - 1 : 0;
    struct guard {
        syn_block& b;
        ~guard() { fvl::fv_free_level(&b, 0); }
    } g{b};
    fvl::fv_toc* t = nullptr;
    int ts = 0;
    if (int32_t rc = fvl::fv_toc_from_stripe(s, eq, eq + 1, notfound ? 1 : 0, ignoreomit ? 0 : 1, &t, &ts)) return rc;
    if (int32_t rc = fvl::fv_toc_col_means(t, fvl::fv_sample_of(&b, 0, 0))) return rc;
    const int32_t n = end - first;
    // Column i of the table is taken to be element first + i of the stripe. That holds only if the
    // counts agree, so a mismatch is refused before any mean is read.
    if (t->ncols != n) return err_rc(198);
    res_r_clear();
    // With fill0 the result spans the whole stripe and is 0 outside the chosen equation. For a
    // stripe of 6 elements with the equation at positions 3 to 5, fill0 gives 6 columns with the
    // means in the last three; without it there are 3 columns, filled from 0.
    const int32_t len = fill0 ? ms_count(s) : n;
    const int32_t off = fill0 ? first : 0;
    std::vector<double> means(static_cast<size_t>(len), 0.0);
    // An omitted element keeps the 0 it was initialised with, unless ignoreomit asks for its mean
    // as well.
    for (int32_t i = 0; i < n; ++i)
        if (ignoreomit || !ms_is_omitted(s, first + i))
            means[static_cast<size_t>(off + i)] = fvl::fv_col_mean(t, i);
    if (ms_post_rowvec("means", means)) return err_rc(950);
    // The vector was stored with default column names; its column stripe is now emptied and
    // refilled from the source stripe. The copied range must have exactly len elements to match
    // the columns.
    ms_stripe* cs = ms_reset("means", RES_K_R_MATRIX, 1, len);
    if (!cs) return err_rc(950);
    if (int32_t rc = ms_copy_elems(cs, s, fill0 ? 0 : first, fill0 ? ms_count(s) : end, 0)) return err_rc(rc);
    // Under frequency weights r(N) is the sum of the weights: two observations with weights 3 and
    // 4 give 7.
    const bool fw = b.has_wexp && b.wt_kind == SYN_WT_F;
    res_r_post_scalar("N", RES_ORDINARY, fw ? t->sumw : t->N);
    return break_flag;
}

// ---- _ms_dlg_list_test -----------------------------------------------------------------------

int32_t cmd__ms_dlg_list_test(cmd_ctx& ctx)
{
    // Posts a list of names as r(1), r(2) and so on, with their number in r(k). The options pick
    // which list; with mlist or no option it is the list of factor combinations.
    syn_block& b = ctx.syn;
    tok_cursor oc;
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool fl = syn_opt_find(&b, &oc, "flist", 1, 0) > 0;
    const bool cl = syn_opt_find(&b, &oc, "clist", 1, 0) > 0;
    const bool al = syn_opt_find(&b, &oc, "atlist", 2, 0) > 0;
    const bool ml = syn_opt_find(&b, &oc, "mlist", 1, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // The flags add up as 0 or 1, so two list options together are refused while none is accepted.
    if (fl + cl + al + ml > 1) return err_rc(198);
    res_r_clear();
    std::vector<std::string> factors, items;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    auto spec = std::make_unique<ms_spec>();
    auto seen = [](const std::vector<std::string>& v, const std::string& w) {
        for (const std::string& x : v)
            if (x == w) return true;
        return false;
    };
    std::vector<std::string> conts, atl;
    // Without a coefficient stripe the loop does not run, and the command succeeds with r(k) = 0.
    for (int32_t i = 0; s && i < ms_count(s); ++i) {
        ms_spec_init(spec.get());
        // An element whose parts cannot be read is skipped, not treated as an error.
        if (ms_get_spec(s, i, spec.get())) continue;
        const ms_spec& p = *spec;
        // A factor with an operator goes only to the atlist names, in the form "op.name"; one
        // without goes to both lists. Duplicates are dropped, so names keep the order in which
        // they first appear.
        auto add_factor = [&](const ms_fpart& f) {
            const std::string w = f.op[0] ? std::string(f.op) + "." + f.name : f.name;
            if (!f.op[0] && !seen(factors, w)) factors.push_back(w);
            if (!seen(atl, w)) atl.push_back(w);
        };
        auto add_var = [&](const ms_vpart& v) {
            // The constant is left out of all lists.
            if (strcmp(v.name, "_cons") == 0) return;
            const std::string w = v.op[0] ? std::string(v.op) + "." + v.name : v.name;
            if (!seen(conts, w)) conts.push_back(w);
            if (!seen(atl, w)) atl.push_back(w);
        };
        if (p.type == 0) add_var(p.var[0]);
        else if (p.type == 2) add_factor(p.factor[0]);
        else if (p.type == 4 || p.type == 5) {
            for (int32_t j = 0; j < p.n_factor; ++j) add_factor(p.factor[j]);
            for (int32_t j = 0; j < p.n_var; ++j) add_var(p.var[j]);
        }
    }
    if (fl) items = factors;
    else if (cl) items = conts;
    else if (al) items = atl;
    else {
        // Combinations of 1 to K factors, K the largest (at most 4) whose
        // total stays within 200; the single factors always.
        const auto n = static_cast<int64_t>(factors.size());
        // The number of ways to pick r of a, built up factor by factor: for 5 and 2 it runs 5 / 1
        // = 5, then 5 * 4 / 2 = 10.
        auto choose = [](int64_t a, int64_t r) {
            double c = 1;
            for (int64_t i = 0; i < r; ++i) c = c * double(a - i) / double(i + 1);
            return c;
        };
        int64_t K = 1;
        double total = static_cast<double>(n);
        // With 10 factors the total goes 10, 55, 175 and then 385, so K stops at 3. With 20
        // factors the pairs already bring it to 210, and only the single factors are listed.
        for (int64_t r = 2; r <= 4 && r <= n; ++r) {
            total += choose(n, r);
            if (total > 200) break;
            K = r;
        }
        // The test against n matters when there are no factors: K is still 1, and the index below
        // would point into an empty list.
        for (int64_t r = 1; r <= K && r <= n; ++r) {
            std::vector<int64_t> idx(static_cast<size_t>(r));
            for (int64_t i = 0; i < r; ++i) idx[static_cast<size_t>(i)] = i;
            while (true) {
                std::string w;
                for (int64_t i : idx) w += (w.empty() ? "" : "#") + factors[static_cast<size_t>(i)];
                items.push_back(w);
                // Moves to the next combination in ascending order: the rightmost index that is
                // not yet at its highest place advances, and those behind it restart right after
                // it. For 2 of 4 this gives 01, 02, 03, 12, 13, 23, and then no index can move and
                // the loop ends.
                int64_t i = r - 1;
                while (i >= 0 && idx[static_cast<size_t>(i)] == n - r + i) --i;
                if (i < 0) break;
                ++idx[static_cast<size_t>(i)];
                for (int64_t j = i + 1; j < r; ++j) idx[static_cast<size_t>(j)] = idx[static_cast<size_t>(j - 1)] + 1;
            }
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        res_r_post_macro(std::to_string(i + 1).c_str(), items[i].c_str(), RES_ORDINARY);
    res_r_post_scalar("k", RES_ORDINARY, static_cast<double>(items.size()));
    return 0;
}

// ---- _ms_dzb_dx ------------------------------------------------------------------------------

int32_t cmd__ms_dzb_dx(cmd_ctx& ctx)
{
    // Differentiates the linear form by one variable, element by element. Column e of r(b) holds
    // the factor that remains, and its name is the term that remains: for x, an element x#z with
    // coefficient 2 becomes z with 2. An element without the variable becomes _cons with 0, so
    // r(b) has as many columns as the stripe.
    syn_block& b = ctx.syn;
    tok_cursor oc;
    const std::string line = tok_rest(&ctx.cur);
    const size_t comma = line.find(',');
    std::string var = line.substr(0, comma);
    while (!var.empty() && var.back() == ' ') var.pop_back();
    while (!var.empty() && var.front() == ' ') var.erase(0, 1);
    // The cursor is restarted at the comma so that option parsing does not see the variable;
    // without a comma it gets an empty text.
    tok_init(&ctx.cur, comma == std::string::npos ? "" : line.c_str() + comma);
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    if (var.find(' ') != std::string::npos) return err_rc(103);
    if (var.empty()) return err_rc(102);
    char mname[132] = "";
    syn_opt_string(&b, "matrix", 3, mname, sizeof mname);
    // Read directly after the matrix() lookup it belongs to, before the next option is looked up.
    const bool given = b.last_found > 0;
    const bool eclass = syn_opt_find(&b, &oc, "eclass", 1, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (!given) {
        out_level_scope lv(OUT_ERROR);
        out_text("option matrix() required\n");
        return 198;
    }
    // The variable's operator text and name.
    std::string vop, vname = var;
    // The split is at the last dot, so "L2.D.x" gives the operator "L2.D" and the name "x". An
    // element matches only if both agree, which means plain x does not match L.x.
    if (const size_t dot = var.rfind('.'); dot != std::string::npos) {
        vop = var.substr(0, dot);
        vname = var.substr(dot + 1);
    }
    bool est = false;
    ms_stripe* s = ms_eclass_stripe(mname, eclass, &est);
    mat_handle h;
    // The matrix kind is switched only for the lookup and put back before any error return below.
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = !eclass ? OBJ_MATRIX : est ? RES_K_EST : RES_K_E_MATRIX;
    const std::string mn = est ? (std::string(mname) == "V" || std::string(mname) == "VCE" ? "VCE" : "_b") : mname;
    mat_lookup(mn.c_str(), &h);
    mat_cur_kind = saved;
    if (!s || !h.object) return ms_err_matrix_not_found();
    const int32_t n = ms_count(s);
    if (n == 0) return est ? err_rc(301) : ms_err_matrix_not_found();
    res_r_clear();
    std::vector<double> coef(static_cast<size_t>(n), 0.0);
    std::vector<std::string> texts;
    auto p = std::make_unique<ms_spec>();
    char buf[4096];
    for (int32_t e = 0; e < n; ++e) {
        ms_spec_init(p.get());
        if (ms_get_spec(s, e, p.get())) return err_rc(198);
        ms_spec& q = *p;
        // Only the first row of the matrix supplies coefficients.
        const double be = mat_get(&h, 0, e);
        bool to_cons = true;
        double c = 0;
        if (q.type == 4) {
            int32_t hits = 0, last = -1;
            // Counts how often the variable occurs in the interaction and remembers its last
            // place, as a power is written by repeating the variable.
            for (int32_t j = 0; j < q.n_var; ++j)
                if (vname == q.var[j].name && vop == q.var[j].op) ++hits, last = j;
            if (hits > 0) {
                // Closes the gap over one occurrence; the others stay, which lowers the power by
                // one.
                for (int32_t j = last; j + 1 < q.n_var; ++j) q.var[j] = q.var[j + 1];
                --q.n_var;
                // The power rule: x#x with coefficient 3 has two hits, so one x remains and its
                // factor is 6.
                c = hits == 1 ? be : hits * be;
                to_cons = false;
                // A shortened interaction takes the type of what is left: a lone factor becomes
                // type 2 and a lone variable type 0. If no variable is left either, _cons takes
                // its place.
                if (q.n_factor == 1 && q.n_var == 0) q.type = 2;
                else if (q.n_factor == 0 && q.n_var <= 1) {
                    q.type = 0;
                    if (q.n_var == 0) snprintf(q.var[0].name, sizeof q.var[0].name, "_cons"), q.var[0].op[0] = '\0';
                    q.n_var = 1;
                }
            }
        } else if (q.type == 0) {
            // The derivative of a variable by itself is its coefficient, attached to the constant,
            // so to_cons stays true.
            if (vname == q.var[0].name && vop == q.var[0].op) c = be;
        }
        // Replaces the whole spec by a plain constant. The omitted mark is cleared too, or it
        // would carry over from the original element to _cons.
        if (to_cons) {
            q.type = 0;
            q.n_factor = q.n_latent = 0;
            q.n_var = 1;
            snprintf(q.var[0].name, sizeof q.var[0].name, "_cons");
            q.var[0].op[0] = '\0';
            q.omitted = 0;
        }
        // The names are kept as text because the one spec is reused for each element. They are
        // turned back into specs only once r(b) exists.
        coef[static_cast<size_t>(e)] = c;
        if (ms_spec_text(&q, 2, 0, buf, sizeof buf)) return err_rc(1000);
        texts.emplace_back(buf);
    }
    // Clears r() on a failure while storing, so that no r(b) with incomplete column names is left
    // behind.
    auto fail = [](int32_t rc) {
        res_r_clear();
        return rc;
    };
    if (ms_post_rowvec("b", coef)) return fail(err_rc(950));
    ms_stripe* cs = ms_reset("b", RES_K_R_MATRIX, 1, n);
    if (!cs) return fail(err_rc(950));
    // One name is appended per coefficient, in stripe order, which keeps names and columns paired.
    for (const std::string& t : texts) {
        ms_spec_init(p.get());
        if (ms_parse_spec(nullptr, p.get(), t.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1) || ms_append_spec(cs, p.get()))
            return fail(err_rc(950));
    }
    return 0;
}

// ---- _ms_chainrule ---------------------------------------------------------------------------

int32_t cmd__ms_chainrule(cmd_ctx& ctx)
{
    // Posts r(chainrule) with one row per equation: its first element, its last element and one
    // element that can serve as a divisor, all counted from 1, with 0 in the third column when
    // there is none.
    syn_block& b = ctx.syn;
    tok_cursor oc;
    std::string name;
    if (int32_t rc = ms_read_eclass_name(&ctx.cur, &name)) return rc;
    static constexpr syn_cmd_spec rest{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    fvl::fv_free_level(&b, 0);
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, rest)) return rc;
    const bool eclass = syn_opt_find(&b, &oc, "eclass", 1, 0) > 0;
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    bool est = false;
    const ms_stripe* s = ms_eclass_stripe(name, eclass, &est);
    if (!s || ms_count(s) == 0) return est ? err_rc(301) : ms_err_matrix_not_found();
    struct guard {
        syn_block& b;
        ~guard() { fvl::fv_free_level(&b, 0); }
    } g{b};
    res_r_clear();
    // A stripe without equation names counts as a single equation covering all its elements.
    const int32_t E = ms_has_eqnames(s) ? ms_neq(s) : 1;
    std::vector<double> out(static_cast<size_t>(E) * 3, 0.0);
    const fvl::fv_sample_spec sample = fvl::fv_sample_of(&b, 0, 0);
    bool any = false, all = true;
    for (int32_t e = 0; e < E; ++e) {
        int32_t first = 0, end = ms_count(s);
        if (E > 1 || ms_has_eqnames(s)) ms_eq_range(s, e + 1, 1, &first, &end);
        double third = 0;
        // Only the last element of the equation is tested for being the constant. If it is, no
        // data need to be read for this equation.
        const int32_t cons = ms_find_cons(s, end - 1, end);
        if (cons >= 0) {
            third = cons + 1;
        } else {
            // The first element whose value is nonzero and nonmissing in
            // every observation of the sample.
            fvl::fv_toc* t = nullptr;
            int ts = 0;
            if (int32_t rc = fvl::fv_toc_from_stripe(s, e, e + 1, 1, 0, &t, &ts)) return rc;
            // A sample bound of 0 means not given; the scan then runs from observation 1 to the
            // last one in the dataset.
            const int64_t last = sample.last > 0 ? sample.last : static_cast<int64_t>(ds_N);
            for (int32_t c = 0; c < t->ncols && third == 0; ++c) {
                bool ok = true;
                for (int64_t o = sample.first > 0 ? sample.first : 1; o <= last && ok; ++o) {
                    // Observations that fail the if condition have no say. If none is left to
                    // check, the first column passes.
                    if (sample.cond && !util_if_true_in(&b, o)) continue;
                    const double x = fvl::fv_term_value(t, c, o);
                    ok = x != 0 && !mv_is_missing(x);
                }
                if (ok) third = first + c + 1;
            }
            // Releases this equation's table before the next one is built; the guard covers the
            // returns in between.
            fvl::fv_free_level(&b, 0);
        }
        // Turns the zero-based range with its end excluded into one-based inclusive numbers: 3 and
        // 6 become 4 and 6, so only the first needs the + 1.
        out[static_cast<size_t>(e) * 3] = first + 1;
        out[static_cast<size_t>(e) * 3 + 1] = end;
        out[static_cast<size_t>(e) * 3 + 2] = third;
        // r(any) and r(all) sum up the third column: whether at least one equation, or each of
        // them, has a usable element.
        any = any || third != 0;
        all = all && third != 0;
    }
    res_r_post_scalar("any", RES_ORDINARY, any ? 1 : 0);
    res_r_post_scalar("all", RES_ORDINARY, all ? 1 : 0);
    if (ms_post_rmatrix("chainrule", out, E, 3)) return err_rc(950);
    return break_flag;
}
