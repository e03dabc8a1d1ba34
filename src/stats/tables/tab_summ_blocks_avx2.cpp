// The kernel of tab_summ_blocks_kernel.h built with AVX2 (this file alone is
// compiled so, on x86-64); tab_summ_blocks.cpp calls it when the processor has
// AVX2.
#if defined(__AVX2__)
#include "stats/tables/tab_summ_blocks_kernel.h"

stat_summ_block stat_summ_block_sums_avx2(const double* x, const double* w, int32_t m, bool squares)
{
    return summ_kernel::block_sums(x, w, m, squares);
}

int32_t stat_summ_count_valid_avx2(const double* x, int32_t n) { return summ_kernel::count_valid(x, n); }

void stat_summ_block_sums4_avx2(const double* const* x, const int32_t* m, stat_summ_block* out)
{
    summ_kernel::block_sums4(x, m, out);
}
#endif
