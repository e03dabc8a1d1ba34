// _manova10: the multivariate analysis of variance with the older model
// line (variables joined by "*" and "|", their kinds from category() and
// continuous()), fitted from the cells of its terms found in the data. It
// saves the record "manova", posts e() and prints the table; without
// dependent variables it replays the last fit.
#include "stats/cmd/manova10_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova10.h"
#include "stats/cmd/anova_line_cmd.h"
#include "stats/cmd/anova_cmd.h"
#include "stats/cmd/weight_text.h"
#include "stats/likelihood/ml_common.h"
#include "stats/manova/manova10.h"
#include "stats/manova/manova_table.h"
#include "stats/manova/manova_tests.h"

namespace {

// Type code set after a successful fit and required by a replay, so the two uses have to agree.
constexpr int32_t MV10_EST_TYPE = 25;

struct mv10_opts {
    bool manova = true, detail = false;
};

int32_t mv10_msg198(const char* text)
{
    out_error(text);
    return 198;
}

bool mv10_is_eq(const char* tok) { return std::strcmp(tok, "=") == 0 || std::strcmp(tok, ":") == 0; }

// Variable numbers start at 1 while the names lie in fixed-width slots from 0, hence v - 1. A
// number outside 1 to ds_K gives an empty string instead of a read beyond the table.
const char* mv10_var_name(int32_t v)
{
    return v >= 1 && static_cast<uint32_t>(v) <= ds_K ? ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE : "";
}

// The options both a fit and a replay read; any other is refused.
int32_t mv10_display_opts(syn_block* b, mv_manova_model* m, mv10_opts* o)
{
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    m->ready = 1;
    m->dev = static_cast<uint8_t>(syn_opt_onoff(b, "dev", 3, 1) == 1);
    const bool output = syn_opt_onoff(b, "output", 1, 1) == 1;
    // Turning output off overrides both the table and the level listing, whatever their own
    // options say.
    o->manova = syn_opt_onoff(b, "manova", 4, 1) == 1 && output;
    o->detail = syn_opt_onoff(b, "detail", 1, 0) == 1 && output;
    return syn_opts_leftover(b);
}

// Parses the line in two passes. The first skips the dependent variables and terms so that
// syn_parse_as can read the qualifiers and options; the cursor then goes back to the start and the
// model itself is read. The second pass needs the first, because anova_classify_vars works from
// the parsed options in b.
int32_t mv10_parse(cmd_ctx& ctx, mv_manova_model* m, mv10_opts* o, bool* replay)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    *replay = false;
    // Taken before a token is consumed, so that the stored command line holds the whole text.
    const std::string line = tok_rest(cur);
    tok_state start;
    tok_state_save(cur, &start);
    const syn_cmd_spec& spec = anova_line_spec;
    const char* tok = tok_next(cur, tok_delims_std);
    if (mv10_is_eq(tok)) return mv10_msg198("at least one dependent variable required\n");
    // A line that opens with a qualifier or option names no dependent variable and is a replay:
    // the stored model is cloned into m, and just the display options are read.
    if (syn_is_keyword_or_bracket(tok)) {
        tok_unget(cur);
        if (est_type_code() != MV10_EST_TYPE) return err_rc(301);
        if (!mv_manova_clone(nullptr, m)) return err_rc(909);
        *replay = true;
        if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
        return mv10_display_opts(b, m, o);
    }
    *m = mv_manova_new();
    m->cmdline = "manova" + line;
    // Past the dependent variables to "=", then past the terms.
    for (;; tok = tok_next(cur, tok_delims_std)) {
        if (mv10_is_eq(tok)) break;
        if (syn_is_keyword_or_bracket(tok)) return mv10_msg198("= required\n");
    }
    anova_skip_to_qualifiers(cur);
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    tok_state_restore(cur, &start);

