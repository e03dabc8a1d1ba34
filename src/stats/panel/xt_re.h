// Random-effects panel likelihoods: a normal random intercept per panel,
// integrated by Gauss-Hermite quadrature (ordinary, or recentred and
// rescaled per panel), for probit, logit, complementary log-log, Poisson
// and interval regression, and in closed form for linear regression; the
// exact gradient and negative Hessian of each panel's contribution, the
// coarse search for a starting variance, and the maximiser's evaluator.
//
// The sample is gathered once into memory (regressor block, outcomes,
// linear predictor, signs) and the panels are runs of rows; nothing is
// allocated per observation, and wide loops run over fixed blocks of
// panels combined in order, so results do not depend on the thread count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ml_settings;

enum xt_family : int32_t {
    XT_PROBIT = 1,
    XT_LOGIT = 2,
    XT_CLOGLOG = 3,
    XT_POISSON = 4,
    XT_REGRESS = 5,
    XT_INTREG = 6,
};

// The working record of one random-effects command.
struct xt_re_ctx {
    int32_t family = XT_PROBIT;
    int32_t K = 0;          // regressor columns (the constant not counted)
    int32_t m = 0;          // index of the first variance parameter
    int32_t nparm = 0;      // parameters in all
    bool constant = true;
    int32_t quad = 12;      // quadrature points
    std::vector<double> a, om;  // abscissas and weights (om sums to sqrt(pi))

    // The sample: row r of every column is one observation.
    int64_t rows = 0;
    std::vector<double> X;        // rows x K, row-major
    std::vector<double> y, y2;    // outcome (lower bound), upper bound; Poisson: lngamma(y + 1)
    std::vector<double> ctype;    // censoring type (interval regression)
    std::vector<double> off;      // offset, empty without one
    std::vector<double> xb;       // linear predictor, offset included
    std::vector<int8_t> q;        // +1 where the outcome is not 0, else -1
    std::vector<int64_t> pbeg;    // panel p covers rows pbeg[p] .. pbeg[p+1]-1
    std::vector<double> pw;       // panel weight (at its first observation)
    std::vector<double> plog;     // panel log scale, empty without one

    bool xb_stale = false;        // the linear predictor no longer matches b
    int32_t ncd = 0;              // panels floored in the last evaluation
    bool ll0_given = false;
    double ll_0 = 0;

    int64_t npanels() const { return pbeg.empty() ? 0 : static_cast<int64_t>(pbeg.size()) - 1; }
    double x(int64_t r, int32_t j) const
    {
        return j < K ? X[static_cast<size_t>(r) * static_cast<size_t>(K) + static_cast<size_t>(j)] : 1.0;
    }
};

// n-point Gauss-Hermite abscissas (decreasing, mirrored exactly) and
// weights. 0, 801 when a root does not converge, or the break flag.
int32_t xt_gauss_hermite(int32_t n, std::vector<double>& a, std::vector<double>& w);

// d log Phi(q x) / dx for q = +1 or -1, finite far in the lower tail.
double xt_normal_ratio(int32_t q, double x);

// Panels of rows [0, rows) split where id changes (exact equality).
void xt_panels_from_ids(xt_re_ctx& c, const std::vector<double>& id);

// xb = offset + X b + constant, and the signs, over every row.
void xt_re_linpred(xt_re_ctx& c, const double* b);

// How one panel's quadrature is formed.
struct xt_quad_mode {
    bool adaptive = false;
    double s = 1, c = 0;     // the panel's scale and location (adaptive)
    bool floor = false;      // underflow floors L at 1e-307 (else lnf missing)
    bool poisson_floor = false;
};

// Panel p at b: *ll receives its log likelihood (l + ln(L /
// sqrt(pi)) ordinary, l + ln L adaptive, l the panel's log scale), or the
// system missing value; with derivs, w times its gradient is added to g
// and w times its negative Hessian to the upper triangle of H (row stride
// ld). Returns 0, 1 when the panel was floored, 2 when it is missing.
int32_t xt_quad_panel(const xt_re_ctx& c, const double* b, int64_t p, bool derivs, const xt_quad_mode& mode,
                      double* ll, double* g, double* H, int32_t ld);

// The panel's contribution in closed form (linear regression), likewise;
// a missing outcome or linear predictor leaves *ll missing and adds nothing.
void xt_regress_panel(const xt_re_ctx& c, const double* b, int64_t p, bool derivs, double* ll, double* g,
                      double* H, int32_t ld);

// The log likelihood at rho with the coefficients fixed (the linear
// predictor current): 0, 430 after its message, or the break flag.
int32_t xt_rho_ll(xt_re_ctx& c, double rho, double* out);
// The coarse search for rho over 0, .1, ..., .8 (lines shown with log):
// 0 or the code of the failing evaluation.
int32_t xt_rho_start(xt_re_ctx& c, bool log, const char* crit, double* rho);

// The maximiser's evaluator; s->extra points at the xt_re_ctx.
int32_t xt_re_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

// Sums over all panels at b: *ll the total (missing once a panel is),
// g += the gradient and H += the negative Hessian (upper triangle, row
// stride ld), the panels evaluated in fixed blocks combined in order. With
// scale and loc (one per panel) the adaptive rule; with pll each panel's
// log likelihood. c.ncd counts the floored panels. 0 or the break flag.
int32_t xt_re_sum(xt_re_ctx& c, const double* b, bool derivs, bool floor, const double* scale, const double* loc,
                  std::vector<double>* pll, double* ll, double* g, double* H, int32_t ld);
