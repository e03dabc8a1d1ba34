// The cells of the terms, found as they first occur in the data, with the
// weighted cross-products of the dependent variable, the constant and the
// cells gathered in the same pass; then the levels numbered, the cells put
// in level order, and the table of factor levels.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"
#include "stats/anova/anova10.h"

namespace {


// The single-precision key of a cell: one float per variable (the missing
// value for a continuous one), compared as floats.
struct ac_cell_key {
    // Slots past the term's own variables stay zero. This is harmless because each term has its
    // own map, so two compared keys have the same number of slots in use.
    std::array<uint32_t, 8> bits{};
    bool operator==(const ac_cell_key& o) const { return bits == o.bits; }
};
// Each word is folded in by xor and multiply, so the order of the variables matters: levels (1, 2)
// and (2, 1) normally hash apart. The last shift brings high bits down into the low ones.
struct ac_cell_key_hash {
    size_t operator()(const ac_cell_key& k) const
    {
        uint64_t h = 1469598103934665603ULL;
        for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ULL;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
// Keys are compared bit by bit, so two floats that are equal but differ in bits would open two
// cells for one level. Zero is the case handled here: -0 has its sign bit set and is replaced by
// plain 0 first.
uint32_t ac_float_bits(float f)
{
    if (f == 0) f = 0;  // -0 and 0 are one level
    return std::bit_cast<uint32_t>(f);
}

// Observations read at a time. It also sets how often a pass looks for a break, since each_block
// polls after each block.
constexpr int32_t ac_BLOCK = 4096;

// One block of observations: usable flags, weights, y and the model's
// variables.
struct ac_obs_block {
    int64_t o0 = 0;
    int32_t len = 0;
    // Starts at 1 and is cleared for an observation that has a missing y or model variable, or a
    // weight that is missing or not above zero.
    std::vector<uint8_t> use;
    std::vector<double> w, y, x;  // x: variable i at x[i * len]
};

// Fills one ac_obs_block at a time. The passes of anova_cells_pass share one reader, so the scale,
// the means and the cross-products rest on the same choice of observations.
struct ac_reader {
    const anova_model* m;
    const int16_t* deps;
    int32_t p;
    const obs_select& s;
    bool weighted;
    // True when the weight expression can be evaluated a block at a time; otherwise read evaluates
    // it one observation at a time.
    bool block_w;
    // A frequency weight that is not whole among the observations used:
    // the pass stops with 401, as every other estimator does.
    bool noninteger = false;

    // Observations are numbered from 1, so o0 is the number of the first one in the block. The
    // order matters: the condition and missing values are applied before the weights are checked
    // for being whole, so a fractional weight on an excluded observation does not stop the pass.
    void read(ac_obs_block& k, int64_t o0, int32_t len)
    {
        k.o0 = o0;
        k.len = len;
        k.use.assign(static_cast<size_t>(len), 1);
        k.w.assign(static_cast<size_t>(len), 1);
        k.y.resize(static_cast<size_t>(len) * p);
        // At least one column is kept, so x has storage even for a model with no variables.
        k.x.resize(static_cast<size_t>(len) * std::max<int32_t>(m->nvars, 1));
        const auto first = static_cast<uint32_t>(o0);
        if (s.has_cond()) obs_cond_block(s, o0, len, k.use.data());
        for (int32_t d = 0; d < p; ++d) {
            double* y = k.y.data() + static_cast<size_t>(d) * len;
            // Missing values lie at or above MV_SYS. The negated test below drops them and would
            // drop a NaN too, which y >= MV_SYS would let through.
            ds_get_num_block(ds_current, static_cast<uint32_t>(deps[d]), first, len, y);
            for (int32_t i = 0; i < len; ++i)
                if (!(y[i] < MV_SYS)) k.use[i] = 0;
        }
        for (int32_t v = 0; v < m->nvars; ++v) {
            double* x = k.x.data() + static_cast<size_t>(v) * len;
            ds_get_num_block(ds_current, static_cast<uint32_t>(m->vars[v]), first, len, x);
            for (int32_t i = 0; i < len; ++i)
                if (!(x[i] < MV_SYS)) k.use[i] = 0;
        }
        if (weighted) {
            // When the block evaluation is not possible or returns nonzero, the whole block is
            // evaluated again one observation at a time, overwriting anything partly filled in.
            if (!block_w || obs_eval_block(s, s.weight, o0, len, k.w.data()) != 0)
                for (int32_t i = 0; i < len; ++i) k.w[i] = obs_eval(s, s.weight, o0 + i);
            // Zero, negative and missing weights drop the observation without an error.
            for (int32_t i = 0; i < len; ++i)
                if (!(k.w[i] > 0 && k.w[i] < MV_SYS)) k.use[i] = 0;
            if (s.wt_kind == SYN_WT_F)
                for (int32_t i = 0; i < len; ++i)
                    if (k.use[i] && k.w[i] != std::floor(k.w[i])) noninteger = true;
        }
    }
};

// The block's observations marked in the sample marker variable: 1 where
// used, 0 elsewhere; a byte marker (as e(sample) is) byte by byte.
void ac_mark_block(int32_t marker, const ac_obs_block& k)
{
    const auto v = static_cast<uint32_t>(marker);
    const auto o0 = static_cast<uint32_t>(k.o0);
    const uint8_t* use = k.use.data();
    // Variables are numbered from 1 while ds_typ is indexed from 0. The raw byte store is used
    // only for a marker that has byte storage.
    if (ds_typ[v - 1] == ST_BYTE) {
        for (int32_t i = 0; i < k.len; ++i) ds_put_byte_raw(ds_current, v, o0 + static_cast<uint32_t>(i), use[i]);
    } else {
        for (int32_t i = 0; i < k.len; ++i) ds_set_num(ds_current, v, o0 + static_cast<uint32_t>(i), use[i]);
    }
}

}  // namespace

// Fills ws, a square matrix stored by rows with a stride of matsize. Rows and columns 0 to p-1 are
// the dependent variables, p is the constant, and the cells follow from p+1 in the order found.
// Returns 0 or an error code, and 1 on a break. Cells are appended to the term list in m, so m and
// the marker may already be changed when an error comes back.
int32_t anova_cells_pass(anova_model* m, const anova_cells_req& r, const obs_select& s, int32_t esample, double* ws,
                         int64_t* n_used)
{
    const int32_t ms = matsize;
    const int32_t p = r.p;
    *n_used = 0;
    // The range is clamped to the data. If it ends up empty no block is read, and the pass returns
    // 2000 on finding no weight at all.
    const int64_t first = std::max<int64_t>(1, s.first);
    const int64_t last = std::min<int64_t>(ds_N, s.last);
    const bool weighted = s.has_weight() && s.wt_kind != 0;
    // Analytic weights are rescaled only when wscale asks for it; otherwise they are used as they
    // stand, like any other weight.
    const bool analytic = weighted && s.wt_kind == SYN_WT_A && r.wscale;
    ac_reader rd{m, r.deps, p, s, weighted, weighted && expr_block_eligible(s.weight) != 0};
    ac_obs_block blk;
    // Runs f over the range block by block and stops at the first nonzero code. The noninteger
    // check comes before f, so a block with a fractional frequency weight is never accumulated or
    // marked.
    auto each_block = [&](auto&& f) -> int32_t {
        for (int64_t o0 = first; o0 <= last; o0 += ac_BLOCK) {
            const auto len = static_cast<int32_t>(std::min<int64_t>(ac_BLOCK, last - o0 + 1));
            rd.read(blk, o0, len);
            if (rd.noninteger) return err_rc(401);
            if (int32_t rc = f(blk)) return rc;
            util_poll_events();
            if (break_flag) return 1;
        }
        return 0;
    };

    double wmean = 1;
    // An extra pass finds the mean weight, so that the scaled weights sum to the number of
    // observations. Weights 1, 2 and 3 have mean 2 and become 0.5, 1 and 1.5, which sum to 3.
    if (analytic) {
        double sum = 0;
        int64_t n = 0;
        if (int32_t rc = each_block([&](ac_obs_block& k) {
                for (int32_t i = 0; i < k.len; ++i)
                    if (k.use[i]) sum += k.w[i], ++n;
                return 0;
            }))
            return rc;
        {
            out_level_scope lv(OUT_TEXT);
            out_text("(sum of wgt is ");
            out_text(fmt_num("%12.4e", sum));
            out_text(")\n");
        }
        if (sum == 0 || n == 0) return 2000;
        wmean = sum / static_cast<double>(n);
    }
    // The means stay zero unless deviations are asked for and the model has a constant, so the
    // subtraction in the main pass can be done unconditionally.
    double* means = r.means;
    for (int32_t d = 0; d < p; ++d) means[d] = 0;
    if (m->constant && m->dev) {
        std::vector<double> num(static_cast<size_t>(p), 0.0);
        double den = 0;
        if (int32_t rc = each_block([&](ac_obs_block& k) {
                for (int32_t i = 0; i < k.len; ++i) {
                    if (!k.use[i]) continue;
                    const double g = analytic ? k.w[i] / wmean : weighted ? k.w[i] : 1;
                    // With scaled analytic weights the denominator is the plain count, which
                    // equals the sum of g without its rounding.
                    den += analytic ? 1 : g;
                    for (int32_t d = 0; d < p; ++d) num[static_cast<size_t>(d)] += g * k.y[static_cast<size_t>(d) * k.len + i];
                }
                return 0;
            }))
            return rc;
        if (den == 0) return 2000;
        for (int32_t d = 0; d < p; ++d) means[d] = num[static_cast<size_t>(d)] / den;
    } else if (!m->constant) {
        // Without a constant the data are not centred, and the model is made to say so.
        m->dev = 0;
    }

    auto W = [ws, ms](int32_t i, int32_t j) -> double& { return ws[static_cast<size_t>(i) * ms + j]; };
    // Only the block for the dependent variables and the constant is cleared. The row and column
    // of a cell are cleared by new_cell when the cell is made, so the rest of ws is left
    // untouched.
    for (int32_t i = 0; i <= p; ++i)
        for (int32_t j = 0; j <= p; ++j) W(i, j) = 0;
    // The main pass marks only the blocks from first to last, so the observations before and after
    // them get their 0 here.
    if (esample > 0) {
        for (int64_t ob = 1; ob < first; ++ob) ds_set_num(ds_current, static_cast<uint32_t>(esample), static_cast<uint32_t>(ob), 0);
        for (int64_t ob = last + 1; ob <= static_cast<int64_t>(ds_N); ++ob)
            ds_set_num(ds_current, static_cast<uint32_t>(esample), static_cast<uint32_t>(ob), 0);
    }

    // The terms and their cells' keys.
    struct ac_term_state {
        // off is the byte offset of the term in m->terms and k its number of variables. The offset
        // changes whenever a cell is inserted into an earlier term.
        int32_t off = 0, k = 0;
        // For each place in the term, the index of its model variable; cont tells whether that
        // variable is continuous.
        std::vector<int32_t> pos;
        std::vector<uint8_t> cont;
        std::unordered_map<ac_cell_key, int32_t, ac_cell_key_hash> cells;  // key -> column
        // The key and column of the previous observation's cell. Data sorted by factor repeat the
        // same cell many times, and this saves the lookup; last_col is -1 until the first cell is
        // found.
        ac_cell_key last_key;
        int32_t last_col = -1;
    };
    std::vector<ac_term_state> terms;
    // Terms are taken in the order they are stored, which new_cell relies on when it moves the
    // offsets of the later ones.
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        ac_term_state s;
        s.off = t;
        s.k = anova_term_nvars(m, t);
        for (int32_t j = 0; j < s.k; ++j) {
            s.pos.push_back(anova_term_var(m, t, j));
            s.cont.push_back(m->varclass[s.pos.back()] == 1);
        }
        terms.push_back(std::move(s));
    }
    if (static_cast<int32_t>(terms.size()) >= ms) return err_rc(146);
    const auto T = static_cast<int32_t>(terms.size());
    std::vector<int32_t> col(static_cast<size_t>(T));
    std::vector<double> xv(static_cast<size_t>(T)), y(static_cast<size_t>(p));
    const float fmiss = std::bit_cast<float>(0x7f000000u);  // the single-precision missing value
    int64_t used = 0;

