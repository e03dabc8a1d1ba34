// The sample pass and the expansion into columns.
#include "matrix/fv_sample.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr_eval.h"
#include "interp/iftest.h"
#include "interp/tsops.h"
#include "interp/syntax.h"
#include "matrix/fv_base.h"
#include "matrix/fv_cols.h"
#include "matrix/fv_levels.h"

namespace fvl {

namespace {

// A compensated (Neumaier) running sum.
struct ksum {
    double sum = 0, comp = 0;
    void add(double x)
    {
        double t = sum + x;
        // The rounding error of each addition is recovered from the larger operand and kept in
        // comp. Adding 1e16, 1 and -1e16 leaves sum at 0 and comp at 1, so value() gives 1 where a
        // plain sum would give 0.
        comp += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + comp; }
};

// The weight of an observation from the parse result's weight expression:
// 0 and *w, -1 to leave it out (missing or zero), or the weight rc.
int32_t expr_weight(const syn_block* b, int64_t obs, double* w)
{
    const double v = expr_eval_num(b, b->wepgm, obs);
    *w = v;
    // Missing and zero weights are left out before the other tests, so they never raise an error.
    // Below, only SYN_WT_I accepts negative weights and only SYN_WT_F demands whole numbers.
    if (mv_is_missing(v) || v == 0) return -1;
    if (b->wt_kind != SYN_WT_I && v < 0) return err_rc(402);
    if (b->wt_kind == SYN_WT_F && v != std::floor(v)) return err_rc(401);
    return 0;
}

// Walks the sample, calling fn(obs, weight); stops with the first rc (the
// weight rc, fn's, or the break rc).
template <class F> int32_t visit(const fv_sample_spec& s, F fn)
{
    // Without a dataset nothing is visited and the result is 0, so callers see an empty sample
    // rather than an error.
    if (!ds_current) return 0;
    int64_t last = s.last > 0 ? s.last : static_cast<int64_t>(ds_N);
    if (last > static_cast<int64_t>(ds_N)) last = static_cast<int64_t>(ds_N);
    const bool cond = s.parse && s.cond;
    const bool wexp = s.parse && s.wexp && s.parse->wepgm;
    for (int64_t o = s.first > 0 ? s.first : 1; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        auto obs = static_cast<uint32_t>(o);
        // The marker and the if condition come before the weight, so a bad weight in an
        // observation outside the sample raises no error.
        if (s.marker > 0 && ds_get_num(ds_current, static_cast<uint32_t>(s.marker), obs) == 0) continue;
        if (cond && !util_if_true_in(s.parse, o)) continue;
        double w = 1;
        // The weight expression takes precedence over a weight variable. A weight variable is
        // tested only for missing and zero, not for sign or whole numbers.
        if (wexp) {
            const int32_t rc = expr_weight(s.parse, o, &w);
            if (rc < 0) continue;
            if (rc) return rc;
        } else if (s.weight > 0) {
            w = ds_get_num(ds_current, static_cast<uint32_t>(s.weight), obs);
            if (mv_is_missing(w) || w == 0) continue;
        }
        if (int32_t rc = fn(o, w)) return rc;
    }
    return 0;
}

// Must agree with the choice of weights in visit. When it is false the callers use the plain count
// as the sum of weights.
bool weighted(const fv_sample_spec& s) { return s.weight > 0 || (s.parse && s.wexp && s.parse->wepgm); }

int32_t incomplete()
{
    out_level_scope lv(OUT_ERROR);
    out_text("internal FV error: FV information not complete\n");
    return 171;
}

// Prints the message at once and gives 452, which stops the pass of scan_cells. level_kind makes
// the same tests silently, so that first_pass can read on. The callers drop missing values
// beforehand.
int32_t level_of(const fv_fvar* f, double x, int32_t* out)
{
    if (x != std::trunc(x) || std::fabs(x) > 2147483647.0) {
        fv_err_level_values(1, obj_name(f));
        return 452;
    }
    if (x < 0) {
        fv_err_level_values(2, obj_name(f));
        return 452;
    }
    *out = static_cast<int32_t>(x);
    return 0;
}

// 0 with the level of a factor value, 1 for a noninteger and 2 for a
// negative value.
int level_kind(double x, int32_t* out)
{
    // The limit keeps the later cast within int32_t.
    if (x != std::trunc(x) || std::fabs(x) > 2147483647.0) return 1;
    if (x < 0) return 2;
    *out = static_cast<int32_t>(x);
    return 0;
}

// The levels the data give a record, merged with those listed in its
// operators, then its base; levels known.
int32_t finish_levels(fv_toc* t, fv_fvar* f, const fv_level_set& set, const std::vector<int32_t>& listed,
                      const std::vector<uint8_t>& listed_flags, int default_base)
{
    // A sum of weights that is not positive is replaced by 1 as the divisor.
    if (int32_t e = set.emit(f, t->sumw > 0 ? t->sumw : 1)) return e;
    if (!listed.empty()) {
        // Listed levels: exactly those when listed by an operator, else
        // joined to the data's; the data keep their means and weights.
        std::vector<int32_t> lv;
        std::vector<double> mn, wt;
        std::vector<uint8_t> fl;
        size_t i = 0, j = 0;
        auto n = static_cast<size_t>(f->nlevels);
        // Merges two lists that must both be in ascending order. With data levels 1, 2, 4 and
        // listed levels 2, 3, the result is 1, 2, 3, 4, or just 2, 3 when explicit_levels is set.
        // Level 3 has no data, so it gets mean and weight 0.
        while (i < n || j < listed.size()) {
            if (j >= listed.size() || (i < n && f->levels[i] < listed[j])) {
                if (!f->explicit_levels) {
                    lv.push_back(f->levels[i]);
                    mn.push_back(f->means[i]);
                    wt.push_back(f->weights[i]);
                    fl.push_back(0);
                }
                ++i;
            } else if (i >= n || listed[j] < f->levels[i]) {
                lv.push_back(listed[j]);
                mn.push_back(0);
                wt.push_back(0);
                fl.push_back(listed_flags[j]);
                ++j;
            } else {
                lv.push_back(listed[j]);
                mn.push_back(f->means[i]);
                wt.push_back(f->weights[i]);
                fl.push_back(listed_flags[j]);
                ++i;
                ++j;
            }
        }
        // The merged values were gathered in vectors first because the record's own arrays, from
        // which they were read, are set up anew here.
        if (int32_t e = fv_level_arrays_new(f, static_cast<int32_t>(lv.size()), 1, 0)) return e;
        for (size_t k = 0; k < lv.size(); ++k) {
            f->levels[k] = lv[k];
            f->means[k] = mn[k];
            f->weights[k] = wt[k];
            // A listed level without data is omitted even when its operator did not ask for it.
            f->omit[k] = static_cast<uint8_t>(fl[k] || wt[k] == 0);
        }
        f->nlevels = static_cast<int32_t>(lv.size());
        int32_t m = f->nlevels;
        // The lowest level when the levels run without a gap, else -1: 3, 4, 5 gives 5 - 3 + 1 = 3
        // levels and so 3, while 1, 2, 4 gives -1. The 64-bit difference cannot overflow.
        f->first_consec = (m > 0 && int64_t(f->levels[m - 1]) - f->levels[0] + 1 == m) ? f->levels[0] : -1;
    }
    // The base is settled only after the merge, because merging can change both the set of levels
    // and their positions.
    if (int32_t e = fv_resolve_base(f, default_base)) return e;
    if (default_base) f->explicit_levels = 1;
    // From now on first_pass skips this record, so a later sample does not change its levels.
    f->levels_known = 1;
    return 0;
}

// The first pass over the sample: N and the sum of weights, the means of
// the variable records (with means), and the levels of every factor record
// not yet known, read together. A record with a noninteger or negative
// value stops nothing in the pass, but the first such record in table
// order is then reported (452) after N, the sum of weights and the means
// are stored.
int32_t first_pass(fv_toc* t, const fv_sample_spec& s, bool means, int default_base)
{
    std::vector<fv_fvar*> recs;
    for (int32_t i = 0; i < t->nfvars; ++i)
        if (!t->fvars[i]->levels_known) recs.push_back(t->fvars[i]);
    const size_t n = recs.size();
    const size_t nv = means ? static_cast<size_t>(t->nsvars) : 0;
    std::vector<fv_level_set> sets(n);
    std::vector<int> bad(n, 0);
    std::vector<ksum> sums(nv);
    ksum total;
    int64_t count = 0;
    int32_t rc = visit(s, [&](int64_t o, double w) -> int32_t {
        ++count;
        total.add(w);
        for (size_t i = 0; i < nv; ++i) {
            const double x = fv_svar_value(t->svars[i], o) * w;
            if (!mv_is_missing(x)) sums[i].add(x);
        }
        for (size_t k = 0; k < n; ++k) {
            const double x = fv_fvar_value(recs[k], o);
            if (mv_is_missing(x)) continue;
            int32_t v = 0;
            if (const int kind = level_kind(x, &v)) {
                // Only the kind of the record's first bad value is kept for the message; the pass
                // goes on so that the count and sums cover the whole sample.
                if (!bad[k]) bad[k] = kind;
                continue;
            }
            sets[k].add(v, w);
        }
        return 0;
    });
    if (rc) return rc;
    t->N = static_cast<int32_t>(count);
    // Without weights this is exactly the count, for example 74 for 74 observations.
    t->sumw = weighted(s) ? total.value() : static_cast<double>(count);
    for (size_t i = 0; i < nv; ++i) t->svars[i]->mean = t->sumw != 0 ? sums[i].value() / t->sumw : 0;
    for (size_t k = 0; k < n; ++k)
        if (bad[k]) {
            fv_err_level_values(bad[k], obj_name(recs[k]));
            return 452;
        }
    for (size_t k = 0; k < n; ++k) {
        fv_fvar* f = recs[k];
        // The levels from the operators are copied before finish_levels, whose first step writes
        // the data's levels into the same record.
        const std::vector<int32_t> listed(f->levels, f->levels + f->nlevels);
        const std::vector<uint8_t> flags(f->omit, f->omit + f->nlevels);
        if (int32_t e = finish_levels(t, f, sets[k], listed, flags, default_base)) return e;
    }
    return 0;
}

int32_t scan_cells(fv_toc* t, fv_iterm* r, const fv_sample_spec& s)
{
    // The rows o. lists named, kept aside before the cell table is built.
    std::vector<int32_t> orows;
    std::vector<uint8_t> oflags;
    // Each saved row has 8 slots, so 3 rows take 24 entries. They are copied now because the table
    // built below reuses the record's cell arrays.
    if (r->cell_levels && r->cell_omit && !r->cells_built) {
        orows.assign(r->cell_levels, r->cell_levels + 8 * r->ncells);
        int64_t nflags = obj_size(r->cell_omit);
        oflags.assign(r->cell_omit, r->cell_omit + nflags);
    }
    int32_t norows = static_cast<int32_t>(orows.size() / 8);
    fv_cell_table cells;
    if (int32_t rc = cells.prepare(r)) return rc;
    // With no combination of levels there is nothing to count; the record is marked built so that
    // it is not scanned again.
    if (r->ncells == 0 && r->nfvars > 0) {
        r->cells_built = 1;
        return 0;
    }
    int32_t idx[FV_ITERM_MEMBERS];
    int32_t rc = visit(s, [&](int64_t o, double w) -> int32_t {
        for (int32_t j = 0; j < r->nfvars; ++j) {
            double x = fv_fvar_value(r->fvars[j], o);
            // A missing value in any member leaves the observation out of this interaction only;
            // returning 0 lets the pass go on.
            if (mv_is_missing(x)) return 0;
            int32_t v = 0;
            if (int32_t e = level_of(r->fvars[j], x, &v)) return e;
            idx[j] = fv_level_index(r->fvars[j], v);
        }
        // Starting from 1 makes an observation count as 1 when there are no continuous members;
        // with values 3 and 2 the product is 6.
        double prod = 1;
        for (int32_t j = 0; j < r->nsvars; ++j) prod *= fv_svar_value(r->svars[j], o);
        if (mv_is_missing(prod)) return 0;
        cells.add_index(idx, prod, w);
        return 0;
    });
    if (rc) return rc;
    cells.emit(r, set_emptycells == 1, t->sumw > 0 ? t->sumw : 1);
    for (int32_t c = 0; c < r->ncells; ++c) {
        // Cells without weight in the sample are omitted, and after that those named by a saved
        // row.
        r->cell_omit[c] = r->cell_weights[c] == 0 ? 1 : 0;
        for (int32_t k = 0; k < norows; ++k) {
            // A row whose flag is 0 was listed without being omitted, so it is passed over. A row
            // beyond the end of the flags counts as omitted.
            if (k < static_cast<int32_t>(oflags.size()) && !oflags[static_cast<size_t>(k)]) continue;
            bool same = true;
            // Only the first nfvars of the 8 slots are compared; the rest belong to no member.
            for (int32_t j = 0; j < r->nfvars && same; ++j) same = orows[8 * size_t(k) + size_t(j)] == r->cell_levels[8 * c + j];
            if (same) r->cell_omit[c] = 1;
        }
    }
    return 0;
}

// The factor levels and interaction cells still unknown, then state 4.
// The first pass, then the interaction cells still unknown; state 4.
int32_t levels_and_cells(fv_toc* t, const fv_sample_spec& s, bool means, int default_base)
{
    // Levels must be final before any cell is counted, since cells are addressed by the positions
    // of their members' levels.
    if (int32_t e = first_pass(t, s, means, default_base)) return e;
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        // Cells built earlier are kept, even if the sample is now a different one.
        if (r->cells_built) continue;
        if (int32_t e = scan_cells(t, r, s)) return e;
        if (r->nfvars > 0) fv_iterm_omit_cells(t, r);
    }
    t->state = FVS_LEVELS;
    return 0;
}

}  // namespace

