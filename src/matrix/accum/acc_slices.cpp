#include "matrix/accum/acc_slices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/accum/acc_kernels.h"
#include "matrix/fv/fv_colblock.h"
#include "matrix/fv/fv_varlist.h"
#include "numeric/ksum.h"

bool acc_serial(const acc_sample& d) { return (d.fv && !d.fv_block) || d.cols.ops; }

void acc_fv_block_check(acc_sample& d)
{
    d.fv_block = false;
    if (!d.fv || d.cols.ops || d.last < d.first) return;
    // The block reader refuses a column without touching the output; one
    // observation is enough to learn which road each column takes.
    double v = 0;
    for (int32_t j = 0; j < d.K; ++j) {
        const int32_t e = d.elems[static_cast<size_t>(j)];
        if (fvl::fv_varlist_is_omitted(d.cols, e)) continue;
        if (!fvl::fv_varlist_values_block(d.cols, e, d.first, 1, &v)) return;
    }
    d.fv_block = true;
}

bool acc_can_write_marker(const acc_sample& d)
{
    if (d.fv || d.cols.ops || d.weight || d.marker <= 0 || !d.gid.empty()) return false;
    for (int32_t j = 0; j < d.K; ++j)
        if (ds_typ[d.cols.var[d.elems[static_cast<size_t>(j)]] - 1] != ST_DOUBLE) return false;
    return true;
}

void acc_sample_init(acc_sample& d, const var_cols& c, int64_t first, int64_t last, int32_t marker, int32_t weight,
                     uint8_t weight_kind)
{
    d.cols = c;
    d.first = std::max<int64_t>(1, first);
    d.last = std::min<int64_t>(ds_N, last);
    d.marker = marker;
    d.weight = weight;
    d.fweights = weight && weight_kind == SYN_WT_F;
    d.elems.clear();
    for (int32_t e = 0; e < c.n; ++e) d.elems.push_back(e);
    d.K = c.n;
}

int32_t acc_normalise_aweights(const acc_sample& d, bool note, double* scale)
{
    stat_ksum W;
    int64_t n = 0;
    const auto marker = static_cast<uint32_t>(d.marker), weight = static_cast<uint32_t>(d.weight);
    for (int64_t o = d.first; o <= d.last; ++o) {
        const auto u = static_cast<uint32_t>(o);
        if (ds_get_num(ds_current, marker, u) == 0) continue;
        W.add(ds_get_num(ds_current, weight, u));
        ++n;
    }
    const double sumw = W.total();
    if (note) {
        out_set_level(OUT_TEXT);
        out_text("(sum of wgt is ");
        out_text(fmt_num("%12.4e", sumw));
        out_text(")\n");
    }
    *scale = n > 0 ? sumw / static_cast<double>(n) : 1;
    if (!(*scale > 0)) return 0;
    for (int64_t o = d.first; o <= d.last; ++o) {
        const auto u = static_cast<uint32_t>(o);
        if (ds_get_num(ds_current, marker, u) == 0) continue;
        ds_set_num(ds_current, weight, u, ds_get_num(ds_current, weight, u) / *scale);
        util_poll_tick();
    }
    return break_flag;
}

