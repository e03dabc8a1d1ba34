// Shape, type and link-count queries, the numeric limits, the byte order,
// the speed-or-space setting and args().
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "core/missing.h"
#include "core/settings.h"
#include "trelm/builtins/tlb_core.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_instance.h"

namespace {

const char* fn_eltype_name(int32_t t)
{
    static const char* const names[] = {"classdef", "structdef", "transmorphic", "real", "string",
                                        "complex",  "numeric",   "pointer",      "struct", "class"};
    return t >= -2 && t <= 7 ? names[t + 2] : "unknown";
}

const char* fn_orgtype_name(int32_t o)
{
    static const char* const names[] = {"matrix", "scalar", "vector", "rowvector", "colvector", "void"};
    return o >= 0 && o <= 5 ? names[o] : "unknown";
}

const char* value_orgtype_name(const tl_matrix* v)
{
    if (v->u1 == 1 && v->u2 == 1) return "scalar";
    if (v->u1 == 1) return "rowvector";
    if (v->u2 == 1) return "colvector";
    return "matrix";
}

// The dimension queries share their frame.
void dimension(int32_t m, const char* name, double (*of)(const tl_matrix*))
{
    tl_bi_begin(name);
    void* x = tl_arg_any(m, 1);
    if (!tl_test_matrix(x)) return;
    tl_result_real(m, of(static_cast<tl_matrix*>(x)));
}

// The element-type tests never fail and leave the name alone; a function
// object is of no element type.
void is_type(int32_t m, int16_t type)
{
    void* x = tl_arg_any(m, 1);
    const bool yes = !tl_is_function(x) && static_cast<tl_matrix*>(x)->cu2 == type;
    tl_release_args(m);
    const double r = yes ? 1 : 0;
    tl_push_real(&r);
}

void constant(int32_t m, const char* name, double x)
{
    tl_bi_begin(name);
    tl_result_real(m, x);
}

// Whether the class's own member function of that name is static (1), an
// instance function (0), or not among its own or virtual entries (-1).
int32_t own_function_static(const tl_function* def, const char* member)
{
    const int32_t* c = def->code;
    for (int32_t k = 0; k < c[TL_CD_NOWN]; ++k) {
        const int32_t at = tl_cd_own_at(def, k);
        if (at <= 0 || at + TL_CD_FUNC_WORDS > def->nwords) break;
        const char* name = tl_cd_text(def, c[at + TL_CD_F_NAME]);
        if (name && strcmp(name, member) == 0) return c[at + TL_CD_F_STATIC] ? 1 : 0;
    }
    for (int32_t k = 0; k < c[TL_CD_NVIRTUAL]; ++k) {
        const int32_t at = tl_cd_virtual_at(def, k);
        if (at <= 0 || at + TL_CD_FUNC_WORDS > def->nwords) break;
        const char* name = tl_cd_text(def, c[at + TL_CD_F_NAME]);
        if (name && strcmp(name, member) == 0) return 0;
    }
    return -1;
}

}  // namespace

void tlb_rows(int32_t m)
{
    dimension(m, "rows()", [](const tl_matrix* v) { return double(v->u1); });
}

void tlb_cols(int32_t m)
{
    dimension(m, "cols()", [](const tl_matrix* v) { return double(v->u2); });
}

void tlb_length(int32_t m)
{
    dimension(m, "length()", [](const tl_matrix* v) { return double(int64_t(v->u1) * v->u2); });
}

void tlb_eltype(int32_t m)
{
    tl_bi_begin("eltype()");
    void* x = tl_arg_any(m, 1);
    const char* t = tl_is_function(x) ? fn_eltype_name(static_cast<tl_function*>(x)->rtype)
                                      : tl_eltype_name(static_cast<tl_matrix*>(x)->cu2);
    tl_result_str(m, t, static_cast<int64_t>(strlen(t)));
}

void tlb_orgtype(int32_t m)
{
    tl_bi_begin("orgtype()");
    void* x = tl_arg_any(m, 1);
    const char* t = tl_is_function(x) ? fn_orgtype_name(static_cast<tl_function*>(x)->rorg)
                                      : value_orgtype_name(static_cast<tl_matrix*>(x));
    tl_result_str(m, t, static_cast<int64_t>(strlen(t)));
}

void tlb_sizeof(int32_t m)
{
    const double n = static_cast<double>(tl_value_bytes(tl_arg_any(m, 1)));
    tl_release_args(m);
    tl_push_real(&n);
}

void tlb_isreal(int32_t m) { is_type(m, TL_REAL); }
void tlb_isstring(int32_t m) { is_type(m, TL_STRING); }
void tlb_iscomplex(int32_t m) { is_type(m, TL_COMPLEX); }
void tlb_ispointer(int32_t m) { is_type(m, TL_POINTER); }

