// Repeated measures: the between-subjects error term, groups and subjects,
// the covariance of the repeated measurements pooled within groups over
// complete subjects, and for every combination of the repeated variables
// that forms a tested term the Box, Greenhouse-Geisser and Huynh-Feldt
// epsilons; then the section of the table that tests those terms with the
// degrees of freedom corrected by each epsilon.
#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/dist_beta.h"
#include "stats/anova/anova10.h"
#include "stats/anova/anova_table.h"
#include "stats/regress/reg_fit.h"

namespace {

// Variable numbers count from 1, while the names lie DS_NAME_SIZE bytes apart from 0.
std::string ar_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Turns a term's positions in the model's list into dataset variable numbers, the form in which
// the repeated variables are given and compared.
std::vector<int32_t> ar_term_dsvars(const anova_model* m, int32_t t)
{
    std::vector<int32_t> v;
    for (int32_t j = 0; j < anova_term_nvars(m, t); ++j) v.push_back(m->vars[anova_term_var(m, t, j)]);
    return v;
}

int32_t ar_term_df(const anova_model* m, int32_t t, const anova_mats& x, int32_t* df)
{
    double ss, F;
    return anova_term_ss(m, t, x, &ss, &F, df);
}

// len is the length recorded with the object and n the bytes copied. They differ for the epsilon
// arrays, where len counts combinations and n covers all 15 doubles. A failed store is tried once
// more.
bool ar_save(const char* name, int32_t len, int16_t attr, const void* data, int64_t n)
{
    if (obj_new_copy_attr(name, RES_K_EST, len, attr, -1, data, n)) return true;
    return obj_new_copy_attr(name, RES_K_EST, len, attr, -1, data, n) != nullptr;
}

// Helmert rows of the values v (one subject's positions in pattern order).
std::vector<std::vector<double>> ar_helmert(const std::vector<double>& v)
{
    std::vector<double> lev(v);
    std::sort(lev.begin(), lev.end());
    lev.erase(std::unique(lev.begin(), lev.end()), lev.end());
    std::vector<std::vector<double>> rows;
    // Each row sets one level against all lower ones, weighted by their counts so that it sums to
    // zero. Values 1,1,2,2,3,3 give 2,2,-2,-2,0,0 and 2,2,2,2,-4,-4. L distinct values give L - 1
    // rows, a single value none.
    for (size_t l = 1; l < lev.size(); ++l) {
        double c = 0, s = 0;
        for (double x : v) {
            if (x == lev[l]) ++c;
            else if (x < lev[l]) ++s;
        }
        std::vector<double> r(v.size(), 0);
        for (size_t j = 0; j < v.size(); ++j) r[j] = v[j] < lev[l] ? c : v[j] == lev[l] ? -s : 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

// True when the term contains all of A and none of B. An empty B forbids nothing, which
// anova_rm_show uses together with anova_rm_within to find the term made of exactly A.
bool anova_rm_has_vars(const std::vector<int32_t>& term, const std::vector<int32_t>& A, const std::vector<int32_t>& B)
{
    for (int32_t v : A)
        if (std::find(term.begin(), term.end(), v) == term.end()) return false;
    for (int32_t v : B)
        if (std::find(term.begin(), term.end(), v) != term.end()) return false;
    return true;
}

// True when the term has no variable outside A; combined with anova_rm_has_vars this means the two
// sets are equal, in whatever order.
bool anova_rm_within(const std::vector<int32_t>& term, const std::vector<int32_t>& A)
{
    for (int32_t v : term)
        if (std::find(A.begin(), A.end(), v) == A.end()) return false;
    return true;
}

// Finds the error term, copies the terms into the model-independent form and leaves the computing
// to anova_rm_pool. The object "repeated" and the other results are saved there.
int32_t anova_repeated(const anova_model* m, const anova_parse_opts& o, int32_t obs_var, int32_t wt_var, int64_t n_used)
{
    const int32_t P = o.n_repeated;
    // At most four variables, because their 2^4 - 1 = 15 combinations have to fit the fixed
    // epsilon arrays.
    if (P < 1 || P > 4) return 9128;
    std::vector<int32_t> rep(o.repeated_vars, o.repeated_vars + P);

    // The between-subjects error term.
    int32_t bse = -1;
    if (o.bse_term >= 0) {
        bse = anova_term_at_index(m, o.bse_term);
    } else {
        // Without a named error term, the candidates are the variables of class 0 that are not
        // repeated; the first term matching that set is taken. An empty set matches nothing and
        // ends in error 421.
        std::vector<int32_t> coll;
        for (int32_t i = 0; i < m->nvars; ++i)
            if (m->varclass[i] == 0 && std::find(rep.begin(), rep.end(), m->vars[i]) == rep.end()) {
                if (coll.size() == 8) return err_rc(421);
                coll.push_back(m->vars[i]);
            }
        for (int32_t t = anova_term_next(m, -1); t >= 0 && bse < 0; t = anova_term_next(m, t))
            if (!coll.empty() && anova_term_same_vars(m, t, coll.data(), static_cast<int32_t>(coll.size()))) bse = t;
    }
    if (bse < 0) return err_rc(421);
    anova_mats x;
    if (int32_t rc = anova_mats_load(&x, false)) return rc;
    anova_rm_terms T;
    T.depvar = m->depvar;
    std::vector<int32_t> offs;
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        // offs, T.vars and T.link grow together, so index i means the same term in each of them
        // and in T.df.
        offs.push_back(t);
        std::vector<int32_t> v;
        for (int32_t j = 0; j < anova_term_nvars(m, t); ++j) v.push_back(m->vars[anova_term_var(m, t, j)]);
        T.vars.push_back(std::move(v));
        T.link.push_back(anova_term_link(m, t));
    }
    // Captures offs, x and m by reference, so T must not be used after this function returns.
    T.df = [&](size_t i, int32_t* df) { return ar_term_df(m, offs[i], x, df); };
    anova_rm_setup su;
    su.rep = rep;
    // su.bse is an index into T, but su.beto is the byte offset in the model's term list; the
    // offset is what gets saved and later read back.
    su.bse = static_cast<int32_t>(std::find(offs.begin(), offs.end(), bse) - offs.begin());
    su.beto = bse;
    if (int32_t rc = ar_term_df(m, bse, x, &su.df_bse)) return rc;
    su.N_bse = anova_term_ncells(m, bse);
    // Without a given unit variable, the error term's first member identifies the subjects.
    su.unit = o.bseunit_var > 0 ? o.bseunit_var : m->vars[anova_term_var(m, bse, 0)];
    su.grouping_var = o.grouping_var;
    if (o.grouping_var <= 0)
        for (int32_t j = 0; j < anova_term_nvars(m, bse); ++j) {
            const int32_t v = m->vars[anova_term_var(m, bse, j)];
            // The error term's other members form the groups. For a term of subject and group with
            // unit subject, gvars holds just group.
            if (v != su.unit) su.gvars.push_back(v);
        }
    // Compares from a subject's second observation on, which covers each neighbouring pair within
    // the subject.
    su.dup_from = 1;
    return anova_rm_pool(T, su, obs_var, wt_var, n_used);
}

namespace {

// The used observations in their sort orders: each one's observation
// number, its group and its subject (numbered in subject order), the
// order idx of (group, unit, repeated variables) and the number p of
// distinct patterns of the repeated variables.
struct rm_pool_work {
    const std::vector<int32_t>* rep = nullptr;
    size_t n = 0;
    int32_t p = 0;
    // obs maps a position 0..n-1 to a dataset observation number; idx then orders those positions,
    // so a value in sorted order is read through obs[idx[i]].
    std::vector<int64_t> obs;
    std::vector<size_t> idx;
    // The two are indexed differently: group by unsorted position, as group[idx[i]], but subj by
    // place in the sorted order, as subj[i].
    std::vector<int32_t> group, subj;
    static double val(int32_t v, int64_t ob) { return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(ob)); }
    // Compares the repeated variables in turn, the first difference deciding. Equal patterns give
    // false both ways, as the sorts require.
    bool rep_less(size_t a, size_t c) const
    {
        for (int32_t v : *rep) {
            const double x1 = val(v, obs[a]), x2 = val(v, obs[c]);
            if (x1 != x2) return x1 < x2;
        }
        return false;
    }
    bool rep_same(size_t a, size_t c) const
    {
        for (int32_t v : *rep)
            if (val(v, obs[a]) != val(v, obs[c])) return false;
        return true;
    }
};

// The patterns, the groups and the subjects of the used observations; a
// repeated pattern within a subject is error 422.
int32_t rm_order(const anova_rm_setup& su, int32_t obs_var, int64_t n_used, rm_pool_work& w)
{
    // Keeps a pointer to the setup's list, so su has to outlive w.
    w.rep = &su.rep;
    const auto n = static_cast<size_t>(n_used);
    w.n = n;
    std::vector<int64_t>& obs = w.obs;
    obs.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        obs[i] = static_cast<int64_t>(ds_get_num(ds_current, static_cast<uint32_t>(obs_var), static_cast<uint32_t>(i + 1)));
    auto val = &rm_pool_work::val;
    std::vector<size_t>& idx = w.idx;
    idx.assign(n, 0);
    std::iota(idx.begin(), idx.end(), 0);
    auto rep_less = [&](size_t a, size_t c) { return w.rep_less(a, c); };
    auto rep_same = [&](size_t a, size_t c) { return w.rep_same(a, c); };
    // Sorting brings equal patterns together, so each change between neighbours adds one. Values
    // 1,2,3,1,2,3 sort to 1,1,2,2,3,3 and give p = 3; no observations give p = 0.
    std::stable_sort(idx.begin(), idx.end(), rep_less);
    int64_t p64 = n ? 1 : 0;
    for (size_t i = 1; i < n; ++i) p64 += !rep_same(idx[i - 1], idx[i]);
    if (p64 > 2147483647) {
        out_error("too many patterns\n");
        return 134;
    }
    w.p = static_cast<int32_t>(p64);
    const int32_t unit = su.unit;

    // Groups.
    std::vector<int32_t>& group = w.group;
    group.assign(n, 1);
    std::vector<int32_t> gvars = su.gvars;
    // A given grouping variable replaces the groups derived from the error term.
    if (su.grouping_var > 0) gvars.assign(1, su.grouping_var);
    {
        // idx still holds the pattern order, so it is refilled before sorting by grouping
        // variables and unit.
        std::iota(idx.begin(), idx.end(), 0);
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t c) {
            for (int32_t v : gvars) {
                const double x1 = val(v, obs[a]), x2 = val(v, obs[c]);
                if (x1 != x2) return x1 < x2;
            }
            return val(unit, obs[a]) < val(unit, obs[c]);
        });
        // The number goes up once wherever any grouping variable changes, and break stops a second
        // count when several change together. With no grouping variables everyone stays in group
        // 1.
        int32_t g = 1;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0)
                for (int32_t v : gvars)
                    if (val(v, obs[idx[i]]) != val(v, obs[idx[i - 1]])) {
                        ++g;
                        break;
                    }
            group[idx[i]] = g;
        }
    }
    // Saved only for a given grouping variable; its presence later tells anova_repeated_tests to
    // print this name instead of working one out from the error term.
    if (su.grouping_var > 0) {
        const std::string gn = ar_var_name(su.grouping_var);
        if (!ar_save("gpvnm", static_cast<int32_t>(gn.size()), 10, gn.data(), static_cast<int64_t>(gn.size())))
            return err_est_abort(false, false);
    }

    // Subjects, in (group, unit, repeated variables) order.
    std::iota(idx.begin(), idx.end(), 0);
    // This order is left in w.idx and the later steps depend on it: groups are contiguous,
    // subjects contiguous within them, and each subject's observations in pattern order.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t c) {
        if (group[a] != group[c]) return group[a] < group[c];
        const double u1 = val(unit, obs[a]), u2 = val(unit, obs[c]);
        if (u1 != u2) return u1 < u2;
        return rep_less(a, c);
    });
    std::vector<int32_t>& subj = w.subj;
    subj.assign(n, 1);
    for (size_t i = 1, within = 0; i < n; ++i) {
        const size_t a = idx[i - 1], c = idx[i];
        // A unit value that occurs in two groups counts as two subjects.
        const bool change = group[a] != group[c] || val(unit, obs[a]) != val(unit, obs[c]);
        subj[i] = subj[i - 1] + (change ? 1 : 0);
        within = change ? 0 : within + 1;
        // After the sort two equal patterns of one subject are neighbours, so comparing with the
        // previous observation finds them. within is 0 at a subject's first observation and 1 at
        // its second.
        if (!change && within >= static_cast<size_t>(su.dup_from) && rep_same(a, c)) return err_rc(422);
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

// The pooled covariance S of the complete subjects (p observations each),
// kept as e(Srep); df its degrees of freedom, and the first complete (or
// else the last) subject's position, whose patterns the epsilons read.
struct rm_pooled {
    std::vector<double> S;
    double df = 0;
    // Both are places in the sorted order, not observation numbers, and stay -1 while no such
    // subject has been found.
    int64_t first_complete = -1, last_subject = -1;
};

int32_t rm_pooled_cov(const anova_rm_terms& T, const rm_pool_work& wk, int32_t wt_var, rm_pooled& pc)
{
    const size_t n = wk.n;
    const int32_t p = wk.p;
    const std::vector<int64_t>& obs = wk.obs;
    const std::vector<size_t>& idx = wk.idx;
    const std::vector<int32_t>& group = wk.group;
    const std::vector<int32_t>& subj = wk.subj;
    auto val = &rm_pool_work::val;
    std::vector<double>& S = pc.S;
    // Stored by rows with p columns. Only the lower triangle is filled during the pass; the upper
    // one is mirrored at the end.
    S.assign(static_cast<size_t>(p) * p, 0);
    std::vector<double> sum(static_cast<size_t>(p), 0), z(static_cast<size_t>(p));
    double& df = pc.df;
    double Wg = 0;
    int64_t& first_complete = pc.first_complete;
    int64_t& last_subject = pc.last_subject;
    last_subject = n ? 0 : -1;
    for (size_t i = 0; i < n;) {
        size_t e = i;
        while (e < n && subj[e] == subj[i]) ++e;
        last_subject = static_cast<int64_t>(i);
        // With repeated patterns refused by rm_order, p observations mean one for each pattern, so
        // the k-th observation belongs to pattern k. Subjects with fewer add nothing to S or df.
        const bool complete = e - i == static_cast<size_t>(p);
        if (complete) {
            if (first_complete < 0) first_complete = static_cast<int64_t>(i);
            const double w = ds_get_num(ds_current, static_cast<uint32_t>(wt_var), static_cast<uint32_t>(obs[idx[i]]));
            // The subject enters as one vector with one weight, so its observations must agree
            // exactly on it; a difference ends with 407.
            for (size_t j = i; j < e; ++j)
                if (ds_get_num(ds_current, static_cast<uint32_t>(wt_var), static_cast<uint32_t>(obs[idx[j]])) != w) {
                    out_error("weights not constant for same observation across repeated variables\n");
                    return 407;
                }
            for (int32_t k = 0; k < p; ++k) z[static_cast<size_t>(k)] = w * val(T.depvar, obs[idx[i + static_cast<size_t>(k)]]);
            for (int32_t r = 0; r < p; ++r)
                for (int32_t c = 0; c <= r; ++c) S[static_cast<size_t>(r) * p + c] += z[static_cast<size_t>(r)] * z[static_cast<size_t>(c)];
            for (int32_t k = 0; k < p; ++k) sum[static_cast<size_t>(k)] += z[static_cast<size_t>(k)];
            Wg += w;
        }
        // e == n is tested first, because idx[e] would lie past the end for the last subject.
        const bool group_end = e == n || group[idx[e]] != group[idx[i]];
        // Takes the group's own means out, so only variation within groups is pooled. With weights
        // of 1 and values 1, 2, 3 at one position: 14 - 6 * 6 / 3 = 2 on 2 degrees of freedom. A
        // group without complete subjects is passed over, avoiding a division by 0.
        if (group_end && Wg > 0) {
            for (int32_t r = 0; r < p; ++r)
                for (int32_t c = 0; c <= r; ++c)
                    S[static_cast<size_t>(r) * p + c] -= sum[static_cast<size_t>(r)] * sum[static_cast<size_t>(c)] / Wg;
            df += Wg - 1;
            // The sums and Wg restart for the next group, while S and df carry on over all groups.
            std::fill(sum.begin(), sum.end(), 0.0);
            Wg = 0;
        } else if (group_end) {
            std::fill(sum.begin(), sum.end(), 0.0);
        }
        i = e;
    }
    const bool have_S = df > 0;
    for (int32_t r = 0; r < p; ++r)
        for (int32_t c = 0; c <= r; ++c) {
            // Dividing has to come before the mirroring in the next statement. With df at 0 the
            // sums are left undivided, and anova_rm_pool then does not use them for the epsilons.
            if (have_S) S[static_cast<size_t>(r) * p + c] /= df;
            S[static_cast<size_t>(c) * p + r] = S[static_cast<size_t>(r) * p + c];
        }
    if (p > 0) {
        // mat_cur_kind is a global that applies to the store call, so it is set back right after
        // it, ahead of the null test that may return.
        mat_cur_kind = RES_K_E_MATRIX;
        void* h = mat_store_block("Srep", MAT_SYMMETRIC, S.data(), p, 0, p - 1, 0, p - 1);
        mat_cur_kind = OBJ_MATRIX;
        if (!h) return err_est_abort(false, false);
        obj_set_attrs(h, obj_attr1(h), RES_ORDINARY);
        if (ms_set_default_names("Srep", RES_K_E_MATRIX)) return err_est_abort(false, false);
    }
    return 0;
}

}  // namespace