void acc_read_slice(const acc_sample& d, int64_t o0, int32_t len, acc_slice& p, bool centred)
{
    p.o0 = o0;
    p.len = len;
    p.vars.clear();
    p.vals.resize(static_cast<size_t>(d.K) * static_cast<size_t>(len));
    p.w.resize(static_cast<size_t>(len));
    const auto first = static_cast<uint32_t>(o0);
    auto read_weights = [&] {
        ds_get_num_block(ds_current, static_cast<uint32_t>(d.marker), first, len, p.w.data());
        if (d.weight) {
            std::vector<double> wt(static_cast<size_t>(len));
            ds_get_num_block(ds_current, static_cast<uint32_t>(d.weight), first, len, wt.data());
            for (int32_t i = 0; i < len; ++i) p.w[i] = p.w[i] != 0 ? wt[i] : 0;
        } else {
            for (int32_t i = 0; i < len; ++i) p.w[i] = p.w[i] != 0 ? 1 : 0;
        }
    };
    // Plain variables stored as doubles: each record's cells are read once,
    // straight into their columns (0 outside the sample), centred; the
    // marker's and the weight's cells are read from the same records.
    if (!d.fv && !d.cols.ops && (!centred || d.gid.empty()) && d.marker > 0) {
        const auto K = static_cast<size_t>(d.K);
        p.vars_of.resize(K);
        bool doubles = true;
        for (size_t j = 0; j < K; ++j) {
            const auto v = static_cast<uint32_t>(d.cols.var[d.elems[j]]);
            p.vars_of[j] = v;
            doubles = doubles && ds_typ[v - 1] == ST_DOUBLE;
        }
        if (doubles) {
            p.offs.resize(K);
            p.ctr.assign(K, 0);
            for (size_t j = 0; j < K; ++j) {
                p.offs[j] = ds_var_offset(ds_current, p.vars_of[j]);
                if (centred && !d.centre.empty()) p.ctr[j] = d.centre[j];
            }
            const uint64_t stride = ds_record_stride(ds_current);
            const uint32_t last = first + static_cast<uint32_t>(len) - 1;
            const auto mv = static_cast<uint32_t>(d.marker), wv = static_cast<uint32_t>(d.weight);
            const int32_t moff = ds_var_offset(ds_current, mv), woff = wv ? ds_var_offset(ds_current, wv) : 0;
            const uint16_t mtype = ds_var_type(ds_current, mv), wtype = wv ? ds_var_type(ds_current, wv) : 0;
            // The weight of one record: as read_weights gives it.
            auto weight_of = [&](const char* rec) {
                if (ds_cell_decode_num(mtype, rec + moff) == 0) return 0.0;
                return wv ? ds_cell_decode_num(wtype, rec + woff) : 1.0;
            };
            // Writing the marker: an observation of the range is in the
            // sample where every column is nonmissing.
            const bool mark_now = d.write_marker && !wv;
            auto present = [&](const char* rec) {
                bool ok = true;
                for (size_t j = 0; j < K; ++j) {
                    double v;
                    memcpy(&v, rec + p.offs[j], sizeof v);
                    ok = ok && v < MV_SYS;
                }
                return ok ? 1.0 : 0.0;
            };
            double* __restrict w = p.w.data();
            for (uint32_t o = first; o <= last;) {
                const uint32_t run = ds_record_run_length(ds_current, o, last);
                const char* rec = ds_record_ptr(ds_current, o);
                // Eight records at a time, so that each column is written a
                // cache line at once.
                uint32_t i = o - first;
                const uint32_t end = i + run;
                // The records a few groups on are asked for ahead, so that
                // the loads below find them in the cache.
                const char* const run_end = rec + static_cast<uint64_t>(run) * stride;
                const uint64_t ahead = 32 * stride;
                if (acc_vector_reader()) {
                    // The vector reader takes the groups of eight, the
                    // loops below the rest.
                    const uint32_t i0 = i, groups_end = i + (end - i) / 8 * 8;
                    if (!mark_now && !wv && mtype == ST_BYTE) {
                        // A byte marker's cell is 0 exactly where it reads as 0.
                        const char* m = rec + moff;
                        for (uint32_t t = i; t < groups_end; ++t, m += stride) w[t] = *m != 0 ? 1.0 : 0.0;
                    } else if (!mark_now) {
                        for (uint32_t t = i; t < groups_end; ++t) w[t] = weight_of(rec + static_cast<uint64_t>(t - i0) * stride);
                    }
                    const uint32_t to = acc_read_groups(rec, stride, i, end, K, p.offs.data(), p.ctr.data(),
                                                        p.vals.data(), static_cast<size_t>(len), w, mark_now, run_end);
                    if (mark_now && to > i0)
                        ds_encode_num_cells(mtype, static_cast<int32_t>(to - i0), w + i0, const_cast<char*>(rec) + moff, stride);
                    rec += static_cast<uint64_t>(to - i0) * stride;
                    i = to;
                }
                for (; i + 8 <= end; i += 8, rec += 8 * stride) {
                    acc_prefetch_group(rec + ahead, stride, K, p.offs.data(), run_end);
                    if (mark_now) {
                        for (uint32_t t = 0; t < 8; ++t) w[i + t] = present(rec + t * stride);
                        ds_encode_num_cells(mtype, 8, w + i, const_cast<char*>(rec) + moff, stride);
                    } else {
                        for (uint32_t t = 0; t < 8; ++t) w[i + t] = weight_of(rec + t * stride);
                    }
                    for (size_t j = 0; j < K; ++j) {
                        double* __restrict x = p.vals.data() + j * static_cast<size_t>(len) + i;
                        const char* cell = rec + p.offs[j];
                        const double c = p.ctr[j];
                        for (uint32_t t = 0; t < 8; ++t) {
                            double v;
                            memcpy(&v, cell + t * stride, sizeof v);
                            x[t] = w[i + t] != 0 ? v - c : 0;
                        }
                    }
                }
                for (; i < end; ++i, rec += stride) {
                    if (mark_now) {
                        w[i] = present(rec);
                        ds_encode_num_cells(mtype, 1, w + i, const_cast<char*>(rec) + moff, stride);
                    } else {
                        w[i] = weight_of(rec);
                    }
                    for (size_t j = 0; j < K; ++j) {
                        double v;
                        memcpy(&v, rec + p.offs[j], sizeof v);
                        p.vals[j * static_cast<size_t>(len) + i] = w[i] != 0 ? v - p.ctr[j] : 0;
                    }
                }
                o += run;
            }
            return;
        }
    }
    read_weights();
    for (int32_t j = 0; j < d.K; ++j) {
        double* x = p.vals.data() + static_cast<size_t>(j) * len;
        const int32_t e = d.elems[static_cast<size_t>(j)];
        const bool op = !d.fv && var_col_operated(d.cols, e);
        if (d.fv) {
            const bool omitted = fvl::fv_varlist_is_omitted(d.cols, e);
            // Observations outside the sample are set to 0 below.
            if (omitted || !fvl::fv_varlist_values_block(d.cols, e, o0, len, x, p.vars)) {
                for (int32_t i = 0; i < len; ++i)
                    x[i] = p.w[i] != 0 && !omitted ? fvl::fv_varlist_value_ts(d.cols, e, o0 + i) : 0;
            }
        } else if (op) {
            for (int32_t i = 0; i < len; ++i) x[i] = p.w[i] != 0 ? var_col_value(d.cols, e, o0 + i) : 0;
        } else {
            ds_get_num_block(ds_current, static_cast<uint32_t>(d.cols.var[e]), first, len, x);
        }
        // Observations outside the sample read as 0 so that they add nothing.
        if (centred && !d.gid.empty()) {
            const int32_t* g = d.gid.data() + (o0 - d.first);
            for (int32_t i = 0; i < len; ++i)
                x[i] = p.w[i] != 0 ? x[i] - d.gmean[static_cast<size_t>(g[i]) * d.K + j] : 0;
        } else {
            const double c = centred && !d.centre.empty() ? d.centre[static_cast<size_t>(j)] : 0;
            for (int32_t i = 0; i < len; ++i) x[i] = p.w[i] != 0 ? x[i] - c : 0;
        }
    }
}


