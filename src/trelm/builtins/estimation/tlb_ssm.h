// State-space models in the matrix language: the model and filter-state
// records that library code builds as structures and the kernels read by
// member position, the square-root Kalman step, the filter run with its
// diffuse collapse, the analytic scores and the completion of the
// likelihood. The handlers of the built-ins are in tlb_ssm_builtins.cpp.
//
// All matrices are row-major doubles. Every kernel that can fail
// numerically returns 1 (0 on success); a failing matrix service leaves its
// error code in tl_errcode.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"

std::span<const tlb_row> tlb_ssm_rows();

// Member positions of the model record (at least 57 members, -99 at 56).
namespace ssm {
enum : int32_t {
    mode = 0, npar = 2, llconst = 3, tol = 4, nobs = 5, nstate = 6, ndep = 7, nexog = 8, nsdist = 9, nmerr = 10,
    dprior = 11, dres = 14, trflag = 15, covform = 16, Tmat = 17, Cmat = 18, Rmat = 19, Zmat = 20, Dmat = 21,
    Psimat = 22, Sigs = 23, Sige = 24, ndiffuse = 25, Hfac = 26, Gfac = 27, Qmat = 28, Emat = 29, ptable = 30,
    dsd = 31, dchol = 32, ydata = 33, xdata = 34, dinit = 35, dstate = 36, dpmat = 37, dsdd = 38, dindex = 39,
    blockcov = 40, blk1 = 41, blk2 = 42, nblk1 = 43, nblk2 = 44, Lsigs = 47, Lsige = 48, dprior_m = 49,
    dprior_d = 51, dend = 52, sigma2 = 53, ssr = 54, dssr = 55, mark = 56, count = 57
};
}
// Member positions of the filter-state record (at least 19, -99 at 18).
namespace kfs {
enum : int32_t {
    augmented = 0, t = 1, logdetf = 2, Ffac = 3, Pfac = 4, gain = 5, pre = 6, post = 7, FiZ = 8, Fmat = 9,
    Pprev = 10, Pmat = 11, vt = 12, yt = 13, zt = 14, zt1 = 15, et = 16, cleanthr = 17, mark = 18, count = 19
};
}

// The unpacked model: member objects, the data of the real arrays among
// them (null otherwise), integer copies of the counts.
struct ss_model {
    void** mem = nullptr;
    tl_matrix* obj[ssm::count] = {};
    double* dat[ssm::count] = {};
    int32_t mode = 0, npar = 0, nobs = 0, m = 0, k = 0, p = 0, q = 0, r = 0, dprior = 0, d = 0, a = 0, dend = 0;
    double llconst = 0, tol = 0;
    double scale = 0, ssr_acc = 0, spare = 0;  // concentrated scale, sum of squares, spare
    // The receivers of the collapse results: members 14 and 32, or copies
    // private to one run of a batch.
    tl_matrix* dres = nullptr;
    tl_matrix* dchol = nullptr;
    bool private_diffuse = false;

    void refresh();
    int32_t rows(int32_t pos) const { return obj[pos] ? obj[pos]->u1 : 0; }
    int32_t cols(int32_t pos) const { return obj[pos] ? obj[pos]->u2 : 0; }
    // Entry j of a pointer-vector member (null when absent or not a matrix).
    tl_matrix* entry(int32_t pos, int32_t j) const;
};

struct kf_state {
    void** mem = nullptr;
    tl_matrix* obj[kfs::count] = {};
    double* dat[kfs::count] = {};
    int32_t t = 0, augmented = 0, w = 1;
    double cleanthr = 0, logdetf = 0;

    void refresh();
};

// The first instance's members of a structure argument with at least
// min_rows members: 0, or 3259 (not a structure), 3257 (instance not of
// pointers), 3200 (too few members or more than one column).
int32_t ss_struct_members(const tl_matrix* arg, int32_t min_rows, void*** members);
// Unpacks a model instance (codes: 3001 wrong layout mark, 3102, 3253,
// 3205, 3204, 3200, 3103 for a system matrix that is a view). The record
// is filled even when a check fails.
int32_t ss_model_parse(ss_model& out, void** members, bool check_data);
int32_t kf_state_parse(kf_state& out, void** members, int32_t m, int32_t k);

