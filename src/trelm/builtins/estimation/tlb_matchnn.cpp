// Nearest-neighbour matching: _matchnn_neighbors_u() finds, for every
// selected observation, at least M matches in covariate distance or
// propensity score (more when there are ties), optionally within a caliper
// and exactly on some variables; it stores each observation's matches and,
// for every matched observation, who matched it, and flags or reports the
// observations with too few matches. _matchnn_ematch_validate_u() is
// retired and only says so.
//
// Every argument is checked before anything is written; past the checks
// only Break (1), memory (3900) and the deficient-match result 459 end the
// scan, and the lists stored before them stay stored.
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/vm/tlv_view.h"

namespace {

// A real truncated to int the way the kernel compares treatments: values
// beyond the int range (missing included) give INT32_MIN, which no 0/1
// group equals.
inline int32_t nn_int(double x)
{
    return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int32_t>(x) : INT32_MIN;
}

// The candidate table: -1 for an observation that does not take part, its
// treatment for 0 and 1, and 2 for any other value (which, like every
// value but 0 and 1, equals no group).
constexpr int32_t NN_UNUSED = -1;

struct nn_args {
    int32_t M = 0, between = 0, wflag = 0, metric = 0, estimand = 0;
    double tol = 0, caliper = 0;
    int64_t N = 0;
    const tl_matrix* osample = nullptr;  // null: not given
    const double *treat = nullptr, *touse = nullptr, *w = nullptr, *order = nullptr;
    const double *X = nullptr, *Xe = nullptr;
    int64_t px = 0, pe = 0, norder = 0;
    tl_matrix* stats = nullptr;
    tl_matrix* lists = nullptr;    // N x 1 pointer columns
    tl_matrix* reverse = nullptr;
};

bool nn_real_scalar(void* p, double* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
    *out = tl_real_at(v, 0);
    return true;
}

// A real column array (3102, 3253, 3203, 3103).
bool nn_col(void* p, tl_matrix** out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v) || !tl_test_colvector(v) || !tl_test_array(v)) return false;
    *out = v;
    return true;
}

// Covariates: real (3253), a matrix value (3102), an array (3103), N rows
// when it has columns.
bool nn_covariates(void* p, int64_t N, const double** d, int64_t* cols)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v) || !tl_test_array(v)) return false;
    if (v->u2 > 0 && v->u1 != N) return tl_bi_fail(3200);
    *d = tlk_d(v);
    *cols = v->u2;
    return true;
}

// A pointer column (3257, 3203) of rows rows (3200).
bool nn_ptr_col(const tl_matrix* v, int64_t rows)
{
    if (!tl_test_pointer(v) || !tl_test_colvector(v)) return false;
    return v->u1 == rows || tl_bi_fail(3200);
}

