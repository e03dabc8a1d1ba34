/*
 * Parses the two clustering commands and hands the chosen variables and observations to the
 * linkage, single-linkage, k-means or dissimilarity routines. Each path reads its own options
 * first, then checks that none is left over, and only then collects the rows. The routines report
 * through keep, and the commands use it to raise var_mark after success. The matrix form shares
 * the linkage path, passing a matrix name where the data form passes null.
 */
#include "stats/cmd/cluster_cmd.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/opts/opts_dissim.h"
#include "stats/multivariate/mv_cluster.h"
#include "stats/multivariate/mv_dissim.h"
#include "stats/multivariate/mv_single_linkage.h"

namespace {

// Ties an option name to the method it selects. A method of 0 means "none chosen" to the callers,
// so each code listed must be nonzero.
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

// Prints the message at error level and returns 198, so a caller can report and leave in one
// statement.
int32_t method_error(const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s\n", msg);
    return 198;
}

struct name_opt {
    const char* name;
    int min;
};
// The order fixes which slot of the names array each variable name goes to. The array types have
// the same length as these lists, or the template call would not compile.
constexpr name_opt LINKAGE_NAMES[] = {{"idvar", 5}, {"ordvar", 6}, {"hgtvar", 6}, {"phtvar", 6}};
constexpr name_opt SLINK_NAMES[] = {{"idvar", 5}, {"ordvar", 6}, {"hgtvar", 6}, {"pivar", 5}, {"lamvar", 6}};

// The names of the variables a clustering makes, each option required, then
// no other option: 0, 198 after "opt() option required" for the first one
// missing, or the leftover option's code.
template <size_t N>
int32_t required_names(syn_block* b, const name_opt (&opts)[N], std::array<std::string, N>* names)
{
    for (size_t i = 0; i < N; ++i) {
        // The buffer is cleared on each turn, so an absent option cannot inherit the previous
        // name.
        char word[130] = {};
        syn_opt_words(b, opts[i].name, opts[i].min, word, 129, 1);
        // The search stops at the first gap: with idvar() and hgtvar() given but not ordvar(), the
        // message names ordvar.
        if (!word[0]) {
            out_level_scope lv(OUT_ERROR);
            out_textf("%s() option required\n", opts[i].name);
            return 198;
        }
        (*names)[i] = word;
    }
    // This is the final option check, so anything else a command accepts must have been read
    // before required_names is called.
    return syn_opts_leftover(b);
}

// The varlist's variables and the observations of the range where the
// condition holds, in order. 0 or the break code.
int32_t select_rows(const syn_block* b, mv_cluster_input* in)
{
    // Without a varlist, as in the matrix form, vars stays empty.
    if (b->vl_vr) in->vars.assign(b->vl_vr, b->vl_vr + b->vl_n);
    // The range is clipped to the data: from 0 to 500 with 100 observations becomes 1 to 100, and
    // a start beyond the end selects nothing.
    const int64_t last = std::min<int64_t>(b->in_last, ds_N);
    for (int64_t o = std::max(1, b->in_first); o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        if (util_if_true_in(b, o)) in->obs.push_back(static_cast<uint32_t>(o));
    }
    return 0;
}

// Serves both commands. A null matrix means the dissimilarities come from the variables; a name
// means they are read from that matrix, and code and power are then passed as 0.
int32_t run_linkage(syn_block* b, int32_t code, int32_t method, const char* matrix, double power, int32_t* keep)
{
    if (int32_t rc = err_old_cmd_bigdata("cluster completelinkage, averagelinkage, ...", ds_N)) return rc;
    mv_linkage_names names;
    if (int32_t rc = required_names(b, LINKAGE_NAMES, &names)) return rc;
    mv_cluster_input in;
    if (int32_t rc = select_rows(b, &in)) return rc;
    return mv_linkage(in, names, code, method, matrix, power, keep);
}

// Takes no method argument and needs pivar() and lamvar() in place of phtvar(), because of the
// pointer representation.
int32_t run_single_linkage(syn_block* b, int32_t code, double power, int32_t* keep)
{
    if (int32_t rc = err_old_cmd_bigdata("cluster singlelinkage", ds_N)) return rc;
    mv_slink_names names;
    if (int32_t rc = required_names(b, SLINK_NAMES, &names)) return rc;
    mv_cluster_input in;
    if (int32_t rc = select_rows(b, &in)) return rc;
    return mv_single_linkage(in, names, code, power, keep);
}

// k is positive.
int32_t run_kmeans(syn_block* b, int32_t k, int32_t code, double power, int32_t* keep)
{
    if (int32_t rc = err_old_cmd_bigdata("cluster kmeans", ds_N)) return rc;
    char gen[130] = {};
    syn_opt_words(b, "generate", 3, gen, 129, 1);
    const bool means = syn_opt_onoff(b, "means", 5, 0) == 1;
    const bool medians = syn_opt_onoff(b, "medians", 7, 0) == 1;
    const int32_t iterate = syn_opt_int(b, "iterate", 4, 10000);
    // All four options are read before the first test, so the order of the tests decides which
    // message appears when several things are wrong.
    if (!gen[0]) return method_error("generate() option required");
    if (means && medians) return method_error("cannot specify both means and medians");
    if (!means && !medians) return method_error("one of means or medians is required");
    if (iterate < 1) return method_error("iterate() must be positive integer");
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    mv_kmeans_opts o{.generate = gen, .medians = medians, .iterate = iterate};
    const auto N = static_cast<int64_t>(ds_N);
    // Looks at the last k observations and stops at the first that meets the condition. With 100
    // observations and k = 3 these are 98, 99 and 100; if k exceeds the number of observations,
    // the scan starts at 1.
    for (int64_t ob = std::max<int64_t>(1, N - k + 1); ob <= N && !o.seeds_selected; ++ob)
        o.seeds_selected = util_if_true_in(b, ob) != 0;
    mv_cluster_input in;
    // When the flag is set, no rows are collected and mv_kmeans receives it with an empty input.
    if (!o.seeds_selected) {
        if (int32_t rc = select_rows(b, &in)) return rc;
    }
    return mv_kmeans(in, o, k, code, power, keep);
}

// Fills one new variable with the dissimilarity of the selected observations to the observation
// named in compare(). A missing compare() reads as 0 and gives 198, like a missing generate().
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
    // The variable was just added at the end, so ds_K is its index.
    const auto var = static_cast<int32_t>(ds_K);
    mv_cluster_input in;
    if (int32_t rc = select_rows(b, &in)) return rc;
    if (int32_t rc = mv_dissim_generate(in, var, compare, code, propcompares, propvars, power)) return rc;
    if (break_flag) return 1;
    // Reached only after the values are complete and no break is pending; an earlier return leaves
    // var_mark as it was.
    ctx.var_mark = var;
    dm_note_data_change();
    return 0;
}

}  // namespace

