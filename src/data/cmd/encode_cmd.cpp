/*
 * Makes a new numeric variable with value labels from a string variable, or a string variable from
 * a labelled numeric one. Both commands go the same way: encode_parse fills ctx.syn and fetches
 * the new name, the command reads its own options and checks the source variable, and only then is
 * the new variable created and handed to the engine to be filled. ctx.var_mark moves up to the new
 * variable only when the engine succeeds.
 */
#include "data/cmd/encode_cmd.h"

#include <cstring>

#include "core/errors.h"
#include "core/output.h"
#include "data/dataset.h"
#include "data/encode.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Lets the engine ask whether observation o meets the if-condition. The commands pass their
// syn_block as arg, and pass this function only when there is a condition; otherwise the engine
// gets a null pointer.
int encode_keep(void* arg, int64_t o) { return util_if_true_in(static_cast<const syn_block*>(arg), o); }

// The one variable, if, in and the options; the name generate() gives.
int32_t encode_parse(cmd_ctx& ctx, char* newname)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    // The parser accepts a list of variables, so the limit of one is kept here.
    if (b->vl_n > 1) return err_rc(103);
    syn_opt_string(b, "generate", 1, newname, DS_NAME_SIZE);
    if (!newname[0] && !syn_opt_find(b, &ctx.cur, "generate", 1, 1)) {
        return err_rc(198);
    }
    return 0;
}

}  // namespace

int32_t cmd_encode(cmd_ctx& ctx)
{
    char newname[DS_NAME_SIZE] = {};
    if (int32_t rc = encode_parse(ctx, newname)) return rc;
    syn_block* b = &ctx.syn;
    char setname[DS_NAME_SIZE] = {};
    syn_opt_string(b, "label", 1, setname, sizeof setname);
    // On unless the line says noextend.
    const bool extend = syn_opt_onoff(b, "extend", 3, 1) != 0;
    // Must come after the command's own options have been read, since it refuses whatever is left.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    const uint32_t var = static_cast<uint32_t>(b->vl_vr[0]);
    if (!ds_is_string(ds_typ[var - 1]))
        return err_rc(107);
    if (!extend && !setname[0]) {
        out_set_level(OUT_ERROR);
        out_text("noextend option not allowed without label() option\n");
        return 198;
    }
    if (int32_t rc = syn_newvar(newname, ST_LONG)) return rc;
    const uint32_t newvar = ds_K;
    // Without label() the set takes the new variable's name: generate(x) alone uses a set named x.
    const char* set = setname[0] ? setname : newname;
    const int32_t rc = dm_encode(var, newvar, set, extend, b->in_first, b->in_last, b->has_if ? encode_keep : nullptr, b);
    if (rc) return rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}

int32_t cmd_decode(cmd_ctx& ctx)
{
    char newname[DS_NAME_SIZE] = {};
    if (int32_t rc = encode_parse(ctx, newname)) return rc;
    syn_block* b = &ctx.syn;
    const int32_t maxlength = syn_opt_int(b, "maxlength", 4, 32000);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = syn_check_range("maxlength()", maxlength, 1, 32000)) return rc;
    const uint32_t var = static_cast<uint32_t>(b->vl_vr[0]);
    if (!ds_is_numeric(ds_typ[var - 1])) return err_rc(108);
    // ds_lbl and ds_nam are flat tables with DS_NAME_SIZE bytes per variable, and variables count
    // from 1, so variable 3 starts at 2 * DS_NAME_SIZE. An empty entry means that no value label
    // is attached.
    const char* vlname = ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
    if (!vlname[0]) return err_name(6, ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE);
    // A variable can carry the name of a set that is not defined, so the name alone is not enough.
    if (!vl_find(vlname)) {
        out_set_level(OUT_ERROR);
        out_text("value label ");
        return err_not_found(vlname);
    }
    if (int32_t rc = syn_newvar(newname, dm_decode_type(vlname, maxlength))) return rc;
    const uint32_t newvar = ds_K;
    const uint16_t type = ds_typ[newvar - 1];
    // The code of a str type is its width, so type 12 gives 12; for another string type the limit
    // from maxlength() is used.
    const int32_t width = ds_is_str(type) ? type : maxlength;
    const int32_t rc = dm_decode(var, newvar, vlname, width, b->in_first, b->in_last, b->has_if ? encode_keep : nullptr, b);
    if (rc) return rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}
