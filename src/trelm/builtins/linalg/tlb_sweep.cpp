/*
 * Inverts a real symmetric matrix in place, reading and updating only its upper triangle and
 * mirroring the result at the end. Both builtins go through invsym_common, which checks the
 * operands on the Trelm stack, copies the matrix when the original must survive, and calls
 * tlb_sweep_inverse. That picks a block size by order and hands over to tlb_sweep_inverse_nb,
 * which sets the tolerances and then runs either sw_sweep_steps or sw_sweep_blocked. Both share
 * the state bytes: 0 unprocessed, 1 swept, 2 dropped.
 */
#include "trelm/builtins/linalg/tlb_sweep.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/settings.h"
#include "trelm/builtins/linalg/tlb_sweep_block.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Pivots per block of the blocked sweep, and the order from which it is
// used (below it the blocks would save nothing).
constexpr int32_t SW_BLOCK = 64;
constexpr int32_t SW_BLOCKED_FROM = 128;

bool sw_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// The pivot columns the caller named, 0-based; false with the code set.
bool sw_order(const tl_matrix* order, int32_t n, std::vector<int32_t>& list)
{
    if (!order) return true;
    const int64_t m = int64_t(order->u1) * order->u2;
    try {
        list.reserve(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
        return sw_fail(3900);
    }
    const auto* v = static_cast<const double*>(order->data);
    for (int64_t k = 0; k < m; ++k) {
        // Written as a negated range test so that a NaN fails too. Fractions are cut off: 2.7
        // names column 2, stored as index 1.
        if (!(v[k] >= 1.0 && v[k] <= double(n))) return sw_fail(3300);
        list.push_back(static_cast<int32_t>(std::trunc(v[k])) - 1);
    }
    // sw_choose returns list entries without looking at state, so a repeated column would be swept
    // twice and another one left out.
    for (size_t a = 0; a < list.size(); ++a)
        for (size_t b = a + 1; b < list.size(); ++b)
            if (list[a] == list[b]) return sw_fail(3300);
    return true;
}

// The sweep pivot by pivot on the upper triangle.
int sw_sweep_steps(tl_matrix* s, const int32_t* list, int32_t nlist, bool use_order, const double* tol,
                   uint8_t* state)
{
    const int32_t n = s->u1;
    const int64_t nn = n;
    auto* S = static_cast<double*>(s->data);
    // The pivot row, read once per step through the reader (it may lie
    // below the diagonal) so the row updates can read it contiguously.
    std::vector<double> prow;
    try {
        prow.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        tl_errcode = 3900;
        return 1;
    }
    for (int32_t k = 0; k < n; ++k) {
        if (sw_tick(true)) return 1;
        const int32_t c = sw_choose(k, n, use_order, list, nlist, state, S, nn + 1);
        const double d = S[c * nn + c];
        // A dropped column becomes zero in the result, and later steps keep it so because its
        // multiplier and pivot row entry are then zero.
        if (tol[c] > d) {
            state[c] = 2;
            for (int32_t i = 0; i < c; ++i) S[i * nn + c] = 0;
            for (int32_t j = c; j < n; ++j) S[c * nn + j] = 0;
            continue;
        }
        for (int32_t j = 0; j < n; ++j) prow[j] = tl_sweep_elem(s, state, c, j);
        for (int32_t i = 0; i < n; ++i) {
            if (i == c) continue;
            // Counts the row as work without testing for Break, which ends the sweep only between
            // pivots.
            sw_tick(false);
            const double t = tl_sweep_elem(s, state, i, c) / d;
            double* row = S + i * nn;
            // Two runs around the pivot column, so that each vectorises.
            const double* pr = prow.data();
            for (int32_t j = i; j < c; ++j) row[j] -= pr[j] * t;
            for (int32_t j = std::max(i, c + 1); j < n; ++j) row[j] -= pr[j] * t;
        }
        // The pivot's own row and column are scaled last, since the row updates above still read
        // their old values; state changes after that because the reader's signs depend on it.
        for (int32_t i = 0; i < c; ++i) S[i * nn + c] = -S[i * nn + c] / d;
        for (int32_t j = c + 1; j < n; ++j) S[c * nn + j] = S[c * nn + j] / d;
        S[c * nn + c] = 1 / d;
        state[c] = state[c] == 1 ? 0 : 1;
    }
    return 0;
}

bool sw_check_matrix(const tl_matrix* v)
{
    if (tl_is_function(v)) return sw_fail(3102);
    if (v->cu2 != TL_REAL) return sw_fail(3253);
    return true;
}

void invsym_common(int32_t argc, bool copy)
{
    tl_regs.bi_name = copy ? "invsym()" : "_invsym()";
    // The last argument is on top of the stack, so the matrix lies one below when an order is
    // given.
    auto* A = static_cast<tl_matrix*>(tl_stk.top[tl_arg_given(argc, 2) ? -1 : 0]);
    const tl_matrix* order = tl_arg_given(argc, 2) ? static_cast<const tl_matrix*>(tl_stk.top[0]) : nullptr;
    if (!sw_check_matrix(A)) return;
    if (A->u1 != A->u2) return void(sw_fail(3205));
    if (A->cu3 != 0) return void(sw_fail(3103));
    if (A->u1 == 2147483647) return void(sw_fail(3209));
    if (order) {
        if (!sw_check_matrix(order)) return;
        if (order->u1 != 1 && order->u2 != 1) return void(sw_fail(3201));
        if (order->cu3 != 0) return void(sw_fail(3103));
        if (int64_t(order->u1) * order->u2 > A->u1) return void(sw_fail(3300));
    }
    if (A->u1 == 0) {
        tl_matrix* r = tl_new_matrix(TL_REAL, 0, 0);
        if (!r) return;
        for (int32_t i = 0; i < argc; ++i) tl_pop();
        tl_push(r);
        tl_regs.bi_name = nullptr;
        return;
    }
    tl_matrix* target = A;
    if (copy) {
        target = tl_dup(A);
        if (!target) {
            if (!tl_errcode) tl_errcode = 3900;
            return;
        }
    }
    // The sweep requires complete data; a single missing value makes the whole result missing, and
    // the entries of order are then not examined.
    if (tl_any_missing(target, 1)) {
        tl_fill_missing(target);
    } else if (tlb_sweep_inverse(target, order) != 0) {
        // The copy is not on the stack yet, so it must be freed here.
        if (copy) tl_free_matrix(target);
        return;
    }
    // The arguments are popped only now because the sweep still reads order, and in the in-place
    // form works on A itself.
    for (int32_t i = 0; i < argc; ++i) tl_pop();
    if (copy) tl_push(target);
    else tl_push_empty();
    tl_regs.bi_name = nullptr;
}

void bi_invsym(int32_t argc) { invsym_common(argc, true); }
void bi_invsym_inplace(int32_t argc) { invsym_common(argc, false); }

constexpr tlb_row sweep_rows[] = {
    {"invsym", 1200, bi_invsym, 1, 0, 1, 2},
    {"_invsym", 1201, bi_invsym_inplace, 0, 0, 1, 2},
};

}  // namespace

