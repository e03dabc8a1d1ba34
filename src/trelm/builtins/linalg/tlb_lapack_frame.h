// The frame the LAPACK built-ins share: argument access and checks in the
// order the handlers give them, and the end of a successful call.
#pragma once
#include <cstdint>

#include "core/events.h"
#include "numeric/lapack_bridge.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace tlb_la {

inline bool fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// Argument k (1-based) of argc.
inline tl_matrix* arg(int32_t argc, int32_t k) { return static_cast<tl_matrix*>(tl_stk.top[k - argc]); }

inline bool numeric(const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; }

// A numeric array: not a function 3102, a view 3103, not numeric 3251.
inline bool check_array(const tl_matrix* v)
{
    if (tl_is_function(v)) return fail(3102);
    if (v->cu3 != 0) return fail(3103);
    if (!numeric(v)) return fail(3251);
    return true;
}

// An array of any type: not a function 3102, a view 3103.
inline bool check_plain(const tl_matrix* v)
{
    if (tl_is_function(v)) return fail(3102);
    if (v->cu3 != 0) return fail(3103);
    return true;
}

inline double* data(tl_matrix* v) { return static_cast<double*>(v->data); }

// Whether a guarded call came back early: the library stopped, or Break
// was pressed while it ran.
inline bool unwound(const lapack_guard& g) { return g.status() != 0 || break_flag != 0; }

// Pops the arguments and pushes the empty placeholder or a real scalar.
inline void finish(int32_t argc)
{
    for (int32_t i = 0; i < argc; ++i) tl_pop();
    tl_push_empty();
    tl_regs.bi_name = nullptr;
}
inline void finish_value(int32_t argc, double value)
{
    for (int32_t i = 0; i < argc; ++i) tl_pop();
    tl_push_real(&value);
    tl_regs.bi_name = nullptr;
}

}  // namespace tlb_la
