/*
 * Turns the command line into an argument vector for ls and runs it without building a shell
 * string. Text before the options is parsed as a using file name, its tilde and wildcards are
 * expanded in this process, and several matches are sorted before shell_run_argv gets them.
 */
#include "data/cmd/dir_cmd.h"

#include <glob.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/sys/shell.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_dir(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    const char* rest = tok_skip_blanks(cur);
    // A bare filespec is made to look like a using clause, so the common parser can read it; an
    // empty line or one starting with a comma has none.
    if (*rest && *rest != ',') tok_push_text(cur, "using");
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_OPTIONAL,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const bool wide = syn_opt_onoff(b, "wide", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    std::vector<std::string> argv = {"ls", "-F", wide ? "-C" : "-l"};
    if (b->using_fn[0] && strcmp(b->using_fn, " ") != 0) {
        char spec[PATH_MAX_ORVEL];
        str_lcopy(spec, b->using_fn, sizeof spec);
        util_expand_tilde(spec, 0);
        // The wildcards are expanded here, and each name goes to ls as one
        // argument: blanks and other shell characters stay literal.
        glob_t g{};
        if (glob(spec, GLOB_NOSORT | GLOB_NOCHECK, nullptr, &g) == 0) {
            for (size_t i = 0; i < g.gl_pathc; ++i) argv.emplace_back(g.gl_pathv[i]);
        } else {
            argv.emplace_back(spec);
        }
        globfree(&g);
        // GLOB_NOSORT leaves the names unordered. Sorting starts after the three fixed arguments,
        // and a size above 4 means at least two names.
        if (argv.size() > 4) {
            std::sort(argv.begin() + 3, argv.end());
        }
        if (argv.size() > 3 && argv[3][0] == '-') argv.insert(argv.begin() + 3, "--");
    }
    return shell_run_argv(argv);
}
