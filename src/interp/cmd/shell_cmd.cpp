#include "interp/cmd/shell_cmd.h"

#include "core/errors.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/sys/shell.h"

int32_t cmd_shell(cmd_ctx& ctx)
{
    tok_state saved;
    tok_state_save(&ctx.cur, &saved);
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    if (t[0] == '!') return cmd_xshell(ctx);
    tok_state_restore(&ctx.cur, &saved);
    if (err_by_active) return err_rc(190);
    out_level = OUT_TEXT;
    out_sync_class();
    return shell_run(tok_skip_blanks(&ctx.cur));
}

int32_t cmd_xshell(cmd_ctx& ctx)
{
    if (err_by_active) return err_rc(190);
    return xshell_run(tok_skip_blanks(&ctx.cur));
}

int32_t cmd_winexec(cmd_ctx& ctx)
{
    if (err_by_active) return err_rc(190);
    const char* rest = tok_skip_blanks(&ctx.cur);
    if (!*rest) return err_rc(198);
    return winexec_run(rest);
}
