// The operand stack, the dispatch loop and the opcodes of calls, returns,
// literals and argument checks.
#include "core/mem_alloc.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_ops_class.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "data/strl.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/vm/tlv_display.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_ops_arith.h"
#include "trelm/vm/tlv_ops_core.h"
#include "trelm/vm/tlv_ops_mul.h"
#include "trelm/vm/tlv_ops_ew.h"
#include "trelm/vm/tlv_ops_rel.h"
#include "trelm/vm/tlv_ops_sub.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

tl_stack tl_stk = {};
const tl_builtin_fn* tl_builtin_table = nullptr;
const uint32_t* tl_builtin_views_as_arrays = nullptr;
const char* const* tl_builtin_names = nullptr;
int32_t tl_builtin_count = 0;

namespace {

tl_vm_regs& R = tl_regs;

// What a Trelm-to-Trelm call saves of its caller. The more-restore flag is
// not among them: it belongs to the statement, so that setmoreonexit()
// called inside a function still takes effect when the statement ends.
struct saved_regs {
    const int32_t* ip;
    tl_function* fn;
    void** frame;
    int32_t nargs;
    int32_t depth;
    int32_t line;
    int32_t version;
    int32_t caller_version;
    uint8_t lookup_ctx;
};
std::vector<saved_regs> frames;

[[gnu::always_inline]] inline void release(void* v)
{
    if (--static_cast<tl_matrix*>(v)->lc <= 0) tl_free_value(v);
}

inline int push_ref(void* v)
{
    if (++tl_stk.top >= tl_stk.limit) {
        --tl_stk.top;
        tl_errcode = 3998;
        return 1;
    }
    *tl_stk.top = v;
    ++static_cast<tl_matrix*>(v)->lc;
    return 0;
}

// Pushes a value just made (count 0); destroys it when the push fails.
inline int push_new(tl_matrix* v)
{
    if (!v) return 1;
    if (push_ref(v)) {
        tl_free_matrix(v);
        return 1;
    }
    return 0;
}

// A 1 x 1 real array. No function object passes, though both share the
// header's layout: a function's byte length is four times its word count,
// so 8 bytes go with 2 words and never with the 1 that u1 would read.
[[gnu::always_inline]] inline bool real1(const tl_matrix* v)
{
    return v->len == 8 && v->u1 == 1 && v->u2 == 1 && v->cu2 == TL_REAL && v->cu3 == 0;
}

// A real array with at least one element and exactly its elements' bytes;
// a function never passes, since 4 x words cannot equal 8 x words x rtype.
inline bool real_array(const tl_matrix* v)
{
    const int64_t n = int64_t(v->u1) * v->u2;
    return v->cu2 == TL_REAL && v->cu3 == 0 && n > 0 && v->len == static_cast<uint64_t>(n) * 8;
}
static_assert(offsetof(tl_function, len) == offsetof(tl_matrix, len));
static_assert(offsetof(tl_function, nwords) == offsetof(tl_matrix, u1));

[[gnu::always_inline]] inline double& real_of(tl_matrix* v) { return *static_cast<double*>(v->data); }

// The two operands on top give way to r, which one of them may be.
inline void pop2_replace(tl_matrix* r)
{
    void* b = tl_stk.top[0];
    void* a = tl_stk.top[-1];
    --tl_stk.top;
    *tl_stk.top = r;
    if (r == a) {
        release(b);
    } else if (r == b) {
        release(a);
    } else {
        ++r->lc;
        release(b);
        release(a);
    }
}

// The same services for the dispatch loop, which keeps the top in a
// register of its own: a value freed here may run destructors, Trelm code
// that uses the stack, so the top is written back first.
[[gnu::always_inline]] inline void release_at(void** top, void* v)
{
    if (--static_cast<tl_matrix*>(v)->lc <= 0) [[unlikely]] {
        tl_stk.top = top;
        tl_free_value(v);
    }
}

[[gnu::always_inline]] inline void push_ref_at(void**& top, void* v)
{
    if (top + 1 >= tl_stk.limit) [[unlikely]] {
        tl_errcode = 3998;
        return;
    }
    *++top = v;
    ++static_cast<tl_matrix*>(v)->lc;
}

inline void push_new_at(void**& top, tl_matrix* v)
{
    if (!v) return;
    if (top + 1 >= tl_stk.limit) [[unlikely]] {
        tl_errcode = 3998;
        tl_free_matrix(v);
        return;
    }
    *++top = v;
    ++v->lc;
}

[[gnu::always_inline]] inline void pop2_replace_at(void**& top, tl_matrix* r)
{
    void* b = top[0];
    void* a = top[-1];
    --top;
    *top = r;
    if (r == a) {
        release_at(top, b);
    } else if (r == b) {
        release_at(top, a);
    } else {
        ++r->lc;
        release_at(top, b);
        release_at(top, a);
    }
}

// The result of a scalar operator: an operand that only the stack holds
// (left first), else a new scalar; null after a failed allocation.
inline tl_matrix* scalar_result(tl_matrix* a, tl_matrix* b)
{
    return a->lc == 1 ? a : b->lc == 1 ? b : tl_new_scalar();
}

[[gnu::always_inline]] inline bool is_order_op(int32_t op) { return op == TL_OP_LT || op == TL_OP_LE || op == TL_OP_GT || op == TL_OP_GE; }

// The relation of ordering opcode op between two reals.
[[gnu::always_inline]] inline bool order_holds(int32_t op, double x, double y)
{
    switch (op) {
    case TL_OP_LT: return x < y;
    case TL_OP_LE: return x <= y;
    case TL_OP_GT: return x > y;
    default: return x >= y;
    }
}

inline void pop_release()
{
    void* v = *tl_stk.top--;
    release(v);
}

inline void count_step()
{
    util_poll_tick();
    if (break_flag) tl_errcode = TL_ERR_BREAK;
}

// Enters f with its m arguments on top of the stack.
void enter(tl_function* f, int32_t m)
{
    f->name->stamp = tl_generation;
    R.frame = m > 0 ? tl_stk.top - (m - 1) : tl_stk.top + 1;
    ++tl_call_depth;
    R.fn = f;
    R.nargs = m;
    R.code = f->code;
    R.caller_version = R.version;
    R.ip = R.code + 2;
    if (f->nwords < 3) {
        R.ip = R.code;
        tl_errcode = 3999;  // no instruction to run
        return;
    }
    R.version = f->code[1];
    if (tl_call_depth > TL_MAX_DEPTH) tl_errcode = 3998;
    f->name->stamp = tl_generation;
}

// The result on top replaces the frame.
void do_return()
{
    tl_errcode = 0;
    void** fb = R.frame;
    if (tl_stk.top < fb) {
        tl_errcode = 3999;  // a return with no value of its own
        return;
    }
    void* r = *tl_stk.top--;
    while (tl_stk.top >= fb) pop_release();
    *fb = r;
    tl_stk.top = fb;
    auto* v = static_cast<tl_matrix*>(r);
    if (tl_call_depth > 0 && v->lvl == tl_call_depth && !tl_is_function(v)) {
        // A local of the returning function becomes a nameless value of
        // its caller.
        free(v->name);
        v->name = nullptr;
        --v->lvl;
    }
}

void do_error_exit()
{
    if (tl_first_errcode == 0) tl_first_errcode = tl_errcode;
    tl_report_error();
    while (tl_stk.top >= R.frame) pop_release();
}

// Saves the caller and enters g; false when Break stopped the call.
bool call_enter(tl_function* g, int32_t m)
{
    frames.push_back({R.ip, R.fn, R.frame, R.nargs, tl_call_depth, R.line, R.version, R.caller_version,
                      R.lookup_ctx});
    count_step();
    if (tl_errcode) {
        frames.pop_back();
        return false;
    }
    R.line = 0;
    R.lookup_ctx = g->name && g->name->ctx ? 1 : 0;
    enter(g, m);
    return true;
}

void resume_caller()
{
    const saved_regs s = frames.back();
    frames.pop_back();
    R.ip = s.ip;
    R.fn = s.fn;
    R.frame = s.frame;
    R.nargs = s.nargs;
    tl_call_depth = s.depth;
    R.line = s.line;
    R.version = s.version;
    R.caller_version = s.caller_version;
    R.lookup_ctx = s.lookup_ctx;
    R.code = R.fn->code;
    R.bi_name = nullptr;
    count_step();
}

// Calls callee with m arguments below it: a definition builds its value,
// a compiled function is entered (true: the loop continues in its body).
bool call(void* callee, int32_t m)
{
    if (!tl_is_function(callee)) {
        tl_errcode = 3101;
        return false;
    }
    auto* g = static_cast<tl_function*>(callee);
    if (g->rtype == -1) {
        tl_call_structdef(g, m);
        return false;
    }
    if (g->rtype == -2) {
        tl_call_classdef(g, m);
        return false;
    }
    return call_enter(g, m);
}

void nargs_msg(const char* text) { tl_fail_msg(3001, text); }

// ---- Opcodes of this module (handlers get ip on the opcode) ---------------

void op_ret_void()
{
    if (push_new(tl_new_matrix(TL_REAL, 0, 0)) == 0) tl_errcode = TL_ERR_RETURN;
}

void op_nargs()
{
    int32_t n = *++R.ip;
    if (R.nargs == n) return;
    char text[100];
    snprintf(text, sizeof text, "expected %d arguments but received %d", n, R.nargs);
    nargs_msg(text);
}

void op_nargs_range()
{
    int32_t lo = R.ip[1], hi = R.ip[2];
    R.ip += 2;
    if (R.nargs >= lo && R.nargs <= hi) return;
    char text[100];
    snprintf(text, sizeof text, "expected %d to %d arguments but received %d", lo, hi, R.nargs);
    nargs_msg(text);
}

void op_push_real()
{
    double x;
    memcpy(&x, R.code + *++R.ip, sizeof x);
    push_new(tl_new_real(x));
}

void op_push_imag()
{
    double x;
    memcpy(&x, R.code + *++R.ip, sizeof x);
    tl_matrix* z = tl_new_matrix(TL_COMPLEX, 1, 1);
    if (!z) return;
    static_cast<double*>(z->data)[0] = 0;
    static_cast<double*>(z->data)[1] = x;
    push_new(z);
}

void op_push_str()
{
    int32_t w = *++R.ip;
    const int32_t* p = R.code + w;
    const char* text = reinterpret_cast<const char*>(p + 1);
    tl_push_str(text, static_cast<int64_t>(strnlen(text, static_cast<size_t>(p[0]) * 4)));
}

void op_push_empty() { push_new(tl_new_matrix(TL_REAL, 0, 0)); }
void op_push_zero() { push_new(tl_new_real(0)); }
void op_push_one() { push_new(tl_new_real(1)); }
void op_push_missing() { push_new(tl_new_real(MV_SYS)); }
void op_push_null() { push_new(tl_new_matrix(TL_POINTER, 1, 1)); }
void op_dup() { push_ref(*tl_stk.top); }
void op_nop1() { ++R.ip; }
void op_version() { R.version = *++R.ip; }

void op_line()
{
    count_step();
    R.line = *++R.ip;
}

}  // namespace

