/*
 * Finds the collinear columns of a varlist and posts the list to r() with the omitted ones marked
 * and counted. The line is parsed, the sample marked, the columns loaded and the collinear ones
 * dropped; the survivors are then matched with what was typed to rebuild the list. With a model
 * option it also checks binary outcomes for perfect prediction and posts starting values or
 * outcome tables. Versions before 11 take a separate path that returns only the names left.
 */
#include "stats/cmd/rmcoll_cmd.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_varlist.h"
#include "numeric/normal.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_mlogit.h"
#include "stats/likelihood/ml_ologit.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/sample.h"

namespace {

// The text of element e of a plain list: its operator, ".", its name.
std::string rmc_elem_text(const syn_block* b, int32_t e)
{
    // The recipe array is consulted only when the list has operators and the array exists; an
    // element without an operator takes its variable from the plain list.
    const bool operated = b->ts_n && b->vl_rcp && b->vl_rcp[e].op;
    const int32_t v = operated ? b->vl_rcp[e].var : b->vl_vr[e];
    std::string name = ml_var_name(v);
    return operated ? std::string(syn_tsop_text(b->vl_rcp[e].op, 1)) + name : name;
}

// An element's text with a marker (o omitted, b base): "o." before a
// name, the letter after a level ("2o.a"); a text already marked stays.
std::string rmc_marked(const std::string& t, char mark = 'o')
{
    // With the mark "o", "x" becomes "o.x", "2.a" becomes "2o.a" and "L.x" becomes "o.L.x", while
    // "2o.a" and "1b.a" come back unchanged.
    const size_t dot = t.find('.');
    if (dot == std::string::npos) return std::string(1, mark) + "." + t;
    const std::string head = t.substr(0, dot);
    // The pure-digit test finds an unmarked level. Only then does the letter go behind the digits
    // instead of in front of the whole text.
    if (!head.empty() && head.find_first_not_of("0123456789") == std::string::npos)
        return head + mark + t.substr(dot);
    if (head.find_first_of("ob") != std::string::npos) return t;
    return std::string(1, mark) + "." + t;
}

// The length is tested before anything is posted, so a list too long for a macro gives 103 and
// leaves neither r(varlist) nor r(k_omitted).
int32_t rmc_post_list(const std::string& list, int32_t k_omitted)
{
    if (static_cast<int64_t>(list.size()) >= macrolen) return err_rc(103);
    if (int32_t rc = res_r_post_macro("varlist", list.c_str(), RES_ORDINARY)) return rc;
    return res_r_post_scalar("k_omitted", RES_ORDINARY, k_omitted);
}

// The line (factor variables and the by prefix from version 11) and the
// options every version reads.
int32_t rmc_parse(cmd_ctx& ctx, bool v11, ml_settings* st)
{
    syn_block* b = &ctx.syn;
    const syn_cmd_spec spec{
        .tsops = SYN_OPTIONAL,
        .factor_vars = static_cast<uint8_t>(v11 ? 1 : 3),
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = static_cast<uint8_t>(v11 ? SYN_OPTIONAL : SYN_REFUSED),
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    st->constant = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 3, 1) == 1);
    st->keepcoll = static_cast<uint8_t>(syn_opt_onoff(b, "collinear", 3, 0) == 1);
    return 0;
}

// Before version 11: the names left, joined, in S_1 and r(varlist).
int32_t rmc_old(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    // Emptied first, so every early return below, also those with code 0, leaves S_1 empty and not
    // with an earlier call's list.
    mac_set("S_1", "");
    ml_settings st;
    if (int32_t rc = rmc_parse(ctx, false, &st)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!b->has_vl || b->vl_n == 0) return 0;
    if (b->has_wexp && !b->wt_given) b->wt_kind = b->wt_given = SYN_WT_F;
    est_sample smp;
    // A negative code from the marking ends the command quietly with 0; positive codes are passed
    // on as errors.
    if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), {.work_vars = true}, smp))
        return rc < 0 ? 0 : rc;
    // The first element of the list is treated as the outcome and not as a regressor. Putting the
    // marker there makes each typed variable a regressor, and the sample's columns must then be
    // set again from the changed list.
    if (int32_t rc = fvl::fv_varlist_insert_first(b, smp.marker)) return rc;
    est_sample_cols(b, smp);
    ml_sample d;
    if (int32_t rc = ml_sample_load(d, smp, 0, 0)) return rc;
    st.model = 1;
    const int32_t rc = stat_drop_collinear(false, &st, false, d);
    if (rc < 0) return 0;
    if (rc) return rc;
    if (d.k() <= 1) return 0;
    std::string list;
    for (int32_t j = 0; j < d.k(); ++j) {
        if (j) list += ' ';
        const std::string& op = d.ops[static_cast<size_t>(j)];
        // Operators are held without their dot, so it is added only when there is one: "L" and "x"
        // give "L.x", an empty operator gives "x".
        list += (op.empty() ? "" : op + ".") + d.names[static_cast<size_t>(j)];
    }
    if (static_cast<int64_t>(list.size()) >= macrolen) return err_rc(103);
    if (int32_t r2 = mac_set("S_1", list.c_str())) return r2;
    return res_r_post_macro("varlist", list.c_str(), RES_ORDINARY);
}

}  // namespace

