#include "data/strl.h"

#include "data/dataset.h"

ds_registry_t ds_registry{};

int ds_register(dsadf* ds)
{
    ds_registry_t& r = ds_registry;
    if (r.count >= DS_REGISTRY_MAX || r.first_free < 0) return 1;
    r.slot[r.first_free] = ds;
    ++r.count;
    int32_t next = -1;
    for (int32_t i = r.first_free + 1; i <= DS_REGISTRY_MAX; ++i) {
        if (!r.slot[i]) {
            next = i;
            break;
        }
    }
    r.first_free = next;
    return 0;
}

void ds_unregister(dsadf* ds)
{
    ds_registry_t& r = ds_registry;
    for (int32_t i = 0; i <= DS_REGISTRY_MAX; ++i) {
        if (r.slot[i] != ds) continue;
        r.slot[i] = nullptr;
        --r.count;
        if (r.first_free < 0 || i < r.first_free) r.first_free = i;
        return;
    }
}

