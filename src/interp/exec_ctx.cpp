/*
 * Enters and leaves the contexts in which do-files, included files and programs run. exec_ctx_push
 * takes the file name and arguments from cmd_cursor, opens a macro level, saves the interpreter
 * globals in the caller's exec_ctx and sets them for the new context; exec_ctx_pop puts them back
 * and needs the same ctx and kind. Kind 3 is a program and kind 4 an include, which opens no level
 * of its own. Contexts must be popped in the reverse order of their pushes, and a push that
 * returned an error must not be popped.
 */
#include "interp/exec_ctx.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "interp/dispatch.h"
#include "interp/dofile.h"
#include "interp/input.h"
#include "interp/macro.h"
#include "interp/options.h"
#include "interp/program.h"
#include "interp/syntax.h"

int32_t exec_depth = 0;

namespace {
// The chain runs through prev_reader in the contexts. A program call does not touch it, so
// exec_current_reader still gives the file beneath the program.
cmd_file_reader* reader_head = nullptr;

// Adds ".ext" when the last path component has no extension; a final "."
// asks for none (the file layer removes it when the file is opened).
void add_default_ext(char* name, const char* ext)
{
    // The dot is looked for after the last "/", so "../dir.d/job" still gets its extension. The
    // caller's buffer must hold PATH_MAX_ORVEL bytes; a name that would outgrow it is left as it
    // is.
    const char* base = strrchr(name, '/');
    base = base ? base + 1 : name;
    if (strchr(base, '.')) return;
    size_t n = strlen(name);
    if (n + 1 + strlen(ext) >= static_cast<size_t>(PATH_MAX_ORVEL)) return;
    name[n] = '.';
    strcpy(name + n + 1, ext);
}

// Splits the argument text into the local macros 1, 2, ...: blanks
// separate words; double quotes and compound quotes group and are removed.
int32_t set_argument_macros(const char* args)
{
    int32_t rc;
    if (*args && (rc = mac_set("_0", args))) return rc;
    int n = 0;
    const char* p = args;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) return 0;
        std::string value;
        if (p[0] == '`' && p[1] == '"') {
            int depth = 0;
            const char* end = tok_compound_end(p, &depth);
            // When the quotes are closed, end lies past the two closing characters, which are
            // dropped; when they are not, the value runs to end. Inner quotes stay part of the
            // value.
            const char* inner_end = (depth == 0) ? end - 2 : end;
            value.assign(p + 2, static_cast<size_t>(inner_end - (p + 2)));
            p = end;
        } else if (p[0] == '"') {
            const char* q = p + 1;
            while (*q && *q != '"' && !(q[0] == '`' && q[1] == '"')) ++q;
            value.assign(p + 1, static_cast<size_t>(q - (p + 1)));
            p = (*q == '"') ? q + 1 : q;
        } else {
            // A quote ends a bare word without a blank: a"b c"d sets _1 to a, _2 to b c and _3 to
            // d.
            const char* q = p;
            while (*q && *q != ' ' && *q != '"' && !(q[0] == '`' && q[1] == '"')) ++q;
            value.assign(p, static_cast<size_t>(q - p));
            p = q;
        }
        std::string name = "_" + std::to_string(++n);
        // An empty quoted argument still takes its number: for "" x, _1 is empty and _2 is x.
        rc = value.empty() ? mac_set_empty(name.c_str()) : mac_set(name.c_str(), value.c_str());
        if (rc) return rc;
    }
}

// Parses "filename [arguments] [, options]" of do, run and include, and
// opens the file.
int32_t open_file_of(exec_ctx* ctx, int kind, std::string* args)
{
    char fname[PATH_MAX_ORVEL];
    int32_t rc = tok_get_word(&cmd_cursor, fname);
    if (rc) return err_rc(rc);

    // The options follow the last comma of the rest of the line.
    char* rest = const_cast<char*>(tok_rest(&cmd_cursor));
    // The comma is overwritten with a null in the command line itself, which leaves rest holding
    // the arguments alone. With "a,b, nostop" the arguments are "a,b" and the option is nostop.
    char* comma = strrchr(rest, ',');
    syn_local_block block;
    if (block.init_rc()) return block.init_rc();
    syn_block& opts = *block.get();
    opts.sp_vl = SYN_REFUSED;
    opts.sp_opts = SYN_OPTIONAL;
    std::string text;
    if (comma) {
        *comma = 0;
        tok_cursor oc;
        text = std::string(",") + (comma + 1);
        tok_init(&oc, text.c_str());
        rc = syn_parse(&oc, &opts);
        if (rc) return rc;
    }
    uint8_t search = 0;
    if (kind == 4) {
        search = static_cast<uint8_t>(syn_opt_onoff(&opts, "system", 3, 0) | syn_opt_onoff(&opts, "adopath", 3, 0));
        ctx->stop = 1;
    } else {
        ctx->stop = static_cast<uint8_t>(syn_opt_onoff(&opts, "stop", 1, 1));
        // The value of delay is not used; looking it up keeps syn_opts_leftover from refusing it.
        syn_opt_onoff(&opts, "delay", 1, 0);
    }
    rc = syn_opts_leftover(&opts);
    if (rc) return rc;

    const char* a = rest;
    while (*a == ' ') ++a;
    // An include shares its caller's macros, so arguments would have no level to go into.
    if (kind == 4 && *a) return err_invalid("syntax");
    args->assign(a);

    add_default_ext(fname, "do");
    if (search) {
        char found[PATH_MAX_ORVEL];
        ctx->reader = cmd_file_reader_open_search(fname, found, &rc);
    } else {
        ctx->reader = cmd_file_reader_open(fname, &rc);
    }
    return ctx->reader ? 0 : rc;
}
}  // namespace

