// projmanager: opens a project file in the project manager, or creates it
// when there is none at that path.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/file_errors.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "gui/cmd/cmd_projmanager.h"
#include "gui/cmd/hooks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The longest project path handed on, as the store takes texts.
constexpr int PROJMAN_PATH_MAX = 5286;

bool has_extension(const char* path)
{
    const char* slash = strrchr(path, '/');
    const char* last = slash ? slash + 1 : path;
    const char* dot = strrchr(last, '.');
    return dot && dot != last;
}

}  // namespace

int32_t cmd_projmanager(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    syn_imply_using(cur);
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    if (prog_is_url(b->using_fn)) return err_rc(632);

    char path[PROJMAN_PATH_MAX + 1];
    if (!prog_path_absolute(b->using_fn, nullptr, path, sizeof path, 0)) return err_rc(198);
    std::string project = path;
    if (!has_extension(path)) project += ".ovpr";
    struct stat st {};
    const bool exists = stat(project.c_str(), &st) == 0;
    // The store reads a project whole, from a regular file only: a folder
    // is said to be one, as every file command says it, and a FIFO or a
    // device, which the store never waits on, could not be opened (not
    // "not found": it is there).
    if (exists && S_ISDIR(st.st_mode)) {
        file_error_msg(project.c_str(), "is a directory");
        return 603;
    }
    if (exists && !S_ISREG(st.st_mode)) return file_error(603, project.c_str());

    // The pane lives in the desktop's editor window: without it the
    // request is answered as in batch mode.
    if (gui_cmd_batch() || !gui_cmd_hooks.project_open) return err_rc(8002);
    if (gui_cmd_hooks.project_open(project.c_str(), exists ? 0 : 1)) return 0;
    return file_error(exists ? 601 : 693, path);
}
