/*
 * Every likelihood estimator's line passes through one routine that clears r(), saves the weight
 * text and fills ctx.syn; the entry points differ only in what they let the parser accept and in
 * the follow-up they add.
 */
#include "stats/cmd/ml_est_cmd.h"

#include "core/errors.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/cmd/weight_text.h"
#include "stats/likelihood/ml_common.h"

namespace {

int32_t parse(cmd_ctx& ctx, std::string* wexp, uint8_t tsops, uint8_t fv, uint8_t by)
{
    res_r_clear();
    // Taken from the rest of the line before the parser is given the same cursor.
    if (wexp) *wexp = stat_weight_exp(tok_rest(&ctx.cur));
    const syn_cmd_spec spec{
        .tsops = tsops,
        .factor_vars = fv,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = by,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    return syn_parse_as(&ctx.cur, &ctx.syn, spec);
}

}  // namespace

int32_t ml_est_parse(cmd_ctx& ctx, std::string* wexp) { return parse(ctx, wexp, 3, SYN_KEEP, SYN_REFUSED); }

int32_t ml_est_parse_fv(cmd_ctx& ctx, std::string* wexp, int32_t fv_from, bool by)
{
    // With fv_from 1100, version 1000 passes 3 and version 1100 passes 1.
    const uint8_t fv = set_version >= fv_from ? 1 : 3;
    if (int32_t rc = parse(ctx, wexp, SYN_OPTIONAL, fv, by ? SYN_OPTIONAL : SYN_REFUSED)) return rc;
    if (ctx.by.mode) syn_opts_reset(&ctx.syn);
    return 0;
}

int32_t ml_est_parse_fit(cmd_ctx& ctx, std::string* wexp, int32_t fv_from, bool* fit)
{
    if (int32_t rc = ml_est_parse_fv(ctx, wexp, fv_from, true)) return rc;
    *fit = ctx.syn.has_vl && ctx.syn.vl_n > 0;
    // *fit is already set here, so a by line without variables returns 190 with *fit false.
    if (!*fit && ctx.by.mode) return err_rc(190);
    return 0;
}