    // The dependent variables, each a name or a range first-last.
    m->ndep = 0;
    for (tok = tok_next(cur, tok_delims_std); !mv10_is_eq(tok); tok = tok_next(cur, tok_delims_std)) {
        const int32_t v = syn_var_lookup(tok);
        // A negative lookup result is an error code with its sign turned, so it is negated back
        // for the caller.
        if (v < 0) return -v;
        int32_t last = v;
        tok_state at;
        tok_state_save(cur, &at);
        // Peeks one token for a range and restores the cursor if there is none. Ranges follow
        // dataset order: if a is variable 3 and c is variable 5, a-c adds 3, 4 and 5, while c-a is
        // refused.
        if (std::strcmp(tok_next(cur, tok_delims_std), "-") == 0) {
            last = syn_var_lookup(tok_next(cur, tok_delims_std));
            if (last < 0) return -last;
            if (last < v) return mv10_msg198("variables out of order\n");
        } else {
            tok_state_restore(cur, &at);
        }
        for (int32_t u = v; u <= last; ++u) {
            if (ds_is_string(ds_typ[u - 1])) return err_rc(109);
            if (m->ndep >= m->depcap) return err_rc(146);
            m->depvars[static_cast<size_t>(m->ndep)] = static_cast<int16_t>(u);
            m->means[static_cast<size_t>(m->ndep++)] = 0;
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    if (m->ndep == 0) return mv10_msg198("at least one dependent variable required\n");
    {
        tok_state at;
        tok_state_save(cur, &at);
        if (std::strcmp(tok_next(cur, tok_delims_std), "/") == 0) return mv10_msg198("Invalid use of /\n");
        tok_state_restore(cur, &at);
    }
    {
        mv10_view v(*m);
        const int32_t rc = anova_read_terms(cur, &v.a);
        // Copies the view back into the model before rc is tested; the nterms test below depends
        // on it.
        v.sync(m);
        if (rc) return rc;
    }
    if (m->nterms == 0) return mv10_msg198("at least one independent variable required\n");
    {
        mv10_view v(*m);
        if (int32_t rc = anova_classify_vars(b, &v.a)) return rc;
        anova_rank_terms(&v.a);
    }
    m->aweights = b->has_wexp ? static_cast<uint8_t>(syn_weight_default(b, SYN_WT_A, 2)) : 1;
    m->hascons = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 4, 1) == 1);
    return mv10_display_opts(b, m, o);
}

// Switches the global matrix kind for one scope and puts the old one back on every return path.
// The initialiser of saved runs before the constructor body, so it catches the kind in force
// before the change. Copying is barred because a second destructor would restore the kind again.
struct mv10_kind_scope {
    int32_t saved = mat_cur_kind;
    explicit mv10_kind_scope(int32_t k) { mat_cur_kind = k; }
    ~mv10_kind_scope() { mat_cur_kind = saved; }
    mv10_kind_scope(const mv10_kind_scope&) = delete;
    mv10_kind_scope& operator=(const mv10_kind_scope&) = delete;
};

// A row-major r x c block stored as (name, kind); 950 when it cannot be.
int32_t mv10_store(const char* name, int32_t kind, int32_t type, const double* a, int32_t r, int32_t c)
{
    mv10_kind_scope ks(kind);
    // The first c is the row length of a; the later bounds are inclusive, hence r - 1 and c - 1.
    return mat_store_block(name, type, a, c, 0, r - 1, 0, c - 1) ? 0 : 950;
}

// Rebuilds a stripe from scratch, dropping any old one of that name first. An empty eqs gives each
// name a blank equation; otherwise eqs must be at least as long as names. The requested size is
// kept at 1 or more, since names may be empty.
int32_t mv10_stripe(const char* name, const std::vector<std::string>& eqs, const std::vector<std::string>& names)
{
    ms_drop(name, RES_K_EST_STRIPE);
    ms_stripe* s = ms_new(name, RES_K_EST_STRIPE, std::max<int32_t>(static_cast<int32_t>(names.size()), 1));
    if (!s) return 950;
    for (size_t i = 0; i < names.size(); ++i)
        if (ms_append(s, eqs.empty() ? "" : eqs[i].c_str(), 0, "", names[i].c_str())) return 950;
    return ms_finish(s) ? 950 : 0;
}

