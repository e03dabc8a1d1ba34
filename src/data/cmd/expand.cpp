/*
 * Works out how many copies each observation of the range needs, then appends them all in one
 * call. The counting pass ends before an observation is added, so a Break or a count over the
 * limit leaves the number of observations unchanged. Its running totals in ends tell
 * ds_append_copies what to copy. After that the generate() variable, the sort order and the change
 * counters are brought up to date, and the notes are printed.
 */
#include "data/cmd/expand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/store_blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

char* commas(char* buf, int64_t n) { return str_rjust_commas(buf, 0, static_cast<long>(n)); }

// The argument which opens the sentence, as in "sum of expand values exceed 1,000". The result is
// 459 whatever err_more_obs returns.
int32_t limit_error(const char* which, int64_t limit)
{
    out_level_scope lv(OUT_ERROR);
    char num[48];
    commas(num, limit);
    out_textf("%s expand values exceed %s\n", which, num);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("The dataset may not contain more than\n");
    out_ovtxf("%s observations.\n", num);
    out_ovtx("{p_end}\n");
    err_more_obs(limit);
    return 459;
}

// "(N kind counts ignored; observations not deleted)", when N is not 0.
void note_ignored(int64_t n, const char* kind)
{
    if (!n) return;
    char num[48];
    out_textf("(%s %s count%s ignored; observation%s not deleted)\n", commas(num, n), kind, n == 1 ? "" : "s",
              n == 1 ? "" : "s");
}

// floor(x + 0.5) as a long value: above the largest long the long missing
// code, below the smallest the 32-bit minimum.
int64_t round_long(double x)
{
    // Halves go up: 2.5 gives 3, -0.5 gives 0 and -1.5 gives -1.
    const double r = std::floor(x + 0.5);
    if (r > DS_LONG_MAX) return DS_LONG_MV;
    if (r < DS_LONG_MIN) return INT32_MIN;
    return static_cast<int64_t>(r);
}

}  // namespace