// The QR work objects of the step; they live for a whole run.
struct kf_qr {
    tl_matrix* tau = nullptr;
    tl_matrix* piv = nullptr;
    std::vector<double> buf;  // the step's own scratch
    std::vector<double> ut;   // [Z' T'] of the step
    kf_qr() = default;
    kf_qr(const kf_qr&) = delete;
    kf_qr& operator=(const kf_qr&) = delete;
    bool open(int32_t cols);  // false after 3900
    void close();
    ~kf_qr() { close(); }
};

// One square-root step for the observation y (k values) and the input
// pairs xp (x(t)[j], x(t+1)[j] at 2j, 2j+1; null when p is 0).
int kf_step(ss_model& M, kf_state& S, const double* y, const double* xp, kf_qr& qr);

// The score recursions' own work (tlb_ssm_score.cpp).
struct ss_score_work;
void ss_score_work_free(ss_score_work* w);

// The per-run work of the filter, sized by ss_run_work::size.
struct ss_run_work {
    ss_score_work* sw = nullptr;
    ss_run_work() = default;
    ss_run_work(const ss_run_work&) = delete;
    ss_run_work& operator=(const ss_run_work&) = delete;
    ~ss_run_work() { ss_score_work_free(sw); }
    std::vector<double> S;     // 2 w^2: accumulated and current cross-products
    std::vector<double> ybuf;  // k
    std::vector<double> xp;    // 2p
    std::vector<double> work;  // collapse and completion
    kf_qr qr;
    bool size(const ss_model& M, const kf_state& S, bool scores);  // false after 3900
};

// Score recursions: prepare the parameters' system-matrix derivatives
// (false after 3900), one step's derivatives (1 when a diffuse index is
// out of range), the derivatives of the collapse.
bool ss_score_prepare(ss_model& M, kf_state& S, ss_run_work& W);
int ss_score_step(ss_model& M, kf_state& S, ss_run_work& W, const double* xp, double* score, int32_t scorecols);
void ss_score_collapse(ss_model& M, kf_state& S, ss_run_work& W, const double* L, const double* u, const double* X,
                       const int32_t* idx);

// The whole run from the state's clock; ll holds T entries (modes 0 and
// 1) or one (mode 2), score T x scorecols or 1 x scorecols.
int ss_filter_run(ss_model& M, kf_state& S, bool todo, double* ll, double* score, int32_t scorecols,
                  ss_run_work& W);
// The completions after a successful run.
int ss_concentrate(ss_model& M, double* ll, int32_t nscore, double* score, int32_t scorecols, ss_run_work& W);
int ss_diffuse_correct(ss_model& M, double* ll, int32_t nscore, double* score, int32_t scorecols, ss_run_work& W);
// Whether the handlers complete the likelihood (and copy dinit first).
inline bool ss_completes(const ss_model& M) { return M.mode == 1 || M.mode == 2 || (M.mode == 0 && M.dprior == 0); }

// The shape checks of the derivative members when scores are wanted: 0 or
// 3200.
int32_t ss_check_score_members(const ss_model& M, int32_t n, int32_t w);
// The collapse resizes the state derivatives (dstate entries) and the
// diffuse results in place: an entry that is also another object of the run
// (a member of either record, another derivative entry, ll or score), or ll
// or score being a diffuse result member, would leave a stale array behind.
// 0, or 3200.
int32_t ss_check_aliases(const ss_model& M, const kf_state& S, const tl_matrix* ll, const tl_matrix* score,
                         int32_t n);

// Moment residuals for starting values: F (c values) for the model, z0
// (m values) the initial state mean, overwritten by the running mean.
int64_t ss_moment_count(int64_t k, int64_t m, int64_t T);
int ss_moment_resid(ss_model& M, int64_t c, double* F, int32_t h, double* z0, std::vector<double>& work);

// Back substitution U X = B with the tolerance rule of the solves.
void ss_solve_upper(int32_t n, int32_t ncol, const double* U, int32_t ldu, const double* B, int32_t ldb, double tol,
                    double* X, int32_t ldx);
// Sum of log|a_ii| over n diagonal entries, skipping those not above the
// smallest normal double.
double ss_logdet_tri(int32_t n, const double* a, int32_t lda);
// A Householder QR of a row-major rows x cols array in place, the same
// reflectors as LAPACK's unpivoted one; R in the upper triangle.
void ss_small_qr(int32_t rows, int32_t cols, double* A);