namespace {

// A slice's weight total into s[0] and its weighted column sums into
// s[1..K]; the count of its observations with a weight.
int64_t slice_sums(const acc_slice& p, size_t K, double* s)
{
    int64_t c = 0;
    for (int32_t i = 0; i < p.len; ++i) c += p.w[i] != 0;
    double ws = 0;
    for (int32_t i = 0; i < p.len; ++i) ws += p.w[i];
    s[0] = ws;
    acc_dots(p.w.data(), p.vals.data(), static_cast<size_t>(p.len), K, p.len, s + 1);
    return c;
}

}  // namespace

int32_t acc_pass_sums(const acc_sample& d, acc_sums& out)
{
    const int64_t slices = par_slices(d.last - d.first + 1, ACC_SLICE);
    const auto K = static_cast<size_t>(d.K);
    std::vector<double> partial(static_cast<size_t>(slices) * (K + 1));
    std::vector<int64_t> cnt(static_cast<size_t>(slices));
    const int32_t rc = acc_for_slices(d, false, [&](int64_t k, acc_slice& p) {
        double* s = partial.data() + static_cast<size_t>(k) * (K + 1);
        cnt[static_cast<size_t>(k)] = slice_sums(p, K, s);
    });
    if (rc) return rc;
    std::vector<stat_ksum> acc(K + 1);
    out.n = 0;
    for (int64_t k = 0; k < slices; ++k) {
        for (size_t j = 0; j <= K; ++j) acc[j].add(partial[static_cast<size_t>(k) * (K + 1) + j]);
        out.n += cnt[static_cast<size_t>(k)];
    }
    out.W = acc[0].total();
    out.S.resize(K);
    for (size_t j = 0; j < K; ++j) out.S[j] = acc[j + 1].total();
    return 0;
}