bool nn_check(int32_t m, nn_args& a)
{
    double d;
    if (!nn_real_scalar(tl_arg_any(m, 2), &d)) return false;
    // The insertion rule compares with the M-th entry: M must be at least 1.
    if (!(d >= 1)) return tl_bi_fail(3300);
    a.M = d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
    if (!nn_real_scalar(tl_arg_any(m, 3), &a.tol) || !nn_real_scalar(tl_arg_any(m, 4), &a.caliper)) return false;
    if (!nn_real_scalar(tl_arg_any(m, 5), &d)) return false;
    a.between = nn_int(d);
    void* po = tl_arg_any(m, 6);
    if (!tl_test_matrix(po)) return false;
    auto* os = static_cast<tl_matrix*>(po);
    if (!tl_test_real(os)) return false;
    if (os->u2 > 1) return tl_bi_fail(3203);
    tl_matrix *treat, *touse, *w, *stats, *order;
    if (!nn_col(tl_arg_any(m, 7), &treat) || !nn_col(tl_arg_any(m, 8), &touse)) return false;
    a.N = touse->u1;
    if (!nn_col(tl_arg_any(m, 9), &w)) return false;
    if (!nn_real_scalar(tl_arg_any(m, 10), &d)) return false;
    a.wflag = nn_int(d);
    // The weights are read for every match taken, weighted or not.
    if (a.wflag == 1 ? w->u1 != a.N : w->u1 < a.N) return tl_bi_fail(3200);
    if (!nn_covariates(tl_arg_any(m, 11), a.N, &a.X, &a.px)) return false;
    if (!nn_covariates(tl_arg_any(m, 12), a.N, &a.Xe, &a.pe)) return false;
    void* ps = tl_arg_any(m, 13);
    if (!tl_test_matrix(ps)) return false;
    stats = static_cast<tl_matrix*>(ps);
    if (!tl_test_real(stats) || !tl_test_vector(stats) || !tl_test_array(stats)) return false;
    if (!nn_real_scalar(tl_arg_any(m, 14), &d)) return false;
    a.metric = nn_int(d);
    // Only covariate (0) and propensity-score (1) matching have a method.
    if (a.metric != 0 && a.metric != 1) return tl_bi_fail(3300);
    if (!nn_real_scalar(tl_arg_any(m, 15), &d)) return false;
    a.estimand = nn_int(d);
    void* pr = tl_arg_any(m, 16);
    if (!tl_test_matrix(pr)) return false;
    order = static_cast<tl_matrix*>(pr);
    if (!tl_test_real(order) || !tl_test_vector(order) || !tl_test_array(order)) return false;
    void* p1 = tl_arg_any(m, 1);
    if (tl_is_function(p1) || static_cast<tl_matrix*>(p1)->cu2 != TL_STRUCT) return tl_bi_fail(3259);
    auto* st = static_cast<tl_matrix*>(p1);
    if (tlk_count(st) < 1 || !st->data) return tl_bi_fail(3200);
    const auto* inst = static_cast<const tl_matrix*>(static_cast<void**>(st->data)[0]);
    if (!inst || tlk_count(inst) < 1) return tl_bi_fail(3200);
    const auto* member = static_cast<const tl_matrix*>(static_cast<void**>(inst->data)[0]);
    if (!member) return tl_bi_fail(3010);
    if (!nn_ptr_col(member, 2)) return false;
    for (int k = 0; k < 2; ++k) {
        auto* t = static_cast<tl_matrix*>(static_cast<void**>(member->data)[k]);
        if (!t) return tl_bi_fail(3010);
        if (!nn_ptr_col(t, a.N)) return false;
        (k == 0 ? a.lists : a.reverse) = t;
    }
    if (treat->u1 != a.N) return tl_bi_fail(3200);
    if (os->u1 > 0) {
        if (os->u1 != a.N) return tl_bi_fail(3200);
        if (os->cu3 == 0) return tl_bi_fail(3104);
        a.osample = os;
    }
    if (a.px == 0 && a.pe == 0) return tl_bi_fail(3200);
    a.treat = tlk_d(treat);
    a.touse = tlk_d(touse);
    a.w = tlk_d(w);
    a.stats = stats;
    a.order = tlk_d(order);
    a.norder = tlk_count(order);
    return true;
}

// The distance of rows i and j of the N x p matrix V over the columns that
// neither misses.
inline double nn_dist(const double* V, int64_t p, int64_t i, int64_t j)
{
    const double* a = V + i * p;
    const double* b = V + j * p;
    double s = 0;
    bool any = false;
    for (int64_t c = 0; c < p; ++c) {
        if (a[c] >= MV_SYS || b[c] >= MV_SYS) continue;
        const double e = a[c] - b[c];
        s += e * e;
        any = true;
    }
    if (!any) return 0;
    if (!std::isfinite(s)) return MV_SYS;
    if (s >= MV_SYS) return s;
    return std::sqrt(s);
}

// The candidate list of one observation: ascending distances, ties kept.
struct nn_list {
    int64_t* j;
    double* d;
    int64_t n = 0;