double fv_svar_value(const fv_svar* s, int64_t obs)
{
    // Variable 0 gives 1, which leaves a product unchanged; a negative index, a variable not
    // found, gives 0. With an operator the value is computed from typed_var instead of var.
    if (s->var == 0) return 1;
    if (s->var < 0) return 0;
    if (s->has_op) return syn_tsop_value(&s->op, s->typed_var, obs);
    return ds_get_num(ds_current, static_cast<uint32_t>(s->var), static_cast<uint32_t>(obs));
}

double fv_fvar_value(const fv_fvar* f, int64_t obs)
{
    // Unlike fv_svar_value, an index of 0 also gives 0 here.
    if (f->var <= 0) return 0;
    if (f->has_op) return syn_tsop_value(&f->op, f->typed_var, obs);
    return ds_get_num(ds_current, static_cast<uint32_t>(f->var), static_cast<uint32_t>(obs));
}

int32_t fv_toc_sample(fv_toc* t, const fv_sample_spec& s)
{
    if (int32_t rc = fv_toc_need_terms(t)) return rc;
    // Also stores the means of the variable records, which fv_toc_levels leaves alone.
    return levels_and_cells(t, s, true, t->no_default_base ? 0 : 1);
}

fv_sample_spec fv_sample_of(const syn_block* parse, int32_t sample, int32_t weight_var)
{
    fv_sample_spec s;
    s.parse = parse;
    // A negative sample means the whole dataset: in and if are ignored, but the weight expression
    // still applies. Zero takes in, if and weights from the parse result. A positive one is the
    // number of a marker variable, used with the in range and weight_var but without the if
    // condition or the weight expression.
    if (sample < 0) {
        s.first = 1;
        s.last = 0;
        s.wexp = parse && parse->has_wexp;
        return s;
    }
    if (parse) {
        s.first = parse->in_first > 0 ? parse->in_first : 1;
        // A last of 0 stands for the end of the data; visit turns it into ds_N.
        s.last = parse->in_last > 0 ? parse->in_last : 0;
    }
    if (sample == 0) {
        s.cond = parse && parse->has_if;
        s.wexp = parse && parse->has_wexp;
    } else {
        s.marker = sample;
        s.weight = weight_var;
    }
    return s;
}