int32_t acc_group_ids(const acc_sample& d, int32_t var, std::vector<int32_t>& gid, int32_t* ngroups)
{
    const int64_t n = d.last - d.first + 1;
    gid.assign(static_cast<size_t>(std::max<int64_t>(n, 0)), -1);
    int32_t G = 0;
    const auto v = static_cast<uint32_t>(var);
    std::vector<double> w(ACC_SLICE), x(ACC_SLICE);
    if (!ds_is_numeric(ds_typ[var - 1])) {  // str# or strL
        std::unordered_map<std::string, int32_t> ids;
        std::string key;
        char tmp[2100];
        for (int64_t o0 = d.first; o0 <= d.last; o0 += ACC_SLICE) {
            const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
            ds_get_num_block(ds_current, static_cast<uint32_t>(d.marker), static_cast<uint32_t>(o0), len, w.data());
            for (int32_t i = 0; i < len; ++i) {
                if (w[i] == 0) continue;
                key = ds_get_str_n(ds_current, v, static_cast<uint32_t>(o0 + i), tmp, sizeof tmp - 1);
                const auto it = ids.try_emplace(key, G).first;
                if (it->second == G) ++G;
                gid[static_cast<size_t>(o0 + i - d.first)] = it->second;
            }
            util_poll_tick();
            if (break_flag) return 1;
        }
        *ngroups = G;
        return 0;
    }
    // Whole numbers in a modest range are looked up in a table; other
    // values by hashing.
    double lo = 0, hi = 0;
    bool whole = true, any = false;
    for (int64_t o0 = d.first; o0 <= d.last && whole; o0 += ACC_SLICE) {
        const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
        ds_get_num_block(ds_current, static_cast<uint32_t>(d.marker), static_cast<uint32_t>(o0), len, w.data());
        ds_get_num_block(ds_current, v, static_cast<uint32_t>(o0), len, x.data());
        for (int32_t i = 0; i < len; ++i) {
            if (w[i] == 0) continue;
            if (x[i] != std::floor(x[i])) {
                whole = false;
                break;
            }
            if (!any || x[i] < lo) lo = x[i];
            if (!any || x[i] > hi) hi = x[i];
            any = true;
        }
    }
    const bool table = whole && any && hi - lo <= std::max<double>(4.0 * static_cast<double>(n), 1 << 20) && hi - lo < (1 << 30);
    std::vector<int32_t> slot;
    std::unordered_map<double, int32_t> ids;
    if (table) slot.assign(static_cast<size_t>(hi - lo) + 1, -1);
    for (int64_t o0 = d.first; o0 <= d.last; o0 += ACC_SLICE) {
        const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
        ds_get_num_block(ds_current, static_cast<uint32_t>(d.marker), static_cast<uint32_t>(o0), len, w.data());
        ds_get_num_block(ds_current, v, static_cast<uint32_t>(o0), len, x.data());
        int32_t* g = gid.data() + (o0 - d.first);
        for (int32_t i = 0; i < len; ++i) {
            if (w[i] == 0) continue;
            int32_t id;
            if (table) {
                int32_t& sl = slot[static_cast<size_t>(x[i] - lo)];
                if (sl < 0) sl = G++;
                id = sl;
            } else {
                const double key = x[i] == 0 ? 0 : x[i];  // -0 and 0 are one group
                const auto it = ids.try_emplace(key, G).first;
                if (it->second == G) ++G;
                id = it->second;
            }
            g[i] = id;
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    *ngroups = G;
    return 0;
}

int32_t acc_pass_groups(acc_sample& d, int32_t absvar)
{
    if (int32_t rc = acc_group_ids(d, absvar, d.gid, &d.ngroups)) return rc;
    const int32_t G = d.ngroups;
    const auto K = static_cast<size_t>(d.K);
    const auto uG = static_cast<size_t>(G);
    // Column by column (the weight total as column K): each column's group
    // sums are taken in observation order, so the threads, one column each,
    // give the same sums as one.
    std::vector<double> cols((K + 1) * uG, 0);
    auto column = [&](size_t j) {
        double* out = cols.data() + j * uG;
        std::vector<double> w(ACC_SLICE), x(ACC_SLICE), wt(ACC_SLICE);
        const int32_t e = j < K ? d.elems[j] : 0;
        for (int64_t o0 = d.first; o0 <= d.last; o0 += ACC_SLICE) {
            const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
            const auto first = static_cast<uint32_t>(o0);
            ds_get_num_block(ds_current, static_cast<uint32_t>(d.marker), first, len, w.data());
            if (d.weight) {
                ds_get_num_block(ds_current, static_cast<uint32_t>(d.weight), first, len, wt.data());
                for (int32_t i = 0; i < len; ++i) w[i] = w[i] != 0 ? wt[i] : 0;
            } else {
                for (int32_t i = 0; i < len; ++i) w[i] = w[i] != 0 ? 1 : 0;
            }
            if (j < K) ds_get_num_block(ds_current, static_cast<uint32_t>(d.cols.var[e]), first, len, x.data());
            const int32_t* g = d.gid.data() + (o0 - d.first);
            for (int32_t i = 0; i < len; ++i)
                if (w[i] != 0) out[g[i]] += j < K ? w[i] * x[i] : w[i];
        }
    };
    if (d.fv || acc_serial(d)) {
        // Values through the table or operators: one pass, in order (the
        // column reader above knows plain variables only).
        acc_slice p;
        for (int64_t o0 = d.first; o0 <= d.last; o0 += ACC_SLICE) {
            const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
            acc_read_slice(d, o0, len, p, false);
            const int32_t* g = d.gid.data() + (o0 - d.first);
            for (int32_t i = 0; i < len; ++i) {
                if (p.w[i] == 0) continue;
                cols[K * uG + g[i]] += p.w[i];
                for (size_t j = 0; j < K; ++j) cols[j * uG + g[i]] += p.w[i] * p.vals[j * len + i];
            }
            util_poll_tick();
            if (break_flag) return 1;
        }
    } else {
        par_for(static_cast<int64_t>(K) + 1, 1, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t j = lo; j < hi; ++j) column(static_cast<size_t>(j));
        });
        util_poll_events();
        if (break_flag) return 1;
    }
    d.gweight.assign(cols.begin() + static_cast<std::ptrdiff_t>(K * uG), cols.end());
    d.gmean.assign(uG * K, 0);
    for (size_t g = 0; g < uG; ++g)
        for (size_t j = 0; j < K; ++j)
            d.gmean[g * K + j] = d.gweight[g] > 0 ? cols[j * uG + g] / d.gweight[g] : 0;
    return 0;
}

