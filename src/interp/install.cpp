// Connects the interpreter to the engine core: the core's hooks and the
// language statements this layer runs, as rows of the dispatcher's table.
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
#include "interp/exec/cmd_ctx.h"
#include "interp/class/class_node.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/expr/expr_ops_random.h"
#include "interp/expr/iftest.h"
#include "interp/text/legacy_msgs.h"
#include "interp/syntax/names.h"
#include "interp/syntax/varlist.h"
#include "data/hooks.h"
#include "interp/exec/control.h"
#include "interp/expr/cvals.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/expr/est_results.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_cmds.h"
#include "interp/syntax/mark.h"
#include "interp/exec/autoload.h"
#include "interp/class/class_path.h"
#include "interp/exec/by.h"
#include "interp/exec/byobs.h"
#include "numeric/elementary.h"
#include "numeric/hooks.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/syntax/parse_args.h"
#include "interp/syntax/parsecmd.h"
#include "interp/plugin/plugin.h"
#include "interp/exec/prefix.h"
#include "interp/exec/program.h"
#include "interp/exec/scalars.h"
#include "interp/sys/searchpath.h"
#include "interp/exec/session.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/exec/version.h"

namespace {
// What freed the start-up buffers of other owners before the macro scratch
// pool joined them.

void interp_init()
{
    // cmd_line may still be null when this runs, so the cursor is then placed on an empty text.
    tok_init(&cmd_cursor, cmd_line ? cmd_line : "");
    syn_engine_block_init();
}

const char* line_get() { return cmd_line; }

// Commands run under a capture overwrite the using-file name of the
// dispatcher's parse block; the capture keeps the caller's.
void capture_using(int restore)
{
    // Call with 0 to save and nonzero to put back, in that order; a restore with no earlier save
    // would write an empty name. The full array is copied each time, so using_fn must be at least
    // PATH_MAX_ORVEL bytes long.
    static char saved[PATH_MAX_ORVEL];
    if (restore) memcpy(cmd_dispatch_block.using_fn, saved, sizeof saved);
    else memcpy(saved, cmd_dispatch_block.using_fn, sizeof saved);
}

// The dataset store reaches the interpreter's variable rules and parsed
// commands through these.
int touse(const syn_block* b, uint32_t o)
{
    // An in_last of 0 or less means no upper limit. With in_first 5 and in_last 10, observations 4
    // and 11 give 0 here and 10 goes on to the if condition, which is therefore evaluated only
    // inside the range. The comparison is made in 64 bits so that a large unsigned o cannot turn
    // negative.
    if (static_cast<int64_t>(o) < b->in_first || (b->in_last > 0 && static_cast<int64_t>(o) > b->in_last)) return 0;
    return util_if_true_in(b, o);
}

int32_t workvar(dsadf*, uint16_t type, uint32_t* v)
{
    // syn_workvar answers with a variable number or a negated return code, while this slot returns
    // the code itself: -950 comes back as 950. On failure *v is left as it was. The dataset
    // argument is not used.
    int32_t r = syn_workvar(type, 1);
    if (r < 0) return -r;
    *v = static_cast<uint32_t>(r);
    return 0;
}

int32_t var_lookup(const char* name, int abbrev_ok, int report)
{
    // An exact lookup bypasses the varabbrev setting altogether; the setting matters only to
    // callers that accept abbreviations.
    if (!abbrev_ok) return syn_var_lookup_exact(name, report);
    // A caller's permission to abbreviate is not enough: with set_varabbrev off, the search still
    // takes exact names only.
    int exact_only = set_varabbrev ? 0 : 1;
    if (report) return syn_var_find(name, 1, exact_only);
    int32_t v = syn_var_find(name, 11, exact_only);
    // The quiet search reduces every failure to -111. With ds_K 12, a result of 12 is returned,
    // while 0, 13 or a negative code becomes -111. Testing v < 1 first keeps a negative number
    // from being cast to a huge unsigned one.
    return (v < 1 || static_cast<uint32_t>(v) > ds_K) ? -111 : v;
}

}  // namespace