void tlb_isrealvalues(int32_t m)
{
    tl_bi_begin("isrealvalues()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    const auto* x = static_cast<tl_matrix*>(p);
    if (x->cu2 == TL_REAL) {
        tl_result_real(m, 1);
        return;
    }
    if (!tl_test_numeric(x)) return;
    const int64_t n = int64_t(x->u1) * x->u2;
    const double* im = static_cast<const double*>(x->data) + n;
    double r = 1;
    for (int64_t k = 0; k < n; ++k) {
        if (im[k] != 0 && !mv_is_missing(im[k])) {
            r = 0;
            break;
        }
    }
    tl_result_real(m, r);
}

void tlb_isfleeting(int32_t m)
{
    tl_bi_begin("isfleeting()");
    void* p = tl_arg_any(m, 1);
    const bool yes = !tl_is_function(p) && static_cast<tl_matrix*>(p)->cu3 == 0 && static_cast<tl_matrix*>(p)->lc < 3;
    tl_result_real(m, yes ? 1 : 0);
}

void tlb_sys_linkcount(int32_t m)
{
    tl_bi_begin("sys_linkcount()");
    tl_result_real(m, static_cast<tl_matrix*>(tl_arg_any(m, 1))->lc - 1.0);
}

void tlb_sys_incrlinkcount(int32_t)
{
    tl_bi_begin("sys_incrlinkcount()");
    // The stack's reference passes to the value's holders.
    --tl_stk.top;
    tl_result_empty(0);
}

void tlb_sys_decrlinkcount(int32_t m)
{
    tl_bi_begin("sys_decrlinkcount()");
    auto* x = static_cast<tl_matrix*>(tl_arg_any(m, 1));
    if (x->lc >= 3) --x->lc;
    tl_result_empty(m);
}

void tlb_byteorder(int32_t m) { constant(m, "byteorder()", 2); }
void tlb_favorspeed(int32_t m) { constant(m, "favorspeed()", set_trelmfavor == 1 ? 1 : 0); }
void tlb_mindouble(int32_t m) { constant(m, "mindouble()", -DBL_MAX); }
// The largest double below the system missing value.
void tlb_maxdouble(int32_t m) { constant(m, "maxdouble()", 0x1.fffffffffffffp+1022); }
void tlb_smallestdouble(int32_t m) { constant(m, "smallestdouble()", DBL_MIN); }

void tlb_args(int32_t m)
{
    tl_bi_begin("args()");
    const int32_t n = tl_regs.nargs;
    const tl_function* f = tl_regs.fn;
    if (!f || !f->name || !f->name->name2[0] || !f->name->name[0]) {
        tl_result_real(m, n);
        return;
    }
    const char* cls = f->name->name;
    const tl_function* def = tl_find_classdef(cls);
    if (!def) {
        char text[300];
        snprintf(text, sizeof text, "%s() not found", cls);
        tl_fail_msg(3499, text);
        return;
    }
    // Every member function but a static one receives its instance as a
    // hidden first argument, which args() does not count.
    double r = n - 1;
    for (int depth = 0; def && depth < 1000; ++depth) {
        const int32_t match = own_function_static(def, f->name->name2);
        if (match >= 0) {
            r = match ? n : n - 1;
            break;
        }
        const char* parent = tl_cd_parent_name(def);
        if (!parent || !*parent) break;
        const tl_function* up = tl_find_function(parent, "");
        def = up && tl_is_classdef(up) ? up : nullptr;
    }
    tl_result_real(m, r);
}

void tl_bi_core_fill(tl_builtin_fn* fn)
{
    namespace H = tl_bi_core_h;
    fn[H::ROWS] = tlb_rows;
    fn[H::COLS] = tlb_cols;
    fn[H::LENGTH] = tlb_length;
    fn[H::ELTYPE] = tlb_eltype;
    fn[H::ORGTYPE] = tlb_orgtype;
    fn[H::SIZEOF] = tlb_sizeof;
    fn[H::ISREAL] = tlb_isreal;
    fn[H::ISSTRING] = tlb_isstring;
    fn[H::ISCOMPLEX] = tlb_iscomplex;
    fn[H::ISPOINTER] = tlb_ispointer;
    fn[H::ISREALVALUES] = tlb_isrealvalues;
    fn[H::ISFLEETING] = tlb_isfleeting;
    fn[H::SYS_LINKCOUNT] = tlb_sys_linkcount;
    fn[H::SYS_INCRLINKCOUNT] = tlb_sys_incrlinkcount;
    fn[H::SYS_DECRLINKCOUNT] = tlb_sys_decrlinkcount;
    fn[H::BYTEORDER] = tlb_byteorder;
    fn[H::FAVORSPEED] = tlb_favorspeed;
    fn[H::MINDOUBLE] = tlb_mindouble;
    fn[H::MAXDOUBLE] = tlb_maxdouble;
    fn[H::SMALLESTDOUBLE] = tlb_smallestdouble;
    fn[H::ARGS] = tlb_args;
    fn[H::EXIT] = tlb_exit;
    fn[H::ERROR_] = tlb_error;
    fn[H::UERROR] = tlb__error;
    fn[H::ORVELVERSION] = tlb_orvelversion;
    fn[H::ORVELUSERVERSION] = tlb_orveluserversion;
    fn[H::ORVELSETVERSION] = tlb_orvelsetversion;
    fn[H::I] = tlb_I;
    fn[H::J] = tlb_J;
    fn[H::J2] = tlb_J2;
    fn[H::DIAGONAL] = tlb_diagonal;
    fn[H::ROWSHAPE] = tlb_rowshape;
    fn[H::COLSHAPE] = tlb_colshape;
    fn[H::MISSINGOF] = tlb_missingof;
    fn[H::FILLMISSING] = tlb__fillmissing;
    fn[H::SWAP] = tlb_swap;
}
