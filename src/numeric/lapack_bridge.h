// The bridge between the LAPACK/BLAS code and the engine.
//
// LAPACK gives up in a few ways: its parameter-error hook (xerbla_), the
// machine-parameter warning, and the stop routine of its support layer. None
// of them may unwind across C++ frames, so each records a status here and
// returns; the engine routine that called LAPACK reads the status after the
// call through lapack_guard and turns it into a return code.
#pragma once
#include <cstdint>

// Set to 1 around LAPACK calls whose caller handles the outcome itself: the
// parameter-error hook then prints nothing.
extern int32_t lapack_silent;
// The LAPACK error code (cleared by a caller before its call, read after).
extern int32_t lapack_error;

// Prints "lapack: " and the text at error level, a line per newline in the
// text; text after the last newline is printed without one. Null: nothing.
void lapack_print(const char* text);
// lapack_print(text), then stores code as the LAPACK error code.
void lapack_set_error(int32_t code, const char* text);
// Records that LAPACK gave up with the status (0 becomes -9999, the silent
// status). The call in progress returns normally; its guard reports it.
void lapack_abort(int32_t status);
// lapack_abort(9616): the support layer's units cannot serve a request.
void lapack_abort_io();
// The stop routine of the support layer: prints its text (if any) and
// records status 1, unless the silent flag is set.
void lapack_stop(const char* text);

// Marks the span of one LAPACK call: clears the pending status on entry,
// sets the silent flag for its life when asked, and restores it on exit.
class lapack_guard {
public:
    explicit lapack_guard(bool silent);
    ~lapack_guard();
    lapack_guard(const lapack_guard&) = delete;
    lapack_guard& operator=(const lapack_guard&) = delete;
    // 0 when LAPACK did not give up during the span, else its status.
    int32_t status() const;

private:
    int32_t saved_silent_;
};

// LAPACK's parameter-error hook; the program's own definition replaces the
// library's, so that an illegal argument returns into the bridge. The
// routines that report their own illegal arguments (the drivers and solvers
// the built-ins call, and any complex routine not listed otherwise) print
// "(** On entry to NAME parameter K had an illegal value)" unless the silent
// flag is set and return with a negative info; the others stop: outside
// silent mode they record status -9999, which the guard reports, and return.
extern "C" void xerbla_(const char* name, const int* info, int name_len);

// True when the routine (trimmed, upper case) reports its illegal arguments
// rather than stopping.
bool lapack_reports_parameter_errors(const char* routine);

// The integer width of the linked LAPACK (the reference LP64 interface).
using la_int = int;

// For its life, BLAS calls run on the thread that makes them (where the
// caller's own threads split the work between them), and on as many
// threads as before afterwards.
class blas_single_thread {
public:
    blas_single_thread();
    ~blas_single_thread();
    blas_single_thread(const blas_single_thread&) = delete;
    blas_single_thread& operator=(const blas_single_thread&) = delete;

private:
    int saved_ = 0;
};

