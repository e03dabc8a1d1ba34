// The state-space built-ins: the filter with its likelihood and scores
// (_ss_evalfilter_u), one step (_kf_update_u), batches of scored runs
// (_ss_hessian_u), moment residuals for starting values (_ss_F_u,
// _ss_nls_omp) and the rank-revealing lower-triangular solve
// (_solvelower_u). Numerical failure is a result of 1, not an error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "trelm/builtins/linalg/tlb_flop.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

namespace {

// A real array argument that a built-in writes: matrix (3102), real
// (3253), array (3103).
bool sb_out_array(void* v)
{
    // The callers write through the data pointer with plain indices, so views are refused here. A
    // failed test needs no sb_fail, as the tests report their own codes.
    if (!tl_test_matrix(v)) return false;
    auto* a = static_cast<tl_matrix*>(v);
    return tl_test_real(a) && tl_test_array(a);
}

double sb_trunc(double x) { return std::isnan(x) ? 0 : std::trunc(x); }

// Callers return this value as their own failure, so they rely on it being false; handlers that
// return nothing discard it with void().
bool sb_fail(int32_t code) { return tl_bi_fail(code); }

// The record receives fresh copies of dinit as dres and dchol: stored in
// the structure, or private to the record.
bool sb_copy_dinit(ss_model& M, bool store)
{
    const tl_matrix* di = M.obj[ssm::dinit];
    if (!di) return sb_fail(3102);
    tl_matrix* a = tl_dup(di);
    // The second copy is tried only when the first succeeded, so after a failure at most a is left
    // to free.
    tl_matrix* b = a ? tl_dup(di) : nullptr;
    if (!a || !b) {
        if (a) tl_free_matrix(a);
        return sb_fail(3900);
    }
    if (store) {
        // The slots now hold new matrices, and pointers cached in the record still name the old
        // ones; the refresh has to come before the filter writes its collapse results.
        tl_ptr_slot_set(M.mem, ssm::dres, a);
        tl_ptr_slot_set(M.mem, ssm::dchol, b);
        M.refresh();
    } else {
        // The flag marks the copies as owned by this record. The structure's own members stay as
        // they are, which lets several runs of a batch share one structure.
        M.private_diffuse = true;
        M.dres = a;
        M.dchol = b;
    }
    return true;
}

void sb_free_private(ss_model& M)
{
    // Without the flag, dres and dchol belong to the structure, and freeing them would leave its
    // slots dangling. Clearing the flag and both pointers makes a second call do nothing.
    if (!M.private_diffuse) return;
    if (M.dres) tl_free_matrix(M.dres);
    if (M.dchol) tl_free_matrix(M.dchol);
    M.dres = M.dchol = nullptr;
    M.private_diffuse = false;
}

// The completion that applies after a successful run.
int sb_complete(ss_model& M, double* ll, int32_t stored_npar, double* score, int32_t scorecols, ss_run_work& W)
{
    // The number of score columns to complete is the smallest of the three counts, never below 0:
    // a stored npar of 5 with a = 3 and 3 columns gives 3. The filter without scores passes 0
    // together with a null score.
    const int32_t nscore = std::max(0, std::min(stored_npar, std::min(M.a, scorecols)));
    // Callers come here only when ss_completes() holds, so what is left after mode 2 is mode 1, or
    // mode 0 with dprior 0.
    if (M.mode == 2) return ss_concentrate(M, ll, nscore, score, scorecols, W);
    return ss_diffuse_correct(M, ll, nscore, score, scorecols, W);
}

// ll and score of one run: ll a real column (3203, 3253) with 1 row in
// mode 2 else T (3200); score real with the same rows and cols columns.
bool sb_ll_score(const ss_model& M, tl_matrix* ll, tl_matrix* score, int32_t T, int32_t cols)
{
    if (!tl_test_matrix(ll)) return false;
    if (!tl_test_colvector(ll) || !tl_test_real(ll) || !tl_test_array(ll)) return false;
    // Mode 2 yields a single concentrated value for the whole run; the other modes yield one row
    // per time point.
    const int32_t rows = M.mode == 2 ? 1 : T;
    if (ll->u1 != rows) return sb_fail(3200);
    if (score) {
        if (!sb_out_array(score)) return false;
        if (score->u1 != rows || score->u2 != cols) return sb_fail(3200);
    }
    return true;
}

// The model (at least 57 members) and state (at least 19) arguments
// unpacked; for the whole filter the counts must be positive (3200).
bool sb_records(int32_t argc, bool whole, ss_model& M, kf_state& S)
{
    void** mm = nullptr;
    void** sm = nullptr;
    if (int32_t e = ss_struct_members(tl_arg(argc, 1), ssm::count, &mm)) return sb_fail(e);
    // The flag whole also turns on the parser's data checks. A single step takes its observation
    // as an argument and passes false.
    if (int32_t e = ss_model_parse(M, mm, whole)) return sb_fail(e);
    if (whole && (M.a <= 0 || M.m <= 0 || M.k <= 0)) return sb_fail(3200);
    if (int32_t e = ss_struct_members(tl_arg(argc, 2), kfs::count, &sm)) return sb_fail(e);
    // The state is checked against the model's m and k, so the model has to be unpacked first.
    if (int32_t e = kf_state_parse(S, sm, M.m, M.k)) return sb_fail(e);
    return true;
}

// _ss_evalfilter_u(model, state, todo, ll [, score])
void bi_ss_evalfilter_u(int32_t argc)
{
    tl_bi_begin("_ss_evalfilter_u()");
    // The code is tested again after the run to tell an error from a numerical failure, so a stale
    // value would suppress the result.
    tl_errcode = 0;
    ss_model M;
    kf_state S;
    if (!sb_records(argc, true, M, S)) return;
    void* todo_arg = tl_arg_any(argc, 3);
    if (!tl_test_matrix(todo_arg)) return;
    auto* todo_m = static_cast<tl_matrix*>(todo_arg);
    if (!tl_test_scalar(todo_m) || !tl_test_real(todo_m)) return;
    const double todo_v = sb_trunc(tl_real_at(todo_m, 0));
    const bool todo = todo_v > 0;
    tl_matrix* score = tl_arg_given(argc, 5) ? tl_arg(argc, 5) : nullptr;
    if (!tl_arg_given(argc, 5) && todo) {
        char line[96];
        std::snprintf(line, sizeof line, "todo = %.0f, but the score matrix is missing\n", todo_v);
        {
            out_level_scope level(OUT_ERROR);
            out_text(line);
        }
        out_flush();
        return void(sb_fail(3498));
    }
    tl_matrix* ll = tl_arg(argc, 4);
    // A score that is given but not wanted is passed on as null, so its type and size are not
    // checked.
    if (!sb_ll_score(M, ll, todo ? score : nullptr, M.nobs, M.a)) return;
    if (todo)
        if (int32_t e = ss_check_score_members(M, M.a, S.w)) return void(sb_fail(e));
    if (int32_t e = ss_check_aliases(M, S, ll, todo ? score : nullptr, todo ? M.a : 0)) return void(sb_fail(e));
    // The count is saved before the record's integer copy may be zeroed for a run without scores;
    // the completion takes its number of scores from this saved value.
    const int32_t stored_npar = M.npar;
    if (!todo) M.npar = 0;
    ss_run_work W;
    // Sizing the work before dinit is copied means that running out of memory here leaves the
    // structure's dres and dchol members unreplaced.
    if (!W.size(M, S, todo)) return;
    if (ss_completes(M) && !sb_copy_dinit(M, true)) return;
    double* lld = static_cast<double*>(ll->data);
    double* scd = todo ? static_cast<double*>(score->data) : nullptr;
    int rc = ss_filter_run(M, S, todo, lld, scd, M.a, W);
    // The completion works on the results the filter left in ll, score and the diffuse matrices,
    // so it is skipped once the run has failed.
    if (rc == 0 && ss_completes(M)) rc = sb_complete(M, lld, todo ? stored_npar : 0, scd, M.a, W);
    // A kernel returns 1 for both kinds of failure. With tl_errcode set it is an error and no
    // result is stored; without it the 1 becomes the result.
    if (tl_errcode) return;
    tl_result_real(argc, rc ? 1.0 : 0.0);
}

// _kf_update_u(model, state, y [, x])
void bi_kf_update_u(int32_t argc)
{
    tl_bi_begin("_kf_update_u()");
    tl_errcode = 0;
    ss_model M;
    kf_state S;
    if (!sb_records(argc, false, M, S)) return;
    void* ya = tl_arg_any(argc, 3);
    if (!tl_test_matrix(ya)) return;
    auto* y = static_cast<tl_matrix*>(ya);
    if (!tl_test_real(y)) return;
    if (y->u1 != M.k || y->u2 != 1) return void(sb_fail(3200));
    // y and the inputs may be views, so they are read element by element into packed vectors, the
    // form kf_step expects.
    std::vector<double> yv(size_t(std::max(M.k, 0))), xp;
    for (int32_t i = 0; i < M.k; ++i) yv[size_t(i)] = tl_real_at(y, i);
    if (M.p > 0) {
        // The inputs are part of the step: without them the call is
        // incomplete.
        if (!tl_arg_given(argc, 4)) return void(sb_fail(3001));
        void* xa = tl_arg_any(argc, 4);
        if (!tl_test_matrix(xa)) return;
        auto* x = static_cast<tl_matrix*>(xa);
        if (!tl_test_real(x)) return;
        if (x->u1 != M.p || x->u2 != 2) return void(sb_fail(3200));
        // x is p x 2 with the times t and t+1 as columns, so its row-major order is already the
        // pair layout of kf_step. With p = 3, element 5 is input 2 at t+1.
        xp.resize(size_t(2) * M.p);
        for (int64_t l = 0; l < 2 * int64_t(M.p); ++l) xp[size_t(l)] = tl_real_at(x, l);
    }
    kf_qr qr;
    // The k + m columns are those of [Z' T'], which the step factors.
    if (!qr.open(M.k + M.m)) return;
    const int rc = kf_step(M, S, yv.data(), M.p > 0 ? xp.data() : nullptr, qr);
    qr.close();
    if (tl_errcode) return;
    tl_result_real(argc, rc ? 1.0 : 0.0);
}

// The first 2n runs of a batch: a pointer matrix (3257) with at least 2n
// elements (3200), each a pointer column of `entries` (3257, 3200).
bool sb_runs(tl_matrix* runs, tl_matrix* nm, int32_t entries, int64_t* n, std::vector<void**>* out)
{
    if (!tl_test_matrix(runs)) return false;
    if (runs->cu2 != TL_POINTER) return sb_fail(3257);
    // Resolves one run to its member pointers without copying them. Functions are ruled out before
    // the cast, as they are not matrices.
    auto run_at = [&](int64_t i, void*** members) {
        void* r = static_cast<void**>(runs->data)[i];
        if (!r || tl_is_function(r) || static_cast<tl_matrix*>(r)->cu2 != TL_POINTER) return sb_fail(3257);
        auto* rv = static_cast<tl_matrix*>(r);
        if (rv->u1 != entries || rv->u2 != 1) return sb_fail(3200);
        *members = static_cast<void**>(rv->data);
        return true;
    };
    void** first = nullptr;
    if (int64_t(runs->u1) * runs->u2 < 1) return sb_fail(3200);
    // Run 0 is checked before n is looked at, so when both are wrong the code of the run is the
    // one reported.
    if (!run_at(0, &first)) return false;
    if (!tl_test_matrix(nm)) return false;
    if (!tl_test_scalar(nm) || !tl_test_real(nm)) return false;
    const double nv = sb_trunc(tl_real_at(nm, 0));
    // The upper limit also keeps 2n and the later casts of n to int32_t in range. An n of 2.7 was
    // cut to 2 and asks for 4 runs.
    if (!(nv >= 1 && nv <= 1e6)) return sb_fail(3300);
    *n = static_cast<int64_t>(nv);
    // Elements beyond the first 2n are allowed and ignored.
    if (int64_t(runs->u1) * runs->u2 < 2 * *n) return sb_fail(3200);
    out->assign(size_t(2 * *n), nullptr);
    (*out)[0] = first;
    for (int64_t i = 1; i < 2 * *n; ++i)
        if (!run_at(i, &(*out)[size_t(i)])) return false;
    return true;
}

// A null pointer and a function both give null, which the callers report as 3102.
tl_matrix* sb_entry(void** run, int32_t i)
{
    void* v = run[i];
    return v && !tl_is_function(v) ? static_cast<tl_matrix*>(v) : nullptr;
}

// Everything one run of a batch needs. ll and score are borrowed from the caller's matrices; only
// the private diffuse copies are owned, and the destructor frees them on every early return as
// well.
struct sb_run {
    ss_model M;
    kf_state S;
    ss_run_work W;
    tl_matrix* ll = nullptr;
    tl_matrix* score = nullptr;
    int32_t stored_npar = 0;
    ~sb_run() { sb_free_private(M); }
};

// _ss_hessian_u(runs, n)
void bi_ss_hessian_u(int32_t argc)
{
    tl_bi_begin("_ss_hessian_u()");
    tl_errcode = 0;
    int64_t n = 0;
    std::vector<void**> runs;
    if (!sb_runs(tl_arg(argc, 1), tl_arg(argc, 2), 4, &n, &runs)) return;
    // The work inside sb_run can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<sb_run>> rec;
    try {
        rec.resize(runs.size());
        for (auto& r : rec) r = std::make_unique<sb_run>();
    } catch (const std::bad_alloc&) {
        return void(sb_fail(3900));
    }
    // Each run is unpacked and checked before any runs, and again just
    // before its own run: runs may share structures, and an earlier run's
    // collapse replaces and resizes their members.
    int32_t T0 = 0, w0 = 0, m0 = 0, k0 = 0;
    auto prepare = [&](size_t i, bool first) {
        sb_run& R = *rec[i];
        void** run = runs[i];
        tl_matrix* mo = sb_entry(run, 0);
        tl_matrix* so = sb_entry(run, 1);
        void** mm = nullptr;
        void** sm = nullptr;
        if (!mo || !so) return sb_fail(3102);
        if (int32_t e = ss_struct_members(mo, ssm::count, &mm)) return sb_fail(e);
        if (int32_t e = ss_model_parse(R.M, mm, true)) return sb_fail(e);
        // Run 0 sets the sizes the whole batch must share. They are needed at once, because the
        // state check below already uses m0 and k0.
        if (i == 0 && first) T0 = R.M.nobs, m0 = R.M.m, k0 = R.M.k;
        // Every model must have exactly n score parameters, so a batch for n = 3 is 6 runs with 3
        // score columns each.
        if (R.M.a != n) return sb_fail(3200);
        if (int32_t e = ss_struct_members(so, kfs::count, &sm)) return sb_fail(e);
        if (int32_t e = kf_state_parse(R.S, sm, m0, k0)) return sb_fail(e);
        if (i == 0 && first) w0 = R.S.w;
        else if (first && (R.S.w != w0 || R.M.m != m0 || R.M.k != k0 || R.M.nobs != T0)) return sb_fail(3200);
        if (int32_t e = ss_check_score_members(R.M, int32_t(n), R.S.w)) return sb_fail(e);
        R.ll = sb_entry(run, 2);
        R.score = sb_entry(run, 3);
        if (!R.ll || !R.score) return sb_fail(3102);
        if (!sb_ll_score(R.M, R.ll, R.score, T0, int32_t(n))) return false;
        if (int32_t e = ss_check_aliases(R.M, R.S, R.ll, R.score, int32_t(n))) return sb_fail(e);
        // Copying again in the second pass would overwrite the two pointers without freeing the
        // first pair.
        if (first && ss_completes(R.M) && !sb_copy_dinit(R.M, false)) return false;
        R.stored_npar = R.M.npar;
        return R.W.size(R.M, R.S, true);
    };
    for (size_t i = 0; i < runs.size(); ++i)
        if (!prepare(i, true)) return;
    bool any = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Run 0 needs no second check, as nothing has run since its first.
        if (i > 0 && !prepare(i, false)) return;
        sb_run& R = *rec[i];
        auto* lld = static_cast<double*>(R.ll->data);
        auto* scd = static_cast<double*>(R.score->data);
        int rc = ss_filter_run(R.M, R.S, true, lld, scd, int32_t(n), R.W);
        if (rc == 0 && ss_completes(R.M)) rc = sb_complete(R.M, lld, R.stored_npar, scd, int32_t(n), R.W);
        if (tl_errcode) return;
        // A numerical failure is remembered and the remaining runs still go ahead; only an error
        // code ends the batch early.
        any = any || rc != 0;
    }
    tl_result_real(argc, any ? 1.0 : 0.0);
}

