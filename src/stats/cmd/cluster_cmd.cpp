#include "stats/cmd/cluster_cmd.h"

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/cmd_ctx.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "stats/multivariate/mv_cluster.h"
#include "stats/multivariate/mv_dissim.h"
#include "stats/multivariate/mv_single_linkage.h"

namespace {

struct method_opt {
    const char* name;
    int min;
    int32_t method;
};
// In the order they are tested; single comes first for _clustermat.
constexpr method_opt LINKAGE_OPTS[] = {
    {"complete", 8, MV_COMPLETE}, {"average", 7, MV_AVERAGE},   {"median", 6, MV_MEDIAN},
    {"waverage", 8, MV_WAVERAGE}, {"centroid", 8, MV_CENTROID}, {"wards", 5, MV_WARDS},
};

int32_t method_error(const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s\n", msg);
    return 198;
}

int32_t compute_measures(cmd_ctx& ctx, int32_t code, double power)
{
    syn_block* b = &ctx.syn;
    const int32_t compare = syn_opt_int(b, "compare", 7, 0);
    if (compare == 0) return err_rc(198);
    char gen[130] = {};
    syn_opt_words(b, "generate", 3, gen, 129, 1);
    if (!gen[0]) return err_rc(198);
    const bool propvars = syn_opt_onoff(b, "propvars", 5, 0) == 1;
    const bool propcompares = syn_opt_onoff(b, "propcompares", 5, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // The comparison observation is read directly: it must exist.
    if (int32_t rc = syn_check_obsno("compare", compare, 1, ds_N)) return rc;
    if (int32_t rc = syn_newvar(gen, ST_DOUBLE)) return rc;
    const auto var = static_cast<int32_t>(ds_K);
    if (int32_t rc = mv_dissim_generate(b, var, compare, code, propcompares, propvars, power)) return rc;
    if (break_flag) return 1;
    ctx.var_mark = var;
    dm_note_data_change();
    return 0;
}

}  // namespace

int32_t cmd__cluster(cmd_ctx& ctx)
{
    if (int32_t rc = err_old_cmd_bigdata("cluster", ds_N)) return rc;
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.weights = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    util_poll_events();
    if (break_flag) return 1;
    int32_t code = 0;
    double power = 0;
    uint8_t dissim = 0;
    if (int32_t rc = mv_dissim_parse(b, &code, &power, true, true, &dissim)) return rc;
    int32_t keep = 0, rc = 0;
    const int32_t k = syn_opt_int(b, "kmeans", 6, 0);
    if (k != 0) {
        // A negative count would reach the kernel as a number of seeds.
        if (k < 0) return method_error("kmeans() must be a positive integer");
        rc = mv_kmeans(b, k, code, power, &keep);
    } else if (syn_opt_onoff(b, "single", 6, 0) == 1) {
        // The pointer representation needs no store of pairs; forcelinkclus
        // takes the general linkage instead.
        if (syn_opt_onoff(b, "forcelinkclus", 13, 0) == 1) rc = mv_linkage(b, code, MV_SINGLE, nullptr, power, &keep);
        else rc = mv_single_linkage(b, code, power, &keep);
    } else {
        int32_t method = 0;
        for (const method_opt& m : LINKAGE_OPTS)
            if (syn_opt_onoff(b, m.name, m.min, 0) == 1) {
                method = m.method;
                break;
            }
        if (method) rc = mv_linkage(b, code, method, nullptr, power, &keep);
        else if (syn_opt_onoff(b, "computemeasures", 11, 0) == 1) return compute_measures(ctx, code, power);
        else return method_error("missing a valid cluster method option");
    }
    if (rc) return rc;
    if (break_flag) return 1;
    if (keep > ctx.var_mark) ctx.var_mark = keep;
    return 0;
}

int32_t cmd__clustermat(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.varlist = SYN_REFUSED, .weights = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    util_poll_events();
    if (break_flag) return 1;
    char name[130] = {};
    syn_opt_words(b, "dmatrix", 4, name, 129, 1);
    if (!name[0]) return err_rc(198);
    int32_t method = 0;
    if (syn_opt_onoff(b, "single", 6, 0) == 1) method = MV_SINGLE;
    for (const method_opt& m : LINKAGE_OPTS) {
        if (method) break;
        if (syn_opt_onoff(b, m.name, m.min, 0) == 1) method = m.method;
    }
    if (!method) return method_error("missing a valid clustermat method option");
    int32_t keep = 0;
    if (int32_t rc = mv_linkage(b, 0, method, name, 0, &keep)) return rc;
    if (break_flag) return 1;
    if (keep > ctx.var_mark) ctx.var_mark = keep;
    return 0;
}
