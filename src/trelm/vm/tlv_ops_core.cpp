#include "trelm/vm/tlv_ops_core.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/missing.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/vm/tlv_instance.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

inline tl_matrix* as_value(void* p) { return static_cast<tl_matrix*>(p); }
inline tl_matrix*& top() { return *reinterpret_cast<tl_matrix**>(tl_stk.top); }
inline int64_t elems_of(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }

void drop_ref(void* v)
{
    if (--as_value(v)->lc <= 0) tl_free_value(v);
}

// Puts v in place of the top entry: v gains a reference, the old top loses one.
void replace_top(void* v)
{
    void* old = *tl_stk.top;
    *tl_stk.top = v;
    ++as_value(v)->lc;
    drop_ref(old);
}

// Pushes a value just made; destroys it when the stack is full.
void push_made(tl_matrix* v)
{
    if (v && tl_push(v)) tl_free_matrix(v);
}

const char* value_name(const tl_matrix* v) { return v->name && v->name->name[0] ? v->name->name : "<tmp>"; }

// ---- Checks ------------------------------------------------------------------

struct check_rec {
    int32_t op;
    const char* word;        // in the function message
    const char* value_word;  // in the value message
    int32_t code;
    bool (*value_ok)(const tl_matrix*);
    bool (*fn_ok)(const tl_function*);
};

constexpr check_rec checks[] = {
    {TL_OP_NEED_SCALAR, "scalar", "scalar", 3204, [](const tl_matrix* v) { return v->u1 == 1 && v->u2 == 1; },
     [](const tl_function* f) { return f->rorg == 1; }},
    {TL_OP_NEED_VECTOR, "vector", "vector", 3201, [](const tl_matrix* v) { return v->u1 == 1 || v->u2 == 1; },
     [](const tl_function* f) { return f->rorg >= 2 && f->rorg <= 4; }},
    {TL_OP_NEED_ROWVECTOR, "rowvector", "rowvector", 3202, [](const tl_matrix* v) { return v->u1 == 1; },
     [](const tl_function* f) { return f->rorg == 3; }},
    {TL_OP_NEED_COLVECTOR, "colvector", "colvector", 3203, [](const tl_matrix* v) { return v->u2 == 1; },
     [](const tl_function* f) { return f->rorg == 4; }},
    {TL_OP_NEED_VOID, "void", "void", 3258, [](const tl_matrix* v) { return v->u1 == 0 && v->u2 == 0; },
     [](const tl_function* f) { return f->rorg == 5; }},
    {TL_OP_NEED_REAL, "real", "real", 3253, [](const tl_matrix* v) { return v->cu2 == TL_REAL; },
     [](const tl_function* f) { return f->rtype == 1; }},
    {TL_OP_NEED_COMPLEX, "complex", "complex", 3252, [](const tl_matrix* v) { return v->cu2 == TL_COMPLEX; },
     [](const tl_function* f) { return f->rtype == 3; }},
    {TL_OP_NEED_NUMERIC, "numeric", "real or complex", 3251,
     [](const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; },
     [](const tl_function* f) { return f->rtype == 1 || f->rtype == 3 || f->rtype == 4; }},
    {TL_OP_NEED_STRING, "string", "string", 3254, [](const tl_matrix* v) { return v->cu2 == TL_STRING; },
     [](const tl_function* f) { return f->rtype == 2; }},
};

void run_check(const check_rec& c)
{
    void* t = *tl_stk.top;
    char text[400];
    if (tl_is_function(t)) {
        auto* f = static_cast<tl_function*>(t);
        if (c.fn_ok(f)) return;
        snprintf(text, sizeof text, "%s() does not return %s", f->name->name, c.word);
        tl_fail_msg(c.code, text);
        return;
    }
    if (!c.value_ok(as_value(t))) tl_shape_msg(t, c.value_word, c.code);
}

template <int I>
void check_op()
{
    run_check(checks[I]);
}

