/*
 * Evaluates the log density of a multivariate normal for the three values on top of the stack. The
 * handler checks types and shapes, copies the operands into plain row-major vectors, fills the
 * variance's upper triangle from its lower one and calls the numeric library. Failures are stored
 * in tl_errcode and leave the arguments on the stack; they are popped only once a result is ready.
 * mvn_error is the library's own error cell, which the handler clears and then translates.
 */
#include "trelm/builtins/numeric/tlb_lnmvn.h"

#include <vector>

#include "numeric/mvnormal.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Returning false lets a check store its code and fail in one return statement.
bool mvn_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// A 1 x 1 or 1 x 0 value passes; 0 x 0 does not.
bool mvn_is_vector(const tl_matrix* v) { return v->u1 == 1 || v->u2 == 1; }

// Elements of a real value in row-major order, views read through the view.
bool mvn_copy(const tl_matrix* v, std::vector<double>& out)
{
    const int64_t n = int64_t(v->u1) * v->u2;
    try {
        out.resize(static_cast<size_t>(n));
    } catch (...) {
        // The allocation exception is turned into a stored code here, so it does not leave the
        // handler.
        return mvn_fail(3900);
    }
    if (v->cu3 != 0) {
        if (tl_view_refresh(v)) return false;
        for (int64_t k = 0; k < n; ++k) out[static_cast<size_t>(k)] = tl_view_get_lin(v, k);
    } else {
        const auto* x = static_cast<const double*>(v->data);
        for (int64_t k = 0; k < n; ++k) out[static_cast<size_t>(k)] = x[k];
    }
    return true;
}

// The order of the tests decides which code is reported when several things are wrong: a function
// argument comes before any shape or type.
bool mvn_check(const tl_matrix* M, const tl_matrix* V, const tl_matrix* X)
{
    if (tl_is_function(M) || tl_is_function(V) || tl_is_function(X)) return mvn_fail(3102);
    if (!mvn_is_vector(M)) return mvn_fail(3201);
    if (V->cu2 != TL_REAL) return mvn_fail(3253);
    if (V->u1 != V->u2) return mvn_fail(3205);
    if (!mvn_is_vector(X)) return mvn_fail(3201);
    // The mean and the point are read as real numbers: nothing else is.
    if (M->cu2 != TL_REAL || X->cu2 != TL_REAL) return mvn_fail(3253);
    return true;
}

}  // namespace

void tlb_lnmvnormalden(int32_t m)
{
    tl_regs.bi_name = "lnmvnormalden()";
    auto* M = static_cast<tl_matrix*>(tl_stk.top[-2]);
    auto* V = static_cast<tl_matrix*>(tl_stk.top[-1]);
    auto* X = static_cast<tl_matrix*>(tl_stk.top[0]);
    if (!mvn_check(M, V, X)) return;
    const int64_t k = int64_t(M->u1) * M->u2;
    if (int64_t(X->u1) * X->u2 != k) {
        tl_errcode = 3200;
        return;
    }
    // With no dimensions the answer is a 0 x 0 matrix, not a number, and the library is not
    // called.
    if (k == 0 && V->u1 == 0) {
        tl_matrix* r = tl_new_matrix(TL_REAL, 0, 0);
        if (!r) return;
        for (int32_t i = 0; i < m; ++i) tl_pop();
        tl_push(r);
        tl_regs.bi_name = nullptr;
        return;
    }
    // V is already known to be square, so its row count alone settles conformity.
    if (V->u1 != k) {
        tl_errcode = 3200;
        return;
    }
    // Private copies, so mirroring the variance does not touch the caller's matrix.
    std::vector<double> mu, var, x;
    if (!mvn_copy(M, mu) || !mvn_copy(V, var) || !mvn_copy(X, x)) return;
    // The upper triangle of the argument is never used.
    for (int64_t i = 0; i < k; ++i)
        for (int64_t j = i + 1; j < k; ++j) var[static_cast<size_t>(i * k + j)] = var[static_cast<size_t>(j * k + i)];
    // Cleared first, since a code left by an earlier call would be taken for a failure of this
    // one.
    mvn_error = 0;
    double L = dist_lnmvnormalden(static_cast<int32_t>(k), mu.data(), var.data(), x.data());
    if (mvn_error) {
        tl_errcode = mvn_error;
        mvn_error = 0;
        return;
    }
    for (int32_t i = 0; i < m; ++i) tl_pop();
    tl_push_real(&L);
    tl_regs.bi_name = nullptr;
}