int32_t fv_toc_levels(const syn_block* parse, fv_toc* t, int default_bases)
{
    if (int32_t rc = fv_toc_need_terms(t)) return rc;
    return levels_and_cells(t, fv_sample_of(parse, 0, 0), false, default_bases);
}

int32_t fv_toc_expand(fv_toc* t)
{
    if (int32_t rc = fv_toc_need_levels(t)) return rc;
    for (int32_t i = 0; i < t->nterms; ++i) {
        fv_term* term = t->terms[i];
        switch (term->kind) {
        case FVT_FACTOR: {
            const auto* f = static_cast<const fv_fvar*>(term->rec);
            for (int32_t k = 0; k < f->nlevels; ++k) {
                // The base level gets a column too, flagged as omitted: levels 1, 2, 3 with base 1
                // give three columns, the first omitted. Column numbers therefore do not depend on
                // which level is the base.
                bool om = f->levels[k] == f->base_value || (f->omit && f->omit[k]);
                if (int32_t rc = fv_toc_add_col(t, nullptr, term, k, om)) return rc;
            }
            break;
        }
        case FVT_INTER: {
            const auto* r = static_cast<const fv_iterm*>(term->rec);
            for (int32_t c = 0; c < r->ncells; ++c)
                if (int32_t rc = fv_toc_add_col(t, nullptr, term, c, r->cell_omit && r->cell_omit[c])) return rc;
            break;
        }
        case FVT_VAR:
            if (int32_t rc = fv_toc_add_col(t, nullptr, term, 0, term->omitted)) return rc;
            break;
        default:
            if (int32_t rc = fv_toc_add_col(t, nullptr, term, 0, 0)) return rc;
            break;
        }
    }
    t->state = FVS_EXPANDED;
    return 0;
}

