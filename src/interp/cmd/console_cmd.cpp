#include "interp/cmd/console_cmd.h"

#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/output_stream.h"
#include "core/system_sound.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/input.h"
#include "interp/syntax/syntax.h"

namespace {

// more, beep and playsnd: nothing under by, nothing after the word.
int32_t plain_command(cmd_ctx& ctx)
{
    if (ctx.by.mode != 0) return err_rc(190);
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    return 0;
}

}  // namespace

int32_t cmd_more(cmd_ctx& ctx)
{
    if (int32_t rc = plain_command(ctx)) return rc;
    out_more_now();
    return break_flag;
}

int32_t cmd_beep(cmd_ctx& ctx)
{
    if (int32_t rc = plain_command(ctx)) return rc;
    gui_beep_sys();
    return 0;
}

int32_t cmd_playsnd(cmd_ctx& ctx)
{
    if (int32_t rc = plain_command(ctx)) return rc;
    return sys_sound_play();
}

int32_t cmd_push(cmd_ctx& ctx)
{
    const char* rest = tok_skip_blanks(&ctx.cur);
    if (*rest) input_review_add(rest, 1);
    return 0;
}
