// The inner loops of the accumulation passes over one slice's column
// blocks, with vector forms where the processor has them. Each gives the
// same value to the bit as the plain loop its comment states: the vector
// forms keep every element's operations and every running sum's order of
// additions, and never fuse a multiply with an add.
#pragma once
#include <cstddef>
#include <cstdint>

// The widest vector form the loops below may use where the processor has
// it: 2 (eight lanes), 1 (four) or 0 (none, the plain loops); 2 unless
// set. For tests that compare the forms.
void acc_kernels_limit(int isa);

// out[c] = stat_dot4(a, b + c * ld, n) for the nb columns c of b.
void acc_dots(const double* a, const double* b, size_t ld, size_t nb, int64_t n, double* out);

// x[i] = w[i] != 0 ? x[i] - c : 0.
void acc_centre(double* x, const double* w, double c, int64_t n);

// out[i] = a[i] * b[i].
void acc_mul(double* out, const double* a, const double* b, int64_t n);

// The weighted residual: e[i] = y[i], then e[i] -= x_j[i] * c[j - 1] for the
// columns j = 1 .. K - 1 (x_j at y + j * ld) whose c[j - 1] is not 0, in
// order, then e[i] *= w[i].
void acc_resid(double* e, const double* y, size_t ld, const double* c, size_t K, const double* w, int64_t n);

// The sum of w[i] != 0 ? e[i] * e[i] / w[i] : 0 in two running sums, one
// of the even elements and one of the odd, added at the end (even first).
double acc_wsq(const double* e, const double* w, int64_t n);

// Eight records at a time from rec (stride bytes apart) into column
// blocks, from element i while i + 8 <= end: column j of record t is the
// double at offs[j] in its record, less ctr[j], stored at
// vals[j * len + i + t], or 0 where the record's weight is 0. With mark,
// a record's weight is 1 where every one of its K cells is below the
// missing values and 0 otherwise, written into w; without, w holds the
// weights already. Records up to run_end are asked for ahead. Returns the
// element it stopped at (i itself where the processor lacks the vector
// form, which leaves the work to the caller's loop).
bool acc_vector_reader();

// Asks for the cells the reader takes from the eight records at rec
// (stride bytes apart, none at or past run_end) ahead of their reading: the
// whole records where that is fewer cache lines than the k cells at offs in
// each, else the line of each of those cells. A wide record (a small
// dataset's records keep room for many variables) then costs a few
// requests, not one for each of its lines.
inline void acc_prefetch_group(const char* rec, uint64_t stride, size_t k, const int32_t* offs, const char* run_end)
{
    if (stride <= 64 * k) {
        for (const char* q = rec; q < rec + 8 * stride && q < run_end; q += 64) __builtin_prefetch(q);
        return;
    }
    for (const char* r = rec; r < rec + 8 * stride && r < run_end; r += stride)
        for (size_t j = 0; j < k; ++j) __builtin_prefetch(r + offs[j]);
}
uint32_t acc_read_groups(const char* rec, uint64_t stride, uint32_t i, uint32_t end, size_t K, const int32_t* offs,
                         const double* ctr, double* vals, size_t len, double* w, bool mark, const char* run_end);
