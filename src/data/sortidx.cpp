/*
 * Puts lists of observation numbers, held as cells of an index variable, in the order of other
 * variables' values. Both key-sorting entry points check their arguments and hand over to
 * sort_index, which copies the index cells into a vector, lets dm_sort_obs order it and writes it
 * back. dm_sort_idx_touse fills the index first and then sorts its front part through
 * dm_sort_idx_var. The functions share the current dataset through ds_current, ds_N and ds_K.
 */
#include "data/sortidx.h"

#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/hooks.h"
#include "data/sort.h"

namespace {

// The observation numbers at positions first..last of idxvar; false when
// one is no observation number.
bool read_index(const dsadf* ds, uint32_t idxvar, int32_t first, int32_t last, std::vector<uint32_t>* obs)
{
    obs->resize(static_cast<size_t>(last - first + 1));
    for (int32_t p = first; p <= last; ++p) {
        const double x = ds_get_num(ds, idxvar, static_cast<uint32_t>(p));
        // The range test comes first so that the cast is defined; written negated, it also refuses
        // NaN. A fraction fails the second test: 2.5 casts to 2.
        if (!(x >= 1 && x <= ds_N) || x != static_cast<double>(static_cast<uint32_t>(x))) return false;
        (*obs)[static_cast<size_t>(p - first)] = static_cast<uint32_t>(x);
    }
    return true;
}

void write_index(dsadf* ds, uint32_t idxvar, int32_t first, const std::vector<uint32_t>& obs)
{
    for (size_t i = 0; i < obs.size(); ++i)
        ds_set_num(ds, idxvar, static_cast<uint32_t>(first) + static_cast<uint32_t>(i), obs[i]);
}

bool valid_range(int32_t idxvar, int32_t first, int32_t last)
{
    // first > last is not refused here; callers settle empty ranges beforehand, as read_index
    // sizes its vector from last - first + 1.
    return idxvar >= 1 && static_cast<uint32_t>(idxvar) <= ds_K && first >= 1 && last <= static_cast<int64_t>(ds_N);
}

int32_t sort_index(const std::vector<int32_t>& keys, int32_t idxvar, int32_t first, int32_t last, int64_t ntrans)
{
    dsadf* ds = ds_current;
    try {
        std::vector<uint32_t> obs;
        if (!read_index(ds, static_cast<uint32_t>(idxvar), first, last, &obs)) return 198;
        int shape;
        const int32_t rc = dm_sort_obs(keys.data(), static_cast<int32_t>(keys.size()), obs.data(),
                                       static_cast<int64_t>(obs.size()), ntrans, false, &shape);
        if (rc) return rc;
        // For the other two shapes obs is as it was read, so the cells already hold the result.
        if (shape == DM_SHAPE_DESCENDING || shape == DM_SHAPE_MIXED)
            write_index(ds, static_cast<uint32_t>(idxvar), first, obs);
        return 0;
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
}

}  // namespace

int32_t dm_sort_idx_var(const syn_block* ctx, int32_t keyvar, int32_t idxvar, int32_t first, int32_t last)
{
    (void)ctx;
    if (!ds_current) return 198;
    if (keyvar < 1 || static_cast<uint32_t>(keyvar) > ds_K) return 198;
    if (first >= last) return 0;
    if (!valid_range(idxvar, first, last)) return 198;
    const int64_t n = static_cast<int64_t>(last) - first + 1;
    return sort_index({keyvar}, idxvar, first, last, n / 2);
}

int32_t dm_sort_idx_vars(const int32_t* varlist, int32_t idxvar, int32_t first, int32_t last, bool check_sort_order)
{
    if (!ds_current) return 198;
    std::vector<int32_t> keys;
    for (const int32_t* v = varlist; v && *v; ++v) {
        if (*v < 1 || static_cast<uint32_t>(*v) > ds_K) return 198;
        keys.push_back(*v);
    }
    if (keys.empty() || first >= last) return 0;
    if (!valid_range(idxvar, first, last)) return 198;
    if (check_sort_order && dm_sort_list_has_prefix(keys.data(), static_cast<int32_t>(keys.size()))) {
        // The data are in key order: so is an index in observation order.
        bool ascending = true;
        double prev = ds_get_num(ds_current, static_cast<uint32_t>(idxvar), static_cast<uint32_t>(first));
        for (int32_t p = first + 1; p <= last && ascending; ++p) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(idxvar), static_cast<uint32_t>(p));
            // Strictly greater, so 2, 5, 9 passes, while a repeated number goes on to the full
            // sort.
            ascending = x > prev;
            prev = x;
        }
        if (ascending) return 0;
    }
    // Half of last - first, not of the count: positions 1..4 give 1 transposition here but 2 in
    // dm_sort_idx_var, and changing either alters how ties fall for a given seed.
    return sort_index(keys, idxvar, first, last, (static_cast<int64_t>(last) - first) / 2);
}

int32_t dm_sort_idx_touse(int32_t var, int32_t idxvar, int32_t first, int32_t last, dm_obs_test in_sample, void* arg,
                          int32_t touse2, int32_t* n_in)
{
    dsadf* ds = ds_current;
    if (n_in) *n_in = 0;
    if (!ds) return 198;
    if (var < 1 || static_cast<uint32_t>(var) > ds_K || touse2 < 0 || static_cast<uint32_t>(touse2) > ds_K) return 198;
    // A single position goes on, unlike in the sorts, because it must still be filled and counted.
    if (first > last) return 0;
    if (!valid_range(idxvar, first, last)) return 198;
    int32_t lo = first, hi = last;
    for (int32_t o = first; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        const bool in =
            (!in_sample || in_sample(arg, o)) &&
            (touse2 == 0 || ds_get_num(ds, static_cast<uint32_t>(touse2), static_cast<uint32_t>(o)) < MV_SYS);
        // Each observation uses up one end, so lo and hi cross exactly when all positions are
        // filled. With 1..5 and only 2 and 4 in the sample, the index becomes 2, 4, 5, 3, 1 and lo
        // ends at 3, a count of 2.
        ds_set_num(ds, static_cast<uint32_t>(idxvar), static_cast<uint32_t>(in ? lo++ : hi--), o);
    }
    if (n_in) *n_in = lo - first;
    return dm_sort_idx_var(nullptr, var, idxvar, first, lo - 1);
}

int32_t dm_new_obsno_var(char* name_buffer)
{
    dsadf* ds = ds_current;
    if (!ds) return 198;
    util_tempname_new(name_buffer);
    const bool as_double = ds_N > static_cast<uint32_t>(DS_LONG_MAX) || set_debug_flags[0];
    if (int32_t rc = ds_add_var(ds, as_double ? ST_DOUBLE : ST_LONG, name_buffer, as_double ? "%10.0g" : "%12.0g"))
        return rc;
    // Read after the add, when the new variable is the last one.
    const uint32_t v = ds_K;
    for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds, v, o, o);
    return 0;
}