// The loop runs opcodes 1 to 12 itself; their table entries stay
// "unimplemented" so that nothing else runs them out of the loop.
tl_op_handler tl_op_table[TL_OP_COUNT + 1];
namespace {
struct table_init {
    table_init()
    {
        tl_op_handler* t = tl_op_table;
        for (int i = 0; i < TL_OP_COUNT; ++i) t[i] = tl_op_unimplemented;
        t[TL_OP_COUNT] = nullptr;
        t[TL_OP_RET_VOID] = op_ret_void;
        t[TL_OP_NARGS_RANGE] = op_nargs_range;
        t[TL_OP_PUSH_REAL] = op_push_real;
        t[TL_OP_PUSH_IMAG] = op_push_imag;
        t[TL_OP_PUSH_STR] = op_push_str;
        t[TL_OP_PUSH_EMPTY] = op_push_empty;
        t[TL_OP_PUSH_ZERO] = op_push_zero;
        t[TL_OP_PUSH_ONE] = op_push_one;
        t[TL_OP_PUSH_MISSING] = op_push_missing;
        t[TL_OP_PUSH_NULL] = op_push_null;
        t[TL_OP_DUP] = op_dup;
        t[TL_OP_NOP1] = op_nop1;
        t[TL_OP_VERSION] = op_version;
        t[TL_OP_LINE] = op_line;
        tl_ops_core_fill(t);
        tl_calls_fill(t);
        tl_ops_class_fill(t);
        t[TL_OP_DISPLAY] = tl_display;
        tl_ops_arith_fill(t);
        tl_ops_rel_fill(t);
        tl_ops_sub_fill(t);
        tl_ops_mul_fill(t);
        tl_ops_ew_fill(t);
        for (int i = TL_OP_JMP; i <= TL_OP_NEED_SCALAR; ++i) t[i] = tl_op_unimplemented;
    }
} table_init_once;
}  // namespace