int32_t fv_iterm_base_cell(const fv_iterm* r)
{
    // The result is a 1-based cell number, so there is room for -1 (no factor members, or some
    // continuous ones) and 0 (a member without a base).
    if (r->nfvars == 0 || r->nsvars > 0) return -1;
    int64_t cell = 0;
    for (int32_t j = 0; j < r->nfvars; ++j) {
        const fv_fvar* f = r->fvars[j];
        if (f->base_arg <= 0 || f->base_value < 0) return 0;
        // Combinations are numbered with the last member fastest. For members of 2 and 3 levels
        // whose bases are at positions 2 and 1, cell becomes 1, then 1 * 3 + 0 = 3, and the result
        // is 4.
        cell = cell * f->nlevels + (f->base_arg - 1);
    }
    return static_cast<int32_t>(cell + 1);
}

int32_t fv_toc_sample_size(const fv_sample_spec& s, double* sumw, int64_t* n)
{
    ksum total;
    int64_t count = 0;
    int32_t rc = visit(s, [&](int64_t, double w) -> int32_t {
        ++count;
        total.add(w);
        return 0;
    });
    // On an error neither output is written.
    if (rc) return rc;
    *n = count;
    *sumw = weighted(s) ? total.value() : static_cast<double>(count);
    return 0;
}

