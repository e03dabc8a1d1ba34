// Connects the dataset store to the engine core's start-up and shutdown.
#include "data/install.h"

#include "core/errors.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dsasys.h"
#include "data/s57.h"
#include "data/strl.h"

namespace {
int init_current_dataset()
{
    // The long-string store and the registry come first: starting the
    // dataset registers it and gives it its list of cell holders.
    if (strl_store_init() || strl_pool_init(1) || strl_empty_init()) return 1;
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
    s57_shutdown();
    if (ds_current) ds_free(ds_current);
    strl_store_shutdown();
    strl_pool_shutdown();
}

int data_changed() { return ds_change_count != 0; }
int64_t user_obs() { return ds_N; }
}  // namespace

void data_install()
{
    engine_hooks.init_dataset = init_current_dataset;
    engine_hooks.release_dataset = release_current_dataset;
    engine_hooks.data_changed = data_changed;
    err_obs_count = user_obs;
}

tok_cursor* data_cmd_cursor = nullptr;
int32_t* data_cmd_var_mark = nullptr;

void data_register_commands(void (*set)(const char*, data_cmd_handler), tok_cursor* cursor, int32_t* var_mark)
{
    data_cmd_cursor = cursor;
    data_cmd_var_mark = var_mark;
    set("_dsasys", [] { return cmd__dsasys(*data_cmd_cursor); });
    set("_s57", [] { return cmd__s57(*data_cmd_cursor); });
}
