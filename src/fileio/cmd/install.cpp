// Registers the dataset-file commands with the interpreter.
#include "fileio/cmd/install.h"

#include "core/hooks.h"
#include "fileio/cmd/describe.h"
#include "fileio/cmd/export_delimited.h"
#include "fileio/cmd/preserve.h"
#include "fileio/cmd/save.h"
#include "fileio/cmd/snapshot.h"
#include "fileio/cmd/use.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"

void fileio_cmd_install()
{
    // save, use
    cmd_builtin_set("save", cmd_save);
    cmd_builtin_set("use", cmd_use);
    // describe using, delimited export
    cmd_builtin_set("_describe", cmd__describe);
    cmd_builtin_set("_export_delimited", cmd__export_delimited);
    // preserve, restore and snapshots: copies kept as dataset files
    cmd_builtin_set("preserve", cmd_preserve);
    cmd_builtin_set("restore", cmd_restore);
    cmd_builtin_set("snapshot", cmd_snapshot);
    interp_hooks.auto_restore = restore_at_level_end;
    engine_hooks.snapshots_at_exit = [] { snapshot_erase(true); };
}