namespace {

// The lower triangle's cross products of the slice's columns, each
// weighted once, into s (K (K + 1) / 2 of them, row after row): the sums
// acc_pass_cross takes of a slice.
void slice_cross(const acc_slice& p, size_t K, std::vector<double>& xw, double* s)
{
    xw.resize(static_cast<size_t>(p.len));
    size_t at = 0;
    for (size_t j = 0; j < K; ++j) {
        acc_mul(xw.data(), p.vals.data() + j * p.len, p.w.data(), p.len);
        acc_dots(xw.data(), p.vals.data(), static_cast<size_t>(p.len), j + 1, p.len, s + at);
        at += j + 1;
    }
}

}  // namespace

int32_t acc_pass_cross(const acc_sample& d, std::vector<double>& C)
{
    const int64_t slices = par_slices(d.last - d.first + 1, ACC_SLICE);
    const auto K = static_cast<size_t>(d.K);
    const size_t tri = K * (K + 1) / 2;
    std::vector<double> partial(static_cast<size_t>(slices) * tri);
    const int32_t rc = acc_for_slices(d, true, [&](int64_t k, acc_slice& p) {
        thread_local std::vector<double> xw;
        slice_cross(p, K, xw, partial.data() + static_cast<size_t>(k) * tri);
    });
    if (rc) return rc;
    C.assign(K * K, 0);
    size_t at = 0;
    for (size_t j = 0; j < K; ++j)
        for (size_t l = 0; l <= j; ++l, ++at) {
            stat_ksum acc;
            for (int64_t k = 0; k < slices; ++k) acc.add(partial[static_cast<size_t>(k) * tri + at]);
            C[j * K + l] = C[l * K + j] = acc.total();
        }
    return 0;
}