    // A new cell appended to term ti: the rest of the list moves up.
    auto new_cell = [&](int32_t ti, const ac_cell_key& key, const float* lv) -> int32_t {
        // Returns the new column, or the error code negated so that the caller can tell the two
        // apart; a column is at least p+1 and so never negative.
        ac_term_state& s = terms[static_cast<size_t>(ti)];
        // A cell record is a 2-byte column number, then 6 bytes per variable: a 2-byte level and a
        // 4-byte float value. A term of two variables has cells of 14 bytes.
        const int32_t csize = 2 + 6 * s.k;
        const int32_t end = anova_terms_size(m);
        if (end + csize >= m->termcap) return -err_rc(146);
        // With p = 1 the first cell gets column 2, after the dependent variable in 0 and the
        // constant in 1.
        const int32_t column = m->ncols + p + 1;
        if (column >= ms) return -err_rc(146);
        // The end of this term's cells, worked out while the stored length is still the old one.
        // The bytes from here to the end of the list belong to later terms and are moved up before
        // the record is written.
        const int32_t at = s.off + anova_term_len(m, s.off);
        std::memmove(m->terms + at + csize, m->terms + at, static_cast<size_t>(end - at));
        uint8_t* c = m->terms + at;
        anova_st<int16_t>(c, static_cast<int16_t>(column));
        for (int32_t j = 0; j < s.k; ++j) {
            // The level number is not known until all values have been seen; anova_code_levels
            // fills it in.
            anova_st<int16_t>(c + 2 + 6 * j, 0);
            anova_st<float>(c + 4 + 6 * j, lv[j]);
        }
        // The term's stored length and cell count must grow together with the list, since the
        // other functions walk the list by them.
        anova_st<int32_t>(m->terms + s.off, anova_term_len(m, s.off) + csize);
        anova_st<int16_t>(m->terms + s.off + 11, static_cast<int16_t>(anova_term_ncells(m, s.off) + 1));
        // Only later terms have moved. Without this their next insertions would land in the wrong
        // place.
        for (int32_t u = ti + 1; u < T; ++u) terms[static_cast<size_t>(u)].off += csize;
        ++m->ncols;
        for (int32_t i = 0; i <= column; ++i) W(i, column) = W(column, i) = 0;
        s.cells.emplace(key, column);
        return column;
    };

