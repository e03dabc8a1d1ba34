#include "interp/exec/by.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/par.h"
#include "core/output.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/sort.h"
#include "data/store_blocks.h"
#include "interp/exec/autoload.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/macro/macro.h"
#include "interp/syntax/mark.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/parse_snapshot.h"
#include "interp/exec/prefix.h"
#include "interp/exec/program.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/sys/which.h"

by_call by_pending;
by_call by_prog;
by_groups* by_groups_offered = nullptr;

namespace {

// Programs called under by that have not returned, and their limit.
constexpr int32_t BY_MAX_NESTED = 100;
// String values in a header are cut to this many display columns.
constexpr int BY_HEADER_COLUMNS = 40;
// The largest observation number a long marker variable can hold.
constexpr int64_t BY_LONG_OBS_MAX = 2147483620;

struct by_globals {
    std::vector<int32_t> vars;   // the by variables of the loop running now
    int32_t nested = 0;          // the nested-by depth
    uint8_t autoloading = 0;     // the program named after by is being loaded
    std::string marker;          // the marker variable of the recall loop running now
};
by_globals bs;

// The observation-order variable and the sort order of each sortpreserve
// program running now, innermost last.
struct sortpreserve_frame {
    std::vector<std::string> names;
    std::string order_var;
};
std::vector<sortpreserve_frame> sortpreserve_stack;

const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// "!BY" (which 1) or "!BYc" (which 2) followed by the depth: the global
// macros that hand the group variables and the command text to the
// programs a by calls. The "!" keeps them out of the user's reach.
std::string by_macro_name(int which, int32_t depth)
{
    return std::string(which == 1 ? "!BY" : "!BYc") + std::to_string(depth);
}

// Sets "!BY" with the depth: the rc0 flag character, then the names.
int32_t by_set_vars_macro(int32_t depth, bool rc0, const std::vector<int32_t>& vars)
{
    std::string text = rc0 ? "1" : "0";
    for (size_t i = 0; i < vars.size(); ++i) {
        if (i) text += ' ';
        text += var_name(vars[i]);
    }
    return mac_set(by_macro_name(1, depth).c_str(), text.c_str());
}

// Drops variable v, keeping the command's variable mark in step.
void drop_var(int32_t v)
{
    if (v < 1 || static_cast<uint32_t>(v) > ds_K) return;
    ds_drop_var(ds_current, static_cast<uint32_t>(v), 0);
    if (cmd_var_mark >= v) --cmd_var_mark;
}

// Cuts the dataset back to k variables.
void cut_vars(uint32_t k)
{
    if (ds_K > k) ds_trunc_vars(ds_current, k, 0);
    if (cmd_var_mark > static_cast<int32_t>(k)) cmd_var_mark = static_cast<int32_t>(k);
}

bool word_is(const std::string& w, const char* name, int min) { return tok_abbrev_match(w.c_str(), name, min); }

// Makes the next word of cur the command word and dispatches it.
int32_t dispatch_word(tok_cursor* cur)
{
    const char* w = tok_next(cur, tok_delims_std);
    size_t n = strnlen(w, 128);
    memcpy(cmd_word, w, n);
    cmd_word[n] = 0;
    return exec_dispatch();
}

void note_rc0(int32_t rc)
{
    out_level_scope lv(OUT_TEXT);
    out_textf("(return code was %d)\n", static_cast<int>(rc));
}

// Whether the varlist text (before any options) ends with ")".
bool ends_with_group(const char* text)
{
    std::string s = text;
    const size_t comma = s.find(',');
    if (comma != std::string::npos) s.resize(comma);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return !s.empty() && s.back() == ')';
}

// ---- The built-in loop ----------------------------------------------------------------------

int32_t builtin_loop(cmd_ctx& ctx, const char* command, const std::string& word, bool rc0)
{
    // These five run silently, and any failure of theirs ends the loop.
    const bool quiet_kind = word_is(word, "generate", 1) || word_is(word, "replace", 7) ||
                            word_is(word, "drop", 4) || word_is(word, "keep", 4) || word_is(word, "assert", 2);
    const bool headers = !quiet_kind;
    const bool use_rc0 = rc0 && !quiet_kind;
    const int32_t nvars = static_cast<int32_t>(bs.vars.size());
    // The variables a loop that does not finish leaves: a command that adds
    // one (generate) keeps it only when every group succeeded.
    const uint32_t keep_k = ds_K;

    const syn_by_state saved_state = by_state;
    by_state.mode = 1;
    by_state.last_group = 0;
    out_level = OUT_TEXT;
    const int64_t N = ds_N;
    if (N == 0) {
        if (headers) out_newline();
        by_state = saved_state;
        return 0;
    }

    by_groups groups;
    groups.vars = bs.vars.data();
    groups.nvars = nvars;
    groups.headers = headers;
    int32_t rc = 0;
    bool finished = false;
    for (int64_t first = 1; first <= N;) {
        if (headers && out_threshold <= OUT_TEXT) {
            rc = by_header(first);
            if (rc) break;
        }
        if (break_flag) {
            rc = break_flag;
            break;
        }
        groups.enter(first);
        groups.stopped = false;
        by_groups_offered = &groups;
        tok_init(&ctx.cur, command);
        rc = dispatch_word(&ctx.cur);
        by_groups_offered = nullptr;
        // The command may have run the groups after this one itself.
        if (groups.stopped) {
            rc = groups.stop_rc;
            break;
        }
        const bool is_last = groups.last_group;
        // Variables the command made on an earlier group (the new variable
        // of generate) stay until the last group has run.
        if (is_last) exec_drop_temp_vars();

        // A group that failed may have failed in its parse, which is then
        // not kept: the next group parses the line again.
        const bool parsed = rc == 0;
        if (use_rc0 && rc >= 2) {
            note_rc0(rc);
            rc = 0;
        }
        if (rc) break;
        if (parsed) by_state.mode = 2;
        out_level = OUT_TEXT;
        first = groups.last + 1;
        finished = is_last;
    }
    // A command that ran the groups itself kept the parse of its first.
    if (finished) syn_snapshot_drop();

    if (!finished) {
        cut_vars(keep_k);
        syn_snapshot_drop();
    }
    by_state = saved_state;
    cmd_last_pass = 1;
    if (rc) return rc;
    if (headers) out_newline();
    return break_flag;
}

// ---- The program forms --------------------------------------------------------------------

int32_t onecall(cmd_ctx& ctx, const char* command, int32_t depth, bool rc0)
{
    if (int32_t rc = by_set_vars_macro(depth, rc0, bs.vars)) return rc;
    by_pending = by_call{1, 1, static_cast<int64_t>(ds_N), 1, 1};
    tok_init(&ctx.cur, command);
    int32_t rc = dispatch_word(&ctx.cur);
    exec_drop_temp_vars();
    by_pending.mode = 0;
    mac_drop(by_macro_name(1, depth).c_str());
    return rc;
}

// The group table of a recall loop: the first and last observation of each
// group, and the marker variable holding each observation's group number.
struct by_group_table {
    std::vector<int64_t> first, last;
    std::string marker;
    // Where each group was last found; a program that re-sorts the data
    // moves them, and one pass over the marker finds them all again.
    std::vector<int64_t> where;
};

// Creates the marker variable and fills the table. 0, or the Break flag
// (the marker is then dropped again), or the code of adding the variable.
int32_t by_make_groups(by_group_table* t)
{
    char name[16];
    util_tempname_new(name);
    const int64_t N = ds_N;
    const uint16_t type = N > BY_LONG_OBS_MAX ? ST_DOUBLE : ST_LONG;
    if (int32_t rc = syn_newvar(name, type)) return rc;
    const uint32_t marker = ds_K;
    cmd_var_mark = static_cast<int32_t>(ds_K);
    t->marker = name;
    const int32_t nvars = static_cast<int32_t>(bs.vars.size());
    int64_t group = 0;
    for (int64_t o = 1; o <= N; ++o) {
        if (o == 1 || !by_same_group(o - 1, o, bs.vars.data(), nvars)) {
            ++group;
            t->first.push_back(o);
            t->last.push_back(o);
        } else {
            t->last.back() = o;
        }
        ds_set_num(ds_current, marker, static_cast<uint32_t>(o), static_cast<double>(group));
        util_poll_tick();
        if (break_flag) {
            drop_var(static_cast<int32_t>(marker));
            return break_flag;
        }
    }
    t->where = t->first;
    return 0;
}

// The first observation whose marker is g, or 0.
int64_t find_group(by_group_table* t, uint32_t marker, int64_t g)
{
    const int64_t N = ds_N;
    int64_t at = t->where[static_cast<size_t>(g - 1)];
    if (at >= 1 && at <= N && ds_get_num(ds_current, marker, static_cast<uint32_t>(at)) == static_cast<double>(g))
        return at;
    // The data moved: find every group's first observation again.
    std::fill(t->where.begin(), t->where.end(), 0);
    const int64_t G = static_cast<int64_t>(t->where.size());
    for (int64_t o = 1; o <= N; ++o) {
        const double m = ds_get_num(ds_current, marker, static_cast<uint32_t>(o));
        if (m >= 1 && m <= static_cast<double>(G) && m == static_cast<double>(static_cast<int64_t>(m))) {
            int64_t& w = t->where[static_cast<size_t>(m) - 1];
            if (w == 0) w = o;
        }
    }
    return t->where[static_cast<size_t>(g - 1)];
}

const char* ordinal_suffix(int64_t n) { return n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th"; }

int32_t not_found_111(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text.c_str());
    out_newline();
    return 111;
}

// Reads the group variables back from "!BY" with the depth, by exact name.
int32_t reread_vars(int32_t depth)
{
    const char* text = mac_find(by_macro_name(1, depth).c_str());
    bs.vars.clear();
    if (text && *text) {
        tok_cursor cur;
        tok_init(&cur, text + 1);
        for (;;) {
            std::string name = tok_next(&cur, tok_delims_std);
            if (name.empty()) break;
            const int32_t v = syn_var_index(name.c_str());
            if (v < 1) return err_var_not_found(name.c_str());
            bs.vars.push_back(v);
        }
    }
    if (bs.vars.empty()) return not_found_111("by variables not found");
    return 0;
}

int32_t recall(cmd_ctx& ctx, const char* command, int32_t depth, int mode, bool rc0)
{
    const std::string vars_macro = by_macro_name(1, depth), cmd_macro = by_macro_name(2, depth);
    if (int32_t rc = by_set_vars_macro(depth, false, bs.vars)) return rc;
    if (int32_t rc = mac_set(cmd_macro.c_str(), command)) {
        mac_drop(vars_macro.c_str());
        return rc;
    }
    by_group_table table;
    int32_t rc = by_make_groups(&table);
    if (rc) {
        mac_drop(vars_macro.c_str());
        mac_drop(cmd_macro.c_str());
        return rc;
    }

    const int saved_recall = err_by_active;
    const std::string saved_marker = bs.marker;
    err_by_active = 1;
    const int64_t G = static_cast<int64_t>(table.first.size());
    for (int64_t g = 1; g <= G && rc == 0; ++g) {
        const char* text = mac_find(cmd_macro.c_str());
        if (!text || !*text) {
            rc = err_rc(9612);
            break;
        }
        exec_line_set(text);
        if ((rc = reread_vars(depth))) break;
        const int32_t marker = syn_var_index(table.marker.c_str());
        if (marker < 1) {
            rc = not_found_111("by marker variable " + table.marker + " not found");
            break;
        }
        const int64_t at = find_group(&table, static_cast<uint32_t>(marker), g);
        if (at == 0) {
            rc = not_found_111(std::to_string(g) + ordinal_suffix(g) + " by group not found");
            break;
        }
        if (mode == 2 && (rc = by_header(at))) break;

        by_pending = by_call{static_cast<int32_t>(g), table.first[static_cast<size_t>(g - 1)],
                             table.last[static_cast<size_t>(g - 1)], static_cast<uint8_t>(mode),
                             static_cast<uint8_t>(g == G ? 1 : 0)};
        bs.marker = table.marker;
        rc = dispatch_word(&ctx.cur);
        exec_drop_temp_vars();
        if (rc == 2000 || rc == 2001) rc = 0;
        if (rc0 && rc >= 2) {
            note_rc0(rc);
            rc = 0;
        }
    }

    by_pending.mode = 0;
    drop_var(syn_var_index(table.marker.c_str()));
    mac_drop(vars_macro.c_str());
    mac_drop(cmd_macro.c_str());
    err_by_active = saved_recall;
    bs.marker = saved_marker;
    return rc;
}

int32_t not_with_by(const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_text(name);
    out_text(" may not be combined with by\n");
    return 190;
}

// Runs the command after the colon under the by variables now set.
int32_t run_command(cmd_ctx& ctx, const char* command, bool rc0)
{
    tok_cursor peek;
    tok_init(&peek, command);
    const std::string word = tok_next(&peek, tok_delims_std);
    if (word.empty()) return 0;
    // A by after the colon is a by within by.
    if (word_is(word, "by", 2) || word_is(word, "bysort", 3)) return err_rc(7198);

    // A built-in command that accepts by but is not built yet takes the
    // program path, as it does without by.
    if (const char* full = exec_builtin_name(word.c_str())) {
        if (!exec_byable_builtin(word.c_str())) return not_with_by(full);
        if (exec_builtin_built(word.c_str())) return builtin_loop(ctx, command, word, rc0);
    }

    int kind = prog_by_kind(word.c_str());
    if (kind == 9) {
        bs.autoloading = 1;
        const int32_t rc = exec_autoload(word.c_str(), "ado", 0);
        bs.autoloading = 0;
        if (rc) return rc;
        kind = prog_by_kind(word.c_str());
        if (kind == 9) return err_rc(9733);
    }
    if (kind == 0) return not_with_by(word.c_str());
    if (bs.nested >= BY_MAX_NESTED) {
        out_error("too many nested by's\n");
        return 920;
    }
    const int32_t depth = ++bs.nested;
    const int32_t rc = kind == 1 ? onecall(ctx, command, depth, rc0) : recall(ctx, command, depth, kind, rc0);
    --bs.nested;
    return rc;
}

}  // namespace

