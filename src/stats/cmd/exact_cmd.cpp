/*
 * Replaces the data in memory by an enumerated distribution. The line is parsed into an msa_line,
 * the sample is copied into plain vectors, stat_exact_enumerate works on those copies, and then
 * the dataset is cleared and refilled with one observation per enumerated point. Sums and counts
 * go to r(). The order matters: reading and enumeration come before dm_clear_data, because the
 * clearing cannot be undone here and the new variables take their names from the old ones.
 */
#include "stats/cmd/exact_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/exact/exact_enum.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"

namespace {

// This has to equal the number of steps listed in size_entry, which run 5 + 20 + 16 + 8 + 4 + 15 +
// 8 = 76; the clamp there relies on it to stay inside the list.
constexpr int HASH_SIZES = 76;

// Returning the code lets the caller print and leave in one statement.
int32_t missing_msg(const char* text)
{
    out_error(text);
    return 416;
}

// Names lie in fixed-width slots, variable 1 in the first. The pointer leads into the dataset's
// own table, so a name needed after the data are cleared must be copied first.
const char* ex_name_of(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// A 1 x n row vector of r() with row name r1 and the given column names.
int32_t post_row(const char* name, const std::vector<double>& v, const std::vector<std::string>& cols)
{
    // The store works on the current matrix kind, so it is switched to r() for the call. All paths
    // run down to the reset at the end, which is why errors are collected in rc instead of
    // returned at once.
    mat_cur_kind = RES_K_R_MATRIX;
    const bool ok = mat_store_rowvec(name, v.data(), 0, static_cast<int32_t>(v.size()) - 1) != nullptr;
    int32_t rc = 0;
    if (!ok) {
        rc = 950;
    } else {
        ms_stripe* rs = ms_reset(name, RES_K_R_MATRIX, 0, 1);
        ms_stripe* cs = ms_reset(name, RES_K_R_MATRIX, 1, static_cast<int32_t>(cols.size()));
        if (!rs || !cs) {
            rc = err_rc(950);
        } else if ((rc = ms_append(rs, nullptr, 0, nullptr, "r1")) == 0) {
            // A failed append ends the loop with rc set, and the stripes are then not finished.
            for (const std::string& c : cols)
                if ((rc = ms_append(cs, nullptr, 0, nullptr, c.c_str())) != 0) break;
            if (rc == 0 && (ms_finish(rs) || ms_finish(cs))) rc = err_rc(950);
        }
    }
    mat_cur_kind = OBJ_MATRIX;
    return rc;
}

int32_t final_messages(int32_t rc)
{
    // The order of the tests matters: -909 prints its own message, becomes 909 and so prints the
    // next message too, while a plain 909 prints just the second.
    if (rc == -909) {
        out_ovtx("{error}{p}exceeded exact logistic/Poisson memory limits{p_end}\n");
        rc = 909;
    }
    if (rc == 909) out_ovtx("{error}{p}the operating system refuses to provide the requested memory{p_end}\n");
    if (rc == 498) out_error("computations aborted unexpectedly\n");
    return rc;
}

// The table of hash sizes: the smallest primes at or above its steps.
int32_t size_entry(int32_t k)
{
    std::vector<int64_t> steps;
    for (int64_t v = 5000; v <= 9000; v += 1000) steps.push_back(v);
    for (int64_t v = 10000; v <= 200000; v += 10000) steps.push_back(v);
    for (int64_t v = 250000; v <= 1000000; v += 50000) steps.push_back(v);
    for (int64_t v = 1250000; v <= 3000000; v += 250000) steps.push_back(v);
    for (int64_t v = 3500000; v <= 5000000; v += 500000) steps.push_back(v);
    for (int64_t v = 6000000; v <= 20000000; v += 1000000) steps.push_back(v);
    for (int64_t v = 25000000; v <= 60000000; v += 5000000) steps.push_back(v);
    // Trial division up to the square root is enough here, since one call looks for a single prime
    // near the chosen step.
    auto prime = [](int64_t x) {
        if (x < 2) return false;
        for (int64_t d = 2; d * d <= x; ++d)
            if (x % d == 0) return false;
        return true;
    };
    // Entries are numbered from 1 and k is clamped to the list. Entry 1 starts at 5000 and moves
    // up to 5003; entry 6 starts at 10000 and ends at 10007.
    int64_t v = steps[static_cast<size_t>(std::clamp(k, 1, HASH_SIZES) - 1)];
    while (!prime(v)) ++v;
    return static_cast<int32_t>(v);
}

// What the line asks of the enumeration: the settings, the name of the
// variable that receives the coefficients, the exposure and group variables
// and the conditioned statistics.
struct msa_line {
    exact_settings st;
    char fname[DS_NAME_SIZE + 4] = "";
    // For this field and the next, 0 means that the option was not given.
    int32_t expo = 0;
    int32_t group = 0;
    std::vector<int32_t> condv;
};

int32_t msa_parse_options(syn_block* b, msa_line& L)
{
    syn_opt_words(b, "f", 1, L.fname, sizeof L.fname, 1);
    // last_found speaks of the option read most recently, so it has to be tested before another
    // option is read.
    if (!b->last_found) {
        out_error("f() required\n");
        return 198;
    }
    if (int32_t rc = syn_check_name(L.fname, 1)) return rc;
    // This puts all observations in one group. If group() is given too, msa_read_sample later
    // replaces the 1 by the number of runs it finds.
    if (syn_opt_onoff(b, "condcons", 8, 0) == 1) L.st.ngroups = 1;
    char epsname[140] = "";
    syn_opt_words(b, "eps", 3, epsname, sizeof epsname, 1);
    if (b->last_found) {
        double e;
        // The option holds the name of a scalar, not a number; the tolerance is that scalar's
        // value.
        if (int32_t rc = scalar_get(epsname, &e, 1)) return rc;
        if (e < 0 || e >= 1) {
            out_error("invalid epsilon\n");
            return 198;
        }
        // Zero is accepted but raised to the spacing of doubles at 1, so comparisons keep some
        // tolerance.
        L.st.eps = std::max(e, 2.220446049250313e-16);
    }
    L.st.log = syn_opt_onoff(b, "log", 3, 1) == 1;
    L.st.poisson = syn_opt_onoff(b, "poisson", 1, 0) == 1;
    if (L.st.poisson)
        if (int32_t rc = ml_opt_numvar(b, "exposure", 6, &L.expo)) return rc;
    const int32_t hs = syn_opt_int(b, "hashsize", 4, 0);
    if (b->last_found && hs != 0) {
        // An index below 0 or above 76 selects the largest table; 0 or no option leaves the
        // default.
        L.st.hash_index = hs < 0 || hs > HASH_SIZES ? HASH_SIZES : hs;
        out_ovtxf("{p 0 7 2}note: hash table is set to size %d{p_end}\n", size_entry(L.st.hash_index));
    }
    const int32_t bs = syn_opt_int(b, "blocksize", 5, 0);
    // A size outside 1024 to 32768 is passed over without an error and the default stays.
    if (b->last_found && bs >= 1024 && bs <= 32768) {
        L.st.block_size = bs;
        out_ovtxf("{p 0 7 2}note: memory block size %d{p_end}\n", bs);
    }
    double mem = 0;
    // The request counts only above 10485760, that is 10 times 1024 squared; smaller or missing
    // values leave the default limit.
    if (syn_opt_numbers(b, "memory", 3, &mem, 1) == 1 && mem > 10485760.0 && mem < MV_SYS)
        L.st.memory = static_cast<uint64_t>(mem);
    int32_t condv[64];
    const int ncond = syn_opt_varlist(b, "condvars", 8, condv, 64);
    L.condv.assign(condv, condv + std::max(ncond, 0));
    int32_t gv[2];
    L.group = syn_opt_varlist(b, "group", 5, gv, 1) == 1 ? gv[0] : 0;
    return syn_opts_leftover(b);
}

// The observations of the sample, in order; their group runs.
int32_t msa_read_sample(syn_block* b, msa_line& L, exact_data& d)
{
    d.nstats = b->vl_n - 1;
    for (int c = 0; c < static_cast<int>(L.condv.size()); ++c) {
        int32_t at = -1;
        // Positions are counted among the statistics, without the dependent variable: with y x1
        // x2, conditioning on x2 stores 1. A conditioned variable that is not in the varlist ends
        // with 111.
        for (int32_t j = 1; j < b->vl_n; ++j)
            if (b->vl_vr[j] == L.condv[c]) at = j - 1;
        if (at < 0) return 111;
        d.cond.push_back(at);
    }
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    double prev_g = MV_SYS;
    bool first = true;
    int32_t runs = 0;
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        // Observations outside the if condition are skipped before their values are looked at, so
        // missing values there do no harm. Inside the sample a missing value stops the command
        // instead of dropping the observation.
        if (b->has_if && !util_if_true_in(b, o)) continue;
        const auto u = static_cast<uint32_t>(o);
        const double y = syn_var_value(b, 0, o);
        if (y >= MV_SYS) return missing_msg("depvar has missing values\n");
        const double w = weighted ? expr_eval_num(b, b->wepgm, o) : 1;
        if (w >= MV_SYS) return missing_msg("weights has missing values\n");
        double e = 0;
        if (L.expo) {
            e = ds_get_num(ds_current, static_cast<uint32_t>(L.expo), u);
            if (e >= MV_SYS) return missing_msg("exposure() has missing values\n");
        }
        uint8_t starts = 0;
        if (L.group) {
            const double g = ds_get_num(ds_current, static_cast<uint32_t>(L.group), u);
            if (g >= MV_SYS) return missing_msg("group() has missing values\n");
            // A new run starts at the first observation or when the value moves by more than the
            // relative tolerance. Groups 1, 1, 2 give flags 1, 0, 1 and 2 runs. Only neighbours
            // are compared, so 1, 2, 1 counts as 3 runs and a group's observations must stand
            // together.
            starts = first || std::fabs(g - prev_g) > L.st.eps * std::fabs(g);
            runs += starts;
            prev_g = g;
        }
        first = false;
        for (int32_t j = 1; j < b->vl_n; ++j) {
            const double x = syn_var_value(b, j, o);
            if (x >= MV_SYS) return missing_msg("data has missing values\n");
            // The matrix grows row by row, nstats values for each observation kept, in step with
            // the vectors filled below.
            d.x.push_back(x);
        }
        d.w.push_back(w);
        d.y.push_back(y);
        d.e.push_back(e);
        d.new_group.push_back(starts);
        d.obs_no.push_back(static_cast<int32_t>(o));
    }
    if (L.group) L.st.ngroups = runs;
    return 0;
}

// Replaces the data by the enumerated statistics and their coefficients,
// and posts the sums to r().
int32_t msa_store_enumerations(syn_block* b, const msa_line& L, const exact_data& d, const exact_result& r, int32_t& var_mark)
{
    const exact_settings& st = L.st;
    int32_t rc;
    std::vector<std::string> names;
    // The names are copied into strings now because they point into the dataset that is about to
    // be cleared.
    for (int32_t j = 1; j < b->vl_n; ++j) names.emplace_back(ex_name_of(b->vl_vr[j]));
    const size_t nn = r.coef.size();
    dm_clear_data(false);
    if (int32_t arc = ds_add_obs(ds_current, static_cast<int64_t>(nn), 0)) {
        out_ovtxf("{error}{p}could not allocate memory for\n%d enumerations; see\n{help riravazovo##enumerations:riravazovo} "
                  "for information on memory usage{p_end}\n",
                  static_cast<int>(nn));
        return arc;
    }
    if ((rc = syn_newvar(L.fname, ST_DOUBLE))) return rc;
    // The coefficient variable comes first and the statistics follow in varlist order; each number
    // is taken from ds_K just after its variable is made.
    const uint32_t fv = ds_K;
    std::vector<uint32_t> sv;
    for (const std::string& nm : names) {
        if ((rc = syn_newvar(nm.c_str(), ST_DOUBLE))) return rc;
        sv.push_back(ds_K);
    }
    const size_t ns = static_cast<size_t>(d.nstats);
    for (size_t k = 0; k < nn; ++k) {
        const auto o = static_cast<uint32_t>(k + 1);
        ds_set_num(ds_current, fv, o, r.coef[k]);
        // The statistics are stored one enumeration after another: with 3 statistics, the second
        // one of enumeration 4 (k = 3, j = 1) is element 10.
        for (size_t j = 0; j < ns; ++j) ds_set_num(ds_current, sv[j], o, r.stats[k * ns + j]);
    }
    // All variables in memory are now the ones just created, so the mark is set outright to their
    // number.
    var_mark = static_cast<int32_t>(ds_K);
    res_r_clear();
    if ((rc = post_row("yx", r.T, names))) return rc;
    // The group rows are posted for two groups or more; their columns are named from g0.
    if (st.ngroups >= 2) {
        std::vector<std::string> gcols;
        for (int32_t g = 0; g < st.ngroups; ++g) gcols.push_back("g" + std::to_string(g));
        if ((rc = post_row("gsy", r.gsy, gcols))) return rc;
        if ((rc = post_row("gn", r.gn, gcols))) return rc;
    }
    if (!st.poisson && !r.scaled) res_r_post_scalar("scale", RES_ORDINARY, std::ldexp(1.0, 1022));
    res_r_post_scalar("n", RES_ORDINARY, r.n_obs);
    res_r_post_scalar("N", RES_ORDINARY, r.N);
    res_r_post_scalar("sy", RES_ORDINARY, r.sy);
    dm_note_data_change();
    return 0;
}

}  // namespace

int32_t cmd__exact_msa(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_F,
    };
    syn_cmd_spec_apply(b, line_spec);
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    syn_weight_assumed(b, SYN_WT_F);
    msa_line L;
    if (int32_t rc = msa_parse_options(b, L)) return rc;
    exact_data d;
    if (int32_t rc = msa_read_sample(b, L, d)) return rc;
    const exact_settings& st = L.st;
    exact_result r;
    int32_t rc;
    // Running out of memory inside the enumeration is turned into return code 909, which
    // final_messages explains to the user.
    try {
        rc = stat_exact_enumerate(st, d, &r);
    } catch (const std::bad_alloc&) {
        rc = 909;
    }
    // The observed vector was found before the data are touched, so that a
    // failure leaves them as they were.
    if (rc) return final_messages(rc);
    return msa_store_enumerations(b, L, d, r, ctx.var_mark);
}
