// The numeric functions of the expression language as machine handlers.
// Most are one kernel call; the rest convert or test arguments first (the
// rounding family keeps a missing code, F and Ftail give . for any missing
// argument, normalden(x, s) scales by version) or take a variable number
// of arguments (max, min, round).
//
// Arguments lie with the first on top: a[-1] is the first as written,
// a[-n] the n-th; the result replaces the deepest one.
#include "core/ibmfloat.h"
#include "core/missing.h"
#include "core/settings.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/expr/expr_ops_kernels.h"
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
    // The kernel takes location, scale and value in that order, so logistic(5) becomes F(0, 1, 5).
    // The result overwrites the sole argument and the stack keeps its height.
    m->num[-1] = F(0, 1, m->num[-1]);
    return 0;
}

template <f3 F>
int32_t logistic_sx(expr_machine* m)
{
    double* a = m->num;
    // With two arguments the first is the scale, not the location: logistic(2, 5) has 2 at a[-1]
    // and 5 at a[-2] and becomes F(0, 2, 5). The three-argument form needs no handler of this
    // kind, because k3 already passes (m, s, x) in kernel order.
    a[-2] = F(0, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// weibull(a, b, x): location 0 when left out.
template <f4 F>
int32_t weibull_abx(expr_machine* m)
{
    double* a = m->num;
    // The location is the kernel's third parameter, so the zero goes between b and x: weibull(2,
    // 3, 5) becomes F(2, 3, 0, 5). The four-argument form goes through k4 with the location as
    // written. Three slots are read and one result is left, hence the drop of two.
    a[-3] = F(a[-1], a[-2], 0, a[-3]);
    m->num -= 2;
    return 0;
}

// ---- Conversions and rounding -----------------------------------------------------------

double to_float(double x)
{
    // The trip through a float variable is the whole point: it discards the precision a float
    // cannot hold. A value such as 0.5 survives it, while 0.1 comes back slightly changed.
    float f;
    num_double_to_float(&f, x);
    return num_float_to_double(&f);
}

// A missing argument comes back with its own code.
double trunc_keep(double x) { return mv_is_missing(x) ? x : num_trunc(x); }
// The test comes first so that num_floor is called just for real numbers, and an extended missing
// code is returned as it is rather than flattened to the plain missing value.
double floor_keep(double x) { return mv_is_missing(x) ? x : num_floor(x); }
// The ceiling is taken as the negated floor of the negated value: 2.3 gives -floor(-2.3) = 3, and
// -2.3 gives -floor(2.3) = -2. The missing test has to come before the negation, since a negated
// missing code would be handed to num_floor as a different number.
double ceil_keep(double x) { return mv_is_missing(x) ? x : -num_floor(-x); }

int32_t op_round(expr_machine* m)
{
    // One opcode covers both forms, and the count read here tells them apart. The table admits one
    // or two arguments, so whatever is not 1 is treated as 2.
    const int n = expr_operand(m);
    double* a = m->num;
    if (n == 1) {
        // Without a unit the value is rounded to a multiple of 1, in place, and nothing is popped.
        a[-1] = num_round(a[-1], 1);
        return 0;
    }
    // The value is on top and the unit below it. The result goes into the unit's slot, so that
    // dropping one slot leaves it as the new top.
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
    // This is the answer when no argument counts. It is not a candidate to compare with, which is
    // why a separate flag records whether a real value has been seen.
    double best = MV_SYS;
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        const double v = a[-i];
        if (mv_is_missing(v)) continue;
        // The first non-missing value is taken without a comparison; later ones must be strictly
        // larger (or smaller) to replace it, so on a tie the earlier one stays. In max(3, ., 7)
        // the 3 is taken, the missing value is skipped and 7 > 3 makes best 7.
        if (!any || (Max ? v > best : v < best)) best = v;
        any = true;
    }
    // The deepest slot is also the last argument, so it may be overwritten only after the loop has
    // read it. With three arguments the result goes to a[-3] and two slots are dropped, which
    // leaves it on top.
    a[-n] = best;
    m->num -= n - 1;
    return 0;
}

// Gives a remainder that follows the sign of the modulus rather than that of x, unlike the C
// library's fmod().
double mod_kernel(double x, double y)
{
    // A zero or negative modulus gives missing, which also keeps the division below from dividing
    // by zero. Extended missing codes are not kept here: any missing argument gives the plain one.
    if (mv_is_missing(x) || mv_is_missing(y) || y <= 0) return MV_SYS;
    // The floor rounds toward minus infinity, which keeps the remainder of a negative x positive:
    // for mod(-7, 3) the quotient -2.33 floors to -3, and -7 + 9 = 2.
    double r = x - y * num_floor(x / y);
    // The quotient is rounded before the floor is taken, so it can land on the next whole number
    // and leave a tiny negative remainder. Adding y once brings that back up.
    if (r < 0) r += y;
    return r;
}

// autocode(x, n, x0, x1): the first of the n - 1 inner partition points of
// [x0, x1], built by repeated addition, at or above x; x1 when none is.
double autocode(double x, double n, double x0, double x1)
{
    // These tests refuse an unusable partition: n must be above 0 and below 1000, and the interval
    // must have positive length. They come before the test of x, so a bad partition gives the
    // plain missing value even when x carries a missing code of its own.
    if (mv_is_missing(n) || n <= 0 || n >= 1000 || mv_is_missing(x0) || mv_is_missing(x1) || x0 >= x1) return MV_SYS;
    // With a usable partition, a missing x is handed back with its own code.
    if (mv_is_missing(x)) return x;
    // The loop counts with the whole part of n, while the width below divides by n as given. For n
    // = 2.5 on [0, 10] the width is 4 and k is 2, so the possible answers are 4 and 10. For n
    // below 1, k is 0, the loop does not run and the answer is x1.
    const int k = static_cast<int>(num_trunc(n));
    const double w = (x1 - x0) / n;
    double b = x0;
    for (int i = 1; i < k; ++i) {
        // The bound is accumulated, not computed as x0 + i * w. The two can differ in the last
        // bit, and that would change the group of an x lying exactly on a bound.
        b += w;
        // Each group includes its upper bound. For n = 4 on [0, 10] the inner bounds are 2.5, 5
        // and 7.5: x = 3 gives 5, and x = 5 gives 5 as well. An x below x0 is not refused and gets
        // the first bound.
        if (b >= x) return b;
    }
    // Reached by values in the last group and also by those beyond x1. Returning x1 itself, not
    // another sum, keeps rounding error out of the top bound.
    return x1;
}

// ---- Distributions that test or convert before the kernel ----------------------------------

// F(df1, df2, f) and its relatives: . for any missing argument, else the
// kernel with the value first.
template <f3 F>
double f_value_first(double df1, double df2, double f)
{
    // The test stands in front of the kernel so that each distribution passed as F treats missing
    // arguments alike. Any missing code, in whichever argument, becomes the plain missing value.
    if (mv_is_missing(df1) || mv_is_missing(df2) || mv_is_missing(f)) return MV_SYS;
    // k3 delivers the arguments as written, degrees of freedom first, but these kernels want the
    // value first: F(2, 10, 3.5) becomes dist_f(3.5, 2, 10).
    return F(f, df1, df2);
}

// This one cuts n and k toward zero, while the two below round them down. The difference shows for
// negative fractions: -0.5 becomes 0 here but -1 there, so the conversions are not
// interchangeable.
double binomial_old(double n, double k, double p) { return dist_binomial_old(num_trunc(n), num_trunc(k), p); }
double binomial(double n, double k, double p) { return dist_binomial(num_floor(n), num_floor(k), p); }
double binomialtail(double n, double k, double p) { return dist_binomialtail(num_floor(n), num_floor(k), p); }

double invbinomial(double n, double k, double p)
{
    // set_version holds the version times 100, so 1000 is version 10. It is read at the time of
    // the call, so the same opcode can pick a different kernel after the setting changes. n and k
    // go on as they are, without the rounding that binomial() applies.
    return set_version >= 1000 ? dist_invbinomial(n, k, p) : dist_invbinomial_v9(n, k, p);
}

// The two kernels take their arguments in opposite orders, so the swap in the second call is
// needed. It yields the same call as the old-name row for invt, whose k2_swapped also passes p
// before df; both routes therefore agree up to version 600.
double invt(double df, double p) { return set_version > 600 ? dist_invt(df, p) : dist_invtprob(p, df); }

// normalden(x, s) and lnnormalden(x, s): versions after 12.99 standardise x
// by s; older ones take x as it stands. The density kernel reads a missing
// x as a huge number (density 0), so a missing x is tested here.
double normalden_s(double x, double s)
{
    // The scale must be positive, because it divides both x and the density below. A zero or
    // negative s gives missing, not an infinite or negative density.
    if (mv_is_missing(x) || mv_is_missing(s) || s <= 0) return MV_SYS;
    // For normalden(3, 2) the newer rule takes the density at 3 / 2 = 1.5, the older one the
    // density at 3. The division by s on the next line applies to both, so the version changes
    // just the point at which the curve is read.
    const double d = dist_normalden(set_version > 1299 ? x / s : x);
    // A missing density has to be caught before the division: dividing a missing code by s would
    // make another number of it, which could pass for a real result.
    return mv_is_missing(d) ? MV_SYS : d / s;
}

// The logarithmic counterpart of normalden_s, with the same tests and the same version rule; a
// change to either should be made in both, or the two functions will stop agreeing.
double lnnormalden_s(double x, double s)
{
    if (mv_is_missing(x) || mv_is_missing(s) || s <= 0) return MV_SYS;
    const double d = dist_lnnormalden(set_version > 1299 ? x / s : x);
    // Dividing a density by s is subtracting log(s) on the log scale. The guard above has ensured
    // s > 0, so the logarithm is defined. Working from the log density avoids taking the log of a
    // density too small for a double.
    return mv_is_missing(d) ? MV_SYS : d - num_log(s);
}

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"trunc", OP_TRUNC, 1, 0, 0, 0, expr_by(k1<trunc_keep>)},
    {"int", OP_TRUNC, 1, 0, 0, 0},
    {"float", OP_FLOAT, 1, 0, 0, 0, expr_by(k1<to_float>)},
    {"mod", OP_MOD, 2, 0, 0, 0, expr_by(k2<mod_kernel>)},
    {"normal", OP_NORMAL, 1, 0, 0, 0, expr_by_kernel(dist_normal)},
    {"normprob", OP_NORMAL, 1, 0, 0, 0},
    {"lnnormal", OP_LNNORMAL, 1, 0, 0, 0, expr_by(k1<dist_lnnormal>)},
    {"lnormal", OP_LNNORMAL, 1, 0, 0, 0},
    {"invnormal", OP_INVNORMAL, 1, 0, 0, 0, expr_by_kernel(dist_invnormal)},
    {"tprob", OP_TPROB, 2, 0, 0, 0, expr_by(k2_swapped<dist_tprob>)},
    {"fprob", OP_FPROB, 3, 0, 0, 0, expr_by(k3<f_value_first<dist_ftail>>)},
    {"invfprob", OP_INVFPROB, 3, 0, 0, 0, expr_by(k3<dist_invftail>)},
    {"Ftail", OP_FPROB, 3, 0, 0, 0},
    {"F", OP_F, 3, 0, 0, 0, expr_by(k3<f_value_first<dist_f>>)},
    {"_Ftail_old", OP_FTAIL_OLD, 3, 0, 0, 0, expr_by(k3<f_value_first<dist_ftail_old>>)},
    {"_F_old", OP_F_OLD, 3, 0, 0, 0, expr_by(k3<f_value_first<dist_f_old>>)},
    {"invFtail", OP_INVFPROB, 3, 0, 0, 0},
    {"invF", OP_INVF, 3, 0, 0, 0, expr_by(k3<dist_invf>)},
    {"_invFtail_old", OP_INVFTAIL_OLD, 3, 0, 0, 0, expr_by(k3<dist_invftail_old>)},
    {"_invF_old", OP_INVF_OLD, 3, 0, 0, 0, expr_by(k3<dist_invf_old>)},
    {"chi2", OP_CHI2, 2, 0, 0, 0, expr_by(k2_swapped<dist_chi2>)},
    {"chi2den", OP_CHI2DEN, 2, 0, 0, 0, expr_by(k2<dist_chi2den>)},
    {"_chi2_old", OP_CHI2_OLD, 2, 0, 0, 0, expr_by(k2_swapped<dist_chi2_old>)},
    {"chi2tail", OP_CHI2TAIL, 2, 0, 0, 0, expr_by(k2_swapped<dist_chi2tail>)},
    {"_chi2tail_old", OP_CHI2TAIL_OLD, 2, 0, 0, 0, expr_by(k2_swapped<dist_chi2tail_old>)},
    {"invchi2", OP_INVCHI2, 2, 0, 0, 0, expr_by(k2<dist_invchi2>)},
    {"_invchi2_old", OP_INVCHI2_OLD, 2, 0, 0, 0, expr_by(k2<dist_invchi2_old>)},
    {"invchi2tail", OP_INVCHI2TAIL, 2, 0, 0, 0, expr_by(k2<dist_invchi2tail>)},
    {"_invchi2tail_old", OP_INVCHI2TAIL_OLD, 2, 0, 0, 0, expr_by(k2<dist_invchi2tail_old>)},
    {"chiprob", OP_CHI2TAIL_OLD, 2, 0, 0, 0},
    {"nchi", OP_NCHI, 3, 0, 0, 0, expr_by(k3<dist_nchi2>)},
    {"nchi2", OP_NCHI, 3, 0, 0, 0},
    {"invnchi", OP_INVNCHI, 3, 0, 0, 0, expr_by(k3<dist_invnchi2>)},
    {"invnchi2", OP_INVNCHI, 3, 0, 0, 0},
    {"_invnchi2_old", OP_INVNCHI2_OLD, 3, 0, 0, 0, expr_by(k3<dist_invnchi2_old>)},
    {"npnchi", OP_NPNCHI, 3, 0, 0, 0, expr_by(k3<dist_npnchi2_old>)},
    {"npnchi2", OP_NPNCHI2, 3, 0, 0, 0, expr_by(k3<dist_npnchi2>)},
    {"_npnchi2_old", OP_NPNCHI, 3, 0, 0, 0},
    {"binomialtail", OP_BINOMIALTAIL, 3, 0, 0, 0, expr_by(k3<binomialtail>)},
    {"binomial", OP_BINOMIAL, 3, 0, 0, 0, expr_by(k3<binomial>)},
    {"_Binomial_old", OP_BINOMIAL_OLD, 3, 0, 0, 0, expr_by(k3<binomial_old>)},
    {"invbinomial", OP_INVBINOMIAL, 3, 0, 0, 0, expr_by(k3<invbinomial>)},
    {"invbinomialtail", OP_INVBINOMIALTAIL, 3, 0, 0, 0, expr_by(k3<dist_invbinomialtail>)},
    {"_invbinomial_old", OP_INVBINOMIAL_OLD, 3, 0, 0, 0, expr_by(k3<dist_invbinomial_old>)},
    {"binorm", OP_BINORM, 3, 0, 0, 0, expr_by(k3<dist_binormal>)},
    {"binormal", OP_BINORM, 3, 0, 0, 0},
    {"comb", OP_COMB, 2, 0, 0, 0, expr_by(k2<num_comb>)},
    {"_gammap_old", OP_GAMMAP_OLD, 2, 0, 0, 0, expr_by(k2<dist_gammap_old>)},
    {"gammap", OP_GAMMAP, 2, 0, 0, 0, expr_by(k2<dist_gammap>)},
    {"gammaptail", OP_GAMMAPTAIL, 2, 0, 0, 0, expr_by(k2<dist_gammaptail>)},
    {"dgammapda", OP_DGAMMAPDA, 2, 0, 0, 0, expr_by(k2<dist_dgammapda>)},
    {"dgammapdx", OP_DGAMMAPDX, 2, 0, 0, 0, expr_by(k2<dist_dgammapdx>)},
    {"dgammapdada", OP_DGAMMAPDADA, 2, 0, 0, 0, expr_by(k2<dist_dgammapdada>)},
    {"dgammapdadx", OP_DGAMMAPDADX, 2, 0, 0, 0, expr_by(k2<dist_dgammapdadx>)},
    {"dgammapdxdx", OP_DGAMMAPDXDX, 2, 0, 0, 0, expr_by(k2<dist_dgammapdxdx>)},
    {"_invgammap_old", OP_INVGAMMAP_OLD, 2, 0, 0, 0, expr_by(k2<dist_invgammap_old>)},
    {"invgammap", OP_INVGAMMAP, 2, 0, 0, 0, expr_by(k2<dist_invgammap>)},
    {"invgammaptail", OP_INVGAMMAPTAIL, 2, 0, 0, 0, expr_by(k2<dist_invgammaptail>)},
    {"ibeta", OP_IBETA, 3, 0, 0, 0, expr_by(k3<dist_ibeta>)},
    {"_ibeta_old", OP_IBETA_OLD, 3, 0, 0, 0, expr_by(k3<dist_ibeta_old>)},
    {"ibetatail", OP_IBETATAIL, 3, 0, 0, 0, expr_by(k3<dist_ibetatail>)},
    {"atan2", OP_ATAN2, 2, 0, 0, 0, expr_by(k2<num_atan2>)},
    {"lngamma", OP_LNGAMMA, 1, 0, 0, 0, expr_by_kernel(num_lngamma)},
    {"_lnbk", OP_LNBK, 2, 0, 0, 0, expr_by(k2<dist_lnbk>)},
    {"_dibk", OP_DIBK, 2, 0, 0, 0, expr_by(k2<dist_dibk>)},
    {"_tribk", OP_TRIBK, 2, 0, 0, 0, expr_by(k2<dist_tribk>)},
    {"_hyp2f1", OP_HYP2F1, 1, 0, 0, 0, expr_by(k1<num_hyp2f1_third>)},
    {"lnfactorial", OP_LNFACTORIAL, 1, 0, 0, 0, expr_by(k1<num_lnfactorial>)},
    {"digamma", OP_DIGAMMA, 1, 0, 0, 0, expr_by_kernel(num_digamma)},
    {"trigamma", OP_TRIGAMMA, 1, 0, 0, 0, expr_by_kernel(num_trigamma)},
    {"autocode", OP_AUTOCODE, 4, 0, 0, 0, expr_by(k4<autocode>)},
    {"_Eabsk", OP_EABSK, 3, 0, 0, 0, expr_by(k3<dist_eabsk>)},
    {"ttail", OP_TTAIL, 2, 0, 0, 0, expr_by(k2_swapped<dist_ttail>)},
    {"_ttail_old", OP_TTAIL_OLD, 2, 0, 0, 0, expr_by(k2_swapped<dist_ttail_old>)},
    {"invttail", OP_INVTTAIL, 2, 0, 0, 0, expr_by(k2_swapped<dist_invttail>)},
    {"_invttail_old", OP_INVTTAIL_OLD, 2, 0, 0, 0, expr_by(k2_swapped<dist_invttail_old>)},
    {"floor", OP_FLOOR, 1, 0, 0, 0, expr_by(k1<floor_keep>)},
    {"ceil", OP_CEIL, 1, 0, 0, 0, expr_by(k1<ceil_keep>)},
    {"gammaden", OP_GAMMADEN, 4, 0, 0, 0, expr_by(k4<dist_gammaden>)},
    {"betaden", OP_BETADEN, 3, 0, 0, 0, expr_by(k3<dist_betaden>)},
    {"invibeta", OP_INVIBETA, 3, 0, 0, 0, expr_by(k3<dist_invibeta>)},
    {"_invibeta_old", OP_INVIBETA_OLD, 3, 0, 0, 0, expr_by(k3<dist_invibeta_old>)},
    {"invibetatail", OP_INVIBETATAIL, 3, 0, 0, 0, expr_by(k3<dist_invibetatail>)},
    {"Fden", OP_FDEN, 3, 0, 0, 0, expr_by(k3<dist_fden>)},
    {"nbetaden", OP_NBETADEN, 4, 0, 0, 0, expr_by(k4<dist_nbetaden>)},
    {"nibeta", OP_NIBETA, 4, 0, 0, 0, expr_by(k4<dist_nibeta>)},
    {"invnibeta", OP_INVNIBETA, 4, 0, 0, 0, expr_by(k4<dist_invnibeta>)},
    {"_invnibeta_old", OP_INVNIBETA_OLD, 4, 0, 0, 0, expr_by(k4<dist_invnibeta_old>)},
    {"nFden", OP_NFDEN, 4, 0, 0, 0, expr_by(k4<dist_nfden>)},
    {"nFtail", OP_NFTAIL, 4, 0, 0, 0, expr_by(k4<dist_nftail>)},
    {"invnFtail", OP_INVNFTAIL, 4, 0, 0, 0, expr_by(k4<dist_invnftail>)},
    {"_invnFtail_old", OP_INVNFTAIL_OLD, 4, 0, 0, 0, expr_by(k4<dist_invnftail_old>)},
    {"logit", OP_LOGIT, 1, 0, 0, 0, expr_by_pure(k1<num_logit>, num_logit)},
    {"invlogit", OP_INVLOGIT, 1, 0, 0, 0, expr_by_pure(k1<num_invlogit>, num_invlogit)},
    {"cloglog", OP_CLOGLOG, 1, 0, 0, 0, expr_by(k1<num_cloglog>)},
    {"invcloglog", OP_INVCLOGLOG, 1, 0, 0, 0, expr_by(k1<num_invcloglog>)},
    {"tanh", OP_TANH, 1, 0, 0, 0, expr_by(k1<num_tanh>)},
    {"atanh", OP_ATANH, 1, 0, 0, 0, expr_by(k1<num_atanh>)},
    {"tden", OP_TDEN, 2, 0, 0, 0, expr_by(k2<dist_tden>)},
    {"E1overkBin", OP_E1OVERKBIN, 3, 0, 0, 0, expr_by(k3<dist_e1overk_bin>)},
    {"E1overkHyp", OP_E1OVERKHYP, 3, 0, 0, 0, expr_by(k3<dist_e1overk_hyp>)},
    {"poisson", OP_POISSON, 2, 0, 0, 0, expr_by(k2<dist_poisson>)},
    {"poissontail", OP_POISSONTAIL, 2, 0, 0, 0, expr_by(k2<dist_poissontail>)},
    {"poissonp", OP_POISSONP, 2, 0, 0, 0, expr_by(k2<dist_poissonp>)},
    {"invpoisson", OP_INVPOISSON, 2, 0, 0, 0, expr_by(k2<dist_invpoisson>)},
    {"invpoissontail", OP_INVPOISSONTAIL, 2, 0, 0, 0, expr_by(k2<dist_invpoissontail>)},
    {"binomialp", OP_BINOMIALP, 3, 0, 0, 0, expr_by(k3<dist_binomialp>)},
    {"nbinomial", OP_NBINOMIAL, 3, 0, 0, 0, expr_by(k3<dist_nbinomial>)},
    {"nbinomialtail", OP_NBINOMIALTAIL, 3, 0, 0, 0, expr_by(k3<dist_nbinomialtail>)},
    {"nbinomialp", OP_NBINOMIALP, 3, 0, 0, 0, expr_by(k3<dist_nbinomialp>)},
    {"invnbinomial", OP_INVNBINOMIAL, 3, 0, 0, 0, expr_by(k3<dist_invnbinomial>)},
    {"invnbinomialtail", OP_INVNBINOMIALTAIL, 3, 0, 0, 0, expr_by(k3<dist_invnbinomialtail>)},
    {"hypergeometric", OP_HYPERGEOMETRIC, 4, 0, 0, 0, expr_by(k4<dist_hypergeometric>)},
    {"hypergeometricp", OP_HYPERGEOMETRICP, 4, 0, 0, 0, expr_by(k4<dist_hypergeometricp>)},
    {"sinh", OP_SINH, 1, 0, 0, 0, expr_by(k1<num_sinh>)},
    {"asinh", OP_ASINH, 1, 0, 0, 0, expr_by(k1<num_asinh>)},
    {"cosh", OP_COSH, 1, 0, 0, 0, expr_by(k1<num_cosh>)},
    {"acosh", OP_ACOSH, 1, 0, 0, 0, expr_by(k1<num_acosh>)},
    {"srangeprob", OP_SRANGEPROB, 4, 0, 0, 0, expr_by(k4<dist_srangeprob>)},
    {"invsrangeprob", OP_INVSRANGEPROB, 4, 0, 0, 0, expr_by(k4<dist_invsrangeprob>)},
    {"tukeyprob", OP_TUKEYPROB, 3, 0, 0, 0, expr_by(k3<dist_tukeyprob>)},
    {"invtukeyprob", OP_INVTUKEYPROB, 3, 0, 0, 0, expr_by(k3<dist_invtukeyprob>)},
    {"dunnettprob", OP_DUNNETTPROB, 3, 0, 0, 0, expr_by(k3<dist_dunnettprob>)},
    {"invdunnettprob", OP_INVDUNNETTPROB, 3, 0, 0, 0, expr_by(k3<dist_invdunnettprob>)},
    {"nt", OP_NT, 3, 0, 0, 0, expr_by(k3<dist_nt>)},
    {"npnt", OP_NPNT, 3, 0, 0, 0, expr_by(k3<dist_npnt>)},
    {"nttail", OP_NTTAIL, 3, 0, 0, 0, expr_by(k3<dist_nttail>)},
    {"invnttail", OP_INVNTTAIL, 3, 0, 0, 0, expr_by(k3<dist_invnttail>)},
    {"t", OP_T, 2, 0, 0, 0, expr_by(k2<dist_t>)},
    {"invt", OP_INVT, 2, 0, 0, 0, expr_by(k2<invt>)},
    {"ntden", OP_NTDEN, 3, 0, 0, 0, expr_by(k3<dist_ntden>)},
    {"nF", OP_NF, 4, 0, 0, 0, expr_by(k4<dist_nf>)},
    {"npnF", OP_NPNF, 4, 0, 0, 0, expr_by(k4<dist_npnf>)},
    {"nchi2den", OP_NCHI2DEN, 3, 0, 0, 0, expr_by(k3<dist_nchi2den>)},
    {"nchi2tail", OP_NCHI2TAIL, 3, 0, 0, 0, expr_by(k3<dist_nchi2tail>)},
    {"invnchi2tail", OP_INVNCHI2TAIL, 3, 0, 0, 0, expr_by(k3<dist_invnchi2tail>)},
    {"invnt", OP_INVNT, 3, 0, 0, 0, expr_by(k3<dist_invnt>)},
    {"invnF", OP_INVNF, 4, 0, 0, 0, expr_by(k4<dist_invnf>)},
    {"lnigammaden", OP_LNIGAMMADEN, 3, 0, 0, 0, expr_by(k3<num_lnigammaden>)},
    {"igaussianden", OP_IGAUSSIANDEN, 3, 0, 0, 0, expr_by(k3<dist_igaussianden>)},
    {"igaussian", OP_IGAUSSIAN, 3, 0, 0, 0, expr_by(k3<dist_igaussian>)},
    {"igaussiantail", OP_IGAUSSIANTAIL, 3, 0, 0, 0, expr_by(k3<dist_igaussiantail>)},
    {"invigaussian", OP_INVIGAUSSIAN, 3, 0, 0, 0, expr_by(k3<dist_invigaussian>)},
    {"invigaussiantail", OP_INVIGAUSSIANTAIL, 3, 0, 0, 0, expr_by(k3<dist_invigaussiantail>)},
    {"lnigaussianden", OP_LNIGAUSSIANDEN, 3, 0, 0, 0, expr_by(k3<dist_lnigaussianden>)},
};