// ---- The prefix ------------------------------------------------------------------------------

int32_t cmd_by(cmd_ctx& ctx, int sort_default)
{
    if (ctx.by.mode == 1 || ctx.by.mode == 2 || bs.autoloading) return err_rc(7198);
    char* rest = const_cast<char*>(tok_skip_blanks(&ctx.cur));
    char* colon = strchr(rest, ':');
    if (!colon) return err_required(":");

    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = SYN_REFUSED,
        .factor_vars = SYN_REFUSED,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    *colon = 0;
    const bool group_last = ends_with_group(rest);
    int32_t rc = syn_parse_as(&ctx.cur, b, line_spec);
    if (rc) {
        *colon = ':';
        return rc;
    }
    const int sort = syn_opt_onoff(b, "sort", 1, sort_default);
    const int rc0 = syn_opt_onoff(b, "rc0", 3, 0);
    rc = syn_opts_leftover(b);
    *colon = ':';
    if (rc) return rc;

    std::vector<int32_t> all(b->vl_vr, b->vl_vr + b->vl_n);
    int32_t ngroup = b->vl_n;
    if (b->vl_ngrp == 1) {
        ngroup = b->vl_grp[0];
        if (ngroup < 1 || !group_last) return err_rc(198);
    } else if (b->vl_ngrp > 1) {
        return err_rc(198);
    }

    // A variable named twice counts once, as in the sort order.
    std::vector<int32_t> uniq;
    int32_t ngroup_uniq = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (std::find(uniq.begin(), uniq.end(), all[i]) != uniq.end()) continue;
        uniq.push_back(all[i]);
        if (static_cast<int32_t>(i) < ngroup) ++ngroup_uniq;
    }
    all = uniq;
    ngroup = ngroup_uniq;

    if (sort && !dm_sort_list_has_prefix(all.data(), static_cast<int32_t>(all.size()))) {
        rc = dm_sort_data_vars(all.data(), static_cast<int32_t>(all.size()), 1, static_cast<int32_t>(ds_N), false,
                               DM_SORT_AUTO);
        if (rc) return rc;
    }
    if (static_cast<uint32_t>(ngroup) > ds_maxvar) return err_rc(1002);
    if (!dm_sort_list_has_prefix(all.data(), static_cast<int32_t>(all.size()))) return err_rc(5);

    const std::vector<int32_t> saved_vars = bs.vars;
    bs.vars.assign(all.begin(), all.begin() + ngroup);
    rc = run_command(ctx, colon + 1, rc0 != 0);
    bs.vars = saved_vars;
    return rc;
}