    int32_t rc = each_block([&](ac_obs_block& k) -> int32_t {
        // The marker is written before accumulation, for used and unused observations alike.
        if (esample > 0) ac_mark_block(esample, k);
        for (int32_t i = 0; i < k.len; ++i) {
            const auto ob = static_cast<uint32_t>(k.o0 + i);
            if (!k.use[i]) continue;
            for (int32_t ti = 0; ti < T; ++ti) {
                ac_term_state& s = terms[static_cast<size_t>(ti)];
                ac_cell_key key;
                // Eight places, the same limit as the key, so a term may have at most eight
                // variables.
                float lv[8];
                // The product of the term's continuous variables, or 1 when it has none. It is the
                // observation's entry in the column of its cell.
                double x = 1;
                for (int32_t j = 0; j < s.k; ++j) {
                    const double v = k.x[static_cast<size_t>(s.pos[static_cast<size_t>(j)]) * k.len + i];
                    if (s.cont[static_cast<size_t>(j)]) {
                        // All values of a continuous variable share this one key, so it does not
                        // split cells; its value enters through x instead.
                        lv[j] = fmiss;
                        x *= v;
                    } else {
                        // Levels are told apart in single precision: two doubles that round to the
                        // same float fall in the same cell.
                        lv[j] = static_cast<float>(v);
                    }
                    key.bits[static_cast<size_t>(j)] = ac_float_bits(lv[j]);
                }
                int32_t c;
                if (s.last_col >= 0 && key == s.last_key) {
                    c = s.last_col;
                } else {
                    auto it = s.cells.find(key);
                    if (it != s.cells.end()) {
                        c = it->second;
                    } else {
                        c = new_cell(ti, key, lv);
                        if (c < 0) return -c;
                    }
                    s.last_key = key;
                    s.last_col = c;
                }
                col[static_cast<size_t>(ti)] = c;
                xv[static_cast<size_t>(ti)] = x;
            }
            double g;
            // The constant's diagonal gathers the count for scaled weights and for none, and the
            // sum of weights otherwise.
            if (analytic) g = k.w[i] / wmean, W(p, p) += 1;
            else if (weighted) g = k.w[i], W(p, p) += k.w[i];
            else g = 1, W(p, p) += 1;
            for (int32_t d = 0; d < p; ++d) y[static_cast<size_t>(d)] = k.y[static_cast<size_t>(d) * k.len + i] - means[d];
            for (int32_t d = 0; d < p; ++d) {
                const double gy = g * y[static_cast<size_t>(d)];
                double* row = ws + static_cast<size_t>(d) * ms;
                // Only pairs with e >= d are gathered here; the mirror image is filled in after
                // the pass.
                for (int32_t e = d; e < p; ++e) row[e] += gy * y[static_cast<size_t>(e)];
                row[p] += gy;
            }
            for (int32_t ti = 0; ti < T; ++ti) {
                const int32_t ct = col[static_cast<size_t>(ti)];
                const double gx = g * xv[static_cast<size_t>(ti)];
                W(p, ct) += gx;
                for (int32_t d = 0; d < p; ++d) W(d, ct) += y[static_cast<size_t>(d)] * gx;
                double* row = ws + static_cast<size_t>(ct) * ms;
                row[ct] += xv[static_cast<size_t>(ti)] * gx;
                // The earlier term gives the row and the later one the column, but columns are
                // numbered by discovery, so the entry may fall below the diagonal. If A1, B1 and
                // A2 were found as columns 2, 3 and 4, the pair A2, B1 goes to row 4, column 3.
                // Two cells of one term never meet, since an observation is in one cell per term.
                for (int32_t u = ti + 1; u < T; ++u) row[col[static_cast<size_t>(u)]] += xv[static_cast<size_t>(u)] * gx;
            }
            // wt_var is stored at the observation's own number. obs_var is a compact list instead:
            // if observations 3 and 7 are the first two used, its entries 1 and 2 are 3 and 7.
            if (r.wt_var > 0) ds_set_num(ds_current, static_cast<uint32_t>(r.wt_var), ob, g);
            ++used;
            if (r.obs_var > 0)
                ds_set_num(ds_current, static_cast<uint32_t>(r.obs_var), static_cast<uint32_t>(used), static_cast<double>(ob));
        }
        return 0;
    });
    if (rc) return rc;
    const int32_t n = m->ncols + p + 1;
    // Each pair was gathered on one side of the diagonal while the other side stayed zero, so the
    // sum of the two is the full value, and storing it in both makes the matrix symmetric.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) W(i, j) = W(j, i) = W(i, j) + W(j, i);
    // These tests look at the constant's diagonal, not at used: two observations with frequency
    // weight 3 give 6 here and 2 in n_used. On either return n_used stays 0.
    if (W(p, p) == 0) return 2000;
    if (W(p, p) == 1) return 2001;
    *n_used = used;
    return 0;
}

// The case of one dependent variable: sets up the request and leaves the work to anova_cells_pass.
// The mean is written straight into the model.
int32_t anova_accum_cells(anova_model* m, const anova_parse_opts& o, const obs_select& s, int32_t esample, double* ws,
                          int32_t* obs_var, int32_t* wt_var, int64_t* n_used)
{
    const int32_t ms = matsize;
    if (m->nvars >= ms - 1 || m->nterms >= ms - 1) return err_rc(146);
    *obs_var = *wt_var = 0;
    *n_used = 0;
    // The observation list and the weights are kept only for models with repeated variables.
    // Otherwise both numbers stay 0, which tells the pass not to store them.
    if (o.n_repeated > 0) {
        *obs_var = syn_workvar(ST_LONG, 1);
        // A negative result from syn_workvar is an error code with its sign changed.
        if (*obs_var < 0) return -*obs_var;
        *wt_var = syn_workvar(ST_DOUBLE, 1);
        if (*wt_var < 0) return -*wt_var;
    }
    anova_cells_req r;
    r.deps = &m->depvar;
    r.p = 1;
    r.means = &m->mean;
    r.wscale = m->wscale != 0;
    r.wt_var = *wt_var;
    r.obs_var = *obs_var;
    return anova_cells_pass(m, r, s, esample, ws, n_used);
}

// Columns renumbered so that each term's cells follow the previous term's
// in term-number order; rows and columns are exchanged in place.
int32_t anova_design_order(anova_model* m, double* ws, int32_t p)
{
    const auto ms = static_cast<size_t>(matsize);
    const int32_t n = m->ncols + p + 1;
    std::vector<int32_t> perm;  // new position -> old column
    try {
        perm.assign(static_cast<size_t>(std::max(matsize, n)), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // The dependent variables and the constant keep their places.
    for (int32_t i = 0; i <= p; ++i) perm[static_cast<size_t>(i)] = i;
    int32_t next = p + 1;
    // Terms are looked up by number because their storage order may differ; a number with no term
    // is passed over.
    for (int32_t num = 0; num < m->nterms; ++num) {
        const int32_t t = anova_term_by_number(m, num);
        if (t < 0) continue;
        for (int32_t c = 0; c < anova_term_ncells(m, t); ++c) {
            const int32_t off = anova_cell_offset(m, t, c);
            int16_t old;
            std::memcpy(&old, m->terms + off, 2);
            perm[static_cast<size_t>(next)] = old;
            const auto nc = static_cast<int16_t>(next++);
            std::memcpy(m->terms + off, &nc, 2);
        }
    }
    // These two arrays are inverses of each other and must be updated together, since each
    // exchange moves a column that a later step may look for.
    std::vector<int32_t> at(static_cast<size_t>(n)), who(static_cast<size_t>(n));  // old -> position, position -> old
    for (int32_t i = 0; i < n; ++i) at[static_cast<size_t>(i)] = who[static_cast<size_t>(i)] = i;
    for (int32_t j = 0; j < n; ++j) {
        // Where the column wanted at j is now. With perm 0, 1, 2, 4, 3, step 3 finds old column 4
        // at position 4 and exchanges the two; step 4 then finds old column 3 already in place.
        const int32_t q = at[static_cast<size_t>(perm[static_cast<size_t>(j)])];
        if (q != j) {
            // The same exchange is made on columns and then on rows, so the matrix stays symmetric
            // and its diagonal entries stay on the diagonal.
            for (int32_t r = 0; r < n; ++r) std::swap(ws[static_cast<size_t>(r) * ms + j], ws[static_cast<size_t>(r) * ms + q]);
            for (int32_t c = 0; c < n; ++c) std::swap(ws[static_cast<size_t>(j) * ms + c], ws[static_cast<size_t>(q) * ms + c]);
            const int32_t oj = who[static_cast<size_t>(j)], oq = who[static_cast<size_t>(q)];
            std::swap(who[static_cast<size_t>(j)], who[static_cast<size_t>(q)]);
            at[static_cast<size_t>(oj)] = q;
            at[static_cast<size_t>(oq)] = j;
        }
        util_poll_tick();
        // On a break the list is already renumbered but the matrix may be only partly exchanged,
        // so the two no longer match.
        if (break_flag) return 1;
    }
    return 0;
}

// ---- Levels -------------------------------------------------------------------------

namespace {

float ac_cell_value(const anova_model* m, int32_t t, int32_t c, int32_t j)
{
    return anova_ld<float>(m->terms + anova_cell_offset(m, t, c) + 4 + 6 * j);
}
void ac_set_cell_level(anova_model* m, int32_t t, int32_t c, int32_t j, int32_t level)
{
    anova_st<int16_t>(m->terms + anova_cell_offset(m, t, c) + 2 + 6 * j, static_cast<int16_t>(level));
}

// Exact comparison is enough, because the values searched for and those in the list are read from
// the same stored floats. Returns -1 when the value is not there.
int32_t ac_float_find(float v, const std::vector<float>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == v) return static_cast<int32_t>(i);
    return -1;
}

// The distinct values of model variable var over all cells, with the
// level number each first occurrence carries.
void ac_var_levels(const anova_model* m, int32_t var, std::vector<float>* values, std::vector<int32_t>* numbers)
{
    // The middle loop steps through every place the variable takes in a term, starting after -1,
    // so a variable that occurs twice in one term is covered.
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t))
        for (int32_t j = anova_term_var_index(m, t, var, -1); j >= 0; j = anova_term_var_index(m, t, var, j))
            for (int32_t c = 0; c < anova_term_ncells(m, t); ++c) {
                const float v = ac_cell_value(m, t, c, j);
                if (ac_float_find(v, *values) >= 0) continue;
                values->push_back(v);
                numbers->push_back(anova_cell_level(m, t, c, j));
            }
}

}  // namespace

