// The arguments of one kernel call, described by a signature string:
// kinds[k-1] says what argument k must be, and the checks run in call order
// or in an order given, so that the first argument that fails names the
// error as the kernel's callers have always seen it.
//   'M'  a real array
//   'S'  a real 1 x 1 array (a corner, size, row, count, flag or output)
//   'V'  a real array with one row or one column
//   'R'  a real matrix (a view too)
//   'C'  a real matrix (a view too) with one column
//   'P'  a row of pointers
//   'X'  any matrix, checked where the kernel comes to need it
#pragma once
#include <cstdint>
#include <initializer_list>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"

struct bk_call {
    int32_t m;
    const char* kinds;

    tl_matrix* at(int32_t k) const { return tl_arg(m, k); }
    double* d(int32_t k) const { return tlk_d(at(k)); }
    int64_t idx(int32_t k) const
    {
        int64_t v = 0;
        tlk_index(at(k), &v);
        return v;
    }
    // The value of a real 1 x 1 argument ('S'), as it is.
    double value(int32_t k) const { return static_cast<const double*>(at(k)->data)[0]; }
    bool check(int32_t k) const
    {
        tl_matrix* v = at(k);
        switch (kinds[k - 1]) {
        case 'R': return tl_test_matrix(v) && tl_test_real(v);
        case 'C': return tl_test_matrix(v) && tl_test_real(v) && tl_test_colvector(v);
        case 'P': return tl_test_matrix(v) && tl_test_pointer(v) && tl_test_rowvector(v);
        case 'X': return tl_test_matrix(v);
        default: break;
        }
        if (!tlk_real_array(v)) return false;
        if (kinds[k - 1] == 'S') return tl_test_scalar(v);
        if (kinds[k - 1] == 'V') return tl_test_vector(v);
        return true;
    }
    // The type checks in the order given.
    bool check(std::initializer_list<int32_t> order) const
    {
        for (int32_t k : order)
            if (!check(k)) return false;
        return true;
    }
    // The type checks in call order.
    bool check_all() const
    {
        for (int32_t k = 1; k <= m; ++k)
            if (!check(k)) return false;
        return true;
    }
};