struct check_slot {
    int32_t op;
    tl_op_handler handler;
};
constexpr check_slot check_handlers[] = {
    {checks[0].op, check_op<0>}, {checks[1].op, check_op<1>}, {checks[2].op, check_op<2>},
    {checks[3].op, check_op<3>}, {checks[4].op, check_op<4>}, {checks[5].op, check_op<5>},
    {checks[6].op, check_op<6>}, {checks[7].op, check_op<7>}, {checks[8].op, check_op<8>},
};
static_assert(sizeof check_handlers / sizeof check_handlers[0] == sizeof checks / sizeof checks[0]);

void op_need_function()
{
    void* t = *tl_stk.top;
    if (tl_is_function(t)) return;
    char text[300];
    snprintf(text, sizeof text, "%s not a function", value_name(as_value(t)));
    tl_fail_msg(3101, text);
}

// ---- Assignment ----------------------------------------------------------------

void store_slot(bool pop)
{
    int32_t k = *++tl_regs.ip;
    void* v = *tl_stk.top;
    void* s = tl_regs.frame[k];
    if (tl_is_function(v) || tl_is_function(s)) {
        tl_errcode = 3102;
        return;
    }
    // A view assigned to itself becomes an array of its current cells; an
    // array assigned to itself needs nothing.
    if (tl_copy_into(as_value(s), as_value(v), v == s ? 0 : 1)) {
        if (!tl_errcode) tl_errcode = 3900;
        return;
    }
    replace_top(s);
    if (pop) tl_pop();
}

void op_assign()
{
    void* t = tl_stk.top[0];
    void* v = tl_stk.top[-1];
    if (t == v) {
        if (!tl_is_function(t) && tl_copy_into(as_value(t), as_value(t), 0)) {
            if (!tl_errcode) tl_errcode = 3900;
            return;
        }
        tl_pop();
        return;
    }
    if (tl_is_function(t) || tl_is_function(v)) {
        tl_errcode = 3102;
        return;
    }
    if (as_value(t)->lc == 1) {
        tl_errcode = 3011;
        return;
    }
    if (tl_copy_into(as_value(t), as_value(v), 1)) {
        if (!tl_errcode) tl_errcode = 3900;
        return;
    }
    // v and t become t alone.
    tl_stk.top[-1] = t;
    ++as_value(t)->lc;
    --tl_stk.top;
    drop_ref(t);
    drop_ref(v);
}

// ---- Member access -------------------------------------------------------------

// Member i of the instance in v's first element, or NULL with the error set.
tl_matrix* member_of(void* p, int32_t i)
{
    int32_t code = 3261;
    if (!tl_is_function(p)) {
        tl_matrix* v = as_value(p);
        if (v->cu2 == TL_CLASS) code = 3260;
        if (v->cu2 == TL_STRUCT) code = 3259;
        if ((v->cu2 == TL_CLASS || v->cu2 == TL_STRUCT) && v->cu3 == 0 && v->u1 >= 1 && v->u2 >= 1) {
            void* inst = static_cast<void**>(v->data)[0];
            if (inst && !tl_is_function(inst)) {
                tl_matrix* in = as_value(inst);
                if (in->cu2 == TL_POINTER && in->cu3 == 0 && i >= 0 && i < elems_of(in)) {
                    void* m = static_cast<void**>(in->data)[i];
                    if (m) return as_value(m);
                }
            }
        }
    }
    tl_errcode = code;
    return nullptr;
}

void op_member()
{
    int32_t i = *++tl_regs.ip;
    tl_matrix* m = member_of(*tl_stk.top, i);
    if (m) replace_top(m);
}

void op_member_slot()
{
    int32_t k = tl_regs.ip[1], i = tl_regs.ip[2];
    tl_regs.ip += 2;
    tl_matrix* m = member_of(tl_regs.frame[k], i);
    if (m) tl_push(m);
}