// The moment residuals' own checks: m, q >= 1 (3300); z0 real m x 1 and
// F real c x 1, both arrays (3253, 3103, 3200).
bool sb_moment_args(const ss_model& M, tl_matrix* F, tl_matrix* z0, int64_t c)
{
    if (!sb_out_array(F) || !sb_out_array(z0)) return false;
    // z0 is overwritten with the running mean, so it must be a writable array of exactly m values.
    if (z0->u1 != M.m || z0->u2 != 1) return sb_fail(3200);
    if (M.m < 1 || M.q < 1) return sb_fail(3300);
    if (F->u1 != c || F->u2 != 1) return sb_fail(3200);
    return true;
}

// _ss_F_u(model, F, z0)
void bi_ss_F_u(int32_t argc)
{
    tl_bi_begin("_ss_F_u()");
    tl_errcode = 0;
    void** mm = nullptr;
    ss_model M;
    if (int32_t e = ss_struct_members(tl_arg(argc, 1), ssm::count, &mm)) return void(sb_fail(e));
    if (int32_t e = ss_model_parse(M, mm, true)) return void(sb_fail(e));
    tl_matrix* F = tl_arg(argc, 2);
    tl_matrix* z0 = tl_arg(argc, 3);
    const int64_t c = ss_moment_count(M.k, M.m, M.nobs);
    if (!sb_moment_args(M, F, z0, c)) return;
    std::vector<double> work;
    try {
        // The scratch size follows the larger of m and k, plus p for the inputs: m = 3, k = 2, p =
        // 1 gives (4 * 3 + 4) * 3 + 1 = 49 doubles.
        work.assign(size_t(4 * std::max(M.m, M.k) + 4) * std::max(M.m, M.k) + size_t(std::max(M.p, 0)), 0.0);
    } catch (const std::bad_alloc&) {
        return void(sb_fail(3900));
    }
    ss_moment_resid(M, c, static_cast<double*>(F->data), 2 * M.m, static_cast<double*>(z0->data), work);
    tl_result_empty(argc);
}