// The routines the engine calls, with the reference calling interface.
extern "C" {
// BLAS: y = alpha A x + beta y for a general band matrix A.
void dgbmv_(const char* trans, const la_int* m, const la_int* n, const la_int* kl, const la_int* ku,
            const double* alpha, const double* a, const la_int* lda, const double* x, const la_int* incx,
            const double* beta, double* y, const la_int* incy, int trans_len);
// BLAS: C = alpha A A' + beta C, one triangle.
void dsyrk_(const char* uplo, const char* trans, const la_int* n, const la_int* k, const double* alpha,
            const double* a, const la_int* lda, const double* beta, double* c, const la_int* ldc, int uplo_len,
            int trans_len);
// BLAS: C = alpha op(A) op(B) + beta C.
void dgemm_(const char* transa, const char* transb, const la_int* m, const la_int* n, const la_int* k,
            const double* alpha, const double* a, const la_int* lda, const double* b, const la_int* ldb,
            const double* beta, double* c, const la_int* ldc, int transa_len, int transb_len);
// BLAS: C = alpha op(A) op(B) + beta C, complex (each element its real and
// imaginary parts side by side; alpha and beta likewise).
void zgemm_(const char* transa, const char* transb, const la_int* m, const la_int* n, const la_int* k,
            const double* alpha, const double* a, const la_int* lda, const double* b, const la_int* ldb,
            const double* beta, double* c, const la_int* ldc, int transa_len, int transb_len);
void dpotrf_(const char* uplo, const la_int* n, double* a, const la_int* lda, la_int* info, int uplo_len);
void dpotri_(const char* uplo, const la_int* n, double* a, const la_int* lda, la_int* info, int uplo_len);
void zpotrf_(const char* uplo, const la_int* n, double* a, const la_int* lda, la_int* info, int uplo_len);
void dgetrf_(const la_int* m, const la_int* n, double* a, const la_int* lda, la_int* ipiv, la_int* info);
void zgetrf_(const la_int* m, const la_int* n, double* a, const la_int* lda, la_int* ipiv, la_int* info);
void dgetrs_(const char* trans, const la_int* n, const la_int* nrhs, const double* a, const la_int* lda,
             const la_int* ipiv, double* b, const la_int* ldb, la_int* info, int trans_len);
void zgetrs_(const char* trans, const la_int* n, const la_int* nrhs, const double* a, const la_int* lda,
             const la_int* ipiv, double* b, const la_int* ldb, la_int* info, int trans_len);
void dgetri_(const la_int* n, double* a, const la_int* lda, const la_int* ipiv, double* work, const la_int* lwork,
             la_int* info);
void zgetri_(const la_int* n, double* a, const la_int* lda, const la_int* ipiv, double* work, const la_int* lwork,
             la_int* info);
void dgeqrf_(const la_int* m, const la_int* n, double* a, const la_int* lda, double* tau, double* work,
             const la_int* lwork, la_int* info);
void dgeqp3_(const la_int* m, const la_int* n, double* a, const la_int* lda, la_int* jpvt, double* tau,
             double* work, const la_int* lwork, la_int* info);
void zgeqp3_(const la_int* m, const la_int* n, double* a, const la_int* lda, la_int* jpvt, double* tau,
             double* work, const la_int* lwork, double* rwork, la_int* info);
void dorgqr_(const la_int* m, const la_int* n, const la_int* k, double* a, const la_int* lda, const double* tau,
             double* work, const la_int* lwork, la_int* info);
void zungqr_(const la_int* m, const la_int* n, const la_int* k, double* a, const la_int* lda, const double* tau,
             double* work, const la_int* lwork, la_int* info);
void dormqr_(const char* side, const char* trans, const la_int* m, const la_int* n, const la_int* k,
             const double* a, const la_int* lda, const double* tau, double* c, const la_int* ldc, double* work,
             const la_int* lwork, la_int* info, int side_len, int trans_len);
void zunmqr_(const char* side, const char* trans, const la_int* m, const la_int* n, const la_int* k,
             const double* a, const la_int* lda, const double* tau, double* c, const la_int* ldc, double* work,
             const la_int* lwork, la_int* info, int side_len, int trans_len);
void dsyevx_(const char* jobz, const char* range, const char* uplo, const la_int* n, double* a, const la_int* lda,
             const double* vl, const double* vu, const la_int* il, const la_int* iu, const double* abstol,
             la_int* m, double* w, double* z, const la_int* ldz, double* work, const la_int* lwork, la_int* iwork,
             la_int* ifail, la_int* info, int jobz_len, int range_len, int uplo_len);
void zheevx_(const char* jobz, const char* range, const char* uplo, const la_int* n, double* a, const la_int* lda,
             const double* vl, const double* vu, const la_int* il, const la_int* iu, const double* abstol,
             la_int* m, double* w, double* z, const la_int* ldz, double* work, const la_int* lwork, double* rwork,
             la_int* iwork, la_int* ifail, la_int* info, int jobz_len, int range_len, int uplo_len);
void dgesdd_(const char* jobz, const la_int* m, const la_int* n, double* a, const la_int* lda, double* s, double* u,
             const la_int* ldu, double* vt, const la_int* ldvt, double* work, const la_int* lwork, la_int* iwork,
             la_int* info, int jobz_len);
void zgesdd_(const char* jobz, const la_int* m, const la_int* n, double* a, const la_int* lda, double* s, double* u,
             const la_int* ldu, double* vt, const la_int* ldvt, double* work, const la_int* lwork, double* rwork,
             la_int* iwork, la_int* info, int jobz_len);
void dgeevx_(const char* balanc, const char* jobvl, const char* jobvr, const char* sense, const la_int* n,
             double* a, const la_int* lda, double* wr, double* wi, double* vl, const la_int* ldvl, double* vr,
             const la_int* ldvr, la_int* ilo, la_int* ihi, double* scale, double* abnrm, double* rconde,
             double* rcondv, double* work, const la_int* lwork, la_int* iwork, la_int* info, int balanc_len,
             int jobvl_len, int jobvr_len, int sense_len);
void zgeevx_(const char* balanc, const char* jobvl, const char* jobvr, const char* sense, const la_int* n,
             double* a, const la_int* lda, double* w, double* vl, const la_int* ldvl, double* vr,
             const la_int* ldvr, la_int* ilo, la_int* ihi, double* scale, double* abnrm, double* rconde,
             double* rcondv, double* work, const la_int* lwork, double* rwork, la_int* info, int balanc_len,
             int jobvl_len, int jobvr_len, int sense_len);
double dlamch_(const char* cmach, int cmach_len);
la_int ilaenv_(const la_int* ispec, const char* name, const char* opts, const la_int* n1, const la_int* n2,
               const la_int* n3, const la_int* n4, int name_len, int opts_len);
}

// The size a workspace query reported (the first element of its work
// array), rounded; -1 when it lies beyond what a double counts exactly.
int64_t lapack_work_size(double reported);

// ILAENV's block size (ISPEC 1) of a routine for the given orders.
la_int lapack_block_size(const char* routine, la_int n1, la_int n2);

// The position (1-based) of the argument that the parameter-error hook was
// last told about, whether it printed or not; callers that need it clear it
// before their call. A BLAS routine that rejects an argument returns without
// an info, and this is then the only trace of its refusal.
extern int32_t lapack_param_position;
