#include "trelm/builtins/data/tlb_esample.h"

#include <cstring>

#include "data/dataset.h"
#include "trelm/vm/tlv_view.h"

int32_t ds_esample_last()
{
    const int32_t K = static_cast<int32_t>(ds_K);
    for (int32_t v = K; v >= 1; --v) {
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") != 0) continue;
        if (v != K) {
            ds_move_var(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(K), nullptr, 0);
            tl_views_var_moved(v);
        }
        return K - 1;
    }
    return K;
}
