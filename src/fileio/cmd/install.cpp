// Registers the dataset-file commands with the interpreter.
#include "fileio/cmd/install.h"

#include "core/hooks.h"
#include "fileio/cmd/describe.h"
#include "fileio/cmd/export_delimited.h"
#include "fileio/cmd/input_cmd.h"
#include "fileio/cmd/infile.h"
#include "fileio/cmd/insheet.h"
#include "fileio/cmd/merge.h"
#include "fileio/cmd/postfile.h"
#include "fileio/cmd/preserve.h"
#include "fileio/cmd/save.h"
#include "fileio/cmd/snapshot.h"
#include "fileio/cmd/textout.h"
#include "fileio/cmd/use.h"
#include "fileio/cmd/xpt_cmds.h"
#include "fileio/cmd/xml_cmds.h"
#include "fileio/postfile.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"

void fileio_cmd_install()
{
    // save, use
    cmd_builtin_set("save", cmd_save);
    cmd_builtin_set("use", cmd_use);
    // .xpt transport files
    cmd_builtin_set("fdadescribe", cmd_fdadescribe);
    cmd_builtin_set("fdause", cmd_fdause);
    cmd_builtin_set("fdasave", cmd_fdasave);
    // dataset XML and SpreadsheetML
    cmd_builtin_set("xmlsave", cmd_xmlsave);
    cmd_builtin_set("xmluse", cmd_xmluse);
    // describe using, delimited export
    cmd_builtin_set("_describe", cmd__describe);
    cmd_builtin_set("_export_delimited", cmd__export_delimited);
    // merge and append
    cmd_builtin_set("_merge", cmd__merge);
    cmd_builtin_set("_append", cmd__append);
    // delimited text
    cmd_builtin_set("insheet", cmd_insheet);
    cmd_builtin_set("haver", cmd_haver);
    cmd_builtin_set("input", cmd_input);
    cmd_builtin_set("outfile", cmd_outfile);
    cmd_builtin_set("outsheet", cmd_outsheet);
    // free-format text, dictionaries and fixed columns
    cmd_builtin_set("infile", cmd_infile);
    cmd_builtin_set("infix", cmd_infix);
    // postings
    cmd_builtin_set("postfile", cmd_postfile);
    cmd_builtin_set("post", cmd_post);
    cmd_builtin_set("postclose", cmd_postclose);
    cmd_builtin_set("postutil", cmd_postutil);
    engine_hooks.postings_close = post_close_all;
    // preserve, restore and snapshots: copies kept as dataset files
    cmd_builtin_set("preserve", cmd_preserve);
    cmd_builtin_set("restore", cmd_restore);
    cmd_builtin_set("snapshot", cmd_snapshot);
    interp_hooks.auto_restore = restore_at_level_end;
    engine_hooks.snapshots_at_exit = [] { snapshot_erase(true); };
}
