/*
 * Computes summary statistics for the elements of a varlist, prints them and posts them as r() and
 * numbered results. The table form reads the data once for all elements, keeping sums per block
 * from which the variance is worked out later. The detail form first fixes the sample and its
 * weights, then gathers one element at a time into arrays, since moments need the mean first and
 * percentiles need sorted values. Both clear the results before posting an element's own, so after
 * a full run those of the last element remain.
 */
#include "stats/summarize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/expr.h"
#include "interp/expr_block.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/varlist.h"
#include "numeric/convert.h"
#include "stats/percentiles.h"
#include "stats/stats_common.h"
#include "stats/textwrap.h"

namespace {

constexpr char FMT_DEFAULT[] = "%9.0g";


// NaN fails the first comparison; minus infinity passes it and is caught by isfinite.
double finite_or_missing(double x) { return (x < MV_SYS && std::isfinite(x)) ? x : MV_SYS; }

// The observations a command uses: the in-range ones where the if-condition
// holds (a list only when some fail it), with each one's weight.
struct sample {
    // The defaults describe an empty range, for which count() is 0.
    int64_t first = 1, last = 0;
    bool listed = false;
    std::vector<int32_t> obs;  // when listed
    std::vector<double> wt;    // when weighted, one per used observation
    bool weighted = false;
    int kind = 0;

