/*
 * Empties the Results window through the window sink and reports success.
 */
#include "help/cmd/cls_cmd.h"

#include "help/win_sink.h"
#include "interp/exec/cmd_ctx.h"

int32_t cmd_cls(cmd_ctx&)
{
    win_clear_results();
    return 0;
}