// Names that meant other functions before version 7, up to their bound.
constexpr expr_func_rec OLDNAME_ROWS[] = {
    {"invchi", OP_INVCHI, 2, 0, 0, 600, expr_by(k2<dist_invchi>)},
    {"invt", OP_INVT_OLD, 2, 0, 0, 600, expr_by(k2_swapped<dist_invtprob>)},
};

// {name, opcode, least count, most count, ...}: the count follows the opcode.
constexpr expr_func_rec VARIADIC_ROWS[] = {
    {"max", OP_MAX, 2, 255, 0, 0, expr_by(op_maxmin<true>)},
    {"min", OP_MIN, 2, 255, 0, 0, expr_by(op_maxmin<false>)},
    {"round", OP_ROUND, 1, 2, 0, 0, expr_by(op_round)},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"normalden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_NORMALDEN, OP_NORMALDEN_2, OP_NORMALDEN_3}, 0, 0,
     {{}, expr_by_kernel(dist_normalden), expr_by(k2<normalden_s>), expr_by(k3<dist_normalden_ms>)}},
    {"normd", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_NORMALDEN, OP_NORMALDEN_2, OP_NORMALDEN_3}, 0, SFF_LT1000},
    {"normden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_NORMALDEN, OP_NORMALDEN_2, OP_NORMALDEN_3}, 0, SFF_LT1000},
    {"lnnormalden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0,
     {{}, expr_by(k1<dist_lnnormalden>), expr_by(k2<lnnormalden_s>), expr_by(k3<dist_lnnormalden_ms>)}},
    {"lnormalden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"lnnormald", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"lnormald", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"invnorm", SF_TYPED, "n", {0, OP_INVNORMAL}, 0, 0},
    {"norm", SF_TYPED, "n", {0, OP_NORMAL}, 0, SFF_LT1000},
    {"lnfact", SF_TYPED, "n", {0, OP_LNFACTORIAL}, 0, SFF_LT1000},
    {"Binomial", SF_TYPED, "nnn", {0, 0, 0, OP_BINOMIALTAIL}, 0, SFF_LE1000},
    {"logistic", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LOGISTIC_1, OP_LOGISTIC_2, OP_LOGISTIC_3}, 0, 0,
     {{}, expr_by(logistic_x<dist_logistic>), expr_by(logistic_sx<dist_logistic>), expr_by(k3<dist_logistic>)}},
    {"logisticden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LOGISTICDEN_1, OP_LOGISTICDEN_2, OP_LOGISTICDEN_3}, 0, 0,
     {{},
      expr_by(logistic_x<dist_logisticden>),
      expr_by(logistic_sx<dist_logisticden>),
      expr_by(k3<dist_logisticden>)}},
    {"logistictail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_LOGISTICTAIL_1, OP_LOGISTICTAIL_2, OP_LOGISTICTAIL_3}, 0, 0,
     {{},
      expr_by(logistic_x<dist_logistictail>),
      expr_by(logistic_sx<dist_logistictail>),
      expr_by(k3<dist_logistictail>)}},
    {"invlogistic", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_INVLOGISTIC_1, OP_INVLOGISTIC_2, OP_INVLOGISTIC_3}, 0, 0,
     {{},
      expr_by(logistic_x<dist_invlogistic>),
      expr_by(logistic_sx<dist_invlogistic>),
      expr_by(k3<dist_invlogistic>)}},
    {"invlogistictail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_INVLOGISTICTAIL_1, OP_INVLOGISTICTAIL_2, OP_INVLOGISTICTAIL_3}, 0, 0,
     {{},
      expr_by(logistic_x<dist_invlogistictail>),
      expr_by(logistic_sx<dist_invlogistictail>),
      expr_by(k3<dist_invlogistictail>)}},
    {"weibull", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_WEIBULL_3, OP_WEIBULL_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_weibull>), expr_by(k4<dist_weibull>)}},
    {"weibulltail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_WEIBULLTAIL_3, OP_WEIBULLTAIL_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_weibulltail>), expr_by(k4<dist_weibulltail>)}},
    {"weibullden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_WEIBULLDEN_3, OP_WEIBULLDEN_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_weibullden>), expr_by(k4<dist_weibullden>)}},
    {"invweibull", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_INVWEIBULL_3, OP_INVWEIBULL_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_invweibull>), expr_by(k4<dist_invweibull>)}},
    {"invweibulltail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_INVWEIBULLTAIL_3, OP_INVWEIBULLTAIL_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_invweibulltail>), expr_by(k4<dist_invweibulltail>)}},
    {"weibullph", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_WEIBULLPH_3, OP_WEIBULLPH_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_weibullph>), expr_by(k4<dist_weibullph>)}},
    {"weibullphtail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_WEIBULLPHTAIL_3, OP_WEIBULLPHTAIL_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_weibullphtail>), expr_by(k4<dist_weibullphtail>)}},
    {"weibullphden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_WEIBULLPHDEN_3, OP_WEIBULLPHDEN_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_weibullphden>), expr_by(k4<dist_weibullphden>)}},
    {"invweibullph", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_INVWEIBULLPH_3, OP_INVWEIBULLPH_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_invweibullph>), expr_by(k4<dist_invweibullph>)}},
    {"invweibullphtail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, 0, OP_INVWEIBULLPHTAIL_3, OP_INVWEIBULLPHTAIL_4}, 0, 0,
     {{}, {}, {}, expr_by(weibull_abx<dist_invweibullphtail>), expr_by(k4<dist_invweibullphtail>)}},
    {"exponential", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_EXPONENTIAL}, 0, 0, {{}, {}, expr_by(k2<dist_exponential>)}},
    {"exponentialtail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_EXPONENTIALTAIL}, 0, 0,
     {{}, {}, expr_by(k2<dist_exponentialtail>)}},
    {"exponentialden", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_EXPONENTIALDEN}, 0, 0,
     {{}, {}, expr_by(k2<dist_exponentialden>)}},
    {"invexponential", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_INVEXPONENTIAL}, 0, 0,
     {{}, {}, expr_by(k2<dist_invexponential>)}},
    {"invexponentialtail", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_INVEXPONENTIALTAIL}, 0, 0,
     {{}, {}, expr_by(k2<dist_invexponentialtail>)}},
};

}  // namespace numeric_impl

// The tables are matched to the family's members by position, so their order matters: main rows,
// old names, variadic rows, two empty groups, then the special forms. A name may stand in more
// than one table, as invt does with a different opcode in the old names. Rows without a handler,
// such as int or Ftail, rely on another row with the same opcode, here trunc and fprob, so
// removing or renumbering that row affects its aliases too. An earlier extern declaration is what
// makes this const object visible to other sources.
const expr_family expr_numeric_functions = {
    "numeric",   numeric_impl::MAIN_ROWS, numeric_impl::OLDNAME_ROWS, numeric_impl::VARIADIC_ROWS, {}, {},
    numeric_impl::SPECIAL_ROWS};
