#include "trelm/builtins/data/tlb_esample.h"

#include <cstring>

#include "data/cells.h"
#include "data/dataset.h"

int32_t ds_esample_last()
{
    const int32_t K = static_cast<int32_t>(ds_K);
    for (int32_t v = K; v >= 1; --v) {
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") != 0) continue;
        // The store tells the views of the move.
        if (v != K) ds_move_var(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(K), nullptr, 0);
        return K - 1;
    }
    return K;
}
