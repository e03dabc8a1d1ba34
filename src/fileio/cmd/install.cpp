// The dataset-file commands (their rows of the dispatcher's table) and the
// hooks they serve.
#include "fileio/cmd/install.h"

#include "core/hooks.h"
#include "fileio/cmd/describe.h"
#include "fileio/cmd/export_delimited.h"
#include "fileio/cmd/file_cmd.h"
#include "fileio/cmd/fs_cmds.h"
#include "fileio/cmd/hexdump.h"
#include "fileio/cmd/import_delimited.h"
#include "fileio/cmd/input_cmd.h"
#include "fileio/cmd/infile.h"
#include "fileio/cmd/insheet.h"
#include "fileio/cmd/merge.h"
#include "fileio/cmd/net_state.h"
#include "fileio/cmd/postfile.h"
#include "fileio/cmd/preserve.h"
#include "fileio/cmd/save.h"
#include "fileio/cmd/snapshot.h"
#include "fileio/cmd/textout.h"
#include "fileio/cmd/update.h"
#include "fileio/cmd/use.h"
#include "fileio/cmd/xpt_cmds.h"
#include "fileio/cmd/xml_cmds.h"
#include "fileio/cmd/zip_cmds.h"
#include "fileio/file_copy.h"
#include "fileio/file_handle.h"
#include "fileio/pkg/pkg_aside.h"
#include "fileio/postfile.h"
#include "fileio/update/upd_site.h"
#include "help/viewer/view_fill.h"
#include "interp/exec/dispatch.h"
#include "interp/hooks.h"

const cmd_row fileio_cmd_row_table[] = {
    // save, use
    {"save", 2, 0, cmd_save, CMD_WRITES},
    {"use", 1, 0, cmd_use, CMD_READS},
    // .xpt transport files
    {"fdadescribe", 6, 0, cmd_fdadescribe, CMD_READS},
    {"fdause", 6, 0, cmd_fdause, CMD_READS},
    {"fdasave", 6, 0, cmd_fdasave, CMD_WRITES},
    // dataset XML and SpreadsheetML
    {"xmlsave", 6, 0, cmd_xmlsave, CMD_WRITES},
    {"xmluse", 6, 0, cmd_xmluse, CMD_READS},
    // describe using, delimited export
    {"_describe", 9, 0, cmd__describe, CMD_READS},
    {"_export_delimited", 17, 0, cmd__export_delimited, CMD_WRITES},
    // merge and append
    {"_merge", 4, 0, cmd__merge, CMD_READS},
    {"_append", 7, 0, cmd__append, CMD_READS},
    // delimited text
    {"insheet", 4, 0, cmd_insheet, CMD_READS},
    {"_import_delimited", 17, 0, cmd__import_delimited, CMD_READS},
    {"haver", 5, 0, cmd_haver},
    {"input", 3, 0, cmd_input},
    {"outfile", 2, 0, cmd_outfile, CMD_WRITES},
    {"outsheet", 4, 0, cmd_outsheet, CMD_WRITES},
    // free-format text, dictionaries and fixed columns
    {"infile", 3, 0, cmd_infile, CMD_READS},
    {"infix", 5, 0, cmd_infix, CMD_READS},
    // postings
    {"postfile", 8, 0, cmd_postfile, CMD_WRITES},
    {"post", 4, 0, cmd_post},
    {"postclose", 9, 0, cmd_postclose},
    {"postutil", 8, 0, cmd_postutil},
    // preserve, restore and snapshots: copies kept as dataset files
    {"preserve", 8, 0, cmd_preserve},
    {"restore", 7, 0, cmd_restore},
    {"snapshot", 8, 0, cmd_snapshot},
    // the working directory, directories and whole files
    {"_renamefile", 11, 0, cmd__renamefile},
    {"chdir", 5, 0, cmd_cd},
    {"cd", 2, 0, cmd_cd},
    {"copy", 4, 0, cmd_copy, CMD_READS | CMD_WRITES},
    {"cp", 2, CMD_FROM_V6, cmd_copy, CMD_READS | CMD_WRITES},
    {"mkdir", 5, 0, cmd_mkdir},
    {"pwd", 3, 0, cmd_pwd},
    {"rmdir", 5, 0, cmd_rmdir},
    {"hexdump", 7, 0, cmd_hexdump, CMD_READS},
    // handles of command files
    {"file", 4, 0, cmd_file, CMD_READS | CMD_WRITES},
    // zip archives
    {"_zipfile", 7, 0, cmd__zipfile, CMD_READS | CMD_WRITES},
    {"_unzipfile", 9, 0, cmd__unzipfile, CMD_READS},
    // package sites, installed packages and news
    {"net", 3, 0, cmd_net},
    {"ado", 3, 0, cmd_ado},
    {"news", 4, 0, cmd_news},
    // keeping the installation current
    {"update", 6, 0, cmd_update},
};

std::span<const cmd_row> fileio_cmd_rows() { return fileio_cmd_row_table; }

void fileio_cmd_install()
{
    // A loop's file read line runs without being read into words again.
    exec_again_register("file", cmd_file, file_read_again);
    engine_hooks.postings_close = post_close_all;
    engine_hooks.file_handles_close = file_h_close_all;
    interp_hooks.auto_restore = restore_at_level_end;
    interp_hooks.close_temp_handles = file_close_temp_handles;
    engine_hooks.url_copy = file_copy_checked;
    engine_hooks.snapshots_at_exit = [] { snapshot_erase(true); };
    engine_hooks.packages_reset = [] { net_st() = net_state{}; };
    engine_hooks.update_note = update_startup_note;
    engine_hooks.update_check = update_startup_check;
    engine_hooks.packages_reclaim = [] { pkg_reclaim(net_expand(net_ado_dir())); };
    interp_hooks.update_site_forget = upd_site_forget;
    view_pkg_pages.net = net_viewer_run;
    view_pkg_pages.net_site = net_viewer_site;
    view_pkg_pages.ado = ado_viewer_run;
    view_pkg_pages.remote_help = net_remote_help;
    view_pkg_pages.file = view_file;
    view_pkg_pages.update = upd_run_in_viewer;
}
