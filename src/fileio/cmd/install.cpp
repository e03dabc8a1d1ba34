// Registers the dataset-file commands with the interpreter.
#include "fileio/cmd/install.h"

#include "fileio/cmd/describe.h"
#include "fileio/cmd/export_delimited.h"
#include "fileio/cmd/insheet.h"
#include "fileio/cmd/save.h"
#include "fileio/cmd/use.h"
#include "interp/dispatch.h"

void fileio_cmd_install()
{
    // save, use
    cmd_builtin_set("save", cmd_save);
    cmd_builtin_set("use", cmd_use);
    // describe using, delimited export
    cmd_builtin_set("_describe", cmd__describe);
    cmd_builtin_set("_export_delimited", cmd__export_delimited);
    // delimited text
    cmd_builtin_set("insheet", cmd_insheet);
    cmd_builtin_set("haver", cmd_haver);
}
