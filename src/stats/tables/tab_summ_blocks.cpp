#include "stats/tables/tab_summ_blocks.h"

#include "stats/tables/tab_summ_blocks_kernel.h"

namespace {

// Whether the AVX2 build of the kernel can run here; asked once, at
// start-up, before any thread uses the kernel.
#if defined(__x86_64__) && !defined(__AVX2__)
const bool use_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

stat_summ_block stat_summ_block_sums(const double* x, const double* w, int32_t m, bool squares)
{
#if defined(__x86_64__) && !defined(__AVX2__)
    if (use_avx2) return stat_summ_block_sums_avx2(x, w, m, squares);
#endif
    return summ_kernel::block_sums(x, w, m, squares);
}

void stat_summ_block_sums4(const double* const* x, const int32_t* m, stat_summ_block* out)
{
#if defined(__x86_64__) && !defined(__AVX2__)
    if (use_avx2) return stat_summ_block_sums4_avx2(x, m, out);
#endif
    summ_kernel::block_sums4(x, m, out);
}

int32_t stat_summ_count_valid(const double* x, int32_t n)
{
#if defined(__x86_64__) && !defined(__AVX2__)
    if (use_avx2) return stat_summ_count_valid_avx2(x, n);
#endif
    return summ_kernel::count_valid(x, n);
}
