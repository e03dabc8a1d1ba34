// Registers the data-management commands with the interpreter.
#include "data/cmd/install.h"

#include "interp/dispatch.h"
#include "data/cmd/display.h"
#include "data/cmd/format.h"
#include "data/cmd/list.h"
#include "data/cmd/sortcmd.h"
#include "data/cmd/dropkeep.h"
#include "data/cmd/expand.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/cmd/chars_cmd.h"
#include "data/cmd/generate.h"
#include "data/cmd/assert.h"
#include "data/dmprims.h"
#include "interp/names.h"
#include "data/cmd/rename.h"

void datacmd_install()
{
    // generate, replace, assert
    cmd_builtin_set("generate", cmd_generate);
    cmd_builtin_set("replace", cmd_replace);
    cmd_builtin_set("assert", cmd_assert);
    // Renaming checks the new name as a new variable's.
    dm_upcalls.newvar = syn_newvar;
    // sort, drop, keep, count, expand
    dm_sort_install();
    cmd_builtin_set("sort", cmd_sort);
    cmd_builtin_set("drop", [] { return cmd_drop(false); });
    cmd_builtin_set("keep", [] { return cmd_drop(true); });
    cmd_builtin_set("count", cmd_count);
    cmd_builtin_set("expand", cmd_expand);
    // list, flist, display, format
    cmd_builtin_set("list", [] { return cmd_list(0); });
    cmd_builtin_set("flist", [] { return cmd_list(1); });
    cmd_builtin_set("display", [] { return cmd_display(nullptr); });
    cmd_builtin_set("di_g", cmd_di_g);
    cmd_builtin_set("format", cmd_format);
    // rename, order, move, char, notes
    cmd_builtin_set("_rename", cmd_rename);
    cmd_builtin_set("rename", cmd_rename);
    cmd_builtin_set("_order", cmd__order);
    cmd_builtin_set("move", cmd_move);
    cmd_builtin_set("char", [] { return cmd_char(&cmd_cursor); });
    // A dropped variable takes its characteristics and label along.
    ds_upcalls.char_drop_all = dm_char_drop_all;
}
