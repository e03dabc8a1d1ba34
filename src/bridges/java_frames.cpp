/*
 * Keeps a fixed table of named datasets apart from the user's own and gives their readers and
 * fillers access to the cells. Allocation builds a dataset and then claims a slot for it; lookup
 * by name yields the dataset's pointer, which the per-variable and per-cell functions take
 * directly without going back to the table. Variables and observations count from 1 in the
 * interface, while the name, format and type arrays underneath start at 0. A dataset pointer holds
 * only until the frame of that name is freed.
 */
#include "bridges/java_frames.h"

#include <algorithm>
#include <cstring>

#include "bridges/java_nat_data.h"
#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/varnames.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

// A named namespace: the bridges are compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace java_frames_impl {

// Frames are small previews and scratch tables: smaller segments than the
// user's dataset, and room for as many variables as a dataset may have.
constexpr uint64_t FRAME_SEGMENT = 1048576;
constexpr uint32_t FRAME_KMAX = 32767;

// The pointer alone decides whether a slot is in use: lookups skip a slot whose ds is null before
// they compare its name.
struct java_frame_slot {
    dsadf* ds = nullptr;  // null for a free slot
    char name[DS_NAME_SIZE] = {};
};
java_frame_slot frames[JAVA_FRAME_SLOTS];

java_frame_slot* slot_named(const char* name)
{
    for (java_frame_slot& s : frames)
        if (s.ds && strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

void say_debug(const char* text)
{
    if (set_debug) out_error(text);
}

}  // namespace java_frames_impl


int32_t java_frame_alloc(const char* name)
{
    if (int32_t rc = syn_check_name_sp(name, 0)) return rc;
    if (java_frames_impl::slot_named(name)) {
        java_frames_impl::say_debug("Name already in use\n");
        return 111;
    }
    java_frames_impl::java_frame_slot* free_slot = nullptr;
    for (java_frames_impl::java_frame_slot& s : java_frames_impl::frames)
        if (!s.ds) {
            free_slot = &s;
            break;
        }
    if (!free_slot) {
        java_frames_impl::say_debug("maximum reached; no more data frames available\n");
        return 111;
    }
    // The slot found above is not claimed yet. It is filled in only after the dataset has started,
    // so each failure on the way leaves it free for a later call.
    dsadf* ds = ds_new(false, false);
    if (!ds) {
        java_frames_impl::say_debug("unable to allocate memory for data frame\n");
        return 909;
    }
    // Both limits go in before ds_start, so that they are in place when the dataset starts.
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, java_frames_impl::FRAME_SEGMENT);
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, java_frames_impl::FRAME_KMAX);
    if (int32_t rc = ds_start(ds)) {
        java_frames_impl::say_debug("unable to allocate data frame");
        ds_free(ds);
        return rc;
    }
    ds_set_noisy(ds, false);
    free_slot->ds = ds;
    str_lcopy(free_slot->name, name, sizeof free_slot->name);
    return 0;
}

dsadf* java_frame_create(const char* name)
{
    if (java_frame_alloc(name)) return nullptr;
    return java_frame_find(name);
}

int32_t java_frame_free(const char* name)
{
    java_frames_impl::java_frame_slot* s = java_frames_impl::slot_named(name);
    if (!s) return 111;
    // The dataset goes first, because resetting the slot drops the table's pointer to it.
    ds_free(s->ds);
    *s = java_frames_impl::java_frame_slot{};
    return 0;
}

dsadf* java_frame_find(const char* name)
{
    java_frames_impl::java_frame_slot* s = java_frames_impl::slot_named(name);
    return s ? s->ds : nullptr;
}

// N_ is one more than the number of observations, or 0 when there are none yet: N_ of 4 means 3
// observations, and both 0 and 1 mean an empty frame.
int64_t java_frame_nobs(const dsadf* ds) { return ds->obs.N_ ? static_cast<int64_t>(ds->obs.N_) - 1 : 0; }

int32_t java_frame_nvars(const dsadf* ds) { return static_cast<int32_t>(ds->var.K); }

int32_t java_frame_var_index(const dsadf* ds, const char* name)
{
    return ds_name_index(name, ds->var.nam.p, java_frame_nvars(ds));
}

int32_t java_frame_add_var(dsadf* ds, const char* name, uint16_t type)
{
    if (int32_t rc = syn_check_name_sp(name, 1)) return rc;
    // A second variable of one name would hide from every lookup.
    if (java_frame_var_index(ds, name)) return 110;
    if (int32_t rc = ds_add_var(ds, type, name, "")) return set_debug ? err_rc(rc) : rc;
    // The new variable is the last one, so the count after adding is its number: in a frame that
    // had 2 variables, v is 3.
    const uint32_t v = ds->var.K;
    const int64_t n = java_frame_nobs(ds);
    for (int64_t o = 1; o <= n; ++o) {
        if (ds_is_numeric(type))
            ds_set_num(ds, v, static_cast<uint32_t>(o), MV_SYS);
        else if (ds_is_str(type))
            ds_put_str(ds, v, static_cast<uint32_t>(o), "");
    }
    return 0;
}

int32_t java_frame_set_obs(dsadf* ds, int64_t n)
{
    const int64_t have = java_frame_nobs(ds);
    const int64_t limit = std::min<int64_t>(ds_obs_limit(ds), SYN_OBS_MAX);
    if (int32_t rc = syn_check_obs_total("obs", n, have, limit)) return rc;
    // The range check has already refused n below the present count, so the difference is never
    // negative: growing from 3 to 5 adds 2, and asking for 3 again adds 0.
    return ds_add_obs(ds, n - have, 1);
}

const char* java_frame_var_name(const dsadf* ds, int32_t var)
{
    // Names lie end to end in cells of DS_NAME_SIZE bytes, so variable 3 starts at 2 *
    // DS_NAME_SIZE. The result points into the dataset and is not a copy.
    return ds->var.nam.p + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
}

const char* java_frame_var_format(const dsadf* ds, int32_t var)
{
    return ds->var.fmt.p + static_cast<size_t>(var - 1) * DS_FMT_SIZE;
}

bool java_frame_var_is_string(const dsadf* ds, int32_t var) { return ds_is_string(ds->var.typ.p[var - 1]); }

double java_frame_num(const dsadf* ds, int32_t var, int64_t obs)
{
    return ds_get_num(ds, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}

bool java_frame_text(const dsadf* ds, int32_t var, int64_t obs, std::string* out)
{
    return java_cell_text(ds, var, obs, out);
}
