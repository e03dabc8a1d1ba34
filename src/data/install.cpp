// Connects the dataset store to the engine core's start-up and shutdown.
#include "data/install.h"

#include "core/errors.h"
#include "core/hooks.h"
#include "data/dataset.h"

namespace {
int init_current_dataset()
{
    dsadf* ds = ds_new(true, false);
    if (!ds) return 1;
    ds_tune_defaults_startup(ds);
    if (ds_start(ds) != 0) {
        ds_free(ds);
        return 1;
    }
    ds_set_noisy(ds, true);
    return 0;
}

void release_current_dataset()
{
    if (ds_current) ds_free(ds_current);
}

int data_changed() { return ds_changed; }
int64_t user_obs() { return ds_N; }
}  // namespace

void data_install()
{
    engine_hooks.init_dataset = init_current_dataset;
    engine_hooks.release_dataset = release_current_dataset;
    engine_hooks.data_changed = data_changed;
    err_obs_count = user_obs;
}
