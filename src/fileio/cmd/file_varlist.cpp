/*
 * Runs the ordinary varlist parser over a temporary view of the file's names, then copies the
 * positions it found out to the caller.
 */
#include "fileio/cmd/file_varlist.h"

#include <memory>

#include "core/tokenizer.h"
#include "data/varnames.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t file_varlist_parse(tok_cursor* cur, const char* names, const uint16_t* types, int32_t K,
                           std::vector<int32_t>* vars, bool* named)
{
    // While the view lives, the parser's lookups see the file's names.
    const ds_names_view view(names, types, static_cast<uint32_t>(K));
    auto b = std::make_unique<syn_block>();
    syn_zero(b.get());
    static constexpr syn_cmd_spec line_spec{.tsops = SYN_REFUSED, .factor_vars = SYN_REFUSED, .existing = 1};
    syn_cmd_spec_apply(b.get(), line_spec);
    // The parser writes into these local arrays, so the result must be copied before they go.
    std::vector<int32_t> vr(static_cast<size_t>(K) + 1);
    std::vector<syn_vl_rec> rcp(static_cast<size_t>(K) + 1);
    b->vl_vr = vr.data();
    b->vl_rcp = rcp.data();
    b->vl_cap = K + 1;
    if (int32_t rc = syn_parse_varlist(cur, b.get(), K)) return rc;
    // Only the first vl_n slots are the list; on a parse error vars and named stay untouched.
    vars->assign(vr.begin(), vr.begin() + b->vl_n);
    *named = b->has_vl != 0;
    return 0;
}
