// The data-management commands (their rows of the dispatcher's table) and
// the data layer's hooks they serve.
#include "data/cmd/install.h"

#include "data/cmd/assert.h"
#include "data/cmd/bcalendar_cmd.h"
#include "data/cmd/chars_cmd.h"
#include "data/cmd/checksum_cmd.h"
#include "data/cmd/confirm.h"
#include "data/cmd/constraint.h"
#include "data/cmd/datasig_cmd.h"
#include "data/cmd/clist.h"
#include "data/cmd/compress.h"
#include "data/cmd/diag_cmds.h"
#include "data/cmd/dir_cmd.h"
#include "data/cmd/display.h"
#include "data/cmd/dropkeep.h"
#include "data/cmd/dsasys_cmd.h"
#include "data/cmd/encode_cmd.h"
#include "data/cmd/expand.h"
#include "data/cmd/filefilter_cmd.h"
#include "data/cmd/format.h"
#include "data/cmd/generate.h"
#include "data/cmd/inspect.h"
#include "data/cmd/label_cmd.h"
#include "data/cmd/list.h"
#include "data/cmd/memory.h"
#include "data/cmd/rename.h"
#include "data/cmd/s57_cmd.h"
#include "data/cmd/sortcmd.h"
#include "data/cmd/tostring_cmd.h"
#include "data/hooks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/hooks.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/rng/sortseed.h"
#include "interp/syntax/syntax.h"

const cmd_row data_cmd_row_table[] = {
    // generate, replace, assert
    {"generate", 1, 0, cmd_generate},
    {"replace", 7, 0, cmd_replace},
    {"assert", 2, 0, cmd_assert},
    // sort, drop, keep, count, expand
    {"sort", 2, 0, cmd_sort},
    {"drop", 4, 0, [](cmd_ctx& ctx) { return cmd_drop(ctx, false); }},
    {"keep", 4, 0, [](cmd_ctx& ctx) { return cmd_drop(ctx, true); }},
    {"count", 3, 0, cmd_count},
    {"expand", 6, 0, cmd_expand},
    // list, flist, display, format
    {"list", 1, 0, [](cmd_ctx& ctx) { return cmd_list(ctx, 0); }},
    {"flist", 2, 0, [](cmd_ctx& ctx) { return cmd_list(ctx, 1); }},
    {"clist", 2, 0, cmd_clist},
    {"display", 2, 0, cmd_display},
    {"di_g", 4, 0, cmd_di_g},
    {"format", 4, 0, cmd_format},
    // rename, order, move, char
    {"_rename", 7, 0, cmd_rename},
    {"rename", 3, CMD_BEFORE_V12, cmd_rename},
    {"_order", 6, 0, cmd__order},
    {"move", 3, 0, cmd_move},
    {"char", 4, 0, cmd_char},
    // label
    {"_label", 6, 0, cmd__label, CMD_WRITES},
    {"encode", 2, 0, cmd_encode},
    {"decode", 3, 0, cmd_decode},
    {"tostring", 8, 0, cmd_tostring},
    // compress, _recast
    {"compress", 8, 0, cmd_compress},
    {"_recast", 7, 0, cmd__recast},
    // The store's own diagnosis commands.
    {"_dsasys", 7, CMD_INTERNAL, cmd__dsasys},
    {"_s57", 4, 0, cmd__s57},
    {"_bcalendar", 10, 0, cmd__bcalendar},
    // memory, about
    {"memory", 6, 0, cmd_memory},
    {"about", 5, 0, cmd_about},
    // confirm, inspect, checksum, _datasignature, constraint, filefilter
    {"confirm", 4, 0, cmd_confirm},
    {"inspect", 3, 0, cmd_inspect},
    {"checksum", 8, 0, cmd_checksum, CMD_READS},
    {"_datasignature", 8, 0, cmd__datasignature},
    {"constraint", 4, 0, cmd_constraint},
    {"filefilter", 5, 0, cmd_filefilter, CMD_READS | CMD_WRITES},
    // dir, ls, debug, datatimer, _check_eclass
    {"dir", 3, 0, cmd_dir},
    {"ls", 2, 0, cmd_dir},
    {"debug", 5, 0, cmd_debug},
    {"datatimer", 8, 0, cmd_datatimer},
    {"_check_eclass", 13, 0, cmd__check_eclass},
};

std::span<const cmd_row> data_cmd_rows() { return data_cmd_row_table; }

void data_cmd_install()
{
    // The store's hooks these commands serve: renaming checks the new name
    // as a new variable's; the sorts draw from the sort-seed generator.
    dm_upcalls.newvar = syn_newvar;
    // `: display' builds the text the display command would print.
    interp_hooks.ext_display = [](tok_cursor* cur, syn_block& b, char* dest) { return dm_display(*cur, b, dest); };
    dm_sort_hooks.rng_range = [](int32_t low, int32_t high) { rng_lcg_range(low, high); };
    dm_sort_hooks.rng_draw = rng_lcg_draw;
    dm_sort_hooks.rng_draws = rng_lcg_draws;
}
