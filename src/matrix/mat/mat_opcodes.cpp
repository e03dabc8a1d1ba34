/*
 * Carries out the matrix instructions of the expression evaluator. Each handler takes its operands
 * from the machine's number, matrix and string stacks, whose pointers stand one past the top,
 * calls a matrix routine, and leaves a matrix slot or a number in their place. Shared helpers
 * decide which temporary receives a result and which ones are dropped. Errors go to expr_fail and
 * are not returned. The install function at the end must run before the evaluator can reach any of
 * this, as it registers the handlers and fills the service table.
 */
#include "matrix/mat/mat_opcodes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "data/strl.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_strings.h"
#include "interp/hooks.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/mat/mat_funcs.h"
#include "matrix/mat/mat_scalar_funcs.h"
#include "matrix/matrix.h"

namespace {

void check(int32_t rc)
{
    // The handlers go on after a check as if it had passed, so they count on expr_fail not coming
    // back.
    if (rc) expr_fail(rc);
}

// The evaluation's work array; a matrix operation outside one cannot run.
double* ws()
{
    if (!expr_workspace) expr_fail(err_rc(909));
    return expr_workspace;
}

void drop_if_temp(const char* slot)
{
    // Named matrices are left alone, so helpers may call this on any operand. The name starts
    // after the slot's family letter.
    if (mat_slot_is_temp(slot)) mat_drop_kind(slot + 1, OBJ_MATRIX);
}

// The slot on top replaced by the result: written over a temporary, else
// into a new one.
template <class F>
void unary(expr_machine* m, F f)
{
    expr_matslot& top = m->mat[-1];
    expr_matslot dst;
    // A temporary operand serves as the result too, so f can be called with the same name for both
    // and must cope with reading and writing one matrix.
    if (mat_slot_is_temp(top.text)) dst = top;
    else expr_temp_new(&dst);
    check(f(dst.text, top.text));
    top = dst;
}

// Two operands, the result in the lower slot: into the left operand when
// it is a temporary, else into the right one, else into a new temporary;
// an operand temporary that does not hold the result is dropped.
template <class F>
void binary(expr_machine* m, const expr_matslot& left, const expr_matslot& right, F f)
{
    // For T1 * T2 with two temporaries the result lands in T1 and T2 is dropped; for A * T2 with A
    // named it lands in T2 and A stays. As in unary, f must accept a result name equal to one of
    // its operands.
    expr_matslot dst;
    if (mat_slot_is_temp(left.text)) dst = left;
    else if (mat_slot_is_temp(right.text)) dst = right;
    else expr_temp_new(&dst);
    const expr_matslot l = left, r = right;
    check(f(dst.text, l.text, r.text));
    // The comparison protects the operand that now holds the result; without it the drop would
    // delete what was just computed.
    if (std::strcmp(r.text, dst.text) != 0) drop_if_temp(r.text);
    if (std::strcmp(l.text, dst.text) != 0) drop_if_temp(l.text);
    // Written to the lower slot whichever operand was passed as left, so callers may swap the two.
    m->mat[-2] = dst;
    --m->mat;
}

// A new temporary pushed with a matrix that needs no operand.
template <class F>
void push_new(expr_machine* m, F f)
{
    // The slot is pushed only after f has succeeded, so the stack does not show a matrix that was
    // not made.
    expr_matslot dst;
    expr_temp_new(&dst);
    check(f(dst.text));
    *m->mat++ = dst;
}

// x as a 1 x 1 temporary pushed on top.
void push_scalar(expr_machine* m, double x, int placeholder)
{
    push_new(m, [&](const char* d) { return mat_from_scalar(d, placeholder, 0, x); });
}

// ---- Operators -------------------------------------------------------------------------

int32_t op_mneg(expr_machine* m)
{
    unary(m, [](const char* d, const char* a) { return mat_scale(d, a, ws(), -1.0); });
    return 0;
}

int32_t op_madd(expr_machine* m)
{
    // The left operand was pushed first and lies below the right one. The other binary operators
    // read the stack in the same way.
    binary(m, m->mat[-2], m->mat[-1], [](const char* d, const char* a, const char* b) { return mat_add(d, a, b, ws()); });
    return 0;
}

// number + matrix: the number becomes a 1 x 1 named r1, c1 on the right.
int32_t op_maddsm(expr_machine* m)
{
    // The matrix is already on the stack, so the number lands above it and op_madd sees matrix + 1
    // x 1. If the matrix is a named one, the sum is written into the number's temporary.
    const double x = *--m->num;
    push_scalar(m, x, 0);
    return op_madd(m);
}

int32_t op_tomat(expr_machine* m)
{
    const double x = *--m->num;
    push_scalar(m, x, 1);
    // Raised together with the placeholder flag of the line before; op_maddsm passes 0 for that
    // flag and leaves this alone.
    expr_post_process = 1;
    return 0;
}

int32_t op_mmul(expr_machine* m)
{
    binary(m, m->mat[-2], m->mat[-1],
           [](const char* d, const char* a, const char* b) { return mat_product(d, a, b, ws()); });
    return 0;
}

int32_t op_mscale(expr_machine* m)
{
    const double x = *--m->num;
    unary(m, [x](const char* d, const char* a) { return mat_scale(d, a, ws(), x); });
    return 0;
}

int32_t op_mdivs(expr_machine* m)
{
    const double x = m->num[-1];
    // Tested before the reciprocal is taken, so that neither a zero nor a missing divisor reaches
    // the scaling.
    if (x == 0.0 || mv_is_missing(x)) expr_fail(err_rc(504));
    // The divisor is overwritten by its reciprocal for op_mscale to pop: A / 4 runs as A scaled by
    // 0.25.
    m->num[-1] = 1.0 / x;
    return op_mscale(m);
}

int32_t op_mtrans(expr_machine* m)
{
    unary(m, [](const char* d, const char* a) { return mat_transpose(d, a, ws()); });
    return 0;
}

int32_t op_mcoljoin(expr_machine* m)
{
    binary(m, m->mat[-2], m->mat[-1],
           [](const char* d, const char* a, const char* b) { return mat_join_cols(d, a, b, ws()); });
    return 0;
}

int32_t op_mrowjoin(expr_machine* m)
{
    binary(m, m->mat[-2], m->mat[-1],
           [](const char* d, const char* a, const char* b) { return mat_join_rows(d, a, b, ws()); });
    return 0;
}

int32_t op_mkron(expr_machine* m)
{
    binary(m, m->mat[-2], m->mat[-1],
           [](const char* d, const char* a, const char* b) { return mat_kronecker(d, a, b, ws()); });
    return 0;
}

int32_t op_matget(expr_machine* m)
{
    expr_matslot& top = m->mat[-1];
    expr_matslot dst;
    // The operand only names what to fetch, so the result needs a temporary of its own.
    expr_temp_new(&dst);
    check(mat_get_system(dst.text, top.text, ws()));
    top = dst;
    return 0;
}

// The text of the string on top, copied (2047 bytes at most) and released.
std::string pop_text(expr_machine* m)
{
    strl_gso* s = *--m->str;
    const expr_bytes b = expr_str_view(s);
    // The bytes are copied before the release because the view points into the string object.
    std::string text(b.p, static_cast<size_t>(b.n < 2047 ? b.n : 2047));
    strl_gso_release(s);
    return text;
}

int32_t op_namerange(expr_machine* m)
{
    const int which = expr_operand(m);
    const std::string text = pop_text(m);
    double first = MV_SYS, last = MV_SYS;
    // The matrix on top is only asked for its names. Its slot is popped before the code is
    // checked, and last is then pushed below first, the order in which op_submat and op_matel
    // expect a pair.
    const int32_t rc = mat_subscript_names(m->mat[-1].text, which, text.c_str(), &first, &last);
    --m->mat;
    check(rc);
    *m->num++ = last;
    *m->num++ = first;
    return 0;
}

int32_t op_nameidx(expr_machine* m)
{
    const int which = expr_operand(m);
    const std::string text = pop_text(m);
    double first = MV_SYS;
    // The null in place of last asks for a single position, so one number is pushed and not a
    // pair.
    const int32_t rc = mat_subscript_names(m->mat[-1].text, which, text.c_str(), &first, nullptr);
    --m->mat;
    check(rc);
    *m->num++ = first;
    return 0;
}

int32_t op_submat(expr_machine* m)
{
    // The rows' pair lies above the columns' pair, each with its first on top: for A[2..3, 1..4]
    // the stack holds 4, 1, 3, 2 from the bottom up.
    double r1 = m->num[-1], r2 = m->num[-2], c1 = m->num[-3], c2 = m->num[-4];
    m->num -= 4;
    // Gets the bounds by address and may adjust them, so it has to come before the copy that uses
    // them.
    check(mat_subrange(&r1, &r2, &c1, &c2));
    expr_matslot& top = m->mat[-1];
    expr_matslot dst;
    expr_temp_new(&dst);
    check(mat_copy_block(dst.text, top.text, ws(), r1, r2, c1, c2));
    // The block goes to a new temporary, so a temporary source is dropped here, before its slot is
    // overwritten and its name lost.
    drop_if_temp(top.text);
    top = dst;
    return 0;
}

// ---- Matrix functions -----------------------------------------------------------------

int32_t fn_identity(expr_machine* m)
{
    const double n = *--m->num;
    push_new(m, [n](const char* d) { return mat_identity(d, ws(), n); });
    return 0;
}

int32_t fn_constant(expr_machine* m)
{
    // Arguments lie with the first on top, so for 2 rows, 3 columns and value 0 the stack holds 0,
    // 3, 2 from the bottom up.
    const double r = m->num[-1], c = m->num[-2], v = m->num[-3];
    m->num -= 3;
    push_new(m, [=](const char* d) { return mat_constant(d, ws(), r, c, v); });
    return 0;
}

int32_t fn_uniform(expr_machine* m)
{
    const double r = m->num[-1], c = m->num[-2];
    m->num -= 2;
    push_new(m, [=](const char* d) { return mat_uniform(d, ws(), r, c); });
    return 0;
}

template <int32_t (*F)(const char*, const char*, double*)>
int32_t fn_unary(expr_machine* m)
{
    // F is a template argument, so every matrix routine gets a plain handler of its own that fits
    // the opcode table.
    unary(m, [](const char* d, const char* a) { return F(d, a, ws()); });
    return 0;
}

int32_t fn_sweep(expr_machine* m)
{
    const double k = *--m->num;
    unary(m, [k](const char* d, const char* a) { return mat_sweep(d, a, ws(), k); });
    return 0;
}

// hadamard(A, B): the first argument on top.
int32_t fn_hadamard(expr_machine* m)
{
    // Passing the top slot as left restores the written order of the arguments, and with it the
    // choice of the temporary to reuse.
    binary(m, m->mat[-1], m->mat[-2],
           [](const char* d, const char* a, const char* b) { return mat_hadamard(d, a, b, ws()); });
    return 0;
}

// ---- Numbers from matrices -----------------------------------------------------------

// The slot on top gives way to the number; a temporary goes at once.
void push_number(expr_machine* m, int slots, double x)
{
    // Callers work out x as an argument, so the value has been read before the temporaries holding
    // the operands are dropped here. The slots are popped only after that, since the loop still
    // needs their names.
    for (int k = 0; k < slots; ++k) drop_if_temp(m->mat[-1 - k].text);
    m->mat -= slots;
    *m->num++ = x;
}

template <double (*F)(const char*)>
int32_t fn_number(expr_machine* m)
{
    push_number(m, 1, F(m->mat[-1].text));
    return 0;
}

template <int Which>
int32_t fn_dim(expr_machine* m)
{
    // Which is 0 for rows and 1 for columns, as the opcode table uses it; fn_stripe_pos follows
    // the same rule.
    push_number(m, 1, mat_dim(Which, m->mat[-1].text));
    return 0;
}

int32_t fn_mreldif(expr_machine* m)
{
    push_number(m, 2, mat_mreldif(m->mat[-1].text, m->mat[-2].text));
    return 0;
}

template <int Which>
int32_t fn_stripe_pos(expr_machine* m)
{
    // The name sits on the string stack and the matrix on the matrix stack, so popping the text
    // first does not disturb the slot.
    const std::string text = pop_text(m);
    push_number(m, 1, mat_stripe_pos(Which, m->mat[-1].text, text.c_str()));
    return 0;
}

// el(M, i, j): i on top of j; both give way to the element.
int32_t fn_el(expr_machine* m)
{
    const double i = m->num[-1], j = m->num[-2];
    m->num -= 2;
    push_number(m, 1, mat_el(m->mat[-1].text, i, j));
    return 0;
}

// M[i,j]: the rows' pair on top (first, last), the columns' pair below.
int32_t op_matel(expr_machine* m)
{
    // Only the first of each pair is used, but all four numbers are popped.
    const double i = m->num[-1], j = m->num[-3];
    m->num -= 4;
    push_number(m, 1, mat_el(m->mat[-1].text, i, j));
    return 0;
}

// lnmvnormalden(M, V, X): M on top, then V, then X.
int32_t fn_lnmvnormalden(expr_machine* m)
{
    push_number(m, 3, mat_lnmvnormalden(m->mat[-1].text, m->mat[-2].text, m->mat[-3].text));
    return 0;
}

// ---- Services around an evaluation -------------------------------------------------------

int32_t svc_dest_name(char* out, const char* dest, int name_flag)
{
    // With the flag set, dest is taken as it stands; otherwise an m is put in front, so A becomes
    // mA. A null dest counts as empty, and snprintf cuts the text to the slot's size.
    if (name_flag) std::snprintf(out, MAT_SLOT_BYTES, "%s", dest ? dest : "");
    else std::snprintf(out, MAT_SLOT_BYTES, "m%s", dest ? dest : "");
    return 0;
}

int32_t svc_rename_temp(const char* dest, const char* slot, int flag) { return mat_move(dest, slot, flag); }
int32_t svc_copy(const char* dest, const char* slot, int flag) { return mat_copy_named(dest, slot, flag); }
// Completes a destination whose matrix was made with placeholder names, as op_tomat asks for.
int32_t svc_finish(const char* dest) { return mat_fix_placeholders(dest); }
int32_t svc_scalar(const char* dest, int placeholder, int drop_first, double x)
{
    return mat_from_scalar(dest, placeholder, drop_first, x);
}

}  // namespace