    // Inserts (jj, dd); true when the list changed.
    bool insert(int64_t jj, double dd, int32_t M, double tol)
    {
        int64_t k = 0;
        while (k < n && !(d[k] * (1 + tol) > dd)) ++k;
        // Placed past a full list and no tie of the M-th entry, the candidate
        // would fall off at once: nothing changes.
        if (k == n && n >= M && !(d[M - 1] >= (1 - tol) * dd)) return false;
        for (int64_t q = n; q > k; --q) {
            j[q] = j[q - 1];
            d[q] = d[q - 1];
        }
        j[k] = jj;
        d[k] = dd;
        const bool inside = k < n;
        if (n < M) {
            ++n;
            return true;
        }
        // The entry just past the count stays as a tie of the M-th one, or
        // falls off.
        if (d[M - 1] >= (1 - tol) * d[n]) {
            ++n;
            return true;
        }
        return inside;
    }
};

void nn_message(const nn_args& a, int64_t i, bool sorted)
{
    const char* method = a.pe > 0 ? "exact" : a.metric == 0 ? "nearest-neighbor" : "propensity-score";
    char buf[160];
    std::string t;
    if (a.M < 2) std::snprintf(buf, sizeof buf, "{error}{p}no %s ", method);
    else std::snprintf(buf, sizeof buf, "{error}{p}fewer than %d %s ", a.M, method);
    t += buf;
    const int64_t obs = sorted ? nn_int(a.order[i]) : i + 1;
    std::snprintf(buf, sizeof buf, "matches for observation %lld", static_cast<long long>(obs));
    t += buf;
    if (a.pe == 0 && a.caliper < MV_SYS) {
        std::snprintf(buf, sizeof buf, " within caliper %g", a.caliper);
        t += buf;
    }
    if (a.between == 0) t += " when in-group matching for the {bf:robust()} option";
    std::snprintf(buf, sizeof buf, "; use option {helpb teffects %s##osample:", a.metric == 0 ? "nnmatch" : "psmatch");
    t += buf;
    t += "osample}{bf:()} to identify all observations with deficient matches{p_end}\n";
    out_level_scope lv(OUT_ERROR);
    out_ovtx(t.c_str());
}

// A new real column of the n values v; null (3900 stored) without memory.
tl_matrix* nn_column(const double* v, int64_t n, double last, bool with_last)
{
    const int64_t rows = n + (with_last ? 1 : 0);
    tl_matrix* c = tl_new_matrix(TL_REAL, static_cast<int32_t>(rows), 1);
    if (!c) return nullptr;
    double* d = tlk_d(c);
    for (int64_t k = 0; k < n; ++k) d[k] = v[k];
    if (with_last) d[n] = last;
    return c;
}

