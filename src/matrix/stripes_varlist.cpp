// Stripes and variable lists: a command's variable list written as stripe
// elements, and stripe elements read back as dataset variables with their
// time-series operators.
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "data/dataset.h"
#include "interp/names.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "matrix/stripes.h"
#include "matrix/stripes_pool.h"

// Appends one element for each variable in positions from to to - 1, then "_cons" when cons is
// set. A failure returns at once and leaves the elements already appended in s.
int32_t ms_append_varlist(syn_block* b, ms_stripe* s, const char* eq, int32_t from, int32_t to, int cons)
{
    for (int32_t j = from; j < to; ++j) {
        const int32_t var = syn_var_base(b, j);
        if (var < 1 || static_cast<uint32_t>(var) > ds_K) return err_rc(1000);
        // The operator text, copied before the next call reuses its buffer.
        const std::string op = syn_tsop_text(syn_var_tsop(b, j), 0);
        // Variables count from 1 and names lie in fixed-size slots, so variable 3 starts at 2 *
        // DS_NAME_SIZE. The 64-bit product avoids overflow with many variables.
        if (int32_t rc = ms_append(s, eq, 0, op.c_str(), ds_nam + int64_t(var - 1) * DS_NAME_SIZE)) return rc;
    }
    return cons ? ms_append(s, eq, 0, nullptr, "_cons") : 0;
}

// Adds elements first to end - 1 to the list in b. The range and the room are checked before
// anything is written, but a later error leaves the entries added so far, including the failing
// one, counted in vl_n.
int32_t ms_to_varlist(syn_block* b, const ms_stripe* s, int32_t first, int32_t end, int quiet, int* has_ops)
{
    *has_ops = 0;
    if (first < 0 || end > ms_count(s) || first > end) return err_rc(1000);
    if (int64_t(b->vl_n) + (end - first) > b->vl_cap) return err_rc(103);
    for (int32_t i = first; i < end; ++i) {
        const ms_namerec* r = ms_rec(s, ms_elem_at(s, i)->namerec);
        if (!r || r->kind != MS_TERM_NAME) return 198;
        const int32_t k = b->vl_n++;
        // Zero is the final value for an empty name or "_cons"; with quiet set, a name that is not
        // found gets -1 instead.
        b->vl_vr[k] = 0;
        b->vl_rcp[k] = syn_vl_rec{nullptr, 0};
        const char* name = ms_pool::str(s, r->name);
        if (!*name || strcmp(name, "_cons") == 0) continue;
        // Names are exact from version 8 on; older code may abbreviate.
        int32_t var;
        if (ms_user_version() >= 800) {
            var = syn_var_index(name);
        } else {
            var = syn_var_find(name, 11, 0);
            if (var < 1 || static_cast<uint32_t>(var) > ds_K) var = 0;
        }
        if (var < 1) {
            if (quiet) {
                b->vl_vr[k] = -1;
                continue;
            }
            out_level_scope level(OUT_ERROR);
            out_ovtx("variable {bf}");
            out_write(name, 0);
            out_ovtx("{sf} not found\n");
            return 111;
        }
        b->vl_vr[k] = var;
        b->vl_rcp[k].var = var;
        const char* op = ms_pool::str(s, r->op);
        if (!*op) continue;
        syn_tsop rec{};
        if (int32_t rc = syn_tsop_parse(&rec, op)) return rc;
        // An operator that parses to nothing leaves a plain variable and does not set has_ops.
        if (syn_tsop_empty(&rec)) continue;
        if (int32_t rc = syn_var_set_tsop(b, &rec, k)) return rc;
        *has_ops = 1;
    }
    return 0;
}