// Orders the observations, pools the covariance, computes the three epsilons for each combination
// of repeated variables, and saves them both as e() results and as the objects that anova_rm_saved
// reads. An error part way leaves the results posted so far in place.
int32_t anova_rm_pool(const anova_rm_terms& T, const anova_rm_setup& su, int32_t obs_var, int32_t wt_var, int64_t n_used)
{
    const std::vector<int32_t>& rep = su.rep;
    const auto P = static_cast<int32_t>(rep.size());
    const int32_t df_bse = su.df_bse, N_bse = su.N_bse;
    rm_pool_work w;
    if (int32_t rc = rm_order(su, obs_var, n_used, w)) return rc;
    const size_t n = w.n;
    const int32_t p = w.p;
    const int32_t unit = su.unit;
    const std::vector<int64_t>& obs = w.obs;
    const std::vector<size_t>& idx = w.idx;
    auto val = &rm_pool_work::val;
    // S becomes a p x p matrix, so too many patterns are turned away before it is built.
    if (p >= matsize) return 9131;

    rm_pooled pc;
    if (int32_t rc = rm_pooled_cov(T, w, wt_var, pc)) return rc;
    const std::vector<double>& S = pc.S;
    const double df = pc.df;
    const bool have_S = df > 0;
    const int64_t first_complete = pc.first_complete, last_subject = pc.last_subject;
    // The epsilons of every combination of the repeated variables.
    const int64_t block = first_complete >= 0 ? first_complete : last_subject;
    double box[15], gg[15], hf[15];
    for (int i = 0; i < 15; ++i) box[i] = gg[i] = hf[i] = 0;
    int32_t posted = 0;
    // Bit k of mask selects repeated variable k. With three variables, mask 5 (binary 101) puts
    // the first and third in A and the second in B.
    for (int32_t mask = 1; mask < (1 << P); ++mask) {
        std::vector<int32_t> A, B;
        for (int32_t k = 0; k < P; ++k) (mask >> k & 1 ? A : B).push_back(rep[static_cast<size_t>(k)]);
        int32_t term = -1;
        bool tested = false;
        for (size_t t = 0; t < T.vars.size(); ++t) {
            if (!anova_rm_has_vars(T.vars[t], A, B)) continue;
            // The term made of exactly A supplies the degrees of freedom. The first such term
            // counts, or the last one when su.last_exact is set.
            if (anova_rm_within(T.vars[t], A) && (term < 0 || su.last_exact)) term = static_cast<int32_t>(t);
            // One term containing A, but nothing of B, with a link other than -2 is enough to make
            // the combination tested.
            if (T.link[t] != -2) tested = true;
        }
        // -1 marks a combination that is not tested, and anova_rm_show skips it. Missing is
        // different: it marks a tested combination whose epsilon could not be computed.
        double bx = -1, g = -1, h = -1;
        if (term >= 0 && tested) {
            int32_t dft = 0;
            if (int32_t rc = T.df(static_cast<size_t>(term), &dft)) return rc;
            // The lower bound of epsilon: a term with 4 degrees of freedom gives 0.25.
            bx = dft >= 1 ? 1.0 / dft : MV_SYS;
            g = h = MV_SYS;
            // The bound on block + p keeps the fallback subject near the end of the data from
            // reading past idx.
            if (have_S && block >= 0 && static_cast<size_t>(block) + static_cast<size_t>(p) <= n) {
                auto values = [&](int32_t v) {
                    std::vector<double> out;
                    for (int32_t j = 0; j < p; ++j) out.push_back(val(v, obs[idx[static_cast<size_t>(block + j)]]));
                    return out;
                };
                std::vector<std::vector<double>> M = ar_helmert(values(A[0]));
                // Multiplying each row so far by each row of the next variable gives the
                // interaction contrasts: 3 levels by 2 levels give 2 * 1 = 2 rows.
                for (size_t a = 1; a < A.size(); ++a) {
                    const auto R2 = ar_helmert(values(A[a]));
                    // This T hides the parameter T up to the end of the loop body.
                    std::vector<std::vector<double>> T;
                    for (const auto& r1 : M)
                        for (const auto& r2 : R2) {
                            std::vector<double> r(static_cast<size_t>(p));
                            for (int32_t j = 0; j < p; ++j) r[static_cast<size_t>(j)] = r1[static_cast<size_t>(j)] * r2[static_cast<size_t>(j)];
                            T.push_back(std::move(r));
                        }
                    M = std::move(T);
                }
                // Rows are scaled to unit length, as the trace formula below would otherwise
                // depend on the level counts. An all-zero row is left alone to avoid dividing by
                // 0.
                for (auto& r : M) {
                    double l = 0;
                    for (double v : r) l += v * v;
                    l = std::sqrt(l);
                    if (l > 0)
                        for (double& v : r) v /= l;
                }
                const auto q = static_cast<int32_t>(M.size());
                double tr = 0, ss = 0;
                for (int32_t i = 0; i < q; ++i)
                    for (int32_t j = 0; j < q; ++j) {
                        // a is element (i, j) of M S M', the covariance of the contrasts; the loop
                        // gathers its trace and its sum of squares.
                        double a = 0;
                        for (int32_t r = 0; r < p; ++r)
                            for (int32_t c = 0; c < p; ++c)
                                a += M[static_cast<size_t>(i)][static_cast<size_t>(r)] * S[static_cast<size_t>(r) * p + c] *
                                     M[static_cast<size_t>(j)][static_cast<size_t>(c)];
                        if (i == j) tr += a;
                        ss += a * a;
                    }
                // The Greenhouse-Geisser estimate. For q = 2 and a covariance of s times the
                // identity it is (2s)^2 / (2s^2 * 2) = 1; with all variance in one contrast it is
                // s^2 / (s^2 * 2) = 0.5, the lower bound.
                g = q > 0 && ss > 0 ? tr * tr / (ss * q) : MV_SYS;
                // Epsilon has to lie between the Box bound and 1; an estimate outside that range
                // makes both it and the Huynh-Feldt value missing.
                if (g < MV_SYS && g > 1) {
                    g = h = MV_SYS;
                } else if (bx < MV_SYS && g < bx) {
                    g = h = MV_SYS;
                } else if (g < MV_SYS) {
                    // The Huynh-Feldt estimate. N_bse = 10, df_bse = 9, q = 2 and g = 0.8 give 14
                    // / 14.8 = 0.946, while g = 0.95 gives 17 / 14.2 = 1.197. A value above 1 is
                    // stored as it is; the table resets it.
                    const double den = q * (df_bse - q * g);
                    h = den != 0 ? (N_bse * q * g - 2) / den : MV_SYS;
                }
                if (h <= 0) h = MV_SYS;
            }
            // Numbers only the tested combinations, so repvar2 need not belong to mask 2. The
            // saved arrays below are indexed by mask - 1 instead.
            ++posted;
            const std::string no = std::to_string(posted);
            std::string names;
            for (int32_t v : A) names += (names.empty() ? "" : " ") + ar_var_name(v);
            if (int32_t rc = res_e_post_macro(("repvar" + no).c_str(), names.c_str(), RES_ORDINARY)) return rc;
            if (int32_t rc = res_e_post_scalar(("box" + no).c_str(), RES_ORDINARY, bx)) return rc;
            if (int32_t rc = res_e_post_scalar(("gg" + no).c_str(), RES_ORDINARY, g)) return rc;
            if (int32_t rc = res_e_post_scalar(("hf" + no).c_str(), RES_ORDINARY, h)) return rc;
        }
        box[mask - 1] = bx;
        gg[mask - 1] = g;
        hf[mask - 1] = h;
    }
    std::vector<int16_t> rv(rep.begin(), rep.end());
    const std::string sv = ar_var_name(unit);
    // Recorded as the objects' length, from which anova_rm_saved learns how many combinations to
    // read; the arrays themselves are stored whole.
    const int32_t nsub = (1 << P) - 1;
    if (!ar_save("repeated", 2 * P, 11, rv.data(), 2 * P) || !ar_save("gg", nsub, 12, gg, sizeof gg) ||
        !ar_save("hf", nsub, 12, hf, sizeof hf) || !ar_save("box", nsub, 12, box, sizeof box) ||
        !ar_save("subv", static_cast<int32_t>(sv.size()), 10, sv.data(), static_cast<int64_t>(sv.size())) ||
        !ar_save("beto", 1, 13, &su.beto, sizeof su.beto))
        return err_est_abort(false, false);
    std::string names;
    for (int32_t v : rep) names += (names.empty() ? "" : " ") + ar_var_name(v);
    if (int32_t rc = res_e_post_macro("repvars", names.c_str(), RES_ORDINARY)) return rc;
    if (int32_t rc = res_e_post_scalar("N_bse", RES_ORDINARY, N_bse)) return rc;
    if (int32_t rc = res_e_post_scalar("df_bse", RES_ORDINARY, df_bse)) return rc;
    return break_flag ? 1 : 0;
}