void bi_matchnn_neighbors(int32_t m)
{
    tl_bi_begin("_matchnn_neighbors_u()");
    nn_args a;
    if (!nn_check(m, a)) return;
    if (tl_resize(a.stats, TL_REAL, 0, 3, 1)) return;
    // The summary is written after the last observation; a call that ends
    // early with 459 leaves it missing rather than undefined.
    for (int k = 0; k < 3; ++k) tlk_d(a.stats)[k] = MV_SYS;
    const int64_t N = a.N;
    gsa_work<int64_t> cj(N + 1), taken(N + 1);
    gsa_work<double> cd(N + 1), numbers(N + 1);
    if (!cj.ok() || !taken.ok() || !cd.ok() || !numbers.ok()) return;
    gsa_work<int32_t> group(N + 1);
    if (!group.ok()) return;
    for (int64_t j = 0; j < N; ++j) {
        const int32_t tj = nn_int(a.treat[j]);
        group[j] = a.touse[j] == 0 ? NN_UNUSED : tj == 0 || tj == 1 ? tj : 2;
    }
    const bool sorted = a.metric == 1 && a.norder == N;
    // On one covariate, without exact variables and outside sorted mode,
    // each excluded group's candidates are gathered once with their values.
    const bool compact = a.px == 1 && a.pe == 0 && !sorted;
    gsa_work<int64_t> cand_j[2] = {gsa_work<int64_t>(compact ? N + 1 : 1), gsa_work<int64_t>(compact ? N + 1 : 1)};
    gsa_work<double> cand_x[2] = {gsa_work<double>(compact ? N + 1 : 1), gsa_work<double>(compact ? N + 1 : 1)};
    int64_t ncand[2] = {0, 0};
    for (int e = 0; e < 2; ++e)
        if (!cand_j[e].ok() || !cand_x[e].ok()) return;
    for (int64_t j = 0; compact && j < N; ++j)
        for (int e = 0; e < 2; ++e)
            if (group[j] != e && group[j] != NN_UNUSED) {
                cand_j[e][ncand[e]] = j;
                cand_x[e][ncand[e]++] = a.X[j];
            }
    int64_t start[2] = {0, 0};
    int64_t smallest = 2147483647, largest = 0, deficient = 0;
    auto** lists = static_cast<void**>(a.lists->data);
    auto** reverse = static_cast<void**>(a.reverse->data);
    const double M = a.M;
    for (int64_t i = 0; i < N; ++i) {
        const int32_t ti = nn_int(a.treat[i]);
        if (a.touse[i] == 0 || (a.estimand == 3 && ti == 0) || (a.estimand == 2 && ti != 0)) continue;
        util_poll_tick();
        if (break_flag) return void(tl_bi_fail(TL_ERR_BREAK));
        const int32_t g = (ti != 0) != (a.between != 1) ? 1 : 0;
        const int grp = ti != 0 ? 1 : 0;
        const bool self_ok = a.between != 1 && a.wflag == 1 && a.w[i] > 1;
        nn_list L{cj.get(), cd.get()};
        bool changed_once = false;
        // The scan reads only locals and the candidate table, so that the
        // list's stores cannot make the compiler reload the arguments.
        const int32_t* gr = group.get();
        const double* X = a.X;
        const double* Xe = a.Xe;
        const int64_t px = a.px, pe = a.pe;
        const double tol = a.tol, caliper = a.caliper, xi = px == 1 ? X[i] : 0;
        const int32_t Mi = a.M;
        // Once the list is full, a candidate farther than every entry (with
        // the tolerance) and no tie of the M-th one cannot change it. On one
        // covariate without exact variables its squared distance is held
        // against that bound, widened past any rounding, before the root is
        // taken: candidates beyond it are passed over as the insertion
        // would pass them.
        const bool bounded = px == 1 && pe == 0 && tol >= 0 && tol < 1;
        double bound2 = INFINITY;
        auto rebound = [&] {
            if (!bounded || L.n < Mi) return;
            double T = L.d[Mi - 1] / (1 - tol);
            for (int64_t k = 0; k < L.n; ++k) T = L.d[k] * (1 + tol) > T ? L.d[k] * (1 + tol) : T;
            const double b = T * (1 + 1e-9);
            bound2 = T >= 0 && T < 1e150 ? b * b : INFINITY;
        };
        if (compact) {
            // The candidates of the other groups, in order, without the
            // group test: the same candidates and the same steps as below.
            const int64_t* cj_ = cand_j[g].get();
            const double* cx = cand_x[g].get();
            const int64_t nc = ncand[g];
            for (int64_t q = 0; q < nc; ++q) {
                const int64_t j = cj_[q];
                if (j == i && !self_ok) continue;
                const double xj = cx[q];
                double d = 0;
                if (xi < MV_SYS && xj < MV_SYS) {
                    const double e = xi - xj, sq = e * e;
                    if (sq > bound2) continue;
                    d = !std::isfinite(sq) ? MV_SYS : sq >= MV_SYS ? sq : std::sqrt(sq);
                }
                if (d <= caliper && L.insert(j, d, Mi, tol)) rebound();
            }
        }
        for (int64_t j = compact ? N : sorted ? start[grp] : 0; j < N; ++j) {
            if (gr[j] == g || gr[j] == NN_UNUSED) continue;
            if (j == i && !self_ok) continue;
            if (pe > 0 && nn_dist(Xe, pe, i, j) > tol) continue;
            double d = 0;
            bool changed = false;
            if (px == 1) {
                // One covariate: the distance of nn_dist written out.
                const double xj = X[j];
                if (xi < MV_SYS && xj < MV_SYS) {
                    const double e = xi - xj, sq = e * e;
                    if (sq > bound2) goto scanned;
                    d = !std::isfinite(sq) ? MV_SYS : sq >= MV_SYS ? sq : std::sqrt(sq);
                }
            } else if (px > 0) {
                d = nn_dist(X, px, i, j);
            }
            if (pe > 0 || d <= caliper) changed = L.insert(j, d, Mi, tol);
            if (changed) rebound();
        scanned:
            if (sorted) {
                if (changed_once && !changed) break;
                changed_once = changed_once || changed;
            }
        }
        // Selection: matches up to the weight M, then the ties of the last.
        int64_t nt = 0;
        double acc = 0;
        while (nt < L.n && acc < M) {
            const int64_t j = L.j[nt];
            acc += j == i ? a.w[i] - 1 : a.wflag == 1 ? a.w[j] : 1;
            taken[nt++] = j;
        }
        if (nt > 0) {
            const double dlast = L.d[nt - 1];
            while (nt < L.n && std::fabs(dlast - L.d[nt]) <= a.tol * dlast) taken[nt] = L.j[nt], ++nt;
        }
        if (sorted && nt > 0) {
            int64_t low = a.between == 0 ? i : N;
            for (int64_t k = 0; k < nt; ++k) low = taken[k] < low ? taken[k] : low;
            start[grp] = low;
        }
        double wsum = 0;
        for (int64_t k = 0; k < nt; ++k) wsum += a.w[taken[k]];
        if (wsum - M < -2.220446049250313e-16) {
            if (a.osample) {
                tl_view_put_real(a.osample, static_cast<int32_t>(i), 0, 1);
                ++deficient;
                continue;
            }
            nn_message(a, i, sorted);
            tl_result_real(m, 459);
            return;
        }
        for (int64_t k = 0; k < nt; ++k) numbers[k] = double(taken[k] + 1);
        tl_matrix* mine = nn_column(numbers.get(), nt, 0, false);
        if (!mine) return;
        tl_ptr_slot_set(lists, i, mine);
        for (int64_t k = 0; k < nt; ++k) {
            const int64_t j = taken[k];
            const auto* old = static_cast<const tl_matrix*>(reverse[j]);
            const int64_t n_old = old ? tlk_count(old) : 0;
            tl_matrix* grown = nn_column(old ? static_cast<const double*>(old->data) : nullptr, n_old, double(i + 1), true);
            if (!grown) return;
            tl_ptr_slot_set(reverse, j, grown);
        }
        const int64_t total = nn_int(wsum);
        if (total > largest) largest = total;
        if (total < smallest) smallest = total;
    }
    double* s = tlk_d(a.stats);
    s[0] = double(smallest);
    s[1] = double(largest);
    s[2] = double(deficient);
    tl_result_real(m, 0);
}

void bi_matchnn_ematch_validate(int32_t)
{
    tl_bi_begin("_matchnn_ematch_validate_u()");
    {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{error}obsolete function\n");
    }
    tl_bi_fail(3498);
}

}  // namespace

std::span<const tlb_row> tlb_matchnn_rows()
{
    static constexpr tlb_row rows[] = {
        {"_matchnn_neighbors_u", 2637, bi_matchnn_neighbors, 1, 1, 16, 16},
        {"_matchnn_ematch_validate_u", 2638, bi_matchnn_ematch_validate, 1, 1, 6, 6},
    };
    return rows;
}
