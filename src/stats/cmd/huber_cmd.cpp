/*
 * Replaces the variance of the linear fit in memory with a sandwich of score products between two
 * inverted curvature matrices, then prints the coefficient table. The command loads the fit and
 * its VCE, ties each coefficient to a variable, marks the sample and lets one of two summing
 * passes fill a hub_sums: by runs of a group variable, or by single observations spread over
 * threads. Each pass fills one triangle of M and of B, which the sandwich step mirrors before
 * inverting. The result is stored as the new VCE, and the display options are kept for a later
 * call without variables.
 */
#include "stats/cmd/huber_cmd.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_table.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/maximiser.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"

namespace {

// The options kept for the replay of the last _huber.
struct hub_shown {
    // The group variable's name as given; empty means no groups, and then no title line is
    // printed.
    char group[130] = "";
    // Heading used in place of Coef.; being nonempty is also the flag handed to est_tab_coefs_df.
    char eform[12] = "";
};
// Set only at the end of a run that has stored everything, so a failed run leaves the earlier
// options in force for the next replay.
hub_shown hub_last;

// The coefficients are not passed in: est_tab_coefs_df works from what is stored, so the new
// variance has to be in place before this is called.
int32_t hub_display(const reg_fit& f, const hub_shown& s)
{
    // At this threshold nothing is printed and 0 is returned, so the command still counts as
    // successful.
    if (out_threshold >= 3) return 0;
    out_level_scope lv(OUT_TEXT);
    if (s.group[0]) {
        out_newline();
        out_textf("Grouping variable: %s\n", s.group);
    }
    out_newline();
    est_tab_top();
    est_tab_label((std::string(f.tsop) + f.depname).c_str());
    est_tab_header_df(f.df_r, s.eform[0] ? s.eform : "Coef.");
    est_tab_sep_plain();
    if (int32_t rc = est_tab_coefs_df(s.eform[0] != 0, 0, f.df_r, 0)) return rc;
    est_tab_bottom();
    return 0;
}

// The sums of observations that are each their own run.
struct hub_sums {
    // M and B are k x k by rows. The passes fill M where row <= column and B where row >= column;
    // the other halves stay 0 until hub_sandwich copies them over. sw holds the weighted sum of
    // each regressor.
    std::vector<double> M, B, sw;
    // The sum of the weights and the weighted sum of the dependent variable.
    double W = 0, yw = 0;
    explicit hub_sums(size_t k) : M(k * k, 0), B(k * k, 0), sw(k, 0) {}
};

// Works in three sizes: chunks of 1048576 observations, after each of which a break is noticed;
// slices of 32768 handed to the threads; and blocks of 1024 read column by column, so the inner
// loops run over contiguous values. Returns 1 on a break, with tot holding partial sums the caller
// must drop.
int32_t hub_ungrouped(const est_sample& smp, const std::vector<int32_t>& map, int32_t uvar, int32_t hvar, int32_t dv,
                      bool fw, int64_t lo, int64_t hi, hub_sums& tot)
{
    constexpr int64_t CHUNK = 1 << 20, GRAIN = 32768;
    constexpr int32_t SUB = 1024;
    const auto k = static_cast<int32_t>(map.size());
    const auto uk = static_cast<size_t>(k);
    for (int64_t o0 = lo; o0 <= hi; o0 += CHUNK) {
        const int64_t len = std::min<int64_t>(CHUNK, hi - o0 + 1);
        // One zeroed set of sums per slice: no two threads write to the same one, so no lock is
        // needed. Adding them afterwards by slice number, not in order of completion, keeps the
        // rounding independent of thread timing.
        std::vector<hub_sums> parts(static_cast<size_t>(par_slices(len, GRAIN)), hub_sums(uk));
        par_for(len, GRAIN, [&](int64_t piece, int64_t plo, int64_t phi) {
            hub_sums& ps = parts[static_cast<size_t>(piece)];
            std::vector<double> X(uk * SUB), mk(SUB), w(SUB), u(SUB), h(SUB), y(SUB), a(SUB), c(SUB);
            for (int64_t q = plo; q < phi; q += SUB) {
                const auto m = static_cast<int32_t>(std::min<int64_t>(SUB, phi - q));
                // plo and phi count from 0 within the chunk, while o0 is an observation number
                // counted from 1, so the sum is an observation number too.
                const auto first = static_cast<uint32_t>(o0 + q);
                ds_get_num_block(ds_current, static_cast<uint32_t>(smp.marker), first, m, mk.data());
                if (smp.weight) ds_get_num_block(ds_current, static_cast<uint32_t>(smp.weight), first, m, w.data());
                else std::fill(w.begin(), w.begin() + m, 1.0);
                ds_get_num_block(ds_current, static_cast<uint32_t>(uvar), first, m, u.data());
                ds_get_num_block(ds_current, static_cast<uint32_t>(hvar), first, m, h.data());
                ds_get_num_block(ds_current, static_cast<uint32_t>(dv), first, m, y.data());
                for (int32_t j = 0; j < k; ++j) {
                    // Regressor j occupies SUB consecutive places, even when the last block is
                    // shorter than SUB.
                    double* col = X.data() + static_cast<size_t>(j) * SUB;
                    const int32_t v = map[static_cast<size_t>(j)];
                    if (v > 0) ds_get_num_block(ds_current, static_cast<uint32_t>(v), first, m, col);
                    else std::fill(col, col + m, v < 0 ? 1.0 : 0.0);
                }
                // An invalid observation weighs nothing.
                for (int32_t i = 0; i < m; ++i) {
                    // Usable means marked, of positive weight and with no missing regressor; the
                    // test stops at the first missing one.
                    bool ok = mk[static_cast<size_t>(i)] != 0 && w[static_cast<size_t>(i)] > 0;
                    for (int32_t j = 0; j < k && ok; ++j) ok = !mv_is_missing(X[static_cast<size_t>(j) * SUB + i]);
                    const auto t = static_cast<size_t>(i);
                    if (!ok) {
                        // The row of X is cleared as well as the weights, because a zero weight
                        // times an overflowed product of missing codes would not give 0.
                        a[t] = c[t] = w[t] = 0;
                        for (int32_t j = 0; j < k; ++j) X[static_cast<size_t>(j) * SUB + i] = 0;
                        continue;
                    }
                    const double uw = u[t] * w[t];
                    // A frequency weight stands for w equal observations, each with its own
                    // squared score; other weights scale the score before squaring. With u = 2 and
                    // w = 3, uw is 6: frequency weights give 36 / 3 = 12, which is 3 times 4, and
                    // the others give 36.
                    a[t] = fw ? uw * uw / w[t] : uw * uw;
                    // The curvature enters B linearly, so here the kind of weight makes no
                    // difference.
                    c[t] = h[t] * w[t];
                    ps.W += w[t];
                    ps.yw += w[t] * y[t];
                }
                for (int32_t j = 0; j < k; ++j) {
                    const double* cj = X.data() + static_cast<size_t>(j) * SUB;
                    double sj = 0;
                    for (int32_t i = 0; i < m; ++i) sj += cj[i] * w[static_cast<size_t>(i)];
                    ps.sw[static_cast<size_t>(j)] += sj;
                    // Going up to l = j covers each pair of regressors once. The same pair is
                    // written to row l of M and to row j of B, which gives the two opposite
                    // triangles.
                    for (int32_t l = 0; l <= j; ++l) {
                        const double* cl = X.data() + static_cast<size_t>(l) * SUB;
                        double sm = 0, sb = 0;
                        for (int32_t i = 0; i < m; ++i) {
                            const double p = cj[i] * cl[i];
                            sm += a[static_cast<size_t>(i)] * p;
                            sb += c[static_cast<size_t>(i)] * p;
                        }
                        ps.M[static_cast<size_t>(l) * uk + j] += sm;
                        ps.B[static_cast<size_t>(j) * uk + l] += sb;
                    }
                }
            }
        });
        for (const hub_sums& ps : parts) {
            for (size_t i = 0; i < uk * uk; ++i) {
                tot.M[i] += ps.M[i];
                tot.B[i] += ps.B[i];
            }
            for (size_t j = 0; j < uk; ++j) tot.sw[j] += ps.sw[j];
            tot.W += ps.W;
            tot.yw += ps.yw;
        }
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

// Each coefficient's regressor from the stripe: -1 the constant, 0 a
// dropped one (zero variance), else the variable.
int32_t hub_coef_map(const est_matrix& V, const ms_stripe* s, int32_t k, std::vector<int32_t>& map)
{
    // Starting from 0 gives coefficients the value for dropped ones until they are matched.
    map.assign(static_cast<size_t>(k), 0);
    for (int32_t j = 0; j < k; ++j) {
        char eq[256] = "", op[64] = "", name[256] = "";
        ms_get_parts(s, j, eq, sizeof eq, op, sizeof op, name, sizeof name);
        // The constant is recognised before the variance is looked at, and it needs no variable
        // lookup.
        if (std::strcmp(name, "_cons") == 0) {
            map[static_cast<size_t>(j)] = -1;
        } else if (V.at(j, j) == 0) {
            map[static_cast<size_t>(j)] = 0;
        } else {
            const int32_t v = syn_var_find(name, 1, 0);
            // A negative result of the lookup is a return code with its sign turned, and it ends
            // the command.
            if (v < 0) return -v;
            map[static_cast<size_t>(j)] = v;
        }
    }
    return 0;
}

// The sums over groups of observations (each group one run of the data):
// the score products of each group's total, the bread, the weights.
int32_t hub_grouped(const est_sample& smp, const std::vector<int32_t>& map, int32_t group, int32_t uvar, int32_t hvar,
                    int32_t dv, bool fw, int64_t lo, int64_t hi, hub_sums& tot)
{
    const auto uk = map.size();
    const auto k = static_cast<int32_t>(uk);
    std::vector<double>& M = tot.M;
    std::vector<double>& B = tot.B;
    std::vector<double>& sw = tot.sw;
    std::vector<double> sx(uk, 0), x(uk);
    double W = 0, d = 0, sum_yw = 0;
    bool run_open = false;
    auto group_of = [&](int64_t o) {
        return group ? ds_get_num(ds_current, static_cast<uint32_t>(group), static_cast<uint32_t>(o)) : static_cast<double>(o);
    };
    // Scores are added up within the run before they are multiplied, which lets observations of
    // one group be correlated. With just a constant and weighted scores 2 and -1 in one group, sx
    // is 1 and M gains 1; as separate observations they would give 4 + 1 = 5.
    auto close_run = [&]() {
        if (run_open) {
            const double div = fw && !group ? d : 1;
            for (size_t i = 0; i < uk; ++i)
                for (size_t j = i; j < uk; ++j) M[i * uk + j] += sx[i] * sx[j] / div;
        }
        std::fill(sx.begin(), sx.end(), 0);
        d = 0;
        run_open = false;
    };
    double prev_g = MV_SYS;
    // Forces the first comparison to count as a change, so the starting value of prev_g is never
    // mistaken for a real group.
    bool first_obs = true;
    for (int64_t o = lo; o <= hi; ++o) {
        const auto u = static_cast<uint32_t>(o);
        const double g = group_of(o);
        if (first_obs || g != prev_g) close_run();
        first_obs = false;
        prev_g = g;
        if (ds_get_num(ds_current, static_cast<uint32_t>(smp.marker), u) != 0) {
            const double w = smp.weight ? ds_get_num(ds_current, static_cast<uint32_t>(smp.weight), u) : 1;
            bool valid = w > 0;
            for (int32_t j = 0; j < k && valid; ++j) {
                const int32_t m = map[static_cast<size_t>(j)];
                x[static_cast<size_t>(j)] = m < 0 ? 1 : m == 0 ? 0 : ds_get_num(ds_current, static_cast<uint32_t>(m), u);
                valid = !mv_is_missing(x[static_cast<size_t>(j)]);
            }
            // Scores go into sx, which lasts for one run, while the curvature goes straight into
            // B, since the bread is a plain sum over observations whatever the groups.
            if (valid) {
                const double uu = w * ds_get_num(ds_current, static_cast<uint32_t>(uvar), u);
                const double hh = w * ds_get_num(ds_current, static_cast<uint32_t>(hvar), u);
                sum_yw += w * ds_get_num(ds_current, static_cast<uint32_t>(dv), u);
                for (size_t j = 0; j < uk; ++j) {
                    sx[j] += x[j] * uu;
                    sw[j] += x[j] * w;
                    for (size_t l = 0; l <= j; ++l) B[j * uk + l] += x[j] * x[l] * hh;
                }
                d += w;
                W += w;
                run_open = true;
            }
        }
        // Looking for a break at every 4096th observation keeps the cost of polling small.
        if ((o - lo) % 4096 == 0) {
            util_poll_events();
            if (break_flag) return 1;
        }
    }
    // The last run has no following change of group to close it; without this call its scores
    // would be lost.
    close_run();
    tot.W = W;
    tot.yw = sum_yw;
    return 0;
}

// The sandwich V = B^-1 M B^-1 from the meat M and the bread B (upper and
// lower triangles), with the inverted bread kept matsize wide in Bi.
int32_t hub_sandwich(int32_t k, std::vector<double>& M, std::vector<double>& B, std::vector<double>& Bi,
                     std::vector<double>& Vr)
{
    const auto uk = static_cast<size_t>(k);
    for (size_t j = 0; j < uk; ++j)
        for (size_t l = 0; l < j; ++l) {
            B[l * uk + j] = B[j * uk + l];
            M[j * uk + l] = M[l * uk + j];
        }
    const auto ms = static_cast<size_t>(matsize);
    // num_sweep_inv is told that rows lie matsize apart, so the k x k bread is spread into a wider
    // array first.
    Bi.assign(ms * ms, 0);
    for (size_t j = 0; j < uk; ++j)
        for (size_t l = 0; l < uk; ++l) Bi[j * ms + l] = B[j * uk + l];
    if (int32_t r2 = num_sweep_inv(k, Bi.data(), matsize)) return r2;
    // V = B^-1 M B^-1.
    std::vector<double> T(uk * uk, 0);
    Vr.assign(uk * uk, 0);
    // T = B^-1 M is built first and multiplied by B^-1 on the right below. For one coefficient
    // with B = 4 and M = 8, T is 2 and V is 0.5. Zero factors are skipped, which saves work on
    // empty rows.
    for (size_t i = 0; i < uk; ++i)
        for (size_t l = 0; l < uk; ++l) {
            const double a = Bi[i * ms + l];
            if (a == 0) continue;
            for (size_t j = 0; j < uk; ++j) T[i * uk + j] += a * M[l * uk + j];
        }
    for (size_t i = 0; i < uk; ++i)
        for (size_t l = 0; l < uk; ++l) {
            const double a = T[i * uk + l];
            if (a == 0) continue;
            for (size_t j = 0; j < uk; ++j) Vr[i * uk + j] += a * Bi[l * ms + j];
        }
    // Rounding can make the two halves differ in their last digits; averaging them makes V exactly
    // symmetric, as it is stored with a symmetric type.
    for (size_t i = 0; i < uk; ++i)
        for (size_t j = 0; j < i; ++j) Vr[i * uk + j] = Vr[j * uk + i] = (Vr[i * uk + j] + Vr[j * uk + i]) / 2;
    return 0;
}

}  // namespace


int32_t cmd__huber(cmd_ctx& ctx)
{
    res_r_clear();
    const int32_t type = est_type_code();
    reg_fit f;
    // Type 12 is what this command sets when it finishes, so its own result can be shown again or
    // given another variance.
    if (est_has_opnames() || !reg_fit_load(&f) || (type != 1 && type != 12)) return err_rc(301);
    // The dependent variable is looked up below by its name alone, which would lose a time-series
    // operator.
    if (f.tsop[0]) return err_rc(301);

    syn_block* b = &ctx.syn;
    const syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    hub_shown shown;
    syn_opt_string(b, "eform", 2, shown.eform, 11);
    syn_opt_string(b, "group", 1, shown.group, sizeof shown.group);
    int32_t group = 0;
    if (shown.group[0]) {
        group = syn_var_find(shown.group, 1, 0);
        if (group < 0) return -group;
    }
    const bool has_vl = b->has_vl && b->vl_n > 0;
    char depname[130] = "";
    // Read only when variables are given; otherwise the option stays behind for the leftover
    // check.
    if (has_vl) syn_opt_string(b, "depname", 3, depname, sizeof depname);
    const int32_t dv = syn_var_find(depname[0] ? depname : f.depname, 1, 0);
    if (dv < 0) return -dv;
    // Exactly two variables are taken, the score first and the curvature second.
    if (has_vl && b->vl_n < 2) return err_rc(102);
    if (has_vl && b->vl_n > 2) return err_rc(103);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Without variables this is a replay, which needs a variance made by this command and uses the
    // title and heading kept from that run.
    if (!has_vl) {
        if (type != 12) return err_rc(950);
        return hub_display(f, hub_last);
    }
    // A weight expression without a stated kind is taken as a probability weight, so the scores
    // are not treated as frequency weighted.
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_P);
    const bool fw = b->has_wexp && b->wt_kind == SYN_WT_F;

    est_matrix V;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!est_matrix_find("VCE", &V) || !s) return err_rc(950);
    const int32_t k = ms_count(s);
    // Checked before hub_coef_map, which reads the diagonal of V for all k coefficients, and
    // before the matsize-wide array of the inversion is filled.
    if (k > V.rows || k >= matsize) return err_rc(908);
    std::vector<int32_t> map;
    // The old VCE serves just to find dropped coefficients by their zero diagonal; its other
    // values do not enter the new variance.
    if (int32_t r2 = hub_coef_map(V, s, k, map)) return r2;
    // Only weights need the weight variable of the slower marking pass.
    est_sample smp;
    const est_sample_req req{.work_vars = b->has_wexp != 0, .extra1 = group, .must = dv, .allow_empty = true};
    int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), req, smp);
    if (rc) return rc;

    const auto uk = static_cast<size_t>(k);
    const int32_t uvar = b->vl_vr[0], hvar = b->vl_vr[1];
    // The marked range is clipped to the data; if it comes out empty, neither pass adds anything.
    const int64_t lo = std::max<int64_t>(1, smp.first), hi = std::min<int64_t>(ds_N, smp.last);
    // Without groups every observation is its own run: the sums go by
    // pieces over the threads and are added in piece order.
    hub_sums tot(uk);
    if (int32_t r2 = group ? hub_grouped(smp, map, group, uvar, hvar, dv, fw, lo, hi, tot)
                           : hub_ungrouped(smp, map, uvar, hvar, dv, fw, lo, hi, tot))
        return r2;
    std::vector<double>& M = tot.M;
    const std::vector<double>& sw = tot.sw;
    const double W = tot.W, sum_yw = tot.yw;
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> Bi, Vr;
    if (int32_t r2 = hub_sandwich(k, M, tot.B, Bi, Vr)) return r2;
    // The meat, the inverted bread and the sandwich stay beside VCE.
    std::vector<double> ir2(uk * uk);
    // Closes the gaps of the matsize-wide rows, since the store below is told that rows are k
    // long.
    for (size_t j = 0; j < uk; ++j)
        for (size_t l = 0; l < uk; ++l) ir2[j * uk + l] = Bi[j * ms + l];
    // The kind is a global setting for the stores that follow. It is put back before ok is tested,
    // so a failed store does not leave it changed. VCE comes last in the chain, so it is not
    // replaced if an earlier block fails.
    mat_cur_kind = RES_K_EST;
    bool ok = mat_store_block("r1", MAT_DENSE, M.data(), k, 0, k - 1, 0, k - 1) != nullptr &&
              mat_store_block("ir2", MAT_SYMMETRIC, ir2.data(), k, 0, k - 1, 0, k - 1) != nullptr &&
              mat_store_block("r2ir1r2i", MAT_DENSE, Vr.data(), k, 0, k - 1, 0, k - 1) != nullptr &&
              mat_store_block("VCE", MAT_SYMMETRIC, Vr.data(), k, 0, k - 1, 0, k - 1) != nullptr;
    std::vector<double> mns(uk);
    // Weighted means of the regressors: 1 for the constant, 0 for a dropped one, and missing if no
    // observation counted.
    for (size_t j = 0; j < uk; ++j) mns[j] = W > 0 ? sw[j] / W : MV_SYS;
    ok = ok && mat_store_rowvec("mns", mns.data(), 0, k - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!ok) return err_est_abort(false, false);

    // Later standard errors come straight from the new variance.
    f.mse = 1;
    // N and rank are those of the loaded fit and are not counted again from the sample marked
    // here.
    f.spare[0] = f.N - f.rank;
    f.sum_y = sum_yw;
    if (depname[0]) std::snprintf(f.depname, sizeof f.depname, "%s", depname);
    if (!reg_fit_save(f)) return err_rc(301);
    // The old results are cleared before the new command name and dependent variable are posted,
    // or they would be wiped along with them.
    res_e_clear_values();
    mac_drop("S_E_depv");
    mac_drop("S_E_cmd");
    if (int32_t r2 = stat_post_cmd_depvar("_huber", f.depname)) return r2;
    // The type changes only after the steps that can fail, so an unfinished run is not taken for
    // one that can be replayed.
    est_set_type(12, false);
    hub_last = shown;
    return hub_display(f, shown);
}