// ---- The repeated-measures section of the table -----------------------------------

namespace {

// Text passes through out_ovtx because the callers' strings contain directives such as {hline} and
// {c |}; ar_res uses out_text for finished figures.
void ar_txt(const std::string& s)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx(s.c_str());
}
void ar_res(const std::string& s)
{
    out_level_scope lv(OUT_RESULT);
    out_text(s.c_str());
}

// The term's abbreviated names with "|", "*" or a blank between them.
std::string ar_term_text(const anova_model* m, int32_t t, const std::vector<std::string>& names)
{
    std::string out;
    const int32_t k = anova_term_nvars(m, t);
    for (int32_t j = 0; j < k; ++j) {
        const auto p = static_cast<size_t>(anova_term_var(m, t, j));
        out += syn_name_abbrev(p < names.size() ? names[p].c_str() : "", 11);
        if (j + 1 < k) {
            const int32_t op = anova_term_op(m, t, j);
            out += op == 1 ? "*" : op == 2 ? "|" : " ";
        }
    }
    return out;
}

// Missing is a very large number here, so e < MV_SYS is the test for a real value; anything else
// prints as a period.
std::string ar_eps_text(double e) { return e < MV_SYS ? std::string(fmt_num("%7.4f", e)) : "   ."; }

void ar_rep_rule(int32_t w)
{
    // Blanks and rule together always fill 25 places, so the joint falls under the column bar
    // whatever w is: w = 20 gives 5 blanks.
    out_spaces(25 - w);
    ar_txt("{hline " + std::to_string(w) + "}{c BT}{hline 52}\n");
    util_poll_events();
}