int32_t cmd__rmcoll(cmd_ctx& ctx)
{
    res_r_clear();
    if (set_version < 1100) return rmc_old(ctx);
    syn_block* b = &ctx.syn;
    ml_settings st;
    if (int32_t rc = rmc_parse(ctx, true, &st)) return rc;
    st.wgtmsg = static_cast<uint8_t>(syn_opt_onoff(b, "wgtmsg", 6, 1) == 1);
    const bool logit = syn_opt_onoff(b, "logit", 5, 0) == 1;
    const bool probit = syn_opt_onoff(b, "probit", 6, 0) == 1;
    const bool ologit = syn_opt_onoff(b, "ologit", 6, 0) == 1;
    const bool oprobit = syn_opt_onoff(b, "oprobit", 7, 0) == 1;
    const bool mlogit = syn_opt_onoff(b, "mlogit", 6, 0) == 1;
    double base = MV_SYS;
    // Read only with mlogit. Otherwise base stays missing and a baseoutcome() on the line is
    // refused as leftover.
    if (mlogit) syn_opt_reals(b, "baseoutcome", 1, &base, 1, 1);
    const bool asis = syn_opt_onoff(b, "asis", 4, 0) == 1;
    const bool forcedrop = syn_opt_onoff(b, "forcedrop", 5, 0) == 1;
    const bool expand = syn_opt_onoff(b, "expand", 3, 0) == 1;
    // The value is not used; reading the option keeps it from being refused as leftover.
    syn_opt_onoff(b, "skipline", 4, 1);
    const bool autobase = syn_opt_onoff(b, "autobase", 8, 1) == 1;
    int32_t offset = 0, touse = 0;
    if (int32_t rc = ml_opt_numvar(b, "offset", 3, &offset)) return rc;
    syn_opt_varlist(b, "touse", 5, &touse, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Each flag adds 1, so logit together with probit gives 2 and is refused.
    const int models = logit + probit + ologit + oprobit + mlogit;
    if (models > 1) return err_rc(198);
    if (touse > 0 && ds_typ[touse - 1] != ST_BYTE) {
        out_error((ml_var_name(touse) + " not byte\n").c_str());
        return 198;
    }
    // With no variables there is nothing to omit, so a count of 0 is the whole result; a model
    // option, which needs an outcome, makes it an error.
    if (!b->has_vl || b->vl_n == 0) {
        if (models) return err_rc(102);
        return res_r_post_scalar("k_omitted", RES_ORDINARY, 0);
    }
    // forcedrop leaves columns out of the list instead of marking them, so it is refused with a
    // model, with expand and with factor variables. Interactions are tested first and so get 6103
    // and not 6102.
    if (forcedrop) {
        if (models) return err_rc(198);
        if (expand) {
            out_error("only one of force or expand is allowed\n");
            return 198;
        }
        if (b->fvtab && fvl::fv_varlist_ninteractions(b) > 0) return err_rc(6103);
        if (b->fvtab && fvl::fv_varlist_nfactor(b) > 0) return err_rc(6102);
    }
    if (b->has_wexp && !b->wt_given) {
        if (models) syn_weight_assumed(b, SYN_WT_F);
        else b->wt_kind = b->wt_given = SYN_WT_F;
    }
    est_sample smp;
    if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), {.work_vars = true, .extra1 = offset}, smp))
        return est_nobs_rc(rc, ctx.by.mode != 0);
    // With a model the first typed variable is the outcome. Without one the marker is put in that
    // place, so the loops below can start at element 1 in both cases.
    if (!models)
        if (int32_t rc = fvl::fv_varlist_insert_first(b, smp.marker)) return rc;
    est_sample_cols(b, smp);
    if (b->fvtab) {
        // Has to be set before the expansion, which is where the factor levels become columns.
        if (!autobase) fvl::fv_varlist_set_no_default_base(b, 1);
        if (int32_t rc = est_expand_cols(b, smp, true)) return rc;
    }
    // asis changes the code of the two binary models only; without a model option the code is 1.
    st.model = logit ? (asis ? 22 : 4) : probit ? (asis ? 21 : 3) : ologit ? 14 : oprobit ? 13 : mlogit ? 10 : 1;
    ml_sample d;
    if (int32_t rc = ml_sample_load(d, smp, offset, 0)) return rc;
    // Taken before the collinear columns go, so it counts the loaded columns plus one: 3 columns
    // give 4, even if one is dropped below.
    const int32_t nvars = d.k() + 1;
    // The columns before collinear ones are taken out, to mark them after.
    std::vector<std::string> before;
    // A column without an operator is stored with a leading dot, as ".x". The comparison further
    // down builds the same form, so both must change together.
    for (int32_t j = 0; j < d.k(); ++j) before.push_back(d.ops[static_cast<size_t>(j)] + "." + d.names[static_cast<size_t>(j)]);
    std::vector<uint8_t> base_elem;
    // A copy of the omitted flags from before the drop; it later tells base levels from columns
    // omitted by the drop.
    if (d.fv) base_elem = d.omitted;
    // The binary models are checked for perfect prediction; the rules go
    // to r(), the current estimates stay.
    const bool binary = logit || probit;
    // A negative code means no usable observations and is reported as 2000, with regard to a by
    // prefix.
    if (int32_t rc = stat_drop_collinear(binary, &st, false, d, false, true))
        return rc < 0 ? est_nobs_rc(2000, ctx.by.mode != 0) : rc;

    std::string list;
    int32_t k_omitted = 0;
    auto add = [&](const std::string& t) {
        if (!list.empty()) list += ' ';
        list += t;
    };
    if (models) add(rmc_elem_text(b, 0));
    if (d.fv) {
        char buf[512];
        for (int32_t e = 0; e < d.nelem; ++e) {
            fvl::fv_varlist_name(b, e + 1, buf, sizeof buf);
            const bool om = d.omitted[static_cast<size_t>(e)] != 0;
            // A level left out before the fit is a base; a variable, o.-marked.
            const bool was_base = base_elem[static_cast<size_t>(e)] != 0 && fvl::fv_varlist_plain_var(b, e + 1) <= 0;
            // Base levels carry their own marker.
            if (om && !was_base) ++k_omitted;
            // A level flagged before the drop, "1.a", is written "1b.a" and not counted; a level
            // omitted by the drop, "3.a", is written "3o.a" and counted.
            add(was_base ? rmc_marked(buf, 'b') : om ? rmc_marked(buf) : std::string(buf));
        }
    } else {
        size_t at = 0;
        for (int32_t e = 1; e < b->vl_n; ++e) {
            const std::string t = rmc_elem_text(b, e);
            // Survivors keep their order, so one index walks them beside the typed list. With x1
            // x2 x3 and x2 dropped, x1 matches, x2 is compared with x3 and is marked, then x3
            // matches: "x1 o.x2 x3", k_omitted 1. For a name typed twice with one copy left, the
            // first counts as kept.
            const bool kept = at < static_cast<size_t>(d.k()) &&
                              before[static_cast<size_t>(e - 1)] == d.ops[at] + "." + d.names[at];
            if (kept) {
                ++at;
                add(t);
            } else {
                ++k_omitted;
                // Under forcedrop the element is still counted but not listed: the same example
                // gives "x1 x3" with k_omitted 1.
                if (!forcedrop) add(rmc_marked(t));
            }
        }
    }
    if (int32_t rc = rmc_post_list(list, k_omitted)) return rc;

    if (logit || probit) {
        // The intercept of a model with a constant alone. With 30 positive and 70 negative
        // outcomes t is 0.3, so b0 is about -0.847 for logit and -0.524 for probit.
        const double p = st.npos, q = st.nneg, t = p / (q + p);
        double b0 = probit ? dist_invnormal(t) : std::log(t / (1 - t));
        if (!d.off.empty()) {
            double s = 0;
            for (double v : d.off) s += v;
            // The offset's mean is taken off, since the offset already supplies that part of the
            // index: a mean of 0.5 turns -0.847 into -1.347.
            b0 -= s / st.N;
        }
        if (int32_t rc = res_r_post_scalar("b0", RES_ORDINARY, b0)) return rc;
        if (int32_t rc = res_r_post_scalar("n0", RES_ORDINARY, q)) return rc;
        if (int32_t rc = res_r_post_scalar("n1", RES_ORDINARY, p)) return rc;
        if (int32_t rc = stat_rules_post(false)) return rc;
        if (int32_t rc = stat_mns_post(false)) return rc;
    } else if (ologit || oprobit) {
        if (int32_t rc = stat_ologit_start(smp, oprobit, nvars)) return rc;
    } else if (mlogit) {
        if (int32_t rc = mlogit_outcome_table(smp, st.constant != 0, base, nvars)) return rc;
    }
    // Runs last, so an earlier error leaves the touse variable unchanged. Observations outside the
    // marked sample are set to 0 and none is ever set to 1; those beyond the sample's first and
    // last observation are not visited.
    if (touse > 0) {
        const int64_t lo = std::max<int64_t>(1, smp.first), hi = std::min<int64_t>(ds_N, smp.last);
        for (int64_t o = lo; o <= hi; ++o)
            if (ds_get_num(ds_current, static_cast<uint32_t>(smp.marker), static_cast<uint32_t>(o)) == 0)
                ds_set_num(ds_current, static_cast<uint32_t>(touse), static_cast<uint32_t>(o), 0);
    }
    return 0;
}
