#include "stats/regress/reg_fit.h"

#include <cstring>

#include "core/object_store.h"
#include "core/results.h"

// The fit is kept as the bytes of one reg_fit; a record of another size
// (none, or one a damaged state left) is no fit.
bool reg_fit_load(reg_fit* f)
{
    const void* p = obj_find_plain("regress", RES_K_EST);
    if (!p || obj_size(p) < static_cast<int64_t>(sizeof *f)) return false;
    std::memcpy(f, p, sizeof *f);
    return true;
}

bool reg_fit_save(const reg_fit& f)
{
    void* p = obj_find_plain("regress", RES_K_EST);
    if (!p || obj_size(p) < static_cast<int64_t>(sizeof f)) return false;
    std::memcpy(p, &f, sizeof f);
    return true;
}

bool reg_fit_keep(const reg_fit& f, int32_t k)
{
    return obj_new_copy_attr("regress", RES_K_EST, k, 2, -1, &f, sizeof f) != nullptr;
}

bool reg_fit_kept(double* mse, bool* hide_cons)
{
    reg_fit f;
    if (!reg_fit_load(&f)) return false;
    *mse = f.mse;
    *hide_cons = f.hide_cons != 0;
    return true;
}
