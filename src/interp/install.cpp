// Connects the interpreter to the engine core: the core's hooks and the
// built-in commands this layer owns.
#include <cstring>

#include "core/creturn.h"
#include "core/cvals.h"
#include "core/query.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/filecmds.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/tokenizer.h"
#include "core/set_cmd.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr.h"
#include "interp/iftest.h"
#include "interp/names.h"
#include "data/hooks.h"
#include "interp/control.h"
#include "interp/dispatch.h"
#include "interp/dofile.h"
#include "interp/exec_ctx.h"
#include "interp/input.h"
#include "interp/macro.h"
#include "interp/macro_cmds.h"
#include "interp/mark.h"
#include "interp/autoload.h"
#include "interp/timer.h"
#include "numeric/elementary.h"
#include "interp/numlist.h"
#include "interp/options.h"
#include "interp/parsecmd.h"
#include "interp/prefix.h"
#include "interp/program.h"
#include "interp/scalars.h"
#include "interp/searchpath.h"
#include "interp/smallcmds.h"
#include "interp/session.h"
#include "interp/shell.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/syntaxcmd.h"
#include "interp/version.h"
#include "interp/which.h"

namespace {
// What freed the start-up buffers of other owners before the macro scratch
// pool joined them.

int32_t eval_exp_rest(tok_cursor* cur, double* value)
{
    syn_block& b = cmd_dispatch_block;
    b.sp_vl = b.sp_if = b.sp_in = SYN_REFUSED;
    b.sp_exp = SYN_REQUIRED;
    int32_t rc = syn_parse(cur, &b);
    if (rc) return 197;
    *value = expr_eval_num(&b, b.wepgm, b.in_first);
    return 0;
}

void interp_init()
{
    tok_init(&cmd_cursor, cmd_line ? cmd_line : "");
    syn_engine_block_init();
}

const char* line_get() { return cmd_line; }

// Commands run under a capture overwrite the using-file name of the
// dispatcher's parse block; the capture keeps the caller's.
void capture_using(int restore)
{
    static char saved[SYN_USING_MAX];
    if (restore) memcpy(cmd_dispatch_block.using_fn, saved, sizeof saved);
    else memcpy(saved, cmd_dispatch_block.using_fn, sizeof saved);
}

// The dataset store reaches the interpreter's variable rules and parsed
// commands through these.
int touse(const syn_block* b, uint32_t o)
{
    if (static_cast<int64_t>(o) < b->in_first || (b->in_last > 0 && static_cast<int64_t>(o) > b->in_last)) return 0;
    return util_if_true_in(b, o);
}

int32_t workvar(dsadf*, uint16_t type, uint32_t* v)
{
    int32_t r = syn_workvar(type, 1);
    if (r < 0) return -r;
    *v = static_cast<uint32_t>(r);
    return 0;
}

int32_t var_lookup(const char* name, int abbrev_ok, int report)
{
    if (!abbrev_ok) return syn_var_lookup_exact(name, report);
    int exact_only = set_varabbrev ? 0 : 1;
    if (report) return syn_var_find(name, 1, exact_only);
    int32_t v = syn_var_find(name, 11, exact_only);
    return (v < 1 || static_cast<uint32_t>(v) > ds_K) ? -111 : v;
}

// The set command's options are read by the standard syntax parser on the
// dispatcher's block.
int32_t set_parse_rest(tok_cursor* cur, int options)
{
    syn_block& b = cmd_dispatch_block;
    b.sp_vl = b.sp_if = b.sp_in = b.sp_wt = b.sp_using = b.sp_exp = SYN_REFUSED;
    b.sp_opts = options ? SYN_OPTIONAL : SYN_REFUSED;
    return syn_parse(cur, &b);
}

// The file commands of the core read their file name with the standard
// syntax parser and _datatest reads the current dataset.
void install_filecmd_hooks()
{
    filecmd_hooks.parse_using = [](tok_cursor* cur, char* name) {
        syn_block& b = cmd_dispatch_block;
        b.sp_vl = b.sp_in = SYN_REFUSED;
        b.sp_using = SYN_REQUIRED;
        int32_t rc = syn_parse(cur, &b);
        if (rc == 0) str_lcopy(name, b.using_fn, PATH_MAX_ORVEL);
        return rc;
    };
    filecmd_hooks.nobs = [] { return static_cast<int64_t>(ds_N); };
    filecmd_hooks.nvars = [] { return static_cast<int32_t>(ds_K); };
    filecmd_hooks.get_num = [](int32_t v, int64_t o) {
        return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
    };
    filecmd_hooks.get_str = [](int32_t v, int64_t o, char* dst) {
        ds_get_str(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), dst);
    };
}

