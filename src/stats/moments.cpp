/*
 * Accumulates weighted sums and cross-products over a marked sample and turns them into
 * covariances or correlations. stat_moments_mark builds the sample, stat_moments_run checks the
 * size, has stat_moments_compute fill the matrix, then checks the count and prints;
 * stat_moments_corr rescales that result in place. The matrix has the constant at index 0 and
 * column j of the varlist at index j, so cell (0,0) holds N and row 0 the column sums. Analytic
 * weights are rescaled inside the sample's own weight variable, so the passes that follow depend
 * on the first one having finished.
 */
#include "stats/moments.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/fv/fv_varlist.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

// Start value for the minima, and negated for the maxima; a maximum still near the negated value
// means that no observation was recorded for the column.
constexpr float FLOAT_MISSING = 1.7014118346046923e38f;  // 2^127


// Whether an empty sample is no error for the request.
bool allow_empty(const stat_moments_req* req, uint8_t wt_kind)
{
    // Only a raw sum under importance weights may be empty; centring would have to divide by N to
    // get the means.
    return req->allow_empty && wt_kind == SYN_WT_I && !req->deviations;
}

// Element (i, j) of a moment matrix.
inline double& cell(double* out, int32_t i, int32_t j) { return out[static_cast<int64_t>(i) * matsize + j]; }

// Polls every 100 observations; true when Break is pending.
bool poll_obs(int64_t& counter)
{
    // The counter belongs to the caller and runs on across its passes, so several short passes
    // still reach a poll.
    if (++counter % 100 == 0) util_poll_events();
    return break_flag != 0;
}

void summary_table(const var_cols& c, double* out, const float* mins, const float* maxs, bool use_formats,
                   bool deviations)
{
    // Row 0 must already hold the column sums and the diagonal the sums of squares, raw or centred
    // as deviations says.
    const double N = cell(out, 0, 0);
    const int32_t k = c.n;
    out_newline();
    out_set_level(OUT_TEXT);
    out_ovtx("    Variable {c |}");
    out_textf("%13s%13s%13s%13s\n", "Mean", "Std. Dev.", "Min", "Max");
    out_ovtx("{hline 13}{c +}{hline 52}\n");
    for (int32_t h = 1; h <= k; ++h) {
        const int32_t e = h - 1;
        const bool op = var_col_operated(c, e);
        // A column under an operator has no variable of its own to take a format from, so the
        // format of the variable beneath it is used.
        const int32_t var = op ? c.ops[e].var : c.var[e];
        stat_row_stub(c, e);
        out_space();
        char f[FMT_TEXT_MAX + 1] = "%9.0g";
        if (use_formats) fmt_merge("%9.0g", ds_fmt + static_cast<size_t>(var - 1) * DS_FMT_SIZE, f);
        const double mean = cell(out, 0, h) / N;
        double var_h = cell(out, h, h) / (N - 1);
        // Raw squares still contain the mean. For the values 1, 2, 3 the sum of squares 14 over 2
        // gives 7, less 2 * 2 * 3 / 2 = 6, which leaves a variance of 1. Centred squares need no
        // such step.
        if (!deviations) var_h -= mean * mean * N / (N - 1);
        // Rounding can push the variance of a nearly constant column just below zero; it then
        // shows as missing instead of going through the square root.
        const double sd = var_h >= 0 ? std::sqrt(var_h) : MV_SYS;
        out_set_level(OUT_RESULT);
        out_spaces(3);
        out_text(fmt_num(f, mean));
        out_spaces(4);
        out_text(fmt_num(f, sd));
        out_spaces(4);
        // The maximum is tested for the minimum as well, since both leave their start values
        // together.
        out_text(fmt_num(f, maxs[h] < -FLOAT_MISSING / 2 ? MV_SYS : static_cast<double>(mins[h])));
        out_spaces(4);
        out_text(fmt_num(f, maxs[h] < -FLOAT_MISSING / 2 ? MV_SYS : static_cast<double>(maxs[h])));
        out_newline();
        if (break_flag) return;
    }
    out_newline();
}

}  // namespace

bool stat_moments_row(const est_sample& s, int64_t obs, double* row, int32_t mode)
{
    const var_cols& c = s.cols;
    const auto o = static_cast<uint32_t>(obs);
    const double marker = ds_get_num(ds_current, static_cast<uint32_t>(s.outcome), o);
    // Zero in the marker variable means outside the sample; row is then left as it was.
    if (marker == 0) return false;
    // Without weights row[0] is not written, so callers must take the weight as 1 themselves.
    if (s.weighted()) row[0] = ds_get_num(ds_current, static_cast<uint32_t>(s.weight), o);
    const int32_t k = c.n;
    if (mode == 2) {
        // In mode 2 the marker carries the first column's value plus one, which keeps a value of 0
        // apart from "not in the sample": marker 1 reads as 0, marker 3 as 2. The first column of
        // the varlist is therefore not read.
        row[1] = marker - 1;
        for (int32_t j = 1; j < k; ++j) row[j + 1] = var_col_value(c, j, obs);
    } else {
        for (int32_t j = 0; j < k; ++j) row[j + 1] = var_col_value(c, j, obs);
    }
    return true;
}

