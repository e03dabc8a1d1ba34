// Connects the dataset store to the engine core's start-up and shutdown.
#include "data/install.h"

#include "core/errors.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/prefs.h"
#include "core/settings_table.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/datefmt.h"
#include "data/memsettings.h"
#include "data/s57.h"
#include "data/segments.h"
#include "data/strl.h"
#include "data/vlabels.h"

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

// At the end of the process the store closes the file it may hold open;
// its memory is left to the kernel, which takes the whole heap back at
// once, where freeing a large dataset block by block first would keep the
// user waiting for nothing.
void close_dataset_at_exit() { s57_shutdown(); }


// The memory settings the last session stored, applied to the session's
// dataset at the end of start-up: the store owns these values and their
// checks, the core only knows when start-up reaches them. A segment size
// that memory cannot be rebuilt for (913) ends the list.
void load_memory_settings()
{
    const int32_t niceness = set_pref_get_int(SET_PREF_GROUP, "niceness", -1);
    if (niceness != -1 && ds_current) ds_set_niceness(ds_current, niceness);
    const uint64_t segsize = set_pref_get_ulong(SET_PREF_GROUP, "segmentsize", 0);
    if (segsize && ds_current && ds_set_segmentsize(ds_current, segsize) == 913) return;
    const uint64_t max_mem = set_pref_get_ulong(SET_PREF_GROUP, "max_memory", 1);
    if (max_mem != 1 && ds_current) ds_set_max_memory(ds_current, max_mem);
    const uint64_t min_mem = set_pref_get_ulong(SET_PREF_GROUP, "min_memory", 1);
    if (min_mem != 1 && ds_current) ds_set_min_memory(ds_current, min_mem);
}
}  // namespace

int data_store_renew()
{
    s57_shutdown();
    if (ds_current) ds_free(ds_current);
    strl_store_shutdown();
    strl_pool_shutdown();
    return init_current_dataset();
}

void data_install()
{
    engine_hooks.init_dataset = init_current_dataset;
    engine_hooks.dataset_at_exit = close_dataset_at_exit;
    engine_hooks.load_memory_settings = load_memory_settings;
    vl_install();
    datefmt_install();
}
