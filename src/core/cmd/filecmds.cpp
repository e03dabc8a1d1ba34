#include "core/cmd/filecmds.h"

#include "core/events.h"
#include "core/files.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {
constexpr int STR_CELL_MAX = 2046;  // the longest str# text and its terminator
}  // namespace

int32_t cmd_erase(cmd_ctx& ctx)
{
    // The file name is read as the using part of the standard syntax.
    tok_push_text(&ctx.cur, "using");
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{.range = SYN_REFUSED, .varlist = SYN_REFUSED, .using_file = SYN_REQUIRED};
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    char name[PATH_MAX_ORVEL];
    str_lcopy(name, b.using_fn, sizeof name);
    return file_erase_named(name);
}

int32_t cmd_touch(cmd_ctx&)
{
    out_text("The touch command has been deprecated.\n");
    out_flush();
    return break_flag;
}

int32_t cmd__datatest(cmd_ctx& ctx)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    if (!*t) return 198;
    int32_t count = 0;
    if (syn_str_to_int(t, &count) != 0 || count < 0) return 198;
    const bool strings = tok_next(&ctx.cur, tok_delims_std)[0] == 's';
    const uint32_t n = ds_N;
    const uint32_t k = ds_K;
    if (strings) {
        out_text("Note: _datatest_stringdata() is not up to handling strLs.\n");
        out_text("      Modify it if you really want it to work with strLs.\n");
    }

    // The reads must happen even though nobody looks at the values.
    volatile double sink = 0;
    char text[STR_CELL_MAX];
    for (int32_t pass = 0; pass < count; ++pass) {
        for (uint32_t o = 1; o <= n; ++o) {
            for (uint32_t v = 1; v <= k; ++v) {
                if (strings) {
                    ds_get_str(ds_current, v, o, text);
                    sink = sink + text[0];
                } else {
                    sink = sink + ds_get_num(ds_current, v, o);
                }
            }
            util_poll_tick();
            if (break_flag) return break_flag;
        }
    }
    return break_flag;
}