void op_member2_slot()
{
    int32_t k = tl_regs.ip[1], i = tl_regs.ip[2], j = tl_regs.ip[3];
    tl_regs.ip += 3;
    tl_matrix* m = member_of(tl_regs.frame[k], i);
    if (m) m = member_of(m, j);
    if (m) tl_push(m);
}

// ---- Joins -------------------------------------------------------------------------

void join(bool side_by_side)
{
    if (tl_is_function(tl_stk.top[-1]) || tl_is_function(tl_stk.top[0])) {
        tl_errcode = 3102;
        return;
    }
    tl_matrix* a = as_value(tl_stk.top[-1]);
    tl_matrix* b = as_value(tl_stk.top[0]);
    int32_t rows, cols;
    if (side_by_side) {
        if (a->u1 != b->u1) {
            tl_errcode = 3200;
            return;
        }
        rows = a->u1;
        if (tl_int_add_checked(&cols, a->u2, b->u2)) {
            tl_errcode = 3900;
            return;
        }
    } else {
        if (a->u2 != b->u2) {
            tl_errcode = 3200;
            return;
        }
        cols = a->u2;
        if (tl_int_add_checked(&rows, a->u1, b->u1)) {
            tl_errcode = 3900;
            return;
        }
    }
    const int16_t ta = a->cu2, tb = b->cu2;
    auto numeric = [](int16_t t) { return t == TL_REAL || t == TL_COMPLEX; };
    int16_t type;
    if (ta == TL_REAL && tb == TL_REAL)
        type = TL_REAL;
    else if (ta == TL_COMPLEX || tb == TL_COMPLEX)
        type = numeric(ta) && numeric(tb) ? TL_COMPLEX : TL_TMP;
    else if (ta == tb && (ta == TL_POINTER || ta == TL_STRING || ta == TL_STRUCT || ta == TL_CLASS))
        type = ta;
    else
        type = TL_TMP;
    if (type == TL_TMP) {
        tl_errcode = 3250;
        return;
    }
    // The blocks are copied from the operands' data.
    if (!tl_operands_as_arrays(2)) return;
    a = as_value(tl_stk.top[-1]);
    b = as_value(tl_stk.top[0]);
    tl_matrix* r = tl_new_matrix(type, rows, cols);
    if (!r) return;
    const int64_t n = int64_t(rows) * cols;
    // Source of result element (i, j): the operand and its linear index.
    auto source = [&](int32_t i, int32_t j, const tl_matrix** from) -> int64_t {
        if (side_by_side) {
            if (j < a->u2) {
                *from = a;
                return int64_t(i) * a->u2 + j;
            }
            *from = b;
            return int64_t(i) * b->u2 + (j - a->u2);
        }
        if (i < a->u1) {
            *from = a;
            return int64_t(i) * a->u2 + j;
        }
        *from = b;
        return int64_t(i - a->u1) * b->u2 + j;
    };
    if (type == TL_REAL && !side_by_side) {
        // One above the other: the two blocks follow each other.
        if (elems_of(a)) memcpy(r->data, a->data, static_cast<size_t>(elems_of(a)) * 8);
        if (elems_of(b))
            memcpy(static_cast<double*>(r->data) + elems_of(a), b->data, static_cast<size_t>(elems_of(b)) * 8);
    } else if (type == TL_REAL) {
        auto* d = static_cast<double*>(r->data);
        for (int32_t i = 0; i < rows; ++i) {
            if (a->u2)
                memcpy(d + int64_t(i) * cols, static_cast<double*>(a->data) + int64_t(i) * a->u2,
                       static_cast<size_t>(a->u2) * 8);
            if (b->u2)
                memcpy(d + int64_t(i) * cols + a->u2, static_cast<double*>(b->data) + int64_t(i) * b->u2,
                       static_cast<size_t>(b->u2) * 8);
        }
    } else {
        int64_t k = 0;
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j, ++k) {
                const tl_matrix* from;
                int64_t s = source(i, j, &from);
                if (type == TL_COMPLEX) {
                    auto* d = static_cast<double*>(r->data);
                    const auto* e = static_cast<const double*>(from->data);
                    d[k] = e[s];
                    // A missing real element stays missing in both parts.
                    d[n + k] = from->cu2 == TL_COMPLEX ? e[elems_of(from) + s] : (mv_is_missing(e[s]) ? e[s] : 0.0);
                } else if (type == TL_STRUCT || type == TL_CLASS) {
                    // Every instance is deep-copied: the result shares no
                    // members with the operands.
                    auto* slot = &static_cast<void**>(r->data)[k];
                    if (tl_struct_assign(slot, static_cast<tl_matrix*>(static_cast<void**>(from->data)[s]))) {
                        tl_free_matrix(r);
                        return;
                    }
                } else if (type == TL_POINTER) {
                    tl_ptr_slot_set(static_cast<void**>(r->data), k, static_cast<void**>(from->data)[s]);
                } else {
                    const void* str = static_cast<void**>(from->data)[s];
                    if (tl_str_set(static_cast<void**>(r->data), k, tl_str_bytes(str), tl_str_len(str))) {
                        tl_free_matrix(r);
                        return;
                    }
                }
            }
    }
    tl_pop2_push(r);
}

