#include "numeric/eigen.h"

#include <memory>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "numeric/lapack_bridge.h"

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* w, double* work, const int* lwork, int* info, int jobz_len, int uplo_len);

int32_t num_symeigen(int32_t n, double* A, double* lambda)
{
    if (n <= 0) return 0;
    const int32_t stride = matsize > n ? matsize : n;
    // LAPACK works on a packed n x n copy; it reads the engine's row-major
    // array as column-major, which for a symmetric matrix is the same matrix.
    std::vector<double> a, w, work;
    try {
        a.resize(static_cast<size_t>(n) * n);
        w.resize(static_cast<size_t>(n));
        work.resize(static_cast<size_t>(n) * 66 + 1);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) a[static_cast<size_t>(i) * n + j] = A[static_cast<size_t>(i) * stride + j];

    int info = 0;
    const int nn = n, lwork = static_cast<int>(work.size());
    int32_t status;
    {
        lapack_guard guard(true);
        dsyev_("V", "U", &nn, a.data(), &nn, w.data(), work.data(), &lwork, &info, 1, 1);
        status = guard.status();
    }
    util_poll_events();
    if (break_flag) return break_flag;
    if (status != 0 || info < 0) return 1;
    if (info > 0) return 1;

    // dsyev gives ascending eigenvalues with eigenvector j in column j of its
    // column-major array (row j of ours); the engine wants descending order
    // with the eigenvectors as columns.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t src = n - 1 - k;
        lambda[k] = w[static_cast<size_t>(src)];
        for (int32_t i = 0; i < n; ++i)
            A[static_cast<size_t>(i) * stride + k] = a[static_cast<size_t>(src) * n + i];
    }
    return 0;
}
