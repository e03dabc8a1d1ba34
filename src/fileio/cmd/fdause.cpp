// fdadescribe and fdause: the command lines; the reading is
// fileio/xpt/xpt_use.
#include <new>

#include "core/errors.h"
#include "core/strutil.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "fileio/cmd/xpt_cmds.h"
#include "fileio/file_names.h"
#include "fileio/xpt/xpt_use.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

// A named namespace: the unity build compiles the files of a folder as one
// unit, where anonymous namespaces would share their names.
namespace fdause_local {

// The line "FILE [, options]" parsed with "using" put in front; the .xpt
// path made absolute.
int32_t parse_file_line(cmd_ctx& ctx, char* path)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    // The pushed word lets a bare file name meet the parser's demand for a using file.
    tok_push_text(&ctx.cur, "using");
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    // path must have room for PATH_MAX_ORVEL bytes, as the buffers of both callers do.
    fio_path_with_ext(b->using_fn, "xpt", 1, path);
    return 0;
}

// Handed to xpt_load as the callback that makes each new variable.
int32_t xpt_newvar(const char* name, uint16_t type) { return syn_newvar(name, type); }

}  // namespace fdause_local

int32_t cmd_fdadescribe(cmd_ctx& ctx)
{
    char path[PATH_MAX_ORVEL];
    if (int32_t rc = fdause_local::parse_file_line(ctx, path)) return rc;
    syn_block* b = &ctx.syn;
    char member[16] = {};
    // The limit passed is 9, not the buffer's 16: an eight-character member name and its NUL.
    syn_opt_words(b, "member", 1, member, 9, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    int32_t rc = 0;
    try {
        rc = xpt_describe(path, member);
    } catch (const std::bad_alloc&) {
        rc = err_rc(909);
    }
    // A description that fails part way must not leave some of its results in r().
    if (rc) res_r_clear();
    return rc;
}

int32_t cmd_fdause(cmd_ctx& ctx)
{
    char path[PATH_MAX_ORVEL];
    if (int32_t rc = fdause_local::parse_file_line(ctx, path)) return rc;
    syn_block* b = &ctx.syn;
    const bool clear = syn_opt_onoff(b, "clear", 5, 0) || syn_opt_onoff(b, "replace", 7, 0);
    const bool vallabels = syn_opt_onoff(b, "vallabels", 3, 1) != 0;
    char member[16] = {};
    syn_opt_words(b, "member", 1, member, 9, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Tested after the whole line has been read and before the file is: data with changes is
    // replaced when clear or replace was given, and otherwise the command stops with 4.
    if (!clear && ds_change_count != 0) return err_rc(4);
    int32_t rc = 0;
    try {
        rc = xpt_load(path, member, vallabels, fdause_local::xpt_newvar);
    } catch (const std::bad_alloc&) {
        rc = err_rc(909);
    }
    // The sign tells what becomes of the data in memory. A negative code, such as -601, is
    // returned as 601 and nothing is cleared here; a positive one, such as the 909 set above,
    // means that the load may have stopped half way, so the data is cleared first.
    if (rc < 0) return -rc;
    if (rc) {
        dm_clear_data(true);
        // ds_K has just changed through the clearing, so the mark is taken again from its new
        // value; the success path below does the same after the load.
        ctx.var_mark = static_cast<int32_t>(ds_K);
        return rc;
    }
    ctx.var_mark = static_cast<int32_t>(ds_K);
    dm_note_data_change();
    return 0;
}
