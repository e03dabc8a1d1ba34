// The numeric functions of the expression language as machine handlers.
// Most are one kernel call; the rest convert or test arguments first (the
// rounding family keeps a missing code, F and Ftail give . for any missing
// argument, normalden(x, s) scales by version) or take a variable number
// of arguments (max, min, round).
//
// Arguments lie with the first on top: a[-1] is the first as written,
// a[-n] the n-th; the result replaces the deepest one.
#include "interp/expr_ops_numeric.h"

#include "core/ibmfloat.h"
#include "core/missing.h"
#include "core/settings.h"
#include "interp/expr_eval.h"
#include "interp/expr_ops_kernels.h"
#include "numeric/convert.h"
#include "numeric/dist_beta.h"
#include "numeric/dist_beta_old.h"
#include "numeric/dist_binormal.h"
#include "numeric/dist_dunnett.h"
#include "numeric/dist_igaussian.h"
#include "numeric/dist_ncbeta.h"
#include "numeric/dist_noncentral.h"
#include "numeric/dist_srange.h"
#include "numeric/dist_weibull.h"
#include "numeric/elementary.h"
#include "numeric/bessel_poly.h"
#include "numeric/gamma.h"
#include "numeric/gammaderiv.h"
#include "numeric/gammadist.h"
#include "numeric/hypergeom.h"
#include "numeric/lnigammaden.h"
#include "numeric/normal.h"
#include "numeric/ratios.h"