std::string mv10_join(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Turns the accumulated cross products into coefficients, residual products, tests and a
// covariance matrix, and posts them. W is a workspace with rows matsize wide: it first holds the
// cross products, then their swept form, and later serves as scratch. Anything needed afterwards
// is therefore copied out before the step that overwrites it.
int32_t mv10_fit(cmd_ctx& ctx, mv_manova_model* m, const mv10_opts& o, const std::string& wexp)
{
    syn_block* b = &ctx.syn;
    int32_t esample = 0;
    std::vector<double> W;
    if (int32_t rc = av_fit_start(ctx, &esample, &W)) return rc;
    const auto ms = static_cast<size_t>(matsize);
    if (int32_t rc = mv10_accum(m, obs_select_of(b), esample, W.data())) return rc;
    mv10_code_levels(m);
    if (o.detail)
        if (int32_t rc = mv10_list_levels(*m, false)) return rc;
    // Renumbering has to come before the block sizes below are worked out, as they use the model's
    // final ncols and the layout of W.
    if (int32_t rc = mv10_renumber(m, W.data())) return rc;

    err_est_abort(false, false);
    const int32_t p = m->ndep;
    std::vector<std::string> deps, vars;
    for (int32_t i = 0; i < p; ++i) deps.emplace_back(mv10_var_name(m->depvars[static_cast<size_t>(i)]));
    for (int32_t i = 0; i < m->nvars; ++i) vars.emplace_back(mv10_var_name(m->vars[static_cast<size_t>(i)]));
    if (mv10_stripe("mvn", {}, vars) || mv10_stripe("_bn", deps, std::vector<std::string>(deps.size(), "_cons")))
        return 950;

    // The coefficient block: the constant (when there is one) and the cells.
    const int32_t w = p + 1 - m->hascons, G = p + m->ncols, k = G - w + 1;
    auto at = [&](int32_t i, int32_t j) { return W[static_cast<size_t>(i) * ms + j]; };
    std::vector<double> XX(static_cast<size_t>(k) * k), xty(static_cast<size_t>(k) * p), sig(static_cast<size_t>(p) * p),
        mns(static_cast<size_t>(k));
    // These copies must precede the sweep, which replaces this block of W with its inverse.
    for (int32_t i = 0; i < k; ++i) {
        mns[static_cast<size_t>(i)] = at(p, w + i);
        for (int32_t j = 0; j < k; ++j) XX[static_cast<size_t>(i) * k + j] = at(w + i, w + j);
        for (int32_t j = 0; j < p; ++j) xty[static_cast<size_t>(i) * p + j] = at(w + i, j);
    }
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) sig[static_cast<size_t>(i) * p + j] = at(i, j);
    if (mv10_store("mns", RES_K_EST, MAT_DENSE, mns.data(), 1, k) ||
        mv10_store("xTy", RES_K_EST, MAT_DENSE, xty.data(), k, p) ||
        mv10_store("Sigma", RES_K_EST, MAT_SYMMETRIC, sig.data(), p, p) ||
        mv10_store("mL", RES_K_EST, MAT_DENSE, XX.data(), k, k))
        return 950;
    {
        anova_sweep_settings keep;
        if (int32_t rc = mat_sweep_inv(W.data(), w, G, -1)) return rc == 909 ? err_rc(909) : rc;
    }
    std::vector<double> xpx(static_cast<size_t>(k) * k);
    int32_t zeros = 0;
    for (int32_t i = 0; i < k; ++i) {
        for (int32_t j = 0; j < k; ++j) xpx[static_cast<size_t>(i) * k + j] = at(w + i, w + j);
        // A zero on the inverse's diagonal marks a column that adds nothing to the rank. With k =
        // 6 and one such column the rank is 5.
        zeros += xpx[static_cast<size_t>(i) * k + i] == 0;
    }
    if (mv10_store("xpxinv", RES_K_E_MATRIX, MAT_SYMMETRIC, xpx.data(), k, k) ||
        ms_default_stripe("xpxinv", RES_K_E_MATRIX, 0, "r") || ms_default_stripe("xpxinv", RES_K_E_MATRIX, 1, "c"))
        return 950;
    m->rank = static_cast<int16_t>(m->hascons + m->ncols - zeros);
    // The rank is set just above so that the saved record carries it.
    if (int32_t rc = mv_model_save(*m, "manova")) return rc;

    // The estimable-function basis: inv(X'X) X'X, near-integers snapped.
    if (int32_t rc = anova_mat_mul_ws(W.data(), xpx.data(), XX.data(), k)) return rc;
    if (int32_t rc = anova_snap_near_int(W.data(), k - 1)) return rc;
    {
        mv10_kind_scope ks(RES_K_EST);
        // Replaces the mL stored earlier, which held the raw X'X. Rows of W are matsize apart, so
        // that is the row length here, not k.
        if (!mat_store_block("mL", MAT_DENSE, W.data(), matsize, 0, k - 1, 0, k - 1)) return 950;
    }
    if (int32_t rc = anova_mat_mul_ws(W.data(), xpx.data(), xty.data(), k, p)) return rc;
    std::vector<double> B(static_cast<size_t>(k) * p), E(static_cast<size_t>(p) * p);
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < p; ++j) B[static_cast<size_t>(i) * p + j] = at(i, j);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            // Residual products are the total products less the fitted part, xty' B. With one
            // dependent variable and one column, Sigma = 10, xty = 6 and X'X = 4 give B = 1.5 and
            // E = 10 - 6*1.5 = 1.
            double s = sig[static_cast<size_t>(i) * p + j];
            for (int32_t r = 0; r < k; ++r) s -= xty[static_cast<size_t>(r) * p + i] * B[static_cast<size_t>(r) * p + j];
            E[static_cast<size_t>(i) * p + j] = s;
        }
    // Called twice: once with the coefficients as solved, before the tests, and again after the
    // means have been added.
    auto post_B = [&] {
        if (mv10_store("B", RES_K_E_MATRIX, MAT_DENSE, B.data(), k, p) || ms_default_stripe("B", RES_K_E_MATRIX, 0, "r"))
            return 950;
        return mv_zmanova_label_matrix(*m, "B", RES_K_E_MATRIX, 1);
    };
    if (int32_t rc = post_B()) return rc;
    if (mv10_store("E", RES_K_E_MATRIX, MAT_SYMMETRIC, E.data(), p, p)) return 950;
    if (int32_t rc = mv_zmanova_label_matrix(*m, "E", RES_K_E_MATRIX, 0)) return rc;
    if (int32_t rc = mv_zmanova_label_matrix(*m, "E", RES_K_E_MATRIX, 1)) return rc;

    if (int32_t rc = mv_manova_model_tests(*m, W.data())) return rc;
    mat_cur_kind = RES_K_EST;

    // Adds each dependent variable's mean to row 0, the constant's row when the model has one.
    // This has to follow the computation of E, which uses B as solved.
    for (int32_t j = 0; j < p; ++j) B[static_cast<size_t>(j)] += m->means[static_cast<size_t>(j)];
    if (int32_t rc = post_B()) return rc;
    const int64_t kp = static_cast<int64_t>(k) * p;
    // The product is formed in 64 bits and checked against matsize before V, with kp * kp
    // elements, is allocated and before kp is narrowed to 32 bits.
    if (kp > matsize) return err_rc(908);
    std::vector<double> bvec(static_cast<size_t>(kp)), V(static_cast<size_t>(kp * kp));
    // B is stored by coefficient, but the posted vector runs by equation, so it is transposed.
    // With p = 2 and k = 6, coefficient 3 of equation 1, both counted from 0, moves from B[7] to
    // bvec[9].
    for (int32_t i = 0; i < p; ++i)
        for (int32_t a = 0; a < k; ++a) bvec[static_cast<size_t>(i) * k + a] = B[static_cast<size_t>(a) * p + i];
    const double r = m->nobs - m->rank;
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            // Each covariance block is E[i,j] / r times the inverse of X'X, where r is the
            // residual degrees of freedom. With r = 0 the scale is missing, and a missing factor
            // makes the product missing instead of an ordinary large number.
            const double s = r != 0 ? E[static_cast<size_t>(i) * p + j] / r : MV_SYS;
            for (int32_t a = 0; a < k; ++a)
                for (int32_t c = 0; c < k; ++c) {
                    const double x = xpx[static_cast<size_t>(a) * k + c];
                    // Row i*k + a and column j*k + c follow the order of bvec. With k = 6 and kp =
                    // 12, i = 0, a = 2, j = 1, c = 3 land in row 2, column 9, element 33.
                    V[static_cast<size_t>((i * k + a) * kp + j * k + c)] = s < MV_SYS && x < MV_SYS ? s * x : MV_SYS;
                }
        }
    if (mv10_store("_b", RES_K_EST, MAT_DENSE, bvec.data(), 1, static_cast<int32_t>(kp)) ||
        mv10_store("VCE", RES_K_EST, MAT_SYMMETRIC, V.data(), static_cast<int32_t>(kp), static_cast<int32_t>(kp)))
        return 950;
    {
        std::vector<std::string> eqs, names;
        for (int32_t i = 0; i < p; ++i)
            for (int32_t a = 0; a < k; ++a) {
                // Names must be built in the order of bvec: c1 to ck under the first dependent
                // variable, then c1 to ck again under the next.
                eqs.push_back(deps[static_cast<size_t>(i)]);
                names.push_back("c" + std::to_string(a + 1));
            }
        if (mv10_stripe("colnames", eqs, names)) return 950;
    }
    if (!vars.empty())
        if (int32_t rc = res_e_post_macro("indepvars", mv10_join(vars).c_str(), RES_ORDINARY)) return rc;
    if (int32_t rc = res_e_post_macro("depvars", mv10_join(deps).c_str(), RES_ORDINARY)) return rc;
    if (int32_t rc = stat_post_weight(obs_select_of(b), wexp.c_str())) return rc;
    const struct {
        const char* name;
        const char* text;
    } macros[] = {{"properties", "b_nonames V_nonames"},
                  {"estat_cmd", "manova_estat"},
                  {"predict", "manova_p"},
                  {"cmd", "manova"},
                  {"cmdline", m->cmdline.c_str()}};
    for (const auto& mc : macros)
        if (int32_t rc = res_e_post_macro(mc.name, mc.text, RES_ORDINARY)) return rc;
    // Set after the posts above have succeeded, since this code is what lets a later replay accept
    // the results.
    est_set_type(MV10_EST_TYPE, false);
    {
        mv10_view v(*m);
        anova_save_coef_model(&v.a, p);
    }
    util_poll_events();
    // A break noticed here returns nonzero, so cmd__manova10 handles it as a failed fit even
    // though the results are posted.
    return break_flag;
}

}  // namespace

