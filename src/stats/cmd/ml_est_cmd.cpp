#include "stats/cmd/ml_est_cmd.h"

#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/cmd_ctx.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "stats/cmd/weight_text.h"
#include "stats/likelihood/ml_common.h"

int32_t ml_est_parse(cmd_ctx& ctx, std::string* wexp)
{
    res_r_clear();
    if (wexp) *wexp = stat_weight_exp(tok_rest(&ctx.cur));
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    return syn_parse_as(&ctx.cur, &ctx.syn, spec);
}