namespace numeric_impl {

using namespace expr_kernels;

// ---- Optional leading parameters --------------------------------------------------------

// logistic(x), (s, x), (m, s, x): location 0 and scale 1 when left out.
template <f3 F>
int32_t logistic_x(expr_machine* m)
{
    m->num[-1] = F(0, 1, m->num[-1]);
    return 0;
}

template <f3 F>
int32_t logistic_sx(expr_machine* m)
{
    double* a = m->num;
    a[-2] = F(0, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// weibull(a, b, x): location 0 when left out.
template <f4 F>
int32_t weibull_abx(expr_machine* m)
{
    double* a = m->num;
    a[-3] = F(a[-1], a[-2], 0, a[-3]);
    m->num -= 2;
    return 0;
}

// ---- Conversions and rounding -----------------------------------------------------------

double to_float(double x)
{
    float f;
    num_double_to_float(&f, x);
    return num_float_to_double(&f);
}

// A missing argument comes back with its own code.
double trunc_keep(double x) { return mv_is_missing(x) ? x : num_trunc(x); }
double floor_keep(double x) { return mv_is_missing(x) ? x : num_floor(x); }
double ceil_keep(double x) { return mv_is_missing(x) ? x : -num_floor(-x); }

int32_t op_round(expr_machine* m)
{
    const int n = expr_operand(m);
    double* a = m->num;
    if (n == 1) {
        a[-1] = num_round(a[-1], 1);
        return 0;
    }
    a[-2] = num_round(a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// ---- Lists and piecewise functions -------------------------------------------------------

// The largest (Max) or smallest non-missing argument, visited from the first
// to the last; . when all are missing.
template <bool Max>
int32_t op_maxmin(expr_machine* m)
{
    const int n = expr_operand(m);
    double* a = m->num;
    double best = MV_SYS;
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        const double v = a[-i];
        if (mv_is_missing(v)) continue;
        if (!any || (Max ? v > best : v < best)) best = v;
        any = true;
    }
    a[-n] = best;
    m->num -= n - 1;
    return 0;
}

double mod_kernel(double x, double y)
{
    if (mv_is_missing(x) || mv_is_missing(y) || y <= 0) return MV_SYS;
    double r = x - y * num_floor(x / y);
    if (r < 0) r += y;
    return r;
}

// autocode(x, n, x0, x1): the first of the n - 1 inner partition points of
// [x0, x1], built by repeated addition, at or above x; x1 when none is.
double autocode(double x, double n, double x0, double x1)
{
    if (mv_is_missing(n) || n <= 0 || n >= 1000 || mv_is_missing(x0) || mv_is_missing(x1) || x0 >= x1) return MV_SYS;
    if (mv_is_missing(x)) return x;
    const int k = static_cast<int>(num_trunc(n));
    const double w = (x1 - x0) / n;
    double b = x0;
    for (int i = 1; i < k; ++i) {
        b += w;
        if (b >= x) return b;
    }
    return x1;
}

// ---- Distributions that test or convert before the kernel ----------------------------------

// F(df1, df2, f) and its relatives: . for any missing argument, else the
// kernel with the value first.
template <f3 F>
double f_value_first(double df1, double df2, double f)
{
    if (mv_is_missing(df1) || mv_is_missing(df2) || mv_is_missing(f)) return MV_SYS;
    return F(f, df1, df2);
}

double binomial_old(double n, double k, double p) { return dist_binomial_old(num_trunc(n), num_trunc(k), p); }
double binomial(double n, double k, double p) { return dist_binomial(num_floor(n), num_floor(k), p); }
double binomialtail(double n, double k, double p) { return dist_binomialtail(num_floor(n), num_floor(k), p); }

double invbinomial(double n, double k, double p)
{
    return set_version >= 1000 ? dist_invbinomial(n, k, p) : dist_invbinomial_v9(n, k, p);
}

double invt(double df, double p) { return set_version > 600 ? dist_invt(df, p) : dist_invtprob(p, df); }

// normalden(x, s) and lnnormalden(x, s): versions after 12.99 standardise x
// by s; older ones take x as it stands. The density kernel reads a missing
// x as a huge number (density 0), so a missing x is tested here.
double normalden_s(double x, double s)
{
    if (mv_is_missing(x) || mv_is_missing(s) || s <= 0) return MV_SYS;
    const double d = dist_normalden(set_version > 1299 ? x / s : x);
    return mv_is_missing(d) ? MV_SYS : d / s;
}

double lnnormalden_s(double x, double s)
{
    if (mv_is_missing(x) || mv_is_missing(s) || s <= 0) return MV_SYS;
    const double d = dist_lnnormalden(set_version > 1299 ? x / s : x);
    return mv_is_missing(d) ? MV_SYS : d - num_log(s);
}

struct binding {
    int opcode;
    expr_handler fn;
};

constexpr binding BINDINGS[] = {
    // conversions, rounding, lists
    {53, k1<to_float>},
    {72, k1<trunc_keep>},
    {196, k1<floor_keep>},
    {197, k1<ceil_keep>},
    {OPF_ROUND, op_round},
    {OPF_MAX, op_maxmin<true>},
    {OPF_MIN, op_maxmin<false>},
    {90, k2<mod_kernel>},
    {86, k4<autocode>},
    // elementary
    {105, k2<num_comb>},
    {106, k1<num_lnfactorial>},
    {235, k1<num_logit>},
    {236, k1<num_invlogit>},
    {237, k1<num_cloglog>},
    {238, k1<num_invcloglog>},
    {239, k1<num_tanh>},
    {240, k1<num_atanh>},
    {248, k2<num_atan2>},
    {360, k1<num_sinh>},
    {361, k1<num_asinh>},
    {362, k1<num_cosh>},
    {363, k1<num_acosh>},
    {241, k1<num_hyp2f1_third>},
    // normal
    {141, k2<normalden_s>},
    {218, k3<dist_normalden_ms>},
    {253, k1<dist_lnnormal>},
    {254, k1<dist_lnnormalden>},
    {255, k2<lnnormalden_s>},
    {256, k3<dist_lnnormalden_ms>},
    {174, k3<dist_eabsk>},
    // chi-squared and gamma
    {14, k2_swapped<dist_chi2tail_old>},
    {15, k2<dist_gammap_old>},
    {102, k2<dist_invgammap_old>},
    {104, k2<dist_invchi>},
    {187, k2_swapped<dist_chi2_old>},
    {188, k2<dist_invchi2_old>},
    {193, k2<dist_invchi2tail_old>},
    {219, k4<dist_gammaden>},
    {230, k2<dist_dgammapda>},
    {231, k2<dist_dgammapdx>},
    {232, k2<dist_dgammapdada>},
    {233, k2<dist_dgammapdadx>},
    {234, k2<dist_dgammapdxdx>},
    {292, k2_swapped<dist_chi2>},
    {293, k2_swapped<dist_chi2tail>},
    {294, k2<dist_invchi2>},
    {295, k2<dist_invchi2tail>},
    {296, k2<dist_gammap>},
    {297, k2<dist_gammaptail>},
    {298, k2<dist_invgammap>},
    {299, k2<dist_invgammaptail>},
    {376, k2<dist_chi2den>},
    // Poisson
    {344, k2<dist_poisson>},
    {345, k2<dist_poissontail>},
    {346, k2<dist_poissonp>},
    {347, k2<dist_invpoisson>},
    {348, k2<dist_invpoissontail>},
    // t
    {16, k2_swapped<dist_tprob>},
    {17, k2_swapped<dist_invtprob>},
    {189, k2_swapped<dist_ttail_old>},
    {190, k2_swapped<dist_invttail_old>},
    {243, k2<dist_tden>},
    {261, k2_swapped<dist_ttail>},
    {266, k2_swapped<dist_invttail>},
    {381, k2<dist_t>},
    {382, k2<invt>},
    // F
    {80, k3<f_value_first<dist_ftail_old>>},
    {191, k3<f_value_first<dist_f_old>>},
    {258, k3<f_value_first<dist_ftail>>},
    {259, k3<f_value_first<dist_f>>},
    {101, k3<dist_invftail_old>},
    {192, k3<dist_invf_old>},
    {222, k3<dist_fden>},
    {263, k3<dist_invftail>},
    {264, k3<dist_invf>},
    // beta and binomial
    {81, k3<dist_ibeta_old>},
    {82, k3<binomial_old>},
    {83, k3<dist_invbinomial_old>},
    {220, k3<dist_betaden>},
    {221, k3<dist_invibeta_old>},
    {257, k3<dist_ibeta>},
    {260, k3<binomialtail>},
    {262, k3<dist_invibeta>},
    {265, k3<dist_invbinomialtail>},
    {267, k3<dist_ibetatail>},
    {268, k3<dist_invibetatail>},
    {269, k3<binomial>},
    {270, k3<invbinomial>},
    {349, k3<dist_binomialp>},
    {350, k3<dist_nbinomial>},
    {351, k3<dist_nbinomialtail>},
    {352, k3<dist_nbinomialp>},
    {353, k3<dist_invnbinomial>},
    {354, k3<dist_invnbinomialtail>},
    // hypergeometric and the expectations of 1/k
    {355, k4<dist_hypergeometric>},
    {356, k4<dist_hypergeometricp>},
    {249, k3<dist_e1overk_bin>},
    {250, k3<dist_e1overk_hyp>},
    {215, k2<dist_lnbk>},
    {216, k2<dist_dibk>},
    {217, k2<dist_tribk>},
    // noncentral
    {99, k3<dist_nchi2>},
    {100, k3<dist_invnchi2_old>},
    {103, k3<dist_npnchi2_old>},
    {280, k3<dist_invnchi2>},
    {281, k3<dist_npnchi2>},
    {393, k3<dist_nchi2den>},
    {394, k3<dist_nchi2tail>},
    {395, k3<dist_invnchi2tail>},
    {377, k3<dist_nt>},
    {378, k3<dist_npnt>},
    {379, k3<dist_nttail>},
    {380, k3<dist_invnttail>},
    {383, k3<dist_ntden>},
    {396, k3<dist_invnt>},
    {223, k4<dist_nbetaden>},
    {224, k4<dist_nibeta>},
    {225, k4<dist_invnibeta_old>},
    {226, k4<dist_nfden>},
    {227, k4<dist_nftail>},
    {228, k4<dist_invnftail_old>},
    {271, k4<dist_invnibeta>},
    {272, k4<dist_invnftail>},
    {384, k4<dist_nf>},
    {385, k4<dist_npnf>},
    {397, k4<dist_invnf>},
    // Dunnett
    {372, k3<dist_dunnettprob>},
    {373, k3<dist_invdunnettprob>},
    // studentized range and Tukey
    {368, k4<dist_srangeprob>},
    {369, k4<dist_invsrangeprob>},
    {370, k3<dist_tukeyprob>},
    {371, k3<dist_invtukeyprob>},
    // bivariate normal (binormal and binorm)
    {107, k3<dist_binormal>},
    // inverse gamma
    {403, k3<num_lnigammaden>},
    // exponential, inverse Gaussian
    {537, k2<dist_exponential>},
    {538, k2<dist_exponentialtail>},
    {539, k2<dist_exponentialden>},
    {540, k2<dist_invexponential>},
    {541, k2<dist_invexponentialtail>},
    {568, k3<dist_igaussianden>},
    {569, k3<dist_igaussian>},
    {570, k3<dist_igaussiantail>},
    {571, k3<dist_invigaussian>},
    {572, k3<dist_invigaussiantail>},
    {573, k3<dist_lnigaussianden>},
    // logistic: (x), (s, x), (m, s, x)
    {478, logistic_x<dist_logistic>},
    {479, logistic_sx<dist_logistic>},
    {480, k3<dist_logistic>},
    {481, logistic_x<dist_logisticden>},
    {482, logistic_sx<dist_logisticden>},
    {483, k3<dist_logisticden>},
    {484, logistic_x<dist_logistictail>},
    {485, logistic_sx<dist_logistictail>},
    {486, k3<dist_logistictail>},
    {487, logistic_x<dist_invlogistic>},
    {488, logistic_sx<dist_invlogistic>},
    {489, k3<dist_invlogistic>},
    {490, logistic_x<dist_invlogistictail>},
    {491, logistic_sx<dist_invlogistictail>},
    {492, k3<dist_invlogistictail>},
    // Weibull: (a, b, x), (a, b, g, x)
    {513, weibull_abx<dist_weibull>},
    {514, k4<dist_weibull>},
    {515, weibull_abx<dist_weibulltail>},
    {516, k4<dist_weibulltail>},
    {517, weibull_abx<dist_weibullden>},
    {518, k4<dist_weibullden>},
    {519, weibull_abx<dist_invweibull>},
    {520, k4<dist_invweibull>},
    {521, weibull_abx<dist_invweibulltail>},
    {522, k4<dist_invweibulltail>},
    {523, weibull_abx<dist_weibullph>},
    {524, k4<dist_weibullph>},
    {525, weibull_abx<dist_weibullphtail>},
    {526, k4<dist_weibullphtail>},
    {527, weibull_abx<dist_weibullphden>},
    {528, k4<dist_weibullphden>},
    {529, weibull_abx<dist_invweibullph>},
    {530, k4<dist_invweibullph>},
    {531, weibull_abx<dist_invweibullphtail>},
    {532, k4<dist_invweibullphtail>},
};

}  // namespace numeric_impl

void expr_numeric_install()
{
    expr_set_unary_kernel(OP_NORMAL, dist_normal);
    expr_set_unary_kernel(OP_INVNORMAL, dist_invnormal);
    expr_set_unary_kernel(OP_LNGAMMA, num_lngamma);
    expr_set_unary_kernel(OP_NORMALDEN, dist_normalden);
    expr_set_unary_kernel(OP_DIGAMMA, num_digamma);
    expr_set_unary_kernel(OP_TRIGAMMA, num_trigamma);
    for (const numeric_impl::binding& b : numeric_impl::BINDINGS) expr_set_handler(b.opcode, b.fn);
}
