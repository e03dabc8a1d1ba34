// The probability-distribution built-ins: each a name and a routine of the
// numerical library handed to a mapper, with small adapters where the
// built-in's argument order, its defaults (the short forms of the logistic
// and Weibull families) or the version setting differ from the routine's.
#include <cmath>

#include "core/missing.h"
#include "core/settings.h"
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
#include "numeric/gammadist.h"
#include "numeric/gammaderiv.h"
#include "numeric/lnigammaden.h"
#include "numeric/normal.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_map.h"
#include "trelm/builtins/numeric/tlb_numeric.h"

namespace tlb_dist_local {
namespace {

// An argument that is missing, infinite or NaN makes the result ".".
inline bool screened_bad(double x) { return !std::isfinite(x) || mv_is_missing(x); }
// Used for scales and shapes, which must be above zero: 0.5 passes, while 0 and -1 do not. The
// comparison alone would let NaN through, hence the screen before it.
inline bool positive_bad(double x) { return screened_bad(x) || x <= 0; }
// A value that is not finite or lies at or above "." becomes ".".
inline double filtered(double v) { return !std::isfinite(v) || v >= MV_SYS ? MV_SYS : v; }

// ---- adapters ------------------------------------------------------------------

double a_F(double df1, double df2, double f)
{
    // The built-in takes its degrees of freedom first and the routine takes them last: F(2, 10,
    // 4.1) becomes dist_f(4.1, 2, 10). A missing value of any code in any place gives plain ".".
    if (mv_is_missing(df1) || mv_is_missing(df2) || mv_is_missing(f)) return MV_SYS;
    return dist_f(f, df1, df2);
}
double a_Ftail(double df1, double df2, double f)
{
    // The same reordering and the same missing test as for F(), so that the two agree on which
    // arguments give ".".
    if (mv_is_missing(df1) || mv_is_missing(df2) || mv_is_missing(f)) return MV_SYS;
    return dist_ftail(f, df1, df2);
}
// Only the order changes: ttail(10, 2) becomes dist_ttail(2, 10). Missing values are not looked at
// here and go on to the routine. The other members of the t family match their routines' order and
// need no adapter.
double a_ttail(double df, double t) { return dist_ttail(t, df); }
double a_invttail(double df, double p) { return dist_invttail(p, df); }
double a_invbinomial(double n, double k, double p)
{
    // set_version holds a hundred times the version number, so 1000 is version 10: 9.2 is 920 and
    // takes the old routine, while exactly 10 takes the new one. The setting is read at every
    // element, not when the code is compiled.
    return set_version < 1000 ? dist_invbinomial_old(n, k, p) : dist_invbinomial(n, k, p);
}

// Missing codes are very large numbers, so a missing z is answered here and not evaluated as a
// point far out in the tail.
double a_normalden1(double z) { return mv_is_missing(z) ? MV_SYS : filtered(dist_normalden(z)); }
// Far from zero the log density falls without limit; should the routine return minus infinity,
// filtered turns it into ".".
double a_lnnormalden1(double z) { return mv_is_missing(z) ? MV_SYS : filtered(dist_lnnormalden(z)); }
// From version 13 on, x is standardised by s; before, it is taken as it is.
double a_normalden2(double x, double s)
{
    if (mv_is_missing(s) || s <= 0) return MV_SYS;
    // With x = 4 and s = 2, version 13 evaluates the density at 2, about 0.0540, and returns
    // 0.0270 after the division by s below. An earlier version evaluates it at 4, about 0.000134,
    // and returns 0.000067.
    const double z = set_version >= 1300 ? x / s : x;
    const double d = mv_is_missing(z) ? MV_SYS : dist_normalden(z);
    // The density is tested before the division, because "." divided by a scale above 1 would be
    // smaller than "." and would pass for an ordinary number.
    return mv_is_missing(d) ? MV_SYS : filtered(d / s);
}
double a_lnnormalden2(double x, double s)
{
    // x is tested before it is standardised: a missing code divided by a scale above 1 would no
    // longer be recognised as missing.
    if (mv_is_missing(s) || s <= 0 || mv_is_missing(x)) return MV_SYS;
    const double z = set_version >= 1300 ? x / s : x;
    const double l = filtered(dist_lnnormalden(z));
    // Dividing a density by s is subtracting log(s) from its logarithm. Under version 13, x = 4
    // and s = 2 give -2.9189 - 0.6931 = -3.6121, the logarithm of the 0.0270 that normalden()
    // returns for them.
    return mv_is_missing(l) ? MV_SYS : filtered(l - std::log(s));
}

// The routine is a template argument, so each instance is a plain one-argument function that can
// be handed to tl_map1. The left-out mean and scale are filled in as 0 and 1: logistic(3) is F(0,
// 1, 3).
template <double (*F)(double, double, double)>
double a_logi1(double x)
{
    return screened_bad(x) ? MV_SYS : filtered(F(0, 1, x));
}
// Two arguments are scale and value, not mean and value: logistic(2, 3) is F(0, 2, 3). The scale
// must be finite and above zero, while x may be any finite number that is not missing.
template <double (*F)(double, double, double)>
double a_logi2(double s, double x)
{
    return positive_bad(s) || screened_bad(x) ? MV_SYS : filtered(F(0, s, x));
}
// Only missing and non-finite values are stopped here; the range of p is left to the routine.
template <double (*F)(double, double, double)>
double a_invlogi1(double p)
{
    return screened_bad(p) ? MV_SYS : filtered(F(0, 1, p));
}
template <double (*F)(double, double, double)>
double a_invlogi2(double s, double p)
{
    // The lower bound, 2 to the power -1022, is the smallest normal double, about 2.2e-308. So 0,
    // negative numbers and the denormal numbers below that bound all give ".", and so does p = 1,
    // where the inverse would be infinite.
    if (positive_bad(s) || screened_bad(p) || !(p >= 0x1p-1022 && p < 1)) return MV_SYS;
    return filtered(F(0, s, p));
}
// weibull(a, b, x) and weibullph(a, b, x): 0 at or below x = 0.
template <double (*F)(double, double, double, double)>
double a_weibull_cdf3(double a, double b, double x)
{
    // The parameters are tested before the shortcut for x, so a bad shape gives "." even where the
    // answer would otherwise be 0: weibull(0, 1, -1) is ".", but weibull(2, 1, -1) is 0.
    if (positive_bad(a) || positive_bad(b) || screened_bad(x)) return MV_SYS;
    // The third argument of F is the location g that the short form leaves out, taken as 0. At or
    // below that point no probability has accumulated yet, and F is not called.
    return x <= 0 ? 0 : filtered(F(a, b, 0, x));
}
// Used for tails and densities. It has no shortcut at or below 0, because the right value there
// depends on the function: a tail is 1 and not 0. The routine decides, with the location given as
// 0.
template <double (*F)(double, double, double, double)>
double a_weibull3(double a, double b, double x)
{
    if (positive_bad(a) || positive_bad(b) || screened_bad(x)) return MV_SYS;
    return filtered(F(a, b, 0, x));
}
template <double (*F)(double, double, double, double)>
double a_invweibull3(double a, double b, double p)
{
    // Both ends are excluded, so p = 0 and p = 1 give ".". Unlike the two-argument logistic
    // inverse, this accepts any positive p, denormal numbers included.
    if (positive_bad(a) || positive_bad(b) || screened_bad(p) || !(p > 0 && p < 1)) return MV_SYS;
    return filtered(F(a, b, 0, p));
}

// ---- handlers ------------------------------------------------------------------

#define TLB_D(mapper, fn, name, routine) \
    void fn(int32_t)                     \
    {                                    \
        tl_bi_begin(name);               \
        mapper(routine);                 \
    }

// The mapper has to fit the number and order of the routine's parameters. chi2() and chi2tail() go
// through tl_map2_rev, whereas chi2den(), invchi2() and invchi2tail() go through tl_map2.
// Binomial() and binomialtail() are two names for one routine, dist_binomialtail, so Binomial() is
// an upper tail and not another spelling of binomial(). The names beginning with a_ are the
// adapters above; the other routines receive their arguments with no screening in this layer.
TLB_D(tl_map1, tlb_normal, "normal()", dist_normal)
TLB_D(tl_map1, tlb_invnormal, "invnormal()", dist_invnormal)
TLB_D(tl_map1, tlb_lnnormal, "lnnormal()", dist_lnnormal)
TLB_D(tl_map3, tlb_betaden, "betaden()", dist_betaden)
TLB_D(tl_map3, tlb_ibeta, "ibeta()", dist_ibeta)
TLB_D(tl_map3, tlb_ibetatail, "ibetatail()", dist_ibetatail)
TLB_D(tl_map3, tlb_invibeta, "invibeta()", dist_invibeta)
TLB_D(tl_map3, tlb_invibetatail, "invibetatail()", dist_invibetatail)
TLB_D(tl_map4, tlb_nbetaden, "nbetaden()", dist_nbetaden)
TLB_D(tl_map4, tlb_nibeta, "nibeta()", dist_nibeta)
TLB_D(tl_map4, tlb_invnibeta, "invnibeta()", dist_invnibeta)
TLB_D(tl_map3, tlb_binomial, "binomial()", dist_binomial)
TLB_D(tl_map3, tlb_binomialtail, "binomialtail()", dist_binomialtail)
TLB_D(tl_map3, tlb_Binomial, "Binomial()", dist_binomialtail)
TLB_D(tl_map3, tlb_invbinomialtail, "invbinomialtail()", dist_invbinomialtail)
TLB_D(tl_map3, tlb_invbinomial, "invbinomial()", a_invbinomial)
TLB_D(tl_map3, tlb_binormal, "binormal()", dist_binormal)
TLB_D(tl_map2_rev, tlb_chi2, "chi2()", dist_chi2)
TLB_D(tl_map2_rev, tlb_chi2tail, "chi2tail()", dist_chi2tail)
TLB_D(tl_map2, tlb_chi2den, "chi2den()", dist_chi2den)
TLB_D(tl_map2, tlb_invchi2, "invchi2()", dist_invchi2)
TLB_D(tl_map2, tlb_invchi2tail, "invchi2tail()", dist_invchi2tail)
TLB_D(tl_map3, tlb_nchi2, "nchi2()", dist_nchi2)
TLB_D(tl_map3, tlb_nchi2den, "nchi2den()", dist_nchi2den)
TLB_D(tl_map3, tlb_nchi2tail, "nchi2tail()", dist_nchi2tail)
TLB_D(tl_map3, tlb_invnchi2, "invnchi2()", dist_invnchi2)
TLB_D(tl_map3, tlb_invnchi2tail, "invnchi2tail()", dist_invnchi2tail)
TLB_D(tl_map3, tlb_npnchi2, "npnchi2()", dist_npnchi2)
TLB_D(tl_map3, tlb_F, "F()", a_F)
TLB_D(tl_map3, tlb_Ftail, "Ftail()", a_Ftail)
TLB_D(tl_map3, tlb_Fden, "Fden()", dist_fden)
TLB_D(tl_map3, tlb_invF, "invF()", dist_invf)
TLB_D(tl_map3, tlb_invFtail, "invFtail()", dist_invftail)
TLB_D(tl_map4, tlb_nF, "nF()", dist_nf)
TLB_D(tl_map4, tlb_nFden, "nFden()", dist_nfden)
TLB_D(tl_map4, tlb_nFtail, "nFtail()", dist_nftail)
TLB_D(tl_map4, tlb_invnF, "invnF()", dist_invnf)
TLB_D(tl_map4, tlb_invnFtail, "invnFtail()", dist_invnftail)
TLB_D(tl_map4, tlb_npnF, "npnF()", dist_npnf)
TLB_D(tl_map4, tlb_gammaden, "gammaden()", dist_gammaden)
TLB_D(tl_map2, tlb_gammap, "gammap()", dist_gammap)
TLB_D(tl_map2, tlb_gammaptail, "gammaptail()", dist_gammaptail)
TLB_D(tl_map2, tlb_invgammap, "invgammap()", dist_invgammap)
TLB_D(tl_map2, tlb_invgammaptail, "invgammaptail()", dist_invgammaptail)
TLB_D(tl_map2, tlb_dgammapda, "dgammapda()", dist_dgammapda)
TLB_D(tl_map2, tlb_dgammapdx, "dgammapdx()", dist_dgammapdx)
TLB_D(tl_map2, tlb_dgammapdada, "dgammapdada()", dist_dgammapdada)
TLB_D(tl_map2, tlb_dgammapdadx, "dgammapdadx()", dist_dgammapdadx)
TLB_D(tl_map2, tlb_dgammapdxdx, "dgammapdxdx()", dist_dgammapdxdx)
TLB_D(tl_map3, tlb_lnigammaden, "lnigammaden()", num_lnigammaden)
TLB_D(tl_map2, tlb_t, "t()", dist_t)
TLB_D(tl_map2, tlb_tden, "tden()", dist_tden)
TLB_D(tl_map2, tlb_ttail, "ttail()", a_ttail)
TLB_D(tl_map2, tlb_invt, "invt()", dist_invt)
TLB_D(tl_map2, tlb_invttail, "invttail()", a_invttail)
TLB_D(tl_map3, tlb_nt, "nt()", dist_nt)
TLB_D(tl_map3, tlb_ntden, "ntden()", dist_ntden)
TLB_D(tl_map3, tlb_nttail, "nttail()", dist_nttail)
TLB_D(tl_map3, tlb_invnt, "invnt()", dist_invnt)
TLB_D(tl_map3, tlb_invnttail, "invnttail()", dist_invnttail)
TLB_D(tl_map3, tlb_npnt, "npnt()", dist_npnt)
TLB_D(tl_map3, tlb_igaussian, "igaussian()", dist_igaussian)
TLB_D(tl_map3, tlb_igaussiantail, "igaussiantail()", dist_igaussiantail)
TLB_D(tl_map3, tlb_igaussianden, "igaussianden()", dist_igaussianden)
TLB_D(tl_map3, tlb_lnigaussianden, "lnigaussianden()", dist_lnigaussianden)
TLB_D(tl_map3, tlb_invigaussian, "invigaussian()", dist_invigaussian)
TLB_D(tl_map3, tlb_invigaussiantail, "invigaussiantail()", dist_invigaussiantail)
TLB_D(tl_map2, tlb_exponential, "exponential()", dist_exponential)
TLB_D(tl_map2, tlb_exponentialtail, "exponentialtail()", dist_exponentialtail)
TLB_D(tl_map2, tlb_exponentialden, "exponentialden()", dist_exponentialden)
TLB_D(tl_map2, tlb_invexponential, "invexponential()", dist_invexponential)
TLB_D(tl_map2, tlb_invexponentialtail, "invexponentialtail()", dist_invexponentialtail)
TLB_D(tl_map3, tlb_dunnettprob, "dunnettprob()", dist_dunnettprob)
TLB_D(tl_map3, tlb_invdunnettprob, "invdunnettprob()", dist_invdunnettprob)
TLB_D(tl_map3, tlb_tukeyprob, "tukeyprob()", dist_tukeyprob)
TLB_D(tl_map3, tlb_invtukeyprob, "invtukeyprob()", dist_invtukeyprob)
TLB_D(tl_map4, tlb_srangeprob, "srangeprob()", dist_srangeprob)
TLB_D(tl_map4, tlb_invsrangeprob, "invsrangeprob()", dist_invsrangeprob)

void tlb_normalden(int32_t m)
{
    tl_bi_begin("normalden()");
    // The first argument found absent decides the form: normalden(z), then normalden(x, s), then
    // the form with mean and standard deviation. The last goes straight to dist_normalden_ms, so
    // neither the screening nor the version test of a_normalden2 applies to it.
    if (!tl_arg_given(m, 2))
        tl_map1(a_normalden1);
    else if (!tl_arg_given(m, 3))
        tl_map2(a_normalden2);
    else
        tl_map3(dist_normalden_ms);
}
void tlb_lnnormalden(int32_t m)
{
    tl_bi_begin("lnnormalden()");
    // The forms are told apart as in normalden(), and the two must stay in step so that each form
    // of one is the logarithm of the same form of the other. Here too, only the two-argument form
    // looks at set_version.
    if (!tl_arg_given(m, 2))
        tl_map1(a_lnnormalden1);
    else if (!tl_arg_given(m, 3))
        tl_map2(a_lnnormalden2);
    else
        tl_map3(dist_lnnormalden_ms);
}

// logistic(x), logistic(s, x), logistic(m, s, x) and the family's kin.
template <double (*F)(double, double, double), bool Inverse>
void logistic_family(int32_t m)
{
    // Arguments are left out from the front: a single one is x (or p), two are the scale and x.
    // Inverse only chooses between the short forms, because an inverse needs its probability
    // checked where the others accept any finite x. With all three given, F gets them as they are
    // and does its own checking.
    if (!tl_arg_given(m, 2))
        tl_map1(Inverse ? a_invlogi1<F> : a_logi1<F>);
    else if (!tl_arg_given(m, 3))
        tl_map2(Inverse ? a_invlogi2<F> : a_logi2<F>);
    else
        tl_map3(F);
}
// The count m is passed on here, unlike in TLB_D, because the family has to find out which form
// was called.
#define TLB_LOGI(fn, name, routine, inverse) \
    void fn(int32_t m)                       \
    {                                        \
        tl_bi_begin(name);                   \
        logistic_family<routine, inverse>(m); \
    }
// The last entry must be true for the inverses. With false, invlogistic(2, 1.5) would be taken as
// a scale and an ordinary x, and the 1.5 would reach the routine without the range test.
TLB_LOGI(tlb_logistic, "logistic()", dist_logistic, false)
TLB_LOGI(tlb_logisticden, "logisticden()", dist_logisticden, false)
TLB_LOGI(tlb_logistictail, "logistictail()", dist_logistictail, false)
TLB_LOGI(tlb_invlogistic, "invlogistic()", dist_invlogistic, true)
TLB_LOGI(tlb_invlogistictail, "invlogistictail()", dist_invlogistictail, true)

// weibull(a, b, x) and weibull(a, b, g, x) and the family's kin.
template <double (*F)(double, double, double, double), double (*Short)(double, double, double)>
void weibull_family(int32_t m)
{
    // The left-out argument is the location, third of four, and not the last one: weibull(2, 3, 5)
    // means a = 2, b = 3, x = 5 and ends as F(2, 3, 0, 5). Short therefore has to put the 0 in the
    // middle; with four arguments F is mapped directly.
    if (!tl_arg_given(m, 4))
        tl_map3(Short);
    else
        tl_map4(F);
}
// shortform is the bare name of a template, and the macro instantiates it with the same routine
// that serves the long form. The two forms of a built-in therefore cannot end up with different
// routines.
#define TLB_WEIB(fn, name, routine, shortform) \
    void fn(int32_t m)                         \
    {                                          \
        tl_bi_begin(name);                     \
        weibull_family<routine, shortform<routine>>(m); \
    }
// The short form depends on the kind of function. Only the two cumulative ones may use
// a_weibull_cdf3, whose fixed 0 at or below x = 0 would be wrong for a tail. Tails and densities
// use a_weibull3, and the inverses use a_invweibull3, which tests p and not x.
TLB_WEIB(tlb_weibull, "weibull()", dist_weibull, a_weibull_cdf3)
TLB_WEIB(tlb_weibullph, "weibullph()", dist_weibullph, a_weibull_cdf3)
TLB_WEIB(tlb_weibulltail, "weibulltail()", dist_weibulltail, a_weibull3)
TLB_WEIB(tlb_weibullden, "weibullden()", dist_weibullden, a_weibull3)
TLB_WEIB(tlb_weibullphtail, "weibullphtail()", dist_weibullphtail, a_weibull3)
TLB_WEIB(tlb_weibullphden, "weibullphden()", dist_weibullphden, a_weibull3)
TLB_WEIB(tlb_invweibull, "invweibull()", dist_invweibull, a_invweibull3)
TLB_WEIB(tlb_invweibulltail, "invweibulltail()", dist_invweibulltail, a_invweibull3)
TLB_WEIB(tlb_invweibullph, "invweibullph()", dist_invweibullph, a_invweibull3)
TLB_WEIB(tlb_invweibullphtail, "invweibullphtail()", dist_invweibullphtail, a_invweibull3)

// Binomial() is found only under a version of 10 or lower (the table's
// lookup skips it above).
constexpr tlb_row rows[] = {
    {"normal", 430, tlb_normal, 1, 0, 1, 1},
    {"invnormal", 431, tlb_invnormal, 1, 0, 1, 1},
    {"lnnormal", 432, tlb_lnnormal, 1, 0, 1, 1},
    {"normalden", 433, tlb_normalden, 1, 0, 1, 3},
    {"lnnormalden", 434, tlb_lnnormalden, 1, 0, 1, 3},
    {"betaden", 435, tlb_betaden, 1, 0, 3, 3},
    {"ibeta", 436, tlb_ibeta, 1, 0, 3, 3},
    {"ibetatail", 437, tlb_ibetatail, 1, 0, 3, 3},
    {"invibeta", 438, tlb_invibeta, 1, 0, 3, 3},
    {"invibetatail", 439, tlb_invibetatail, 1, 0, 3, 3},
    {"nbetaden", 440, tlb_nbetaden, 1, 0, 4, 4},
    {"nibeta", 441, tlb_nibeta, 1, 0, 4, 4},
    {"invnibeta", 442, tlb_invnibeta, 1, 0, 4, 4},
    {"binomial", 443, tlb_binomial, 1, 0, 3, 3},
    {"binomialtail", 444, tlb_binomialtail, 1, 0, 3, 3},
    {"Binomial", 445, tlb_Binomial, 1, 0, 3, 3},
    {"invbinomial", 446, tlb_invbinomial, 1, 0, 3, 3},
    {"invbinomialtail", 447, tlb_invbinomialtail, 1, 0, 3, 3},
    {"binormal", 448, tlb_binormal, 1, 0, 3, 3},
    {"chi2", 449, tlb_chi2, 1, 0, 2, 2},
    {"chi2tail", 450, tlb_chi2tail, 1, 0, 2, 2},
    {"chi2den", 451, tlb_chi2den, 1, 0, 2, 2},
    {"invchi2", 452, tlb_invchi2, 1, 0, 2, 2},
    {"invchi2tail", 453, tlb_invchi2tail, 1, 0, 2, 2},
    {"nchi2", 454, tlb_nchi2, 1, 0, 3, 3},
    {"nchi2den", 455, tlb_nchi2den, 1, 0, 3, 3},
    {"nchi2tail", 456, tlb_nchi2tail, 1, 0, 3, 3},
    {"invnchi2", 457, tlb_invnchi2, 1, 0, 3, 3},
    {"invnchi2tail", 458, tlb_invnchi2tail, 1, 0, 3, 3},
    {"npnchi2", 459, tlb_npnchi2, 1, 0, 3, 3},
    {"F", 460, tlb_F, 1, 0, 3, 3},
    {"Ftail", 461, tlb_Ftail, 1, 0, 3, 3},
    {"Fden", 462, tlb_Fden, 1, 0, 3, 3},
    {"invF", 463, tlb_invF, 1, 0, 3, 3},
    {"invFtail", 464, tlb_invFtail, 1, 0, 3, 3},
    {"nF", 465, tlb_nF, 1, 0, 4, 4},
    {"nFden", 466, tlb_nFden, 1, 0, 4, 4},
    {"nFtail", 467, tlb_nFtail, 1, 0, 4, 4},
    {"invnF", 468, tlb_invnF, 1, 0, 4, 4},
    {"invnFtail", 469, tlb_invnFtail, 1, 0, 4, 4},
    {"npnF", 470, tlb_npnF, 1, 0, 4, 4},
    {"gammaden", 471, tlb_gammaden, 1, 0, 4, 4},
    {"gammap", 472, tlb_gammap, 1, 0, 2, 2},
    {"gammaptail", 473, tlb_gammaptail, 1, 0, 2, 2},
    {"invgammap", 474, tlb_invgammap, 1, 0, 2, 2},
    {"invgammaptail", 475, tlb_invgammaptail, 1, 0, 2, 2},
    {"dgammapda", 476, tlb_dgammapda, 1, 0, 2, 2},
    {"dgammapdx", 477, tlb_dgammapdx, 1, 0, 2, 2},
    {"dgammapdada", 478, tlb_dgammapdada, 1, 0, 2, 2},
    {"dgammapdadx", 479, tlb_dgammapdadx, 1, 0, 2, 2},
    {"dgammapdxdx", 480, tlb_dgammapdxdx, 1, 0, 2, 2},
    {"lnigammaden", 481, tlb_lnigammaden, 1, 0, 3, 3},
    {"t", 482, tlb_t, 1, 0, 2, 2},
    {"tden", 483, tlb_tden, 1, 0, 2, 2},
    {"ttail", 484, tlb_ttail, 1, 0, 2, 2},
    {"invt", 485, tlb_invt, 1, 0, 2, 2},
    {"invttail", 486, tlb_invttail, 1, 0, 2, 2},
    {"nt", 487, tlb_nt, 1, 0, 3, 3},
    {"ntden", 488, tlb_ntden, 1, 0, 3, 3},
    {"nttail", 489, tlb_nttail, 1, 0, 3, 3},
    {"invnt", 490, tlb_invnt, 1, 0, 3, 3},
    {"invnttail", 491, tlb_invnttail, 1, 0, 3, 3},
    {"npnt", 492, tlb_npnt, 1, 0, 3, 3},
    {"igaussian", 493, tlb_igaussian, 1, 0, 3, 3},
    {"igaussiantail", 494, tlb_igaussiantail, 1, 0, 3, 3},
    {"igaussianden", 495, tlb_igaussianden, 1, 0, 3, 3},
    {"lnigaussianden", 496, tlb_lnigaussianden, 1, 0, 3, 3},
    {"invigaussian", 497, tlb_invigaussian, 1, 0, 3, 3},
    {"invigaussiantail", 498, tlb_invigaussiantail, 1, 0, 3, 3},
    {"exponential", 499, tlb_exponential, 1, 0, 2, 2},
    {"exponentialtail", 500, tlb_exponentialtail, 1, 0, 2, 2},
    {"exponentialden", 501, tlb_exponentialden, 1, 0, 2, 2},
    {"invexponential", 502, tlb_invexponential, 1, 0, 2, 2},
    {"invexponentialtail", 503, tlb_invexponentialtail, 1, 0, 2, 2},
    {"logistic", 504, tlb_logistic, 1, 0, 1, 3},
    {"logisticden", 505, tlb_logisticden, 1, 0, 1, 3},
    {"logistictail", 506, tlb_logistictail, 1, 0, 1, 3},
    {"invlogistic", 507, tlb_invlogistic, 1, 0, 1, 3},
    {"invlogistictail", 508, tlb_invlogistictail, 1, 0, 1, 3},
    {"weibull", 509, tlb_weibull, 1, 0, 3, 4},
    {"weibullph", 510, tlb_weibullph, 1, 0, 3, 4},
    {"weibulltail", 511, tlb_weibulltail, 1, 0, 3, 4},
    {"weibullden", 512, tlb_weibullden, 1, 0, 3, 4},
    {"weibullphtail", 513, tlb_weibullphtail, 1, 0, 3, 4},
    {"weibullphden", 514, tlb_weibullphden, 1, 0, 3, 4},
    {"invweibull", 515, tlb_invweibull, 1, 0, 3, 4},
    {"invweibulltail", 516, tlb_invweibulltail, 1, 0, 3, 4},
    {"invweibullph", 517, tlb_invweibullph, 1, 0, 3, 4},
    {"invweibullphtail", 518, tlb_invweibullphtail, 1, 0, 3, 4},
    {"dunnettprob", 519, tlb_dunnettprob, 1, 0, 3, 3},
    {"invdunnettprob", 520, tlb_invdunnettprob, 1, 0, 3, 3},
    {"tukeyprob", 521, tlb_tukeyprob, 1, 0, 3, 3},
    {"invtukeyprob", 522, tlb_invtukeyprob, 1, 0, 3, 3},
    {"srangeprob", 523, tlb_srangeprob, 1, 0, 4, 4},
    {"invsrangeprob", 524, tlb_invsrangeprob, 1, 0, 4, 4},
};

}  // namespace
}  // namespace tlb_dist_local

#undef TLB_D
#undef TLB_LOGI
#undef TLB_WEIB

// The span refers to the constant table itself and copies nothing; the table has static storage
// and outlives every caller.
std::span<const tlb_row> tlb_dist_rows() { return tlb_dist_local::rows; }