// ---- Headers and groups ------------------------------------------------------------------------

int32_t by_header(int64_t o)
{
    out_level_scope lv(OUT_TEXT);
    out_newline();
    out_ovtx("{hline}\n");
    out_text("-> ");
    const uint32_t obs = static_cast<uint32_t>(o);
    for (size_t i = 0; i < bs.vars.size(); ++i) {
        const int32_t v = bs.vars[i];
        if (i) out_text(", ");
        out_text(var_name(v));
        out_text(" = ");
        const uint16_t t = ds_typ[v - 1];
        if (ds_is_numeric(t)) {
            const char* fmt = ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
            const char* lbl = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            std::string s = fmt_num_vlab(fmt, *lbl ? lbl : nullptr, ds_get_num(ds_current, static_cast<uint32_t>(v), obs));
            const size_t b = s.find_first_not_of(' ');
            const size_t e = s.find_last_not_of(' ');
            out_text(b == std::string::npos ? "" : s.substr(b, e - b + 1).c_str());
            continue;
        }
        std::string s;
        if (t == ST_STRL) {
            int64_t len = 0;
            const char* text = ds_strl_text(ds_current, static_cast<uint32_t>(v), obs, &len);
            s.assign(text, static_cast<size_t>(len));
            s.resize(strlen(s.c_str()));
        } else {
            std::vector<char> buf(static_cast<size_t>(t) + 1);
            s = ds_get_str_n(ds_current, static_cast<uint32_t>(v), obs, buf.data(), t);
        }
        const long n = static_cast<long>(s.size());
        if (u8_display_width(s.c_str(), n) > BY_HEADER_COLUMNS) {
            s.resize(static_cast<size_t>(u8_cols_to_bytes(s.c_str(), n, BY_HEADER_COLUMNS, 0)));
            s += "..";
        }
        out_ovtx(s.c_str());
    }
    out_newline();
    return break_flag;
}