void op_hjoin() { join(true); }
void op_vjoin() { join(false); }

// ---- Increments -----------------------------------------------------------------

// Adds d to every element of v in place; 1 with the error set when v is no
// real array.
int add_in_place(void* p, double d)
{
    if (tl_is_function(p) || as_value(p)->cu3 != 0) {
        tl_errcode = 3103;
        return 1;
    }
    tl_matrix* v = as_value(p);
    if (v->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return 1;
    }
    auto* x = static_cast<double*>(v->data);
    for (int64_t i = 0, n = elems_of(v); i < n; ++i) x[i] += d;
    return 0;
}

void op_inc() { add_in_place(*tl_stk.top, 1.0); }
void op_dec() { add_in_place(*tl_stk.top, -1.0); }

void post_step(double d)
{
    void* t = *tl_stk.top;
    if (tl_is_function(t) || as_value(t)->cu3 != 0) {
        tl_errcode = 3103;
        return;
    }
    if (as_value(t)->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return;
    }
    tl_matrix* old = tl_dup(as_value(t));
    if (!old) return;
    add_in_place(t, d);
    replace_top(old);
}

void op_postinc() { post_step(1.0); }
void op_postdec() { post_step(-1.0); }

// ---- Pointers --------------------------------------------------------------------

void op_deref()
{
    void* t = *tl_stk.top;
    if (tl_is_function(t)) {
        tl_errcode = 3102;
        return;
    }
    tl_matrix* p = as_value(t);
    if (p->cu2 != TL_POINTER) {
        tl_errcode = 3257;
        return;
    }
    if (p->u1 != 1 || p->u2 != 1) {
        tl_errcode = 3204;
        return;
    }
    void* target = static_cast<void**>(p->data)[0];
    if (!target) {
        tl_errcode = 3010;
        return;
    }
    replace_top(target);
}

void op_addr()
{
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    if (!p) return;
    tl_ptr_slot_set(static_cast<void**>(p->data), 0, *tl_stk.top);
    replace_top(p);
}

// ---- Declarations and defaults ------------------------------------------------

enum shape : int8_t { MATRIX, ROWVECTOR, COLVECTOR, SCALAR };

struct local_rec {
    int16_t type;
    shape org;
    bool optarg;  // a default of an optional argument, else a declaration
};

// Indexed by opcode; type TL_TMP marks an opcode of neither family.
struct local_table {
    local_rec r[TL_OP_COUNT];
};