void install_set_hooks()
{
    set_syntax_hooks_t& h = set_syntax_hooks;
    h.parse_rest = set_parse_rest;
    h.opt_onoff = [](const char* name, int min, int dflt) {
        return syn_opt_onoff(&cmd_dispatch_block, name, min, dflt);
    };
    h.opts_leftover = [] { return syn_opts_leftover(&cmd_dispatch_block); };
    h.check_obsno = [](int64_t v, int64_t lo, int64_t hi) { return syn_check_obsno(nullptr, v, lo, hi); };
    h.check_name = syn_check_name;
    h.storage_type = syn_storage_type;
    h.global_set = mac_set;
    h.nesting = [] { return exec_depth; };
    h.sortseed_set = sortseed_set;
    h.query = query_report;
}

// What c(), query and creturn read from the interpreter.
void install_cval_hooks()
{
    cval_hooks_t& h = cval_hooks;
    h.global = mac_find;
    h.rmsg_time = [] { return cmd_last_seconds; };
    h.capture_rc = [] { return cmd_capture_rc; };
    h.sysdir = path_sysdir;
    h.now_text = mac_now_text;
    h.sortseed_text = sortseed_text;
    h.jitter_seed = [] { return static_cast<double>(num_jitter_seed()); };
}
}  // namespace