// Where two statements share a handler, a small lambda fixes its second argument, and the meaning
// of that number differs by pair: break passes 1 and nobreak 0, but varabbrev passes 0 and
// novarabbrev 1. tempvar and tempname make the identical call, while tempfile passes 0. if and
// while are both run by cmd_if, told apart by 0 and 1.
const cmd_row interp_row_table[] = {
    {"do", 2, 0, cmd_do, CMD_READS},
    {"run", 2, 0, cmd_run, CMD_READS},
    {"include", 7, 0, cmd_include, CMD_READS},
    {"exit", 1, 0, cmd_exit},
    {"local", 3, 0, cmd_local},
    {"global", 2, 0, cmd_global},
    {"c_local", 7, 0, cmd_c_local},
    {"macro", 2, 0, cmd_macro},
    {"tempvar", 7, 0, [](cmd_ctx& ctx) { return cmd_tempvar(ctx, 1); }},
    {"tempname", 8, 0, [](cmd_ctx& ctx) { return cmd_tempvar(ctx, 1); }},
    {"tempfile", 7, 0, [](cmd_ctx& ctx) { return cmd_tempvar(ctx, 0); }},
    {"args", 4, 0, cmd_args},
    {"gettoken", 8, 0, cmd_gettoken},
    {"syntax", 6, 0, cmd_syntax},
    {"parse", 3, 0, cmd_parse},
    {"tokenize", 5, 0, cmd_tokenize},
    {"_parse", 6, 0, cmd__parse},
    {"mark", 4, 0, cmd_mark},
    {"markout", 7, 0, cmd_markout},
    {"marksample", 10, 0, cmd_marksample},
    {"markin", 6, 0, cmd_markin},
    {"expr_query", 10, CMD_FROM_V8, cmd_expr_query},
    {"numlist", 7, CMD_FROM_V6, cmd_numlist},
    {"version", 4, CMD_SKIP, cmd_version},
    {"scalar", 3, 0, cmd_scalar},
    {"tsrevar", 7, 0, cmd_tsrevar},
    {"capture", 3, CMD_SKIP | CMD_LINE_OK, cmd_capture},
    {"by", 2, 0, [](cmd_ctx& ctx) { return cmd_by(ctx, 0); }},
    {"bysort", 3, 0, [](cmd_ctx& ctx) { return cmd_by(ctx, 1); }},
    {"_byobs", 6, CMD_SKIP, cmd__byobs},
    {"noisily", 1, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_quietly(ctx, 0); }},
    {"quietly", 3, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_quietly(ctx, 1); }},
    {"break", 5, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_break(ctx, 1); }},
    {"nobreak", 7, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_break(ctx, 0); }},
    {"varabbrev", 9, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_varabbrev(ctx, 0); }},
    {"novarabbrev", 11, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_varabbrev(ctx, 1); }},
    {"if", 2, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_if(ctx, 0); }},
    {"while", 2, CMD_SKIP, [](cmd_ctx& ctx) { return cmd_if(ctx, 1); }},
    {"else", 4, CMD_SKIP, cmd_else},
    {"forvalues", 4, CMD_SKIP, cmd_forvalues},
    {"foreach", 7, CMD_SKIP, cmd_foreach},
    {"continue", 8, 0, cmd_continue},
    {"program", 2, 0, cmd_program},
    {"plugin", 4, 0, cmd_plugin},
    {"class", 5, CMD_SKIP, cmd_class},
    {"_cls", 4, CMD_SKIP, cmd__cls},
};

// The span refers to the static table without copying it, so it stays valid for the whole run.
std::span<const cmd_row> interp_rows() { return interp_row_table; }

// Fills the slots through which the core, data and numeric layers reach the interpreter. Most
// lines only store a function to be called later; the install calls, and cls_init at the end, do
// their work at once.
void interp_install()
{
    expr_set_handler(OP_FVTSTERM, syn_ts_term_handler);
    expr_functions_install();
    // This also starts the random-number generators with set_version, so that setting needs its
    // start-up value before interp_install is called.
    expr_random_install();
    by_install_functions();
    engine_hooks.interp_init = interp_init;
    // The data layer calls these to apply the if and in conditions, create work variables and
    // resolve names by the interpreter's rules.
    ds_upcalls.touse = touse;
    ds_upcalls.varlist_moved = syn_varlist_moved;
    ds_upcalls.workvar = workvar;
    ds_upcalls.var_lookup = var_lookup;
    ds_upcalls.find_ado = [](const char* name, const char* ext, char* out) { return path_find_ado(name, ext, 1, out); };
    ds_upcalls.name_abbrev = syn_name_abbrev;
    // Uses the same search as find_ado above, but with a null extension in place of one from the
    // caller.
    resource_hooks.find = [](const char* name, char* out) { return path_find_ado(name, nullptr, 1, out); };
    resource_hooks.scan = path_scan_resources;
    // The lambda adapts the signature: the numeric layer's slot has no counterpart for the last
    // parameter of syn_numlist_ints, which is passed as null.
    num_hooks.numlist_ints = [](tok_cursor* cur, const char* text, int32_t* out, int min_count, int max_count,
                                int flags, int32_t lo, int32_t hi) {
        return syn_numlist_ints(cur, text, out, min_count, max_count, flags, lo, hi, nullptr);
    };
    out_msg_text_hook = legacy_msg_text;
    out_capture_hook = capture_using;
    engine_hooks.exec_command = exec_command;
    // Reads cmd_rc at each call, so the core sees the current return code and not the one at
    // install time.
    engine_hooks.last_rc = [] { return cmd_rc; };
    engine_hooks.exec_next_line = exec_next_line;
    engine_hooks.exec_line_set = exec_line_set;
    engine_hooks.cmd_line_get = line_get;
    engine_hooks.exec_type_in = exec_type_in;
    engine_hooks.session_globals_init = session_globals_init;
    engine_hooks.batch_log_open = batch_log_open;
    engine_hooks.batch_label = batch_label;
    engine_hooks.batch_log_name = batch_log_name;
    // What this allocates is released by input_console_free in owners_free below.
    engine_hooks.console_alloc = [] { return input_console_init(nullptr); };
    engine_hooks.global_set = mac_set;
    // Computed at each call because mac_level changes as the program runs: at level 3 the answer
    // is OBJ_LOCAL_MACRO_BASE + 3.
    res_hooks.local_base = [] { return static_cast<int32_t>(OBJ_LOCAL_MACRO_BASE + mac_level); };
    res_hooks.est_reset = [] { est_set_type(0, false); };
    // Both conditions are needed: a nonzero estimation type and a variable named (e) in the
    // dataset. The variable is looked up only when the type test passes.
    res_hooks.esample_exists = [] { return est_type_code() != 0 && syn_var_index("(e)") > 0; };
    out_cval_hook = set_cval_str;
    mem_owner_hooks.scratch_pool_alloc = [] { return mac_scratch_init(nullptr); };
    // Releases the macro scratch pool and the console buffers together. Each has its own
    // allocation hook above, so a buffer added with a new hook of that kind needs its release
    // added here.
    mem_owner_hooks.owners_free = [] {
        mac_scratch_free();
        input_console_free();
    };

    obj_free_notify = prog_free_notify;
    cls_init();
}