    int64_t count() const { return listed ? static_cast<int64_t>(obs.size()) : std::max<int64_t>(0, last - first + 1); }
    // Here i runs from 0 to count() - 1 and is also the index into wt. Unlisted with first = 11,
    // at(2) is observation 13.
    int64_t at(int64_t i) const { return listed ? obs[static_cast<size_t>(i)] : first + i; }
};

// Fills s, which must be newly made because observations are appended to its list. Returns 0, the
// break code or the result of err_rc for a bad weight.
int32_t build_sample(const syn_block* b, sample* s)
{
    s->first = std::max<int64_t>(1, b->in_first);
    s->last = std::min<int64_t>(ds_N, b->in_last);
    if (b->has_if && s->last >= s->first) {
        std::vector<uint8_t> t(EXPR_BLOCK_OBS);
        bool all = true;
        for (int64_t o = s->first; o <= s->last; o += EXPR_BLOCK_OBS) {
            const int32_t len = expr_block_length(o, s->last);
            util_if_true_block(b, o, len, t.data());
            for (int32_t i = 0; i < len; ++i) {
                if (t[static_cast<size_t>(i)])
                    s->obs.push_back(static_cast<int32_t>(o + i));
                else
                    all = false;
            }
            util_poll_tick();
            if (break_flag) return break_flag;
        }
        // If the condition held throughout, the list is dropped and at() goes back to plain
        // arithmetic, which also lets the weights be evaluated by blocks. If it held nowhere,
        // listed must still be set, or count() would give the whole range.
        if (all)
            s->obs.clear();
        else
            s->listed = true;
    }
    s->weighted = b->has_wexp && b->wt_kind != 0;
    s->kind = b->wt_kind;
    if (!s->weighted) return 0;
    const int64_t n = s->count();
    s->wt.resize(static_cast<size_t>(n));
    // Block evaluation works on consecutive observations, so a listed sample has its weights
    // evaluated one at a time.
    const bool block = !s->listed && expr_block_eligible(b->wepgm);
    for (int64_t i = 0; i < n; i += EXPR_BLOCK_OBS) {
        const int32_t len = static_cast<int32_t>(std::min<int64_t>(EXPR_BLOCK_OBS, n - i));
        double* w = s->wt.data() + i;
        if (block) {
            expr_eval_block(b, b->wepgm, s->at(i), len, w);
        } else {
            for (int32_t j = 0; j < len; ++j) w[j] = expr_eval_num(b, b->wepgm, s->at(i + j));
        }
        for (int32_t j = 0; j < len; ++j) {
            const double x = w[j];
            // A missing weight is no error; gather leaves that observation out later.
            if (x >= MV_SYS) continue;
            // Negative weights are refused except for importance weights, and frequency weights
            // must also be whole numbers. This covers the whole sample, even observations whose
            // values turn out to be missing.
            if (s->kind != SYN_WT_I && x < 0) return err_rc(402);
            if (s->kind == SYN_WT_F && x != std::floor(x)) return err_rc(401);
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

// The counted values of one varlist element (nonmissing, with a weight that
// is neither missing nor 0), with their weights when weighted.
struct column {
    // The two arrays run in parallel; w stays empty without weights, and the later steps test that
    // instead of a flag.
    std::vector<double> x;
    std::vector<double> w;
};

// Refills c for one element, reusing its memory. Returns 0 or the break code.
int32_t gather(const syn_block* b, int32_t elem, const sample& s, column* c)
{
    c->x.clear();
    c->w.clear();
    const int32_t var = b->vl_vr[elem];
    // An element with a time-series operator is read through syn_var_value, while its storage type
    // comes from the underlying variable.
    const syn_tsop* op = (b->ts_n && b->vl_rcp) ? b->vl_rcp[elem].op : nullptr;
    const uint32_t base = static_cast<uint32_t>(op ? b->vl_rcp[elem].var : var);
    // A string variable leaves the column empty and is then reported as having no observations.
    if (ds_is_str(ds_typ[base - 1])) return 0;
    const int64_t n = s.count();
    c->x.reserve(static_cast<size_t>(n));
    if (s.weighted) c->w.reserve(static_cast<size_t>(n));
    const uint32_t v = static_cast<uint32_t>(var);
    for (int64_t i0 = 0; i0 < n; i0 += EXPR_BLOCK_OBS) {
        const int64_t end = std::min<int64_t>(n, i0 + EXPR_BLOCK_OBS);
        for (int64_t i = i0; i < end; ++i) {
            const int64_t o = s.at(i);
            const double x = op ? syn_var_value(b, elem, o) : ds_get_num(ds_current, v, static_cast<uint32_t>(o));
            // Written as a negation so that NaN is dropped along with the missing codes.
            if (!(x < MV_SYS)) continue;
            if (s.weighted) {
                const double w = s.wt[static_cast<size_t>(i)];
                if (!(w < MV_SYS) || w == 0) continue;
                c->w.push_back(w);
            }
            c->x.push_back(x);
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

// Compensated sums over a contiguous array, four running sums at a time so
// that the steps of neighbouring values do not wait on one another; the four
// are joined by compensated addition at the end.
struct lanes {
    stat_ksum k[4];
    double total() const
    {
        stat_ksum t;
        for (const stat_ksum& s : k) {
            // Each lane's sum and its correction go in as separate terms, so the low-order part
            // that the lane kept aside is not rounded away before the join.
            t.add(s.sum);
            t.add(s.comp);
        }
        return t.total();
    }
};

struct first_pass {
    int64_t n = 0;
    double W = 0, W_tot = 0;  // W without and with its compensation
    double S_tot = 0;
    double min = MV_SYS, max = MV_SYS;
};

// Takes the count, sums and extremes of a gathered column. An empty column gives sums of 0 and
// missing extremes.
first_pass pass_one(const column& c)
{
    first_pass r;
    const size_t n = c.x.size();
    r.n = static_cast<int64_t>(n);
    if (n == 0) return r;
    const double* x = c.x.data();
    lanes S, W;
    // Starting from the first value avoids a sentinel; lanes that get no further values then don't
    // disturb the result.
    double mn[4] = {x[0], x[0], x[0], x[0]}, mx[4] = {x[0], x[0], x[0], x[0]};
    size_t i = 0;
    if (c.w.empty()) {
        for (; i + 4 <= n; i += 4)
            for (int l = 0; l < 4; ++l) {
                S.k[l].add(x[i + l]);
                mn[l] = x[i + l] < mn[l] ? x[i + l] : mn[l];
                mx[l] = x[i + l] > mx[l] ? x[i + l] : mx[l];
            }
        // The remainder goes to lane 0: of 10 values, 8 are spread over the four lanes and the
        // last 2 are added here.
        for (; i < n; ++i) {
            S.k[0].add(x[i]);
            mn[0] = std::min(mn[0], x[i]);
            mx[0] = std::max(mx[0], x[i]);
        }
        r.W = r.W_tot = static_cast<double>(n);
    } else {
        const double* w = c.w.data();
        for (; i + 4 <= n; i += 4)
            for (int l = 0; l < 4; ++l) {
                S.k[l].add(x[i + l] * w[i + l]);
                W.k[l].add(w[i + l]);
                mn[l] = x[i + l] < mn[l] ? x[i + l] : mn[l];
                mx[l] = x[i + l] > mx[l] ? x[i + l] : mx[l];
            }
        for (; i < n; ++i) {
            S.k[0].add(x[i] * w[i]);
            W.k[0].add(w[i]);
            mn[0] = std::min(mn[0], x[i]);
            mx[0] = std::max(mx[0], x[i]);
        }
        r.W = W.k[0].sum + W.k[1].sum + W.k[2].sum + W.k[3].sum;
        r.W_tot = W.total();
    }
    r.S_tot = S.total();
    r.min = std::min(std::min(mn[0], mn[1]), std::min(mn[2], mn[3]));
    r.max = std::max(std::max(mx[0], mx[1]), std::max(mx[2], mx[3]));
    return r;
}


void post(const char* name, double value) { res_r_post_scalar(name, -1, value); }

// Names lie in fixed-size slots and variables are numbered from 1, hence v - 1.
const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The element's display format: %9.0g, or with format the variable's
// merged into it.
void elem_format(const syn_block* b, int32_t elem, bool format, char* f)
{
    strcpy(f, FMT_DEFAULT);
    if (!format) return;
    const int32_t var = b->vl_vr[elem];
    // An operated element takes the format of the variable under its operator. The caller's buffer
    // f must hold FMT_TEXT_MAX + 1 bytes.
    const int32_t base = (b->ts_n && b->vl_rcp && b->vl_rcp[elem].op) ? b->vl_rcp[elem].var : var;
    fmt_merge(FMT_DEFAULT, ds_fmt + static_cast<size_t>(base - 1) * DS_FMT_SIZE, f);
}

void show(const char* f, double x)
{
    out_set_level(OUT_RESULT);
    out_text(fmt_num(f, x));
}

void legacy(int slot, double v) { res_legacy_slots[slot] = v; }

}  // namespace

int32_t stat_summarize_sepline(int32_t separator, int32_t row, bool wide)
{
    // Row 0 always gets its line, under the header. Otherwise separator 5 draws before rows 5, 10
    // and so on, and separator 0 draws none; testing for 0 first also keeps it out of the
    // remainder.
    if (row != 0 && (separator == 0 || row % separator != 0)) return break_flag;
    out_set_level(OUT_TEXT);
    out_ovtx("{hline 13}{c +}");
    out_ovtx(wide ? "{hline 65}" : "{hline 57}");
    out_newline();
    return break_flag;
}

namespace {

// The table's sums for one varlist element, gathered over blocks of
// observations in a single pass over the records. Each block's values are
// summed with compensation and its squares taken about the block's own mean
// a (d = sum w (x - a), q = sum w (x - a)^2); the sum of squares about the
// overall mean is then q - 2 (mean - a) d + (mean - a)^2 W over the blocks,
// an identity that needs no second pass over the data and, as a is close to
// the mean of its block, loses nothing to cancellation.
struct block_rec {
    double a, W, d, q;
};
struct table_acc {
    int64_t n = 0;
    stat_ksum S, W;
    double W_plain = 0;  // sum of weights without its compensation
    double min = MV_SYS, max = MV_SYS;
    std::vector<block_rec> blocks;

    // Adds m values that the caller has already filtered, with a null w for no weights. Without
    // squares the second walk is skipped and no block record is kept, so sum_squares can't be used
    // afterwards.
    void add_block(const double* x, const double* w, int32_t m, bool squares)
    {
        // An empty block must leave here, since x[0] below would be a value not written for it.
        if (m == 0) return;
        lanes Sb, Wb;
        double mn = x[0], mx = x[0];
        int32_t i = 0;
        if (!w) {
            for (; i + 4 <= m; i += 4)
                for (int l = 0; l < 4; ++l) Sb.k[l].add(x[i + l]);
            for (; i < m; ++i) Sb.k[0].add(x[i]);
        } else {
            for (; i + 4 <= m; i += 4)
                for (int l = 0; l < 4; ++l) {
                    Sb.k[l].add(x[i + l] * w[i + l]);
                    Wb.k[l].add(w[i + l]);
                }
            for (; i < m; ++i) {
                Sb.k[0].add(x[i] * w[i]);
                Wb.k[0].add(w[i]);
            }
        }
        for (i = 0; i < m; ++i) {
            mn = x[i] < mn ? x[i] : mn;
            mx = x[i] > mx ? x[i] : mx;
        }
        const double sb = Sb.total();
        const double wb = w ? Wb.total() : static_cast<double>(m);
        if (n == 0 || mn < min) min = mn;
        // The test on n is needed for the maximum: max starts as missing, which is above the
        // ordinary values, so the comparison alone would not replace it.
        if (n == 0 || mx > max) max = mx;
        n += m;
        S.add(sb);
        W.add(wb);
        W_plain += w ? Wb.k[0].sum + Wb.k[1].sum + Wb.k[2].sum + Wb.k[3].sum : static_cast<double>(m);
        if (!squares) return;
        // Importance weights can cancel to a total of 0, and a sum can overflow. The identity
        // holds for whatever centre is used, so the first value serves then.
        const double a = (wb != 0 && std::isfinite(sb / wb)) ? sb / wb : x[0];
        lanes D, Q;
        auto step = [&](int32_t j, int l) {
            const double e = x[j] - a;
            const double we = w ? w[j] * e : e;
            // About the block's own mean this sum is close to 0; it is kept because it corrects
            // for the rounding of a.
            D.k[l].add(we);
            Q.k[l].add(we * e);
        };
        for (i = 0; i + 4 <= m; i += 4)
            for (int l = 0; l < 4; ++l) step(i + l, l);
        for (; i < m; ++i) step(i, 0);
        blocks.push_back({a, wb, D.total(), Q.total()});
    }

    // The sum of squares of deviations from mean.
    double sum_squares(double mean) const
    {
        stat_ksum ss;
        for (const block_rec& r : blocks) {
            // Blocks {1, 3} and {5, 7} have a = 2 and 6, q = 2, d = 0 and W = 2. With the overall
            // mean 4, each contributes 2 + 4 * 2 = 10, and the total 20 equals 9 + 1 + 1 + 9.
            const double dm = mean - r.a;
            ss.add(r.q);
            ss.add(-2 * dm * r.d);
            ss.add(dm * dm * r.W);
        }
        return ss.total();
    }
};

// One pass over the in-range observations where the if-condition holds,
// block by block: the weights are evaluated and checked once for all the
// variables, then each variable's counted values are summed.
int32_t table_pass(const syn_block* b, bool squares, std::vector<table_acc>* accs)
{
    const int64_t first = std::max<int64_t>(1, b->in_first);
    const int64_t last = std::min<int64_t>(ds_N, b->in_last);
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    const int kind = b->wt_kind;
    const bool block_w = weighted && expr_block_eligible(b->wepgm);
    const int32_t K = b->vl_n;
    // What to read for each element: the variable, or its operated value.
    std::vector<uint8_t> is_str(static_cast<size_t>(K)), operated(static_cast<size_t>(K));
    for (int32_t k = 0; k < K; ++k) {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[k].op;
        operated[static_cast<size_t>(k)] = op;
        const int32_t base = op ? b->vl_rcp[k].var : b->vl_vr[k];
        // String elements are skipped below, so their accumulators stay at n = 0 and show as no
        // observations.
        is_str[static_cast<size_t>(k)] = ds_is_str(ds_typ[base - 1]);
    }
    uint8_t keep[EXPR_BLOCK_OBS];
    double wv[EXPR_BLOCK_OBS], xs[EXPR_BLOCK_OBS], ws[EXPR_BLOCK_OBS];
    for (int64_t o = first; o <= last; o += EXPR_BLOCK_OBS) {
        const int32_t len = expr_block_length(o, last);
        if (b->has_if)
            util_if_true_block(b, o, len, keep);
        else
            memset(keep, 1, static_cast<size_t>(len));
        if (weighted) {
            // The block call also evaluates observations that the condition excludes, but the
            // checks below skip them, so a negative weight outside the sample raises no error.
            if (block_w) expr_eval_block(b, b->wepgm, o, len, wv);
            for (int32_t i = 0; i < len; ++i) {
                if (!keep[i]) continue;
                if (!block_w) wv[i] = expr_eval_num(b, b->wepgm, o + i);
                const double w = wv[i];
                if (w >= MV_SYS) continue;
                if (kind != SYN_WT_I && w < 0) return err_rc(402);
                if (kind == SYN_WT_F && w != std::floor(w)) return err_rc(401);
            }
        }
        for (int32_t k = 0; k < K; ++k) {
            if (is_str[static_cast<size_t>(k)]) continue;
            const auto v = static_cast<uint32_t>(b->vl_vr[k]);
            const bool op = operated[static_cast<size_t>(k)];
            int32_t m = 0;
            if (!op && !weighted && !b->has_if) {
                // The common case: every observation of the block, read
                // straight from its cell.
                for (int32_t i = 0; i < len; ++i) {
                    const double x = ds_get_num(ds_current, v, static_cast<uint32_t>(o + i));
                    // The value is stored before it is known to count, and m moves on only if it
                    // is nonmissing, so the next value overwrites a missing one. From 4, missing,
                    // 7 the buffer ends as 4, 7 with m = 2.
                    xs[m] = x;
                    m += x < MV_SYS;
                }
                (*accs)[static_cast<size_t>(k)].add_block(xs, nullptr, m, squares);
                continue;
            }
            for (int32_t i = 0; i < len; ++i) {
                if (!keep[i]) continue;
                const double x =
                    op ? syn_var_value(b, k, o + i) : ds_get_num(ds_current, v, static_cast<uint32_t>(o + i));
                if (!(x < MV_SYS)) continue;
                if (weighted) {
                    const double w = wv[i];
                    // Weights of 0 and missing weights drop the observation from the count as well
                    // as from the sums. Negative importance weights stay in.
                    if (!(w < MV_SYS) || w == 0) continue;
                    ws[m] = w;
                }
                xs[m++] = x;
            }
            (*accs)[static_cast<size_t>(k)].add_block(xs, weighted ? ws : nullptr, m, squares);
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

}  // namespace

int32_t stat_summarize_table(const syn_block* b, const stat_summ_opts& o)
{
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    const int kind = b->wt_kind;
    std::vector<table_acc> accs(static_cast<size_t>(b->vl_n));
    // The data are read completely before anything is printed or cleared, so a weight error or
    // Break during the pass leaves no partial table and the earlier results in place.
    if (int32_t rc = table_pass(b, !o.meanonly, &accs)) return rc;
    // Only these two kinds get a separate Weight column; with frequency weights the Obs column
    // already shows the sum of the weights.
    const bool wide = weighted && (kind == SYN_WT_A || kind == SYN_WT_I);
    const bool shown = !o.meanonly && stat_output_shown();
    if (shown) {
        out_newline();
        out_set_level(OUT_TEXT);
        out_ovtx("    Variable {c |}     ");
        if (wide)
            out_text("Obs      Weight        Mean   ");
        else
            out_text("   Obs        Mean    ");
        out_text("Std. Dev.       Min        Max\n");
        stat_summarize_sepline(o.separator, 0, wide);
    }
    for (int32_t v = 0; v < b->vl_n; ++v) {
        const table_acc& p = accs[static_cast<size_t>(v)];
        stat_clear_rresults();
        // Frequency weights count as repeated observations: two records with weights 2 and 3 give
        // N = 5. For the other kinds N is the number of records used.
        const double N = kind == SYN_WT_F && weighted ? num_round(p.W.total(), 1) : static_cast<double>(p.n);
        const double W = p.n ? p.W.total() : 0;
        const double S = finite_or_missing(p.S.total());
        double mean = N == 0 ? MV_SYS : finite_or_missing(S / W);
        // A missing sum needs this test of its own, because the missing code divided by W can fall
        // below MV_SYS and look like an ordinary number.
        if (S >= MV_SYS) mean = MV_SYS;
        double var = MV_SYS, sd = MV_SYS;
        // These cases post a shorter set of results: Var and sd are left out, and with no
        // observations so are the mean and the extremes.
        if (o.meanonly || N == 0) {
            post("N", N);
            post("sum_w", finite_or_missing(W));
            post("sum", S);
            if (N != 0) {
                post("mean", mean);
                post("min", p.min);
                post("max", p.max);
            }
        } else {
            if (mean < MV_SYS && N > 1) {
                const double ss = p.sum_squares(mean);
                if (!weighted) {
                    var = finite_or_missing(ss / static_cast<double>(p.n - 1));
                } else if (kind == SYN_WT_A) {
                    // Analytic weights count only relative to one another, so they are in effect
                    // rescaled to sum to N. Values 1 and 3 with weights 1 and 3 have mean 2.5 and
                    // ss 3, giving 2 / 1 * 3 / 4 = 1.5.
                    var = N / (N - 1) * ss / W;
                } else {
                    // Here the sum of the weights stands in for the number of observations. Values
                    // 1 and 4 with frequencies 2 and 1 have mean 2 and ss 6, and 6 / 2 = 3 is the
                    // variance of 1, 1, 4.
                    var = p.W_plain - 1 == 0 ? MV_SYS : finite_or_missing(ss / (W - 1));
                }
                if (var < MV_SYS) sd = std::sqrt(var);
            }
        post("N", N);
            post("sum_w", finite_or_missing(W));
            post("mean", mean);
            post("Var", var);
            post("sd", sd);
            post("min", p.min);
            post("max", p.max);
            post("sum", S);
        }
        legacy(1, N);
        legacy(2, finite_or_missing(W));
        legacy(3, mean);
        // When skipped, slot 4 keeps the missing value from stat_clear_rresults.
        if (!o.meanonly && N != 0) legacy(4, var);
        legacy(5, p.min);
        legacy(6, p.max);
        legacy(18, S);

        if (shown) {
            if (v > 0) stat_summarize_sepline(o.separator, v, wide);
            stat_row_stub(b, v);
            if (wide) {
                show(o.nocommas ? "%8.0f" : "%8.0fc", N);
                out_space();
                show(o.nocommas ? "%11.0g" : "%11.0gc", W);
            } else {
                show(o.nocommas ? "%11.0f" : "%11.0fc", N);
            }
            if (N == 0) {
                out_newline();
            } else {
                out_spaces(3);
                char f[FMT_TEXT_MAX + 1];
                elem_format(b, v, o.format, f);
                int pad = 0;
                // Date formats vary in width, so the mean is formatted once to measure it. A text
                // of 7 characters gets a pad of 2, spread around the columns; one of 10 or more
                // falls back to plain %d.
                if (strncmp(f, "%d", 2) == 0) {
                    const char* t = fmt_num(f, mean);
                    const int len = static_cast<int>(strlen(t));
                    if (len < 10) {
                        pad = 9 - len;
                        out_spaces(pad);
                    } else {
                        strcpy(f, "%d");
                    }
                }
                const bool ty = strcmp(f, "%ty") == 0;
                if (ty) out_spaces(5);
                show(f, mean);
                out_spaces(wide ? 2 : 3);
                // A standard deviation is a length of time, not a date, so a date format is
                // replaced for it.
                show(syn_fmt_is_datetime(f) ? FMT_DEFAULT : f, sd);
                out_spaces(pad + 2 + (ty ? 5 : 0));
                show(f, p.min);
                out_spaces(2 + pad + (ty ? 5 : 0));
                show(f, p.max);
                out_newline();
            }
            out_flush();
        }
        // Break is tested after the results are posted, so those of the current element are
        // complete.
        if (break_flag) return break_flag;
    }
    return 0;
}

// Prints the left part of one detail row and leaves the line open, so that the caller can add the
// right-hand text. A null second omits the second value.
void stat_summarize_prow(const char* label, const char* f, double value, const double* second, int pad)
{
    out_set_level(OUT_TEXT);
    out_text(label);
    out_spaces(pad + 4);
    show(f, value);
    out_spaces(pad + 6);
    if (second) show(f, *second);
}

namespace {

void detail_title(const syn_block* b, int32_t elem)
{
    auto centred = [](const char* t) {
        const int len = u8_display_width(t, static_cast<long>(strlen(t)));
        // Centres by display width in 61 columns: a title 21 wide gets 20 spaces, and one wider
        // than 61 gets none.
        out_spaces(std::max(0, (61 - len) / 2));
        out_text(t);
        out_newline();
    };
    out_newline();
    out_set_level(OUT_TEXT);
    const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[elem].op;
    const int32_t var = op ? b->vl_rcp[elem].var : b->vl_vr[elem];
    char lab[321];
    ds_get_varlabel(static_cast<uint32_t>(var), lab);
    std::string text;
    // An operated element shows its own text first and the label, if there is one, below it. A
    // plain variable shows its label, or its name when it has none.
    if (op) {
        centred(stat_elem_text(b, elem).c_str());
        text = lab;
    } else {
        text = lab[0] ? lab : var_name(var);
    }
    if (!text.empty()) {
        const int lines = str_wrap_count(text.c_str(), 50);
        char line[400];
        for (int i = 1; i <= lines; ++i) centred(str_wrap_line(line, sizeof line, i, 50, text.c_str(), true));
    }
    out_ovtx("{hline 61}\n");
}

}  // namespace

int32_t stat_summarize_detail(const syn_block* b, bool format)
{
    if (b->has_wexp && b->wt_kind == SYN_WT_I) return err_not_allowed("iweights");
    sample s;
    if (int32_t rc = build_sample(b, &s)) return rc;
    const bool shown = stat_output_shown();
    const bool fw = s.weighted && s.kind == SYN_WT_F;
    column c;
    for (int32_t v = 0; v < b->vl_n; ++v) {
        if (int32_t rc = gather(b, v, s, &c)) {
            // Clears what an earlier element posted, so an interrupted command doesn't leave that
            // element's results behind.
            stat_clear_rresults();
            return rc;
        }
        const first_pass p = pass_one(c);
        const double N = fw ? num_round(p.W_tot, 1) : static_cast<double>(p.n);
        const double Wt = p.W_tot;
        if (shown) detail_title(b, v);
        // The title is already printed at this point. The loop goes on to the next element after
        // posting only the count and the two sums.
        if (p.n == 0) {
            stat_clear_rresults();
            post("N", N);
            post("sum_w", Wt);
            post("sum", p.S_tot);
            legacy(1, N);
            legacy(2, Wt);
            legacy(18, p.S_tot);
            err_note_no_obs();
            continue;
        }
        // The divisor is above 0 here: importance weights were refused, negative weights raised an
        // error and zeros were dropped.
        const double mean = p.S_tot / Wt;
        // Second and higher central moments; the third and fourth are
        // plain sums.
        stat_ksum SS;
        double M3 = 0, M4 = 0;
        const size_t n = c.x.size();
        for (size_t i = 0; i < n; ++i) {
            const double d = c.x[i] - mean;
            // The weighted square is built once and multiplied up for the higher powers. Values 0,
            // 0, 3 have mean 1 and give sums 6, 6 and 18, hence variance 3, skewness 2 / sqrt(8) =
            // 0.707 and kurtosis 6 / 4 = 1.5.
            const double q = (c.w.empty() ? 1 : c.w[i]) * d * d;
            SS.add(q);
            M3 += q * d;
            M4 += q * d * d;
        }
        double var = MV_SYS, sd = MV_SYS, skew = MV_SYS, kurt = MV_SYS;
        if (N > 1) {
            const double m2 = SS.total() / Wt;
            // One formula serves the cases left: Wt equals N unweighted and with frequency
            // weights, which leaves the sum over N - 1, and analytic weights are rescaled.
            var = N / (N - 1) * m2;
            sd = std::sqrt(var);
            // For a constant variable m2 is 0, so skewness and kurtosis stay missing while the
            // variance is 0.
            if (m2 > 0) {
                skew = (M3 / Wt) / std::sqrt(m2 * m2 * m2);
                kurt = (M4 / Wt) / (m2 * m2);
            }
        }
        // Sorted values (with their weights in the same order).
        std::vector<double> w_sorted;
        if (c.w.empty()) {
            std::sort(c.x.begin(), c.x.end());
        } else {
            std::vector<std::pair<double, double>> xw(n);
            for (size_t i = 0; i < n; ++i) xw[i] = {c.x[i], c.w[i]};
            // Pairs keep each weight with its value. Only values are compared, so the weights of
            // equal values may come out in a different order.
            std::sort(xw.begin(), xw.end(), [](const auto& a, const auto& z) { return a.first < z.first; });
            w_sorted.resize(n);
            for (size_t i = 0; i < n; ++i) {
                c.x[i] = xw[i].first;
                w_sorted[i] = xw[i].second;
            }
        }
        // Counts from 1 and gives missing outside the data, so with two values the third and
        // fourth smallest print as missing.
        auto at = [&](int64_t k) { return k >= 1 && k <= p.n ? c.x[static_cast<size_t>(k - 1)] : MV_SYS; };
        double smallest[4], largest[4];
        for (int j = 0; j < 4; ++j) {
            smallest[j] = at(j + 1);
            largest[j] = at(p.n - j);
        }
        // Holds the percentages asked for on entry to the call below and the percentiles after it.
        double pct[9] = {1, 5, 10, 25, 50, 75, 90, 95, 99};
        stat_percentiles_sorted(c.x.data(), w_sorted.empty() ? nullptr : w_sorted.data(), p.n, false, 9, 100, Wt,
                                pct);

        if (shown) {
            char f[FMT_TEXT_MAX + 1];
            elem_format(b, v, format, f);
            int pad = 0;
            if (strncmp(f, "%d", 2) == 0) {
                const int len = static_cast<int>(strlen(fmt_num(f, pct[0])));
                if (len >= 10)
                    strcpy(f, "%d");
                else
                    pad = 9 - len;
            }
            const char* fsd = syn_fmt_is_datetime(f) ? FMT_DEFAULT : f;
            // Variance, skewness and kurtosis are not dates either; this test covers the whole %d
            // and %t families.
            const char* fmom = (strncmp(f, "%d", 2) == 0 || strncmp(f, "%t", 2) == 0) ? FMT_DEFAULT : f;
            auto label_value = [&](const char* label, const char* vf, double x) {
                out_set_level(OUT_TEXT);
                out_spaces(7);
                out_text(label);
                show(vf, x);
            };
            out_set_level(OUT_TEXT);
            out_text("      Percentiles      Smallest\n");
            const char* labels[4] = {" 1%", " 5%", "10%", "25%"};
            for (int j = 0; j < 4; ++j) {
                stat_summarize_prow(labels[j], f, pct[j], &smallest[j], pad);
                if (j == 2) label_value("Obs         ", "%11.0fc", N);
                if (j == 3) label_value("Sum of Wgt. ", fw ? "%11.0fc" : "%11.0gc", Wt);
                out_newline();
                if (j == 3) out_newline();
            }
            stat_summarize_prow("50%", f, pct[4], nullptr, pad);
            out_set_level(OUT_TEXT);
            out_spaces(16 - pad);
            out_text("Mean");
            out_spaces(pad + 10);
            show(f, mean);
            out_newline();
            out_set_level(OUT_TEXT);
            out_spaces(24);
            out_text("Largest       Std. Dev.     ");
            show(fsd, sd);
            out_newline();
            const char* upper[4] = {"75%", "90%", "95%", "99%"};
            for (int j = 0; j < 4; ++j) {
                // The largest values are listed upwards, so the 75% row shows the fourth largest
                // and the 99% row the maximum.
                stat_summarize_prow(upper[j], f, pct[5 + j], &largest[3 - j], pad);
                if (j == 1) label_value("Variance      ", fmom, var);
                if (j == 2) label_value("Skewness      ", fmom, skew);
                if (j == 3) label_value("Kurtosis      ", fmom, kurt);
                out_newline();
            }
            out_flush();
        }

        stat_clear_rresults();
        post("N", N);
        post("sum_w", Wt);
        post("mean", mean);
        post("Var", var);
        post("sd", sd);
        post("skewness", skew);
        post("kurtosis", kurt);
        post("sum", p.S_tot);
        post("min", smallest[0]);
        post("max", largest[0]);
        const char* pnames[9] = {"p1", "p5", "p10", "p25", "p50", "p75", "p90", "p95", "p99"};
        for (int j = 0; j < 9; ++j) post(pnames[j], pct[j]);
        // Slots in the order of pct: the 1% and 99% points lie in 16 and 17, apart from the run 7
        // to 13, so the order here must follow that of pct.
        const int pslots[9] = {16, 7, 8, 9, 10, 11, 12, 13, 17};
        legacy(1, N);
        legacy(2, Wt);
        legacy(3, mean);
        legacy(4, var);
        legacy(5, smallest[0]);
        legacy(6, largest[0]);
        for (int j = 0; j < 9; ++j) legacy(pslots[j], pct[j]);
        legacy(14, skew);
        legacy(15, kurt);
        legacy(18, p.S_tot);
        if (break_flag) return break_flag;
    }
    return 0;
}
