// Registers the dataset-file commands with the interpreter.
#include "fileio/install.h"

#include "fileio/dta/describe_using.h"
#include "fileio/dta/save.h"
#include "fileio/dta/use.h"
#include "fileio/export/export_delimited.h"
#include "interp/dispatch.h"

void fileio_install()
{
    // save, use
    cmd_builtin_set("save", cmd_save);
    cmd_builtin_set("use", cmd_use);
    // describe using, delimited export
    cmd_builtin_set("_describe", dta_cmd_describe);
    cmd_builtin_set("_export_delimited", cmd__export_delimited);
}