int32_t cmd_expand(cmd_ctx& ctx)
{
    dsadf* ds = ds_current;
    // The equals sign may be left out on the line, but the parse below requires an expression, so
    // this has to run first.
    syn_implicit_eq(&ctx.cur);
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
        .exp_type = 0,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    char gen_name[DS_NAME_SIZE] = "";
    syn_opt_words(b, "generate", 1, gen_name, sizeof gen_name, 1);
    const bool generate = b->last_found != 0;
    // Neither word changes what is done here; reading them keeps syn_opts_leftover from refusing
    // them.
    syn_opt_onoff(b, "clear", 5, 0);
    syn_opt_onoff(b, "replace", 7, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    uint32_t gen_var = 0;
    if (generate) {
        if (int32_t rc = syn_newvar(gen_name, ST_BYTE)) return rc;
        gen_var = ds_K;
    }

    // The counts, all of them before anything is added: ends[i] is the
    // number of copies of the range's observations up to first + i.
    const uint32_t old_n = ds_N;
    const int64_t limit = ds_obs_limit(ds);
    const int64_t first = b->in_first, last = b->in_last;
    int64_t n_missing = 0, n_fraction = 0, n_negative = 0, n_zero = 0, total = 0;
    std::vector<uint32_t> ends;
    try {
        // An empty range has last below first; without the max its negative length would become a
        // huge size.
        ends.assign(static_cast<size_t>(std::max<int64_t>(last - first + 1, 0)), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // One observation's count; 0, or the limit error.
    const auto count = [&](int64_t o, double x) -> int32_t {
        // Each entry starts as the total so far, so an early return leaves an observation with no
        // copies. Counts 3, 0, 2 give the entries 2, 2, 3.
        uint32_t& end = ends[static_cast<size_t>(o - first)];
        end = static_cast<uint32_t>(total);
        // Missing values lie at the top of the doubles, so this one test catches them before they
        // are rounded and taken for a count over the limit.
        if (x >= MV_SYS) {
            ++n_missing;
            return 0;
        }
        const int64_t k = round_long(x);
        // Counted before the zero and negative tests, so 0.3 appears both as rounded and as zero
        // in the notes.
        if (x != std::floor(x + 0.5)) ++n_fraction;
        if (k > limit) return limit_error("one or more", limit);
        if (k == 0) {
            ++n_zero;
            return 0;
        }
        if (k < 0) {
            ++n_negative;
            return 0;
        }
        // The count includes the observation itself, so 3 adds two copies and 1 adds none.
        total += k - 1;
        // Tested after each addition in 64 bits, so the sum is stopped before it is narrowed to
        // the 32 bits of an entry.
        if (old_n + total > limit) return limit_error("sum of", limit);
        end = static_cast<uint32_t>(total);
        return 0;
    };
    // An expression and a condition that read nothing but their own
    // observation (and draw nothing) give the same values a block at a
    // time; any other is run observation by observation, the condition
    // before the expression, as their draws must come.
    if (expr_block_eligible(b->wepgm) && (!b->has_if || expr_block_eligible(b->ifpgm))) {
        double x[EXPR_BLOCK_OBS];
        uint8_t in[EXPR_BLOCK_OBS];
        for (int64_t o = first; o <= last;) {
            const int32_t m = expr_block_length(o, last);
            if (dm_poll_break(m)) return 1;
            if (b->has_if) util_if_true_block(b, o, m, in);
            // A nonzero result means the block was not evaluated as a whole, and its values are
            // then computed one by one. Either way x also gets values where the condition fails;
            // the loop below passes over them.
            if (expr_eval_block(b, b->wepgm, o, m, x) != 0)
                for (int32_t j = 0; j < m; ++j) x[j] = expr_eval_num(b, b->wepgm, o + j);
            // o moves along with j, which is why the outer loop has no step of its own.
            for (int32_t j = 0; j < m; ++j, ++o) {
                if (b->has_if && !in[j])
                    ends[static_cast<size_t>(o - first)] = static_cast<uint32_t>(total);
                else if (int32_t rc = count(o, x[j]))
                    return rc;
            }
        }
    } else {
        for (int64_t o = first; o <= last; ++o) {
            if (dm_poll_break(1)) return 1;
            if (!util_if_true_in(b, o)) {
                ends[static_cast<size_t>(o - first)] = static_cast<uint32_t>(total);
                continue;
            }
            if (int32_t rc = count(o, expr_eval_num(b, b->wepgm, o))) return rc;
        }
    }

    if (total > 0) {
        // The estimation sample does not include the copies; generate()
        // marks them.
        ds_cell_stamp stamps[2];
        int32_t nstamps = 0;
        if (const int32_t e = syn_var_index("(e)"); e > 0) stamps[nstamps++] = {static_cast<uint32_t>(e), 0};
        if (generate) stamps[nstamps++] = {gen_var, 1};
        // The copies of one observation are the difference between its entry and the one before:
        // entries 2, 2, 3 mean two, none and one.
        if (int32_t rc = ds_append_copies(ds, static_cast<uint32_t>(first), last - first + 1, ends.data(), stamps,
                                          nstamps))
            return rc;
    }
    // Runs to old_n, since ds_N now includes the copies, which were stamped 1. Every original gets
    // its 0, also outside the range and when no copies were made.
    if (generate)
        for (uint32_t o = 1; o <= old_n; ++o) ds_set_num(ds, gen_var, o, 0);
    if (total > 0 || generate) {
        dm_note_data_change();
        // Copies at the end need not follow the sort order, so a recorded order is dropped; the
        // counter moves only if there was one.
        if (ds_srt && ds_srt[0]) {
            ds_sort_cut(0);
            ++ds_sort_change_count;
        }
    }
    if (total > 0) ++ds_obs_change_count;
    if (generate) ds_note_var_change(gen_var);
    ctx.var_mark = static_cast<int32_t>(ds_K);

    out_level_scope lv(OUT_TEXT);
    char num[48];
    note_ignored(n_missing, "missing");
    if (n_fraction)
        out_textf("(%s noninteger count%s rounded to integer)\n", commas(num, n_fraction), n_fraction == 1 ? "" : "s");
    note_ignored(n_negative, "negative");
    note_ignored(n_zero, "zero");
    // Printed also when nothing was added, as "(0 observations created)".
    out_textf("(%s observation%s created)\n", commas(num, total), total == 1 ? "" : "s");
    return 0;
}