void tl_op_unimplemented() { tl_errcode = 3997; }

bool tl_is_function(const void* p) { return obj_kind_of(p) == TL_KIND_FUNCTION; }

void tl_count_step() { count_step(); }

int tl_stack_init(int on)
{
    if (!on) {
        free(tl_stk.base);
        tl_stk = {};
        std::vector<saved_regs>().swap(frames);
        return 0;
    }
    if (tl_stk.base) return 0;
    auto** base = static_cast<void**>(mem_alloc(int64_t(TL_STACK_SLOTS) * sizeof(void*)));
    if (!base) return 1;
    memset(base, 0, sizeof(void*) * TL_STACK_SLOTS);
    tl_stk.base = base;
    tl_stk.top = base;
    tl_stk.limit = base + TL_STACK_SLOTS;
    frames.reserve(TL_MAX_DEPTH + 64);
    return 0;
}

int tl_push(void* v) { return push_ref(v); }
void tl_pop() { pop_release(); }

tl_matrix* tl_push_empty()
{
    tl_matrix* v = tl_new_matrix(TL_REAL, 0, 0);
    return push_new(v) ? nullptr : v;
}

int tl_push_real(const double* x) { return push_new(tl_new_real(*x)); }
int tl_push_int(int32_t i) { return push_new(tl_new_real(i)); }
int tl_push_int2(int32_t i) { return push_new(tl_new_real(i)); }

int tl_push_str(const char* bytes, int64_t n)
{
    tl_matrix* v = tl_new_matrix(TL_STRING, 1, 1);
    if (!v) return 1;
    if (tl_str_set(static_cast<void**>(v->data), 0, bytes, n)) {
        tl_free_matrix(v);
        return 1;
    }
    return push_new(v);
}

int tl_push_strl(const strl_gso* s)
{
    int64_t n = 0;
    const char* text = s && !strl_is_status(s) ? strl_gso_text(s, &n) : "";
    return tl_push_str(text, n);
}

// Text and binary long strings have a typed header; the same reader serves.
int tl_push_strl_text(const strl_gso* s) { return tl_push_strl(s); }

int tl_push_strl_n(const strl_gso* s, int64_t n)
{
    int64_t len = 0;
    const char* text = s && !strl_is_status(s) ? strl_gso_text(s, &len) : "";
    if (n > 0 && n < len) len = n;
    return tl_push_str(text, len);
}

void tl_pop2_push(void* result)
{
    void* b = *tl_stk.top--;
    void* a = *tl_stk.top;
    *tl_stk.top = result;
    ++static_cast<tl_matrix*>(result)->lc;
    release(b);
    release(a);
}

void tl_pop2_replace(void* result)
{
    void* b = tl_stk.top[0];
    void* a = tl_stk.top[-1];
    if (result == a) {
        pop_release();
    } else if (result == b) {
        --tl_stk.top;
        *tl_stk.top = b;
        release(a);
    } else {
        tl_pop2_push(result);
    }
}

bool tl_operands_as_arrays(int32_t n)
{
    for (void** slot = tl_stk.top - (n - 1); slot <= tl_stk.top; ++slot) {
        if (tl_is_function(*slot)) continue;
        auto* v = static_cast<tl_matrix*>(*slot);
        if (v->cu3 == 0) continue;
        tl_matrix* a = tl_dup(v);
        if (!a) return false;
        a->lc = 1;
        *slot = a;
        release(v);
    }
    return true;
}

