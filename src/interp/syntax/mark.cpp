/*
 * Builds sample markers and observation ranges for programs. mark_line creates a byte variable and
 * fills it from the range, condition, weights and by-group; markout_line then clears it where
 * listed variables are missing. cmd_marksample composes command texts for these two from the
 * caller's local macros and runs them through run_inner, mark first because markout needs an
 * existing marker. cmd_markin makes no variable: it evaluates the condition and stores an "in
 * first/last" range in a local macro. The commands share the context's syn_block, which each parse
 * refills, so options have to be copied to locals before an inner line runs.
 */
#include "interp/syntax/mark.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"

int64_t syn_by_group_number = 1;

namespace {

// The by machinery re-runs the calling program for each group.
bool by_rerun(const syn_by_state& by) { return by.mode == 2 || by.recall; }

// Variable numbers are 1-based while ds_nam holds fixed-width slots from offset 0, so variable 3
// starts at 2 * DS_NAME_SIZE. v must be at least 1.
const char* name_of(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Marking under by: the observations of the current group only.
struct by_filter {
    bool on = false;
    int32_t var = 0;
    int64_t group = 0;

    // The by-index macro is looked up only when the filter is on. Outside a by re-run, or with
    // noby, the macro need not exist and admits lets every observation through.
    int32_t start(int by_option, const syn_by_state& by)
    {
        on = by_option && by_rerun(by);
        return on ? syn_byindex_var(&var, &group) : 0;
    }
    bool admits(uint32_t o) const
    {
        return !on || ds_get_num(ds_current, static_cast<uint32_t>(var), o) == static_cast<double>(group);
    }
};

// The command's context, apart from its line.
struct mark_env {
    // These are borrowed from the cmd_ctx, so the inner lines of marksample work on the same block
    // and set the same var_mark as a direct call would.
    syn_block* b;
    const syn_by_state& by;
    int32_t& var_mark;
};

int32_t mark_line(tok_cursor* cur, const mark_env& env);
int32_t markout_line(tok_cursor* cur, const mark_env& env);

// Runs mark or markout on text as if the dispatcher had called it, on a
// cursor of its own.
int32_t run_inner(const std::string& text, const mark_env& env, int32_t (*line)(tok_cursor*, const mark_env&))
{
    auto cur = std::make_unique<tok_cursor>();
    syn_block_reset(env.b);
    tok_init(cur.get(), text.c_str());
    return line(cur.get(), env);
}

// A macro that does not exist reads as empty text, so callers treat an absent macro and an empty
// one alike.
std::string local_text(const char* name)
{
    const char* v = mac_find(name);
    return v ? v : "";
}

// Whether text begins with the word w (followed by a blank or its end).
bool begins_with_word(const std::string& text, const char* w)
{
    const size_t n = strlen(w);
    return text.compare(0, n, w) == 0 && (text.size() == n || text[n] == ' ');
}

// Whether observation o of string variable v is empty.
bool empty_string(uint32_t v, uint32_t o)
{
    // One character and its terminator are enough to tell empty from non-empty, so a long string
    // is not copied whole.
    char first[2];
    ds_get_str_n(ds_current, v, o, first, 1);
    return first[0] == 0;
}
}  // namespace

int32_t syn_append_checked(std::string* text, const std::string& piece)
{
    // The limit itself is already too long: with 60 characters in text and a cmd_line_max of 100,
    // a piece of 39 fits and one of 40 gives 198. On refusal text is left unchanged.
    if (static_cast<int64_t>(text->size() + piece.size()) >= static_cast<int64_t>(cmd_line_max)) return err_rc(198);
    *text += piece;
    return 0;
}

int32_t syn_byindex_var(int32_t* var, int64_t* group)
{
    // Local macros are stored with a leading underscore, so this reads the local macro _byindex.
    // On an error return neither output is written.
    const char* name = mac_find("__byindex");
    if (!name) return err_macro_not_found("__byindex");
    const int32_t v = syn_var_index(name);
    if (v < 1) return err_var_not_found(name);
    const uint16_t t = ds_typ[v - 1];
    // Only these two types are accepted for the group number, which by_filter compares for exact
    // equality as a double.
    if (t != ST_LONG && t != ST_DOUBLE) {
        out_set_level(OUT_ERROR);
        out_text("variable ");
        out_text(name);
        out_text(" is not long or double");
        out_newline();
        return 197;
    }
    *var = v;
    *group = syn_by_group_number;
    return 0;
}

namespace {
int32_t mark_line(tok_cursor* cur, const mark_env& env)
{
    const std::string name = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_newvar(name.c_str(), ST_BYTE)) return rc;
    // The new variable is the last one, so its number is ds_K. It is taken after syn_newvar
    // succeeds and before the rest of the line is parsed, so an error in the condition or options
    // comes when the marker already exists.
    const uint32_t marker = ds_K;