int32_t fv_toc_alloc_level_means(fv_toc* t)
{
    if (int32_t rc = fv_toc_need_levels(t)) return rc;
    // Only tables without interactions are handled; the others give 171.
    if (t->niterms > 0) {
        return incomplete();
    }
    for (int32_t i = 0; i < t->nfvars; ++i) {
        fv_fvar* f = t->fvars[i];
        // At least one slot, so a factor without levels still gets an array.
        const int32_t cap = f->nlevels > 1 ? f->nlevels : 1;
        for (double** arr : {&f->means, &f->weights}) {
            // Arrays already present keep their values; only new ones are zeroed.
            if (*arr) continue;
            *arr = static_cast<double*>(obj_new(obj_name(f), fv_kind(FVK_FVAR_PART, 0), cap, 8 * int64_t(cap)));
            if (!*arr) return 950;
            memset(*arr, 0, sizeof(double) * static_cast<size_t>(cap));
        }
    }
    return 0;
}

int32_t fv_toc_col_means(fv_toc* t, const fv_sample_spec& s)
{
    if (int32_t rc = fv_toc_need_levels(t)) return rc;
    // Known levels are not enough here: the sums are kept by column, so the table must have been
    // expanded.
    if (t->ncols == 0) {
        return incomplete();
    }
    if (t->has_tsops)
        if (int32_t rc = syn_ts_settings()) return rc;
    // Factor columns keep their weights beside their means.
    for (int32_t i = 0; i < t->nfvars; ++i) {
        fv_fvar* f = t->fvars[i];
        if (f->weights) continue;
        const int32_t cap = f->nlevels > 1 ? f->nlevels : 1;
        f->weights = static_cast<double*>(obj_new(obj_name(f), fv_kind(FVK_FVAR_PART, 0), cap, 8 * int64_t(cap)));
        if (!f->weights) return 950;
        memset(f->weights, 0, sizeof(double) * static_cast<size_t>(cap));
    }
    const auto k = static_cast<size_t>(t->ncols);
    std::vector<double> row(k);
    std::vector<ksum> sums(k);
    ksum total;
    int64_t n = 0;
    const uint8_t keep = t->keep_omitted;
    // Switched on just for this pass. The caller's setting is put back before rc is tested, so a
    // break or a weight error restores it as well.
    t->keep_omitted = 1;
    int32_t rc = visit(s, [&](int64_t o, double w) -> int32_t {
        // The whole row is computed before anything is added, so an observation with a missing
        // value in any column is left out of every sum, of the total weight and of the count.
        for (size_t c = 0; c < k; ++c) {
            row[c] = fv_term_value(t, static_cast<int32_t>(c), o) * w;
            if (mv_is_missing(row[c])) return 0;
        }
        for (size_t c = 0; c < k; ++c) sums[c].add(row[c]);
        total.add(w);
        ++n;
        return 0;
    });
    t->keep_omitted = keep;
    if (rc) return rc;
    // Covers only the complete observations, so all columns share one divisor.
    const double divisor = weighted(s) ? total.value() : static_cast<double>(n);
    for (size_t c = 0; c < k; ++c) {
        const fv_col* col = t->cols[c];
        // An empty sample, or weights that cancel to 0, gives sums and means of 0 instead of a
        // division by zero.
        const double sum = divisor != 0 ? sums[c].value() : 0;
        const double mean = divisor != 0 ? sum / divisor : 0;
        switch (col->term->kind) {
        case FVT_VAR:
            static_cast<fv_svar*>(col->term->rec)->mean = mean;
            break;
        case FVT_FACTOR: {
            auto* f = static_cast<fv_fvar*>(col->term->rec);
            f->means[col->level] = mean;
            f->weights[col->level] = sum;
            break;
        }
        case FVT_INTER: {
            auto* r = static_cast<fv_iterm*>(col->term->rec);
            if (r->cell_means) r->cell_means[col->level] = mean;
            if (r->cell_weights) r->cell_weights[col->level] = sum;
            break;
        }
        default:
            break;
        }
    }
    // Replaces the N and sum of weights stored by the first pass, which also counted observations
    // with missing values.
    t->N = divisor != 0 ? static_cast<int32_t>(n) : 0;
    t->sumw = divisor;
    t->state = FVS_EXPANDED;
    return 0;
}

