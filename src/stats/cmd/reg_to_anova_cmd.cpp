// _reg_to_anova: turns the preceding `_regress` with factor-variable terms
// into an analysis of variance (buildit), or replays the saved one.
#include "stats/cmd/reg_to_anova_cmd.h"

#include <cmath>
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
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"
#include "matrix/est/est_book.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/yanova.h"
#include "stats/regress/reg_fit.h"

namespace {

// Owns the working record, so each return path of the command frees it exactly once. The pointer
// is still null when ra_start refuses early, and the free call then receives that null.
struct ra_owner {
    anova_yanova* m = nullptr;
    ~ra_owner() { anova_yanova_free(m); }
};

// Codes compared with est_type_code(). The three regress codes are what buildit accepts, the
// anova10 code is refused outright, and the yanova code is the one ra_build sets at its end and a
// replay requires.
constexpr int32_t RA_TYPE_REGRESS_A = 1, RA_TYPE_REGRESS_B = 11, RA_TYPE_REGRESS_C = 12;
constexpr int32_t RA_TYPE_ANOVA10 = 2, RA_TYPE_YANOVA = 26;

// Variable numbers count from 1 and the name table from 0, so variable 3 begins at 2 *
// DS_NAME_SIZE. There is no range check: var must be a valid variable number.
const char* ra_name(int32_t var) { return ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE; }

// The model's position of a dataset variable, -1.
int32_t ra_var_pos(const anova_yanova* m, int32_t var)
{
    for (int32_t p = 0; p < m->nvars; ++p)
        if (m->vars[p] == var) return p;
    return -1;
}

// The bse() term: its variables and continuous flags, 198 or 147.
int32_t ra_bse_term(const anova_yanova* m, const char* text, int32_t* ordinal)
{
    // The two vectors stay in step and keep the typed order: "i.a#c.x" gives vars {a, x} and cont
    // {0, 1}. Which separator was typed is not kept, so "a|b" and "a#b" ask for the same term.
    std::vector<int32_t> vars;
    std::vector<uint8_t> cont;
    std::string t = text;
    size_t at = 0;
    while (true) {
        const size_t end = t.find_first_of("#|", at);
        std::string w = t.substr(at, end == std::string::npos ? std::string::npos : end - at);
        while (!w.empty() && w.front() == ' ') w.erase(w.begin());
        while (!w.empty() && w.back() == ' ') w.pop_back();
        uint8_t c = 0;
        // A prefix counts only when a name follows it; a bare "i." is kept whole and goes to the
        // lookup as a name.
        if (w.size() > 2 && (w.compare(0, 2, "i.") == 0 || w.compare(0, 2, "c.") == 0)) {
            c = w[0] == 'c';
            w = w.substr(2);
        }
        // Empty pieces are caught here, as in "a##b" or after a trailing "#". In the trailing case
        // the start equals the text's length, which substr accepts and answers with an empty
        // string.
        if (w.empty() || w.find(' ') != std::string::npos) return out_error_rc("bse() option invalid\n", 198);
        const int32_t v = syn_var_lookup(w.c_str());
        // The lookup reports failure as a negated return code, so the sign is turned back before
        // it is returned.
        if (v < 0) return -v;
        if (ra_var_pos(m, v) < 0) return err_rc(147);
        vars.push_back(v);
        cont.push_back(c);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // The walk starts from -1 and ends at the first negative term. The ordinal is written only on
    // a match, so on failure the caller's value stays as it was.
    for (int32_t u = yv_term_next(m, -1); u >= 0; u = yv_term_next(m, u))
        if (anova_term_matches(m, u, static_cast<int32_t>(vars.size()), vars.data(), cont.data())) {
            *ordinal = yv_term_ordinal(m, u);
            return 0;
        }
    return out_error_rc("bse() term not found in model\n", 198);
}

// Fills the repeated-measures request. repeated() has to be read first, because bse(), bseunit()
// and grouping() are refused while r->n is still 0.
int32_t ra_repeated_opts(syn_block* b, const anova_yanova* m, bool aweights, anova_rm_request* r)
{
    std::vector<char> buf(1100, 0);
    if (syn_opt_words(b, "repeated", 3, buf.data(), static_cast<int>(buf.size()), 4) && buf[0]) {
        tok_cursor c;
        tok_init(&c, buf.data());
        for (const char* w = tok_next(&c, tok_delims_word); *w; w = tok_next(&c, tok_delims_word)) {
            const int32_t v = syn_var_lookup(w);
            if (v < 0) return -v;
            const int32_t p = ra_var_pos(m, v);
            if (p < 0) return err_rc(147);
            // The variable must be in the model and be of kind 2 or 3 there; other kinds end with
            // 144.
            if (m->varkind[p] != 2 && m->varkind[p] != 3) return err_rc(144);
            // Duplicates are looked for before the limit of four is tested, so a name given twice
            // gets 141 even when four are already held.
            for (int32_t i = 0; i < r->n; ++i)
                if (r->vars[i] == v) return err_rc(141);
            if (r->n >= 4) return err_rc(198);
            r->vars[r->n++] = v;
        }
        if (aweights) return out_error_rc("aweights not allowed with repeated() option\n", 406);
    }
    // The buffer is shared with repeated(); clearing it keeps that option's text from being taken
    // for a bse() term.
    buf.assign(buf.size(), 0);
    if (syn_opt_words(b, "bse", 3, buf.data(), static_cast<int>(buf.size()), 15) && buf[0]) {
        if (r->n == 0) return out_error_rc("bse() option allowed only with repeated() option\n", 198);
        if (int32_t rc = ra_bse_term(m, buf.data(), &r->bse)) return rc;
    }
    int32_t v[2] = {0, 0};
    if (syn_opt_varlist(b, "bseunit", 7, v, 1) == 1) {
        if (r->n == 0) return out_error_rc("option bseunit() allowed only with option repeated()\n", 198);
        r->bseunit = v[0];
    }
    // Cleared so that the variable read for bseunit() cannot carry over into grouping().
    v[0] = 0;
    if (syn_opt_varlist(b, "grouping", 5, v, 1) == 1) {
        if (r->n == 0) return out_error_rc("option grouping() allowed only with option repeated()\n", 198);
        r->grouping = v[0];
    }
    return 0;
}

// The estimation's VCE as a dense n x n matrix, n the stripe's columns.
int32_t ra_dense_vce()
{
    // Without a stored VCE there is nothing to convert, and that counts as success. V is fetched
    // before the drop below because its cells are the source of the new matrix.
    est_matrix V;
    if (!est_matrix_find("VCE", &V)) return 0;
    if (V.rows > matsize || V.cols > matsize) return err_rc(908);
    // This global directs the drop and the store at the estimation matrices. It is set to
    // OBJ_MATRIX before either return that follows, the failed store included; otherwise later
    // matrix work would still be aimed at the estimation results.
    mat_cur_kind = RES_K_EST;
    mat_drop("VCE");
    const bool ok = mat_store_block("VCE", MAT_DENSE, V.cells.data(), V.cols, 0, V.rows - 1, 0, V.cols - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!ok) return err_rc(909);
    util_poll_events();
    return break_flag ? 1 : 0;
}

// Saves the analysis as two estimation objects: the stripe "vns", with the variable names in the
// order of the model's positions, and "yanova", with the record's byte image. Each failure on the
// way discards the estimates through err_est_abort and returns its code.
int32_t ra_save(const anova_yanova* m)
{
    ms_drop("vns", RES_K_EST_STRIPE);
    // A model with no variables, such as one with only a constant, still asks for a stripe of size
    // 1.
    ms_stripe* s = ms_new("vns", RES_K_EST_STRIPE, std::max<int32_t>(m->nvars, 1));
    if (!s) return err_est_abort(false, false);
    for (int32_t p = 0; p < m->nvars; ++p) {
        util_poll_tick();
        if (break_flag) return err_est_abort(false, false);
        if (ms_append(s, "", 0, "", ra_name(m->vars[p]))) return err_est_abort(false, false);
    }
    if (ms_finish(s)) return err_est_abort(false, false);
    obj_free(obj_find_plain("yanova", RES_K_EST));
    const std::vector<uint8_t> image = anova_yanova_payload(m);
    if (!obj_new_copy_attr("yanova", RES_K_EST, m->ncols + m->hascons, YANOVA_OBJ_TYPE, -1, image.data(),
                           static_cast<int64_t>(image.size())))
        return err_est_abort(false, false);
    return 0;
}

// Turns the regression in memory into the analysis. What it needs from the old results (e(depvar),
// e(wtype), the fit, the VCE) is read before e() is rewritten and the estimation type changed, so
// the order of steps matters.
int32_t ra_build(cmd_ctx& ctx, anova_yanova* m, bool constant)
{
    syn_block* b = &ctx.syn;
    m->hascons = constant ? 1 : 0;
    // The caller sets meanset to 1; without a constant it goes back to 0, the step that loads the
    // fit is skipped and the mean stays 0.
    if (!constant) m->meanset = 0;
    char dep[260] = "";
    res_e_get_macro("depvar", dep, sizeof dep);
    // The buffer is larger than the accepted length, so a name that is too long is seen and
    // refused instead of being cut to fit.
    if (std::strlen(dep) >= 129) return out_error_rc("e(depvar) is longer than allowed\n", 322);
    const int32_t dv = syn_var_lookup_exact(dep, 0);
    if (dv <= 0) return out_error_rc("e(depvar) not found in dataset\n", 322);
    std::snprintf(m->depname, sizeof m->depname, "%s", dep);
    m->depvar = static_cast<int16_t>(dv);
    char wtype[32] = "";
    res_e_get_macro("wtype", wtype, sizeof wtype);
    const bool aweights = std::strcmp(wtype, "aweight") == 0;
    if (int32_t rc = anova_build_from_stripe(m)) return rc;
    if (m->meanset) {
        reg_fit f;
        if (!reg_fit_load(&f)) return err_rc(301);
        // The mean comes from the saved sums: sum_y 30 over N 10 gives 3. A fit with N 0 gets 0
        // instead of a division by zero.
        m->mean = f.N != 0 ? f.sum_y / f.N : 0;
    }
    if (int32_t rc = ra_dense_vce()) return rc;
    anova_rm_request r;
    // These options name variables and terms of the model, so they can be read only after the
    // model has been built from the stripe.
    if (int32_t rc = ra_repeated_opts(b, m, aweights, &r)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = ra_save(m)) return rc;
    if (r.n > 0) {
        if (int32_t rc = anova_rm_compute(m, r, obs_select_of(b))) {
            err_est_abort(false, false);
            return rc;
        }
    }
    // The table routine runs twice: with 0 here, ahead of the posting, and with 1 at the end, the
    // same call a replay makes.
    if (int32_t rc = anova_table(m, 0)) return rc;
    res_e_drop("estat_cmd");
    if (int32_t rc = res_e_post_macro("estat_cmd", "anova_estat", RES_ORDINARY)) return rc;
    if (m->nvars > 0) {
        std::string vn;
        for (int32_t p = 0; p < m->nvars; ++p) vn += (p ? " " : "") + std::string(ra_name(m->vars[p]));
        if (int32_t rc = res_e_post_macro("varnames", vn.c_str(), RES_ORDINARY)) return rc;
    }
    // The name posted again comes from m->depname, copied earlier, so dropping e(depvar) first
    // loses nothing.
    res_e_drop("cmd");
    res_e_drop("depvar");
    if (int32_t rc = stat_post_cmd_depvar("anova", m->depname)) return rc;
    // From here on ra_start accepts a call without buildit and refuses another buildit until a new
    // _regress is run.
    est_set_type(RA_TYPE_YANOVA, est_has_opnames());
    return anova_table(m, 1);
}

// The working record: empty for a new model, else the saved one.
int32_t ra_start(bool buildit, anova_yanova** out)
{
    const int32_t type = est_type_code();
    if (type == RA_TYPE_ANOVA10) return out_error_rc("_reg_to_anova may not be called with pre Orvel 11 anova results\n", 301);
    if (buildit) {
        if (type != RA_TYPE_REGRESS_A && type != RA_TYPE_REGRESS_B && type != RA_TYPE_REGRESS_C)
            return out_error_rc("_regress must be called before calling _reg_to_anova\n", 301);
        *out = anova_yanova_new(nullptr);
        if (!*out) return err_rc(909);
        anova_terms_reset(*out);
        return 0;
    }
    // A plain _regress result does not carry this type, so it has to pass through buildit once
    // before it can be replayed.
    if (type != RA_TYPE_YANOVA) return out_error_rc("buildit option of _reg_to_anova required\n", 198);
    *out = anova_yanova_clone(nullptr);
    return *out ? 0 : err_rc(909);
}

}  // namespace

int32_t cmd__reg_to_anova(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .factor_vars = 3,
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_OPTIONAL,
        .by = 3,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    const bool buildit = syn_opt_onoff(b, "buildit", 7, 0) == 1;
    const bool partial = syn_opt_onoff(b, "partial", 1, 0) == 1;
    const bool sequential = syn_opt_onoff(b, "sequential", 2, 0) == 1;
    const bool constant = syn_opt_onoff(b, "constant", 4, 1) == 1;
    ra_owner own;
    // A wrong last estimation is refused before anything is touched.
    if (int32_t rc = ra_start(buildit, &own.m)) return rc;
    int32_t rc = 0;
    {
        // Type 2 is used only for sequential without partial. Neither option, or both together,
        // gives type 1.
        own.m->sstype = partial || !sequential ? 1 : 2;
        own.m->mean = 0;
        own.m->meanset = 1;
        if (buildit) {
            rc = ra_build(ctx, own.m, constant);
        } else {
            // repeated(), bse(), bseunit() and grouping() are read only by ra_build, so on a
            // replay they are still unread here and count as leftover.
            rc = syn_opts_leftover(b);
            if (!rc) rc = anova_table(own.m, 1);
        }
    }
    // Any failure leaves no half-made analysis behind.
    if (rc) err_est_abort(false, false);
    return rc;
}