// _ss_nls_omp(runs, n)
void bi_ss_nls_omp(int32_t argc)
{
    tl_bi_begin("_ss_nls_omp_u()");
    tl_errcode = 0;
    int64_t n = 0;
    std::vector<void**> runs;
    if (!sb_runs(tl_arg(argc, 1), tl_arg(argc, 2), 3, &n, &runs)) return;
    std::vector<ss_model> M(runs.size());
    std::vector<tl_matrix*> F(runs.size()), z0(runs.size());
    int64_t c = 0;
    int32_t m0 = 0;
    // All runs are checked before the first one is computed, so a bad argument in a later run
    // leaves every F and z0 unwritten.
    for (size_t i = 0; i < runs.size(); ++i) {
        void** mm = nullptr;
        tl_matrix* mo = sb_entry(runs[i], 0);
        if (!mo) return void(sb_fail(3102));
        if (int32_t e = ss_struct_members(mo, ssm::count, &mm)) return void(sb_fail(e));
        if (int32_t e = ss_model_parse(M[i], mm, true)) return void(sb_fail(e));
        if (i == 0) {
            if (M[0].m < 1 || M[0].q < 1) return void(sb_fail(3300));
            c = ss_moment_count(M[0].k, M[0].m, M[0].nobs);
            m0 = M[0].m;
        }
        // A run lists z0 before F, the reverse of the argument order of _ss_F_u.
        z0[i] = sb_entry(runs[i], 1);
        F[i] = sb_entry(runs[i], 2);
        if (!z0[i] || !F[i]) return void(sb_fail(3102));
        if (!sb_out_array(z0[i]) || !sb_out_array(F[i])) return;
        if (z0[i]->u1 != m0 || z0[i]->u2 != 1 || F[i]->u1 != c || F[i]->u2 != 1) return void(sb_fail(3200));
        // A run of other sizes would write past its F.
        if (ss_moment_count(M[i].k, M[i].m, M[i].nobs) != c || M[i].m != m0) return void(sb_fail(3200));
        if (M[i].q < 1) return void(sb_fail(3300));
    }
    std::vector<double> work;
    bool any = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        try {
            // Only m and the moment count are held equal across runs, so the scratch is sized from
            // each run's own k and p and zeroed again.
            work.assign(size_t(4 * std::max(M[i].m, M[i].k) + 4) * std::max(M[i].m, M[i].k) + size_t(std::max(M[i].p, 0)), 0.0);
        } catch (const std::bad_alloc&) {
            return void(sb_fail(3900));
        }
        if (ss_moment_resid(M[i], c, static_cast<double*>(F[i]->data), 2 * M[i].m,
                            static_cast<double*>(z0[i]->data), work))
            any = true;
    }
    tl_result_real(argc, any ? 1.0 : 0.0);
}

