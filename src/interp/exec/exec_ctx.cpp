/*
 * Saves the interpreter's state when a do-file, run file, included file or program call begins,
 * and puts it back when it ends. exec_ctx_push does everything that can fail first (opening the
 * file, copying the settings lists, setting the argument macros) and only then saves the globals
 * in the exec_ctx and overwrites them. exec_ctx_pop must get the same context and kind, because
 * the kind decides which fields are put back. Contexts nest as a stack: open files are linked
 * through prev_reader, and the caller's lists wait in saved_lists. An include shares its caller's
 * macro level and lists, so what it changes there stays.
 */
#include "core/temp_names.h"
#include "interp/exec/exec_ctx.h"
#include "interp/class/class_obj.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/blocks.h"
#include "interp/exec/control.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/hooks.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/program.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t exec_depth = 0;
int64_t exec_preserve_marker = -1;

namespace {
exec_file_reader* reader_head = nullptr;

// Adds ".ext" when the last path component has no extension; a final "."
// asks for none (the file layer removes it when the file is opened).
void add_default_ext(char* name, const char* ext)
{
    // Only the last path component is searched for a dot: "a.b/job" becomes "a.b/job.do", while
    // "a.b/job.txt" stays as it is.
    const char* base = strrchr(name, '/');
    base = base ? base + 1 : name;
    if (strchr(base, '.')) return;
    size_t n = strlen(name);
    // The sum counts the name, the dot and the extension; it must stay below the array size to
    // leave a byte for the NUL. A name too long for that is left without an extension.
    if (n + 1 + strlen(ext) >= static_cast<size_t>(PATH_MAX_ORVEL)) return;
    name[n] = '.';
    strcpy(name + n + 1, ext);
}

// Splits the argument text into the local macros 1, 2, ...: blanks
// separate words; double quotes and compound quotes group and are removed.
int32_t set_argument_macros(const char* args)
{
    int32_t rc;
    // Empty argument text sets no macro 0 at all, rather than an empty one.
    if (*args && (rc = mac_set("_0", args))) return rc;
    int n = 0;
    const char* p = args;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) return 0;
        std::string value;
        // Depth 0 means the compound quote was closed, so the two characters of its closing mark
        // are cut off. An unclosed one takes everything up to end.
        if (p[0] == '`' && p[1] == '"') {
            int depth = 0;
            const char* end = tok_compound_end(p, &depth);
            const char* inner_end = (depth == 0) ? end - 2 : end;
            value.assign(p + 2, static_cast<size_t>(inner_end - (p + 2)));
            p = end;
        } else if (p[0] == '"') {
            // A quoted argument also ends at the end of the text or where a compound quote opens.
            // No blank is needed between arguments: a"b c"d gives the three arguments a, b c and
            // d.
            const char* q = p + 1;
            while (*q && *q != '"' && !(q[0] == '`' && q[1] == '"')) ++q;
            value.assign(p + 1, static_cast<size_t>(q - (p + 1)));
            p = (*q == '"') ? q + 1 : q;
        } else {
            // The first character here is no blank and opens no quote, so at least one character
            // is taken and the outer loop moves on.
            const char* q = p;
            while (*q && *q != ' ' && *q != '"' && !(q[0] == '`' && q[1] == '"')) ++q;
            value.assign(p, static_cast<size_t>(q - p));
            p = q;
        }
        std::string name = "_" + std::to_string(++n);
        // A quoted empty string still counts as an argument: with "" x, macro 1 is empty and macro
        // 2 is x.
        rc = value.empty() ? mac_set_empty(name.c_str()) : mac_set(name.c_str(), value.c_str());
        if (rc) return rc;
    }
}