cmd_file_reader* exec_current_reader() { return reader_head; }

int32_t exec_ctx_push(exec_ctx* ctx, int kind)
{
    if (exec_depth >= EXEC_MAX_DEPTH) return err_rc(1000);

    std::string args;
    if (kind == 3) {
        ctx->stop = 1;
        // A program gets the rest of the line whole, commas included, and no options are taken
        // from it here.
        args = tok_skip_blanks(&cmd_cursor);
    } else {
        int32_t rc = open_file_of(ctx, kind, &args);
        if (rc) return rc;
    }

    bool new_level = kind != 4;
    if (new_level) {
        if (args.size() >= static_cast<size_t>(cmd_line_max)) {
            if (ctx->reader) cmd_file_reader_close(ctx->reader);
            ctx->reader = nullptr;
            return err_rc(1004);
        }
        // The level is raised before the arguments are set, so that _0, _1 and so on do not
        // overwrite the caller's. If setting them fails, the level is dropped while mac_level
        // still points at it, then lowered.
        ++mac_level;
        int32_t rc = set_argument_macros(args.c_str());
        if (rc) {
            mac_drop_level();
            --mac_level;
            if (ctx->reader) cmd_file_reader_close(ctx->reader);
            ctx->reader = nullptr;
            return err_rc(rc);
        }
    }

    // No error return follows, so the globals change only in a push that succeeds. The version and
    // scope name must be saved before prog_run_enter replaces them.
    ctx->saved_in_program = cmd_in_program;
    ctx->saved_executing = cmd_executing;
    ctx->saved_version = set_version;
    ctx->saved_userversion = set_userversion;
    ctx->saved_modern_missing = ver_modern_missing;
    ctx->saved_more = set_more;
    ctx->saved_tmpfile_mark = util_tmpfile_counter();
    memcpy(ctx->saved_prog_name, prog_cur_name, sizeof ctx->saved_prog_name);
    memcpy(ctx->saved_scope_name, prog_scope_name, sizeof ctx->saved_scope_name);
    ctx->saved_prog = prog_cur;
    ctx->saved_prog_count = prog_cur_count;
    ctx->saved_prog_line = prog_cur_line;
    prog_cur = nullptr;

    if (kind == 3) {
        ctx->saved_rmsg = set_rmsg;
        set_rmsg = 0;
        cmd_in_program = 1;
        memcpy(prog_cur_name, cmd_word, sizeof prog_cur_name);
        prog_run_enter();  // the program's namespace, version and running flag
        prog_cur_line = 0;
        prog_cur_count = 0;
    } else {
        ctx->prev_reader = reader_head;
        reader_head = ctx->reader;
        ctx->saved_delimit = cmd_delimit_mode;
        cmd_delimit_mode = 0;
        cmd_in_program = 0;
    }

    ctx->saved_entry_threshold = out_entry_threshold;
    if (new_level) {
        ctx->saved_threshold = out_threshold;
        out_entry_threshold = out_threshold;
        // The raised threshold carries over to levels opened inside this one, which start from the
        // current out_threshold.
        if (kind == 1) out_threshold = 3;
    }
    ++exec_depth;
    return 0;
}

void exec_ctx_pop(exec_ctx* ctx, int kind, int /*keep_class_exit*/)
{
    bool new_level = kind != 4;
    if (kind == 3) {
        set_rmsg = ctx->saved_rmsg;
        prog_run_leave();
    } else {
        if (ctx->reader) cmd_file_reader_close(ctx->reader);
        ctx->reader = nullptr;
        reader_head = ctx->prev_reader;
        cmd_delimit_mode = ctx->saved_delimit;
    }
    // After an include, the version, the more setting and the output threshold stay as its lines
    // left them.
    if (new_level) {
        out_threshold = ctx->saved_threshold;
        // Must come before set_version is restored: the test concerns the version in force as the
        // level ends, not the caller's.
        if (set_version >= 310) util_tmpfiles_purge(ctx->saved_tmpfile_mark);
        set_version = ctx->saved_version;
        set_userversion = ctx->saved_userversion;
        ver_modern_missing = ctx->saved_modern_missing;
        if (set_more != ctx->saved_more) {
            set_more = ctx->saved_more;
            out_set_more_mode(set_more == 1 ? 1 : 0);
        }
    }
    out_entry_threshold = ctx->saved_entry_threshold;
    cmd_in_program = ctx->saved_in_program;
    cmd_executing = ctx->saved_executing;
    // Has to run before mac_level is lowered below, or the caller's macros would be dropped.
    if (new_level) mac_drop_level();

    memcpy(prog_cur_name, ctx->saved_prog_name, sizeof prog_cur_name);
    memcpy(prog_scope_name, ctx->saved_scope_name, sizeof prog_scope_name);
    prog_cur = nullptr;  // found again by name: it may have been redefined meanwhile
    prog_cur_count = ctx->saved_prog_count;
    prog_cur_line = ctx->saved_prog_line;
    --exec_depth;

    if (new_level) --mac_level;
    if (kind == 0) {
        uint8_t saved = out_set_level(OUT_TEXT);
        out_newline();
        out_text("end of do-file\n");
        // exec_depth is already lowered, so 0 means the outermost do-file has ended; the extra
        // line is left out in batch mode.
        if (exec_depth == 0 && batch_mode == 0) out_newline();
        out_level = saved;
    }
}