int32_t acc_pass_moments(const acc_sample& d, bool centred, acc_sums& out, std::vector<double>& C)
{
    const int64_t slices = par_slices(d.last - d.first + 1, ACC_SLICE);
    const auto K = static_cast<size_t>(d.K);
    const size_t tri = K * (K + 1) / 2;
    // Per slice: the weight total, the column sums, then (centred) the
    // slice's centres and the weighted sums of the deviations from them,
    // then the cross products.
    const size_t stride = 1 + K + (centred ? 2 * K : 0) + tri;
    std::vector<double> partial(static_cast<size_t>(slices) * stride);
    std::vector<int64_t> cnt(static_cast<size_t>(slices));
    const int32_t rc = acc_for_slices(d, false, [&](int64_t k, acc_slice& p) {
        double* s = partial.data() + static_cast<size_t>(k) * stride;
        cnt[static_cast<size_t>(k)] = slice_sums(p, K, s);
        const double ws = s[0];
        double* cross = s + 1 + K;
        if (centred) {
            // The slice's own means as its centres (0 where its weights
            // add to nothing usable), the values outside the sample 0.
            double* ctr = s + 1 + K;
            double* dev = ctr + K;
            const bool usable = ws != 0 && std::isfinite(ws);
            for (size_t j = 0; j < K; ++j) {
                const double cj = usable ? s[j + 1] / ws : 0;
                ctr[j] = cj;
                acc_centre(p.vals.data() + j * p.len, p.w.data(), cj, p.len);
            }
            acc_dots(p.w.data(), p.vals.data(), static_cast<size_t>(p.len), K, p.len, dev);
            cross = dev + K;
        }
        thread_local std::vector<double> xw;
        slice_cross(p, K, xw, cross);
    });
    if (rc) return rc;
    std::vector<stat_ksum> acc(K + 1);
    out.n = 0;
    for (int64_t k = 0; k < slices; ++k) {
        for (size_t j = 0; j <= K; ++j) acc[j].add(partial[static_cast<size_t>(k) * stride + j]);
        out.n += cnt[static_cast<size_t>(k)];
    }
    out.W = acc[0].total();
    out.S.resize(K);
    for (size_t j = 0; j < K; ++j) out.S[j] = acc[j + 1].total();
    // The means the products are centred at, as the caller takes them.
    std::vector<double> m(K, 0);
    if (centred)
        for (size_t j = 0; j < K; ++j) m[j] = out.S[j] / out.W;
    C.assign(K * K, 0);
    size_t at = 0;
    for (size_t j = 0; j < K; ++j)
        for (size_t l = 0; l <= j; ++l, ++at) {
            stat_ksum a;
            for (int64_t k = 0; k < slices; ++k) {
                const double* s = partial.data() + static_cast<size_t>(k) * stride;
                if (!centred) {
                    a.add(s[1 + K + at]);
                    continue;
                }
                const double* ctr = s + 1 + K;
                const double* dev = ctr + K;
                a.add(dev[K + at]);
                // Deviations from the slice's centre c made deviations from
                // the mean m: with D the weighted sums of x - c and W the
                // weight total, the products gain (c - m) D' + D (c - m)' +
                // W (c - m)(c - m)'. None where c is m.
                const double gj = ctr[j] - m[j], gl = ctr[l] - m[l];
                if (gj == 0 && gl == 0) continue;
                a.add(gj * dev[l] + dev[j] * gl + s[0] * gj * gl);
            }
            C[j * K + l] = C[l * K + j] = a.total();
        }
    return 0;
}