// Numbers the levels of each variable over all terms at once, so a value has the same level number
// wherever it occurs. It needs the complete set of cells, because one more value could change the
// numbering.
void anova_code_levels(anova_model* m)
{
    for (int32_t v = 0; v < m->nvars; ++v) {
        const bool cont = m->varclass[v] == 1;
        std::vector<float> values;
        std::vector<int32_t> numbers;
        if (!cont) {
            ac_var_levels(m, v, &values, &numbers);
            std::sort(values.begin(), values.end());
            bool whole = true;
            // Whole values from 1 to 99 serve as their own level numbers: 2, 5, 7 stay 2, 5, 7.
            // One value outside that rule makes the whole variable use ranks, so 0 and 1 become 1
            // and 2. The range test comes before the cast, which keeps the conversion within
            // int32_t.
            for (float x : values) whole = whole && x > 0 && x <= 99 && x == static_cast<float>(static_cast<int32_t>(x));
            // The numbers gathered with the values no longer match them after the sort and are all
            // overwritten here.
            numbers.resize(values.size());
            for (size_t i = 0; i < values.size(); ++i)
                numbers[i] = whole ? static_cast<int32_t>(values[i]) : static_cast<int32_t>(i) + 1;
        }
        for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t))
            for (int32_t j = anova_term_var_index(m, t, v, -1); j >= 0; j = anova_term_var_index(m, t, v, j))
                for (int32_t c = 0; c < anova_term_ncells(m, t); ++c) {
                    // Places of a continuous variable carry level 0.
                    int32_t level = 0;
                    if (!cont) {
                        const int32_t at = ac_float_find(ac_cell_value(m, t, c, j), values);
                        level = at >= 0 ? numbers[static_cast<size_t>(at)] : 0;
                    }
                    ac_set_cell_level(m, t, c, j, level);
                }
    }
    // Cells of each term in level order.
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        const int32_t k = anova_term_nvars(m, t), mc = anova_term_ncells(m, t);
        // A term without variables has no levels to sort by, and a single cell is already in
        // order.
        if (k == 0 || mc < 2) continue;
        const int32_t csize = 2 + 6 * k;
        uint8_t* base = m->terms + anova_cell_offset(m, t, 0);
        std::vector<std::vector<uint8_t>> cells(static_cast<size_t>(mc));
        // Whole records are copied out and written back, so the column number moves with its cell
        // and still points to the right row and column of the matrix.
        for (int32_t c = 0; c < mc; ++c) cells[static_cast<size_t>(c)].assign(base + c * csize, base + (c + 1) * csize);
        auto levels = [k](const std::vector<uint8_t>& c) {
            std::array<int16_t, 8> l{};
            for (int32_t j = 0; j < k; ++j) l[static_cast<size_t>(j)] = anova_ld<int16_t>(c.data() + 2 + 6 * j);
            return l;
        };
        // The levels compare from the first variable on, so the last one varies fastest: (1, 1),
        // (1, 2), (2, 1).
        std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) { return levels(a) < levels(b); });
        for (int32_t c = 0; c < mc; ++c) std::memcpy(base + c * csize, cells[static_cast<size_t>(c)].data(), csize);
    }
}

