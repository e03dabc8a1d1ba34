// The project the project benchmarks work over: 50 groups of 99 files
// under the root, 1 + 50 * (1 + 99) = 5,001 nodes, the last file the one
// name holding "needle".
#pragma once
#include <cstdint>
#include <cstdio>

#include "bridges/project/proj_model.h"

// Adds the groups and files to the new project pm was opened on.
inline void bench_proj_fill(proj_manager& pm, const proj_store_ops& ops)
{
    constexpr int32_t GROUPS = 50, FILES = 99;
    const int32_t id = pm.project_id();
    char name[64];
    for (int32_t g = 0; g < GROUPS; ++g) {
        snprintf(name, sizeof name, "group %d", g);
        const int32_t gi = ops.add_node_at(id, 0, name, 1, "", 1, 0);
        for (int32_t f = 0; f < FILES; ++f) {
            const bool last = g == GROUPS - 1 && f == FILES - 1;
            snprintf(name, sizeof name, last ? "needle.do" : "file %d-%d.do", g, f);
            ops.add_node_at(id, gi, name, 0, name, 1, 0);
        }
    }
}