// Parses "filename [arguments] [, options]" of do, run and include, and
// opens the file.
int32_t open_file_of(exec_ctx* ctx, int kind, tok_cursor* cur, std::string* args)
{
    char fname[PATH_MAX_ORVEL];
    int32_t rc = tok_get_word(cur, fname);
    if (rc) return err_rc(rc);

    // The options follow the last comma of the rest of the line.
    char* rest = const_cast<char*>(tok_rest(cur));
    // The last comma decides: in "job x, y, nostop" the arguments are "x, y" and the option text
    // is "nostop". The text is cut in place, so the line behind the cursor must be writable.
    char* comma = strrchr(rest, ',');
    syn_local_block block;
    if (block.init_rc()) return block.init_rc();
    syn_block& opts = *block.get();
    static constexpr syn_cmd_spec line_spec{.varlist = SYN_REFUSED, .options = SYN_OPTIONAL};
    syn_cmd_spec_apply(&opts, line_spec);
    std::string text;
    if (comma) {
        *comma = 0;
        tok_cursor oc;
        // The options are parsed as a text of their own with the comma put back in front. The
        // string is declared outside this block so that it still exists while the options are
        // looked up below.
        text = std::string(",") + (comma + 1);
        tok_init(&oc, text.c_str());
        rc = syn_parse(&oc, &opts);
        if (rc) return rc;
    }
    uint8_t search = 0;
    if (kind == 4) {
        // The single | evaluates both lookups even when the first succeeds, so both names have
        // been asked for before the check for leftover options.
        search = static_cast<uint8_t>(syn_opt_onoff(&opts, "system", 3, 0) | syn_opt_onoff(&opts, "adopath", 3, 0));
        ctx->stop = 1;
    } else {
        ctx->stop = static_cast<uint8_t>(syn_opt_onoff(&opts, "stop", 1, 1));
        // The result is dropped: delay is accepted as an option but changes nothing here.
        syn_opt_onoff(&opts, "delay", 1, 0);
    }
    // Done before the file is opened, so a wrong option leaves no reader to close.
    rc = syn_opts_leftover(&opts);
    if (rc) return rc;

    const char* a = rest;
    while (*a == ' ') ++a;
    if (kind == 4 && *a) return err_invalid("syntax");
    args->assign(a);

    add_default_ext(fname, "do");
    if (search) {
        char found[PATH_MAX_ORVEL];
        ctx->reader = exec_file_reader_open_search(fname, found, &rc);
    } else {
        ctx->reader = exec_file_reader_open(fname, &rc);
    }
    return ctx->reader ? 0 : rc;
}

// The settings a level works on copies of, in the order of exec_ctx::saved_lists.
char** const level_lists[5] = {&set_margins_atvars, &set_margins_dxvars, &set_margins_mvars, &set_margins_revars,
                               &set_prefix_list};

// Copies of the caller's lists for a new level; false when memory runs out
// (nothing is then kept).
bool copy_lists(char* (&copies)[5])
{
    // A list that is null stays null in the copy and is no failure. After false the array must not
    // be used, since its earlier entries still point to freed memory.
    for (int i = 0; i < 5; ++i) {
        copies[i] = nullptr;
        if (!*level_lists[i]) continue;
        copies[i] = strdup(*level_lists[i]);
        if (!copies[i]) {
            for (int j = 0; j < i; ++j) free(copies[j]);
            return false;
        }
    }
    return true;
}

