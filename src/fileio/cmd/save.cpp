// The save command: its line parsed once, the file written by dta_save.
#include "fileio/cmd/save.h"

#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/window_title.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_save.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_save(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;

    // "save, replace" saves under the name the dataset was last used or
    // saved with.
    tok_state start;
    // The first token is read ahead and the cursor put back, so the parse below still sees the
    // whole line.
    tok_state_save(cur, &start);
    const std::string first = tok_next(cur, tok_delims_std);
    tok_state_restore(cur, &start);
    int32_t fn_len = 0;
    const char* fn = mac_find_len("S_FN", &fn_len);
    // An S_FN that is unset, empty or too long for a path buffer does not count. The line then
    // falls to the ordinary form, where a filename is required.
    const bool from_fn = first == "," && fn && fn_len - 1 >= 1 && fn_len - 1 <= PATH_MAX_ORVEL - 1;
    std::string name = from_fn ? std::string(fn) : std::string();

    const syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = from_fn ? SYN_REFUSED : SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    // The pushed word turns "save foo, replace" into "using foo, replace", so the common parser
    // reads the filename.
    if (!from_fn) tok_push_text(cur, "using");
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    // This comes after the parse because the parse fills the block. The text was copied out of the
    // macro beforehand.
    if (from_fn) str_lcopy(b->using_fn, name.c_str(), sizeof b->using_fn);

    dta_save_opts opts;
    opts.replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    opts.value_labels = syn_opt_onoff(b, "label", 1, 1) != 0;
    // With nolabel, orphans is not looked for. "save x, nolabel orphans" therefore leaves orphans
    // unread, and the leftover check refuses it.
    opts.orphans = opts.value_labels && syn_opt_onoff(b, "orphans", 1, 0) != 0;
    opts.release = syn_opt_int(b, "dtaformat", 9, DTA_RELEASE_DEFAULT);
    opts.all = syn_opt_onoff(b, "all", 3, 0) != 0;
    const int emptyok = syn_opt_onoff(b, "emptyok", 5, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = dta_check_write_release(opts.release)) return rc;
    if (!emptyok && ds_K == 0) return err_rc(111);
    if (ds_N == 0) {
        out_level_scope lv(OUT_TEXT);
        out_text("(note: dataset contains 0 observations)\n");
    }

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "dta", 1, path);
    char timestamp[DTA_TIMESTAMP_SIZE];
    if (int32_t rc = dta_save(path, opts, timestamp)) return rc;
    // The names change once the file is written, so a failed save keeps the old S_FN. The stored
    // path has its extension, which "save, replace" then reuses.
    mac_set("S_FN", path);
    gui_set_dataset_name(path);
    gui_refresh_title(0);
    gui_recent_files_add(path, 0);
    mac_set("S_FNDATE", timestamp);
    return 0;
}
