#include "stats/tables/tab_summarize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "data/vlabels.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/syntax.h"
#include "numeric/convert.h"
#include "stats/tables/tab_percentiles.h"
#include "stats/stats_common.h"
#include "stats/tables/tab_summ_blocks.h"
#include "stats/textwrap.h"

namespace {

constexpr char FMT_DEFAULT[] = "%9.0g";


double finite_or_missing(double x) { return (x < MV_SYS && std::isfinite(x)) ? x : MV_SYS; }

int64_t range_count(const stat_summ_sample& s) { return std::max<int64_t>(0, s.last - s.first + 1); }

// The counted values of one row (nonmissing, with a weight that is neither
// missing nor 0), with their weights when weighted.
struct column {
    std::vector<double> x;
    std::vector<double> w;
};

int32_t gather(const stat_summ_row& r, const stat_summ_sample& s, column* c)
{
    c->x.clear();
    c->w.clear();
    if (ds_is_string(ds_typ[r.var - 1])) return 0;
    const int64_t n = range_count(s);
    const bool weighted = s.weighted;
    c->x.reserve(static_cast<size_t>(n));
    if (weighted) c->w.reserve(static_cast<size_t>(n));
    const uint32_t v = static_cast<uint32_t>(r.var);
    double ov[EXPR_BLOCK_OBS];
    for (int64_t i0 = 0; i0 < n; i0 += EXPR_BLOCK_OBS) {
        const int64_t end = std::min<int64_t>(n, i0 + EXPR_BLOCK_OBS);
        const uint8_t* keep = s.keep.empty() ? nullptr : s.keep.data() + i0;
        const auto len = static_cast<int32_t>(end - i0);
        if (r.operated)
            r.values(s.first + i0, len, keep, ov);
        else
            ds_get_num_block(ds_current, v, static_cast<uint32_t>(s.first + i0), len, ov);
        for (int64_t i = i0; i < end; ++i) {
            const auto at = static_cast<size_t>(i);
            if (keep && !keep[i - i0]) continue;
            const double x = ov[i - i0];
            if (!(x < MV_SYS)) continue;
            if (weighted) {
                const double w = s.weight[at];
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
    stat_ksum4 S, W;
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
        r.W = W.plain();
        r.W_tot = W.total();
    }
    r.S_tot = S.total();
    r.min = std::min(std::min(mn[0], mn[1]), std::min(mn[2], mn[3]));
    r.max = std::max(std::max(mx[0], mx[1]), std::max(mx[2], mx[3]));
    return r;
}


void post(const char* name, double value) { res_r_post_scalar(name, -1, value); }

const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The row's display format: %9.0g, or with format the variable's merged
// into it.
void row_format(const stat_summ_row& r, bool format, char* f)
{
    strcpy(f, FMT_DEFAULT);
    if (!format) return;
    fmt_merge(FMT_DEFAULT, ds_fmt + static_cast<size_t>(r.var - 1) * DS_FMT_SIZE, f);
}

void show(const char* f, double x)
{
    out_set_level(OUT_RESULT);
    out_text(fmt_num(f, x));
}

void legacy(int slot, double v) { res_legacy_slots[slot] = v; }

}  // namespace

namespace {

// Whether x, a value below missing, truncates to the integer level: the
// level's interval [L, L + 1), (L - 1, L] below 0 or (-1, 1) at 0, tested
// with comparisons alone (truncation would be a call per value where the
// instruction set has no rounding instruction).
struct level_test {
    double lo, hi;
    bool lo_open, hi_open;
    explicit level_test(double level)
        : lo(level > 0 ? level : level - 1), hi(level >= 0 ? level + 1 : level), lo_open(level <= 0),
          hi_open(level >= 0)
    {
    }
    bool operator()(double x) const { return (lo_open ? x > lo : x >= lo) && (hi_open ? x < hi : x <= hi); }
};

}  // namespace

void stat_summ_indicator(const double* x, int32_t n, double level, bool zero, double* out)
{
    // Factor values in the sample are whole numbers, so the level test is
    // an equality.
    const double one = zero ? 0.0 : 1.0;
    for (int32_t i = 0; i < n; ++i) out[i] = x[i] < MV_SYS ? (x[i] == level ? one : 0.0) : MV_SYS;
}

void stat_summ_fvcol_block(const stat_summ_fvcol& c, int64_t first, int32_t count, double* out)
{
    double member[EXPR_BLOCK_OBS];
    auto read = [&](uint32_t v, int64_t o, int32_t n) {
        ds_get_num_block(ds_current, v, static_cast<uint32_t>(o), n, member);
    };
    for (int32_t at = 0; at < count; at += EXPR_BLOCK_OBS) {
        const int32_t n = std::min<int32_t>(EXPR_BLOCK_OBS, count - at);
        double* y = out + at;
        if (c.fvars.size() == 1 && c.svars.empty()) {
            read(c.fvars[0], first + at, n);
            stat_summ_indicator(member, n, c.levels[0], c.zero, y);
            continue;
        }
        std::fill(y, y + n, 1.0);
        for (size_t j = 0; j < c.fvars.size(); ++j) {
            read(c.fvars[j], first + at, n);
            const level_test in(c.levels[j]);
            for (int32_t i = 0; i < n; ++i) {
                const double x = member[i];
                y[i] = x < MV_SYS && y[i] < MV_SYS ? (in(x) ? y[i] : 0.0) : MV_SYS;
            }
        }
        for (uint32_t v : c.svars) {
            read(v, first + at, n);
            for (int32_t i = 0; i < n; ++i) y[i] = y[i] < MV_SYS && member[i] < MV_SYS ? y[i] * member[i] : MV_SYS;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (!(std::fabs(y[i]) < MV_SYS)) y[i] = MV_SYS;
            else if (c.zero) y[i] = 0;
        }
    }
}

int32_t stat_summarize_sepline(int32_t separator, int32_t row, bool wide)
{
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
// the mean of its block, loses nothing to cancellation. The blocks are
// combined in observation order, so the sums do not depend on how the
// blocks were shared out.
struct block_rec {
    double a, W, d, q;
};
struct table_acc {
    int64_t n = 0;
    stat_ksum S, W;
    double W_plain = 0;  // sum of weights without its compensation
    double min = MV_SYS, max = MV_SYS;
    std::vector<block_rec> blocks;

    void reset()
    {
        n = 0;
        S = stat_ksum{};
        W = stat_ksum{};
        W_plain = 0;
        min = max = MV_SYS;
        blocks.clear();
    }

    void add(const stat_summ_block& b, bool squares)
    {
        if (b.m == 0) return;
        if (n == 0 || b.min < min) min = b.min;
        if (n == 0 || b.max > max) max = b.max;
        n += b.m;
        S.add(b.sum);
        W.add(b.wsum);
        W_plain += b.wsum_plain;
        if (squares) blocks.push_back({b.centre, b.wsum, b.dev, b.sq});
    }

    // The sum of squares of deviations from mean.
    double sum_squares(double mean) const
    {
        stat_ksum ss;
        for (const block_rec& r : blocks) {
            const double dm = mean - r.a;
            ss.add(r.q);
            ss.add(-2 * dm * r.d);
            ss.add(dm * dm * r.W);
        }
        return ss.total();
    }
};

// The counted values of a block (x < . where keep is null or keep[i] set,
// with a weight, where wv is given, that is neither missing nor 0) moved to
// the front of xs, their weights likewise into ws; their number.
int32_t counted_values(const double* x, const uint8_t* keep, const double* wv, int32_t len, double* xs, double* ws)
{
    int32_t m = 0;
    if (!keep && !wv) {
        for (int32_t i = 0; i < len; ++i) {
            xs[m] = x[i];
            m += x[i] < MV_SYS;
        }
        return m;
    }
    for (int32_t i = 0; i < len; ++i) {
        bool in = x[i] < MV_SYS;
        if (keep) in = in && keep[i];
        if (wv) {
            in = in && wv[i] < MV_SYS && wv[i] != 0;
            ws[m] = wv[i];
        }
        xs[m] = x[i];
        m += in;
    }
    return m;
}

// The sums of one block of a row's values x (len of them), xs and ws
// scratch space for the counted ones.
stat_summ_block plain_block_sums(const double* x, const uint8_t* keep, const double* wv, int32_t len, bool squares,
                                 double* xs, double* ws)
{
    if (!keep && !wv && stat_summ_count_valid(x, len) == len) return stat_summ_block_sums(x, nullptr, len, squares);
    const int32_t m = counted_values(x, keep, wv, len, xs, ws);
    return stat_summ_block_sums(xs, wv ? ws : nullptr, m, squares);
}

// The cells of double variable v at observations o .. o + len - 1 as they
// lie in the store, when they are one run of consecutive aligned doubles
// (records 8 bytes wide, within one segment); else null.
const double* column_run(uint32_t v, int64_t o, int32_t len)
{
    if (ds_var_type(ds_current, v) != ST_DOUBLE || ds_record_stride(ds_current) != sizeof(double)) return nullptr;
    const char* run = ds_record_run(ds_current, static_cast<uint32_t>(o), len);
    if (!run) return nullptr;
    run += ds_var_offset(ds_current, v);
    if (reinterpret_cast<uintptr_t>(run) % alignof(double) != 0) return nullptr;
    return reinterpret_cast<const double*>(run);
}

// A chunk (the blocks between polls for Break; the pieces themselves never
// poll) has at most 1,024 blocks and, with many rows, about 64k block sums
// in all; a piece handed to a thread has about 16 blocks' worth of rows.
// How the blocks are cut does not change the sums.
constexpr int64_t CHUNK_BLOCKS = 1024;
constexpr int64_t CHUNK_SUMS = 65536;
constexpr int64_t PIECE_SUMS = 16;

// One pass over the sample's observations, block by block: each row's
// counted values of the block are summed. The blocks of a chunk are shared
// out over the threads for the rows read from the store; rows under
// time-series operators get their values through the parse, on this
// thread. Each block's sums go to its own slot and the slots are combined
// in block order once the chunk is done, on this thread.
int32_t table_pass(const std::vector<stat_summ_row>& rows, const stat_summ_sample& s, bool squares,
                   std::vector<table_acc>* accs)
{
    const bool weighted = s.weighted;
    const bool all_kept = s.keep.empty();
    std::vector<size_t> plain, operated;  // row indexes; strings have no sums
    for (size_t k = 0; k < rows.size(); ++k) {
        if (ds_is_string(ds_typ[rows[k].var - 1])) continue;
        (rows[k].operated && !rows[k].fv ? operated : plain).push_back(k);
    }
    const size_t P = plain.size(), R = P + operated.size();
    const int64_t nb = par_slices(range_count(s), EXPR_BLOCK_OBS);
    if (nb == 0) return 0;
    if (nb == 0) {
    } else if (R == 0) {
        util_poll_tick();
        return break_flag;
    }
    const auto rows_n = static_cast<int64_t>(R);
    const int64_t chunk_blocks = std::clamp<int64_t>(CHUNK_SUMS / rows_n, PIECE_SUMS, CHUNK_BLOCKS);
    const int64_t piece_blocks = std::max<int64_t>(1, PIECE_SUMS / rows_n);
    // Every slot of a chunk is written before it is read.
    std::unique_ptr<stat_summ_block[]> slot;
    try {
        slot.reset(new stat_summ_block[static_cast<size_t>(std::min(nb, chunk_blocks)) * R]);
        if (squares)
            for (const std::vector<size_t>* list : {&plain, &operated})
                for (size_t k : *list) (*accs)[k].blocks.reserve(static_cast<size_t>(nb));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    auto block_at = [&](int64_t b, int64_t* o, int32_t* len, size_t* at) {
        *o = s.first + b * EXPR_BLOCK_OBS;
        *len = expr_block_length(*o, s.last);
        *at = static_cast<size_t>(*o - s.first);
    };
    for (int64_t c0 = 0; c0 < nb; c0 += chunk_blocks) {
        const int64_t cn = std::min(chunk_blocks, nb - c0);
        if (!operated.empty()) {
            double ov[EXPR_BLOCK_OBS], xs[EXPR_BLOCK_OBS], ws[EXPR_BLOCK_OBS];
            for (int64_t b = 0; b < cn; ++b) {
                int64_t o;
                int32_t len;
                size_t at;
                block_at(c0 + b, &o, &len, &at);
                const uint8_t* keep = all_kept ? nullptr : s.keep.data() + at;
                const double* wv = weighted ? s.weight.data() + at : nullptr;
                for (size_t j = 0; j < operated.size(); ++j) {
                    std::fill(ov, ov + len, MV_SYS);
                    rows[operated[j]].values(o, len, keep, ov);
                    const int32_t m = counted_values(ov, keep, wv, len, xs, ws);
                    slot[static_cast<size_t>(b) * R + P + j] = stat_summ_block_sums(xs, wv ? ws : nullptr, m, squares);
                }
            }
        }
        if (P > 0)
            par_for(cn, piece_blocks, [&](int64_t, int64_t lo, int64_t hi) {
                double raw[EXPR_BLOCK_OBS], xs[EXPR_BLOCK_OBS], ws[EXPR_BLOCK_OBS];
                // The levels of one factor are consecutive rows: its block
                // is read once for all of them.
                double factor[EXPR_BLOCK_OBS];
                uint32_t factor_var = 0;
                int64_t factor_at = -1;
                for (int64_t b = lo; b < hi; ++b) {
                    int64_t o;
                    int32_t len;
                    size_t at;
                    block_at(c0 + b, &o, &len, &at);
                    const uint8_t* keep = all_kept ? nullptr : s.keep.data() + at;
                    const double* wv = weighted ? s.weight.data() + at : nullptr;
                    for (size_t j = 0; j < P; ++j) {
                        const stat_summ_row& row = rows[plain[j]];
                        const auto v = static_cast<uint32_t>(row.var);
                        const double* x = row.fv ? nullptr : column_run(v, o, len);
                        if (row.fv && row.fv->fvars.size() == 1 && row.fv->svars.empty()) {
                            if (factor_var != row.fv->fvars[0] || factor_at != o) {
                                factor_var = row.fv->fvars[0];
                                factor_at = o;
                                ds_get_num_block(ds_current, factor_var, static_cast<uint32_t>(o), len, factor);
                            }
                            stat_summ_indicator(factor, len, row.fv->levels[0], row.fv->zero, raw);
                            x = raw;
                        } else if (row.fv) {
                            stat_summ_fvcol_block(*row.fv, o, len, raw);
                            x = raw;
                        } else if (!x) {
                            ds_get_num_block(ds_current, v, static_cast<uint32_t>(o), len, raw);
                            x = raw;
                        }
                        slot[static_cast<size_t>(b) * R + j] = plain_block_sums(x, keep, wv, len, squares, xs, ws);
                    }
                }
            });
        for (int64_t b = 0; b < cn; ++b)
            for (size_t j = 0; j < R; ++j)
                (*accs)[j < P ? plain[j] : operated[j - P]].add(slot[static_cast<size_t>(b) * R + j], squares);
        // A unit of work per block, as the pollrate setting counts them.
        poll_counter += static_cast<int32_t>(cn - 1);
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

// What the table shows and posts for one row.
struct table_stats {
    double N = 0, W = 0, S = 0;
    double mean = MV_SYS, var = MV_SYS, sd = MV_SYS;
    double min = MV_SYS, max = MV_SYS;
};

table_stats table_row_stats(const table_acc& p, bool weighted, int kind, bool meanonly)
{
    table_stats t;
    t.N = kind == SYN_WT_F && weighted ? num_round(p.W.total(), 1) : static_cast<double>(p.n);
    t.W = p.n ? p.W.total() : 0;
    t.S = finite_or_missing(p.S.total());
    t.mean = t.N == 0 ? MV_SYS : finite_or_missing(t.S / t.W);
    if (t.S >= MV_SYS) t.mean = MV_SYS;
    t.min = p.min;
    t.max = p.max;
    if (meanonly || t.N == 0 || !(t.mean < MV_SYS && t.N > 1)) return t;
    const double ss = p.sum_squares(t.mean);
    if (!weighted) {
        t.var = finite_or_missing(ss / static_cast<double>(p.n - 1));
    } else if (kind == SYN_WT_A) {
        t.var = t.N / (t.N - 1) * ss / t.W;
    } else {
        t.var = p.W_plain - 1 == 0 ? MV_SYS : finite_or_missing(ss / (t.W - 1));
    }
    if (t.var < MV_SYS) t.sd = std::sqrt(t.var);
    return t;
}

void table_post(const table_stats& t, bool meanonly)
{
    stat_clear_rresults();
    if (meanonly || t.N == 0) {
        post("N", t.N);
        post("sum_w", finite_or_missing(t.W));
        post("sum", t.S);
        if (t.N != 0) {
            post("mean", t.mean);
            post("min", t.min);
            post("max", t.max);
        }
    } else {
        post("N", t.N);
        post("sum_w", finite_or_missing(t.W));
        post("mean", t.mean);
        post("Var", t.var);
        post("sd", t.sd);
        post("min", t.min);
        post("max", t.max);
        post("sum", t.S);
    }
    legacy(1, t.N);
    legacy(2, finite_or_missing(t.W));
    legacy(3, t.mean);
    if (!meanonly && t.N != 0) legacy(4, t.var);
    legacy(5, t.min);
    legacy(6, t.max);
    legacy(18, t.S);
}

void table_render_row(const stat_summ_row& r, int32_t k, const table_stats& t, const stat_summ_opts& o, bool wide,
                      const char* status)
{
    if (o.labels)
        o.labels->label(k);
    else
        stat_row_stub_text(r.text, r.operated);
    if (wide) {
        show(o.nocommas ? "%8.0f" : "%8.0fc", t.N);
        out_space();
        show(o.nocommas ? "%11.0g" : "%11.0gc", t.W);
    } else {
        show(o.nocommas ? "%11.0f" : "%11.0fc", t.N);
    }
    if (t.N == 0) {
        out_newline();
        return;
    }
    out_spaces(3);
    if (status) {
        out_set_level(OUT_TEXT);
        out_text(status);
        out_newline();
        return;
    }
    char f[FMT_TEXT_MAX + 1];
    row_format(r, o.format, f);
    int pad = 0;
    if (strncmp(f, "%d", 2) == 0) {
        const char* text = fmt_num(f, t.mean);
        const int len = static_cast<int>(strlen(text));
        if (len < 10) {
            pad = 9 - len;
            out_spaces(pad);
        } else {
            strcpy(f, "%d");
        }
    }
    const bool ty = strcmp(f, "%ty") == 0;
    if (ty) out_spaces(5);
    show(f, t.mean);
    out_spaces(wide ? 2 : 3);
    show(syn_fmt_is_datetime(f) ? FMT_DEFAULT : f, t.sd);
    out_spaces(pad + 2 + (ty ? 5 : 0));
    show(f, t.min);
    out_spaces(2 + pad + (ty ? 5 : 0));
    show(f, t.max);
    out_newline();
}

}  // namespace

int32_t stat_summarize_table(const std::vector<stat_summ_row>& rows, const stat_summ_sample& s,
                             const stat_summ_opts& o)
{
    const bool weighted = s.weighted;
    const int kind = s.kind;
    std::vector<table_acc> accs(rows.size());
    if (int32_t rc = table_pass(rows, s, !o.meanonly, &accs)) return rc;
    std::vector<table_stats> stats(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) stats[k] = table_row_stats(accs[k], weighted, kind, o.meanonly);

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
    for (size_t k = 0; k < rows.size(); ++k) {
        table_post(stats[k], o.meanonly);
        const char* status = nullptr;
        if (shown && (!o.labels || o.labels->shown(static_cast<int32_t>(k), &status))) {
            if (k > 0) stat_summarize_sepline(o.separator, static_cast<int32_t>(k), wide);
            table_render_row(rows[k], static_cast<int32_t>(k), stats[k], o, wide, status);
            out_flush();
        }
        if (break_flag) return break_flag;
    }
    return 0;
}

// A run of a row's values read ahead of the groups: the groups are small
// and follow one another, and one read of many cells costs far less than
// one read per group.
struct row_window {
    static constexpr int32_t AHEAD = 4096;  // a block at least
    uint32_t var = 0;
    int64_t first = 0, last = -1;  // the observations held
    bool counted = false;          // every value held is below missing
    double x[AHEAD + 3];           // three more that may be read, not used

    bool holds(uint32_t v, int64_t o, int32_t len) const { return v == var && o >= first && o + len - 1 <= last; }
    // The values of variable v at o .. o + len - 1, len at most a block.
    const double* at(uint32_t v, int64_t o, int32_t len)
    {
        if (!holds(v, o, len)) {
            const int64_t n = std::min<int64_t>(AHEAD, static_cast<int64_t>(ds_N) - o + 1);
            ds_get_num_block(ds_current, v, static_cast<uint32_t>(o), static_cast<int32_t>(n), x);
            counted = stat_summ_count_valid(x, static_cast<int32_t>(n)) == n;
            var = v;
            first = o;
            last = o + n - 1;
        }
        return x + (o - first);
    }
};

namespace {

// One numeric variable's sums over a group's sample as table_pass takes
// them: the same blocks from the group's first observation, combined in
// the same order, into acc.
void group_row_sums(uint32_t v, bool squares, const stat_summ_sample& s, row_window& window, table_acc& acc)
{
    const int64_t nb = par_slices(range_count(s), EXPR_BLOCK_OBS);
    double xs[EXPR_BLOCK_OBS], ws[EXPR_BLOCK_OBS];
    for (int64_t b = 0; b < nb; ++b) {
        const int64_t o = s.first + b * EXPR_BLOCK_OBS;
        const int32_t len = expr_block_length(o, s.last);
        const auto at = static_cast<size_t>(o - s.first);
        const uint8_t* keep = s.keep.empty() ? nullptr : s.keep.data() + at;
        const double* wv = s.weighted ? s.weight.data() + at : nullptr;
        const double* x = column_run(v, o, len);
        bool counted = false;
        if (!x) {
            x = window.at(v, o, len);
            counted = window.counted;
        }
        if (!keep && !wv && (len < 64 || counted)) {
            // Counted values are copied out only when one is missing.
            const bool whole = counted || stat_summ_count_valid(x, len) == len;
            const int32_t m = whole ? len : counted_values(x, nullptr, nullptr, len, xs, ws);
            acc.add(stat_summ_block_sums(whole ? x : xs, nullptr, m, squares), squares);
        } else {
            acc.add(plain_block_sums(x, keep, wv, len, squares, xs, ws), squares);
        }
    }
}

// group_row_sums without squares over count groups of all their
// observations in turn, the first starting at observation first, each
// ending at its entry of ends and the next one starting after it: acc is
// left with the last one's sums. Short groups are summed four at a time,
// each the same as on its own.
void groups_plain_sums(uint32_t v, int64_t first, const int64_t* ends, int64_t count, row_window& window,
                       table_acc& acc)
{
    constexpr int32_t SHORT = 64;
    const double* xq[4] = {};
    int32_t mq[4] = {};
    double packed[4][SHORT + 3];
    stat_summ_block out[4];
    int nq = 0;
    bool last_short = false;
    stat_summ_block last{};
    auto sum_waiting = [&] {
        if (nq == 0) return;
        for (int g = nq; g < 4; ++g) mq[g] = 0;
        stat_summ_block_sums4(xq, mq, out);
        last = out[nq - 1];
        nq = 0;
    };
    stat_summ_sample s;
    for (int64_t k = 0; k < count; first = ends[k++] + 1) {
        const int64_t end = ends[k];
        const auto len = static_cast<int32_t>(std::min<int64_t>(end - first + 1, SHORT + 1));
        if (len <= 0) {
            xq[nq] = nullptr;
            mq[nq] = 0;
            last_short = true;
            if (++nq == 4) sum_waiting();
            continue;
        }
        if (len > SHORT) {
            sum_waiting();
            acc.reset();
            s.first = first;
            s.last = end;
            group_row_sums(v, false, s, window, acc);
            last_short = false;
            continue;
        }
        // The values waiting point into the window: they are summed before
        // it moves on.
        if (!window.holds(v, first, len)) sum_waiting();
        const double* x = window.at(v, first, len);
        int32_t m = window.counted ? len : stat_summ_count_valid(x, len);
        if (m < len) {
            double ws[SHORT];
            m = counted_values(x, nullptr, nullptr, len, packed[nq], ws);
            x = packed[nq];
        }
        xq[nq] = x;
        mq[nq] = m;
        last_short = true;
        if (++nq == 4) sum_waiting();
    }
    sum_waiting();
    if (last_short) {
        acc.reset();
        acc.add(last, false);
    }
}

// The units of Break polling the table counts for a group of n
// observations: one per block, one in all when no row has sums.
int64_t group_ticks(int64_t n, bool sums)
{
    const int64_t nb = par_slices(n, EXPR_BLOCK_OBS);
    return nb > 0 && !sums ? 1 : nb;
}

bool row_has_sums(const stat_summ_row& r) { return !ds_is_string(ds_typ[r.var - 1]); }

// Groups of all their observations and no weights wait until this many
// observations (or groups) are waiting, then have their sums taken on the
// threads, a slice of groups of about QUIET_SLICE_OBS observations each:
// a batch makes some twenty slices or more, which four or eight threads
// finish nearly together.
constexpr int64_t QUIET_BATCH_OBS = int64_t{1} << 20;
constexpr size_t QUIET_BATCH_GROUPS = size_t{1} << 15;
constexpr int64_t QUIET_SLICE_OBS = int64_t{1} << 14;

}  // namespace

struct stat_summ_quiet_groups::state {
    row_window window;
    table_acc acc;
    bool have = false;  // a group was added
    table_stats last;   // the last row of the last group added
    // Groups waiting for their sums, one after another: the first one's
    // first observation and each one's last.
    int64_t waiting_first = 0;
    std::vector<int64_t> waiting;
    int64_t waiting_obs = 0;
};

namespace {
// The list of groups waiting, handed from one run of groups to the next so
// that a command run under by again and again finds its memory backed.
std::vector<int64_t> spare_waiting;
}  // namespace

stat_summ_quiet_groups::stat_summ_quiet_groups(const std::vector<stat_summ_row>& rows, bool meanonly)
    : rows_(rows), meanonly_(meanonly), st_(std::make_unique<state>())
{
    st_->waiting.swap(spare_waiting);
    st_->waiting.clear();
}

stat_summ_quiet_groups::~stat_summ_quiet_groups() { spare_waiting.swap(st_->waiting); }

int32_t stat_summ_quiet_groups::flush()
{
    state& st = *st_;
    const auto n = static_cast<int64_t>(st.waiting.size());
    if (n == 0) return break_flag;
    const bool squares = !meanonly_;
    const bool sums = std::any_of(rows_.begin(), rows_.end(), row_has_sums);
    const int64_t grain = std::max<int64_t>(1, n * QUIET_SLICE_OBS / std::max<int64_t>(st.waiting_obs, 1));
    std::vector<table_stats> lasts(static_cast<size_t>(par_slices(n, grain)));
    std::vector<int64_t> ticks(lasts.size(), 0);
    // A slice takes its groups a row at a time; the last row's sums of its
    // last group are what it leaves.
    par_for(n, grain, [&](int64_t slice, int64_t lo, int64_t hi) {
        row_window window;
        table_acc acc;
        stat_summ_sample s;
        const int64_t* ends = st.waiting.data();
        const int64_t first = lo == 0 ? st.waiting_first : ends[lo - 1] + 1;
        int64_t all = 0;
        for (int64_t g = lo, at = first; g < hi; at = ends[g++] + 1) all += group_ticks(ends[g] - at + 1, sums);
        ticks[static_cast<size_t>(slice)] = all;
        for (const stat_summ_row& r : rows_) {
            acc.reset();
            if (!row_has_sums(r)) continue;
            if (!squares) {
                groups_plain_sums(static_cast<uint32_t>(r.var), first, ends + lo, hi - lo, window, acc);
                continue;
            }
            for (int64_t g = lo, at = first; g < hi; at = ends[g++] + 1) {
                acc.reset();
                s.first = at;
                s.last = ends[g];
                group_row_sums(static_cast<uint32_t>(r.var), squares, s, window, acc);
            }
        }
        lasts[static_cast<size_t>(slice)] = table_row_stats(acc, false, 0, meanonly_);
    });
    int64_t all = 0;
    for (int64_t t : ticks) all += t;
    st.waiting.clear();
    st.waiting_obs = 0;
    st.have = !rows_.empty();
    st.last = lasts.back();
    if (all > 0) {
        const int64_t c = static_cast<int64_t>(poll_counter) + all - 1;
        poll_counter = c > INT32_MAX ? INT32_MAX : static_cast<int32_t>(c);
        util_poll_tick();
    }
    return break_flag;
}

int32_t stat_summ_quiet_groups::add_group(const stat_summ_sample& s)
{
    if (s.keep.empty() && !s.weighted) {
        const int64_t end = std::max(s.first - 1, s.last);
        return add_group_ends(s.first, &end, 1);
    }
    if (int32_t rc = flush()) return rc;
    // The table's sums of each row, the last row's results kept.
    table_acc& acc = st_->acc;
    bool sums = false;
    for (const stat_summ_row& r : rows_) {
        acc.reset();
        if (!row_has_sums(r)) continue;
        sums = true;
        group_row_sums(static_cast<uint32_t>(r.var), !meanonly_, s, st_->window, acc);
    }
    const table_stats last = table_row_stats(acc, s.weighted, s.kind, meanonly_);
    const int64_t ticks = group_ticks(range_count(s), sums);
    if (ticks > 0) {
        poll_counter += static_cast<int32_t>(std::min<int64_t>(ticks, INT32_MAX) - 1);
        util_poll_tick();
    }
    if (break_flag) return break_flag;
    st_->have = !rows_.empty();
    st_->last = last;
    return 0;
}

int32_t stat_summ_quiet_groups::add_group_ends(int64_t first, const int64_t* ends, size_t count)
{
    if (count == 0) return 0;
    state& st = *st_;
    // The groups waiting are one run of observations.
    if (!st.waiting.empty() && first != st.waiting.back() + 1)
        if (int32_t rc = flush()) return rc;
    if (st.waiting.empty()) st.waiting_first = first;
    st.waiting.insert(st.waiting.end(), ends, ends + count);
    st.waiting_obs += std::max<int64_t>(ends[count - 1] - first + 1, static_cast<int64_t>(count));
    return st.waiting_obs >= QUIET_BATCH_OBS || st.waiting.size() >= QUIET_BATCH_GROUPS ? flush() : 0;
}

int32_t stat_summ_quiet_groups::post()
{
    const int32_t rc = flush();
    if (st_->have) table_post(st_->last, meanonly_);
    return rc;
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

void detail_title(const stat_summ_row& r)
{
    auto centred = [](const char* t) {
        const int len = u8_display_width(t, static_cast<long>(strlen(t)));
        out_spaces(std::max(0, (61 - len) / 2));
        out_text(t);
        out_newline();
    };
    out_newline();
    out_set_level(OUT_TEXT);
    char lab[321];
    ds_get_varlabel(static_cast<uint32_t>(r.var), lab);
    std::string text;
    if (r.operated) {
        centred(r.text.c_str());
        text = lab;
    } else {
        text = lab[0] ? lab : var_name(r.var);
    }
    if (!text.empty()) {
        const int lines = str_wrap_count(text.c_str(), 50);
        char line[400];
        for (int i = 1; i <= lines; ++i) centred(str_wrap_line(line, sizeof line, i, 50, text.c_str(), true));
    }
    out_ovtx("{hline 61}\n");
}

// What the detail display shows and posts for one row.
struct detail_stats {
    int64_t n = 0;  // counted observations
    double N = 0, Wt = 0, S = 0;
    double mean = MV_SYS, var = MV_SYS, sd = MV_SYS, skew = MV_SYS, kurt = MV_SYS;
    double smallest[4] = {}, largest[4] = {};
    double pct[9] = {1, 5, 10, 25, 50, 75, 90, 95, 99};
};

// The moments, the extreme values and the percentiles of c (whose values
// it sorts).
detail_stats detail_compute(column& c, bool fw)
{
    detail_stats d;
    const first_pass p = pass_one(c);
    d.n = p.n;
    d.N = fw ? num_round(p.W_tot, 1) : static_cast<double>(p.n);
    d.Wt = p.W_tot;
    d.S = p.S_tot;
    if (p.n == 0) return d;
    const double Wt = p.W_tot;
    d.mean = p.S_tot / Wt;
    // Second and higher central moments; the third and fourth are plain
    // sums.
    stat_ksum SS;
    double M3 = 0, M4 = 0;
    const size_t n = c.x.size();
    for (size_t i = 0; i < n; ++i) {
        const double e = c.x[i] - d.mean;
        const double q = (c.w.empty() ? 1 : c.w[i]) * e * e;
        SS.add(q);
        M3 += q * e;
        M4 += q * e * e;
    }
    if (d.N > 1) {
        const double m2 = SS.total() / Wt;
        d.var = d.N / (d.N - 1) * m2;
        d.sd = std::sqrt(d.var);
        if (m2 > 0) {
            d.skew = (M3 / Wt) / std::sqrt(m2 * m2 * m2);
            d.kurt = (M4 / Wt) / (m2 * m2);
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
    for (int j = 0; j < 4; ++j) {
        d.smallest[j] = at(j + 1);
        d.largest[j] = at(p.n - j);
    }
    stat_percentiles_sorted(c.x.data(), w_sorted.empty() ? nullptr : w_sorted.data(), p.n, false, 9, 100, Wt,
                            d.pct);
    return d;
}

void detail_render(const stat_summ_row& r, const detail_stats& d, bool format, bool fw)
{
    char f[FMT_TEXT_MAX + 1];
    row_format(r, format, f);
    int pad = 0;
    if (strncmp(f, "%d", 2) == 0) {
        const int len = static_cast<int>(strlen(fmt_num(f, d.pct[0])));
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
        stat_summarize_prow(labels[j], f, d.pct[j], &d.smallest[j], pad);
        if (j == 2) label_value("Obs         ", "%11.0fc", d.N);
        if (j == 3) label_value("Sum of Wgt. ", fw ? "%11.0fc" : "%11.0gc", d.Wt);
        out_newline();
        if (j == 3) out_newline();
    }
    stat_summarize_prow("50%", f, d.pct[4], nullptr, pad);
    out_set_level(OUT_TEXT);
    out_spaces(16 - pad);
    out_text("Mean");
    out_spaces(pad + 10);
    show(f, d.mean);
    out_newline();
    out_set_level(OUT_TEXT);
    out_spaces(24);
    out_text("Largest       Std. Dev.     ");
    show(fsd, d.sd);
    out_newline();
    const char* upper[4] = {"75%", "90%", "95%", "99%"};
    for (int j = 0; j < 4; ++j) {
        stat_summarize_prow(upper[j], f, d.pct[5 + j], &d.largest[3 - j], pad);
        if (j == 1) label_value("Variance      ", fmom, d.var);
        if (j == 2) label_value("Skewness      ", fmom, d.skew);
        if (j == 3) label_value("Kurtosis      ", fmom, d.kurt);
        out_newline();
    }
    out_flush();
}

void detail_post(const detail_stats& d)
{
    stat_clear_rresults();
    post("N", d.N);
    post("sum_w", d.Wt);
    post("mean", d.mean);
    post("Var", d.var);
    post("sd", d.sd);
    post("skewness", d.skew);
    post("kurtosis", d.kurt);
    post("sum", d.S);
    post("min", d.smallest[0]);
    post("max", d.largest[0]);
    const char* pnames[9] = {"p1", "p5", "p10", "p25", "p50", "p75", "p90", "p95", "p99"};
    for (int j = 0; j < 9; ++j) post(pnames[j], d.pct[j]);
    const int pslots[9] = {16, 7, 8, 9, 10, 11, 12, 13, 17};
    legacy(1, d.N);
    legacy(2, d.Wt);
    legacy(3, d.mean);
    legacy(4, d.var);
    legacy(5, d.smallest[0]);
    legacy(6, d.largest[0]);
    for (int j = 0; j < 9; ++j) legacy(pslots[j], d.pct[j]);
    legacy(14, d.skew);
    legacy(15, d.kurt);
    legacy(18, d.S);
}

}  // namespace

int32_t stat_summarize_detail(const std::vector<stat_summ_row>& rows, const stat_summ_sample& s, bool format)
{
    const bool shown = stat_output_shown();
    const bool fw = s.weighted && s.kind == SYN_WT_F;
    column c;
    for (const stat_summ_row& r : rows) {
        if (int32_t rc = gather(r, s, &c)) {
            stat_clear_rresults();
            return rc;
        }
        const detail_stats d = detail_compute(c, fw);
        if (shown) detail_title(r);
        if (d.n == 0) {
            stat_clear_rresults();
            post("N", d.N);
            post("sum_w", d.Wt);
            post("sum", d.S);
            legacy(1, d.N);
            legacy(2, d.Wt);
            legacy(18, d.S);
            err_note_no_obs();
            continue;
        }
        if (shown) detail_render(r, d, format, fw);
        detail_post(d);
        if (break_flag) return break_flag;
    }
    return 0;
}