// Drops the temporary variables whose names were made by tempvar since the
// level began (the saved-result store drops the other temporary objects).
void drop_temp_vars(int64_t mark)
{
    // The flag spares levels that end without any temporary variables a scan of all names.
    if (syn_tempvars_exist && ds_current && ds_K) {
        bool any = false, others = false;
        uint8_t* flags = ds_drop_open(ds_current, 0);
        if (flags) {
            for (uint32_t v = 1; v <= ds_K; ++v) {
                // Variables count from 1 but names and flags from 0: variable 3 has its name at 2
                // * DS_NAME_SIZE and its flag in flags[2].
                const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
                if (util_is_tempname_since(name, mark)) {
                    flags[v - 1] = 1;
                    any = true;
                } else if (name[0] == '_' && name[1] == '_') {
                    // A name starting with two underscores that is not from this level may be a
                    // caller's temporary variable, so syn_tempvars_exist must stay set for the
                    // caller's own end.
                    others = true;
                }
            }
            if (any) ds_drop_flagged(ds_current, flags, 1);
            ds_drop_close(ds_current, flags);
            // The mark may not lie beyond the last variable: with a mark of 12 and 10 variables
            // left it becomes 10.
            if (cmd_var_mark > static_cast<int32_t>(ds_K)) cmd_var_mark = static_cast<int32_t>(ds_K);
            if (!others) syn_tempvars_exist = 0;
        }
    }
}
}  // namespace

exec_file_reader* exec_current_reader() { return reader_head; }

int32_t exec_ctx_push(exec_ctx* ctx, int kind, tok_cursor* cur)
{
    // Checked before anything is opened or changed: with 64 contexts open, the next is refused.
    if (exec_depth >= EXEC_MAX_DEPTH) return err_rc(1000);

    std::string args;
    if (kind == EXEC_PROGRAM) {
        ctx->stop = 1;
        args = tok_skip_blanks(cur);
    } else {
        int32_t rc = open_file_of(ctx, kind, cur, &args);
        if (rc) return rc;
    }
    // Used on the failure paths below; a program has no reader, so it then does nothing.
    auto close_reader = [ctx] {
        if (ctx->reader) exec_file_reader_close(ctx->reader);
        ctx->reader = nullptr;
    };

    const bool new_level = kind != EXEC_INCLUDE;
    char* copies[5] = {};
    if (new_level) {
        if (args.size() >= static_cast<size_t>(cmd_line_max)) {
            close_reader();
            return err_rc(1004);
        }
        if (!copy_lists(copies)) {
            close_reader();
            return err_rc(909);
        }
        // The level is raised first so that the argument macros belong to the new level and not to
        // the caller. On failure they are dropped while mac_level still names that level, and only
        // then is it lowered.
        ++mac_level;
        int32_t rc = set_argument_macros(args.c_str());
        if (rc) {
            mac_drop_level();
            --mac_level;
            for (char* c : copies) free(c);
            close_reader();
            return err_rc(rc);
        }
    }

    // Nothing can fail from here on.
    ctx->saved_in_program = cmd_in_program;
    ctx->saved_in_loop_program = cmd_in_loop_program;
    ctx->saved_executing = cmd_executing;
    ctx->saved_in_class = prog_in_class;
    ctx->saved_if_state = cmd_if_state;
    ctx->saved_in_loop = cmd_in_loop;
    ctx->saved_loop_exit = cmd_loop_exit;
    // Trace and version settings are saved for an include too, but exec_ctx_pop puts them back
    // only for a new level, so an included file can change them for its caller.
    ctx->saved_trace = set_trace;
    ctx->saved_trace_base = set_trace_base;
    ctx->saved_trace_limit = set_trace_limit;
    ctx->saved_version = set_version;
    ctx->saved_userversion = set_userversion;
    ctx->saved_caller = ver_caller;
    ctx->saved_modern_missing = ver_modern_missing;
    ctx->saved_rng = set_rng;
    ctx->saved_more = set_more;
    ctx->saved_run_class = prog_run_class;
    ctx->saved_run_byable = prog_run_byable;
    ctx->saved_by = by_state;
    ctx->saved_buildfvinfo = set_buildfvinfo;
    ctx->saved_coeftabresults = set_coeftabresults;
    ctx->saved_marginscmd = set_marginscmd;
    memcpy(ctx->saved_locale_functions, set_locale_functions, sizeof ctx->saved_locale_functions);
    // The counters mark where this level begins: temporary names and files made later are the ones
    // exec_ctx_pop clears away.
    ctx->saved_tempname_mark = util_tempname_counter();
    ctx->saved_tmpfile_mark = util_tmpfile_counter();
    ctx->saved_preserve = exec_preserve_marker;
    memcpy(ctx->saved_prog_name, prog_cur_name, sizeof ctx->saved_prog_name);
    memcpy(ctx->saved_scope_name, prog_scope_name, sizeof ctx->saved_scope_name);
    ctx->saved_prog = prog_cur;
    ctx->saved_prog_count = prog_cur_count;
    ctx->saved_prog_line = prog_cur_line;

    prog_cur = nullptr;
    cmd_if_state = 0;
    cmd_in_loop_program = 0;
    if (new_level) {
        exec_preserve_marker = -1;
        // Taken before a program's own version comes in force: what the
        // level was called under is what _caller() reports inside it.
        ver_caller = set_version;
    }

    if (kind == EXEC_PROGRAM) {
        ctx->saved_est_hold_mark = interp_hooks.est_hold_mark_take ? interp_hooks.est_hold_mark_take() : 0;
        ctx->saved_rmsg = set_rmsg;
        set_rmsg = 0;
        cmd_in_program = 1;
        // All 129 bytes are copied, so cmd_word must be at least that large and still hold the
        // program's name.
        memcpy(prog_cur_name, cmd_word, sizeof prog_cur_name);
        prog_run_enter();  // the program's namespace, version, result class and running flag
        prog_cur_line = 0;
        prog_cur_count = 0;
        // The program takes over the by call pending for it, if any.
        ctx->saved_by_call = by_prog;
        by_prog_setup();
    } else {
        ctx->prev_reader = reader_head;
        reader_head = ctx->reader;
        ctx->reader->spliced = kind == EXEC_INCLUDE;
        ctx->saved_delimit = cmd_delimit_mode;
        if (kind != EXEC_INCLUDE) prog_run_class = 0;
        // Each file starts with lines ended by the line end, whatever delimiter its caller has
        // set.
        cmd_delimit_mode = 0;
        cmd_in_program = 0;
        by_state = syn_by_state{};
        prog_in_class = 0;
    }

    ctx->saved_entry_threshold = out_entry_threshold;
    if (new_level) {
        ctx->saved_threshold = out_threshold;
        // Keeps the threshold the level was entered with, before run raises the one in force so
        // that only errors pass.
        out_entry_threshold = out_threshold;
        if (kind == EXEC_RUN) out_threshold = OUT_ERROR;
    }
    ++exec_depth;
    if (!new_level) return 0;

    // A new level starts outside any loop, while an include, which returned above, keeps its
    // caller's loop state.
    cmd_in_loop = 0;
    cmd_loop_exit = 0;
    // The level changes its own copies of the lists; the caller's wait here.
    for (int i = 0; i < 5; ++i) {
        ctx->saved_lists[i] = *level_lists[i];
        *level_lists[i] = copies[i];
    }
    return 0;
}