int32_t cmd__manova10(cmd_ctx& ctx)
{
    // The weight text is taken from the untouched line, because mv10_parse moves the cursor.
    const std::string wexp = stat_weight_exp(tok_rest(&ctx.cur));
    mv_manova_model m;
    mv10_opts o;
    bool replay = false;
    if (int32_t rc = mv10_parse(ctx, &m, &o, &replay)) return rc;
    if (replay) {
        // A fit lists its levels inside mv10_fit, between coding and renumbering; a replay skips
        // that routine and so lists them here.
        if (o.detail)
            if (int32_t rc = mv10_list_levels(m, true)) return rc;
        return o.manova ? mv_manova_table(m) : 0;
    }
    if (int32_t rc = mv10_fit(ctx, &m, o, wexp)) {
        err_est_abort(false, false);
        if (rc == 2000 || rc == 2001) err_rc(rc);
        // The sample-size codes 2000 and 2001 are reported first, then passed with the by-group
        // state to est_nobs_rc, which decides the final code. Negative codes take the same route
        // without the message; others are returned as they are.
        if (rc == 2000 || rc == 2001 || rc < 0) rc = est_nobs_rc(rc, ctx.by.mode != 0);
        return rc;
    }
    return o.manova ? mv_manova_table(m) : 0;
}
