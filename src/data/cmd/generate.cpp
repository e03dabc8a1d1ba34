// generate and replace: the command lines, the new variable's type and
// place, and the notes; the loops are generate_kernels.
//
// Neither leaves a half-done change behind. generate builds its variable
// beyond the committed variable count, so any failure leaves it to the
// executor to drop; replace's loop puts back what it changed.
#include "data/cmd/generate.h"

#include <cstdio>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/cmd/generate_kernels.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/segments.h"
#include "interp/exec/by.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// ---- Notes -----------------------------------------------------------------------------

// "(N missing value[s] generated)"
void note_missing_generated(int64_t n)
{
    if (n == 0) return;
    out_set_level(OUT_TEXT);
    out_missing_note(n, true);
}

// "(N value[s] WHAT because of storage type)"
void note_storage(int64_t n, const char* what)
{
    if (n == 0) return;
    out_set_level(OUT_TEXT);
    out_text("(");
    dm_out_count(n);
    out_text(" value");
    out_plural_s(n);
    out_text(what);
    out_text(" because of storage type)\n");
}

bool text_visible() { return out_threshold <= OUT_TEXT; }

// ---- generate --------------------------------------------------------------------------

// What one generate keeps across the groups of a by run.
struct gen_state {
    bool type_given = false;
    bool auto_str = false;
    int64_t missing = 0;
    uint32_t before = 0, after = 0;
};
gen_state gen;

// The storage-type prefix: a type word is left for the parser, which
// creates the variable with it; the bare word str (not followed by "=")
// asks for a string that widens itself.
void read_type_prefix(tok_cursor* cur)
{
    tok_state saved;
    tok_state_save(cur, &saved);
    const std::string first = tok_next(cur, tok_delims_std);
    if (syn_storage_type(first.c_str())) {
        gen.type_given = true;
        tok_state_restore(cur, &saved);
        return;
    }
    if (first == "str") {
        tok_state after_str;
        tok_state_save(cur, &after_str);
        const std::string next = tok_next(cur, tok_delims_std);
        if (next != "=") {
            gen.type_given = gen.auto_str = true;
            tok_state_restore(cur, &after_str);
            return;
        }
    }
    tok_state_restore(cur, &saved);
}

// before(varname) and after(varname): the target's number among the
// variables the command sees (those up to var_mark), 0 when no name is
// given, or minus the lookup's return code.
int32_t placement(const char* word, int32_t var_mark)
{
    if (!word[0]) return 0;
    return syn_var_find_in(word, 1, 0, ds_nam, var_mark);
}

// One group of generate (the whole range without by): the values of the
// block's range into variable v, and after the last group the note and
// the variable's place.
int32_t gen_group(cmd_ctx& ctx, syn_block* b, uint32_t v, bool coalesce, bool visible)
{
    ds_note_var_change(v);
    const uint16_t t = ds_typ[v - 1];
    // Only a new number's records wait, and only without by.
    const bool widening = ds_widen_pending(ds_current);
    if (ctx.by.mode == 0) {
        if (!widening) gen_fill_outside(v, b->in_first, b->in_last);
        gen.missing = static_cast<int64_t>(ds_N) - (b->in_last - b->in_first + 1);
        if (gen.missing < 0) gen.missing = 0;
    }

    int status = 0;
    int32_t rc;
    if (widening) rc = gen_numeric_widening(b, v, &gen.missing);
    else if (ds_is_numeric(t)) rc = gen_numeric(b, v, &gen.missing);
    else if (t == ST_STRL) rc = gen_strl(b, v, coalesce, &gen.missing, &status);
    else rc = gen_str(b, v, gen.auto_str, &gen.missing, &status);

    if (!status && b->wepgm->rc) status = static_cast<int>(b->wepgm->rc);
    if (!status && b->has_if && b->ifpgm->rc) status = static_cast<int>(b->ifpgm->rc);
    // A string the evaluator stopped building for Break is not a failure.
    if (status && break_flag) return 1;
    if (status) return dm_generate_aside(status);
    if (rc) return rc;
    if (break_flag) return 1;

    const bool last_group = ctx.by.mode == 0 || ctx.by.last_group;
    if (!last_group) return 0;
    if (visible) note_missing_generated(gen.missing);
    dm_move_new_var(gen.before, gen.after);
    ctx.var_mark = static_cast<int32_t>(ds_K);
    ds_order_changed = 1;
    return 0;
}

// ---- replace ------------------------------------------------------------------------------

rep_counts rep;

