// Connects the dataset store to the engine core's start-up and shutdown.
#include "data/install.h"

#include <cstring>

#include "core/cvals.h"
#include "core/errors.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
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

void release_current_dataset()
{
    s57_shutdown();
    if (ds_current) ds_free(ds_current);
    strl_store_shutdown();
    strl_pool_shutdown();
}

int data_changed() { return ds_change_count != 0; }
int64_t user_obs() { return ds_N; }

// ---- What the set command changes in the dataset store ----------------------

// The most observations the current dataset can hold.
int64_t obs_limit() { return ds_current ? ds_obs_limit(ds_current) : 0; }

// set obs: n more observations of missing values.
int32_t obs_add(int64_t n)
{
    dsadf* ds = ds_current;
    if (!ds) return 198;
    const uint32_t old_n = ds_N;
    if (n > 0) {
        if (int32_t rc = ds_add_obs(ds, n, 1)) return rc;
        // The estimation sample does not include observations added later.
        for (uint32_t v = 1; v <= ds_K; ++v) {
            if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") != 0) continue;
            for (uint32_t o = old_n + 1; o <= ds_N; ++o) ds_set_num(ds, v, o, 0);
            break;
        }
        // New observations are system-missing: a sort by a variable whose
        // last value is .a to .z no longer holds from that variable on.
        int16_t* srt = ds->var.srt.p;
        if (old_n > 0 && srt && srt[0]) {
            for (uint32_t v = 1; v <= ds_K; ++v) {
                if (ds_typ[v - 1] < ST_DOUBLE || !(ds_get_num(ds, v, old_n) > MV_SYS)) continue;
                for (int16_t* p = srt; *p; ++p) {
                    if (*p == static_cast<int16_t>(v)) {
                        *p = 0;
                        break;
                    }
                }
                break;
            }
        }
    }
    if (set_version >= 1100) ++ds_change_count;
    ++ds_obs_change_count;
    return 0;
}

int64_t memory_in_use()
{
    return ds_current ? static_cast<int64_t>(ds_current->obs.segtab.S * ds_current->obs.segment_size) : 0;
}

void install_set_hooks()
{
    set_data_hooks_t& h = set_data_hooks;
    h.obs = [] { return static_cast<int64_t>(ds_N); };
    h.obs_limit = obs_limit;
    h.obs_add = obs_add;
    h.has_data = [] { return ds_current && (ds_K != 0 || ds_N != 0) ? 1 : 0; };
    h.fmt_changed = [] { ++fmt_change_count; };
    h.set_niceness = [](int64_t n) { return ds_current ? ds_set_niceness(ds_current, n) : 0; };
    h.set_min_memory = [](uint64_t b) { return ds_current ? ds_set_min_memory(ds_current, b) : 0; };
    h.set_max_memory = [](uint64_t b) { return ds_current ? ds_set_max_memory(ds_current, b) : 0; };
    h.set_segmentsize = [](uint64_t b) { return ds_current ? ds_set_segmentsize(ds_current, b) : 0; };
    h.niceness = [] { return ds_current ? ds_current->tune.dta.niceness : int64_t{5}; };
    h.min_memory = [] { return ds_current ? ds_get_min_memory(ds_current) : uint64_t{0}; };
    h.max_memory = [] { return ds_current ? ds_get_max_memory(ds_current) : uint64_t{0}; };
    h.segmentsize = [] { return ds_current ? ds_current->obs.segment_size : uint64_t{0}; };
    h.memory = [] { return static_cast<uint64_t>(memory_in_use()); };
    h.maxvar = [] { return static_cast<int64_t>(ds_maxvar); };
}
// What c() reads from the dataset store.
void install_cval_hooks()
{
    cval_hooks_t& h = cval_hooks;
    h.obs = [] { return static_cast<int64_t>(ds_N); };
    // The estimation sample's marker "(e)" is no variable of the user's.
    h.vars = [] {
        int64_t k = ds_K;
        for (uint32_t v = 1; v <= ds_K; ++v)
            if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) --k;
        return k;
    };
    h.width = [] { return ds_current ? static_cast<int64_t>(ds_current->obs.lrec) : int64_t{0}; };
    h.changed = [] { return ds_change_count > 0 ? 1 : 0; };
    h.width_max = [] { return ds_current ? static_cast<int64_t>(ds_current->tune.wid.width_max) : int64_t{1048576}; };
    h.records_max = [] { return ds_current ? static_cast<int64_t>(ds_max_obs(ds_current, 0)) : int64_t{0}; };
    h.vars_max = [] { return ds_current ? static_cast<int64_t>(ds_current->tune.dta.K_max) : int64_t{120}; };
}
}  // namespace

void data_install()
{
    engine_hooks.init_dataset = init_current_dataset;
    engine_hooks.release_dataset = release_current_dataset;
    engine_hooks.data_changed = data_changed;
    err_obs_count = user_obs;
    install_set_hooks();
    install_cval_hooks();
    vl_install();
}