// Connects this module to the evaluator, which calls it only through the handler table and
// expr_mat_svc. Both are shared by the whole program, so one call is enough, and a new matrix
// opcode needs a row in the table below.
void mat_opcodes_install()
{
    static constexpr struct {
        int opcode;
        expr_handler fn;
    } table[] = {
        {OP_MNEG, op_mneg},
        {OP_MADDSM, op_maddsm},
        {OP_MADD, op_madd},
        {OP_TOMAT, op_tomat},
        {OP_MMUL, op_mmul},
        {OP_MDIVS, op_mdivs},
        {OP_MSCALE, op_mscale},
        {OP_MTRANS, op_mtrans},
        {OP_MCOLJOIN, op_mcoljoin},
        {OP_MROWJOIN, op_mrowjoin},
        {OP_MKRON, op_mkron},
        {OP_MATGET, op_matget},
        {OP_NAMERANGE, op_namerange},
        {OP_NAMEIDX, op_nameidx},
        {OP_SUBMAT, op_submat},
        {OP_MATEL, op_matel},
        {OP_MAT_IDENTITY, fn_identity},
        {OP_MAT_CONSTANT, fn_constant},
        {OP_MAT_UNIFORM, fn_uniform},
        {OP_MAT_INVSYM, fn_unary<mat_invsym>},
        {OP_MAT_CORR, fn_unary<mat_corr>},
        {OP_MAT_DIAG, fn_unary<mat_diag>},
        {OP_MAT_VECDIAG, fn_unary<mat_vecdiag>},
        {OP_MAT_CHOLESKY, fn_unary<mat_cholesky>},
        {OP_MAT_INV, fn_unary<mat_inv>},
        {OP_MAT_SWEEP, fn_sweep},
        {OP_MAT_VEC, fn_unary<mat_vec>},
        {OP_MAT_HADAMARD, fn_hadamard},
        {OP_MAT_TRACE, fn_number<mat_trace>},
        {OP_MAT_DET, fn_number<mat_det>},
        {OP_MAT_MRELDIF, fn_mreldif},
        {OP_MAT_ROWSOF, fn_dim<0>},
        {OP_MAT_COLSOF, fn_dim<1>},
        {OP_MAT_ROWNUMB, fn_stripe_pos<0>},
        {OP_MAT_COLNUMB, fn_stripe_pos<1>},
        {OP_MAT_DIAG0CNT, fn_number<mat_diag0cnt>},
        {OP_MAT_MATMISSING, fn_number<mat_has_missing>},
        {OP_MAT_ISSYM, fn_number<mat_issym_exact>},
        {OP_MAT_EL, fn_el},
        {OP_MAT_LNMVNORMALDEN, fn_lnmvnormalden},
    };
    for (const auto& row : table) expr_set_handler(row.opcode, row.fn);
    expr_mat_svc.dest_name = svc_dest_name;
    expr_mat_svc.rename_temp = svc_rename_temp;
    expr_mat_svc.copy = svc_copy;
    expr_mat_svc.finish = svc_finish;
    expr_mat_svc.scalar = svc_scalar;
    // A lambda without captures adapts mat_drop_kind to the service's signature and ignores
    // anything it may return.
    expr_mat_svc.drop_kind = [](const char* name, int kind) { mat_drop_kind(name, kind); };
    expr_mat_svc.el_checked = mat_el_checked;
}
