// The stage walk shared by the design-variance kernels _robust_work() and
// _svy(). For each sampling stage it cuts the observations, in processing
// order, into groups (strata nested in the units of the previous stage) and
// sampling units, and adds each group's between-unit variation of weighted
// score totals to the variance, with the small-sample factor, the
// finite-population correction and the treatment of single-unit groups.
// The two kernels differ only in what the parameters below say: where the
// order comes from, how a score is built, which weights count, how a group's
// factor is formed and which codes report a bad FPC.
#pragma once
#include <cstdint>

#include "trelm/builtins/tlb_variance.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

// A real argument read by (row, column): arrays directly, views through the
// view accessor. cols is 0 for an absent argument (0 rows).
struct vk_col {
    const tl_matrix* m = nullptr;
    const double* d = nullptr;
    int32_t cols = 0;
    void set(const tl_matrix* v)
    {
        m = v;
        cols = v->u1 > 0 ? v->u2 : 0;
        d = v->cu3 == 0 ? static_cast<const double*>(v->data) : nullptr;
    }
    bool given() const { return cols > 0; }
    double at(int64_t r, int32_t j) const
    {
        return d ? d[r * cols + j] : tl_view_get_real(m, static_cast<int32_t>(r), j);
    }
};

// Writes the score vector of observation r (0-based) into u; k is the
// observation's group, negative outside the subpopulation.
using vk_score_fn = void (*)(double* u, const void* ctx, int64_t r, int32_t k);

// How a group's factor q is formed before the FPC.
enum class vk_factor : uint8_t {
    ratio,        // n / (n - 1) for n >= 2 when small_sample is set, else 1
    given,        // the per-observation value at the group's first row
    given_unit    // as given, but exactly 1.0 with n >= 2 gives (n - 1) / n
};

// How a group without strata at the first stage is centred.
enum class vk_centre : uint8_t {
    none,         // not centred
    grand,        // at the grand mean times W / n
    own           // at its own mean z / n
};

struct vk_walk {
    // The design.
    int64_t N = 0;
    int32_t k = 0;                   // length of a score vector
    int32_t stages = 0;
    const int32_t* order = nullptr;  // observation of each position, or null for natural order
    vk_col fpc, strata, units;
    const double* wt = nullptr;      // stage weight of each observation
    const int32_t* grp = nullptr;    // group of each observation, -1 outside
    vk_score_fn score = nullptr;
    const void* sctx = nullptr;
    double W = 0, Wsub = 0;
    const double* grand = nullptr;   // grand mean vector, when one was made

    // The rules.
    bool n_by_weight = false;        // O and S: n sums truncated weights (frequency weights)
    bool s_nonzero_only = false;     // S: n counts only observations with a nonzero weight
    bool skip_zero_weight = false;   // zero weights add nothing to the sums
    const double* group_total = nullptr;  // when set, groups whose total is 0 are left out of the second pass
    bool whole_first_pass = false;   // O at stage 0 walks its first pass even without an FPC column
    vk_centre first_centre = vk_centre::none;
    double n_whole = 0;              // n of the whole sample when that first pass is skipped
    vk_factor factor = vk_factor::ratio;
    bool small_sample = true;
    const double* given = nullptr;   // per-observation factor for vk_factor::given*
    double mode = 1;                 // single-unit mode
    int32_t code_negative = 0, code_varies = 0, code_below = 0;

    // Work space, N or k or k x k doubles, owned by the caller.
    double* M = nullptr;
    double* u = nullptr;
    double* z = nullptr;
    double* ubar = nullptr;
    double* lab0 = nullptr;          // stage labels, when stages >= 2
    double* lab1 = nullptr;
    double* fpcprod = nullptr;       // FPC product per observation, when an FPC matrix is given

    // Outputs.
    double* V = nullptr;             // k x k, upper triangle added to
    double* nstrata = nullptr;       // per stage
    double* nsingle = nullptr;
    double* ncensus = nullptr;
    const tl_matrix* marker = nullptr;  // sample marker, or null

    // Counts for the summary.
    double empty_obs = 0, empty_wt = 0, units1 = 0;
    int32_t strata1 = 0, empty_strata = 0;
    bool single_seen = false;
};

// Walks every stage. Gives 0, 1 after Break (tl_errcode set), or one of the
// three FPC codes of w.
int32_t vk_walk_stages(vk_walk& w);

// With an FPC matrix (rows > 0): whether its first stage holds only ones,
// and fpcprod made as N ones. false when the buffer cannot be had.
bool vk_fpc_prepare(const vk_walk& w, const tl_matrix* fpc_m, int32_t N, vk_buf<double>& fpcprod, bool* fpc_ones);

// M(i, j) += x * (a_i - b_i) * (a_j - b_j) for i <= j < k when x > 0.
void vk_outer_add(int32_t k, const double* a, const double* b, double* M, double x);