// _solvelower_u(A, B, X [, rank [, tol [, d]]])
void bi_solvelower_u(int32_t argc)
{
    tl_bi_begin("_solvelower_u()");
    void* Aa = tl_arg_any(argc, 1);
    if (!tl_test_matrix(Aa)) return;
    auto* A = static_cast<tl_matrix*>(Aa);
    if (!tl_test_square(A)) return;
    void* Ba = tl_arg_any(argc, 2);
    void* Xa = tl_arg_any(argc, 3);
    if (!tl_test_matrix(Ba) || !tl_test_matrix(Xa)) return;
    auto* B = static_cast<tl_matrix*>(Ba);
    auto* X = static_cast<tl_matrix*>(Xa);
    if (A->cu2 != B->cu2 || A->cu2 != X->cu2) return void(sb_fail(3200));
    // The slots hold rank, tol and d in this order, argument 4 going to slot 0. With at most six
    // arguments i - 4 stays inside the array.
    tl_matrix* opt[3] = {nullptr, nullptr, nullptr};
    for (int32_t i = 4; i <= argc; ++i) {
        void* o = tl_arg_any(argc, i);
        if (!tl_test_matrix(o)) return;
        auto* om = static_cast<tl_matrix*>(o);
        if (!tl_test_scalar(om) || !tl_test_real(om)) return;
        opt[i - 4] = om;
    }
    const int32_t n = A->u1, c = B->u2;
    if (B->u1 != n) return void(sb_fail(3200));
    if (A->cu2 != TL_REAL && A->cu2 != TL_COMPLEX) return void(sb_fail(3250));
    // The product below indexes the data of A and B directly, which needs plain storage.
    if (A->cu3 != 0 || B->cu3 != 0) return void(sb_fail(3103));
    // The rank is written into the caller's matrix in place, so that scalar must be an array too.
    if (opt[0] && !tl_test_array(opt[0])) return;
    const double tol = opt[1] ? tl_real_at(opt[1], 0) : 0;
    // The inversion works in place, so it gets a copy and A keeps its values.
    tl_matrix* L = tl_dup(A);
    if (!L) return void(sb_fail(3900));
    int32_t rank = 0;
    if (int32_t e = tlb_invlower_apply(L, tol, opt[2], &rank)) {
        tl_free_matrix(L);
        return void(sb_fail(e));
    }
    // B may be X: the product goes to a fresh block first.
    const bool cx = A->cu2 == TL_COMPLEX;
    const int64_t nc = int64_t(n) * c;
    std::vector<double> out;
    try {
        // Complex data holds all real parts first and then all imaginary parts. For a 2 x 3
        // result, element (1,0) has its real part at 3 and its imaginary part at 6 + 3 = 9.
        out.assign(size_t(nc) * (cx ? 2 : 1), 0.0);
    } catch (const std::bad_alloc&) {
        tl_free_matrix(L);
        return void(sb_fail(3900));
    }
    const auto* l = static_cast<const double*>(L->data);
    const auto* b = static_cast<const double*>(B->data);
    const int64_t nn = int64_t(n) * n;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < c; ++j) {
            double re = 0, im = 0;
            // The inverse is lower-triangular, so the sum stops at the diagonal and whatever lies
            // above it in L is never read.
            for (int32_t q = 0; q <= i; ++q) {
                const double lr = l[int64_t(i) * n + q], br = b[int64_t(q) * c + j];
                if (!cx) {
                    re += lr * br;
                    continue;
                }
                const double li = l[nn + int64_t(i) * n + q], bi = b[nc + int64_t(q) * c + j];
                // The complex product in parts: (1 + 2i)(3 + 4i) adds 3 - 8 = -5 to re and 4 + 6 =
                // 10 to im.
                re += lr * br - li * bi;
                im += lr * bi + li * br;
            }
            out[size_t(int64_t(i) * c + j)] = re;
            if (cx) out[size_t(nc + int64_t(i) * c + j)] = im;
        }
    tl_free_matrix(L);
    // When X is also B, this may invalidate b, so the product has to be complete by now. L is
    // already freed, and a failed resize can simply return.
    if (tl_resize(X, A->cu2, 0, n, c)) return;
    // With n or c of 0 the vector may have a null data pointer, which memcpy must not be given
    // even for zero bytes.
    if (!out.empty()) std::memcpy(X->data, out.data(), sizeof(double) * out.size());
    // The rank is stored last, so a call that fails earlier leaves the caller's value alone.
    if (opt[0]) static_cast<double*>(opt[0]->data)[0] = rank;
    tl_result_empty(argc);
}

// The last two counts of a row are the fewest and most arguments: 3 and 6 for _solvelower_u, whose
// rank, tol and d are optional. A handler that gains an argument needs its row changed too.
constexpr tlb_row ssm_rows[] = {
    {"_kf_update_u", 546, bi_kf_update_u, 1, 1, 3, 4},
    {"_solvelower_u", 548, bi_solvelower_u, 0, 0, 3, 6, TLB_VIEWS_AS_ARRAYS},
    {"_ss_evalfilter_u", 549, bi_ss_evalfilter_u, 1, 1, 4, 5},
    {"_ss_F_u", 550, bi_ss_F_u, 0, 0, 3, 3},
    {"_ss_hessian_u", 561, bi_ss_hessian_u, 1, 1, 2, 2},
    {"_ss_nls_omp", 590, bi_ss_nls_omp, 1, 1, 2, 2},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole program.
std::span<const tlb_row> tlb_ssm_rows() { return ssm_rows; }
