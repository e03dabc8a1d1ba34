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

// Answers questions about a value from its header fields, without changing its elements, and lists
// the core family's rows for the table of built-ins. Most handlers compute their answer while the
// argument is still on the stack and then hand it to a delivery helper, which releases the
// argument; reading the value after that would be unsafe. Function objects and matrices have
// different layouts, so the type queries test tl_is_function before they cast. args() is the odd
// one out: it reads the running function from tl_regs and searches class definitions.
const char* fn_eltype_name(int32_t t)
{
    // The codes start at -2, hence the shift by two: -2 gives "classdef", 0 "transmorphic" and 7
    // "class".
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
    // The 1 x 1 test must come first, or a scalar would be reported as a rowvector. Empty values
    // follow the same tests: 1 x 0 is a rowvector, 0 x 1 a colvector and 0 x 0 a matrix.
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
    // The count is taken before tl_result_real releases the argument it is read from.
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
    // Pushed directly, because tl_result_real would also clear the name.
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
        // A record that does not fit within the definition's nwords ends the scan, so the reads
        // below stay inside the code block.
        if (at <= 0 || at + TL_CD_FUNC_WORDS > def->nwords) break;
        const char* name = tl_cd_text(def, c[at + TL_CD_F_NAME]);
        if (name && strcmp(name, member) == 0) return c[at + TL_CD_F_STATIC] ? 1 : 0;
    }
    // Own entries are searched first, so a static function there wins over a virtual entry of the
    // same name. A match in this list counts as an instance function.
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
    // The product is widened first: 100000 x 100000 is 10000000000, beyond the int32 range of the
    // two counts.
    dimension(m, "length()", [](const tl_matrix* v) { return double(int64_t(v->u1) * v->u2); });
}

void tlb_eltype(int32_t m)
{
    tl_bi_begin("eltype()");
    void* x = tl_arg_any(m, 1);
    // A function object does not fail here; it answers with its declared return type, a matrix
    // with the type of its elements.
    const char* t = tl_is_function(x) ? fn_eltype_name(static_cast<tl_function*>(x)->rtype)
                                      : tl_eltype_name(static_cast<tl_matrix*>(x)->cu2);
    tl_result_str(m, t, static_cast<int64_t>(strlen(t)));
}

void tlb_orgtype(int32_t m)
{
    tl_bi_begin("orgtype()");
    void* x = tl_arg_any(m, 1);
    // A function gives its declared organization, which may be "vector" or "void"; a matrix gives
    // what its present shape amounts to.
    const char* t = tl_is_function(x) ? fn_orgtype_name(static_cast<tl_function*>(x)->rorg)
                                      : value_orgtype_name(static_cast<tl_matrix*>(x));
    tl_result_str(m, t, static_cast<int64_t>(strlen(t)));
}

