// Reloading a bookkeeping copy beside the data in memory, swapping only
// when the copy was read whole.
#include "fileio/reload.h"

#include <utility>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/dta/dta_load.h"

namespace {

// The named objects that belong to the dataset in memory and that a load
// replaces, and the kinds they wait under while a load runs (kinds no
// other part of the engine uses).
struct kept_kind {
    int32_t kind, aside;
};
constexpr kept_kind kept_kinds[] = {
    {OBJ_VALUE_LABEL, 51}, {OBJ_VAR_LABEL, 52}, {OBJ_CHAR, 53}, {OBJ_BCAL, 54}};

// The kinds a load replaces: all of them, or all but the value labels
// (the first) when they stay whatever the load does.
const kept_kind* kinds_from(bool keep_value_labels) { return kept_kinds + (keep_value_labels ? 1 : 0); }
const kept_kind* const kinds_end = kept_kinds + sizeof kept_kinds / sizeof kept_kinds[0];

void set_aside(const kept_kind* from)
{
    for (const kept_kind* k = from; k != kinds_end; ++k) obj_retype_all(k->kind, k->aside);
}

// The load failed: what it made goes, what was set aside comes back.
void put_back(const kept_kind* from)
{
    for (const kept_kind* k = from; k != kinds_end; ++k) {
        obj_free_type(k->kind);
        obj_retype_all(k->aside, k->kind);
    }
}

void drop_aside(const kept_kind* from)
{
    for (const kept_kind* k = from; k != kinds_end; ++k) obj_free_type(k->aside);
}

// An empty started dataset tuned as like (its limits, segment size and
// memory settings), not current.
dsadf* dataset_like(const dsadf* like, int32_t* rc)
{
    dsadf* ds = ds_new(false, false);
    if (!ds) {
        *rc = 909;
        return nullptr;
    }
    if (like) ds->tune = like->tune;
    *rc = ds_start(ds);
    if (*rc) {
        ds_free(ds);
        return nullptr;
    }
    if (like) ds->status.noisy = like->status.noisy;
    return ds;
}

int32_t load_file(void* path)
{
    dta_load_result result;
    return dta_load(static_cast<const char*>(path), dta_load_opts{}, &result);
}

}  // namespace

int32_t fio_replace_dataset(int32_t (*fill)(void* arg), void* arg, bool keep_read, bool* replaced,
                            bool keep_value_labels)
{
    const kept_kind* kinds = kinds_from(keep_value_labels);
    if (replaced) *replaced = false;
    dsadf* old = ds_current;
    int32_t rc = 0;
    dsadf* fresh = dataset_like(old, &rc);
    if (!fresh) return rc;
    const int32_t changed = ds_change_count;
    set_aside(kinds);
    ds_make_current(fresh);
    {
        // Views and the like keep to the data set aside while the new ones
        // are built; they hear of the swap below.
        const ds_notice_hold hold;
        rc = fill(arg);
    }
    // A Break (code 1) abandons the read, whatever it had read.
    if (rc == 0 || (keep_read && rc != 1 && ds_N > 0)) {
        if (replaced) *replaced = true;
        drop_aside(kinds);
        if (!old) return rc;
        // The new data move into the old dataset object, which is the one
        // the rest of the engine knows, and the old data go with the other.
        ds_make_current(nullptr);
        std::swap(*old, *fresh);
        ds_make_current(old);
        ds_free(fresh);
        // The variables of the old data went with them: nothing that kept
        // their numbers (a matrix-language view) may read the new ones in
        // their place.
        ds_note_vars_replaced(old);
        return rc;
    }
    put_back(kinds);
    ds_make_current(old);
    ds_free(fresh);
    ds_change_count = changed;
    return rc;
}

int32_t fio_reload(const char* path, int tries)
{
    int32_t rc = 0;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        rc = fio_replace_dataset(load_file, const_cast<char*>(path));
        if (rc == 0) return 0;
    }
    return rc;
}