constexpr local_table make_locals()
{
    local_table t{};
    for (auto& e : t.r) e = {TL_TMP, MATRIX, false};
    struct row {
        int32_t op;
        int16_t type;
        shape org;
        bool optarg;
    };
    const row rows[] = {
        {TL_OP_DECL, TL_REAL, MATRIX, false},
        {TL_OP_DECL_COMPLEX, TL_COMPLEX, MATRIX, false},
        {TL_OP_DECL_STRING, TL_STRING, MATRIX, false},
        {TL_OP_DECL_REAL_ROWVECTOR, TL_REAL, ROWVECTOR, false},
        {TL_OP_DECL_COMPLEX_ROWVECTOR, TL_COMPLEX, ROWVECTOR, false},
        {TL_OP_DECL_STRING_ROWVECTOR, TL_STRING, ROWVECTOR, false},
        {TL_OP_DECL_REAL_COLVECTOR, TL_REAL, COLVECTOR, false},
        {TL_OP_DECL_COMPLEX_COLVECTOR, TL_COMPLEX, COLVECTOR, false},
        {TL_OP_DECL_STRING_COLVECTOR, TL_STRING, COLVECTOR, false},
        {TL_OP_DECL_REAL_SCALAR, TL_REAL, SCALAR, false},
        {TL_OP_DECL_COMPLEX_SCALAR, TL_COMPLEX, SCALAR, false},
        {TL_OP_DECL_STRING_SCALAR, TL_STRING, SCALAR, false},
        {TL_OP_DECL_POINTER, TL_POINTER, MATRIX, false},
        {TL_OP_DECL_POINTER_ROWVECTOR, TL_POINTER, ROWVECTOR, false},
        {TL_OP_DECL_POINTER_COLVECTOR, TL_POINTER, COLVECTOR, false},
        {TL_OP_DECL_POINTER_SCALAR, TL_POINTER, SCALAR, false},
        {TL_OP_DECL_STRUCT, TL_STRUCT, MATRIX, false},
        {TL_OP_DECL_STRUCT_ROWVECTOR, TL_STRUCT, ROWVECTOR, false},
        {TL_OP_DECL_STRUCT_COLVECTOR, TL_STRUCT, COLVECTOR, false},
        {TL_OP_DECL_STRUCT_SCALAR, TL_STRUCT, SCALAR, false},
        {TL_OP_DECL_CLASS, TL_CLASS, MATRIX, false},
        {TL_OP_DECL_CLASS_ROWVECTOR, TL_CLASS, ROWVECTOR, false},
        {TL_OP_DECL_CLASS_COLVECTOR, TL_CLASS, COLVECTOR, false},
        {TL_OP_DECL_CLASS_SCALAR, TL_CLASS, SCALAR, false},
        {TL_OP_OPTARG, TL_REAL, MATRIX, true},
        {TL_OP_OPTARG_COMPLEX, TL_COMPLEX, MATRIX, true},
        {TL_OP_OPTARG_STRING, TL_STRING, MATRIX, true},
        {TL_OP_OPTARG_REAL_ROWVECTOR, TL_REAL, ROWVECTOR, true},
        {TL_OP_OPTARG_COMPLEX_ROWVECTOR, TL_COMPLEX, ROWVECTOR, true},
        {TL_OP_OPTARG_STRING_ROWVECTOR, TL_STRING, ROWVECTOR, true},
        {TL_OP_OPTARG_REAL_COLVECTOR, TL_REAL, COLVECTOR, true},
        {TL_OP_OPTARG_COMPLEX_COLVECTOR, TL_COMPLEX, COLVECTOR, true},
        {TL_OP_OPTARG_STRING_COLVECTOR, TL_STRING, COLVECTOR, true},
        {TL_OP_OPTARG_REAL_SCALAR, TL_REAL, SCALAR, true},
        {TL_OP_OPTARG_COMPLEX_SCALAR, TL_COMPLEX, SCALAR, true},
        {TL_OP_OPTARG_STRING_SCALAR, TL_STRING, SCALAR, true},
        {TL_OP_OPTARG_POINTER, TL_POINTER, MATRIX, true},
        {TL_OP_OPTARG_POINTER_ROWVECTOR, TL_POINTER, ROWVECTOR, true},
        {TL_OP_OPTARG_POINTER_COLVECTOR, TL_POINTER, COLVECTOR, true},
        {TL_OP_OPTARG_POINTER_SCALAR, TL_POINTER, SCALAR, true},
        {TL_OP_OPTARG_STRUCT, TL_STRUCT, MATRIX, true},
        {TL_OP_OPTARG_STRUCT_ROWVECTOR, TL_STRUCT, ROWVECTOR, true},
        {TL_OP_OPTARG_STRUCT_COLVECTOR, TL_STRUCT, COLVECTOR, true},
        {TL_OP_OPTARG_CLASS, TL_CLASS, MATRIX, true},
        {TL_OP_OPTARG_CLASS_ROWVECTOR, TL_CLASS, ROWVECTOR, true},
        {TL_OP_OPTARG_CLASS_COLVECTOR, TL_CLASS, COLVECTOR, true},
    };
    for (const row& w : rows) t.r[w.op] = {w.type, w.org, w.optarg};
    return t;
}
constexpr local_table locals = make_locals();