    syn_block* b = env.b;
    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_REFUSED,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const int zeroweight = syn_opt_onoff(b, "zeroweight", 4, 0);
    const int by = syn_opt_onoff(b, "by", 2, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // The kind must be settled before the loop, because the checks for negative and fractional
    // weights depend on wt_kind.
    if (b->has_wexp) syn_weight_assumed(b, SYN_WT_A);

    by_filter group;
    if (int32_t rc = group.start(by, env.by)) return rc;
    // The loop covers the whole dataset, not just the in range: observations outside the range or
    // group get 0 without their condition being evaluated.
    for (uint32_t o = 1; o <= ds_N; ++o) {
        double m = 0;
        if (static_cast<int64_t>(o) >= b->in_first && static_cast<int64_t>(o) <= b->in_last && group.admits(o)) {
            util_poll_tick();
            if (break_flag) return break_flag;
            m = util_if_true_in(b, o) ? 1 : 0;
            // Weights are evaluated only for observations still in the sample, so a negative
            // weight on an excluded observation raises no error.
            if (m != 0 && b->has_wexp) {
                const double w = expr_eval_num(b, b->wepgm, o);
                if (w < 0 && b->wt_kind != SYN_WT_I) return err_rc(402);
                // Missing values sort at or above MV_SYS, so w < MV_SYS keeps them out of the
                // integer test. A frequency weight of 2.5 stops with 401, while a missing one
                // passes on to the next line and just clears the mark.
                if (b->wt_kind == SYN_WT_F && w < MV_SYS && w != std::floor(w)) return err_rc(401);
                // Written as a negated comparison so that a NaN also counts as missing. A weight
                // of 0 drops the observation unless zeroweight was given.
                if (!(w < MV_SYS) || (w == 0 && !zeroweight)) m = 0;
            }
        }
        ds_set_num(ds_current, marker, o, m);
    }
    ds_note_var_change(marker);
    // Set only once the marker is completely filled; an error or a break returns earlier and
    // leaves the former value.
    env.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}

int32_t markout_line(tok_cursor* cur, const mark_env& env)
{
    syn_block* b = env.b;
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .factor_vars = 1,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const int strok = syn_opt_onoff(b, "strok", 1, 0);
    const int sysmissok = syn_opt_onoff(b, "sysmissok", 6, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    // The first list element is the marker itself and has to be a plain variable; one with an
    // operator is refused by name.
    const bool operated = b->vl_rcp && b->vl_rcp[0].op;
    const int32_t marker = operated ? b->vl_rcp[0].var : b->vl_vr[0];
    if (operated) {
        out_set_level(OUT_ERROR);
        out_text(name_of(marker));
        out_newline();
        return err_rc(6101);
    }
    if (ds_typ[marker - 1] != ST_BYTE) {
        out_set_level(OUT_ERROR);
        out_text(name_of(marker));
        out_text(" not byte");
        out_newline();
        return 198;
    }
    // Only the marker was named, so nothing can be missing. marksample relies on this when the
    // caller's varlist macro is empty.
    if (b->vl_n < 2) return 0;
    // Operated elements are read through their plain variables until the
    // operator values are materialised here; the reader refuses them.
    if (b->ts_n > 0) return err_rc(6101);
    const uint32_t m = static_cast<uint32_t>(marker);
    ds_note_var_change(m);

    for (uint32_t o = 1; o <= ds_N; ++o) {
        // Marks are only ever cleared here, never set, so observations already at 0 need no look
        // at their variables.
        if (ds_get_num(ds_current, m, o) == 0) continue;
        util_poll_tick();
        if (break_flag) return break_flag;
        // Starts at 1 because element 0 is the marker.
        for (int32_t i = 1; i < b->vl_n; ++i) {
            const int32_t v = b->vl_vr[i];
            if (v < 1) continue;
            const uint16_t t = ds_typ[v - 1];
            bool missing;
            if (ds_is_numeric(t)) {
                const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
                // With sysmissok the system missing value "." equals MV_SYS and passes, while the
                // extended ones, .a and up, are greater and still clear the mark.
                missing = sysmissok ? x > MV_SYS : x >= MV_SYS;
            } else {
                // Without strok the mere presence of a string variable clears the observation,
                // whatever it contains; with strok only an empty value does.
                missing = !strok || empty_string(static_cast<uint32_t>(v), o);
            }
            if (missing) {
                ds_set_num(ds_current, m, o, 0);
                // One missing value decides the observation, so the remaining variables are
                // skipped.
                break;
            }
        }
    }
    return 0;
}
}  // namespace

int32_t cmd_mark(cmd_ctx& ctx) { return mark_line(&ctx.cur, {&ctx.syn, ctx.by, ctx.var_mark}); }

int32_t cmd_markout(cmd_ctx& ctx) { return markout_line(&ctx.cur, {&ctx.syn, ctx.by, ctx.var_mark}); }

int32_t cmd_marksample(cmd_ctx& ctx)
{
    const std::string lname = tok_next(&ctx.cur, tok_delims_std);
    if (int32_t rc = syn_check_name(lname.c_str(), 1)) return rc;
    if (lname.size() >= 128) return err_rc(198);

    syn_block* b = &ctx.syn;
    // The range and condition are refused on this line because they come from the caller's local
    // macros if and in.
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const int zeroweight = syn_opt_onoff(b, "zeroweight", 4, 0);
    const int strok = syn_opt_onoff(b, "strok", 1, 0);
    const int varlist = syn_opt_onoff(b, "varlist", 1, 1);
    const int by = syn_opt_onoff(b, "by", 2, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    char temp[40];
    util_tempname_new(temp);
    // The caller's macro receives the temporary name before the variable is created; a macro that
    // cannot be set ends the command with 950 and no marker.
    if (mac_set(("_" + lname).c_str(), temp)) return 950;

    // mark TEMP [weight=exp] if ... in ... [, zeroweight noby]
    std::string text = temp;
    const std::string weight = local_text("_weight"), exp = local_text("_exp");
    const std::string ifs = local_text("_if"), in = local_text("_in");
    int32_t rc = 0;
    if (!weight.empty()) {
        // The exp macro may or may not carry its own equals sign: weight "fweight" with exp "=pop"
        // or "pop" both give " [fweight=pop]".
        const std::string piece = " [" + weight + (exp.compare(0, 1, "=") == 0 ? "" : "=") + exp + "]";
        if ((rc = syn_append_checked(&text, piece))) return rc;
    }
    // The word is added only when the macro lacks it, so "if x>1" and "x>1" both append " if x>1".
    // The in macro is treated likewise.
    if (!ifs.empty() && (rc = syn_append_checked(&text, (begins_with_word(ifs, "if") ? " " : " if ") + ifs)))
        return rc;
    if (!in.empty() && (rc = syn_append_checked(&text, (begins_with_word(in, "in") ? " " : " in ") + in))) return rc;
    if (zeroweight || !by) {
        if ((rc = syn_append_checked(&text, ", "))) return rc;
        if (zeroweight && (rc = syn_append_checked(&text, "zeroweight"))) return rc;
        if (!by && (rc = syn_append_checked(&text, " noby"))) return rc;
    }
    const mark_env env{b, ctx.by, ctx.var_mark};
    if ((rc = run_inner(text, env, mark_line))) return rc;

    if (varlist) {
        std::string out = temp;
        // The marker goes first, as markout_line expects, giving for example "TEMP x y, strok".
        if ((rc = syn_append_checked(&out, " " + local_text("_varlist")))) return rc;
        if (strok && (rc = syn_append_checked(&out, ", strok"))) return rc;
        if ((rc = run_inner(out, env, markout_line))) return rc;
    }
    return 0;
}

int32_t cmd_markin(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{.varlist = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    char target[130];
    syn_opt_string(b, "name", 1, target, 129);
    const int by = syn_opt_onoff(b, "by", 2, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    char stored[DS_NAME_SIZE];
    // stored receives the macro's internal name with its underscore, so the default target "in"
    // becomes "_in".
    if (int32_t rc = syn_check_local_name(stored, target[0] ? target : "in")) return rc;

    by_filter group;
    if (int32_t rc = group.start(by, ctx.by)) return rc;
    auto test = [&](uint32_t o) { return group.admits(o) && util_if_true_in(b, o); };

    // The upper end is cut to the dataset size; an empty range skips the scan and leaves first at
    // 0.
    const int64_t first_obs = b->in_first, last_obs = std::min<int64_t>(b->in_last, ds_N);
    std::vector<uint8_t> marks;
    int64_t first = 0, last = 0;
    if (last_obs >= first_obs) {
        marks.assign(static_cast<size_t>(last_obs - first_obs + 1), 0);
        // The condition's registers carry running values from one observation to the next, so they
        // are cleared before each of the two passes.
        expr_prog_zero_regs(b->ifpgm);
        for (int64_t o = first_obs; o <= last_obs; ++o) {
            util_poll_tick();
            if (break_flag) return break_flag;
            const bool ok = test(static_cast<uint32_t>(o));
            marks[static_cast<size_t>(o - first_obs)] = ok ? 1 : 0;
            if (ok && !first) first = o;
        }
    }
    // With no observation marked the macro still gets a valid range, "in 1/1", and the command
    // succeeds.
    if (!first) return mac_set(stored, "in 1/1") ? 950 : 0;
    // Needs no lower bound: at least the observation first is marked, so the search stops there at
    // the latest.
    for (last = last_obs; !marks[static_cast<size_t>(last - first_obs)]; --last) {
    }

    // A condition that looks back (sums, subscripts) may decide otherwise
    // when it starts at the first marked observation: then keep the start.
    int64_t start = first;
    // Replays the condition from first and compares it with the recorded marks. With x equal to 3
    // throughout and the condition sum(x)>5, the first pass marks from observation 2; restarted
    // there the sum is only 3, the results differ, and the range starts at 1 again. For x>2 on
    // values 1, 5, 5 both passes agree and the result is "in 2/3".
    if (first != first_obs) {
        expr_prog_zero_regs(b->ifpgm);
        for (int64_t o = first; o <= last; ++o)
            if (test(static_cast<uint32_t>(o)) != (marks[static_cast<size_t>(o - first_obs)] != 0)) {
                start = first_obs;
                break;
            }
    }
    const std::string range = "in " + std::to_string(start) + "/" + std::to_string(last);
    return mac_set(stored, range.c_str()) ? 950 : 0;
}
