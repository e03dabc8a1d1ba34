// Callers of the factor-variable layer's table operations (see tlv_fv.h).
#include "trelm/vm/tlv_fv.h"

#include "core/missing.h"

// The null defaults are in place before any start-up code runs, so slots filled early are not
// overwritten.
tl_fv_ops_t tl_fv_ops;

double fv_term_value(fv_toc* t, int32_t col, int32_t obs)
{
    return tl_fv_ops.term_value ? tl_fv_ops.term_value(t, col, obs) : MV_SYS;
}

int32_t fv_toc_add_var(fv_toc* t, const char* name, int32_t var)
{
    // An empty slot answers with the operation's own failure code, so callers need one check for
    // both cases.
    return tl_fv_ops.add_var ? tl_fv_ops.add_var(t, name, var) : 950;
}

fv_toc* fv_toc_dup(const fv_toc* t) { return tl_fv_ops.dup ? tl_fv_ops.dup(t) : nullptr; }

int32_t fv_toc_finish(fv_toc* t) { return tl_fv_ops.finish ? tl_fv_ops.finish(t) : 171; }

fv_toc* fv_toc_new(const char* prefix) { return tl_fv_ops.make ? tl_fv_ops.make(prefix) : nullptr; }

void fv_toc_release(fv_toc* t)
{
    if (tl_fv_ops.release) tl_fv_ops.release(t);
}