void ar_rep_row(double F, double hf, double gg, double bx, const std::string lines[4], int32_t df, int32_t dendf)
{
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        if (lines[i].empty()) continue;
        // The newline comes before each further label line, not after it, so the last line stays
        // open for the figures.
        if (!first) out_newline();
        first = false;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%24s", lines[i].c_str());
        ar_txt(std::string(buf) + " {c |} ");
    }
    std::string out;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6d", df);
    out = buf;
    // Without a usable F, as for error-term rows passed MV_SYS, only the degrees of freedom are
    // printed.
    if (df != 0 && F < MV_SYS && F < 99999999) {
        out += " " + std::string(fmt_num("%8.2f", F));
        const double e[4] = {1, hf, gg, bx};
        std::string tail;
        for (int i = 0; i < 4; ++i) {
            // Epsilon scales both degrees of freedom while F stays the same. With 3 and 12 and an
            // epsilon of 0.5 the tail is taken at 1.5 and 6; the first entry, 1, gives the
            // uncorrected test.
            const double p = e[i] < MV_SYS ? dist_ftail(F, df * e[i], dendf * e[i]) : MV_SYS;
            tail += p < MV_SYS ? "  " + std::string(fmt_num("%7.4f", p)) : "     .   ";
        }
        tail.erase(tail.find_last_not_of(' ') + 1);
        out += tail;
    }
    ar_res(out);
    out_newline();
}

}  // namespace

