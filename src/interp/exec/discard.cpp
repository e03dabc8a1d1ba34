#include "interp/exec/discard.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/object_store.h"
#include "core/results.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/autoload.h"
#include "interp/class/class_node.h"
#include "interp/expr/est_results.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "unicode/loc_tables.h"

namespace {

constexpr int32_t dc_OBJ_STRING_LIST = 57;

void dc_drop_globals_with_prefix(const char* prefix)
{
    std::vector<std::string> names;
    char name[130];
    for (const char* p = mac_next(nullptr, name); p; p = mac_next(p, name)) {
        // Globals are stored under their own names; locals carry a leading "_".
        if (strncmp(name, prefix, strlen(prefix)) == 0) names.emplace_back(name);
    }
    for (const auto& n : names) mac_drop(n.c_str());
}

void dc_drop_estimation_results()
{
    obj_free_type(OBJ_EST_RESULT);
    est_drop_model();
    est_set_type(0, false);
    dc_drop_globals_with_prefix("S_E_");
    const int32_t e = syn_var_index("(e)");
    if (e > 0) {
        int32_t vars[1] = {e};
        int32_t count = 1;
        dm_drop_vars(vars, &count, false);
    }
}

}  // namespace

void discard_all()
{
    // The open dialogs close before the class system drops their objects.
    if (discard_hooks.dialogs_close) discard_hooks.dialogs_close();
    cls_reset();
    dc_drop_estimation_results();
    // Open postings keep observations in memory until they are closed:
    // write them and close the files before the postings go.
    if (engine_hooks.postings_close) engine_hooks.postings_close();
    for (int32_t kind : {static_cast<int32_t>(OBJ_VARLIST), static_cast<int32_t>(OBJ_BCAL), dc_OBJ_STRING_LIST,
                         static_cast<int32_t>(OBJ_LAST_COMMAND), static_cast<int32_t>(OBJ_POSTFILE)})
        obj_free_type(kind);
    res_r_clear();
    prog_discard_all();
    if (discard_hooks.trelm_discard) discard_hooks.trelm_discard();
    if (discard_hooks.graph_discard) discard_hooks.graph_discard();
    if (discard_hooks.java_gc) discard_hooks.java_gc();
    loc_drop_tables(nullptr);
}
