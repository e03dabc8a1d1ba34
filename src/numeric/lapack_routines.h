// The LAPACK and BLAS routines that the matrix language hands to its code
// one by one (the LA_ built-ins), with the reference calling interface:
// every scalar by address, integers and logicals as la_int, complex arrays
// as interleaved doubles, and the hidden length of each character argument
// at the end. The bridge (lapack_bridge.h) declares the routines the rest
// of the engine calls and routes their parameter errors; these share it.
#pragma once
#include "numeric/lapack_bridge.h"

extern "C" {
// Hessenberg reduction and balancing.
void dgehrd_(const la_int* n, const la_int* ilo, const la_int* ihi, double* a, const la_int* lda, double* tau,
             double* work, const la_int* lwork, la_int* info);
// Complex elements are interleaved pairs, yet n, lda and lwork count elements rather than doubles:
// n = 3 with lda = 3 needs 18 doubles in a.
void zgehrd_(const la_int* n, const la_int* ilo, const la_int* ihi, double* a, const la_int* lda, double* tau,
             double* work, const la_int* lwork, la_int* info);
// Builds the orthogonal factor over the reflectors dgehrd_ left in a, so the Hessenberg part must
// be copied out first if it is still wanted. ilo and ihi must be those of that reduction.
void dorghr_(const la_int* n, const la_int* ilo, const la_int* ihi, double* a, const la_int* lda, const double* tau,
             double* work, const la_int* lwork, la_int* info);
// tau holds n - 1 complex values, so n = 4 means 6 doubles.
void zunghr_(const la_int* n, const la_int* ilo, const la_int* ihi, double* a, const la_int* lda, const double* tau,
             double* work, const la_int* lwork, la_int* info);
// ilo and ihi are results here and one-based; they then feed the reduction, the QR step and
// dgebak_ unchanged. Within ilo..ihi scale holds scaling factors, outside it the indices of
// swapped rows.
void dgebal_(const char* job, const la_int* n, double* a, const la_int* lda, la_int* ilo, la_int* ihi, double* scale,
             la_int* info, int job_len);
// scale stays real for a complex matrix: n doubles, not 2n.
void zgebal_(const char* job, const la_int* n, double* a, const la_int* lda, la_int* ilo, la_int* ihi, double* scale,
             la_int* info, int job_len);
// Turns eigenvectors of the balanced matrix into those of the original by working on the n rows of
// v; m is its column count. job, ilo, ihi and scale must match the dgebal_ call.
void dgebak_(const char* job, const char* side, const la_int* n, const la_int* ilo, const la_int* ihi,
             const double* scale, const la_int* m, double* v, const la_int* ldv, la_int* info, int job_len,
             int side_len);
void zgebak_(const char* job, const char* side, const la_int* n, const la_int* ilo, const la_int* ihi,
             const double* scale, const la_int* m, double* v, const la_int* ldv, la_int* info, int job_len,
             int side_len);

// Schur factorization and eigenvalues.
void dhseqr_(const char* job, const char* compz, const la_int* n, const la_int* ilo, const la_int* ihi, double* h,
             const la_int* ldh, double* wr, double* wi, double* z, const la_int* ldz, double* work,
             const la_int* lwork, la_int* info, int job_len, int compz_len);
// A single w of n interleaved pairs replaces wr and wi, so the argument list is one shorter than
// that of dhseqr_. With compz "V", z must hold the reducing matrix on entry; "I" starts from the
// identity.
void zhseqr_(const char* job, const char* compz, const la_int* n, const la_int* ilo, const la_int* ihi, double* h,
             const la_int* ldh, double* w, double* z, const la_int* ldz, double* work, const la_int* lwork,
             la_int* info, int job_len, int compz_len);
// A conjugate pair shares two adjacent columns of vr, real part then imaginary part. With wi = 2,
// -2 in the first two places, the vectors are column 1 plus and minus i times column 2. a is
// overwritten.
void dgeev_(const char* jobvl, const char* jobvr, const la_int* n, double* a, const la_int* lda, double* wr,
            double* wi, double* vl, const la_int* ldvl, double* vr, const la_int* ldvr, double* work,
            const la_int* lwork, la_int* info, int jobvl_len, int jobvr_len);
// Every eigenvalue has its own complex column, so no pairs need unpacking. An lwork of -1 sizes
// work only; rwork must have 2n doubles regardless.
void zgeev_(const char* jobvl, const char* jobvr, const la_int* n, double* a, const la_int* lda, double* w,
            double* vl, const la_int* ldvl, double* vr, const la_int* ldvr, double* work, const la_int* lwork,
            double* rwork, la_int* info, int jobvl_len, int jobvr_len);
// SELECT is a LOGICAL FUNCTION; passed null with SORT "N", as is BWORK.
void dgees_(const char* jobvs, const char* sort, void* select, const la_int* n, double* a, const la_int* lda,
            la_int* sdim, double* wr, double* wi, double* vs, const la_int* ldvs, double* work, const la_int* lwork,
            la_int* bwork, la_int* info, int jobvs_len, int sort_len);
// rwork needs n doubles. The triangular factor replaces a, and its diagonal is repeated in w.
void zgees_(const char* jobvs, const char* sort, void* select, const la_int* n, double* a, const la_int* lda,
            la_int* sdim, double* w, double* vs, const la_int* ldvs, double* work, const la_int* lwork,
            double* rwork, la_int* bwork, la_int* info, int jobvs_len, int sort_len);

// Generalized eigenproblem reduction.
void dggbal_(const char* job, const la_int* n, double* a, const la_int* lda, double* b, const la_int* ldb,
             la_int* ilo, la_int* ihi, double* lscale, double* rscale, double* work, la_int* info, int job_len);
// work is real and has no length argument, so the routine cannot detect a short one: scaling needs
// 6n doubles, or 30 for n = 5.
void zggbal_(const char* job, const la_int* n, double* a, const la_int* lda, double* b, const la_int* ldb,
             la_int* ilo, la_int* ihi, double* lscale, double* rscale, double* work, la_int* info, int job_len);
// side decides which scale array is applied, lscale for left vectors and rscale for right ones, so
// transforming both sets takes two calls.
void dggbak_(const char* job, const char* side, const la_int* n, const la_int* ilo, const la_int* ihi,
             const double* lscale, const double* rscale, const la_int* m, double* v, const la_int* ldv,
             la_int* info, int job_len, int side_len);
void zggbak_(const char* job, const char* side, const la_int* n, const la_int* ilo, const la_int* ihi,
             const double* lscale, const double* rscale, const la_int* m, double* v, const la_int* ldv,
             la_int* info, int job_len, int side_len);
// b must already be upper triangular, with the transformation that made it so applied to a as
// well. compq and compz "V" multiply into the q and z passed in, "I" starts them from the
// identity.
void dgghrd_(const char* compq, const char* compz, const la_int* n, const la_int* ilo, const la_int* ihi, double* a,
             const la_int* lda, double* b, const la_int* ldb, double* q, const la_int* ldq, double* z,
             const la_int* ldz, la_int* info, int compq_len, int compz_len);
void zgghrd_(const char* compq, const char* compz, const la_int* n, const la_int* ilo, const la_int* ihi, double* a,
             const la_int* lda, double* b, const la_int* ldb, double* q, const la_int* ldq, double* z,
             const la_int* ldz, la_int* info, int compq_len, int compz_len);
// Eigenvalues come back as ratios, (alphar + i alphai) / beta: 6 over 2 stands for 3. A zero beta
// marks an infinite eigenvalue, so test it before dividing.
void dhgeqz_(const char* job, const char* compq, const char* compz, const la_int* n, const la_int* ilo,
             const la_int* ihi, double* h, const la_int* ldh, double* t, const la_int* ldt, double* alphar,
             double* alphai, double* beta, double* q, const la_int* ldq, double* z, const la_int* ldz, double* work,
             const la_int* lwork, la_int* info, int job_len, int compq_len, int compz_len);
// beta is complex here, unlike in dhgeqz_, so alpha and beta each take 2n doubles.
void zhgeqz_(const char* job, const char* compq, const char* compz, const la_int* n, const la_int* ilo,
             const la_int* ihi, double* h, const la_int* ldh, double* t, const la_int* ldt, double* alpha,
             double* beta, double* q, const la_int* ldq, double* z, const la_int* ldz, double* work,
             const la_int* lwork, double* rwork, la_int* info, int job_len, int compq_len, int compz_len);

// The banded matrix-vector product of the BLAS.
void dgbmv_(const char* trans, const la_int* m, const la_int* n, const la_int* kl, const la_int* ku,
            const double* alpha, const double* a, const la_int* lda, const double* x, const la_int* incx,
            const double* beta, double* y, const la_int* incy, int trans_len);

// Eigenvectors and Schur reordering.
void dhsein_(const char* side, const char* eigsrc, const char* initv, la_int* select, const la_int* n,
             const double* h, const la_int* ldh, double* wr, const double* wi, double* vl, const la_int* ldvl,
             double* vr, const la_int* ldvr, const la_int* mm, la_int* m, double* work, la_int* ifaill,
             la_int* ifailr, la_int* info, int side_len, int eigsrc_len, int initv_len);
// select is read only here, while dhsein_ may rewrite it for conjugate pairs. w is writable
// because close eigenvalues are perturbed to get independent vectors.
void zhsein_(const char* side, const char* eigsrc, const char* initv, const la_int* select, const la_int* n,
             const double* h, const la_int* ldh, double* w, double* vl, const la_int* ldvl, double* vr,
             const la_int* ldvr, const la_int* mm, la_int* m, double* work, double* rwork, la_int* ifaill,
             la_int* ifailr, la_int* info, int side_len, int eigsrc_len, int initv_len);
// mm is the number of columns available and m the number used; a selected complex pair uses two.
// howmny "B" multiplies by the Schur vectors already in vl and vr.
void dtrevc_(const char* side, const char* howmny, la_int* select, const la_int* n, const double* t,
             const la_int* ldt, double* vl, const la_int* ldvl, double* vr, const la_int* ldvr, const la_int* mm,
             la_int* m, double* work, la_int* info, int side_len, int howmny_len);
// t is not const because its diagonal is changed during the call and restored before return.
void ztrevc_(const char* side, const char* howmny, const la_int* select, const la_int* n, double* t,
             const la_int* ldt, double* vl, const la_int* ldvl, double* vr, const la_int* ldvr, const la_int* mm,
             la_int* m, double* work, double* rwork, la_int* info, int side_len, int howmny_len);
// A conjugate pair moves as one block: selecting either member moves both, and m counts both.
void dtrsen_(const char* job, const char* compq, const la_int* select, const la_int* n, double* t, const la_int* ldt,
             double* q, const la_int* ldq, double* wr, double* wi, la_int* m, double* s, double* sep, double* work,
             const la_int* lwork, la_int* iwork, const la_int* liwork, la_int* info, int job_len, int compq_len);
// Needs no integer workspace, unlike dtrsen_.
void ztrsen_(const char* job, const char* compq, const la_int* select, const la_int* n, double* t, const la_int* ldt,
             double* q, const la_int* ldq, double* w, la_int* m, double* s, double* sep, double* work,
             const la_int* lwork, la_int* info, int job_len, int compq_len);

// Generalized eigenvectors and reordering.
void dtgevc_(const char* side, const char* howmny, const la_int* select, const la_int* n, const double* s,
             const la_int* lds, const double* p, const la_int* ldp, double* vl, const la_int* ldvl, double* vr,
             const la_int* ldvr, const la_int* mm, la_int* m, double* work, la_int* info, int side_len,
             int howmny_len);
// Without a length argument, work must have 4n doubles and rwork 2n: 16 and 8 for n = 4.
void ztgevc_(const char* side, const char* howmny, const la_int* select, const la_int* n, const double* s,
             const la_int* lds, const double* p, const la_int* ldp, double* vl, const la_int* ldvl, double* vr,
             const la_int* ldvr, const la_int* mm, la_int* m, double* work, double* rwork, la_int* info,
             int side_len, int howmny_len);
// wantq and wantz are logicals passed as la_int, not characters, so no hidden lengths follow info.
// dif receives two values.
void dtgsen_(const la_int* ijob, const la_int* wantq, const la_int* wantz, const la_int* select, const la_int* n,
             double* a, const la_int* lda, double* b, const la_int* ldb, double* alphar, double* alphai,
             double* beta, double* q, const la_int* ldq, double* z, const la_int* ldz, la_int* m, double* pl,
             double* pr, double* dif, double* work, const la_int* lwork, la_int* iwork, const la_int* liwork,
             la_int* info);
// alpha and beta are both complex, 2n doubles each, while pl, pr and dif stay real.
void ztgsen_(const la_int* ijob, const la_int* wantq, const la_int* wantz, const la_int* select, const la_int* n,
             double* a, const la_int* lda, double* b, const la_int* ldb, double* alpha, double* beta, double* q,
             const la_int* ldq, double* z, const la_int* ldz, la_int* m, double* pl, double* pr, double* dif,
             double* work, const la_int* lwork, la_int* iwork, const la_int* liwork, la_int* info);
}