void interp_install()
{
    tsops_install();
    engine_hooks.interp_init = interp_init;
    ds_upcalls.touse = touse;
    ds_upcalls.varlist_moved = syn_varlist_moved;
    ds_upcalls.workvar = workvar;
    ds_upcalls.var_lookup = var_lookup;
    out_msg_text_hook = cmd_msg_text;
    syn_snapshot_hooks = {syn_snapshot_save, syn_snapshot_load, syn_snapshot_drop};
    out_capture_hook = capture_using;
    engine_hooks.cmd_execute = cmd_execute;
    engine_hooks.cmd_next_line = cmd_next_line;
    engine_hooks.cmd_line_set = cmd_line_set;
    engine_hooks.cmd_line_get = line_get;
    engine_hooks.cmd_type_in = cmd_type_in;
    engine_hooks.session_globals_init = session_globals_init;
    engine_hooks.batch_log_open = batch_log_open;
    engine_hooks.batch_label = batch_label;
    engine_hooks.batch_log_name = batch_log_name;
    engine_hooks.console_alloc = [] { return cmd_console_init(nullptr); };
    engine_hooks.eval_exp_rest = eval_exp_rest;
    mem_owner_hooks.scratch_pool_alloc = [] { return mac_scratch_init(nullptr); };
    mem_owner_hooks.owners_free = [] {
        mac_scratch_free();
        cmd_console_free();
    };
    install_set_hooks();
    install_cval_hooks();

    cmd_builtin_set("set", [] { return cmd_set(&cmd_cursor); });
    cmd_builtin_set("query", [] { return cmd_query(&cmd_cursor); });
    cmd_builtin_set("creturn", [] { return cmd_creturn(&cmd_cursor); });
    cmd_builtin_set("timer", cmd_timer);
    cmd_builtin_set("do", [] { return cmd_do(0, 0); });
    cmd_builtin_set("run", [] { return cmd_do(1, 0); });
    cmd_builtin_set("include", [] { return cmd_do(4, 0); });
    cmd_builtin_set("exit", [] { return cmd_exit(); });
    cmd_builtin_set("error", [] { return cmd_error(cmd_cursor); });
    cmd_builtin_set("sleep", [] { return cmd_sleep(cmd_cursor); });
    cmd_builtin_set("_spctest", cmd__spctest);
    cmd_builtin_set("local", [] { return cmd_local(MAC_CMD_LOCAL, 0); });
    cmd_builtin_set("global", [] { return cmd_local(MAC_CMD_GLOBAL, 0); });
    cmd_builtin_set("c_local", [] { return cmd_local(MAC_CMD_CALLER, 0); });
    cmd_builtin_set("macro", cmd_macro);
    cmd_builtin_set("tempvar", [] { return cmd_tempvar(1); });
    cmd_builtin_set("tempname", [] { return cmd_tempvar(1); });
    cmd_builtin_set("tempfile", [] { return cmd_tempvar(0); });
    cmd_builtin_set("args", cmd_args);
    cmd_builtin_set("gettoken", cmd_gettoken);
    cmd_builtin_set("syntax", cmd_syntax);
    cmd_builtin_set("parse", cmd_parse);
    cmd_builtin_set("tokenize", cmd_tokenize);
    cmd_builtin_set("mark", cmd_mark);
    cmd_builtin_set("markout", cmd_markout);
    cmd_builtin_set("marksample", cmd_marksample);
    cmd_builtin_set("markin", cmd_markin);
    cmd_builtin_set("expr_query", cmd_expr_query);
    cmd_builtin_set("numlist", cmd_numlist);
    cmd_builtin_set("version", cmd_version);
    cmd_builtin_set("scalar", cmd_scalar);
    cmd_builtin_set("more", cmd_more);
    cmd_builtin_set("beep", [] { return cmd_beep(&cmd_cursor); });
    cmd_builtin_set("capture", cmd_capture);
    cmd_builtin_set("noisily", [] { return cmd_quietly(0); });
    cmd_builtin_set("quietly", [] { return cmd_quietly(1); });
    cmd_builtin_set("break", [] { return cmd_break(1); });
    cmd_builtin_set("nobreak", [] { return cmd_break(0); });
    cmd_builtin_set("varabbrev", [] { return cmd_varabbrev(0); });
    cmd_builtin_set("novarabbrev", [] { return cmd_varabbrev(1); });
    cmd_builtin_set("push", cmd_push);
    cmd_builtin_set("if", [] { return cmd_if(0); });
    cmd_builtin_set("while", [] { return cmd_if(1); });
    cmd_builtin_set("else", cmd_else);
    cmd_builtin_set("forvalues", cmd_forvalues);
    cmd_builtin_set("foreach", cmd_foreach);
    cmd_builtin_set("continue", cmd_continue);
    mac_services.foreach_rest = cmd_foreach_rest;
    cmd_builtin_set("program", cmd_program);
    cmd_builtin_set("sysdir", cmd_sysdir);
    cmd_builtin_set("discard", cmd_discard);
    obj_free_notify = prog_free_notify;
    cmd_builtin_set("class", [] {
        // Of the class command only "class exit" exists so far.
        if (!cmd_executing) return 0;
        tok_state saved;
        tok_state_save(&cmd_cursor, &saved);
        if (strcmp(tok_next(&cmd_cursor, tok_delims_std), "exit") == 0) return cmd_class_exit();
        tok_state_restore(&cmd_cursor, &saved);
        return err_rc(199);
    });

    cmd_builtin_set("shell", cmd_shell);
    cmd_builtin_set("xshell", cmd_xshell);
    cmd_builtin_set("winexec", cmd_winexec);
    cmd_builtin_set("which", cmd_which);
    cmd_builtin_set("type", cmd_type);
    cmd_builtin_set("cat", cmd_type);
    cmd_builtin_set("unabcmd", cmd_unabcmd);
    install_filecmd_hooks();
    cmd_builtin_set("erase", [] { return cmd_erase(&cmd_cursor); });
    cmd_builtin_set("rm", [] { return cmd_erase(&cmd_cursor); });
    cmd_builtin_set("touch", cmd_touch);
    cmd_builtin_set("_datatest", [] { return cmd__datatest(&cmd_cursor); });
}
