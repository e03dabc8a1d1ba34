#include "core/cmd/run_cmds.h"

#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/numparse.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_error(cmd_ctx& ctx)
{
    // Look at the next token on a copy, so that nothing is consumed.
    tok_cursor ahead = ctx.cur;
    const char* next = tok_next(&ahead, tok_delims_std);
    if (!next[0]) return err_rc(197);  // the expression is required
    // The "=" of "=exp" may be left out.
    if (strcmp(next, ",") != 0 && strcmp(next, "=") != 0) tok_push_text(&ctx.cur, "=");
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .exp = SYN_REQUIRED,
    };
    if (syn_parse_as(&ctx.cur, &b, line_spec)) return 197;
    return err_by_value(expr_eval_num(&b, b.wepgm, b.in_first));
}

int32_t cmd_sleep(cmd_ctx& ctx)
{
    const char* tok = tok_next(&ctx.cur, tok_delims_std);
    double ms;
    if (syn_str_to_num(tok, &ms, 0) != 0) return err_name(5, tok);
    tok = tok_next(&ctx.cur, tok_delims_std);
    if (*tok) return err_not_allowed(tok);
    return util_sleep_ms(ms) ? 1 : 0;
}
