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

bool output_shown() { return out_threshold <= OUT_TEXT; }

double finite_or_missing(double x) { return (x < MV_SYS && std::isfinite(x)) ? x : MV_SYS; }

// The observations a command uses: the in-range ones where the if-condition
// holds (a list only when some fail it), with each one's weight.
struct sample {
    int64_t first = 1, last = 0;
    bool listed = false;
    std::vector<int32_t> obs;  // when listed
    std::vector<double> wt;    // when weighted, one per used observation
    bool weighted = false;
    int kind = 0;

    int64_t count() const { return listed ? static_cast<int64_t>(obs.size()) : std::max<int64_t>(0, last - first + 1); }
    int64_t at(int64_t i) const { return listed ? obs[static_cast<size_t>(i)] : first + i; }
};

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
            if (x >= MV_SYS) continue;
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
    std::vector<double> x;
    std::vector<double> w;
};

int32_t gather(const syn_block* b, int32_t elem, const sample& s, column* c)
{
    c->x.clear();
    c->w.clear();
    const int32_t var = b->vl_vr[elem];
    const syn_tsop* op = (b->ts_n && b->vl_rcp) ? b->vl_rcp[elem].op : nullptr;
    const uint32_t base = static_cast<uint32_t>(op ? b->vl_rcp[elem].var : var);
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

first_pass pass_one(const column& c)
{
    first_pass r;
    const size_t n = c.x.size();
    r.n = static_cast<int64_t>(n);
    if (n == 0) return r;
    const double* x = c.x.data();
    lanes S, W;
    double mn[4] = {x[0], x[0], x[0], x[0]}, mx[4] = {x[0], x[0], x[0], x[0]};
    size_t i = 0;
    if (c.w.empty()) {
        for (; i + 4 <= n; i += 4)
            for (int l = 0; l < 4; ++l) {
                S.k[l].add(x[i + l]);
                mn[l] = x[i + l] < mn[l] ? x[i + l] : mn[l];
                mx[l] = x[i + l] > mx[l] ? x[i + l] : mx[l];
            }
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

// The compensated sum of w (x - mean)^2.
double sum_squares(const column& c, double mean)
{
    const size_t n = c.x.size();
    const double* x = c.x.data();
    lanes SS;
    size_t i = 0;
    if (c.w.empty()) {
        for (; i + 4 <= n; i += 4)
            for (int l = 0; l < 4; ++l) {
                const double d = x[i + l] - mean;
                SS.k[l].add(d * d);
            }
        for (; i < n; ++i) {
            const double d = x[i] - mean;
            SS.k[0].add(d * d);
        }
    } else {
        const double* w = c.w.data();
        for (; i + 4 <= n; i += 4)
            for (int l = 0; l < 4; ++l) {
                const double d = x[i + l] - mean;
                SS.k[l].add(w[i + l] * d * d);
            }
        for (; i < n; ++i) {
            const double d = x[i] - mean;
            SS.k[0].add(w[i] * d * d);
        }
    }
    return SS.total();
}

void post(const char* name, double value) { res_r_post_scalar(name, -1, value); }

const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The element's display format: %9.0g, or with format the variable's
// merged into it.
void elem_format(const syn_block* b, int32_t elem, bool format, char* f)
{
    strcpy(f, FMT_DEFAULT);
    if (!format) return;
    const int32_t var = b->vl_vr[elem];
    const int32_t base = (b->ts_n && b->vl_rcp && b->vl_rcp[elem].op) ? b->vl_rcp[elem].var : var;
    fmt_merge(FMT_DEFAULT, ds_fmt + static_cast<size_t>(base - 1) * DS_FMT_SIZE, f);
}

// The element's name as shown: operators and name.
std::string elem_text(const syn_block* b, int32_t elem)
{
    if (b->ts_n && b->vl_rcp && b->vl_rcp[elem].op) return syn_tsvar_text(b->vl_rcp[elem].op, b->vl_rcp[elem].var);
    return var_name(b->vl_vr[elem]);
}

void row_stub(const syn_block* b, int32_t elem)
{
    const std::string text = elem_text(b, elem);
    const char* shown = (b->ts_n && b->vl_rcp && b->vl_rcp[elem].op) ? syn_tsname_abbrev(text.c_str(), 12)
                                                                       : syn_name_abbrev(text.c_str(), 12);
    out_set_level(OUT_TEXT);
    out_spaces(12 - u8_display_width(shown, static_cast<long>(strlen(shown))));
    out_text(shown);
    out_ovtx(" {c |}");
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
    if (row != 0 && (separator == 0 || row % separator != 0)) return break_flag;
    out_set_level(OUT_TEXT);
    out_ovtx("{hline 13}{c +}");
    out_ovtx(wide ? "{hline 65}" : "{hline 57}");
    out_newline();
    return break_flag;
}

int32_t stat_summarize_table(const syn_block* b, const stat_summ_opts& o)
{
    sample s;
    if (int32_t rc = build_sample(b, &s)) return rc;
    const bool wide = s.weighted && (s.kind == SYN_WT_A || s.kind == SYN_WT_I);
    const bool shown = !o.meanonly && output_shown();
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
    column c;
    for (int32_t v = 0; v < b->vl_n; ++v) {
        if (int32_t rc = gather(b, v, s, &c)) return rc;
        stat_clear_rresults();
        const first_pass p = pass_one(c);
        const double N = s.kind == SYN_WT_F && s.weighted ? num_round(p.W_tot, 1) : static_cast<double>(p.n);
        const double W = p.W_tot;
        const double S = finite_or_missing(p.S_tot);
        double mean = N == 0 ? MV_SYS : finite_or_missing(p.S_tot / p.W_tot);
        if (S >= MV_SYS) mean = MV_SYS;
        double var = MV_SYS, sd = MV_SYS;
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
                const double ss = sum_squares(c, mean);
                if (!s.weighted) {
                    var = finite_or_missing(ss / static_cast<double>(p.n - 1));
                } else if (s.kind == SYN_WT_A) {
                    var = N / (N - 1) * ss / W;
                } else {
                    var = p.W - 1 == 0 ? MV_SYS : finite_or_missing(ss / (W - 1));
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
        if (!o.meanonly && N != 0) legacy(4, var);
        legacy(5, p.min);
        legacy(6, p.max);
        legacy(18, S);

        if (shown) {
            if (v > 0) stat_summarize_sepline(o.separator, v, wide);
            row_stub(b, v);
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
                show(syn_fmt_is_datetime(f) ? FMT_DEFAULT : f, sd);
                out_spaces(pad + 2 + (ty ? 5 : 0));
                show(f, p.min);
                out_spaces(2 + pad + (ty ? 5 : 0));
                show(f, p.max);
                out_newline();
            }
            out_flush();
        }
        if (break_flag) return break_flag;
    }
    return 0;
}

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
    if (op) {
        centred(elem_text(b, elem).c_str());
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
    const bool shown = output_shown();
    const bool fw = s.weighted && s.kind == SYN_WT_F;
    column c;
    for (int32_t v = 0; v < b->vl_n; ++v) {
        if (int32_t rc = gather(b, v, s, &c)) {
            stat_clear_rresults();
            return rc;
        }
        const first_pass p = pass_one(c);
        const double N = fw ? num_round(p.W_tot, 1) : static_cast<double>(p.n);
        const double Wt = p.W_tot;
        if (shown) detail_title(b, v);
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
        const double mean = p.S_tot / Wt;
        // Second and higher central moments; the third and fourth are
        // plain sums.
        stat_ksum SS;
        double M3 = 0, M4 = 0;
        const size_t n = c.x.size();
        for (size_t i = 0; i < n; ++i) {
            const double d = c.x[i] - mean;
            const double q = (c.w.empty() ? 1 : c.w[i]) * d * d;
            SS.add(q);
            M3 += q * d;
            M4 += q * d * d;
        }
        double var = MV_SYS, sd = MV_SYS, skew = MV_SYS, kurt = MV_SYS;
        if (N > 1) {
            const double m2 = SS.total() / Wt;
            var = N / (N - 1) * m2;
            sd = std::sqrt(var);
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
            std::sort(xw.begin(), xw.end(), [](const auto& a, const auto& z) { return a.first < z.first; });
            w_sorted.resize(n);
            for (size_t i = 0; i < n; ++i) {
                c.x[i] = xw[i].first;
                w_sorted[i] = xw[i].second;
            }
        }
        auto at = [&](int64_t k) { return k >= 1 && k <= p.n ? c.x[static_cast<size_t>(k - 1)] : MV_SYS; };
        double smallest[4], largest[4];
        for (int j = 0; j < 4; ++j) {
            smallest[j] = at(j + 1);
            largest[j] = at(p.n - j);
        }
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
