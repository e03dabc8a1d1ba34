#include "data/cmd/dropkeep.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/store_blocks.h"
#include "interp/exec/by.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// What one drop or keep of observations keeps across its by-groups: a mark
// per observation (1 goes), and the running counts.
struct obs_marks {
    std::vector<uint8_t> go;
    int64_t deleted = 0;
} marks;

// "(n observation[s] deleted)" at the text level, n with separators; also
// for 0.
void note_obs_deleted(int64_t n)
{
    if (out_threshold > OUT_INFORM) return;
    out_level_scope lv(OUT_TEXT);
    char num[48];
    out_textf("(%s observation%sdeleted)\n", str_rjust_commas(num, 0, static_cast<long>(n)), n == 1 ? " " : "s ");
}

// Deletes (drop) or retains (keep) the observations the parse selects
// (in-range or by-group, and if-condition); under by the deletion waits for
// the last group, so every group sees the data as they were when the
// command began. Prints the deletion note. 0 or 1 on Break (nothing deleted
// then).
int32_t drop_keep_obs(const cmd_ctx& ctx, bool keep)
{
    dsadf* ds = ds_current;
    const syn_block* b = &ctx.syn;
    const int64_t N = ds_N;
    const bool under_by = ctx.by.mode != 0;

    if (!keep && !under_by && !b->has_if && N > 0 && b->in_first == 1 && b->in_last == N) {
        ds_clear_obs(ds);
        dm_note_data_change();
        ++ds_obs_change_count;
        note_obs_deleted(N);
        return 0;
    }

    if (ctx.by.mode != 2) {
        try {
            // Outside the range an observation stays under drop and goes
            // under keep; the groups of by cover every observation.
            marks.go.assign(static_cast<size_t>(N), keep ? 1 : 0);
        } catch (const std::bad_alloc&) {
            marks.go.clear();
            return err_rc(909);
        }
        marks.deleted = 0;
    }
    if (static_cast<int64_t>(marks.go.size()) != N) return err_rc(198);  // the data changed between groups

    // Nothing is written while the condition is tested, so it is tested a
    // block at a time.
    int64_t hold = 0;  // observations of the range where the condition holds
    uint8_t cond[EXPR_BLOCK_OBS];
    for (int64_t o = b->in_first; o <= b->in_last;) {
        const int32_t n = expr_block_length(o, b->in_last);
        if (dm_poll_break(n)) {
            marks.go.clear();
            return 1;
        }
        util_if_true_block(b, o, n, cond);
        uint8_t* go = marks.go.data() + (o - 1);
        const uint8_t flip = keep ? 1 : 0;
        for (int32_t i = 0; i < n; ++i) {
            hold += cond[i];
            go[i] = cond[i] ^ flip;
        }
        o += n;
    }
    if (!keep)
        marks.deleted += hold;
    else if (!under_by)
        marks.deleted += N - hold;
    else
        marks.deleted += (b->in_last - b->in_first + 1) - hold;

    if (under_by && !ctx.by.last_group) return 0;
    if (marks.deleted > 0) {
        ds_drop_obs_flagged(ds, marks.go.data());
        dm_note_data_change();
        ++ds_obs_change_count;
    }
    std::vector<uint8_t>().swap(marks.go);
    note_obs_deleted(marks.deleted);
    return 0;
}

}  // namespace

int32_t cmd_drop(cmd_ctx& ctx, bool keep)
{
    // The rest of the line without its blanks at either end.
    std::string rest = tok_rest(&ctx.cur);
    rest.resize(strlen(str_trim(rest.data())));
    if (rest == "_all") {
        if (!keep) {
            dm_clear_data(false);
            ctx.var_mark = 0;
        }
        return 0;
    }

    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_OPTIONAL,
        .by = 0,
        .existing = 1,
        .one_of = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;

    const bool under_by = ctx.by.mode != 0;
    if (!b->has_vl) {
        if (b->has_if || b->has_in) return drop_keep_obs(ctx, keep);
        return err_rc(198);
    }
    if (b->has_if || (b->has_in && !under_by)) return err_rc(198);
    if (under_by) return err_rc(190);
    if (!keep && rest.compare(0, 4, "_all") == 0 && (rest.size() == 4 || rest[4] == ' ')) {
        dm_clear_data(false);
        ctx.var_mark = 0;
        return 0;
    }
    // The variables that remain are the command's to keep.
    const int32_t rc = dm_drop_vars(b->vl_vr, &b->vl_n, keep);
    if (!rc && b->vl_n > 0) ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

namespace {
// Counts the observations of the block's range that meet its if, posts
// r(N) and shows the count (its line ended when alone). 0, or 1 on Break.
int32_t count_range(const syn_block* b, bool alone)
{
    int64_t n = 0;
    uint8_t cond[EXPR_BLOCK_OBS];
    for (int64_t o = b->in_first; o <= b->in_last;) {
        const int32_t k = expr_block_length(o, b->in_last);
        if (dm_poll_break(k)) {
            res_r_clear();
            return 1;
        }
        util_if_true_block(b, o, k, cond);
        for (int32_t i = 0; i < k; ++i) n += cond[i];
        o += k;
    }
    res_r_clear();
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    res_legacy_slots[0] = static_cast<double>(n);
    res_r_post_scalar("N", RES_ORDINARY, static_cast<double>(n));
    char num[48];
    out_textf("  %s", str_rjust_commas(num, 0, static_cast<long>(n)));
    if (alone) out_newline();
    return 0;
}

}  // namespace

int32_t cmd_count(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .by = 0,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;

    // Under by the line is parsed once and each group counted in turn.
    int32_t rc;
    do rc = count_range(b, ctx.by.mode == 0);
    while (ctx.groups && ctx.groups->next(&rc));
    return rc;
}
