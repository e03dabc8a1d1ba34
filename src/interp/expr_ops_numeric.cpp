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
    {OP_FLOAT, k1<to_float>},
    {OP_TRUNC, k1<trunc_keep>},
    {OP_FLOOR, k1<floor_keep>},
    {OP_CEIL, k1<ceil_keep>},
    {OP_ROUND, op_round},
    {OP_MAX, op_maxmin<true>},
    {OP_MIN, op_maxmin<false>},
    {OP_MOD, k2<mod_kernel>},
    {OP_AUTOCODE, k4<autocode>},
    // elementary
    {OP_COMB, k2<num_comb>},
    {OP_LNFACTORIAL, k1<num_lnfactorial>},
    {OP_LOGIT, k1<num_logit>},
    {OP_INVLOGIT, k1<num_invlogit>},
    {OP_CLOGLOG, k1<num_cloglog>},
    {OP_INVCLOGLOG, k1<num_invcloglog>},
    {OP_TANH, k1<num_tanh>},
    {OP_ATANH, k1<num_atanh>},
    {OP_ATAN2, k2<num_atan2>},
    {OP_SINH, k1<num_sinh>},
    {OP_ASINH, k1<num_asinh>},
    {OP_COSH, k1<num_cosh>},
    {OP_ACOSH, k1<num_acosh>},
    {OP_HYP2F1, k1<num_hyp2f1_third>},
    // normal
    {OP_NORMALDEN_2, k2<normalden_s>},
    {OP_NORMALDEN_3, k3<dist_normalden_ms>},
    {OP_LNNORMAL, k1<dist_lnnormal>},
    {OP_LNNORMALDEN_1, k1<dist_lnnormalden>},
    {OP_LNNORMALDEN_2, k2<lnnormalden_s>},
    {OP_LNNORMALDEN_3, k3<dist_lnnormalden_ms>},
    {OP_EABSK, k3<dist_eabsk>},
    // chi-squared and gamma
    {OP_CHI2TAIL_OLD, k2_swapped<dist_chi2tail_old>},
    {OP_GAMMAP_OLD, k2<dist_gammap_old>},
    {OP_INVGAMMAP_OLD, k2<dist_invgammap_old>},
    {OP_INVCHI, k2<dist_invchi>},
    {OP_CHI2_OLD, k2_swapped<dist_chi2_old>},
    {OP_INVCHI2_OLD, k2<dist_invchi2_old>},
    {OP_INVCHI2TAIL_OLD, k2<dist_invchi2tail_old>},
    {OP_GAMMADEN, k4<dist_gammaden>},
    {OP_DGAMMAPDA, k2<dist_dgammapda>},
    {OP_DGAMMAPDX, k2<dist_dgammapdx>},
    {OP_DGAMMAPDADA, k2<dist_dgammapdada>},
    {OP_DGAMMAPDADX, k2<dist_dgammapdadx>},
    {OP_DGAMMAPDXDX, k2<dist_dgammapdxdx>},
    {OP_CHI2, k2_swapped<dist_chi2>},
    {OP_CHI2TAIL, k2_swapped<dist_chi2tail>},
    {OP_INVCHI2, k2<dist_invchi2>},
    {OP_INVCHI2TAIL, k2<dist_invchi2tail>},
    {OP_GAMMAP, k2<dist_gammap>},
    {OP_GAMMAPTAIL, k2<dist_gammaptail>},
    {OP_INVGAMMAP, k2<dist_invgammap>},
    {OP_INVGAMMAPTAIL, k2<dist_invgammaptail>},
    {OP_CHI2DEN, k2<dist_chi2den>},
    // Poisson
    {OP_POISSON, k2<dist_poisson>},
    {OP_POISSONTAIL, k2<dist_poissontail>},
    {OP_POISSONP, k2<dist_poissonp>},
    {OP_INVPOISSON, k2<dist_invpoisson>},
    {OP_INVPOISSONTAIL, k2<dist_invpoissontail>},
    // t
    {OP_TPROB, k2_swapped<dist_tprob>},
    {OP_INVT_OLD, k2_swapped<dist_invtprob>},
    {OP_TTAIL_OLD, k2_swapped<dist_ttail_old>},
    {OP_INVTTAIL_OLD, k2_swapped<dist_invttail_old>},
    {OP_TDEN, k2<dist_tden>},
    {OP_TTAIL, k2_swapped<dist_ttail>},
    {OP_INVTTAIL, k2_swapped<dist_invttail>},
    {OP_T, k2<dist_t>},
    {OP_INVT, k2<invt>},
    // F
    {OP_FTAIL_OLD, k3<f_value_first<dist_ftail_old>>},
    {OP_F_OLD, k3<f_value_first<dist_f_old>>},
    {OP_FPROB, k3<f_value_first<dist_ftail>>},
    {OP_F, k3<f_value_first<dist_f>>},
    {OP_INVFTAIL_OLD, k3<dist_invftail_old>},
    {OP_INVF_OLD, k3<dist_invf_old>},
    {OP_FDEN, k3<dist_fden>},
    {OP_INVFPROB, k3<dist_invftail>},
    {OP_INVF, k3<dist_invf>},
    // beta and binomial
    {OP_IBETA_OLD, k3<dist_ibeta_old>},
    {OP_BINOMIAL_OLD, k3<binomial_old>},
    {OP_INVBINOMIAL_OLD, k3<dist_invbinomial_old>},
    {OP_BETADEN, k3<dist_betaden>},
    {OP_INVIBETA_OLD, k3<dist_invibeta_old>},
    {OP_IBETA, k3<dist_ibeta>},
    {OP_BINOMIALTAIL, k3<binomialtail>},
    {OP_INVIBETA, k3<dist_invibeta>},
    {OP_INVBINOMIALTAIL, k3<dist_invbinomialtail>},
    {OP_IBETATAIL, k3<dist_ibetatail>},
    {OP_INVIBETATAIL, k3<dist_invibetatail>},
    {OP_BINOMIAL, k3<binomial>},
    {OP_INVBINOMIAL, k3<invbinomial>},
    {OP_BINOMIALP, k3<dist_binomialp>},
    {OP_NBINOMIAL, k3<dist_nbinomial>},
    {OP_NBINOMIALTAIL, k3<dist_nbinomialtail>},
    {OP_NBINOMIALP, k3<dist_nbinomialp>},
    {OP_INVNBINOMIAL, k3<dist_invnbinomial>},
    {OP_INVNBINOMIALTAIL, k3<dist_invnbinomialtail>},
    // hypergeometric and the expectations of 1/k
    {OP_HYPERGEOMETRIC, k4<dist_hypergeometric>},
    {OP_HYPERGEOMETRICP, k4<dist_hypergeometricp>},
    {OP_E1OVERKBIN, k3<dist_e1overk_bin>},
    {OP_E1OVERKHYP, k3<dist_e1overk_hyp>},
    {OP_LNBK, k2<dist_lnbk>},
    {OP_DIBK, k2<dist_dibk>},
    {OP_TRIBK, k2<dist_tribk>},
    // noncentral
    {OP_NCHI, k3<dist_nchi2>},
    {OP_INVNCHI2_OLD, k3<dist_invnchi2_old>},
    {OP_NPNCHI, k3<dist_npnchi2_old>},
    {OP_INVNCHI, k3<dist_invnchi2>},
    {OP_NPNCHI2, k3<dist_npnchi2>},
    {OP_NCHI2DEN, k3<dist_nchi2den>},
    {OP_NCHI2TAIL, k3<dist_nchi2tail>},
    {OP_INVNCHI2TAIL, k3<dist_invnchi2tail>},
    {OP_NT, k3<dist_nt>},
    {OP_NPNT, k3<dist_npnt>},
    {OP_NTTAIL, k3<dist_nttail>},
    {OP_INVNTTAIL, k3<dist_invnttail>},
    {OP_NTDEN, k3<dist_ntden>},
    {OP_INVNT, k3<dist_invnt>},
    {OP_NBETADEN, k4<dist_nbetaden>},
    {OP_NIBETA, k4<dist_nibeta>},
    {OP_INVNIBETA_OLD, k4<dist_invnibeta_old>},
    {OP_NFDEN, k4<dist_nfden>},
    {OP_NFTAIL, k4<dist_nftail>},
    {OP_INVNFTAIL_OLD, k4<dist_invnftail_old>},
    {OP_INVNIBETA, k4<dist_invnibeta>},
    {OP_INVNFTAIL, k4<dist_invnftail>},
    {OP_NF, k4<dist_nf>},
    {OP_NPNF, k4<dist_npnf>},
    {OP_INVNF, k4<dist_invnf>},
    // Dunnett
    {OP_DUNNETTPROB, k3<dist_dunnettprob>},
    {OP_INVDUNNETTPROB, k3<dist_invdunnettprob>},
    // studentized range and Tukey
    {OP_SRANGEPROB, k4<dist_srangeprob>},
    {OP_INVSRANGEPROB, k4<dist_invsrangeprob>},
    {OP_TUKEYPROB, k3<dist_tukeyprob>},
    {OP_INVTUKEYPROB, k3<dist_invtukeyprob>},
    // bivariate normal (binormal and binorm)
    {OP_BINORM, k3<dist_binormal>},
    // inverse gamma
    {OP_LNIGAMMADEN, k3<num_lnigammaden>},
    // exponential, inverse Gaussian
    {OP_EXPONENTIAL, k2<dist_exponential>},
    {OP_EXPONENTIALTAIL, k2<dist_exponentialtail>},
    {OP_EXPONENTIALDEN, k2<dist_exponentialden>},
    {OP_INVEXPONENTIAL, k2<dist_invexponential>},
    {OP_INVEXPONENTIALTAIL, k2<dist_invexponentialtail>},
    {OP_IGAUSSIANDEN, k3<dist_igaussianden>},
    {OP_IGAUSSIAN, k3<dist_igaussian>},
    {OP_IGAUSSIANTAIL, k3<dist_igaussiantail>},
    {OP_INVIGAUSSIAN, k3<dist_invigaussian>},
    {OP_INVIGAUSSIANTAIL, k3<dist_invigaussiantail>},
    {OP_LNIGAUSSIANDEN, k3<dist_lnigaussianden>},
    // logistic: (x), (s, x), (m, s, x)
    {OP_LOGISTIC_1, logistic_x<dist_logistic>},
    {OP_LOGISTIC_2, logistic_sx<dist_logistic>},
    {OP_LOGISTIC_3, k3<dist_logistic>},
    {OP_LOGISTICDEN_1, logistic_x<dist_logisticden>},
    {OP_LOGISTICDEN_2, logistic_sx<dist_logisticden>},
    {OP_LOGISTICDEN_3, k3<dist_logisticden>},
    {OP_LOGISTICTAIL_1, logistic_x<dist_logistictail>},
    {OP_LOGISTICTAIL_2, logistic_sx<dist_logistictail>},
    {OP_LOGISTICTAIL_3, k3<dist_logistictail>},
    {OP_INVLOGISTIC_1, logistic_x<dist_invlogistic>},
    {OP_INVLOGISTIC_2, logistic_sx<dist_invlogistic>},
    {OP_INVLOGISTIC_3, k3<dist_invlogistic>},
    {OP_INVLOGISTICTAIL_1, logistic_x<dist_invlogistictail>},
    {OP_INVLOGISTICTAIL_2, logistic_sx<dist_invlogistictail>},
    {OP_INVLOGISTICTAIL_3, k3<dist_invlogistictail>},
    // Weibull: (a, b, x), (a, b, g, x)
    {OP_WEIBULL_3, weibull_abx<dist_weibull>},
    {OP_WEIBULL_4, k4<dist_weibull>},
    {OP_WEIBULLTAIL_3, weibull_abx<dist_weibulltail>},
    {OP_WEIBULLTAIL_4, k4<dist_weibulltail>},
    {OP_WEIBULLDEN_3, weibull_abx<dist_weibullden>},
    {OP_WEIBULLDEN_4, k4<dist_weibullden>},
    {OP_INVWEIBULL_3, weibull_abx<dist_invweibull>},
    {OP_INVWEIBULL_4, k4<dist_invweibull>},
    {OP_INVWEIBULLTAIL_3, weibull_abx<dist_invweibulltail>},
    {OP_INVWEIBULLTAIL_4, k4<dist_invweibulltail>},
    {OP_WEIBULLPH_3, weibull_abx<dist_weibullph>},
    {OP_WEIBULLPH_4, k4<dist_weibullph>},
    {OP_WEIBULLPHTAIL_3, weibull_abx<dist_weibullphtail>},
    {OP_WEIBULLPHTAIL_4, k4<dist_weibullphtail>},
    {OP_WEIBULLPHDEN_3, weibull_abx<dist_weibullphden>},
    {OP_WEIBULLPHDEN_4, k4<dist_weibullphden>},
    {OP_INVWEIBULLPH_3, weibull_abx<dist_invweibullph>},
    {OP_INVWEIBULLPH_4, k4<dist_invweibullph>},
    {OP_INVWEIBULLPHTAIL_3, weibull_abx<dist_invweibullphtail>},
    {OP_INVWEIBULLPHTAIL_4, k4<dist_invweibullphtail>},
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