// Chooses one method in a fixed order: kmeans(), single, the linkage list, then computemeasures.
// The dissimilarity options are read before that, since every method is given the resulting code
// and power.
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
    if (int32_t rc = stat_dissim_options(b, &code, &power, true, true, &dissim)) return rc;
    int32_t keep = 0, rc = 0;
    // 0 stands for an absent kmeans(), so an explicit kmeans(0) also falls through to the other
    // methods.
    const int32_t k = syn_opt_int(b, "kmeans", 6, 0);
    if (k != 0) {
        // A negative count would reach the kernel as a number of seeds.
        if (k < 0) return method_error("kmeans() must be a positive integer");
        rc = run_kmeans(b, k, code, power, &keep);
    } else if (syn_opt_onoff(b, "single", 6, 0) == 1) {
        // The pointer representation needs no store of pairs; forcelinkclus
        // takes the general linkage instead.
        if (syn_opt_onoff(b, "forcelinkclus", 13, 0) == 1) rc = run_linkage(b, code, MV_SINGLE, nullptr, power, &keep);
        else rc = run_single_linkage(b, code, power, &keep);
    } else {
        int32_t method = 0;
        for (const method_opt& m : LINKAGE_OPTS)
            if (syn_opt_onoff(b, m.name, m.min, 0) == 1) {
                // The first match wins and later options stay unread: average together with median
                // selects average and leaves median for the leftover check.
                method = m.method;
                break;
            }
        if (method) rc = run_linkage(b, code, method, nullptr, power, &keep);
        else if (syn_opt_onoff(b, "computemeasures", 11, 0) == 1) return compute_measures(ctx, code, power);
        else return method_error("missing a valid cluster method option");
    }
    if (rc) return rc;
    if (break_flag) return 1;
    // The mark only ever moves up, so a keep of 0 changes nothing.
    if (keep > ctx.var_mark) ctx.var_mark = keep;
    return 0;
}

// Clusters from a dissimilarity matrix, so a varlist is refused and dmatrix() is required. The if
// and in conditions still select observations through the shared linkage path.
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
    // Here single linkage goes through the general routine, because run_single_linkage has no
    // matrix argument.
    if (syn_opt_onoff(b, "single", 6, 0) == 1) method = MV_SINGLE;
    for (const method_opt& m : LINKAGE_OPTS) {
        if (method) break;
        if (syn_opt_onoff(b, m.name, m.min, 0) == 1) method = m.method;
    }
    if (!method) return method_error("missing a valid clustermat method option");
    int32_t keep = 0;
    if (int32_t rc = run_linkage(b, 0, method, name, 0, &keep)) return rc;
    if (break_flag) return 1;
    if (keep > ctx.var_mark) ctx.var_mark = keep;
    return 0;
}