// Gathers the saved objects into one structure, with a separate code for each thing that is absent
// or inconsistent. so is filled only after all the checks have passed.
int32_t anova_rm_saved(anova_rm_saved_objs* so)
{
    int32_t rlen = 0, glen = 0, hlen = 0, blen = 0, slen = 0, olen = 0, plen = 0;
    const auto* rp = static_cast<const uint8_t*>(obj_find("repeated", RES_K_EST, &rlen));
    if (!rp || rlen < 2) return 9120;
    // The object holds two bytes for each repeated variable, so four variables take 8.
    if (rlen > 9) return 9121;
    const auto* ggp = static_cast<const double*>(obj_find("gg", RES_K_EST, &glen));
    const auto* hfp = static_cast<const double*>(obj_find("hf", RES_K_EST, &hlen));
    const auto* bxp = static_cast<const double*>(obj_find("box", RES_K_EST, &blen));
    if (hfp && ggp && hlen != glen) return 9122;
    if (bxp && ggp && blen != glen) return 9123;
    // Without the gg object the count follows from the repeated variables: 6 bytes are 3 variables
    // and 2^3 - 1 = 7 combinations.
    const int32_t ncomb = ggp ? glen : (1 << (rlen / 2)) - 1;
    if (ncomb > 15) return 9124;
    if (ncomb < 1) return 9125;
    const auto* sp = static_cast<const char*>(obj_find("subv", RES_K_EST, &slen));
    if (!sp) return 9127;
    const auto* op = static_cast<const uint8_t*>(obj_find("beto", RES_K_EST, &olen));
    if (!op) return 9132;
    const auto* gp = static_cast<const char*>(obj_find("gpvnm", RES_K_EST, &plen));
    so->gp = gp ? std::string(gp, static_cast<size_t>(plen)) : std::string();
    so->has_gp = gp != nullptr;
    so->ncomb = ncomb;
    for (int32_t i = 0; i < ncomb; ++i) {
        // An absent array is read as missing, so its epsilons print as periods and the
        // combinations are still shown.
        so->hf[i] = hfp ? hfp[i] : MV_SYS;
        so->gg[i] = ggp ? ggp[i] : MV_SYS;
        so->bx[i] = bxp ? bxp[i] : MV_SYS;
    }
    so->rep.resize(static_cast<size_t>(rlen / 2));
    for (size_t i = 0; i < so->rep.size(); ++i) {
        int16_t v;
        std::memcpy(&v, rp + 2 * i, 2);
        so->rep[i] = v;
    }
    std::memcpy(&so->beto, op, 4);
    so->subv.assign(sp, static_cast<size_t>(slen));
    return 0;
}