bool by_same_group(int64_t a, int64_t b, const int32_t* vars, int32_t count)
{
    if (b > static_cast<int64_t>(ds_N)) return false;
    const uint32_t oa = static_cast<uint32_t>(a), ob = static_cast<uint32_t>(b);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = static_cast<uint32_t>(vars[i]);
        const uint16_t t = ds_typ[v - 1];
        if (ds_is_numeric(t)) {
            if (!(ds_get_num(ds_current, v, oa) == ds_get_num(ds_current, v, ob))) return false;
        } else if (t == ST_STRL) {
            int64_t la = 0, lb = 0;
            const char* pa = ds_strl_text(ds_current, v, oa, &la);
            std::string sa(pa, static_cast<size_t>(la));
            const char* pb = ds_strl_text(ds_current, v, ob, &lb);
            if (la != lb || memcmp(sa.data(), pb, static_cast<size_t>(la)) != 0) return false;
        } else {
            if (strncmp(ds_cell_ptr(ds_current, v, oa), ds_cell_ptr(ds_current, v, ob), t) != 0) return false;
        }
    }
    return true;
}

// ---- The groups a command runs itself --------------------------------------------------------

namespace {
// The last observation of the group that starts at observation at: where
// every by variable is a number, their values are read a run of
// observations at a time and compared with the group's first.
int64_t group_end(int64_t at, const int32_t* vars, int32_t nvars)
{
    constexpr int32_t MAX_VARS = 4, RUN = 16;
    const int64_t N = ds_N;
    bool numeric = nvars <= MAX_VARS;
    for (int32_t i = 0; numeric && i < nvars; ++i) numeric = ds_is_numeric(ds_typ[vars[i] - 1]);
    int64_t end = at;
    if (!numeric) {
        while (by_same_group(at, end + 1, vars, nvars)) ++end;
        return end;
    }
    double first[MAX_VARS], run[MAX_VARS][RUN];
    for (int32_t i = 0; i < nvars; ++i)
        first[i] = ds_get_num(ds_current, static_cast<uint32_t>(vars[i]), static_cast<uint32_t>(at));
    for (int64_t o = at + 1; o <= N; o += RUN) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(RUN, N - o + 1));
        for (int32_t i = 0; i < nvars; ++i)
            ds_get_num_block(ds_current, static_cast<uint32_t>(vars[i]), static_cast<uint32_t>(o), n, run[i]);
        for (int32_t k = 0; k < n; ++k) {
            for (int32_t i = 0; i < nvars; ++i)
                if (!(run[i][k] == first[i])) return o + k - 1;
        }
        end = o + n - 1;
    }
    return end;
}
}  // namespace