// Creates the local named by the name operand at p, of the opcode's type
// and shape, at the current depth, and pushes it.
void push_local(int32_t op, const int32_t* p, int32_t* words)
{
    char name[140];
    tl_code_name(p, name, words);
    const local_rec& e = locals.r[op];
    int32_t rows = e.org == ROWVECTOR || e.org == SCALAR ? 1 : 0;
    int32_t cols = e.org == COLVECTOR || e.org == SCALAR ? 1 : 0;
    tl_matrix* v = tl_new_named(name, e.type, rows, cols);
    if (!v) return;
    v->lvl = tl_call_depth;
    if (e.org == SCALAR && e.type == TL_REAL) static_cast<double*>(v->data)[0] = MV_SYS;
    if (e.org == SCALAR && e.type == TL_COMPLEX) static_cast<double*>(v->data)[0] = static_cast<double*>(v->data)[1] = MV_SYS;
    push_made(v);
}

void op_decl()
{
    int32_t words;
    push_local(*tl_regs.ip, tl_regs.ip + 1, &words);
    tl_regs.ip += words;
}

void op_optarg()
{
    int32_t op = tl_regs.ip[0], a = tl_regs.ip[1];
    int32_t words = tl_regs.ip[2] + 1;
    if (tl_regs.nargs < a) push_local(op, tl_regs.ip + 2, &words);
    tl_regs.ip += 1 + words;
}

// A count argument of a definition call: a non-negative integer.
int32_t count_arg(void* p)
{
    if (tl_is_function(p)) {
        tl_errcode = 3102;
        return 0;
    }
    tl_matrix* v = as_value(p);
    if (v->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return 0;
    }
    if (v->u1 != 1 || v->u2 != 1) {
        tl_errcode = 3204;
        return 0;
    }
    double x = static_cast<double*>(v->data)[0];
    if (!(x >= 0 && x <= 2147483647.0) || x != std::floor(x)) {
        tl_errcode = 3300;
        return 0;
    }
    return static_cast<int32_t>(x);
}

}  // namespace

void tl_shape_msg(const void* v, const char* required, int32_t code)
{
    const auto* m = static_cast<const tl_matrix*>(v);
    char text[400];
    snprintf(text, sizeof text, "%s[%d,%d] found where %s required", value_name(m), m->u1, m->u2, required);
    tl_fail_msg(code, text);
}

void tl_op_store() { store_slot(false); }
void tl_op_store_pop() { store_slot(true); }

