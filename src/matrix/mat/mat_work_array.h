// The matsize x matsize work array a matrix command builds its result in,
// freed when it goes out of scope; null when the memory could not be had.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include "core/mem_alloc.h"


struct mat_free_deleter {
    void operator()(double* p) const { std::free(p); }
};
using mat_work_array = std::unique_ptr<double, mat_free_deleter>;

inline mat_work_array mat_new_work_array()
{
    const int64_t n = static_cast<int64_t>(matsize) * matsize;
    return mat_work_array(static_cast<double*>(mem_alloc(n * static_cast<int64_t>(sizeof(double)))));
}
