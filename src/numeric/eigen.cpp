#include "numeric/eigen.h"

#include <memory>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "numeric/tridiag.h"

int32_t num_symeigen(int32_t n, double* A, double* lambda)
{
    if (n <= 0) return 0;
    if (n > matsize) return 198;  // the work area's stride cannot hold the matrix
    // Householder reduction to tridiagonal form in place, then the QL
    // iteration, whose rotations turn Q into the eigenvectors.
    std::unique_ptr<double[]> e(new (std::nothrow) double[static_cast<size_t>(matsize)]);
    if (!e) return err_rc(909);
    if (int32_t rc = num_tridiag_reduce(n, A, lambda, e.get(), A)) return rc;
    if (stat_tql_eigen(n, lambda, e.get(), A, matsize)) return 1;
    util_poll_events();
    return break_flag;
}