namespace {
constexpr int32_t AHEAD_VARS = 4;
// The ends of the groups within this many observations are found at a
// time, a slice of them on each thread: reading the by variables' values
// and comparing each with the one before is nearly all the work of running
// many small groups, and it needs only the data.
constexpr int64_t AHEAD_OBS = int64_t{1} << 18;
constexpr int64_t AHEAD_SLICE = 8192;
}  // namespace

namespace {
// The buffers a run of groups hands back for the next.
std::vector<int64_t> spare_ends;
std::vector<std::vector<int64_t>> spare_slice_ends;
}  // namespace

by_groups::by_groups()
{
    ends_.swap(spare_ends);
    slice_ends_.swap(spare_slice_ends);
    ends_.clear();
}

by_groups::~by_groups()
{
    spare_ends.swap(ends_);
    spare_slice_ends.swap(slice_ends_);
}

void by_groups::read_ahead(int64_t o)
{
    const int64_t n = std::min<int64_t>(AHEAD_OBS, static_cast<int64_t>(ds_N) - o + 1);
    const int64_t slices = par_slices(n, AHEAD_SLICE);
    slice_ends_.resize(static_cast<size_t>(slices));
    // An observation starts a group where one of the variables differs from
    // the observation before (as a number: the same groups as comparing
    // each with the group's first value); each slice keeps the end of the
    // group before each start it finds, reading the values of several
    // variables a short run at a time.
    par_for(n, AHEAD_SLICE, [&](int64_t slice, int64_t lo, int64_t hi) {
        std::vector<int64_t>& ends = slice_ends_[static_cast<size_t>(slice)];
        ends.clear();
        // The observation o starts the group being run: its slice looks
        // from the one after it.
        const int64_t from = lo + (lo == 0 ? 1 : 0);
        if (nvars == 1) {
            // The data are sorted by the variable: its groups' runs are
            // passed over on a few of their cells, the slice in one look.
            int32_t at[AHEAD_SLICE];
            if (from >= hi) return;
            const int32_t k = ds_num_changes(ds_current, static_cast<uint32_t>(vars[0]), static_cast<uint32_t>(o + from),
                                             static_cast<int32_t>(hi - from), at, true);
            ends.resize(static_cast<size_t>(k));
            for (int32_t j = 0; j < k; ++j) ends[static_cast<size_t>(j)] = o + from + at[j] - 1;
            return;
        }
        constexpr int32_t RUN = 512;
        uint8_t differs[RUN];
        for (int64_t r = from; r < hi; r += RUN) {
            const auto len = static_cast<int32_t>(std::min<int64_t>(RUN, hi - r));
            std::memset(differs, 0, static_cast<size_t>(len));
            for (int32_t i = 0; i < nvars; ++i)
                ds_num_differs(ds_current, static_cast<uint32_t>(vars[i]), static_cast<uint32_t>(o + r), len, differs);
            for (int32_t k = 0; k < len; ++k)
                if (differs[k]) ends.push_back(o + r + k - 1);
        }
    });
    ends_.clear();
    next_end_ = 0;
    for (const std::vector<int64_t>& ends : slice_ends_) ends_.insert(ends_.end(), ends.begin(), ends.end());
    ahead_first_ = o;
    ahead_last_ = o + n - 1;
    if (ahead_last_ >= static_cast<int64_t>(ds_N)) ends_.push_back(ahead_last_);
}

