// Registers the data-management commands with the interpreter.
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
#include "data/hooks.h"
#include "interp/cmd_ctx.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/iftest.h"
#include "interp/names.h"
#include "interp/sortseed.h"
#include "interp/syntax.h"

void data_cmd_install()
{
    // generate, replace, assert
    cmd_builtin_set("generate", cmd_generate);
    cmd_builtin_set("replace", cmd_replace);
    cmd_builtin_set("assert", cmd_assert);
    // sort, drop, keep, count, expand
    cmd_builtin_set("sort", cmd_sort);
    cmd_builtin_set("drop", [](cmd_ctx& ctx) { return cmd_drop(ctx, false); });
    cmd_builtin_set("keep", [](cmd_ctx& ctx) { return cmd_drop(ctx, true); });
    cmd_builtin_set("count", cmd_count);
    cmd_builtin_set("expand", cmd_expand);
    // list, flist, display, format
    cmd_builtin_set("list", [](cmd_ctx& ctx) { return cmd_list(ctx, 0); });
    cmd_builtin_set("flist", [](cmd_ctx& ctx) { return cmd_list(ctx, 1); });
    cmd_builtin_set("clist", cmd_clist);
    cmd_builtin_set("display", cmd_display);
    cmd_builtin_set("di_g", cmd_di_g);
    cmd_builtin_set("format", cmd_format);
    // rename, order, move, char
    cmd_builtin_set("_rename", cmd_rename);
    cmd_builtin_set("rename", cmd_rename);
    cmd_builtin_set("_order", cmd__order);
    cmd_builtin_set("move", cmd_move);
    cmd_builtin_set("char", cmd_char);
    // label
    cmd_builtin_set("_label", cmd__label);
    cmd_builtin_set("encode", cmd_encode);
    cmd_builtin_set("decode", cmd_decode);
    // compress, _recast
    cmd_builtin_set("compress", cmd_compress);
    cmd_builtin_set("_recast", cmd__recast);
    // The store's own diagnosis commands.
    cmd_builtin_set("_dsasys", cmd__dsasys);
    cmd_builtin_set("_s57", cmd__s57);
    cmd_builtin_set("_bcalendar", cmd__bcalendar);
    // memory, about
    cmd_builtin_set("memory", cmd_memory);
    cmd_builtin_set("about", cmd_about);
    // confirm, inspect, checksum, _datasignature, constraint, filefilter
    cmd_builtin_set("confirm", cmd_confirm);
    cmd_builtin_set("inspect", cmd_inspect);
    cmd_builtin_set("checksum", cmd_checksum);
    cmd_builtin_set("_datasignature", cmd__datasignature);
    cmd_builtin_set("constraint", cmd_constraint);
    cmd_builtin_set("filefilter", cmd_filefilter);
    // dir, ls, debug, datatimer, _check_eclass
    cmd_builtin_set("dir", cmd_dir);
    cmd_builtin_set("ls", cmd_dir);
    cmd_builtin_set("debug", cmd_debug);
    cmd_builtin_set("datatimer", cmd_datatimer);
    cmd_builtin_set("_check_eclass", cmd__check_eclass);

    // The store's hooks these commands serve: renaming checks the new name
    // as a new variable's; the sorts draw from the sort-seed generator.
    dm_upcalls.newvar = syn_newvar;
    // `: display' builds the text the display command would print.
    interp_hooks.ext_display = [](tok_cursor* cur, char* dest) { return dm_display(*cur, cmd_dispatch_block, dest); };
    dm_sort_hooks.rng_range = [](int32_t low, int32_t high) { rng_lcg_range(low, high); };
    dm_sort_hooks.rng_draw = rng_lcg_draw;
}