// One group of replace (the whole range without by): the changes of the
// block's range to variable v, and after the last group the notes.
int32_t rep_group(cmd_ctx& ctx, syn_block* b, uint32_t v, bool promote, bool coalesce, bool visible)
{
    // The type this group starts with: an earlier one may have promoted it.
    const uint16_t t0 = ds_typ[v - 1];
    const int64_t changes_before = rep.changes;

    const rep_end end = rep_run(b, v, promote, coalesce, &rep);
    if (end.rc || end.status) {
        // Nothing of this group stays; the changes of earlier groups of a
        // by run do, and the aside counts them.
        rep.changes = changes_before;
        if (end.rc) return end.rc;
        if (break_flag) return 1;
        return dm_replace_aside(end.status, changes_before);
    }

    if (rep.changes > changes_before) {
        ds_note_var_change(v);
        const int32_t var = static_cast<int32_t>(v);
        dm_sort_cut_vars(&var, 1);
    }

    const bool last_group = ctx.by.mode == 0 || ctx.by.last_group;
    if (visible && last_group) {
        const uint16_t t = ds_typ[v - 1];
        if (t != t0) {
            char name[DS_NAME_SIZE];
            snprintf(name, sizeof name, "%s", ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE);
            dm_note_recast(name, t0, t, false);
        }
        out_set_level(OUT_TEXT);
        out_text("(");
        dm_out_count(rep.changes);
        out_text(" real change");
        out_plural_s(rep.changes);
        out_text("made");
        if (rep.to_missing) {
            out_text(", ");
            dm_out_count(rep.to_missing);
            out_text(" to missing");
        }
        out_text(")\n");
        note_storage(rep.truncated, "truncated");
        note_storage(rep.missing_by_type, "changed to missing");
    }
    if (end.promote_failed) return 903;
    return ctx.in_program ? break_flag : 0;
}

}  // namespace

// ---- Handlers ----------------------------------------------------------------------------

int32_t cmd_generate(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    const bool visible = text_visible();
    const bool later_group = ctx.by.mode == 2;
    if (!later_group) {
        gen = gen_state{};
        read_type_prefix(&ctx.cur);
    }

    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_OPTIONAL,
        .exp = SYN_REQUIRED,
        .by = 0,
        .options = 0,
        .existing = 0,
        .exp_type = 3,
    };
    // A new number's records may wait to widen until its cells are
    // computed, so that the records are moved and filled in one pass (the
    // parser adds the variable); under by the variable is filled a group at
    // a time.
    const ds_widen_later widen(ctx.by.mode == 0 ? ds_current : nullptr);
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    if (later_group) syn_opts_reset(b);

    const bool coalesce = syn_opt_onoff(b, "coalesce", 8, 1) != 0;
    if (!later_group) {
        char before_name[DS_NAME_SIZE + 2], after_name[DS_NAME_SIZE + 2];
        syn_opt_words(b, "before", 1, before_name, sizeof before_name, 1);
        syn_opt_words(b, "after", 1, after_name, sizeof after_name, 1);
        if (before_name[0] && after_name[0]) {
            out_error("before() may not be combined with after()\n");
            return 198;
        }
        const int32_t before = placement(before_name, ctx.var_mark);
        const int32_t after = placement(after_name, ctx.var_mark);
        if (before < 0) return -before;
        if (after < 0) return -after;
        gen.before = static_cast<uint32_t>(before);
        gen.after = static_cast<uint32_t>(after);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    if (b->vl_n < 1) return err_rc(102);
    if (b->vl_n > 1) return err_rc(103);
    const uint32_t v = static_cast<uint32_t>(b->vl_vr[0]);

    if (!later_group) {
        const bool is_string = b->wepgm->result_kind == EXPR_STRING;
        const uint16_t t = ds_typ[v - 1];
        if (t == ST_STRL) {
            gen.auto_str = false;
            if (!is_string) return err_rc(109);
        } else if (gen.auto_str || (is_string && !gen.type_given && ds_is_numeric(t) && set_version >= 800)) {
            // A string whose width follows from its values: it starts as str1.
            char name[DS_NAME_SIZE];
            snprintf(name, sizeof name, "%s", ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE);
            ds_trunc_vars_keep(ds_current, v - 1);
            const int32_t rc = syn_newvar_unchecked(name, 1);
            if (rc) return rc;
            gen.auto_str = true;
            if (!is_string) return err_rc(109);
        } else if (ds_is_numeric(t) == is_string) {
            return err_rc(109);
        }
    }

    // Under by the line is parsed once and the groups filled in turn.
    int32_t rc;
    do rc = gen_group(ctx, b, v, coalesce, visible);
    while (ctx.groups && ctx.groups->next(&rc));
    return rc;
}

int32_t cmd_replace(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    const bool visible = text_visible();
    const bool later_group = ctx.by.mode == 2;

    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_REQUIRED,
        .exp = SYN_REQUIRED,
        .by = 0,
        .options = 0,
        .existing = 1,
        .exp_type = 3,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    if (b->vl_n > 1) return err_rc(103);
    if (later_group) syn_opts_reset(b);

    bool promote = syn_opt_onoff(b, "promote", 1, set_version >= 320) != 0;
    const bool coalesce = syn_opt_onoff(b, "coalesce", 8, 1) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const uint32_t v = static_cast<uint32_t>(b->vl_vr[0]);
    const bool is_string = b->wepgm->result_kind == EXPR_STRING;
    const uint16_t t0 = ds_typ[v - 1];
    if (ds_is_numeric(t0) == is_string) return err_rc(109);

    if (!later_group) rep = rep_counts{};
    // Under by the line is parsed once and the groups changed in turn.
    int32_t rc;
    do rc = rep_group(ctx, b, v, promote, coalesce, visible);
    while (ctx.groups && ctx.groups->next(&rc));
    return rc;
}
