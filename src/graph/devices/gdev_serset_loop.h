// The frame of the devices' serset ops: select the op's serset, visit its
// rows in order, make the serset that was current current again.
#pragma once
#include <cstdint>

#include "graph/serset/serset_store.h"

// body(row) for each row of serset id; nothing when it cannot be selected.
template <class F>
void gr_serset_each(int32_t id, F body)
{
    const int32_t keep = serset_current_id();
    if (serset_select(id) == 0) {
        const int32_t n = serset_nobs();
        for (int32_t r = 0; r < n; ++r) body(r);
    }
    serset_use_id(keep);
}