// group_end over the ends found ahead.
int64_t by_groups::end_ahead(int64_t at)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (at >= ahead_first_ && at <= ahead_last_) {
            // The groups are mostly run in turn: the end after the last one
            // given first.
            size_t c = next_end_;
            if (!(c < ends_.size() && ends_[c] >= at && (c == 0 || ends_[c - 1] < at)))
                c = static_cast<size_t>(std::lower_bound(ends_.begin(), ends_.end(), at) - ends_.begin());
            if (c < ends_.size()) {
                next_end_ = c + 1;
                return ends_[c];
            }
        }
        // The group reaches past the observations read: read from its start.
        if (at == ahead_first_) break;
        read_ahead(at);
    }
    // A group longer than a reading.
    return group_end(at, vars, nvars);
}

void by_groups::enter(int64_t at)
{
    bool numeric = data_fixed && nvars <= AHEAD_VARS;
    for (int32_t i = 0; numeric && i < nvars; ++i) numeric = ds_is_numeric(ds_typ[vars[i] - 1]);
    set_group(at, numeric ? end_ahead(at) : group_end(at, vars, nvars));
}

void by_groups::set_group(int64_t at, int64_t end)
{
    first = at;
    last = end;
    last_group = end >= static_cast<int64_t>(ds_N);
    by_group_first = first;
    by_group_last = last;
    by_state.last_group = last_group ? 1 : 0;
    cmd_last_pass = last_group ? 1 : 0;
}

