// The arity probe of support/arity_probe.h for the machine's built-ins:
// each handler runs with its arguments on the operand stack as compiled code
// leaves them, each argument tried with plain values of several kinds, and
// the slots around them traps. An argument frame that answers an argument
// not given with a default never touches its slot, so the probe also reads
// what such frames note of the arguments asked for (tl_arg_reach). The
// current dataset and the table of built-ins are the caller's to set up.
#pragma once
#include <climits>
#include <cstring>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "support/arity_probe.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_row.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace tl_arity {

namespace ap = arity_probe;

// The kinds of value an argument is tried with, in this order.
constexpr int32_t AR_KINDS = 8;

inline tl_matrix* ar_reals(int32_t rows, int32_t cols, std::initializer_list<double> xs)
{
    tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
    int k = 0;
    for (double x : xs) static_cast<double*>(v->data)[k++] = x;
    return v;
}

inline tl_matrix* ar_texts(int32_t rows, std::initializer_list<const char*> ss)
{
    tl_matrix* v = tl_new_matrix(TL_STRING, rows, 1);
    int k = 0;
    for (const char* s : ss) tl_str_set(static_cast<void**>(v->data), k++, s, static_cast<int64_t>(strlen(s)));
    return v;
}

// A new value of kind k: a real scalar, a string scalar, a real 2 x 2, a
// real column and row, a string column, a complex scalar, an empty real.
inline tl_matrix* ar_value_of(int32_t k)
{
    switch (k) {
    case 0: return tl_new_real(1);
    case 1: return ar_texts(1, {"a"});
    case 2: return ar_reals(2, 2, {2, 1, 1, 2});
    case 3: return ar_reals(2, 1, {1, 2});
    case 4: return ar_reals(1, 2, {1, 2});
    case 5: return ar_texts(2, {"a", "b"});
    case 6: {
        tl_matrix* v = tl_new_matrix(TL_COMPLEX, 1, 1);
        static_cast<double*>(v->data)[0] = 1;
        static_cast<double*>(v->data)[1] = 1;
        return v;
    }
    default: return tl_new_matrix(TL_REAL, 0, 0);
    }
}

constexpr int32_t AR_ABOVE = 3, AR_BELOW = 2;

// Fills the operand stack as compiled code leaves it for n arguments of the
// kinds given (a kind below 0: a trap in the argument's slot), over below
// traps (the pages n + above on); the caller traps the slots above.
inline void ar_push_args(ap::traps& t, int32_t n, int32_t above, int32_t below, const int32_t* kind)
{
    tl_stk.top = tl_stk.base;
    for (int32_t j = below - 1; j >= 0; --j) *++tl_stk.top = t.trap(n + above + j);
    for (int32_t i = 0; i < n; ++i) {
        if (kind[i] < 0) {
            *++tl_stk.top = t.trap(i);
        } else {
            tl_matrix* v = ar_value_of(kind[i]);
            v->lc = 1;  // the stack's reference, as a push gives it
            *++tl_stk.top = v;
        }
    }
}

// Probes handler fn with n arguments in a child: the outcome. A handler
// that asks a defaulting reader (tl_arg_reach) for an argument past most,
// the most its row allows, reads past its last declared argument as well.
inline int ar_probe(tl_builtin_fn fn, int32_t n, int32_t most, const std::string& dir)
{
    return ap::in_child(n + AR_ABOVE + AR_BELOW, dir, 20, [&](ap::traps& t) {
        return ap::search(n, AR_ABOVE, AR_KINDS, 300, [&](const int32_t* kind, bool* refused) {
            tl_errcode = 0;
            tl_regs.bi_name = nullptr;
            ar_push_args(t, n, AR_ABOVE, AR_BELOW, kind);
            for (int32_t j = 0; j < AR_ABOVE; ++j) tl_stk.top[1 + j] = t.trap(n + j);
            int32_t reach = 0;
            tl_arg_reach = &reach;
            const int32_t page = ap::run_guarded([&] { fn(n); });
            tl_arg_reach = nullptr;
            *refused = tl_errcode != 0;
            return reach > most ? n : page;
        });
    });
}

// Probes each built-in of rows once (a second name shares its number) at
// every count its row allows (a row of any count at its least three): a line
// for each count at which the handler is not clean.
inline std::vector<std::string> ar_probe_rows(std::span<const tlb_row> rows, const std::string& dir)
{
    std::vector<std::string> faults;
    std::set<int32_t> seen;
    for (const tlb_row& r : rows) {
        if (!seen.insert(r.number).second) continue;
        const int32_t hi = r.max_args == TL_ANY_ARGS ? r.min_args + 2 : r.max_args;
        for (int32_t n = r.min_args; n <= hi; ++n) {
            const int32_t most = r.max_args == TL_ANY_ARGS ? INT32_MAX : r.max_args;
            const int o = ar_probe(tl_builtin_table[r.number], n, most, dir);
            if (o != ap::CLEAN)
                faults.push_back(std::string(r.name) + "() with " + std::to_string(n) + " argument(s) " +
                                 ap::outcome_text(o));
        }
    }
    return faults;
}

}  // namespace tl_arity