int32_t anova_show_levels(const anova_model* m, bool from_saved)
{
    return anova_show_levels_named(m, from_saved ? anova_vn_names() : anova_data_names(m), false);
}

// Lists the level numbers and values of each factor, four pairs to a line. The numbers are read
// from the cells, so anova_code_levels must have run first. With mv set the layout pads every
// value and closes with a rule. Returns 1 on a break.
int32_t anova_show_levels_named(const anova_model* m, const std::vector<std::string>& names, bool mv)
{
    bool header = false;
    for (int32_t v = 0; v < m->nvars; ++v) {
        if (m->varclass[v] != 0) continue;
        // The header waits for the first factor, so a model with continuous variables only prints
        // none.
        if (!header) {
            header = true;
            out_newline();
            out_level_scope lv(OUT_TEXT);
            out_text("  Factor        Value          Value          Value          Value\n");
            out_ovtx("  {hline 72}");
        }
        std::vector<float> values;
        std::vector<int32_t> numbers;
        ac_var_levels(m, v, &values, &numbers);
        std::vector<size_t> order(values.size());
        // An index is sorted instead of the values, so that numbers and values stay paired.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
        out_newline();
        {
            out_level_scope lv(OUT_TEXT);
            // Two blanks and a name of up to 11 characters, padded to 15 columns, the same indent
            // that continuation lines get. A variable with no entry in names is shown blank.
            std::string name = syn_name_abbrev(static_cast<size_t>(v) < names.size() ? names[static_cast<size_t>(v)].c_str() : "", 11);
            name = "  " + name;
            if (name.size() < 15) name.append(15 - name.size(), ' ');
            out_text(name.c_str());
        }
        out_level_scope lv(OUT_RESULT);
        for (size_t i = 0; i < order.size(); ++i) {
            // This layout breaks the line before the fifth, ninth and later pairs, so a factor
            // with exactly four levels leaves no empty line.
            if (!mv && i > 0 && i % 4 == 0) {
                out_newline();
                out_spaces(15);
            }
            char num[16];
            std::snprintf(num, sizeof num, "%2d", numbers[order[i]]);
            std::string val = fmt_num("%9.0g", values[order[i]]);
            // The format pads on the left; the blanks are removed so that the value starts right
            // after its level number.
            val.erase(0, val.find_first_not_of(' '));
            // Values padded to 12 columns keep the pairs under the header's
            // "Value" words; the univariate listing leaves the last pair of a
            // line unpadded.
            if ((mv || (i + 1 < order.size() && (i + 1) % 4 != 0)) && val.size() < 12) val.append(12 - val.size(), ' ');
            out_text((std::string(num) + " " + val).c_str());
            // This layout breaks after every fourth pair, even when no pair follows.
            if (mv && (i + 1) % 4 == 0) {
                out_newline();
                out_spaces(15);
            }
        }
        out_newline();
        util_poll_events();
        if (break_flag) return 1;
    }
    if (mv) {
        out_level_scope lv(OUT_TEXT);
        out_ovtx("  {hline 72}\n");
        util_poll_events();
    }
    return break_flag ? 1 : 0;
}
