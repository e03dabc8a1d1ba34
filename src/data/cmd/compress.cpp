/*
 * Changes how variables are stored, in two ways: one command passes a list of variable names to
 * dm_compress, the other parses a type and one variable and passes them to dm_recast_var. Both
 * only check the command line and leave the data work to those functions, whose return codes they
 * pass on.
 */
#include "data/cmd/compress.h"

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/compress.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_compress(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const bool coalesce = syn_opt_onoff(b, "coalesce", 8, 1) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    // Without a varlist the parser has listed every variable (but the
    // estimation-sample marker).
    const std::vector<int32_t> vars(b->vl_vr, b->vl_vr + b->vl_n);
    // An empty list is an error even in an empty dataset, because this test comes before the one
    // on ds_N.
    if (vars.empty()) return err_rc(3);
    if (ds_N == 0) return 0;
    // The names are the passes' handles on the variables; the list of them
    // must fit in a command line.
    if (static_cast<int64_t>(vars.size()) * DS_NAME_SIZE > cmd_line_max) return 9802;
    std::vector<std::string> names;
    names.reserve(vars.size());
    for (int32_t v : vars) names.emplace_back(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
    return dm_compress(names, coalesce);
}

int32_t cmd__recast(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    const uint16_t type = syn_storage_type(tok_next(cur, tok_delims_std));
    // A word that is no storage type gives 0 and ends the command before a variable is looked up.
    if (!type) return err_rc(198);
    const std::string name = tok_next(cur, tok_delims_std);
    if (name.empty() || *tok_next(cur, tok_delims_std)) return err_rc(198);
    // Abbreviated names are accepted only while set_varabbrev is on. A negative result is a
    // negated return code.
    const int32_t v = syn_var_find(name.c_str(), 1, !set_varabbrev);
    if (v < 0) return -v;
    // The old type is read before the recast changes it, so that the counter below moves only for
    // a real change: recasting a double to double succeeds without counting.
    const uint16_t old = ds_typ[v - 1];
    if (int32_t rc = dm_recast_var(static_cast<uint32_t>(v), type, ds_N)) return rc;
    if (old != type) ++fmt_change_count;
    return 0;
}
