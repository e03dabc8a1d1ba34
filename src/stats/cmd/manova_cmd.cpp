// _manova: the multivariate analysis of variance of several dependent
// variables on a term list, or the replay of the last one.
#include "stats/cmd/manova_cmd.h"

#include <string>

#include "core/tokenizer.h"
#include "interp/cmd_ctx.h"
#include "stats/cmd/weight_text.h"
#include "stats/manova/manova_fit.h"

int32_t cmd__manova(cmd_ctx& ctx)
{
    const std::string wexp = stat_weight_exp(tok_rest(&ctx.cur));
    mv_zmanova_model m;
    return mv_zmanova_run(&ctx.cur, &ctx.syn, &m, wexp.c_str(), ctx.var_mark);
}