namespace {

// 1 at the observations of n from o0 whose marker is not 0, else 0, into
// numeric variable mark (marker 0: none is). Only the cells that change
// are written, so that a fit over the sample of the one before leaves the
// records as they were.
// With in_sample (the slice's weights of an unweighted pass, not 0 where
// the marker is not), the marker is not read again.
void slice_mark(int32_t marker, int32_t mark, int64_t o0, int32_t n, std::vector<double>& buf,
                const double* in_sample = nullptr, bool unwritten = false)
{
    buf.resize(3 * static_cast<size_t>(n));
    double* in = buf.data();
    double* old = in + n;
    auto* changed = reinterpret_cast<uint8_t*>(old + n);
    const auto first = static_cast<uint32_t>(o0);
    if (in_sample) {
        for (int32_t i = 0; i < n; ++i) in[i] = in_sample[i] != 0 ? 1 : 0;
    } else if (marker > 0) {
        ds_get_num_block(ds_current, static_cast<uint32_t>(marker), first, n, in);
        for (int32_t i = 0; i < n; ++i) in[i] = in[i] != 0 ? 1 : 0;
    } else {
        std::fill(in, in + n, 0.0);
    }
    if (unwritten) ds_set_num_block(ds_current, static_cast<uint32_t>(mark), first, n, in, nullptr);
    else ds_update_num_block(ds_current, static_cast<uint32_t>(mark), first, n, in, nullptr, old, changed);
}

}  // namespace

int32_t acc_pass_resid(const acc_sample& d, const std::vector<double>& c, double* rss, std::vector<double>* xe,
                       int32_t mark, bool mark_unwritten)
{
    const int64_t slices = par_slices(d.last - d.first + 1, ACC_SLICE);
    const auto K = static_cast<size_t>(d.K);
    std::vector<double> partial(static_cast<size_t>(slices) * K);
    const int32_t rc = acc_for_slices(d, true, [&](int64_t k, acc_slice& p) {
        // The slice's records are at hand: the sample's mark goes with them.
        if (mark > 0) {
            // Scratch kept by each thread from slice to slice: a fresh one
            // would be zeroed (or mapped) for every slice.
            thread_local std::vector<double> buf;
            slice_mark(d.marker, mark, p.o0, p.len, buf, d.weight || d.marker <= 0 ? nullptr : p.w.data(),
                       mark_unwritten);
        }
        double* s = partial.data() + static_cast<size_t>(k) * K;
        thread_local std::vector<double> e;
        e.resize(static_cast<size_t>(p.len));
        const auto ld = static_cast<size_t>(p.len);
        acc_resid(e.data(), p.vals.data(), ld, c.data(), K, p.w.data(), p.len);
        // s[0]: sum of w e^2 (e already carries w once, and is 0 outside).
        s[0] = acc_wsq(e.data(), p.w.data(), p.len);
        if (xe && K > 1) acc_dots(e.data(), p.vals.data() + ld, ld, K - 1, p.len, s + 1);
    });
    if (rc) return rc;
    if (mark > 0) {
        // The observations outside the range are not in the sample.
        std::vector<double> buf;
        const auto N = static_cast<int64_t>(ds_N);
        for (int64_t o0 = 1; o0 < d.first && o0 <= N; o0 += ACC_SLICE)
            slice_mark(0, mark, o0, static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, std::min(d.first - 1, N) - o0 + 1)), buf,
                       nullptr, mark_unwritten);
        for (int64_t o0 = std::max<int64_t>(d.last + 1, 1); o0 <= N; o0 += ACC_SLICE)
            slice_mark(0, mark, o0, static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, N - o0 + 1)), buf, nullptr,
                       mark_unwritten);
    }
    std::vector<stat_ksum> acc(K);
    for (int64_t k = 0; k < slices; ++k)
        for (size_t j = 0; j < K; ++j) acc[j].add(partial[static_cast<size_t>(k) * K + j]);
    *rss = acc[0].total();
    if (xe) {
        xe->assign(K - 1, 0);
        for (size_t j = 1; j < K; ++j) (*xe)[j - 1] = acc[j].total();
    }
    return 0;
}