bool by_groups::next(int32_t* rc)
{
    if (*rc || last_group) return false;
    // What the prefix does between two groups, then what the dispatcher
    // does when it starts the command again.
    by_state.mode = 2;
    out_level = OUT_TEXT;
    const int64_t at = last + 1;
    if (headers && out_threshold <= OUT_TEXT) {
        if (int32_t h = by_header(at)) {
            stopped = true;
            stop_rc = *rc = h;
            return false;
        }
    }
    if (break_flag) {
        stopped = true;
        stop_rc = *rc = break_flag;
        return false;
    }
    step_in();
    return true;
}

void by_groups::step_in()
{
    enter(last + 1);
    exec_group_prologue();
    block_range();
}

void by_groups::block_range() const
{
    // The range a replayed parse leaves in the block.
    syn_block* b = &cmd_dispatch_block;
    b->has_in = 1;
    b->in_first = static_cast<int32_t>(first);
    b->in_last = static_cast<int32_t>(last);
}

bool by_groups::next_ends(int32_t* rc, int64_t most, const int64_t** ends, size_t* count)
{
    if (!next(rc)) return false;
    one_end_ = last;
    *ends = &one_end_;
    *count = 1;
    if (headers && out_threshold <= OUT_TEXT) return true;
    // The group next() stepped into was found ahead: the ends that follow
    // it are the next groups' in turn, stepped into as next() steps into
    // each, the group's state set for the last of them.
    size_t c = next_end_;
    if (!data_fixed || c == 0 || c > ends_.size() || ends_[c - 1] != last) return true;
    const size_t from = c - 1;
    int64_t taken = last - first + 1;
    for (; c < ends_.size() && taken < most; ++c) taken += ends_[c] - ends_[c - 1];
    if (c - from == 1) return true;
    by_state.mode = 2;
    out_level = OUT_TEXT;
    exec_group_prologue_many(static_cast<int64_t>(c - from - 1));
    next_end_ = c;
    set_group(ends_[c - 2] + 1, ends_[c - 1]);
    block_range();
    *ends = ends_.data() + from;
    *count = c - from;
    return true;
}

// ---- Programs called under by ---------------------------------------------------------------------