int32_t anova_repeated_tests(const anova_model* m, int32_t w, bool recompute)
{
    // The values are computed afresh either way: for the fitted type they
    // equal the posted ones.
    (void)recompute;
    anova_rm_saved_objs so;
    if (int32_t rc = anova_rm_saved(&so)) return rc;
    // A byte offset into the term list, so m has to be the model that was fitted when the object
    // was saved.
    const int32_t beto = so.beto;
    const std::string& subv = so.subv;
    const std::vector<std::string> names = anova_vn_names();
    std::string pooled;
    if (so.has_gp) {
        pooled = so.gp;
    } else {
        const int32_t k = anova_term_nvars(m, beto);
        for (int32_t j = 0; j < k; ++j) {
            const auto p = static_cast<size_t>(anova_term_var(m, beto, j));
            const std::string full = p < names.size() ? names[p] : "";
            // The subject variable is not a grouping, so only the error term's other members are
            // named as what the covariance was pooled over.
            if (full == subv) continue;
            pooled += syn_name_abbrev(full.c_str(), 11);
            if (j + 1 < k) {
                const int32_t o = anova_term_op(m, beto, j);
                pooled += o == 1 ? "*" : o == 2 ? "|" : " ";
            }
        }
    }
    anova_rm_view v;
    v.pooled = pooled;
    v.bse_text = ar_term_text(m, beto, names);
    // The lambda limits the lifetime of the loaded matrices and the fit: both are gone before
    // anova_rm_show prints, and each error inside still returns its code.
    if (int32_t rc = [&]() -> int32_t {
    anova_mats x;
        if (int32_t rc = anova_mats_load(&x)) return rc;
        std::vector<anova_term_vals> vals;
        if (int32_t rc = anova_term_values(m, m->sstype, x, &vals)) return rc;
        reg_fit f;
        {
            if (!reg_fit_load(&f)) return err_rc(301);
        }
        std::vector<int32_t> offs;
        for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) offs.push_back(t);

        v.df_r = f.df_r;
        v.vals = vals;
        // Terms are added in list order, the order of vals and of the link indexes, so position i
        // describes the same term in each vector of v.
        for (int32_t t : offs) {
            v.vars.push_back(ar_term_dsvars(m, t));
            v.link.push_back(anova_term_link(m, t));
            std::array<std::string, 4> l;
            anova_term_label(m, t, names, 24, l.data());
            v.lines.push_back(l);
            v.text.push_back(ar_term_text(m, t, names));
        }
        return 0;
    }())
        return rc;
    return anova_rm_show(v, so, w);
}

