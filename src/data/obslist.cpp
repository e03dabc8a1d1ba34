#include "data/obslist.h"

#include <new>

#include "core/errors.h"
#include "data/dataset.h"
#include "data/vlabels.h"

int32_t dm_obs_width(int64_t n)
{
    if (n < 1000) return 3;
    int32_t digits = 0;
    for (; n > 0; n /= 10) ++digits;
    return digits;
}

int32_t dm_vlab_array(const int32_t* vars, int32_t n, bool want, std::unique_ptr<const vl_set*[]>* out)
{
    out->reset();
    if (n <= 0) return 0;
    if (static_cast<uint32_t>(n) > ds_maxvar) return err_rc(103);
    out->reset(new (std::nothrow) const vl_set*[static_cast<size_t>(n)]);
    if (!*out) return err_rc(909);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(vars[i]);
        const vl_set* set = nullptr;
        if (want && ds_is_numeric(ds_typ[v - 1])) set = vl_find(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        (*out)[static_cast<size_t>(i)] = set;
    }
    return 0;
}