// Fills the lower triangle while passing over the data and mirrors it at the end. Analytic weights
// cost two passes beforehand, centring takes one for the means and one for the products, and
// minmax adds a last one.
int32_t stat_moments_general(est_sample& s, int64_t* count, double* out, float* mins, float* maxs, bool minmax,
                             int32_t mode, bool deviations, bool quiet_sumw)
{
    // Values are read through the varlist with any operator applied; a
    // materialised column reads the same.
    std::vector<double> row, comp;
    try {
        row.assign(static_cast<size_t>(matsize), 0);
        comp.assign(static_cast<size_t>(matsize), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    const int32_t k = s.cols.n;
    // Clearing the lower triangle is enough, because the upper one is assigned, not added to,
    // before it is read as a result.
    for (int32_t i = 0; i <= k; ++i)
        for (int32_t j = 0; j <= i; ++j) cell(out, i, j) = 0;
    for (int32_t j = 1; j <= k; ++j) {
        mins[j] = FLOAT_MISSING;
        maxs[j] = -FLOAT_MISSING;
    }
    const bool wt = s.weighted();
    const bool aw = s.wt_kind == SYN_WT_A;
    // The sample's range is clamped to the observations that exist, numbered from 1.
    const int64_t first = std::max<int64_t>(1, s.first);
    const int64_t last = std::min<int64_t>(ds_N, s.last);
    int64_t polls = 0;
    int64_t n = 0;

    if (aw) {
        stat_ksum W;
        int64_t nw = 0;
        for (int64_t o = first; o <= last; ++o) {
            if (poll_obs(polls)) return break_flag;
            if (!stat_moments_row(s, o, row.data(), mode)) continue;
            W.add(row[0]);
            ++nw;
        }
        const double sumw = W.total();
        if (!quiet_sumw) {
            out_set_level(OUT_TEXT);
            out_text("(sum of wgt is ");
            out_text(fmt_num("%12.4e", sumw));
            out_text(")\n");
        }
        // The count cell is still zero here, so stat_moments_run reports that there are no
        // observations, and the division by the mean weight is avoided.
        if (sumw == 0) return 0;
        // Weights 2, 4, 6 sum to 12 over 3 observations, so the scale is 4 and they become 0.5, 1,
        // 1.5, which sum to 3. Running this again on the same sample would find a mean weight of 1
        // and store that in s.ascale.
        const double scale = sumw / static_cast<double>(nw);
        s.ascale = scale;
        // The rescaled weights (summing to the number of observations) are
        // what every later pass reads.
        for (int64_t o = first; o <= last; ++o) {
            if (poll_obs(polls)) return break_flag;
            const auto ob = static_cast<uint32_t>(o);
            if (ds_get_num(ds_current, static_cast<uint32_t>(s.outcome), ob) == 0) continue;
            const auto wv = static_cast<uint32_t>(s.weight);
            ds_set_num(ds_current, wv, ob, ds_get_num(ds_current, wv, ob) / scale);
        }
    }

    if (!deviations) {
        for (int64_t o = first; o <= last; ++o) {
            if (poll_obs(polls)) return break_flag;
            if (!stat_moments_row(s, o, row.data(), mode)) continue;
            ++n;
            const double w = wt ? row[0] : 1;
            // Rescaled analytic weights sum to the number of observations, so counting ones gives
            // the same N without rounding.
            cell(out, 0, 0) += aw || !wt ? 1 : w;
            for (int32_t j = 1; j <= k; ++j) {
                const double x = row[static_cast<size_t>(j)];
                // A zero adds nothing to its sum or to any product in its row, so the inner loop
                // is skipped; this pays off for indicator columns.
                if (x == 0) continue;
                cell(out, j, 0) += x * w;
                for (int32_t l = 1; l <= j; ++l) cell(out, j, l) += x * w * row[static_cast<size_t>(l)];
            }
        }
    } else {
        const bool counted = aw || !wt;
        for (int64_t o = first; o <= last; ++o) {
            if (poll_obs(polls)) return break_flag;
            if (!stat_moments_row(s, o, row.data(), mode)) continue;
            ++n;
            const double w = wt ? row[0] : 1;
            if (counted) {
                cell(out, 0, 0) += 1;
            } else {
                const double old = cell(out, 0, 0);
                cell(out, 0, 0) = old + w;
                // Compensated summation: the low-order part lost in each addition gathers in comp
                // and is added back once after the pass. Slot 0 serves the weights, slot j column
                // j.
                stat_neumaier_step(&comp[0], &cell(out, 0, 0), &old, &w);
            }
            for (int32_t j = 1; j <= k; ++j) {
                const double xw = row[static_cast<size_t>(j)] * w;
                const double old = cell(out, j, 0);
                cell(out, j, 0) = old + xw;
                stat_neumaier_step(&comp[static_cast<size_t>(j)], &cell(out, j, 0), &old, &xw);
            }
        }
        if (!counted) cell(out, 0, 0) += comp[0];
        for (int32_t j = 1; j <= k; ++j) cell(out, j, 0) += comp[static_cast<size_t>(j)];
        const double N = cell(out, 0, 0);
        if (N <= 0) {
            if (count) *count = n;
            return 0;
        }
        // Row 0 serves as scratch space for the means during the second pass; the mirroring below
        // overwrites it with the sums from column 0.
        for (int32_t j = 1; j <= k; ++j) cell(out, 0, j) = cell(out, j, 0) / N;
        for (int64_t o = first; o <= last; ++o) {
            if (poll_obs(polls)) return break_flag;
            if (!stat_moments_row(s, o, row.data(), mode)) continue;
            const double w = wt ? row[0] : 1;
            for (int32_t j = 1; j <= k; ++j) {
                // The row is centred in place as j rises, so entries 1 to j are all centred by the
                // time the products of row j are formed.
                row[static_cast<size_t>(j)] -= cell(out, 0, j);
                const double xw = w * row[static_cast<size_t>(j)];
                for (int32_t l = 1; l <= j; ++l) cell(out, j, l) += xw * row[static_cast<size_t>(l)];
            }
        }
    }
    if (count) *count = n;
    // Copies the lower triangle up, including column 0 into row 0, where the callers read the
    // sums.
    for (int32_t i = 1; i <= k; ++i)
        for (int32_t j = 0; j < i; ++j) cell(out, j, i) = cell(out, i, j);
    if (minmax) {
        for (int64_t o = first; o <= last; ++o) {
            if (poll_obs(polls)) return break_flag;
            // The row is read afresh because the centring pass changed its copy; the extremes are
            // those of the uncentred, unweighted values.
            if (!stat_moments_row(s, o, row.data(), mode)) continue;
            for (int32_t j = 1; j <= k; ++j) {
                const double x = row[static_cast<size_t>(j)];
                if (x < mins[j]) mins[j] = static_cast<float>(x);
                if (x > maxs[j]) maxs[j] = static_cast<float>(x);
            }
        }
    }
    return break_flag;
}

int32_t stat_moments_compute(est_sample& s, stat_moments_req* req, double* out, float* mins, float* maxs)
{
    const bool fv = fvl::fv_varlist_has_fvops(s.cols) != 0;
    // The general path serves plain columns when no engine is asked for, and anything at all when
    // forced. Absorption, factor variables or an engine request otherwise go to acc_moments, which
    // learns of the marker and weight variables through req.
    if (req->force_general || (req->absorb_var == 0 && !fv && !req->engine))
        return stat_moments_general(s, nullptr, out, mins, maxs, req->summary, req->mode, req->deviations,
                                    req->quiet_sumw);
    req->outcome_marker = s.outcome;
    if (s.weighted()) {
        req->weight_kind = s.wt_kind;
        req->weight_var = s.weight;
    }
    acc_moments_range r{s.first, s.last, 0, s.ascale};
    const int32_t rc = acc_moments(s.cols, r, req, out, mins, maxs);
    // The scale travels in through the range and back out, so s.ascale is current whichever path
    // ran.
    s.ascale = r.scale;
    return rc;
}

int32_t stat_moments_mark(const obs_select& sel, const var_cols& c, const stat_moments_req* req, int32_t reuse,
                          est_sample& s)
{
    est_sample_req r;
    r.reuse = reuse;
    r.work_vars = true;
    // One variable at most is required nonmissing here, and the absorb variable takes precedence
    // over the check variable.
    r.must = req->absorb_var ? req->absorb_var : req->check_var;
    r.allow_empty = allow_empty(req, sel.has_weight() ? sel.wt_kind : 0);
    return est_mark_sample(sel, c, r, s);
}

bool stat_moments_expands(const stat_moments_req* req, const var_cols& c)
{
    return fvl::fv_varlist_has_fvops(c) && !req->force_general;
}

int32_t stat_moments_run(est_sample& s, stat_moments_req* req, double* out)
{
    std::vector<float> mins, maxs;
    try {
        mins.assign(static_cast<size_t>(matsize), FLOAT_MISSING);
        maxs.assign(static_cast<size_t>(matsize), -FLOAT_MISSING);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    out[0] = 0;
    const bool iw = s.wt_kind == SYN_WT_I;
    const bool empty_ok = allow_empty(req, s.wt_kind);
    req->outcome_marker = s.outcome;
    const int32_t k = fvl::fv_varlist_count(s.cols);
    // One index goes to the constant and extra_cols are kept free for the caller: with matsize 11
    // and 2 extra columns, k may be at most 8. The test must precede the computation, which writes
    // with that stride.
    if (k > matsize - 1 - req->extra_cols) return err_rc(908);
    if (int32_t rc = stat_moments_compute(s, req, out, mins.data(), maxs.data())) return rc;
    const double N = out[0];
    // Importance weights need only a positive sum; otherwise N must exceed 1, as the variances
    // divide by N - 1.
    if (!empty_ok && N <= (iw ? 0 : 1)) return stat_no_obs();
    // Keeps N within the range of the integer conversion in the note below; importance-weight sums
    // are printed as doubles and need no limit.
    if (!iw && N > INT32_MAX) return err_rc(1400);
    if ((req->show_obs || req->summary) && stat_output_shown()) {
        out_set_level(OUT_TEXT);
        out_text("(obs=");
        if (iw) {
            std::string t = fmt_num("%12.0g", N);
            const size_t a = t.find_first_not_of(' ');
            out_text(a == std::string::npos ? "" : t.c_str() + a);
        } else {
            char buf[32];
            out_text(str_rjust_int_commas(buf, 0, static_cast<int>(N)));
        }
        out_text(")\n");
    }
    util_poll_tick();
    if (empty_ok || !req->summary || iw) return break_flag;
    if (stat_output_shown()) summary_table(s.cols, out, mins.data(), maxs.data(), req->use_formats, req->deviations);
    return break_flag ? 1 : 0;
}

int32_t stat_moments_corr(est_sample& s, double* out, bool summary, bool use_formats, bool centre,
                          bool covariance, bool keep_sd)
{
    stat_moments_req req;
    stat_moments_init(&req);
    req.show_obs = 1;
    req.summary = summary;
    req.use_formats = use_formats;
    // The formulas below expect raw cross-products, with the column sums in row 0.
    if (int32_t rc = stat_moments_run(s, &req, out)) return rc;
    const double N = cell(out, 0, 0);
    const int32_t K = s.cols.n;
    for (int32_t i = 1; i <= K; ++i) {
        const double mi = centre ? cell(out, 0, i) / N : 0;
        // Each sum in row 0 is replaced by its mean just before row i uses it, so the inner loop
        // finds means for all l up to i. Without centre the means are 0 and the result is the raw
        // products over N - 1.
        cell(out, 0, i) = mi;
        for (int32_t l = 1; l <= i; ++l) {
            const double ml = cell(out, 0, l);
            // For 1, 2, 3 against 2, 4, 6 the products sum to 28 and the means are 2 and 4, so 1.5
            // * (28 / 3 - 8) = 2.
            const double c = N / (N - 1) * (cell(out, i, l) / N - mi * ml);
            cell(out, i, l) = c;
            cell(out, l, i) = c;
        }
    }
    if (!covariance) {
        // From here to the end of the block s is the vector of standard deviations, not the
        // sample.
        std::vector<double> s(static_cast<size_t>(K) + 1);
        for (int32_t i = 1; i <= K; ++i) {
            s[static_cast<size_t>(i)] = std::sqrt(cell(out, i, i));
            cell(out, i, i) = s[static_cast<size_t>(i)];
            for (int32_t l = 1; l < i; ++l) {
                const double d = s[static_cast<size_t>(i)] * s[static_cast<size_t>(l)];
                // A column without spread has no correlation, so its pairs become missing. In the
                // example above, 2 / (1 * 2) gives 1.
                const double r = d == 0 ? MV_SYS : cell(out, i, l) / d;
                cell(out, i, l) = r;
                cell(out, l, i) = r;
            }
        }
        // The diagonal holds standard deviations until this step; a column whose deviation is 0
        // keeps the 0 instead of getting a 1.
        if (!keep_sd)
            for (int32_t i = 1; i <= K; ++i)
                if (cell(out, i, i) != 0) cell(out, i, i) = 1;
    }
    util_poll_tick();
    return break_flag;
}