void fv_toc_remove_col(fv_toc* t, int32_t i)
{
    if (!t || i < 0 || i >= t->ncols) return;
    // The omitted count is adjusted while the column still exists, since its flag is read here.
    if (t->cols[i]->omitted && t->nocols > 0) --t->nocols;
    obj_free(t->cols[i]);
    // Later columns move down by one number, so a caller removing several by number should work
    // from the highest down.
    for (int32_t j = i + 1; j < t->ncols; ++j) t->cols[j - 1] = t->cols[j];
    t->cols[--t->ncols] = nullptr;
}

int fv_toc_complete_at(const fv_toc* t, int64_t obs)
{
    // Records with an index of 0 or less hold no data and cannot make an observation incomplete.
    for (int32_t i = 0; i < t->nsvars; ++i)
        if (t->svars[i]->var > 0 && mv_is_missing(fv_svar_value(t->svars[i], obs))) return 0;
    for (int32_t i = 0; i < t->nfvars; ++i)
        if (t->fvars[i]->var > 0 && mv_is_missing(fv_fvar_value(t->fvars[i], obs))) return 0;
    return 1;
}

int32_t fv_toc_rebuild_cells(fv_toc* t)
{
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        fv_cell_table cells;
        if (int32_t rc = cells.prepare(r)) return rc;
        int32_t idx[FV_ITERM_MEMBERS] = {};
        // Reads no data: each combination of levels is entered once with product 1 and weight 1,
        // so none is left without weight.
        for (int32_t c = 0; c < cells.size(); ++c) {
            // The members' level indexes of combination c, the last member fastest.
            int32_t rest = c;
            // Undoes the numbering by division. With members of 2 and 3 levels, c = 4 gives 4 % 3
            // = 1 for the last member, then 1 % 2 = 1 for the first.
            for (int32_t j = r->nfvars; j-- > 0;) {
                const int32_t n = r->fvars[j]->nlevels;
                idx[j] = rest % n;
                rest /= n;
            }
            cells.add_index(idx, 1, 1);
        }
        if (cells.size() > 0) cells.emit(r, 1, 1);
        else r->ncells = 0;
        // Clears every omitted flag, including those set by scan_cells.
        if (r->cell_omit) memset(r->cell_omit, 0, static_cast<size_t>(r->ncells > 0 ? r->ncells : 1));
        r->cells_built = 1;
    }
    return 0;
}

}  // namespace fvl