void tl_op_inc_slot() { add_in_place(tl_regs.frame[*++tl_regs.ip], 1.0); }
void tl_op_dec_slot() { add_in_place(tl_regs.frame[*++tl_regs.ip], -1.0); }

void tl_op_need_matrix()
{
    void* t = *tl_stk.top;
    if (!tl_is_function(t)) return;
    char text[300];
    snprintf(text, sizeof text, "%s not a matrix", static_cast<tl_function*>(t)->name->name);
    tl_fail_msg(3102, text);
}

void tl_op_need_scalar() { run_check(checks[0]); }

void tl_op_jf()
{
    int32_t target = *++tl_regs.ip;
    void* t = *tl_stk.top;
    if (tl_is_function(t)) {
        tl_errcode = 3102;
        return;
    }
    tl_matrix* v = as_value(t);
    if (v->u1 != 1 || v->u2 != 1) {
        tl_errcode = 3204;
        return;
    }
    bool is_false;
    const auto* d = static_cast<const double*>(v->data);
    switch (v->cu2) {
    case TL_REAL:  // missing values are true
        is_false = (v->cu3 ? tl_view_get_real(v, 0, 0) : d[0]) == 0;
        break;
    case TL_COMPLEX: is_false = d[0] == 0 && d[1] == 0; break;
    case TL_POINTER:
    case TL_STRUCT:
    case TL_CLASS: is_false = static_cast<void**>(v->data)[0] == nullptr; break;
    default: tl_errcode = 3250; return;
    }
    tl_pop();
    if (is_false) tl_regs.ip = tl_regs.code + target - 1;
}

void tl_ops_core_fill(tl_op_handler* t)
{
    t[TL_OP_JF] = tl_op_jf;
    for (const check_slot& c : check_handlers) t[c.op] = c.handler;
    t[TL_OP_NEED_FUNCTION] = op_need_function;
    t[TL_OP_ASSIGN] = op_assign;
    t[TL_OP_MEMBER] = op_member;
    t[TL_OP_MEMBER_SLOT] = op_member_slot;
    t[TL_OP_MEMBER2_SLOT] = op_member2_slot;
    t[TL_OP_HJOIN] = op_hjoin;
    t[TL_OP_VJOIN] = op_vjoin;
    t[TL_OP_INC] = op_inc;
    t[TL_OP_DEC] = op_dec;
    t[TL_OP_POSTINC] = op_postinc;
    t[TL_OP_POSTDEC] = op_postdec;
    t[TL_OP_DEREF] = op_deref;
    t[TL_OP_ADDR] = op_addr;
    for (int op = 0; op < TL_OP_COUNT; ++op)
        if (locals.r[op].type != TL_TMP) t[op] = locals.r[op].optarg ? op_optarg : op_decl;
}

void tl_ops_call_definition(tl_function* def, int32_t m, bool is_class)
{
    (void)is_class;  // the definition's marker tells struct from class
    tl_function* saved = tl_regs.fn;
    tl_regs.fn = def;
    if (m > 2) {
        char text[100];
        snprintf(text, sizeof text, "expected 0 to 2 arguments but received %d", m);
        tl_fail_msg(3001, text);
    } else {
        int32_t rows = 1, cols = 1;
        if (m >= 1) cols = count_arg(tl_stk.top[0]);
        if (m == 2 && !tl_errcode) rows = count_arg(tl_stk.top[-1]);
        if (!tl_errcode) tl_check_mul(rows, cols);
        tl_matrix* arr = tl_errcode ? nullptr : tl_definition_array(def, rows, cols);
        if (arr && tl_errcode) {
            tl_free_nodestruct(arr);
            arr = nullptr;
        }
        if (arr) {
            for (int32_t i = 0; i < m; ++i) tl_pop();
            push_made(arr);
        }
    }
    if (tl_errcode) {
        if (tl_errcode != TL_ERR_SHOWN) tl_first_errcode = tl_errcode;
        tl_report_error();
    }
    tl_regs.fn = saved;
}
