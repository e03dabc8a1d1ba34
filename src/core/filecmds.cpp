/*
 * Carries out the erase, touch and _datatest commands, returning 0 or a return code. What they
 * need from the rest of the program, parsing a name and reading data cells, comes through the
 * function table filecmd_hooks, whose entries are tested before use. cmd_erase gets a name from
 * its hook and passes it to file_erase_named, which makes it absolute and acts on the kind of
 * thing found there.
 */
#include "core/filecmds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"

filecmd_hooks_t filecmd_hooks;

namespace {
constexpr int STR_CELL_MAX = 2046;  // the longest str# text and its terminator
}  // namespace

int32_t file_erase_named(const char* name)
{
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, name[0] == '"' ? name + 1 : name, sizeof path);
    if (util_expand_tilde(path, 1)) return err_rc(198);
    if (file_is_url(path)) return file_error(608, path);
    std::string full = path;
    // Joined to the working directory, an empty name would become the folder itself and get the
    // directory message instead.
    if (full.empty()) return file_error(601, path);
    if (full[0] != '/') {
        char cwd[PATH_MAX_ORVEL];
        if (!getcwd(cwd, sizeof cwd)) return file_error(601, path);
        full = std::string(cwd) + "/" + full;
        // Checked after joining, as a short name can still be too long under a deep folder.
        if (full.size() >= static_cast<size_t>(PATH_MAX_ORVEL)) return err_rc(198);
    }

    // The name itself is looked at, not what a link points to.
    struct stat sb;
    if (lstat(full.c_str(), &sb) != 0) return file_error(601, full.c_str());
    if (S_ISDIR(sb.st_mode)) {
        out_level_scope lvl(OUT_ERROR);
        file_error_msg(full.c_str(), "is a directory; only files can be erased");
        return 608;
    }
    if (S_ISREG(sb.st_mode)) return file_erase(full.c_str(), 1);
    // A link, pipe, socket or device node: the name goes, the thing stays.
    if (unlink(full.c_str()) == 0) return 0;
    return file_error(608, full.c_str());
}

int32_t cmd_erase(tok_cursor* cur)
{
    if (!filecmd_hooks.parse_using) return err_rc(199);
    // Puts the word in front of the name, so that parse_using meets a using clause.
    tok_push_text(cur, "using");
    char name[PATH_MAX_ORVEL];
    if (int32_t rc = filecmd_hooks.parse_using(cur, name)) return rc;
    return file_erase_named(name);
}

int32_t cmd_touch()
{
    out_text("The touch command has been deprecated.\n");
    out_flush();
    return break_flag;
}

int32_t cmd__datatest(tok_cursor* cur)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (!*t) return 198;
    int32_t count = 0;
    // A count of 0 is accepted and makes no passes.
    if (syn_str_to_int(t, &count) != 0 || count < 0) return 198;
    // Only the first letter counts, and anything but s selects the numeric reads.
    const bool strings = tok_next(cur, tok_delims_std)[0] == 's';
    const int64_t n = filecmd_hooks.nobs ? filecmd_hooks.nobs() : 0;
    const int32_t k = filecmd_hooks.nvars ? filecmd_hooks.nvars() : 0;
    if (strings) {
        out_text("Note: _datatest_stringdata() is not up to handling strLs.\n");
        out_text("      Modify it if you really want it to work with strLs.\n");
    }
    if ((strings && !filecmd_hooks.get_str) || (!strings && !filecmd_hooks.get_num)) return break_flag;

    // The reads must happen even though nobody looks at the values.
    volatile double sink = 0;
    char text[STR_CELL_MAX];
    for (int32_t pass = 0; pass < count; ++pass) {
        // Observations and variables count from 1: 2 passes over 3 observations of 4 variables
        // make 24 reads.
        for (int64_t o = 1; o <= n; ++o) {
            for (int32_t v = 1; v <= k; ++v) {
                if (strings) {
                    filecmd_hooks.get_str(v, o, text);
                    sink = sink + text[0];
                } else {
                    sink = sink + filecmd_hooks.get_num(v, o);
                }
            }
            // Polled once per observation, so a Break waits for at most k reads.
            util_poll_tick();
            if (break_flag) return break_flag;
        }
    }
    return break_flag;
}
