// doedit: the line is read whole as the using file name, so that
// `doedit my file` and `doedit using "my file"` name the same file; the
// editor itself is the desktop's, reached through the window hooks.
#include "gui/cmd/cmd_doedit.h"

#include <string>

#include "core/errors.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "fileio/file_names.h"
#include "gui/cmd/hooks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_doedit(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_imply_using(cur, false);
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_OPTIONAL,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
    };
    if (int32_t rc = syn_parse_as(cur, &ctx.syn, line_spec)) return rc;
    if (!ctx.executing) return 0;

    char path[PATH_MAX_ORVEL] = {};
    const bool named = ctx.syn.using_fn[0] && ctx.syn.using_fn[0] != ' ';
    if (named) {
        char with_ext[PATH_MAX_ORVEL];
        fio_path_with_ext(ctx.syn.using_fn, "do", 0, with_ext);
        if (prog_is_url(with_ext)) return err_rc(632);
        if (!prog_path_absolute(with_ext, nullptr, path, sizeof path, 1)) return err_rc(198);
    }
    if (gui_cmd_batch() || !gui_cmd_hooks.doedit_open) return err_rc(8002);
    return gui_cmd_hooks.doedit_open(named ? path : nullptr);
}