void tlb_sizeof(int32_t m)
{
    // The size is measured before the release, which may free the value. Function objects are
    // accepted too.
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
    // The imaginary parts follow the n real parts in the block, so for a 2 x 3 matrix they start
    // at element 6.
    const double* im = static_cast<const double*>(x->data) + n;
    double r = 1;
    for (int64_t k = 0; k < n; ++k) {
        // A missing imaginary part does not make the value complex. The first nonzero one that is
        // not missing settles the answer, and an empty complex matrix gives 1.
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
    // The operand stack's own reference is left out: a count of 3 is reported as 2.
    tl_result_real(m, static_cast<tl_matrix*>(tl_arg_any(m, 1))->lc - 1.0);
}

void tlb_sys_incrlinkcount(int32_t)
{
    tl_bi_begin("sys_incrlinkcount()");
    // The stack's reference passes to the value's holders.
    --tl_stk.top;
    // The slot has already been taken off without a release, so 0 is passed; passing the real
    // count would release an entry that is not this call's.
    tl_result_empty(0);
}

void tlb_sys_decrlinkcount(int32_t m)
{
    tl_bi_begin("sys_decrlinkcount()");
    auto* x = static_cast<tl_matrix*>(tl_arg_any(m, 1));
    // The floor leaves a reference for a holder once the stack's own is released: 3 becomes 2 here
    // and 1 after the release, while 2 is left alone and also ends at 1.
    if (x->lc >= 3) --x->lc;
    tl_result_empty(m);
}

void tlb_byteorder(int32_t m) { constant(m, "byteorder()", 2); }
void tlb_favorspeed(int32_t m) { constant(m, "favorspeed()", set_trelmfavor == 1 ? 1 : 0); }
// The range is not symmetric: this bound is the full -DBL_MAX, whereas the top of the positive
// range is kept for missing values.
void tlb_mindouble(int32_t m) { constant(m, "mindouble()", -DBL_MAX); }
// The largest double below the system missing value.
void tlb_maxdouble(int32_t m) { constant(m, "maxdouble()", 0x1.fffffffffffffp+1022); }
// DBL_MIN is the smallest positive normalized double, not the most negative number.
void tlb_smallestdouble(int32_t m) { constant(m, "smallestdouble()", DBL_MIN); }

void tlb_args(int32_t m)
{
    tl_bi_begin("args()");
    const int32_t n = tl_regs.nargs;
    const tl_function* f = tl_regs.fn;
    // Only a member function has both parts of the name, the class in name and the member in
    // name2. Anything else has no hidden argument, so its count is returned as it is.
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
    // Climbs from the class to its ancestors until one lists the function. The depth limit ends
    // the walk if the parent links form a cycle.
    for (int depth = 0; def && depth < 1000; ++depth) {
        const int32_t match = own_function_static(def, f->name->name2);
        if (match >= 0) {
            // With nargs at 4, a static function reports 4 and an instance function 3. If no class
            // on the way lists the name, the instance count set above stands.
            r = match ? n : n - 1;
            break;
        }
        const char* parent = tl_cd_parent_name(def);
        if (!parent || !*parent) break;
        // A parent name that finds nothing, or finds something other than a class definition,
        // makes def null and ends the loop.
        const tl_function* up = tl_find_function(parent, "");
        def = up && tl_is_classdef(up) ? up : nullptr;
    }
    tl_result_real(m, r);
}

std::span<const tlb_row> tlb_core_rows()
{
    // Static storage keeps the returned span valid after the call. The numbers follow no order in
    // the list and must not be renumbered to tidy it. A minimum below the maximum, as for exit (0
    // to 1), means that the handler itself must test which arguments were given.
    static constexpr tlb_row rows[] = {
        // Shape, type and link-count queries.
        {"rows", 1, tlb_rows, 1, 1, 1, 1},
        {"cols", 2, tlb_cols, 1, 1, 1, 1},
        {"length", 4, tlb_length, 1, 1, 1, 1},
        {"eltype", 8, tlb_eltype, 2, 1, 1, 1},
        {"orgtype", 9, tlb_orgtype, 2, 1, 1, 1},
        {"sizeof", 25, tlb_sizeof, 1, 1, 1, 1},
        {"isreal", 10, tlb_isreal, 1, 1, 1, 1},
        {"isstring", 13, tlb_isstring, 1, 1, 1, 1},
        {"iscomplex", 11, tlb_iscomplex, 1, 1, 1, 1},
        {"ispointer", 15, tlb_ispointer, 1, 1, 1, 1},
        {"isrealvalues", 26, tlb_isrealvalues, 1, 1, 1, 1},
        {"isfleeting", 27, tlb_isfleeting, 1, 1, 1, 1},
        {"sys_linkcount", 28, tlb_sys_linkcount, 1, 1, 1, 1},
        {"sys_incrlinkcount", 31, tlb_sys_incrlinkcount, 0, 0, 1, 1},
        {"sys_decrlinkcount", 32, tlb_sys_decrlinkcount, 0, 0, 1, 1},
        {"byteorder", 33, tlb_byteorder, 1, 1, 0, 0},
        {"favorspeed", 34, tlb_favorspeed, 1, 1, 0, 0},
        {"mindouble", 35, tlb_mindouble, 1, 1, 0, 0},
        {"maxdouble", 36, tlb_maxdouble, 1, 1, 0, 0},
        {"smallestdouble", 37, tlb_smallestdouble, 1, 1, 0, 0},
        {"args", 38, tlb_args, 1, 1, 0, 0},
        // Errors, exits and versions.
        {"exit", 5, tlb_exit, 0, 0, 0, 1},
        {"error", 6, tlb_error, 1, 1, 1, 1},
        {"_error", 7, tlb__error, 0, 0, 1, 2},
        {"orvelversion", 39, tlb_orvelversion, 1, 1, 0, 0},
        {"orveluserversion", 40, tlb_orveluserversion, 1, 1, 0, 0},
        {"orvelsetversion", 41, tlb_orvelsetversion, 0, 0, 0, 1},
        // Constructors, reshaping and in-place resets.
        {"I", 16, tlb_I, 1, 0, 1, 2},
        {"J", 3, tlb_J, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"J2", 17, tlb_J2, 0, 0, 3, 3},
        {"diagonal", 18, tlb_diagonal, 4, 4, 1, 1},
        {"rowshape", 19, tlb_rowshape, 0, 0, 2, 2},
        {"colshape", 20, tlb_colshape, 0, 0, 2, 2},
        {"missingof", 21, tlb_missingof, 0, 1, 1, 1},
        {"_fillmissing", 22, tlb__fillmissing, 0, 0, 1, 1},
        {"swap", 24, tlb_swap, 0, 0, 2, 2},
    };
    return rows;
}