void exec_ctx_pop(exec_ctx* ctx, int kind, int keep_class_exit)
{
    const bool new_level = kind != EXEC_INCLUDE;
    // Taken before the caller's class comes back: an r-class program's
    // return() results become r().
    const bool rclass = kind == EXEC_PROGRAM && prog_run_class == 1;
    if (kind == EXEC_PROGRAM) {
        set_rmsg = ctx->saved_rmsg;
        prog_run_leave();
        by_prog_restore(ctx->saved_by_call);
    } else {
        if (ctx->reader) exec_file_reader_close(ctx->reader);
        ctx->reader = nullptr;
        reader_head = ctx->prev_reader;
        // The flag was set by the end of the file just closed; left on, it would make the caller's
        // source look ended too.
        cmd_input_ended = 0;
        cmd_delimit_mode = ctx->saved_delimit;
    }
    if (new_level) {
        out_threshold = ctx->saved_threshold;
        // Tests the version the level itself ended with, so it must come before set_version is put
        // back.
        if (set_version >= 310) util_tmpfiles_purge(ctx->saved_tmpfile_mark);
        set_trace = ctx->saved_trace;
        set_trace_base = ctx->saved_trace_base;
        set_trace_limit = ctx->saved_trace_limit;
        set_version = ctx->saved_version;
        set_userversion = ctx->saved_userversion;
        ver_caller = ctx->saved_caller;
        set_rng = ctx->saved_rng;
        // The output layer keeps its own more mode and is told only when the value really changes.
        if (set_more != ctx->saved_more) {
            set_more = ctx->saved_more;
            out_set_more_mode(set_more == 1 ? 1 : 0);
        }
        ver_modern_missing = ctx->saved_modern_missing;
        prog_run_class = ctx->saved_run_class;
        prog_run_byable = ctx->saved_run_byable;
        cmd_in_loop = ctx->saved_in_loop;
        cmd_loop_exit = ctx->saved_loop_exit;
    }
    out_entry_threshold = ctx->saved_entry_threshold;
    cmd_in_program = ctx->saved_in_program;
    cmd_in_loop_program = ctx->saved_in_loop_program;
    cmd_executing = ctx->saved_executing;
    prog_in_class = ctx->saved_in_class;
    cmd_if_state = ctx->saved_if_state;

    if (new_level) {
        by_state = ctx->saved_by;
        // The level's own marker is lost here, so a caller that still has to put preserved data
        // back must read it before the pop.
        exec_preserve_marker = ctx->saved_preserve;
        drop_temp_vars(ctx->saved_tempname_mark);
        res_program_end(ctx->saved_tempname_mark, rclass);
        if (res_temp_holds) res_hold_drop_temps(ctx->saved_tempname_mark);
        if (kind == EXEC_PROGRAM && interp_hooks.est_hold_program_end)
            interp_hooks.est_hold_program_end(ctx->saved_est_hold_mark, ctx->saved_tempname_mark);
        cls_drop_temporaries(ctx->saved_tempname_mark);  // objects named by tempname
        if (interp_hooks.close_temp_handles) interp_hooks.close_temp_handles(ctx->saved_tempname_mark);
        // Works on the level still in mac_level, which is why that is lowered only further down.
        mac_drop_level();
        set_buildfvinfo = ctx->saved_buildfvinfo;
        set_coeftabresults = ctx->saved_coeftabresults;
        set_marginscmd = ctx->saved_marginscmd;
        for (int i = 0; i < 5; ++i) {
            // Frees whatever the level's list is now, which need not be the copy it began with,
            // and hands the caller's pointer back. Clearing saved_lists leaves it with one owner.
            free(*level_lists[i]);
            *level_lists[i] = ctx->saved_lists[i];
            ctx->saved_lists[i] = nullptr;
        }
    }

    memcpy(prog_cur_name, ctx->saved_prog_name, sizeof prog_cur_name);
    memcpy(prog_scope_name, ctx->saved_scope_name, sizeof prog_scope_name);
    prog_cur = nullptr;  // found again by name: it may have been redefined meanwhile
    prog_cur_count = ctx->saved_prog_count;
    prog_cur_line = ctx->saved_prog_line;
    --exec_depth;
    if (!new_level) return;

    --mac_level;
    if (!keep_class_exit) cls_ret_clear();
    memcpy(set_locale_functions, ctx->saved_locale_functions, sizeof set_locale_functions);
    // A run file ends silently. The caller's out_threshold is already back, so the message is
    // subject to the caller's setting and not the level's.
    if (kind == EXEC_DO) {
        uint8_t saved = out_set_level(OUT_TEXT);
        out_newline();
        out_text("end of do-file\n");
        // exec_depth has been lowered already, so 0 means that no other file or program is still
        // open.
        if (exec_depth == 0 && batch_mode == 0) out_newline();
        out_level = saved;
    }
}