int32_t anova_rm_show(const anova_rm_view& v, const anova_rm_saved_objs& so, int32_t w)
{
    const int32_t nrep = static_cast<int32_t>(so.rep.size());
    const std::vector<int32_t>& rep = so.rep;
    const std::string& subv = so.subv;
    const std::string& pooled = v.pooled;
    const int32_t ncomb = so.ncomb;
    out_newline();
    out_newline();
    ar_txt("Between-subjects error term:  " + v.bse_text + "\n");
    // Read back from e(), so the results posted by anova_rm_pool must still be the current ones.
    const int32_t nb = static_cast<int32_t>(res_e_get_scalar("N_bse")), dfb = static_cast<int32_t>(res_e_get_scalar("df_bse"));
    const std::string nbs = std::to_string(nb);
    ar_txt(std::string(21, ' ') + "Levels:  ");
    ar_res(nbs);
    // Pads the count to 10 places, so "24" is followed by 8 blanks.
    ar_txt(std::string(nbs.size() < 10 ? 10 - nbs.size() : 0, ' ') + "(");
    ar_res(std::to_string(dfb));
    ar_txt(" df)\n");
    ar_txt("     Lowest b.s.e. variable:  " + std::string(syn_name_abbrev(subv.c_str(), 11)) + "\n");
    if (!pooled.empty()) {
        ar_txt("     Covariance pooled over:  " + pooled +
            (pooled.size() < 9 ? std::string(10 - pooled.size(), ' ') : std::string(2, ' ')) + "(for repeated variable" +
            (nrep > 1 ? "s" : "") + ")\n");
    }

    for (int32_t comb = 1; comb <= ncomb; ++comb) {
        const double eh = so.hf[comb - 1], eg = so.gg[comb - 1], eb = so.bx[comb - 1];
        // Drops the combinations marked -1. Missing values exceed 0, so a tested combination
        // without an estimate stays in the table.
        if (!(eh > 0 && eg > 0 && eb > 0)) continue;
        std::vector<int32_t> A, B;
        for (int32_t k = 0; k < nrep; ++k) (comb >> k & 1 ? A : B).push_back(rep[static_cast<size_t>(k)]);
        int32_t head = -1;
        // No break, so the last term made of exactly A supplies the heading.
        for (size_t t = 0; t < v.vars.size(); ++t)
            if (anova_rm_has_vars(v.vars[t], A, {}) && anova_rm_within(v.vars[t], A)) head = static_cast<int32_t>(t);
        out_newline();
        ar_txt((head >= 0 && v.vars[static_cast<size_t>(head)].size() == 1) ? "Repeated variable: " : "Repeated variables: ");
        ar_txt((head >= 0 ? v.text[static_cast<size_t>(head)] : std::string()) + "\n");
        const std::string pad(42, ' ');
        ar_txt(pad + "Huynh-Feldt epsilon        = ");
        ar_res(ar_eps_text(eh));
        out_newline();
        // The estimate is printed as it is, with a note; hfp1 below carries the value 1 into the
        // tests. Checking against MV_SYS first keeps missing from counting as above 1.
        if (eh < MV_SYS && eh > 1) {
            ar_txt(pad + "*Huynh-Feldt epsilon reset to ");
            ar_res("1.0000");
            out_newline();
        }
        ar_txt(pad + "Greenhouse-Geisser epsilon = ");
        ar_res(ar_eps_text(eg));
        out_newline();
        ar_txt(pad + "Box's conservative epsilon = ");
        ar_res(ar_eps_text(eb));
        out_newline();
        out_newline();
        ar_txt(std::string(44, ' ') + "{hline 12} Prob > F {hline 12}\n");
        ar_txt("                  Source {c |}     df      F    Regular    H-F      G-G      Box\n");
        anova_tab_rule(anova_tab_style::cells, w);
        if (break_flag) return 1;
        const double hfp1 = eh < MV_SYS && eh > 1 ? 1 : eh;
        // needs: a rule is owed before the next row. pending: tested rows still wait for the row
        // of their error term. follows: the previous term's link names the current one as its
        // error term.
        bool needs = false, pending = false, follows = false;
        int32_t last_link = -1;
        for (size_t i = 0; i < v.vars.size(); ++i) {
            const int32_t link = v.link[i];
            last_link = link;
            const anova_term_vals& tv = v.vals[i];
            std::string lines[4] = {v.lines[i][0], v.lines[i][1], v.lines[i][2], v.lines[i][3]};
            const bool tested = anova_rm_has_vars(v.vars[i], A, B);
            if (link == -2) {
                // A term with link -2 is not tested itself. It is printed, without F, only as the
                // error row that closes the tested rows before it.
                if (pending) {
                    if (needs) ar_rep_rule(w);
                    ar_rep_row(MV_SYS, hfp1, eg, eb, lines, tv.df, v.df_r);
                    needs = true;
                    pending = false;
                }
                follows = false;
                continue;
            }
            // Here a term that has a test of its own also serves as the error term of the term
            // just before it. It closes that group first and can then start another as a tested
            // row.
            if (follows && pending) {
                if (needs) ar_rep_rule(w);
                ar_rep_row(MV_SYS, hfp1, eg, eb, lines, tv.df, v.df_r);
                needs = true;
                pending = false;
            }
            if (tested) {
                if (needs) ar_rep_rule(w);
                // The denominator is the residual for link -1, otherwise the term's own error
                // degrees of freedom.
                ar_rep_row(tv.F, hfp1, eg, eb, lines, tv.df, link == -1 ? v.df_r : tv.dfE);
                pending = true;
                // No rule is owed after a tested row, so its error row follows directly beneath
                // it.
                needs = false;
            }
            follows = link >= 0 && static_cast<size_t>(link) == i + 1;
            if (break_flag) return 1;
        }
        // Tested rows still open at the end, with the last term linked to the residual, are closed
        // by a residual row. Otherwise only an owed rule is drawn, which finishes the table.
        if (pending && last_link == -1) {
            std::string lines[4] = {"Residual", "", "", ""};
            ar_rep_row(MV_SYS, hfp1, eg, eb, lines, v.df_r, v.df_r);
            ar_rep_rule(w);
        } else if (needs) {
            ar_rep_rule(w);
        }
    }
    return break_flag ? 1 : 0;
}
