// Operator handlers run on hand-made operands: each case pushes its
// operands as the arguments of a one-instruction function and runs it, so
// the handler sees them exactly as compiled code would leave them.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "support/output_capture.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_vm_fixture.h"
#include "trelm/vm/tlv_opcodes.h"

// Missing values the operator tests use.
namespace tl_ops_test {
inline constexpr double M = MV_SYS;
inline const double MA = mv_ext(1);
inline const double MB = mv_ext(2);
}  // namespace tl_ops_test

// The number compiled code calls the built-in name by (-1: no such built-in).
inline int32_t builtin_number(const char* name)
{
    for (const tlb_row& r : tlb_all_rows())
        if (std::strcmp(r.name, name) == 0) return r.number;
    return -1;
}

class TlOperators : public TlVm {
protected:
    struct outcome {
        int32_t code;     // first error code of the run, 0 on success
        std::string out;  // what the error report printed
        tl_matrix* v;     // the result on top, NULL after an error
    };

    // Runs opcode op on the operands (left first). A held operand gets a
    // second reference for the run, as a variable would hold it.
    outcome apply(int32_t op, std::initializer_list<tl_matrix*> operands, std::initializer_list<tl_matrix*> held = {})
    {
        return run_code({1420, 1420, op, TL_OP_RET}, operands, held);
    }
    // Runs code as a function whose arguments are the operands, pushed left
    // first; held operands as in apply(). With fail_at set, the run's
    // allocation of that number (1 the first) is refused.
    outcome run_code(const std::vector<int32_t>& code, std::initializer_list<tl_matrix*> operands,
                     std::initializer_list<tl_matrix*> held, int32_t fail_at = 0)
    {
        tl_function* f = make_fn("f", code);
        for (tl_matrix* h : held) ++h->lc;
        output_capture cap(200);
        tl_call_depth = 0;
        for (tl_matrix* a : operands) tl_push(a);
        tl_call_depth = -1;
        tl_errcode = tl_first_errcode = 0;
        tl_regs.bi_name = nullptr;
        if (fail_at) mem_fail_countdown = fail_at;
        tl_run_function(f, static_cast<int32_t>(operands.size()));
        if (fail_at) mem_fail_countdown = 0;
        tl_fn_destroy(f);
        outcome r{tl_first_errcode, cap.text(), nullptr};
        if (r.code == 0) r.v = top();
        tl_errcode = 0;
        return r;
    }
    // Runs built-in h on args as a one-line function's call would; fail_at
    // as in run_code().
    outcome call_builtin(int32_t h, std::initializer_list<tl_matrix*> args, int32_t fail_at = 0)
    {
        const auto m = static_cast<int32_t>(args.size());
        return run_code({1420, 1420, TL_OP_BUILTIN, h, m, TL_OP_RET}, args, {}, fail_at);
    }
    // Drops the extra references apply() gave to held operands.
    static void let_go(std::initializer_list<tl_matrix*> held)
    {
        for (tl_matrix* h : held) tl_release(h);
    }

    // A value made outside any call would count as held: operands start
    // with no holder, as a just-computed temporary does.
    static tl_matrix* real(double x)
    {
        tl_matrix* v = tl_new_real(x);
        v->lc = 0;
        return v;
    }
    static tl_matrix* reals(int32_t rows, int32_t cols, std::initializer_list<double> xs)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
        int64_t k = 0;
        for (double x : xs) static_cast<double*>(v->data)[k++] = x;
        return v;
    }
    // Pairs (re, im) in row-major order.
    static tl_matrix* cx(int32_t rows, int32_t cols, std::initializer_list<std::pair<double, double>> zs)
    {
        tl_matrix* v = tl_new_matrix(TL_COMPLEX, rows, cols);
        const int64_t n = int64_t(rows) * cols;
        int64_t k = 0;
        for (auto [re, im] : zs) {
            static_cast<double*>(v->data)[k] = re;
            static_cast<double*>(v->data)[n + k] = im;
            ++k;
        }
        return v;
    }
    static tl_matrix* cx1(double re, double im) { return cx(1, 1, {{re, im}}); }
    static tl_matrix* strs(int32_t rows, int32_t cols, std::initializer_list<const char*> ss)
    {
        tl_matrix* v = tl_new_matrix(TL_STRING, rows, cols);
        int64_t k = 0;
        for (const char* s : ss) tl_str_set(static_cast<void**>(v->data), k++, s, static_cast<int64_t>(strlen(s)));
        return v;
    }
    static tl_matrix* str(const char* s) { return strs(1, 1, {s}); }

    static std::vector<double> parts(const tl_matrix* v)
    {
        int64_t n = int64_t(v->u1) * v->u2 * (v->cu2 == TL_COMPLEX ? 2 : 1);
        const auto* x = static_cast<const double*>(v->data);
        return std::vector<double>(x, x + n);
    }
    static std::string str_at(const tl_matrix* v, int64_t k)
    {
        const void* s = static_cast<void**>(v->data)[k];
        return std::string(tl_str_bytes(s), tl_str_len(s));
    }
};
