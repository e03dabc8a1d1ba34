// The stage walk of design-based variance: for each sampling stage it cuts
// the observations, in processing order, into groups (strata nested in the
// units of the previous stage) and sampling units, and adds each group's
// between-unit variation of weighted score totals to the variance, with the
// small-sample factor, the finite-population correction and the treatment
// of single-unit groups. _ROBUST (rbst_compute) and the matrix language's
// _robust_work() and _svy() all walk through it; they differ only in what
// the parameters below say: where the order comes from, how a score is
// built, which weights count, how a group is centred, how its factor is
// formed (by the built-in rules or by the caller's own) and which codes
// report a bad FPC. The data are read through column readers, in place for
// arrays and through a caller's accessor otherwise, so the walk knows
// nothing of where they live.
#pragma once
#include <cstdint>

// A block of real columns read by (row, column): a row-major array in
// place, or through get. cols is 0 for an absent block.
struct svw_col {
    const double* d = nullptr;
    int32_t cols = 0;
    double (*get)(const void* src, int64_t r, int32_t j) = nullptr;
    const void* src = nullptr;
    bool given() const { return cols > 0; }
    double at(int64_t r, int32_t j) const { return d ? d[r * cols + j] : get(src, r, j); }
};

// A column written by row: an array in place, or through put.
struct svw_out {
    double* d = nullptr;
    void (*put)(void* dst, int64_t r, double x) = nullptr;
    void* dst = nullptr;
    bool given() const { return d || put; }
    void set(int64_t r, double x) const
    {
        if (d) d[r] = x;
        else put(dst, r, x);
    }
};

// Writes the score vector of observation r (0-based) into u; k is the
// observation's group, negative outside the subpopulation.
using svw_score_fn = void (*)(double* u, const void* ctx, int64_t r, int32_t k);

// A caller's own rule for a group, in place of the built-in one (empty
// groups, census, single units, the factor and the FPC): called after the
// group's first pass with n, its count of units (or observations, or
// weights), and r0, its first observation. 0 with the group's factor in *q
// (a group with q = 0 adds nothing), or a code that ends the walk.
using svw_group_fn = int32_t (*)(void* ctx, int32_t stage, double n, int64_t r0, double* q);
// Called on every observation of a group's first pass (first set for the
// group's first): 0, or a code that ends the walk.
using svw_row_fn = int32_t (*)(void* ctx, int64_t r, bool first);

// How a group's factor q is formed before the FPC.
enum class svw_factor : uint8_t {
    ratio,        // n / (n - 1) for n >= 2 when small_sample is set, else 1
    given,        // the per-observation value at the group's first row
    given_unit    // as given, but exactly 1.0 with n >= 2 gives (n - 1) / n
};

// How a group without strata at the first stage is centred.
enum class svw_centre : uint8_t {
    none,         // not centred
    grand,        // at the grand mean times W / n
    own           // at its own mean z / n
};

struct svw_walk {
    // The design.
    int64_t N = 0;
    int32_t k = 0;                   // length of a score vector
    int32_t stages = 0;
    const int32_t* order = nullptr;  // observation of each position, or null for natural order
    svw_col fpc, strata, units;
    const double* wt = nullptr;      // stage weight of each observation
    const int32_t* grp = nullptr;    // group of each observation, -1 outside
    svw_score_fn score = nullptr;
    const void* sctx = nullptr;
    double W = 0, Wsub = 0;
    const double* grand = nullptr;   // grand mean vector, when one was made

    // The rules.
    bool n_by_weight = false;        // where observations are the units, n sums their weights
                                     // (frequency weights) and a row's deviation carries its
                                     // weight in its factor
    bool n_weight_trunc = true;      // those weights are truncated first
    bool s_nonzero_only = false;     // with strata and no units, n counts only nonzero weights
    bool skip_zero_weight = false;   // zero weights add nothing to the sums
    const double* group_total = nullptr;  // when set, groups whose total is 0 are left out of the second pass
    bool whole_first_pass = false;   // the whole sample's first pass is walked even without
                                     // units or an FPC column
    svw_centre first_centre = svw_centre::none;
    double n_whole = 0;              // n of the whole sample when that first pass is skipped
    svw_factor factor = svw_factor::ratio;
    bool small_sample = true;
    const double* given = nullptr;   // per-observation factor for svw_factor::given*
    double mode = 1;                 // single-unit mode
    int32_t code_negative = 0, code_varies = 0, code_below = 0;
    // The caller's own group rule and row check. With a rule of its own a
    // caller gives no FPC column (the rule applies its correction, the row
    // check its checks), and the counts per stage, the counts for the
    // summary, the marker and the single-unit mode are not used.
    svw_group_fn group_rule = nullptr;
    svw_row_fn row_check = nullptr;
    void* rule_ctx = nullptr;
    // The arithmetic of a deviation: a group with strata is centred at its
    // total as n t - z (rather than as t - z / n), a row without units
    // carries its weight squared in the factor (each observation its own
    // unit, no centring), and the factor multiplies the later element of a
    // pair: (x d_j) d_i rather than (x d_i) d_j.
    bool centre_at_total = false;
    bool weight_squared = false;
    bool factor_later = false;
    // Break is looked for at every observation; else after each group's
    // first pass and after each stage only.
    bool poll_rows = false;

    // Work space, N or k or k x k doubles, owned by the caller.
    double* M = nullptr;
    double* u = nullptr;
    double* z = nullptr;
    double* ubar = nullptr;
    double* dwork = nullptr;         // k doubles, with factor_later
    double* lab0 = nullptr;          // stage labels, when stages >= 2
    double* lab1 = nullptr;
    double* fpcprod = nullptr;       // FPC product per observation, when an FPC matrix is given

    // Outputs.
    double* V = nullptr;             // k x k, upper triangle added to
    double* nstrata = nullptr;       // per stage
    double* nsingle = nullptr;
    double* ncensus = nullptr;
    svw_out marker;                  // sample marker, when given

    // Counts for the summary.
    double empty_obs = 0, empty_wt = 0, units1 = 0;
    int32_t strata1 = 0, empty_strata = 0;
    bool single_seen = false;
};

// Walks every stage. Gives 0, 1 after Break, one of the three FPC codes of
// w, or a code of the caller's rule.
int32_t svw_walk_stages(svw_walk& w);

// M(i, j) += x * (a_i - b_i) * (a_j - b_j) for i <= j < k when x > 0, the
// factor taken with the earlier element of the pair.
void svw_outer_add(int32_t k, const double* a, const double* b, double* M, double x);
// The same with the factor taken with the later element, (x d_j) d_i, the
// products x d_j formed once in work (k doubles).
void svw_outer_add_later(int32_t k, const double* a, const double* b, double* M, double x, double* work);

// p[0..count-1] := x; nothing for count <= 0.
void svy_fill(double* p, int64_t count, double x);
// y[i] += a * x[i] for i < count.
void svy_axpy(double* y, const double* x, int64_t count, double a);
// y[i] := a * x[i] for i < count.
void svy_scale_copy(double* y, const double* x, int64_t count, double a);