namespace {

// A view among a built-in's arguments and the array of its cells that the
// handler got in its place, with the array's header as it was handed over.
struct vm_stand_in {
    tl_matrix* view;
    tl_matrix* array;
    int64_t slot;  // from the stack's base
    void* data;
    int32_t rows, cols;
    int16_t type;
};

bool vm_same_element(const tl_matrix* a, const tl_matrix* view, int64_t k)
{
    if (a->cu2 == TL_STRING) {
        char buf[TL_VIEW_STRBUF];
        const void* e = static_cast<void* const*>(a->data)[k];
        const std::string cell = tl_view_get_str_lin(view, k, buf);
        return cell.size() == size_t(tl_str_len(e)) && memcmp(cell.data(), tl_str_bytes(e), cell.size()) == 0;
    }
    const double x = static_cast<const double*>(a->data)[k], c = tl_view_get_lin(view, k);
    return x == c || (x != x && c != c) || memcmp(&x, &c, sizeof x) == 0;
}

// The elements the handler changed in the stand-in, in place: those that
// differ from the view's cells. Read before any stand-in goes back, so that
// two views onto the same cells each see the cells as they were handed over.
std::vector<int64_t> vm_changed(const vm_stand_in& s)
{
    std::vector<int64_t> changed;
    const int64_t n = int64_t(s.array->u1) * s.array->u2;
    for (int64_t k = 0; k < n; ++k)
        if (!vm_same_element(s.array, s.view, k)) changed.push_back(k);
    return changed;
}

bool vm_in_place(const vm_stand_in& s)
{
    const tl_matrix* a = s.array;
    return a->cu3 == 0 && a->data == s.data && a->u1 == s.rows && a->u2 == s.cols && a->cu2 == s.type;
}

// What the handler left in the stand-in goes back to its view: the elements
// changed in place to the view's cells, or a new value that the view
// becomes; false when it changed elements of an op.var view, whose cells
// take no writes.
bool vm_give_back(const vm_stand_in& s, const std::vector<int64_t>& changed)
{
    tl_matrix* a = s.array;
    tl_matrix* v = s.view;
    if (vm_in_place(s)) {
        // A view passed twice that the other stand-in has made a value of
        // already keeps that value.
        if (v->cu3 == 0) return true;
        const bool writable = v->cu3 == TL_VIEW_RANGE || v->cu3 == TL_VIEW_LIST;
        if (!changed.empty() && !writable) return false;
        for (const int64_t k : changed) {
            if (a->cu2 == TL_STRING) {
                const void* e = static_cast<void* const*>(a->data)[k];
                const std::string text(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
                tl_view_put_str(v, static_cast<int32_t>(k / a->u2), static_cast<int32_t>(k % a->u2), text.c_str());
            } else {
                tl_view_put_lin(v, k, static_cast<const double*>(a->data)[k]);
            }
        }
        return true;
    }
    // A new value: the view becomes it, as a copy would have; the result
    // on the stack, when it is the stand-in, is the view from now on.
    tl_swap_contents(v, a);
    if (tl_stk.top > tl_stk.base && *tl_stk.top == a) {
        *tl_stk.top = v;
        ++v->lc;
        --a->lc;
    }
    return true;
}

}  // namespace

void tl_call_builtin(int32_t h, int32_t m)
{
    const tl_builtin_fn fn = tl_builtin_table[h];
    const uint32_t mask = tl_builtin_views_as_arrays ? tl_builtin_views_as_arrays[h] : 0;
    void** first = tl_stk.top - (m - 1);
    // Argument k (from 0) is handed as an array when it is a view its bit
    // names.
    auto stands_in = [&](int32_t k) {
        const void* p = first[k];
        return (mask >> (k < 31 ? k : 31) & 1) != 0 && !tl_is_function(p) && static_cast<const tl_matrix*>(p)->cu3 != 0;
    };
    bool any = false;
    for (int32_t k = 0; mask && k < m && !any; ++k) any = stands_in(k);
    if (!any) {
        fn(m);
        return;
    }
    std::vector<vm_stand_in> in;
    for (int32_t k = 0; k < m; ++k) {
        if (!stands_in(k)) continue;
        void** slot = first + k;
        auto* v = static_cast<tl_matrix*>(*slot);
        tl_matrix* a = tl_dup(v);
        if (!a) {
            // Nothing ran: the views go back to their places.
            for (const vm_stand_in& s : in) {
                tl_stk.base[s.slot] = s.view;
                release(s.array);
                release(s.array);
            }
            if (!tl_errcode) tl_errcode = 3900;
            return;
        }
        // The stack's reference and this call's; the view keeps the one
        // the stack gave it, for the call.
        a->lc = 2;
        *slot = a;
        in.push_back({v, a, slot - tl_stk.base, a->data, a->u1, a->u2, a->cu2});
    }
    fn(m);
    // After a failure the arguments are still in their places: the views
    // take them back, so that a traceback and the release see them.
    const bool failed = tl_errcode != 0;
    std::vector<std::vector<int64_t>> changed(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        if (vm_in_place(in[i])) changed[i] = vm_changed(in[i]);
    for (size_t i = 0; i < in.size(); ++i) {
        const vm_stand_in& s = in[i];
        if (!vm_give_back(s, changed[i]) && !tl_errcode) {
            // What the built-in wrote for an op.var view has nowhere to go.
            static char name[TL_BUILTIN_NAME_ROOM];
            snprintf(name, sizeof name, "%s()", tl_builtin_names && tl_builtin_names[h] ? tl_builtin_names[h] : "");
            tl_regs.bi_name = name;
            tl_errcode = 3206;
        }
        if (failed && tl_stk.base + s.slot <= tl_stk.top && tl_stk.base[s.slot] == s.array) {
            tl_stk.base[s.slot] = s.view;
            ++s.view->lc;
            release(s.array);
        }
        release(s.array);
        release(s.view);
    }
}

void tlb_opcount(int32_t m)
{
    tl_bi_begin("opcount()");
    tl_result_empty(m);
}

const char* tl_code_name(const int32_t* p, char* buf, int32_t* words)
{
    int32_t n = p[0] < 0 ? 0 : p[0];
    size_t bytes = static_cast<size_t>(n) * 4;
    if (bytes > 133) bytes = 133;
    memcpy(buf, p + 1, bytes);
    buf[bytes] = '\0';
    *words = n + 1;
    return buf;
}

void tl_call_structdef(tl_function* def, int32_t m) { tl_ops_call_definition(def, m, false); }
void tl_call_classdef(tl_function* def, int32_t m) { tl_ops_call_definition(def, m, true); }

// Which of the instructions that run without the stack starts at p: 1 a
// load, 2 a slot's increment or decrement, else 0. A shape that ends on
// one of them goes straight on to it, with no error set in between.
[[gnu::always_inline]] inline int follows(const int32_t* p)
{
    const int32_t op = *p;
    if (op == TL_OP_LOAD || op == TL_OP_LOAD_ARG) return 1;
    return op == TL_OP_INC_SLOT || op == TL_OP_DEC_SLOT ? 2 : 0;
}

// A straight run of real scalar slots, constants and the four arithmetic
// operators that ends in a store into a real scalar slot (s = s + i*0.5),
// worked out on numbers of its own: each operator by the kernel its own
// instruction applies to two real scalars, in the same order, and no value
// made for an intermediate. The run is taken only when the stack has room
// for what the plain instructions would push (a full stack fails as it
// always did) and is no deeper than CHAIN_DEPTH; the instruction after
// the store is returned, null when the run is not of that kind.
constexpr int CHAIN_DEPTH = 4;

// Whether op is one of the four operators, and then its kernel's result.
[[gnu::always_inline]] inline bool arith(int32_t op, double x, double y, double* r)
{
    switch (op) {
    case TL_OP_ADD: *r = tl_k_add(x, y); return true;
    case TL_OP_SUB: *r = tl_k_sub(x, y); return true;
    case TL_OP_MUL: *r = tl_k_mul(x, y); return true;
    case TL_OP_DIV: *r = tl_k_div(x, y); return true;
    default: return false;
    }
}

// The number a load or a real constant at p pushes: false for any other
// instruction and for a slot that holds no real scalar.
[[gnu::always_inline]] inline bool operand(const int32_t* p, double* x)
{
    if (*p == TL_OP_LOAD || *p == TL_OP_LOAD_ARG) {
        auto* a = static_cast<tl_matrix*>(R.frame[p[1]]);
        if (!real1(a)) return false;
        *x = real_of(a);
        return true;
    }
    if (*p != TL_OP_PUSH_REAL) return false;
    memcpy(x, R.code + p[1], sizeof *x);
    return true;
}

[[gnu::always_inline]] inline const int32_t* scalar_chain(const int32_t* ip, const int32_t* end, void** top)
{
    // The two common shapes of three operands, a + b*c and a*b + c, in a
    // straight line; the store's slot is read once the words before it are
    // known to be those instructions.
    if (ip + 10 <= end && top + 3 < tl_stk.limit) {
        double a, b, c, r;
        if (operand(ip, &a) && operand(ip + 2, &b)) {
            bool fits = false;
            if (operand(ip + 4, &c)) fits = arith(ip[6], b, c, &r) && arith(ip[7], a, r, &r);
            else fits = arith(ip[4], a, b, &r) && operand(ip + 5, &c) && arith(ip[7], r, c, &r);
            if (fits && ip[8] == TL_OP_STORE_POP) {
                auto* s = static_cast<tl_matrix*>(R.frame[ip[9]]);
                if (real1(s)) {
                    real_of(s) = r;
                    return ip + 10;
                }
            }
        }
    }
    double v[CHAIN_DEPTH];
    int n = 0, most = 0;
    for (const int32_t* p = ip; p + 1 < end;) {
        switch (*p) {
        case TL_OP_LOAD:
        case TL_OP_LOAD_ARG:
        {
            auto* a = static_cast<tl_matrix*>(R.frame[p[1]]);
            if (n == CHAIN_DEPTH || !real1(a)) return nullptr;
            v[n++] = real_of(a);
            p += 2;
            break;
        }
        case TL_OP_PUSH_REAL:
            if (n == CHAIN_DEPTH) return nullptr;
            memcpy(&v[n++], R.code + p[1], sizeof(double));
            p += 2;
            break;
        case TL_OP_PUSH_ONE:
        case TL_OP_PUSH_ZERO:
            if (n == CHAIN_DEPTH) return nullptr;
            v[n++] = *p == TL_OP_PUSH_ONE ? 1.0 : 0.0;
            ++p;
            break;
        case TL_OP_STORE_POP:
        {
            auto* s = static_cast<tl_matrix*>(R.frame[p[1]]);
            if (n != 1 || top + most >= tl_stk.limit || !real1(s)) return nullptr;
            real_of(s) = v[0];
            return p + 2;
        }
        default:
        {
            // An operator on the two numbers on top, or no such run.
            double r;
            if (n < 2 || !arith(*p, v[n - 2], v[n - 1], &r)) return nullptr;
            v[--n - 1] = r;
            ++p;
            continue;
        }
        }
        if (n > most) most = n;
    }
    return nullptr;
}

// The stack-free shapes of the loop end by going straight on to the next
// such instruction (a load or a slot's step), else back to the dispatch.
#define TLV_GO_ON()                       \
    switch (follows(ip)) {                \
    case 1: goto op_load;                 \
    case 2: goto op_slot_step;            \
    default: continue;                    \
    }
// A fused test on t: false jumps to target, true steps over the shape's
// width words and goes on.
#define TLV_TEST_BRANCH(t, target, width) \
    {                                     \
        R.cond = (t);                     \
        if (!R.cond) {                    \
            ip = R.code + (target);       \
            continue;                     \
        }                                 \
        ip += (width);                    \
        TLV_GO_ON()                       \
    }

// The loop keeps the stack top in top, a register of its own; tl_stk.top
// is brought up to date before anything outside the loop can look at it
// (an opcode handler or built-in, a call or return, an error, a poll, and
// the freeing of a value, whose destructors may run Trelm code) and read
// back after it.
void tl_run_function(tl_function* f, int32_t m)
{
    const size_t base = frames.size();
    enter(f, m);
    const int32_t* ip = R.ip;
    void** top = tl_stk.top;
    const int32_t* end = R.code + R.fn->nwords;  // one past the running code
    for (;;) {
        if (tl_errcode) [[unlikely]] {
            tl_stk.top = top;
            R.ip = ip;
            if (tl_errcode == TL_ERR_RETURN) do_return();
            if (tl_errcode != 0) do_error_exit();
            if (frames.size() == base) return;
            resume_caller();
            ip = R.ip + 1;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            continue;
        }
        switch (*ip) {
        case TL_OP_JMP:
            tl_stk.top = top;
            count_step();
            ip = R.code + ip[1];
            continue;
        case TL_OP_POP:
        {
            void* v = *top--;
            release_at(top, v);
            break;
        }
        case TL_OP_RET:
            tl_errcode = TL_ERR_RETURN;
            break;
        case TL_OP_LOAD:
        case TL_OP_LOAD_ARG:
        op_load:
        {
            // A real scalar slot read by the instructions that follow: the
            // common shapes run here without putting anything on the stack,
            // when the stack has room for what the plain sequence would
            // push (so a full stack fails as it always did).
            auto* a = static_cast<tl_matrix*>(R.frame[ip[1]]);
            if (ip + 6 < end) {
                const int32_t next = ip[2];
                const bool room = top + 2 < tl_stk.limit;
                if (next == TL_OP_PUSH_REAL) {
                    if (is_order_op(ip[4]) && ip[5] == TL_OP_POP_JF && room && real1(a)) {
                        // load k; push_real w; <order>; pop_jf t: a loop
                        // test such as i <= 1e7.
                        double c;
                        memcpy(&c, R.code + ip[3], sizeof c);
                        const bool t = order_holds(ip[4], real_of(a), c);
                        TLV_TEST_BRANCH(t, ip[6], 7);
                    }
                } else if (next == TL_OP_PUSH_ONE || next == TL_OP_PUSH_ZERO) {
                    if (is_order_op(ip[3]) && ip[4] == TL_OP_POP_JF && room && real1(a)) {
                        // The same with the constant 1 or 0: i >= 1.
                        const bool t = order_holds(ip[3], real_of(a), next == TL_OP_PUSH_ONE ? 1.0 : 0.0);
                        TLV_TEST_BRANCH(t, ip[5], 6);
                    }
                } else if (next == TL_OP_JF) {
                    if (room && real1(a)) {
                        // load k; jf t: a loop or if on a scalar.
                        if (real_of(a) == 0) {
                            ip = R.code + ip[3];
                            continue;
                        }
                        ip += 4;
                        TLV_GO_ON();
                    }
                } else if (next == TL_OP_LOAD || next == TL_OP_LOAD_ARG) {
                    if (is_order_op(ip[4]) && ip[5] == TL_OP_POP_JF && room && real1(a)) {
                        // load j; load k; <order>; pop_jf t: a loop test
                        // such as i <= n, no value made for its result.
                        auto* b = static_cast<tl_matrix*>(R.frame[ip[3]]);
                        if (real1(b)) {
                            const bool t = order_holds(ip[4], real_of(a), real_of(b));
                            TLV_TEST_BRANCH(t, ip[6], 7);
                        }
                    }
                    if ((ip[4] == TL_OP_ADD || ip[4] == TL_OP_SUB) && ip[5] == TL_OP_STORE_POP && room && real1(a)) {
                        // load j; load k; add; store_pop l: s = s + i
                        // with the number written into the scalar s.
                        auto* b = static_cast<tl_matrix*>(R.frame[ip[3]]);
                        auto* s = static_cast<tl_matrix*>(R.frame[ip[6]]);
                        if (real1(b) && real1(s)) {
                            const double x = real_of(a), y = real_of(b);
                            real_of(s) = ip[4] == TL_OP_ADD ? tl_k_add(x, y) : tl_k_sub(x, y);
                            ip += 7;
                            TLV_GO_ON();
                        }
                    }
                }
            }
            if (const int32_t* after = scalar_chain(ip, end, top)) {
                ip = after;
                TLV_GO_ON();
            }
            push_ref_at(top, a);
            ++ip;
            break;
        }
        case TL_OP_INC_SLOT:
        case TL_OP_DEC_SLOT:
        op_slot_step:
        {
            auto* s = static_cast<tl_matrix*>(R.frame[ip[1]]);
            if (real1(s)) {
                *static_cast<double*>(s->data) += *ip == TL_OP_INC_SLOT ? 1.0 : -1.0;
                if (ip + 3 < end && ip[2] == TL_OP_JMP) {
                    // The update that closes a for loop, then its jump back.
                    tl_stk.top = top;
                    count_step();
                    ip = R.code + ip[3];
                    if (tl_errcode) continue;
                    TLV_GO_ON();
                }
                ip += 2;
                TLV_GO_ON();
            }
            tl_stk.top = top;
            R.ip = ip;
            if (*ip == TL_OP_INC_SLOT)
                tl_op_inc_slot();
            else
                tl_op_dec_slot();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_POP_JF:
        {
            int32_t target = ip[1];
            void* v = *top--;
            release_at(top, v);
            if (R.cond == 0) {
                ip = R.code + target;
                continue;
            }
            ++ip;
            break;
        }
        case TL_OP_JF:
        {
            auto* c = static_cast<tl_matrix*>(*top);
            if (real1(c)) {
                bool jump = *static_cast<double*>(c->data) == 0;
                --top;
                release_at(top, c);
                if (jump) {
                    ip = R.code + ip[1];
                    continue;
                }
                ++ip;
                break;
            }
            tl_stk.top = top;
            R.ip = ip;
            tl_op_jf();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_NARGS:
            tl_stk.top = top;
            R.ip = ip;
            op_nargs();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        case TL_OP_STORE:
        case TL_OP_STORE_POP:
        {
            // A real scalar into a real scalar slot: the number is copied,
            // which is what taking over the value's storage amounts to.
            auto* v = static_cast<tl_matrix*>(*top);
            auto* s = static_cast<tl_matrix*>(R.frame[ip[1]]);
            if (real1(v) && real1(s)) {
                real_of(s) = real_of(v);
                if (*ip == TL_OP_STORE_POP) {
                    --top;
                } else {
                    *top = s;
                    ++s->lc;
                }
                release_at(top, v);
                ++ip;
                break;
            }
            tl_stk.top = top;
            R.ip = ip;
            if (*ip == TL_OP_STORE)
                tl_op_store();
            else
                tl_op_store_pop();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_PUSH_REAL:
        {
            double c;
            memcpy(&c, R.code + ip[1], sizeof c);
            // A loop test such as i <= 1e7: the constant is compared with
            // the scalar on top and the test's result goes straight to the
            // jump, neither of them made as a value.
            auto* a = static_cast<tl_matrix*>(*top);
            if (ip + 4 < end && is_order_op(ip[2]) && ip[3] == TL_OP_POP_JF &&
                top + 1 < tl_stk.limit && top > tl_stk.base && real1(a)) {
                const bool t = order_holds(ip[2], real_of(a), c);
                R.cond = t;
                --top;
                release_at(top, a);
                if (!t) {
                    ip = R.code + ip[4];
                    continue;
                }
                ip += 4;
                break;
            }
            ++ip;
            push_new_at(top, tl_new_real(c));
            break;
        }
        case TL_OP_ADD:
        case TL_OP_SUB:
        {
            auto* a = static_cast<tl_matrix*>(top[-1]);
            auto* b = static_cast<tl_matrix*>(top[0]);
            if (real1(a) && real1(b)) {
                const double x = real_of(a), y = real_of(b);
                const double z = *ip == TL_OP_ADD ? tl_k_add(x, y) : tl_k_sub(x, y);
                if (ip[1] == TL_OP_STORE_POP) {
                    // s = a + b into a real scalar: the sum goes to s.
                    auto* s = static_cast<tl_matrix*>(R.frame[ip[2]]);
                    if (real1(s)) {
                        real_of(s) = z;
                        top -= 2;
                        release_at(top, b);
                        release_at(top, a);
                        ip += 2;
                        break;
                    }
                }
                tl_matrix* r = scalar_result(a, b);
                if (!r) break;
                real_of(r) = z;
                pop2_replace_at(top, r);
                break;
            }
            tl_stk.top = top;
            R.ip = ip;
            tl_op_table[*ip]();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_LT:
        case TL_OP_LE:
        case TL_OP_GT:
        case TL_OP_GE:
        {
            auto* a = static_cast<tl_matrix*>(top[-1]);
            auto* b = static_cast<tl_matrix*>(top[0]);
            if (real1(a) && real1(b)) {
                const bool t = order_holds(*ip, real_of(a), real_of(b));
                R.cond = t;
                tl_matrix* r = scalar_result(a, b);
                if (!r) break;
                real_of(r) = t ? 1.0 : 0.0;
                pop2_replace_at(top, r);
                break;
            }
            tl_stk.top = top;
            R.ip = ip;
            tl_op_table[*ip]();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_SUB1_GET:
        {
            auto* x = static_cast<tl_matrix*>(top[-1]);
            auto* i = static_cast<tl_matrix*>(top[0]);
            if (real1(i) && real_array(x) && (x->u1 == 1 || x->u2 == 1)) {
                // An index inside the vector; a missing or outside one
                // takes the general path, which reports it.
                const double k = real_of(i);
                const int64_t n = int64_t(x->u1) * x->u2;
                if (k >= 1 && k <= static_cast<double>(n)) {
                    const double e = static_cast<const double*>(x->data)[static_cast<int32_t>(k) - 1];
                    auto* a = top - 2 > tl_stk.base ? static_cast<tl_matrix*>(top[-2]) : nullptr;
                    if ((ip[1] == TL_OP_ADD || ip[1] == TL_OP_SUB) && a && real1(a)) {
                        // a + x[i]: the element joins the sum without
                        // being made a value of its own.
                        const double z = ip[1] == TL_OP_ADD ? tl_k_add(real_of(a), e) : tl_k_sub(real_of(a), e);
                        auto* s = ip[2] == TL_OP_STORE_POP ? static_cast<tl_matrix*>(R.frame[ip[3]]) : nullptr;
                        if (s && real1(s)) {
                            real_of(s) = z;
                            top -= 3;
                            release_at(top, i);
                            release_at(top, x);
                            release_at(top, a);
                            ip += 3;
                            break;
                        }
                        tl_matrix* r = a->lc == 1 ? a : tl_new_real(z);
                        if (!r) {
                            if (!tl_errcode) tl_errcode = 3900;
                            break;
                        }
                        real_of(r) = z;
                        top -= 2;
                        if (r != a) {
                            *top = r;
                            ++r->lc;
                        }
                        release_at(top, i);
                        release_at(top, x);
                        if (r != a) release_at(top, a);
                        ++ip;
                        break;
                    }
                    tl_matrix* r = tl_new_real(e);
                    if (!r) {
                        if (!tl_errcode) tl_errcode = 3900;
                        break;
                    }
                    --top;
                    *top = r;
                    ++r->lc;
                    release_at(top, i);
                    release_at(top, x);
                    break;
                }
            }
            tl_stk.top = top;
            R.ip = ip;
            tl_op_sub1_get();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_NEED_MATRIX:
            tl_stk.top = top;
            R.ip = ip;
            tl_op_need_matrix();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        case TL_OP_NEED_SCALAR:
            tl_stk.top = top;
            R.ip = ip;
            tl_op_need_scalar();
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        case TL_OP_CALL:  // the function in slot k
        {
            void* callee = R.frame[ip[1]];
            int32_t m = ip[2];
            ip += 2;
            R.ip = ip;
            tl_stk.top = top;
            const bool entered = call(callee, m);
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            if (entered) {
                ip = R.ip;
                continue;
            }
            break;
        }
        case TL_OP_CALL_TOP:  // the function on top
        {
            int32_t m = ip[1];
            ++ip;
            R.ip = ip;
            void* callee = *top;
            if (!tl_is_function(callee)) {
                tl_errcode = 3101;
                break;
            }
            // Popped without destroying: the function store holds the
            // object, and it must outlive its own call.
            --top;
            --static_cast<tl_function*>(callee)->lc;
            tl_stk.top = top;
            const bool entered = call(callee, m);
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            if (entered) {
                ip = R.ip;
                continue;
            }
            break;
        }
        case TL_OP_TRANSPOSE:
        {
            // A transpose that feeds a product at once runs as one product
            // of the operands as they lie, the transposes left to the BLAS
            // call: a*b' (transpose; mul), and a'b or a'b' of a slot b
            // (transpose; load; [transpose;] mul), where loading b before
            // a is transposed changes nothing: a is a number matrix, which
            // transposes without fail (but for memory).
            tl_stk.top = top;
            R.ip = ip;
            if (ip + 1 < end && ip[1] == TL_OP_MUL) {
                R.ip = ip + 1;
                tl_mul_transposed(false, true);
            } else if (ip + 3 < end && (ip[1] == TL_OP_LOAD || ip[1] == TL_OP_LOAD_ARG) &&
                       (ip[3] == TL_OP_MUL || (ip + 4 < end && ip[3] == TL_OP_TRANSPOSE && ip[4] == TL_OP_MUL)) &&
                       top + 1 < tl_stk.limit && !tl_is_function(*top) &&
                       (static_cast<tl_matrix*>(*top)->cu2 == TL_REAL ||
                        static_cast<tl_matrix*>(*top)->cu2 == TL_COMPLEX)) {
                const bool tb = ip[3] == TL_OP_TRANSPOSE;
                void** t = tl_stk.top;
                push_ref_at(t, R.frame[ip[2]]);
                tl_stk.top = t;
                R.ip = ip + (tb ? 4 : 3);
                tl_mul_transposed(true, tb);
            } else {
                tl_op_transpose();
            }
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        case TL_OP_BUILTIN:  // built-in h with m arguments
        {
            int32_t h = ip[1], m = ip[2];
            ip += 2;
            R.ip = ip;
            if (h <= 0 || h >= tl_builtin_count || !tl_builtin_table[h]) {
                tl_errcode = 3997;
                break;
            }
            tl_stk.top = top;
            tl_call_builtin(h, m);
            count_step();
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        default:
        {
            uint32_t c = static_cast<uint32_t>(*ip);
            tl_stk.top = top;
            R.ip = ip;
            if (c < static_cast<uint32_t>(TL_OP_COUNT))
                tl_op_table[c]();
            else
                tl_errcode = 3997;
            ip = R.ip;
            top = tl_stk.top;
            end = R.code + R.fn->nwords;
            break;
        }
        }
        ++ip;
    }
}

#undef TLV_TEST_BRANCH
#undef TLV_GO_ON
