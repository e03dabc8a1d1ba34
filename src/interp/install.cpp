// Connects the interpreter to the engine core: the core's hooks and the
// built-in commands this layer owns.
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/tokenizer.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/cmd_ctx.h"
#include "interp/class_node.h"
#include "interp/expr.h"
#include "interp/expr_eval.h"
#include "interp/expr_ops_dates.h"
#include "interp/expr_ops_numeric.h"
#include "interp/expr_ops_random.h"
#include "interp/expr_ops_strings.h"
#include "interp/expr_ops_files.h"
#include "interp/expr_ops_select.h"
#include "interp/expr_ops_unicode.h"
#include "interp/expr_ops_regex.h"
#include "interp/iftest.h"
#include "interp/legacy_msgs.h"
#include "interp/names.h"
#include "interp/varlist.h"
#include "data/hooks.h"
#include "interp/control.h"
#include "interp/cvals.h"
#include "interp/dispatch.h"
#include "interp/dofile.h"
#include "interp/est_results.h"
#include "interp/exec_ctx.h"
#include "interp/input.h"
#include "interp/macro.h"
#include "interp/macro_cmds.h"
#include "interp/mark.h"
#include "interp/autoload.h"
#include "interp/class_path.h"
#include "interp/by.h"
#include "interp/byobs.h"
#include "numeric/elementary.h"
#include "numeric/hooks.h"
#include "interp/numlist.h"
#include "interp/options.h"
#include "interp/parse_args.h"
#include "interp/parsecmd.h"
#include "interp/plugin.h"
#include "interp/prefix.h"
#include "interp/program.h"
#include "interp/scalars.h"
#include "interp/searchpath.h"
#include "interp/session.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/version.h"

namespace {
// What freed the start-up buffers of other owners before the macro scratch
// pool joined them.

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

}  // namespace

void interp_install()
{
    expr_set_handler(OP_FVTSTERM, syn_ts_term_handler);
    expr_dates_install();
    expr_numeric_install();
    expr_random_install();
    expr_strings_install();
    expr_select_install();
    expr_files_install();
    expr_unicode_install();
    expr_regex_install();
    by_install_functions();
    engine_hooks.interp_init = interp_init;
    ds_upcalls.touse = touse;
    ds_upcalls.varlist_moved = syn_varlist_moved;
    ds_upcalls.workvar = workvar;
    ds_upcalls.var_lookup = var_lookup;
    ds_upcalls.find_ado = [](const char* name, const char* ext, char* out) { return path_find_ado(name, ext, 1, out); };
    ds_upcalls.name_abbrev = syn_name_abbrev;
    resource_hooks.find = [](const char* name, char* out) { return path_find_ado(name, nullptr, 1, out); };
    resource_hooks.scan = path_scan_resources;
    num_hooks.numlist_ints = [](tok_cursor* cur, const char* text, int32_t* out, int min_count, int max_count,
                                int flags, int32_t lo, int32_t hi) {
        return syn_numlist_ints(cur, text, out, min_count, max_count, flags, lo, hi, nullptr);
    };
    out_msg_text_hook = cmd_msg_text;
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
    engine_hooks.global_set = mac_set;
    res_hooks.local_base = [] { return static_cast<int32_t>(OBJ_LOCAL_MACRO_BASE + mac_level); };
    res_hooks.est_reset = [] { est_set_last_class(EST_NONE); };
    out_cval_hook = set_cval_str;
    mem_owner_hooks.scratch_pool_alloc = [] { return mac_scratch_init(nullptr); };
    mem_owner_hooks.owners_free = [] {
        mac_scratch_free();
        cmd_console_free();
    };

    cmd_builtin_set("do", cmd_do);
    cmd_builtin_set("run", cmd_run);
    cmd_builtin_set("include", cmd_include);
    cmd_builtin_set("exit", cmd_exit);
    cmd_builtin_set("local", cmd_local);
    cmd_builtin_set("global", cmd_global);
    cmd_builtin_set("c_local", cmd_c_local);
    cmd_builtin_set("macro", cmd_macro);
    cmd_builtin_set("tempvar", [](cmd_ctx& ctx) { return cmd_tempvar(ctx, 1); });
    cmd_builtin_set("tempname", [](cmd_ctx& ctx) { return cmd_tempvar(ctx, 1); });
    cmd_builtin_set("tempfile", [](cmd_ctx& ctx) { return cmd_tempvar(ctx, 0); });
    cmd_builtin_set("args", cmd_args);
    cmd_builtin_set("gettoken", cmd_gettoken);
    cmd_builtin_set("syntax", cmd_syntax);
    cmd_builtin_set("parse", cmd_parse);
    cmd_builtin_set("tokenize", cmd_tokenize);
    cmd_builtin_set("_parse", cmd__parse);
    cmd_builtin_set("mark", cmd_mark);
    cmd_builtin_set("markout", cmd_markout);
    cmd_builtin_set("marksample", cmd_marksample);
    cmd_builtin_set("markin", cmd_markin);
    cmd_builtin_set("expr_query", cmd_expr_query);
    cmd_builtin_set("numlist", cmd_numlist);
    cmd_builtin_set("version", cmd_version);
    cmd_builtin_set("scalar", cmd_scalar);
    cmd_builtin_set("tsrevar", cmd_tsrevar);
    cmd_builtin_set("capture", cmd_capture);
    cmd_builtin_set("by", [](cmd_ctx& ctx) { return cmd_by(ctx, 0); });
    cmd_builtin_set("bysort", [](cmd_ctx& ctx) { return cmd_by(ctx, 1); });
    cmd_builtin_set("_byobs", cmd__byobs);
    cmd_builtin_set("noisily", [](cmd_ctx& ctx) { return cmd_quietly(ctx, 0); });
    cmd_builtin_set("quietly", [](cmd_ctx& ctx) { return cmd_quietly(ctx, 1); });
    cmd_builtin_set("break", [](cmd_ctx& ctx) { return cmd_break(ctx, 1); });
    cmd_builtin_set("nobreak", [](cmd_ctx& ctx) { return cmd_break(ctx, 0); });
    cmd_builtin_set("varabbrev", [](cmd_ctx& ctx) { return cmd_varabbrev(ctx, 0); });
    cmd_builtin_set("novarabbrev", [](cmd_ctx& ctx) { return cmd_varabbrev(ctx, 1); });
    cmd_builtin_set("if", [](cmd_ctx& ctx) { return cmd_if(ctx, 0); });
    cmd_builtin_set("while", [](cmd_ctx& ctx) { return cmd_if(ctx, 1); });
    cmd_builtin_set("else", cmd_else);
    cmd_builtin_set("forvalues", cmd_forvalues);
    cmd_builtin_set("foreach", cmd_foreach);
    cmd_builtin_set("continue", cmd_continue);
    cmd_builtin_set("program", cmd_program);
    cmd_builtin_set("plugin", cmd_plugin);
    obj_free_notify = prog_free_notify;
    cmd_builtin_set("class", cmd_class);
    cmd_builtin_set("_cls", cmd__cls);
    cls_init();
}
