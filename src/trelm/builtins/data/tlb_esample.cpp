/*
 * Finds the hidden variable by its name "(e)", moves it behind the others, and turns a real
 * argument into a variable number that is never the hidden one's.
 */
#include "trelm/builtins/data/tlb_esample.h"

#include <cstring>

#include "data/cells.h"
#include "data/dataset.h"

int32_t ds_esample_last()
{
    const int32_t K = static_cast<int32_t>(ds_K);
    for (int32_t v = K; v >= 1; --v) {
        if (!tl_ds_is_marker(v)) continue;
        // The store tells the views of the move.
        if (v != K) ds_move_var(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(K), nullptr, 0);
        return K - 1;
    }
    return K;
}

bool tl_ds_is_marker(int32_t v)
{
    return v >= 1 && static_cast<uint32_t>(v) <= ds_K &&
           strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0;
}

int32_t tl_ds_var_number(double x)
{
    // NaN fails this test; with ds_K = 5, 5.9 gives 5 and 6 gives 0.
    if (!(x >= 1 && x < double(ds_K) + 1)) return 0;
    const auto v = static_cast<int32_t>(x);
    return tl_ds_is_marker(v) ? 0 : v;
}