int tlb_sweep_inverse(tl_matrix* s, const tl_matrix* order)
{
    // Order 127 goes pivot by pivot; order 130 takes blocks of 64, 64 and 2.
    return tlb_sweep_inverse_nb(s, order, s->u1 >= SW_BLOCKED_FROM ? SW_BLOCK : 0);
}

int tlb_sweep_inverse_nb(tl_matrix* s, const tl_matrix* order, int32_t nb)
{
    const int32_t n = s->u1;
    const int64_t nn = n;
    auto* S = static_cast<double*>(s->data);
    std::vector<int32_t> list;
    std::vector<double> tol;
    std::vector<uint8_t> state;
    // Checked before anything is written, so a bad order leaves s as it was.
    if (!sw_order(order, n, list)) return 1;
    try {
        tol.resize(static_cast<size_t>(n));
        state.assign(static_cast<size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        tl_errcode = 3900;
        return 1;
    }
    const double tol0 = set_tol[0], tol1 = set_tol[1];
    for (int32_t i = 0; i < n; ++i) {
        if (sw_tick(true)) return 1;
        double& d = S[i * nn + i];
        // A negative diagonal is stored back as 0, so the sweep sees the same value the tolerance
        // is based on.
        if (d < 0) d = 0;
        if (d == 0) tol[i] = tol1;
        else tol[i] = std::max(d * tol1, tol0);
    }
    const bool use_order = set_tol_r != 0;
    const auto nlist = static_cast<int32_t>(list.size());
    if (nb > 0) {
        if (sw_sweep_blocked(S, n, list.data(), nlist, use_order, tol.data(), state.data(), nb) != 0) return 1;
    } else if (sw_sweep_steps(s, list.data(), nlist, use_order, tol.data(), state.data()) != 0) {
        return 1;
    }
    // A plain copy suffices: every column is now swept or dropped, two swept indexes need no sign
    // change, and dropped ones hold zeros.
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (sw_tick(true)) return 1;
        for (int32_t j = i + 1; j < n; ++j) S[j * nn + i] = S[i * nn + j];
    }
    return 0;
}

std::span<const tlb_row> tlb_sweep_rows() { return sweep_rows; }
