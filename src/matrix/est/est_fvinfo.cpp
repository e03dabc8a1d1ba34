/*
 * Walks the name records of a coefficient stripe to save facts about its factor variables. One
 * walk sorts the variables by their design characteristic into two e() macros; another copies the
 * value-label set of each variable into the results. Both go through the same visitor, which stops
 * at the first nonzero code and returns it.
 */
#include "matrix/est/est_fvinfo.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

namespace {

// The variable names of the stripe's factor records, in record order; with
// interactions, each interaction's factor members too.
template <class F>
int32_t each_factor(const ms_stripe* s, bool with_interactions, F f)
{
    // A factor that stands alone and also within an interaction is visited once for each, so a
    // callback must bear repeats.
    for (int32_t r = 0; r < s->n_namerecs; ++r) {
        const ms_namerec* rec = ms_rec(s, r);
        if (!rec) continue;
        if (rec->kind == MS_TERM_INTER && with_interactions) {
            const ms_iterm* t = ms_iterm_of(s, r);
            for (int32_t j = 0; t && j < t->n_factor && j < MS_MEMBERS; ++j)
                if (const ms_namerec* m = ms_rec(s, t->factor[j]))
                    if (int32_t rc = f(ms_pool::str(s, m->name))) return rc;
        } else if (rec->kind == MS_TERM_FACTOR) {
            if (int32_t rc = f(ms_pool::str(s, rec->name))) return rc;
        }
    }
    return 0;
}

}  // namespace

int32_t fv_post_design(const ms_stripe* s)
{
    if (!s || !ms_has_fvinfo(s)) return 0;
    std::string balanced, observed;
    // The names are gathered first and posted after the walk, so an overflow (920) posts neither
    // macro.
    const int32_t rc = each_factor(s, false, [&](const char* name) -> int32_t {
        char design[64];
        dm_char_get_n(name, "_fv_design", design, sizeof design);
        std::string* list = std::strcmp(design, "asbalanced") == 0 ? &balanced
                            : std::strcmp(design, "asobserved") == 0 ? &observed : nullptr;
        if (!list) return 0;
        // The 1 counts the separating blank, and >= keeps the joined text shorter than macrolen.
        if (static_cast<int64_t>(list->size() + std::strlen(name) + 1) >= macrolen) return err_rc(920);
        *list += (list->empty() ? "" : " ") + std::string(name);
        return 0;
    });
    if (rc) return rc;
    // An empty list posts nothing, so an e(asbalanced) from before stays as it was.
    if (!balanced.empty())
        if (int32_t r = res_e_set_macro("asbalanced", balanced.c_str(), RES_ORDINARY)) return r;
    if (!observed.empty())
        if (int32_t r = res_e_set_macro("asobserved", observed.c_str(), RES_ORDINARY)) return r;
    return 0;
}

int32_t ms_keep_vlabel(const char* name)
{
    const int32_t v = syn_var_find(name, 11, set_varabbrev ? 0 : 1);
    // A variable that is no longer in the dataset is not an error; its labels are skipped.
    if (v < 1 || static_cast<uint32_t>(v) > ds_K) return 0;
    const char* set_name = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    if (!*set_name) return 0;
    const vl_set* set = vl_find(set_name);
    if (!set) return 0;
    const char* var = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    // The copy is filed under the variable's name in the dataset, not the set's name, so two
    // variables sharing a set each get one. The old copy goes first, which makes repeated calls
    // harmless, but after a 950 neither copy is left.
    if (void* old = obj_find_plain(var, RES_K_EST_VLABEL)) obj_free(old);
    const void* src = set;
    if (!obj_new_copy_attr(var, RES_K_EST_VLABEL, obj_user_length(src), 20, -1, src, obj_size(src))) return 950;
    return 0;
}

int32_t ms_keep_vlabels(const ms_stripe* s)
{
    if (!s) s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return 0;
    return each_factor(s, true, [](const char* name) { return ms_keep_vlabel(name); });
}