void by_prog_setup()
{
    if (by_pending.mode == 0) {
        // A program called without by: none of its caller's by call.
        by_prog = by_call{};
        by_state.recall = 0;
        return;
    }
    mac_drop("__byvars");
    mac_drop("__byrc0");
    if (const char* text = mac_find(by_macro_name(1, bs.nested).c_str())) {
        if (*text) {
            mac_set("__byvars", text + 1);
            if (text[0] == '1') mac_set("__byrc0", ", rc0");
        }
    }
    by_prog = by_pending;
    if (by_prog.mode >= 2) {
        mac_set("__byindex", bs.marker.c_str());
        syn_by_group_number = by_prog.group;
        by_state.recall = 1;
    }
    by_pending.mode = 0;
}

void by_prog_restore(const by_call& saved)
{
    by_prog = saved;
    syn_by_group_number = saved.mode >= 2 ? saved.group : 1;
}

double by_func_by() { return (by_prog.mode || by_prog.last_call) ? 1.0 : 0.0; }
double by_func_lastcall() { return by_prog.mode >= 2 ? by_prog.last_call : 1.0; }
double by_func_index() { return by_prog.mode >= 2 ? by_prog.group : 1.0; }
double by_func_obs(int which)
{
    if (by_prog.mode < 2) return 1.0;
    return static_cast<double>(which == 1 ? by_prog.first : by_prog.last);
}

namespace {
int32_t push(expr_machine* m, double x)
{
    *m->num++ = x;
    return 0;
}
}  // namespace

void by_install_functions()
{
    expr_set_handler(OP_BY, [](expr_machine* m) { return push(m, by_func_by()); });
    expr_set_handler(OP_BYLASTCALL, [](expr_machine* m) { return push(m, by_func_lastcall()); });
    expr_set_handler(OP_BYINDEX, [](expr_machine* m) { return push(m, by_func_index()); });
    expr_set_handler(OP_BYN1, [](expr_machine* m) { return push(m, by_func_obs(1)); });
    expr_set_handler(OP_BYN2, [](expr_machine* m) { return push(m, by_func_obs(2)); });
}

// ---- Sort preservation ------------------------------------------------------------------------------

int32_t by_sortpreserve_save()
{
    char name[16];
    util_tempname_new(name);
    const int64_t N = ds_N;
    sortpreserve_frame f;
    for (int i = 0; ds_srt && ds_srt[i] > 0; ++i) f.names.emplace_back(var_name(ds_srt[i]));
    if (int32_t rc = syn_newvar(name, N > BY_LONG_OBS_MAX ? ST_DOUBLE : ST_LONG)) return rc;
    const uint32_t v = ds_K;
    for (int64_t o = 1; o <= N; ++o) ds_set_num(ds_current, v, static_cast<uint32_t>(o), static_cast<double>(o));
    f.order_var = name;
    sortpreserve_stack.push_back(std::move(f));
    return mac_set("__sortindex", name);
}

int32_t by_sortpreserve_end(int restore)
{
    if (sortpreserve_stack.empty()) return err_rc(9196);
    const sortpreserve_frame f = std::move(sortpreserve_stack.back());
    sortpreserve_stack.pop_back();
    const int32_t order = syn_var_index(f.order_var.c_str());
    std::vector<int32_t> vars;
    bool lost = order < 1;
    for (const std::string& n : f.names) {
        const int32_t v = syn_var_index(n.c_str());
        if (v < 1) lost = true;
        vars.push_back(v);
    }
    int32_t rc = 0;
    if (lost) rc = err_rc(196);
    else if (restore) rc = dm_sort_data_vars(&order, 1, 1, static_cast<int32_t>(ds_N), false, DM_SORT_AUTO);
    if (order >= 1) drop_var(order);
    if (!lost && restore && rc == 0) {
        // Dropping the order variable renumbered the ones after it.
        for (size_t i = 0; i < vars.size(); ++i) vars[i] = syn_var_index(f.names[i].c_str());
        dm_sort_list_set(vars.data(), static_cast<int32_t>(vars.size()));
    }
    return rc;
}
