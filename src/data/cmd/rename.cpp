#include "data/cmd/rename.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/cmd/delims.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

// An existing varlist and nothing else.
int32_t parse_varlist(tok_cursor* cur, syn_block* b)
{
    static constexpr syn_cmd_spec line_spec{
        .tsops = SYN_REFUSED,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .by = SYN_REFUSED,
        .options = SYN_REFUSED,
        .existing = 1,
    };
    return syn_parse_as(cur, b, line_spec);
}

}  // namespace

int32_t cmd_rename(cmd_ctx& ctx)
{
    if (err_by_active) return err_rc(190);
    tok_cursor* cur = &ctx.cur;
    const char* word = tok_next(cur, dm_delims_no_tilde());
    if (!*word) return err_required("varname");
    const int32_t var = syn_var_lookup(word);
    if (var < 0) return -var;
    // A name is one word up to a blank, quote, comma or bracket, so that a
    // bad character shows in the name's message.
    char new_name[TOK_MAX + 1];
    tok_next_into(cur, new_name, tok_delims_word, 0, 0);
    if (!new_name[0]) return err_required("varname");
    if (int32_t rc = syn_check_name(new_name, 1)) return rc;
    if (const char* extra = tok_next(cur, tok_delims_std); *extra) return err_not_allowed(extra);
    return dm_rename_var(static_cast<uint32_t>(var), new_name);
}

int32_t cmd__order(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    if (int32_t rc = parse_varlist(&ctx.cur, b)) return rc;
    // Repeated names count once, at their first place.
    std::vector<uint8_t> seen(ds_K + 1, 0);
    int32_t n = 0;
    for (int32_t i = 0; i < b->vl_n; ++i) {
        const int32_t v = b->vl_vr[i];
        if (seen[static_cast<size_t>(v)]) continue;
        seen[static_cast<size_t>(v)] = 1;
        b->vl_vr[n] = v;
        if (b->vl_rcp) b->vl_rcp[n] = b->vl_rcp[i];
        ++n;
    }
    b->vl_n = n;
    // Moving the j-th listed variable to place j renumbers the block's list,
    // so the later entries still name the variables that were listed.
    for (int32_t j = 0; j < n; ++j)
        ds_move_var(ds_current, static_cast<uint32_t>(b->vl_vr[j]), static_cast<uint32_t>(j + 1), b, 1);
    return 0;
}

int32_t cmd_move(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    if (int32_t rc = parse_varlist(&ctx.cur, b)) return rc;
    if (b->vl_n < 2) return err_rc(102);
    if (b->vl_n > 2) return err_rc(103);
    ds_move_var(ds_current, static_cast<uint32_t>(b->vl_vr[0]), static_cast<uint32_t>(b->vl_vr[1]), b, 0);
    return 0;
}
