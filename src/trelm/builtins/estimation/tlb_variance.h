// The design-variance kernels: _robust_work() turns equation scores into
// parameter scores and returns the sandwich, cluster or multistage design
// variance of their total with its simple-random-sampling counterparts and
// design counts; _svy() estimates totals, means and ratios by group with
// their linearised design variance. Both walk their stages through the
// statistics engine's design-variance walk (tlb_vkwalk hands it their
// arguments).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

std::span<const tlb_row> tlb_variance_rows();

void tlb__robust_work(int32_t m);
void tlb__svy(int32_t m);

// Working memory of one call, freed on every return; a failed allocation
// has been reported (3900) and leaves 3996 in the error register.
template <class T>
struct vk_buf {
    T* p = nullptr;
    vk_buf() = default;
    vk_buf(const vk_buf&) = delete;
    vk_buf& operator=(const vk_buf&) = delete;
    ~vk_buf() { free(p); }
    bool make(int64_t n, T fill)
    {
        p = static_cast<T*>(tl_alloc_work(n > 0 ? n * int64_t(sizeof(T)) : 0));
        if (!p) {
            tl_errcode = 3996;
            return false;
        }
        for (int64_t i = 0; i < n; ++i) p[i] = fill;
        return true;
    }
};


// An output the call resizes must not be another argument the call reads or
// writes: resizing it would move the other's data under the kernel. (The
// sample marker is written in place and keeps its shape.) out and
// used are indexed by argument position (1-based, n + 1 entries); extra
// holds further matrices the call reads (covariates behind pointers).
inline bool vk_outputs_apart(int32_t n, const bool* out, const bool* used, const void* const* extra, int32_t nextra)
{
    for (int32_t i = 1; i <= n; ++i) {
        if (!out[i]) continue;
        const void* a = tl_stk.top[i - n];
        for (int32_t j = 1; j <= n; ++j)
            if (j != i && (out[j] || used[j]) && tl_stk.top[j - n] == a) {
                tl_errcode = 3300;
                return false;
            }
        for (int32_t j = 0; j < nextra; ++j)
            if (extra[j] == a) {
                tl_errcode = 3300;
                return false;
            }
    }
    return true;
}
