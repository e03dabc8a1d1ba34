// A stand-in for the log command until its own handler arrives: it knows
// only the conversion sub-commands (html, texman, translate, webhtml).
#include "help/cmd/log_stub.h"

#include "core/errors.h"
#include "core/tokenizer.h"
#include "help/cmd/log_convert.h"
#include "interp/cmd_ctx.h"

int32_t cmd_log_conversions(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    if (tok_abbrev_match(w, "html", 4)) return log_convert_cmd(ctx, 0);
    if (tok_abbrev_match(w, "texman", 6)) return log_convert_cmd(ctx, 1);
    if (tok_abbrev_match(w, "translate", 2)) return log_convert_cmd(ctx, 2);
    if (tok_abbrev_match(w, "webhtml", 7)) return log_convert_cmd(ctx, 3);
    return err_rc(198);
}
